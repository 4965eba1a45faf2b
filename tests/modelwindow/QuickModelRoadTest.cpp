// The quick-model roads as a new user walks them: a project, a new "Primary Landfill" or "Primary &
// Secondary Landfill" model whose editor opens on the new-model defaults, the leakage calculated on its
// LEAK sheets, the run parameters, a run, the report, a save, and the model reopened the same.
#include "app/forms/MainForm.h"
#include "app/forms/ProjectForm.h"
#include "controls/forms/UnitCombo.h"
#include "liner/forms/PrimaryLinerLandfillForm.h"
#include "liner/forms/PrimarySecondaryLinerForm.h"
#include "model/storage/ModelStorage.h"
#include "modelwindow/forms/DataForm.h"
#include "modelwindow/newmodel/forms/ModelChooserForms.h"
#include "model/forms/NewModelForm.h"
#include "results/report/forms/ReportView.h"
#include "tests/support/MainFormFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserActions.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace quellix {
namespace {

namespace fs = std::filesystem;
using test::Choose;
using test::Control;
using test::Type;

// The report as the window shows it once it is written whole: what the first slice of time does not
// write (on a slow or busy machine, even of a short report) is finished on a thread of its own.
QString Report(TDataForm& window) {
    window.ListOutput();
    EXPECT_TRUE(test::TurnEventLoopUntil([&] { return window.WPRichText->ReportComplete(); }))
        << "the report is written whole";
    return window.WPRichText->Document().toPlainText();
}

class QuickModelRoadTest : public MainFormTest {
  protected:
    // Run Parameters: two output times, 50 and 200 years, at all depths.
    static void EnterRunParameters(QDialog& dialog) {
        Choose(dialog, "TypeGroup", 0);
        Control<TUnitCombo>(dialog, "TimeCombo").SetText("yr");
        Type(dialog, "NumberTimes", "2");
        Type(dialog, "Time", "50");
        Control<TUnitCombo>(dialog, "ConcTimeCombo").SetText("yr");
        ClickButton(dialog, "NextTimeBtn");
        Type(dialog, "Time", "200");
        Choose(dialog, "ConcDepthGroup", 0);
        ClickButton(dialog, "OkBtn");
    }

    // Saves, closes and reopens the model; the reopened window.
    TDataForm& SaveAndReopen(TMainForm& main) {
        main.SaveModelBtnClick();
        Script.Verify();
        main.CloseMenuItemClick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(DataForm.isNull());
        Script.ExpectDialog("OpenModelForm",
                            [](QDialog& dialog) { dynamic_cast<TOpenModelForm&>(dialog).OKBtn->click(); });
        main.OpenModelPopup();
        Script.Verify();
        if (DataForm.isNull()) throw std::runtime_error("the model did not reopen");
        return *DataForm;
    }
};

TEST_F(QuickModelRoadTest, APrimaryLandfillIsDescribedCalculatedRunSavedAndReopened) {
    std::unique_ptr<TMainForm> main = StartWithNewProject("Landfill Cell 5");

    // New Model, picture "Primary Landfill": the editor opens on the defaults, then Run Parameters.
    Script.ExpectDialog("NewModelForm", [](QDialog& dialog) {
        auto& form = dynamic_cast<TNewModelForm&>(dialog);
        form.List->item(4)->setSelected(true);
        form.OkBtn->click();
    });
    Script.ExpectDialog("PrimaryLinerLandfillForm", [](QDialog& dialog) {
        auto& form = dynamic_cast<TPrimaryLinerLandfillForm&>(dialog);
        EXPECT_EQ(form.windowTitle(), "Primary Liner Landfill");
        EXPECT_EQ(form.TitleEdit->text(), "Untitled");
        Type(form, "TitleEdit", "Cell 5 primary liner");
        form.PageControl->setCurrentWidget(form.DorvLeakageSheet);
        ClickButton(form, "DorvLeakageBtn");
        // Wrinkles: 10 per hectare, 100 m by 0.3 m, over 1 m of clay (1e-9 m/s) and 1 m of aquitard.
        EXPECT_EQ(Control<QLineEdit>(form, "DorvDarcyEdit").text(), "0.00275 m/a");
        ClickButton(form, "OKBtn");
    });
    Script.ExpectDialog("RunForm", EnterRunParameters);
    main->NewModelBtnClick();
    Script.Verify();
    ASSERT_FALSE(DataForm.isNull());
    TDataForm* window = DataForm;

    const ModelDocument& built = window->Model;
    EXPECT_EQ(built.LandfillType, 4);
    EXPECT_EQ(built.GeneralData.Title, "Cell 5 primary liner");
    EXPECT_EQ(window->parentWidget()->windowTitle(), "Model #1  :  Cell 5 primary liner");
    EXPECT_DOUBLE_EQ(built.GeneralData.Velocity, 0.00275);
    EXPECT_EQ(built.GeneralData.uVelocity, "m/a");
    ASSERT_EQ(built.LayerList.size(), 3u);
    EXPECT_EQ(built.BoundaryData.Top, 3);
    EXPECT_EQ(built.BoundaryData.Bottom, 3);
    // 1000 m of landfill over 1 m of aquifer: 1000 x 0.00275 / 1.
    EXPECT_DOUBLE_EQ(built.BoundaryData.Bottom3.Velocity, 2.75);
    EXPECT_FALSE(built.PassiveSink) << "phase 1.0: no sink";
    EXPECT_FALSE(built.DataSaved);
    EXPECT_EQ(window->OutputTitleLabel->text(), "Model Results Need to be Recalculated");

    main->RunBtnClick();
    Script.Verify();
    ASSERT_EQ(window->Model.OutputData.nTimes, 2);
    const QString report = Report(*window);
    for (const QString& text : {QString("Geomembrane"), QString("Clay Liner"), QString("Aquitard"),
                                QString("THE DARCY VELOCITY (Flux) THROUGH THE LAYERS  Va = 0.00275 m/a"),
                                QString("Finite Mass Top Boundary"), QString("Fixed Outflow Bottom Boundary"),
                                QString("Base Outflow Velocity = 2.75 m/a")})
        EXPECT_TRUE(report.contains(text)) << text.toStdString();

    const ModelDocument saved = window->Model;
    TDataForm& again = SaveAndReopen(*main);
    const ModelDocument& reopened = again.Model;
    EXPECT_EQ(reopened.LandfillType, 4);
    EXPECT_EQ(reopened.LandfillData, saved.LandfillData);
    EXPECT_EQ(reopened.GeneralData, saved.GeneralData);
    EXPECT_EQ(reopened.LayerList, saved.LayerList);
    EXPECT_EQ(reopened.BoundaryData.Bottom3, saved.BoundaryData.Bottom3);
    EXPECT_EQ(reopened.OutputData, saved.OutputData);
    EXPECT_TRUE(again.QuickModelMenus());
    EXPECT_EQ(Report(again), report) << "the same report";
}

TEST_F(QuickModelRoadTest, APrimaryAndSecondaryLandfillIsCalculatedOnBothSheetsRunAndReopened) {
    std::unique_ptr<TMainForm> main = StartWithNewProject("Landfill Cell 5");
    Script.ExpectDialog("NewModelForm", [](QDialog& dialog) {
        auto& form = dynamic_cast<TNewModelForm&>(dialog);
        form.List->item(1)->setSelected(true);  // "Primary & Secondary Landfill"
        form.OkBtn->click();
    });
    Script.ExpectDialog("PrimarySecondaryLinerForm", [](QDialog& dialog) {
        auto& form = dynamic_cast<TPrimarySecondaryLinerForm&>(dialog);
        EXPECT_EQ(form.windowTitle(), "Primary and Secondary Liner");
        // Primary: 1 m of clay (1e-9 m/s) with the secondary head 0.3 m as its groundwater level.
        form.PageControl->setCurrentWidget(form.pDorvLeakageSheet);
        ClickButton(form, "pDorvLeakageBtn");
        EXPECT_EQ(Control<QLineEdit>(form, "pDorvDarcyEdit").text(), "0.001545 m/a");
        // Secondary: 1 m of clay and 1 m of aquitard, as under the single liner.
        EXPECT_EQ(Control<QLineEdit>(form, "sDorvDarcyEdit").text(), "0.00275 m/a");
        form.PageControl->setCurrentWidget(form.sDorvLeakageSheet);
        ClickButton(form, "sDorvLeakageBtn");
        EXPECT_EQ(Control<QLineEdit>(form, "sDorvDarcyEdit").text(), "0.00275 m/a");
        ClickButton(form, "OKBtn");
    });
    Script.ExpectDialog("RunForm", EnterRunParameters);
    main->NewModelBtnClick();
    Script.Verify();
    ASSERT_FALSE(DataForm.isNull());
    TDataForm* window = DataForm;

    const ModelDocument& built = window->Model;
    EXPECT_EQ(built.LandfillType, 3);
    EXPECT_DOUBLE_EQ(built.GeneralData.Velocity, 0.001545) << "the secondary leakage is held to the primary";
    ASSERT_EQ(built.LayerList.size(), 6u);
    ASSERT_EQ(built.SinkList.size(), 1u);
    ASSERT_EQ(built.SinkList[0].NGroups, 6);
    EXPECT_DOUBLE_EQ(built.SinkList[0].Groups[2].OutRate, 0.0) << "the collection layer drains nothing";
    EXPECT_TRUE(built.PassiveSink);
    EXPECT_TRUE(built.PhaseChange);
    EXPECT_FALSE(built.InFlow);
    // 0.1 % of 600 kg/m3 x 10 m of waste at 1000 mg/L.
    EXPECT_NEAR(built.BoundaryData.Top3.Height, 6.0, 1e-12);
    EXPECT_NEAR(built.GeneralData.MaxDepth, 4.3, 1e-12) << "1 m + 0.3 m + 2 m + 1 m of aquifer";
    EXPECT_TRUE(window->FeatureChecked(SpecialFeature::PassiveSink, 3));

    main->RunBtnClick();
    Script.Verify();
    ASSERT_EQ(window->Model.OutputData.nTimes, 2);
    const QString report = Report(*window);
    for (const QString& text : {QString("THE PASSIVE SINK OPTION HAS BEEN USED"),
                                QString("VELOCITY AND SINK PROFILE:"), QString("Horizontal Outflow")})
        EXPECT_TRUE(report.contains(text)) << text.toStdString();

    const ModelDocument saved = window->Model;
    TDataForm& again = SaveAndReopen(*main);
    EXPECT_EQ(again.Model.LandfillType, 3);
    EXPECT_EQ(again.Model.LandfillData, saved.LandfillData);
    EXPECT_EQ(again.Model.LayerList, saved.LayerList);
    // The store keeps the sink intervals' half-life unit as "yr".
    std::vector<SSink> stored = saved.SinkList;
    for (SSinkGroup& g : stored[0].Groups) g.uHalfLife = "yr";
    EXPECT_EQ(again.Model.SinkList, stored);
    EXPECT_EQ(again.Model.OutputData, saved.OutputData);
    EXPECT_EQ(Report(again), report) << "the same report";
}

}  // namespace
}  // namespace quellix

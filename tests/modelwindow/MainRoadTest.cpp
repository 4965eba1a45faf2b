// The main road as a new user walks it: a project, a new model, its layers, boundary conditions and run
// parameters entered through the dialogs from the menus, a run, a save, and the model reopened with the
// same input and results.
#include "app/forms/MainForm.h"
#include "app/ProjectService.h"
#include "app/forms/ProjectForm.h"
#include "controls/forms/CountEdit.h"
#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/UnitCombo.h"
#include "model/storage/ModelStorage.h"
#include "modelwindow/forms/DataForm.h"
#include "modelwindow/newmodel/forms/ModelChooserForms.h"
#include "model/forms/NewModelForm.h"
#include "tests/support/MainFormFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserActions.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace quellix {
namespace {

namespace fs = std::filesystem;
using test::Choose;
using test::Control;
using test::TriggerMenuItem;
using test::Type;

// Adds nothing to MainFormTest; it names the suite in which this one walk runs.
class MainRoadTest : public MainFormTest {};

// Each step registers the dialog it expects and how to fill it, triggers the command that opens
// it, then calls Script.Verify. A dialog that fails to appear, or a fill-in that fails, is caught
// at the step that caused it.
TEST_F(MainRoadTest, ANewModelIsEnteredRunSavedAndReopenedWithTheSameResults) {
    // A project.
    std::unique_ptr<TMainForm> main = StartWithNewProject("Landfill Cell 3");
    const fs::path projects = Root / "Projects";
    // The project database is named after the project's number and title, so project 1 titled
    // "Landfill Cell 3" must exist under that name before any model is added.
    ASSERT_TRUE(fs::exists(projects / "1.Landfill Cell 3.quellix.mdb"));

    // A blank model.
    Script.ExpectDialog("NewModelForm", [](QDialog& dialog) {
        auto& form = dynamic_cast<TNewModelForm&>(dialog);
        // Index 2 is the Blank picture in the chooser's order, so no wizard or quick-model editor
        // follows and only the data dialogs below are needed.
        form.List->item(2)->setSelected(true);
        form.OkBtn->click();
    });
    main->NewModelBtnClick();
    Script.Verify();
    ASSERT_FALSE(DataForm.isNull());
    // A plain pointer is taken from DataForm, which turns null once the window is deleted. It is
    // used only while the window stays open, that is, before the close further down.
    TDataForm* window = DataForm;

    Script.ExpectDialog("GeneralDataForm", [](QDialog& dialog) {
        Type(dialog, "Title", "Clay liner over sand");
        Type(dialog, "NLayers", "2");
        Type(dialog, "MaxDepth", "8");
        Control<TUnitCombo>(dialog, "uMaxDepth").SetText("m");
        ClickButton(dialog, "OkBtn");
    });
    // Two layers typed here resize the layer list to two entries. The layer dialog below relies on
    // that to walk exactly two layers with Next.
    TriggerMenuItem(*window, "GeneralDataMenuItem");
    Script.Verify();
    ASSERT_EQ(window->Model.LayerList.size(), 2u);

    Script.ExpectDialog("LayerDataForm", [](QDialog& dialog) {
        Type(dialog, "Name", "Compacted clay");
        Type(dialog, "thicknessEdit", "1.2");
        Control<TUnitCombo>(dialog, "uThickness").SetText("m");
        Type(dialog, "NSubLayers", "4");
        Type(dialog, "PorosityEdit", "0.35");
        Type(dialog, "HydroDispCoef", "0.02");
        Control<TUnitCombo>(dialog, "uHDisp").SetText("m2/a");
        ClickButton(dialog, "NextBtn");
        // Next moves the same dialog on to the second layer. The layer number field must then read
        // 2, so the fields typed after it belong to layer 2 and not to a new dialog.
        EXPECT_EQ(Control<QLineEdit>(dialog, "LayerNumText").text(), "2");
        Type(dialog, "Name", "Silty sand");
        Type(dialog, "thicknessEdit", "3");
        Type(dialog, "NSubLayers", "3");
        Type(dialog, "PorosityEdit", "0.3");
        Type(dialog, "HydroDispCoef", "0.05");
        ClickButton(dialog, "OKBtn");
    });
    TriggerMenuItem(*window, "LayerDataMenuItem");
    Script.Verify();

    Script.ExpectDialog("BoundaryConditionForm", [](QDialog& dialog) {
        // The combo index is stored one higher: index 1 is kept as Top 2 and index 3 as Bottom 4,
        // as the checks on the entered model show.
        Choose(dialog, "TopBoundary", 1);  // Constant Concentration
        Type(dialog, "TopConc", "1000");
        Control<TUnitCombo>(dialog, "uTopConc").SetText("mg/L");
        Choose(dialog, "BottomBoundary", 3);  // Infinite Thickness
        ClickButton(dialog, "OKButton");
    });
    TriggerMenuItem(*window, "BoundaryDataMenuItem");
    Script.Verify();

    Script.ExpectDialog("RunForm", [](QDialog& dialog) {
        Choose(dialog, "TypeGroup", 0);
        Control<TUnitCombo>(dialog, "TimeCombo").SetText("yr");
        Control<TUnitCombo>(dialog, "DepthCombo").SetText("m");
        Control<TUnitCombo>(dialog, "ConcCombo").SetText("mg/L");
        // Two times are set first. Time 10 is typed for the first, Next moves to the second, and
        // 50 is typed there, so the times list reads 10 and then 50.
        Type(dialog, "NumberTimes", "2");
        Type(dialog, "Time", "10");
        Control<TUnitCombo>(dialog, "ConcTimeCombo").SetText("yr");
        ClickButton(dialog, "NextTimeBtn");
        Type(dialog, "Time", "50");
        Choose(dialog, "ConcDepthGroup", 0);  // all depths
        ClickButton(dialog, "OkBtn");
    });
    TriggerMenuItem(*window, "RunParametersMenuItem");
    Script.Verify();

    const ModelDocument& entered = window->Model;
    EXPECT_EQ(entered.GeneralData.Title, "Clay liner over sand");
    ASSERT_EQ(entered.LayerList.size(), 2u);
    EXPECT_EQ(entered.LayerList[0].Name, "Compacted clay");
    EXPECT_DOUBLE_EQ(entered.LayerList[0].Thickness, 1.2);
    EXPECT_EQ(entered.LayerList[0].NSubLayer, 4);
    EXPECT_DOUBLE_EQ(entered.LayerList[1].Porosity, 0.3);
    EXPECT_EQ(entered.BoundaryData.Top, 2);
    EXPECT_DOUBLE_EQ(entered.BoundaryData.Top2.Conc, 1000.0);
    EXPECT_EQ(entered.BoundaryData.Bottom, 4);
    EXPECT_EQ(entered.ExecuteData.NTimes, 2);
    ASSERT_EQ(entered.ExecuteTimesList.size(), 2u);
    EXPECT_DOUBLE_EQ(entered.ExecuteTimesList[1].Time, 50.0);
    // Input entered through the dialogs is not yet in the database, so the model must count as
    // unsaved until the save below.
    EXPECT_FALSE(entered.DataSaved);

    main->RunBtnClick();
    Script.Verify();
    // The results are copied, not referenced, so they can still be compared after the window that
    // holds them is closed.
    const SOutput results = window->Model.OutputData;
    ASSERT_EQ(results.nTimes, 2);
    EXPECT_EQ(window->OutputTitleLabel->text(), "Model Results");
    // The source holds 1000 mg/L at the surface; below it the concentration falls with depth and rises
    // with time.
    ASSERT_GE(results.Times.size(), 2u);
    const auto& early = results.Times[0];
    const auto& late = results.Times[1];
    ASSERT_GE(early.Depths.size(), 3u);
    // The first depth holds the 1000 mg/L surface source within 1e-6. The checks that follow
    // compare the second and third depths, which needs at least three depths.
    EXPECT_NEAR(early.Depths.front().conc, 1000.0, 1e-6);
    EXPECT_LT(early.Depths[2].conc, early.Depths[1].conc);
    EXPECT_GT(late.Depths[2].conc, early.Depths[2].conc);

    main->SaveModelBtnClick();
    Script.Verify();
    EXPECT_TRUE(window->Model.DataSaved);
    // The whole model is copied before closing, because the window and its model are destroyed at
    // the close.
    const ModelDocument saved = window->Model;
    main->CloseMenuItemClick();
    // Closing the window only schedules its deletion. Flushing the deferred deletes destroys it
    // now, so DataForm must read null before the model is reopened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(DataForm.isNull());

    Script.ExpectDialog("OpenModelForm", [](QDialog& dialog) {
        auto& form = dynamic_cast<TOpenModelForm&>(dialog);
        // The chooser's OK with its first selection reopens model 1, the only model in the
        // project.
        form.OKBtn->click();
    });
    main->OpenModelPopup();
    Script.Verify();
    ASSERT_FALSE(DataForm.isNull());
    const ModelDocument& reopened = DataForm->Model;
    // Each part of the model is compared on its own, so a failure names the part that did not
    // survive the save and reopen.
    EXPECT_EQ(reopened.GeneralData, saved.GeneralData);
    EXPECT_EQ(reopened.LayerList, saved.LayerList);
    // The boundary table keeps the variant of the chosen types only.
    EXPECT_EQ(reopened.BoundaryData.Top, saved.BoundaryData.Top);
    // Only the variant for the chosen top type, Top2 for a constant concentration, is compared. A
    // variant of an unchosen type is not kept by the boundary table.
    EXPECT_EQ(reopened.BoundaryData.Top2, saved.BoundaryData.Top2);
    EXPECT_EQ(reopened.BoundaryData.Bottom, saved.BoundaryData.Bottom);
    EXPECT_EQ(reopened.ExecuteData, saved.ExecuteData);
    EXPECT_EQ(reopened.ExecuteTimesList, saved.ExecuteTimesList);
    EXPECT_EQ(reopened.OutputData, saved.OutputData) << "the results come back as the run left them";
    // The caption lives on the MDI sub-window that holds the form. It reads "Model #", the number,
    // two spaces, a colon, two spaces and the title.
    EXPECT_EQ(DataForm->parentWidget()->windowTitle(), "Model #1  :  Clay liner over sand");
}

}  // namespace
}  // namespace quellix

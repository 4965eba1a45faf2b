// The quick-model commands of the model window: what the single-liner editor hands back on OK and
// Cancel, the passive sink it builds or no longer needs, Model Parameters by model type, and the
// conversion into a regular model.
#include "app/forms/MainForm.h"
#include "controls/forms/FloatEdit.h"
#include "liner/forms/PrimaryLinerLandfillForm.h"
#include "model/records/ModelDefaults.h"
#include "model/units/Units.h"
#include "modelwindow/forms/DataForm.h"
#include "tests/support/MainFormFixture.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace quellix {
namespace {

// Each test starts from a shown main window and a model window whose model holds the defaults for
// model number 1, with working units derived from its depth, time and concentration units and
// model type 4. A test queues the single-liner editor through ExpectEditor, along with any message
// it expects. It then runs a menu command, and Script.Verify checks that the queued dialogs and
// messages appeared. Choose and Type find widgets by object name, and Type sends real key clicks,
// so the editor sees the text as typed input. SetType changes the model type and the menus
// together, which the tests of Model Parameters and the sink rules rely on.
class LandfillCommandsTest : public MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        Main = StartWithMasterDatabase();
        Main->show();
        Window = new TDataForm(*Main);
        SetModelDefaults(Window->Model, Main->Preferences, 1);
        // The working units are derived from the model's unit strings. The Cancel test expects
        // them to give m and m/a.
        Window->Model.Units = SetWorkingUnits(Window->Model.uDepth, Window->Model.uTime, Window->Model.uConc);
        SetType(4);
        Window->SetCaption();
        Window->SetResultsState(true);
    }
    void TearDown() override {
        Main.reset();
        // Objects scheduled with deleteLater, such as dialogs, are deleted here, before the base
        // TearDown runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainFormTest::TearDown();
    }

    // Only types 1 to 4 get the quick-model menus; types 0, 5 and 6 get the regular ones.
    void SetType(int type) {
        Window->Model.GeneralData.ModelType = type;
        Window->UseQuickModelMenus(type >= 1 && type <= 4);
    }

    // The editor as a user leaves it: the given steps, then OK or Cancel.
    void ExpectEditor(std::function<void(TPrimaryLinerLandfillForm&)> steps, const char* button = "OKBtn") {
        // An empty steps function is skipped, so ExpectEditor({}) only presses the button.
        Script.ExpectDialog("PrimaryLinerLandfillForm", [steps, button](QDialog& dialog) {
            auto& form = dynamic_cast<TPrimaryLinerLandfillForm&>(dialog);
            if (steps) steps(form);
            ClickButton(form, button);
        });
    }

    // The item-th button among all button descendants of the named widget is clicked, in the order
    // findChildren returns them.
    static void Choose(QWidget& root, const char* group, int item) {
        root.findChild<QWidget*>(group)->findChildren<QAbstractButton*>()[item]->click();
    }
    // Select-all before the key clicks makes the typed text replace what the edit held.
    static void Type(QWidget& root, const char* name, const QString& text) {
        auto* edit = root.findChild<QLineEdit*>(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    QString Caption() const { return Window->windowTitle(); }

    std::unique_ptr<TMainForm> Main;
    TDataForm* Window = nullptr;
};

// Switching to Imperial, renaming the model and pressing the leakage button all fail to reach the
// model once Cancel is pressed. The units stay m and m/a, and the caption and results line are
// unchanged.
TEST_F(LandfillCommandsTest, CancelLeavesTheModelItsUnitsCaptionAndResultsLine) {
    Window->Model.DataSaved = true;
    const ModelDocument before = Window->Model;
    const QString caption = Caption();
    ExpectEditor(
        [](TPrimaryLinerLandfillForm& form) {
            Choose(form, "UnitsGroup", 1);  // Imperial
            Type(form, "TitleEdit", "Renamed");
            ClickButton(form, "DorvLeakageBtn");
        },
        "CancelBtn");
    Window->PrimaryLinerMenuClick();
    Script.Verify();
    EXPECT_EQ(Window->Model, before);
    EXPECT_EQ(Window->Model.uDepth, "m");
    EXPECT_EQ(Window->Model.Units.VelocityUnit, "m/a");
    EXPECT_EQ(Caption(), caption);
    EXPECT_EQ(Window->OutputTitleLabel->text(), "Model Results");
    EXPECT_TRUE(PrimaryLinerLandfillForm.isNull()) << "the editor is deleted after use";
}

// Units item 1 comes back as LandfillData.Units 1, and every length and velocity unit becomes ft
// or ft/a. The title also sets the caption. The built model has three layers, and its LandfillType
// follows model type 4.
TEST_F(LandfillCommandsTest, OkHandsBackTheBuiltModelInTheEditorsUnits) {
    Window->Model.DataSaved = true;
    ExpectEditor([](TPrimaryLinerLandfillForm& form) {
        Choose(form, "UnitsGroup", 1);
        Type(form, "TitleEdit", "Imperial cell");
    });
    Window->PrimaryLinerMenuClick();
    Script.Verify();
    const ModelDocument& m = Window->Model;
    EXPECT_EQ(m.uDepth, "ft");
    EXPECT_EQ(m.Units.LengthUnit, "ft");
    EXPECT_EQ(m.Units.VelocityUnit, "ft/a");
    EXPECT_EQ(m.GeneralData.uVelocity, "ft/a");
    EXPECT_EQ(m.GeneralData.uMaxDepth, "ft");
    EXPECT_EQ(m.LandfillType, 4);
    EXPECT_EQ(m.LandfillData.Units, 1);
    EXPECT_EQ(m.GeneralData.Title, "Imperial cell");
    EXPECT_EQ(Caption(), "Model #1  :  Imperial cell");
    EXPECT_FALSE(m.DataSaved);
    EXPECT_EQ(Window->OutputTitleLabel->text(), "Model Results Need to be Recalculated");
    EXPECT_EQ(m.LayerList.size(), 3u);
}

// Item 0 of all three layer groups is chosen, which leaves no layer selected. The error is queued
// after the editor because it appears while the editor's OK click is handled. The editor then
// stays open until Cancel, and the model is left untouched.
TEST_F(LandfillCommandsTest, ABuildMessageKeepsTheEditorOpenUntilCancelled) {
    const ModelDocument before = Window->Model;
    Script.ExpectDialog("PrimaryLinerLandfillForm", [this](QDialog& dialog) {
        Choose(dialog, "GeomembraneGroup", 0);
        Choose(dialog, "PrimaryLinerGroup", 0);
        Choose(dialog, "AquitardGroup", 0);
        ClickButton(dialog, "OKBtn");
        EXPECT_TRUE(dialog.isVisible()) << "kept open to be corrected";
        ClickButton(dialog, "CancelBtn");
    });
    Script.ExpectMessage(
        "Error", "No layers have been selected for this landfill, at least one layer must be selected",
        MessageAnswer::Ok);
    Window->PrimaryLinerMenuClick();
    Script.Verify();
    EXPECT_EQ(Window->Model, before);
}

TEST_F(LandfillCommandsTest, ASinkTakesInFlowByModelTypeAndItsCheckMarks) {
    // Type 1 always builds a sink; types 2 and 4 build one for a geomembrane phase other than 1.
    for (int type : {1, 2, 4}) {
        SCOPED_TRACE(type);
        // Each pass resets the sink switches and the check mark, so the build itself must turn
        // them on again.
        SetType(type);
        Window->Model.LandfillData.Geomembrane[0].Phase = 0.9;
        Window->Model.PassiveSink = Window->Model.PhaseChange = Window->Model.InFlow = false;
        Window->SetFeatureCheck(SpecialFeature::PassiveSink, false);
        ExpectEditor({});
        Window->PrimaryLinerMenuClick();
        Script.Verify();
        const ModelDocument& m = Window->Model;
        ASSERT_EQ(m.SinkList.size(), 1u);
        EXPECT_TRUE(m.PassiveSink);
        EXPECT_TRUE(m.PhaseChange);
        EXPECT_EQ(m.InFlow, type == 1);
        for (int menu = 0; menu < 4; ++menu)
            EXPECT_TRUE(Window->FeatureChecked(SpecialFeature::PassiveSink, menu));
    }
}

TEST_F(LandfillCommandsTest, ASinkNoLongerNeededIsRemovedOnlyWhenTheUserSaysSo) {
    // The No pass runs first, so the Yes pass starts from the sinks the No pass kept.
    for (MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        SCOPED_TRACE(answer == MessageAnswer::Yes ? "Yes" : "No");
        ModelDocument& m = Window->Model;
        m.LandfillData.Geomembrane[0].Phase = 0.9;
        ExpectEditor({});
        Window->PrimaryLinerMenuClick();
        Script.Verify();
        ASSERT_TRUE(m.PassiveSink);
        const std::vector<SSink> sinks = m.SinkList;
        // InFlow is set on by hand, so removal can be seen to clear it.
        m.InFlow = true;

        // The phase set back to 1.0: the build needs no sink.
        ExpectEditor([](TPrimaryLinerLandfillForm& form) { Type(form, "GeomembranePhase", "1"); });
        Script.ExpectMessage(
            "Passive Sink",
            "The landfill description no longer needs the passive sink of this model. Remove it?", answer);
        Window->PrimaryLinerMenuClick();
        Script.Verify();
        const bool removed = answer == MessageAnswer::Yes;
        EXPECT_EQ(m.SinkList.empty(), removed);
        if (!removed) {
            EXPECT_EQ(m.SinkList, sinks);
        }
        EXPECT_EQ(m.PassiveSink, !removed);
        EXPECT_EQ(m.PhaseChange, !removed);
        EXPECT_EQ(m.InFlow, !removed);
        // Menu 3's check mark follows whether the sink was kept.
        EXPECT_EQ(Window->FeatureChecked(SpecialFeature::PassiveSink, 3), !removed);
    }
    // Sinks kept with the switch off are not asked about and stay.
    Window->Model.PassiveSink = false;
    Window->Model.SinkList.resize(1);
    ExpectEditor({});
    Window->PrimaryLinerMenuClick();
    Script.Verify();
    EXPECT_EQ(Window->Model.SinkList.size(), 1u);
}

// Types 1, 2 and 4 each open the editor, which is cancelled.
TEST_F(LandfillCommandsTest, ModelParametersOpensTheEditorOfTheModelTypeOnly) {
    for (int type : {1, 2, 4}) {
        SetType(type);
        ExpectEditor({}, "CancelBtn");
        Window->ModalParametersMenuItemClick();
        Script.Verify();
    }
    // Regular and blank models have no editor: nothing is shown (an unexpected prompt would fail).
    for (int type : {0, 5, 6}) {
        SetType(type);
        const ModelDocument before = Window->Model;
        Window->ModalParametersMenuItemClick();
        EXPECT_EQ(Window->Model, before);
    }
}

// Answering No leaves the model and the quick menus as they were. Answering Yes sets LandfillType
// and ModelType to 0, drops the quick menus and marks the model unsaved, yet the results line
// still reads "Model Results".
TEST_F(LandfillCommandsTest, ConversionToARegularModelAsksAndIsForGood) {
    const QString question =
        "Are you sure you want to convert the quick model to a regular model? You will not be able to "
        "convert it "
        "back to a quick model afterwards.";
    Window->Model.LandfillType = 4;
    Window->Model.DataSaved = true;
    const ModelDocument before = Window->Model;
    Script.ExpectMessage("Convert to Regular Model", question, MessageAnswer::No);
    Window->ConverttoRegularModel1Click();
    Script.Verify();
    EXPECT_EQ(Window->Model, before);
    EXPECT_TRUE(Window->QuickModelMenus());

    Script.ExpectMessage("Convert to Regular Model", question, MessageAnswer::Yes);
    Window->ConverttoRegularModel1Click();
    Script.Verify();
    EXPECT_EQ(Window->Model.LandfillType, 0);
    EXPECT_EQ(Window->Model.GeneralData.ModelType, 0);
    EXPECT_EQ(Window->Model.LandfillData, before.LandfillData) << "the landfill data are kept";
    EXPECT_FALSE(Window->QuickModelMenus()) << "EditMenu and PopupMenu1";
    EXPECT_FALSE(Window->Model.DataSaved) << "closing now asks to save";
    EXPECT_EQ(Window->OutputTitleLabel->text(), "Model Results");

    // A click on the title opens General Data, no editor.
    Window->RepaintModel();
    const TRect title = Window->Diagram.TitleRect;
    Script.ExpectDialog("GeneralDataForm", ScriptedInteraction::Rejecting());
    // The click falls one pixel inside the top-left corner of the title rectangle.
    Window->PaintImageClick(QPoint(title.Left + 1, title.Top + 1));
    Script.Verify();
}

}  // namespace
}  // namespace quellix

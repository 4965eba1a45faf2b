// The single-liner editor on its own: the layout of each kind, the switches, the read-back of every
// leakage branch, the symbol pictures and images of its pages to be looked at
// (tests/liner/liner-artefacts/*.png in the build folder).
#include "liner/forms/PrimaryLinerLandfillForm.h"

#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/RadioGroup.h"
#include "controls/symbols/forms/SymbolColorShape.h"
#include "controls/symbols/forms/SymbolForm.h"
#include "controls/symbols/forms/SymbolGrid.h"
#include "controls/forms/UnitCombo.h"
#include "liner/forms/GeomembranePanel.h"
#include "liner/forms/LandfillPanels.h"
#include "liner/forms/MineralLayerPanel.h"
#include "tests/liner/GeomembraneCases.h"
#include "tests/liner/LinerFormFixture.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace quellix {
namespace {

namespace fs = std::filesystem;
using test::BranchCase;
using test::BranchCases;
using test::LinerFormTest;
using test::SheetOf;
using test::TestGeomembrane;

// Builds the image folder under the build directory on each call. create_directories leaves an
// existing folder alone, so repeated saves in one run are harmless.
fs::path ArtefactFolder() {
    const fs::path folder = test::BinaryDir() / "tests" / "liner" / "liner-artefacts";
    fs::create_directories(folder);
    return folder;
}

// Fixture for the single-liner editor. The Landfill record and Model are set per test before a
// form is opened, so each form starts from whatever the test wrote.
class PrimaryLinerFormTest : public LinerFormTest {
  protected:
    // LandfillKind must be set before Open, because the captions, groups and tabs checked below
    // depend on the kind when the form is opened. The form has no Qt parent, so the returned
    // unique_ptr alone owns it.
    std::unique_ptr<TPrimaryLinerLandfillForm> OpenKind(int kind) {
        auto form = std::make_unique<TPrimaryLinerLandfillForm>(nullptr, Context);
        form->LandfillKind = kind;
        Open(*form);
        return form;
    }

    // The page is made current before grab, so the image shows that page. A failed save fails the
    // expectation but lets the test go on to the next image.
    static void SaveImage(TPrimaryLinerLandfillForm& form, QWidget* page, const std::string& name) {
        form.PageControl->setCurrentWidget(page);
        const QImage image = form.grab().toImage();
        EXPECT_TRUE(image.save(QString::fromStdString((ArtefactFolder() / (name + ".png")).string()), "PNG"));
    }
};

// Kind 4 is the full landfill, kind 2 vertical migration (its collection choice follows sLiner)
// and kind 1 horizontal migration. Vertical is true for kinds 4 and 2 only, and an ItemIndex of -1
// means no collection item is selected.
TEST_F(PrimaryLinerFormTest, EachKindLaysOutItsTabsPicturesAndCaptions) {
    struct Case {
        int Kind;
        int CollectionSystem;  // sLiner
        QString Caption;
        QString LengthLabel;
        bool CollectionGroup, CollectionLabel, LeakageMethod, Aquitard, Aquifer, Vertical, LeachateHead,
            Calculated;
        int CollectionItem;
    };
    const std::vector<Case> cases = {
        {4, 0, "Primary Liner Landfill", "Landfill Length", false, true, true, true, true, true, true, false,
         -1},
        {2, 0, "Vertical Migration", "Waste Length", true, false, false, true, true, true, false, true, 0},
        {2, 1, "Vertical Migration", "Waste Length", true, true, false, true, true, true, true, false, 1},
        {1, 1, "Horizontal Migration", "Waste Width", false, false, false, false, false, false, false, false,
         -1},
    };
    // Each case opens a fresh form from the fixture record as changed just before it, so no state
    // carries over from the previous case's form.
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.Kind) + ", collection " + std::to_string(c.CollectionSystem));
        Landfill.sLiner = c.CollectionSystem;
        // The aquifer is switched on before every open, so the last check can show that kind 1
        // reads it back as 0 whatever the record said.
        Landfill.fAquifer = 1;
        auto form = OpenKind(c.Kind);
        QWidget& general = *form->PrimaryLinerTab;
        EXPECT_EQ(form->windowTitle(), c.Caption);
        EXPECT_EQ(form->Source->LandfillLengthL->text(), c.LengthLabel);
        // isVisibleTo asks whether the control would show once its tab page shows. This works
        // although the form is never shown and only one page is current.
        EXPECT_EQ(form->CollectionGroup->isVisibleTo(&general), c.CollectionGroup);
        EXPECT_EQ(form->CollectionGroup->ItemIndex(), c.CollectionItem);
        // The collection label is expected only in the vertical kinds with a collection layer. For
        // example, kind 2 with sLiner 0 hides it although the group is visible.
        EXPECT_EQ(form->CollectionLabel->isVisibleTo(&general), c.CollectionLabel && c.Vertical);
        EXPECT_EQ(form->Geomembrane->LeakageMethod->isVisibleTo(form->GeomembraneTab), c.LeakageMethod);
        EXPECT_EQ(form->AquitardGroup->isVisibleTo(&general), c.Aquitard);
        EXPECT_EQ(form->AquiferGroup->isVisibleTo(&general), c.Aquifer);
        EXPECT_EQ(Tab(*form->PageControl, "AquiferTab"), c.Aquifer);
        EXPECT_EQ(Tab(*form->PageControl, "OutflowVelocityTab"), c.Aquifer);
        EXPECT_EQ(form->VerticalModel->isVisibleTo(&general), c.Vertical);
        EXPECT_EQ(form->HorizontalModel->isVisibleTo(&general), !c.Vertical);
        EXPECT_EQ(form->VerticalHeadGroup->isVisibleTo(form->HydraulicHeadsTab), c.Vertical);
        EXPECT_EQ(form->HorizontalHeadGroup->isVisibleTo(form->HydraulicHeadsTab), !c.Vertical);
        EXPECT_EQ(form->LeachateHeadPanel->isVisibleTo(form->HydraulicHeadsTab), c.LeachateHead);
        EXPECT_EQ(form->CalculatedPanel->isVisibleTo(form->OutflowVelocityTab), c.Calculated);
        // The geomembrane of a new model is under LEAK: its sheet is the one shown.
        EXPECT_TRUE(Tab(*form->PageControl, "DorvLeakageSheet"));
        EXPECT_FALSE(Tab(*form->PageControl, "GiroudLeakageSheet"));
        EXPECT_EQ(form->PageControl->currentWidget(), form->PrimaryLinerTab);
        // The thickness captions of the three layer panels read "Width" in horizontal kind 1 and
        // "Thickness" in the vertical kinds 4 and 2.
        const QString width = c.Vertical ? "Thickness" : "Width";
        EXPECT_EQ(form->Geomembrane->ThicknessL->text(), width);
        EXPECT_EQ(form->Liner->ThicknessL->text(), width);
        EXPECT_EQ(form->Aquitard->ThicknessL->text(), width);
        EXPECT_EQ(form->LandfillData.fAquifer, c.Vertical ? 1 : 0) << "kind 1 has no aquifer";
    }
}

// Each case flips one switch and expects the listed tabs and controls to become visible exactly as
// Shown says. Some switches, such as the geomembrane in kind 1, reveal rather than hide controls.
TEST_F(PrimaryLinerFormTest, SwitchesShowAndHideTheirTabsAndPictures) {
    struct Case {
        int Kind;
        QString Group;
        int Item;
        std::vector<QString> Tabs;      // then visible as Shown says
        std::vector<QString> Controls;  // within the page named by Page
        QString Page;
        bool Shown;
    };
    // An empty Page comes only with an empty Controls list, so the page lookup in the loop is
    // never reached for it.
    const std::vector<Case> cases = {
        {4,
         "GeomembraneGroup",
         0,
         {"GeomembraneTab", "DorvLeakageSheet", "GiroudLeakageSheet"},
         {"GeomembraneLabel"},
         "PrimaryLinerTab",
         false},
        {4, "PrimaryLinerGroup", 0, {"ClayLinerTab"}, {"LinerLabel"}, "PrimaryLinerTab", false},
        {4, "AquitardGroup", 0, {"AquitardTab"}, {"AquitardLabel"}, "PrimaryLinerTab", false},
        {4,
         "AquiferGroup",
         0,
         {"AquiferTab", "OutflowVelocityTab"},
         {"AquiferLabel"},
         "PrimaryLinerTab",
         false},
        {1,
         "GeomembraneGroup",
         0,
         {"GeomembraneTab", "DorvLeakageSheet"},
         {"HorzGeomembraneLabel"},
         "PrimaryLinerTab",
         false},
        {1, "GeomembraneGroup", 0, {}, {"CalcHorzFlow", "HorzCalculatedVelocity"}, "HydraulicHeadsTab", true},
        {1, "PrimaryLinerGroup", 0, {"ClayLinerTab"}, {"HorzLinerLabel"}, "PrimaryLinerTab", false},
        {2, "CollectionGroup", 1, {}, {"CollectionLabel"}, "PrimaryLinerTab", true},
        {2, "CollectionGroup", 1, {}, {"LeachateHeadPanel"}, "HydraulicHeadsTab", true},
        {2, "CollectionGroup", 1, {}, {"CalculatedPanel"}, "OutflowVelocityTab", false},
        {4, "SourceTypeGroup", 0, {}, {"FiniteMassGroup"}, "SourceTab", false},
        {4, "LeakageMethod", 1, {"GiroudLeakageSheet"}, {}, "", true},
        {4,
         "LeakageMethod",
         1,
         {"DorvLeakageSheet"},
         {"GeomembraneEquivalentK_E", "uGeomembraneK"},
         "GeomembraneTab",
         false},
        {4, "LeakageMethod", 2, {"DorvLeakageSheet", "GiroudLeakageSheet"}, {}, "", false},
        {4,
         "LeakageMethod",
         2,
         {},
         {"GeomembraneEquivalentK_L", "GeomembraneEquivalentK_E", "uGeomembraneK"},
         "GeomembraneTab",
         true},
        {4, "LeakWrinkleGroup", 0, {}, {"LeakPanel"}, "DorvLeakageSheet", true},
        {4, "LeakWrinkleGroup", 0, {}, {"WrinklePanel"}, "DorvLeakageSheet", false},
        {4, "HoleTypeGroup", 1, {}, {"HoleSize"}, "GiroudLeakageSheet", true},
        {4, "HoleTypeGroup", 1, {}, {"HoleArea"}, "GiroudLeakageSheet", false},
    };
    // Every case opens its own form, so the effect of one switch is checked without the earlier
    // cases' switches.
    for (const Case& c : cases) {
        SCOPED_TRACE(("kind " + std::to_string(c.Kind) + ", " + c.Group.toStdString() + " item " +
                      std::to_string(c.Item)));
        auto form = OpenKind(c.Kind);
        Choose(*form, c.Group, c.Item);
        for (const QString& tab : c.Tabs)
            EXPECT_EQ(Tab(*form->PageControl, tab), c.Shown) << tab.toStdString();
        for (const QString& control : c.Controls) {
            // The page is looked up only when there are controls to check on it, which keeps the
            // empty Page of the tab-only cases from being looked up.
            QWidget& page = Control<QWidget>(*form, c.Page);
            EXPECT_EQ(Shows(*form, control, page), c.Shown) << control.toStdString();
        }
        // Each switch back to the data's item shows again what it hid.
        if (c.Group == "GeomembraneGroup" || c.Group == "PrimaryLinerGroup" || c.Group == "AquitardGroup" ||
            c.Group == "AquiferGroup") {
            // Item 1 switches the layer back on. Its tabs must return, except the Giroud sheet,
            // which stays hidden because a new model's method is LEAK.
            Choose(*form, c.Group, 1);
            for (const QString& tab : c.Tabs) {
                if (tab != "GiroudLeakageSheet") {
                    EXPECT_TRUE(Tab(*form->PageControl, tab)) << tab.toStdString();
                }
            }
        }
    }
}

// Method 1 is stored while the geomembrane is absent. No sheet may show until the geomembrane is
// switched on, and then only the sheet of the stored method.
TEST_F(PrimaryLinerFormTest, ALeakageMethodOfAnAbsentGeomembraneShowsNoSheet) {
    Landfill.pGeomembrane = 0;
    Landfill.Geomembrane[0].LeakageMethod = 1;
    auto form = OpenKind(4);
    EXPECT_FALSE(Tab(*form->PageControl, "GeomembraneTab"));
    EXPECT_FALSE(Tab(*form->PageControl, "DorvLeakageSheet"));
    EXPECT_FALSE(Tab(*form->PageControl, "GiroudLeakageSheet"));
    Choose(*form, "GeomembraneGroup", 1);
    EXPECT_TRUE(Tab(*form->PageControl, "GiroudLeakageSheet"));
    EXPECT_FALSE(Tab(*form->PageControl, "DorvLeakageSheet"));
}

// Each branch case picks a method, an optional switch and typed values. Only the fields that
// case's Expect names may differ from a fresh TestGeomembrane after read-back.
TEST_F(PrimaryLinerFormTest, EachLeakageBranchReadsBackOnlyItsOwnFields) {
    for (const BranchCase& c : BranchCases("", "")) {
        SCOPED_TRACE(c.Name);
        Landfill.Geomembrane[0] = TestGeomembrane();
        auto form = OpenKind(4);
        Choose(*form, "LeakageMethod", c.Method);
        // The page holding the chosen method's inputs is made current before its switch is made
        // and its fields are typed.
        form->PageControl->setCurrentWidget(
            &Control<QWidget>(*form, SheetOf(c.Method, "", "GeomembraneTab")));
        if (!c.Switch.isEmpty()) Choose(*form, c.Switch, c.SwitchItem);
        for (const auto& [name, text] : c.Typed) Type(*form, name, text);
        // The other branches' edits changed too; they must not reach the record.
        if (c.Method != 1) Type(*form, "HoleAreaE", "77");
        if (c.Method != 0) Type(*form, "Theta", "77");
        // Read-back fills form->LandfillData, not the fixture's Landfill, so the comparison is
        // against the form's copy.
        form->ReadLandfillControls();
        SGM expected = TestGeomembrane();
        c.Expect(expected);
        EXPECT_EQ(form->LandfillData.Geomembrane[0], expected);
    }
}

// A calculated Darcy velocity or leakage is emptied once it no longer belongs to what the sheet shows:
// another method, another input, or a calculation that failed.
TEST_F(PrimaryLinerFormTest, ALeakageAnswerGoesWhenItsMethodOrInputsChangeOrTheCalculationFails) {
    // Each case makes a first calculation, then one change, and expects both answer fields to be
    // emptied. Refusal is nullptr when the change must raise no message.
    struct Case {
        const char* What;
        int Method;  // calculated first: 0 LEAK, 1 Giroud and Bonaparte
        std::function<void(TPrimaryLinerLandfillForm&)> Change;
        const char* Refusal;  // the message of a failed calculation
    };
    const Case cases[] = {
        {"LEAK, then Giroud and Bonaparte chosen", 0,
         [](TPrimaryLinerLandfillForm& f) { Choose(f, "LeakageMethod", 1); }, nullptr},
        {"Giroud and Bonaparte, then LEAK chosen", 1,
         [](TPrimaryLinerLandfillForm& f) { Choose(f, "LeakageMethod", 0); }, nullptr},
        {"a leakage input typed", 0, [](TPrimaryLinerLandfillForm& f) { Type(f, "Theta", "2e-8"); }, nullptr},
        {"an input of another tab typed", 1,
         [](TPrimaryLinerLandfillForm& f) { Type(f, "LinerThicknessE", "2"); }, nullptr},
        {"the next calculation fails", 1,
         [](TPrimaryLinerLandfillForm& f) {
             // The width is set straight into the edit. At 900 it is larger than the test
             // geomembrane's hole length, so the next calculation refuses with the message in
             // Refusal.
             Control<QLineEdit>(f, "HoleWidthE").setText("900");
             ClickButton(f, "LeakageBtn");
         },
         "The hole length must not be smaller than the hole width."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The geomembrane is switched on with hole type 1, so both methods have the inputs they
        // need for the first calculation to give an answer.
        Landfill.pGeomembrane = 1;
        Landfill.Geomembrane[0] = TestGeomembrane();
        Landfill.Geomembrane[0].LeakageMethod = c.Method;
        Landfill.Geomembrane[0].HoleType = 1;
        auto form = OpenKind(4);
        // LEAK's answer comes from DorvLeakageBtn into DorvDarcyEdit, and the Giroud and Bonaparte
        // answer from LeakageBtn into Leakage.
        ClickButton(*form, c.Method == 0 ? "DorvLeakageBtn" : "LeakageBtn");
        Script.Verify();
        const QString answer = Control<QLineEdit>(*form, c.Method == 0 ? "DorvDarcyEdit" : "Leakage").text();
        ASSERT_FALSE(answer.isEmpty()) << "the first calculation gives an answer";
        // The error message is expected before the change that raises it. The Verify after the
        // change then checks it was shown.
        if (c.Refusal) Script.ExpectMessage("Error", c.Refusal, MessageAnswer::Ok, TextMatch::Contains);
        c.Change(*form);
        Script.Verify();
        // Both answer fields are checked whichever method gave the first answer, so a change must
        // not leave the other method's answer behind either.
        EXPECT_EQ(Control<QLineEdit>(*form, "DorvDarcyEdit").text(), "");
        EXPECT_EQ(Control<QLineEdit>(*form, "Leakage").text(), "");
    }
}

// The horizontal flow calculated on the heads tab goes as the leakage answers do: once any input, unit
// or switch changes, or the next calculation fails.
TEST_F(PrimaryLinerFormTest, TheCalculatedHorizontalVelocityGoesWhenItsInputsChange) {
    // Each case makes one change after a first horizontal-flow calculation and expects the
    // calculated velocity to be emptied.
    struct Case {
        const char* What;
        std::function<void(TPrimaryLinerLandfillForm&)> Change;
    };
    const Case cases[] = {
        {"a head typed", [](TPrimaryLinerLandfillForm& f) { Type(f, "HorzWasteHead", "3"); }},
        {"the distance typed", [](TPrimaryLinerLandfillForm& f) { Type(f, "HorzHeadDistance", "12"); }},
        {"a unit chosen",
         [](TPrimaryLinerLandfillForm& f) {
             auto& unit = Control<TUnitCombo>(f, "uHorzHeadDistance");
             unit.setCurrentIndex(unit.findText("ft"));
             // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the
             // signal is emitted here to stand for choosing "ft".
             emit unit.activated(unit.currentIndex());
         }},
        {"an input of another tab typed",
         [](TPrimaryLinerLandfillForm& f) { Type(f, "LinerThicknessE", "2"); }},
        {"the liner switched off", [](TPrimaryLinerLandfillForm& f) { Choose(f, "PrimaryLinerGroup", 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The geomembrane is off because in kind 1 that is what shows CalcHorzFlow on the heads
        // tab. The aquifer velocity and thickness and the two heads give the first calculation its
        // inputs.
        Landfill.pGeomembrane = 0;
        Landfill.pLiner = 1;
        Landfill.Aquifer.Thickness = 10;
        Landfill.Aquifer.Velocity = 0.1;
        Landfill.Head.Landfill = 2;
        Landfill.Head.Aquifer = 1;
        auto form = OpenKind(1);
        ClickButton(*form, "CalcHorzFlow");
        Script.Verify();
        ASSERT_FALSE(Control<QLineEdit>(*form, "HorzCalculatedVelocity").text().isEmpty())
            << "the first calculation gives an answer";
        c.Change(*form);
        Script.Verify();
        EXPECT_EQ(Control<QLineEdit>(*form, "HorzCalculatedVelocity").text(), "");
    }
}

// CFLAG is truncated toward zero: 1.7 gives 1, 0.5 gives 0, -1.7 gives -1. With no permeation item
// selected (-1), the stored value is 1.
TEST_F(PrimaryLinerFormTest, PermeationAndCflagAreStoredAsTheirWholeNumbers) {
    struct Case {
        int PermeationItem;  // -1: none selected
        QString Cflag;
        int Permeation, CFLAG;
    };
    const std::vector<Case> cases = {{0, "1.7", 0, 1}, {1, "0.5", 1, 0}, {-1, "-1.7", 1, -1}, {0, "2", 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Cflag.toStdString());
        Landfill.Geomembrane[0] = TestGeomembrane();
        auto form = OpenKind(4);
        form->Geomembrane->PermeationGroup->SetItemIndex(c.PermeationItem);
        // Choosing item 0 of LeakWrinkleGroup shows the LeakPanel (as the switch test expects),
        // where the CFLAG edit is typed.
        Choose(*form, "LeakWrinkleGroup", 0);
        Type(*form, "CFLAG", c.Cflag);
        form->ReadLandfillControls();
        EXPECT_EQ(form->LandfillData.Geomembrane[0].Permeation, c.Permeation) << "read with the LEAK method";
        EXPECT_EQ(form->LandfillData.Geomembrane[0].CFLAG, c.CFLAG);
    }
}

// Switching hole type refills the other panel's edits from the form's record, so a value typed but
// never read back is lost. The typed 9 and 8 both vanish, and 1.2, 0.004 and 0.002 cm return.
TEST_F(PrimaryLinerFormTest, AHoleTypeSwitchRefillsFromTheRecordCopyNotFromTheOtherPanel) {
    Landfill.Geomembrane[0] = TestGeomembrane();
    Landfill.Geomembrane[0].LeakageMethod = 1;
    auto form = OpenKind(4);
    TGeomembranePanel& gm = *form->Geomembrane;
    EXPECT_EQ(gm.HoleAreaE.Value->text(), "1.2");
    Type(*form, "HoleAreaE", "9");
    Choose(*form, "HoleTypeGroup", 1);
    EXPECT_EQ(gm.HoleLength.Value->text(), "0.004");
    EXPECT_EQ(gm.HoleWidth.Value->text(), "0.002");
    EXPECT_EQ(gm.HoleWidth.Unit->Text(), "cm");
    Type(*form, "HoleLengthE", "8");
    Choose(*form, "HoleTypeGroup", 0);
    EXPECT_EQ(gm.HoleAreaE.Value->text(), "1.2") << "the typed 9 was never read into the record";
    Choose(*form, "HoleTypeGroup", 1);
    EXPECT_EQ(gm.HoleLength.Value->text(), "0.004");
}

// In kind 1 the horizontal edits share record fields: HorzInfiltration is Aquifer.Velocity,
// HorzHeadDistance and its unit are Aquifer.Thickness and UnitsThickness, and the two heads are
// Head.Landfill and Head.Aquifer.
TEST_F(PrimaryLinerFormTest, HorizontalMigrationReadsItsHeadsIntoTheSharedFieldsAndNoAquifer) {
    Landfill.Aquifer.Velocity = 0.1;
    Landfill.Aquifer.UnitsVelocity = "m/a";
    Landfill.Aquifer.Thickness = 10;
    Landfill.Head.Landfill = 2;
    Landfill.Head.Aquifer = 1;
    auto form = OpenKind(1);
    // Opening shows the record's values: velocity 0.1 in HorzInfiltration and thickness 10 in
    // HorzHeadDistance.
    EXPECT_EQ(Control<QLineEdit>(*form, "HorzInfiltration").text(), "0.1");
    EXPECT_EQ(Control<QLineEdit>(*form, "HorzHeadDistance").text(), "10");
    Type(*form, "HorzInfiltration", "0.2");
    Type(*form, "HorzWasteHead", "3");
    Type(*form, "HorzAquitardHead", "1.5");
    Type(*form, "HorzHeadDistance", "12");
    Control<TUnitCombo>(*form, "uHorzHeadDistance").SetText("ft");
    // Edits of the vertical kinds, hidden here, must not overwrite the shared fields.
    Type(*form, "LeachateHeadE", "99");
    Type(*form, "AquiferThicknessE", "99");
    Type(*form, "OutflowVelocityE", "99");
    form->ReadLandfillControls();
    const SLandfill& lf = form->LandfillData;
    // The typed 99s into the hidden vertical edits lose to the horizontal values 0.2, 3, 1.5 and
    // 12, and the aquifer is read as absent.
    EXPECT_EQ(lf.fAquifer, 0);
    EXPECT_DOUBLE_EQ(lf.Aquifer.Velocity, 0.2);
    EXPECT_DOUBLE_EQ(lf.Head.Landfill, 3);
    EXPECT_DOUBLE_EQ(lf.Head.Aquifer, 1.5);
    EXPECT_DOUBLE_EQ(lf.Aquifer.Thickness, 12);
    EXPECT_EQ(lf.Aquifer.UnitsThickness, "ft");
}

// The two settings of the collection choice and the general data are set before opening. Untouched
// read-back must then reproduce them.
TEST_F(PrimaryLinerFormTest, EveryOtherControlRoundTripsThroughTheRecords) {
    // Shown and read back untouched, the records come back as they went in (the collection choice of
    // kind 2 and the kind 4 data alike).
    for (int kind : {4, 2}) {
        SCOPED_TRACE(kind);
        Landfill.Geomembrane[0] = TestGeomembrane();
        Landfill.sLiner = 1;
        Model.GeneralData.TAU = 0.5;
        Model.GeneralData.N = 9;
        Model.GeneralData.SIG = 1.5;
        Model.GeneralData.RNU = 2.5;
        // One title edit feeds both records, so GeneralData's title must equal the landfill's for
        // the untouched round trip to compare equal.
        Model.GeneralData.Title = Landfill.Title;
        auto form = OpenKind(kind);
        form->ReadLandfillControls();
        SLandfill expected = Landfill;
        // Kind 2 shows no leakage method choice, and its read-back stores method 0, so the
        // expectation is adjusted to match.
        if (kind == 2) expected.Geomembrane[0].LeakageMethod = 0;
        expected.Geomembrane[0].Permeation = 1;
        EXPECT_EQ(form->LandfillData, expected);
        EXPECT_EQ(form->GeneralData, Model.GeneralData);
    }
    // A change in each group reaches its field.
    auto form = OpenKind(4);
    Type(*form, "TitleEdit", "Cell 4");
    // Units item 1 turns the editor's own units to feet, as the last two checks show with "ft" and
    // "ft/a".
    Choose(*form, "UnitsGroup", 1);
    Choose(*form, "SourceTypeGroup", 0);
    Type(*form, "ConcentrationE", "1500");
    Type(*form, "LinerThicknessE", "0.6");
    Control<TUnitCombo>(*form, "uLinerConductivity").SetText("cm/s");
    Type(*form, "AquitardConductivityK_E", "2E-7");
    Type(*form, "AquiferPorosityE", "0.25");
    Type(*form, "N", "12");
    form->ReadLandfillControls();
    EXPECT_EQ(form->LandfillData.Title, "Cell 4");
    EXPECT_EQ(form->GeneralData.Title, "Cell 4");
    EXPECT_EQ(form->LandfillData.Units, 1);
    EXPECT_EQ(form->LandfillData.Source.Type, 0);
    EXPECT_DOUBLE_EQ(form->LandfillData.Source.Conc, 1500);
    EXPECT_DOUBLE_EQ(form->LandfillData.Liner[0].Thickness, 0.6);
    EXPECT_EQ(form->LandfillData.Liner[0].UnitsConductivity, "cm/s");
    EXPECT_DOUBLE_EQ(form->LandfillData.Aquitard.Conductivity, 2e-7);
    EXPECT_DOUBLE_EQ(form->LandfillData.Aquifer.Porosity, 0.25);
    EXPECT_EQ(form->GeneralData.N, 12);
    EXPECT_EQ(form->ModelUnits.uDepth, "ft") << "the editor's own units";
    EXPECT_EQ(form->ModelUnits.Working.VelocityUnit, "ft/a");
}

TEST_F(PrimaryLinerFormTest, SymbolPicturesAreRecolouredAndTheFirstMissingBitmapEndsTheDrawing) {
    auto form = OpenKind(4);
    // Alpha is masked off each pixel, so only the RGB values are compared, whatever transparency
    // the pixmap has.
    const auto colours = [](QLabel* picture) {
        const QImage image = picture->pixmap().toImage();
        std::set<QRgb> found;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) found.insert(image.pixel(x, y) & 0xFFFFFFu);
        return found;
    };
    const std::set<QRgb> expected = {qRgb(0, 0, 160) & 0xFFFFFFu, qRgb(255, 230, 150) & 0xFFFFFFu};
    // Each of the four layer pictures must contain exactly the two expected colours and no others.
    for (QLabel* picture : {form->Geomembrane->Symbol.Picture, form->Liner->Symbol.Picture,
                            form->Aquitard->Symbol.Picture, form->Aquifer->Symbol.Picture})
        EXPECT_EQ(colours(picture), expected) << picture->objectName().toStdString();

    // The geomembrane symbol is drawn first, so a library with no bitmap for it leaves all four
    // pictures empty, not just the geomembrane's.
    for (const std::string library : {"XX", "../SG"}) {
        SCOPED_TRACE(library);
        Landfill.Geomembrane[0].SymbolLibrary = library;
        auto missing = OpenKind(4);
        for (QLabel* picture : {missing->Geomembrane->Symbol.Picture, missing->Liner->Symbol.Picture,
                                missing->Aquitard->Symbol.Picture, missing->Aquifer->Symbol.Picture})
            EXPECT_TRUE(picture->pixmap().isNull()) << picture->objectName().toStdString();
    }
}

// The picker is scripted before the button is clicked, since it opens during the click. It starts
// on the liner's stored symbol and library, and after OK only the liner record takes the new code
// and colour.
TEST_F(PrimaryLinerFormTest, TheSymbolPickerChangesOneRecordAndKeepsWhatWasTyped) {
    auto form = OpenKind(4);
    Type(*form, "TitleEdit", "Typed before the picker");
    Script.ExpectDialog("SymbolForm", [](QDialog& dialog) {
        auto& picker = dynamic_cast<TSymbolForm&>(dialog);
        EXPECT_EQ(picker.SymbolNumber, 2);
        EXPECT_EQ(picker.LibraryName, "SG");
        picker.ForegroundColorRect->SetBrushColor(MakeColor(200, 0, 0));
        QTest::mouseClick(picker.SymbolGrid, Qt::LeftButton, {},
                          picker.SymbolGrid->CellRect({0, 2}).center());
        ClickButton(dialog, "OKBtn");
    });
    ClickButton(*form, "LinerSymbolBtn");
    Script.Verify();
    EXPECT_EQ(form->LandfillData.Liner[0].SymbolCode, 3);
    EXPECT_EQ(form->LandfillData.Liner[0].FGColor, MakeColor(200, 0, 0));
    EXPECT_EQ(form->LandfillData.Aquitard.SymbolCode, 3) << "unchanged";
    // Text typed before the picker survives, so the picker's redraw does not reload the edits from
    // the record.
    EXPECT_EQ(form->TitleEdit->text(), "Typed before the picker");
    const QImage picture = form->Liner->Symbol.Picture->pixmap().toImage();
    bool red = false;
    // Both loops stop at the first pixel of exactly the new colour.
    for (int y = 0; y < picture.height() && !red; ++y)
        for (int x = 0; x < picture.width() && !red; ++x) red = picture.pixelColor(x, y) == QColor(200, 0, 0);
    EXPECT_TRUE(red) << "drawn again in the new colour";
}

TEST_F(PrimaryLinerFormTest, HelpOpensTopic220) {
    auto form = OpenKind(4);
    // The help topic is expected before the click that requests it.
    Script.ExpectHelp(220);
    ClickButton(*form, "HelpBtn");
}

TEST_F(PrimaryLinerFormTest, ImagesOfTheGeneralTabInEachKindAndOfBothLeakageSheets) {
    for (int kind : {4, 2, 1}) {
        auto form = OpenKind(kind);
        SaveImage(*form, form->PrimaryLinerTab, "general-kind-" + std::to_string(kind));
        if (kind == 4) {
            SaveImage(*form, form->GeomembraneTab, "geomembrane");
            SaveImage(*form, form->DorvLeakageSheet, "leak-sheet");
            // The Giroud sheet is hidden under a new model's LEAK method, so method 1 is chosen
            // before the image of that sheet is taken.
            Choose(*form, "LeakageMethod", 1);
            SaveImage(*form, form->GiroudLeakageSheet, "giroud-sheet");
        }
    }
    auto form = OpenKind(4);
    EXPECT_EQ(form->PageControl->tabText(form->PageControl->indexOf(form->GiroudLeakageSheet)), "Leakage");
    EXPECT_EQ(form->Geomembrane->LeakageMethod->Item(1)->text(), "Giroud && Bonaparte 1992")
        << "shown with one ampersand";
}

}  // namespace
}  // namespace quellix

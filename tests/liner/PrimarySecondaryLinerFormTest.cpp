// The double-liner editor on its own: what differs from the single-liner editor (its tabs and unit
// lists, the seven presence switches, methods of absent geomembranes, the read-back of both
// geomembranes) and images to be looked at (tests/liner/liner-artefacts/double-*.png).
#include "liner/forms/PrimarySecondaryLinerForm.h"

#include "controls/forms/FloatEdit.h"
#include "controls/forms/RadioGroup.h"
#include "controls/forms/UnitCombo.h"
#include "liner/forms/GeomembranePanel.h"
#include "liner/forms/LandfillPanels.h"
#include "tests/liner/GeomembraneCases.h"
#include "tests/liner/LinerFormFixture.h"

#include <QLabel>

#include <gtest/gtest.h>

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

// Item texts are collected in order, so the comparisons below check both the units and their
// sequence.
QStringList Items(TUnitCombo& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
    return items;
}

// Fixture for the double-liner editor. Unlike the single-liner editor it has no kind, so it opens
// straight from the fixture record.
class PrimarySecondaryLinerFormTest : public LinerFormTest {
  protected:
    std::unique_ptr<TPrimarySecondaryLinerForm> OpenForm() {
        auto form = std::make_unique<TPrimarySecondaryLinerForm>(nullptr, Context);
        Open(*form);
        return form;
    }
};

// Each geomembrane's answer goes when its method changes, and both go when a calculation fails.
TEST_F(PrimarySecondaryLinerFormTest, LeakageAnswersGoWhenTheirMethodChangesOrTheCalculationFails) {
    // Each side is tried in turn with both geomembranes present under method 1 and hole type 1.
    // One side's button must fill both Leakage edits.
    for (const char* side : {"p", "s"}) {
        SCOPED_TRACE(side);
        const QString prefix = QString::fromLatin1(side);
        Landfill.pGeomembrane = Landfill.sGeomembrane = 1;
        for (SGM& gm : Landfill.Geomembrane) {
            gm = TestGeomembrane();
            gm.LeakageMethod = 1;
            gm.HoleType = 1;
        }
        auto form = OpenForm();
        ClickButton(*form, prefix + "LeakageBtn");
        Script.Verify();
        ASSERT_FALSE(Control<QLineEdit>(*form, "pLeakage").text().isEmpty());
        ASSERT_FALSE(Control<QLineEdit>(*form, "sLeakage").text().isEmpty());
        // Switching only this side to LEAK empties this side's answers. The other side is not
        // checked here.
        Choose(*form, prefix + "LeakageMethod", 0);
        EXPECT_EQ(Control<QLineEdit>(*form, prefix + "Leakage").text(), "") << "another method";
        EXPECT_EQ(Control<QLineEdit>(*form, prefix + "DorvDarcyEdit").text(), "");

        Choose(*form, prefix + "LeakageMethod", 1);
        ClickButton(*form, prefix + "LeakageBtn");
        ASSERT_FALSE(Control<QLineEdit>(*form, prefix + "Leakage").text().isEmpty());
        // A width of 900 exceeds the hole length, so the next click fails. The failure empties the
        // answers of both sides, not just the side clicked.
        Control<QLineEdit>(*form, prefix + "HoleWidthE").setText("900");
        Script.ExpectMessage("Error", "The hole length must not be smaller than the hole width.",
                             MessageAnswer::Ok, TextMatch::Contains);
        ClickButton(*form, prefix + "LeakageBtn");
        Script.Verify();
        for (const char* name : {"pLeakage", "sLeakage", "pDorvDarcyEdit", "sDorvDarcyEdit"})
            EXPECT_EQ(Control<QLineEdit>(*form, name).text(), "") << name << " after the failed calculation";
    }
}

// Each geomembrane has two leakage pages with the same caption, one per method, which makes
// fifteen tabs. The count is asserted first so indexing the list stays in range.
TEST_F(PrimarySecondaryLinerFormTest, FifteenTabsAndTheUnitListsThatDiffer) {
    auto form = OpenForm();
    EXPECT_EQ(form->windowTitle(), "Primary and Secondary Liner");
    const QStringList tabs = {"General",    "Source",        "Heads",        "P.Geomembrane", "P. Leakage",
                              "P. Leakage", "P. Clay Liner", "S.Collection", "S.Geomembrane", "S. Leakage",
                              "S. Leakage", "S.Clay Liner",  "Aquitard",     "Aquifer",       "O.Velocity"};
    ASSERT_EQ(form->PageControl->count(), tabs.size());
    for (int i = 0; i < tabs.size(); ++i) EXPECT_EQ(form->PageControl->tabText(i), tabs[i]) << i;
    EXPECT_EQ(Items(Control<TUnitCombo>(*form, "uInfiltration")), QStringList({"ft/a", "in/day", "m/a"}));
    EXPECT_EQ(Items(Control<TUnitCombo>(*form, "uCollectionDensity")),
              QStringList({"kg/m3", "g/cm3", "slug/ft3"}));
    for (const char* name : {"puRadius", "upLeakWrinkleRadius", "suRadius", "usLeakWrinkleRadius"})
        EXPECT_EQ(Items(Control<TUnitCombo>(*form, name)), QStringList({"m", "cm", "mm", "ft", "in"}))
            << name;
    EXPECT_EQ(form->Source->LandfillLengthL->text(), "Landfill Length");
    Script.ExpectHelp(234);
    ClickButton(*form, "HelpBtn");
}

// Each switch is tried off then on, and its tabs and pictures must follow item 1. Pictures are
// looked for on the general tab, except the finite-mass group on the source tab.
TEST_F(PrimarySecondaryLinerFormTest, EachPresenceSwitchShowsAndHidesItsTabsAndPictures) {
    struct Case {
        QString Group;
        std::vector<QString> Tabs;
        std::vector<QString> Panels;
    };
    // The geomembranes of a new model are under LEAK.
    const std::vector<Case> cases = {
        {"GeomembraneGroup", {"GeomembraneTab", "pDorvLeakageSheet"}, {"pGeomembraneLabel"}},
        {"GeomembraneGroup2", {"Geomembrane2Tab", "sDorvLeakageSheet"}, {"sGeomembraneLabel"}},
        {"PrimaryLinerGroup", {"ClayLinerTab"}, {"pLinerLabel"}},
        {"SecondaryLinerGroup", {"ClayLiner2Tab"}, {"sLinerLabel"}},
        {"AquitardGroup", {"AquitardTab"}, {"AquitardLabel"}},
        {"AquiferGroup", {"AquiferTab", "OutflowVelocityTab"}, {"AquiferLabel"}},
        {"SourceTypeGroup", {}, {"FiniteMassGroup"}},
    };
    auto form = OpenForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Group.toStdString());
        for (int item : {0, 1}) {
            Choose(*form, c.Group, item);
            for (const QString& tab : c.Tabs)
                EXPECT_EQ(Tab(*form->PageControl, tab), item == 1) << tab.toStdString();
            for (const QString& panel : c.Panels) {
                QWidget& page =
                    c.Group == "SourceTypeGroup" ? *form->SourceTab : *form->PrimarySecondaryLinerTab;
                EXPECT_EQ(Shows(*form, panel, page), item == 1) << panel.toStdString();
            }
        }
        // Each group is left off after its case, so after the loop all seven switches are off.
        Choose(*form, c.Group, 0);
    }
    // With everything switched off the collection layers stay.
    EXPECT_TRUE(Tab(*form->PageControl, "SecondaryCollectionTab"));
    EXPECT_TRUE(Shows(*form, "pCollectionLabel", *form->PrimarySecondaryLinerTab));
    EXPECT_TRUE(Shows(*form, "sCollectionLabel", *form->PrimarySecondaryLinerTab));
    EXPECT_FALSE(Tab(*form->PageControl, "pGiroudLeakageSheet"));
    EXPECT_FALSE(Tab(*form->PageControl, "sGiroudLeakageSheet"));
}

// The method of the absent geomembrane is changed through its radio group directly. No method, 1,
// 2 or 0, may bring up that side's sheet while it is absent.
TEST_F(PrimarySecondaryLinerFormTest, AMethodOfAnAbsentGeomembraneChangesNoTab) {
    for (const char* p : {"p", "s"}) {
        SCOPED_TRACE(p);
        Landfill.pGeomembrane = Landfill.sGeomembrane = 1;
        (p[0] == 'p' ? Landfill.pGeomembrane : Landfill.sGeomembrane) = 0;
        auto form = OpenForm();
        const QString prefix = p;
        TGeomembranePanel& absent = p[0] == 'p' ? *form->pGeomembrane : *form->sGeomembrane;
        TGeomembranePanel& present = p[0] == 'p' ? *form->sGeomembrane : *form->pGeomembrane;
        for (int method : {1, 2, 0}) {
            absent.LeakageMethod->SetItemIndex(method);
            EXPECT_FALSE(Tab(*form->PageControl, prefix + "DorvLeakageSheet"));
            EXPECT_FALSE(Tab(*form->PageControl, prefix + "GiroudLeakageSheet"));
        }
        // The present one follows its method.
        present.LeakageMethod->SetItemIndex(1);
        const QString other = p[0] == 'p' ? "s" : "p";
        EXPECT_TRUE(Tab(*form->PageControl, other + "GiroudLeakageSheet"));
        EXPECT_FALSE(Tab(*form->PageControl, other + "DorvLeakageSheet"));
        // Switched on, the absent one shows the sheet of the method chosen meanwhile.
        absent.LeakageMethod->SetItemIndex(1);
        Choose(*form, p[0] == 'p' ? "GeomembraneGroup" : "GeomembraneGroup2", 1);
        EXPECT_TRUE(Tab(*form->PageControl, prefix + "GiroudLeakageSheet"));
    }
}

// Sheet is the prefix of that side's control names, Tab the prefix passed to BranchCases, and
// Index its slot in the Geomembrane array. The other slot must come back as a fresh
// TestGeomembrane.
TEST_F(PrimarySecondaryLinerFormTest, EachBranchOfEitherGeomembraneReadsBackWithTheOtherUnchanged) {
    struct Side {
        QString Sheet, Tab, TabName;
        int Index;
    };
    for (const Side& side : {Side{"p", "", "GeomembraneTab", 0}, Side{"s", "s", "Geomembrane2Tab", 1}}) {
        for (const BranchCase& c : BranchCases(side.Sheet, side.Tab)) {
            SCOPED_TRACE(side.Sheet.toStdString() + " " + c.Name);
            Landfill.Geomembrane = {TestGeomembrane(), TestGeomembrane()};
            auto form = OpenForm();
            Choose(*form, side.Sheet + "LeakageMethod", c.Method);
            form->PageControl->setCurrentWidget(
                &Control<QWidget>(*form, SheetOf(c.Method, side.Sheet, side.TabName)));
            if (!c.Switch.isEmpty()) Choose(*form, c.Switch, c.SwitchItem);
            for (const auto& [name, text] : c.Typed) Type(*form, name, text);
            // As in the single-liner test, 77 goes into the other method's edit on this side only,
            // and must not reach either record.
            if (c.Method != 1) Type(*form, side.Sheet + "HoleAreaE", "77");
            if (c.Method != 0) Type(*form, side.Sheet + "Theta", "77");
            form->ReadLandfillControls();
            SGM expected = TestGeomembrane();
            c.Expect(expected);
            EXPECT_EQ(form->LandfillData.Geomembrane[side.Index], expected);
            EXPECT_EQ(form->LandfillData.Geomembrane[1 - side.Index], TestGeomembrane());
        }
    }
}

// Yes and Good (item 0) are chosen on both sides, but only method 1 reads them back as 0. Methods
// 0 and 2 keep the record's 1.
TEST_F(PrimarySecondaryLinerFormTest, PermeationAndContactAreReadOnlyUnderTheEmpiricalMethod) {
    struct Case {
        int Method;
        int Permeation, Contact;  // read back after choosing Yes and Good
    };
    // TestGeomembrane has permeation 1 (No) and contact 1 (Poor).
    for (const Case& c : {Case{0, 1, 1}, Case{2, 1, 1}, Case{1, 0, 0}}) {
        SCOPED_TRACE(c.Method);
        Landfill.Geomembrane = {TestGeomembrane(), TestGeomembrane()};
        auto form = OpenForm();
        for (const char* p : {"p", "s"}) {
            const QString prefix = p;
            Choose(*form, prefix + "LeakageMethod", c.Method);
            Choose(*form, prefix + "PermeationGroup", 0);
            Choose(*form, prefix + "ContactGroup", 0);
        }
        form->ReadLandfillControls();
        for (const SGM& gm : form->LandfillData.Geomembrane) {
            EXPECT_EQ(gm.Permeation, c.Permeation);
            EXPECT_EQ(gm.Contact, c.Contact);
        }
    }
}

// The untouched round trip comes first. The second half shows that, with the aquifer switched off,
// its typed thickness and velocity are still read, while the secondary liner's change leaves
// Liner[0] as it was.
TEST_F(PrimarySecondaryLinerFormTest, TheRecordsRoundTripAndTheAquiferIsReadWhateverItsSwitch) {
    Landfill.Head.Secondary = 0.05;
    Landfill.Geomembrane = {TestGeomembrane(), TestGeomembrane()};
    Model.GeneralData.Title = Landfill.Title;
    auto form = OpenForm();
    form->ReadLandfillControls();
    EXPECT_EQ(form->LandfillData, Landfill);
    EXPECT_EQ(form->GeneralData, Model.GeneralData);

    Choose(*form, "AquiferGroup", 0);
    Type(*form, "AquiferThicknessE", "2.5");
    Type(*form, "OutflowVelocityE", "7");
    Type(*form, "sLeachateHeadE", "0.1");
    Type(*form, "CollectionPhase", "0.8");
    Type(*form, "sLinerConductivityK_E", "3E-9");
    form->ReadLandfillControls();
    const SLandfill& lf = form->LandfillData;
    EXPECT_EQ(lf.fAquifer, 0);
    EXPECT_DOUBLE_EQ(lf.Aquifer.Thickness, 2.5);
    EXPECT_DOUBLE_EQ(lf.Aquifer.Velocity, 7);
    EXPECT_DOUBLE_EQ(lf.Head.Secondary, 0.1);
    EXPECT_DOUBLE_EQ(lf.Collection.Phase, 0.8);
    EXPECT_DOUBLE_EQ(lf.Liner[1].Conductivity, 3e-9);
    EXPECT_EQ(lf.Liner[0], Landfill.Liner[0]);
}

// A missing bitmap in the secondary liner's library stops the drawing there. The three pictures
// drawn before it keep their pixmaps, and it and every later one stay empty.
TEST_F(PrimarySecondaryLinerFormTest, SevenSymbolPicturesDrawnInOrderUntilTheFirstMissingBitmap) {
    Landfill.Liner[1].SymbolLibrary = "XX";
    auto form = OpenForm();
    const QStringList order = {"GeomembraneSymbol", "sGeomembraneSymbol", "LinerSymbol",  "sLinerSymbol",
                               "CollectionSymbol",  "AquitardSymbol",     "AquiferSymbol"};
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ(Control<QLabel>(*form, order[i]).pixmap().isNull(), i >= 3) << order[i].toStdString();
}

// The images go to the folder used by the single-liner test. The secondary Giroud sheet is shown
// by choosing method 1 before it is saved.
TEST_F(PrimarySecondaryLinerFormTest, ImagesOfTheGeneralTabAndASecondaryLeakageSheet) {
    auto form = OpenForm();
    const fs::path folder = test::BinaryDir() / "tests" / "liner" / "liner-artefacts";
    fs::create_directories(folder);
    const auto save = [&](QWidget* page, const std::string& name) {
        form->PageControl->setCurrentWidget(page);
        EXPECT_TRUE(
            form->grab().toImage().save(QString::fromStdString((folder / (name + ".png")).string()), "PNG"));
    };
    save(form->PrimarySecondaryLinerTab, "double-general");
    Choose(*form, "sLeakageMethod", 1);
    save(form->sGiroudLeakageSheet, "double-s-leakage");
    save(form->SecondaryCollectionTab, "double-collection");
}

}  // namespace
}  // namespace quellix

// The "Initial Concentration Profile" dialog driven as the model window's profile command uses it.
#include "modelwindow/dialogs/forms/ConcProfileForm.h"

#include "controls/forms/CountEdit.h"
#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/UnitCombo.h"
#include "tests/support/ScriptedInteraction.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quellix {
namespace {

// Builds a layer record with a fixed name and a thickness in metres. The two layers made this way
// give the sublayer tests their rows: 1 m each in the first layer, 2 m each in the second, and a
// sixth row from 8 to 10 m that the tests call the base.
SLayer Layer(double thickness, int sublayers) {
    SLayer layer;
    layer.Name = "layer";
    layer.Thickness = thickness;
    layer.NSubLayer = sublayers;
    layer.uThickness = "m";
    return layer;
}

// The brace order is top, bottom, concentration, top-depth unit, bottom-depth unit, concentration
// unit, so one depth unit fills both depth slots. Rows that the tests expect the dialog to create
// itself compare equal only with the defaults, metres and mg/L.
SProfileGroup Entry(double top, double bottom, double conc, const std::string& uDepth = "m",
                    const std::string& uConc = "mg/L") {
    return {top, bottom, conc, uDepth, uDepth, uConc};
}

// What the model window hands the dialog: three depth intervals over two layers (2 m in 2 sublayers,
// 6 m in 3), with typed units that are no items ("M", "ppb") where the dialog must keep them.
struct ProfileInput {
    SGeneralData GeneralData;
    std::vector<SLayer> LayerList = {Layer(2.0, 2), Layer(6.0, 3)};
    SProfile ProfileData;
    // Tops of 0, 1.5 and 4 and concentrations of 12.5, 3.25 and 0.125 are the values the
    // navigation tests expect to see in TopDepthE and DepthConcE at entries 0, 1 and 2.
    std::vector<SProfileGroup> Groups = {Entry(0, 1.5, 12.5), Entry(1.5, 4, 3.25, "M", "ppb"),
                                         Entry(4, 10, 0.125, "ft", "µg/L")};
    std::string uDepth = "m", uConc = "mg/L";
    bool PrintMassInBase = true;

    // Each profile field gets a distinct value, so a field that OK fails to read, or reads
    // wrongly, shows up in the record comparison.
    ProfileInput() {
        GeneralData.nLayers = 2;
        GeneralData.Title = "two layers";
        ProfileData.StartTime = 2.5;
        ProfileData.uStartTime = "yr";
        ProfileData.SoilFlux = 0.75;
        ProfileData.uSoilFlux = "m2/a";
        // The activation test expects FluxBaseE to show this as "1E-6".
        ProfileData.BaseFlux = 1e-6;
        ProfileData.uBaseFlux = "cm2/s";
        // 0 selects the depth-interval sheet on show, and UseSublayers sets 1 for the sublayer
        // table. The count of 3 matches Groups.size(), which is the case the plain OK test hands
        // back unchanged.
        ProfileData.Uniform = 0;
        ProfileData.NSubLayers = 3;
        ProfileData.MassInBase = 40.5;
        ProfileData.uMassInBase = "kg";
        ProfileData.MassOutBase = 0.25;
        ProfileData.uMassOutBase = "Tonnes";
    }

    // The same model with its profile given per sublayer: a table consistent with the layers.
    void UseSublayers() {
        // The six spans are the ones the sublayer tests derive from the two layers. Row 1 keeps
        // "ppb", so the table carries a unit per row.
        ProfileData.Uniform = 1;
        ProfileData.NSubLayers = 6;
        Groups = {Entry(0, 1, 1), Entry(1, 2, 2, "m", "ppb"), Entry(2, 4, 3), Entry(4, 6, 4),
                  Entry(6, 8, 5), Entry(8, 10, 6.5)};
    }

    // Writes straight into the form's public members. It must run before show(), because the
    // activation test expects the sheets, radios and fields to be set from these values as soon as
    // the dialog is shown.
    void CopyInto(TConcProfileForm& form) const {
        form.ProfileData = ProfileData;
        form.ProfileGroupList = Groups;
        form.GeneralData = GeneralData;
        form.LayerList = LayerList;
        form.uDepth = uDepth;
        form.uConc = uConc;
        form.PrintMassInBase = PrintMassInBase;
    }
};

// ScriptedTest supplies ClickButton and the Script expectations for help and message boxes used
// below.
class ConcProfileFormTest : public ScriptedTest {
  protected:
    // The copy comes first because every test inspects the form right after show(), without any
    // further setup.
    void Open(TConcProfileForm& form, const ProfileInput& input) {
        input.CopyInto(form);
        form.show();
    }
    // A tab hidden in the page control keeps its index, so indexOf still finds it and isTabVisible
    // reports whether it is hidden. A widget that is not in the control yields -1, which reads as
    // not shown.
    bool TabShown(const TConcProfileForm& form, QWidget* tab) {
        return form.PageControl->isTabVisible(form.PageControl->indexOf(tab));
    }
    // Checks the two outputs the model window's command takes back after OK: the profile record
    // and the group list.
    static void ExpectHandedBack(const TConcProfileForm& form, const SProfile& profile,
                                 const std::vector<SProfileGroup>& groups) {
        EXPECT_EQ(form.ProfileData, profile);
        EXPECT_EQ(form.ProfileGroupList, groups);
    }
};

// Each case alters the default input, clicks OK without touching any field, and expects the dialog
// to accept. The record and list handed back must equal the input after the case's Normalised
// step.
TEST_F(ConcProfileFormTest, OkWithoutEditsHandsBackWhatWentIn) {
    struct Case {
        const char* Name;
        std::function<void(ProfileInput&)> Input;
        // What OK normalises: a negative count is taken as 0.
        std::function<void(ProfileInput&)> Normalised;
    };
    // Used as Input and as Normalised wherever a case needs no change.
    const auto none = [](ProfileInput&) {};
    const std::vector<Case> cases = {
        {"depth intervals", none, none},
        {"sublayer table", [](ProfileInput& in) { in.UseSublayers(); }, none},
        {"masses not reported",
         [](ProfileInput& in) {
             in.PrintMassInBase = false;
             // With the mass report off, the mass group is hidden, so OK must leave the stored
             // value alone, even a negative one.
             in.ProfileData.MassInBase = -3.0;  // whatever is stored stays
         },
         none},
        {"count beyond the list (model from a file)", [](ProfileInput& in) { in.ProfileData.NSubLayers = 7; },
         none},
        {"count short of the list", [](ProfileInput& in) { in.ProfileData.NSubLayers = 1; }, none},
        {"count above the maximum kept as it came",
         [](ProfileInput& in) { in.ProfileData.NSubLayers = 20000; }, none},
        {"no intervals, empty list",
         [](ProfileInput& in) {
             in.ProfileData.NSubLayers = 0;
             in.Groups.clear();
         },
         none},
        {"negative count taken as 0", [](ProfileInput& in) { in.ProfileData.NSubLayers = -2; },
         [](ProfileInput& out) { out.ProfileData.NSubLayers = 0; }},
    };
    // A fresh form for each case keeps one case's edits out of the next. SCOPED_TRACE labels each
    // failure with the case name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ProfileInput input;
        c.Input(input);
        // The null parent and the help file name are the same in every test. The help context the
        // dialog asks for is checked in the activation test.
        TConcProfileForm form(nullptr, "help.chm");
        Open(form, input);
        ClickButton(form, "OKBtn");
        EXPECT_EQ(form.result(), QDialog::Accepted);
        // The expectation starts as a copy of the input, so only what Normalised changes may
        // differ. For example, a count of -2 comes back as 0.
        ProfileInput expected = input;
        c.Normalised(expected);
        ExpectHandedBack(form, expected.ProfileData, expected.Groups);
        // The copies the dialog only reads are untouched.
        EXPECT_EQ(form.LayerList, input.LayerList);
        EXPECT_EQ(form.GeneralData, input.GeneralData);
    }
}

// Runs all four combinations of profile type and mass report, and checks which sheet, radio button
// and fields the dialog sets up at show time.
TEST_F(ConcProfileFormTest, ActivationShowsTheSheetOfTheProfileType) {
    for (const bool sublayers : {false, true}) {
        for (const bool mass : {false, true}) {
            SCOPED_TRACE(std::string(sublayers ? "sublayers" : "intervals") + (mass ? ", masses" : ""));
            ProfileInput input;
            if (sublayers) input.UseSublayers();
            input.PrintMassInBase = mass;
            TConcProfileForm form(nullptr, "help.chm");
            Open(form, input);
            EXPECT_EQ(form.objectName(), "ConcProfileForm");
            EXPECT_EQ(form.windowTitle(), "Initial Concentration Profile");
            // The profile tab is current whichever type of profile is loaded.
            EXPECT_EQ(form.PageControl->currentWidget(), form.ConcProfileTab);
            EXPECT_TRUE(TabShown(form, form.ConcProfileTab));
            EXPECT_EQ(TabShown(form, form.DepthIntervalsTab), !sublayers);
            EXPECT_EQ(TabShown(form, form.SublayersTab), sublayers);
            EXPECT_EQ(form.SublayersR->isChecked(), sublayers);
            EXPECT_EQ(form.DepthIntervalsR->isChecked(), !sublayers);
            // The interval count and its label are hidden on the sublayer sheet. There the number
            // of rows follows the layers instead, as the empty-profile test shows.
            EXPECT_EQ(form.nDepthIntervalsE->isHidden(), sublayers);
            EXPECT_EQ(form.nDepthIntL->isHidden(), sublayers);
            EXPECT_EQ(form.MassGroup->isHidden(), !mass);
            // Both sheets open at entry 0, and the interval sheet numbers its entries from 1, so
            // GroupNumE shows "1".
            EXPECT_EQ(form.CurrentEntry, 0);
            EXPECT_EQ(form.StartTimeE->text(), "2.5");
            EXPECT_EQ(form.uFluxSoilC->Text(), "m2/a");
            EXPECT_EQ(form.FluxBaseE->text(), "1E-6");
            // With masses not reported, the mass units field is left empty rather than filled from
            // the record.
            EXPECT_EQ(form.MassOutOfUnits->Text(), mass ? "Tonnes" : "");
            if (sublayers) {
                // Six rows from the layers, starting at 0 to 1 m. DepthE is read-only because the
                // dialog computes sublayer depths rather than letting the user type them.
                EXPECT_EQ(form.NumEntries, 6);
                EXPECT_EQ(form.DepthE->text(), "0");
                EXPECT_EQ(form.SBottomDepth->text(), "1");
                EXPECT_EQ(form.SubConcE->text(), "1");
                EXPECT_TRUE(form.DepthE->isReadOnly());
            } else {
                // On the interval sheet, NumEntries and the count edit both equal the list size,
                // 3.
                EXPECT_EQ(form.NumEntries, 3);
                EXPECT_EQ(form.nDepthIntervalsE->text(), "3");
                EXPECT_EQ(form.GroupNumE->text(), "1");
                EXPECT_EQ(form.BottomDepthE->text(), "1.5");
                EXPECT_EQ(form.DepthConcE->text(), "12.5");
            }
        }
    }
    TConcProfileForm form(nullptr, "help.chm");
    Open(form, ProfileInput{});
    // The help request with context 240 must be expected before the click. The dialog stays
    // visible afterwards.
    Script.ExpectHelp(240);
    ClickButton(form, "HelpBtn");
    EXPECT_TRUE(form.isVisible());
}

TEST_F(ConcProfileFormTest, CancelHandsBackNothing) {
    const ProfileInput input;
    TConcProfileForm form(nullptr, "help.chm");
    Open(form, input);
    form.StartTimeE->setText("9");
    form.MassInto->setText("1");
    form.DepthConcE->setText("77");
    // Next reads the typed concentration back into the list before moving. The assertions below
    // therefore cover only the profile record, which Cancel must leave untouched.
    ClickButton(form, "NextBtn");
    form.nDepthIntervalsE->setText("5");
    form.SublayersR->click();
    form.SubConcE->setText("8");
    ClickButton(form, "CancelBtn");
    EXPECT_EQ(form.result(), QDialog::Rejected);
    // The command takes nothing back after Cancel; of the profile record only the counts follow the
    // list while the dialog is open, every field is read on OK alone.
    EXPECT_EQ(form.ProfileData.StartTime, input.ProfileData.StartTime);
    EXPECT_EQ(form.ProfileData.MassInBase, input.ProfileData.MassInBase);
    EXPECT_EQ(form.ProfileData.Uniform, input.ProfileData.Uniform);
}

// Types a new value into every profile field and into interval 1, then expects OK to hand back
// exactly those values, with the other intervals untouched.
TEST_F(ConcProfileFormTest, OkReadsEveryField) {
    ProfileInput input;
    TConcProfileForm form(nullptr, "help.chm");
    Open(form, input);
    form.StartTimeE->setText("30");
    form.uStartTimeC->SetText("day");
    form.FluxSoilE->setText("2");
    form.uFluxSoilC->SetText("ft2/a");
    form.FluxBaseE->setText("0.5");
    form.uFluxBaseC->SetText("none");
    form.MassInto->setText("7");
    form.MassIntoUnits->SetText("lb");
    form.MassOutOf->setText("8");
    form.MassOutOfUnits->SetText("g");
    // Moving to entry 1 before typing makes the interval edits land on groups[1]. Entry 0 must
    // stay as it came in.
    ClickButton(form, "NextBtn");
    form.TopDepthE->setText("1.25");
    form.uTopDepthC->SetText("cm");
    form.BottomDepthE->setText("2.5");
    form.uBottomDepthC->SetText("in");
    form.DepthConcE->setText("6");
    form.uDepthConcC->SetText("g/L");
    ClickButton(form, "OKBtn");
    ASSERT_EQ(form.result(), QDialog::Accepted);

    SProfile profile = input.ProfileData;
    profile.StartTime = 30;
    profile.uStartTime = "day";
    profile.SoilFlux = 2;
    profile.uSoilFlux = "ft2/a";
    profile.BaseFlux = 0.5;
    profile.uBaseFlux = "none";
    profile.MassInBase = 7;
    profile.uMassInBase = "lb";
    profile.MassOutBase = 8;
    profile.uMassOutBase = "g";
    std::vector<SProfileGroup> groups = input.Groups;
    // Top and bottom carry different units here, "cm" and "in", which proves OK reads each depth
    // unit from its own combo.
    groups[1] = {1.25, 2.5, 6, "cm", "in", "g/L"};
    ExpectHandedBack(form, profile, groups);

    // With the mass report off the masses typed are not read.
    input.PrintMassInBase = false;
    // A second dialog with the mass group hidden. Values typed into the hidden mass fields must
    // not reach the record.
    TConcProfileForm off(nullptr, "help.chm");
    Open(off, input);
    off.MassInto->setText("7");
    off.MassOutOfUnits->SetText("g");
    ClickButton(off, "OKBtn");
    ExpectHandedBack(off, input.ProfileData, input.Groups);
}

TEST_F(ConcProfileFormTest, IntervalNavigationReadsBackBeforeEveryMove) {
    // Before each click the concentration field gets 100 + the shown entry's index, so a field that
    // did not change shows what was typed, and an entry visited before shows what was read back.
    struct Step {
        const char* Button;
        int Entry;         // CurrentEntry after the click
        const char* Top;   // TopDepthE after the click
        const char* Conc;  // DepthConcE after the click
    };
    // Trace: Next from 0 stores 100 into entry 0 and shows entry 1's stored 3.25. Last stores 101
    // into entry 1. Next and Last at entry 2 leave the typed 102 in place. Previous stores 102
    // into entry 2 and shows entry 1's 101, which was read back earlier. First stores 101 again
    // and shows 100.
    const std::vector<Step> steps = {
        {"PreviousBtn", 0, "0", "100"},  // nothing at the start, not even a read back
        {"FirstBtn", 0, "0", "100"},    {"NextBtn", 1, "1.5", "3.25"},    {"LastBtn", 2, "4", "0.125"},
        {"NextBtn", 2, "4", "102"},  // nothing at the end
        {"LastBtn", 2, "4", "102"},     {"PreviousBtn", 1, "1.5", "101"}, {"FirstBtn", 0, "0", "100"},
    };
    TConcProfileForm form(nullptr, "help.chm");
    Open(form, ProfileInput{});
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Button);
        const int from = form.CurrentEntry;
        const std::vector<SProfileGroup> before = form.ProfileGroupList;
        // A distinct value per entry makes any read-back identifiable by its number.
        form.DepthConcE->setText(QString::number(100 + from));
        ClickButton(form, s.Button);
        EXPECT_EQ(form.CurrentEntry, s.Entry);
        EXPECT_EQ(form.GroupNumE->text(), QString::number(s.Entry + 1));
        EXPECT_EQ(form.TopDepthE->text(), s.Top);
        EXPECT_EQ(form.DepthConcE->text(), s.Conc);
        // A move must store the field into the entry being left. A click that stays put must leave
        // the whole list as it was.
        if (from != s.Entry) {
            EXPECT_EQ(form.ProfileGroupList[from].Conc, 100.0 + from) << "read back before the move";
        } else {
            EXPECT_EQ(form.ProfileGroupList, before) << "a click going nowhere reads nothing back";
        }
    }
}

TEST_F(ConcProfileFormTest, NextStartsAnIntervalWithoutTopDepthAtTheBottomBefore) {
    ProfileInput input;
    // Zero top depths on entries 1 and 2 stand for intervals that have no top depth of their own.
    input.Groups[1].TopDepth = 0;
    input.Groups[2].TopDepth = 0;
    TConcProfileForm form(nullptr, "help.chm");
    Open(form, input);
    // Entry 0's bottom of 1.5 becomes 2 in the field only. Next reads it back, and the next
    // interval then starts at that bottom.
    form.BottomDepthE->setText("2");
    ClickButton(form, "NextBtn");
    EXPECT_EQ(form.TopDepthE->text(), "2") << "the bottom depth just typed";
    ClickButton(form, "NextBtn");
    // Entry 1's stored bottom is 4, so entry 2 takes 4 as its top.
    EXPECT_EQ(form.TopDepthE->text(), "4");
    // At the last interval Next does not move, and a cleared top depth still takes the bottom before.
    form.TopDepthE->setText("0");
    ClickButton(form, "NextBtn");
    EXPECT_EQ(form.CurrentEntry, 2);
    EXPECT_EQ(form.TopDepthE->text(), "4");
    // The first interval keeps a top depth of 0.
    ClickButton(form, "FirstBtn");
    EXPECT_EQ(form.TopDepthE->text(), "0");
    ClickButton(form, "OKBtn");
    // OK writes the filled-in tops into the list, so the zeros do not survive.
    EXPECT_EQ(form.ProfileGroupList[1].TopDepth, 2.0);
    EXPECT_EQ(form.ProfileGroupList[2].TopDepth, 4.0);
}

TEST_F(ConcProfileFormTest, CountEditKeepsCutIntervalsUntilOk) {
    ProfileInput input;
    TConcProfileForm form(nullptr, "help.chm");
    Open(form, input);
    // Typing 42 on the last entry, before the count is cut, checks that the cut reads the shown
    // entry back first.
    ClickButton(form, "LastBtn");
    form.DepthConcE->setText("42");
    // "12" typed over "3" passes through "1", and back through "1" to "3".
    for (const char* text : {"1", "12", "1", "3"}) form.nDepthIntervalsE->setText(text);
    // After the count goes down to 1 and back up to 3, the view is reset to entry 0. The list
    // holds all three entries, including the 42 read back at the cut, so shrinking the count did
    // not lose them.
    EXPECT_EQ(form.NumEntries, 3);
    EXPECT_EQ(form.CurrentEntry, 0);
    EXPECT_EQ(form.GroupNumE->text(), "1");
    std::vector<SProfileGroup> expected = input.Groups;
    expected[2].Conc = 42;  // typed before the cut, read back with it
    EXPECT_EQ(form.ProfileGroupList, expected);

    // Growing adds zeros with the units of the first interval; OK hands back exactly the counted ones.
    form.nDepthIntervalsE->setText("4");
    ClickButton(form, "LastBtn");
    EXPECT_EQ(form.TopDepthE->text(), "0");
    EXPECT_EQ(form.uDepthConcC->Text(), "mg/L");
    // Only OK trims the list to the count. Two entries come back, the profile type stays at
    // intervals, and NSubLayers equals 2.
    form.nDepthIntervalsE->setText("2");
    ClickButton(form, "OKBtn");
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.ProfileData.NSubLayers, 2);
    EXPECT_EQ(form.ProfileData.Uniform, 0);
    EXPECT_EQ(form.ProfileGroupList, std::vector<SProfileGroup>(expected.begin(), expected.begin() + 2));
}

TEST_F(ConcProfileFormTest, CountEditRefusesWhatItCannotTake) {
    ProfileInput input;
    TConcProfileForm form(nullptr, "help.chm");
    Open(form, input);
    // An emptied count applies 0 and shows "0"; the intervals come back with the next count.
    form.nDepthIntervalsE->setText("");
    EXPECT_EQ(form.nDepthIntervalsE->text(), "0");
    EXPECT_TRUE(form.ProfileGroupList.empty());
    // "03" is taken as 3. The test expects the original three intervals back, so cutting to 0
    // emptied the list without discarding them.
    form.nDepthIntervalsE->setText("03");
    EXPECT_EQ(form.ProfileGroupList, input.Groups);

    // A count above 10000 leaves the text and the list as they were. Only OK checks the limit: it
    // shows the warning, which Script.Verify confirms, and the dialog is not accepted.
    form.nDepthIntervalsE->setText("20000");
    EXPECT_EQ(form.nDepthIntervalsE->text(), "20000") << "kept as typed";
    EXPECT_EQ(form.ProfileGroupList.size(), 3U);
    Script.ExpectMessage("Warning", "The number of depth intervals cannot be more than 10000.",
                         MessageAnswer::Ok);
    ClickButton(form, "OKBtn");
    Script.Verify();
    EXPECT_NE(form.result(), QDialog::Accepted) << "OK refuses it";

    // A negative count empties the list like 0 and is handed back as 0.
    form.nDepthIntervalsE->setText("-5");
    EXPECT_TRUE(form.ProfileGroupList.empty());
    ClickButton(form, "OKBtn");
    EXPECT_EQ(form.ProfileData.NSubLayers, 0);
    EXPECT_TRUE(form.ProfileGroupList.empty());
}

TEST_F(ConcProfileFormTest, SublayerTableOfAnEmptyProfile) {
    ProfileInput input;
    input.Groups.clear();
    // An empty list with count 0: the table must be built from the layers alone.
    input.ProfileData.NSubLayers = 0;
    TConcProfileForm form(nullptr, "help.chm");
    Open(form, input);
    form.SublayersR->click();
    EXPECT_EQ(form.NumEntries, 6);
    EXPECT_TRUE(TabShown(form, form.SublayersTab));
    EXPECT_FALSE(TabShown(form, form.DepthIntervalsTab));
    EXPECT_TRUE(form.nDepthIntervalsE->isHidden());

    // Joins the shown top and bottom depths, so each step checks one sublayer span.
    const auto shown = [&form] { return form.DepthE->text() + "-" + form.SBottomDepth->text(); };
    EXPECT_EQ(shown(), "0-1");
    // The 5 typed on row 0 is read back by the first SNextBtn, which is why it reappears after
    // SFirstBtn.
    form.SubConcE->setText("5");
    // Four Next clicks walk from row 0 to row 4 (6 to 8 m).
    for (const char* span : {"1-2", "2-4", "4-6", "6-8"}) {
        ClickButton(form, "SNextBtn");
        EXPECT_EQ(shown(), span);
    }
    ClickButton(form, "SNextBtn");
    EXPECT_EQ(shown(), "6-8") << "Next stops at the last sublayer";
    ClickButton(form, "SLastBtn");
    EXPECT_EQ(shown(), "6-8") << "Last does nothing at the last sublayer";
    // This 9 on row 4 is read back by SPrevBtn, which gives row 4 its concentration in the final
    // table.
    form.SubConcE->setText("9");
    ClickButton(form, "SPrevBtn");
    EXPECT_EQ(shown(), "4-6");
    ClickButton(form, "SLastBtn");
    EXPECT_EQ(shown(), "8-10") << "Last from an earlier entry reaches the base";
    // SLastBtn lands on row 5, the 8 to 10 m row, which SNextBtn never reached.
    EXPECT_EQ(form.CurrentEntry, 5);
    ClickButton(form, "SFirstBtn");
    EXPECT_EQ(shown(), "0-1");
    EXPECT_EQ(form.SubConcE->text(), "5");

    ClickButton(form, "OKBtn");
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.ProfileData.Uniform, 1);
    EXPECT_EQ(form.ProfileData.NSubLayers, 6);
    // Rows that were never typed into hold 0 with the default units. Only rows 0 and 4 carry the
    // typed values.
    const std::vector<SProfileGroup> table = {Entry(0, 1, 5), Entry(1, 2, 0), Entry(2, 4, 0),
                                              Entry(4, 6, 0), Entry(6, 8, 9), Entry(8, 10, 0)};
    EXPECT_EQ(form.ProfileGroupList, table);
}

TEST_F(ConcProfileFormTest, SublayersChosenAgainRecomputeDepthsAndKeepConcentrations) {
    // The table was built when the second layer was 3 m thick; it is 6 m now.
    ProfileInput input;
    input.UseSublayers();
    // Stored spans of 0 to 1, 1 to 2, and so on, up to 5 to 6, do not match the layers. The
    // expected list keeps each row's concentration and units but takes the depths recomputed from
    // the layers.
    for (std::size_t j = 0; j < input.Groups.size(); ++j) {
        input.Groups[j].TopDepth = static_cast<double>(j);
        input.Groups[j].BottomDepth = j + 1.0;
    }
    TConcProfileForm form(nullptr, "help.chm");
    Open(form, input);
    std::vector<SProfileGroup> expected = input.Groups;
    const double spans[6][2] = {{0, 1}, {1, 2}, {2, 4}, {4, 6}, {6, 8}, {8, 10}};
    for (std::size_t j = 0; j < expected.size(); ++j) {
        expected[j].TopDepth = spans[j][0];
        expected[j].BottomDepth = spans[j][1];
    }
    // The last row shows 8 to 10, the recomputed span, not its stored 5 to 6.
    ClickButton(form, "SLastBtn");
    EXPECT_EQ(form.DepthE->text(), "8");
    EXPECT_EQ(form.SBottomDepth->text(), "10");
    ClickButton(form, "OKBtn");
    EXPECT_EQ(form.ProfileData.NSubLayers, 6);
    EXPECT_EQ(form.ProfileGroupList, expected);
}

TEST_F(ConcProfileFormTest, TypeSwitchesKeepWhatWasTyped) {
    // Sublayers to intervals: the interval sheet shows the entry the index names, keeps the
    // concentration typed on the sublayer sheet, and its count is the table's.
    {
        ProfileInput input;
        input.UseSublayers();
        TConcProfileForm form(nullptr, "help.chm");
        Open(form, input);
        // Two Next clicks reach row 2 (2 to 4 m), where the concentration and unit are typed.
        ClickButton(form, "SNextBtn");
        ClickButton(form, "SNextBtn");
        form.SubConcE->setText("33");
        form.uSubConcC->SetText("g/L");
        // The switch reads row 2 back and shows it as interval 3, with top 2. The count field
        // shows all 6 rows.
        form.DepthIntervalsR->click();
        EXPECT_TRUE(TabShown(form, form.DepthIntervalsTab));
        EXPECT_FALSE(TabShown(form, form.SublayersTab));
        EXPECT_FALSE(form.nDepthIntervalsE->isHidden());
        EXPECT_EQ(form.nDepthIntervalsE->text(), "6");
        EXPECT_EQ(form.GroupNumE->text(), "3");
        EXPECT_EQ(form.TopDepthE->text(), "2");
        EXPECT_EQ(form.DepthConcE->text(), "33");
        ClickButton(form, "OKBtn");
        EXPECT_EQ(form.ProfileData.Uniform, 0);
        EXPECT_EQ(form.ProfileData.NSubLayers, 6);
        // Only row 2 differs from the input. The profile type becomes intervals with the count of
        // 6.
        std::vector<SProfileGroup> expected = input.Groups;
        expected[2].Conc = 33;
        expected[2].uConc = "g/L";
        EXPECT_EQ(form.ProfileGroupList, expected);
    }
    // Intervals to sublayers: the interval typed keeps its concentration in the table; the rest of the
    // list beyond the table's reach is kept as intervals.
    {
        ProfileInput input;
        TConcProfileForm form(nullptr, "help.chm");
        Open(form, input);
        // The 21 typed on interval 1 is not read back by a move. The switch to sublayers below
        // must pick it up.
        ClickButton(form, "NextBtn");
        form.DepthConcE->setText("21");
        // The table opens at row 0 with interval 0's concentration. Row 1 then shows 21 with
        // "ppb", interval 1's values, so rows take their concentrations from the intervals by
        // index.
        form.SublayersR->click();
        EXPECT_EQ(form.CurrentEntry, 0);
        EXPECT_EQ(form.SubConcE->text(), "12.5");
        ClickButton(form, "SNextBtn");
        EXPECT_EQ(form.SubConcE->text(), "21");
        EXPECT_EQ(form.uSubConcC->Text(), "ppb");
        // Back to intervals: the table stands as 6 intervals until their number changes.
        form.DepthIntervalsR->click();
        EXPECT_EQ(form.nDepthIntervalsE->text(), "6");
        EXPECT_EQ(form.BottomDepthE->text(), "2");
        ClickButton(form, "OKBtn");
        EXPECT_EQ(form.ProfileData.NSubLayers, 6);
        ASSERT_EQ(form.ProfileGroupList.size(), 6U);
        // Row 1 keeps interval 1's units and typed concentration but the table's depths. Row 5,
        // beyond the three intervals, is a new zero row with default units.
        EXPECT_EQ(form.ProfileGroupList[1], Entry(1, 2, 21, "M", "ppb"));
        EXPECT_EQ(form.ProfileGroupList[5], Entry(8, 10, 0));
    }
}

}  // namespace
}  // namespace quellix

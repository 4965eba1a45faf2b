// The "Radioactive/Biological Decay" dialog driven as the model window's decay command uses it.
#include "modelwindow/dialogs/forms/DecayForm.h"

#include "controls/forms/CountEdit.h"
#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/ListNavigator.h"
#include "controls/forms/RadioGroup.h"
#include "controls/forms/UnitCombo.h"
#include "tests/support/ScriptedInteraction.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace quellix {

// Failure messages show a range by its fields (found by argument-dependent lookup, hence here).
static void PrintTo(const SDecayGrp& r, std::ostream* out) {
    *out << "{" << r.TopDepth << " " << r.uTopDepth << ", " << r.BottomDepth << " " << r.uBottomDepth << ", "
         << r.HalfLife << " " << r.uHalfLife << "}";
}

namespace {

// Caption and text of the error raised when a negative count is typed. ExpectMessage compares them
// exactly, so they must match the dialog's strings character for character.
const QString kNegativeCaption = "Number of Ranges to Small";
const QString kNegativeText = "Number of depth ranges must be at least zero.";

// What the model window hands the dialog: decay in the source only, three ranges. The last range has
// typed units that are no items, and the empty ninth item as its bottom-depth unit.
struct DecayInput {
    // Fields in order: range count, decay in the source, decay in the base, source half-life, base
    // half-life, then their two units, as activation shows them.
    SDecay Data{3, true, false, 12.5, 0.75, "yr", "day"};
    // Each range lists top, bottom and half-life, then the top-depth, bottom-depth and half-life
    // units. Range 2's bottom is in centimetres, so the depths of one range need not share a unit.
    std::vector<SDecayGrp> Ranges{{0.0, 1.5, 10.0, "m", "m", "yr"},
                                  {1.5, 250.0, 2.5, "m", "cm", "day"},
                                  {2.5, 4.0, 100.0, "FT", "", "weeks"}};
};

// A new range as the count edit adds it: zeros and the units of range 1.
SDecayGrp NewRange(const SDecayGrp& first) {
    return {0.0, 0.0, 0.0, first.uTopDepth, first.uBottomDepth, first.uHalfLife};
}

// ScriptedTest supplies Script, which answers the message boxes and help requests a test declares.
// It also supplies ClickButton, which the tests call with a button's object name.
class DecayFormTest : public ScriptedTest {
  protected:
    // The fields are set before show() because showing runs the activation that fills the controls
    // from DecayData and DecayGrpList.
    void Open(TDecayForm& form, const DecayInput& input) {
        form.DecayData = input.Data;
        form.DecayGrpList = input.Ranges;
        form.show();
    }

    // Types over an edit's text as the user does.
    static void Type(QLineEdit& edit, const QString& text) {
        // Focus and select-all make the keystrokes replace the old text one character at a time,
        // so each intermediate text reaches the form. For example, typing 12 over 3 sets the count
        // to 1 before 12.
        edit.setFocus();
        edit.selectAll();
        QTest::keyClicks(&edit, text);
    }

    static bool RangesTabShown(const TDecayForm& form) {
        // Finds the Ranges page by its index, since tab visibility is set per index.
        return form.PageControl->isTabVisible(form.PageControl->indexOf(form.RangeSheet));
    }
};

TEST_F(DecayFormTest, OkWithoutEditsHandsBackWhatWentIn) {
    // Normalised starts from a copy of the input and applies only what OK itself changes. Every
    // case but the negative count expects the input back unchanged.
    struct Case {
        const char* Name;
        std::function<void(DecayInput&)> Input;
        std::function<void(DecayInput&)> Normalised;  // what OK changes
    };
    const auto none = [](DecayInput&) {};
    const std::vector<Case> cases = {
        {"source decay, three ranges", none, none},
        {"decay in the source and the base",
         [](DecayInput& in) {
             in.Data.BottomDecay = true;
             // A unit text that differs only in letter case comes back as given.
             in.Data.uBottomHalfLife = "Yr";
         },
         none},
        {"no decay, no ranges",
         [](DecayInput& in) {
             in.Data.TopDecay = false;
             in.Data.NRanges = 0;
             in.Ranges.clear();
         },
         none},
        {"a new model's one empty range",
         [](DecayInput& in) {
             in.Data = SDecay{1, false, false, 0.0, 0.0, "yr", "yr"};
             in.Ranges = {{0.0, 0.0, 0.0, "m", "m", "yr"}};
         },
         none},
        // A model read from a file may count other than the rows it has; untouched, both come back.
        {"fewer ranges counted than held", [](DecayInput& in) { in.Data.NRanges = 1; }, none},
        {"more ranges counted than held", [](DecayInput& in) { in.Data.NRanges = 5; }, none},
        {"count above the maximum kept as it came", [](DecayInput& in) { in.Data.NRanges = 2000; }, none},
        {"negative count taken as 0", [](DecayInput& in) { in.Data.NRanges = -2; },
         [](DecayInput& out) { out.Data.NRanges = 0; }},
    };
    // Each case builds its own form, so no state carries over between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DecayInput input;
        c.Input(input);
        TDecayForm form(nullptr, "help.chm");
        Open(form, input);
        // OK is clicked with no edit at all, so any difference from the input comes from OK
        // itself.
        ClickButton(form, "OKBtn");
        EXPECT_EQ(form.result(), QDialog::Accepted);
        // A count of 2000 from the input passes OK, while a typed 1000 is refused in
        // ACountAboveTheMaximumIsRefused. Only a negative count changes here, to 0.
        DecayInput expected = input;
        c.Normalised(expected);
        EXPECT_EQ(form.DecayData, expected.Data);
        EXPECT_EQ(form.DecayGrpList, expected.Ranges);
    }
}

TEST_F(DecayFormTest, ActivationFillsTheControlsAndTheSwitchesShowTheHalfLives) {
    const DecayInput input;
    TDecayForm form(nullptr, "help.chm");
    Open(form, input);
    EXPECT_EQ(form.objectName(), "DecayForm");
    EXPECT_EQ(form.windowTitle(), "Radioactive/Biological Decay");
    // Activation opens on the decay page, and the ranges page shows range 1 (CurrentRange 0).
    EXPECT_EQ(form.PageControl->currentWidget(), form.DecaySheet);
    EXPECT_EQ(form.NDepthRanges->text(), "3");
    EXPECT_EQ(form.NumRanges, 3);
    EXPECT_TRUE(form.YesSource->isChecked());
    EXPECT_TRUE(form.NoBase->isChecked());
    EXPECT_EQ(form.SourceHalfLife->text(), "12.5");
    EXPECT_EQ(form.uSourceHalfLife->Text(), "yr");
    EXPECT_EQ(form.BaseHalfLife->text(), "0.75");
    EXPECT_EQ(form.uBaseHalfLife->Text(), "day");
    EXPECT_EQ(form.CurrentRange, 0);
    EXPECT_EQ(form.RangeNumText->text(), "1");
    EXPECT_EQ(form.BottomDepth->text(), "1.5");
    EXPECT_EQ(form.HalfLife->text(), "10");
    EXPECT_EQ(form.uHalfLife->Text(), "yr");
    // The item counts are checked while range 1 is shown, so the empty depth item is present
    // whichever range is current.
    EXPECT_EQ(form.uHalfLife->count(), 4);
    EXPECT_EQ(form.uBottomDepth->count(), 9) << "the eight depth units and an empty item";
    EXPECT_EQ(form.uBottomDepth->itemText(8), "");

    // "No" hides a group's half-life row, "Yes" shows it.
    const auto shown = [](QWidget* label, QWidget* edit, QWidget* unit) {
        EXPECT_EQ(label->isHidden(), edit->isHidden());
        EXPECT_EQ(label->isHidden(), unit->isHidden());
        return !label->isHidden();
    };
    EXPECT_TRUE(shown(form.SourceLabel, form.SourceHalfLife, form.uSourceHalfLife));
    EXPECT_FALSE(shown(form.BaseLabel, form.BaseHalfLife, form.uBaseHalfLife));
    // Clicking the opposite radio buttons swaps which row is visible.
    form.YesBase->click();
    form.NoSource->click();
    EXPECT_FALSE(shown(form.SourceLabel, form.SourceHalfLife, form.uSourceHalfLife));
    EXPECT_TRUE(shown(form.BaseLabel, form.BaseHalfLife, form.uBaseHalfLife));

    // The help button must request help topic 237 and leave the dialog open.
    Script.ExpectHelp(237);
    ClickButton(form, "HelpBtn");
    EXPECT_TRUE(form.isVisible());
}

// Hiding a row does not drop its values: OK stores the typed half-lives and unit even with both
// decay switches off.
TEST_F(DecayFormTest, AHiddenHalfLifeIsStillStoredOnOk) {
    const DecayInput input;
    TDecayForm form(nullptr, "help.chm");
    Open(form, input);
    // This value is typed while the row is shown; the No click below then hides it.
    Type(*form.SourceHalfLife, "30");
    form.uSourceHalfLife->SetText("day");
    form.NoSource->click();
    ASSERT_TRUE(form.SourceHalfLife->isHidden());
    Type(*form.BaseHalfLife, "7");  // hidden all along (no base decay)
    ClickButton(form, "OKBtn");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.DecayData.TopDecay);
    EXPECT_FALSE(form.DecayData.BottomDecay);
    EXPECT_EQ(form.DecayData.TopHalfLife, 30.0);
    EXPECT_EQ(form.DecayData.uTopHalfLife, "day");
    EXPECT_EQ(form.DecayData.BottomHalfLife, 7.0);
}

// Cancel stores nothing. DecayData and DecayGrpList stay as they came despite a switch change, a
// half-life, a depth, a move to range 2 and a cut of the count.
TEST_F(DecayFormTest, CancelHandsBackNothing) {
    const DecayInput input;
    TDecayForm form(nullptr, "help.chm");
    Open(form, input);
    form.YesBase->click();
    Type(*form.SourceHalfLife, "99");
    Type(*form.TopDepth, "8");
    ClickButton(form, "NextBtn");
    Type(*form.NDepthRanges, "1");
    ClickButton(form, "CancelBtn");
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.DecayData, input.Data);
    EXPECT_EQ(form.DecayGrpList, input.Ranges);
}

// Runs from a count of 3 and from 0, so the refusal is checked both with the ranges tab shown and
// with it hidden.
TEST_F(DecayFormTest, ANegativeCountIsRefusedAndEmptiesTheList) {
    for (const char* before : {"3", "0"}) {
        SCOPED_TRACE(before);
        DecayInput input;
        TDecayForm form(nullptr, "help.chm");
        Open(form, input);
        Type(*form.NDepthRanges, before);
        // Typing 0 hides the ranges tab; any other count shows it.
        EXPECT_EQ(RangesTabShown(form), std::string(before) != "0");
        // The message is scripted before the keystrokes, so its answer is ready when the form
        // raises it.
        Script.ExpectMessage(kNegativeCaption, kNegativeText, MessageAnswer::Ok);
        Type(*form.NDepthRanges, "-1");
        ASSERT_FALSE(Script.Shown().empty());
        EXPECT_EQ(Script.Shown().back().Icon, MessageIcon::Error);
        // After the refusal the edit reads 0, not the typed -1, and the count in use is 0.
        EXPECT_EQ(form.NDepthRanges->text(), "0");
        EXPECT_EQ(form.NumRanges, 0);
        EXPECT_FALSE(RangesTabShown(form));
        // OK then accepts and stores an empty list, the same as a typed 0.
        ClickButton(form, "OKBtn");
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.DecayData.NRanges, 0);
        EXPECT_TRUE(form.DecayGrpList.empty());
    }
}

TEST_F(DecayFormTest, ACountAboveTheMaximumIsRefused) {
    const DecayInput input;
    TDecayForm form(nullptr, "help.chm");
    Open(form, input);
    form.NDepthRanges->setText("1000");
    EXPECT_EQ(form.NDepthRanges->text(), "1000") << "kept as typed";
    // setText puts 1000 in whole, and the edit keeps it. NumRanges stays 3, so a count above the
    // maximum is not applied while it is entered.
    EXPECT_EQ(form.NumRanges, 3);
    Script.ExpectMessage("Warning", "The number of depth ranges cannot be more than 999.", MessageAnswer::Ok);
    ClickButton(form, "OKBtn");
    // Verify checks that the scripted warning was shown when OK was clicked.
    Script.Verify();
    EXPECT_NE(form.result(), QDialog::Accepted) << "OK refuses it";
    // With a valid count OK goes through, and the original ranges come back untouched.
    form.NDepthRanges->setText("3");
    ClickButton(form, "OKBtn");
    EXPECT_EQ(form.DecayData.NRanges, 3);
    EXPECT_EQ(form.DecayGrpList, input.Ranges);
}

TEST_F(DecayFormTest, ANoRangeModelKeepsTheRangesTabUntilTheCountChanges) {
    DecayInput input;
    input.Data.NRanges = 0;
    input.Ranges.clear();
    TDecayForm form(nullptr, "help.chm");
    // uDepth is the model's depth unit. It is set before opening because the new ranges take their
    // depth units from it when there is no range 1 to copy.
    form.uDepth = "cm";
    Open(form, input);
    EXPECT_TRUE(RangesTabShown(form)) << "activation leaves the tab shown";
    // Typing 2 creates two fresh ranges, and Next can then reach range 2.
    Type(*form.NDepthRanges, "2");
    EXPECT_TRUE(RangesTabShown(form));
    ClickButton(form, "NextBtn");
    EXPECT_EQ(form.RangeNumText->text(), "2");
    ClickButton(form, "OKBtn");
    EXPECT_EQ(form.DecayData.NRanges, 2);
    const SDecayGrp fresh{0.0, 0.0, 0.0, "cm", "cm", "yr"};
    EXPECT_EQ(form.DecayGrpList, std::vector<SDecayGrp>(2, fresh)) << "no range 1: the model's units";
}

TEST_F(DecayFormTest, RaisingTheCountAddsRangesWithTheUnitsOfRange1) {
    DecayInput input;
    input.Data.NRanges = 1;
    input.Ranges = {{0.0, 2.0, 5.0, "cm", "mm", "hr"}};
    TDecayForm form(nullptr, "help.chm");
    Open(form, input);
    Type(*form.NDepthRanges, "3");
    EXPECT_EQ(form.NumRanges, 3);
    // Last shows range 3, one of the two added ranges.
    ClickButton(form, "LastBtn");
    EXPECT_EQ(form.RangeNumText->text(), "3");
    EXPECT_EQ(form.TopDepth->text(), "0");
    EXPECT_EQ(form.HalfLife->text(), "0");
    EXPECT_EQ(form.uTopDepth->Text(), "cm");
    EXPECT_EQ(form.uBottomDepth->Text(), "mm");
    EXPECT_EQ(form.uHalfLife->Text(), "hr");
    ClickButton(form, "OKBtn");
    const SDecayGrp added = NewRange(input.Ranges[0]);
    EXPECT_EQ(form.DecayData.NRanges, 3);
    EXPECT_EQ(form.DecayGrpList, (std::vector<SDecayGrp>{input.Ranges[0], added, added}));
}

TEST_F(DecayFormTest, RangesCutByTheCountComeBackUntilOk) {
    const DecayInput input;
    TDecayForm form(nullptr, "help.chm");
    Open(form, input);
    // Range 3 edited, then "12" typed over "3": the count passes through 1.
    ClickButton(form, "LastBtn");
    // The half-life typed into range 3 is stored into the range before the count changes, so it
    // survives the cut.
    Type(*form.HalfLife, "44");
    Type(*form.NDepthRanges, "12");
    EXPECT_EQ(form.NumRanges, 12);
    EXPECT_EQ(form.RangeNumText->text(), "1") << "a new count shows range 1";
    EXPECT_EQ(form.BottomDepth->text(), "1.5");
    // Back to three: ranges 2 and 3 as they were, with the edit of range 3.
    Type(*form.NDepthRanges, "3");
    // Range 3 comes back with the edited half-life and its own unit weeks, although weeks is no
    // item of the combo.
    ClickButton(form, "LastBtn");
    EXPECT_EQ(form.HalfLife->text(), "44");
    EXPECT_EQ(form.uHalfLife->Text(), "weeks");
    // OK drops what the count cuts.
    Type(*form.NDepthRanges, "2");
    ClickButton(form, "OKBtn");
    // OK keeps only the ranges within the count, so the cut range 3 is dropped.
    EXPECT_EQ(form.DecayData.NRanges, 2);
    EXPECT_EQ(form.DecayGrpList, (std::vector<SDecayGrp>{input.Ranges[0], input.Ranges[1]}));
}

TEST_F(DecayFormTest, ControlsNeverStoreOneRangeIntoAnother) {
    // Shown range 2, count to 0 (range 1 becomes the current one while nothing is shown), count to 1:
    // range 1 is shown afresh, so OK stores range 1's own values into it.
    const DecayInput input;
    TDecayForm form(nullptr, "help.chm");
    Open(form, input);
    ClickButton(form, "NextBtn");
    Type(*form.NDepthRanges, "0");
    Type(*form.NDepthRanges, "1");
    // Range 1's own bottom depth is shown, not range 2's 250, so OK stores range 1 back unchanged.
    EXPECT_EQ(form.BottomDepth->text(), "1.5");
    ClickButton(form, "OKBtn");
    EXPECT_EQ(form.DecayGrpList, std::vector<SDecayGrp>{input.Ranges[0]});
}

TEST_F(DecayFormTest, NavigationReadsBackBeforeEveryMoveAndNextJoinsTheRanges) {
    // A step types into the shown range's top and bottom depth (when given) and clicks a button.
    struct Step {
        const char* Top;
        const char* Bottom;
        const char* Button;
    };
    struct Case {
        const char* Name;
        std::vector<SDecayGrp> Ranges;  // three ranges counted
        std::vector<Step> Steps;
        const char* Number;  // shown after the steps
        const char* ShownTop;
        std::vector<std::pair<double, double>> Stored;  // top and bottom depths after OK
    };
    // Here every top is zero, so Next can join each range to the one before. The set below has
    // nonzero tops for ranges 2 and 3, and Next leaves those as they are.
    const std::vector<SDecayGrp> zeroTops = {
        {0.0, 1.0, 1.0, "m", "m", "yr"}, {0.0, 2.0, 2.0, "m", "m", "yr"}, {0.0, 3.0, 3.0, "m", "m", "yr"}};
    const std::vector<SDecayGrp> tops = {
        {0.0, 1.0, 1.0, "m", "m", "yr"}, {1.25, 2.0, 2.0, "m", "m", "yr"}, {2.5, 3.0, 3.0, "m", "m", "yr"}};
    // In the first case the bottom 0.5 typed into range 1 is read back before the move, so range
    // 2's zero top becomes 0.5. Range 3 is never visited and keeps its zero top.
    const std::vector<Case> cases = {
        {"next joins a zero top to the bottom before, edited",
         zeroTops,
         {{nullptr, "0.5", "NextBtn"}},
         "2",
         "0.5",
         {{0, 0.5}, {0.5, 2}, {0, 3}}},
        {"next keeps a top depth entered",
         tops,
         {{nullptr, nullptr, "NextBtn"}},
         "2",
         "1.25",
         {{0, 1}, {1.25, 2}, {2.5, 3}}},
        {"last does not join, also one step before the end",
         zeroTops,
         {{nullptr, nullptr, "LastBtn"}, {nullptr, nullptr, "PreviousBtn"}, {"0", nullptr, "LastBtn"}},
         "3",
         "0",
         {{0, 1}, {0, 2}, {0, 3}}},
        {"next at the last range does nothing",
         zeroTops,
         {{nullptr, nullptr, "LastBtn"}, {"0", "9", "NextBtn"}},
         "3",
         "0",
         {{0, 1}, {0, 2}, {0, 9}}},
        {"first and previous at range 1 do nothing",
         tops,
         {{"0.25", nullptr, "FirstBtn"}, {nullptr, nullptr, "PreviousBtn"}},
         "1",
         "0.25",
         {{0.25, 1}, {1.25, 2}, {2.5, 3}}},
        {"each move stores the range it leaves",
         tops,
         {{"0.125", nullptr, "LastBtn"}, {"2.75", nullptr, "PreviousBtn"}, {"1.5", nullptr, "FirstBtn"}},
         "1",
         "0.125",
         {{0.125, 1}, {1.5, 2}, {2.75, 3}}},
    };
    // In the third case Last goes from range 2 to range 3, the same range Next would reach, yet
    // range 3's zero top stays 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DecayInput input;
        input.Ranges = c.Ranges;
        TDecayForm form(nullptr, "help.chm");
        Open(form, input);
        // Each step types first and then clicks, so the typed values belong to the range shown
        // before the move.
        for (const Step& step : c.Steps) {
            if (step.Top != nullptr) Type(*form.TopDepth, step.Top);
            if (step.Bottom != nullptr) Type(*form.BottomDepth, step.Bottom);
            ClickButton(form, step.Button);
        }
        EXPECT_EQ(form.RangeNumText->text(), c.Number);
        // CurrentRange is zero-based, one less than the shown number.
        EXPECT_EQ(form.CurrentRange + 1, QString(c.Number).toInt());
        EXPECT_EQ(form.TopDepth->text(), c.ShownTop);
        // OK also stores the range still shown. That is how the 9 typed at range 3 in the fourth
        // case reaches the list.
        ClickButton(form, "OKBtn");
        ASSERT_EQ(form.DecayGrpList.size(), c.Stored.size());
        for (std::size_t i = 0; i < c.Stored.size(); ++i) {
            EXPECT_EQ(form.DecayGrpList[i].TopDepth, c.Stored[i].first) << "range " << i + 1;
            EXPECT_EQ(form.DecayGrpList[i].BottomDepth, c.Stored[i].second) << "range " << i + 1;
        }
    }
}

// The model counts five ranges but holds three rows, so Last stops at range 3 and Next from there
// stays put.
TEST_F(DecayFormTest, NavigationStaysWithinTheRowsOfAModelCountingMore) {
    DecayInput input;
    input.Data.NRanges = 5;  // three rows
    TDecayForm form(nullptr, "help.chm");
    Open(form, input);
    ClickButton(form, "LastBtn");
    EXPECT_EQ(form.RangeNumText->text(), "3");
    ClickButton(form, "NextBtn");
    EXPECT_EQ(form.RangeNumText->text(), "3");
    Type(*form.HalfLife, "6");
    ClickButton(form, "OKBtn");
    // OK keeps the counted 5 and the three rows, including the half-life edit made at range 3.
    EXPECT_EQ(form.DecayData.NRanges, 5);
    ASSERT_EQ(form.DecayGrpList.size(), 3u);
    EXPECT_EQ(form.DecayGrpList[2].HalfLife, 6.0);
}

}  // namespace
}  // namespace quellix

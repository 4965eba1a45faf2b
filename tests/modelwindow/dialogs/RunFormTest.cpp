/*
 * Drives the run-parameters dialog through its widgets and checks the members it hands back. Each
 * test copies a RunInput into the form's public members, shows the form, types into edits or
 * clicks buttons and navigators, then reads the members again after OK or Cancel. ScriptedTest's
 * Script answers the message boxes and help requests, which must be announced before the click
 * that raises them. ListPanels puts the three value lists into one shape so that the navigation
 * cases run once against each list.
 */
#include "modelwindow/dialogs/forms/RunForm.h"

#include "controls/forms/CountEdit.h"
#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/ListNavigator.h"
#include "controls/forms/RadioGroup.h"
#include "controls/forms/UnitCombo.h"
#include "tests/support/ScriptedInteraction.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quellix {
namespace {

// What the model window hands the dialog: a run that asks for concentrations at three times and two
// depths, with a peak search set up as well. uConc is a typed unit that is none of the items.
struct RunInput {
    std::string uTime = "yr", uDepth = "m", uConc = "ppb";
    bool VariableProperties = false;
    SExecute ExecuteData;
    std::vector<SExecuteTimes> Times{{1.0, "yr"}, {10.0, "yr"}, {250.5, "day"}};
    std::vector<SExecuteDepths> Depths{{0.5, "m"}, {120.0, "cm"}};

    // MaxConc 0 selects the concentrations sheet and AllDepths 0 selects listed depths. The
    // ExecuteData units (day, cm) differ from the output units, so a search field shows which of
    // the two units it took.
    RunInput() {
        ExecuteData.MaxConc = 0;
        ExecuteData.LowTime = 1.5;
        ExecuteData.HighTime = 400.0;
        ExecuteData.StartPeriod = 3;
        ExecuteData.Error = 0.25;
        ExecuteData.MaxTry = 40;
        ExecuteData.SearchDepth = 2.75;
        ExecuteData.AllDepths = 0;
        ExecuteData.NTimes = 3;
        ExecuteData.NDepths = 2;
        ExecuteData.uMaxConc = "mg/L";
        ExecuteData.uLowTime = "day";
        ExecuteData.uHighTime = "yr";
        ExecuteData.uDepth = "cm";
    }

    // Open calls this before show(); the widgets checked right after show() already show these
    // values.
    void CopyInto(TRunForm& form) const {
        form.uTime = uTime;
        form.uDepth = uDepth;
        form.uConc = uConc;
        form.VariableProperties = VariableProperties;
        form.ExecuteData = ExecuteData;
        form.ExecuteTimesList = Times;
        form.ExecuteDepthsList = Depths;
    }
};

// Compares every member the dialog can hand back, so a stray write to any of them fails the case.
void ExpectMembers(const TRunForm& form, const RunInput& expected, const std::string& context) {
    SCOPED_TRACE(context);
    EXPECT_EQ(form.uTime, expected.uTime);
    EXPECT_EQ(form.uDepth, expected.uDepth);
    EXPECT_EQ(form.uConc, expected.uConc);
    EXPECT_EQ(form.VariableProperties, expected.VariableProperties);
    EXPECT_EQ(form.ExecuteData, expected.ExecuteData);
    EXPECT_EQ(form.ExecuteTimesList, expected.Times);
    EXPECT_EQ(form.ExecuteDepthsList, expected.Depths);
}

class RunFormTest : public ScriptedTest {
  protected:
    void Open(TRunForm& form, const RunInput& input) {
        input.CopyInto(form);
        form.show();
    }
};

TEST_F(RunFormTest, OkWithoutEditsHandsBackWhatWentIn) {
    struct Case {
        const char* Name;
        std::function<void(RunInput&)> Input;
        // What OK normalises: the shown entry is stored, so an empty list gains entry 0 (value 0, the
        // output unit); a negative count is taken as 0.
        std::function<void(RunInput&)> Normalised;
    };
    // Counts unequal to the list lengths, counts above the maximum, zero or negative times and a
    // 4000 m depth all come back as handed in. Only the empty-list cases and the negative count
    // change on OK.
    const std::vector<Case> cases = {
        {"times and listed depths", [](RunInput&) {}, [](RunInput&) {}},
        {"peak search at listed depths", [](RunInput& in) { in.ExecuteData.MaxConc = 1; }, [](RunInput&) {}},
        {"times at all depths, no depths listed",
         [](RunInput& in) {
             in.ExecuteData.AllDepths = 1;
             in.ExecuteData.NDepths = 0;
             in.Depths.clear();
         },
         [](RunInput&) {}},
        {"time-varying run: times not edited",
         [](RunInput& in) {
             in.VariableProperties = true;
             in.ExecuteData.NTimes = 0;
             in.Times.clear();
         },
         [](RunInput&) {}},
        {"counts differ from the lists' lengths",
         [](RunInput& in) {
             in.ExecuteData.NTimes = 5;
             in.ExecuteData.NDepths = 1;
         },
         [](RunInput&) {}},
        {"count above the maximum kept as it came", [](RunInput& in) { in.ExecuteData.NTimes = 20000; },
         [](RunInput&) {}},
        {"empty times list gains entry 0",
         [](RunInput& in) {
             in.Times.clear();
             in.ExecuteData.NTimes = 2;
         },
         [](RunInput& out) {
             // The added entry takes the output unit uTime, yr, because there is no earlier entry
             // to copy a unit from.
             out.Times = {{0.0, "yr"}};
         }},
        {"times a run refuses are taken as typed",
         [](RunInput& in) {
             in.Times[0].Time = 0.0;
             in.Times[1].Time = -5.0;
         },
         [](RunInput&) {}},
        {"a depth below any column is taken as typed",
         [](RunInput& in) {
             in.Depths[1] = {4000.0, "m"};
         },
         [](RunInput&) {}},
        {"empty depths list gains entry 0 (peak search)",
         [](RunInput& in) {
             in.ExecuteData.MaxConc = 1;
             in.Depths.clear();
         },
         [](RunInput& out) {
             // Here the added depth takes the output unit uDepth, m.
             out.Depths = {{0.0, "m"}};
         }},
        {"negative count taken as 0",
         [](RunInput& in) {
             in.ExecuteData.AllDepths = 1;
             // Only the count is normalised; the two listed depths come back unchanged even though
             // all depths are chosen.
             in.ExecuteData.NDepths = -2;
         },
         [](RunInput& out) { out.ExecuteData.NDepths = 0; }},
    };
    for (const Case& c : cases) {
        RunInput input;
        c.Input(input);
        // A fresh form for each case keeps state from carrying over between cases.
        TRunForm form(nullptr, "help.chm");
        Open(form, input);
        ClickButton(form, "OkBtn");
        EXPECT_EQ(form.result(), QDialog::Accepted) << c.Name;
        // The expected members start as the input, and only the case's normalisation is applied to
        // them.
        RunInput expected = input;
        c.Normalised(expected);
        ExpectMembers(form, expected, c.Name);
    }
}

TEST_F(RunFormTest, ActivationShowsTheSheetOfTheChosenKind) {
    for (const int maxConc : {0, 1}) {
        SCOPED_TRACE(maxConc);
        RunInput input;
        input.ExecuteData.MaxConc = maxConc;
        TRunForm form(nullptr, "help.chm");
        Open(form, input);
        EXPECT_EQ(form.windowTitle(), "Run Parameters");
        // Opening always lands on the type sheet. Of the concentration and peak-search sheets,
        // only the one matching MaxConc is visible.
        EXPECT_EQ(form.PageControl1->currentWidget(), form.TypeSheet);
        EXPECT_EQ(form.PageControl1->isTabVisible(form.PageControl1->indexOf(form.ConcSheet)), maxConc == 0);
        EXPECT_EQ(form.PageControl1->isTabVisible(form.PageControl1->indexOf(form.MaxSheet)), maxConc == 1);
        // The kind buttons' ids equal MaxConc. In the depths group, id 1 is the listed-depths
        // choice that AllDepths 0 selects, and id 0 is "Yes".
        EXPECT_EQ(form.TypeItems->checkedId(), maxConc);
        EXPECT_EQ(form.ConcDepthItems->checkedId(), 1);
        EXPECT_FALSE(form.ConcDepthPanel->isHidden());
        EXPECT_FALSE(form.MaxDepthPanel->isHidden());
        // TimeNum is the shown entry's 1-based number, and Time is that entry's value, 1 from
        // {1.0, yr}.
        EXPECT_EQ(form.TimeNum->text(), "1");
        EXPECT_EQ(form.Time->text(), "1");
        EXPECT_EQ(form.NumberTimes->text(), "3");
        EXPECT_EQ(form.ConcDepth->text(), "0.5");
        EXPECT_EQ(form.MaxDepthCombo->Text(), "m");
        EXPECT_EQ(form.SearchDepth->text(), "2.75");
        // The search depth shows ExecuteData.uDepth, cm, rather than the output depth unit m.
        EXPECT_EQ(form.SearchDepthCombo->Text(), "cm");
        EXPECT_EQ(form.ConcCombo->Text(), "ppb");

        // Switching the kind swaps the sheets; "Yes" hides the depths panel.
        form.TypeItems->button(1 - maxConc)->click();
        EXPECT_EQ(form.PageControl1->isTabVisible(form.PageControl1->indexOf(form.ConcSheet)), maxConc == 1);
        EXPECT_EQ(form.PageControl1->isTabVisible(form.PageControl1->indexOf(form.MaxSheet)), maxConc == 0);
        form.MaxDepthItems->button(0)->click();
        EXPECT_TRUE(form.MaxDepthPanel->isHidden());

        // The help request is announced before the click, and the dialog stays open after help is
        // shown.
        Script.ExpectHelp(216);
        ClickButton(form, "HelpBtn");
        EXPECT_TRUE(form.isVisible());
    }
}

TEST_F(RunFormTest, CancelHandsBackNothing) {
    const RunInput input;
    TRunForm form(nullptr, "help.chm");
    Open(form, input);
    // Every edit here is one that OK would read back. After Cancel all members still equal the
    // input, so nothing is written before OK.
    form.TypeItems->button(1)->click();
    form.TimeCombo->SetText("day");
    form.Time->setText("99");
    form.NumberTimes->setText("7");
    form.SearchDepth->setText("8");
    form.ConcDepthItems->button(0)->click();
    ClickButton(form, "CancelBtn");
    EXPECT_EQ(form.result(), QDialog::Rejected);
    ExpectMembers(form, input, "cancelled");
}

TEST_F(RunFormTest, InvalidInputKeepsTheDialogOpen) {
    struct Case {
        const char* Name;
        int MaxConc;
        const char* SearchDepth;
        const char* NumberOfTimes;
        const char* Caption;
        const char* Text;
    };
    // The search depth is checked only with the peak search, and the number of times only without
    // it. The second case has 0 times yet fails on the search depth; the third has search depth 0
    // yet fails on the times.
    const std::vector<Case> cases = {
        {"zero search depth", 1, "0", "3", "Warning: Invalid Search Depth",
         "The search depth must be greater than zero."},
        {"negative search depth, no times asked", 1, "-2", "0", "Warning: Invalid Search Depth",
         "The search depth must be greater than zero."},
        {"no times", 0, "0", "0", "Warning: Invalid Number of Times.",
         "The number of times must be greater than zero."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RunInput input;
        input.ExecuteData.MaxConc = c.MaxConc;
        TRunForm form(nullptr, "help.chm");
        Open(form, input);
        form.SearchDepth->setText(c.SearchDepth);
        form.NumberTimes->setText(c.NumberOfTimes);
        // Accuracy and both depth counts get values unlike the input's, so any read of them before
        // the failed check would show in the checks below.
        form.Accuracy->setText("3");
        form.ConcNumberDepths->setText("9");
        form.MaxNumberDepths->setText("9");
        // The expected message is set up before the click. Answering Ok closes the message box and
        // leaves the dialog open.
        Script.ExpectMessage(c.Caption, c.Text, MessageAnswer::Ok);
        ClickButton(form, "OkBtn");
        ASSERT_FALSE(Script.Shown().empty());
        EXPECT_EQ(Script.Shown().back().Icon, MessageIcon::Error);
        EXPECT_NE(form.result(), QDialog::Accepted);
        EXPECT_TRUE(form.isVisible());
        // Nothing beyond the failed check was read.
        EXPECT_EQ(form.ExecuteData.Error, input.ExecuteData.Error);
        EXPECT_EQ(form.ExecuteData.NDepths, input.ExecuteData.NDepths);
        EXPECT_EQ(form.ExecuteTimesList, input.Times);

        // Mended, the same dialog closes with OK and keeps what was entered.
        form.SearchDepth->setText("4");
        form.NumberTimes->setText("2");
        ClickButton(form, "OkBtn");
        EXPECT_EQ(form.result(), QDialog::Accepted);
        // Both depth counts were set to 9, so this holds whichever sheet's count OK read.
        EXPECT_EQ(form.ExecuteData.NDepths, 9);
        if (c.MaxConc == 1) {
            EXPECT_EQ(form.ExecuteData.Error, 3.0);
            EXPECT_EQ(form.ExecuteData.SearchDepth, 4.0);
            EXPECT_EQ(form.ExecuteData.NTimes, 3) << "times are not read with the peak search";
        } else {
            EXPECT_EQ(form.ExecuteData.NTimes, 2);
            EXPECT_EQ(form.ExecuteData.Error, input.ExecuteData.Error) << "search not read with times";
        }
    }
}

TEST_F(RunFormTest, TimeVaryingRunDoesNotAskForTimes) {
    RunInput input;
    input.VariableProperties = true;
    input.ExecuteData.NTimes = 0;
    input.Times.clear();
    TRunForm form(nullptr, "help.chm");
    Open(form, input);
    // A time-varying run hides the times box. Unlike the empty times list in the OK cases, no
    // entry 0 is added: NTimes stays 0 and the list stays empty.
    EXPECT_TRUE(form.TimeBox->isHidden());
    ClickButton(form, "OkBtn");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.ExecuteData.NTimes, 0);
    EXPECT_TRUE(form.ExecuteTimesList.empty());
}

TEST_F(RunFormTest, AllDepthsYesLeavesTheDepthsList) {
    for (const int maxConc : {0, 1}) {
        SCOPED_TRACE(maxConc);
        RunInput input;
        input.ExecuteData.MaxConc = maxConc;
        TRunForm form(nullptr, "help.chm");
        Open(form, input);
        // Picks the depth panel of the sheet in use. The 99 typed into its shown entry must not
        // reach the list once "Yes" is chosen.
        TFloatEdit* depth = maxConc == 0 ? form.ConcDepth : form.MaxDepth;
        QButtonGroup* group = maxConc == 0 ? form.ConcDepthItems : form.MaxDepthItems;
        depth->setText("99");
        group->button(0)->click();
        ClickButton(form, "OkBtn");
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.ExecuteData.AllDepths, 1);
        EXPECT_EQ(form.ExecuteDepthsList, input.Depths);
    }
}

// The three lists of the dialog, each driven by its own navigator, value field and count edit.
struct ListPanel {
    const char* Name;
    // Fill puts the entries and count into the input and sets the output unit to "out". No entry
    // uses that unit, so the checks can see that appended entries do not take it.
    std::function<void(RunInput&, std::vector<std::pair<double, std::string>>, int count)> Fill;
    std::function<std::vector<std::pair<double, std::string>>(const TRunForm&)> Entries;
    std::function<TFloatEdit*(TRunForm&)> Value;
    std::function<TUnitCombo*(TRunForm&)> Unit;
    std::function<TListNavigator*(TRunForm&)> Navigator;
    std::function<TCountEdit*(TRunForm&)> Count;
};

std::vector<ListPanel> ListPanels() {
    // Shared by both depth panels. AllDepths 0 keeps the listed depths in use, the state in which
    // the depth panels are shown.
    const auto depths = [](RunInput& in, std::vector<std::pair<double, std::string>> entries, int count) {
        in.Depths.clear();
        for (auto& [value, unit] : entries) in.Depths.push_back({value, unit});
        in.ExecuteData.NDepths = count;
        in.ExecuteData.AllDepths = 0;
    };
    const auto depthEntries = [](const TRunForm& form) {
        std::vector<std::pair<double, std::string>> entries;
        for (const SExecuteDepths& d : form.ExecuteDepthsList) entries.emplace_back(d.Depth, d.uDepth);
        return entries;
    };
    return {
        {"times",
         [](RunInput& in, std::vector<std::pair<double, std::string>> entries, int count) {
             in.Times.clear();
             for (auto& [value, unit] : entries) in.Times.push_back({value, unit});
             in.ExecuteData.NTimes = count;
             in.uTime = "out";
         },
         [](const TRunForm& form) {
             std::vector<std::pair<double, std::string>> entries;
             for (const SExecuteTimes& t : form.ExecuteTimesList) entries.emplace_back(t.Time, t.uTime);
             return entries;
         },
         [](TRunForm& f) { return f.Time; }, [](TRunForm& f) { return f.ConcTimeCombo; },
         [](TRunForm& f) { return f.TimeNavigator; }, [](TRunForm& f) { return f.NumberTimes; }},
        {"depths of the concentrations sheet",
         [depths](RunInput& in, std::vector<std::pair<double, std::string>> entries, int count) {
             depths(in, std::move(entries), count);
             in.uDepth = "out";
         },
         depthEntries, [](TRunForm& f) { return f.ConcDepth; }, [](TRunForm& f) { return f.ConcDepthCombo; },
         [](TRunForm& f) { return f.ConcDepthNavigator; }, [](TRunForm& f) { return f.ConcNumberDepths; }},
        {"depths of the peak-search sheet",
         [depths](RunInput& in, std::vector<std::pair<double, std::string>> entries, int count) {
             depths(in, std::move(entries), count);
             in.uDepth = "out";
             // MaxConc 1 makes the peak-search sheet, and so this panel, the one in use.
             in.ExecuteData.MaxConc = 1;
         },
         depthEntries, [](TRunForm& f) { return f.MaxDepth; }, [](TRunForm& f) { return f.MaxDepthCombo; },
         [](TRunForm& f) { return f.MaxDepthNavigator; }, [](TRunForm& f) { return f.MaxNumberDepths; }},
    };
}

TEST_F(RunFormTest, NavigationReadsBackAndAppends) {
    using Entries = std::vector<std::pair<double, std::string>>;
    // A step types a value and a unit into the shown entry (when given) and clicks a button.
    struct Step {
        const char* Value;
        const char* Unit;
        ListMove Move;
    };
    struct Case {
        const char* Name;
        Entries Before;
        int Count;
        std::vector<Step> Steps;
        Entries After;       // the list after the steps (before OK)
        const char* Number;  // the shown number
        const char* Shown;   // the value edit's text
        const char* ShownUnit;
    };
    // a, b and c are only labels. They tell the entries apart and show which unit a new entry
    // copies.
    const Entries three = {{1, "a"}, {2, "b"}, {3, "c"}};
    // In "every move reads the shown entry back", 42 is stored into entry 1 before Next moves to
    // 2, 43 into entry 2 before Last moves to 3, and 44 into entry 3 before First returns to 1,
    // which shows 42. A move the position or count refuses stores nothing, so a typed 77 or 9
    // stays only in the edit.
    const std::vector<Case> cases = {
        {"next at the last entry does nothing",
         three,
         3,
         {{nullptr, nullptr, ListMove::Last}, {"77", "z", ListMove::Next}},
         three,
         "3",
         "77",
         "z"},
        {"first at entry 1 does nothing",
         three,
         3,
         {{"77", nullptr, ListMove::First}},
         three,
         "1",
         "77",
         "a"},
        {"previous at entry 1 does nothing",
         three,
         3,
         {{"77", nullptr, ListMove::Previous}},
         three,
         "1",
         "77",
         "a"},
        {"last on an empty list stores entry 1 and appends up to the count",
         {},
         3,
         {{"5", "b", ListMove::Last}},
         {{5, "b"}, {0, "b"}, {0, "b"}},
         "3",
         "0",
         "b"},
        {"next appends with the unit of the entry before",
         {{1, "a"}},
         3,
         {{nullptr, "c", ListMove::Next}},
         {{1, "c"}, {0, "c"}},
         "2",
         "0",
         "c"},
        {"every move reads the shown entry back",
         three,
         3,
         {{"42", nullptr, ListMove::Next}, {"43", nullptr, ListMove::Last}, {"44", nullptr, ListMove::First}},
         {{42, "a"}, {43, "b"}, {44, "c"}},
         "1",
         "42",
         "a"},
        {"previous shows the entry before",
         three,
         3,
         {{nullptr, nullptr, ListMove::Last}, {nullptr, nullptr, ListMove::Previous}},
         three,
         "2",
         "2",
         "b"},
        {"the count bounds the moves, not the list",
         three,
         2,
         {{nullptr, nullptr, ListMove::Last}},
         three,
         "2",
         "2",
         "b"},
        {"a count of 0 allows no move", three, 0, {{"9", nullptr, ListMove::Next}}, three, "1", "9", "a"},
    };
    for (const ListPanel& panel : ListPanels()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(panel.Name) + ": " + c.Name);
            RunInput input;
            // Fill runs before the form opens, so the dialog loads these lists and counts when it
            // is shown.
            panel.Fill(input, c.Before, c.Count);
            TRunForm form(nullptr, "help.chm");
            Open(form, input);
            TListNavigator* navigator = panel.Navigator(form);
            for (const Step& step : c.Steps) {
                if (step.Value != nullptr) panel.Value(form)->setText(step.Value);
                if (step.Unit != nullptr) panel.Unit(form)->SetText(step.Unit);
                // Each step types into the shown entry before moving, because a move reads that
                // entry back before it changes position.
                navigator->Move(step.Move);
            }
            EXPECT_EQ(panel.Entries(form), c.After);
            EXPECT_EQ(navigator->NumberText->text(), c.Number);
            EXPECT_EQ(panel.Value(form)->text(), c.Shown);
            EXPECT_EQ(panel.Unit(form)->Text(), c.ShownUnit);
        }
    }
}

TEST_F(RunFormTest, ButtonsMoveAndCurrentTimeFollows) {
    RunInput input;
    TRunForm form(nullptr, "help.chm");
    Open(form, input);
    ClickButton(form, "LastTimeBtn");
    // CurrentTime counts from 0: after Last on three times it is 2, while TimeNum shows 3.
    EXPECT_EQ(form.CurrentTime, 2);
    ClickButton(form, "PrevTimeBtn");
    EXPECT_EQ(form.CurrentTime, 1);
    // Entry 2 of the times is {10.0, yr}, so Time shows 10.
    EXPECT_EQ(form.Time->text(), "10");
    ClickButton(form, "FirstTimeBtn");
    ClickButton(form, "NextTimeBtn");
    EXPECT_EQ(form.TimeNum->text(), "2");
    EXPECT_EQ(form.NextTimeBtn->toolTip(), "Go to the next time");
    EXPECT_EQ(form.MaxPreviousBtn->toolTip(), "Go to the previous depth");

    // A count above the maximum is refused, so Last cannot append without limit.
    form.NumberTimes->setText("10001");
    EXPECT_EQ(form.NumberTimes->text(), "10001") << "kept as typed, refused at Tab or OK";
    // Count() keeps 3, the last accepted value, so Last moves to entry 3 and appends nothing.
    EXPECT_EQ(form.NumberTimes->Count(), 3);
    ClickButton(form, "LastTimeBtn");
    EXPECT_EQ(form.ExecuteTimesList.size(), 3u);
    EXPECT_EQ(form.TimeNum->text(), "3");
}

TEST_F(RunFormTest, DepthPanelsKeepTheirOwnEntries) {
    struct Case {
        const char* Name;
        int MaxConc;  // the sheet whose panel OK stores
    };
    for (const Case& c : std::vector<Case>{{"concentrations sheet", 0}, {"peak-search sheet", 1}}) {
        SCOPED_TRACE(c.Name);
        RunInput input;
        // Both depth panels work on the one ExecuteDepthsList. With three entries and a count of
        // 3, the other panel's Last appends nothing.
        input.Depths = {{1, "m"}, {2, "m"}, {3, "m"}};
        input.ExecuteData.NDepths = 3;
        input.ExecuteData.MaxConc = c.MaxConc;
        TRunForm form(nullptr, "help.chm");
        Open(form, input);
        // The other sheet's panel moves to the last entry; the stored panel stays on entry 1.
        if (c.MaxConc == 0) {
            ClickButton(form, "MaxLastBtn");
            form.ConcDepth->setText("7");
        } else {
            ClickButton(form, "LastConcBtn");
            form.MaxDepth->setText("7");
        }
        ClickButton(form, "OkBtn");
        EXPECT_EQ(form.result(), QDialog::Accepted);
        // Only the stored panel's shown entry, entry 1, takes the 7. The other panel sitting at
        // entry 3 leaves that entry at 3.
        const std::vector<SExecuteDepths> expected = {{7, "m"}, {2, "m"}, {3, "m"}};
        EXPECT_EQ(form.ExecuteDepthsList, expected);
    }
}

}  // namespace
}  // namespace quellix

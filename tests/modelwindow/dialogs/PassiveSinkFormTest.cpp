// The "Passive Sink" dialog driven as the model window's passive-sink command uses it.
#include "modelwindow/dialogs/forms/PassiveSinkForm.h"

#include "controls/forms/CountEdit.h"
#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/ListNavigator.h"
#include "controls/forms/RadioGroup.h"
#include "controls/forms/UnitCombo.h"
#include "model/units/Units.h"
#include "modelwindow/dialogs/PassiveSinkRules.h"
#include "tests/support/ScriptedInteraction.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace quellix {
namespace {

// An interval with a distinct value in every field. Every value is a short binary fraction, so that
// showing it in 15 digits and reading it back gives it back unchanged.
SSinkGroup TestInterval(double top, double bottom, int k) {
    // Every field gets its own offset from k. For k = 1: velocity 1.5, inflow 1.125, removal 1.25,
    // phase 1.75, density 2.5, half-life 11. The tests below read these numbers back from the
    // edits.
    SSinkGroup g;
    g.MinDepth = top;
    g.MaxDepth = bottom;
    g.Velocity = 0.5 + k;
    g.InRate = 0.125 + k;
    g.OutRate = 0.25 + k;
    g.Phase = 0.75 + k;
    g.Diffusion = 0.0625 * (k + 1);
    g.Porosity = 0.375;
    g.Density = 1.5 + k;
    g.Distribution = 2.5 + k;
    g.HalfLife = 10.0 + k;
    // Depth units alternate with k: m for even k, ft for odd. So the default model's second
    // interval is in ft, which the conversion in the interval-count test depends on.
    g.uMinDepth = k % 2 == 0 ? "m" : "ft";
    g.uMaxDepth = k % 2 == 0 ? "m" : "ft";
    g.uVelocity = "m/a";
    g.uInRate = "cm/s";
    g.uOutRate = k == 1 ? "M/day" : "m/day";  // a typed unit that is no item
    g.uDiffusion = "m2/a";
    g.uDensity = "g/cm3";
    g.uDistribution = "cm3/g";
    g.uHalfLife = "yr";
    return g;
}

// NGroups is set to the stored size so that count and list agree. Tests that need them to disagree
// overwrite NGroups afterwards.
SSink TestSink(std::vector<SSinkGroup> groups) {
    SSink sink;
    sink.NGroups = static_cast<int>(groups.size());
    sink.TopDecay = 1;
    sink.TopHalfLife = 12.5;
    sink.uTopHalfLife = "yr";
    sink.uBottomHalfLife = "day";
    sink.Groups = std::move(groups);
    return sink;
}

// What the model window hands the dialog, and what it takes back on OK.
struct SinkModel {
    // One sink with intervals 0 to 2 (k = 0, in m) and 2 to 5 (k = 1, in ft). Most tests start
    // from this model.
    std::vector<SSink> SinkList{TestSink({TestInterval(0, 2, 0), TestInterval(2, 5, 1)})};
    bool VariableProperties = false;
    int NumPeriods = 0;
    bool PhaseChange = true;
    bool InFlow = true;
    double MaxDepth = 12.5;
    std::string uMaxDepth = "m";
    bool LandfillShown = true;  // the bottom boundary is not of fixed outflow
    // The width and length carry different values and units, so swapping them would show in the
    // comparison.
    double Width = 150.0, Length = 275.5;
    std::string uWidth = "m", uLength = "ft";
};

// Only what the command takes back on OK is compared. VariableProperties, NumPeriods, MaxDepth and
// LandfillShown are inputs to the dialog.
void ExpectModel(const SinkModel& actual, const SinkModel& expected) {
    EXPECT_EQ(actual.SinkList, expected.SinkList);
    EXPECT_EQ(actual.PhaseChange, expected.PhaseChange);
    EXPECT_EQ(actual.InFlow, expected.InFlow);
    EXPECT_EQ(actual.Width, expected.Width);
    EXPECT_EQ(actual.uWidth, expected.uWidth);
    EXPECT_EQ(actual.Length, expected.Length);
    EXPECT_EQ(actual.uLength, expected.uLength);
}

class PassiveSinkFormTest : public ScriptedTest {
  protected:
    // New intervals made by the dialog are compared with FirstSinkInterval("day") and
    // NewSink(Prefs), so this sets the default time unit both sides use.
    PassiveSinkFormTest() { Prefs.DefaultTime = "day"; }

    // The dialog as the command opens it, shown (which fills the controls).
    std::unique_ptr<TPassiveSinkForm> Open(const SinkModel& model) {
        // Every field is set before show(), because showing the dialog is what fills the controls
        // from them.
        auto form = std::make_unique<TPassiveSinkForm>(nullptr, "/help/Quellix.chm", Prefs);
        form->SinkList = model.SinkList;
        form->VariableProperties = model.VariableProperties;
        form->NumPeriods = model.NumPeriods;
        form->PhaseChange = model.PhaseChange;
        form->InFlow = model.InFlow;
        form->MaxDepth = model.MaxDepth;
        form->uMaxDepth = model.uMaxDepth;
        // The landfill size is handed in only when its sheet is shown. Run takes it back under the
        // same condition.
        if (model.LandfillShown) {
            form->Width = model.Width;
            form->uWidth = model.uWidth;
            form->Length = model.Length;
            form->uLength = model.uLength;
        }
        form->SetLandfillSheetVisible(model.LandfillShown);
        form->show();
        return form;
    }

    // The command: opens the dialog, lets the driver act as the user and takes the copies back only
    // when the dialog closed with OK.
    SinkModel Run(const SinkModel& model, const std::function<void(TPassiveSinkForm&)>& driver) {
        auto form = Open(model);
        driver(*form);
        SinkModel after = model;
        // Any result other than Accepted returns the input untouched. This is why the dialog's own
        // changed copies never reach the model on Cancel.
        if (form->result() != QDialog::Accepted) return after;
        after.SinkList = form->SinkList;
        after.PhaseChange = form->PhaseChange;
        after.InFlow = form->InFlow;
        if (model.LandfillShown) {
            after.Width = form->Width;
            after.uWidth = form->uWidth;
            after.Length = form->Length;
            after.uLength = form->uLength;
        }
        return after;
    }

    // This asks the tab widget whether the tab at the page's index is visible. That answer does
    // not depend on which page is current.
    static bool TabShown(const TPassiveSinkForm& form, QWidget* tab) {
        return form.PageControl1->isTabVisible(form.PageControl1->indexOf(tab));
    }

    SPref Prefs;
};

// Each case alters the default model, clicks OK without touching a control, and expects the same
// model back apart from Normalised. Counts of 4 and 1 against two stored intervals, and 5000,
// survive OK. Only -3 becomes 0.
TEST_F(PassiveSinkFormTest, OkWithoutEditsHandsBackWhatWentIn) {
    struct Case {
        const char* Name;
        std::function<void(SinkModel&)> Input;
        std::function<void(SinkModel&)> Normalised;  // what OK changes on its own
    };
    const auto none = [](SinkModel&) {};
    const std::vector<Case> cases = {
        {"both switches on", none, none},
        {"both switches off",
         [](SinkModel& m) {
             m.PhaseChange = false;
             m.InFlow = false;
         },
         none},
        {"no sinks", [](SinkModel& m) { m.SinkList.clear(); }, none},
        {"a sink without intervals", [](SinkModel& m) { m.SinkList = {TestSink({})}; }, none},
        {"more intervals counted than stored", [](SinkModel& m) { m.SinkList[0].NGroups = 4; }, none},
        {"fewer intervals counted than stored", [](SinkModel& m) { m.SinkList[0].NGroups = 1; }, none},
        {"a count above the maximum stays", [](SinkModel& m) { m.SinkList[0].NGroups = 5000; }, none},
        {"a negative count is taken as 0", [](SinkModel& m) { m.SinkList[0].NGroups = -3; },
         [](SinkModel& m) { m.SinkList[0].NGroups = 0; }},
        {"landfill size edited by the boundary dialog", [](SinkModel& m) { m.LandfillShown = false; }, none},
        {"time periods: the later sinks stay",
         [](SinkModel& m) {
             m.VariableProperties = true;
             m.NumPeriods = 2;
             m.SinkList.push_back(TestSink({TestInterval(1, 3, 2)}));
         },
         none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SinkModel input;
        c.Input(input);
        // Checking the result inside the driver confirms the dialog accepted. Otherwise Run would
        // hand back the input and the comparison would pass trivially.
        const SinkModel after = Run(input, [](TPassiveSinkForm& form) {
            ClickButton(form, "OKBtn");
            EXPECT_EQ(form.result(), QDialog::Accepted);
        });
        SinkModel expected = input;
        c.Normalised(expected);
        ExpectModel(after, expected);
    }
}

TEST_F(PassiveSinkFormTest, ActivationShowsTheFirstIntervalOfTheFirstSink) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "switches on" : "switches off");
        SinkModel model;
        model.PhaseChange = on;
        model.InFlow = on;
        // Tying the landfill sheet to the same flag checks both of its visibility states in the
        // two passes.
        model.LandfillShown = on;
        const auto form = Open(model);
        EXPECT_EQ(form->windowTitle(), "Passive Sink");
        EXPECT_EQ(form->objectName(), "PassiveSinkForm");
        EXPECT_EQ(form->PageControl1->currentWidget(), form->DataTab);
        EXPECT_EQ(TabShown(*form, form->LandfillSheet), on);
        EXPECT_TRUE(TabShown(*form, form->IntervalTab));
        EXPECT_TRUE(form->VariableGroup->isHidden());
        EXPECT_FALSE(form->PhaseChangeGroup->isHidden());
        EXPECT_FALSE(form->InflowRateGroup->isHidden());
        // Item 1 stands for a switch that is on and item 0 for one that is off, in both groups.
        EXPECT_EQ(form->PhaseChangeGroup->ItemIndex(), on ? 1 : 0);
        EXPECT_EQ(form->InflowRateGroup->ItemIndex(), on ? 1 : 0);
        // The intervals edit shows NGroups of sink 1. The interval and sink numbers count from 1.
        EXPECT_EQ(form->nIntervalsE->text(), "2");
        EXPECT_EQ(form->GroupE->text(), "1");
        EXPECT_EQ(form->SinkE->text(), "1");
        EXPECT_EQ(form->TopDepthE->text(), "0");
        EXPECT_EQ(form->BottomDepthE->text(), "2");
        EXPECT_EQ(form->BottomDepthC->Text(), "m");
        // These are the values of interval 1 (k = 0): velocity 0.5 and removal 0.25 in m/day. The
        // inflow unit is filled even when its control is hidden.
        EXPECT_EQ(form->DarcyVelE->text(), "0.5");
        EXPECT_EQ(form->RRemovalE->text(), "0.25");
        EXPECT_EQ(form->RRemovalC->Text(), "m/day");
        EXPECT_EQ(form->RInflowC->Text(), "cm/s");
        // The sink list carries into runs with periods, where the three are factors.
        EXPECT_EQ(form->SinkFactorL->parentWidget(), form->IntervalTab);
        EXPECT_FALSE(form->SinkFactorL->isHidden());
        EXPECT_TRUE(form->SinkFactorL->text().contains("factors of the period's Darcy velocity"));
        // The phase and inflow controls are hidden exactly when the switches are off.
        for (QWidget* w : std::initializer_list<QWidget*>{form->PhaseParmE, form->PhaseParmL, form->RInflowE,
                                                          form->RInflowC, form->RInflowL}) {
            EXPECT_EQ(w->isHidden(), !on) << w->objectName().toStdString();
        }
        if (on) {
            EXPECT_EQ(form->PhaseParmE->text(), "0.75");
            EXPECT_EQ(form->RInflowE->text(), "0.125");
            EXPECT_EQ(form->LandfillWidth->text(), "150");
            EXPECT_EQ(form->uLWidth->Text(), "m");
            EXPECT_EQ(form->LandfillLength->text(), "275.5");
            EXPECT_EQ(form->uLLength->Text(), "ft");
        }
        // Help opens topic 254 and leaves the dialog open.
        Script.ExpectHelp(254);
        ClickButton(*form, "HelpBtn");
        EXPECT_TRUE(form->isVisible());
    }

    // Without a sink the interval tab and both switches wait for a number of intervals.
    SinkModel empty;
    // With no sink, the count shows 0, and the interval tab and both switch groups stay hidden.
    empty.SinkList.clear();
    const auto form = Open(empty);
    EXPECT_EQ(form->nIntervalsE->text(), "0");
    EXPECT_FALSE(TabShown(*form, form->IntervalTab));
    EXPECT_TRUE(form->PhaseChangeGroup->isHidden());
    EXPECT_TRUE(form->InflowRateGroup->isHidden());
}

// A typed velocity, a move, a new count, a switch change and a landfill width are all made. Cancel
// then leaves the model exactly as it was.
TEST_F(PassiveSinkFormTest, CancelLeavesTheModelAlone) {
    const SinkModel input;
    const SinkModel after = Run(input, [](TPassiveSinkForm& form) {
        form.DarcyVelE->setText("9");
        ClickButton(form, "NextBtn");
        form.nIntervalsE->setText("5");
        form.PhaseChangeGroup->Item(0)->click();
        form.LandfillWidth->setText("3");
        ClickButton(form, "CancelBtn");
        EXPECT_EQ(form.result(), QDialog::Rejected);
    });
    ExpectModel(after, input);
}

TEST_F(PassiveSinkFormTest, TypedNumberOfIntervalsMakesNewIntervals) {
    // A model without sinks: sink 1 with interval 1 from the defaults and interval 2 from 0 down to the
    // maximum depth.
    SinkModel noSinks;
    // Phase change is off here, yet typing a count still reveals both switch groups.
    noSinks.SinkList.clear();
    noSinks.PhaseChange = false;
    SinkModel after = Run(noSinks, [this](TPassiveSinkForm& form) {
        form.nIntervalsE->setText("2");
        EXPECT_TRUE(TabShown(form, form.IntervalTab));
        EXPECT_FALSE(form.PhaseChangeGroup->isHidden());
        EXPECT_FALSE(form.InflowRateGroup->isHidden());
        EXPECT_EQ(form.DarcyVelE->text(), "1");
        EXPECT_EQ(form.TopDepthC->Text(), "m");
        ClickButton(form, "OKBtn");
    });
    ASSERT_EQ(after.SinkList.size(), 1u);
    // The new sink comes from NewSink(Prefs) with two default intervals. The second runs down to
    // the model's maximum depth of 12.5, and both start with phase and velocity 1.
    SSink expected = NewSink(Prefs);
    expected.NGroups = 2;
    expected.Groups = {FirstSinkInterval("day"), FirstSinkInterval("day")};
    expected.Groups[1].MaxDepth = 12.5;
    EXPECT_EQ(after.SinkList[0], expected);
    EXPECT_EQ(after.SinkList[0].Groups[0].Phase, 1.0);
    EXPECT_EQ(after.SinkList[0].Groups[0].Velocity, 1.0);

    // Intervals 0-2 and 2-5 raised to 3: one from 5 down to the maximum depth with the values of 2.
    const SinkModel two;
    // Raising 2 to 3 appends a copy of interval 2 (k = 1). It starts at that interval's bottom, 5.
    // Its bottom is the maximum depth of 12.5 m converted into ft, the unit of interval 2. The
    // shown interval stays 1.
    after = Run(two, [](TPassiveSinkForm& form) {
        form.nIntervalsE->setText("3");
        EXPECT_EQ(form.GroupE->text(), "1");
        ClickButton(form, "OKBtn");
    });
    SSinkGroup third = two.SinkList[0].Groups[1];
    third.MinDepth = 5.0;
    third.MaxDepth = ConvertLengthInto(12.5, "m", "ft");  // interval 2 is in "ft"
    ASSERT_EQ(after.SinkList.size(), 1u);
    EXPECT_EQ(after.SinkList[0].NGroups, 3);
    ASSERT_EQ(after.SinkList[0].Groups.size(), 3u);
    EXPECT_EQ(after.SinkList[0].Groups[2], third);

    // 0 removes every interval and hides the interval tab and both switches.
    after = Run(two, [](TPassiveSinkForm& form) {
        // A count of 0 empties the intervals and hides the tab and both switches. The sink itself
        // stays, with its top half-life of 12.5.
        form.nIntervalsE->setText("0");
        EXPECT_FALSE(TabShown(form, form.IntervalTab));
        EXPECT_TRUE(form.PhaseChangeGroup->isHidden());
        EXPECT_TRUE(form.InflowRateGroup->isHidden());
        ClickButton(form, "OKBtn");
    });
    ASSERT_EQ(after.SinkList.size(), 1u);
    EXPECT_EQ(after.SinkList[0].NGroups, 0);
    EXPECT_TRUE(after.SinkList[0].Groups.empty());
    EXPECT_EQ(after.SinkList[0].TopHalfLife, 12.5) << "the sink itself stays";
}

TEST_F(PassiveSinkFormTest, CutIntervalsStayUntilOk) {
    SinkModel three;
    three.SinkList = {TestSink({TestInterval(0, 2, 0), TestInterval(2, 5, 1), TestInterval(5, 9, 2)})};

    // Typing 12 over 3 passes through 1: intervals 2 and 3 come back as they were, with what was typed
    // into the shown interval 3 before.
    SinkModel after = Run(three, [](TPassiveSinkForm& form) {
        // Interval 3 is shown and 33 is typed into it. Typing 1 reads 33 back into interval 3
        // before cutting, then shows interval 1 with 0.5. Typing 12 restores intervals 2 and 3,
        // and the first new interval starts at 9, the bottom of interval 3.
        ClickButton(form, "LastBtn");
        form.DarcyVelE->setText("33");
        form.nIntervalsE->setText("1");
        EXPECT_EQ(form.GroupE->text(), "1") << "interval 3 was cut off";
        EXPECT_EQ(form.DarcyVelE->text(), "0.5");
        form.nIntervalsE->setText("12");
        ClickButton(form, "OKBtn");
    });
    ASSERT_EQ(after.SinkList[0].Groups.size(), 12u);
    EXPECT_EQ(after.SinkList[0].NGroups, 12);
    EXPECT_EQ(after.SinkList[0].Groups[1], three.SinkList[0].Groups[1]);
    EXPECT_EQ(after.SinkList[0].Groups[2].Velocity, 33.0);
    EXPECT_EQ(after.SinkList[0].Groups[3].MinDepth, 9.0);
    EXPECT_EQ(after.SinkList[0].Groups[11].MaxDepth, 12.5);

    // OK at the smaller count drops the cut intervals.
    after = Run(three, [](TPassiveSinkForm& form) {
        // Retyping the current count changes nothing, and the empty text makes no change that the
        // test sees. Only the final 1 counts, so OK shrinks the stored intervals to one.
        form.nIntervalsE->setText("3");  // unchanged: nothing happens
        form.nIntervalsE->setText("");
        form.nIntervalsE->setText("1");
        ClickButton(form, "OKBtn");
    });
    SSink expected = three.SinkList[0];
    expected.NGroups = 1;
    expected.Groups.resize(1);
    EXPECT_EQ(after.SinkList[0], expected);

    // An absurd count is refused and the list keeps its intervals.
    after = Run(three, [this](TPassiveSinkForm& form) {
        // 1000 stays in the edit, but OK warns that 999 is the most intervals and the dialog stays
        // open. Script.Verify confirms the warning was shown. After 3 is typed, OK accepts, and
        // the model comes back unchanged.
        form.nIntervalsE->setText("1000");
        EXPECT_EQ(form.nIntervalsE->text(), "1000") << "kept as typed";
        Script.ExpectMessage("Warning", "The number of intervals cannot be more than 999.",
                             MessageAnswer::Ok);
        ClickButton(form, "OKBtn");
        Script.Verify();
        EXPECT_NE(form.result(), QDialog::Accepted) << "OK refuses it";
        form.nIntervalsE->setText("3");
        ClickButton(form, "OKBtn");
    });
    ExpectModel(after, three);
}

TEST_F(PassiveSinkFormTest, IntervalNavigationReadsBackAndStopsAtTheEnds) {
    // A step types a Darcy velocity into the shown interval (when given), and clicks a button.
    struct Step {
        const char* Velocity;
        const char* Button;
    };
    struct Case {
        const char* Name;
        int Counted;  // NGroups of the sink; it stores three intervals
        std::vector<Step> Steps;
        std::vector<double> Velocities;  // of the stored intervals after the steps, before OK
        const char* Number;              // GroupE
        const char* Shown;               // DarcyVelE
    };
    // The stored velocities are 0.5, 1.5 and 2.5. In "last, previous, first": 7 goes into interval
    // 1, 8 into interval 3, and 9 into interval 2, giving {7, 9, 8}. The view ends on interval 1,
    // which shows 7. A move blocked at an end reads nothing back, and the typed 7 stays shown. The
    // end is the lower of NGroups and the stored count: 2 of 3, or 3 of 6.
    const std::vector<Case> cases = {
        {"next stores the shown interval", 3, {{"7", "NextBtn"}}, {7, 1.5, 2.5}, "2", "1.5"},
        {"first at interval 1 does nothing", 3, {{"7", "FirstBtn"}}, {0.5, 1.5, 2.5}, "1", "7"},
        {"previous at interval 1 does nothing", 3, {{"7", "PreviousBtn"}}, {0.5, 1.5, 2.5}, "1", "7"},
        {"next at the last does nothing",
         3,
         {{nullptr, "LastBtn"}, {"7", "NextBtn"}},
         {0.5, 1.5, 2.5},
         "3",
         "7"},
        {"last, previous, first",
         3,
         {{"7", "LastBtn"}, {"8", "PreviousBtn"}, {"9", "FirstBtn"}},
         {7, 9, 8},
         "1",
         "7"},
        {"the count bounds the moves",
         2,
         {{nullptr, "LastBtn"}, {"7", "NextBtn"}},
         {0.5, 1.5, 2.5},
         "2",
         "7"},
        {"no move beyond the stored intervals",
         6,
         {{nullptr, "LastBtn"}, {"7", "NextBtn"}},
         {0.5, 1.5, 2.5},
         "3",
         "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SinkModel model;
        model.SinkList = {TestSink({TestInterval(0, 2, 0), TestInterval(2, 5, 1), TestInterval(5, 9, 2)})};
        model.SinkList[0].NGroups = c.Counted;
        const auto form = Open(model);
        for (const Step& step : c.Steps) {
            if (step.Velocity != nullptr) form->DarcyVelE->setText(step.Velocity);
            ClickButton(*form, step.Button);
        }
        std::vector<double> velocities;
        for (const SSinkGroup& g : form->SinkList[0].Groups) velocities.push_back(g.Velocity);
        EXPECT_EQ(velocities, c.Velocities);
        EXPECT_EQ(form->GroupE->text(), c.Number);
        EXPECT_EQ(form->DarcyVelE->text(), c.Shown);
    }
}

TEST_F(PassiveSinkFormTest, NextStartsAnIntervalAtTopDepthZeroBelowTheOneAbove) {
    SinkModel model;
    // The tops are 0, 0 and 7. A top of 0 on arrival shows the bottom of the interval above, so
    // interval 2 shows 2. A top of 7 stays. Typing 0 into interval 3 and clicking Next at the end
    // fills in 5 without moving. OK stores 2 and 5.
    model.SinkList = {TestSink({TestInterval(0, 2, 0), TestInterval(0, 5, 1), TestInterval(7, 9, 2)})};
    const SinkModel after = Run(model, [](TPassiveSinkForm& form) {
        ClickButton(form, "NextBtn");
        EXPECT_EQ(form.TopDepthE->text(), "2") << "top 0 shows the bottom of interval 1";
        ClickButton(form, "NextBtn");
        EXPECT_EQ(form.TopDepthE->text(), "7") << "a top other than 0 stays";
        form.TopDepthE->setText("0");
        ClickButton(form, "NextBtn");  // at the last interval: no move, but the top is filled
        EXPECT_EQ(form.TopDepthE->text(), "5");
        ClickButton(form, "OKBtn");
    });
    EXPECT_EQ(after.SinkList[0].Groups[1].MinDepth, 2.0);
    EXPECT_EQ(after.SinkList[0].Groups[2].MinDepth, 5.0);
}

TEST_F(PassiveSinkFormTest, SwitchesDecideWhatIsShownAndStored) {
    // With inflow No the rate of inflow is neither shown nor stored, but its unit is.
    SinkModel off;
    off.InFlow = false;
    off.PhaseChange = false;
    // With both switches off, the typed rate and phase are dropped, keeping 0.125 and 0.75. The
    // inflow unit is still stored as ft/s.
    SinkModel after = Run(off, [](TPassiveSinkForm& form) {
        form.RInflowE->setText("9");
        form.RInflowC->SetText("ft/s");
        form.PhaseParmE->setText("9");
        ClickButton(form, "OKBtn");
    });
    EXPECT_FALSE(after.InFlow);
    EXPECT_FALSE(after.PhaseChange);
    EXPECT_EQ(after.SinkList[0].Groups[0].InRate, 0.125);
    EXPECT_EQ(after.SinkList[0].Groups[0].uInRate, "ft/s");
    EXPECT_EQ(after.SinkList[0].Groups[0].Phase, 0.75);

    // Switched on after a move, the fields show the shown interval's own values, not those shown before.
    after = Run(off, [](TPassiveSinkForm& form) {
        // After moving to interval 2 (k = 1), switching on shows that interval's phase 1.75 and
        // inflow 1.125. Only the typed phase of 4 changes on OK.
        ClickButton(form, "NextBtn");
        form.PhaseChangeGroup->Item(1)->click();
        form.InflowRateGroup->Item(1)->click();
        EXPECT_FALSE(form.PhaseParmE->isHidden());
        EXPECT_FALSE(form.PhaseParmL->isHidden());
        EXPECT_FALSE(form.RInflowE->isHidden());
        EXPECT_FALSE(form.RInflowL->isHidden());
        EXPECT_EQ(form.PhaseParmE->text(), "1.75");
        EXPECT_EQ(form.RInflowE->text(), "1.125");
        form.PhaseParmE->setText("4");
        ClickButton(form, "OKBtn");
    });
    EXPECT_TRUE(after.PhaseChange);
    EXPECT_TRUE(after.InFlow);
    EXPECT_EQ(after.SinkList[0].Groups[1].Phase, 4.0);
    EXPECT_EQ(after.SinkList[0].Groups[1].InRate, 1.125);

    // Switched off, the fields hide and keep their values out of the intervals.
    const SinkModel on;
    // The 9 typed into the phase and both switches turned off leave every stored interval as it
    // was.
    after = Run(on, [](TPassiveSinkForm& form) {
        form.PhaseParmE->setText("9");
        form.PhaseChangeGroup->Item(0)->click();
        form.InflowRateGroup->Item(0)->click();
        EXPECT_TRUE(form.PhaseParmE->isHidden());
        EXPECT_TRUE(form.RInflowC->isHidden());
        ClickButton(form, "OKBtn");
    });
    EXPECT_FALSE(after.PhaseChange);
    EXPECT_FALSE(after.InFlow);
    EXPECT_EQ(after.SinkList, on.SinkList);
}

TEST_F(PassiveSinkFormTest, LandfillSizeIsTakenOnlyFromItsSheet) {
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "sheet shown" : "fixed-outflow bottom: sheet hidden");
        SinkModel model;
        model.LandfillShown = shown;
        const SinkModel after = Run(model, [](TPassiveSinkForm& form) {
            form.LandfillWidth->setText("80");
            form.uLWidth->SetText("ft");
            form.LandfillLength->setText("120");
            form.uLLength->SetText("yd");
            ClickButton(form, "OKBtn");
        });
        SinkModel expected = model;
        if (shown) {
            expected.Width = 80.0;
            expected.uWidth = "ft";
            expected.Length = 120.0;
            expected.uLength = "yd";
        }
        ExpectModel(after, expected);
    }
}

TEST_F(PassiveSinkFormTest, TimePeriodNavigationShowsEachPeriodsSink) {
    SinkModel model;
    model.VariableProperties = true;
    model.NumPeriods = 3;
    model.SinkList.push_back(TestSink({TestInterval(0, 1, 4), TestInterval(1, 3, 5), TestInterval(3, 6, 6)}));
    const SinkModel after = Run(model, [this](TPassiveSinkForm& form) {
        EXPECT_FALSE(form.VariableGroup->isHidden());
        ClickButton(form, "TimePrev");  // at period 1: nothing
        EXPECT_EQ(form.SinkE->text(), "1");

        // Velocity 7 is typed into interval 2 of period 1. TimeNext reads it back, then shows
        // interval 1 of period 2, whose k = 4 gives 4.5.
        ClickButton(form, "NextBtn");
        form.DarcyVelE->setText("7");
        ClickButton(form, "TimeNext");  // stores interval 2, shows interval 1 of period 2
        EXPECT_EQ(form.SinkE->text(), "2");
        EXPECT_EQ(form.nIntervalsE->text(), "3");
        EXPECT_EQ(form.GroupE->text(), "1");
        EXPECT_EQ(form.DarcyVelE->text(), "4.5");
        ClickButton(form, "LastBtn");
        EXPECT_EQ(form.GroupE->text(), "3");

        // Period 1 has two intervals. Returning to it shows interval 1.
        ClickButton(form, "TimeFirst");
        EXPECT_EQ(form.nIntervalsE->text(), "2");
        EXPECT_EQ(form.GroupE->text(), "1");
        // The view moves to interval 2 in period 1, then interval 2 in period 2. TimePrev still
        // lands on interval 1 of period 1.
        ClickButton(form, "NextBtn");
        ClickButton(form, "TimeNext");
        ClickButton(form, "NextBtn");
        ClickButton(form, "TimePrev");
        EXPECT_EQ(form.GroupE->text(), "1") << "previous goes to interval 1";

        // Period 3 has no sink: no intervals to show or move over.
        ClickButton(form, "NextBtn");
        // Period 3 has no sink: the count is 0, the interval tab hides, the number stays 1, and
        // Next cannot move.
        ClickButton(form, "TimeLast");
        EXPECT_EQ(form.SinkE->text(), "3");
        EXPECT_EQ(form.nIntervalsE->text(), "0");
        EXPECT_EQ(form.GroupE->text(), "1");
        EXPECT_FALSE(TabShown(form, form.IntervalTab));
        ClickButton(form, "NextBtn");
        EXPECT_EQ(form.GroupE->text(), "1");

        // A number of intervals for period 3 makes its sink.
        form.nIntervalsE->setText("1");
        // Typing a count of 1 for period 3 appends its sink with one default interval, whose
        // velocity is 1.
        ASSERT_EQ(form.SinkList.size(), 3u);
        EXPECT_TRUE(TabShown(form, form.IntervalTab));
        EXPECT_EQ(form.DarcyVelE->text(), "1");

        // Last keeps the shown interval only where the period has it: period 3 has one.
        ClickButton(form, "TimeFirst");
        // The view is on interval 2 of period 1. Period 3 holds only one interval, so TimeLast
        // shows interval 1.
        ClickButton(form, "NextBtn");
        ClickButton(form, "TimeLast");
        EXPECT_EQ(form.GroupE->text(), "1");
        ClickButton(form, "OKBtn");
    });
    // OK keeps the 7 typed into period 1 and leaves period 2's sink as it was. It stores period
    // 3's new sink as NewSink with one default interval.
    ASSERT_EQ(after.SinkList.size(), 3u);
    EXPECT_EQ(after.SinkList[0].Groups[1].Velocity, 7.0);
    EXPECT_EQ(after.SinkList[1], model.SinkList[1]);
    SSink third = NewSink(Prefs);
    third.NGroups = 1;
    third.Groups = {FirstSinkInterval("day")};
    EXPECT_EQ(after.SinkList[2], third);
}

TEST_F(PassiveSinkFormTest, TimePeriodLastKeepsTheShownInterval) {
    SinkModel model;
    model.VariableProperties = true;
    model.NumPeriods = 2;
    model.SinkList.push_back(TestSink({TestInterval(0, 1, 4), TestInterval(1, 3, 5), TestInterval(3, 6, 6)}));
    const auto form = Open(model);
    // From interval 2 of period 1, TimeLast keeps interval 2 because period 2 has it. It shows
    // that interval's velocity of 5.5 (k = 5).
    ClickButton(*form, "NextBtn");
    ClickButton(*form, "TimeLast");
    EXPECT_EQ(form->SinkE->text(), "2");
    EXPECT_EQ(form->GroupE->text(), "2");
    EXPECT_EQ(form->DarcyVelE->text(), "5.5");
    // From interval 3 of period 2 to period 1, which has two: First goes to interval 1 anyway.
    ClickButton(*form, "LastBtn");
    // Coming from interval 3 of period 2, TimeFirst shows interval 1 of period 1 (0.5), not the
    // nearest interval that exists.
    ClickButton(*form, "TimeFirst");
    EXPECT_EQ(form->GroupE->text(), "1");
    EXPECT_EQ(form->DarcyVelE->text(), "0.5");
}

}  // namespace
}  // namespace quellix

// The time-varying properties dialog driven as the model window's command uses it.
#include "modelwindow/dialogs/forms/TimeVaryingPropertiesForm.h"

#include "controls/forms/CountEdit.h"
#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/ListNavigator.h"
#include "controls/forms/RadioGroup.h"
#include "controls/forms/UnitCombo.h"
#include "modelwindow/dialogs/TimeVaryingPropertiesRules.h"
#include "tests/support/ScriptedInteraction.h"

#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace quellix {
namespace {

// The units chosen here differ from every unit stored by Period and Interval, so a control that
// shows one of them is showing a new default rather than stored data; a new first period, for
// example, shows its concentration in "µg/L".
SPref Prefs() {
    SPref prefs;
    prefs.DefaultTime = "day";
    prefs.DefaultDepth = "ft";
    prefs.DefaultConc = "µg/L";
    prefs.DefaultDryDensityUnits = "kg/m3";
    return prefs;
}

// A period whose every field differs from the others and from the defaults; `tag` sets them apart.
SVariableGroup Period(double tag, int increments) {
    // Each field gets its own offset from tag, so a value read back into the wrong field changes
    // the result. Period(1, 3), for example, has Conc 1.5, which is what the source sheet shows
    // first. WaterContent and Proportion are the same for every period, so an edit to either one
    // shows up against both periods.
    SVariableGroup p;
    p.EndTime = 10 * tag;
    p.Increments = increments;
    p.Conc = tag + 0.5;
    p.ConcIncr = tag + 0.25;
    p.VelocityIncr = tag + 0.125;
    p.BaseIncr = tag + 0.375;
    p.LeachateIncr = tag + 0.625;
    p.RateConc = tag + 1.5;
    p.Height = tag + 2.5;
    p.Volume = tag + 3.5;
    p.Velocity = tag + 4.5;
    p.Dispersion = tag + 5.5;
    p.BaseVelocity = tag + 6.5;
    p.GRate = tag + 7.5;
    p.Thickness = tag + 8.5;
    p.Density = tag + 9.5;
    p.WaterContent = 0.25;
    p.Proportion = 0.75;
    // None of these units is one of the defaults in Prefs. An empty unit on the shown period is
    // therefore the only way for "none" to appear after OK.
    p.uEndTime = "yr";
    p.uStartTime = "hr";
    p.uConc = "mg/L";
    p.uVelocity = "cm/s";
    p.uRateConc = "g/L/day";
    p.uHeight = "cm";
    p.uVolume = "ft/a";
    p.uDispersion = "mm";
    p.uBaseVelocity = "m/day";
    p.uGRate = "s";
    p.uThickness = "ft";
    p.uDensity = "lb/ft3";
    return p;
}

// Only the depths vary. The other values are fixed so that whole intervals can be compared, and so
// that an interval copy can be matched against the interval it came from.
SSinkGroup Interval(double top, double bottom) {
    SSinkGroup g;
    g.MinDepth = top;
    g.MaxDepth = bottom;
    g.Velocity = 0.5;
    g.InRate = 0.125;
    g.OutRate = 0.25;
    g.Phase = 2.0;
    g.Diffusion = 0.0625;
    g.Porosity = 0.375;
    g.Density = 1.75;
    g.Distribution = 3.5;
    g.HalfLife = 12.5;
    g.uMinDepth = "m";
    g.uMaxDepth = "cm";
    g.uVelocity = "m/a";
    g.uInRate = "cm/day";
    g.uOutRate = "ft/a";
    g.uDiffusion = "m2/s";
    g.uDensity = "g/mL";
    g.uDistribution = "mL/g";
    g.uHalfLife = "hr";
    return g;
}

// TopHalfLife equals tag, so the text of the sink's source half-life tells which sink is shown:
// Sink(4) shows "4". Its intervals run from 0 to tag and from tag to 2 * tag, so interval i has
// bottom (i + 1) * tag. Sink(3), for example, has bottoms 3 and 6. BottomDecay is 0 and
// BottomHalfLife is tag + 0.5, so sink 1 opens with bottom decay No and holds 1.5 for the time it
// is switched on.
SSink Sink(double tag) {
    SSink s;
    s.NGroups = 2;
    s.TopDecay = 1;
    s.TopHalfLife = tag;
    s.BottomDecay = 0;
    s.BottomHalfLife = tag + 0.5;
    s.uTopHalfLife = "day";
    s.uBottomHalfLife = "s";
    s.Groups = {Interval(0.0, tag), Interval(tag, 2 * tag)};
    return s;
}

// What the command hands the dialog: two periods of 3 and 2 increments, so five sinks, every option on.
struct TvInput {
    // The members are public on the form, and the command sets and reads them directly; this
    // struct holds one set of them so that it can be compared after the dialog closes.
    SVariable VariableData;
    std::vector<SSink> SinkList;
    bool PassiveSink = true, InFlow = true, PhaseChange = true;

    TvInput() {
        // Regular 0 is the setting the activation test sees as YesR checked; Regular 1 matches
        // NoR.
        VariableData.Regular = 0;
        VariableData.NGroups = 2;
        VariableData.StartTime = 1.5;
        VariableData.uStartTime = "yr";
        // NIncrements and NSink differ from the real 5 increments and 5 sinks. The equality checks
        // after an unedited OK therefore show that both come back as they went in.
        VariableData.NIncrements = 7;
        VariableData.NSink = 9;
        VariableData.Layers = true;
        VariableData.Decay = true;
        VariableData.Groups = {Period(1, 3), Period(2, 2)};
        // Period 1's three increments take sinks 0 to 2 (tags 1 to 3), and period 2's two
        // increments take sinks 3 and 4 (tags 4 and 5). Sink index = increments of the earlier
        // periods + increment - 1.
        for (int i = 1; i <= 5; ++i) SinkList.push_back(Sink(i));
    }

    // The members are assigned before show(). The tests expect the controls to show this data as
    // soon as the form is shown.
    void CopyInto(TTimeVaryingPropertiesForm& form) const {
        form.VariableData = VariableData;
        form.SinkList = SinkList;
        form.PassiveSink = PassiveSink;
        form.InFlow = InFlow;
        form.PhaseChange = PhaseChange;
    }
};

// SCOPED_TRACE attaches context to every failure below it, so a failing case in a loop names
// itself.
void ExpectMembers(const TTimeVaryingPropertiesForm& form, const TvInput& expected,
                   const std::string& context) {
    SCOPED_TRACE(context);
    EXPECT_EQ(form.VariableData, expected.VariableData);
    EXPECT_EQ(form.SinkList, expected.SinkList);
    EXPECT_EQ(form.PassiveSink, expected.PassiveSink);
    EXPECT_EQ(form.InFlow, expected.InFlow);
    EXPECT_EQ(form.PhaseChange, expected.PhaseChange);
}

// ScriptedTest supplies Script, which holds the expected help calls and message boxes, and
// ClickButton, which presses a button found by its object name.
class TimeVaryingPropertiesFormTest : public ScriptedTest {
  protected:
    // CopyInto must run before show, so that what the form shows on opening comes from this input.
    void Open(TTimeVaryingPropertiesForm& form, const TvInput& input) {
        input.CopyInto(form);
        form.show();
    }
};

TEST_F(TimeVaryingPropertiesFormTest, OkWithoutEditsHandsBackWhatWentIn) {
    struct Case {
        const char* Name;
        std::function<void(TvInput&)> Input;
        // What OK normalises, as the dialog stores what it shows.
        std::function<void(TvInput&)> Normalised;
    };
    // A lambda that changes nothing. It serves as Input when the stock TvInput is used, and as
    // Normalised when OK should hand back exactly what went in.
    const auto none = [](TvInput&) {};
    const std::vector<Case> cases = {
        {"every option on", none, none},
        {"whole periods, layers only, no passive sink",
         [](TvInput& in) {
             in.VariableData.Regular = 1;
             in.VariableData.Decay = false;
             in.PassiveSink = false;
             in.PhaseChange = false;
             in.InFlow = false;
         },
         none},
        {"no option: no sink is read",
         [](TvInput& in) {
             in.VariableData.Layers = false;
             in.VariableData.Decay = false;
             in.PassiveSink = false;
             in.PhaseChange = false;
             in.InFlow = false;
             in.SinkList[0].NGroups = 7;  // would be read back as shown if the sink were read
         },
         none},
        {"more periods counted than held", [](TvInput& in) { in.VariableData.NGroups = 5; }, none},
        {"count above the maximum kept as it came", [](TvInput& in) { in.VariableData.NGroups = 4000; },
         none},
        {"no sinks at all, passive sink only",
         [](TvInput& in) {
             in.VariableData.Layers = false;
             in.VariableData.Decay = false;
             in.SinkList.clear();
         },
         // The shown period's first increment gets its sink.
         [](TvInput& out) { out.SinkList = {NewFirstSink(Prefs())}; }},
        {"a sink counting more intervals than it holds", [](TvInput& in) { in.SinkList[0].NGroups = 3; },
         [](TvInput& out) { out.SinkList[0].Groups.push_back(out.SinkList[0].Groups[1]); }},
        {"empty period units",
         [](TvInput& in) {
             in.VariableData.Groups[0].uConc = "";
             in.VariableData.Groups[0].uGRate = "";
             in.VariableData.Groups[1].uConc = "";  // not shown, so not read
         },
         [](TvInput& out) {
             // Only the shown period is read back, and an empty unit on it returns as "none".
             out.VariableData.Groups[0].uConc = "none";
             out.VariableData.Groups[0].uGRate = "none";
         }},
        {"switches of a passive sink that is off",
         [](TvInput& in) {
             // With layers and passive sink both off, OK clears the phase-change and inflow
             // switches even though they were on.
             in.VariableData.Layers = false;
             in.PassiveSink = false;
         },
         [](TvInput& out) {
             out.PhaseChange = false;
             out.InFlow = false;
         }},
        {"no periods",
         [](TvInput& in) {
             // With no periods and Regular already 1, nothing is normalised. The next case shows
             // that Regular 0 is turned into 1 when there are no periods.
             in.VariableData.NGroups = 0;
             in.VariableData.Regular = 1;
             in.VariableData.Groups.clear();
         },
         none},
        {"no periods: increments within periods is not offered",
         [](TvInput& in) {
             in.VariableData.NGroups = 0;
             in.VariableData.Groups.clear();
         },
         [](TvInput& out) { out.VariableData.Regular = 1; }},
        {"a stored number of increments far out of range",
         [](TvInput& in) { in.VariableData.Groups[0].Increments = INT_MAX; }, none},
        {"end times that a run refuses, the shown one 0",
         [](TvInput& in) {
             // OK accepts these end times without a message, and they return unchanged.
             in.VariableData.Groups[0].EndTime = 0.0;
             in.VariableData.Groups[1].EndTime = -5.0;
         },
         none},
        {"a negative stored number of increments",
         [](TvInput& in) { in.VariableData.Groups[0].Increments = -3; }, none},
    };
    // Each case gets a fresh input and a fresh form, so no case sees another case's edits.
    for (const Case& c : cases) {
        TvInput input;
        c.Input(input);
        TTimeVaryingPropertiesForm form(nullptr, "help.chm", Prefs());
        Open(form, input);
        ClickButton(form, "OKBtn");
        EXPECT_EQ(form.result(), QDialog::Accepted) << c.Name;
        // The expectation starts from the input after the case's own changes, and then applies
        // only what OK is known to normalise.
        TvInput expected = input;
        c.Normalised(expected);
        ExpectMembers(form, expected, c.Name);
    }
}

TEST_F(TimeVaryingPropertiesFormTest, CancelHandsBackNothingAndHelpKeepsTheDialogOpen) {
    const TvInput input;
    TTimeVaryingPropertiesForm form(nullptr, "help.chm", Prefs());
    Open(form, input);
    EXPECT_EQ(form.objectName(), "TimeVaryingPropertiesForm");
    EXPECT_EQ(form.windowTitle(), "Time Varying Properties");
    // Script is told to expect this help call before the button is pressed. Help must leave the
    // dialog open rather than close it.
    Script.ExpectHelp(249);
    ClickButton(form, "HelpBtn");
    EXPECT_TRUE(form.isVisible());

    // The edits reach text on the source, layer and time-varying sheets and three radio switches.
    // After Cancel every member still equals the input, so none of these edits reach the members.
    form.SourceConcE->setText("99");
    form.LayerBottomDepthE->setText("99");
    form.SNoR->click();
    form.NoPassiveSink->click();
    form.NoR->click();
    form.StartTimeE->setText("99");
    ClickButton(form, "CancelBtn");
    EXPECT_EQ(form.result(), QDialog::Rejected);
    ExpectMembers(form, input, "cancelled");
}

TEST_F(TimeVaryingPropertiesFormTest, ActivationShowsTheModelsPeriodSinkAndInterval) {
    TvInput input;
    // With inflow off, the inflow group is shown but its rate field is hidden. The tests below
    // check that difference.
    input.InFlow = false;
    TTimeVaryingPropertiesForm form(nullptr, "help.chm", Prefs());
    Open(form, input);
    EXPECT_EQ(form.PageControl->currentWidget(), form.TimeVaryingDataSheet);
    for (QWidget* sheet :
         {form.TimeVaryingDataSheet, form.SourcePropertiesSheet, form.IntervalDataSheet, form.LayerDataSheet})
        EXPECT_TRUE(form.TabShown(sheet)) << sheet->objectName().toStdString();
    EXPECT_EQ(form.nTimePeriodE->text(), "2");
    EXPECT_EQ(form.TimePeriodE->text(), "1");
    EXPECT_EQ(form.IncrementE->text(), "1");
    EXPECT_EQ(form.DepthIntervalE->text(), "1");
    EXPECT_TRUE(form.YesR->isChecked());
    EXPECT_FALSE(form.IncrementNavigator->isHidden());
    EXPECT_FALSE(form.SourceConcIncE->isHidden());
    EXPECT_EQ(form.StartTimeE->text(), "1.5");
    EXPECT_EQ(form.StartTimeC->Text(), "yr");
    // Values of period 1 and of sink 0 / interval 0: Conc 1.5, Sink(1)'s source half-life 1, and
    // Interval(0, 1)'s bottom 1 in "cm".
    EXPECT_EQ(form.SourceConcE->text(), "1.5");
    EXPECT_EQ(form.ConvRHalfLifeC->Text(), "s");
    EXPECT_EQ(form.nIncrementE->text(), "3");
    EXPECT_EQ(form.NumIntervalsE->text(), "2");
    EXPECT_EQ(form.NumIntervals, 2);
    EXPECT_TRUE(form.SYesR->isChecked());
    EXPECT_FALSE(form.SHalfLifeE->isHidden());
    EXPECT_EQ(form.SHalfLifeE->text(), "1");
    EXPECT_TRUE(form.BNoR->isChecked());
    EXPECT_TRUE(form.BHalfLifeE->isHidden());
    EXPECT_EQ(form.LayerBottomDepthE->text(), "1");
    EXPECT_EQ(form.LayerBottomDepthC->Text(), "cm");
    EXPECT_FALSE(form.PhaseE->isHidden());
    EXPECT_TRUE(form.InflowRateE->isHidden()) << "inflow No";
    EXPECT_FALSE(form.InflowGroup->isHidden());
    EXPECT_FALSE(form.DiffusionCoefE->isHidden());
    EXPECT_FALSE(form.LayerHalfLifeE->isHidden());
    EXPECT_FALSE(form.SinkFactorL->isHidden()) << "what the sink's velocity and rates are";

    // Decay No takes the decay controls away, passive sink No the sink's own.
    form.DecayNoR->click();
    EXPECT_TRUE(form.SourceDecayGroup->isHidden());
    EXPECT_TRUE(form.SHalfLifeE->isHidden());
    EXPECT_TRUE(form.LayerHalfLifeE->isHidden());
    form.NoPassiveSink->click();
    EXPECT_TRUE(form.InflowGroup->isHidden());
    EXPECT_TRUE(form.DarcyVelocityE->isHidden());
    EXPECT_TRUE(form.SinkFactorL->isHidden());
    EXPECT_TRUE(form.PhaseE->isHidden());
    // Passive sink is already off here, so switching layers off leaves no reason to show the
    // interval and layer sheets.
    form.LayerNoR->click();
    EXPECT_FALSE(form.TabShown(form.IntervalDataSheet));
    EXPECT_FALSE(form.TabShown(form.LayerDataSheet));
    form.NoR->click();
    EXPECT_TRUE(form.IncrementNavigator->isHidden());
    EXPECT_TRUE(form.IncrementL->isHidden());
    EXPECT_TRUE(form.VolColIncE->isHidden());
}

TEST_F(TimeVaryingPropertiesFormTest, TypingTheFirstPeriodsBringsUpTheirDefaults) {
    TvInput input;
    // Default SVariable with no sinks: the dialog opens with zero periods. Everything that belongs
    // to a period is hidden, and NoR is selected.
    input.VariableData = SVariable{};
    input.SinkList.clear();
    input.PassiveSink = false;
    TTimeVaryingPropertiesForm form(nullptr, "help.chm", Prefs());
    Open(form, input);
    EXPECT_EQ(form.nTimePeriodE->text(), "0");
    for (QWidget* hidden : std::initializer_list<QWidget*>{form.StartTimeE, form.StartTimeL, form.IncrementGB,
                                                           form.VariableLayerGB, form.VariableDecayGB,
                                                           form.PassiveSinkGroup, form.PhaseChangeGroup})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_FALSE(form.Label16->isHidden());
    EXPECT_FALSE(form.TabShown(form.SourcePropertiesSheet));
    EXPECT_FALSE(form.TabShown(form.IntervalDataSheet));

    // Typing the same 0 must not create or drop periods.
    form.nTimePeriodE->setText("0");
    EXPECT_TRUE(form.VariableData.Groups.empty()) << "0 periods changes nothing";

    // Two periods are created with one sink each, so the sink list has two entries. The source
    // sheet switches to the new first period at once, without a navigator click.
    form.nTimePeriodE->setText("2");
    EXPECT_FALSE(form.StartTimeE->isHidden());
    EXPECT_FALSE(form.PassiveSinkGroup->isHidden());
    EXPECT_TRUE(form.TabShown(form.SourcePropertiesSheet));
    EXPECT_FALSE(form.TabShown(form.IntervalDataSheet)) << "no option is on yet";
    ASSERT_EQ(form.VariableData.Groups.size(), 2u);
    EXPECT_EQ(form.SinkList.size(), 2u);
    EXPECT_EQ(form.SourceConcE->text(), "1") << "the source sheet shows the new first period";
    EXPECT_EQ(form.SourceConcC->Text(), "µg/L");

    // Passive sink Yes offers the sink of the first increment: the first-sink defaults.
    form.YesPassiveSink->click();
    EXPECT_TRUE(form.TabShown(form.IntervalDataSheet));
    EXPECT_EQ(form.NumIntervalsE->text(), "1");
    EXPECT_EQ(form.DarcyVelocityE->text(), "1");
    EXPECT_EQ(form.LayerTopDepthC->Text(), "ft");

    ClickButton(form, "OKBtn");
    const SPref prefs = Prefs();
    EXPECT_EQ(form.VariableData.NGroups, 2);
    // Both new periods equal NewFirstPeriod, and each sink equals NewFirstSink, both built from
    // the same preferences. So each added period starts from the first-period defaults.
    EXPECT_EQ(form.VariableData.Groups[0], NewFirstPeriod(prefs)) << "OK stores the defaults shown";
    EXPECT_EQ(form.VariableData.Groups[1], NewFirstPeriod(prefs));
    EXPECT_EQ(form.SinkList, (std::vector<SSink>{NewFirstSink(prefs), NewFirstSink(prefs)}));
    EXPECT_TRUE(form.PassiveSink);
    EXPECT_EQ(form.VariableData.Regular, 1) << "NoR stays selected";
}

TEST_F(TimeVaryingPropertiesFormTest, ALowerPeriodCountKeepsTheCutPeriods) {
    const TvInput input;
    TTimeVaryingPropertiesForm form(nullptr, "help.chm", Prefs());
    Open(form, input);
    // The edit is made before the count changes. It must be stored in period 1 when the count is
    // typed, or it would be lost when the form refreshes.
    form.SourceConcE->setText("42");
    form.nTimePeriodE->setText("1");
    ClickButton(form, "NextBtn");
    EXPECT_EQ(form.CurrentPeriod, 0) << "only one period is in use";
    // Growing from 2 to 4 periods adds two periods, each a copy of the last period with 1
    // increment. Each adds one sink: 5 + 2 = 7.
    form.nTimePeriodE->setText("4");
    EXPECT_EQ(form.VariableData.Groups.size(), 4u);
    EXPECT_EQ(form.SinkList.size(), 7u) << "one sink for each added period";
    // Lowering the count sets NGroups to 1 on OK, but leaves all four stored periods in place.
    form.nTimePeriodE->setText("1");
    ClickButton(form, "OKBtn");
    EXPECT_EQ(form.VariableData.NGroups, 1);
    ASSERT_EQ(form.VariableData.Groups.size(), 4u);
    EXPECT_EQ(form.VariableData.Groups[0].Conc, 42.0);
    EXPECT_EQ(form.VariableData.Groups[1], input.VariableData.Groups[1]);
    EXPECT_EQ(form.VariableData.Groups[3].Conc, input.VariableData.Groups[1].Conc) << "copies of the last";
    EXPECT_EQ(form.VariableData.Groups[3].Increments, 1);

    TTimeVaryingPropertiesForm tooMany(nullptr, "help.chm", Prefs());
    Open(tooMany, input);
    // The text is kept, but no periods are added, and OK shows the warning scripted below and does
    // not accept. Script.Verify fails if that message was not shown.
    tooMany.nTimePeriodE->setText("401");
    EXPECT_EQ(tooMany.nTimePeriodE->text(), "401") << "kept as typed";
    EXPECT_EQ(tooMany.VariableData.Groups.size(), 2u);
    Script.ExpectMessage("Warning", "The number of time periods cannot be more than 400.", MessageAnswer::Ok);
    ClickButton(tooMany, "OKBtn");
    Script.Verify();
    EXPECT_NE(tooMany.result(), QDialog::Accepted) << "OK refuses it";
    EXPECT_EQ(tooMany.VariableData.Groups.size(), 2u);
}

// The three navigators: where each button leads and which sink is shown there.
TEST_F(TimeVaryingPropertiesFormTest, NavigatorsMoveOverPeriodsIncrementsAndIntervals) {
    // Button is an object name. The rest is where the form must be after the click: Period and
    // Interval are 0-based, Increment is 1-based, and Sink is an index into SinkList.
    struct Step {
        const char* Button;
        int Period, Increment, Sink, Interval;
    };
    const std::vector<Step> steps = {
        {"PreviousBtn", 0, 1, 0, 0},        // nothing before the first period
        {"NextIncrementBtn", 0, 2, 1, 0},   //
        {"LastIncrementBtn", 0, 3, 2, 0},   //
        {"NextIncrementBtn", 0, 3, 2, 0},   // period 1 has 3 increments
        {"DepthNextButton", 0, 3, 2, 1},    //
        {"DepthNextButton", 0, 3, 2, 1},    // 2 intervals
        {"FirstIncrementBtn", 0, 1, 0, 0},  //
        {"NextBtn", 1, 1, 3, 0},            // period 2 starts after period 1's 3 sinks
        {"LastIncrementBtn", 1, 2, 4, 0},   //
        {"PrevIncrementBtn", 1, 1, 3, 0},   //
        {"NextBtn", 1, 1, 3, 0},            // nothing after the last period
        {"FirstBtn", 0, 1, 0, 0},           //
        {"LastBtn", 1, 1, 3, 0},            //
        {"DepthLastButton", 1, 1, 3, 1},    //
        {"DepthFistButton", 1, 1, 3, 0},    //
    };
    const TvInput input;
    TTimeVaryingPropertiesForm form(nullptr, "help.chm", Prefs());
    Open(form, input);
    // After each click the shown text must match the position. The period and interval are shown
    // 1-based, and the increment is shown as stored. The sink is identified by its source
    // half-life.
    for (const Step& s : steps) {
        ClickButton(form, s.Button);
        SCOPED_TRACE(s.Button);
        EXPECT_EQ(form.CurrentPeriod, s.Period);
        EXPECT_EQ(form.CurrentIncrement, s.Increment);
        EXPECT_EQ(form.CurrentSink, s.Sink);
        EXPECT_EQ(form.CurrentInterval, s.Interval);
        EXPECT_EQ(form.TimePeriodE->text(), QString::number(s.Period + 1));
        EXPECT_EQ(form.IncrementE->text(), QString::number(s.Increment));
        EXPECT_EQ(form.DepthIntervalE->text(), QString::number(s.Interval + 1));
        EXPECT_EQ(form.SHalfLifeE->text(), QString::number(s.Sink + 1)) << "the sink's source half-life";
        // The shown bottom depth is (interval + 1) * tag with tag = sink + 1. Sink 3, interval 1,
        // for example, gives 2 * 4 = 8.
        const double bottom = (s.Interval + 1) * (s.Sink + 1);
        EXPECT_EQ(form.LayerBottomDepthE->Value(), bottom);
    }
    // Checked without OK: navigation alone leaves every sink as it was.
    EXPECT_EQ(form.SinkList, input.SinkList) << "moving alone changes nothing";
}

TEST_F(TimeVaryingPropertiesFormTest, EveryMoveReadsTheShownEntryBack) {
    const TvInput input;
    TTimeVaryingPropertiesForm form(nullptr, "help.chm", Prefs());
    Open(form, input);
    // These edits go to period 1, to sink 0 and to sink 0's interval 0. Each following move must
    // store them before it shows the next entry.
    form.SourceConcE->setText("11");
    form.SHalfLifeE->setText("21");
    form.LayerTopDepthE->setText("0.5");
    ClickButton(form, "DepthNextButton");
    // After the depth move this edit goes to sink 0's interval 1. After the increment move, sink 1
    // gets the bottom decay. After the period move, period 2 gets the water content.
    form.PhaseE->setText("7");
    ClickButton(form, "NextIncrementBtn");
    form.BYesR->click();
    form.BHalfLifeE->setText("8");
    ClickButton(form, "NextBtn");
    form.WaterContE->setText("0.5");
    ClickButton(form, "OKBtn");

    TvInput expected = input;
    expected.VariableData.Groups[0].Conc = 11;
    expected.VariableData.Groups[1].WaterContent = 0.5;
    expected.SinkList[0].TopHalfLife = 21;
    expected.SinkList[0].Groups[0].MinDepth = 0.5;
    expected.SinkList[0].Groups[1].Phase = 7;
    expected.SinkList[1].BottomDecay = 1;
    expected.SinkList[1].BottomHalfLife = 8;
    ExpectMembers(form, expected, "edits on every list");
}

TEST_F(TimeVaryingPropertiesFormTest, IntervalCountsOnlyAddIntervals) {
    TvInput input;
    TTimeVaryingPropertiesForm form(nullptr, "help.chm", Prefs());
    Open(form, input);
    form.PageControl->setCurrentWidget(form.LayerDataSheet);
    // The bottom depth of interval 0 is typed first. It must still be there after the interval
    // count changes, which shows the shown interval is read back before the list grows.
    form.LayerBottomDepthE->setText("4");
    // "12" passes through "1": nothing is cut, and the shown interval is kept first.
    form.NumIntervalsE->setText("1");
    // Two intervals become three. The new third interval copies Sink(1)'s interval 1 (depths 1 to
    // 2).
    form.NumIntervalsE->setText("3");
    EXPECT_EQ(form.NumIntervals, 3);
    ASSERT_EQ(form.SinkList[0].Groups.size(), 3u);
    EXPECT_EQ(form.SinkList[0].Groups[0].MaxDepth, 4.0);
    EXPECT_EQ(form.SinkList[0].Groups[2], input.SinkList[0].Groups[1]) << "a copy of the interval before";

    // A new interval without a top depth starts at the bottom of the one above it.
    ClickButton(form, "DepthLastButton");
    // Interval 2 is the last one, so the next click stays on it but still reads it back. A top
    // depth of 0 then takes the bottom of interval 1, which is 2.
    form.LayerTopDepthE->setText("0");
    ClickButton(form, "DepthNextButton");
    EXPECT_EQ(form.LayerTopDepthE->text(), "2");

    // A count of 0 sets NGroups to 0 on OK, but leaves the three stored intervals in the list.
    form.NumIntervalsE->setText("0");
    ClickButton(form, "OKBtn");
    EXPECT_EQ(form.SinkList[0].NGroups, 0);
    EXPECT_EQ(form.SinkList[0].Groups.size(), 3u) << "intervals are never removed";
}

TEST_F(TimeVaryingPropertiesFormTest, APeriodWhoseSinkHasNoIntervalsLeavesIntervalData) {
    TvInput input;
    // Sink 3 is period 2's first sink. With no intervals there is nothing to show on the layer
    // sheet.
    input.SinkList[3].NGroups = 0;
    TTimeVaryingPropertiesForm form(nullptr, "help.chm", Prefs());
    Open(form, input);
    form.PageControl->setCurrentWidget(form.LayerDataSheet);
    // Moving onto that sink while the layer sheet is current leaves the interval sheet current and
    // hides the layer sheet. Typing an interval count shows the layer sheet again.
    ClickButton(form, "NextBtn");
    EXPECT_EQ(form.CurrentSink, 3);
    EXPECT_EQ(form.PageControl->currentWidget(), form.IntervalDataSheet);
    EXPECT_FALSE(form.TabShown(form.LayerDataSheet));
    form.NumIntervalsE->setText("1");
    EXPECT_TRUE(form.TabShown(form.LayerDataSheet));
}

TEST_F(TimeVaryingPropertiesFormTest, SinksOutOfTheListAreAppendedOnlyWithinReach) {
    TvInput input;
    // Only sinks 0 to 2 exist, and sink 2 is Sink(9). Period 2 needs sinks 3 and 4.
    input.SinkList.resize(3);  // period 2's sinks 3 and 4 are missing
    input.SinkList[2] = Sink(9);
    TTimeVaryingPropertiesForm form(nullptr, "help.chm", Prefs());
    Open(form, input);
    ClickButton(form, "NextBtn");
    // Showing sink 4 appends sinks 3 and 4, each a copy of the last sink held, Sink(9).
    ClickButton(form, "LastIncrementBtn");
    EXPECT_EQ(form.CurrentSink, 4);
    ASSERT_EQ(form.SinkList.size(), 5u);
    EXPECT_EQ(form.SinkList[3], Sink(9));
    EXPECT_EQ(form.SinkList[4], Sink(9));

    // A period after one with an absurd stored number of increments names no sink: nothing is appended.
    TvInput absurd;
    // With INT_MAX increments in period 1, period 2's sink index lies beyond anything the dialog
    // adds. The list is neither grown nor changed, before OK or after it.
    absurd.VariableData.Groups[0].Increments = INT_MAX;
    TTimeVaryingPropertiesForm far(nullptr, "help.chm", Prefs());
    Open(far, absurd);
    ClickButton(far, "NextBtn");
    ClickButton(far, "LastIncrementBtn");
    EXPECT_EQ(far.SinkList.size(), absurd.SinkList.size());
    ClickButton(far, "OKBtn");
    EXPECT_EQ(far.SinkList, absurd.SinkList);
}

// The sinks' source half-lives, which tell the sinks of TvInput apart (Sink(n) has n).
std::vector<double> SinkTags(const std::vector<SSink>& sinks) {
    // Collects each sink's source half-life, which is its tag for sinks built by Sink.
    std::vector<double> tags;
    for (const SSink& sink : sinks) tags.push_back(sink.TopHalfLife);
    return tags;
}

TEST_F(TimeVaryingPropertiesFormTest, APeriodsSinksFollowItsNumberOfIncrements) {
    // Period 1 holds sinks 1 to 3, period 2 sinks 4 and 5; period 1 is lowered to one increment.
    const TvInput input;
    // Period 1 is lowered to one increment. Its extra sinks (tags 2 and 3) are no longer shown,
    // and period 2 starts at sink index 1 with tag 4.
    TTimeVaryingPropertiesForm lowered(nullptr, "help.chm", Prefs());
    Open(lowered, input);
    lowered.nIncrementE->setText("1");
    ClickButton(lowered, "NextBtn");
    EXPECT_EQ(lowered.CurrentSink, 1);
    EXPECT_EQ(lowered.SHalfLifeE->text(), "4") << "period 2 shows its own first sink";
    ClickButton(lowered, "LastIncrementBtn");
    EXPECT_EQ(lowered.SHalfLifeE->text(), "5") << "and its own second sink";
    // OK drops the sinks that period 1 no longer uses, so the list becomes tags 1, 4 and 5.
    ClickButton(lowered, "OKBtn");
    EXPECT_EQ(SinkTags(lowered.SinkList), (std::vector<double>{1, 4, 5}));
    EXPECT_EQ(lowered.VariableData.Groups[0].Increments, 1);

    // Raised back to 3: increments 2 and 3 get copies of period 1's last sink as soon as they are shown.
    TvInput back = input;
    back.VariableData = lowered.VariableData;
    back.SinkList = lowered.SinkList;
    TTimeVaryingPropertiesForm raised(nullptr, "help.chm", Prefs());
    Open(raised, back);
    // Raising period 1 to 3 increments gives its new increments copies of sink 0 (tag 1). These
    // are inserted before period 2's sinks, so period 2 moves to index 3.
    raised.nIncrementE->setText("3");
    ClickButton(raised, "NextIncrementBtn");
    EXPECT_EQ(raised.CurrentSink, 1);
    EXPECT_EQ(raised.SHalfLifeE->text(), "1");
    raised.SHalfLifeE->setText("1.25");
    ClickButton(raised, "NextBtn");
    EXPECT_EQ(raised.CurrentSink, 3);
    EXPECT_EQ(raised.SHalfLifeE->text(), "4");
    ClickButton(raised, "OKBtn");
    // Only the shown increment 2 was edited. Increment 3 stays an exact copy of the original
    // Sink(1).
    EXPECT_EQ(SinkTags(raised.SinkList), (std::vector<double>{1, 1.25, 1, 4, 5}));
    EXPECT_EQ(raised.SinkList[2], input.SinkList[0]);
}

// A number of increments is taken as typed, beyond the 400 of a period the dialog once refused: the
// period's sinks follow it and the next period keeps its own. One far beyond what a run takes, and a
// negative one, are handed back as typed too (the run names them), the sinks within the dialog's bound.
TEST_F(TimeVaryingPropertiesFormTest, ANumberOfIncrementsIsTakenAsTyped) {
    const TvInput input;
    TTimeVaryingPropertiesForm form(nullptr, "help.chm", Prefs());
    Open(form, input);
    // With 2000 increments, the last one is sink 1999, a copy of period 1's last sink (tag 3).
    // Period 2 then begins at sink 2000 with tag 4, and the list holds 2000 + 2 = 2002 sinks.
    form.nIncrementE->setText("2000");
    ClickButton(form, "LastIncrementBtn");
    EXPECT_EQ(form.CurrentSink, 1999);
    EXPECT_EQ(form.IncrementE->text(), "2000");
    EXPECT_EQ(form.SHalfLifeE->text(), "3") << "a copy of the period's last sink";
    ClickButton(form, "NextBtn");
    EXPECT_EQ(form.CurrentSink, 2000);
    EXPECT_EQ(form.SHalfLifeE->text(), "4") << "period 2 shows its own first sink";
    ClickButton(form, "OKBtn");
    // Script.Verify passes only if no message box was shown, so OK accepts this count without a
    // warning.
    Script.Verify();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.VariableData.Groups[0].Increments, 2000);
    ASSERT_EQ(form.SinkList.size(), 2002u);
    EXPECT_EQ(SinkTags({form.SinkList.end() - 3, form.SinkList.end()}), (std::vector<double>{3, 4, 5}));

    // A very large count and a negative one are both accepted and stored as typed. The sink list
    // still stays within kMaxSinkCount.
    for (const int typed : {2000000000, -3}) {
        SCOPED_TRACE(typed);
        TTimeVaryingPropertiesForm far(nullptr, "help.chm", Prefs());
        Open(far, input);
        far.nIncrementE->setText(QString::number(typed));
        ClickButton(far, "LastIncrementBtn");
        ClickButton(far, "OKBtn");
        Script.Verify();
        EXPECT_EQ(far.result(), QDialog::Accepted);
        EXPECT_EQ(far.VariableData.Groups[0].Increments, typed);
        EXPECT_LE(far.SinkList.size(), static_cast<std::size_t>(kMaxSinkCount));
    }
}

TEST_F(TimeVaryingPropertiesFormTest, SwitchingTheOptionsOffAndOnKeepsTheSink) {
    const TvInput input;
    TTimeVaryingPropertiesForm form(nullptr, "help.chm", Prefs());
    Open(form, input);
    ClickButton(form, "NextBtn");
    // The edit goes to sink 3, interval 0 (period 2's first sink). The options are then switched
    // off, which hides the interval sheet.
    form.LayerBottomDepthE->setText("6");
    form.LayerNoR->click();
    form.DecayNoR->click();
    form.NoPassiveSink->click();
    EXPECT_FALSE(form.TabShown(form.IntervalDataSheet));
    // Moving away and back reads the hidden sink back in the meantime. Switching passive sink on
    // again must still show sink 3 with its edit and its two intervals.
    ClickButton(form, "PreviousBtn");
    ClickButton(form, "NextBtn");
    form.YesPassiveSink->click();
    EXPECT_EQ(form.CurrentSink, 3) << "the shown period's first sink";
    EXPECT_EQ(form.LayerBottomDepthE->text(), "6");
    EXPECT_EQ(form.NumIntervalsE->text(), "2");
    ClickButton(form, "OKBtn");
    EXPECT_EQ(form.SinkList[3].Groups[0].MaxDepth, 6.0);
    EXPECT_EQ(form.SinkList[3].NGroups, 2);
    // Sink 0 was never shown while edited, so it comes back unchanged.
    EXPECT_EQ(form.SinkList[0], input.SinkList[0]);
}

TEST_F(TimeVaryingPropertiesFormTest, DecaySwitchedOnShowsTheSinksDecay) {
    TvInput input;
    input.VariableData.Decay = false;
    // Decay is off, but sink 0 still holds a bottom decay.
    input.SinkList[0].BottomDecay = 1;
    TTimeVaryingPropertiesForm form(nullptr, "help.chm", Prefs());
    Open(form, input);
    EXPECT_TRUE(form.SourceDecayGroup->isHidden());
    // Switching decay on shows the sink's stored switches and half-lives: source decay Yes with 1,
    // and bottom decay Yes with 1.5 in "s". OK stores nothing new in the sinks.
    form.DecayYesR->click();
    EXPECT_TRUE(form.SYesR->isChecked());
    EXPECT_TRUE(form.BYesR->isChecked());
    EXPECT_EQ(form.SHalfLifeE->text(), "1");
    EXPECT_EQ(form.BHalfLifeE->text(), "1.5");
    EXPECT_EQ(form.BHalfLifeC->Text(), "s");
    ClickButton(form, "OKBtn");
    EXPECT_TRUE(form.VariableData.Decay);
    EXPECT_EQ(form.SinkList, input.SinkList);
}

}  // namespace
}  // namespace quellix

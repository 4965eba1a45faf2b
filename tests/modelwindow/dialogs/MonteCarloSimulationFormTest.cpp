/*
 * Tests for the Monte Carlo / sensitivity analysis dialog, driving the form through its widgets as
 * a user would. Each test builds a MonteInput, copies it into a fresh form's public members and
 * shows the form. It then clicks buttons or types into edits, and compares what the form hands
 * back after OK or Cancel with the input. Expected results are the input with only the changes the
 * scenario should cause. ScriptedTest's Script fixture states beforehand which message boxes and
 * help topics a step must raise.
 */
#include "modelwindow/dialogs/forms/MonteCarloSimulationForm.h"

#include "controls/forms/CountEdit.h"
#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/ListNavigator.h"
#include "controls/forms/RadioGroup.h"
#include "modelwindow/dialogs/MonteCarloSimulationRules.h"
#include "tests/support/ScriptedInteraction.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quellix {
namespace {

// Error text the layer-number edit must show when typed above NumLayers; compared verbatim.
const char* const kLayerMessage =
    "Enter a value less than or equal to the Number of Layers in the General Data form";

// Fills one variable. Period goes into TimeGroup and layer into LayerNo, so one helper serves both
// layer-bound and period-bound types. Fields it does not set keep SMonteVar's defaults, and
// equality checks against the form's output depend on those defaults too.
SMonteVar Var(int code, int distr, double minimum, double mode, double maximum, int layer, int period = 1) {
    SMonteVar v;
    v.Code = code;
    v.Distr = distr;
    v.Minimum = minimum;
    v.Mode = mode;
    v.Maximum = maximum;
    v.LayerNo = layer;
    v.TimeGroup = period;
    return v;
}

// Builds a general-distribution variable (Distr 3) with zero bounds. NPoints is taken from the
// vector, e.g. three points give NPoints 3. The tests show the first member of each point as the
// value and the second as the probability.
SMonteVar General(int code, int layer, std::vector<SMonteGenPoints> points) {
    SMonteVar v = Var(code, 3, 0.0, 0.0, 0.0, layer);
    v.NPoints = static_cast<int>(points.size());
    v.Points = std::move(points);
    return v;
}

// What the model window hands the dialog: a Monte Carlo simulation of a three-layer model over a
// uniform source concentration, a general distribution of the diffusion coefficient of layer 2 and a
// normal distribution (mean 10, standard deviation 2) of the distribution coefficient of layer 3.
struct MonteInput {
    bool MonteCarloMode = true;
    // NVar is kept apart from Vars.size() on purpose: several cases set it above or below the
    // list's length. All 1 shows as item 1 of ListResultRadio.
    int NSim = 100, NVar = 3, NRange = 10, All = 1, NumLayers = 3;
    bool VariableProperties = false;
    std::vector<SMonteVar> Vars = {Var(0, 1, 1.0, 0.0, 5.0, 1),
                                   General(3, 2, {{1.0, 0.2}, {2.0, 0.6}, {3.0, 1.0}}),
                                   Var(4, 4, 10.0, 0.0, 2.0, 3)};

    // Writes every input member, including the three that ExpectMembers never compares, so each
    // run starts from exactly this state.
    void CopyInto(TMonteCarloSimulationForm& form) const {
        form.MonteCarloMode = MonteCarloMode;
        form.NSim = NSim;
        form.NVar = NVar;
        form.NRange = NRange;
        form.All = All;
        form.NumLayers = NumLayers;
        form.VariableProperties = VariableProperties;
        form.MonteVarList = Vars;
    }
};

// Compares only the five members the dialog may change. MonteCarloMode, NumLayers and
// VariableProperties are not checked.
void ExpectMembers(const TMonteCarloSimulationForm& form, const MonteInput& expected,
                   const std::string& context) {
    SCOPED_TRACE(context);
    EXPECT_EQ(form.NSim, expected.NSim);
    EXPECT_EQ(form.NVar, expected.NVar);
    EXPECT_EQ(form.NRange, expected.NRange);
    EXPECT_EQ(form.All, expected.All);
    EXPECT_EQ(form.MonteVarList, expected.Vars);
}

// Uses isHidden rather than isVisible, so a widget on a tab page that is not current still counts
// as offered unless it was hidden itself.
bool Offered(const QWidget* widget) {
    return !widget->isHidden();
}

// A tab can be hidden while its page widget is not, so the tab bar is asked directly.
bool TabOffered(const TMonteCarloSimulationForm& form, QWidget* sheet) {
    return form.PageControl->isTabVisible(form.PageControl->indexOf(sheet));
}

class MonteCarloSimulationFormTest : public ScriptedTest {
  protected:
    // Members are set before show, because the tests read the activated state of the widgets
    // straight after Open.
    void Open(TMonteCarloSimulationForm& form, const MonteInput& input) {
        input.CopyInto(form);
        form.show();
    }
};

// Each case applies an input tweak, browses without editing, then presses OK. It expects the
// members to equal the input, after the case's Normalised step has been applied to the
// expectation.
TEST_F(MonteCarloSimulationFormTest, OkWithoutEditsHandsBackWhatWentIn) {
    struct Case {
        const char* Name;
        std::function<void(MonteInput&)> Input;
        std::function<void(TMonteCarloSimulationForm&)> Browse;  // moves that edit nothing
        // What OK normalises; the rest comes back as it went in.
        std::function<void(MonteInput&)> Normalised;
    };
    // A generic no-op lambda converts to all three std::function types in Case.
    const auto none = [](auto&) {};
    const std::vector<Case> cases = {
        {"Monte Carlo", none, none, none},
        {"Monte Carlo, every variable shown", none,
         [](TMonteCarloSimulationForm& form) {
             // Visits every variable and the last point of the general one; showing values must
             // not change what is stored.
             ClickButton(form, "VarLastBtn");
             ClickButton(form, "VarPreviousBtn");
             ClickButton(form, "PointLastBtn");
             ClickButton(form, "VarFirstBtn");
             ClickButton(form, "VarNextBtn");
         },
         none},
        {"no results listed", [](MonteInput& in) { in.All = 0; }, none, none},
        {"number of variables above and below the list's length", [](MonteInput& in) { in.NVar = 5; },
         [](TMonteCarloSimulationForm& form) { ClickButton(form, "VarLastBtn"); }, none},
        {"number of variables below the list's length", [](MonteInput& in) { in.NVar = 2; }, none, none},
        {"end time of period 3 with time-varying properties",
         [](MonteInput& in) {
             // Type 5 with a triangular distribution in period 3, offered because time-varying
             // properties are on.
             in.VariableProperties = true;
             in.Vars[0] = Var(5, 2, 10.0, 12.0, 20.0, 1, 3);
         },
         none, none},
        {"end time kept although time-varying properties are off",
         [](MonteInput& in) { in.Vars[0] = Var(5, 1, 10.0, 0.0, 20.0, 1, 3); }, none, none},
        {"a distribution no item offers is kept", [](MonteInput& in) { in.Vars[0].Distr = 0; }, none, none},
        {"no simulations, no variables",
         [](MonteInput& in) {
             // An empty list with zero counts must come back empty, not padded.
             in.NSim = 0;
             in.NVar = 0;
             in.Vars.clear();
         },
         none, none},
        {"sensitivity analysis",
         [](MonteInput& in) {
             // Sensitivity analysis with the one variable it uses.
             in.MonteCarloMode = false;
             in.NVar = 1;
             in.Vars.resize(1);
         },
         none, none},
        // Filling the number of simulations must not resize the list before activation has ended.
        {"sensitivity analysis of a model with three variables",
         [](MonteInput& in) { in.MonteCarloMode = false; }, none, none},
        {"sensitivity analysis of a normal variable: uniform",
         [](MonteInput& in) {
             // The normal variable of the default input becomes the only one. OK is expected to
             // store it as uniform (Distr 1), as Normalised records.
             in.MonteCarloMode = false;
             in.NVar = 1;
             in.Vars = {in.Vars[2]};
         },
         none, [](MonteInput& out) { out.Vars[0].Distr = 1; }},
        {"sensitivity analysis without simulations or variables",
         [](MonteInput& in) {
             // NVar is raised to 1 on OK, but the list is expected to stay empty.
             in.MonteCarloMode = false;
             in.NSim = 0;
             in.NVar = 0;
             in.Vars.clear();
         },
         // Sensitivity analysis always has one variable in use.
         none, [](MonteInput& out) { out.NVar = 1; }},
    };
    // A new form per case keeps the state of one scenario out of the next.
    for (const Case& c : cases) {
        MonteInput input;
        c.Input(input);
        TMonteCarloSimulationForm form(nullptr, "help.chm");
        Open(form, input);
        c.Browse(form);
        ClickButton(form, "OKBtn");
        // The case name is streamed so a failure names its scenario.
        EXPECT_EQ(form.result(), QDialog::Accepted) << c.Name;
        MonteInput expected = input;
        c.Normalised(expected);
        ExpectMembers(form, expected, c.Name);
    }
}

// Touches every kind of field: counts, radio selection, bounds, navigation, points and number of
// variables. Cancel must leave all members as they went in.
TEST_F(MonteCarloSimulationFormTest, CancelHandsBackNothing) {
    const MonteInput input;
    TMonteCarloSimulationForm form(nullptr, "help.chm");
    Open(form, input);
    form.NumberofSimulationE->setText("7");
    form.NumDataRangesE->setText("4");
    // Item 0 differs from the input's All of 1.
    form.ListResultRadio->Item(0)->click();
    form.MinimumE->setText("99");
    ClickButton(form, "VarNextBtn");
    form.NumPointsE->setText("5");
    form.NumVariableE->setText("1");
    // Cancel is pressed after all edits, so any write made while typing would show in the
    // comparison.
    ClickButton(form, "CancelBtn");
    EXPECT_EQ(form.result(), QDialog::Rejected);
    ExpectMembers(form, input, "cancelled");
}

// Checks what opening shows for each mode and count. It also checks that Help raises the mode's
// topic without closing the dialog.
TEST_F(MonteCarloSimulationFormTest, ActivationFollowsTheMode) {
    struct Case {
        bool MonteCarlo;
        int NSim;
        int NVar;
        bool Variables;  // the model has variables
        const char* Caption;
        int HelpTopic;
        bool VariableTab, NumberOfVariables, DataRanges;
    };
    // With zero simulations, Monte Carlo still offers the variable tab if variables exist, but
    // hides the number of variables and data ranges. With no variables the tab is hidden too.
    // Sensitivity analysis offers the tab even when empty and never offers the number of
    // variables.
    const std::vector<Case> cases = {
        {true, 100, 3, true, "Monte Carlo Simulation", 260, true, true, true},
        {true, 0, 3, true, "Monte Carlo Simulation", 260, true, false, false},
        {true, 0, 0, false, "Monte Carlo Simulation", 260, false, false, false},
        {false, 100, 1, true, "Sensitivity Analysis", 263, true, false, true},
        {false, 0, 0, false, "Sensitivity Analysis", 263, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Caption) + ", " + std::to_string(c.NSim) + " simulations, " +
                     (c.Variables ? "variables" : "none"));
        MonteInput input;
        input.MonteCarloMode = c.MonteCarlo;
        input.NSim = c.NSim;
        input.NVar = c.NVar;
        // NVar keeps the row's value, 0 in both rows without variables, so counts and list agree.
        if (!c.Variables) input.Vars.clear();
        TMonteCarloSimulationForm form(nullptr, "help.chm");
        Open(form, input);
        EXPECT_EQ(form.windowTitle(), c.Caption);
        EXPECT_EQ(form.PageControl->currentWidget(), form.SimulationSheet);
        EXPECT_EQ(TabOffered(form, form.VariableSheet), c.VariableTab);
        EXPECT_EQ(Offered(form.NumVariableE), c.NumberOfVariables);
        EXPECT_EQ(Offered(form.NumVariableL), c.NumberOfVariables);
        EXPECT_EQ(Offered(form.NumDataRangesE), c.DataRanges);
        EXPECT_EQ(Offered(form.ListResultRadio), c.DataRanges);
        EXPECT_EQ(Offered(form.VariableNumberGroup), c.MonteCarlo);
        EXPECT_EQ(Offered(form.DistributionGroup), c.MonteCarlo);
        EXPECT_EQ(form.NumberofSimulationE->text(), QString::number(c.NSim));
        // Sensitivity analysis shows 1 whatever NVar holds, e.g. NVar 1 or 0 both show "1".
        EXPECT_EQ(form.NumVariableE->text(), c.MonteCarlo ? QString::number(c.NVar) : QString("1"));
        EXPECT_EQ(form.ListResultRadio->ItemIndex(), 1);
        EXPECT_EQ(form.VarNumE->text(), "1");

        // The expectation is queued before the click, because the help request happens during it.
        Script.ExpectHelp(c.HelpTopic);
        ClickButton(form, "HelpBtn");
        // Asking for help must not close or hide the dialog.
        EXPECT_TRUE(form.isVisible());
    }
}

// Walks five variables with Next and checks the controls each one's distribution offers. The type
// item index equals Code, and the distribution item index is Distr minus one. For example, the
// normal variable (Distr 4) selects item 3, and the log-normal (Distr 5) selects item 4.
TEST_F(MonteCarloSimulationFormTest, ShowsEachVariableByItsDistribution) {
    MonteInput input;
    input.Vars.push_back(Var(1, 2, 0.5, 0.75, 1.5, 1));  // triangular Darcy velocity
    input.Vars.push_back(Var(2, 5, 0.3, 0.0, 0.1, 2));   // log-normal thickness of layer 2
    input.NVar = 5;
    TMonteCarloSimulationForm form(nullptr, "help.chm");
    Open(form, input);
    struct Shown {
        int Type, Distribution;
        bool Bounds, Mode, Points, Layer;
        QString MinimumLabel, MaximumLabel, Minimum, Maximum, LayerText;
    };
    // Normal and log-normal relabel the bounds as mean and standard deviation. The general
    // distribution shows points instead of bounds. Only the triangular one shows a mode. Codes 2,
    // 3 and 4 show a layer number; codes 0 and 1 do not.
    const std::vector<Shown> expected = {
        {0, 0, true, false, false, false, "Minimum:", "Maximum:", "1", "5", ""},
        {3, 2, false, false, true, true, "", "", "", "", "2"},
        {4, 3, true, false, false, true, "Mean:", "Standard Deviation:", "10", "2", "3"},
        {1, 1, true, true, false, false, "Minimum:", "Maximum:", "0.5", "1.5", ""},
        {2, 4, true, false, false, true, "Mean:", "Standard Deviation:", "0.3", "0.1", "2"},
    };
    // Variable 1 is shown on opening, so Next is pressed only from the second row on.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("variable " + std::to_string(i + 1));
        const Shown& e = expected[i];
        if (i > 0) ClickButton(form, "VarNextBtn");
        EXPECT_EQ(form.VarNumE->text(), QString::number(i + 1));
        EXPECT_EQ(form.VariableGroup->ItemIndex(), e.Type);
        EXPECT_EQ(form.DistributionGroup->ItemIndex(), e.Distribution);
        EXPECT_EQ(Offered(form.MinimumE), e.Bounds);
        EXPECT_EQ(Offered(form.MaximumL), e.Bounds);
        EXPECT_EQ(Offered(form.ModeE), e.Mode);
        EXPECT_EQ(Offered(form.PointGroupBox), e.Points);
        EXPECT_EQ(Offered(form.LayerNumE), e.Layer);
        if (e.Bounds) {
            EXPECT_EQ(form.MinimumL->text(), e.MinimumLabel);
            EXPECT_EQ(form.MaximumL->text(), e.MaximumLabel);
            EXPECT_EQ(form.MinimumE->text(), e.Minimum);
            EXPECT_EQ(form.MaximumE->text(), e.Maximum);
        }
        if (e.Mode) {
            EXPECT_EQ(form.ModeE->text(), "0.75");
        }
        if (e.Layer) {
            EXPECT_EQ(form.LayerNumL->text(), "Layer Number: ");
            EXPECT_EQ(form.LayerNumE->text(), e.LayerText);
        }
    }

    // Switching the shown log-normal variable to normal and entering its mean and standard deviation
    // stores them in Minimum and Maximum.
    form.DistributionGroup->Item(3)->click();
    EXPECT_EQ(form.MinimumL->text(), "Mean:");
    EXPECT_EQ(form.MaximumL->text(), "Standard Deviation:");
    form.MinimumE->setText("4.5");
    form.MaximumE->setText("0.25");
    ClickButton(form, "OKBtn");
    // All five variables come back, because NVar was raised to 5 to match the list.
    ASSERT_EQ(form.MonteVarList.size(), 5u);
    const SMonteVar& normal = form.MonteVarList[4];
    // Item 3 maps back to Distr 4, the same offset as in the table above.
    EXPECT_EQ(normal.Distr, 4);
    EXPECT_EQ(normal.Minimum, 4.5) << "the mean";
    EXPECT_EQ(normal.Maximum, 0.25) << "the standard deviation";
    EXPECT_EQ(normal.Mode, 0.0);
}

// Text edits of the shown variable are written back only when a navigation button actually moves
// to another variable. In the table, ReadBack is true exactly where To differs from From; First on
// variable 1 or Next on the last variable writes nothing.
TEST_F(MonteCarloSimulationFormTest, VariableButtonsReadBackAndMoveWithinTheNumberOfVariables) {
    struct Case {
        int From;  // index shown before the click
        const char* Button;
        int To;  // index shown after it
        bool ReadBack;
    };
    const std::vector<Case> cases = {
        {0, "VarFirstBtn", 0, false},   {0, "VarPreviousBtn", 0, false}, {0, "VarNextBtn", 1, true},
        {0, "VarLastBtn", 2, true},     {2, "VarNextBtn", 2, false},     {2, "VarLastBtn", 2, false},
        {2, "VarPreviousBtn", 1, true}, {2, "VarFirstBtn", 0, true},     {1, "VarNextBtn", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.From + 1) + " " + c.Button);
        const MonteInput input;
        TMonteCarloSimulationForm form(nullptr, "help.chm");
        Open(form, input);
        // Reaches the starting variable by pressing Next From times.
        for (int i = 0; i < c.From; ++i) ClickButton(form, "VarNextBtn");
        ASSERT_EQ(form.CurrentVariable, c.From);
        // An edit of the shown variable that only a read-back stores.
        form.VariableGroup->Item(1)->click();
        form.DistributionGroup->Item(1)->click();
        form.ModeE->setText("7");
        form.MinimumE->setText("6");
        ClickButton(form, c.Button);
        EXPECT_EQ(form.CurrentVariable, c.To);
        EXPECT_EQ(form.VarNumE->text(), QString::number(c.To + 1));
        // Reads the form's working list, since MonteVarList holds results only after OK.
        const SMonteVar& before = form.Variables()[c.From];
        EXPECT_EQ(before.Mode == 7.0 && before.Minimum == 6.0, c.ReadBack);
        // The selections store at once.
        EXPECT_EQ(before.Code, 1);
        EXPECT_EQ(before.Distr, 2);
    }
}

// Three general variables, so every move lands on a variable with points. Point 3 of variable 3 is
// 3, and point 3 of variable 2 is 6. After Next to variable 3, point 1 is 1.
TEST_F(MonteCarloSimulationFormTest, NextStartsAtTheFirstPointAndTheOtherButtonsKeepThePoint) {
    MonteInput input;
    const std::vector<SMonteGenPoints> points = {{1.0, 0.2}, {2.0, 0.6}, {3.0, 1.0}};
    input.Vars = {General(0, 1, points), General(1, 1, {{4.0, 0.1}, {5.0, 0.5}, {6.0, 1.0}}),
                  General(3, 2, points)};
    TMonteCarloSimulationForm form(nullptr, "help.chm");
    Open(form, input);
    ClickButton(form, "PointLastBtn");
    ASSERT_EQ(form.CurrentPoint, 2);
    ClickButton(form, "VarLastBtn");
    EXPECT_EQ(form.CurrentPoint, 2) << "Last keeps the point";
    EXPECT_EQ(form.PointNumE->text(), "3");
    EXPECT_EQ(form.VarValueE->text(), "3");
    ClickButton(form, "VarPreviousBtn");
    EXPECT_EQ(form.CurrentPoint, 2) << "Previous keeps the point";
    EXPECT_EQ(form.VarValueE->text(), "6");
    ClickButton(form, "VarNextBtn");
    EXPECT_EQ(form.CurrentPoint, 0) << "Next starts at point 1";
    EXPECT_EQ(form.PointNumE->text(), "1");
    EXPECT_EQ(form.VarValueE->text(), "1");
}

// Lowering the number of variables hides the extra ones but keeps them until OK. Only OK trims or
// extends the list.
TEST_F(MonteCarloSimulationFormTest, VariablesCutByTheNumberComeBackUntilOk) {
    MonteInput input;
    input.Vars.push_back(Var(1, 1, 7.0, 0.0, 8.0, 1));
    input.NVar = 4;
    // Typed 4 -> 2 -> 4: variables 3 and 4 come back as they were, with the edit of variable 4 that was
    // shown when it was cut.
    {
        TMonteCarloSimulationForm form(nullptr, "help.chm");
        Open(form, input);
        // Variable 4 is the uniform one added above, with bounds 7 and 8.
        ClickButton(form, "VarLastBtn");
        form.MaximumE->setText("9");
        // Cutting to 2 moves the view from variable 4 to variable 2 (Code 3, item 3). The Maximum
        // typed for variable 4 is stored on the way.
        form.NumVariableE->setText("2");
        EXPECT_EQ(form.CurrentVariable, 1) << "the shown variable stays within the number";
        EXPECT_EQ(form.VarNumE->text(), "2");
        EXPECT_EQ(form.VariableGroup->ItemIndex(), 3);
        ClickButton(form, "VarNextBtn");
        EXPECT_EQ(form.CurrentVariable, 1) << "nothing beyond variable 2";
        form.NumVariableE->setText("4");
        ClickButton(form, "OKBtn");
        MonteInput expected = input;
        expected.Vars[3].Maximum = 9.0;
        ExpectMembers(form, expected, "4 -> 2 -> 4");
    }
    // Lowered from 4 to 2: OK drops variables 3 and 4.
    {
        // Without any navigation, OK with 2 keeps the first two variables and NVar 2.
        TMonteCarloSimulationForm form(nullptr, "help.chm");
        Open(form, input);
        form.NumVariableE->setText("2");
        ClickButton(form, "OKBtn");
        MonteInput expected = input;
        expected.NVar = 2;
        expected.Vars.resize(2);
        ExpectMembers(form, expected, "4 -> 2");
    }
    // Raised from 4 to 6: new variables copy the first one's code, distribution and bounds, layer 1.
    {
        TMonteCarloSimulationForm form(nullptr, "help.chm");
        Open(form, input);
        form.NumVariableE->setText("6");
        EXPECT_EQ(form.VariableGroup->ItemIndex(), 0) << "the shown variable keeps its own type";
        ClickButton(form, "OKBtn");
        MonteInput expected = input;
        expected.NVar = 6;
        // The expectation is built with AddedMonteVariable from the first variable, once per added
        // slot.
        expected.Vars.push_back(AddedMonteVariable(input.Vars[0]));
        expected.Vars.push_back(AddedMonteVariable(input.Vars[0]));
        ExpectMembers(form, expected, "4 -> 6");
    }
    // A number above the most variables a model can have is refused.
    {
        TMonteCarloSimulationForm form(nullptr, "help.chm");
        Open(form, input);
        // The edit keeps the text instead of clamping it; the limit is enforced only on OK, by the
        // warning queued below.
        form.NumVariableE->setText("4000");
        EXPECT_EQ(form.NumVariableE->text(), "4000") << "kept as typed";
        Script.ExpectMessage("Warning", "The number of variables cannot be more than 3399.",
                             MessageAnswer::Ok);
        ClickButton(form, "OKBtn");
        Script.Verify();
        // The refused OK leaves the dialog open, so a valid number can still be entered and
        // accepted.
        EXPECT_NE(form.result(), QDialog::Accepted) << "OK refuses it";
        form.NumVariableE->setText("4");
        ClickButton(form, "OKBtn");
        ExpectMembers(form, input, "refused");
    }
}

// With an empty list, typing numbers creates variables. In sensitivity analysis, simulations alone
// create one. In Monte Carlo, the number of variables must also be typed.
TEST_F(MonteCarloSimulationFormTest, ModelsWithoutVariablesGetThemFromTheNumbers) {
    // Sensitivity analysis: the tab is offered, but the list stays empty until simulations are typed;
    // then it holds exactly one variable: initial source concentration, uniform, bounds 0, period 1,
    // layer 1.
    {
        MonteInput input;
        input.MonteCarloMode = false;
        input.NSim = 0;
        input.NVar = 0;
        input.Vars.clear();
        TMonteCarloSimulationForm form(nullptr, "help.chm");
        Open(form, input);
        EXPECT_TRUE(TabOffered(form, form.VariableSheet));
        EXPECT_EQ(form.Variables().Count(), 0);
        // Five simulations are enough to create the single sensitivity variable, before OK.
        form.NumberofSimulationE->setText("5");
        EXPECT_FALSE(Offered(form.NumVariableE));
        EXPECT_EQ(form.NumVariableE->text(), "1");
        ASSERT_EQ(form.Variables().Count(), 1);
        EXPECT_TRUE(Offered(form.NumDataRangesE));
        EXPECT_EQ(form.VariableGroup->ItemIndex(), 0);
        EXPECT_EQ(form.DistributionGroup->ItemIndex(), 0);
        ClickButton(form, "OKBtn");
        MonteInput expected = input;
        expected.NSim = 5;
        expected.NVar = 1;
        expected.Vars = {FirstMonteVariable()};
        ExpectMembers(form, expected, "sensitivity");
    }
    // Monte Carlo: the tab and the number of variables are hidden; 5 simulations offer the number, and
    // 2 there creates two variables and offers the tab.
    {
        MonteInput input;
        input.NSim = 0;
        input.NVar = 0;
        input.Vars.clear();
        TMonteCarloSimulationForm form(nullptr, "help.chm");
        Open(form, input);
        EXPECT_FALSE(TabOffered(form, form.VariableSheet));
        EXPECT_FALSE(Offered(form.NumVariableE));
        form.NumberofSimulationE->setText("5");
        EXPECT_TRUE(Offered(form.NumVariableE));
        // Simulations alone offer the number edit but create nothing, so the tab stays hidden.
        EXPECT_FALSE(TabOffered(form, form.VariableSheet));
        EXPECT_EQ(form.Variables().Count(), 0);
        form.NumVariableE->setText("2");
        EXPECT_TRUE(TabOffered(form, form.VariableSheet));
        EXPECT_TRUE(Offered(form.ListResultRadio));
        ClickButton(form, "OKBtn");
        MonteInput expected = input;
        expected.NSim = 5;
        expected.NVar = 2;
        expected.Vars = {FirstMonteVariable(), FirstMonteVariable()};
        ExpectMembers(form, expected, "Monte Carlo");
    }
    // Monte Carlo with simulations but no variables: OK creates none.
    {
        MonteInput input;
        input.NVar = 0;
        input.Vars.clear();
        TMonteCarloSimulationForm form(nullptr, "help.chm");
        Open(form, input);
        // NVar 0 with simulations leaves the list empty on OK.
        ClickButton(form, "OKBtn");
        ExpectMembers(form, input, "no variables asked for");
    }
}

// Setting simulations to 0 hides the number of variables, forces it to 1, and makes OK trim the
// three variables to the first.
TEST_F(MonteCarloSimulationFormTest, NoSimulationsKeepOneVariable) {
    const MonteInput input;
    TMonteCarloSimulationForm form(nullptr, "help.chm");
    Open(form, input);
    form.NumberofSimulationE->setText("0");
    EXPECT_FALSE(Offered(form.NumVariableE));
    EXPECT_EQ(form.NumVariableE->text(), "1");
    ClickButton(form, "OKBtn");
    MonteInput expected = input;
    expected.NSim = 0;
    expected.NVar = 1;
    expected.Vars.resize(1);
    ExpectMembers(form, expected, "0 simulations");
}

// For each layer-bound type, a layer above the model's three layers raises an error. The edit is
// reset to 1, and layer 1 is stored until a valid number is typed.
TEST_F(MonteCarloSimulationFormTest, LayerNumbersAboveTheModelsLayersAreRefused) {
    for (const int type : {2, 3, 4}) {
        SCOPED_TRACE("type " + std::to_string(type));
        const MonteInput input;  // three layers
        TMonteCarloSimulationForm form(nullptr, "help.chm");
        Open(form, input);
        form.VariableGroup->Item(type)->click();
        EXPECT_TRUE(Offered(form.LayerNumE));
        EXPECT_EQ(form.LayerNumL->text(), "Layer Number: ");
        // The error is raised while typing, so it is queued before setText rather than before OK.
        Script.ExpectMessage("Error", kLayerMessage, MessageAnswer::Ok);
        form.LayerNumE->setText("4");
        ASSERT_FALSE(Script.Shown().empty());
        EXPECT_EQ(Script.Shown().back().Icon, MessageIcon::Error);
        EXPECT_EQ(form.LayerNumE->text(), "1");
        // The reset value is already in the working list before any navigation or OK.
        EXPECT_EQ(form.Variables()[0].LayerNo, 1);
        EXPECT_TRUE(form.isVisible());
        form.LayerNumE->setText("3");
        ClickButton(form, "OKBtn");
        ASSERT_FALSE(form.MonteVarList.empty());
        EXPECT_EQ(form.MonteVarList[0].Code, type);
        EXPECT_EQ(form.MonteVarList[0].LayerNo, 3);
    }
}

// Type 5 shows its period in the layer edit under another label. Its value goes to TimeGroup
// without the layer check, so 7 is accepted with only three layers.
TEST_F(MonteCarloSimulationFormTest, EndTimesTakeAPeriodThatIsNotCheckedAgainstTheLayers) {
    // The sixth type is offered only with time-varying properties.
    for (const bool timeVarying : {false, true}) {
        MonteInput input;
        input.VariableProperties = timeVarying;
        TMonteCarloSimulationForm form(nullptr, "help.chm");
        Open(form, input);
        // Item 5 is hidden exactly when VariableProperties is false.
        EXPECT_EQ(Offered(form.VariableGroup->Item(5)), timeVarying) << timeVarying;
    }
    MonteInput input;
    input.VariableProperties = true;
    // LayerNo 9 exceeds the model's layers; the edit must show TimeGroup 2 instead and never check
    // or change LayerNo.
    input.Vars[0] = Var(5, 1, 10.0, 0.0, 20.0, 9, 2);  // a layer number left from another type
    TMonteCarloSimulationForm form(nullptr, "help.chm");
    Open(form, input);
    EXPECT_EQ(form.LayerNumL->text(), "Time Group: ");
    EXPECT_EQ(form.LayerNumE->text(), "2");
    form.LayerNumE->setText("7");
    ClickButton(form, "OKBtn");
    ASSERT_FALSE(form.MonteVarList.empty());
    EXPECT_EQ(form.MonteVarList[0].TimeGroup, 7);
    // LayerNo comes back as 9, untouched.
    EXPECT_EQ(form.MonteVarList[0].LayerNo, 9);
}

// Works on variable 2, the general one with three points. Raising the point count appends copies
// of point 1, and the view jumps to point 1. Lowering the count only limits navigation, and on OK
// NPoints follows the count while Points keeps every point.
TEST_F(MonteCarloSimulationFormTest, GeneralPointsGrowAsCopiesOfPointOneAndAreNeverCut) {
    const MonteInput input;
    TMonteCarloSimulationForm form(nullptr, "help.chm");
    Open(form, input);
    ClickButton(form, "VarNextBtn");
    ASSERT_TRUE(Offered(form.PointGroupBox));
    EXPECT_TRUE(Offered(form.PointPanel));
    ClickButton(form, "PointNextBtn");
    EXPECT_EQ(form.VarValueE->text(), "2");
    // 0.5 replaces point 2's 0.6; it is stored when the count change moves the view.
    form.ProbabilityE->setText("0.5");

    form.NumPointsE->setText("5");
    EXPECT_EQ(form.CurrentPoint, 0);
    EXPECT_EQ(form.PointNumE->text(), "1");
    ClickButton(form, "PointLastBtn");
    EXPECT_EQ(form.PointNumE->text(), "5");
    EXPECT_EQ(form.VarValueE->text(), "1") << "point 5 copies point 1";
    EXPECT_EQ(form.ProbabilityE->text(), "0.2");

    // With 2 points, First, Last and Next all stay within points 1 and 2.
    form.NumPointsE->setText("2");
    ClickButton(form, "PointFirstBtn");
    ClickButton(form, "PointLastBtn");
    EXPECT_EQ(form.PointNumE->text(), "2") << "the buttons stop at point 2";
    ClickButton(form, "PointNextBtn");
    EXPECT_EQ(form.PointNumE->text(), "2");

    // A count of 0 hides the point panel, but the five stored points remain.
    form.NumPointsE->setText("0");
    EXPECT_FALSE(Offered(form.PointPanel));

    ClickButton(form, "OKBtn");
    ASSERT_EQ(form.MonteVarList.size(), 3u);
    const SMonteVar& general = form.MonteVarList[1];
    EXPECT_EQ(general.NPoints, 0);
    // The probability typed for point 2 is kept when the number of points moves to point 1.
    const std::vector<SMonteGenPoints> five = {{1.0, 0.2}, {2.0, 0.5}, {3.0, 1.0}, {1.0, 0.2}, {1.0, 0.2}};
    EXPECT_EQ(general.Points, five);
}

}  // namespace
}  // namespace quellix

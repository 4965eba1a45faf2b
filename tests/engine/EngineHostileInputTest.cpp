// Values that a dialog or a file can give and the engine cannot compute: each is refused with a
// message before anything is computed, or the run ends in values (or in the message of a run that
// stops). None makes the engine read or write outside its arrays (the suite runs under the sanitizers).
#include "engine/Engine.h"
#include "engine/RunRefusals.h"
#include "engine/RunUi.h"

#include "tests/engine/EngineModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace quellix::test {
namespace {

// Answers every question No and keeps what it was shown.
class RecordingRunUi : public RunUi {
  public:
    struct Prompt {
        std::string Caption, Text;
    };
    int ProgressPosition() const override { return position_; }
    void SetProgressPosition(int position) override { position_ = position; }
    void SetPercentText(const std::string&) override {}
    void ShowError(const std::string& caption, const std::string& text) override {
        Shown.push_back({caption, text});
    }
    bool AskYesNo(const std::string&, const std::string&) override { return false; }
    std::vector<Prompt> Shown;

  private:
    int position_ = 0;
};

// One layer of the column: n 0.4, D 0.02 m2/a, 1 m in 10 sublayers, 1.9 g/cm3, a source of
// 1000 mg/L over a zero base, Darcy velocity 0.005 m/a, results at 5 and 50 years.
ModelDocument OneLayer() {
    ModelDocument doc = ColumnModel({{1.0, 10, 0.4, 0.02, 1900.0, 0.0}}, 0.005);
    TopConstant(doc, 1000.0);
    BottomConstant(doc, 0.0);
    SetTimes(doc, {5.0, 50.0});
    doc.LayerList[0].Name = "Clay";
    return doc;
}

ModelDocument Fractured() {
    ModelDocument doc = OneLayer();
    SetFractures(doc.LayerList[0], 1, 1.0, 0.001, 5, 0.1);
    return doc;
}

// The column in two periods of 10 years, a passive sink in the lower half in the second.
ModelDocument WithPeriods() {
    ModelDocument doc = OneLayer();
    SetPeriods(doc, {Period(10.0, 2, 1000.0, 0.005), Period(20.0, 2, 1000.0, 0.005)}, true);
    doc.VariableData.Layers = true;
    const SSinkGroup none = SinkInterval(0.0, 0.0, 1.0, 0.0);
    const SSinkGroup lower = SinkInterval(0.5, 1.0, 1.0, 0.1);
    SetSinks(doc, {SinkSet({none}), SinkSet({none}), SinkSet({lower}), SinkSet({lower})}, 100.0);
    for (SSink& set : doc.SinkList) {
        for (SSinkGroup& g : set.Groups) {
            g.Diffusion = 0.02;
            g.Porosity = 0.4;
            g.Density = 1900.0;
        }
    }
    return doc;
}

SLayer& Layer(ModelDocument& doc) {
    return doc.LayerList[0];
}
SFractures& Fractures(ModelDocument& doc) {
    return doc.LayerList[0].Fractures;
}
SSinkGroup& Sink(ModelDocument& doc) {
    return doc.SinkList[2].Groups[0];
}

// Non-linear sorption of kind `type` (4 Freundlich, 8 Langmuir) in layer 1, in m3/kg, from a minimum
// concentration in mg/L, in at most 5 iterations.
void Sorption(ModelDocument& doc, int type, double coeff1, double coeff2, double minConc) {
    doc.SorptionType = type;
    SFreundlich& s = type == 4 ? doc.FreundlichData : doc.LangmuirData;
    s.Iterations = 5;
    s.MinConc = minConc;
    s.uMinConc = "mg/L";
    s.Coeff1 = {coeff1};
    s.uCoeff = {"m3/kg"};
    s.Coeff2 = {coeff2};
}

enum class Outcome { Refused, Values, RunStops };

struct HostileCase {
    const char* Name;
    std::function<ModelDocument()> Base;
    std::function<void(ModelDocument&)> Change;
    Outcome Expected;
    const char* Message = "";  // a piece of the refusal
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.Name;
}

class HostileValues : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileValues, AreRefusedOrRunToValues) {
    const HostileCase& c = GetParam();
    ModelDocument doc = c.Base();
    c.Change(doc);
    const ModelDocument before = doc;
    RecordingRunUi ui;
    const bool ran = Engine::Run(doc, ui);

    switch (c.Expected) {
        case Outcome::Refused:
            EXPECT_FALSE(ran);
            ASSERT_EQ(ui.Shown.size(), 1u);
            EXPECT_EQ(ui.Shown[0].Caption, RunInputErrorCaption);
            EXPECT_NE(ui.Shown[0].Text.find(c.Message), std::string::npos) << ui.Shown[0].Text;
            EXPECT_EQ(doc, before) << "a refused run leaves the model as it was";
            break;
        case Outcome::Values:
            EXPECT_TRUE(ran);
            for (const RecordingRunUi::Prompt& p : ui.Shown) ADD_FAILURE() << p.Caption << ": " << p.Text;
            ASSERT_GT(doc.OutputData.Times.size(), 0u);
            for (const SOutputTime& t : doc.OutputData.Times) {
                for (const SOutputDepth& d : t.Depths) {
                    EXPECT_TRUE(std::isfinite(d.conc)) << "t " << t.Time << " z " << d.depth;
                }
            }
            break;
        case Outcome::RunStops:
            EXPECT_FALSE(ran);
            ASSERT_EQ(ui.Shown.size(), 1u);
            EXPECT_EQ(ui.Shown[0].Caption, RunErrorCaption) << ui.Shown[0].Text;
            EXPECT_EQ(doc.OutputData, before.OutputData);
            break;
    }
}

constexpr double kHuge = 1e300;

INSTANTIATE_TEST_SUITE_P(
    Layers, HostileValues,
    ::testing::Values(
        // The three layers of no capacity: n + ρ Kd below, or at, zero.
        HostileCase{
            "NegativeDistributionCoefficient", OneLayer, [](ModelDocument& d) { Layer(d).DistCoef = -0.001; },
            Outcome::Refused,
            "Layer 1 (Clay): the porosity plus the dry density times the distribution coefficient is "
            "-1.5; it must be greater than zero. Give a distribution coefficient that is not negative."},
        HostileCase{"NegativeDensity", OneLayer,
                    [](ModelDocument& d) {
                        Layer(d).DryDensity = -1900.0;
                        Layer(d).DistCoef = 0.001;
                    },
                    Outcome::Refused,
                    "Layer 1 (Clay): the porosity plus the dry density times the distribution coefficient is "
                    "-1.5; it must be greater than zero. Give a dry density that is not negative."},
        HostileCase{"NoCapacity", OneLayer,
                    [](ModelDocument& d) {
                        Layer(d).DryDensity = -400.0;
                        Layer(d).DistCoef = 0.001;
                    },
                    Outcome::Refused, "distribution coefficient is 0; it must be greater than zero."},
        // The same under periods and in a fractured layer's matrix.
        HostileCase{"NegativeDistributionCoefficientWithPeriods", WithPeriods,
                    [](ModelDocument& d) { Layer(d).DistCoef = -0.001; }, Outcome::Refused,
                    "Layer 1 (Clay): the porosity plus"},
        HostileCase{"NegativeMatrixDistributionCoefficient", Fractured,
                    [](ModelDocument& d) { Layer(d).DistCoef = -0.001; }, Outcome::Refused,
                    "Layer 1 (Clay): the porosity plus"},
        HostileCase{"ZeroDensity", OneLayer, [](ModelDocument& d) { Layer(d).DryDensity = 0.0; },
                    Outcome::Values},
        HostileCase{"NegativeDistributionCoefficientOfSomeCapacity", OneLayer,
                    [](ModelDocument& d) { Layer(d).DistCoef = -1e-4; }, Outcome::Values},
        HostileCase{"EnormousDistributionCoefficient", OneLayer,
                    [](ModelDocument& d) { Layer(d).DistCoef = kHuge; }, Outcome::Values},
        HostileCase{"DispersionTooSmallForTheSorption", OneLayer,
                    [](ModelDocument& d) {
                        Layer(d).DistCoef = kHuge;
                        Layer(d).HydroDispCoef = 1e-30;
                    },
                    Outcome::Refused, "too small for the layer's sorption"},
        HostileCase{"EnormousDensityAndDistributionCoefficient", OneLayer,
                    [](ModelDocument& d) {
                        Layer(d).DryDensity = kHuge;
                        Layer(d).DistCoef = kHuge;
                    },
                    Outcome::Refused, "too large to compute"},
        HostileCase{"EnormousDensityWithoutSorption", OneLayer,
                    [](ModelDocument& d) { Layer(d).DryDensity = kHuge; }, Outcome::Values},
        HostileCase{"EnormousPorosity", OneLayer, [](ModelDocument& d) { Layer(d).Porosity = kHuge; },
                    Outcome::Values},
        HostileCase{"PorosityOne", OneLayer, [](ModelDocument& d) { Layer(d).Porosity = 1.0; },
                    Outcome::Values},
        HostileCase{"NegativeDispersion", OneLayer, [](ModelDocument& d) { Layer(d).HydroDispCoef = -0.02; },
                    Outcome::Refused, "the hydrodynamic dispersion coefficient must be greater than zero."},
        HostileCase{"EnormousDispersion", OneLayer, [](ModelDocument& d) { Layer(d).HydroDispCoef = kHuge; },
                    Outcome::Values},
        HostileCase{"TinyDispersion", OneLayer, [](ModelDocument& d) { Layer(d).HydroDispCoef = 1e-300; },
                    Outcome::RunStops},
        HostileCase{"EnormousThickness", OneLayer, [](ModelDocument& d) { Layer(d).Thickness = kHuge; },
                    Outcome::Refused, "The layers divide into more than 999 sublayers."},
        HostileCase{"NegativeMaximumSublayerThickness", OneLayer,
                    [](ModelDocument& d) { d.MaxThickness = -2.5; }, Outcome::Refused,
                    "The maximum sublayer thickness must be greater than zero."},
        // Fractures.
        HostileCase{"ZeroSpacing", Fractured, [](ModelDocument& d) { Fractures(d).Spacing1 = 0.0; },
                    Outcome::Refused, "the fracture opening must be greater than zero and smaller"},
        HostileCase{"NegativeSpacing", Fractured, [](ModelDocument& d) { Fractures(d).Spacing1 = -1.0; },
                    Outcome::Refused, "the fracture opening must be greater than zero and smaller"},
        HostileCase{"EnormousSpacing", Fractured, [](ModelDocument& d) { Fractures(d).Spacing1 = kHuge; },
                    Outcome::RunStops},
        HostileCase{"NegativeOpening", Fractured, [](ModelDocument& d) { Fractures(d).Thickness1 = -0.001; },
                    Outcome::Refused, "Layer 1 (Clay): the fracture opening must be greater than zero"},
        HostileCase{"OpeningOfTheSpacing", Fractured, [](ModelDocument& d) { Fractures(d).Thickness1 = 1.0; },
                    Outcome::Refused, "the fracture opening must be greater than zero and smaller"},
        HostileCase{"EnormousOpeningAndSpacing", Fractured,
                    [](ModelDocument& d) {
                        Fractures(d).Spacing1 = kHuge;
                        Fractures(d).Thickness1 = 1e299;
                    },
                    Outcome::Values},
        HostileCase{"TinyOpening", Fractured, [](ModelDocument& d) { Fractures(d).Thickness1 = 1e-300; },
                    Outcome::RunStops},
        HostileCase{"ZeroFractureDispersion", Fractured,
                    [](ModelDocument& d) { Fractures(d).Dispersion = 0.0; }, Outcome::Refused,
                    "the fracture dispersion coefficient must be greater than zero."},
        HostileCase{"EnormousFractureDispersion", Fractured,
                    [](ModelDocument& d) { Fractures(d).Dispersion = kHuge; }, Outcome::Values},
        HostileCase{
            "NegativeFractureDistribution", Fractured,
            [](ModelDocument& d) { Fractures(d).Distribution = -1.0; }, Outcome::Refused,
            "Layer 1 (Clay): the fracture distribution coefficient gives the fractures a retardation"},
        HostileCase{"NegativeTerms", Fractured, [](ModelDocument& d) { Fractures(d).Number1 = -5; },
                    Outcome::Values},
        HostileCase{"EnormousTerms", Fractured, [](ModelDocument& d) { Fractures(d).Number1 = 2000000000; },
                    Outcome::Refused, "the number to sum of fracture set 1 is 2000000000"},
        HostileCase{"MoreTermsThanTheTablesHold", Fractured,
                    [](ModelDocument& d) { Fractures(d).Number1 = 3999999; }, Outcome::Refused,
                    "too many series terms"},
        HostileCase{"ThreeSetsOfNegativeTerms", Fractured,
                    [](ModelDocument& d) {
                        Layer(d).FractureType = 3;
                        Fractures(d).Number2 = -2;
                        Fractures(d).Number3 = 2000000000;
                    },
                    Outcome::Refused, "Layer 1 (Clay): the number to sum of fracture set 3 is 2000000000"},
        HostileCase{"ThreeSetsOneOfNoTerms", Fractured,
                    [](ModelDocument& d) {
                        Layer(d).FractureType = 3;
                        Fractures(d).Number2 = -2;
                        Fractures(d).Number3 = 4;
                    },
                    Outcome::Values},
        // Sinks and periods.
        HostileCase{"SinkOfNegativeVelocity", WithPeriods, [](ModelDocument& d) { Sink(d).Velocity = -3.0; },
                    Outcome::Values},
        HostileCase{"SinkOfNegativeRemoval", WithPeriods, [](ModelDocument& d) { Sink(d).OutRate = -1.0; },
                    Outcome::Values},
        HostileCase{"SinkOfNegativeCapacity", WithPeriods,
                    [](ModelDocument& d) {
                        Sink(d).Density = 1900.0;
                        Sink(d).Distribution = -0.001;
                    },
                    Outcome::Values},
        // A sink interval's values meet a layer's rules: an effective dispersion that underflows would
        // take its porous sublayers for fractured ones.
        HostileCase{
            "SinkOfNoEffectiveDispersion", WithPeriods,
            [](ModelDocument& d) {
                Sink(d).Diffusion = 1e-300;
                Sink(d).Distribution = 1e300;
            },
            Outcome::Refused,
            "Passive sinks, set 3, interval 1: the hydrodynamic dispersion coefficient is too small for "
            "the layer's sorption to compute"},
        HostileCase{"SinkOfPorosityAboveOne", WithPeriods, [](ModelDocument& d) { Sink(d).Porosity = 1.5; },
                    Outcome::Values},
        HostileCase{
            "SinkOfZeroPhase", WithPeriods,
            [](ModelDocument& d) {
                d.PhaseChange = true;
                Sink(d).Phase = 0.0;
            },
            Outcome::Refused,
            "Passive sinks, set 3, interval 1: the phase parameter must be a number other than zero."},
        HostileCase{"SinkOfNegativePhase", WithPeriods,
                    [](ModelDocument& d) {
                        d.PhaseChange = true;
                        Sink(d).Phase = -0.5;
                    },
                    Outcome::Values},
        HostileCase{"SinkWithoutABase", WithPeriods,
                    [](ModelDocument& d) { d.BoundaryData.Bottom3.Length = -1.0; }, Outcome::Refused,
                    "the length of the landfill base"},
        // Periods that do not end one after the other are refused, not left out.
        HostileCase{
            "PeriodsOutOfOrder", WithPeriods,
            [](ModelDocument& d) { d.VariableData.Groups[1].EndTime = 5.0; }, Outcome::Refused,
            "Time-varying properties, period 2: the end time 5 yr is not later than the end of period 1 "
            "(10 yr). Each period must end later than the one before."},
        HostileCase{"PeriodsEndingTogether", WithPeriods,
                    [](ModelDocument& d) { d.VariableData.Groups[1].EndTime = 10.0; }, Outcome::Refused,
                    "Time-varying properties, period 2: the end time 10 yr is not later than the end of "
                    "period 1 (10 yr)."},
        HostileCase{"PeriodEndingAtZero", WithPeriods,
                    [](ModelDocument& d) { d.VariableData.Groups[0].EndTime = 0.0; }, Outcome::Refused,
                    "Time-varying properties, period 1: the end time 0 yr is not later than the start of the "
                    "periods (0 yr)."},
        HostileCase{
            "PeriodEndingBeforeTheStart", WithPeriods,
            [](ModelDocument& d) { d.VariableData.StartTime = 12.0; }, Outcome::Refused,
            "Time-varying properties, period 1: the end time 10 yr is not later than the start of the "
            "periods (12 yr)."},
        HostileCase{"PeriodEndingInAnotherUnit", WithPeriods,
                    [](ModelDocument& d) {
                        d.VariableData.Groups[1].EndTime = 3000.0;
                        d.VariableData.Groups[1].uEndTime = "day";
                    },
                    Outcome::Refused,
                    "Time-varying properties, period 2: the end time 3000 day is not later than the end of "
                    "period 1 (10 yr)."},
        HostileCase{"PeriodOfNoIncrements", WithPeriods,
                    [](ModelDocument& d) { d.VariableData.Groups[0].Increments = -1; }, Outcome::Refused,
                    "the number of increments must be at least 1."},
        HostileCase{"PeriodOfEnormousVelocity", WithPeriods,
                    [](ModelDocument& d) { d.VariableData.Groups[1].Velocity = kHuge; }, Outcome::RunStops},
        // Non-linear sorption whose distribution coefficient leaves a layer no capacity.
        HostileCase{"NegativeFreundlichCoefficient", OneLayer,
                    [](ModelDocument& d) { Sorption(d, 4, -0.001, 0.8, 1.0); }, Outcome::Refused,
                    "Non-linear sorption, Layer 1 (Clay): at 1 mg/L the isotherm gives a distribution "
                    "coefficient of -0.001 m3/kg, and the run cannot compute the layer with it (the porosity "
                    "plus the dry density times the distribution coefficient is -1.5; it must be greater "
                    "than zero. Give a distribution coefficient that is not negative). Check the "
                    "coefficients of the isotherm and its minimum concentration."},
        HostileCase{"FreundlichWithoutAMinimumConcentration", OneLayer,
                    [](ModelDocument& d) { Sorption(d, 4, 0.001, 0.5, 0.0); }, Outcome::Refused,
                    "Non-linear sorption, Layer 1 (Clay): an exponent below 1 needs a minimum concentration "
                    "greater than zero."},
        HostileCase{"NegativeLangmuirConstant", OneLayer,
                    [](ModelDocument& d) { Sorption(d, 8, 0.001, -0.5, 1.0); }, Outcome::Refused,
                    "Non-linear sorption, Layer 1 (Clay): the second coefficient must not be negative."},
        // A negative density loses capacity with every unit sorbed: bounded sorption runs, and sorption
        // that grows with the concentration runs until a sublayer's concentration leaves it none.
        HostileCase{"NegativeDensityUnderFreundlichBelowOne", OneLayer,
                    [](ModelDocument& d) {
                        Layer(d).DryDensity = -100.0;
                        Sorption(d, 4, 0.001, 0.8, 1.0);
                    },
                    Outcome::Values},
        HostileCase{"NegativeDensityUnderFreundlichAboveOne", OneLayer,
                    [](ModelDocument& d) {
                        Layer(d).DryDensity = -100.0;
                        Sorption(d, 4, 0.001, 1.5, 1.0);
                    },
                    Outcome::RunStops},
        HostileCase{"Freundlich", OneLayer, [](ModelDocument& d) { Sorption(d, 4, 0.001, 0.8, 1.0); },
                    Outcome::Values},
        HostileCase{"Langmuir", OneLayer, [](ModelDocument& d) { Sorption(d, 8, 0.001, 0.5, 1.0); },
                    Outcome::Values},
        // A Monte Carlo draw of a distribution coefficient that leaves the layer no capacity.
        HostileCase{"DrawOfNoCapacity", OneLayer,
                    [](ModelDocument& d) { SetMonteCarlo(d, 3, 2, {MonteVariable(4, 1, -0.002, -0.001)}); },
                    Outcome::Refused, "Monte Carlo simulation 1 drew -0.00"},
        HostileCase{"DrawOfNegativeThickness", OneLayer,
                    [](ModelDocument& d) { SetMonteCarlo(d, 3, 2, {MonteVariable(2, 1, -2.0, -1.0)}); },
                    Outcome::Refused, "Layer 1 (Clay): the thickness must be greater than zero."},
        // A draw of a period's end time: the later periods move with it, and one at or before the start
        // of the periods leaves them no time.
        HostileCase{"DrawOfAPeriodEnd", WithPeriods,
                    [](ModelDocument& d) { SetMonteCarlo(d, 3, 2, {MonteVariable(5, 1, 4.0, 8.0)}); },
                    Outcome::Values},
        HostileCase{"DrawOfAPeriodEndBeforeTheStart", WithPeriods,
                    [](ModelDocument& d) { SetMonteCarlo(d, 3, 2, {MonteVariable(5, 1, -8.0, -4.0)}); },
                    Outcome::Refused,
                    "Time-varying properties, period 1: the end time must be later than the start of the "
                    "periods."},
        HostileCase{"DrawOfZeroDispersion", OneLayer,
                    [](ModelDocument& d) { SetMonteCarlo(d, 3, 2, {MonteVariable(3, 1, 0.0, 0.0)}); },
                    Outcome::Refused, "the hydrodynamic dispersion coefficient must be greater than zero."}),
    CaseName<HostileCase>);

// A first coefficient of the isotherm that leaves no capacity at the minimum concentration, and one
// that is not a finite number.
INSTANTIATE_TEST_SUITE_P(
    Isotherms, HostileValues,
    ::testing::Values(
        HostileCase{"NegativeLangmuirCoefficient", OneLayer,
                    [](ModelDocument& d) { Sorption(d, 8, -0.001, 0.5, 1.0); }, Outcome::Refused,
                    "at 1 mg/L the isotherm gives a distribution coefficient of -0.000333333 m3/kg"},
        HostileCase{"InfiniteFreundlichCoefficient", OneLayer,
                    [](ModelDocument& d) { Sorption(d, 4, kHuge * kHuge, 0.8, 1.0); }, Outcome::Refused,
                    "Non-linear sorption, Layer 1 (Clay): the first coefficient must be a finite number."}),
    CaseName<HostileCase>);

// The results of a model run as it is; the test fails at a message or a question.
ModelDocument RunClean(ModelDocument doc) {
    RecordingRunUi ui;
    EXPECT_TRUE(Engine::Run(doc, ui));
    for (const RecordingRunUi::Prompt& p : ui.Shown) ADD_FAILURE() << p.Caption << ": " << p.Text;
    return doc;
}

// Each value of `run` at each time and depth within 1e-6 of the reference's value plus 1e-6 mg/L (the
// check's accuracy on a 1000 mg/L source), or the time marked (all of them, when `marked` is false).
void ExpectReference(const ModelDocument& run, const ModelDocument& reference, bool marked) {
    ASSERT_EQ(run.OutputData.Times.size(), reference.OutputData.Times.size());
    bool anyMarked = false;
    for (std::size_t i = 0; i < run.OutputData.Times.size(); ++i) {
        const SOutputTime& t = run.OutputData.Times[i];
        const SOutputTime& r = reference.OutputData.Times[i];
        if (t.NotConverged) {
            EXPECT_TRUE(marked) << "time " << t.Time << " marked";
            anyMarked = true;
            continue;
        }
        ASSERT_EQ(t.Depths.size(), r.Depths.size());
        for (std::size_t k = 0; k < t.Depths.size(); ++k) {
            const double want = r.Depths[k].conc;
            EXPECT_NEAR(t.Depths[k].conc, want, 1e-6 * std::abs(want) + 1e-6)
                << "t " << t.Time << " z " << t.Depths[k].depth;
        }
    }
    EXPECT_EQ(run.ResultsStale, anyMarked) << "results kept with a marked time are stale";
}

// The integration parameters TAU, N, SIG and RNU at and beyond what a run can use: refused naming the
// parameter, or run to the values of the default parameters (TAU 7, N 20, SIG 0, RNU 2), a time the
// check cannot certify marked.
struct ParameterCase {
    const char* Name;
    double TAU = 7.0;
    int N = 20;
    double SIG = 0.0;
    double RNU = 2.0;
    enum { Refused, Right, RightOrMarked } Expected = Right;
    const char* Message = "";  // the whole refusal
};

void PrintTo(const ParameterCase& c, std::ostream* os) {
    *os << c.Name;
}

class InversionParameters : public ::testing::TestWithParam<ParameterCase> {};

TEST_P(InversionParameters, AreRefusedOrRunToTheDefaultsValues) {
    const ParameterCase& c = GetParam();
    static const ModelDocument reference = RunClean(OneLayer());
    ModelDocument doc = OneLayer();
    doc.GeneralData.TAU = c.TAU;
    doc.GeneralData.N = c.N;
    doc.GeneralData.SIG = c.SIG;
    doc.GeneralData.RNU = c.RNU;
    const ModelDocument before = doc;
    RecordingRunUi ui;
    const bool ran = Engine::Run(doc, ui);
    if (c.Expected == ParameterCase::Refused) {
        EXPECT_FALSE(ran);
        ASSERT_EQ(ui.Shown.size(), 1u);
        EXPECT_EQ(ui.Shown[0].Caption, RunInputErrorCaption);
        EXPECT_EQ(ui.Shown[0].Text, c.Message);
        // A parameter that is not a number equals nothing, itself included.
        ModelDocument expected = before;
        if (std::isnan(doc.GeneralData.RNU) && std::isnan(expected.GeneralData.RNU))
            doc.GeneralData.RNU = expected.GeneralData.RNU = 0.0;
        if (std::isnan(doc.GeneralData.SIG) && std::isnan(expected.GeneralData.SIG))
            doc.GeneralData.SIG = expected.GeneralData.SIG = 0.0;
        EXPECT_EQ(doc, expected);
        return;
    }
    ASSERT_TRUE(ran);
    // A marked time has asked its question (answered No); a right one none.
    if (c.Expected == ParameterCase::Right) {
        for (const RecordingRunUi::Prompt& p : ui.Shown) ADD_FAILURE() << p.Caption << ": " << p.Text;
    }
    ExpectReference(doc, reference, c.Expected == ParameterCase::RightOrMarked);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Extremes, InversionParameters,
    ::testing::Values(
        ParameterCase{
            "NTooLargeToHold", 7, 2000000000, 0, 2, ParameterCase::Refused,
            "The integration parameter N is 2000000000; a run takes at most 1000000 contour points. "
            "Give a smaller N (10 to 20 times RNU is enough)."},
        ParameterCase{"NJustPastTheBound", 7, 1000001, 0, 2, ParameterCase::Refused,
                      "The integration parameter N is 1000001; a run takes at most 1000000 contour points. "
                      "Give a smaller N (10 to 20 times RNU is enough)."},
        ParameterCase{"NNegative", 7, -20, 0, 2, ParameterCase::Refused,
                      "The integration parameter N must be at least 1."},
        // The check doubles a small N until the two sums agree.
        ParameterCase{"NOne", 7, 1, 0, 2}, ParameterCase{"NLarge", 7, 20000, 0, 2},
        ParameterCase{"RNUZero", 7, 20, 0, 0, ParameterCase::Refused,
                      "The integration parameter RNU is 0; it must be greater than zero: the contour of the "
                      "inversion would lie on the real axis and the results would be zeros (the default is "
                      "2)."},
        ParameterCase{"RNUNegative", 7, 20, 0, -2, ParameterCase::Refused,
                      "The integration parameter RNU is -2; it must be greater than zero: the contour of the "
                      "inversion would lie on the real axis and the results would be zeros (the default is "
                      "2)."},
        ParameterCase{
            "RNUNotANumber", 7, 20, 0, kNaN, ParameterCase::Refused,
            "The integration parameter RNU is nan; it must be greater than zero: the contour of the "
            "inversion would lie on the real axis and the results would be zeros (the default is "
            "2)."},
        ParameterCase{"RNUTiny", 7, 20, 0, 1e-9}, ParameterCase{"RNULargeWithItsN", 7, 8000, 0, 400},
        ParameterCase{
            "RNUAboveTheBound", 7, 20, 0, 50001, ParameterCase::Refused,
            "The integration parameter RNU is 50001; a run takes RNU up to 50000, whose contour needs "
            "the largest N a run takes (20 times RNU)."},
        ParameterCase{"RNUEnormous", 7, 20, 0, 1e300, ParameterCase::Refused,
                      "The integration parameter RNU is 1e+300; a run takes RNU up to 50000, whose contour "
                      "needs the largest N a run takes (20 times RNU)."},
        // A negative SIG moves the contour's crossing SIG + TAU / t of the real axis to the left: right
        // while it stays clear of the singularity at s = 0 (TAU / t is 0.14 at 50 years), marked where it
        // comes close, refused at the first time where it would not enclose it.
        ParameterCase{"SIGSlightlyNegative", 7, 20, -1e-9, 2},
        ParameterCase{"SIGSmallNegative", 7, 20, -0.005, 2},
        ParameterCase{"SIGNegativeHundredth", 7, 20, -0.01, 2},
        ParameterCase{"SIGNegativeNearTheBound", 7, 20, -0.13, 2, ParameterCase::RightOrMarked},
        ParameterCase{"SIGNegativePastTheBound", 7, 20, -0.15, 2, ParameterCase::Refused,
                      "The integration parameter SIG is -0.15; at 50 yr the contour of the inversion would "
                      "cross the real axis at SIG + TAU / t = -0.01, not to the right of the transform's "
                      "singularity at s = 0, and the results would miss what it carries: a negative SIG "
                      "must stay above -TAU / t, here -0.14 (the default is 0)."},
        ParameterCase{
            "SIGNegative", 7, 20, -5, 2, ParameterCase::Refused,
            "The integration parameter SIG is -5; at 5 yr the contour of the inversion would cross "
            "the real axis at SIG + TAU / t = -3.6, not to the right of the transform's singularity "
            "at s = 0, and the results would miss what it carries: a negative SIG must stay above "
            "-TAU / t, here -1.4 (the default is 0)."},
        ParameterCase{"SIGNotANumber", 7, 20, kNaN, 2, ParameterCase::Refused,
                      "The integration parameter SIG is nan; it must be a number (the default is 0)."},
        ParameterCase{"SIGSmall", 7, 20, 0.05, 2},
        // e^(SIG t) amplifies the contour's error: right at 5 years, marked at 50; past TAU + SIG t of
        // 40 no digit is left (at 37 the values are a factor 10 off).
        ParameterCase{"SIGLarge", 7, 20, 0.5, 2, ParameterCase::RightOrMarked},
        ParameterCase{"SIGHuge", 7, 20, 5, 2, ParameterCase::Refused,
                      "The integration parameter SIG is 5; at 50 yr the contour's weight e^(TAU + SIG t) "
                      "would be e^257 and leave the results no digit beyond rounding: a run takes TAU + SIG "
                      "t up to 40, here a SIG up to 0.66 (the default is 0)."},
        ParameterCase{"SIGTen", 7, 20, 10, 2, ParameterCase::Refused,
                      "The integration parameter SIG is 10; at 5 yr the contour's weight e^(TAU + SIG t) "
                      "would be e^57 and leave the results no digit beyond rounding: a run takes TAU + SIG "
                      "t up to 40, here a SIG up to 6.6 (the default is 0)."},
        ParameterCase{"TAUZero", 0, 20, 0, 2, ParameterCase::Refused,
                      "The integration parameter TAU is 0; it must be greater than zero (the default is 7)."},
        ParameterCase{
            "TAUNegative", -7, 20, 0, 2, ParameterCase::Refused,
            "The integration parameter TAU is -7; it must be greater than zero (the default is 7)."},
        ParameterCase{"TAUSmall", 0.1, 20, 0, 2},
        // Below 1e-5 even a million points leave the values of this column no digit (at 1e-6 they are
        // 9000 mg/L off, at 1e-5 400); at 1e-4 they keep four, and at the model's N are marked.
        ParameterCase{"TAUAtTheLowerBound", 1e-4, 20, 0, 2, ParameterCase::RightOrMarked},
        ParameterCase{"TAUTiny", 1e-6, 20, 0, 2, ParameterCase::Refused,
                      "The integration parameter TAU is 1e-06; a run takes TAU from 1e-05: below it the "
                      "contour of the inversion shrinks onto the origin, and even the largest N a run takes "
                      "leaves the results no digit (the default is 7)."},
        ParameterCase{"TAUBeyondTheArithmetic", 1e-300, 20, 0, 2, ParameterCase::Refused,
                      "The integration parameter TAU is 1e-300; a run takes TAU from 1e-05: below it the "
                      "contour of the inversion shrinks onto the origin, and even the largest N a run takes "
                      "leaves the results no digit (the default is 7)."},
        ParameterCase{"TAULarge", 20, 20, 0, 2},
        ParameterCase{"TAUPastRounding", 30, 20, 0, 2, ParameterCase::RightOrMarked},
        ParameterCase{
            "TAUAboveTheBound", 41, 20, 0, 2, ParameterCase::Refused,
            "The integration parameter TAU is 41; a run takes TAU up to 40: the contour's weight e^TAU "
            "would leave the results no digit beyond rounding (the default is 7)."}),
    CaseName<ParameterCase>);

// A contour that misses the transform's singularities gives two sums that agree with each other; the
// check fails them against the constant-concentration surface and raises the parameters until they
// hold it. Nothing but a parameter outside the contour's rules can do this to a run, so the check is
// shown on the engine's own contour.
TEST(InversionCheck, FailsValuesThatContradictAFixedSurface) {
    ModelDocument doc = OneLayer();
    RecordingRunUi ui;
    Engine engine(doc, ui);
    // The run's set-up (the model is refused by no rule) and then a contour of RNU 0 at 5 years.
    engine.RunModel();
    ASSERT_FALSE(engine.InputError);
    engine.CurrentTime = 5.0;
    engine.RunN = 20;
    engine.RunRNU = 0.0;
    engine.InvertTalbot(5.0);
    EXPECT_LT(std::abs(engine.NodeConc[1]), 1e-6) << "the degenerate contour gives zeros";
    EXPECT_TRUE(engine.InversionAgrees()) << "and its two sums agree";
    EXPECT_FALSE(engine.FixedBoundariesHeld(5.0)) << "the constant 1000 mg/L surface says they are wrong";
    engine.RunRNU = 2.0;
    engine.InvertTalbot(5.0);
    EXPECT_TRUE(engine.FixedBoundariesHeld(5.0));
    // The same of a constant base: 1000 mg/L under a clean surface.
    ModelDocument fed = OneLayer();
    TopConstant(fed, 0.0);
    BottomConstant(fed, 1000.0);
    Engine below(fed, ui);
    below.RunModel();
    below.RunN = 20;
    below.RunRNU = 0.0;
    below.InvertTalbot(5.0);
    EXPECT_FALSE(below.FixedBoundariesHeld(5.0));
    below.RunRNU = 2.0;
    below.InvertTalbot(5.0);
    EXPECT_TRUE(below.FixedBoundariesHeld(5.0));
    EXPECT_TRUE(ui.Shown.empty());
}

// Non-linear sorption with a negative first coefficient, or over a negative dry density, runs where
// the layer keeps a capacity. With the minimum concentration above every concentration of the column
// (1000 mg/L at most) each sublayer takes the isotherm's Kd at the minimum, and the run is the linear
// one of that Kd.
struct NegativeSorptionCase {
    const char* Name;
    int Type;  // 4 Freundlich, 8 Langmuir
    double Coeff1, Coeff2, MinConc, DryDensity;
    double LinearKd;  // m3/kg
};

void PrintTo(const NegativeSorptionCase& c, std::ostream* os) {
    *os << c.Name;
}

class NegativeSorption : public ::testing::TestWithParam<NegativeSorptionCase> {};

TEST_P(NegativeSorption, RunsAsTheLinearSorptionOfItsDistributionCoefficient) {
    const NegativeSorptionCase& c = GetParam();
    ModelDocument linear = OneLayer();
    Layer(linear).DryDensity = c.DryDensity;
    Layer(linear).DistCoef = c.LinearKd;
    ModelDocument doc = OneLayer();
    Layer(doc).DryDensity = c.DryDensity;
    Sorption(doc, c.Type, c.Coeff1, c.Coeff2, c.MinConc);
    ExpectReference(RunClean(doc), RunClean(linear), false);
}

INSTANTIATE_TEST_SUITE_P(
    CapacityAboveZero, NegativeSorption,
    ::testing::Values(
        // n + ρ Kd = 0.4 - 1900 × 0.0001 = 0.21.
        NegativeSorptionCase{"FreundlichOfExponentOne", 4, -0.0001, 1.0, 1.0, 1900.0, -0.0001},
        NegativeSorptionCase{"FreundlichBelowOne", 4, -0.005, 0.5, 2000.0, 1900.0,
                             -0.005 / std::sqrt(2000.0)},
        NegativeSorptionCase{"LangmuirNegative", 8, -0.3, 0.001, 2000.0, 1900.0, -0.3 * 0.001 / 3.0},
        // n + ρ Kd = 0.4 - 100 × 1e-6 × 2000 = 0.2.
        NegativeSorptionCase{"NegativeDensityUnderFreundlichAboveOne", 4, 1e-6, 2.0, 2000.0, -100.0, 0.002}),
    CaseName<NegativeSorptionCase>);

// A search and the periods find their times as they go: a SIG that the first ones take and a later
// one cannot stops the run there, naming SIG and the time, and leaves the model as it was; a small
// negative SIG that every time takes gives the values of SIG 0.
TEST(InversionParameters, AStopAtTheFirstTimeOfASearchOrAPeriodThatSigCannotInvert) {
    ModelDocument search = OneLayer();
    SetPeakSearch(search, 0.5, 1.0, 1000.0, 0.25, 50);
    search.GeneralData.SIG = -0.05;  // TAU / t falls to 0.05 at 140 years
    ModelDocument periods = WithPeriods();
    // Periods to 4 and 20 years in two increments each, each increment a period of its own: TAU + SIG t
    // reaches 40 at 7.3 years into one, only in the second period's increments of 8 years.
    periods.VariableData.Groups[0].EndTime = 4.0;
    periods.GeneralData.SIG = 4.5;
    for (ModelDocument* doc : {&search, &periods}) {
        const ModelDocument before = *doc;
        RecordingRunUi ui;
        EXPECT_FALSE(Engine::Run(*doc, ui));
        ASSERT_EQ(ui.Shown.size(), 1u);
        EXPECT_EQ(ui.Shown[0].Caption, RunErrorCaption);
        EXPECT_EQ(ui.Shown[0].Text.rfind("The integration parameter SIG is ", 0), 0u) << ui.Shown[0].Text;
        EXPECT_EQ(*doc, before);
        if (doc == &periods) {
            EXPECT_EQ(
                ui.Shown[0].Text,
                "The integration parameter SIG is 4.5; at 12 yr (t = 8 yr into its period) the contour's "
                "weight e^(TAU + SIG t) would be e^43 and leave the results no digit beyond rounding: a "
                "run takes TAU + SIG t up to 40, here a SIG up to 4.125 (the default is 0).");
        }
    }
    // Where every time can be inverted the two run, to the values of SIG 0.
    search.GeneralData.SIG = -0.001;
    periods.GeneralData.SIG = -0.01;
    for (ModelDocument* doc : {&search, &periods}) {
        ModelDocument zero = *doc;
        zero.GeneralData.SIG = 0.0;
        zero = RunClean(zero);
        const ModelDocument run = RunClean(*doc);
        ASSERT_EQ(run.OutputData.Times.size(), zero.OutputData.Times.size());
        for (std::size_t i = 0; i < run.OutputData.Times.size(); ++i) {
            const SOutputTime& t = run.OutputData.Times[i];
            const SOutputTime& r = zero.OutputData.Times[i];
            ASSERT_EQ(t.Depths.size(), r.Depths.size());
            // A search finds its time to its accuracy (0.25 %), and the value there within less.
            EXPECT_NEAR(t.Time, r.Time, doc == &search ? 0.0025 * r.Time : 0.0);
            for (std::size_t k = 0; k < t.Depths.size(); ++k) {
                const double want = r.Depths[k].conc;
                EXPECT_NEAR(t.Depths[k].conc, want, (doc == &search ? 1e-4 : 1e-6) * std::abs(want) + 1e-6)
                    << "t " << t.Time << " z " << t.Depths[k].depth;
            }
        }
    }
}

// Freundlich sorption (K1 0.001 m3/kg, minimum concentration 1 mg/L) of exponents up to 1000 over the
// 1000 mg/L source. Its secant Kd = K1 c^(n − 1) is at least K1 wherever c is above the minimum, so the
// concentrations lie between zero and those of linear sorption with Kd = K1 (exponent 1 gives them).
// From about 110 the Kd at the concentrations of the column overflows: the run stops there, naming
// the layer and the value, and leaves the model as it was.
struct FreundlichCase {
    const char* Name;
    double Exponent;
    bool Stops = false;
};

void PrintTo(const FreundlichCase& c, std::ostream* os) {
    *os << c.Name;
}

class FreundlichExponents : public ::testing::TestWithParam<FreundlichCase> {};

TEST_P(FreundlichExponents, RunWithinLinearSorptionOrStopNamingTheLayer) {
    const FreundlichCase& c = GetParam();
    static const ModelDocument linear = [] {
        ModelDocument doc = OneLayer();
        Layer(doc).DistCoef = 0.001;
        return RunClean(doc);
    }();
    ModelDocument doc = OneLayer();
    Sorption(doc, 4, 0.001, c.Exponent, 1.0);
    const ModelDocument before = doc;
    RecordingRunUi ui;
    const bool ran = Engine::Run(doc, ui);
    if (c.Stops) {
        EXPECT_FALSE(ran);
        ASSERT_EQ(ui.Shown.size(), 1u);
        EXPECT_EQ(ui.Shown[0].Caption, RunErrorCaption);
        EXPECT_EQ(
            ui.Shown[0].Text,
            "Non-linear sorption, Layer 1 (Clay): at time 5 yr the isotherm gives a sublayer at 805.131 "
            "mg/L a distribution coefficient of inf m3/kg, and the run cannot compute the layer with it "
            "(the dry density times the distribution coefficient is too large to compute: check both "
            "values). Check the coefficients of the isotherm and its minimum concentration. The run has "
            "been stopped.");
        EXPECT_EQ(doc, before) << "the model as it was";
        return;
    }
    ASSERT_TRUE(ran);
    for (const RecordingRunUi::Prompt& p : ui.Shown) ADD_FAILURE() << p.Caption << ": " << p.Text;
    if (c.Exponent == 1.0) {
        ExpectReference(doc, linear, false);
        return;
    }
    ASSERT_EQ(doc.OutputData.Times.size(), linear.OutputData.Times.size());
    for (std::size_t i = 0; i < doc.OutputData.Times.size(); ++i) {
        const SOutputTime& t = doc.OutputData.Times[i];
        EXPECT_FALSE(t.NotConverged);
        EXPECT_NEAR(ConcAt(t, 0.0), 1000.0, 1e-6) << "the surface holds the source";
        for (std::size_t k = 0; k < t.Depths.size(); ++k) {
            const double c2 = t.Depths[k].conc;
            EXPECT_GE(c2, 0.0) << "t " << t.Time << " z " << t.Depths[k].depth;
            EXPECT_LE(c2, linear.OutputData.Times[i].Depths[k].conc * (1.0 + 1e-6) + 1e-6)
                << "t " << t.Time << " z " << t.Depths[k].depth;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(UpTo1000, FreundlichExponents,
                         ::testing::Values(FreundlichCase{"One", 1.0}, FreundlichCase{"OneAndAHalf", 1.5},
                                           FreundlichCase{"Two", 2.0}, FreundlichCase{"Ten", 10.0},
                                           FreundlichCase{"Hundred", 100.0},
                                           FreundlichCase{"HundredAndTen", 110.0, true},
                                           FreundlichCase{"HundredAndFifty", 150.0, true},
                                           FreundlichCase{"ThreeHundred", 300.0, true},
                                           FreundlichCase{"FiveHundred", 500.0, true},
                                           FreundlichCase{"Thousand", 1000.0, true}),
                         CaseName<FreundlichCase>);

// Below the minimum concentration every exponent sorbs as linear sorption with Kd = K1: a source of
// 1 mg/L with the minimum at 1 mg/L gives linear sorption's values whatever the exponent, and an
// isotherm without a first coefficient sorbs nothing (not 0 × an overflowing power).
TEST(FreundlichExponents, BelowTheMinimumEveryExponentSorbsLinearly) {
    const auto source = [](double conc) {
        ModelDocument doc = OneLayer();
        TopConstant(doc, conc);
        return doc;
    };
    ModelDocument linear = source(1.0);
    Layer(linear).DistCoef = 0.001;
    const ModelDocument reference = RunClean(linear);
    for (double exponent : {0.5, 2.0, 150.0, 1000.0}) {
        SCOPED_TRACE(exponent);
        ModelDocument doc = source(1.0);
        Sorption(doc, 4, 0.001, exponent, 1.0);
        ExpectReference(RunClean(doc), reference, false);
    }
    const ModelDocument none = RunClean(source(1000.0));
    ModelDocument doc = source(1000.0);
    Sorption(doc, 4, 0.0, 1000.0, 1.0);
    ExpectReference(RunClean(doc), none, false);
}

// The same isotherm in the matrix of a fractured layer stops the run as well.
TEST(FreundlichExponents, InAFracturedMatrixStopNamingTheLayer) {
    ModelDocument doc = Fractured();
    Sorption(doc, 4, 0.001, 150.0, 1.0);
    const ModelDocument before = doc;
    RecordingRunUi ui;
    EXPECT_FALSE(Engine::Run(doc, ui));
    ASSERT_EQ(ui.Shown.size(), 1u);
    EXPECT_EQ(ui.Shown[0].Caption, RunErrorCaption);
    EXPECT_NE(ui.Shown[0].Text.find("Non-linear sorption, Layer 1 (Clay): at time 5 yr the isotherm gives a "
                                    "sublayer at "),
              std::string::npos)
        << ui.Shown[0].Text;
    EXPECT_NE(ui.Shown[0].Text.find("a distribution coefficient of inf m3/kg"), std::string::npos);
    EXPECT_EQ(doc, before);
}

// Values the equations give a meaning although a careless check would refuse them. Each runs to the
// results of a neighbouring input the engine has always computed (Neighbour set), or is refused with a
// message that names it (Neighbour empty). The Run command lets every one of them through to the engine.
struct NeighbourCase {
    const char* Name;
    std::function<ModelDocument()> Base;
    std::function<void(ModelDocument&)> Change;
    std::function<void(ModelDocument&)> Neighbour;
    const char* Message = "";  // the whole refusal; with a neighbour, a piece of what both are told
    // The neighbour has the same concentrations but other fluxes.
    bool ConcentrationsOnly = false;
};

void PrintTo(const NeighbourCase& c, std::ostream* os) {
    *os << c.Name;
}

// The column of OneLayer under a second layer of sand, 1 m in 5 sublayers.
ModelDocument UnderSand() {
    ModelDocument doc = OneLayer();
    SLayer sand = doc.LayerList[0];
    sand.Name = "Sand";
    sand.NSubLayer = 5;
    sand.HydroDispCoef = 0.05;
    doc.LayerList.push_back(sand);
    doc.GeneralData.nLayers = 2;
    return doc;
}

// OneLayer in two whole periods of 10 years without sinks.
ModelDocument TwoPeriods() {
    ModelDocument doc = OneLayer();
    SetPeriods(doc, {Period(10.0, 2, 1000.0, 0.005), Period(20.0, 2, 1000.0, 0.005)});
    return doc;
}

// A finite mass of leachate 0.1 m high over OneLayer and an infinitely thick base: its concentration at
// the base of the layer peaks.
ModelDocument PeakAtTheBase() {
    ModelDocument doc = OneLayer();
    TopFiniteMass(doc, 1000.0, 0.1);
    doc.BoundaryData.Bottom = 4;
    SetPeakSearch(doc, 1.0, 1.0, 1001.0, 1.0, 20);
    return doc;
}

// A finite mass whose reference height follows from its waste and its initial concentration.
ModelDocument FiniteMassFromWaste() {
    ModelDocument doc = OneLayer();
    TopFiniteMass(doc, 1000.0, 0.0);
    SBoundaryTop3& top = doc.BoundaryData.Top3;
    top.Proportion = 1.0;
    top.Density = 1500.0;
    top.uDensity = "kg/m3";
    top.Thickness = 10.0;
    top.uThickness = "m";
    top.uGRate = "yr";
    return doc;
}

// Concentrations (and fluxes) of two runs agree to rounding.
void ExpectSameResults(const SOutput& got, const SOutput& want, bool fluxes) {
    ASSERT_EQ(got.Times.size(), want.Times.size());
    ASSERT_GT(got.Times.size(), 0u);
    const auto near = [](double a, double b) {
        return std::abs(a - b) <= 1e-9 * std::max(std::abs(b), 1e-3);
    };
    for (std::size_t i = 0; i < got.Times.size(); ++i) {
        const SOutputTime& g = got.Times[i];
        const SOutputTime& w = want.Times[i];
        EXPECT_TRUE(near(g.Time, w.Time)) << g.Time << " vs " << w.Time;
        if (fluxes) {
            EXPECT_TRUE(near(g.TopFlux, w.TopFlux))
                << "t " << w.Time << ": " << g.TopFlux << " vs " << w.TopFlux;
            EXPECT_TRUE(near(g.BaseFlux, w.BaseFlux))
                << "t " << w.Time << ": " << g.BaseFlux << " vs " << w.BaseFlux;
        }
        ASSERT_EQ(g.Depths.size(), w.Depths.size()) << "t " << w.Time;
        for (std::size_t k = 0; k < g.Depths.size(); ++k) {
            EXPECT_EQ(g.Depths[k].depth, w.Depths[k].depth) << "t " << w.Time;
            EXPECT_TRUE(near(g.Depths[k].conc, w.Depths[k].conc))
                << "t " << w.Time << " z " << w.Depths[k].depth << ": " << g.Depths[k].conc << " vs "
                << w.Depths[k].conc << ", difference " << g.Depths[k].conc - w.Depths[k].conc;
        }
    }
}

class ComputedValues : public ::testing::TestWithParam<NeighbourCase> {};

TEST_P(ComputedValues, RunAsTheirNeighboursOrAreRefusedByName) {
    const NeighbourCase& c = GetParam();
    ModelDocument doc = c.Base();
    c.Change(doc);
    EXPECT_FALSE(RefusedRunTimes(doc).has_value()) << RefusedRunTimes(doc)->Text;
    const ModelDocument before = doc;
    RecordingRunUi ui;
    const bool ran = Engine::Run(doc, ui);

    if (!c.Neighbour) {
        EXPECT_FALSE(ran);
        ASSERT_EQ(ui.Shown.size(), 1u);
        EXPECT_EQ(ui.Shown[0].Caption, RunInputErrorCaption);
        EXPECT_EQ(ui.Shown[0].Text, c.Message);
        EXPECT_EQ(doc, before) << "a refused run leaves the model as it was";
        return;
    }
    ModelDocument neighbour = c.Base();
    c.Neighbour(neighbour);
    RecordingRunUi neighbourUi;
    const bool neighbourRan = Engine::Run(neighbour, neighbourUi);
    EXPECT_EQ(ran, neighbourRan);
    // Whatever the neighbour is told (a column beyond the solution's range, say), so is the value.
    ASSERT_EQ(ui.Shown.size(), neighbourUi.Shown.size());
    for (std::size_t i = 0; i < ui.Shown.size(); ++i) {
        EXPECT_EQ(ui.Shown[i].Caption, neighbourUi.Shown[i].Caption);
        EXPECT_EQ(ui.Shown[i].Text, neighbourUi.Shown[i].Text);
    }
    if (*c.Message) {
        ASSERT_FALSE(ui.Shown.empty());
        EXPECT_NE(ui.Shown[0].Text.find(c.Message), std::string::npos) << ui.Shown[0].Text;
    }
    if (!neighbourRan) {
        EXPECT_EQ(doc.OutputData, before.OutputData);
        return;
    }
    EXPECT_TRUE(ui.Shown.empty()) << ui.Shown[0].Text;
    ExpectSameResults(doc.OutputData, neighbour.OutputData, !c.ConcentrationsOnly);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, ComputedValues,
    ::testing::Values(
        // A layer of negative sublayers adds nothing, as one of none: the sand starts at the surface.
        NeighbourCase{"NegativeSublayers", UnderSand, [](ModelDocument& d) { Layer(d).NSubLayer = -3; },
                      [](ModelDocument& d) { Layer(d).NSubLayer = 0; }},
        // A depth below the column is reported at the base, at the base's depth.
        NeighbourCase{"OutputDepthBelowTheColumn", OneLayer,
                      [](ModelDocument& d) {
                          SetDepths(d, {0.5, 3.0});
                      },
                      [](ModelDocument& d) {
                          SetDepths(d, {0.5, 1.0});
                      }},
        NeighbourCase{"SearchDepthBelowTheColumn", PeakAtTheBase,
                      [](ModelDocument& d) { d.ExecuteData.SearchDepth = 3.0; },
                      [](ModelDocument& d) { d.ExecuteData.SearchDepth = 1.0; }},
        // Limits of 0 are the search's defaults: from 1 to 1001.
        NeighbourCase{"SearchLimitsBothZero", PeakAtTheBase,
                      [](ModelDocument& d) { d.ExecuteData.LowTime = d.ExecuteData.HighTime = 0.0; },
                      [](ModelDocument&) {}},
        // A porosity of 0 or below is 1.1e-10: in diffusion alone the run computes it, under the flow
        // the run stops as it does for 1.1e-10 (a sublayer's Peclet number beyond the solution).
        NeighbourCase{"ZeroPorosityInDiffusion", OneLayer,
                      [](ModelDocument& d) {
                          d.GeneralData.Velocity = 0.0;
                          Layer(d).Porosity = 0.0;
                      },
                      [](ModelDocument& d) {
                          d.GeneralData.Velocity = 0.0;
                          Layer(d).Porosity = 1.1e-10;
                      }},
        NeighbourCase{"NegativePorosityInDiffusion", OneLayer,
                      [](ModelDocument& d) {
                          d.GeneralData.Velocity = 0.0;
                          Layer(d).Porosity = -0.4;
                      },
                      [](ModelDocument& d) {
                          d.GeneralData.Velocity = 0.0;
                          Layer(d).Porosity = 1.1e-10;
                      }},
        NeighbourCase{"ZeroPorosityUnderTheFlow", OneLayer, [](ModelDocument& d) { Layer(d).Porosity = 0.0; },
                      [](ModelDocument& d) { Layer(d).Porosity = 1.1e-10; },
                      "the Peclet number v h / (n D) of a sublayer of layer 1 (Clay) is "},
        // Without sorption only v / n moves the concentrations: 1.5 at the velocity is 0.75 at half of it.
        NeighbourCase{"PorosityAboveOne", OneLayer, [](ModelDocument& d) { Layer(d).Porosity = 1.5; },
                      [](ModelDocument& d) {
                          Layer(d).Porosity = 0.75;
                          d.GeneralData.Velocity = 0.0025;
                      },
                      "", true},
        // Without sorption the density does not enter the equations; with it, ρ Kd is what they take.
        NeighbourCase{"NegativeDensityWithoutSorption", OneLayer,
                      [](ModelDocument& d) { Layer(d).DryDensity = -1900.0; },
                      [](ModelDocument& d) { Layer(d).DryDensity = 0.0; }},
        NeighbourCase{"NegativeDensityOfSomeCapacity", OneLayer,
                      [](ModelDocument& d) {
                          Layer(d).DryDensity = -100.0;
                          Layer(d).DistCoef = 0.001;
                      },
                      [](ModelDocument& d) {
                          Layer(d).DryDensity = 100.0;
                          Layer(d).DistCoef = -0.001;
                      }},
        // A dispersivity of -1 m takes 1 m × 0.005 m/a / 0.4 off the layer's 0.02 m2/a: 0.0075 m2/a.
        NeighbourCase{"NegativeDispersivity", TwoPeriods,
                      [](ModelDocument& d) {
                          for (SVariableGroup& g : d.VariableData.Groups) g.Dispersion = -1.0;
                      },
                      [](ModelDocument& d) { Layer(d).HydroDispCoef = 0.0075; }},
        // What a run cannot compute is refused, naming the value.
        NeighbourCase{"NegativeThickness",
                      OneLayer,
                      [](ModelDocument& d) { Layer(d).Thickness = -1.0; },
                      {},
                      "Layer 1 (Clay): the thickness must be greater than zero."},
        NeighbourCase{"NegativeFractureDispersion",
                      Fractured,
                      [](ModelDocument& d) { Fractures(d).Dispersion = -0.1; },
                      {},
                      "Layer 1 (Clay): the fracture dispersion coefficient must be greater than zero."},
        NeighbourCase{"DispersivityTakingTheDispersionBelowZero",
                      TwoPeriods,
                      [](ModelDocument& d) { d.VariableData.Groups[1].Dispersion = -10.0; },
                      {},
                      "Time-varying properties, period 2: the dispersivity of -10 m gives Layer 1 (Clay) a "
                      "dispersion coefficient of -0.105 m2/a; it must be greater than zero."},
        NeighbourCase{"FiniteMassOfNoConcentration",
                      FiniteMassFromWaste,
                      [](ModelDocument& d) { d.BoundaryData.Top3.Conc = 0.0; },
                      {},
                      "The finite-mass source has an initial concentration of 0 mg/L; without a reference "
                      "height of leachate or a conversion half-life the height follows from the initial "
                      "concentration, which must be greater than zero."},
        NeighbourCase{
            "FiniteMassOfNegativeConcentration",
            FiniteMassFromWaste,
            [](ModelDocument& d) { d.BoundaryData.Top3.Conc = -1000.0; },
            {},
            "The finite-mass source has an initial concentration of -1000 mg/L; without a reference "
            "height of leachate or a conversion half-life the height follows from the initial "
            "concentration, which must be greater than zero."}),
    CaseName<NeighbourCase>);

}  // namespace
}  // namespace quellix::test

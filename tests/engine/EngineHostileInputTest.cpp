// Values that a dialog or a file can give and the engine cannot compute: each is refused with a
// message before anything is computed, or the run ends in values (or in the message of a run that
// stops). None makes the engine read or write outside its arrays (the suite runs under the sanitizers).
#include "engine/Engine.h"
#include "engine/RunUi.h"

#include "tests/engine/EngineModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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
        HostileCase{"NegativeDensityAlone", OneLayer, [](ModelDocument& d) { Layer(d).DryDensity = -1900.0; },
                    Outcome::Refused, "Layer 1 (Clay): the dry density must not be negative."},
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
        HostileCase{"NegativePorosity", OneLayer, [](ModelDocument& d) { Layer(d).Porosity = -0.4; },
                    Outcome::Refused, "Layer 1 (Clay): the porosity must be greater than zero."},
        HostileCase{"ZeroPorosity", OneLayer, [](ModelDocument& d) { Layer(d).Porosity = 0.0; },
                    Outcome::Refused, "the porosity must be greater than zero."},
        HostileCase{"EnormousPorosity", OneLayer, [](ModelDocument& d) { Layer(d).Porosity = kHuge; },
                    Outcome::Refused, "the porosity must not be greater than 1."},
        HostileCase{"PorosityOne", OneLayer, [](ModelDocument& d) { Layer(d).Porosity = 1.0; },
                    Outcome::Values},
        HostileCase{"NegativeDispersion", OneLayer, [](ModelDocument& d) { Layer(d).HydroDispCoef = -0.02; },
                    Outcome::Refused, "the hydrodynamic dispersion coefficient must be greater than zero."},
        HostileCase{"EnormousDispersion", OneLayer, [](ModelDocument& d) { Layer(d).HydroDispCoef = kHuge; },
                    Outcome::Values},
        HostileCase{"TinyDispersion", OneLayer, [](ModelDocument& d) { Layer(d).HydroDispCoef = 1e-300; },
                    Outcome::RunStops},
        HostileCase{"NegativeThickness", OneLayer, [](ModelDocument& d) { Layer(d).Thickness = -1.0; },
                    Outcome::Refused, "Negative depth obtained in sublayer division"},
        HostileCase{"EnormousThickness", OneLayer, [](ModelDocument& d) { Layer(d).Thickness = kHuge; },
                    Outcome::Refused, "The layers divide into more than 999 sublayers."},
        HostileCase{"NegativeSublayers", OneLayer, [](ModelDocument& d) { Layer(d).NSubLayer = -3; },
                    Outcome::Refused, "Layer 1 (Clay): the number of sub layers must not be negative."},
        HostileCase{"NegativeMaximumSublayerThickness", OneLayer,
                    [](ModelDocument& d) { d.MaxThickness = -2.5; }, Outcome::Refused,
                    "The maximum sublayer thickness must be greater than zero."},
        HostileCase{"OutputDepthBelowTheColumn", OneLayer,
                    [](ModelDocument& d) {
                        SetDepths(d, {0.5, 3.0});
                    },
                    Outcome::Refused, "Output depth 2 (3 m) lies below the bottom of the column (1 m)."},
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
        HostileCase{"SinkOfZeroPhase", WithPeriods,
                    [](ModelDocument& d) {
                        d.PhaseChange = true;
                        Sink(d).Phase = 0.0;
                    },
                    Outcome::Refused,
                    "Passive sinks, set 3, interval 1: the phase parameter must be greater than zero."},
        HostileCase{"SinkWithoutABase", WithPeriods,
                    [](ModelDocument& d) { d.BoundaryData.Bottom3.Length = -1.0; }, Outcome::Refused,
                    "the length of the landfill base"},
        HostileCase{"PeriodOfNegativeDispersivity", WithPeriods,
                    [](ModelDocument& d) { d.VariableData.Groups[1].Dispersion = -1.0; }, Outcome::Refused,
                    "Time-varying properties, period 2: the dispersivity must not be negative."},
        HostileCase{"PeriodsOutOfOrder", WithPeriods,
                    [](ModelDocument& d) { d.VariableData.Groups[1].EndTime = 5.0; }, Outcome::Values},
        HostileCase{"PeriodEndingAtZero", WithPeriods,
                    [](ModelDocument& d) { d.VariableData.Groups[0].EndTime = 0.0; }, Outcome::Values},
        HostileCase{"PeriodOfNoIncrements", WithPeriods,
                    [](ModelDocument& d) { d.VariableData.Groups[0].Increments = -1; }, Outcome::Refused,
                    "the number of increments must be at least 1."},
        HostileCase{"PeriodOfEnormousVelocity", WithPeriods,
                    [](ModelDocument& d) { d.VariableData.Groups[1].Velocity = kHuge; }, Outcome::RunStops},
        // Non-linear sorption whose distribution coefficient leaves a layer no capacity.
        HostileCase{"NegativeFreundlichCoefficient", OneLayer,
                    [](ModelDocument& d) { Sorption(d, 4, -0.001, 0.8, 1.0); }, Outcome::Refused,
                    "Non-linear sorption, Layer 1 (Clay): the first coefficient must not be negative."},
        HostileCase{"FreundlichWithoutAMinimumConcentration", OneLayer,
                    [](ModelDocument& d) { Sorption(d, 4, 0.001, 0.5, 0.0); }, Outcome::Refused,
                    "Non-linear sorption, Layer 1 (Clay): an exponent below 1 needs a minimum concentration "
                    "greater than zero."},
        HostileCase{"NegativeLangmuirConstant", OneLayer,
                    [](ModelDocument& d) { Sorption(d, 8, 0.001, -0.5, 1.0); }, Outcome::Refused,
                    "Non-linear sorption, Layer 1 (Clay): the second coefficient must not be negative."},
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
        HostileCase{"DrawOfZeroDispersion", OneLayer,
                    [](ModelDocument& d) { SetMonteCarlo(d, 3, 2, {MonteVariable(3, 1, 0.0, 0.0)}); },
                    Outcome::Refused, "the hydrodynamic dispersion coefficient must be greater than zero."}),
    CaseName<HostileCase>);

}  // namespace
}  // namespace quellix::test

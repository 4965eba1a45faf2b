// What a run asks, reports and leaves in the model besides the numbers themselves.
#include "engine/Engine.h"

#include "tests/engine/ClosedForms.h"
#include "tests/engine/EngineModels.h"
#include "tests/engine/ScriptedRunUi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace quellix::test {
namespace {

// A sharp front (Peclet number v H / (n D) = 0.5 × 5 / (0.3 × 0.02) ≈ 417) that the default inversion
// parameters (N 20, RNU 2) cannot follow.
ModelDocument SharpFrontModel() {
    ModelDocument doc = ColumnModel({{5.0, 10, 0.3, 0.02, 1900, 0.0}}, 0.5);
    TopConstant(doc, 1000.0);
    doc.BoundaryData.Bottom = 4;
    SetTimes(doc, {1.0});
    return doc;
}

double SharpFrontExact(double z) {
    return static_cast<double>(closed::AdvectionDispersionConc(1000.0L, 0.5L / 0.3L, 0.02L, 1.0L, z, 1.0L));
}

// The accuracy check raises N and RNU by itself: the values are right, nothing is asked and the model
// keeps its parameters.
TEST(InversionCheck, RaisesTheParametersByItself) {
    ModelDocument doc = SharpFrontModel();
    doc.ResultsStale = true;  // the results of inputs changed since: the run's are current
    ScriptedRunUi ui;
    Engine::Run(doc, ui);

    EXPECT_FALSE(doc.ResultsStale);
    EXPECT_EQ(doc.GeneralData.N, 20);
    EXPECT_EQ(doc.GeneralData.RNU, 2.0);
    EXPECT_TRUE(doc.DataSaved);
    ASSERT_EQ(doc.OutputData.Times.size(), 1u);
    EXPECT_FALSE(doc.OutputData.Times[0].NotConverged);
    for (const SOutputDepth& d : doc.OutputData.Times[0].Depths) {
        EXPECT_NEAR(d.conc, SharpFrontExact(d.depth),
                    1e-6 * std::abs(SharpFrontExact(d.depth)) + 1e-9 * 1000.0)
            << "z = " << d.depth;
    }
}

// Bounds that leave the check nothing to raise (as N 4000 and RNU 400 would for a steeper front): the
// time is flagged and the question shows the parameters reached.
void RunWithinBounds(ModelDocument& doc, ScriptedRunUi& ui) {
    Engine engine(doc, ui);
    engine.AutoNLimit = 20;
    engine.AutoRNULimit = 2.0;
    engine.RunModel();
}

TEST(InversionCheck, NotConvergedAsksWithTheParametersReached) {
    ModelDocument doc = SharpFrontModel();
    ScriptedRunUi ui;
    ui.ExpectQuestion("   TAU = 7   N = 20   SIG = 0   RNU = 2\n\n Continue?", false);
    RunWithinBounds(doc, ui);

    EXPECT_EQ(doc.GeneralData.N, 20);
    EXPECT_EQ(doc.GeneralData.RNU, 2.0);
    EXPECT_TRUE(doc.DataSaved);
    ASSERT_EQ(doc.OutputData.Times.size(), 1u);
    EXPECT_TRUE(doc.OutputData.Times[0].NotConverged);
    EXPECT_TRUE(doc.ResultsStale) << "results kept after No";
}

// Yes writes the parameters reached into the model and computes the time again; still not converged,
// the next question offers twice the RNU; No leaves the time flagged, with one entry.
TEST(InversionCheck, YesComputesAgainWithTheParametersWritten) {
    ModelDocument doc = SharpFrontModel();
    ScriptedRunUi ui;
    ui.ExpectQuestion("   TAU = 7   N = 20   SIG = 0   RNU = 2\n\n Continue?", true);
    ui.ExpectQuestion("integration parameter RNU. A value of 4, and a value of N = 10 * RNU.", false);
    RunWithinBounds(doc, ui);

    EXPECT_FALSE(doc.DataSaved);
    EXPECT_EQ(doc.GeneralData.RNU, 2.0);
    EXPECT_EQ(doc.GeneralData.N, 20);
    ASSERT_EQ(doc.OutputData.Times.size(), 1u);
    EXPECT_EQ(doc.OutputData.nTimes, 1);
    EXPECT_TRUE(doc.OutputData.Times[0].NotConverged);
}

// A layer over a zero-flux base under downward flow accumulates contaminant above the source
// concentration, which no RNU changes: message 1, then message 2 with each doubled RNU, until six
// adaptions have been accepted.
TEST(SuspiciousResult, StillSuspiciousOffersTwiceTheRNUSixTimesAtMost) {
    ModelDocument doc = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0}}, 0.01);
    TopConstant(doc, 1000.0);
    doc.BoundaryData.Bottom = 1;
    SetTimes(doc, {200.0});
    ScriptedRunUi ui;
    // The grid Peclet number 0.5 gives an RNU below the model's: twice the model's instead.
    ui.ExpectQuestion("   TAU = 7   N = 40   SIG = 0   RNU = 4\n\n", true);
    for (const char* rnu : {"8", "16", "32", "64", "128"}) {
        ui.ExpectQuestion(
            std::string("integration parameter RNU. A value of ") + rnu + ", and a value of N = 10 * RNU.",
            true);
    }
    Engine::Run(doc, ui);

    EXPECT_EQ(doc.GeneralData.RNU, 128.0);
    EXPECT_EQ(doc.GeneralData.N, 1280);
    EXPECT_FALSE(doc.DataSaved);
    EXPECT_EQ(doc.OutputData.nTimes, 1);
    EXPECT_EQ(doc.OutputData.Times.size(), 1u);
    // Still suspicious after the last adaption, with no question left: the results are marked.
    EXPECT_TRUE(doc.ResultsStale);
}

// --- Input that has no meaning --------------------------------------------------------------------

struct InputErrorCase {
    const char* Name;
    std::function<void(ModelDocument&)> Change;
    const char* Message;
};

void PrintTo(const InputErrorCase& c, std::ostream* os) {
    *os << c.Name;
}

class InputErrors : public ::testing::TestWithParam<InputErrorCase> {};

TEST_P(InputErrors, AreReportedAndLeaveTheResults) {
    ModelDocument doc = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0}, {2.0, 4, 0.4, 0.01, 1800, 0.0}}, 0.01);
    TopConstant(doc, 1000.0);
    BottomConstant(doc, 0.0);
    SetTimes(doc, {1.0, 10.0});
    // The results of an earlier run.
    doc.OutputData.nTimes = 1;
    doc.OutputData.nDepths = 1;
    doc.OutputData.Times = {SOutputTime{42.0, 1.0, 2.0, {SOutputDepth{0.0, 3.0}}}};
    const SOutput before = doc.OutputData;
    GetParam().Change(doc);
    const ModelDocument input = doc;

    ScriptedRunUi ui;
    ui.ExpectError(GetParam().Message);
    Engine::Run(doc, ui);

    EXPECT_EQ(doc.OutputData, before);
    EXPECT_EQ(doc.GeneralData, input.GeneralData);
    EXPECT_EQ(doc.DataSaved, input.DataSaved);
    ASSERT_EQ(ui.Shown().size(), 1u);
}

SBoundaryTop3 WasteSource() {
    SBoundaryTop3 top;
    top.Conc = 1000.0;
    top.uConc = "mg/L";
    top.uHeight = top.uThickness = "m";
    top.uGRate = "yr";
    top.uDensity = "kg/m3";
    top.uVolume = "m/a";
    top.uRate = "mg/L/yr";
    top.Thickness = 10.0;
    top.Proportion = 1.0;
    top.Density = 1500.0;
    top.WaterContent = 0.3;
    return top;
}

void Fracture(SLayer& layer, double spacing, double opening, double dispersion) {
    layer.FractureType = 1;
    layer.Fractures.Spacing1 = spacing;
    layer.Fractures.Thickness1 = opening;
    layer.Fractures.Number1 = 5;
    layer.Fractures.Dispersion = dispersion;
    layer.Fractures.Distribution = 0.0;
    layer.Fractures.uSpacing = layer.Fractures.uThickness = "m";
    layer.Fractures.uDispersion = "m2/a";
    layer.Fractures.uDistribution = "m3/kg";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputErrors,
    ::testing::Values(
        InputErrorCase{"InfinitePorosity", [](ModelDocument& d) { d.LayerList[1].Porosity = HUGE_VAL; },
                       "Layer 2: the porosity must be a finite number."},
        InputErrorCase{"ZeroThickness", [](ModelDocument& d) { d.LayerList[0].Thickness = 0.0; },
                       "Layer 1: the thickness must be greater than zero."},
        InputErrorCase{"NegativeThickness", [](ModelDocument& d) { d.LayerList[1].Thickness = -1.0; },
                       "Layer 2: the thickness must be greater than zero."},
        InputErrorCase{"NegativeDispersion", [](ModelDocument& d) { d.LayerList[1].HydroDispCoef = -0.01; },
                       "Layer 2: the hydrodynamic dispersion coefficient must be greater than zero."},
        InputErrorCase{"ZeroDispersion", [](ModelDocument& d) { d.LayerList[0].HydroDispCoef = 0.0; },
                       "Layer 1: the hydrodynamic dispersion coefficient must be greater than zero."},
        InputErrorCase{"OneThousandSublayers", [](ModelDocument& d) { d.LayerList[0].NSubLayer = 996; },
                       "The layers divide into more than 999 sublayers: their numbers of sublayers add up to "
                       "1000 in 2 layers."},
        InputErrorCase{"MaximumThicknessDividesTooFinely", [](ModelDocument& d) { d.MaxThickness = 0.001; },
                       "The layers divide into more than 999 sublayers."},
        InputErrorCase{"ZeroMaximumThickness", [](ModelDocument& d) { d.MaxThickness = 0.0; },
                       "The maximum sublayer thickness must be greater than zero."},
        InputErrorCase{"NoSublayers",
                       [](ModelDocument& d) { d.LayerList[0].NSubLayer = d.LayerList[1].NSubLayer = 0; },
                       "The model has no sublayers"},
        InputErrorCase{"NegativeLayerCount", [](ModelDocument& d) { d.GeneralData.nLayers = -2; },
                       "The number of layers in General Data is -2: give at least 1 (the model holds 2 "
                       "layers)."},
        InputErrorCase{
            "NoLayerCountOfOneLayer",
            [](ModelDocument& d) {
                d.LayerList.resize(1);
                d.GeneralData.nLayers = 0;
            },
            "The number of layers in General Data is 0: give at least 1 (the model holds 1 layer)."},
        // More layers than a column holds sublayers, refused before the values of any (the layers a
        // count raised in General Data adds have no thickness yet).
        InputErrorCase{"MoreLayersThanAColumnHolds",
                       [](ModelDocument& d) {
                           d.LayerList.resize(1200, d.LayerList[1]);
                           for (std::size_t i = 2; i < d.LayerList.size(); ++i) {
                               d.LayerList[i].Thickness = 0.0;
                               d.LayerList[i].NSubLayer = 1;
                           }
                           d.GeneralData.nLayers = 1200;
                       },
                       "The layers divide into more than 999 sublayers: their numbers of sublayers add up to "
                       "1212 in 1200 layers. Reduce the number of layers or of sublayers."},
        InputErrorCase{"WasteWithoutWater",
                       [](ModelDocument& d) {
                           d.BoundaryData.Top = 3;
                           d.BoundaryData.Top3 = WasteSource();
                           d.BoundaryData.Top3.GRate = 10.0;
                           d.BoundaryData.Top3.WaterContent = 0.0;
                       },
                       "The finite-mass source has a reference height of leachate of zero."},
        InputErrorCase{"WasteWithoutConcentration",
                       [](ModelDocument& d) {
                           d.BoundaryData.Top = 3;
                           d.BoundaryData.Top3 = WasteSource();
                           d.BoundaryData.Top3.Conc = 0.0;
                       },
                       "The finite-mass source has an initial concentration of 0 mg/L; without a reference "
                       "height of leachate or a conversion half-life the height follows from the initial "
                       "concentration, which must be greater than zero."},
        InputErrorCase{
            "BaseAquiferWithoutThickness",
            [](ModelDocument& d) {
                d.BoundaryData.Bottom = 3;
                d.BoundaryData.Bottom3.Thickness = 0.0;
            },
            "The fixed-outflow base needs a base thickness and a landfill length greater than zero."},
        InputErrorCase{
            "ClosedFractures", [](ModelDocument& d) { Fracture(d.LayerList[1], 1.0, 0.0, 0.1); },
            "Layer 2: the fracture opening must be greater than zero and smaller than the fracture "
            "spacing."},
        InputErrorCase{"FracturesWiderThanTheirSpacing",
                       [](ModelDocument& d) { Fracture(d.LayerList[1], 0.001, 0.002, 0.1); },
                       "Layer 2: the fracture opening must be greater than zero"},
        InputErrorCase{"NegativeFractureDispersion",
                       [](ModelDocument& d) { Fracture(d.LayerList[1], 1.0, 0.001, -0.1); },
                       "Layer 2: the fracture dispersion coefficient must be greater than zero."},
        InputErrorCase{"NoContourTerms", [](ModelDocument& d) { d.GeneralData.N = 0; },
                       "The integration parameter N must be at least 1."},
        InputErrorCase{"FiveHundredPeriods",
                       [](ModelDocument& d) {
                           std::vector<SVariableGroup> periods;
                           for (int p = 1; p <= 500; ++p) periods.push_back(Period(0.1 * p, 1, 1000.0, 0.01));
                           SetPeriods(d, periods);
                       },
                       "The time-varying properties have 500 periods; a run takes at most 400 periods."},
        InputErrorCase{"FewerPeriodsHeldThanCounted",
                       [](ModelDocument& d) {
                           SetPeriods(d, {Period(10.0, 1, 1000.0, 0.01), Period(20.0, 1, 1000.0, 0.01)});
                           d.VariableData.NGroups = 3;
                       },
                       "The time-varying properties count 3 periods and hold 2."},
        InputErrorCase{"TooManyMatrixTerms",
                       [](ModelDocument& d) {
                           Fracture(d.LayerList[1], 1.0, 0.001, 0.1);
                           d.LayerList[1].FractureType = 3;
                           d.LayerList[1].Fractures.Number2 = d.LayerList[1].Fractures.Number3 = 200;
                           d.LayerList[1].Fractures.Number1 = 200;
                           d.LayerList[1].Fractures.Spacing2 = d.LayerList[1].Fractures.Spacing3 = 1.0;
                           d.LayerList[1].Fractures.Thickness2 = d.LayerList[1].Fractures.Thickness3 = 0.001;
                       },
                       "too many series terms"}),
    CaseName<InputErrorCase>);

// 999 sublayers fit; the slots of a fixed-outflow bottom go up to NInterfaces + 3.
TEST(Capacity, NineHundredNinetyNineSublayersRun) {
    ModelDocument doc = ColumnModel({{1.0, 990, 0.3, 0.02, 1900, 0.0}, {1.0, 9, 0.3, 0.02, 1900, 0.0}}, 0.01);
    TopConstant(doc, 1000.0);
    doc.BoundaryData.Bottom = 3;
    SetTimes(doc, {10.0});
    ScriptedRunUi ui;
    Engine::Run(doc, ui);
    ASSERT_EQ(doc.OutputData.nTimes, 1);
    EXPECT_EQ(doc.OutputData.nDepths, 1000);
}

// --- Depths, times and the progress bar ---------------------------------------------------------------

// Each requested depth reports its nearest interface (the shallower one at a tie, each interface once),
// and the surface is always reported.
TEST(OutputDepths, NearestInterfaceOnceAndTheSurface) {
    ModelDocument doc = ColumnModel({{1.0, 4, 0.3, 0.02, 1900, 0.0}});
    TopConstant(doc, 1000.0);
    BottomConstant(doc, 0.0);
    SetTimes(doc, {10.0});
    SetDepths(doc, {0.375, 0.74, 0.8, -1.0, 0.1});
    ScriptedRunUi ui;
    Engine::Run(doc, ui);

    ASSERT_EQ(doc.OutputData.nTimes, 1);
    std::vector<double> depths;
    for (const SOutputDepth& d : doc.OutputData.Times[0].Depths) depths.push_back(d.depth);
    EXPECT_EQ(depths, (std::vector<double>{0.0, 0.25, 0.75}));
    EXPECT_EQ(doc.OutputData.nDepths, 3);
}

// A new run keeps nothing of the results of an earlier one, and the progress bar moves from where the
// earlier run left it to 1, 4 and 6 during the set-up and then by 10 000 000 / (times × 2N) per contour
// term computed (the checked inversion walks 2N points).
TEST(Run, StartsFromNothingAndFillsTheProgressBar) {
    ModelDocument doc = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0}});
    TopConstant(doc, 1000.0);
    BottomConstant(doc, 0.0);
    SetTimes(doc, {1.0, 2.0, 3.0, 4.0});
    doc.OutputData.nTimes = 7;
    doc.OutputData.nDepths = 7;
    doc.OutputData.Times.resize(7);
    ScriptedRunUi ui;
    ui.SetStartPosition(8000000);
    Engine::Run(doc, ui);
    EXPECT_EQ(doc.OutputData.nTimes, 4);
    EXPECT_EQ(doc.OutputData.Times.size(), 4u);
    EXPECT_EQ(doc.OutputData.nDepths, 11);
    // 62 500 per term; of the 40 terms the four from θ = 37π/40 on (weight e^(7 α) below e^-80) are not
    // computed.
    EXPECT_EQ(ui.Position(), 6 + 4 * 37 * 62500);

    SetTimes(doc, {});
    ScriptedRunUi again;
    Engine::Run(doc, again);
    EXPECT_EQ(doc.OutputData.nTimes, 0);
    EXPECT_EQ(doc.OutputData.nDepths, 0);
    EXPECT_TRUE(doc.OutputData.Times.empty());
    EXPECT_EQ(again.Position(), 6);
}

// Times and depths in the model's own units: a column in centimetres and days gives the same profile
// as in metres and years.
TEST(Run, WorksInTheModelsUnits) {
    ModelDocument metric = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0005}}, 0.01);
    TopConstant(metric, 1000.0);
    BottomConstant(metric, 0.0);
    SetTimes(metric, {36.5});
    ModelDocument other = metric;
    other.uDepth = "cm";
    other.uTime = "day";
    other.uConc = "g/L";
    ScriptedRunUi ui;
    Engine::Run(metric, ui);
    ScriptedRunUi otherUi;
    Engine::Run(other, otherUi);

    ASSERT_EQ(metric.OutputData.nTimes, 1);
    ASSERT_EQ(other.OutputData.nTimes, 1);
    EXPECT_NEAR(other.OutputData.Times[0].Time, 36.5 * 365.0, 1e-9);
    const auto& a = metric.OutputData.Times[0].Depths;
    const auto& b = other.OutputData.Times[0].Depths;
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(b[i].depth, 100.0 * a[i].depth, 1e-9);
        EXPECT_NEAR(b[i].conc, 0.001 * a[i].conc, 1e-9) << "z = " << a[i].depth;
    }
}

}  // namespace
}  // namespace quellix::test

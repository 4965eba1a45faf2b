// The accuracy of whole runs where advection dominates, against values computed independently: the
// closed form of a single layer over a half-space, and for the other columns a converged run with high
// parameters cross-checked by a finer sublayer division. Every value is right to 1e-6 relative plus
// 1e-9 of the source, or its time is flagged as not converged and the question asked.
#include "engine/Engine.h"

#include "tests/engine/ClosedForms.h"
#include "tests/engine/EngineModels.h"
#include "tests/engine/ScriptedRunUi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace quellix::test {
namespace {

constexpr double kSource = 1000.0;  // mg/L

double Tolerance(double exact) {
    return 1e-6 * std::abs(exact) + 1e-9 * kSource;
}

// A converged reference: the same column with every layer in `refine` times its sublayers, N and RNU
// as given (the check raises them further where it must).
ModelDocument Refined(ModelDocument doc, int refine, int n, double rnu) {
    for (SLayer& layer : doc.LayerList) layer.NSubLayer *= refine;
    doc.GeneralData.N = n;
    doc.GeneralData.RNU = rnu;
    return doc;
}

void RunQuietly(ModelDocument& doc) {
    ScriptedRunUi ui;  // no question is expected: every case converges within the bounds
    Engine::Run(doc, ui);
}

// Answers No to the question of the range check, which a column over a zero-flux base may ask where
// it accumulates contaminant above the source concentration.
class AnswerNoUi : public ScriptedRunUi {
  public:
    bool AskYesNo(const std::string& caption, const std::string& /*text*/) override {
        EXPECT_EQ(caption, RunWarningCaption);
        return false;
    }
};

void RunAnsweringNo(ModelDocument& doc) {
    AnswerNoUi ui;
    Engine::Run(doc, ui);
}

// The one layer of 1 m in one sublayer (porosity 0.4, D 0.005 m2/a) at Péclet number Pe = v L / (n D),
// under a constant source of 1000 mg/L, downwards or upwards, over a half-space or a zero-flux base.
struct PecletCase {
    const char* Name;
    double Peclet;
    int Direction;  // 1 down, −1 up
    int Bottom;     // 4 half-space, 1 zero flux
};

void PrintTo(const PecletCase& c, std::ostream* os) {
    *os << c.Name;
}

class AdvectionDominated : public ::testing::TestWithParam<PecletCase> {};

TEST_P(AdvectionDominated, IsRightOrFlagged) {
    const PecletCase& c = GetParam();
    const double n = 0.4;
    const double D = 0.005;
    const double v = c.Direction * c.Peclet * n * D / 1.0;
    ModelDocument doc = ColumnModel({{1.0, 1, n, D, 1900, 0.0}}, v);
    TopConstant(doc, kSource);
    doc.BoundaryData.Bottom = c.Bottom;
    // The front at the middle and at the base of the layer (downwards); upwards a tenth of a year.
    const double V = std::abs(v) / n;
    const std::vector<double> times =
        c.Direction > 0 ? std::vector<double>{0.5 / V, 1.0 / V} : std::vector<double>{0.1, 0.2};
    SetTimes(doc, times);
    ModelDocument reference = Refined(doc, 10, 200, std::max(2.0, 0.1 * c.Peclet));
    RunAnsweringNo(doc);
    ASSERT_EQ(doc.OutputData.Times.size(), times.size());
    if (c.Bottom != 4) {
        RunAnsweringNo(reference);
        ASSERT_EQ(reference.OutputData.Times.size(), times.size());
    }

    for (std::size_t i = 0; i < times.size(); ++i) {
        const SOutputTime& time = doc.OutputData.Times[i];
        ASSERT_FALSE(time.NotConverged) << "t = " << time.Time;
        for (const SOutputDepth& d : time.Depths) {
            double exact;
            if (c.Bottom == 4) {
                exact = static_cast<double>(closed::AdvectionDispersionConc(
                    kSource, static_cast<long double>(v) / n, D, 1.0L, d.depth, time.Time));
            } else {
                exact = ConcAt(reference.OutputData.Times[i], d.depth);
                EXPECT_FALSE(reference.OutputData.Times[i].NotConverged);
            }
            EXPECT_NEAR(d.conc, exact, Tolerance(exact)) << "t = " << time.Time << ", z = " << d.depth;
        }
    }
}

std::vector<PecletCase> PecletCases() {
    static const char* names[] = {"10", "20", "50", "100", "150", "200", "300", "500", "1000"};
    const double pe[] = {10, 20, 50, 100, 150, 200, 300, 500, 1000};
    static std::vector<std::string> keep;
    std::vector<PecletCase> cases;
    keep.reserve(27);
    for (int i = 0; i < 9; ++i) {
        keep.push_back(std::string("Down") + names[i]);
        cases.push_back({keep.back().c_str(), pe[i], 1, 4});
        keep.push_back(std::string("Up") + names[i]);
        cases.push_back({keep.back().c_str(), pe[i], -1, 4});
        keep.push_back(std::string("DownOverZeroFluxBase") + names[i]);
        cases.push_back({keep.back().c_str(), pe[i], 1, 1});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Peclet, AdvectionDominated, ::testing::ValuesIn(PecletCases()),
                         CaseName<PecletCase>);

// Two layers, the lower one advection-dominated in a single sublayer (v 0.06004 m/a; 5 m of porosity
// 0.15 and D 0.01 m2/a over 1 m of porosity 0.5 and D 0.001 m2/a, over a half-space), at 20 years: the
// concentration at the base is 318.354 mg/L and the mass through the base follows the reference too.
TEST(LayeredColumn, AdvectionDominatedLowerLayer) {
    ModelDocument doc =
        ColumnModel({{5.0, 1, 0.15, 0.01, 1900, 0.0}, {1.0, 1, 0.5, 0.001, 1900, 0.0}}, 0.06004);
    TopConstant(doc, kSource);
    doc.BoundaryData.Bottom = 4;
    SetTimes(doc, {20.0});
    ModelDocument fine = Refined(doc, 8, 800, 80);
    ModelDocument finer = Refined(doc, 16, 800, 80);
    RunQuietly(doc);
    RunQuietly(fine);
    RunQuietly(finer);

    const SOutputTime& t = doc.OutputData.Times.at(0);
    const SOutputTime& f = fine.OutputData.Times.at(0);
    const SOutputTime& g = finer.OutputData.Times.at(0);
    EXPECT_FALSE(t.NotConverged);
    EXPECT_NEAR(ConcAt(t, 6.0), 318.354, 1e-3);
    for (double z : {0.0, 5.0, 6.0}) {
        const double reference = ConcAt(f, z);
        // The two divisions agree with each other: the reference has converged.
        EXPECT_NEAR(ConcAt(g, z), reference, Tolerance(reference)) << "z = " << z;
        EXPECT_NEAR(ConcAt(t, z), reference, Tolerance(reference)) << "z = " << z;
    }
    EXPECT_NEAR(t.BaseFlux, f.BaseFlux, 1e-6 * std::abs(f.BaseFlux) + 1e-9 * kSource);
    EXPECT_NEAR(t.TopFlux, f.TopFlux, 1e-6 * std::abs(f.TopFlux) + 1e-9 * kSource);
}

// --- Runs that cannot give numbers --------------------------------------------------------------------

// A dispersion coefficient of 1e308 m2/a overflows the solution: the run stops at the first output time
// and the model keeps the results of its earlier run.
TEST(RunStopped, ValuesThatAreNotFiniteKeepTheEarlierResults) {
    ModelDocument doc = ColumnModel({{1.0, 10, 0.3, 1e308, 1900, 0.0}}, 0.01);
    TopConstant(doc, kSource);
    SetTimes(doc, {1.0, 2.0});
    doc.OutputData.nTimes = 1;
    doc.OutputData.nDepths = 1;
    doc.OutputData.Times = {SOutputTime{42.0, 1.0, 2.0, {SOutputDepth{0.0, 3.0}}}};
    const SOutput before = doc.OutputData;
    ScriptedRunUi ui;
    ui.ExpectRunError("The results at time 1 yr are not finite numbers; the run has been stopped.");
    Engine::Run(doc, ui);
    EXPECT_EQ(doc.OutputData, before);
    EXPECT_EQ(ui.Shown().size(), 1u);
}

// A sublayer whose Péclet number v h / (n D) lies beyond the range of the scaled solution (20 000 in one
// sublayer) is not solved: the run stops and names the bound; in four sublayers the same column runs.
TEST(RunStopped, SublayerBeyondThePecletRange) {
    ModelDocument doc = ColumnModel({{1.0, 1, 0.4, 0.005, 1900, 0.0}}, 40.0);
    TopConstant(doc, kSource);
    doc.BoundaryData.Bottom = 4;
    SetTimes(doc, {0.01});
    ModelDocument divided = doc;
    divided.LayerList[0].NSubLayer = 4;
    doc.LayerList[0].Name = "Clay";
    ScriptedRunUi ui;
    ui.ExpectRunError("At time 0.01 yr the Peclet number v h / (n D) of a sublayer of layer 1 (Clay) is 20000; "
                      "the engine solves sublayers up to 10000. A smaller maximum sublayer thickness, or more "
                      "sublayers in layer 1 (Clay), lowers it. The run has been stopped.");
    Engine::Run(doc, ui);
    EXPECT_TRUE(doc.OutputData.Times.empty());

    RunQuietly(divided);
    const SOutputTime& t = divided.OutputData.Times.at(0);
    const double exact =
        static_cast<double>(closed::AdvectionDispersionConc(kSource, 100.0L, 0.005L, 1.0L, 1.0L, 0.01L));
    EXPECT_FALSE(t.NotConverged);
    EXPECT_NEAR(ConcAt(t, 1.0), exact, Tolerance(exact));
}

// A column whose sublayers are all within range but whose layers add up beyond it (v H / (n D) of
// 20000, 40000 and 18000.6): the message rounds the number, names the layer with the largest share,
// and says that dividing does not help (the layer's share is the same in any number of sublayers).
TEST(RunStopped, ColumnBeyondThePecletRangeNamesTheLayerWithTheLargestShare) {
    ModelDocument doc =
        ColumnModel({{1.0, 4, 0.4, 0.005, 1900, 0.0}, {2.0, 8, 0.4, 0.005, 1900, 0.0}, {0.9, 4, 0.4, 0.005, 1900, 0.0}},
                    40.0);
    doc.LayerList[1].Name = "Clay liner";
    doc.LayerList[2].Thickness = 0.900015;
    TopConstant(doc, kSource);
    doc.BoundaryData.Bottom = 4;
    SetTimes(doc, {0.01});
    for (int sublayers : {8, 32}) {
        doc.LayerList[1].NSubLayer = sublayers;
        ScriptedRunUi ui;
        ui.ExpectRunError(
            "At time 0.01 yr the Peclet number v L / (n D) of the column is 78000; the engine solves columns "
            "up to 40000. Most of it comes from layer 2 (Clay liner) (40000). More or thinner sublayers do not "
            "lower it; a thinner layer, a larger dispersion coefficient or porosity, or a smaller Darcy velocity "
            "does. The run has been stopped.");
        Engine::Run(doc, ui);
        EXPECT_TRUE(doc.OutputData.Times.empty()) << sublayers << " sublayers";
    }
}

// The advice of a refusal for a Peclet number is followed as a user would: what it says helps, or it
// says that it does not. One layer (n 0.4, D 0.005 m2/a, so v H / (n D) = 500 v H) in one sublayer, and
// the same thinned by a maximum sublayer thickness of 0.25 m.
struct PecletAdviceCase {
    const char* Name;
    double Thickness;  // m
    double Velocity;   // m/a
    const char* Refusal;
    const char* Thinned;  // the refusal of the thinned column; nullptr: it runs
};

void PrintTo(const PecletAdviceCase& c, std::ostream* os) {
    *os << c.Name;
}

class PecletAdvice : public ::testing::TestWithParam<PecletAdviceCase> {};

TEST_P(PecletAdvice, SaysWhatLowersTheNumber) {
    const PecletAdviceCase& c = GetParam();
    ModelDocument doc = ColumnModel({{c.Thickness, 1, 0.4, 0.005, 1900, 0.0}}, c.Velocity);
    TopConstant(doc, kSource);
    doc.BoundaryData.Bottom = 4;
    SetTimes(doc, {0.01});
    {
        ScriptedRunUi ui;
        ui.ExpectRunError(c.Refusal);
        Engine::Run(doc, ui);
        EXPECT_TRUE(doc.OutputData.Times.empty());
    }
    doc.MaxThickness = 0.25;
    ScriptedRunUi ui;
    if (c.Thinned) ui.ExpectRunError(c.Thinned);
    Engine::Run(doc, ui);
    EXPECT_EQ(doc.OutputData.Times.empty(), c.Thinned != nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PecletAdvice,
    ::testing::Values(
        // Sublayer 20000, column 20000: thinner sublayers are enough.
        PecletAdviceCase{
            "ThinnerSublayersHelp", 1.0, 40.0,
            "of a sublayer of layer 1 is 20000; the engine solves sublayers up to 10000. A smaller "
            "maximum sublayer thickness, or more sublayers in layer 1, lowers it. The run has been "
            "stopped.",
            nullptr},
        // Sublayer 70000, column 70000: the first refusal says that thinning meets the column's bound next.
        PecletAdviceCase{
            "BothBoundsExceeded", 3.5, 40.0,
            "At time 0.01 yr the Peclet number v h / (n D) of a sublayer of layer 1 is 70000; the "
            "engine solves sublayers up to 10000. Thinner sublayers alone do not help here: the "
            "Peclet number v L / (n D) of the column is 70000; the engine solves columns up to "
            "40000. Most of it comes from layer 1 (70000), and more or thinner sublayers do not "
            "lower it. A thinner layer, a larger dispersion coefficient or porosity, or a smaller "
            "Darcy velocity lowers both numbers; a smaller maximum sublayer thickness then lowers "
            "the sublayers' further. The run has been stopped.",
            "the Peclet number v L / (n D) of the column is 70000; the engine solves columns up to "
            "40000. Most of it comes from layer 1 (70000). More or thinner sublayers do not lower "
            "it"},
        // The smaller Darcy velocity that advice names (sublayer and column 17500): thinning then runs.
        PecletAdviceCase{
            "SmallerVelocityThenThinner", 3.5, 10.0,
            "of a sublayer of layer 1 is 17500; the engine solves sublayers up to 10000. A smaller "
            "maximum sublayer thickness, or more sublayers in layer 1, lowers it.",
            nullptr}),
    [](const ::testing::TestParamInfo<PecletAdviceCase>& tested) { return std::string(tested.param.Name); });

}  // namespace
}  // namespace quellix::test

namespace quellix::test {
namespace {

// --- What the accuracy check covers and how far it adapts -------------------------------------------

double MassTolerance(double exact, double scale) {
    return 1e-6 * std::abs(exact) + 1e-9 * scale;
}

// A fixed-outflow base under a fast downward flow (1 m in 10 sublayers, porosity 0.3, D 0.01 m2/a,
// v 0.5 m/a; a base 100 m × 100 m, 0.1 m thick, porosity 0.3, outflow 1000 m/a) with the masses into
// and out of the base printed.
ModelDocument FixedOutflowModel() {
    ModelDocument doc = ColumnModel({{1.0, 10, 0.3, 0.01, 1900, 0.0}}, 0.5);
    TopConstant(doc, kSource);
    FixedOutflowBase(doc, 1000.0);
    doc.PrintMassInBase = true;
    return doc;
}

// The masses follow a fine reference (N 800, RNU 20) to 1e-6 of their value plus 1e-9 of the mass that
// the column and the base hold at the source concentration. At half a year the model's N 20 and RNU 2
// give the concentrations to their tolerance but both masses 1.8e-6 off: the check fails on the masses
// and raises the parameters.
TEST(InversionCheck, MassesThroughTheBaseFollowAFineReference) {
    ModelDocument doc = FixedOutflowModel();
    SetTimes(doc, {0.1, 0.5, 2.0, 10.0, 50.0});
    ModelDocument reference = Refined(doc, 1, 800, 20.0);
    RunQuietly(reference);
    RunQuietly(doc);
    const double held = kSource * (0.3 * 1.0 + 0.3 * 0.1) * 100.0 * 100.0;

    ASSERT_EQ(doc.OutputData.Times.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const SOutputTime& ref = reference.OutputData.Times.at(i);
        const SOutputTime& t = doc.OutputData.Times[i];
        ASSERT_FALSE(ref.NotConverged);
        EXPECT_FALSE(t.NotConverged) << "t = " << t.Time;
        const double scale = std::max({std::abs(ref.TopFlux), std::abs(ref.BaseFlux), held});
        EXPECT_NEAR(t.TopFlux, ref.TopFlux, MassTolerance(ref.TopFlux, scale)) << "t = " << t.Time;
        EXPECT_NEAR(t.BaseFlux, ref.BaseFlux, MassTolerance(ref.BaseFlux, scale)) << "t = " << t.Time;
        for (const SOutputDepth& d : t.Depths) {
            const double exact = ConcAt(ref, d.depth);
            EXPECT_NEAR(d.conc, exact, Tolerance(exact)) << "t = " << t.Time << ", z = " << d.depth;
        }
    }
}

// The check compares every slot: sums that agree in the concentrations fail on a mass through the top
// or the base 3.65e-6 apart, or on the outflow of the base aquifer, and pass on a concentration 1e-7
// apart.
TEST(InversionCheck, FailsOnAMassAlone) {
    ModelDocument doc = FixedOutflowModel();
    SetTimes(doc, {2.0});
    ScriptedRunUi ui;
    Engine engine(doc, ui);
    engine.RunModel();
    ASSERT_FALSE(doc.OutputData.Times.at(0).NotConverged);
    const int n = engine.NInterfaces;
    struct Change {
        int Slot;
        double Factor;
        bool Agrees;
    } changes[] = {{n + 1, 1.0 + 3.65e-6, false},
                   {n + 2, 1.0 - 3.65e-6, false},
                   {n + 3, 1.0 + 3.65e-6, false},
                   {n / 2, 1.0 + 1e-7, true}};
    for (const Change& c : changes) {
        engine.CheckConc = engine.NodeConc;
        ASSERT_TRUE(engine.InversionAgrees());
        ASSERT_GT(std::abs(engine.NodeConc[c.Slot]), 1.0) << "slot " << c.Slot;
        engine.CheckConc[c.Slot] *= c.Factor;
        EXPECT_EQ(engine.InversionAgrees(), c.Agrees) << "slot " << c.Slot;
    }
}

// Downward flow at a column Péclet number of 5000 (1 m in 2 sublayers, porosity 0.4, D 0.005 m2/a)
// over a zero-flux base, when the front has reached the middle.
constexpr double kFrontPorosity = 0.4;
constexpr double kFrontDispersion = 0.005;
constexpr double kFrontVelocity = 5000.0 * kFrontPorosity * kFrontDispersion;
constexpr double kFrontTime = 0.5 * kFrontPorosity / kFrontVelocity;

ModelDocument HighPecletFront() {
    ModelDocument doc = ColumnModel({{1.0, 2, kFrontPorosity, kFrontDispersion, 1900, 0.0}}, kFrontVelocity);
    TopConstant(doc, kSource);
    doc.BoundaryData.Bottom = 1;
    SetTimes(doc, {kFrontTime});
    return doc;
}

// The base of the high-Péclet front is still far ahead of it, so the half-space closed form holds. The
// check passes only at N 8000 with RNU 400: the run gets there by itself, asks nothing and flags
// nothing. With the bound of N 4000 it falls one step short and asks.
TEST(InversionCheck, ReachesWhatConvergesAtHighPeclet) {
    const double n = kFrontPorosity;
    const double v = kFrontVelocity;
    const double t = kFrontTime;
    ModelDocument doc = HighPecletFront();
    ModelDocument bounded = doc;
    RunQuietly(doc);
    const SOutputTime& time = doc.OutputData.Times.at(0);
    EXPECT_FALSE(time.NotConverged);
    EXPECT_EQ(doc.GeneralData.N, 20);
    EXPECT_TRUE(doc.DataSaved);
    for (const SOutputDepth& d : time.Depths) {
        const double exact = static_cast<double>(closed::AdvectionDispersionConc(
            kSource, static_cast<long double>(v) / n, kFrontDispersion, 1.0L, d.depth, t));
        EXPECT_NEAR(d.conc, exact, Tolerance(exact)) << "z = " << d.depth;
    }

    ScriptedRunUi ui;
    ui.ExpectQuestion("   TAU = 7   N = 4000   SIG = 0   RNU = 400\n\n Continue?", false);
    Engine engine(bounded, ui);
    engine.AutoNLimit = 4000;
    engine.RunModel();
    EXPECT_TRUE(bounded.OutputData.Times.at(0).NotConverged);
}

// With the bound of N 4000 the high-Péclet front above ends unconverged at N 4000 and RNU 400. Yes to
// the question with these parameters writes them into the model without computing the time again
// (it has just been computed with them): the next question follows at once, and the run computes no
// more contour points than one answered No.
TEST(InversionCheck, TheQuestionDoesNotRepeatTheAdaptation) {
    ModelDocument doc = HighPecletFront();
    ModelDocument declined = doc;
    const auto run = [](ModelDocument& model, ScriptedRunUi& ui) {
        Engine engine(model, ui);
        engine.AutoNLimit = 4000;
        engine.RunModel();
    };
    ScriptedRunUi no;
    no.ExpectQuestion("   TAU = 7   N = 4000   SIG = 0   RNU = 400\n\n Continue?", false);
    run(declined, no);
    ScriptedRunUi yes;
    yes.ExpectQuestion("   TAU = 7   N = 4000   SIG = 0   RNU = 400\n\n Continue?", true);
    yes.ExpectQuestion("integration parameter RNU. A value of 800, and a value of N = 10 * RNU.", false);
    run(doc, yes);

    EXPECT_EQ(yes.Position(), no.Position()) << "contour points computed again";
    EXPECT_EQ(doc.GeneralData.N, 4000);
    EXPECT_EQ(doc.GeneralData.RNU, 400.0);
    EXPECT_FALSE(doc.DataSaved);
    ASSERT_EQ(doc.OutputData.Times.size(), 1u);
    EXPECT_EQ(doc.OutputData.Times[0], declined.OutputData.Times[0]);
}

// Upward flow at a column Péclet number of 10 000 (10 m in 5 sublayers, porosity 0.4, D 0.005 m2/a,
// v 2 m/a upwards) from an initial profile of 100 mg/L (continued in the half-space below) into a
// finite-mass source of 1000 mg/L and 1 cm of leachate. The model's contour meets transforms that are
// not finite numbers at the first time; the run adapts the contour instead of stopping, and the values
// follow a reference with N 6000 and RNU 300. (The leachate gathers contaminant far above the source
// concentration, so the range check asks; the answer is No.)
TEST(InversionCheck, AContourThatOverflowsAdapts) {
    ModelDocument doc = ColumnModel({{10.0, 5, 0.4, 0.005, 1900, 0.0}}, -2.0);
    TopFiniteMass(doc, kSource, 0.01);
    doc.BoundaryData.Bottom = 4;
    SetProfileInterval(doc, 0.0, 10.0, 100.0);
    SetTimes(doc, {0.1, 1.26});
    ModelDocument reference = Refined(doc, 1, 6000, 300.0);
    RunAnsweringNo(doc);
    RunAnsweringNo(reference);

    ASSERT_EQ(doc.OutputData.Times.size(), 2u);
    ASSERT_EQ(reference.OutputData.Times.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const SOutputTime& t = doc.OutputData.Times[i];
        const SOutputTime& ref = reference.OutputData.Times[i];
        EXPECT_FALSE(t.NotConverged) << "t = " << t.Time;
        EXPECT_FALSE(ref.NotConverged);
        for (const SOutputDepth& d : t.Depths) {
            const double exact = ConcAt(ref, d.depth);
            EXPECT_NEAR(d.conc, exact, 1e-6 * std::abs(exact) + 1e-9 * 1100.0)
                << "t = " << t.Time << ", z = " << d.depth;
        }
        EXPECT_NEAR(t.TopFlux, ref.TopFlux, 1e-6 * std::abs(ref.TopFlux) + 1e-9) << "t = " << t.Time;
    }
}

}  // namespace
}  // namespace quellix::test

namespace quellix::test {
namespace {

// --- The check's points in double precision -------------------------------------------------------

// Porous columns that the check may solve in double precision, and two it may not: a fractured layer
// and a column whose interface scales leave the double range. Passes: the check passes with the
// model's parameters at 0.05, 0.5, 2, 10 and 50 yr.
struct DoubleCase {
    const char* Name;
    ModelDocument Model;
    bool Serves;
    bool Passes;
};

std::vector<DoubleCase> DoubleCases() {
    std::vector<DoubleCase> cases;
    ModelDocument layered =
        ColumnModel({{0.5, 5, 0.35, 0.02, 1900, 1e-4}, {2.0, 40, 0.3, 0.005, 1900, 0.0}}, 0.05);
    TopConstant(layered, kSource);
    layered.BoundaryData.Bottom = 1;
    cases.push_back({"LayeredOverZeroFlux", layered, true, false});
    cases.push_back({"FixedOutflowBase", FixedOutflowModel(), true, false});
    ModelDocument profile = ColumnModel({{3.0, 12, 0.4, 0.01, 1900, 0.0}}, -0.02);
    TopFiniteMass(profile, kSource, 0.5);
    profile.BoundaryData.Bottom = 4;
    SetProfileInterval(profile, 0.0, 3.0, 100.0);
    cases.push_back({"UpwardsFromAProfileOverAHalfSpace", profile, true, true});
    ModelDocument constantBase = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0}});
    TopConstant(constantBase, kSource);
    BottomConstant(constantBase, 10.0);
    cases.push_back({"ConstantBase", constantBase, true, true});
    ModelDocument fractured = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0}}, 0.01);
    TopConstant(fractured, kSource);
    SetFractures(fractured.LayerList[0], 1, 0.2, 2e-4, 5, 1.0);
    cases.push_back({"Fractured", fractured, false, true});
    ModelDocument fast = ColumnModel({{1.0, 10, 0.4, 0.005, 1900, 0.0}}, 1000.0 * 0.4 * 0.005);
    TopConstant(fast, kSource);
    cases.push_back({"PecletOf1000", fast, false, false});
    return cases;
}

// Solved side by side in double precision, three points of a contour give every slot of the extended
// solution to 1e-12 of the largest value of its kind (the concentrations, the masses).
TEST(InversionCheck, DoublePrecisionSolvesAsTheExtended) {
    for (DoubleCase& c : DoubleCases()) {
        SCOPED_TRACE(c.Name);
        SetTimes(c.Model, {1.0});
        ScriptedRunUi ui;
        Engine engine(c.Model, ui);
        engine.RunModel();
        ASSERT_FALSE(engine.InputError);
        engine.PrepareTransforms();
        EXPECT_EQ(engine.DoubleTransforms, c.Serves);
        if (!c.Serves) continue;
        const double sReal[3] = {7.0, 2.5, -40.0};
        const double sImag[3] = {0.0, 9.0, 35.0};
        engine.SolveTransformsInDouble(3, sReal, sImag);
        for (int p = 0; p < 3; ++p) {
            engine.SolveTransform(sReal[p], sImag[p]);
            const auto largest = [&](int from, int to) {
                long double m = 0.0L;
                for (int j = from; j <= to; ++j) m = std::max(m, std::abs(engine.Solution[j]));
                return static_cast<double>(m);
            };
            const double conc = largest(1, engine.NInterfaces);
            const double mass = largest(engine.NInterfaces + 1, engine.NSolution);
            ASSERT_GT(conc, 0.0);
            for (int j = 1; j <= engine.NSolution; ++j) {
                const std::complex<double> d = engine.InDouble[p].Solution[j];
                const std::complex<double> e(static_cast<double>(engine.Solution[j].real()),
                                             static_cast<double>(engine.Solution[j].imag()));
                EXPECT_LE(std::abs(d - e), 1e-12 * (j <= engine.NInterfaces ? conc : mass))
                    << "point " << p << ", slot " << j;
            }
        }
    }
}

// A check whose points are solved in double precision decides as the check in extended precision: the
// same values and flags at every time, and where the model's parameters pass, no point more.
TEST(InversionCheck, DoublePrecisionCheckDecidesAsTheExtended) {
    for (DoubleCase& c : DoubleCases()) {
        SCOPED_TRACE(c.Name);
        SetTimes(c.Model, {0.05, 0.5, 2.0, 10.0, 50.0});
        ModelDocument extended = c.Model;
        const auto run = [](ModelDocument& model, bool inDouble) {
            AnswerNoUi ui;
            Engine engine(model, ui);
            engine.DoubleCheck = inDouble;
            engine.RunModel();
            return ui.Position();
        };
        const int points = run(c.Model, true);
        const int extendedPoints = run(extended, false);
        ASSERT_EQ(c.Model.OutputData.Times.size(), 5u);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(c.Model.OutputData.Times[i], extended.OutputData.Times[i]) << "time " << i;
        if (c.Passes || !c.Serves) {
            EXPECT_EQ(points, extendedPoints);
        }
    }
}

}  // namespace
}  // namespace quellix::test

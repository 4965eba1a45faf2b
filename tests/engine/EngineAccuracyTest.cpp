// The accuracy of whole runs where advection dominates, against values computed independently: the
// closed form of a single layer over a half-space, and for the other columns a converged run with high
// parameters cross-checked by a finer sublayer division. Every value is right to 1e-6 relative plus
// 1e-9 of the source, or its time is flagged as not converged and the question asked.
#include "engine/Engine.h"

#include "tests/engine/ClosedForms.h"
#include "tests/engine/EngineModels.h"
#include "tests/engine/ScriptedRunUi.h"

#include <gtest/gtest.h>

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
    bool AskYesNo(const std::string& caption, const std::string& text) override {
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
    ModelDocument doc = ColumnModel({{5.0, 1, 0.15, 0.01, 1900, 0.0}, {1.0, 1, 0.5, 0.001, 1900, 0.0}}, 0.06004);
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
    ScriptedRunUi ui;
    ui.ExpectRunError("the Peclet number v h / (n D) of a sublayer is 20000; the engine solves sublayers up to 10000");
    Engine::Run(doc, ui);
    EXPECT_TRUE(doc.OutputData.Times.empty());

    RunQuietly(divided);
    const SOutputTime& t = divided.OutputData.Times.at(0);
    const double exact = static_cast<double>(
        closed::AdvectionDispersionConc(kSource, 100.0L, 0.005L, 1.0L, 1.0L, 0.01L));
    EXPECT_FALSE(t.NotConverged);
    EXPECT_NEAR(ConcAt(t, 1.0), exact, Tolerance(exact));
}

}  // namespace
}  // namespace quellix::test

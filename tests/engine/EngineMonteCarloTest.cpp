// Monte Carlo simulation and sensitivity analysis: the normal quantile, the sampled values of every
// distribution, each simulation against the plain run of the model with its values, and the statistics.
#include "engine/Engine.h"

#include "engine/RandomSource.h"
#include "model/records/ModelDefaults.h"
#include "model/storage/ModelStorage.h"
#include "model/units/Units.h"
#include "model/records/Preferences.h"
#include "platform/Database.h"
#include "tests/engine/EngineModels.h"
#include "tests/engine/ScriptedRunUi.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace quellix::test {
namespace {

// Hands out the given integers in turn and keeps the bounds it was asked for.
class ScriptedRandom : public RandomSource {
  public:
    explicit ScriptedRandom(std::vector<int> draws) : draws_(std::move(draws)) {}
    void Start() override { ++Starts; }
    int Below(int bound) override {
        Bounds.push_back(bound);
        const int x = draws_.empty() ? 0 : draws_[next_ % draws_.size()];
        ++next_;
        return x;
    }
    int Starts = 0;
    std::vector<int> Bounds;

  private:
    std::vector<int> draws_;
    std::size_t next_ = 0;
};

// A small column with a constant source, one output time: a simulation costs little.
ModelDocument SmallModel() {
    ModelDocument doc = ColumnModel({{1.0, 2, 0.3, 0.02, 1900, 0.0}});
    TopConstant(doc, 1000.0);
    doc.BoundaryData.Bottom = 4;
    SetTimes(doc, {1.0});
    return doc;
}

// The sampled values of variable v over the simulations.
std::vector<double> Values(const ModelDocument& doc, std::size_t v) {
    std::vector<double> x;
    for (const std::vector<double>& sim : doc.MonteResultData.Value) x.push_back(sim.at(v));
    return x;
}

double Mean(const std::vector<double>& x) {
    return std::accumulate(x.begin(), x.end(), 0.0) / static_cast<double>(x.size());
}

double Deviation(const std::vector<double>& x) {
    const double m = Mean(x);
    double sum = 0.0;
    for (double v : x) sum += (v - m) * (v - m);
    return std::sqrt(sum / static_cast<double>(x.size() - 1));
}

double Median(std::vector<double> x) {
    std::sort(x.begin(), x.end());
    const std::size_t n = x.size();
    return n % 2 == 1 ? x[n / 2] : 0.5 * (x[n / 2 - 1] + x[n / 2]);
}

// Every distribution has NRange classes (one at the value, of a value that no simulation changes),
// probabilities that add up to 1 with the last cumulative probability 1, and counts that add up to the
// simulations.
void ExpectWholeDistribution(const std::vector<SMonteDistribution>& classes, int nRange, int nSim,
                             const std::string& what) {
    ASSERT_FALSE(classes.empty()) << what;
    if (classes[0].minValue != classes[0].maxValue)
        ASSERT_EQ(classes.size(), static_cast<std::size_t>(nRange)) << what;
    else
        ASSERT_EQ(classes.size(), 1u) << what;
    double p = 0.0;
    int count = 0;
    for (const SMonteDistribution& c : classes) {
        p += c.prob;
        count += c.numOccur;
        EXPECT_NEAR(c.cumProb, p, 1e-12) << what;
    }
    EXPECT_NEAR(p, 1.0, 1e-12) << what;
    EXPECT_NEAR(classes.back().cumProb, 1.0, 1e-12) << what;
    EXPECT_EQ(count, nSim) << what;
}

// --- The normal quantile ------------------------------------------------------------------------------

TEST(NormalQuantile, MatchesTheTable) {
    // Quantiles of the standard normal distribution to ten digits; the approximation is good to 1.5e-8.
    const struct {
        double P, Z;
    } table[] = {{0.5, 0.0},
                 {0.8413447461, 1.0},
                 {0.9, 1.2815515655},
                 {0.975, 1.9599639845},
                 {0.025, -1.9599639845},
                 {0.99, 2.3263478740},
                 {0.999, 3.0902323062},
                 {0.9999, 3.7190164855},
                 {0.0001, -3.7190164855},
                 {0.1, -1.2815515655}};
    for (const auto& row : table) {
        const double z = Engine::NormalQuantile(row.P);
        EXPECT_NEAR(z, row.Z, 1.5e-8) << "p = " << row.P << ": difference " << z - row.Z;
    }
    // The approximation's own value at 0.5, and the tails it does not reach.
    EXPECT_NEAR(Engine::NormalQuantile(0.5), 1.49e-8, 0.01e-8);
    EXPECT_EQ(Engine::NormalQuantile(0.0), -8.0);
    EXPECT_EQ(Engine::NormalQuantile(1e-20), -8.0);
}

// --- Sampled values -------------------------------------------------------------------------------------

TEST(Sampling, EachDistributionTurnsItsUniformNumberIntoItsValue) {
    // Variable, the integer drawn (u = integer × 0.0001) and the value it gives.
    const struct {
        SMonteVar Variable;
        int Draw;
        double Expected;
    } cases[] = {
        {MonteVariable(0, 1, 2.0, 6.0), 0, 2.0},
        {MonteVariable(0, 1, 2.0, 6.0), 9999, 5.9996},
        {MonteVariable(0, 1, 2.0, 6.0), 5000, 4.0},
        {MonteVariable(0, 2, 0.0, 10.0, 2.0), 1000, 1.4142135623730951},  // √0.02 × 10
        {MonteVariable(0, 2, 0.0, 10.0, 2.0), 2000, 2.0},
        {MonteVariable(0, 2, 0.0, 10.0, 2.0), 5000, 3.6754446796632414},  // 10 (1 − √0.4)
        {GeneralVariable(0, {{1, 0}, {2, 0.5}, {4, 1}}), 2500, 1.5},
        {GeneralVariable(0, {{1, 0}, {2, 0.5}, {4, 1}}), 7500, 3.0},
        {GeneralVariable(0, {{1, 0}, {2, 0.5}, {4, 0.9}}), 9500, 4.25},  // the last segment goes on
        {GeneralVariable(0, {{1, 0.2}, {2, 0.6}}), 0, 0.5},              // and so does the first
        {MonteVariable(0, 4, 10.0, 2.0), 250, 10.0 - 2.0 * 1.9599639845},
        {MonteVariable(0, 4, 10.0, 2.0), 0, 10.0 - 2.0 * 8.0},
        {MonteVariable(0, 5, 1.0, 0.5), 8413, std::exp(1.0 + 0.5 * 0.9998150)},
        {MonteVariable(0, 5, 300.0, 1.0), 5000, std::exp(230.0)},  // the exponent is held at 230
        // Distributions of no width give their minimum.
        {MonteVariable(0, 2, 3.0, 3.0, 3.0), 4000, 3.0},
        {GeneralVariable(0, {{5, 0}, {5, 1}}), 4000, 5.0},
        {GeneralVariable(0, {{1, 0.5}, {2, 0.5}, {3, 1}}), 3000, 1.0},
    };
    std::vector<SMonteVar> variables;
    std::vector<int> draws;
    for (const auto& c : cases) {
        variables.push_back(c.Variable);
        draws.push_back(c.Draw);
    }
    ModelDocument doc = SmallModel();
    SetMonteCarlo(doc, 1, 5, variables);
    ScriptedRandom random(draws);
    ScriptedRunUi ui;
    Engine::Run(doc, ui, random);

    EXPECT_EQ(random.Starts, 1);
    EXPECT_EQ(random.Bounds, std::vector<int>(std::size(cases), 10000));
    ASSERT_EQ(doc.MonteResultData.Value.size(), 1u);
    for (std::size_t v = 0; v < std::size(cases); ++v) {
        const double x = doc.MonteResultData.Value[0].at(v);
        EXPECT_NEAR(x, cases[v].Expected, 1e-7 * std::abs(cases[v].Expected))
            << "variable " << v + 1 << " (distribution " << cases[v].Variable.Distr
            << ", u = " << cases[v].Draw * 1e-4 << ")";
    }
}

TEST(Sampling, SensitivityStepsEvenlyFromTheMinimumToTheMaximum) {
    ModelDocument doc = SmallModel();
    SetMonteCarlo(doc, 5, 4, {MonteVariable(0, 1, 1.0, 3.0), MonteVariable(0, 4, 0.0, 1.0)}, true);
    ScriptedRandom random({1234, 8413, 42, 5000, 9999});
    ScriptedRunUi ui;
    Engine::Run(doc, ui, random);

    EXPECT_EQ(Values(doc, 0), (std::vector<double>{1.0, 1.5, 2.0, 2.5, 3.0}));
    // One draw per variable and simulation: the stepped variable takes one that it does not use, the
    // normal one the next.
    EXPECT_EQ(random.Bounds.size(), 10u);
    const std::vector<double> normal = Values(doc, 1);
    EXPECT_NEAR(normal[0], Engine::NormalQuantile(0.8413), 1e-15);
    EXPECT_NEAR(normal[1], Engine::NormalQuantile(0.5), 1e-15);
    ExpectWholeDistribution(doc.MonteVarResultList.at(0).VarDistr, 4, 5, "stepped variable");

    ModelDocument once = SmallModel();
    SetMonteCarlo(once, 1, 4, {MonteVariable(0, 1, 1.0, 3.0)}, true);
    Engine::Run(once, ui, random);
    EXPECT_EQ(Values(once, 0), std::vector<double>{1.0}) << "a single simulation takes the minimum";
}

TEST(Sampling, WithAFixedSeedEveryDistributionHasItsRangeMomentsAndMedian) {
    constexpr int kSims = 4000;
    ModelDocument doc = SmallModel();
    SetMonteCarlo(doc, kSims, 10,
                  {MonteVariable(0, 1, 2.0, 6.0), MonteVariable(0, 2, 0.0, 10.0, 2.0),
                   GeneralVariable(0, {{1, 0}, {2, 0.5}, {4, 1}}), MonteVariable(0, 4, 10.0, 2.0),
                   MonteVariable(0, 5, 1.0, 0.5)});
    RandomSource random(20240611u);
    ScriptedRunUi ui;
    Engine::Run(doc, ui, random);

    // Mean, standard deviation, median and range of each distribution.
    const struct {
        const char* Name;
        double Mean, Deviation, Median, Low, High;
        bool TailMerged;  // the long upper tail leaves fewer than 0.001 × 4000 values in the last class
    } expected[] = {
        {"uniform", 4.0, 4.0 / std::sqrt(12.0), 4.0, 2.0, 6.0, false},
        {"triangular", 4.0, std::sqrt(84.0 / 18.0), 3.6754446796632414, 0.0, 10.0, false},
        // Half the probability evenly on 1 … 2, half on 2 … 4: E x² = (7/3 + 28/3) / 2.
        {"general", 2.25, std::sqrt(35.0 / 6.0 - 2.25 * 2.25), 2.0, 1.0, 4.0, false},
        {"normal", 10.0, 2.0, 10.0, 10.0 - 16.0, 10.0 + 16.0, false},
        {"log-normal", std::exp(1.0 + 0.125), std::exp(1.125) * std::sqrt(std::exp(0.25) - 1.0),
         std::exp(1.0), std::exp(1.0 - 4.0), std::exp(1.0 + 4.0), true},
    };
    for (std::size_t v = 0; v < std::size(expected); ++v) {
        const auto& e = expected[v];
        const std::vector<double> x = Values(doc, v);
        ASSERT_EQ(x.size(), static_cast<std::size_t>(kSims));
        // Five standard errors of the mean, of the deviation and (about) of the median.
        const double se = e.Deviation / std::sqrt(static_cast<double>(kSims));
        EXPECT_NEAR(Mean(x), e.Mean, 5.0 * se) << e.Name << ": mean";
        EXPECT_NEAR(Deviation(x), e.Deviation, 5.0 * se) << e.Name << ": standard deviation";
        EXPECT_NEAR(Median(x), e.Median, 7.0 * se) << e.Name << ": median";
        EXPECT_GE(*std::min_element(x.begin(), x.end()), e.Low) << e.Name;
        EXPECT_LE(*std::max_element(x.begin(), x.end()), e.High) << e.Name;

        // Its distribution: the classes span the values (a sparse last class merged into the one before
        // ends lower, its values counted there), and the expected value is the mean within half a class.
        const SMonteVarResult& result = doc.MonteVarResultList.at(v);
        ExpectWholeDistribution(result.VarDistr, 10, kSims, e.Name);
        const double width = result.VarDistr[0].maxValue - result.VarDistr[0].minValue;
        const double largest = *std::max_element(x.begin(), x.end());
        EXPECT_DOUBLE_EQ(result.VarDistr.front().minValue, *std::min_element(x.begin(), x.end())) << e.Name;
        if (e.TailMerged) {
            EXPECT_LT(result.VarDistr.back().maxValue, largest) << e.Name;
        } else {
            EXPECT_NEAR(result.VarDistr.back().maxValue, largest, 1e-9 * width) << e.Name;
        }
        EXPECT_NEAR(result.expectedValue, Mean(x), 0.5 * width) << e.Name;
    }
    // The log of a log-normal value is normal with the parameters given.
    std::vector<double> logs = Values(doc, 4);
    for (double& y : logs) y = std::log(y);
    EXPECT_NEAR(Mean(logs), 1.0, 5.0 * 0.5 / std::sqrt(kSims));
    EXPECT_NEAR(Deviation(logs), 0.5, 5.0 * 0.5 / std::sqrt(kSims));

    // The same seed draws the same values again.
    ModelDocument again = SmallModel();
    again.MonteCarlo = true;
    again.NSim = doc.NSim;
    again.NRange = doc.NRange;
    again.NVar = doc.NVar;
    again.MonteVarList = doc.MonteVarList;
    Engine::Run(again, ui, random);
    EXPECT_EQ(again.MonteResultData.Value, doc.MonteResultData.Value);
}

// --- Each simulation is the plain run of the model with its sampled values -------------------------------

// Layer 1 (12 m in 2 entered sublayers) is divided into 4 by the maximum sublayer thickness of 5 m;
// layer 2 (3 m) keeps its 3.
ModelDocument TwoLayerModel() {
    ModelDocument doc = ColumnModel({{12.0, 2, 0.3, 0.5, 1900, 0.0}, {3.0, 3, 0.4, 0.05, 1800, 0.0}}, 0.1);
    doc.MaxThickness = 5.0;
    TopConstant(doc, 1000.0);
    doc.BoundaryData.Bottom = 4;
    SetTimes(doc, {20.0, 60.0, 200.0});
    return doc;
}

// The model with the values of variables source concentration, Darcy velocity, thickness of layer 2,
// diffusion coefficient of layer 2 and distribution coefficient of layer 1.
ModelDocument WithValues(const std::vector<double>& x) {
    ModelDocument doc = TwoLayerModel();
    doc.BoundaryData.Top2.Conc = x.at(0);
    doc.GeneralData.Velocity = x.at(1);
    doc.LayerList[1].Thickness = x.at(2);
    doc.LayerList[1].HydroDispCoef = x.at(3);
    doc.LayerList[0].DistCoef = x.at(4);
    return doc;
}

TEST(Simulation, IsThePlainRunOfTheModelWithItsValues) {
    ModelDocument doc = TwoLayerModel();
    SetMonteCarlo(doc, 12, 5,
                  {MonteVariable(0, 1, 500.0, 1500.0), MonteVariable(1, 2, 0.05, 0.2, 0.08),
                   MonteVariable(2, 1, 2.0, 4.0, 0.0, 2), MonteVariable(3, 4, 0.05, 0.01, 0.0, 2),
                   MonteVariable(4, 5, std::log(1e-4), 1.0, 0.0, 1)});
    const ModelDocument before = doc;
    RandomSource random(7u);
    ScriptedRunUi ui;
    Engine::Run(doc, ui, random);

    // Raw results: simulations × output times × output depths (every interface of the 7 sublayers).
    const SMonteResult& monte = doc.MonteResultData;
    ASSERT_EQ(monte.Conc.size(), 12u);
    ASSERT_EQ(monte.Time.size(), 12u);
    ASSERT_EQ(monte.Value.size(), 12u);
    ASSERT_EQ(monte.Depth.size(), 8u);
    for (int s = 0; s < 12; ++s) {
        ASSERT_EQ(monte.Conc[s].size(), 3u);
        ASSERT_EQ(monte.Conc[s][0].size(), 8u);
        EXPECT_EQ(monte.Time[s], (std::vector<double>{20.0, 60.0, 200.0}));
    }

    // Every simulation, not only the first, against the model run with its values: nothing of an
    // earlier simulation reaches a later one, and each variable reaches the sublayers of its layer.
    for (int s = 0; s < 12; ++s) {
        ModelDocument plain = WithValues(monte.Value[s]);
        ScriptedRunUi quiet;
        Engine::Run(plain, quiet);
        ASSERT_EQ(plain.OutputData.Times.size(), 3u);
        for (std::size_t t = 0; t < 3; ++t) {
            const std::vector<SOutputDepth>& depths = plain.OutputData.Times[t].Depths;
            ASSERT_EQ(depths.size(), 8u);
            for (std::size_t k = 0; k < 8; ++k) {
                EXPECT_NEAR(monte.Conc[s][t][k], depths[k].conc, 1e-9 * std::abs(depths[k].conc) + 1e-12)
                    << "simulation " << s + 1 << ", t = " << monte.Time[s][t] << ", z = " << depths[k].depth;
            }
        }
    }
    EXPECT_NE(monte.Conc[0][2][4], monte.Conc[1][2][4]) << "the sampled values change the results";

    // The model's inputs are as they were; only the results are new.
    ModelDocument inputs = doc;
    inputs.OutputData = before.OutputData;
    inputs.MonteResultData = before.MonteResultData;
    inputs.MonteDepthResultList = before.MonteDepthResultList;
    inputs.MonteVarResultList = before.MonteVarResultList;
    inputs.Units = before.Units;
    EXPECT_TRUE(inputs == before);
}

// --- Monte Carlo peak searches -------------------------------------------------------------------------

ModelDocument PeakModel(double conc) {
    ModelDocument doc = ColumnModel({{3.0, 30, 0.3, 0.02, 1900, 0.0}});
    TopFiniteMass(doc, conc, 1.0);
    doc.BoundaryData.Bottom = 4;
    SetPeakSearch(doc, 0.45, 1.0, 1000.0, 0.1, 30);
    SetDepths(doc, {0.5, 1.0});
    return doc;
}

class CountingLabelUi : public ScriptedRunUi {
  public:
    void SetPercentText(const std::string& text) override {
        ScriptedRunUi::SetPercentText(text);
        ++Labels;
    }
    int Labels = 0;
};

TEST(MonteCarloPeakSearch, EachSimulationFindsThePeakOfItsSourceWithoutRestarting) {
    // Sources of 5000 to 8000 mg/L, whose leachate stays above the bound of 1.1 × 1000 that the
    // model's source sets.
    ModelDocument doc = PeakModel(1000.0);
    SetMonteCarlo(doc, 6, 3, {MonteVariable(0, 1, 5000.0, 8000.0)});
    RandomSource random(99u);
    CountingLabelUi ui;
    Engine engine(doc, ui);
    engine.UseRandomSource(random);
    engine.RunModel();

    EXPECT_FALSE(engine.ParamsAdapted) << "the bound follows the sampled source";
    EXPECT_EQ(ui.Labels, 0) << "the label stays as it is in a Monte Carlo run";
    ASSERT_EQ(doc.OutputData.Times.size(), 1u);
    EXPECT_TRUE(doc.OutputData.Times[0].Depths.empty());

    const SMonteResult& monte = doc.MonteResultData;
    ASSERT_EQ(monte.Depth.size(), 2u) << "the two requested depths; the surface only outside Monte Carlo";
    EXPECT_DOUBLE_EQ(monte.Depth[0], 0.5);
    EXPECT_DOUBLE_EQ(monte.Depth[1], 1.0);
    for (int s = 0; s < 6; ++s) {
        ModelDocument plain = PeakModel(monte.Value[s][0]);
        CountingLabelUi quiet;
        Engine reference(plain, quiet);
        reference.RunModel();
        EXPECT_FALSE(reference.ParamsAdapted);
        ASSERT_EQ(plain.OutputData.Times.size(), 1u);
        const SOutputTime& found = plain.OutputData.Times[0];
        ASSERT_EQ(monte.Time[s].size(), 1u);
        EXPECT_NEAR(monte.Time[s][0], found.Time, 1e-12 * found.Time) << "simulation " << s + 1;
        for (std::size_t k = 0; k < 2; ++k) {
            EXPECT_NEAR(monte.Conc[s][0][k], ConcAt(found, monte.Depth[k]), 1e-12 * monte.Conc[s][0][k])
                << "simulation " << s + 1 << ", z = " << monte.Depth[k];
        }
    }

    // One time per simulation: the found time is the time of the peak.
    ASSERT_EQ(doc.MonteDepthResultList.size(), 2u);
    for (const SMonteDepthResult& r : doc.MonteDepthResultList) {
        ExpectWholeDistribution(r.PeakConcDistr, 3, 6, "peak concentration");
        ExpectWholeDistribution(r.TimePeakConcDistr, 3, 6, "time of the peak");
    }
    double earliest = 1e300;
    for (int s = 0; s < 6; ++s) earliest = std::min(earliest, monte.Time[s][0]);
    EXPECT_DOUBLE_EQ(doc.MonteDepthResultList[0].TimePeakConcDistr[0].minValue, earliest);
}

TEST(MonteCarloPeakSearch, RawResultsComeBackFromTheProjectDatabase) {
    // A peak search keeps one time per simulation and, outside the raw results, no depths at all: the
    // stored rows themselves say how many times and depths there are.
    ModelDocument doc = PeakModel(1000.0);
    SetMonteCarlo(doc, 4, 3, {MonteVariable(0, 1, 5000.0, 8000.0)});
    doc.All = true;
    RandomSource random(7u);
    CountingLabelUi ui;
    Engine engine(doc, ui);
    engine.UseRandomSource(random);
    engine.RunModel();
    ASSERT_EQ(doc.OutputData.nDepths, 0);
    ASSERT_EQ(doc.MonteResultData.Conc.size(), 4u);
    ASSERT_EQ(doc.MonteResultData.Conc[0].size(), 1u);
    ASSERT_EQ(doc.MonteResultData.Conc[0][0].size(), 2u);

    test::TempDir dir;
    Database db;
    db.Open(test::CopyBuiltDatabase("blankQuellix.mdb", dir.Path(), "peak.mdb"));
    SaveModel(db, 3, doc);
    ModelDocument read;
    SetModelDefaults(read, SPref{}, 3);
    EXPECT_FALSE(ReadModel(db, 3, read).ResultsDropped);
    EXPECT_EQ(read.MonteResultData.Conc, doc.MonteResultData.Conc);
    EXPECT_EQ(read.MonteResultData.Value, doc.MonteResultData.Value);
    EXPECT_EQ(read.MonteResultData.Depth.size(), 2u) << "the depths are not stored; their places are";
    ASSERT_EQ(read.MonteResultData.Time.size(), 4u);
    EXPECT_EQ(read.MonteResultData.Time[0].size(), 1u);
}

// --- Statistics of hand-computed samples ----------------------------------------------------------------

// Statistics of raw results filled by hand: NRange 3, four simulations of two output times (10 and 20)
// at two depths, and variables.
struct HandSample : ::testing::Test {
    HandSample() : engine(doc, ui) {
        engine.MonteWork.NSim = 4;
        engine.MonteWork.NRange = 3;
        engine.NOutputDepths = 2;
        SMonteResult& monte = doc.MonteResultData;
        monte.Depth = {0.5, 1.0};
        // Depth 1: peaks 1 (at 10), 2 (at 20), 3 (at 10 and 20: the earlier), 4 (at 10). Depth 2: nothing.
        monte.Conc = {{{1.0, 0.0}, {0.5, 0.0}},
                      {{0.5, 0.0}, {2.0, 0.0}},
                      {{3.0, 0.0}, {3.0, 0.0}},
                      {{4.0, 0.0}, {1.0, 0.0}}};
        monte.Time = {{10.0, 20.0}, {10.0, 20.0}, {10.0, 20.0}, {10.0, 20.0}};
    }
    ModelDocument doc;
    ScriptedRunUi ui;
    Engine engine;
};

void ExpectClasses(const std::vector<SMonteDistribution>& classes,
                   const std::vector<SMonteDistribution>& expected, const std::string& what) {
    ASSERT_EQ(classes.size(), expected.size()) << what;
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const SMonteDistribution& a = classes[k];
        const SMonteDistribution& e = expected[k];
        const std::string at = what + ", class " + std::to_string(k + 1);
        EXPECT_NEAR(a.minValue, e.minValue, 1e-12 * std::abs(e.minValue) + 1e-12) << at;
        EXPECT_NEAR(a.maxValue, e.maxValue, 1e-12 * std::abs(e.maxValue) + 1e-12) << at;
        EXPECT_EQ(a.numOccur, e.numOccur) << at;
        EXPECT_NEAR(a.prob, e.prob, 1e-12) << at;
        EXPECT_NEAR(a.cumProb, e.cumProb, 1e-12) << at;
        EXPECT_NEAR(a.expectedValue, e.expectedValue, 1e-12 * std::abs(e.expectedValue) + 1e-12) << at;
    }
}

TEST_F(HandSample, PeakConcentrationsAndTheirTimes) {
    engine.MonteCarloStatistics();
    ASSERT_EQ(doc.MonteDepthResultList.size(), 2u);
    const SMonteDepthResult& first = doc.MonteDepthResultList[0];
    EXPECT_EQ(first.depth, 0.5);
    // Peaks 1 … 4 in classes of width 1; the maximum falls in the last class.
    ExpectClasses(first.PeakConcDistr,
                  {{1, 2, 1, 0.25, 0.25, 0.375}, {2, 3, 1, 0.25, 0.5, 0.625}, {3, 4, 2, 0.5, 1.0, 1.75}},
                  "peak concentration");
    EXPECT_NEAR(first.expectedMaxConc, 2.75, 1e-12);
    // Times 10, 20, 10, 10 in classes of 10/3 from 10; midpoints 35/3 and 55/3.
    const double w = 10.0 / 3.0;
    ExpectClasses(first.TimePeakConcDistr,
                  {{10, 10 + w, 3, 0.75, 0.75, 35.0 / 3.0 * 0.75},
                   {10 + w, 10 + 2 * w, 0, 0.0, 0.75, 0.0},
                   {10 + 2 * w, 20, 1, 0.25, 1.0, 55.0 / 3.0 * 0.25}},
                  "time of the peak");
    EXPECT_NEAR(first.timeExpectedMaxConc, 40.0 / 3.0, 1e-12);

    // Nothing at the second depth: every peak 0 at time 0, one class at 0 each.
    const SMonteDepthResult& second = doc.MonteDepthResultList[1];
    ExpectClasses(second.PeakConcDistr, {{0, 0, 4, 1.0, 1.0, 0.0}}, "no concentration");
    ExpectClasses(second.TimePeakConcDistr, {{0, 0, 4, 1.0, 1.0, 0.0}}, "no time");
    EXPECT_EQ(second.expectedMaxConc, 0.0);
    EXPECT_EQ(second.timeExpectedMaxConc, 0.0);
}

// A constant source over an infinitely deep base: the concentration rises at every depth below the
// surface, so every simulation peaks at the last output time whatever source it drew. That time's
// distribution is one class at it, with the time as the expected value, in years and in days alike;
// the peak concentrations, which vary, keep their classes.
TEST(Statistics, ATimeNoSimulationChangesIsOneClassAtItInAnyTimeUnit) {
    std::vector<double> peaks;
    for (const char* unit : {"yr", "day"}) {
        SCOPED_TRACE(unit);
        ModelDocument doc = TwoLayerModel();
        doc.uTime = unit;
        SetDepths(doc, {6.0, 12.0, 15.0});
        SetMonteCarlo(doc, 20, 4, {MonteVariable(0, 1, 500.0, 1500.0)});
        RandomSource random(11u);
        ScriptedRunUi ui;
        ASSERT_TRUE(Engine::Run(doc, ui, random));
        const WorkingUnits units = SetWorkingUnits(doc.uDepth, doc.uTime, doc.uConc);
        ASSERT_FALSE(doc.MonteDepthResultList.empty());
        for (const SMonteDepthResult& result : doc.MonteDepthResultList) {
            SCOPED_TRACE(result.depth);
            ASSERT_EQ(result.TimePeakConcDistr.size(), 1u);
            const SMonteDistribution& only = result.TimePeakConcDistr[0];
            EXPECT_EQ(only.minValue, ConvertTime(200.0, "yr", units));
            EXPECT_EQ(only.maxValue, only.minValue);
            EXPECT_EQ(only.numOccur, 20);
            EXPECT_EQ(only.prob, 1.0);
            EXPECT_EQ(only.cumProb, 1.0);
            EXPECT_EQ(only.expectedValue, only.minValue);
            EXPECT_EQ(result.timeExpectedMaxConc, only.minValue);
            EXPECT_EQ(result.PeakConcDistr.size(), 4u) << "the peaks vary";
            peaks.push_back(
                ConvertTime(result.timeExpectedMaxConc, unit, SetWorkingUnits("m", "yr", "mg/L")));
        }
    }
    // The same times in both units.
    ASSERT_EQ(peaks.size(), 6u);
    for (std::size_t i = 0; i < peaks.size() / 2; ++i)
        EXPECT_NEAR(peaks[i + peaks.size() / 2], peaks[i], 1e-9 * peaks[i]) << "depth " << i;
}

TEST_F(HandSample, VariablesOfAnyRange) {
    engine.MonteWork.NVar = 3;
    // Negative values; one value throughout; values above 99999999.
    doc.MonteResultData.Value = {{-5, 7, 2e8}, {-1, 7, 3e8}, {-3, 7, 4e8}, {-2, 7, 5e8}};
    engine.VariableStatistics();
    ASSERT_EQ(doc.MonteVarResultList.size(), 3u);

    const double w = 4.0 / 3.0;
    ExpectClasses(doc.MonteVarResultList[0].VarDistr,
                  {{-5, -5 + w, 1, 0.25, 0.25, (-5 + w / 2) * 0.25},
                   {-5 + w, -5 + 2 * w, 1, 0.25, 0.5, -3.0 * 0.25},
                   {-5 + 2 * w, -1, 2, 0.5, 1.0, (-1 - w / 2) * 0.5}},
                  "negative values");
    EXPECT_NEAR(doc.MonteVarResultList[0].expectedValue, -8.0 / 3.0, 1e-6);

    const std::vector<SMonteDistribution>& equal = doc.MonteVarResultList[1].VarDistr;
    ASSERT_EQ(equal.size(), 3u);
    EXPECT_EQ(equal[0].minValue, 7.0);
    EXPECT_EQ(equal[0].numOccur, 4);
    EXPECT_EQ(equal[0].prob, 1.0);
    EXPECT_NEAR(doc.MonteVarResultList[1].expectedValue, 7.0f, 1e-6);

    ExpectClasses(doc.MonteVarResultList[2].VarDistr,
                  {{2e8, 3e8, 1, 0.25, 0.25, 2.5e8 * 0.25},
                   {3e8, 4e8, 1, 0.25, 0.5, 3.5e8 * 0.25},
                   {4e8, 5e8, 2, 0.5, 1.0, 4.5e8 * 0.5}},
                  "large values");
}

TEST_F(HandSample, ASparseEndClassIsMergedOnce) {
    // 2001 simulations: one value 0, a thousand 5 and a thousand 8, in four classes. The first class
    // holds 1 < 0.001 × 2001: the minimum moves up one width (2) to 2, and the values are counted again
    // in classes of 1.5 from there, the 0 in the first.
    engine.MonteWork.NSim = 2001;
    engine.MonteWork.NRange = 4;
    engine.MonteWork.NVar = 1;
    doc.MonteResultData.Value.assign(2001, {0.0});
    for (int s = 1; s <= 1000; ++s) doc.MonteResultData.Value[s][0] = 5.0;
    for (int s = 1001; s <= 2000; ++s) doc.MonteResultData.Value[s][0] = 8.0;
    engine.VariableStatistics();
    const double n = 2001.0;
    ExpectClasses(doc.MonteVarResultList.at(0).VarDistr,
                  {{2.0, 3.5, 1, 1 / n, 1 / n, 2.75 / n},
                   {3.5, 5.0, 0, 0.0, 1 / n, 0.0},
                   {5.0, 6.5, 1000, 1000 / n, 1001 / n, 5.75 * 1000 / n},
                   {6.5, 8.0, 1000, 1000 / n, 1.0, 7.25 * 1000 / n}},
                  "merged end class");
}

// --- Input the run cannot use -------------------------------------------------------------------------

struct BadInput {
    const char* Name;
    int NSim, NRange;
    SMonteVar Variable;
    const char* Message;
};

void PrintTo(const BadInput& c, std::ostream* os) {
    *os << c.Name;
}

class MonteCarloInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(MonteCarloInput, IsReportedAndLeavesTheResults) {
    const BadInput& c = GetParam();
    ModelDocument doc = SmallModel();
    SetMonteCarlo(doc, c.NSim, c.NRange, {c.Variable});
    doc.MonteDepthResultList = {SMonteDepthResult{0.25, {}, 1.0, {}, 2.0}};
    const ModelDocument before = doc;
    RandomSource random(1u);
    ScriptedRunUi ui;
    ui.ExpectError(c.Message);
    Engine::Run(doc, ui, random);
    EXPECT_EQ(doc.OutputData, before.OutputData);
    EXPECT_EQ(doc.MonteResultData, before.MonteResultData);
    EXPECT_EQ(doc.MonteDepthResultList, before.MonteDepthResultList);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MonteCarloInput,
    ::testing::Values(BadInput{"NoSimulations", 0, 5, MonteVariable(0, 1, 1, 2),
                               "The number of simulations must be at least 1."},
                      BadInput{"NoRanges", 10, 0, MonteVariable(0, 1, 1, 2),
                               "The number of ranges of the result distributions must be at least 1."},
                      BadInput{"NoSuchLayer", 10, 5, MonteVariable(2, 1, 1, 2, 0, 2),
                               "Variable 1: the layer number must be between 1 and 1."},
                      BadInput{"NoSuchDistribution", 10, 5, MonteVariable(0, 6, 1, 2),
                               "Variable 1: the distribution 6 is not known."},
                      BadInput{"ModeOutside", 10, 5, MonteVariable(0, 2, 1, 2, 3),
                               "Variable 1: the mode must lie between the minimum and the maximum."},
                      BadInput{"EmptyTable", 10, 5, GeneralVariable(0, {}),
                               "Variable 1: the general distribution has no points."}),
    CaseName<BadInput>);

}  // namespace
}  // namespace quellix::test

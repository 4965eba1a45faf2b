// Saving and opening a Monte Carlo model that keeps its raw results: 1000 simulations × 10 output
// times × 10 depths = 100,000 MonteResults rows, besides the model's own tables. An engineer saves
// such a model with Save and waits for it; both directions should take well under a second.
//
// Figures (RelWithDebInfo, one shared 8-core machine under a load of about 30, four interleaved rounds
// of the binary built before and after the change, min_time 2 s each; wall time, then CPU time):
//   save 100,000 raw rows      before 568-723 ms (CPU 434-596)   after 270-339 ms (CPU 180-243)
//   open 100,000 raw rows      before 109-181 ms (CPU 103-177)   after  46-77 ms  (CPU  40-74)
//   open, NSim 20,000,000      before 134-208 ms (CPU 117-202)   after   6-9 ms   (CPU   6-9)
//   open, 1,000,000 stray depth rows (3 rounds)
//                              before 0.79-2.8 s, 263 MB peak    after 2-3 ms, 9.5 MB peak
// On the same machine less loaded, before the change: save 402 ms (CPU 318), open 147 ms (CPU 127);
// after: save 229 ms (CPU 162), open 41-52 ms (CPU 41-46).

#include "model/storage/ModelStorage.h"

#include "platform/Database.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace quellix {
namespace {

constexpr int kSimulations = 1000;
constexpr int kTimes = 10;
constexpr int kDepths = 10;
constexpr int kVariables = 5;
constexpr int kClasses = 20;
constexpr int kModelId = 7;

std::vector<SMonteDistribution> Classes(double scale) {
    std::vector<SMonteDistribution> classes(kClasses);
    for (int k = 0; k < kClasses; ++k)
        classes[static_cast<std::size_t>(k)] = {scale * k, scale * (k + 1), k,
                                                0.05,      0.05 * (k + 1),  scale * (k + 0.5) * 0.05};
    return classes;
}

ModelDocument MonteCarloModel() {
    ModelDocument m;
    m.ModelID = kModelId;
    m.GeneralData.Title = "Monte Carlo, raw results kept";
    m.GeneralData.nLayers = 3;
    m.LayerList.resize(3);
    m.BoundaryData.Top = 2;
    m.BoundaryData.Bottom = 4;
    m.uTime = "yr";
    m.uDepth = "m";
    m.uConc = "mg/L";
    m.MonteCarlo = true;
    m.All = true;
    m.NSim = kSimulations;
    m.NVar = kVariables;
    m.NRange = kClasses;

    SOutput& out = m.OutputData;
    out.nTimes = kTimes;
    out.nDepths = kDepths;
    out.Times.resize(kTimes);
    for (int t = 0; t < kTimes; ++t) {
        SOutputTime& time = out.Times[static_cast<std::size_t>(t)];
        time.Time = 10.0 * (t + 1);
        for (int d = 0; d < kDepths; ++d) time.Depths.push_back({0.5 * d, 1.0 / (1 + t + d)});
    }
    for (int t = 0; t < kTimes; ++t) m.ExecuteTimesList.push_back({10.0 * (t + 1), "yr"});

    m.MonteVarList.resize(kVariables);
    SMonteResult& raw = m.MonteResultData;
    raw.Conc.assign(kSimulations, std::vector<std::vector<double>>(kTimes, std::vector<double>(kDepths)));
    raw.Value.assign(kSimulations, std::vector<double>(kVariables));
    for (int s = 0; s < kSimulations; ++s) {
        for (int t = 0; t < kTimes; ++t)
            for (int d = 0; d < kDepths; ++d)
                raw.Conc[static_cast<std::size_t>(s)][static_cast<std::size_t>(t)]
                        [static_cast<std::size_t>(d)] = 1.0 / (1.0 + s + 0.1 * t + 0.01 * d);
        for (int v = 0; v < kVariables; ++v)
            raw.Value[static_cast<std::size_t>(s)][static_cast<std::size_t>(v)] = s * 0.001 + v;
    }
    for (int d = 0; d < kDepths; ++d)
        m.MonteDepthResultList.push_back({0.5 * d, Classes(1.0), 0.5, Classes(10.0), 55.0});
    for (int v = 0; v < kVariables; ++v) m.MonteVarResultList.push_back({v, Classes(0.1), 0.25f});
    return m;
}

// A fresh copy of the empty project database for each benchmark.
struct Project {
    test::TempDir dir;
    Database db{test::CopyBuiltDatabase("blankQuellix.mdb", dir.Path(), "1.Bench.quellix.mdb")};
};

constexpr std::int64_t kRowsPerSave = static_cast<std::int64_t>(kSimulations) * kTimes * kDepths;

// Each iteration replaces the stored model: deletes its 100,000 raw rows and writes them again.
void BM_StorageSaveMonteCarlo(benchmark::State& state) {
    Project project;
    ModelDocument model = MonteCarloModel();
    SaveModel(project.db, kModelId, model);
    for (auto _ : state) {
        SaveModel(project.db, kModelId, model);
        benchmark::DoNotOptimize(model.DataSaved);
    }
    state.SetItemsProcessed(state.iterations() * kRowsPerSave);
    state.counters["MonteResults rows"] = static_cast<double>(kRowsPerSave);
}
BENCHMARK(BM_StorageSaveMonteCarlo)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Each iteration opens the stored model into a fresh document.
void BM_StorageOpenMonteCarlo(benchmark::State& state) {
    Project project;
    ModelDocument model = MonteCarloModel();
    SaveModel(project.db, kModelId, model);
    for (auto _ : state) {
        ModelDocument read;
        ReadModel(project.db, kModelId, read);
        if (read.MonteResultData.Conc.size() != static_cast<std::size_t>(kSimulations)) {
            state.SkipWithError("the raw results were not read back");
            break;
        }
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations() * kRowsPerSave);
    state.counters["MonteResults rows"] = static_cast<double>(kRowsPerSave);
}
BENCHMARK(BM_StorageOpenMonteCarlo)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A damaged project: the stored number of simulations (20,000,000) is far beyond the rows. Opening
// must take as long as the rows do, not the count: the raw results are dropped and the rest is read.
void BM_StorageOpenDamagedSimulationCount(benchmark::State& state) {
    Project project;
    ModelDocument model = MonteCarloModel();
    SaveModel(project.db, kModelId, model);
    project.db.Execute("UPDATE \"Monte\" SET \"NSim\" = 20000000");
    project.db.Execute("UPDATE \"Output\" SET \"nTimes\" = 0");
    for (auto _ : state) {
        ModelDocument read;
        if (!ReadModel(project.db, kModelId, read).ResultsDropped) {
            state.SkipWithError("the damaged results were kept");
            break;
        }
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_StorageOpenDamagedSimulationCount)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A damaged project: beside a model's 10 output times × 10 depths, its output-depth table holds
// 1,000,000 rows beyond the stored count nDepths (depth numbers 10 and up). Opening the model should
// take as long as its counted rows do; the depths read per time are reported.
void BM_StorageOpenStrayOutputDepths(benchmark::State& state) {
    Project project;
    ModelDocument model = MonteCarloModel();
    model.MonteCarlo = false;
    model.All = false;
    SaveModel(project.db, kModelId, model);
    project.db.Execute(
        "WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i < 999999) "
        "INSERT INTO \"OutputDepths\" (\"ModelID\", \"TimeNumber\", \"DepthNumber\", \"depth\", \"conc\") "
        "SELECT :ModelID, i % 10, 10 + i / 10, 0.5, 0.1 FROM c",
        {{"ModelID", std::int64_t{kModelId}}});
    std::size_t depthsRead = 0;
    for (auto _ : state) {
        ModelDocument read;
        ReadModel(project.db, kModelId, read);
        if (read.OutputData.Times.size() != static_cast<std::size_t>(kTimes)) {
            state.SkipWithError("the output times were not read back");
            break;
        }
        depthsRead = read.OutputData.Times[0].Depths.size();
        benchmark::DoNotOptimize(read);
    }
    state.counters["depths read per time"] = static_cast<double>(depthsRead);
}
BENCHMARK(BM_StorageOpenStrayOutputDepths)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace quellix

// A Monte Carlo run of the default model: 1000 simulations of 10 output times each, sampling the
// source concentration and the layer's diffusion coefficient. "per_simulation" is the time of one
// simulation with its sampling and the set-up again after it.
#include "model/records/Preferences.h"
#include "engine/Engine.h"
#include "engine/RandomSource.h"
#include "engine/RunUi.h"
#include "model/records/ModelDefaults.h"
#include "model/records/ModelDocument.h"

#include <benchmark/benchmark.h>

#include <string>

namespace quellix {
namespace {

class SilentUi : public RunUi {
  public:
    int ProgressPosition() const override { return position_; }
    void SetProgressPosition(int position) override { position_ = position; }
    void SetPercentText(const std::string&) override {}
    void ShowError(const std::string&, const std::string&) override { ++prompts_; }
    bool AskYesNo(const std::string&, const std::string&) override {
        ++prompts_;
        return false;
    }
    int Prompts() const { return prompts_; }

  private:
    int position_ = 0;
    int prompts_ = 0;
};

SMonteVar Uniform(int code, double minimum, double maximum) {
    SMonteVar v;
    v.Code = code;
    v.Distr = 1;
    v.Minimum = minimum;
    v.Maximum = maximum;
    v.LayerNo = 1;
    v.TimeGroup = 1;
    return v;
}

constexpr int kSimulations = 1000;

// The default model with its simulations and variables.
ModelDocument MonteCarloModel() {
    ModelDocument model;
    SetModelDefaults(model, SPref{}, 1);
    model.MonteCarlo = true;
    model.NSim = kSimulations;
    model.NRange = 10;
    // Working units of the default model: mg/L and m2/a.
    model.MonteVarList = {Uniform(0, 500.0, 1500.0), Uniform(3, 0.01, 0.03)};
    model.NVar = 2;
    return model;
}

void BM_MonteCarloDefaultModel(benchmark::State& state) {
    ModelDocument model = MonteCarloModel();
    model.ExecuteTimesList.clear();
    for (int i = 1; i <= 10; ++i) model.ExecuteTimesList.push_back(SExecuteTimes{i * 10.0, model.uTime});
    model.ExecuteData.NTimes = 10;

    int prompts = 0;
    for (auto _ : state) {
        ModelDocument doc = model;
        SilentUi ui;
        RandomSource random(1u);
        Engine engine(doc, ui);
        engine.UseRandomSource(random);
        engine.CheckInversion = state.range(0) != 0;
        engine.RunModel();
        prompts = ui.Prompts();
        benchmark::DoNotOptimize(doc.MonteDepthResultList.data());
    }
    state.counters["prompts"] = prompts;
    state.counters["per_simulation"] = benchmark::Counter(
        kSimulations, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Argument 0: without the accuracy check.
BENCHMARK(BM_MonteCarloDefaultModel)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The same simulations, each searching the middle of the layer for its peak from 1 year to 1e308 years;
// "inversions" is the times the searches inverted in all. Argument 1: at the base of the layer, held
// at 0, where nothing ever arrives and every search looks at the whole window in vain.
void BM_MonteCarloPeakSearch(benchmark::State& state) {
    ModelDocument model = MonteCarloModel();
    SExecute& run = model.ExecuteData;
    run.MaxConc = 1;
    run.SearchDepth = (state.range(0) != 0 ? 1.0 : 0.5) * model.LayerList.at(0).Thickness;
    run.uDepth = model.LayerList.at(0).uThickness;
    run.LowTime = 1.0;
    run.uLowTime = model.uTime;
    run.HighTime = 1e308;
    run.uHighTime = model.uTime;

    int prompts = 0;
    long inversions = 0;
    for (auto _ : state) {
        ModelDocument doc = model;
        SilentUi ui;
        RandomSource random(1u);
        Engine engine(doc, ui);
        engine.UseRandomSource(random);
        engine.RunModel();
        prompts = ui.Prompts();
        inversions = engine.PeakInversions;
        benchmark::DoNotOptimize(doc.MonteDepthResultList.data());
    }
    state.counters["prompts"] = prompts;
    state.counters["inversions"] = static_cast<double>(inversions);
}
BENCHMARK(BM_MonteCarloPeakSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace quellix

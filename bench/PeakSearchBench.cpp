// The peak search: one search over windows of growing width, and a Monte Carlo run that searches in
// every simulation. "inversions" counts the times the search inverted (as its label shows them), and
// "contour_points" the points of the contour summed for them.
#include "model/records/Preferences.h"
#include "engine/Engine.h"
#include "engine/RandomSource.h"
#include "engine/RunUi.h"
#include "model/records/ModelDefaults.h"
#include "model/records/ModelDocument.h"
#include "tests/engine/EngineModels.h"

#include <benchmark/benchmark.h>

#include <string>

namespace quellix {
namespace {

class SearchCountingUi : public RunUi {
  public:
    int ProgressPosition() const override { return position_; }
    void SetProgressPosition(int position) override {
        position_ = position;
        ++steps_;
    }
    void SetPercentText(const std::string&) override { ++texts_; }
    void ShowError(const std::string&, const std::string&) override { ++prompts_; }
    bool AskYesNo(const std::string&, const std::string&) override {
        ++prompts_;
        return false;
    }
    long ContourPoints() const { return steps_ - 3; }
    long Texts() const { return texts_; }
    int Prompts() const { return prompts_; }

  private:
    int position_ = 0;
    long steps_ = 0;
    long texts_ = 0;
    int prompts_ = 0;
};

// A finite mass (0.35 m of leachate at 1000 mg/L, 0.024 m/a collected) over 1.5 m (5 sublayers, n 0.28,
// D 0.00561 m2/a) under 0.0112 m/a, its base held at 50 mg/L: at 0.6 m a peak of 343.56 mg/L at 15.9
// years, then a steady 0.0809 mg/L.
ModelDocument PeakThenPlateau() {
    ModelDocument doc = test::ColumnModel({{1.5, 5, 0.28, 0.00561, 1900, 0.0}}, 0.0112);
    test::TopFiniteMass(doc, 1000.0, 0.35);
    doc.BoundaryData.Top3.Volume = 0.024;
    doc.BoundaryData.Top3.uVolume = "m/a";
    test::BottomConstant(doc, 50.0);
    return doc;
}

// The search at 0.6 m from 1 year to 100, 1e4 and 1e308 years at the default accuracy (0.25 %).
void BM_PeakSearchWindow(benchmark::State& state) {
    static const double highs[] = {100.0, 1e4, 1e308};
    ModelDocument model = PeakThenPlateau();
    test::SetPeakSearch(model, 0.6, 1.0, highs[state.range(0)], 0.25, 25);
    long texts = 0;
    long points = 0;
    int prompts = 0;
    for (auto _ : state) {
        ModelDocument doc = model;
        SearchCountingUi ui;
        Engine::Run(doc, ui);
        texts = ui.Texts();
        points = ui.ContourPoints();
        prompts = ui.Prompts();
        benchmark::DoNotOptimize(doc.OutputData.Times.data());
    }
    state.counters["inversions"] = static_cast<double>(texts);
    state.counters["contour_points"] = static_cast<double>(points);
    state.counters["prompts"] = prompts;
}
BENCHMARK(BM_PeakSearchWindow)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

SMonteVar UniformVariable(int code, double minimum, double maximum) {
    SMonteVar v;
    v.Code = code;
    v.Distr = 1;
    v.Minimum = minimum;
    v.Maximum = maximum;
    v.LayerNo = 1;
    v.TimeGroup = 1;
    return v;
}

// The default model, 1000 simulations sampling the source concentration and the layer's diffusion
// coefficient, each searching the middle of the layer from 1 year to 1e308 years. "contour_points" is
// the points of the whole run.
void BM_MonteCarloPeakSearch(benchmark::State& state) {
    constexpr int kSimulations = 1000;
    ModelDocument model;
    SetModelDefaults(model, SPref{}, 1);
    SExecute& run = model.ExecuteData;
    run.MaxConc = 1;
    run.SearchDepth = 0.5 * model.LayerList.at(0).Thickness;
    run.uDepth = model.LayerList.at(0).uThickness;
    run.LowTime = 1.0;
    run.uLowTime = model.uTime;
    run.HighTime = 1e308;
    run.uHighTime = model.uTime;
    model.MonteCarlo = true;
    model.NSim = kSimulations;
    model.NRange = 10;
    model.MonteVarList = {UniformVariable(0, 500.0, 1500.0), UniformVariable(3, 0.01, 0.03)};
    model.NVar = 2;
    long points = 0;
    int prompts = 0;
    for (auto _ : state) {
        ModelDocument doc = model;
        SearchCountingUi ui;
        RandomSource random(1u);
        Engine engine(doc, ui);
        engine.UseRandomSource(random);
        engine.RunModel();
        points = ui.ContourPoints();
        prompts = ui.Prompts();
        benchmark::DoNotOptimize(doc.MonteDepthResultList.data());
    }
    state.counters["contour_points"] = static_cast<double>(points);
    state.counters["prompts"] = prompts;
}
BENCHMARK(BM_MonteCarloPeakSearch)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace quellix

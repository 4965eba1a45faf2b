// The peak search over windows of growing width. "inversions" counts the times the search inverted (each
// a checked inversion), and "contour_points" the points of the contours summed for them (those of the
// check included).
#include "model/records/Preferences.h"
#include "engine/Engine.h"
#include "engine/RunUi.h"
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
    void SetPercentText(const std::string&) override {}
    void ShowError(const std::string&, const std::string&) override { ++prompts_; }
    bool AskYesNo(const std::string&, const std::string&) override {
        ++prompts_;
        return false;
    }
    long ContourPoints() const { return steps_ - 3; }
    int Prompts() const { return prompts_; }

  private:
    int position_ = 0;
    long steps_ = 0;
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
    long inversions = 0;
    long points = 0;
    int prompts = 0;
    for (auto _ : state) {
        ModelDocument doc = model;
        SearchCountingUi ui;
        Engine engine(doc, ui);
        engine.RunToEnd();
        inversions = engine.PeakInversions;
        points = ui.ContourPoints();
        prompts = ui.Prompts();
        benchmark::DoNotOptimize(doc.OutputData.Times.data());
    }
    state.counters["inversions"] = static_cast<double>(inversions);
    state.counters["contour_points"] = static_cast<double>(points);
    state.counters["prompts"] = prompts;
}
BENCHMARK(BM_PeakSearchWindow)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quellix

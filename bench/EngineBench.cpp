// The engine: whole runs, one Laplace-domain solve, and the floor that a sublayer at a contour point
// costs at the least (one complex square root and two complex exponentials in extended precision).
// "per_sublayer_point" is the time per sublayer per contour point; compare it with BM_Floor.
#include "model/records/Preferences.h"
#include "engine/Engine.h"
#include "engine/RunUi.h"
#include "model/records/ModelDefaults.h"
#include "model/records/ModelDocument.h"
#include "tests/engine/EngineModels.h"

#include <benchmark/benchmark.h>

#include <complex>
#include <fstream>
#include <string>
#include <vector>

namespace quellix {
namespace {

// Counts the contour terms of a run: every progress step after the three of the set-up is one term.
class CountingUi : public RunUi {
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

ModelDocument DefaultModel() {
    ModelDocument doc;
    SetModelDefaults(doc, SPref{}, 1);
    return doc;
}

void SetTimes(ModelDocument& doc, int count, double step) {
    doc.ExecuteTimesList.clear();
    for (int i = 1; i <= count; ++i) doc.ExecuteTimesList.push_back(SExecuteTimes{i * step, doc.uTime});
    doc.ExecuteData.NTimes = count;
}

// Five layers of 100 sublayers each, 10 m in all, under a small downward flow.
ModelDocument FiveLayerModel() {
    ModelDocument doc = DefaultModel();
    const SLayer layer = doc.LayerList.at(0);
    doc.LayerList.clear();
    const double porosity[5] = {0.3, 0.35, 0.4, 0.3, 0.25};
    const double dispersion[5] = {0.02, 0.05, 0.5, 0.01, 0.03};
    for (int i = 0; i < 5; ++i) {
        SLayer l = layer;
        l.Thickness = 2.0;
        l.NSubLayer = 100;
        l.Porosity = porosity[i];
        l.HydroDispCoef = dispersion[i];
        doc.LayerList.push_back(l);
    }
    doc.GeneralData.nLayers = 5;
    doc.GeneralData.Velocity = 0.01;
    doc.GeneralData.uVelocity = "m/a";
    doc.MaxThickness = 5.0;
    return doc;
}

// checked false: the same run with every output time inverted once with the model's parameters, as
// a run without the accuracy check would (what the check costs is the ratio of the two).
void RunBenchmark(benchmark::State& state, const ModelDocument& model, bool checked = true) {
    int sublayers = 0;
    for (const SLayer& layer : model.LayerList) sublayers += layer.NSubLayer;
    long points = 0;
    int prompts = 0;
    for (auto _ : state) {
        ModelDocument doc = model;
        CountingUi ui;
        Engine engine(doc, ui);
        engine.CheckInversion = checked;
        engine.RunModel();
        points = ui.ContourPoints();
        prompts = ui.Prompts();
        benchmark::DoNotOptimize(doc.OutputData.Times.data());
    }
    state.counters["contour_points"] = static_cast<double>(points);
    state.counters["prompts"] = prompts;
    state.counters["per_sublayer_point"] =
        benchmark::Counter(static_cast<double>(points) * sublayers,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// (a) The default one-layer model (10 sublayers, diffusion only), 20 output times, every depth; with
// argument 0 without the accuracy check.
void BM_DefaultModel(benchmark::State& state) {
    ModelDocument doc = DefaultModel();
    SetTimes(doc, 20, 5.0);
    RunBenchmark(state, doc, state.range(0) != 0);
}
BENCHMARK(BM_DefaultModel)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// (a') The same with N 40: its every other point makes a contour of 20 points that checks it, so the
// check computes no points of its own.
void BM_DefaultModelAmpleN(benchmark::State& state) {
    ModelDocument doc = DefaultModel();
    doc.GeneralData.N = 40;
    SetTimes(doc, 20, 5.0);
    RunBenchmark(state, doc, state.range(0) != 0);
}
BENCHMARK(BM_DefaultModelAmpleN)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// (b) Five layers of 100 sublayers, 50 output times; with argument 0 without the accuracy check.
void BM_FiveLayers(benchmark::State& state) {
    ModelDocument doc = FiveLayerModel();
    SetTimes(doc, 50, 2.0);
    RunBenchmark(state, doc, state.range(0) != 0);
}
BENCHMARK(BM_FiveLayers)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// (b') Advection-dominated: one layer of 1 m in 10 sublayers (porosity 0.4, D 0.005 m2/a) at a column
// Peclet number v L / (n D) of 1000 over a half-space, 10 output times while the front crosses it: the
// check raises N and RNU by itself at every time.
void BM_AdvectionDominated(benchmark::State& state) {
    ModelDocument doc = DefaultModel();
    SLayer& layer = doc.LayerList.at(0);
    layer.Thickness = 1.0;
    layer.NSubLayer = 10;
    layer.Porosity = 0.4;
    layer.HydroDispCoef = 0.005;
    doc.MaxThickness = 5.0;
    doc.GeneralData.Velocity = 1000.0 * 0.4 * 0.005;
    doc.GeneralData.uVelocity = "m/a";
    doc.BoundaryData.Bottom = 4;
    SetTimes(doc, 10, 0.02);
    RunBenchmark(state, doc);
}
BENCHMARK(BM_AdvectionDominated)->Unit(benchmark::kMillisecond);

// (c) One Laplace-domain solve of a column of 500 sublayers at a contour point.
void BM_SolveTransform500(benchmark::State& state) {
    ModelDocument doc = DefaultModel();
    doc.LayerList.at(0).NSubLayer = 500;
    doc.LayerList.at(0).Thickness = 10.0;
    doc.MaxThickness = 5.0;
    doc.GeneralData.Velocity = 0.01;
    doc.GeneralData.uVelocity = "m/a";
    SetTimes(doc, 0, 1.0);  // the set-up only
    CountingUi ui;
    Engine engine(doc, ui);
    engine.RunModel();
    engine.PrepareTransforms();
    for (auto _ : state) {
        engine.SolveTransform(0.35, 1.4);
        benchmark::DoNotOptimize(engine.Solution[1]);
    }
    state.counters["per_sublayer_point"] =
        benchmark::Counter(500, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SolveTransform500)->Unit(benchmark::kMicrosecond);

// (d) A fractured layer of 100 sublayers with 1, 2 or 3 fracture sets of 5 series terms each (the
// matrix uptake costs 1, 25 or 125 terms per sublayer and contour point), 20 output times.
ModelDocument FracturedModel(int sets) {
    ModelDocument doc = DefaultModel();
    SLayer& layer = doc.LayerList.at(0);
    layer.Thickness = 2.0;
    layer.NSubLayer = 100;
    test::SetFractures(layer, sets, 0.2, 2e-4, 5, 1.0);
    doc.GeneralData.nLayers = 1;
    doc.GeneralData.Velocity = 0.001;
    doc.GeneralData.uVelocity = "m/a";
    doc.MaxThickness = 5.0;
    return doc;
}

void BM_FracturedLayer(benchmark::State& state) {
    ModelDocument doc = FracturedModel(static_cast<int>(state.range(0)));
    SetTimes(doc, 20, 5.0);
    RunBenchmark(state, doc);
}
BENCHMARK(BM_FracturedLayer)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// (e) The same in four time-varying periods of five output times: from the second period on every
// fractured sublayer also carries the initial storage of its matrix modes at every contour point.
void BM_FracturedPeriods(benchmark::State& state) {
    ModelDocument doc = FracturedModel(static_cast<int>(state.range(0)));
    doc.VariableProperties = true;
    SVariable& v = doc.VariableData;
    v.Regular = 1;
    v.NGroups = 4;
    SVariableGroup period = v.Groups.at(0);
    period.Increments = 5;
    period.Conc = 1.0;
    period.Velocity = 0.001;
    period.uEndTime = doc.uTime;
    v.Groups.clear();
    for (int p = 1; p <= 4; ++p) {
        period.EndTime = 25.0 * p;
        v.Groups.push_back(period);
    }
    RunBenchmark(state, doc);
}
BENCHMARK(BM_FracturedPeriods)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// (f) 500 periods of 0.1 yr (one period of 50 yr divided into its increments) under a constant top of
// 1 mg/L and a Darcy velocity of 0.01 m/a, every period handing the profile over to the next: the
// coarse-fracture model (1 m of fractured clay, matrix porosity 0.3, Dm 0.02 m2/a, one set at 0.5 m
// spacing, openings of 0.5 mm, fracture dispersion 0.5 m2/a, 10 series terms, in 10 sublayers over a
// base held at 0), and a porous column of 5 layers of 1 m in 4 sublayers each over an infinitely deep
// base.
void SetFiveHundredPeriods(ModelDocument& doc) {
    doc.VariableProperties = true;
    SVariable& v = doc.VariableData;
    v.Regular = 0;
    v.NGroups = 1;
    SVariableGroup period = v.Groups.at(0);
    period.EndTime = 50.0;
    period.uEndTime = "yr";
    period.Increments = 500;
    period.Conc = 1.0;
    period.Velocity = 0.01;
    period.uVelocity = "m/a";
    v.Groups.assign(1, period);
    doc.uTime = "yr";
}

// One layer of fractured clay (matrix porosity 0.3, Dm 0.02 m2/a, 10 series terms) under a Darcy
// velocity of 0.01 m/a, in 500 periods of 0.1 yr; the base is left to the caller.
ModelDocument FracturedClayPeriods(double thickness, int subLayers, int sets, double spacing,
                                   double opening, double fractureDispersion) {
    ModelDocument doc = DefaultModel();
    SLayer& layer = doc.LayerList.at(0);
    layer.Thickness = thickness;
    layer.NSubLayer = subLayers;
    layer.Porosity = 0.3;
    layer.HydroDispCoef = 0.02;
    test::SetFractures(layer, sets, spacing, opening, 10, fractureDispersion);
    doc.GeneralData.nLayers = 1;
    doc.GeneralData.Velocity = 0.01;
    doc.GeneralData.uVelocity = "m/a";
    doc.MaxThickness = 5.0;
    SetFiveHundredPeriods(doc);
    return doc;
}

// The porous column of five layers of 1 m in 4 sublayers each over an infinitely deep base, in 500
// periods of 0.1 yr.
ModelDocument PorousColumnPeriods() {
    ModelDocument doc = FiveLayerModel();
    for (SLayer& l : doc.LayerList) {
        l.Thickness = 1.0;
        l.NSubLayer = 4;
    }
    doc.BoundaryData.Bottom = 4;
    SetFiveHundredPeriods(doc);
    return doc;
}

// The coarse-fracture model in 250, 500 and 1000 periods of 0.1 yr (25, 50 and 100 yr): every
// hand-over should cost the same however many there are, so the time goes with the periods.
void BM_CoarseFracturePeriods(benchmark::State& state) {
    ModelDocument doc = FracturedClayPeriods(1.0, 10, 1, 0.5, 5e-4, 0.5);
    doc.BoundaryData.Bottom = 2;
    doc.BoundaryData.Bottom2.Conc = 0.0;
    const int periods = static_cast<int>(state.range(0));
    SVariableGroup& period = doc.VariableData.Groups.at(0);
    period.Increments = periods;
    period.EndTime = 0.1 * periods;
    RunBenchmark(state, doc);
    state.counters["per_period"] = benchmark::Counter(
        periods, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CoarseFracturePeriods)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_PorousPeriods(benchmark::State& state) {
    ModelDocument doc = PorousColumnPeriods();
    RunBenchmark(state, doc);
}
BENCHMARK(BM_PorousPeriods)->Unit(benchmark::kMillisecond)->Iterations(1);

// (g) A finely fractured column in 500 periods of 0.1 yr: 2 m of clay (porosity 0.3, D 0.02 m2/a) in
// 20 sublayers with three orthogonal fracture sets 0.2 m apart, openings of 0.1 mm, 10 series terms
// each (1000 matrix modes at every point the hand-over carries) and a fracture dispersion of 0.2 m2/a,
// over an infinitely deep base. "peak_rss_mb" is the process's peak resident memory: run the benchmark
// on its own (--benchmark_filter) for the figure of this run alone.
double PeakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0.0;
}

void BM_FineFracturePeriods(benchmark::State& state) {
    ModelDocument doc = FracturedClayPeriods(2.0, 20, 3, 0.2, 1e-4, 0.2);
    doc.BoundaryData.Bottom = 4;
    RunBenchmark(state, doc);
    state.counters["peak_rss_mb"] = PeakResidentMegabytes();
}
BENCHMARK(BM_FineFracturePeriods)->Unit(benchmark::kMillisecond)->Iterations(1);

// (h) The porous column of (f) in 100 periods of 0.5 yr.
void BM_PorousHundredPeriods(benchmark::State& state) {
    ModelDocument doc = PorousColumnPeriods();
    doc.VariableData.Groups[0].Increments = 100;
    RunBenchmark(state, doc);
}
BENCHMARK(BM_PorousHundredPeriods)->Unit(benchmark::kMillisecond);

// (i) Over an infinitely deep base, 1000 mg/L on top: slabs 20 m apart, past the modes the hand-over
// carries one by one (2 m of clay, matrix porosity 0.45, Dm 2.6e-4 m2/a, in 10 sublayers, openings of
// 1 mm, fracture dispersion 1 m2/a, 10 series terms) under 0.01 m/a in 100 periods of 0.05 yr; and a
// porous column of 2 m (n 0.3, D 0.002 m2/a) in 10 sublayers under 0.02 m/a in 1000 periods of 0.05 yr.
// Each period is an output time. Run the slabs on their own for the figure of "peak_rss_mb".
ModelDocument DeepBasePeriods(const test::LayerSetup& layer, double velocity, int periods, double step) {
    ModelDocument doc = test::ColumnModel({layer}, velocity);
    test::TopConstant(doc, 1000.0);
    doc.BoundaryData.Bottom = 4;
    std::vector<double> times;
    for (int k = 1; k <= periods; ++k) times.push_back(step * k);
    test::SetTimes(doc, times);
    test::SetPeriods(doc, {test::Period(step * periods, periods, 1000.0, velocity)}, true);
    return doc;
}

void BM_SlabsPastTheCapPeriods(benchmark::State& state) {
    ModelDocument doc = DeepBasePeriods({2.0, 10, 0.45, 2.6e-4, 1900, 0.0}, 0.01, 100, 0.05);
    test::SetFractures(doc.LayerList[0], 1, 20.0, 1e-3, 10, 1.0);
    RunBenchmark(state, doc);
    state.counters["peak_rss_mb"] = PeakResidentMegabytes();
}
BENCHMARK(BM_SlabsPastTheCapPeriods)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PorousThousandPeriods(benchmark::State& state) {
    ModelDocument doc = DeepBasePeriods({2.0, 10, 0.3, 0.002, 1900, 0.0}, 0.02, 1000, 0.05);
    RunBenchmark(state, doc);
}
BENCHMARK(BM_PorousThousandPeriods)->Unit(benchmark::kMillisecond)->Iterations(1);

// (j) The peak search at 0.6 m below a finite mass (0.35 m of leachate at 1000 mg/L, 0.024 m/a collected)
// over 1.5 m (5 sublayers, n 0.28, D 0.00561 m2/a) under 0.0112 m/a, its base held at 50 mg/L: a peak of
// 343.56 mg/L at 15.9 years, then a steady 0.0809 mg/L. From 1 year to 100, 1e4 and 1e308 years at the
// default accuracy (0.25 %); "inversions" counts the times the search inverted (each a checked
// inversion), "contour_points" the points of their contours, the check's included.
void BM_PeakSearchWindow(benchmark::State& state) {
    static const double highs[] = {100.0, 1e4, 1e308};
    ModelDocument model = test::ColumnModel({{1.5, 5, 0.28, 0.00561, 1900, 0.0}}, 0.0112);
    test::TopFiniteMass(model, 1000.0, 0.35);
    model.BoundaryData.Top3.Volume = 0.024;
    model.BoundaryData.Top3.uVolume = "m/a";
    test::BottomConstant(model, 50.0);
    test::SetPeakSearch(model, 0.6, 1.0, highs[state.range(0)], 0.25, 25);
    long inversions = 0;
    long points = 0;
    int prompts = 0;
    for (auto _ : state) {
        ModelDocument doc = model;
        CountingUi ui;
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

// The floor: one complex square root and two complex exponentials of complex long double.
void BM_Floor(benchmark::State& state) {
    std::complex<long double> z(0.35L, 1.4L);
    const std::complex<long double> step(1e-7L, -3e-8L);
    for (auto _ : state) {
        const std::complex<long double> q = std::sqrt(z);
        const std::complex<long double> a = std::exp(q * 0.3L);
        const std::complex<long double> b = std::exp(-q * 0.2L);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        z += step;
    }
}
BENCHMARK(BM_Floor);

}  // namespace
}  // namespace quellix

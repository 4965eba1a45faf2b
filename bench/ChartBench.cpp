// The time chart of a run with many output depths as the model window draws it: the chart content built
// from the model, drawn on the chart panel and painted once (what the user waits for after picking the
// view), flat and in 3D. Each curve has 50 points. And the first press on the legend of such a chart
// (which should take no longer than the first drawing), its scroll bar taken to the legend's last
// entries at once, and dragged there from the first, painted at each step (each should cost no more
// than the first drawing).
#include "model/records/ModelDocument.h"
#include "model/records/Preferences.h"
#include "results/charts/ChartBuilders.h"
#include "results/charts/forms/ChartPanel.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QMouseEvent>
#include <QImage>
#include <QScrollBar>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace quellix {
namespace {

constexpr int kTimes = 50;

// A run of kTimes output times at `depths` depths, 0.01 m apart: every depth becomes one curve.
ModelDocument ManyDepths(int depths) {
    ModelDocument model;
    model.GeneralData.Title = "Chart benchmark";
    model.uTime = "yr";
    model.uDepth = "m";
    model.uConc = "mg/L";
    SOutput& out = model.OutputData;
    out.nTimes = kTimes;
    out.nDepths = depths;
    for (int i = 0; i < kTimes; ++i) {
        SOutputTime t;
        t.Time = 10.0 * (i + 1);
        for (int j = 0; j < depths; ++j) {
            t.Depths.push_back({0.01 * j, 1000.0 * std::exp(-0.01 * j) * (1.0 - std::exp(-0.05 * (i + 1)))});
        }
        out.Times.push_back(std::move(t));
    }
    return model;
}

// Draws the time chart of `depths` curves and waits until it is painted.
void DrawAndPaint(ChartPanel& panel, const ModelDocument& model, const SPref& prefs) {
    panel.Draw(TimeGraphContent(model, prefs).Chart);
    QApplication::processEvents();
    benchmark::DoNotOptimize(panel.Image());
}

// An empty panel of 960 × 640 on the screen.
std::unique_ptr<ChartPanel> ShownPanel() {
    auto panel = std::make_unique<ChartPanel>();
    panel->resize(960, 640);
    panel->show();
    QApplication::processEvents();
    return panel;
}

// Waits until the panel is painted again; then, untimed, `before` runs and the panel is closed.
template <typename Before>
void PaintedThenClosed(benchmark::State& state, std::unique_ptr<ChartPanel>& panel, Before before) {
    QApplication::processEvents();
    benchmark::DoNotOptimize(panel->Image());
    state.PauseTiming();
    before();
    panel.reset();
    QApplication::processEvents();
    state.ResumeTiming();
}

// The chart drawn on a panel that shows nothing yet (the first view of a model's results).
void BM_TimeChartFirstDraw(benchmark::State& state) {
    const ModelDocument model = ManyDepths(static_cast<int>(state.range(0)));
    SPref prefs;
    prefs.Graph3D = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ChartPanel> panel = ShownPanel();
        state.ResumeTiming();
        DrawAndPaint(*panel, model, prefs);
        state.PauseTiming();
        panel.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TimeChartFirstDraw)
    ->ArgsProduct({{100, 1000}, {0, 1}})
    ->ArgNames({"curves", "3d"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The same chart drawn again over itself (a redraw after a change of the comparison sets).
void BM_TimeChartRedraw(benchmark::State& state) {
    const ModelDocument model = ManyDepths(static_cast<int>(state.range(0)));
    SPref prefs;
    prefs.Graph3D = state.range(1) != 0;
    ChartPanel panel;
    panel.resize(960, 640);
    panel.show();
    DrawAndPaint(panel, model, prefs);
    for (auto _ : state) DrawAndPaint(panel, model, prefs);
}
BENCHMARK(BM_TimeChartRedraw)
    ->ArgsProduct({{100, 1000}, {0, 1}})
    ->ArgNames({"curves", "3d"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A press on the middle of the legend of a freshly drawn chart, until it is painted again.
void BM_TimeChartLegendPress(benchmark::State& state) {
    const ModelDocument model = ManyDepths(static_cast<int>(state.range(0)));
    SPref prefs;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ChartPanel> panel = ShownPanel();
        DrawAndPaint(*panel, model, prefs);
        QWidget& viewport = *panel->View().viewport();
        const QPointF at(panel->View().mapFromScene(panel->Chart().legend()->sceneBoundingRect().center()));
        QMouseEvent press(QEvent::MouseButtonPress, at, viewport.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, viewport.mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        state.ResumeTiming();
        QApplication::sendEvent(&viewport, &press);
        PaintedThenClosed(state, panel, [&] { QApplication::sendEvent(&viewport, &release); });
    }
}
BENCHMARK(BM_TimeChartLegendPress)
    ->Arg(1000)
    ->ArgNames({"curves"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The legend of a freshly drawn chart scrolled to its end at once, until it is painted again.
void BM_TimeChartLegendToEnd(benchmark::State& state) {
    const ModelDocument model = ManyDepths(static_cast<int>(state.range(0)));
    SPref prefs;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ChartPanel> panel = ShownPanel();
        DrawAndPaint(*panel, model, prefs);
        state.ResumeTiming();
        panel->LegendScroll().setValue(panel->LegendScroll().maximum());
        PaintedThenClosed(state, panel, [] {});
    }
}
BENCHMARK(BM_TimeChartLegendToEnd)
    ->Arg(1000)
    ->ArgNames({"curves"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The legend's scroll bar of a freshly drawn chart dragged from its first entries to its last in 50
// steps, each painted, as a drag of the mouse moves it. Counter: step_ms, the longest step.
void BM_TimeChartLegendDrag(benchmark::State& state) {
    constexpr int kSteps = 50;
    const ModelDocument model = ManyDepths(static_cast<int>(state.range(0)));
    SPref prefs;
    qint64 longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ChartPanel> panel = ShownPanel();
        DrawAndPaint(*panel, model, prefs);
        state.ResumeTiming();
        QScrollBar& scroll = panel->LegendScroll();
        for (int step = 1; step <= kSteps; ++step) {
            QElapsedTimer clock;
            clock.start();
            scroll.setValue(scroll.maximum() * step / kSteps);
            QApplication::processEvents();
            benchmark::DoNotOptimize(panel->Image());
            longest = std::max(longest, clock.elapsed());
        }
        PaintedThenClosed(state, panel, [] {});
    }
    state.counters["step_ms"] = static_cast<double>(longest);
}
BENCHMARK(BM_TimeChartLegendDrag)
    ->Arg(1000)
    ->ArgNames({"curves"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace quellix

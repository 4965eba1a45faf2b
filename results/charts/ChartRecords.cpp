/*
 * Fits both axes to what the chart draws. Each series point, and the edges of every colour grid
 * cell, feed one running extent per axis, which is then written into Bottom and Left.
 */
#include "results/charts/ChartRecords.h"

#include <algorithm>
#include <cmath>

namespace quellix {

namespace {

// The running extent of one axis; non-finite values (a failed run may leave them) take no part.
struct Extent {
    bool Any = false;
    double Min = 0.0;
    double Max = 0.0;

    void Add(double v) {
        if (!std::isfinite(v)) return;
        // The first finite value sets both ends. Starting from the 0 defaults would instead
        // stretch every extent to include 0.
        if (!Any) {
            Min = Max = v;
            Any = true;
            return;
        }
        Min = std::min(Min, v);
        Max = std::max(Max, v);
    }
};

}  // namespace

void FitAxesToContent(ChartData& chart) {
    Extent x;
    Extent y;
    for (const ChartSeries& series : chart.Series) {
        for (const ChartPoint& p : series.Points) {
            x.Add(p.X);
            y.Add(p.Y);
        }
    }
    if (chart.ColorGrid) {
        for (const ColorGridCell& cell : chart.ColorGrid->Cells) {
            x.Add(cell.Left);
            x.Add(cell.Right);
            y.Add(cell.Top);
            y.Add(cell.Bottom);
        }
    }
    chart.Bottom.Min = x.Min;
    chart.Bottom.Max = x.Max;
    chart.Left.Min = y.Min;
    chart.Left.Max = y.Max;
}

}  // namespace quellix

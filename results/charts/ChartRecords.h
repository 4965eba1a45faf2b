#pragma once

#include "model/records/PrefFont.h"
#include "model/records/VeskPen.h"
#include "model/records/Color.h"

#include <optional>
#include <string>
#include <vector>

// What a result chart shows, as plain data: built from a model and the preferences by the content
// functions (results/charts/ChartBuilders.h, results/charts/ColorGrid.h) and only drawn by the chart panel
// (results/charts/forms/ChartPanel.h). Numbers are in the units the axis titles name.
namespace quellix {

// The result views, as ModelDocument::OutputView and SPref::InitialChart number them.
inline constexpr int kDepthView = 0;  // concentration versus depth (or the peak concentration's distribution)
inline constexpr int kTimeView = 1;   // concentration versus time (or the distribution of the peak's time)
inline constexpr int kColorGridView = 2;  // depth versus time colour grid (or a variable's distribution)
inline constexpr int kFluxView = 3;       // flux versus time
inline constexpr int kReportView = 4;     // the report

// One point of a curve. Label is the text of its mark (shown when the series' marks are visible).
struct ChartPoint {
    double X = 0.0;
    double Y = 0.0;
    std::string Label;

    bool operator==(const ChartPoint&) const = default;
};

// One curve, drawn through its points in the order they are listed (never sorted).
struct ChartSeries {
    std::string Title;  // legend text; empty for the distribution curves
    TColor Color = 0;
    bool MarksVisible = false;  // every point shows a marker and its Label
    std::vector<ChartPoint> Points;

    bool operator==(const ChartSeries&) const = default;
};

// A horizontal (bottom) or vertical (left) axis. Min and Max are the extent of what the chart draws on
// it (Min == Max when everything lies on one value); the panel rounds them out to readable ticks.
struct ChartAxis {
    std::string Title;
    bool Inverted = false;  // left axis: values grow downwards
    double Min = 0.0;
    double Max = 0.0;

    bool operator==(const ChartAxis&) const = default;
};

// One cell of the colour grid: the rectangle around one node of the (refined) grid, in time units
// horizontally and depth units vertically, with the node's concentration and the colour it takes.
// A cell reaches half-way to its neighbours; the outermost cells end at the outermost nodes, so the grid
// covers exactly the times and depths of the results.
struct ColorGridCell {
    double Time = 0.0;  // the node
    double Depth = 0.0;
    double Conc = 0.0;
    double Left = 0.0;  // earlier time edge
    double Right = 0.0;
    double Top = 0.0;  // shallower depth edge
    double Bottom = 0.0;
    TColor Color = 0;
    std::string Label;  // the concentration as text, the cell's mark

    bool operator==(const ColorGridCell&) const = default;
};

// The depth versus time colour grid: the cells of the refined grid and the colour range they are
// coloured from (StartColor at MinConc, EndColor at MaxConc, linear in red, green and blue between).
struct ColorGridSeries {
    std::string Title;
    TColor StartColor = 0;
    TColor EndColor = 0;
    bool PenVisible = false;  // grid lines between the cells, drawn with Pen
    TVeskPen Pen;
    bool MarksVisible = false;  // every cell shows its Label
    int Level = 0;              // interpolation level the grid was refined with
    int Times = 0;              // grid shape: columns (times) and rows (depths)
    int Depths = 0;
    double MinConc = 0.0;
    double MaxConc = 0.0;
    std::vector<ColorGridCell> Cells;  // times outer, depths inner: cell (i, j) at i * Depths + j

    bool operator==(const ColorGridSeries&) const = default;
};

// A whole chart: titles, axes, look and curves (and for the depth versus time view its colour grid).
struct ChartData {
    std::vector<std::string> TitleLines;  // drawn centred, one under the other
    // Drawn under the title lines, in red, while the results are from inputs changed since the run;
    // empty otherwise.
    std::string StaleNotice;
    ChartAxis Bottom;
    ChartAxis Left;
    bool LegendVisible = true;
    bool View3D = false;
    // Background: StartColor alone, or with Gradient a top-to-bottom gradient from StartColor to EndColor.
    bool Gradient = false;
    TColor StartColor = 0;
    TColor EndColor = 0;
    SPrefFont TitleFont;
    SPrefFont AxisFont;
    std::vector<ChartSeries> Series;
    std::optional<ColorGridSeries> ColorGrid;

    bool operator==(const ChartData&) const = default;
};

// A message box with the stop icon and an OK button.
struct ChartNotice {
    std::string Caption;
    std::string Text;

    bool operator==(const ChartNotice&) const = default;
};

// What one of the result-view commands draws. View is the code the command writes into OutputView,
// before its data test. When Refusal is set the results are too thin for the chart: the command shows
// that message and then the report, and Chart is empty. Otherwise Chart is drawn, after Warning when it
// is set (the colour grid's reduced interpolation level).
struct ChartContent {
    int View = kReportView;
    std::optional<ChartNotice> Refusal;
    std::optional<ChartNotice> Warning;
    ChartData Chart;
};

// Sets Bottom and Left Min/Max to the extent of every point of every series and every cell of the grid;
// both stay 0 when the chart holds nothing.
void FitAxesToContent(ChartData& chart);

}  // namespace quellix

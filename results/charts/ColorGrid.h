#pragma once

#include "results/charts/ChartRecords.h"

#include <optional>
#include <vector>

// The depth versus time colour grid (result view 2): every (time, depth) node of the run's results,
// refined by repeated midpoint interpolation, becomes one cell coloured from SPref::ColorGridStart at the
// lowest concentration to SPref::ColorGridEnd at the highest. Comparison sets are not drawn on this view.
namespace quellix {

struct ModelDocument;
struct SOutput;
struct SPref;

// The most nodes the colour grid hands to the chart.
inline constexpr double kColorGridPointLimit = 1000.0;

// The interpolation level used for a grid of `times` x `depths` nodes when `wanted` levels are asked for:
// while the level L is above 0 and the estimate (times * 2^L) * (depths * 2^L) exceeds the limit, L is
// lowered by one. The estimate is larger than the refined grid, which holds
// ((times - 1) * 2^L + 1) * ((depths - 1) * 2^L + 1) nodes. A level of 0 or below is returned as it is,
// even when times * depths alone exceeds the limit (the unrefined grid is drawn then). Computed without
// integer overflow for any wanted level.
int ColorGridLevel(int times, int depths, int wanted);

// One node of the colour grid.
struct ColorGridNode {
    double Time = 0.0;
    double Depth = 0.0;
    double Conc = 0.0;

    bool operator==(const ColorGridNode&) const = default;
};

// A rectangular grid of nodes, times outer and depths inner: node (i, j) at i * Depths + j.
struct RefinedGrid {
    int Times = 0;
    int Depths = 0;
    std::vector<ColorGridNode> Nodes;
};

// The run's grid refined `level` times (a level from ColorGridLevel; 0 or below leaves it as it is). The
// grid has one column per output time and as many rows as the time with the fewest depths holds (the
// first ones of every time; a run holds the same number at every time). Each level turns nT x nD nodes
// into (2 nT - 1) x (2 nD - 1): the old nodes stay at the even indices, a new node between two old ones
// takes the mean of their time, depth and concentration, and the node in the middle of four old ones the
// mean of all four. Refining a grid of fewer than 2 times or depths, or beyond 10 million nodes, throws
// std::invalid_argument.
RefinedGrid RefineGrid(const SOutput& run, int level);

// The colour of a value in the colour range: start at min, end at max, each of red, green and blue
// linear between (rounded to the nearest step); values outside [min, max] take the nearer end, and a
// range without width or a value that is not a number takes the start colour.
TColor ColorRangeColor(double value, double min, double max, TColor start, TColor end);

// Refines the run's grid at the level the preferences ask for (lowered to the limit, ColorGridLevel)
// and fills `series` with its cells (each cell reaches half-way to its neighbours; the outermost end at
// the outermost nodes), the colour range over the grid's concentrations and the level used. Returns the
// warning "Maximum number of points exceeded..." when the level had to be lowered; the preference itself
// is not changed.
std::optional<ChartNotice> FillColorGrid(const SOutput& run, const SPref& prefs, ColorGridSeries& series);

// The whole of view 2: with Monte Carlo or sensitivity results the distribution of the variables'
// values (VariableDistributionContent); else, with at least two times and two depths, the colour grid
// of the run, titled with the model title, depth (or distance) downwards and time across, never in 3D.
ChartContent ColorGridContent(const ModelDocument& model, const SPref& prefs);

}  // namespace quellix

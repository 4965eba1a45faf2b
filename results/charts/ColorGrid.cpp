// The depth versus time colour grid: its interpolation level, the refined grid, its cells and colours,
// and the content of view 2.
#include "results/charts/ColorGrid.h"

#include "model/records/Preferences.h"
#include "model/records/ModelDocument.h"
#include "platform/NumberText.h"
#include "results/charts/ChartBuilders.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>

namespace quellix {

namespace {

// A refined grid beyond this many nodes is refused (ColorGridLevel keeps the grid near 1000).
constexpr double kMostRefinedNodes = 1.0e7;

// TVeskPen style that draws no line.
constexpr std::uint8_t kNoLine = 5;

// The grid uses the depth count of the shortest time, so a ragged run is cut to a rectangle. For
// example, times with 5, 4 and 6 depths give 4 rows, and a run without times gives 0.
std::size_t FewestDepths(const SOutput& run) {
    if (run.Times.empty()) return 0;
    std::size_t fewest = run.Times.front().Depths.size();
    for (const SOutputTime& t : run.Times) fewest = std::min(fewest, t.Depths.size());
    return fewest;
}

// The edges of the cells around sorted-or-not node coordinates: half-way between neighbours, the
// outermost at the outermost nodes. edges[k] and edges[k + 1] bound node k.
std::vector<double> CellEdges(const std::vector<double>& nodes) {
    std::vector<double> edges;
    if (nodes.empty()) return edges;
    edges.reserve(nodes.size() + 1);
    edges.push_back(nodes.front());
    // Each inner edge is the midpoint of two neighbours. For example, nodes 0, 2 and 6 give edges
    // 0, 1, 4 and 6.
    for (std::size_t k = 0; k + 1 < nodes.size(); ++k) edges.push_back((nodes[k] + nodes[k + 1]) * 0.5);
    edges.push_back(nodes.back());
    return edges;
}

std::uint8_t Blend(std::uint8_t from, std::uint8_t to, double t) {
    const double v = std::round(from + (static_cast<double>(to) - from) * t);
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
}

}  // namespace

// Returns `wanted` when the estimate times·2^l × depths·2^l stays within kColorGridPointLimit;
// otherwise returns the highest lower level that does, down to 0. Each level multiplies the
// estimate by 4, so 10 × 10 gives 100, 400, 1600 and so on. A non-positive input returns `wanted`
// unchanged.
int ColorGridLevel(int times, int depths, int wanted) {
    if (wanted <= 0 || times <= 0 || depths <= 0) return wanted;
    // Any grid of at least one node per side exceeds the limit long before 2^64: starting at 64 instead of
    // a larger wanted level gives the same result without a loop over billions of levels.
    int level = std::min(wanted, 64);
    const auto estimate = [&](int l) { return std::ldexp(times, l) * std::ldexp(depths, l); };
    while (level > 0 && estimate(level) > kColorGridPointLimit) --level;
    // Returning `wanted` itself when nothing was lowered is what lets FillColorGrid spot a
    // reduction by comparing the two.
    return level == std::min(wanted, 64) ? wanted : level;
}

// Copies the run into Times × Depths nodes (times outer, depths inner), then each level turns n
// nodes per side into 2n − 1. For example, 3 × 4 becomes 5 × 7, then 9 × 13. Even indices copy old
// nodes; odd ones average two neighbours along one axis, or four at a cell centre. A level of 0 or
// less returns the unrefined copy.
RefinedGrid RefineGrid(const SOutput& run, int level) {
    RefinedGrid a;
    a.Times = static_cast<int>(run.Times.size());
    a.Depths = static_cast<int>(FewestDepths(run));
    a.Nodes.reserve(static_cast<std::size_t>(a.Times) * static_cast<std::size_t>(a.Depths));
    for (const SOutputTime& t : run.Times) {
        for (int j = 0; j < a.Depths; ++j) a.Nodes.push_back({t.Time, t.Depths[j].depth, t.Depths[j].conc});
    }
    if (level <= 0) return a;
    if (a.Times < 2 || a.Depths < 2)
        throw std::invalid_argument("A grid of fewer than two times or depths cannot be refined.");
    // The exact refined count is ((Times − 1)·2^level + 1) per side. Computing it in double makes
    // a huge level overflow to a large or infinite value instead of wrapping, and the negated test
    // also rejects NaN.
    const double refined = (std::ldexp(a.Times - 1, level) + 1.0) * (std::ldexp(a.Depths - 1, level) + 1.0);
    if (!(refined <= kMostRefinedNodes))
        throw std::invalid_argument("The refined colour grid would be too large.");

    for (int l = 0; l < level; ++l) {
        RefinedGrid b;
        b.Times = 2 * a.Times - 1;
        b.Depths = 2 * a.Depths - 1;
        b.Nodes.resize(static_cast<std::size_t>(b.Times) * static_cast<std::size_t>(b.Depths));
        const auto at = [&a](int i, int j) -> const ColorGridNode& {
            return a.Nodes[static_cast<std::size_t>(i) * static_cast<std::size_t>(a.Depths) +
                           static_cast<std::size_t>(j)];
        };
        for (int i = 0; i < b.Times; ++i) {
            const int ia = i / 2;
            const bool oddI = (i % 2) != 0;
            // All nodes of one column share one time: the copied nodes carry t.Time and the
            // averages keep it, so depth index 0 can stand for the whole column.
            const double time = oddI ? (at(ia, 0).Time + at(ia + 1, 0).Time) * 0.5 : at(ia, 0).Time;
            for (int j = 0; j < b.Depths; ++j) {
                const int jb = j / 2;
                const bool oddJ = (j % 2) != 0;
                ColorGridNode& node =
                    b.Nodes[static_cast<std::size_t>(i) * static_cast<std::size_t>(b.Depths) +
                            static_cast<std::size_t>(j)];
                node.Time = time;
                if (!oddI && !oddJ) {
                    node.Depth = at(ia, jb).Depth;
                    node.Conc = at(ia, jb).Conc;
                } else if (oddI && !oddJ) {
                    // Depth is averaged like the concentration because the depths of two times
                    // need not match.
                    node.Depth = (at(ia, jb).Depth + at(ia + 1, jb).Depth) * 0.5;
                    node.Conc = (at(ia, jb).Conc + at(ia + 1, jb).Conc) * 0.5;
                } else if (!oddI && oddJ) {
                    node.Depth = (at(ia, jb).Depth + at(ia, jb + 1).Depth) * 0.5;
                    node.Conc = (at(ia, jb).Conc + at(ia, jb + 1).Conc) * 0.5;
                } else {
                    node.Depth = (at(ia, jb).Depth + at(ia, jb + 1).Depth + at(ia + 1, jb).Depth +
                                  at(ia + 1, jb + 1).Depth) *
                                 0.25;
                    node.Conc = (at(ia, jb).Conc + at(ia, jb + 1).Conc + at(ia + 1, jb).Conc +
                                 at(ia + 1, jb + 1).Conc) *
                                0.25;
                }
            }
        }
        a = std::move(b);
    }
    return a;
}

// Maps value linearly from [min, max] onto the start-to-end colour, clamping values outside the
// range. For example, black to white over 0..10 at 2.5 gives t = 0.25 and channels of round(63.75)
// = 64. A flat or reversed range, or a NaN value, gives start.
TColor ColorRangeColor(double value, double min, double max, TColor start, TColor end) {
    if (!(max > min) || std::isnan(value)) return start;
    const double t = std::clamp((value - min) / (max - min), 0.0, 1.0);
    return MakeColor(Blend(RedOf(start), RedOf(end), t), Blend(GreenOf(start), GreenOf(end), t),
                     Blend(BlueOf(start), BlueOf(end), t));
}

std::optional<ChartNotice> FillColorGrid(const SOutput& run, const SPref& prefs, ColorGridSeries& series) {
    const int times = static_cast<int>(run.Times.size());
    const int depths = static_cast<int>(FewestDepths(run));
    const int wanted = prefs.ColorGridInterpolations;
    const int level = ColorGridLevel(times, depths, wanted);
    std::optional<ChartNotice> warning;
    // The warning is set only when ColorGridLevel lowered the level below the preference.
    if (level != wanted) {
        warning =
            ChartNotice{"Warning - Maximum Points Exceeded",
                        "Maximum number of points exceeded. The interpolation level has been reduced to " +
                            FormatInt(level) + "."};
    }

    const RefinedGrid grid = RefineGrid(run, level);
    // A negative preference passes through ColorGridLevel unchanged and RefineGrid treats it as no
    // refinement, so it is recorded as level 0.
    series.Level = std::max(level, 0);
    series.Times = grid.Times;
    series.Depths = grid.Depths;
    series.MarksVisible = prefs.PointsVisible;

    // The colour range covers only finite concentrations. With none finite, both ends stay 0 and
    // every cell takes StartColor.
    bool any = false;
    double lowest = 0.0;
    double highest = 0.0;
    for (const ColorGridNode& n : grid.Nodes) {
        if (!std::isfinite(n.Conc)) continue;
        lowest = any ? std::min(lowest, n.Conc) : n.Conc;
        highest = any ? std::max(highest, n.Conc) : n.Conc;
        any = true;
    }
    series.MinConc = lowest;
    series.MaxConc = highest;

    std::vector<double> columnTimes;
    columnTimes.reserve(static_cast<std::size_t>(grid.Times));
    for (int i = 0; i < grid.Times; ++i)
        columnTimes.push_back(grid.Nodes[static_cast<std::size_t>(i * grid.Depths)].Time);
    const std::vector<double> timeEdges = CellEdges(columnTimes);

    series.Cells.clear();
    series.Cells.reserve(grid.Nodes.size());
    for (int i = 0; i < grid.Times; ++i) {
        // Depth edges are worked out per column, because averaged depths may differ from one time
        // to the next.
        std::vector<double> columnDepths;
        columnDepths.reserve(static_cast<std::size_t>(grid.Depths));
        for (int j = 0; j < grid.Depths; ++j) {
            columnDepths.push_back(grid.Nodes[static_cast<std::size_t>(i * grid.Depths + j)].Depth);
        }
        const std::vector<double> depthEdges = CellEdges(columnDepths);
        for (int j = 0; j < grid.Depths; ++j) {
            const ColorGridNode& n = grid.Nodes[static_cast<std::size_t>(i * grid.Depths + j)];
            ColorGridCell cell;
            cell.Time = n.Time;
            cell.Depth = n.Depth;
            cell.Conc = n.Conc;
            cell.Left = timeEdges[static_cast<std::size_t>(i)];
            cell.Right = timeEdges[static_cast<std::size_t>(i) + 1];
            cell.Top = depthEdges[static_cast<std::size_t>(j)];
            cell.Bottom = depthEdges[static_cast<std::size_t>(j) + 1];
            cell.Color = ColorRangeColor(n.Conc, lowest, highest, series.StartColor, series.EndColor);
            cell.Label = FormatNumber(n.Conc);
            series.Cells.push_back(std::move(cell));
        }
    }
    return warning;
}

// Checks run in order. First, results of the other kind of analysis are refused. Next, Monte Carlo
// or sensitivity models get the variable distributions. Then a run with fewer than two times or
// depths is refused, which keeps RefineGrid from rejecting the grid as too small. Only after that
// is the grid built.
ChartContent ColorGridContent(const ModelDocument& model, const SPref& prefs) {
    if (auto notice = ResultsOfAnotherAnalysis(model, "the Depth vs. Time Grid",
                                               "the Distribution of the Variable Values")) {
        ChartContent content;
        content.View = kColorGridView;
        content.Refusal = std::move(notice);
        return content;
    }
    if (model.MonteCarlo || model.SensitivityAnalysis) return VariableDistributionContent(model, prefs);

    ChartContent content;
    content.View = kColorGridView;
    const SOutput& run = model.OutputData;
    if (run.Times.size() < 2 || FewestDepths(run) < 2) {
        content.Refusal =
            ChartNotice{"Warning - Not Enough Times and Depths",
                        "There must be at least two Times and Depths to display the Depth vs. Time Grid."};
        return content;
    }
    ChartData& chart = content.Chart;
    chart = CommonChartSetUp(model, prefs);
    chart.View3D = false;  // whatever SPref::Graph3D says
    chart.Left.Title = DepthAxisTitle(model);
    // Depth grows downwards, as in the ground.
    chart.Left.Inverted = true;
    chart.Bottom.Title = "Time (" + ResultUnits(model).uTime + ")";

    ColorGridSeries series;
    series.Title = "Depth vs Time";
    series.StartColor = prefs.ColorGridStart;
    series.EndColor = prefs.ColorGridEnd;
    series.PenVisible = prefs.ColorGridPen.Style != kNoLine;
    series.Pen = prefs.ColorGridPen;
    // The series colours and pen must be set before filling, since each cell's colour is computed
    // from StartColor and EndColor there.
    content.Warning = FillColorGrid(run, prefs, series);
    chart.ColorGrid = std::move(series);
    // The axes come from the cell edges, so they span exactly the run's times and depths.
    FitAxesToContent(chart);
    return content;
}

}  // namespace quellix

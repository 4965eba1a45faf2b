/*
 * Checks the colour-grid chart code. RefineGrid inserts midpoint nodes between a run's times and
 * depths. ColorGridLevel lowers the interpolation level until its size estimate fits.
 * ColorRangeColor blends the start and end colours. FillColorGrid and ColorGridContent turn a run
 * and the preferences into cells, axes and a notice. Expected values are worked out by hand from
 * small runs built with MakeOutput, so a change to the averaging, the node order or the level rule
 * shows up as one named node or count.
 */
#include "results/charts/ColorGrid.h"

#include "model/records/Preferences.h"
#include "model/records/ModelDocument.h"
#include "tests/results/charts/ChartModels.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace quellix {
namespace {

using test::MakeOutput;

// Nodes are stored time-major: node (i, j) sits at i * Depths + j, so with 3 depths node (1, 1) is
// element 4.
const ColorGridNode& NodeAt(const RefinedGrid& grid, int i, int j) {
    return grid.Nodes[static_cast<std::size_t>(i * grid.Depths + j)];
}

// Each coordinate is compared within 1e-12 rather than exactly, because midpoints and means are
// computed in floating point; each failure names the node.
void ExpectNode(const RefinedGrid& grid, int i, int j, double time, double depth, double conc) {
    const ColorGridNode& n = NodeAt(grid, i, j);
    EXPECT_NEAR(n.Time, time, 1e-12) << "node (" << i << ", " << j << ") time";
    EXPECT_NEAR(n.Depth, depth, 1e-12) << "node (" << i << ", " << j << ") depth";
    EXPECT_NEAR(n.Conc, conc, 1e-12) << "node (" << i << ", " << j << ") concentration";
}

TEST(ColorGridRefinement, OneLevelOnTwoByTwoByHand) {
    // Times 0 and 1, depths 0 and 1; concentrations 0, 4 at the first time and 8, 12 at the second.
    const SOutput run = MakeOutput({0, 1}, {0, 1}, {{0, 4}, {8, 12}});
    // Each level puts a node halfway between every pair of neighbours, so n points become 2n - 1:
    // two times and two depths give a 3 x 3 grid.
    const RefinedGrid grid = RefineGrid(run, 1);
    ASSERT_EQ(grid.Times, 3);
    ASSERT_EQ(grid.Depths, 3);
    ASSERT_EQ(grid.Nodes.size(), 9u);
    ExpectNode(grid, 1, 1, 0.5, 0.5, 6);  // mean of all four
    ExpectNode(grid, 0, 1, 0.0, 0.5, 2);  // between the two depths of time 0
    ExpectNode(grid, 1, 0, 0.5, 0.0, 4);  // between the two times at depth 0
    ExpectNode(grid, 0, 0, 0.0, 0.0, 0);
    ExpectNode(grid, 2, 2, 1.0, 1.0, 12);
    ExpectNode(grid, 2, 1, 1.0, 0.5, 10);
    ExpectNode(grid, 1, 2, 0.5, 1.0, 8);
}

TEST(ColorGridRefinement, UnequalStepsByHand) {
    // Times 0, 1, 3 and depths 0, 2, 3 with concentrations that no plane fits.
    const SOutput run = MakeOutput({0, 1, 3}, {0, 2, 3}, {{0, 1, 5}, {2, 7, 3}, {4, 0, 9}});
    // With unequal steps the refined times are 0, 0.5, 1, 2, 3 and the depths are 0, 1, 2, 2.5, 3,
    // so a new node takes the midpoint of its neighbours, not an evenly spaced value.
    const RefinedGrid grid = RefineGrid(run, 1);
    ASSERT_EQ(grid.Times, 5);
    ASSERT_EQ(grid.Depths, 5);
    ExpectNode(grid, 2, 2, 1, 2, 7);                            // an old node stays at the even indices
    ExpectNode(grid, 3, 1, 2, 1, (2.0 + 7.0 + 4.0 + 0.0) / 4);  // between times 1, 3 and depths 0, 2
    ExpectNode(grid, 1, 4, 0.5, 3, (5.0 + 3.0) / 2);            // between times 0 and 1 at depth 3
    ExpectNode(grid, 4, 3, 3, 2.5, (0.0 + 9.0) / 2);            // between depths 2 and 3 at time 3

    // A second level refines the first level's grid: node (6, 3) lies between (3, 1) and (3, 2) of the
    // first level, i.e. between 3.25 and the mean of 7 and 0.
    const RefinedGrid twice = RefineGrid(run, 2);
    // Refining twice turns 3 nodes into 5 and then 9 per axis; in that grid time index 6 is 2 and
    // depth index 3 is 1.5.
    ASSERT_EQ(twice.Times, 9);
    ASSERT_EQ(twice.Depths, 9);
    ExpectNode(twice, 6, 3, 2, 1.5, (3.25 + 3.5) / 2);
    ExpectNode(twice, 8, 8, 3, 3, 9);
}

TEST(ColorGridRefinement, LevelZeroKeepsTheRunsNodes) {
    const ModelDocument model = test::ThreeTimesFourDepths();
    // Level 0 inserts nothing; the loop checks that each node equals the run's own time, depth and
    // concentration, in the same time-major order.
    const RefinedGrid grid = RefineGrid(model.OutputData, 0);
    ASSERT_EQ(grid.Times, 3);
    ASSERT_EQ(grid.Depths, 4);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            const SOutputTime& t = model.OutputData.Times[static_cast<std::size_t>(i)];
            const SOutputDepth& d = t.Depths[static_cast<std::size_t>(j)];
            EXPECT_EQ(NodeAt(grid, i, j), (ColorGridNode{t.Time, d.depth, d.conc})) << i << ", " << j;
        }
    }
}

TEST(ColorGridRefinement, RaggedRunUsesTheDepthsEveryTimeHolds) {
    SOutput run = MakeOutput({0, 1}, {0, 1, 2}, {{1, 2, 3}, {4, 5, 6}});
    // Dropping the last depth of the second time leaves two depths that both times hold; the grid
    // is built from those, so the centre is the mean of 1, 2, 4 and 5, which is 3.
    run.Times[1].Depths.pop_back();
    const RefinedGrid grid = RefineGrid(run, 1);
    EXPECT_EQ(grid.Times, 3);
    EXPECT_EQ(grid.Depths, 3);
    ExpectNode(grid, 1, 1, 0.5, 0.5, 3);
}

TEST(ColorGridLimit, LevelIsLoweredUntilTheEstimateFits) {
    struct Case {
        int Times;
        int Depths;
        int Wanted;
        int Level;
        int Points;  // nodes of the grid built at that level
    };
    // The estimate is (Times x 2^level) x (Depths x 2^level), while the built grid has ((Times -
    // 1) x 2^level + 1) x ((Depths - 1) x 2^level + 1) nodes: 10 x 11 at level 1 estimates 440 and
    // builds 19 x 21 = 399. Estimates of 256, 400 and 440 are accepted; 1024 and 1760 are not. A
    // wanted level of 0 or below comes back unchanged.
    const std::vector<Case> cases = {
        {2, 2, 3, 3, 81},        // estimate 16 x 16 = 256
        {2, 2, 4, 3, 81},        // 32 x 32 = 1024 is over the limit
        {10, 11, 3, 1, 399},     // estimates 7040, 1760, 440; 19 x 21 nodes
        {2, 2, 40, 3, 81},       // no overflow on the way down
        {2, 2, INT_MAX, 3, 81},  // nor from the largest level
        {40, 30, 3, 0, 1200},    // more nodes than the limit even unrefined: the run's grid
        {40, 30, 0, 0, 1200},   {2, 2, -2, -2, 4},  // nothing to lower; drawn unrefined
        {5, 5, 2, 2, 289},                          // 20 x 20 = 400
    };
    // Each case is checked twice: through ColorGridLevel alone, then through FillColorGrid on a
    // flat run of that size, whose cell count must match the grid built at the expected level.
    for (const Case& c : cases) {
        EXPECT_EQ(ColorGridLevel(c.Times, c.Depths, c.Wanted), c.Level)
            << c.Times << " x " << c.Depths << " at level " << c.Wanted;
        std::vector<double> times;
        std::vector<double> depths;
        for (int i = 0; i < c.Times; ++i) times.push_back(i);
        for (int j = 0; j < c.Depths; ++j) depths.push_back(j);
        const SOutput run = MakeOutput(
            times, depths,
            std::vector<std::vector<double>>(static_cast<std::size_t>(c.Times),
                                             std::vector<double>(static_cast<std::size_t>(c.Depths), 1.0)));
        SPref prefs;
        prefs.ColorGridInterpolations = c.Wanted;
        ColorGridSeries series;
        const std::optional<ChartNotice> warning = FillColorGrid(run, prefs, series);
        EXPECT_EQ(series.Cells.size(), static_cast<std::size_t>(c.Points)) << c.Times << " x " << c.Depths;
        // The series records the level it used; a negative wanted level is reported as 0, and the
        // -2 case builds the unrefined 2 x 2 grid of 4 cells.
        EXPECT_EQ(series.Level, std::max(c.Level, 0));
        // A warning is expected exactly when the level was lowered, and its text names the new
        // level.
        if (c.Level == c.Wanted) {
            EXPECT_FALSE(warning) << "no warning unless the level had to change: " << c.Times << " x "
                                  << c.Depths << " at " << c.Wanted;
        } else {
            ASSERT_TRUE(warning) << c.Times << " x " << c.Depths << " at " << c.Wanted;
            EXPECT_EQ(warning->Caption, "Warning - Maximum Points Exceeded");
            EXPECT_EQ(warning->Text,
                      "Maximum number of points exceeded. The interpolation level has been reduced to " +
                          std::to_string(c.Level) + ".");
        }
    }
}

TEST(ColorGridColours, RangeRunsFromStartToEndColour) {
    const TColor blue = MakeColor(0, 0, 255);
    const TColor red = MakeColor(255, 0, 0);
    // Each channel moves linearly from the start colour to the end colour by (value - min) / (max
    // - min) and is rounded: 3 in [2, 6] is 0.25 along, so 0 to 100 gives 25, 100 to 200 gives 125
    // and 200 to 0 gives 150.
    EXPECT_EQ(ColorRangeColor(2.0, 2.0, 6.0, blue, red), blue);
    EXPECT_EQ(ColorRangeColor(6.0, 2.0, 6.0, blue, red), red);
    EXPECT_EQ(ColorRangeColor(4.0, 2.0, 6.0, blue, red), MakeColor(128, 0, 128)) << "127.5 rounds to 128";
    EXPECT_EQ(ColorRangeColor(3.0, 2.0, 6.0, MakeColor(0, 100, 200), MakeColor(100, 200, 0)),
              MakeColor(25, 125, 150));
    EXPECT_EQ(ColorRangeColor(9.0, 2.0, 6.0, blue, red), red) << "beyond the range: the nearer end";
    EXPECT_EQ(ColorRangeColor(5.0, 5.0, 5.0, blue, red), blue) << "a range without width";
}

TEST(ColorGridCells, EachNodeIsACellReachingHalfWayToItsNeighbours) {
    const SOutput run = MakeOutput({0, 1, 3}, {0, 2, 3}, {{0, 1, 5}, {2, 7, 3}, {4, 0, 9}});
    SPref prefs;
    // Level 0 keeps the 3 x 3 run, so each cell's edges can be checked against the run's own times
    // 0, 1, 3 and depths 0, 2, 3.
    prefs.ColorGridInterpolations = 0;
    ColorGridSeries series;
    series.StartColor = MakeColor(0, 0, 0);
    series.EndColor = MakeColor(0, 0, 90);
    EXPECT_FALSE(FillColorGrid(run, prefs, series));
    ASSERT_EQ(series.Cells.size(), 9u);
    EXPECT_EQ(series.Times, 3);
    EXPECT_EQ(series.Depths, 3);
    EXPECT_EQ(series.MinConc, 0.0);
    EXPECT_EQ(series.MaxConc, 9.0);
    // Cells follow the nodes' time-major order. The middle node at time 1 reaches halfway to times
    // 0 and 3 (0.5 and 2). From depth 2 it reaches 1 towards depth 0 and 2.5 towards depth 3. Its
    // colour lies 7/9 of the way from 0 to 90 blue.
    const ColorGridCell& middle = series.Cells[4];  // time 1, depth 2
    EXPECT_EQ(middle.Time, 1.0);
    EXPECT_EQ(middle.Depth, 2.0);
    EXPECT_EQ(middle.Left, 0.5);
    EXPECT_EQ(middle.Right, 2.0);
    EXPECT_EQ(middle.Top, 1.0);
    EXPECT_EQ(middle.Bottom, 2.5);
    EXPECT_EQ(middle.Color, MakeColor(0, 0, 70)) << "7 of 9 along the range";
    EXPECT_EQ(middle.Label, "7");
    const ColorGridCell& corner = series.Cells[0];
    EXPECT_EQ(corner.Left, 0.0) << "the outermost cells end at the outermost nodes";
    EXPECT_EQ(corner.Right, 0.5);
    EXPECT_EQ(corner.Top, 0.0);
    EXPECT_EQ(corner.Bottom, 1.0);
    const ColorGridCell& last = series.Cells[8];
    EXPECT_EQ(last.Right, 3.0);
    EXPECT_EQ(last.Bottom, 3.0);
    EXPECT_EQ(last.Color, MakeColor(0, 0, 90));
}

TEST(ColorGridView, SetUpFromTheModelAndPreferences) {
    const ModelDocument model = test::ThreeTimesFourDepths();
    SPref prefs;
    prefs.Graph3D = true;
    prefs.PointsVisible = true;
    prefs.ColorGridInterpolations = 2;
    const ChartContent content = ColorGridContent(model, prefs);
    ASSERT_FALSE(content.Refusal);
    EXPECT_FALSE(content.Warning) << "(3 x 4) x (4 x 4) = 192 points";
    EXPECT_EQ(content.View, kColorGridView);
    const ChartData& chart = content.Chart;
    EXPECT_EQ(chart.TitleLines, std::vector<std::string>{"Clay liner"});
    EXPECT_FALSE(chart.View3D) << "the colour grid is flat whatever the preference";
    EXPECT_EQ(chart.Left.Title, "Depth (m)");
    EXPECT_TRUE(chart.Left.Inverted);
    EXPECT_EQ(chart.Bottom.Title, "Time (yr)");
    EXPECT_TRUE(chart.Series.empty());
    ASSERT_TRUE(chart.ColorGrid);
    const ColorGridSeries& grid = *chart.ColorGrid;
    EXPECT_EQ(grid.Title, "Depth vs Time");
    EXPECT_EQ(grid.StartColor, prefs.ColorGridStart);
    EXPECT_EQ(grid.EndColor, prefs.ColorGridEnd);
    EXPECT_FALSE(grid.PenVisible) << "pen style 5 draws no grid lines";
    EXPECT_TRUE(grid.MarksVisible);
    EXPECT_EQ(grid.Level, 2);
    // Level 2 turns 3 times into 9 and 4 depths into 13; the estimate of 192 fits, so the level
    // stays as asked.
    EXPECT_EQ(grid.Times, 9);
    EXPECT_EQ(grid.Depths, 13);
    // The time, depth and concentration ranges of the axes and colours span the extremes of the
    // model's run.
    EXPECT_EQ(chart.Bottom.Min, 10.0);
    EXPECT_EQ(chart.Bottom.Max, 40.0);
    EXPECT_EQ(chart.Left.Min, 0.0);
    EXPECT_EQ(chart.Left.Max, 3.0);
    EXPECT_EQ(grid.MinConc, 0.05);
    EXPECT_EQ(grid.MaxConc, 1.0);

    // With a different pen the grid lines become visible, and the pen is carried into the series
    // unchanged.
    prefs.ColorGridPen = TVeskPen{MakeColor(9, 9, 9), 2, 3};
    const ColorGridSeries dotted = *ColorGridContent(model, prefs).Chart.ColorGrid;
    EXPECT_TRUE(dotted.PenVisible);
    EXPECT_EQ(dotted.Pen, prefs.ColorGridPen);
}

}  // namespace
}  // namespace quellix

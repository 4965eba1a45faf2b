/*
 * Tests the builders that turn a model's results and the chart preferences into chart content.
 * DepthGraphContent, TimeGraphContent, FluxGraphContent and ColorGridContent each take a
 * ModelDocument and an SPref. Each returns a ChartContent holding its view, an optional refusal
 * with caption and text, and the ChartData to draw. Each test starts from a fixture model,
 * replaces its output or comparison sets through MakeOutput, calls a builder and compares titles,
 * axes, series colours and points. Covered are curve layout for the run and its comparison sets,
 * colours past the preference list, legend and mark number formats, and axis units taken from the
 * results. Also covered are refusals for thin data or results of another analysis, Monte Carlo
 * distributions, and results that need recalculating.
 */
#include "results/charts/ChartBuilders.h"

#include "model/records/Preferences.h"
#include "model/records/ModelDocument.h"
#include "results/charts/ColorGrid.h"
#include "tests/results/charts/ChartModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace quellix {
namespace {

using test::MakeOutput;
using test::ThreeTimesFourDepths;

// Preferences whose 20 series colours all differ, so that a wrong colour number shows.
SPref DistinctColours() {
    // The first component, 10k + 1, runs 1, 11, …, 191 for k = 0 to 19. All of these stay below
    // 256, so the byte cast never wraps and no two colours match; the other two components are
    // fixed at 7 and 200.
    SPref prefs;
    for (std::size_t k = 0; k < prefs.SeriesColors.size(); ++k) {
        prefs.SeriesColors[k] = MakeColor(static_cast<std::uint8_t>(10 * k + 1), 7, 200);
    }
    return prefs;
}

// Collects the series titles in drawing order, so a whole legend compares in one assertion.
std::vector<std::string> Titles(const ChartData& chart) {
    std::vector<std::string> titles;
    for (const ChartSeries& s : chart.Series) titles.push_back(s.Title);
    return titles;
}

TEST(DepthChart, OneCurvePerOutputTimeWithItsDepthsInDepthOrder) {
    const ModelDocument model = ThreeTimesFourDepths();
    const SPref prefs = DistinctColours();
    const ChartContent content = DepthGraphContent(model, prefs);
    ASSERT_FALSE(content.Refusal);
    EXPECT_FALSE(content.Warning);
    EXPECT_EQ(content.View, kDepthView);
    const ChartData& chart = content.Chart;

    EXPECT_EQ(chart.TitleLines, std::vector<std::string>{"Clay liner"});
    EXPECT_EQ(chart.Bottom.Title, "Concentration (mg/L)");
    EXPECT_EQ(chart.Left.Title, "Depth (m)");
    EXPECT_TRUE(chart.Left.Inverted) << "depth grows downwards";
    EXPECT_FALSE(chart.Bottom.Inverted);
    EXPECT_TRUE(chart.LegendVisible);
    EXPECT_TRUE(chart.View3D);
    // There is one legend entry per output time: the time followed by its unit.
    EXPECT_EQ(Titles(chart), (std::vector<std::string>{"10 yr", "20 yr", "40 yr"}));

    const std::vector<double> depths = {0, 0.5, 1.5, 3};
    ASSERT_EQ(chart.Series.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const ChartSeries& s = chart.Series[i];
        // Curve i takes preference colour i, and DistinctColours makes each one unique, so an
        // off-by-one index shows.
        EXPECT_EQ(s.Color, prefs.SeriesColors[i]) << "curve " << i;
        EXPECT_FALSE(s.MarksVisible);
        ASSERT_EQ(s.Points.size(), 4u) << "curve " << i;
        for (std::size_t j = 0; j < 4; ++j) {
            const SOutputDepth& d = model.OutputData.Times[i].Depths[j];
            // X carries the concentration and Y the depth, the reverse of the time chart, where X
            // is the time.
            EXPECT_EQ(s.Points[j].X, d.conc) << "curve " << i << " point " << j << ": concentration across";
            EXPECT_EQ(s.Points[j].Y, depths[j])
                << "curve " << i << " point " << j << ": depth down, in depth order";
        }
    }
    // The 40 yr profile peaks below the surface: drawn in depth order, its concentrations rise and fall.
    EXPECT_LT(chart.Series[2].Points[0].X, chart.Series[2].Points[1].X);
    EXPECT_GT(chart.Series[2].Points[1].X, chart.Series[2].Points[2].X);

    // The depth axis is expected to run from the shallowest to the deepest output depth, 0 to 3 m.
    EXPECT_EQ(chart.Bottom.Min, 0.05);
    EXPECT_EQ(chart.Bottom.Max, 1.0);
    EXPECT_EQ(chart.Left.Min, 0.0);
    EXPECT_EQ(chart.Left.Max, 3.0);
}

TEST(TimeChart, OneCurvePerOutputDepthThroughTheTimes) {
    const ModelDocument model = ThreeTimesFourDepths();
    const SPref prefs = DistinctColours();
    const ChartContent content = TimeGraphContent(model, prefs);
    ASSERT_FALSE(content.Refusal);
    EXPECT_EQ(content.View, kTimeView);
    const ChartData& chart = content.Chart;
    EXPECT_EQ(chart.Bottom.Title, "Time (yr)");
    EXPECT_EQ(chart.Left.Title, "Concentration (mg/L)");
    EXPECT_FALSE(chart.Left.Inverted);
    // Legend entries are the output depths with their unit, written without trailing zeros.
    EXPECT_EQ(Titles(chart), (std::vector<std::string>{"0 m", "0.5 m", "1.5 m", "3 m"}));
    ASSERT_EQ(chart.Series.size(), 4u);
    const std::vector<double> times = {10, 20, 40};
    // Curve j gathers depth j from every output time, so the data is read across
    // Times[i].Depths[j] instead of along one time's list.
    for (std::size_t j = 0; j < 4; ++j) {
        const ChartSeries& s = chart.Series[j];
        EXPECT_EQ(s.Color, prefs.SeriesColors[j]) << "curve " << j;
        ASSERT_EQ(s.Points.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(s.Points[i].X, times[i]);
            EXPECT_EQ(s.Points[i].Y, model.OutputData.Times[i].Depths[j].conc)
                << "depth " << j << " time " << i;
        }
    }
}

// A time chart of many depths with the default preferences: every curve has a colour of its own and
// none is black, past the 20 colours of the preferences as well.
TEST(TimeChart, EveryCurveHasAColourOfItsOwn) {
    // With the default preferences, 15 curves stay within the 20 preference colours and 45 go past
    // them.
    for (const std::size_t depths : {std::size_t{15}, std::size_t{45}}) {
        std::vector<double> depthList;
        std::vector<std::vector<double>> conc(2);
        // Depths step by 0.1, and concentrations fall as 1 / (j + 1) and 2 / (j + 1). Only the
        // number of curves matters here.
        for (std::size_t j = 0; j < depths; ++j) {
            depthList.push_back(0.1 * static_cast<double>(j));
            conc[0].push_back(1.0 / static_cast<double>(j + 1));
            conc[1].push_back(2.0 / static_cast<double>(j + 1));
        }
        // The fixture supplies the rest of the model and only its output is replaced. The new
        // output has two times, so a time chart is allowed.
        ModelDocument model = ThreeTimesFourDepths();
        model.OutputData = MakeOutput({10, 20}, depthList, conc);
        const ChartContent content = TimeGraphContent(model, SPref());
        ASSERT_FALSE(content.Refusal);
        ASSERT_EQ(content.Chart.Series.size(), depths);
        std::set<TColor> colours;
        for (const ChartSeries& s : content.Chart.Series) {
            // A colour value of 0 is read as black.
            EXPECT_NE(s.Color, 0u) << s.Title << " is black";
            colours.insert(s.Color);
        }
        // The set holds each colour once, so its size equals the curve count only when no two
        // curves share a colour.
        EXPECT_EQ(colours.size(), depths) << "distinct colours for " << depths << " curves";
    }
}

TEST(FluxChart, TopAndBaseCurvesOfTheRun) {
    ModelDocument model = ThreeTimesFourDepths();
    // A comparison set is added to show that the flux chart leaves such sets out.
    model.ImportedOutputList.push_back(MakeOutput({5, 6}, {0, 1}, {{1, 2}, {3, 4}}));
    SPref prefs = DistinctColours();
    // Marks are switched on in the preferences, so the Top curve's hidden marks show as the
    // builder's own rule.
    prefs.PointsVisible = true;
    const ChartContent content = FluxGraphContent(model, prefs);
    ASSERT_FALSE(content.Refusal);
    EXPECT_EQ(content.View, kFluxView);
    const ChartData& chart = content.Chart;
    EXPECT_EQ(chart.Left.Title, "Cumulative Mass per Area (g/m\u00B2)");
    EXPECT_EQ(chart.Bottom.Title, "Time (yr)");
    ASSERT_EQ(Titles(chart), (std::vector<std::string>{"Top", "Base"})) << "comparison sets are not drawn";
    EXPECT_EQ(chart.Series[0].Color, prefs.SeriesColors[0]);
    EXPECT_EQ(chart.Series[1].Color, prefs.SeriesColors[1]);
    EXPECT_FALSE(chart.Series[0].MarksVisible) << "the Top curve never shows its marks";
    EXPECT_TRUE(chart.Series[1].MarksVisible);
    ASSERT_EQ(chart.Series[0].Points.size(), 3u);
    // A point holds the time, the cumulative value and the label written for its mark.
    EXPECT_EQ(chart.Series[0].Points[1], (ChartPoint{20, 0.015, "0.015"}));
    EXPECT_EQ(chart.Series[1].Points[2], (ChartPoint{40, 0.0009, "0.0009"}));
}

// The flux curves hold the mass per area that has passed since the start: a steady flux of 7 g/m2/yr
// with a half-life of 400 yr has brought 7 (1 - exp(-k 100)) / k = 642.7 g/m2 by 100 yr, which is what the
// curve shows, so the axis names a mass per area (with the masses into and out of the base printed, a
// mass), in units derived from the model's concentration and depth units.
TEST(FluxChart, AxisNamesTheMassThatHasPassedInTheModelsUnits) {
    struct Case {
        const char* Conc;
        const char* Depth;
        bool MassInBase;
        const char* Title;
    };
    // 1 mg/L is 1 g/m³, and times a depth in m it gives g/m²; 1 ug/L is 1 ng/cm³, and times cm it
    // gives ng/cm². With masses in the base the depth is cubed instead: 1 mg/L × 1 cm³ = 1 µg.
    // Units outside these conversions, such as ft or none, are expected as a plain product joined
    // by a middle dot.
    const Case cases[] = {
        {"mg/L", "m", false, "Cumulative Mass per Area (g/m\u00B2)"},
        {"", "", false, "Cumulative Mass per Area (g/m\u00B2)"},  // empty units stand for mg/L and m
        {"\u00B5g/L", "m", false, "Cumulative Mass per Area (mg/m\u00B2)"},
        {"ug/L", "cm", false, "Cumulative Mass per Area (ng/cm\u00B2)"},
        {"kg/m3", "m", false, "Cumulative Mass per Area (kg/m\u00B2)"},
        {"g/L", "cm", false, "Cumulative Mass per Area (mg/cm\u00B2)"},
        {"mol/m3", "m", false, "Cumulative Mass per Area (mol/m\u00B2)"},
        {"mg/L", "mm", false, "Cumulative Mass per Area (ng/mm\u00B2)"},
        {"mg/L", "ft", false, "Cumulative Mass per Area (mg/L\u00B7ft)"},
        {"none", "m", false, "Cumulative Mass per Area (none\u00B7m)"},
        {"mg/L", "m", true, "Mass (g)"},  // 1 mg/L x 1 m3 = 1 mg/L x 1000 L
        {"mg/L", "cm", true, "Mass (\u00B5g)"},
        {"kg/m3", "cm", true, "Mass (mg)"},
        {"mg/L", "ft", true, "Mass (mg/L\u00B7ft\u00B3)"},
    };
    // k = ln 2 / 400 ≈ 0.0017329 per yr, and exp(−100 k) = 2^(−1/4) ≈ 0.8409. So 7 × 0.1591 /
    // 0.0017329 ≈ 642.7.
    const double k = std::log(2.0) / 400.0;
    const double passed = 7.0 * (1.0 - std::exp(-k * 100.0)) / k;
    ModelDocument model = ThreeTimesFourDepths();
    // The fifth list is all zero. The sixth gives 0 at 50 yr and the passed mass at 100 yr, which
    // the Base curve, Series[1], reads back at its second point.
    model.OutputData = MakeOutput({50, 100}, {0, 1}, {{1, 0}, {1, 0.5}}, {0, 0}, {0, passed});
    const ChartContent plain = FluxGraphContent(model, SPref());
    ASSERT_FALSE(plain.Refusal);
    EXPECT_NEAR(plain.Chart.Series[1].Points[1].Y, 642.7, 0.05);
    // Only the units and PrintMassInBase change between cases, so the curves stay the same and
    // only the axis title is compared.
    for (const Case& c : cases) {
        model.uConc = c.Conc;
        model.uDepth = c.Depth;
        model.PrintMassInBase = c.MassInBase;
        EXPECT_EQ(FluxGraphContent(model, SPref()).Chart.Left.Title, c.Title)
            << c.Conc << " and " << c.Depth << (c.MassInBase ? " with the masses in the base" : "");
    }
}

// The legend of the time chart writes each data set's depths with the fewest figures (at least 6) that
// tell them apart.
TEST(TimeChart, LegendWritesDepthsWithTheFiguresThatTellThemApart) {
    struct Case {
        const char* What;
        std::vector<double> Depths;
        std::vector<std::string> Titles;
    };
    // 0.01 / 9 = 0.0011111… is told from its neighbours by six figures. 1000.0001 and 1000.0002
    // agree to six figures (1000.00) and need eight. 0.1 + 0.2 and 0.3 differ only in the last bit
    // and need seventeen. Very large depths switch to exponent form.
    const std::vector<Case> cases = {
        {"a 0.01 m layer in nine sublayers",
         {0.0, 0.01 / 9, 0.02 / 9, 0.01},
         {"0 m", "0.00111111 m", "0.00222222 m", "0.01 m"}},
        {"depths typed by the user", {0.0, 0.5, 1.5, 3.0}, {"0 m", "0.5 m", "1.5 m", "3 m"}},
        {"depths apart in the eighth figure", {1000.0001, 1000.0002}, {"1000.0001 m", "1000.0002 m"}},
        {"depths apart in the last bit",
         {0.1 + 0.2, 0.3},
         {"0.30000000000000004 m", "0.29999999999999999 m"}},
        {"a very deep column", {0.0, 5e306, 1e307}, {"0 m", "5e+306 m", "1e+307 m"}},
    };
    for (const Case& c : cases) {
        ModelDocument model = ThreeTimesFourDepths();
        // Every concentration is 1, because only the legend titles are checked.
        std::vector<std::vector<double>> conc(2, std::vector<double>(c.Depths.size(), 1.0));
        model.OutputData = MakeOutput({10, 20}, c.Depths, conc);
        const ChartContent content = TimeGraphContent(model, SPref());
        ASSERT_FALSE(content.Refusal) << c.What;
        EXPECT_EQ(Titles(content.Chart), c.Titles) << c.What;
    }

    // A comparison set's depths are told apart among themselves; its name tells it from the run.
    ModelDocument model = ThreeTimesFourDepths();
    // The run's depths need seventeen figures. The Lab set's 0.3 and 0.6 differ in the first
    // figure, so its 0.3 is written short while the run's is not: figures are chosen within each
    // set.
    model.OutputData = MakeOutput({10, 20}, {0.1 + 0.2, 0.3}, {{1, 1}, {1, 1}});
    SOutput lab = MakeOutput({15, 30}, {0.3, 0.6}, {{1, 1}, {1, 1}});
    lab.uTime = "Lab";
    model.ImportedOutputList = {lab};
    EXPECT_EQ(Titles(TimeGraphContent(model, SPref()).Chart),
              (std::vector<std::string>{"0.30000000000000004 m", "0.29999999999999999 m", "Lab 0.3 m",
                                        "Lab 0.6 m"}));
}

TEST(ComparisonSets, AddTheirCurvesAfterTheRunsInDepthOrder) {
    ModelDocument model = ThreeTimesFourDepths();
    // A measured profile typed in depth order whose concentration peaks at 1 m: sorting it by
    // concentration would draw 0.4, 0.6, 0.9 at depths 2, 0, 1.
    SOutput lab = MakeOutput({15, 30}, {0, 1, 2}, {{0.6, 0.9, 0.4}, {0.5, 0.8, 0.7}});
    lab.uTime = "Lab";
    SOutput field = MakeOutput({25}, {0.2, 2.2}, {{0.3, 0.1}});
    field.uTime = "Field";
    model.ImportedOutputList = {lab, field};
    const SPref prefs = DistinctColours();

    // Comparison curves follow the run's, each titled with the set's name and one of its times.
    const ChartData depth = DepthGraphContent(model, prefs).Chart;
    EXPECT_EQ(Titles(depth),
              (std::vector<std::string>{"10 yr", "20 yr", "40 yr", "Lab 15 yr", "Lab 30 yr", "Field 25 yr"}));
    ASSERT_EQ(depth.Series.size(), 6u);
    // Colour of time k of set s: 3 run curves + s + k.
    EXPECT_EQ(depth.Series[3].Color, prefs.SeriesColors[3]);
    EXPECT_EQ(depth.Series[4].Color, prefs.SeriesColors[4]);
    // Lab 30 yr is set 0, time 1, giving 3 + 0 + 1 = 4. Field 25 yr is set 1, time 0, giving 3 + 1
    // + 0 = 4 as well.
    EXPECT_EQ(depth.Series[5].Color, prefs.SeriesColors[4])
        << "consecutive sets overlap by all but one colour";
    // Points stay in the typed depth order, with X the concentration and Y the depth, even though
    // 0.9 at 1 m is the largest value.
    const std::vector<ChartPoint> labPoints = {{0.6, 0, "0.6"}, {0.9, 1, "0.9"}, {0.4, 2, "0.4"}};
    EXPECT_EQ(depth.Series[3].Points, labPoints) << "a comparison profile keeps its depth order";
    // The sets reach only 2.2 m and concentrations down to 0.1, inside the run's ranges, so both
    // axes match the run alone.
    EXPECT_EQ(depth.Left.Max, 3.0);
    EXPECT_EQ(depth.Bottom.Min, 0.05);

    const ChartData time = TimeGraphContent(model, prefs).Chart;
    EXPECT_EQ(Titles(time), (std::vector<std::string>{"0 m", "0.5 m", "1.5 m", "3 m", "Lab 0 m", "Lab 1 m",
                                                      "Lab 2 m", "Field 0.2 m", "Field 2.2 m"}));
    ASSERT_EQ(time.Series.size(), 9u);
    // Colour of depth j of set s: 4 run curves + s + j.
    EXPECT_EQ(time.Series[4].Color, prefs.SeriesColors[4]);
    // Lab depths 0, 1 and 2 take colours 4 + 0 + 0, 4 + 0 + 1 and 4 + 0 + 2, that is 4, 5 and 6.
    // Field depths 0.2 and 2.2 take 4 + 1 + 0 = 5 and 4 + 1 + 1 = 6.
    EXPECT_EQ(time.Series[6].Color, prefs.SeriesColors[6]);
    EXPECT_EQ(time.Series[7].Color, prefs.SeriesColors[5]);
    EXPECT_EQ(time.Series[8].Color, prefs.SeriesColors[6]);
    // Lab 1 m runs through the two Lab times, 15 and 30, at 0.9 and 0.8.
    EXPECT_EQ(time.Series[5].Points, (std::vector<ChartPoint>{{15, 0.9, "0.9"}, {30, 0.8, "0.8"}}));
}

TEST(ComparisonSets, RaggedSetsDrawWhatTheirListsHold) {
    ModelDocument model = ThreeTimesFourDepths();
    // Typed by time groups: the first time holds three depths, the second two; the counts claim more.
    SOutput ragged;
    ragged.uTime = "Typed";
    ragged.nTimes = 4;
    ragged.nDepths = 5;
    // Each depth entry is a depth followed by a concentration, as the depth-chart points below
    // read back: 0.5 m with 0.6, and 1.5 m with 0.3.
    ragged.Times = {{12, 0, 0, {{0, 0.7}, {1, 0.5}, {2, 0.2}}}, {24, 0, 0, {{0.5, 0.6}, {1.5, 0.3}}}};
    // One set has counts but no time list, and the next has one time with no depths. Neither adds
    // a curve to either chart.
    SOutput empty;
    empty.uTime = "Nothing";
    empty.nTimes = 2;
    empty.nDepths = 2;
    SOutput noDepths;
    noDepths.uTime = "Bare";
    noDepths.nTimes = 1;
    noDepths.nDepths = 3;
    noDepths.Times = {{50, 0, 0, {}}};
    model.ImportedOutputList = {ragged, empty, noDepths};
    const SPref prefs = DistinctColours();

    const ChartData depth = DepthGraphContent(model, prefs).Chart;
    ASSERT_EQ(Titles(depth),
              (std::vector<std::string>{"10 yr", "20 yr", "40 yr", "Typed 12 yr", "Typed 24 yr"}))
        << "sets without points add no curve";
    EXPECT_EQ(depth.Series[3].Points.size(), 3u);
    EXPECT_EQ(depth.Series[4].Points, (std::vector<ChartPoint>{{0.6, 0.5, "0.6"}, {0.3, 1.5, "0.3"}}));

    const ChartData time = TimeGraphContent(model, prefs).Chart;
    // The 4 run curves are followed by 3 for the Typed set, one per depth index of its first time,
    // which holds three.
    ASSERT_EQ(time.Series.size(), 7u);
    // Curve j takes depth j of the first time that holds one, and a point from every time that holds it.
    EXPECT_EQ(time.Series[4].Title, "Typed 0 m");
    // Pairing is by position, not by depth value. The 24 yr point of Typed 0 m is that time's
    // first entry, which lies at 0.5 m with 0.6.
    EXPECT_EQ(time.Series[4].Points, (std::vector<ChartPoint>{{12, 0.7, "0.7"}, {24, 0.6, "0.6"}}));
    EXPECT_EQ(time.Series[6].Title, "Typed 2 m");
    // Index 2 exists only in the 12 yr time, so this curve has a single point.
    EXPECT_EQ(time.Series[6].Points, (std::vector<ChartPoint>{{12, 0.2, "0.2"}}));
}

TEST(SeriesColours, CountOnAcrossTheRunAndTheSetsAndStayDistinct) {
    ModelDocument model = ThreeTimesFourDepths();
    std::vector<double> times;
    std::vector<std::vector<double>> conc;
    // 25 times give 25 run curves on the depth chart, five more than the preference list holds,
    // and the set adds a 26th.
    for (int i = 0; i < 25; ++i) {
        times.push_back(10.0 * (i + 1));
        conc.push_back({1.0, 0.5});
    }
    model.OutputData = MakeOutput(times, {0, 1}, conc);
    SOutput set = MakeOutput({5}, {0, 1}, {{1, 0}});
    set.uTime = "Set";
    model.ImportedOutputList = {set};
    const SPref prefs = DistinctColours();
    const ChartData chart = DepthGraphContent(model, prefs).Chart;
    ASSERT_EQ(chart.Series.size(), 26u);
    std::set<TColor> colours;
    for (std::size_t k = 0; k < 26; ++k) {
        // Only the first 20 curves are checked against the list. Past it, the colours are checked
        // only for being distinct.
        if (k < 20) {
            EXPECT_EQ(chart.Series[k].Color, prefs.SeriesColors[k]) << "run curve " << k;
        }
        colours.insert(chart.Series[k].Color);
    }
    EXPECT_EQ(colours.size(), 26u) << "curves past the 20 preference colours take colours of their own";
    // By the rule used above, the set's only curve gets run curves + set 0 + time 0 = 25 + 0 + 0 =
    // 25.
    EXPECT_EQ(chart.Series[25].Color, SeriesColor(prefs, 25)) << "the set is curve 25, after the run's";
}

TEST(ChartPreferences, MarksLegendAndLookFollowThePreferences) {
    const ModelDocument model = ThreeTimesFourDepths();
    SPref prefs;
    prefs.PointsVisible = true;
    prefs.ShowLegend = false;
    prefs.Graph3D = false;
    prefs.Gradient = false;
    prefs.StartColor = MakeColor(1, 2, 3);
    prefs.EndColor = MakeColor(4, 5, 6);
    // Fonts are compared whole, so a changed weight and face name check that altered fields reach
    // the chart.
    prefs.TitleFont.lfWeight = 700;
    prefs.AxisFont.lfFaceName = "Courier";
    // Both builders are given the same model and preferences and must honour them alike.
    for (const auto& build : {DepthGraphContent, TimeGraphContent}) {
        const ChartData chart = build(model, prefs).Chart;
        EXPECT_FALSE(chart.LegendVisible);
        EXPECT_FALSE(chart.View3D);
        EXPECT_FALSE(chart.Gradient);
        EXPECT_EQ(chart.StartColor, prefs.StartColor);
        EXPECT_EQ(chart.EndColor, prefs.EndColor);
        EXPECT_EQ(chart.TitleFont, prefs.TitleFont);
        EXPECT_EQ(chart.AxisFont, prefs.AxisFont);
        // PointsVisible shows the marks on every curve of these charts, unlike the flux chart's
        // Top curve.
        for (const ChartSeries& s : chart.Series) EXPECT_TRUE(s.MarksVisible) << s.Title;
    }
    // Marks show the concentration as the program writes numbers (15 significant digits).
    ModelDocument precise = model;
    precise.OutputData.Times[0].Depths[1].conc = 0.1 + 0.2;
    precise.OutputData.Times[0].Depths[2].conc = 1.0 / 3.0;
    const ChartData chart = DepthGraphContent(precise, prefs).Chart;
    // At 15 significant digits, 0.1 + 0.2 prints as 0.300000000000000 and drops its trailing zeros
    // to give 0.3, while 1/3 keeps fifteen threes. The legend, by contrast, goes up to seventeen
    // figures.
    EXPECT_EQ(chart.Series[0].Points[1].Label, "0.3");
    EXPECT_EQ(chart.Series[0].Points[2].Label, "0.333333333333333");
}

TEST(DepthAxis, HorizontalMigrationMeasuresDistance) {
    ModelDocument model = ThreeTimesFourDepths();
    // Type 1 labels the position axis Distance in both the depth chart and the colour grid, while
    // type 2 keeps Depth.
    model.GeneralData.ModelType = 1;
    const SPref prefs;
    EXPECT_EQ(DepthGraphContent(model, prefs).Chart.Left.Title, "Distance (m)");
    EXPECT_EQ(ColorGridContent(model, prefs).Chart.Left.Title, "Distance (m)");
    model.GeneralData.ModelType = 2;
    EXPECT_EQ(DepthGraphContent(model, prefs).Chart.Left.Title, "Depth (m)");
}

TEST(ChartDataTests, TooThinResultsAreRefusedWithTheirMessage) {
    using Build = std::function<ChartContent(const ModelDocument&, const SPref&)>;
    // Change edits a fresh copy of the fixture and Content is the builder under test. View,
    // Caption and Text are what the refusal must carry.
    struct Case {
        const char* Name;
        std::function<void(ModelDocument&)> Change;
        Build Content;
        int View;
        const char* Caption;
        const char* Text;
    };
    // The same text is expected from the depth chart and the colour grid when Monte Carlo data is
    // missing.
    const char* notEnoughPeakConc =
        "There must be at least two data ranges and concentrations to display the Distribution of Peak "
        "Concentration.";
    const std::vector<Case> cases = {
        {"one depth",
         [](ModelDocument& m) {
             m.OutputData = MakeOutput({1, 2, 3}, {0}, {{1}, {2}, {3}});
         },
         DepthGraphContent, kDepthView, "Warning - Not Enough Depths",
         "There must be at least two depths to display the Concentration versus Depth graph."},
        {"depth count without depths",
         [](ModelDocument& m) {
             // The counts claim three times and four depths but the lists are empty, so the
             // refusal follows what the lists hold, not the counts.
             m.OutputData = SOutput{};
             m.OutputData.nTimes = 3;
             m.OutputData.nDepths = 4;
         },
         DepthGraphContent, kDepthView, "Warning - Not Enough Depths",
         "There must be at least two depths to display the Concentration versus Depth graph."},
        {"one time",
         [](ModelDocument& m) {
             m.OutputData = MakeOutput({1}, {0, 1}, {{1, 2}});
         },
         TimeGraphContent, kTimeView, "Warning - Not Enough Times",
         "There must be at least two Times to display the Concentration versus Time graph."},
        {"one time, flux",
         [](ModelDocument& m) {
             m.OutputData = MakeOutput({1}, {0, 1}, {{1, 2}});
         },
         FluxGraphContent, kFluxView, "Warning - Not Enough Times",
         "There must be at least two Times to display the Flux versus Time graph."},
        {"one time, grid",
         [](ModelDocument& m) {
             m.OutputData = MakeOutput({1}, {0, 1}, {{1, 2}});
         },
         ColorGridContent, kColorGridView, "Warning - Not Enough Times and Depths",
         "There must be at least two Times and Depths to display the Depth vs. Time Grid."},
        {"one depth, grid",
         [](ModelDocument& m) {
             m.OutputData = MakeOutput({1, 2}, {0}, {{1}, {2}});
         },
         ColorGridContent, kColorGridView, "Warning - Not Enough Times and Depths",
         "There must be at least two Times and Depths to display the Depth vs. Time Grid."},
        {"no Monte Carlo depths",
         [](ModelDocument& m) {
             // Monte Carlo is switched on with no depth results and an empty output.
             m.MonteCarlo = true;
             m.MonteDepthResultList.clear();
             m.OutputData = SOutput{};
         },
         DepthGraphContent, kDepthView, "Warning - Not Enough Data", notEnoughPeakConc},
        {"first depth with one class",
         [](ModelDocument& m) {
             m.MonteCarlo = true;
             m.MonteDepthResultList.assign(2, SMonteDepthResult{});
             m.MonteDepthResultList[0].PeakConcDistr = test::Distribution(0, 1, {1.0});
             m.MonteDepthResultList[1].PeakConcDistr = test::Distribution(0, 1, {0.5, 0.5});
         },
         DepthGraphContent, kDepthView, "Warning - Not Enough Data", notEnoughPeakConc},
        {"time of the peak",
         [](ModelDocument& m) {
             // Under sensitivity analysis, a single class for the time of the peak refuses the
             // time chart with its own text.
             m.SensitivityAnalysis = true;
             m.MonteDepthResultList.assign(1, SMonteDepthResult{});
             m.MonteDepthResultList[0].TimePeakConcDistr = test::Distribution(0, 1, {1.0});
         },
         TimeGraphContent, kTimeView, "Warning - Not Enough Data",
         "There must be at least two data ranges and times to display the Distribution of Peak "
         "Concentration."},
        {"no variables",
         [](ModelDocument& m) {
             m.MonteCarlo = true;
             m.MonteVarResultList.clear();
             m.OutputData = SOutput{};
         },
         ColorGridContent, kColorGridView, "Warning - Not Enough Data", notEnoughPeakConc},
    };
    const SPref prefs;
    for (const Case& c : cases) {
        // Each case starts from a fresh fixture, so one case's change does not carry into the
        // next.
        ModelDocument model = ThreeTimesFourDepths();
        c.Change(model);
        const ChartContent content = c.Content(model, prefs);
        ASSERT_TRUE(content.Refusal) << c.Name;
        EXPECT_EQ(content.View, c.View) << c.Name << ": the view is written before the data test";
        EXPECT_EQ(content.Refusal->Caption, c.Caption) << c.Name;
        EXPECT_EQ(content.Refusal->Text, c.Text) << c.Name;
        // A refused chart carries no series.
        EXPECT_TRUE(content.Chart.Series.empty()) << c.Name;
    }
    // Two depths and two times are enough everywhere.
    ModelDocument least = ThreeTimesFourDepths();
    least.OutputData = MakeOutput({1, 2}, {0, 1}, {{1, 2}, {3, 4}});
    for (const Build& build :
         std::vector<Build>{DepthGraphContent, TimeGraphContent, FluxGraphContent, ColorGridContent}) {
        EXPECT_FALSE(build(least, prefs).Refusal);
    }
}

// Results of one kind of analysis are not drawn as the other's: after a Monte Carlo run of 200
// simulations is switched off (its OutputData holds the first simulation's profile only, its fluxes 0),
// and after an ordinary run is switched to Monte Carlo or sensitivity analysis, every view says to run
// the model again, and draws nothing, until a run of the kind asked for.
TEST(ChartDataTests, ResultsOfAnotherAnalysisAskForANewRun) {
    using Build = std::function<ChartContent(const ModelDocument&, const SPref&)>;
    // Ordinary names the chart of a plain run and is used when Monte Carlo results meet a plain
    // model. Distribution names the chart a Monte Carlo or sensitivity run draws and is used the
    // other way round. Flux has no distribution variant, so its two names match.
    const struct {
        Build Content;
        int View;
        const char* Ordinary;
        const char* Distribution;
    } views[] = {
        {DepthGraphContent, kDepthView, "the Concentration versus Depth graph",
         "the Distribution of Peak Concentration"},
        {TimeGraphContent, kTimeView, "the Concentration versus Time graph",
         "the Distribution of the Time of Peak Concentration"},
        {FluxGraphContent, kFluxView, "the Flux versus Time graph", "the Flux versus Time graph"},
        {ColorGridContent, kColorGridView, "the Depth vs. Time Grid", "the Distribution of the Variable Values"},
    };
    ModelDocument monteCarloOff = test::MonteCarloRun();
    // Three times of a four-depth profile replace the Monte Carlo output. Clearing the later times
    // below leaves only the first time's profile.
    monteCarloOff.OutputData = MakeOutput({10, 20, 40}, {0, 0.5, 1.5, 3}, {{1, 0.5, 0.2, 0.1}, {1, 0.5, 0.2, 0.1}, {1, 0.5, 0.2, 0.1}});
    for (std::size_t i = 1; i < 3; ++i) monteCarloOff.OutputData.Times[i].Depths.clear();
    monteCarloOff.MonteCarlo = false;
    // With MonteCarlo false and NSim 0, the model asks for a plain run while its results are Monte
    // Carlo ones.
    monteCarloOff.NSim = 0;
    ModelDocument ordinaryThenMonteCarlo = ThreeTimesFourDepths();
    ordinaryThenMonteCarlo.MonteCarlo = true;
    ModelDocument ordinaryThenSensitivity = ThreeTimesFourDepths();
    ordinaryThenSensitivity.SensitivityAnalysis = true;
    const SPref prefs;
    const std::string caption = "Warning - Model Results Need to be Recalculated";
    for (const auto& v : views) {
        // Labels any failure in this loop with the view's chart name.
        SCOPED_TRACE(v.Ordinary);
        const ChartContent off = v.Content(monteCarloOff, prefs);
        ASSERT_TRUE(off.Refusal);
        EXPECT_EQ(off.View, v.View);
        EXPECT_EQ(off.Refusal->Caption, caption);
        EXPECT_EQ(off.Refusal->Text,
                  "The results are those of a Monte Carlo simulation or a sensitivity analysis, which the "
                  "model no longer asks for. Run the model again to display " +
                      std::string(v.Ordinary) + ".");
        EXPECT_TRUE(off.Chart.Series.empty());
        // Plain-run results with Monte Carlo switched on, and with sensitivity analysis switched
        // on, must both get the same caption and text.
        for (const ModelDocument* model : {&ordinaryThenMonteCarlo, &ordinaryThenSensitivity}) {
            const ChartContent on = v.Content(*model, prefs);
            ASSERT_TRUE(on.Refusal);
            EXPECT_EQ(on.Refusal->Caption, caption);
            EXPECT_EQ(on.Refusal->Text,
                      "The results are those of a run without a Monte Carlo simulation or a sensitivity "
                      "analysis, which the model now asks for. Run the model again to display " +
                          std::string(v.Distribution) + ".");
            EXPECT_TRUE(on.Chart.Series.empty());
        }
        // Switched back, the results are of the kind asked for and drawn again.
        EXPECT_FALSE(v.Content(test::MonteCarloRun(), prefs).Refusal);
        EXPECT_FALSE(v.Content(ThreeTimesFourDepths(), prefs).Refusal);
    }
}

TEST(MonteCarloCharts, DistributionsThroughTheClassMiddles) {
    const ModelDocument model = test::MonteCarloRun();
    const SPref prefs = DistinctColours();

    const ChartContent peak = DepthGraphContent(model, prefs);
    ASSERT_FALSE(peak.Refusal);
    EXPECT_EQ(peak.View, kDepthView);
    // The title adds ", Monte Carlo" to the first line, then an empty line, then the expected
    // maximum concentration with its unit.
    EXPECT_EQ(peak.Chart.TitleLines,
              (std::vector<std::string>{"Clay liner, Monte Carlo", "", "Expected Max. Conc. = 183.46 mg/L"}));
    EXPECT_EQ(peak.Chart.Bottom.Title, "Concentration (mg/L)");
    EXPECT_EQ(peak.Chart.Left.Title, "Probability");
    EXPECT_FALSE(peak.Chart.Left.Inverted);
    EXPECT_FALSE(peak.Chart.LegendVisible);
    ASSERT_EQ(peak.Chart.Series.size(), 2u) << "one curve per output depth";
    for (std::size_t k = 0; k < 2; ++k) {
        const ChartSeries& s = peak.Chart.Series[k];
        EXPECT_EQ(s.Title, "");
        EXPECT_EQ(s.Color, prefs.SeriesColors[k]);
        ASSERT_EQ(s.Points.size(), 10u);
    }
    // Classes of 20 mg/L from 100 mg/L: class 0 is drawn at 110, class 9 at 290, at their probabilities.
    EXPECT_NEAR(peak.Chart.Series[0].Points[0].X, 110.0, 1e-9);
    // Y is each class's probability, compared exactly as stored.
    EXPECT_EQ(peak.Chart.Series[0].Points[0].Y, 0.02);
    // A class is drawn at start + (i + 0.5) × width. That gives 100 + 0.5 × 20 = 110 for class 0
    // and 100 + 9.5 × 20 = 290 for class 9; the second depth's first class gives 20 + 0.5 × 13 =
    // 26.5.
    EXPECT_NEAR(peak.Chart.Series[0].Points[9].X, 290.0, 1e-9);
    EXPECT_EQ(peak.Chart.Series[0].Points[4].Y, 0.2);
    EXPECT_NEAR(peak.Chart.Series[1].Points[0].X, 26.5, 1e-9) << "classes of 13 from 20";

    const ChartContent time = TimeGraphContent(model, prefs);
    ASSERT_FALSE(time.Refusal);
    EXPECT_EQ(time.View, kTimeView);
    EXPECT_EQ(time.Chart.TitleLines.back(), "Expected Time of Max. Conc. = 94.5 yr");
    EXPECT_EQ(time.Chart.Bottom.Title, "Time (yr)");
    ASSERT_EQ(time.Chart.Series.size(), 2u);
    EXPECT_NEAR(time.Chart.Series[0].Points[0].X, 45.0, 1e-9);

    const ChartContent variable = ColorGridContent(model, prefs);
    ASSERT_FALSE(variable.Refusal);
    EXPECT_EQ(variable.View, kColorGridView);
    EXPECT_FALSE(variable.Chart.ColorGrid) << "the variable's distribution replaces the colour grid";
    EXPECT_EQ(variable.Chart.TitleLines.back(), "Expected Variable Value = 0.0293");
    EXPECT_EQ(variable.Chart.Bottom.Title, "Variable Value");
    ASSERT_EQ(variable.Chart.Series.size(), 1u);
    // Point 1 is class 1: 0.02 + 1.5 × 0.002 = 0.023.
    EXPECT_NEAR(variable.Chart.Series[0].Points[1].X, 0.023, 1e-12) << "classes of 0.002 from 0.02";
    EXPECT_TRUE(variable.Chart.View3D) << "only the colour grid itself is flat";

    const ChartContent flux = FluxGraphContent(model, prefs);
    EXPECT_EQ(Titles(flux.Chart), (std::vector<std::string>{"Top", "Base"}))
        << "flux has no distribution variant";

    // Exponent form and sensitivity analysis.
    ModelDocument sensitivity = model;
    // MonteCarlo is switched off and SensitivityAnalysis on, and the same distributions are still
    // drawn.
    sensitivity.MonteCarlo = false;
    sensitivity.SensitivityAnalysis = true;
    // 123456 is written 1.2346E+05, rounded to four decimals, while 183.46 and 94.5 above stayed
    // in fixed form. timeExpectedMaxConc feeds the time chart's title.
    sensitivity.MonteDepthResultList[0].expectedMaxConc = 123456.0;
    sensitivity.MonteDepthResultList[0].timeExpectedMaxConc = 0.000012345;
    EXPECT_EQ(DepthGraphContent(sensitivity, prefs).Chart.TitleLines.back(),
              "Expected Max. Conc. = 1.2346E+05 mg/L");
    EXPECT_EQ(TimeGraphContent(sensitivity, prefs).Chart.TitleLines.back(),
              "Expected Time of Max. Conc. = 1.2345E-05 yr");
}

// A run in yr, m and mg/L whose model was then given day, cm and ug/L: every chart keeps labelling the
// results with the units they were computed in, and says that they need recalculating. Results stored
// without units (by an older version) take the model's own.
TEST(ResultUnits, ChartsLabelTheResultsWithTheUnitsTheyWereComputedIn) {
    ModelDocument model = ThreeTimesFourDepths();
    // A comparison set named Lab is added, and its legend entry below is written in yr.
    model.ImportedOutputList.push_back(MakeOutput({15}, {0, 1}, {{0.5, 0.2}}));
    model.ImportedOutputList.back().uTime = "Lab";
    model.uTime = "day";
    model.uDepth = "cm";
    model.uConc = "ug/L";
    // The model's units no longer match those the results were computed in, and ResultsStale marks
    // the results for recalculation.
    model.ResultsStale = true;
    const SPref prefs;

    const ChartData depth = DepthGraphContent(model, prefs).Chart;
    // Labels come from the results, still yr, m and mg/L, not from the model's day, cm and ug/L.
    EXPECT_EQ(depth.Bottom.Title, "Concentration (mg/L)");
    EXPECT_EQ(depth.Left.Title, "Depth (m)");
    EXPECT_EQ(Titles(depth), (std::vector<std::string>{"10 yr", "20 yr", "40 yr", "Lab 15 yr"}));
    const ChartData time = TimeGraphContent(model, prefs).Chart;
    EXPECT_EQ(time.Bottom.Title, "Time (yr)");
    EXPECT_EQ(time.Left.Title, "Concentration (mg/L)");
    EXPECT_EQ(Titles(time).front(), "0 m");
    const ChartData flux = FluxGraphContent(model, prefs).Chart;
    EXPECT_EQ(flux.Bottom.Title, "Time (yr)");
    EXPECT_EQ(flux.Left.Title, "Cumulative Mass per Area (g/m²)");
    const ChartData grid = ColorGridContent(model, prefs).Chart;
    EXPECT_EQ(grid.Bottom.Title, "Time (yr)");
    EXPECT_EQ(grid.Left.Title, "Depth (m)");
    // Every chart carries the same notice and keeps its ordinary title.
    for (const ChartData* chart : {&depth, &time, &flux, &grid}) {
        EXPECT_EQ(chart->StaleNotice, "Model Results Need to be Recalculated");
        EXPECT_EQ(chart->TitleLines, std::vector<std::string>{"Clay liner"});
    }

    // Run again in the new units: current results, titled with them.
    model.OutputData.uTime = "day";
    // Giving the results the model's units and clearing ResultsStale stands for a new run.
    model.OutputData.uDepth = "cm";
    model.OutputData.uConc = "ug/L";
    model.ResultsStale = false;
    const ChartData rerun = TimeGraphContent(model, prefs).Chart;
    EXPECT_EQ(rerun.Bottom.Title, "Time (day)");
    EXPECT_EQ(rerun.Left.Title, "Concentration (ug/L)");
    EXPECT_EQ(rerun.StaleNotice, "");

    // With all three result units blank, the depth axis reads cm from the model.
    model.OutputData.uTime = model.OutputData.uDepth = model.OutputData.uConc = "";
    EXPECT_EQ(DepthGraphContent(model, prefs).Chart.Left.Title, "Depth (cm)");

    // The Monte Carlo distributions were computed with the run's units too.
    ModelDocument monte = test::MonteCarloRun();
    // Only yr and mg/L are set on the results. Both distribution charts label with these, not the
    // model's s and g/L.
    monte.OutputData.uTime = "yr";
    monte.OutputData.uConc = "mg/L";
    monte.uTime = "s";
    monte.uConc = "g/L";
    EXPECT_EQ(TimeGraphContent(monte, prefs).Chart.Bottom.Title, "Time (yr)");
    EXPECT_EQ(DepthGraphContent(monte, prefs).Chart.Bottom.Title, "Concentration (mg/L)");
}

}  // namespace
}  // namespace quellix

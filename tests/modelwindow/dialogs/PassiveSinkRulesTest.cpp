// The depth intervals of a passive sink as its dialog adds, cuts and restores them.
#include "modelwindow/dialogs/PassiveSinkRules.h"

#include "model/records/Preferences.h"
#include "model/units/Units.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quellix {
namespace {

// An interval from top to bottom (in m) whose other values tell it apart.
SSinkGroup Interval(double top, double bottom, double velocity) {
    // Every field except the depths and the velocity keeps the value of a day-unit first interval;
    // the velocity alone tells intervals, copies and restored ones apart in the checks.
    SSinkGroup g = FirstSinkInterval("day");
    g.MinDepth = top;
    g.MaxDepth = bottom;
    g.Velocity = velocity;
    return g;
}

// Reduces intervals to (top, bottom) pairs so that a whole list compares in one EXPECT_EQ.
std::vector<std::pair<double, double>> Depths(const std::vector<SSinkGroup>& groups) {
    std::vector<std::pair<double, double>> depths;
    for (const SSinkGroup& g : groups) depths.emplace_back(g.MinDepth, g.MaxDepth);
    return depths;
}

TEST(PassiveSinkRulesTest, FirstIntervalHasTheValuesOfANewSink) {
    // Only the fields set below differ from a default SSinkGroup; the half-life unit is the
    // argument, and both depths keep their defaults.
    const SSinkGroup g = FirstSinkInterval("month");
    SSinkGroup expected;
    expected.uMinDepth = "m";
    expected.uMaxDepth = "m";
    expected.Velocity = 1.0;
    expected.uVelocity = "m/a";
    expected.uInRate = "m/a";
    expected.uOutRate = "m/a";
    expected.Phase = 1.0;
    expected.Diffusion = 0.02;
    expected.uDiffusion = "m2/a";
    expected.Porosity = 0.3;
    expected.Density = 1.9;
    expected.uDensity = "g/cm3";
    expected.uDistribution = "cm3/g";
    expected.uHalfLife = "month";
    EXPECT_EQ(g, expected);
}

TEST(PassiveSinkRulesTest, NewSinkHasNoIntervalsAndNoDecay) {
    SPref prefs;
    // The half-life units checked below are "yr" although the default time unit here is "day".
    prefs.DefaultTime = "day";
    const SSink sink = NewSink(prefs);
    EXPECT_EQ(sink.NGroups, 0);
    EXPECT_TRUE(sink.Groups.empty());
    EXPECT_EQ(sink.TopDecay, 0);
    EXPECT_EQ(sink.BottomDecay, 0);
    EXPECT_EQ(sink.uTopHalfLife, "yr");
    EXPECT_EQ(sink.uBottomHalfLife, "yr");
}

TEST(PassiveSinkRulesTest, NewIntervalsRunDownToTheMaximumDepth) {
    // 12.5 is the maximum depth, in the third value's unit "m"; "day" becomes the first interval's
    // half-life unit.
    const SinkIntervalDefaults defaults{12.5, "day", "m"};
    // From none: the first at the surface, the second from its bottom (0) down to 12.5.
    std::vector<SSinkGroup> groups, cut;
    SetSinkIntervalCount(groups, cut, 2, defaults);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], FirstSinkInterval("day"));
    SSinkGroup second = FirstSinkInterval("day");
    second.MaxDepth = 12.5;
    EXPECT_EQ(groups[1], second);

    // 0-2 and 2-5 raised to 3: a copy of interval 2 from 5 down to 12.5 m, in interval 2's "ft".
    groups = {Interval(0, 2, 1.0), Interval(2, 5, 7.0)};
    // Because this bottom unit is not the defaults' metre, the new bottom is 12.5 m converted into
    // feet, not a plain 12.5.
    groups[1].uMaxDepth = "ft";
    SetSinkIntervalCount(groups, cut, 3, defaults);
    ASSERT_EQ(groups.size(), 3u);
    // The new interval copies interval 2 whole, velocity 7 included, and its top sits at interval
    // 2's bottom, 5.
    SSinkGroup third = groups[1];
    third.MinDepth = 5.0;
    third.MaxDepth = ConvertLengthInto(12.5, "m", "ft");
    EXPECT_EQ(groups[2], third);
    EXPECT_TRUE(cut.empty());
}

TEST(PassiveSinkRulesTest, ANewLowerIntervalEndsAtTheMaximumDepthInItsOwnUnit) {
    struct Case {
        double MaxDepth;
        const char* uMaxDepth;  // the model's
        const char* uInterval;  // the bottom-depth unit of the interval above
        double Expected;
    };
    const std::vector<Case> cases = {
        {10.0, "ft", "m", 3.048}, {10.0, "ft", "ft", 10.0},
        {3.0, "m", "cm", 300.0},  {5.0, "", "cm", 500.0},  // an empty model unit is the metre
        {5.0, "m", "", 5.0},                               // so is an empty interval unit
        {2.0, "m", "none", 2.0},
    };
    for (const Case& c : cases) {
        SSinkGroup above = Interval(0, 1, 1.0);
        above.uMaxDepth = c.uInterval;
        // The model's maximum depth is converted into the unit of the interval above: 10 ft into m
        // gives 3.048, and into "none" the 2.0 comes back unchanged.
        const SSinkGroup next = NextSinkInterval(above, c.MaxDepth, c.uMaxDepth);
        EXPECT_NEAR(next.MaxDepth, c.Expected, 1e-12)
            << c.MaxDepth << " " << c.uMaxDepth << " into " << c.uInterval;
        EXPECT_EQ(next.uMaxDepth, c.uInterval);
        EXPECT_EQ(next.MinDepth, 1.0);
    }
}

TEST(PassiveSinkRulesTest, CutIntervalsComeBackWithinTheSession) {
    const SinkIntervalDefaults defaults{20.0, "yr", {}};
    const std::vector<SSinkGroup> three = {Interval(0, 2, 1.0), Interval(2, 5, 2.0), Interval(5, 9, 3.0)};
    struct Case {
        const char* Name;
        std::vector<int> Counts;  // typed one after the other
        std::vector<std::pair<double, double>> After;
        std::vector<double> Velocities;
        std::size_t CutLeft;
    };
    const std::vector<Case> cases = {
        {"typing 12 over 3 passes through 1",
         {1, 12},
         {{0, 2},
          {2, 5},
          {5, 9},
          {9, 20},
          {20, 20},
          {20, 20},
          {20, 20},
          {20, 20},
          {20, 20},
          {20, 20},
          {20, 20},
          {20, 20}},
         {1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
         0},
        {"two cuts come back in their order", {2, 1, 3}, {{0, 2}, {2, 5}, {5, 9}}, {1, 2, 3}, 0},
        {"0 removes all, 2 brings two back", {0, 2}, {{0, 2}, {2, 5}}, {1, 2}, 1},
        {"a negative count counts as 0", {-4}, {}, {}, 3},
        {"lowering keeps the cut ones", {1}, {{0, 2}}, {1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<SSinkGroup> groups = three;
        std::vector<SSinkGroup> cut;
        // Counts apply in turn to the same two lists, so an earlier lowering fills cut for a later
        // raise. In the first case, 1 moves 2-5 and 5-9 into cut; 12 restores those two first, in
        // order, then adds 9-20 and eight 20-20 intervals, each copying velocity 3 from the
        // interval above.
        for (const int count : c.Counts) SetSinkIntervalCount(groups, cut, count, defaults);
        EXPECT_EQ(Depths(groups), c.After);
        std::vector<double> velocities;
        for (const SSinkGroup& g : groups) velocities.push_back(g.Velocity);
        EXPECT_EQ(velocities, c.Velocities);
        // Cut keeps what a later raise could restore: 1 is left after 0 then 2, and all 3 after a
        // negative count.
        EXPECT_EQ(cut.size(), c.CutLeft);
    }
}

TEST(PassiveSinkRulesTest, ShowableIntervalsStayWithinTheList) {
    // Only sink 0 has intervals, two of them; sink 1 has none, and indices 2 and -1 lie outside
    // the vector.
    std::vector<SSink> sinks(2);
    sinks[0].Groups.resize(2);
    struct Case {
        int Sink, Count, Expected;
    };
    for (const Case& c :
         std::vector<Case>{{0, 2, 2}, {0, 5, 2}, {0, 1, 1}, {0, -3, 0}, {1, 4, 0}, {2, 4, 0}, {-1, 4, 0}}) {
        // The result is the count capped at the sink's number of intervals and floored at 0, and
        // it is 0 for an index outside the list.
        EXPECT_EQ(ShowableSinkIntervals(sinks, c.Sink, c.Count), c.Expected)
            << "sink " << c.Sink << ", count " << c.Count;
    }
}

}  // namespace
}  // namespace quellix

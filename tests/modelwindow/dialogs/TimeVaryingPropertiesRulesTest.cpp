// The list rules of the time-varying properties dialog: new periods, sinks and intervals, and where the
// sink of a period's first increment lies.
#include "modelwindow/dialogs/TimeVaryingPropertiesRules.h"

#include "model/records/Preferences.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace quellix {
namespace {

// Preferences whose default units differ from the built-in ones, so that each unit shows where it came
// from.
SPref Prefs() {
    SPref prefs;
    prefs.DefaultTime = "day";
    prefs.DefaultDepth = "ft";
    prefs.DefaultConc = "µg/L";
    prefs.DefaultDryDensityUnits = "kg/m3";
    prefs.DefaultHydroDispUnits = "cm2/s";
    return prefs;
}

// Builds a variable with one period per entry of the list, each holding that many increments.
// NGroups is set to the list's size so that it matches Groups.
SVariable WithIncrements(const std::vector<int>& increments) {
    SVariable variable;
    for (const int n : increments) {
        SVariableGroup period;
        period.Increments = n;
        variable.Groups.push_back(period);
    }
    variable.NGroups = static_cast<int>(increments.size());
    return variable;
}

TEST(TimeVaryingPropertiesRulesTest, NewEntriesTakeTheirDefaults) {
    const SPref prefs = Prefs();

    // The first period takes its time, concentration, depth and density units from the
    // preferences. uDispersion expects the depth unit "ft", not the preferred dispersion unit
    // "cm2/s". The velocity, volume and rate units are fixed and ignore the preferences.
    SVariableGroup period;
    period.Increments = 1;
    period.Conc = 1.0;
    period.uEndTime = period.uGRate = "day";
    period.uConc = "µg/L";
    period.uDispersion = period.uThickness = period.uHeight = "ft";
    period.uDensity = "kg/m3";
    period.uVelocity = period.uBaseVelocity = period.uVolume = "m/a";
    period.uRateConc = "mg/L/yr";
    EXPECT_EQ(NewFirstPeriod(prefs), period);

    // The interval's numeric values are fixed numbers that no preference changes. Only its depth
    // and half-life units follow the preferences.
    SSinkGroup interval;
    interval.Velocity = 1.0;
    interval.Phase = 1.0;
    interval.Diffusion = 0.02;
    interval.Porosity = 0.3;
    interval.Density = 1.9;
    interval.uMinDepth = interval.uMaxDepth = "ft";
    interval.uVelocity = interval.uInRate = interval.uOutRate = "m/a";
    interval.uDiffusion = "m2/a";  // fixed, not the preferred dispersion unit
    interval.uDensity = "g/cm3";   // fixed, not the preferred dry-density unit
    interval.uDistribution = "cm3/g";
    interval.uHalfLife = "day";
    EXPECT_EQ(NewFirstInterval(prefs), interval);

    // A first sink holds exactly one interval, equal to NewFirstInterval. Its half-life units are
    // "yr" even though the preferred time unit here is "day".
    SSink sink;
    sink.NGroups = 1;
    sink.uTopHalfLife = sink.uBottomHalfLife = "yr";
    sink.Groups = {interval};
    EXPECT_EQ(NewFirstSink(prefs), sink);
}

TEST(TimeVaryingPropertiesRulesTest, BaseIndexSumsTheIncrementsBefore) {
    struct Case {
        std::vector<int> Increments;
        int Period;
        int Expected;
    };
    // The base of a period is the sum of the increments of all periods before it. For {3, 2, 1},
    // period 2 gives 3 + 2 = 5. With {INT_MAX, INT_MAX, 1} the plain sum would overflow int, so
    // the expected result is capped at kMaxSinkCount.
    const std::vector<Case> cases = {
        {{3, 2, 1}, 0, 0},
        {{3, 2, 1}, 1, 3},
        {{3, 2, 1}, 2, 5},
        {{3, 2, 1}, 3, 6},   // one past the last period: all of them
        {{3, 2, 1}, 50, 6},  // periods the list does not hold add nothing
        {{3, 2, 1}, -1, 0},
        {{3, -4, 1}, 2, 3},  // a negative number of increments counts as none
        {{INT_MAX, INT_MAX, 1}, 3, kMaxSinkCount},
        {{}, 2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PeriodBaseIndex(WithIncrements(c.Increments), c.Period), c.Expected)
            << "period " << c.Period << " of " << c.Increments.size();
    }
}

TEST(TimeVaryingPropertiesRulesTest, AddedPeriodsCopyThePeriodBeforeAndBringASinkEach) {
    const SPref prefs = Prefs();
    SVariable variable;
    std::vector<SSink> sinks;
    // Starting from an empty variable, each added period is a first-period default and brings one
    // first-sink default.
    AddPeriods(variable, sinks, 2, prefs);
    ASSERT_EQ(variable.Groups.size(), 2u);
    EXPECT_EQ(variable.Groups[0], NewFirstPeriod(prefs));
    EXPECT_EQ(variable.Groups[1], NewFirstPeriod(prefs));
    ASSERT_EQ(sinks.size(), 2u);
    EXPECT_EQ(sinks[0], NewFirstSink(prefs));
    EXPECT_EQ(sinks[1], NewFirstSink(prefs));

    // A later period copies the one before it but has one increment; its sink copies the last sink.
    variable.Groups[1].Increments = 4;
    variable.Groups[1].Conc = 7.5;
    // The last sink is marked, and then a copy with three intervals is appended. This lets the
    // check below show that the new sink copies the list's last sink, not the sink at the period's
    // position.
    sinks.back().TopDecay = 1;
    sinks.push_back(sinks.back());
    sinks.back().NGroups = 3;
    AddPeriods(variable, sinks, 3, prefs);
    ASSERT_EQ(variable.Groups.size(), 3u);
    EXPECT_EQ(variable.Groups[2].Conc, 7.5);
    // Everything else is copied from period 1, but its 4 increments are not carried over.
    EXPECT_EQ(variable.Groups[2].Increments, 1);
    ASSERT_EQ(sinks.size(), 4u);
    EXPECT_EQ(sinks[3].NGroups, 3);

    // A lower count removes nothing.
    AddPeriods(variable, sinks, 1, prefs);
    EXPECT_EQ(variable.Groups.size(), 3u);
    EXPECT_EQ(sinks.size(), 4u);
}

TEST(TimeVaryingPropertiesRulesTest, SinkListsGrowOnlyWithinTheLimit) {
    const SPref prefs = Prefs();
    std::vector<SSink> sinks;
    // The index names the last position to fill, so index 1 on an empty list yields two sinks.
    ASSERT_TRUE(AddSinkCopiesTo(sinks, 1, prefs));
    ASSERT_EQ(sinks.size(), 2u);
    EXPECT_EQ(sinks[1], NewFirstSink(prefs)) << "an empty list starts from the first-sink defaults";

    sinks[1].BottomDecay = 1;
    // Going from size 2 to index 3 appends two copies of sinks[1], the sink that was last in the
    // list.
    ASSERT_TRUE(AddSinkCopiesTo(sinks, 3, prefs));
    ASSERT_EQ(sinks.size(), 4u);
    EXPECT_EQ(sinks[3], sinks[1]);
    EXPECT_EQ(sinks[2], sinks[1]);

    // AddEmptySinksTo pads with default-constructed sinks, not preference defaults.
    ASSERT_TRUE(AddEmptySinksTo(sinks, 5));
    ASSERT_EQ(sinks.size(), 6u);
    EXPECT_EQ(sinks[5], SSink{});

    // Indexes below 0 or at or above kMaxSinkCount are refused. The size check after the loop
    // shows a refusal leaves the list as it was.
    for (const int index : {-1, kMaxSinkCount, INT_MAX}) {
        EXPECT_FALSE(AddSinkCopiesTo(sinks, index, prefs)) << index;
        EXPECT_FALSE(AddEmptySinksTo(sinks, index)) << index;
    }
    EXPECT_EQ(sinks.size(), 6u);
}

// Sinks told apart by their source half-life.
std::vector<SSink> TaggedSinks(const std::vector<double>& tags) {
    std::vector<SSink> sinks;
    for (const double tag : tags) {
        SSink sink;
        sink.TopHalfLife = tag;
        sinks.push_back(sink);
    }
    return sinks;
}

// Reads the tags back in list order, so a comparison catches wrong order and wrong duplicates
// alike.
std::vector<double> Tags(const std::vector<SSink>& sinks) {
    std::vector<double> tags;
    for (const SSink& sink : sinks) tags.push_back(sink.TopHalfLife);
    return tags;
}

TEST(TimeVaryingPropertiesRulesTest, APeriodsSinksFollowItsNumberOfIncrements) {
    // Sinks 11, 12, 13 belong to period 1 (base 0), 21 and 22 to period 2 (base 3).
    struct Case {
        const char* Name;
        int Base, OldCount, NewCount;
        std::vector<double> Sinks, Expected;
    };
    const std::vector<double> twoPeriods = {11, 12, 13, 21, 22};
    // Raising a period's count inserts copies of its last sink right after it. For example, base 0
    // from 3 to 5 inserts two copies of 13 before 21. A period with no sinks copies the sink just
    // before its base. With nothing before it, the copy is the first-sink default.
    const std::vector<Case> cases = {
        {"period 1 lowered", 0, 3, 1, twoPeriods, {11, 21, 22}},
        {"period 1 raised", 0, 3, 5, twoPeriods, {11, 12, 13, 13, 13, 21, 22}},
        {"period 2 lowered", 3, 2, 1, twoPeriods, {11, 12, 13, 21}},
        {"period 2 raised", 3, 2, 3, twoPeriods, {11, 12, 13, 21, 22, 22}},
        {"unchanged", 0, 3, 3, twoPeriods, twoPeriods},
        {"to none", 0, 3, 0, twoPeriods, {21, 22}},
        {"from none: a copy of the sink before", 3, 0, 1, twoPeriods, {11, 12, 13, 13, 21, 22}},
        {"negative counts count as 0", 0, -2, 1, {21}, {NewFirstSink(Prefs()).TopHalfLife, 21}},
        {"a list ending within the period gets no copies", 3, 3, 5, twoPeriods, twoPeriods},
        {"a list ending within the period is cut", 3, 3, 1, twoPeriods, {11, 12, 13, 21}},
        {"a cut beyond the list", 0, 10, 8, twoPeriods, twoPeriods},
        {"a stored count near INT_MAX", 3, INT_MAX, 1, twoPeriods, {11, 12, 13, 21}},
    };
    for (const Case& c : cases) {
        std::vector<SSink> sinks = TaggedSinks(c.Sinks);
        ResizePeriodSinks(sinks, c.Base, c.OldCount, c.NewCount, Prefs());
        EXPECT_EQ(Tags(sinks), c.Expected) << c.Name;
    }

    // The list starts one short of the limit and three copies are asked for. Only one is added,
    // and that one copies sink 2, the period's last sink.
    std::vector<SSink> full = TaggedSinks({1, 2});
    full.resize(kMaxSinkCount - 1, full.back());
    ResizePeriodSinks(full, 0, 2, 5, Prefs());
    EXPECT_EQ(full.size(), static_cast<std::size_t>(kMaxSinkCount)) << "the list stops at its limit";
    EXPECT_EQ(full[2].TopHalfLife, 2);
}

TEST(TimeVaryingPropertiesRulesTest, AddedIntervalsCopyTheIntervalBefore) {
    const SPref prefs = Prefs();
    SSink sink;
    // An empty sink receives one first-interval default.
    AddIntervals(sink, 1, prefs);
    ASSERT_EQ(sink.Groups.size(), 1u);
    EXPECT_EQ(sink.Groups[0], NewFirstInterval(prefs));

    sink.Groups[0].MaxDepth = 2.5;
    // The new intervals copy the last one, including its MaxDepth of 2.5.
    AddIntervals(sink, 3, prefs);
    ASSERT_EQ(sink.Groups.size(), 3u);
    EXPECT_EQ(sink.Groups[2], sink.Groups[0]);

    AddIntervals(sink, 2, prefs);
    EXPECT_EQ(sink.Groups.size(), 3u) << "never cut";
    // A count far beyond the limit is clamped to kMaxDepthIntervalCount rather than being refused.
    AddIntervals(sink, INT_MAX, prefs);
    EXPECT_EQ(static_cast<int>(sink.Groups.size()), kMaxDepthIntervalCount);
}

}  // namespace
}  // namespace quellix

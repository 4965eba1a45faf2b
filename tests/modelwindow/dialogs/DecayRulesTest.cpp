// ---- The depth-range rules of the "Radioactive/Biological Decay" dialog ----
#include "modelwindow/dialogs/DecayRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quellix {
namespace {

// The bottom-depth unit is the top unit with b appended, so a new range that copied the wrong unit
// field would show.
SDecayGrp Range(double top, double bottom, double halfLife, std::string units = "m") {
    return {top, bottom, halfLife, units, units + "b", "yr"};
}

// A new range: zero depths and half-life, the unit texts of range 1.
SDecayGrp NewRange(const SDecayGrp& first) {
    return {0.0, 0.0, 0.0, first.uTopDepth, first.uBottomDepth, first.uHalfLife};
}

TEST(DecayRules, CountsCutHideRangesAndGrowingBringsThemBack) {
    const SDecayGrp a = Range(0.0, 1.5, 10.0, "m"), b = Range(1.5, 3.0, 20.0, "ft"),
                    c = Range(3.0, 4.0, 30.0, "cm");
    struct Case {
        const char* Name;
        std::vector<SDecayGrp> Before;
        std::vector<int> Counts;  // typed in turn
        std::vector<SDecayGrp> Taken;
    };
    // In the cases below a cut range is held, not lost. That is why, after a cut to zero with b
    // first, new ranges still copy b's units.
    const std::vector<Case> cases = {
        {"one to three adds two new ranges with the units of range 1",
         {b},
         {3},
         {b, NewRange(b), NewRange(b)}},
        {"cut to one and back to three", {a, b, c}, {1, 3}, {a, b, c}},
        {"typing 12 over 3 passes through 1",
         {a, b, c},
         {1, 12},
         {a, b, c, NewRange(a), NewRange(a), NewRange(a), NewRange(a), NewRange(a), NewRange(a), NewRange(a),
          NewRange(a), NewRange(a)}},
        {"cut to zero and back brings range 1 back", {a, b, c}, {0, 2}, {a, b}},
        {"cut to zero, then beyond the list: new ranges take range 1's units",
         {b, a},
         {0, 3},
         {b, a, NewRange(b)}},
        {"a cut is dropped when taken", {a, b, c}, {2}, {a, b}},
        {"a negative count counts as zero", {a, b}, {-4}, {}},
        {"an empty list gets range 1 in the model's depth unit and years",
         {},
         {2},
         {{0.0, 0.0, 0.0, "ft", "ft", "yr"}, {0.0, 0.0, 0.0, "ft", "ft", "yr"}}},
    };
    for (const Case& test : cases) {
        CountedList<SDecayGrp> ranges(test.Before);
        // Counts are applied in turn to one list, so a cut followed by growth shows whether the
        // held ranges return.
        for (int count : test.Counts) SetDecayRangeCount(ranges, count, "ft");
        // Taken gives the ranges within the last count and drops the cut ranges that were still
        // held.
        EXPECT_EQ(ranges.Taken(), test.Taken) << test.Name;
    }
}

TEST(DecayRules, NavigationStaysWithinTheRangesInUseAndTheList) {
    CountedList<SDecayGrp> two(std::vector<SDecayGrp>{Range(0, 1, 1), Range(1, 2, 2)});
    // The result is the count clamped to the rows held and never below zero: 5 over two rows gives
    // 2, and -3 gives 0.
    EXPECT_EQ(NavigableDecayRanges(2, two), 2);
    EXPECT_EQ(NavigableDecayRanges(1, two), 1);
    EXPECT_EQ(NavigableDecayRanges(5, two), 2) << "a count from a file above the rows it has";
    EXPECT_EQ(NavigableDecayRanges(-3, two), 0);
    EXPECT_EQ(NavigableDecayRanges(3, CountedList<SDecayGrp>{}), 0);
}

TEST(DecayRules, NextJoinsAZeroTopDepthToTheRangeBefore) {
    const CountedList<SDecayGrp> ranges(std::vector<SDecayGrp>{Range(0.0, 2.5, 1), Range(0.0, 0.0, 2)});
    // The index is zero-based and names the range being entered. Index 1 is range 2, and its zero
    // top takes range 1's bottom, 2.5. Negative zero counts as zero.
    EXPECT_EQ(TopDepthAfterNext(ranges, 1, 0.0), 2.5);
    EXPECT_EQ(TopDepthAfterNext(ranges, 1, -0.0), 2.5);
    EXPECT_EQ(TopDepthAfterNext(ranges, 1, 0.75), std::nullopt) << "a top depth entered stays";
    EXPECT_EQ(TopDepthAfterNext(ranges, 0, 0.0), std::nullopt) << "range 1 has none before it";
    // Index 3 gives nothing because the list has no range at index 2 to join.
    EXPECT_EQ(TopDepthAfterNext(ranges, 3, 0.0), std::nullopt) << "no range 3 before range 4";
}

}  // namespace
}  // namespace quellix

// ---- The sublayer rule of the Layer Data dialog ----
#include "modelwindow/dialogs/SublayerCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quellix {
namespace {

// Thicknesses in the working length unit (metres here); the counts by hand: trunc(t / max + 0.9).
TEST(SublayerCheck, AsksWhenASublayerIsThickerThanTheMaximumAndProposesACount) {
    struct Case {
        double Thickness;
        int SubLayers;
        double Maximum;
        bool TooThick;
        int Adjusted;  // checked only when TooThick
    };
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {12.0, 2, 5.0, true, 3},   // 6 m sublayers; 12 / 5 + 0.9 = 3.3
        {10.0, 2, 5.0, false, 0},  // 5 m is not greater than 5 m
        {10.4, 1, 5.0, true, 2},   // 10.4 / 5 + 0.9 = 2.98: two sublayers of 5.2 m
        {15.1, 3, 5.0, true, 3},   // 3.02 + 0.9 = 3.92: the count may leave sublayers a little thick
        {0.5, 1, 0.1, true, 5},    // 5 + 0.9
        {4.0, 2, 5.0, false, 0},
        {-3.0, 1, 5.0, false, 0},  // a negative thickness has no sublayer too thick
        // A count below 1 is checked as one sublayer, never divided by.
        {4.0, 0, 5.0, false, 0},
        {6.0, 0, 5.0, true, 2},  // 1.2 + 0.9
        {6.0, -2, 5.0, true, 2},
        // A maximum that no count can meet checks nothing.
        {12.0, 2, -1.0, false, 0},
        {12.0, 2, kNaN, false, 0},
    };
    for (const Case& c : cases) {
        const SublayerVerdict verdict = CheckSublayers(c.Thickness, c.SubLayers, c.Maximum, 999);
        EXPECT_EQ(verdict.TooThick, c.TooThick)
            << c.Thickness << " m in " << c.SubLayers << " sublayers, maximum " << c.Maximum;
        if (c.TooThick) {
            EXPECT_EQ(verdict.AdjustedCount, c.Adjusted)
                << c.Thickness << " m in " << c.SubLayers << " sublayers, maximum " << c.Maximum;
        }
    }
}

TEST(SublayerCheck, ACountBeyondTheIntRangeIsHeldAtTheLargestInt) {
    const SublayerVerdict verdict = CheckSublayers(1e300, 1, 5.0, 999);
    EXPECT_TRUE(verdict.TooThick);
    EXPECT_EQ(verdict.AdjustedCount, std::numeric_limits<int>::max());
    EXPECT_TRUE(verdict.BeyondLimit);
}

// The count offered may not take the column past what it holds: 999 sublayers less those of the other
// layers.
TEST(SublayerCheck, ACountMoreThanTheLayerMayHaveIsNotOffered) {
    struct Case {
        double Thickness;
        int MostSublayers;
        bool Beyond;
    };
    const Case cases[] = {
        {4995.0, 999, false},  // 999.9 -> 999, just what the column holds
        {5000.0, 999, true},   // 1000.9 -> 1000
        {100.0, 20, false},    // 20.9 -> 20
        {105.0, 20, true},     // 21.9 -> 21
        {1e308, 999, true},
        {6.0, 0, true},        // the other layers take every sublayer
    };
    for (const Case& c : cases) {
        const SublayerVerdict verdict = CheckSublayers(c.Thickness, 1, 5.0, c.MostSublayers);
        EXPECT_TRUE(verdict.TooThick) << c.Thickness;
        EXPECT_EQ(verdict.BeyondLimit, c.Beyond) << c.Thickness << " m, at most " << c.MostSublayers;
    }
}

TEST(SublayerCheck, AMaximumOfZeroStandsForTheDefaultFiveOnly) {
    EXPECT_EQ(EffectiveMaxThickness(0.0), 5.0);
    EXPECT_EQ(EffectiveMaxThickness(2.5), 2.5);
    EXPECT_EQ(EffectiveMaxThickness(-1.0), -1.0);
    EXPECT_TRUE(std::isnan(EffectiveMaxThickness(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
}  // namespace quellix

// ---- End of the sublayer rule ----

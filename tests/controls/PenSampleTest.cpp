#include "controls/PenSample.h"

#include <gtest/gtest.h>

#include <vector>

namespace quellix {
namespace {

using Segments = std::vector<TPenSegment>;

// Horizontal pieces at height y from the listed x ranges.
Segments Across(int y, std::initializer_list<std::pair<int, int>> ranges) {
    Segments out;
    for (const auto& [from, to] : ranges) out.push_back({from, y, to, y});
    return out;
}

TEST(PenSampleTest, PatternsScaleWithWidthAndAreCutAtTheEnd) {
    struct Case {
        const char* Name;
        int X0, Y0, X, Y;
        std::uint8_t Style;
        int Width;
        Segments Expected;
    };
    const Case cases[] = {
        // Width 3: dashes of 15, gaps of 12; the fourth dash would start beyond 78.
        {"dash width 3", 0, 13, 78, 13, 1, 3, Across(13, {{0, 15}, {27, 42}, {54, 69}})},
        // Width 1, 57 long: dash 5, gap 4, dot 1, gap 4 (14 a repeat); the last dash is cut at 57.
        {"dash dot width 1", 0, 12, 57, 12, 3, 1,
         Across(12, {{0, 5}, {9, 10}, {14, 19}, {23, 24}, {28, 33}, {37, 38}, {42, 47}, {51, 52}, {56, 57}})},
        {"dash dot dot", 0, 0, 20, 0, 4, 1, Across(0, {{0, 5}, {9, 10}, {14, 15}, {19, 20}})},
        {"dot width 2 vertical", 5, 0, 5, 20, 2, 2, {{5, 0, 5, 2}, {5, 10, 5, 12}}},
        {"width 0 counts as 1", 0, 0, 10, 0, 1, 0, Across(0, {{0, 5}, {9, 10}})},
        {"solid in any direction", 3, 4, 40, 30, 0, 5, {{3, 4, 40, 30}}},
        {"none", 0, 0, 50, 0, 5, 1, {}},
        {"unknown style", 0, 0, 50, 0, 9, 1, {}},
        {"dashed diagonal", 0, 0, 50, 10, 1, 1, {}},
        {"end before start", 50, 0, 0, 0, 1, 1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PenSampleSegments(c.X0, c.Y0, c.X, c.Y, c.Style, c.Width), c.Expected) << c.Name;
}

TEST(PenSampleTest, AtMostOneThousandRepeats) {
    // A dot repeat is 5 pixels long, so 1000 repeats end at 5000, far before the end point.
    const Segments dots = PenSampleSegments(0, 0, 1'000'000, 0, 2, 1);
    ASSERT_EQ(dots.size(), 1000u);
    EXPECT_EQ(dots.back(), (TPenSegment{4995, 0, 4996, 0}));
    EXPECT_TRUE(PenSampleSegments(0, 0, 2'000'000'000, 0, 1, 2'000'000'000).size() == 1u)
        << "a huge width gives one dash cut at the end, without overflow";
}

}  // namespace
}  // namespace quellix

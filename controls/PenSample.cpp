#include "controls/PenSample.h"

#include <algorithm>

namespace quellix {
namespace {

// One step of a pattern: a length in pen widths, drawn or skipped.
struct Step {
    int Widths = 0;
    bool Drawn = false;
};

constexpr Step kDash{5, true};
constexpr Step kDot{1, true};
constexpr Step kGap{4, false};

std::vector<Step> PatternOf(std::uint8_t style) {
    switch (style) {
        case 1:
            return {kDash, kGap};
        case 2:
            return {kDot, kGap};
        case 3:
            return {kDash, kGap, kDot, kGap};
        case 4:
            return {kDash, kGap, kDot, kGap, kDot, kGap};
        default:
            return {};
    }
}

constexpr int kMaxRepeats = 1000;

}  // namespace

std::vector<TPenSegment> PenSampleSegments(int x0, int y0, int x, int y, std::uint8_t style, int width) {
    if (style == 0) return {{x0, y0, x, y}};
    const std::vector<Step> pattern = PatternOf(style);
    const bool horizontal = y0 == y && x0 < x;
    const bool vertical = x0 == x && y0 < y;
    if (pattern.empty() || (!horizontal && !vertical)) return {};

    const int w = std::max(width, 1);
    // The running coordinate along the line, from start to end.
    const int start = horizontal ? x0 : y0;
    const int end = horizontal ? x : y;
    std::vector<TPenSegment> segments;
    int at = start;
    for (int repeat = 0; at < end && repeat < kMaxRepeats; ++repeat) {
        for (const Step& step : pattern) {
            // In 64 bits, so that a huge width from a damaged setting cannot overflow.
            const int next =
                static_cast<int>(std::min<long long>(at + static_cast<long long>(step.Widths) * w, end));
            if (step.Drawn && next > at) {
                if (horizontal)
                    segments.push_back({at, y0, next, y0});
                else
                    segments.push_back({x0, at, x0, next});
            }
            at = next;
        }
    }
    return segments;
}

}  // namespace quellix

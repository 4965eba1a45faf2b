#pragma once

#include <cstdint>
#include <vector>

// The pieces of a sample line drawn in a pen's style, segment by segment, so that a dashed or dotted
// line looks the same at every width (a dash is 5 widths long, a dot 1 width, a gap 4 widths).
namespace quellix {

// One drawn piece, in pixels, from (X1, Y1) to (X2, Y2).
struct TPenSegment {
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;

    bool operator==(const TPenSegment&) const = default;
};

// The pieces of a line from (x0, y0) to (x, y) in the given pen style (TVeskPen::Style: 0 solid,
// 1 dash, 2 dot, 3 dash dot, 4 dash dot dot, 5 none) and width (pixels; below 1 counts as 1):
// - solid: the whole line, in any direction;
// - the patterns: a horizontal line (y0 == y, x0 < x) or a vertical one (x0 == x, y0 < y) cut into
//   dashes and dots, the pattern starting at the start point and the last piece cut at the end point;
//   any other line, and style none or any unknown style, gives no pieces.
// At most 1000 repeats of the pattern are laid out.
std::vector<TPenSegment> PenSampleSegments(int x0, int y0, int x, int y, std::uint8_t style, int width);

}  // namespace quellix

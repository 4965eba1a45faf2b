#pragma once

namespace quellix {

// A point in device units (pixels on screen, printer dots when printing).
struct TPoint {
    int X = 0;
    int Y = 0;

    bool operator==(const TPoint&) const = default;
};

// A rectangle as the drawing code and the diagram's click test hold it: left and top inside, right and
// bottom just outside (a rectangle from 0 to 10 covers the pixels 0 to 9), in device units.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    // Whether the point lies in the rectangle: Left <= X < Right and Top <= Y < Bottom.
    bool Contains(TPoint p) const { return Left <= p.X && p.X < Right && Top <= p.Y && p.Y < Bottom; }

    bool operator==(const TRect&) const = default;
};

// The rectangle grown by dx on the left and the right and by dy at the top and the bottom; negative
// amounts shrink it (the symbol grids keep 4 pixels free around a cell's symbol with -4, -4).
constexpr TRect InflatedRect(const TRect& r, int dx, int dy) {
    return {r.Left - dx, r.Top - dy, r.Right + dx, r.Bottom + dy};
}

}  // namespace quellix

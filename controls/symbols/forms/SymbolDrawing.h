#pragma once

#include "controls/symbols/SymbolRect.h"
#include "model/records/Color.h"

#include <QPoint>
#include <QRect>

#include <filesystem>

class QPainter;
class QPainterPath;

// Drawing symbol bitmaps on any paint device: a widget, an image, a printer.
namespace quellix {

// TRect (right and bottom just outside) to QRect and back; the same pixels.
inline QRect ToQRect(const TRect& r) {
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}
inline TRect FromQRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}
inline QPoint ToQPoint(TPoint p) {
    return QPoint(p.X, p.Y);
}

// Draws the bitmap file into area (device units of the painter):
// - recolour: every pixel that is not pure white (red, green and blue 255) becomes foreground, every
//   white one background; otherwise the pixels are drawn as they are;
// - no tiling: the bitmap stretched once over the area; tiling across and down: tiles of the bitmap's
//   size x fillSize x scaleX wide and x fillSize x scaleY high, truncated to whole device units, from
//   the area's top-left corner on, the last ones cut off by the area; across only: tiles as wide,
//   each the area's height; down only: tiles as high, each the area's width. Tiles are never smaller
//   than one device unit, and a fill size of 0, below 0 or not a number counts as 1;
// - clipped to the area and, when region is given, to the region as well.
// Pixels are stretched without smoothing, so a pattern stays sharp, and the same pixels reach a printer
// as the screen. The painter's state is left as it was. Returns false, drawing nothing, when the file
// cannot be read as an image or the image is empty; callers check that the file exists first.
bool DrawSymbolBitmap(QPainter& painter, const std::filesystem::path& file, const QRect& area,
                      TColor foreground, TColor background, double fillSize, double scaleX, double scaleY,
                      bool tileAcross, bool tileDown, bool recolour, const QPainterPath* region = nullptr);

}  // namespace quellix

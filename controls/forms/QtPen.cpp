/*
 * Converts between the program's packed colours and QColor, maps the numeric pen styles to Qt's,
 * and draws pen samples. For a sample it passes the line's geometry to PenSampleSegments and
 * paints each piece it returns as a plain solid line.
 */
#include "controls/forms/QtPen.h"

#include "controls/PenSample.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <vector>

namespace quellix {

QColor ToQColor(TColor color) {
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

TColor ToTColor(const QColor& color) {
    // toRgb comes first, so a colour held as HSV, CMYK or HSL still gives its red, green and blue
    // channels.
    const QColor rgb = color.toRgb();
    return MakeColor(static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
                     static_cast<std::uint8_t>(rgb.blue()));
}

Qt::PenStyle ToQtPenStyle(std::uint8_t style) {
    switch (style) {
        case 0:
            return Qt::SolidLine;
        case 1:
            return Qt::DashLine;
        case 2:
            return Qt::DotLine;
        case 3:
            return Qt::DashDotLine;
        case 4:
            return Qt::DashDotDotLine;
        default:
            return Qt::NoPen;
    }
}

void DrawPenSample(QPainter& painter, QPoint start, QPoint end, std::uint8_t style) {
    const QPen original = painter.pen();
    // A pen that draws nothing gives no sample at all, not even a solid one.
    if (original.style() == Qt::NoPen) return;
    // A zero-width (cosmetic) pen counts as width 1, so the segments and their gaps still have a
    // length.
    const int width = std::max(1, original.width());
    QPen solid(original.color(), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    // save/restore bracket both the pen change and switching antialiasing off, so the caller's
    // painter state comes back afterwards. With antialiasing off, the ends of each piece fall on
    // whole pixels.
    painter.save();
    painter.setPen(solid);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const std::vector<TPenSegment> segments =
        PenSampleSegments(start.x(), start.y(), end.x(), end.y(), style, width);
    for (const TPenSegment& s : segments) painter.drawLine(s.X1, s.Y1, s.X2, s.Y2);
    painter.restore();
}

}  // namespace quellix

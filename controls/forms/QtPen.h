#pragma once

#include "model/records/VeskPen.h"
#include "model/records/Color.h"

#include <QColor>
#include <QPoint>
#include <Qt>

#include <cstdint>

class QPainter;

// Between the program's colours and pens (model/records/Color.h, model/records/VeskPen.h) and Qt's.
namespace quellix {

// TColor 0x00BBGGRR to an opaque QColor; the high byte is ignored.
QColor ToQColor(TColor color);
// Red, green and blue of color; its alpha is dropped.
TColor ToTColor(const QColor& color);

// TVeskPen::Style to Qt's pen style: 0 solid, 1 dash, 2 dot, 3 dash dot, 4 dash dot dot, 5 none.
// Any other value draws no line.
Qt::PenStyle ToQtPenStyle(std::uint8_t style);

// Draws a sample line from start to end in the painter pen's colour and width, laid out segment by
// segment in the given style (PenSampleSegments), so that the pattern scales with the width: a dash is
// 5 widths long, a dot 1 width, a gap 4 widths. Each piece is drawn solid with flat ends, so a piece of
// n pixels covers exactly n pixels. The painter's pen is left as it was.
void DrawPenSample(QPainter& painter, QPoint start, QPoint end, std::uint8_t style);

}  // namespace quellix

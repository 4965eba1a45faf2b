/*
 * Paints a pen sample inside a framed panel. Each setter stores part of the pen, the direction or
 * the background and calls update, so the next paintEvent redraws from the stored state.
 * paintEvent fills and clips the contents rectangle and draws a line through its middle with
 * DrawPenSample. QFrame then paints the border.
 */
#include "controls/forms/PenPreview.h"

#include "controls/forms/QtPen.h"

#include <QPainter>
#include <QPalette>
#include <QPen>

namespace quellix {

// Background is taken from the palette once; later palette changes do not alter it.
TPenPreview::TPenPreview(QWidget* parent) : QFrame(parent), Background(palette().color(QPalette::Base)) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    resize(80, 30);
}

void TPenPreview::SetPen(const TVeskPen& pen) {
    ShownPen = pen;
    update();
}

void TPenPreview::SetPenColor(TColor color) {
    ShownPen.Color = color;
    update();
}

void TPenPreview::SetPenStyle(std::uint8_t style) {
    ShownPen.Style = style;
    update();
}

void TPenPreview::SetPenWidth(int width) {
    ShownPen.Width = width;
    update();
}

void TPenPreview::SetDirection(DIRECTION direction) {
    LineDirection = direction;
    update();
}

void TPenPreview::SetColor(const QColor& background) {
    Background = background;
    update();
}

QSize TPenPreview::sizeHint() const {
    return {80, 30};
}

void TPenPreview::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        const QRect area = contentsRect();
        painter.fillRect(area, Background);
        painter.setClipRect(area);
        painter.setPen(QPen(ToQColor(ShownPen.Color), ShownPen.Width));
        const int left = area.left();
        const int top = area.top();
        const int width = area.width();
        const int height = area.height();
        if (LineDirection == DIRECTION::Horizontal) {
            // For an 80 x 30 panel with a 1-pixel border, the contents are 78 x 28, so y = top +
            // 14 - 2 = top + 12.
            const int y = top + height / 2 - 2;
            DrawPenSample(painter, {left, y}, {left + width, y}, ShownPen.Style);
        } else {
            const int x = left + width / 2 - 2;
            DrawPenSample(painter, {x, top}, {x, top + height}, ShownPen.Style);
        }
    }
    QFrame::paintEvent(event);  // the border
}

}  // namespace quellix

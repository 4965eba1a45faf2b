#include "controls/symbols/forms/SymbolColorShape.h"

#include "controls/forms/QtPen.h"

#include <QPainter>

namespace quellix {

TSymbolColorShape::TSymbolColorShape(QWidget* parent) : QWidget(parent) {
    setMinimumSize(sizeHint());
}

void TSymbolColorShape::SetBrushColor(TColor color) {
    Color = color;  // kept as given, so that a dialog hands back what it got; drawn without the high byte
    update();
}

void TSymbolColorShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(ToQColor(Color));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

}  // namespace quellix

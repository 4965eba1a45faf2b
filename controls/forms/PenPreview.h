#pragma once

#include "model/records/VeskPen.h"

#include <QColor>
#include <QFrame>

namespace quellix {

// A small panel that draws a sample line in a pen, segment by segment (DrawPenSample), across its
// middle: horizontally at half the height less 2 pixels, or vertically at half the width less 2 pixels,
// measured inside its single-line border. 80 x 30 pixels unless the form sizes it.
class TPenPreview : public QFrame {
    Q_OBJECT

  public:
    enum class DIRECTION { Horizontal, Vertical };

    explicit TPenPreview(QWidget* parent = nullptr);

    const TVeskPen& Pen() const { return ShownPen; }
    // Each of these stores the field(s) and repaints.
    void SetPen(const TVeskPen& pen);
    void SetPenColor(TColor color);
    void SetPenStyle(std::uint8_t style);
    void SetPenWidth(int width);

    DIRECTION Direction() const { return LineDirection; }
    void SetDirection(DIRECTION direction);

    // The background; by default the system's window (edit field) colour.
    QColor Color() const { return Background; }
    void SetColor(const QColor& background);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    DIRECTION LineDirection = DIRECTION::Horizontal;
    TVeskPen ShownPen;
    QColor Background;
};

}  // namespace quellix

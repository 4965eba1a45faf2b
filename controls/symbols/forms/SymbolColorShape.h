#pragma once

#include "model/records/Color.h"

#include <QWidget>

namespace quellix {

// A rounded rectangle filled with a colour: the foreground and background colour shapes beside a
// symbol grid. Its brush colour is the colour the dialogs read and write.
class TSymbolColorShape : public QWidget {
    Q_OBJECT

  public:
    explicit TSymbolColorShape(QWidget* parent = nullptr);

    TColor BrushColor() const { return Color; }
    void SetBrushColor(TColor color);

    QSize sizeHint() const override { return QSize(65, 25); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    TColor Color = 0x00FFFFFF;
};

}  // namespace quellix

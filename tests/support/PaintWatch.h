#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace quellix::test {

// Paints of a widget: whether it has been painted since the watch began.
class PaintWatch final : public QObject {
  public:
    explicit PaintWatch(QWidget& widget) { widget.installEventFilter(this); }
    bool Painted = false;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) Painted = true;
        return false;
    }
};

}  // namespace quellix::test

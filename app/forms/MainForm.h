#pragma once

#include <QMainWindow>
#include <QPointer>

class QMdiArea;

namespace quellix {

// The program's main window: the frame of every model window and symbol library window, which live in
// its MDI area.
class TMainForm : public QMainWindow {
    Q_OBJECT

  public:
    explicit TMainForm(QWidget* parent = nullptr);

    QMdiArea* MdiArea() const { return ClientArea; }

  private:
    QMdiArea* ClientArea = nullptr;
};

// The one main window while the program runs; main owns it.
extern QPointer<TMainForm> MainForm;

}  // namespace quellix

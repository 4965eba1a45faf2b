#include "app/forms/MainForm.h"

#include <QBrush>
#include <QColor>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>

namespace quellix {

QPointer<TMainForm> MainForm;

namespace {

const QColor kTeal(0, 128, 128);

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName("MainForm");
    setWindowTitle("QUELLIX");
    ClientArea = new QMdiArea(this);
    ClientArea->setObjectName("MdiArea");
    ClientArea->setBackground(QBrush(kTeal));
    setCentralWidget(ClientArea);
    // Opened maximized; the normal size, which the window takes when restored (or where no window
    // manager maximizes it), is three quarters of the screen, centred.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect normal = screen->availableGeometry();
        normal.setSize(normal.size() * 3 / 4);
        normal.moveCenter(screen->availableGeometry().center());
        setGeometry(normal);
    }
    setWindowState(Qt::WindowMaximized);
}

}  // namespace quellix

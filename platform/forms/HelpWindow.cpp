#include "platform/forms/HelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace quellix {

namespace {

QPointer<THelpWindow>& OpenWindow() {
    static QPointer<THelpWindow> window;
    return window;
}

QUrl LocalUrl(const std::filesystem::path& file) {
    return QUrl::fromLocalFile(QString::fromStdString(file.string()));
}

}  // namespace

THelpWindow::THelpWindow() {
    setObjectName("HelpWindow");
    setWindowTitle("Quellix Help");
    setAttribute(Qt::WA_DeleteOnClose);
    // The guide is no reason for the program to stay: when the main window closes, the program ends
    // with the help window still open.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName("HelpToolBar");
    BackAction = toolBar->addAction("&Back");
    BackAction->setObjectName("BackAction");
    BackAction->setShortcut(QKeySequence::Back);
    ForwardAction = toolBar->addAction("&Forward");
    ForwardAction->setObjectName("ForwardAction");
    ForwardAction->setShortcut(QKeySequence::Forward);
    ContentsAction = toolBar->addAction("&Contents");
    ContentsAction->setObjectName("ContentsAction");

    HelpBrowser = new QTextBrowser(this);
    HelpBrowser->setObjectName("HelpBrowser");
    // Links to other sites are not followed: the guide is the pages of its folder.
    HelpBrowser->setOpenExternalLinks(false);
    HelpBrowser->setOpenLinks(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(HelpBrowser);

    BackAction->setEnabled(false);
    ForwardAction->setEnabled(false);
    connect(BackAction, &QAction::triggered, HelpBrowser, &QTextBrowser::backward);
    connect(ForwardAction, &QAction::triggered, HelpBrowser, &QTextBrowser::forward);
    connect(HelpBrowser, &QTextBrowser::backwardAvailable, BackAction, &QAction::setEnabled);
    connect(HelpBrowser, &QTextBrowser::forwardAvailable, ForwardAction, &QAction::setEnabled);
    connect(ContentsAction, &QAction::triggered, this, [this] {
        if (ContentsUrl.isValid()) HelpBrowser->setSource(ContentsUrl);
    });
    connect(HelpBrowser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = HelpBrowser->documentTitle();
        setWindowTitle(title.isEmpty() ? QString("Quellix Help") : "Quellix Help - " + title);
    });
}

THelpWindow* THelpWindow::ShowPage(const std::filesystem::path& contents, const QUrl& page) {
    QPointer<THelpWindow>& window = OpenWindow();
    if (!window) window = new THelpWindow;
    const bool first = !window->isVisible();
    window->Open(contents, page);
    if (first) window->FitToScreen();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// 760 × 620 where the screen has room, within its available area (what the task bar and panels
// leave), beside the window the user is working in rather than over it.
void THelpWindow::FitToScreen() {
    QWidget* active = QApplication::activeWindow();
    QScreen* screen = active ? active->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        resize(760, 620);
        return;
    }
    const QRect area = screen->availableGeometry();
    // Room for the frame the window manager adds around the client area.
    constexpr int kFrame = 40;
    const QSize size(std::min(760, area.width() - kFrame), std::min(620, area.height() - kFrame));
    resize(size);
    QPoint at = area.topLeft() + QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
    if (active) {
        // To the right of the active window when it fits there, else to its left, else centred.
        const QRect beside = active->frameGeometry();
        if (beside.right() + size.width() + kFrame <= area.right())
            at.setX(beside.right() + 1);
        else if (beside.left() - size.width() - kFrame >= area.left())
            at.setX(beside.left() - size.width() - kFrame);
    }
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - size.width() - kFrame)));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - size.height() - kFrame)));
    move(at);
}

THelpWindow* THelpWindow::Current() {
    return OpenWindow();
}

void THelpWindow::Open(const std::filesystem::path& contents, const QUrl& page) {
    ContentsUrl = LocalUrl(contents);
    HelpBrowser->setSearchPaths({QString::fromStdString(contents.parent_path().string())});
    HelpBrowser->setSource(page);
}

}  // namespace quellix

#include "platform/forms/HelpWindow.h"

#include <QAction>
#include <QPointer>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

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
    resize(760, 620);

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
    window->Open(contents, page);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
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

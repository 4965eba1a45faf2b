#include "platform/forms/HelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <system_error>

namespace quellix {

namespace {

QPointer<THelpWindow>& OpenWindow() {
    static QPointer<THelpWindow> window;
    return window;
}

QUrl LocalUrl(const std::filesystem::path& file) {
    return QUrl::fromLocalFile(QString::fromStdString(file.string()));
}

// The largest page, picture or style sheet of the guide that is read; the guide's own are far smaller.
constexpr qint64 kMaxHelpFileBytes = 8 * 1024 * 1024;

// A browser that reads only regular files inside the guide's folder (after links are followed) and
// of at most kMaxHelpFileBytes, so that a page naming a device, a pipe or a file elsewhere shows
// nothing for it instead of filling memory or waiting for ever.
class GuideBrowser : public QTextBrowser {
  public:
    using QTextBrowser::QTextBrowser;

    void SetFolder(const std::filesystem::path& folder) {
        std::error_code error;
        Folder = std::filesystem::weakly_canonical(folder, error);
        if (error) Folder.clear();
    }

    // A refused resource is an empty one: a null answer would make the document read the file itself.
    // A picture is answered as a picture, decoded here (an empty one when refused or undecodable):
    // for bytes that give no picture, the document would load the picture by its name itself.
    QVariant loadResource(int type, const QUrl& name) override {
        const QVariant bytes = LoadGuideFile(name);
        if (type != QTextDocument::ImageResource) return bytes;
        QImage picture = QImage::fromData(bytes.toByteArray());
        if (picture.isNull()) {
            picture = QImage(1, 1, QImage::Format_ARGB32);
            picture.fill(Qt::transparent);
        }
        return picture;
    }

  private:
    QVariant LoadGuideFile(const QUrl& name) {
        const QVariant refused = QByteArray("", 0);
        QUrl url = name;
        if (url.isRelative()) url = source().resolved(name);
        if (url.isRelative()) url = LocalUrl(Folder).resolved(name);
        if (!url.isLocalFile() || Folder.empty()) return refused;
        std::error_code error;
        const std::filesystem::path file =
            std::filesystem::canonical(std::filesystem::path(url.toLocalFile().toStdString()), error);
        if (error || !Inside(file) || !std::filesystem::is_regular_file(file, error) || error) return refused;
        QFile in(QString::fromStdString(file.string()));
        if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxHelpFileBytes) return refused;
        QByteArray bytes = in.read(kMaxHelpFileBytes + 1);
        if (bytes.size() > kMaxHelpFileBytes) return refused;
        return bytes;
    }

    bool Inside(const std::filesystem::path& file) const {
        auto f = file.begin();
        for (auto d = Folder.begin(); d != Folder.end(); ++d, ++f)
            if (f == file.end() || *f != *d) return false;
        return f != file.end();
    }

    std::filesystem::path Folder;
};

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

    HelpBrowser = new GuideBrowser(this);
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
    static_cast<GuideBrowser*>(HelpBrowser)->SetFolder(contents.parent_path());
    HelpBrowser->setSource(page);
}

}  // namespace quellix

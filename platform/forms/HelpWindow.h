#pragma once

#include <QUrl>
#include <QWidget>

#include <filesystem>

class QAction;
class QTextBrowser;

namespace quellix {

// The user's guide: one window for the whole program, with Back, Forward and Contents, showing the
// HTML pages of the help folder. Links between pages stay in the window; it never runs anything.
class THelpWindow : public QWidget {
  public:
    // Shows the window (creating it on first use) at the page, with Contents leading to contents.
    static THelpWindow* ShowPage(const std::filesystem::path& contents, const QUrl& page);
    // The open help window, or nullptr.
    static THelpWindow* Current();

    QTextBrowser* Browser() const { return HelpBrowser; }

  private:
    THelpWindow();
    void Open(const std::filesystem::path& contents, const QUrl& page);
    void FitToScreen();

    QTextBrowser* HelpBrowser = nullptr;
    QAction* BackAction = nullptr;
    QAction* ForwardAction = nullptr;
    QAction* ContentsAction = nullptr;
    QUrl ContentsUrl;
};

}  // namespace quellix

#pragma once

#include "app/forms/library/LibraryWindowHost.h"
#include "controls/symbols/SymbolLibrary.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <string>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QScrollArea;

namespace quellix {

// The tag of a symbol library window among the main window's child windows (model windows have 1).
inline constexpr int kLibraryWindowTag = 3;

// A symbol library window: a child window in the main window's MDI area showing one library as a
// page (LibraryPage: the title "Symbol Library", the library's name and a cell with symbol and
// description per slot) in a scroll box. A left click on a cell edits that symbol in the bitmap editor:
// the bitmap is written at once, the description with the next SaveLibrary. The popup menu holds Save
// and Close. The caller shows the window; closing it deletes it.
class TMainLibrariesForm : public QWidget {
    Q_OBJECT

  public:
    TMainLibrariesForm(QMdiArea& area, std::unique_ptr<LibraryWindowHost> host);
    ~TMainLibrariesForm() override;

    int Tag() const { return kLibraryWindowTag; }

    // A new library with kNewLibrarySlots slots "Unused": stored at once, then drawn.
    void NewLibrary(const std::string& id, const std::string& name);
    // Reads the library of that ID from the master database (descriptions as stored) and draws it.
    void OpenLibrary(const std::string& id);
    // Writes Library to the master database (one transaction) and marks it saved. Database errors
    // propagate, the library staying unsaved.
    void SaveLibrary();
    // For Close Library: when the library is not saved, asks "Symbol Library : <name> has not been
    // saved. Save Library now?" and saves it on Yes. False when the user cancels: the window stays.
    bool QueryClose();
    // Draws the page into Page and shows it.
    void DrawLibrary();
    // Edits slot `slot` (from 1) in the bitmap editor; on OK writes its bitmap, takes its description
    // and marks the library unsaved. A slot the library does not have does nothing.
    void EditSymbol(int slot);
    // A left click at a point of the page.
    void LibraryImageMouseDown(QPoint at);

    void Save1Click();
    void Close1Click();

    TLibrary Library;
    bool LibrarySaved = true;
    QImage Page;  // the page as last drawn, kLibraryPageWidth x kLibraryPageHeight

    QScrollArea* ScrollBox = nullptr;
    QLabel* LibraryImage = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* Close1 = nullptr;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::unique_ptr<LibraryWindowHost> Host;
};

}  // namespace quellix

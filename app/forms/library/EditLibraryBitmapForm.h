#pragma once

#include "app/SymbolEditor.h"
#include "app/forms/library/SymbolToolPictures.h"
#include "controls/forms/InputDialog.h"

#include <QImage>

#include <filesystem>
#include <string>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace quellix {

// "Edit Bitmap": a small black-and-white paint dialog for one symbol of a library. The symbol's 40 x 40
// pixels are shown six times enlarged in LibraryImage; the toolbar at the left arms a tool for one
// stroke or shape (SymbolEditor), undoes the last one, clears the picture or imports a picture file;
// Description holds the symbol's description. OK refuses the description "Unused" (blanks around it
// ignored, letter case not), which marks an empty slot.
class TEditLibraryBitmapForm : public TInputDialog {
    Q_OBJECT

  public:
    // picture: the symbol's bitmap, or a null image for a white one; bitmapDir: where Import starts.
    TEditLibraryBitmapForm(QWidget* parent, const QImage& picture, const QString& description,
                           std::filesystem::path bitmapDir, std::filesystem::path helpFile);

    // The picture and the description as the dialog leaves them.
    const QImage& Picture() const { return Editor.Picture(); }
    QString DescriptionText() const;
    const SymbolEditor& Tools() const { return Editor; }

    QLineEdit* Description = nullptr;
    QLabel* LibraryImage = nullptr;
    QToolBar* Toolbar = nullptr;
    QAction* UndoBtn = nullptr;
    QAction* RectangleBtn = nullptr;
    QAction* EraseBtn = nullptr;
    QAction* LineBtn = nullptr;
    QAction* EllipseBtn = nullptr;
    QAction* PencilButton = nullptr;
    QAction* FillRectBtn = nullptr;
    QAction* NewBtn = nullptr;
    QAction* FillEllipseBtn = nullptr;
    QAction* FillBtn = nullptr;
    QAction* ImportBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    void UndoBtnClick();
    void NewBtnClick();
    void ImportBtnClick();
    void OkBtnClick();

  protected:
    void FormActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QAction* AddAction(const QString& name, const QString& hint, ToolIcon icon);
    QAction* AddTool(const QString& name, const QString& hint, ToolIcon icon, SymbolTool tool,
                     ToolCursor cursor);
    void ShowPicture();

    SymbolEditor Editor;
    std::filesystem::path BitmapDir;
};

}  // namespace quellix

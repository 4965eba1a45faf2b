#pragma once

#include "controls/symbols/SymbolLibrary.h"

#include <QDialog>

#include <filesystem>
#include <string>
#include <vector>

class QComboBox;
class QPushButton;
class QStatusBar;

namespace quellix {

class TFloatEdit;
class TSymbolChooser;
class TSymbolColorShape;
class TSymbolGrid;

// "Change Symbol": the symbol picker of the landfill liner editors. It offers the libraries it is
// given, the 18 symbols of the selected one, the foreground and background colours with which
// symbols are recoloured, and the fill size. Created for one use:
//
//   TSymbolForm form(libraries, bitmapDir, helpFile, this);
//   form.ForegroundColorRect->SetBrushColor(layer.FGColor);
//   form.BackgroundColorRect->SetBrushColor(layer.BGColor);
//   form.FillSizeEdit->WriteValue(layer.FillSize);
//   form.SymbolNumber = layer.SymbolCode;
//   form.LibraryName = layer.SymbolLibrary;
//   if (UiInteraction().Exec(form) == QDialog::Accepted) {
//       layer.FGColor = form.ForegroundColorRect->BrushColor(); ...
//       layer.FillSize = form.FillSizeEdit->Value();
//       layer.SymbolCode = form.SymbolNumber;
//       layer.SymbolLibrary = form.LibraryName;
//   }
class TSymbolForm : public QDialog {
    Q_OBJECT

  public:
    TSymbolForm(std::vector<TLibrary> libraries, std::filesystem::path bitmapDir,
                std::filesystem::path helpFile, QWidget* parent = nullptr);

    // ID (TLibrary::Pref) of the chosen library; set by the caller, written by OK. An ID that matches no
    // library leaves the first library selected, and OK then gives its ID.
    std::string LibraryName;
    // The chosen symbol, from 1 (6 x row + column + 1); set by the caller, written by OK. Below 1 selects
    // the first cell; a number beyond the 18 cells selects none, and OK then keeps the number.
    int SymbolNumber = 0;

    QComboBox* LibraryCombo = nullptr;
    TSymbolGrid* SymbolGrid = nullptr;
    QStatusBar* StatusBar = nullptr;
    TSymbolColorShape* ForegroundColorRect = nullptr;
    TSymbolColorShape* BackgroundColorRect = nullptr;
    QPushButton* ForegroundColor = nullptr;
    QPushButton* BackgroundColor = nullptr;
    TFloatEdit* FillSizeEdit = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FormActivate();
    void OKBtnClick();

    TSymbolChooser* Chooser = nullptr;
    std::filesystem::path HelpFile;
    bool Activated = false;
};

}  // namespace quellix

#pragma once

#include "controls/symbols/SymbolLibrary.h"
#include "model/records/Color.h"

#include <QWidget>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

class QComboBox;
class QPushButton;
class QStatusBar;

namespace quellix {

class TFloatEdit;
class TSymbolColorShape;
class TSymbolGrid;

// A symbol as a layer or a fixed-outflow base fills the diagram with it.
struct SymbolChoice {
    std::string Library;  // TLibrary::Pref
    int SymbolCode = 0;   // from 1: 6 x row + column + 1
    TColor FGColor = 0;
    TColor BGColor = 0;
    double FillSize = 0.0;

    bool operator==(const SymbolChoice&) const = default;
};

// The symbol page of the layer and boundary dialogs and of the symbol picker: the library list, the
// grid of its 18 symbols drawn in the chosen colours, a status bar, the foreground and background colour
// shapes with their buttons, and the fill size.
class TSymbolChooser : public QWidget {
    Q_OBJECT

  public:
    // customColors, when given, are the user's custom colours that the colour picker offers and
    // changes (the main window keeps and stores them).
    TSymbolChooser(std::vector<TLibrary> libraries, std::filesystem::path bitmapDir,
                   std::array<std::string, 16>* customColors, QWidget* parent = nullptr);

    // Selects the library whose Pref is choice.Library (else the first), the cell of the symbol code
    // (below 1 the first cell; beyond the grid none), and shows the colours and the fill size.
    void ShowSymbol(const SymbolChoice& choice);
    // The choice as the controls show it. With no library selected the library stays as it was; with no
    // cell selected (a code beyond the grid) the code stays as it was.
    SymbolChoice ReadSymbol(const SymbolChoice& before) const;
    // Shows the description of the symbol in a cell in the status bar, when the selected library has one.
    void ShowDescription(int row, int column);

    // The library selected in LibraryCombo; null when there is none.
    const TLibrary* SelectedLibrary() const;

    QComboBox* LibraryCombo = nullptr;
    TSymbolGrid* SymbolGrid = nullptr;
    QStatusBar* StatusBar = nullptr;
    TSymbolColorShape* ForegroundColorRect = nullptr;
    TSymbolColorShape* BackgroundColorRect = nullptr;
    QPushButton* ForegroundColor = nullptr;
    QPushButton* BackgroundColor = nullptr;
    TFloatEdit* FillSizeEdit = nullptr;

  private:
    void ChooseColor(TSymbolColorShape& shape);

    std::vector<TLibrary> Libraries;
    std::filesystem::path BitmapDir;
    std::array<std::string, 16>* CustomColors = nullptr;
};

}  // namespace quellix

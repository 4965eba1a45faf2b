/*
 * A symbol page widget that owns a copy of the libraries and shows one of them in a grid. The grid
 * holds no library of its own. Its draw callback reads the combo's selection and the two colour
 * shapes each time it paints, so a change to either only needs a repaint. ShowSymbol writes a
 * SymbolChoice into the controls and ReadSymbol reads one back, starting from the caller's
 * previous choice. The colour buttons open the colour picker and repaint the grid with the new
 * colour.
 */
#include "controls/symbols/forms/SymbolChooser.h"

#include "controls/forms/FloatEdit.h"
#include "controls/forms/QtPen.h"
#include "controls/symbols/forms/SymbolColorShape.h"
#include "controls/symbols/forms/SymbolGrid.h"
#include "platform/forms/Interaction.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace quellix {

TSymbolChooser::TSymbolChooser(std::vector<TLibrary> libraries, std::filesystem::path bitmapDir,
                               std::array<std::string, 16>* customColors, QWidget* parent)
    : QWidget(parent),
      Libraries(std::move(libraries)),
      BitmapDir(std::move(bitmapDir)),
      CustomColors(customColors) {
    LibraryCombo = new QComboBox(this);
    LibraryCombo->setObjectName("LibraryCombo");
    LibraryCombo->setToolTip("Select symbol library to display");
    // Items are added in the order of Libraries, so a combo index is also an index into Libraries;
    // SelectedLibrary depends on this.
    for (const TLibrary& library : Libraries) LibraryCombo->addItem(QString::fromStdString(library.Name));
    auto* libraryLabel = new QLabel("Library:", this);
    libraryLabel->setBuddy(LibraryCombo);

    SymbolGrid = new TSymbolGrid(this);
    SymbolGrid->setObjectName("SymbolGrid");
    SymbolGrid->setToolTip("Select symbol to use for layer");
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    StatusBar->setSizeGripEnabled(false);

    ForegroundColorRect = new TSymbolColorShape(this);
    ForegroundColorRect->setObjectName("ForegroundColorRect");
    BackgroundColorRect = new TSymbolColorShape(this);
    BackgroundColorRect->setObjectName("BackgroundColorRect");
    ForegroundColor = new QPushButton("Foreground Color", this);
    ForegroundColor->setObjectName("ForegroundColor");
    ForegroundColor->setToolTip("Press to change foreground color of symbol");
    // Without auto-default, a focused colour button does not take the Enter key from the hosting
    // dialog's default button.
    ForegroundColor->setAutoDefault(false);
    BackgroundColor = new QPushButton("Background Color", this);
    BackgroundColor->setObjectName("BackgroundColor");
    BackgroundColor->setToolTip("Press to change background color of symbol");
    BackgroundColor->setAutoDefault(false);

    FillSizeEdit = new TFloatEdit(this);
    FillSizeEdit->setObjectName("FillSizeEdit");
    FillSizeEdit->setToolTip("Fill size of symbol");
    auto* fillLabel = new QLabel("Fill Size:", this);
    fillLabel->setBuddy(FillSizeEdit);

    auto* libraryRow = new QHBoxLayout;
    libraryRow->addWidget(libraryLabel);
    libraryRow->addWidget(LibraryCombo, 1);
    auto* colours = new QGridLayout;
    colours->addWidget(ForegroundColorRect, 0, 0);
    colours->addWidget(ForegroundColor, 0, 1);
    colours->addWidget(BackgroundColorRect, 1, 0);
    colours->addWidget(BackgroundColor, 1, 1);
    colours->addWidget(fillLabel, 2, 0);
    colours->addWidget(FillSizeEdit, 2, 1);
    auto* layout = new QVBoxLayout(this);
    // No margins, so the page sits flush in the layout of whichever dialog hosts it.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(libraryRow);
    layout->addWidget(SymbolGrid, 0, Qt::AlignHCenter);
    layout->addWidget(StatusBar);
    layout->addLayout(colours);

    // The grid draws the library selected at the time it paints, in the shapes' colours.
    SymbolGrid->OnDrawCell = [this](QPainter& painter, SymbolCell cell, const QRect& rect) {
        // With no libraries there is no selection, and the cells keep only their background fill.
        if (const TLibrary* library = SelectedLibrary()) {
            DrawSymbolCell(painter, rect, BitmapDir, library->Pref, SymbolNumberOf(cell),
                           ForegroundColorRect->BrushColor(), BackgroundColorRect->BrushColor());
        }
    };
    // Changing the library repaints the grid but keeps the selected cell, so the same symbol
    // number now refers to the new library.
    connect(LibraryCombo, &QComboBox::currentIndexChanged, SymbolGrid, qOverload<>(&QWidget::update));
    connect(ForegroundColor, &QPushButton::clicked, this, [this] { ChooseColor(*ForegroundColorRect); });
    connect(BackgroundColor, &QPushButton::clicked, this, [this] { ChooseColor(*BackgroundColorRect); });
}

const TLibrary* TSymbolChooser::SelectedLibrary() const {
    const int index = LibraryCombo->currentIndex();
    // An empty combo reports -1, which falls into this null case.
    if (index < 0 || index >= static_cast<int>(Libraries.size())) return nullptr;
    return &Libraries[static_cast<std::size_t>(index)];
}

void TSymbolChooser::ShowSymbol(const SymbolChoice& choice) {
    ForegroundColorRect->SetBrushColor(choice.FGColor);
    BackgroundColorRect->SetBrushColor(choice.BGColor);
    FillSizeEdit->WriteValue(choice.FillSize);
    // The first library is selected first, so it stays selected when no Pref matches. The match is
    // exact, so "sg" does not select "SG".
    if (!Libraries.empty()) LibraryCombo->setCurrentIndex(0);
    for (std::size_t i = 0; i < Libraries.size(); ++i) {
        if (Libraries[i].Pref == choice.Library) {
            LibraryCombo->setCurrentIndex(static_cast<int>(i));
            break;
        }
    }
    // SymbolCellOf maps codes below 1 to the first cell, and codes beyond 18 to no cell, which
    // clears the selection.
    SymbolGrid->SetSelection(SymbolCellOf(choice.SymbolCode));
    SymbolGrid->update();
}

SymbolChoice TSymbolChooser::ReadSymbol(const SymbolChoice& before) const {
    // Starting from before keeps the old code when no cell is selected and the old library when
    // none is selected.
    SymbolChoice choice = before;
    choice.FGColor = ForegroundColorRect->BrushColor();
    choice.BGColor = BackgroundColorRect->BrushColor();
    choice.FillSize = FillSizeEdit->Value();
    if (std::optional<SymbolCell> cell = SymbolGrid->Selection()) choice.SymbolCode = SymbolNumberOf(*cell);
    if (const TLibrary* library = SelectedLibrary()) choice.Library = library->Pref;
    return choice;
}

void TSymbolChooser::ShowDescription(int row, int column) {
    const TLibrary* library = SelectedLibrary();
    // The cell's slot index from 0: row 1, column 2 gives index 8, which is slot 9's description.
    const std::size_t index = static_cast<std::size_t>(kSymbolGridColumns * row + column);
    // A library with fewer descriptions than the cell's index leaves the status bar's previous
    // message in place.
    if (library != nullptr && library->Descriptions.size() > index) {
        StatusBar->showMessage(QString::fromStdString(library->Descriptions[index]));
    }
}

void TSymbolChooser::ChooseColor(TSymbolColorShape& shape) {
    const QColor initial = ToQColor(shape.BrushColor());
    // When custom colours were given, the picker receives them and may change them in place.
    const std::optional<QColor> chosen = CustomColors != nullptr
                                             ? UiInteraction().Color(initial, *CustomColors)
                                             : UiInteraction().Color(initial);
    // If the picker is cancelled, the shape keeps its colour.
    if (!chosen) return;
    shape.SetBrushColor(ToTColor(*chosen));
    // The cells are recoloured with the shapes' colours, so they must be repainted.
    SymbolGrid->update();
}

}  // namespace quellix

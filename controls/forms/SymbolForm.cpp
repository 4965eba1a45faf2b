/*
 * Lets the user pick a library from a combo box and a symbol from a grid drawn in the chosen
 * foreground and background colours. The grid paints through a callback that reads the current
 * library and both colour swatches at paint time, so a change shows on the next repaint. On the
 * first show, FormActivate fills the combo, preselects the library whose Pref equals LibraryName
 * and the cell of SymbolNumber, so both must be set before the dialog is shown. Clicking a cell
 * shows that slot's description in the status bar. OK writes the chosen symbol and library back
 * into SymbolNumber and LibraryName before accepting; Cancel leaves them untouched.
 */
#include "controls/forms/SymbolForm.h"

#include "controls/forms/FloatEdit.h"
#include "controls/forms/QtPen.h"
#include "controls/forms/SymbolColorShape.h"
#include "controls/forms/SymbolGrid.h"
#include "platform/forms/Interaction.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace quellix {

namespace {
// The help topic number handed to the help viewer, together with HelpFile, by the Help button.
constexpr int kHelpTopic = 207;
}  // namespace

TSymbolForm::TSymbolForm(std::vector<TLibrary> libraries, std::filesystem::path bitmapDir,
                         std::filesystem::path helpFile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Libraries(std::move(libraries)),
      BitmapDir(std::move(bitmapDir)),
      HelpFile(std::move(helpFile)) {
    setObjectName("SymbolForm");
    setWindowTitle("Change Symbol");

    LibraryCombo = new QComboBox(this);
    LibraryCombo->setObjectName("LibraryCombo");
    LibraryCombo->setToolTip("Select symbol library to display");
    auto* libraryLabel = new QLabel("Library:", this);
    libraryLabel->setBuddy(LibraryCombo);

    SymbolGrid = new TSymbolGrid(this);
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
    BackgroundColor = new QPushButton("Background Color", this);
    BackgroundColor->setObjectName("BackgroundColor");
    BackgroundColor->setToolTip("Press to change background color of symbol");

    FillSizeEdit = new TFloatEdit(this);
    FillSizeEdit->setObjectName("FillSizeEdit");
    FillSizeEdit->setToolTip("Fill size of symbol");
    auto* fillLabel = new QLabel("Fill Size:", this);
    fillLabel->setBuddy(FillSizeEdit);

    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    // As the default button, OK is pressed by Enter anywhere in the dialog.
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    HelpBtn = new QPushButton("Help", this);
    HelpBtn->setObjectName("HelpBtn");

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
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(libraryRow);
    layout->addWidget(SymbolGrid, 0, Qt::AlignHCenter);
    layout->addWidget(StatusBar);
    layout->addLayout(colours);
    layout->addLayout(buttons);
    // SetFixedSize gives the dialog its layout's size hint and keeps the user from resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The grid draws the library selected at the time it paints.
    SymbolGrid->OnDrawCell = [this](QPainter& painter, SymbolCell cell, const QRect& rect) {
        // While no library is selected, for example when Libraries is empty, the cells are left
        // unpainted.
        if (const TLibrary* library = SelectedLibrary()) {
            DrawSymbolCell(painter, rect, BitmapDir, library->Pref, SymbolNumberOf(cell),
                           ForegroundColorRect->BrushColor(), BackgroundColorRect->BrushColor());
        }
    };
    connect(SymbolGrid, &TSymbolGrid::CellMouseUp, this, &TSymbolForm::SymbolGridMouseUp);
    connect(ForegroundColor, &QPushButton::clicked, this, [this] { ChooseColor(*ForegroundColorRect); });
    connect(BackgroundColor, &QPushButton::clicked, this, [this] { ChooseColor(*BackgroundColorRect); });
    connect(OKBtn, &QPushButton::clicked, this, &TSymbolForm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { UiInteraction().Help(HelpFile, kHelpTopic); });
}

void TSymbolForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Activated makes the list and the preselection load only on the first show; later shows keep
    // what the user chose last time.
    if (!Activated) FormActivate();
}

void TSymbolForm::FormActivate() {
    Activated = true;
    LibraryCombo->clear();
    for (const TLibrary& library : Libraries) LibraryCombo->addItem(QString::fromStdString(library.Name));
    // Index 0 is the fallback when no library's Pref equals LibraryName; the loop below overrides
    // it with the first match.
    if (!Libraries.empty()) LibraryCombo->setCurrentIndex(0);
    for (std::size_t i = 0; i < Libraries.size(); ++i) {
        if (Libraries[i].Pref == LibraryName) {
            LibraryCombo->setCurrentIndex(static_cast<int>(i));
            break;
        }
    }
    // SymbolNumber becomes a grid cell through SymbolCellOf, and OKBtnClick turns the selection
    // back with SymbolNumberOf.
    SymbolGrid->SetSelection(SymbolCellOf(SymbolNumber));
}

const TLibrary* TSymbolForm::SelectedLibrary() const {
    const int index = LibraryCombo->currentIndex();
    // Both -1 (nothing selected) and an index past Libraries give null, and every caller checks
    // for null.
    if (index < 0 || index >= static_cast<int>(Libraries.size())) return nullptr;
    return &Libraries[static_cast<std::size_t>(index)];
}

void TSymbolForm::SymbolGridMouseUp(int row, int column) {
    const TLibrary* library = SelectedLibrary();
    // Cells are counted row by row: row 2, column 3 gives 2 × kSymbolGridColumns + 3, a zero-based
    // index into Descriptions.
    const std::size_t index = static_cast<std::size_t>(kSymbolGridColumns * row + column);
    // A cell past the end of the library's descriptions leaves the status bar message unchanged.
    if (library != nullptr && library->Descriptions.size() > index) {
        StatusBar->showMessage(QString::fromStdString(library->Descriptions[index]));
    }
}

void TSymbolForm::ChooseColor(TSymbolColorShape& shape) {
    // A cancelled colour dialog returns no value, and the swatch keeps its colour.
    if (std::optional<QColor> chosen = UiInteraction().Color(ToQColor(shape.BrushColor()))) {
        shape.SetBrushColor(ToTColor(*chosen));
        // Repaints the grid so that the cells are redrawn in the new colour, which the draw
        // callback reads from the swatch.
        SymbolGrid->update();
    }
}

void TSymbolForm::OKBtnClick() {
    // With no cell selected, SymbolNumber keeps its previous value. Likewise, LibraryName keeps
    // its value when no library is selected.
    if (std::optional<SymbolCell> cell = SymbolGrid->Selection()) SymbolNumber = SymbolNumberOf(*cell);
    if (const TLibrary* library = SelectedLibrary()) LibraryName = library->Pref;
    accept();
}

}  // namespace quellix

/*
 * A one-use modal dialog wrapped around a TSymbolChooser. It exposes the chooser's widgets under
 * its own member names, so callers can set the colours and fill size on them directly. The caller
 * sets LibraryName and SymbolNumber before showing it. On the first show these, together with the
 * controls' current values, are pushed into the chooser. OK checks the numbers and writes back
 * only the library and the symbol number; the caller reads the colours and fill size from the
 * controls.
 */
#include "controls/symbols/forms/SymbolForm.h"

#include "controls/forms/FloatEdit.h"
#include "controls/symbols/forms/SymbolChooser.h"
#include "controls/symbols/forms/SymbolColorShape.h"
#include "controls/symbols/forms/SymbolGrid.h"
#include "platform/forms/Interaction.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace quellix {

namespace {
constexpr int kHelpTopic = 207;
}  // namespace

TSymbolForm::TSymbolForm(std::vector<TLibrary> libraries, std::filesystem::path bitmapDir,
                         std::filesystem::path helpFile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      HelpFile(std::move(helpFile)) {
    setObjectName("SymbolForm");
    setWindowTitle("Change Symbol");

    // No custom colours are passed, so the colour picker opens without them.
    Chooser = new TSymbolChooser(std::move(libraries), std::move(bitmapDir), nullptr, this);
    LibraryCombo = Chooser->LibraryCombo;
    SymbolGrid = Chooser->SymbolGrid;
    StatusBar = Chooser->StatusBar;
    ForegroundColorRect = Chooser->ForegroundColorRect;
    BackgroundColorRect = Chooser->BackgroundColorRect;
    ForegroundColor = Chooser->ForegroundColor;
    BackgroundColor = Chooser->BackgroundColor;
    FillSizeEdit = Chooser->FillSizeEdit;

    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    HelpBtn = new QPushButton("Help", this);
    HelpBtn->setObjectName("HelpBtn");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Chooser);
    layout->addLayout(buttons);
    // The dialog is held at its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Releasing the mouse over a cell shows that symbol's description in the status bar.
    connect(SymbolGrid, &TSymbolGrid::CellMouseUp, Chooser, &TSymbolChooser::ShowDescription);
    connect(OKBtn, &QPushButton::clicked, this, &TSymbolForm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { UiInteraction().Help(HelpFile, kHelpTopic); });
}

void TSymbolForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs only on the first show, so showing the dialog again does not overwrite the user's
    // changes with the caller's values.
    if (!Activated) FormActivate();
}

void TSymbolForm::FormActivate() {
    Activated = true;
    // The colours and fill size are passed back as the controls already hold them, so only the
    // library and the cell change here.
    Chooser->ShowSymbol({LibraryName, SymbolNumber, ForegroundColorRect->BrushColor(),
                         BackgroundColorRect->BrushColor(), FillSizeEdit->Value()});
}

void TSymbolForm::OKBtnClick() {
    // A fill size typed as something that is not a number is said, and the dialog stays open.
    if (!TNumericEdit::CheckNumbers(*this)) return;
    // The zero colours and fill size in before have no effect: ReadSymbol overwrites them from the
    // controls, and only the code and library are used.
    const SymbolChoice chosen = Chooser->ReadSymbol({LibraryName, SymbolNumber, 0, 0, 0.0});
    SymbolNumber = chosen.SymbolCode;
    LibraryName = chosen.Library;
    accept();
}

}  // namespace quellix

/*
 * Shared behaviour of the liner editors. The constructor makes an empty page control; a subclass
 * builds its pages and then calls LayOutPages, which adds them above an OK, Cancel and Help row
 * whose OK runs the subclass's OKBtnClick. TakeBuild decides what happens after a build: it either
 * shows the build's message or replaces the record copies and units. ChangeSymbol writes the
 * picker's choice through the reference fields of LinerSymbolFields straight into a record copy,
 * then has the subclass redraw the pictures.
 */
#include "liner/forms/LandfillEditorBase.h"

#include "controls/forms/FloatEdit.h"
#include "controls/symbols/forms/SymbolColorShape.h"
#include "controls/symbols/forms/SymbolForm.h"
#include "liner/forms/LinerSymbols.h"
#include "platform/forms/Interaction.h"
#include "platform/forms/TabPages.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quellix {

TLandfillEditor::TLandfillEditor(QWidget* owner, const QString& objectName, const QString& caption,
                                 LinerEditorContext context, int helpTopic)
    : TInputDialog(owner, objectName, caption, context.HelpFile, helpTopic), Context(std::move(context)) {
    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    MakeTabsReachable(*PageControl);
}

void TLandfillEditor::LayOutPages(const std::vector<std::pair<QWidget*, QString>>& pages) {
    // Pages are added in the order given, which becomes the tab order.
    for (const auto& [page, caption] : pages) PageControl->addTab(page, caption);
    const Buttons buttons =
        NewButtons({"OKBtn", "OK", "CancelBtn", "Cancel", "HelpBtn", "Help"}, [this] { OKBtnClick(); });
    OKBtn = buttons.Ok;
    CancelBtn = buttons.Cancel;
    HelpBtn = buttons.Help;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(ButtonRow(buttons));
}

bool TLandfillEditor::TakeBuild(const LinerBuild& build) {
    // On a message nothing is copied, so Records and ModelUnits keep the values they held before
    // the build.
    if (build.Message) {
        UiInteraction().Message(QString::fromStdString(build.Message->Caption),
                                QString::fromStdString(build.Message->Text), MessageIcon::Error,
                                MessageButtons::Ok);
        return false;
    }
    Records = build.Copies;
    ModelUnits = build.Units;
    return true;
}

void TLandfillEditor::UnitsGroupClick(int item) {
    // Any item but 1, no selection (-1) included, gives metres; the concentration unit is carried
    // over from the current units.
    ModelUnits = MakeLinerUnits(item == 1 ? "ft" : "m", "a", ModelUnits.uConc);
}

void TLandfillEditor::ChangeSymbol(const LinerSymbolFields& symbol) {
    TSymbolForm picker(Context.Libraries, Context.Preferences.BitmapDir, Context.HelpFile, this);
    picker.ForegroundColorRect->SetBrushColor(symbol.Foreground);
    picker.BackgroundColorRect->SetBrushColor(symbol.Background);
    picker.FillSizeEdit->WriteValue(symbol.FillSize);
    picker.SymbolNumber = symbol.Code;
    picker.LibraryName = symbol.Library;
    // On Cancel the record copy is not touched and nothing is redrawn.
    if (UiInteraction().Exec(picker) != QDialog::Accepted) return;
    // The fields are references, so these assignments land in the record copy the caller named,
    // even though the parameter is const.
    symbol.Foreground = picker.ForegroundColorRect->BrushColor();
    symbol.Background = picker.BackgroundColorRect->BrushColor();
    symbol.FillSize = picker.FillSizeEdit->Value();
    symbol.Code = picker.SymbolNumber;
    symbol.Library = picker.LibraryName;
    DrawLayerSymbols();
}

bool TLandfillEditor::DrawSymbol(QLabel& picture, const LinerSymbolFields& symbol) const {
    return DrawLinerSymbol(picture, Context.Preferences.BitmapDir, symbol.Library, symbol.Code,
                           symbol.Foreground, symbol.Background);
}

}  // namespace quellix

/*
 * Lets the user pick an exchange format for exporting or importing a table, then hands over to the
 * file picker and, for export, the writer. The dialog keeps its own ordered list of formats, and
 * each radio button's index is a position in that list, so the two must stay in the same order.
 * ExportTable and ChooseImportFile each run the dialog modally, read its format, then ask for a
 * path filtered on that format. Cancelling at either step ends the flow with no result.
 */
#include "results/forms/ExchangeFileForm.h"

#include "controls/forms/RadioGroup.h"
#include "platform/forms/Interaction.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quellix {

namespace {

// Gives the text shown both as a radio button's label and as the format's entry in the picker's
// filter.
QString FormatName(ExchangeFormat format) {
    switch (format) {
        case ExchangeFormat::Xlsx:
            return "Excel workbook (*.xlsx)";
        case ExchangeFormat::Csv:
            return "Comma-separated text (*.csv)";
        case ExchangeFormat::Tsv:
            return "Tab-separated text (*.txt)";
        case ExchangeFormat::Xls:
            return "Excel 97-2003 workbook (*.xls)";
        case ExchangeFormat::Paradox:
            return "Paradox table (*.db)";
        case ExchangeFormat::Dbase:
            return "dBase table (*.dbf)";
        case ExchangeFormat::Html:
            return "HTML table (*.html *.htm)";
        case ExchangeFormat::Word:
            return "Word document (*.docx)";
        case ExchangeFormat::Sylk:
            return "SYLK (*.slk)";
        case ExchangeFormat::Dif:
            return "DIF (*.dif)";
        case ExchangeFormat::Wks:
            return "Lotus WKS (*.wks *.wk1)";
        case ExchangeFormat::Quattro:
            return "Quattro (*.wq1)";
        case ExchangeFormat::Sql:
            return "SQL script (*.sql)";
        case ExchangeFormat::Xml:
            return "XML (*.xml)";
        case ExchangeFormat::Access:
            return "Access database (*.mdb *.accdb)";
        case ExchangeFormat::Clipboard:
            return "Clipboard";
        case ExchangeFormat::Rtf:
            return "Rich text (*.rtf)";
        case ExchangeFormat::Spss:
            return "SPSS data (*.sav)";
        case ExchangeFormat::Pdf:
            return "PDF (*.pdf)";
        case ExchangeFormat::Ldif:
            return "LDIF (*.ldif)";
    }
    return {};
}

// The picker's filter: the format's own files first, then every file.
QString FileFilter(ExchangeFormat format) {
    return FormatName(format) + ";;All Files (*)";
}

}  // namespace

TExchangeFileForm::TExchangeFileForm(bool exporting, const QString& layout, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(exporting ? "ExportOutputForm" : "ImportDataForm");
    setWindowTitle(exporting ? "Export Output" : "Import Data");
    // The order here is the order of the radio buttons: the export list puts Xlsx at index 0, the
    // import list puts Paradox there.
    if (exporting)
        Formats = {ExchangeFormat::Xlsx, ExchangeFormat::Csv, ExchangeFormat::Tsv};
    else
        Formats = {ExchangeFormat::Paradox, ExchangeFormat::Dbase, ExchangeFormat::Csv,     ExchangeFormat::Tsv,
                   ExchangeFormat::Html,    ExchangeFormat::Xls,   ExchangeFormat::Xlsx,    ExchangeFormat::Wks,
                   ExchangeFormat::Quattro, ExchangeFormat::Xml,   ExchangeFormat::Access};

    LayoutLabel = new QLabel((exporting ? "Export: " : "Import: ") + layout, this);
    LayoutLabel->setObjectName("LayoutLabel");
    QStringList names;
    // Labels are built from Formats in order, so button index i stands for Formats[i].
    for (ExchangeFormat format : Formats) names << FormatName(format);
    FormatGroup = new TRadioGroup("Format", names, 1, this);
    FormatGroup->setObjectName("FormatGroup");
    // Selects the first button; an import then moves the selection to Xls, which is index 5 in the
    // import list.
    FormatGroup->SetItemIndex(0);
    if (!exporting) SetFormat(ExchangeFormat::Xls);
    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setAutoDefault(false);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layoutBox = new QVBoxLayout(this);
    layoutBox->addWidget(LayoutLabel);
    layoutBox->addWidget(FormatGroup);
    layoutBox->addLayout(buttons);
}

ExchangeFormat TExchangeFileForm::Format() const {
    // An index out of range is clamped rather than rejected. With no button selected (-1) the
    // result is Formats[0], which is Xlsx on export and Paradox on import.
    const int index = std::clamp(FormatGroup->ItemIndex(), 0, static_cast<int>(Formats.size()) - 1);
    return Formats[static_cast<std::size_t>(index)];
}

void TExchangeFileForm::SetFormat(ExchangeFormat format) {
    const auto found = std::find(Formats.begin(), Formats.end(), format);
    // A format that is not in Formats sets index -1, which clears the selection.
    FormatGroup->SetItemIndex(found == Formats.end() ? -1 : static_cast<int>(found - Formats.begin()));
}

bool ExportTable(QWidget* owner, const ExchangeTable& table, const QString& layout,
                 const std::filesystem::path& folder) {
    TExchangeFileForm dialog(true, layout, owner);
    // If the dialog is cancelled, the function returns before any file picker opens.
    if (UiInteraction().Exec(dialog) != QDialog::Accepted) return false;
    const ExchangeFormat format = dialog.Format();
    std::optional<std::filesystem::path> chosen =
        UiInteraction().SaveFile("Export Output", folder, FileFilter(format));
    if (!chosen) return false;
    std::filesystem::path file = *chosen;
    // The format's extension is added only to a bare name: "data" gets it, but "data.txt" is kept
    // as typed even when CSV was chosen.
    if (!file.has_extension()) file += ExchangeExtension(format);
    try {
        // Only ExchangeFileError is caught and reported; any other exception leaves this function.
        WriteExchangeFile(file, table, format);
    } catch (const ExchangeFileError& error) {
        UiInteraction().Message("Export Output", QString::fromStdString(error.what()), MessageIcon::Error,
                                MessageButtons::Ok);
        return false;
    }
    return true;
}

std::optional<ImportFileChoice> ChooseImportFile(QWidget* owner, const QString& layout,
                                                 const std::filesystem::path& folder) {
    TExchangeFileForm dialog(false, layout, owner);
    if (UiInteraction().Exec(dialog) != QDialog::Accepted) return std::nullopt;
    const ExchangeFormat format = dialog.Format();
    // The returned format is the one picked in the dialog. It is not checked against the extension
    // of the chosen file, which "All Files" lets be anything.
    std::optional<std::filesystem::path> chosen = UiInteraction().OpenFile("Import Data", folder, FileFilter(format));
    if (!chosen) return std::nullopt;
    return ImportFileChoice{*chosen, format};
}

}  // namespace quellix

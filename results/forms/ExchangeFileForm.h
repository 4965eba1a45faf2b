#pragma once

#include "results/ExchangeFiles.h"

#include <QDialog>

#include <filesystem>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace quellix {

class TRadioGroup;

// The dialog that takes the place of the export and import wizards: "Export Output" offers XLSX (the
// first choice), CSV and tab-separated text; "Import Data" offers Paradox, dBase, CSV, tab-separated
// text, HTML, XLS (the one selected at first), XLSX, Lotus WKS, Quattro, XML and Access. After OK the
// caller asks for the file.
class TExchangeFileForm : public QDialog {
    Q_OBJECT

  public:
    // An export (true) or an import of the named layout ("Depth vs Concentration", "Time vs
    // Concentration").
    TExchangeFileForm(bool exporting, const QString& layout, QWidget* parent = nullptr);

    // The format selected.
    ExchangeFormat Format() const;
    // Selects a format; one that the dialog does not offer selects none.
    void SetFormat(ExchangeFormat format);

    QLabel* LayoutLabel = nullptr;
    TRadioGroup* FormatGroup = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

  private:
    std::vector<ExchangeFormat> Formats;
};

// The export of a table: the "Export Output" dialog, then the file (SaveFile, starting in folder; the
// format's extension is added to a name without one), then the file written. A failure to write is
// reported ("Export Output", stop icon) and nothing is left under the file's name. False when the user
// cancelled or the file could not be written.
bool ExportTable(QWidget* owner, const ExchangeTable& table, const QString& layout,
                 const std::filesystem::path& folder);

// An import file chosen by the user: its path and its format.
struct ImportFileChoice {
    std::filesystem::path File;
    ExchangeFormat Format = ExchangeFormat::Xlsx;
};

// The "Import Data" dialog, then the file (OpenFile, starting in folder); nullopt when the user cancels.
std::optional<ImportFileChoice> ChooseImportFile(QWidget* owner, const QString& layout,
                                                 const std::filesystem::path& folder);

}  // namespace quellix

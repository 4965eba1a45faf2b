#pragma once

#include "results/exchange/ExchangeTables.h"
#include "results/exchange/ExchangeTemplate.h"

#include <QDialog>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quellix {

class TRadioGroup;

// The dialog that takes the place of the export and import wizards. "Export Output" offers every
// format the program writes (Excel's XLSX selected first); "Import Data" the formats it reads (XLS
// selected first). Besides the format it holds the file (empty: asked for after OK), the title line
// and, for an export, the columns used; these choices are saved to and loaded from a template file by
// its buttons ("SMExport.SME" and "SMImport.SMI" are offered as names).
class TExchangeFileForm : public QDialog {
    Q_OBJECT

  public:
    // An export (true) or an import of the named layout ("Depth vs Concentration", "Time vs
    // Concentration"); the columns an export may use, all checked; the folder the pickers start in.
    TExchangeFileForm(bool exporting, const QString& layout, const std::vector<std::string>& columns = {},
                      const std::filesystem::path& folder = {}, QWidget* parent = nullptr);

    // The format selected.
    ExchangeFormat Format() const;
    // Selects a format; one that the dialog does not offer selects none.
    void SetFormat(ExchangeFormat format);
    // The formats offered, in the dialog's order.
    const std::vector<ExchangeFormat>& Offered() const { return Formats; }

    // The dialog's choices, and setting them (the columns of the template checked, the others
    // not; a template naming none of them leaves all checked). A format not offered here, or a
    // template of the other layout, is refused with a message and sets nothing: false.
    ExchangeTemplate Template() const;
    bool Apply(const ExchangeTemplate& choices);

    // The buttons' work: the picker, then the file written or read; a failure is reported.
    void SaveTemplate();
    void LoadTemplate();

    QLabel* LayoutLabel = nullptr;
    TRadioGroup* FormatGroup = nullptr;
    QLineEdit* FileE = nullptr;
    QPushButton* BrowseBtn = nullptr;
    QCheckBox* TitleLineCB = nullptr;
    // An import's: the step that matches the file's columns to the layout's is shown after the file,
    // also when the file names them all.
    QCheckBox* MatchColumnsCB = nullptr;
    QListWidget* ColumnsList = nullptr;
    QPushButton* SaveTemplateBtn = nullptr;
    QPushButton* LoadTemplateBtn = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

  private:
    void Browse();
    void FormatChanged();
    void Confirm();
    QString Caption() const;

    bool Exporting;
    QString Layout;
    std::filesystem::path Folder;
    std::vector<ExchangeFormat> Formats;
    ExchangeFormat Shown = ExchangeFormat::Xlsx;  // the format whose extension the file name has
    ColumnMatch Sources;  // an import's column matching, from the template loaded
    std::filesystem::path Picked;  // the export's file the picker chose (and asked to replace)
};

// The export of a table: the "Export Output" dialog (whose OK asks before a typed name replaces a file),
// then the file when the dialog names none (SaveFile, starting in folder; the format's extension is
// added to a name without one), then the file written, or the table put on the clipboard (tab-separated
// text and HTML). A failure to write is reported ("Export Output", stop icon) and nothing is left under
// the file's name. The file is written off the window's thread with a progress window
// (Interaction::RunWithProgress). False when the user cancelled (also while the file was written:
// nothing is then left under its name) or the file could not be written.
bool ExportTable(QWidget* owner, const ExchangeTable& table, const QString& layout,
                 const std::filesystem::path& folder);

// An import file chosen by the user: its path and its format.
struct ImportFileChoice {
    std::filesystem::path File;
    ExchangeFormat Format = ExchangeFormat::Xlsx;
    std::string Table;  // of an Access database: the table picked; empty, its only (first) table
    ColumnMatch Match;  // the file's column of each target; empty: the targets are found by their names
};

// The "Import Data" dialog, then the file when the dialog names none (OpenFile, starting in folder),
// then, for an Access database of more than one table, the table ("Select Table", a list), then, with
// targets (the layout's columns, DepthLayoutColumns or TimeLayoutColumns), the matching of the file's
// columns to them ("Match Columns", TMatchColumnsForm): shown when the file does not name every target,
// or when the dialog asked for it (a template with a matching checks it), preset from the template's
// matching and the names. nullopt when the user cancels. A file whose tables or names cannot be read
// is left to the import to report.
std::optional<ImportFileChoice> ChooseImportFile(QWidget* owner, const QString& layout,
                                                 const std::filesystem::path& folder,
                                                 const std::vector<std::string>& targets = {});

}  // namespace quellix

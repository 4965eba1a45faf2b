// The export and import dialog, and the walks through it: the export of a table (or its copy to the
// clipboard) and the choice of an import file, its table and its columns.
#include "results/exchange/forms/ExchangeFileForm.h"

#include "controls/forms/RadioGroup.h"
#include "platform/WorkProgress.h"
#include "platform/forms/Interaction.h"
#include "results/exchange/ExchangeExport.h"
#include "results/exchange/ImportRows.h"
#include "results/exchange/forms/MatchColumnsForm.h"
#include "results/exchange/forms/SelectOutputDataForm.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quellix {

namespace {

// The label of each format in the radio group and in the file pickers; the part in parentheses is
// the pickers' file pattern. The final return covers a value outside the enum's cases.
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
    // For example, Csv gives "Comma-separated text (*.csv);;All Files (*)".
    return FormatName(format) + ";;All Files (*)";
}

// The template pickers' filter and the extension a name without one gets.
QString TemplateFilter(bool exporting) {
    return exporting ? "Export Templates (*.sme);;All Files (*)"
                     : "Import Templates (*.smi);;All Files (*)";
}

// Adds the extension only when the name has none. "run.csv" stays "run.csv" even for an Xlsx
// export, while "run" gets the extension appended.
std::filesystem::path WithExtension(std::filesystem::path file, const std::string& extension) {
    if (!file.has_extension() && !extension.empty()) file += extension;
    return file;
}

// The file an export writes for the name the dialog holds: a name typed without a folder is in the
// folder the pickers start in, and a name without an extension takes the format's.
std::filesystem::path ExportPath(std::filesystem::path file, const std::filesystem::path& folder,
                                 ExchangeFormat format) {
    // With folder F, "out" becomes F/out and then takes the format's extension. An absolute name
    // keeps its own folder.
    if (file.is_relative()) file = folder / file;
    return WithExtension(file, ExchangeExtension(format));
}

// An error box with only OK; the caller goes on or returns after it.
void StopMessage(const QString& caption, const std::string& text) {
    UiInteraction().Message(caption, QString::fromStdString(text), MessageIcon::Error, MessageButtons::Ok);
}

// The template picker, then the choices written; a failure is reported.
void SaveTemplateFile(const std::filesystem::path& folder, bool exporting, const ExchangeTemplate& choices) {
    // The picker starts at the default template name inside the folder.
    const std::string name(exporting ? kExportTemplateName : kImportTemplateName);
    const std::optional<std::filesystem::path> chosen =
        UiInteraction().SaveFile("Save Template", folder / name, TemplateFilter(exporting));
    if (!chosen) return;
    // The uppercase extension is added only when the chosen name has none.
    const std::filesystem::path file = WithExtension(*chosen, exporting ? ".SME" : ".SMI");
    try {
        SaveExchangeTemplate(file, exporting, choices);
    } catch (const ExchangeFileError& error) {
        // The failure is reported and the dialog that asked for the save stays open.
        StopMessage("Save Template", error.what());
    }
}

}  // namespace

// The window flags give a title bar without a close button, so the dialog is left through OK or
// Cancel.
TExchangeFileForm::TExchangeFileForm(bool exporting, const QString& layout,
                                     const std::vector<std::string>& columns,
                                     const std::filesystem::path& folder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Exporting(exporting),
      Layout(layout),
      Folder(folder) {
    setObjectName(exporting ? "ExportOutputForm" : "ImportDataForm");
    setWindowTitle(Caption());
    // Access databases are read but cannot be written: no library of the platform writes them.
    if (exporting)
        Formats = {
            ExchangeFormat::Paradox, ExchangeFormat::Dbase, ExchangeFormat::Csv,
            ExchangeFormat::Tsv,     ExchangeFormat::Html,  ExchangeFormat::Xls,
            ExchangeFormat::Xlsx,    ExchangeFormat::Word,  ExchangeFormat::Sylk,
            ExchangeFormat::Dif,     ExchangeFormat::Wks,   ExchangeFormat::Quattro,
            ExchangeFormat::Sql,     ExchangeFormat::Xml,   ExchangeFormat::Clipboard,
            ExchangeFormat::Rtf,     ExchangeFormat::Spss,  ExchangeFormat::Pdf,
            ExchangeFormat::Ldif,
        };
    else
        Formats = {ExchangeFormat::Paradox, ExchangeFormat::Dbase, ExchangeFormat::Csv,     ExchangeFormat::Tsv,
                   ExchangeFormat::Html,    ExchangeFormat::Xls,   ExchangeFormat::Xlsx,    ExchangeFormat::Wks,
                   ExchangeFormat::Quattro, ExchangeFormat::Xml,   ExchangeFormat::Access};

    LayoutLabel = new QLabel((exporting ? "Export: " : "Import: ") + layout, this);
    LayoutLabel->setObjectName("LayoutLabel");
    QStringList names;
    // The names are added in the order of Formats, so button i of FormatGroup stands for
    // Formats[i]; Format and SetFormat rely on this.
    for (ExchangeFormat format : Formats) names << FormatName(format);
    FormatGroup = new TRadioGroup("Format", names, exporting ? 2 : 1, this);
    FormatGroup->setObjectName("FormatGroup");

    auto* fileLabel = new QLabel("File:", this);
    FileE = new QLineEdit(this);
    FileE->setObjectName("FileE");
    // An empty name means the file picker is shown after OK, by ExportTable or ChooseImportFile.
    FileE->setPlaceholderText("asked for after OK");
    fileLabel->setBuddy(FileE);
    BrowseBtn = new QPushButton("Browse...", this);
    BrowseBtn->setObjectName("BrowseBtn");
    BrowseBtn->setAutoDefault(false);

    TitleLineCB = new QCheckBox("Title line (the first line names the columns)", this);
    TitleLineCB->setObjectName("TitleLineCB");
    TitleLineCB->setChecked(true);
    // The import finds its columns by the names of the first line.
    TitleLineCB->setEnabled(exporting);
    MatchColumnsCB = new QCheckBox("Match the file's columns to the import's columns", this);
    MatchColumnsCB->setObjectName("MatchColumnsCB");
    // The matching choice is offered only for an import; ChooseImportFile reads it.
    MatchColumnsCB->setVisible(!exporting);

    ColumnsList = new QListWidget(this);
    ColumnsList->setObjectName("ColumnsList");
    // Every column starts checked; Template collects the checked ones.
    for (const std::string& column : columns) {
        auto* item = new QListWidgetItem(QString::fromStdString(column), ColumnsList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    ColumnsList->setMaximumHeight(120);
    auto* columnsLabel = new QLabel("Columns used:", this);
    // An import passes no columns, so the list and its label are hidden.
    columnsLabel->setVisible(!columns.empty());
    ColumnsList->setVisible(!columns.empty());

    SaveTemplateBtn = new QPushButton("Save Template...", this);
    SaveTemplateBtn->setObjectName("SaveTemplateBtn");
    SaveTemplateBtn->setAutoDefault(false);
    LoadTemplateBtn = new QPushButton("Load Template...", this);
    LoadTemplateBtn->setObjectName("LoadTemplateBtn");
    LoadTemplateBtn->setAutoDefault(false);
    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setAutoDefault(false);

    // The first choice: Excel for an export, the older binary workbook for an import.
    SetFormat(exporting ? ExchangeFormat::Xlsx : ExchangeFormat::Xls);
    // SetFormat leaves -1 when the first choice is not offered; the first format is checked
    // instead.
    if (FormatGroup->ItemIndex() < 0) FormatGroup->SetItemIndex(0);
    // Shown is the format whose extension the file name carries. FormatChanged compares against it
    // when renaming and sets it again on the next call.
    Shown = Format();
    FormatChanged();

    // idClicked comes only from the user's clicks, which is why SetFormat calls FormatChanged
    // itself.
    connect(FormatGroup->Items(), &QButtonGroup::idClicked, this, &TExchangeFileForm::FormatChanged);
    connect(BrowseBtn, &QPushButton::clicked, this, &TExchangeFileForm::Browse);
    connect(SaveTemplateBtn, &QPushButton::clicked, this, &TExchangeFileForm::SaveTemplate);
    connect(LoadTemplateBtn, &QPushButton::clicked, this, &TExchangeFileForm::LoadTemplate);
    connect(OKBtn, &QPushButton::clicked, this, &TExchangeFileForm::Confirm);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(FileE, 1);
    fileRow->addWidget(BrowseBtn);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SaveTemplateBtn);
    buttons->addWidget(LoadTemplateBtn);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layoutBox = new QVBoxLayout(this);
    layoutBox->addWidget(LayoutLabel);
    layoutBox->addWidget(FormatGroup);
    layoutBox->addLayout(fileRow);
    layoutBox->addWidget(TitleLineCB);
    layoutBox->addWidget(MatchColumnsCB);
    layoutBox->addWidget(columnsLabel);
    layoutBox->addWidget(ColumnsList);
    layoutBox->addLayout(buttons);
    setMinimumWidth(520);
}

QString TExchangeFileForm::Caption() const {
    return Exporting ? "Export Output" : "Import Data";
}

ExchangeFormat TExchangeFileForm::Format() const {
    // An index of -1, when no button is checked, is clamped to 0 and reads as the first format.
    const int index = std::clamp(FormatGroup->ItemIndex(), 0, static_cast<int>(Formats.size()) - 1);
    return Formats[static_cast<std::size_t>(index)];
}

void TExchangeFileForm::SetFormat(ExchangeFormat format) {
    const auto found = std::find(Formats.begin(), Formats.end(), format);
    // A format not offered unchecks every button (-1), which Format then reads as the first
    // format.
    FormatGroup->SetItemIndex(found == Formats.end() ? -1 : static_cast<int>(found - Formats.begin()));
    FormatChanged();
}

// The clipboard takes no file; a file name that carries the previous format's extension takes the new one's.
void TExchangeFileForm::FormatChanged() {
    // Returns while the file field does not exist yet.
    if (!FileE) return;
    const ExchangeFormat format = Format();
    const bool toFile = format != ExchangeFormat::Clipboard;
    FileE->setEnabled(toFile);
    BrowseBtn->setEnabled(toFile);
    // For example, with Shown Csv and the name "a.csv", choosing Xlsx replaces ".csv" with the
    // Xlsx extension. A name whose extension differs from the previous format's is left alone.
    const std::filesystem::path file = FileE->text().toStdString();
    const std::string previous = ExchangeExtension(Shown), next = ExchangeExtension(format);
    if (!file.empty() && !previous.empty() && !next.empty() && file.extension() == previous) {
        std::filesystem::path renamed = file;
        renamed.replace_extension(next);
        FileE->setText(QString::fromStdString(renamed.string()));
    }
    // The clipboard does not become Shown. Going from Csv to Clipboard and then to Xlsx therefore
    // still renames from the Csv extension.
    if (toFile) Shown = format;
}

void TExchangeFileForm::Browse() {
    const ExchangeFormat format = Format();
    const std::filesystem::path typed = FileE->text().toStdString();
    // The picker starts at the typed name, or at the folder when none is typed.
    const std::filesystem::path start = typed.empty() ? Folder : typed;
    const std::optional<std::filesystem::path> chosen =
        Exporting ? UiInteraction().SaveFile(Caption(), start, FileFilter(format))
                  : UiInteraction().OpenFile(Caption(), start, FileFilter(format));
    if (!chosen) return;
    // Only an export adds the extension; an import opens the file exactly as chosen.
    const std::filesystem::path file = Exporting ? WithExtension(*chosen, ExchangeExtension(format)) : *chosen;
    FileE->setText(QString::fromStdString(file.string()));
    // The picker asked whether to replace a file of that name.
    Picked = file;
    Shown = format;
}

void TExchangeFileForm::Confirm() {
    // An export with columns listed but none checked is refused, and the dialog stays open.
    if (Exporting && ColumnsList->count() > 0 && Template().Columns.empty()) {
        StopMessage(Caption(), "Choose at least one column to export.");
        return;
    }
    // A file of the name typed (or loaded with a template) is replaced only when the user says so, as
    // the picker asks; No leaves the dialog open to change the name.
    const std::filesystem::path typed = FileE->text().trimmed().toStdString();
    // The clipboard writes no file. An empty name is asked for after OK through the picker, which
    // asks about replacing on its own.
    if (Exporting && Format() != ExchangeFormat::Clipboard && !typed.empty()) {
        const std::filesystem::path file = ExportPath(typed, Folder, Format());
        std::error_code error;
        // The error_code form of exists throws nothing; a check that fails counts as no file. A
        // name just taken from the picker is not asked about twice.
        if (file != Picked && std::filesystem::exists(file, error) &&
            UiInteraction().Message(Caption(),
                                    "The file \"" + QString::fromStdString(file.string()) +
                                        "\" already exists.\nDo you want to replace it?",
                                    MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes)
            return;
    }
    accept();
}

// A snapshot of the dialog's choices, with the file name trimmed. Column names are taken in list
// order and only when checked; Sources are carried only by an import.
ExchangeTemplate TExchangeFileForm::Template() const {
    ExchangeTemplate choices;
    choices.Format = Format();
    choices.File = FileE->text().trimmed().toStdString();
    choices.Layout = Layout.toStdString();
    choices.TitleLine = TitleLineCB->isChecked();
    for (int i = 0; i < ColumnsList->count(); ++i)
        if (ColumnsList->item(i)->checkState() == Qt::Checked)
            choices.Columns.push_back(ColumnsList->item(i)->text().toStdString());
    if (!Exporting) choices.Sources = Sources;
    return choices;
}

// Returns false, changing nothing, when the template's layout or format does not fit this dialog.
bool TExchangeFileForm::Apply(const ExchangeTemplate& choices) {
    // A template of the other layout names other columns: none of it is taken, rather than its
    // format without its columns.
    if (!choices.Layout.empty() && choices.Layout != Layout.toStdString()) {
        StopMessage(Caption(), "The template is of the layout " + choices.Layout + ", not of " +
                                   Layout.toStdString() + ": nothing of it is applied. Load a template saved in the " +
                                   Layout.toStdString() + (Exporting ? " export." : " import."));
        return false;
    }
    // For example, an export template naming Access is refused, since Access is not among the
    // export's formats.
    if (std::find(Formats.begin(), Formats.end(), choices.Format) == Formats.end()) {
        StopMessage(Caption(), "The format " + FormatName(choices.Format).toStdString() + " cannot be " +
                                   (Exporting ? "written" : "read") + " here.");
        return false;
    }
    // The field is cleared before SetFormat so that FormatChanged renames nothing. Shown is then
    // set to the template's format, matching the file name put in next.
    FileE->clear();
    SetFormat(choices.Format);
    Shown = choices.Format;
    FileE->setText(QString::fromStdString(choices.File.string()));
    // The title line is taken only for an export, since an import's box is fixed as checked.
    if (Exporting) TitleLineCB->setChecked(choices.TitleLine);
    if (!Exporting) {
        Sources = choices.Sources;
        // A template that carries a matching turns the matching choice on; one without a matching
        // turns it off.
        MatchColumnsCB->setChecked(!Sources.empty());
    }
    // When none of the template's columns is in the list, every column is checked; otherwise
    // exactly the named ones are. With list A, B, C, template B leaves only B checked, and
    // template X leaves all three.
    bool anyNamed = false;
    for (int i = 0; i < ColumnsList->count(); ++i)
        anyNamed = anyNamed || std::find(choices.Columns.begin(), choices.Columns.end(),
                                         ColumnsList->item(i)->text().toStdString()) != choices.Columns.end();
    for (int i = 0; i < ColumnsList->count(); ++i) {
        QListWidgetItem* item = ColumnsList->item(i);
        const bool named = std::find(choices.Columns.begin(), choices.Columns.end(), item->text().toStdString()) !=
                           choices.Columns.end();
        item->setCheckState(!anyNamed || named ? Qt::Checked : Qt::Unchecked);
    }
    return true;
}

void TExchangeFileForm::SaveTemplate() {
    SaveTemplateFile(Folder, Exporting, Template());
}

void TExchangeFileForm::LoadTemplate() {
    const std::string name(Exporting ? kExportTemplateName : kImportTemplateName);
    const std::optional<std::filesystem::path> chosen =
        UiInteraction().OpenFile("Load Template", Folder / name, TemplateFilter(Exporting));
    if (!chosen) return;
    try {
        // Apply's false result needs no handling, since Apply has already shown its own message.
        Apply(LoadExchangeTemplate(*chosen, Exporting));
    } catch (const ExchangeFileError& error) {
        StopMessage("Load Template", error.what());
    }
}

// Returns true once the table is written or copied, and false on Cancel or on a failure, which is
// reported here.
bool ExportTable(QWidget* owner, const ExchangeTable& table, const QString& layout,
                 const std::filesystem::path& folder) {
    TExchangeFileForm dialog(true, layout, table.Columns, folder, owner);
    if (UiInteraction().Exec(dialog) != QDialog::Accepted) return false;
    const ExchangeTemplate choices = dialog.Template();
    // The table is copied only when columns are left out, and for a file on the worker's thread.
    const bool allColumns = choices.Columns.size() == table.Columns.size();
    const ExportOptions options{choices.TitleLine};
    if (choices.Format == ExchangeFormat::Clipboard) {
        const ExchangeTable used = allColumns ? table : SelectedColumns(table, choices.Columns);
        // The clipboard is given both tab-separated text and an HTML table, so the program pasted
        // into can take either.
        auto* data = new QMimeData;
        data->setText(QString::fromStdString(ExchangeDelimitedText(used, '\t', options)));
        data->setHtml(QString::fromStdString(ExchangeHtml(used, layout.toStdString(), options)));
        QGuiApplication::clipboard()->setMimeData(data);
        return true;
    }
    std::filesystem::path file = choices.File;
    // With no name typed the picker is shown now, starting in the folder.
    if (file.empty()) {
        std::optional<std::filesystem::path> chosen =
            UiInteraction().SaveFile("Export Output", folder, FileFilter(choices.Format));
        if (!chosen) return false;
        file = *chosen;
    }
    // A picked name also passes through ExportPath, so it gets the format's extension when it has
    // none.
    file = ExportPath(file, folder, choices.Format);
    try {
        // A Cancel leaves no file under the name.
        return UiInteraction().RunWithProgress("Export Output", [&](WorkProgress& progress) {
            if (allColumns)
                WriteExchangeFile(file, table, choices.Format, options, &progress);
            else
                WriteExchangeFile(file, SelectedColumns(table, choices.Columns), choices.Format, options,
                                  &progress);
        });
    } catch (const ExchangeFileError& error) {
        StopMessage("Export Output", error.what());
        return false;
    }
}

namespace {

// The table of a database file to import: its only one without a question, else the one the user picks
// from the list; nullopt when the user cancels.
std::optional<std::string> ChooseImportTable(QWidget* owner, const ImportFileChoice& choice) {
    // Formats other than Access get an empty table name without reading the file.
    if (choice.Format != ExchangeFormat::Access) return std::string();
    std::vector<std::string> names;
    try {
        // The decoder reads the catalog off the window's thread, as it reads the table later.
        const bool listed = UiInteraction().RunWithProgress("Import Data", [&](WorkProgress& progress) {
            names = ImportTableNames(choice.File, choice.Format, &progress);
        });
        // A cancelled listing ends the whole import choice.
        if (!listed) return std::nullopt;
    } catch (const ExchangeFileError&) {
        return std::string();  // the import reads the file again and says what is wrong with it
    }
    // With no table or just one, the empty name leaves the choice to the import.
    if (names.size() < 2) return std::string();
    QStringList entries;
    for (const std::string& name : names) entries << QString::fromStdString(name);
    TSelectOutputDataForm list(owner, "Select Table", entries, {});
    list.setObjectName("SelectTableForm");
    list.Label1->setText("The database holds several tables. Select the table to import:");
    list.HelpBtn->hide();
    // Cancel, or OK with nothing selected (Chosen below 0), ends the import choice.
    if (UiInteraction().Exec(list) != QDialog::Accepted || list.Chosen() < 0) return std::nullopt;
    return names[static_cast<std::size_t>(list.Chosen())];
}

// The matching of the file's columns to the targets; nullopt when the user cancels.
std::optional<ColumnMatch> MatchImportColumns(QWidget* owner, const ImportFileChoice& choice,
                                              const ExchangeTemplate& choices, bool ask,
                                              const std::vector<std::string>& targets,
                                              const std::filesystem::path& folder) {
    std::vector<FileColumn> columns;
    try {
        const bool read = UiInteraction().RunWithProgress("Import Data", [&](WorkProgress& progress) {
            columns = ReadImportColumns(choice.File, choice.Format, &progress, choice.Table);
        });
        // A cancelled read ends the import choice, while a file that cannot be read passes on to
        // the import.
        if (!read) return std::nullopt;
    } catch (const ExchangeFileError&) {
        return ColumnMatch{};  // the import reads the file again and says what is wrong with it
    }
    // The preset starts from the template's matching and the column names.
    const ColumnMatch preset = PresetMatch(targets, columns, choices.Sources, choice.Format);
    // With the matching box off and every target preset, no dialog is shown. When some target is
    // left unmatched, the dialog is shown even with the box off.
    if (!ask && preset.size() == targets.size()) {
        // The names alone decide, as the import does without a matching; a template's matching is kept.
        return choices.Sources.empty() ? ColumnMatch{} : preset;
    }
    TMatchColumnsForm form(
        targets, columns, preset,
        [&](const ColumnMatch& match) {
            ExchangeTemplate saved = choices;
            saved.Sources = match;
            SaveTemplateFile(folder, false, saved);
        },
        owner);
    if (UiInteraction().Exec(form) != QDialog::Accepted) return std::nullopt;
    return form.Match();
}

}  // namespace

// Runs the import dialog, then the file picker when no name was typed, then the table choice, then
// the column matching. Each step may end the whole choice with nullopt when the user cancels.
std::optional<ImportFileChoice> ChooseImportFile(QWidget* owner, const QString& layout,
                                                 const std::filesystem::path& folder,
                                                 const std::vector<std::string>& targets) {
    TExchangeFileForm dialog(false, layout, {}, folder, owner);
    if (UiInteraction().Exec(dialog) != QDialog::Accepted) return std::nullopt;
    const ExchangeTemplate choices = dialog.Template();
    // Table and Match start empty and are filled by the steps below.
    ImportFileChoice choice{choices.File, choices.Format, {}, {}};
    if (!choices.File.empty()) {
        // A relative name is taken inside the folder; unlike an export, no extension is added.
        if (choices.File.is_relative()) choice.File = folder / choices.File;
    } else {
        std::optional<std::filesystem::path> chosen =
            UiInteraction().OpenFile("Import Data", folder, FileFilter(choices.Format));
        if (!chosen) return std::nullopt;
        choice.File = *chosen;
    }
    const std::optional<std::string> table = ChooseImportTable(owner, choice);
    if (!table) return std::nullopt;
    choice.Table = *table;
    // Without targets there is no matching step, and Match stays empty.
    if (!targets.empty()) {
        const std::optional<ColumnMatch> match =
            MatchImportColumns(owner, choice, choices, dialog.MatchColumnsCB->isChecked(), targets, folder);
        if (!match) return std::nullopt;
        choice.Match = *match;
    }
    return choice;
}

}  // namespace quellix

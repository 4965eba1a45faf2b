// The model window's output data set commands: the export of the results and the comparison data sets.
#include "modelwindow/forms/DataForm.h"

#include "model/storage/ModelNumbers.h"
#include "modelwindow/newmodel/forms/ModelChooserForms.h"
#include "platform/Database.h"
#include "platform/DefaultFolders.h"
#include "platform/NumberText.h"
#include "platform/WorkProgress.h"
#include "platform/forms/Interaction.h"
#include "results/exchange/ImportRows.h"
#include "results/exchange/OutputDataGrid.h"
#include "results/exchange/OutputExchange.h"
#include "results/exchange/OutputTimeCopy.h"
#include "results/exchange/forms/CreateOutputDataForm.h"
#include "results/exchange/forms/ExchangeFileForm.h"
#include "results/exchange/forms/SelectOutputDataForm.h"

#include <QAction>
#include <QLineEdit>

namespace quellix {

namespace {

// The same layout name goes to the export and to the import's file chooser, so a layout's exported
// file and its import share one name.
const QString kDepthLayout = "Depth vs Concentration";
const QString kTimeLayout = "Time vs Concentration";
const QString kDatasetNameCaption = "Dataset Name";
const QString kDatasetNamePrompt = "Enter the name of the dataset:";

// Every refusal in this file goes through here as an error with only an OK button, after which the
// command just returns.
void StopMessage(const QString& caption, const QString& text) {
    UiInteraction().Message(caption, text, MessageIcon::Error, MessageButtons::Ok);
}

// The folder the file pickers start in: the open project's.
std::filesystem::path ExchangeFolder(const Database& project) {
    // With no project open there is no project path to start from, so the user's documents folder
    // is used.
    return project.IsOpen() ? project.Path().parent_path() : DocumentsFolder();
}

// Runs the reading and copying of an import off the window's thread with a progress window: false when
// the user cancelled it, or after the message that says why the file holds no data set. A database
// error escapes as it would on the window's thread.
// A message about what a file holds ("Line 3 of the file is not a row of numbers.") is told under the
// file's name, so that the user knows which file it speaks of.
bool RunImport(const std::filesystem::path& file, const std::function<void(WorkProgress&)>& work) {
    try {
        return UiInteraction().RunWithProgress("Import Data", work);
    } catch (const ExchangeFileError& error) {
        std::string text = error.what();
        // The file's name is put in front only when the message does not already contain it, so a
        // name is never shown twice.
        if (text.find(file.string()) == std::string::npos)
            text = "The file \"" + file.string() + "\" cannot be imported.\n" + text;
        StopMessage("Import Data", QString::fromStdString(text));
        // Returning false after the message makes the caller drop the set it was reading, just as
        // a cancel does.
        return false;
    }
}

// The filling of an exchange table for an export, off the window's thread; false when cancelled.
bool RunExportFill(const std::function<void(WorkProgress&)>& work) {
    // The caller exports only when this returns true, so a cancelled fill writes no file.
    return UiInteraction().RunWithProgress("Export Output", work);
}

std::optional<std::string> AskDatasetName(const QString& defaultName) {
    std::optional<QString> name = UiInteraction().InputText(kDatasetNameCaption, kDatasetNamePrompt, defaultName);
    // A cancelled prompt gives no name, and the caller then drops the set it has already read.
    if (!name) return std::nullopt;
    return name->toStdString();
}

// A set added beyond those a save keeps is shown, and the user told that it is not saved.
void TellIfNotSaved(const std::vector<SOutput>& sets) {
    const std::string message = SetNotSavedMessage(sets);
    // An empty message means every set fits in a save, and nothing is shown.
    if (!message.empty())
        UiInteraction().Message(kComparisonSetsCaption, QString::fromStdString(message), MessageIcon::Warning,
                                MessageButtons::Ok);
}

QStringList SetNames(const std::vector<SOutput>& sets) {
    QStringList names;
    // Each set is listed by its uTime text, which the commands here fill with the name the user
    // gave; a list position is the index into the sets.
    for (const SOutput& set : sets) names << QString::fromStdString(set.uTime);
    return names;
}

}  // namespace

void TDataForm::ConnectOutputCommands() {
    // Several menu names lead to one command, so each command is reachable from every menu that
    // carries it.
    const std::vector<std::pair<const char*, void (TDataForm::*)()>> commands = {
        {"DepthvsConcentrationMenuItem1", &TDataForm::ExportMenuItemClick},
        {"DepthvsConcentrationMenuItem2", &TDataForm::ExportMenuItemClick},
        {"Export4", &TDataForm::ExportMenuItemClick},
        {"TimevsConcentrationMenuItem1", &TDataForm::TimevsConcentrationMenuItem1Click},
        {"TimevsConcentrationMenuItem2", &TDataForm::TimevsConcentrationMenuItem1Click},
        {"DepthvsConcentration1", &TDataForm::Import1Click},
        {"DepthvsConcentration2", &TDataForm::Import1Click},
        {"TimevsConcentration1", &TDataForm::TimevsConcentration1Click},
        {"TimevsConventration1", &TDataForm::TimevsConcentration1Click},
        {"Create1", &TDataForm::Create1Click},
        {"Create2", &TDataForm::Create1Click},
        {"Edit1", &TDataForm::Edit1Click},
        {"Edit2", &TDataForm::Edit1Click},
        {"Delete1", &TDataForm::Delete1Click},
        {"Delete2", &TDataForm::Delete1Click},
        {"ImportfromModel1", &TDataForm::ImportfromModel1Click},
        {"ImportfromModel2", &TDataForm::ImportfromModel1Click},
    };
    for (const auto& [name, command] : commands) {
        // Every action with a matching object name is connected, and a name that matches none
        // connects nothing.
        for (QAction* item : findChildren<QAction*>(name)) connect(item, &QAction::triggered, this, command);
    }
}

void TDataForm::ImportedSetsChanged() {
    // Any change to the imported sets marks the model's data unsaved and redraws the output view,
    // so a comparison set shows at once.
    Model.DataSaved = false;
    ShowView(Model.OutputView);
}

bool TDataForm::HasResultsToExport() {
    // A result grid with no times or no depths has nothing to write, so both counts must be at
    // least one.
    if (Model.OutputData.nTimes >= 1 && Model.OutputData.nDepths >= 1) return true;
    StopMessage("No Output Results", "There are no output results to export.");
    return false;
}

void TDataForm::ExportMenuItemClick() {
    if (!HasResultsToExport()) return;
    Database& db = Owner.ProjectDatabase();
    ExchangeTable table;
    const bool filled = RunExportFill([&](WorkProgress& progress) {
        FillDepthExchange(db, Model.OutputData, &progress);
        // The table is filled and read back in one background run so one progress window covers
        // both; table is used only when the run finished.
        table = ReadExchange(db, kDepthExchangeTable, &progress);
    });
    if (!filled) return;
    ExportTable(this, table, kDepthLayout, ExchangeFolder(db));
}

void TDataForm::TimevsConcentrationMenuItem1Click() {
    if (!HasResultsToExport()) return;
    // The time layout's table is built for the depth count, so counts above kMaxExchangeDepths are
    // refused before any table is made.
    if (Model.OutputData.nDepths > kMaxExchangeDepths) {
        StopMessage("Export Output", "There are too many output depths to export in this layout.");
        return;
    }
    Database& db = Owner.ProjectDatabase();
    // The table exists only inside this scope, whichever way the command ends.
    const TimeExchangeScope scope(db, TimeExportTableSql(Model.OutputData.nDepths));
    ExchangeTable table;
    const bool filled = RunExportFill([&](WorkProgress& progress) {
        FillTimeExchange(db, Model.OutputData, &progress);
        table = ReadExchange(db, kTimeExchangeTable, &progress);
    });
    if (!filled) return;
    ExportTable(this, table, kTimeLayout, ExchangeFolder(db));
}

void TDataForm::Import1Click() {
    Database& db = Owner.ProjectDatabase();
    const std::optional<ImportFileChoice> choice =
        ChooseImportFile(this, kDepthLayout, ExchangeFolder(db), DepthLayoutColumns());
    // No choice means the chooser was closed; nothing has been read.
    if (!choice) return;
    // The set is read back before its name is asked, so that one progress window serves the import.
    SOutput set;
    const bool imported = RunImport(choice->File, [&](WorkProgress& progress) {
        std::optional<ExchangeRows> rows =
            ReadDepthImport(choice->File, choice->Format, &progress, choice->Table, choice->Match);
        AppendDepthExchange(db, *rows, &progress);
        rows.reset();  // the table holds them now
        // The set is read with an empty name, which is replaced by the name asked for below.
        set = ReadDepthExchangeSet(db, {}, &progress);
    });
    if (!imported) return;
    // The name is asked only after the import finished, so a failed or cancelled file never
    // prompts.
    const std::optional<std::string> name = AskDatasetName({});
    if (!name) return;
    set.uTime = *name;
    Model.ImportedOutputList.push_back(std::move(set));
    ImportedSetsChanged();
    TellIfNotSaved(Model.ImportedOutputList);
}

void TDataForm::TimevsConcentration1Click() {
    const std::optional<QString> typed = UiInteraction().InputText("Number of Depths", "Enter the number of depths:", {});
    if (!typed) return;
    // A count that cannot be taken from the text stops the command before the exchange table is
    // created.
    const std::optional<int> depths = DepthCountFromText(typed->toStdString());
    if (!depths) {
        StopMessage("Number of Depths", "The number of depths must be a whole number greater than zero.");
        return;
    }
    Database& db = Owner.ProjectDatabase();
    // The table is shaped by the typed depth count, and the chooser, the read and the read-back
    // all use that same count while it exists.
    const TimeExchangeScope table(db, TimeImportTableSql(*depths));
    const std::optional<ImportFileChoice> choice =
        ChooseImportFile(this, kTimeLayout, ExchangeFolder(db), TimeLayoutColumns(*depths));
    if (!choice) return;
    SOutput set;
    const bool imported = RunImport(choice->File, [&](WorkProgress& progress) {
        std::optional<ExchangeRows> rows =
            ReadTimeImport(choice->File, choice->Format, *depths, &progress, choice->Table, choice->Match);
        AppendTimeExchange(db, *depths, *rows, &progress);
        rows.reset();  // the table holds them now
        set = ReadTimeExchangeSet(db, *depths, {}, &progress);
    });
    if (!imported) return;
    const std::optional<std::string> name = AskDatasetName({});
    if (!name) return;
    set.uTime = *name;
    Model.ImportedOutputList.push_back(std::move(set));
    ImportedSetsChanged();
    TellIfNotSaved(Model.ImportedOutputList);
}

void TDataForm::Create1Click() {
    TCreateOutputDataForm dialog(this, "Create Output Data", Owner.HelpFile());
    // Nothing is added unless the dialog is accepted.
    if (UiInteraction().Exec(dialog) != QDialog::Accepted) return;
    // The new set is appended first and then filled in place from the grid rows and the name
    // typed.
    SOutput& set = Model.ImportedOutputList.emplace_back();
    ReadGridIntoSet(dialog.Rows(), dialog.Name->text().toStdString(), set);
    ImportedSetsChanged();
    TellIfNotSaved(Model.ImportedOutputList);
}

void TDataForm::Edit1Click() {
    if (Model.ImportedOutputList.empty()) {
        StopMessage("No Imported Output Data", "There is no imported output data to delete.");
        return;
    }
    TSelectOutputDataForm list(this, "Select Imported Output Data", SetNames(Model.ImportedOutputList), Owner.HelpFile());
    if (UiInteraction().Exec(list) != QDialog::Accepted) return;
    const int chosen = list.Chosen();
    // A negative choice means nothing was picked, and the sets stay as they were.
    if (chosen < 0) return;
    TCreateOutputDataForm dialog(this, "Edit Imported Output Data", Owner.HelpFile());
    // The dialog is filled from the chosen set; the set itself changes only after the dialog is
    // accepted, so cancelling leaves it whole.
    const SOutput& shown = Model.ImportedOutputList[static_cast<std::size_t>(chosen)];
    dialog.Name->setText(QString::fromStdString(shown.uTime));
    dialog.SetRows(GridRowsOfSet(shown));
    if (UiInteraction().Exec(dialog) != QDialog::Accepted) return;
    ReadGridIntoSet(dialog.Rows(), dialog.Name->text().toStdString(),
                    Model.ImportedOutputList[static_cast<std::size_t>(chosen)]);
    // The number of sets is unchanged here, so no unsaved-set warning is shown.
    ImportedSetsChanged();
}

void TDataForm::Delete1Click() {
    std::vector<SOutput>& sets = Model.ImportedOutputList;
    if (sets.empty()) {
        StopMessage("No Imported Output Data", "There is no imported output data to delete.");
        return;
    }
    TSelectOutputDataForm list(this, "Delete Imported Output Data", SetNames(sets), Owner.HelpFile());
    if (UiInteraction().Exec(list) != QDialog::Accepted) return;
    // The last set takes the place of the one deleted.
    if (const int chosen = list.Chosen(); chosen >= 0) {
        const auto index = static_cast<std::size_t>(chosen);
        // With sets A, B, C and B chosen, C moves to position 1 and the list becomes A, C;
        // choosing C just removes it from the end.
        if (index + 1 < sets.size()) sets[index] = std::move(sets.back());
        sets.pop_back();
    }
    // The view is refreshed even when nothing was chosen.
    ImportedSetsChanged();
}

void TDataForm::ImportfromModel1Click() {
    Database& db = Owner.ProjectDatabase();
    TOpenModelForm chooser(db, Owner.HelpFile(), this);
    chooser.setWindowTitle("Select Model");
    // Cancelling, or accepting without a selected model, ends the command.
    if (UiInteraction().Exec(chooser) != QDialog::Accepted || !chooser.SelectedModelID) return;
    // The number is checked before it is cast to int below.
    if (!IsValidModelNumber(*chooser.SelectedModelID)) {
        StopMessage("Error", QString::fromStdString(ModelNumberError(*chooser.SelectedModelID)));
        return;
    }
    const int model = static_cast<int>(*chooser.SelectedModelID);
    const StoredResultTimes stored = ReadStoredResultTimes(db, model);
    if (stored.Times.empty()) {
        StopMessage("No Output Results", "The selected model has no results.");
        return;
    }
    QStringList entries;
    for (const StoredTime& time : stored.Times)
        entries << QString::fromStdString(FormatNumber(time.Time) + " " + stored.ListUnit);
    TSelectOutputDataForm list(this, "Select Output Data Set", entries, Owner.HelpFile());
    if (UiInteraction().Exec(list) != QDialog::Accepted) return;
    if (const int chosen = list.Chosen(); chosen >= 0) {
        // Entries were built in the order of stored.Times, so one position indexes both.
        const std::optional<std::string> name = AskDatasetName(entries[chosen]);
        if (!name) return;
        const StoredTime& time = stored.Times[static_cast<std::size_t>(chosen)];
        // The copy gets the chosen time's depths, read for that one time number only, together
        // with the open model's depth, time and concentration units.
        Model.ImportedOutputList.push_back(CopiedOutputTime(stored, time,
                                                            ReadStoredResultDepths(db, model, time.TimeNumber),
                                                            Model.uDepth, Model.uTime, Model.uConc, *name));
        ImportedSetsChanged();
        TellIfNotSaved(Model.ImportedOutputList);
        // Returning here keeps the view from being refreshed a second time.
        return;
    }
    // Accepting the list with nothing chosen still refreshes the view and marks the data unsaved.
    ImportedSetsChanged();
}

}  // namespace quellix

// The main window's automatic backups: the two timers, File > Backup Database and File > Restore Backup.
#include "app/AutoBackup.h"
#include "app/ProjectService.h"
#include "app/forms/MainForm.h"
#include "app/forms/library/MainLibrariesForm.h"
#include "app/forms/ProjectForm.h"
#include "app/forms/SelectBackupDatabaseForm.h"
#include "platform/DefaultFolders.h"
#include "platform/SafeFiles.h"
#include "platform/forms/Interaction.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace quellix {

namespace fs = std::filesystem;

namespace {

// The timers' intervals before SetBackupTimers arms them, in ms.
constexpr int kProjectTimerStartMs = 600000;
constexpr int kMainTimerStartMs = 1800000;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Sets a flag for the lifetime of the object.
class Running {
  public:
    explicit Running(bool& flag) : Flag(flag) { Flag = true; }
    ~Running() { Flag = false; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

  private:
    bool& Flag;
};

// Off: the timer stops and keeps its interval. On: it runs at the interval of the list index (an index
// off the list keeps the interval); starting it, or changing its interval, starts its period anew.
void ArmBackupTimer(QTimer& timer, bool on, int index) {
    if (!on) {
        timer.stop();
        return;
    }
    const int interval = BackupIntervalMs(index).value_or(timer.interval());
    if (!timer.isActive() || timer.interval() != interval) timer.start(interval);
}

class MainBackupPrompts final : public BackupPrompts {
  public:
    explicit MainBackupPrompts(QWidget* parent) : Parent(parent) {}

    bool Confirm(const std::string& question) override {
        return UiInteraction().Message("Confirm", Q(question), MessageIcon::Question,
                                       MessageButtons::YesNo) == MessageAnswer::Yes;
    }
    std::optional<int> ChooseBackup(const SBackUp& backups) override {
        SBackUp shown = backups;
        for (SBackFile& file : shown.Files) file.DateTime = BackupDateTimeText(file.Stamp).toStdString();
        TSelectBackupDatabaseForm dialog(shown, Parent);
        if (UiInteraction().Exec(dialog) != QDialog::Accepted || dialog.SelectedRow == 0) return std::nullopt;
        return dialog.SelectedRow;
    }
    void Inform(const std::string& text) override {
        UiInteraction().Message("Information", Q(text), MessageIcon::Information, MessageButtons::Ok);
    }
    void Fail(const std::string& text) override {
        UiInteraction().Message("Error", Q(text), MessageIcon::Error, MessageButtons::Ok);
    }

  private:
    QWidget* Parent;
};

class CallbackConnection final : public RestoreConnection {
  public:
    CallbackConnection(std::function<bool()> close, std::function<void()> reopen)
        : CloseFile(std::move(close)), ReopenFile(std::move(reopen)) {}
    bool Close() override { return CloseFile(); }
    void Reopen() override { ReopenFile(); }

  private:
    std::function<bool()> CloseFile;
    std::function<void()> ReopenFile;
};

// After the master database has been put back: the library list is read again, for the dialogs and the
// Preferences' default library, and a library window whose library the restored file no longer holds
// says so and closes (saving it would write a library back that the restore took away).
void ReadLibrariesAgain(TMainForm& form) {
    form.LoadLibraryList();
    bool libraryWindowOpen = false;
    for (QMdiSubWindow* child : form.MdiArea()->subWindowList()) {
        if (child->property("Tag").toInt() != kLibraryWindowTag) continue;
        auto* window = qobject_cast<TMainLibrariesForm*>(child->widget());
        if (!window) continue;
        const std::string& id = window->Library.Pref;
        const bool kept = std::any_of(form.Libraries.begin(), form.Libraries.end(),
                                      [&id](const TLibrary& library) { return library.Pref == id; });
        if (kept) {
            libraryWindowOpen = true;
            continue;
        }
        UiInteraction().Message("Information",
                                Q("The symbol library " + window->Library.Name +
                                  " is not in the restored Main Database. Its window is closed."),
                                MessageIcon::Information, MessageButtons::Ok);
        delete child;
    }
    if (!libraryWindowOpen) {
        form.Menus.CloseLibraryMenuItem->setEnabled(false);
        form.Menus.SaveLibraryMenuItem->setEnabled(false);
    }
}

// Tells a failed backup: always when the user asked for it, else once until a backup succeeds again.
void TellBackupFailure(bool& told, bool asked, const std::string& database, const fs::path& folder,
                       std::string reason) {
    if (told && !asked) return;
    told = true;
    if (!reason.ends_with('.')) reason += '.';
    QString text = Q((asked ? "The backup of " : "The automatic backup of ") + database +
                     " could not be made in the folder " + folder.string() + ":\n" + reason);
    if (!asked) text += "\nThis is not shown again until a backup succeeds.";
    UiInteraction().Message("Error - Backup", text, MessageIcon::Error, MessageButtons::Ok);
}

bool IsFile(const Database& db, const fs::path& file) {
    std::error_code error;
    return db.IsOpen() && fs::equivalent(db.Path(), file, error) && !error;
}

}  // namespace

void TMainForm::SetBackupTimers() {
    if (!BackUpProjectTimer) {
        BackUpProjectTimer = new QTimer(this);
        BackUpProjectTimer->setObjectName("BackUpProjectTimer");
        BackUpProjectTimer->setInterval(kProjectTimerStartMs);
        connect(BackUpProjectTimer, &QTimer::timeout, this, &TMainForm::BackUpProjectTimerTimer);
        BackUpMainTimer = new QTimer(this);
        BackUpMainTimer->setObjectName("BackUpMainTimer");
        BackUpMainTimer->setInterval(kMainTimerStartMs);
        connect(BackUpMainTimer, &QTimer::timeout, this, &TMainForm::BackUpMainDBTimer);
        // At start: the partial copies of a backup or restore, and the partial files of an export, that
        // a killed program cut short.
        if (!Preferences.DatabaseDir.empty())
            AutoBackUp.RemoveUnfinishedCopies(BackupFolder(Preferences.DatabaseDir));
        try {
            std::error_code ignored;
            fs::create_directories(ConfigFolder(), ignored);
            UsePartialFileRecord(ConfigFolder() / "Partial files.txt");
        } catch (const std::exception&) {
            // No home folder: nothing is recorded.
        }
        RemoveUnfinishedPartialFiles();
    }
    ArmBackupTimer(*BackUpProjectTimer, Preferences.BackUpProjDB, Preferences.ProjBackUpInterval);
    ArmBackupTimer(*BackUpMainTimer, Preferences.BackUpMainDB, Preferences.MainBackUpInterval);
}

void TMainForm::StopBackupTimers() {
    if (BackUpProjectTimer) BackUpProjectTimer->stop();
    if (BackUpMainTimer) BackUpMainTimer->stop();
}

// The timers fire from the message loop, also inside a modal dialog: a tick while a backup or a restore
// runs, or while the database is inside a save, skips its copy.
void TMainForm::BackUpProjectTimerTimer() {
    BackUpProject(false);
}

void TMainForm::BackUpMainDBTimer() {
    BackUpMain(false);
}

void TMainForm::BackUpProject(bool asked) {
    if (ProjectNumber.empty() || ProjectNumber == "0" || Preferences.DatabaseDir.empty()) return;
    if (BackupRunning || DataDB.TransactionDepth() > 0) return;
    const Running running(BackupRunning);
    std::string name;
    try {
        name = ProjectDatabaseName(ProjectNumber, ProjectName);
    } catch (const std::invalid_argument&) {
        return;  // not a project file name; the project could not have been opened
    }
    const fs::path folder = BackupFolder(Preferences.DatabaseDir);
    std::string failure;
    if (AutoBackUp.BackupDatabase(name, kDatabaseExtension, ProjectDirectory, folder, Clock->Now(), &failure))
        ProjectBackupFailureTold = false;
    else if (!failure.empty())
        // Told while the backup still counts as running, so that the next tick, inside the message's
        // loop, does not tell it again.
        TellBackupFailure(ProjectBackupFailureTold, asked, "the project " + ProjectName, folder, failure);
    AutoBackUp.PruneBackups(folder);
}

void TMainForm::BackUpMain(bool asked) {
    if (Preferences.DatabaseDir.empty() || BackupRunning || ProjectsDataBase.TransactionDepth() > 0) return;
    const Running running(BackupRunning);
    const fs::path folder = BackupFolder(Preferences.DatabaseDir);
    std::string failure;
    if (AutoBackUp.BackupDatabase(kMasterDatabaseStem, kDatabaseExtension, Preferences.DatabaseDir, folder,
                                  Clock->Now(), &failure))
        MainBackupFailureTold = false;
    else if (!failure.empty())
        TellBackupFailure(MainBackupFailureTold, asked, "the Main Database", folder, failure);
    AutoBackUp.PruneBackups(folder);
}

void TMainForm::BackupMenuItemClick() {
    BackUpProject(true);
    BackUpMain(true);
}

void TMainForm::RestoreProjectDatabaseMenuItemClick() {
    if (BackupRunning) return;
    TOpenProjectForm dialog("Select Project", ProjectsDataBase,
                            fs::path(Preferences.DatabaseDir) / kMasterDatabaseFile, false, HelpFilePath,
                            this);
    if (UiInteraction().Exec(dialog) != QDialog::Accepted) return;
    const std::optional<SProjectList> project = dialog.SelectedProject();
    if (!project) return;
    std::string name;
    try {
        name = ProjectDatabaseName(project->ProjectNumber, project->ProjectName);
    } catch (const std::invalid_argument& failure) {
        UiInteraction().Message("Error", Q(failure.what()), MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    RestoreBackup(name, project->Directory, "QUELLIX Project.");
}

void TMainForm::RestoreMainDatabaseMenuItemClick() {
    if (BackupRunning) return;
    RestoreBackup(kMasterDatabaseStem, Preferences.DatabaseDir, "Main Database.");
}

// Only the connection that has the file open is closed around the copies. The open project's windows
// are closed first (with their save questions), so that none saves its records over the restored file;
// the project is opened again afterwards.
void TMainForm::RestoreBackup(const std::string& name, const fs::path& folder,
                              const std::string& description) {
    const Running running(BackupRunning);
    const fs::path target = folder / (name + kDatabaseExtension);
    std::optional<CallbackConnection> connection;
    if (IsFile(DataDB, target)) {
        connection.emplace(
            [this] {
                if (!CloseProjectWindows()) return false;
                DataDB.Close();
                return true;
            },
            [this] { ActivateProject(); });
    } else if (IsFile(ProjectsDataBase, target)) {
        connection.emplace(
            [this] {
                ProjectsDataBase.Close();
                return true;
            },
            [this] {
                const bool found = ConnectMasterDatabase(Preferences.DatabaseDir);
                SetCommandStates(found ? CommandEvent::MasterFoundInPreferences
                                       : CommandEvent::MasterMissingInPreferences);
                if (found) ReadLibrariesAgain(*this);
            });
    }
    MainBackupPrompts prompts(this);
    AutoBackUp.RestoreDatabase(name, kDatabaseExtension, folder, BackupFolder(Preferences.DatabaseDir),
                               connection ? &*connection : nullptr, description, prompts);
}

}  // namespace quellix

#pragma once

#include "app/AutoBackup.h"
#include "app/CommandStates.h"
#include "app/DayClock.h"
#include "model/records/Preferences.h"
#include "app/forms/MainMenus.h"
#include "controls/symbols/SymbolLibrary.h"
#include "modelwindow/ModelWindowHost.h"
#include "platform/Database.h"

#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPrinter;
class QTableWidget;
class QTimer;

namespace quellix {

class TDataForm;
class TMainLibrariesForm;
class VersionSource;
struct FtpResult;
enum class UpdateCommand;

// The program's main window: the frame of every model window and symbol library window, which live in
// its MDI area, with the menus, the two toolbars, the project panel and the status bar.
//
// Construction is the program's start: it reads the preferences, connects the master database
// (XVProjects.mdb in Preferences.DatabaseDir) and restores the toolbar layout. When the master database
// is missing or cannot be opened it says so, leaves the project commands off and opens the Preferences
// command. Closing the window, by Exit or by its close box, asks about every unsaved model window,
// stores the toolbar layout and the custom colours, and closes both database connections.
class TMainForm : public QMainWindow, public ModelWindowHost {
    Q_OBJECT

  public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    QMdiArea* MdiArea() const override { return ClientArea; }

    // The model windows' view of this window.
    QMenuBar* ModelMenuBar() override;
    QAction* ModelMenusBefore() const override;
    Database& ProjectDatabase() override { return DataDB; }
    SPref& ModelPreferences() override { return Preferences; }
    const std::vector<TLibrary>& SymbolLibraries() const override { return Libraries; }
    const std::filesystem::path& HelpFile() const override;
    // Makes the window the active child and closes it as Close does.
    void CloseModelWindow(TDataForm& window) override;
    bool ConfirmCloseModelWindow(TDataForm& window) override;
    std::weak_ptr<bool> HostAlive() const override { return ModelWindowsAlive; }

    // Sets every command that the event switches; the others keep their state.
    void SetCommandStates(CommandEvent event);

    // Points ProjectsDataBase at XVProjects.mdb in databaseDir. When the file is missing, or cannot be
    // opened, shows why and leaves the connection closed. Returns whether it is open.
    bool ConnectMasterDatabase(const std::filesystem::path& databaseDir);

    // Writes Preferences to the preferences file (the toolbar layout there stays).
    void SavePreferences();

    // The preference record, read at start.
    SPref Preferences;
    // The open project; none while ProjectNumber is empty or "0".
    std::string ProjectNumber;
    std::string ProjectName;
    std::string ProjectDirectory;
    bool ProjectSaved = true;
    bool UpdatePending = false;
    int ProgramVersion = 706;  // compared with the version on the update server

    Database ProjectsDataBase;  // the master database
    Database DataDB;            // the open project's database

    // Saves the model of a model window into the open project and marks it saved. Exit calls it for
    // every unsaved model the user wants saved; until a saver is installed, that call throws and Exit
    // stops with the window still open. A saver throws ModelSaveDeclined when the user chose, at a
    // question of the save, to save nothing: Exit then stops without a further word.
    std::function<void(TDataForm&)> SaveModel;
    struct ModelSaveDeclined {};
    // Prints the diagram of a model window on a printer the user has confirmed; until one is installed,
    // Print with a model window active throws.
    std::function<void(TDataForm&, QPrinter&)> PrintModel;

    // The symbol libraries of the master database, read at start and again whenever a library is
    // created, saved or deleted, for the dialogs and the symbol picker.
    std::vector<TLibrary> Libraries;
    // Reads Libraries from the master database; an error is shown and leaves the list empty.
    void LoadLibraryList();

    MainMenus Menus;

    // The project panel at the left (hidden while no project is open): a title row with the open
    // project's name and the list of its models (columns "Model #" and "Title").
    QWidget* ProjectPanel = nullptr;
    QLabel* ProjectNameLabel = nullptr;
    QTableWidget* ModelListGrid = nullptr;

    // File > Projects.
    void NewProjectBtnClick();
    void OpenProjectBtnClick();
    void SaveProjectBtnClick();
    void CloseProjectBtnClick();
    void DeleteProjectMenuItemClick();
    void ImportProjectMenuItemClick();
    void ExportProjectMenuItemClick();
    void BackupMenuItemClick();
    void RestoreProjectDatabaseMenuItemClick();
    void RestoreMainDatabaseMenuItemClick();

    // Projects
    // Makes the project in ProjectNumber, ProjectName and ProjectDirectory the open one: connects DataDB
    // to its file and lists its models. A file that is missing or cannot be opened is reported, and the
    // window returns to the no-project state.
    void ActivateProject();
    // Leaves the open project: DataDB closed, project and model commands off, panel hidden. Child windows
    // are not touched; the project commands close them first (CloseProjectWindows).
    void CloseProject();
    void MarkProjectSaved();
    // Before the open project is left or replaced: asks about every unsaved child window as Exit does and
    // frees them all, so that no window saves into another project's database. False when the user
    // cancelled a question: every window is still open and the project must stay.
    bool CloseProjectWindows();
    // Before a model is saved into the open project: when its file is no longer the one under its name
    // (moved or deleted meanwhile, or replaced, or put back as a copy), asks what to do. A file missing
    // is written again under its name from what the open connection still holds; another file under the
    // name is opened in its place; on No the save stops with a DatabaseError that says how to keep the
    // edit (the window stays as it is). Nothing is asked while the file is the one opened.
    void EnsureProjectFileInPlace();

    // File > Models, the model toolbar and the model list.
    void NewModelBtnClick();
    void OpenModelPopup();
    void OpenModel1Click();
    void ModelListGridDblClick();
    void SaveModelBtnClick();
    void SaveAsClick();
    void CloseMenuItemClick();
    void DeleteModelMenuItemClick();
    void DeleteModel1Click();
    void ListProjectBtnClick();
    void Version6MenuItemClick();
    void RunBtnClick();

    // Models and the run
    // Opens a model window: mode 0 a new model of model type id, stored at once under the next model
    // number; mode 1 the stored model number id; mode -1 the version-6 file inputFile, stored at once
    // under the next model number (id is not read). Returns the window, or null when nothing opened.
    TDataForm* OpenModel(int mode, int id, const std::filesystem::path& inputFile = {});
    // Stores the model of the window under its ModelID and refreshes the model list. When another copy
    // of the program has saved or replaced the model under that number since the window read it, asks
    // first: write over it, save the window's model as a new model, or save nothing. False when nothing
    // was saved (Cancel there, or at the Save As dialog).
    bool SaveModelWindow(TDataForm& window);
    // Save As on the window: the Save As dialog with the next free number; on OK the model is stored
    // under it with the title typed, and the window takes both. False when nothing was saved.
    bool SaveModelWindowAs(TDataForm& window);
    // The model window showing model number modelId, or null.
    TDataForm* ModelWindowOf(int modelId) const;
    // The Run command on one model window: the checks, the "Run Model" window, the run and the view.
    void RunModelWindow(TDataForm& window) override;
    // Fills ModelListGrid from the open project's table General.
    void RefreshModelListGrid();
    // A project database is open (ProjectNumber set and DataDB connected).
    bool HasOpenProject() const;
    // The model number of the current row of ModelListGrid (in 64 bits: a file may hold any number);
    // none when the list is empty or the row holds no number.
    std::optional<std::int64_t> CurrentListModel() const;
    // Expires when the window's members are destroyed, before its child windows go: a model window
    // touches the main window only while this lives.
    std::shared_ptr<bool> ModelWindowsAlive = std::make_shared<bool>(true);

    // File > Symbol Libraries.
    void NewLibBtnClick();
    void OpenLibBtnClick();
    void SaveLibBtnClick();
    void CloseLibBtnClick();
    void DeleteLibBtnClick();

    // File.
    void PrintMenuItemClick();
    void PrintSetupMenuItemClick();
    // Opens the Preferences dialog on a copy of Preferences; on OK takes the copy back, saves it and
    // arms the backup timers.
    void PreferencesMenuItemClick();
    void ExitMenuItenClick();

    // Window and Help.
    void TileMenuItemClick();
    void CascadeMenuItemClick();
    void ArrangeAllMenuItemClick();
    void ContentsMenuItemClick();
    void SearchForHelpMenuItemClick();
    void EmailTechnicalSupportMenuItemClick();
    void CheckforUpdateMenuItemClick();
    void VesksWebSiteMenuItemClick();
    void AboutMenuItemClick();

    // Automatic backups and their restore. The two timers copy the open project's database and the
    // master database into the Backup folder of Preferences.DatabaseDir; SetBackupTimers arms them
    // from the preferences (when the window is first shown, and after the Preferences dialog's OK).
    TAutoBackUpClass AutoBackUp;
    QTimer* BackUpProjectTimer = nullptr;
    QTimer* BackUpMainTimer = nullptr;
    void SetBackupTimers();
    void BackUpProjectTimerTimer();
    void BackUpMainDBTimer();
    // The moment a backup is named by and the date of the update check; tests set a fixed one.
    std::shared_ptr<const DayClock> Clock = std::make_shared<SystemDayClock>();

    // The update check. UpdateSource makes the source of Version.ini; by default anonymous FTP to the
    // preferences' Update Server. UpdateProgramFolder holds the update check's files and Upgrade.exe;
    // empty for the program's own folder. StartProgram starts Upgrade.exe in that folder and says
    // whether it started; by default a detached process.
    std::function<std::unique_ptr<VersionSource>()> UpdateSource;
    std::filesystem::path UpdateProgramFolder;
    std::function<bool(const std::filesystem::path& program, const std::filesystem::path& folder)> StartProgram;
    // Closes the window as Exit does and, when an update is pending and the window did close, starts
    // Upgrade.exe.
    void LaunchUpgrader();
    // The server is asked on a thread of its own while the window answers; the answer is given once
    // it has come and no dialog is open. True from the start of a check until its answer has been given.
    bool UpdateCheckBusy() const { return UpdateCheck != nullptr; }
    // The Cancel of the menu's check: nothing more is said of it.
    void CancelUpdateCheck();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildWindow();
    void BuildProjectPanel();
    void ConnectCommands();
    void FormCreate();
    void LoadPreferences();
    // Points the PrintModel hook at the diagram printer.
    void InstallDiagramPrinting();
    void LoadToolbarSettings();
    void SaveToolbarSettings();
    void FormShow();
    void CheckForUpdateOnStart();
    void RunUpdateCommand(UpdateCommand command);
    struct PendingUpdateCheck;
    // Cancels the check's fetch and waits for its thread (about a second at most).
    struct EndUpdateCheck {
        void operator()(PendingUpdateCheck* check) const;
    };
    // The server has answered the check (or failed to): the check's answer, unless it was cancelled.
    void UpdateFetched(PendingUpdateCheck* check);
    void AnswerUpdateCheck(UpdateCommand command, const FtpResult& fetched);
    // Puts a chosen backup of folder/<name>.mdb in its place (File > Restore Backup).
    void RestoreBackup(const std::string& name, const std::filesystem::path& folder,
                       const std::string& description);
    void StopBackupTimers();
    // One backup of the open project or of the master database; `asked`: by Backup Database, which
    // tells every failure.
    void BackUpProject(bool asked);
    void BackUpMain(bool asked);
    bool CloseChildWindows();
    // The number a new model takes: not stored in the project, not held by an open model window. When
    // none is free, says so and gives none.
    std::optional<int> NewModelNumber();
    // Open Model of a number read from a list: a number outside the range is named and refused.
    void OpenListedModel(std::int64_t modelId);
    // A save has been refused because the model under its number changed elsewhere: the question, and
    // what the answer asks for. False when nothing was saved.
    bool ResolveSaveConflict(TDataForm& window, const std::string& storedTitle, std::int64_t storedRevision);
    // The first save of a new or imported model under the number chosen for it, or under the next
    // free one when another copy of the program has taken that number meanwhile. When none is left
    // (which it has said), the model stays unsaved in its window.
    void StoreNewModelWindow(TDataForm& window);
    // After a model of a window has been stored: the model list and the word on comparison sets left out.
    void ModelWindowSaved(TDataForm& window, std::int64_t revision);
    // The question of Close Model about an unsaved model window (none for a saved one); Yes saves the
    // model. False on Cancel.
    bool AskToSaveModelWindow(TDataForm& window);
    // After a child window has gone: when none is left, the commands, the model list and the project
    // panel as they are without child windows.
    void ChildWindowClosed();
    void FormClose();

    QMdiSubWindow* ActiveChild() const;
    TDataForm* ActiveModelWindow() const;
    // A new symbol library window with that caption, maximized and active.
    TMainLibrariesForm* OpenLibraryWindow(const QString& caption);
    TMainLibrariesForm* ActiveLibraryWindow() const;
    void ChildActivated(QMdiSubWindow* child);
    void UpdateWindowMenu();
    QPrinter& Printer();

    QMdiArea* ClientArea = nullptr;
    std::unique_ptr<QPrinter> PrinterObject;  // kept, so that Print Setup applies to the next Print
    QString ProposedPrintFile;                 // the file Print offered last
    bool FirstShowDone = false;
    bool BackupRunning = false;       // a backup or a restore; a tick in between skips its copy
    // Whether a failed automatic backup has been told since the last one that succeeded: a timer tells
    // the first failure of a run only, Backup Database every one.
    bool ProjectBackupFailureTold = false;
    bool MainBackupFailureTold = false;
    // The check running, and checks cancelled whose threads have not ended yet.
    std::unique_ptr<PendingUpdateCheck, EndUpdateCheck> UpdateCheck;
    std::vector<std::unique_ptr<PendingUpdateCheck, EndUpdateCheck>> CancelledUpdateChecks;
};

// The one main window while the program runs; main owns it.
extern QPointer<TMainForm> MainForm;

// The help file beside the program's executable; set when the main window is built.
extern std::filesystem::path HelpFilePath;

}  // namespace quellix

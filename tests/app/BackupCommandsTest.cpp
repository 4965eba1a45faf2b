// The main window's backup timers, File > Backup Database and File > Restore Backup, over a temporary
// database folder with a fixed clock.
#include "app/AutoBackup.h"
#include "app/ProjectService.h"
#include "app/forms/library/LibrarySelectForm.h"
#include "app/forms/MainForm.h"
#include "app/forms/library/MainLibrariesForm.h"
#include "app/forms/PreferencesForm.h"
#include "app/forms/ProjectForm.h"
#include "app/forms/SelectBackupDatabaseForm.h"
#include "controls/symbols/LibraryStore.h"
#include "model/storage/ModelStorage.h"
#include "modelwindow/forms/DataForm.h"
#include "platform/Dataset.h"
#include "platform/DefaultFolders.h"
#include "platform/SafeFiles.h"
#include "tests/support/MainFormFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quellix {
namespace {

namespace fs = std::filesystem;

const QString kConfirmMain = "Are you sure you want to restore a backup copy of the Main Database.";
const QString kConfirmProject = "Are you sure you want to restore a backup copy of the QUELLIX Project.";

class SteppingClock final : public DayClock {
  public:
    // 15 March 2024, 09:30, one minute later at every reading.
    mutable double Moment = 45366.395833333333;
    // Now() is const, so Moment must be mutable for the increment to compile; the increment comes
    // before the return, so the first reading is already one minute past the starting Moment.
    double Now() const override { return Moment += 1.0 / 1440; }
};

// Counts the records of the project's General table by opening it as a table dataset; the restore
// tests use it to tell a project holding the row inserted after the backup (1) from one put back
// to the backup's state (0).
int GeneralRows(Database& db) {
    Dataset general = Dataset::Table(db, "General");
    general.Open();
    return general.RecordCount();
}

// Selects the grid row (from 0) of the chooser and presses OK; -1 presses OK without a selection.
ScriptedInteraction::DialogDriver ChoosingBackup(int row, std::vector<std::string>* shown = nullptr) {
    // Captures row and the shown pointer by value, so the vector that shown points to must outlive
    // the scripted dialog; the header and SelectedRow checks run on every chooser the tests drive
    // through this helper.
    return [=](QDialog& dialog) {
        auto& form = static_cast<TSelectBackupDatabaseForm&>(dialog);
        EXPECT_EQ(dialog.windowTitle(), "Select Backup Database");
        EXPECT_EQ(form.FileList->horizontalHeaderItem(0)->text(), "Date Time Information");
        EXPECT_EQ(form.FileList->horizontalHeaderItem(1)->text(), "File Name");
        EXPECT_EQ(form.SelectedRow, 0) << "no row is chosen before the user picks one";
        if (shown) {
            // Collects each grid row's file name from column 1, or from column 0 when that row has
            // no column-1 item, which is the case for the single placeholder row of an empty list.
            for (int r = 0; r < form.FileList->rowCount(); ++r)
                shown->push_back(
                    form.FileList->item(r, form.FileList->item(r, 1) ? 1 : 0)->text().toStdString());
        }
        // A negative row leaves the grid without a selection, so OK is pressed on nothing and the
        // restore must do nothing.
        if (row >= 0) form.FileList->selectRow(row);
        ClickButton(dialog, "OKBtn");
    };
}

// Each test starts with the main window on its master database, a stepping clock, Root/Master as
// the database folder, and the built blank project file copied there as the template for new
// projects.
class BackupCommandsTest : public MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        Form = StartWithMasterDatabase();
        // The clock is replaced before any backup is made, so every backup taken by the tests
        // carries a distinct, predictable time stamp.
        Form->Clock = std::make_shared<SteppingClock>();
        Form->Preferences.DatabaseDir = MasterDir().string();
        test::CopyBuiltDatabase(kBlankProjectFile, MasterDir());
    }
    void TearDown() override {
        // The window and its database connections are destroyed before the base fixture tears down
        // what it set up.
        Form.reset();
        MainFormTest::TearDown();
    }
    fs::path MasterDir() const { return Root / "Master"; }
    fs::path Backups() const { return BackupFolder(MasterDir()); }
    // Returns the names of the backup files that ListBackups assigns to one database, in the order
    // it gives them; the tests pass "XVProjects" for the master and "1.Site.quellix" for the
    // project made by OpenNewProject.
    std::vector<std::string> Listed(const std::string& database) const {
        std::vector<std::string> names;
        for (const SBackFile& file :
             TAutoBackUpClass::ListBackups(database, TAutoBackUpClass::FolderFiles(Backups())).Files)
            names.push_back(file.FileName);
        return names;
    }
    // A new project "Site", opened.
    fs::path OpenNewProject() {
        // Creates project "Site" under Root/Projects, copies its number, name and folder into the
        // window and activates it the way opening a project does; the returned path is the project
        // file that backups copy and restores replace.
        fs::create_directories(Root / "Projects");
        const CreateOutcome created =
            CreateProject(Form->ProjectsDataBase, MasterDir(), "Site", (Root / "Projects").string());
        EXPECT_EQ(created.Result, CreateResult::Created);
        Form->ProjectNumber = created.Project.ProjectNumber;
        Form->ProjectName = created.Project.ProjectName;
        Form->ProjectDirectory = created.Project.Directory;
        Form->ActivateProject();
        EXPECT_TRUE(Form->HasOpenProject());
        return ProjectFilePath(created.Project);
    }

    std::unique_ptr<TMainForm> Form;
};

// Each row sets both switches and interval indexes and then rearms the timers; from the rows,
// index 0 gives 300000 ms, 1 gives 600000, 2 gives 1200000, 3 gives 1800000, 4 gives 3600000 and 5
// gives 7200000.
TEST_F(BackupCommandsTest, TimersFollowTheSwitchesAndIntervals) {
    struct Case {
        bool ProjectOn;
        int ProjectIndex;
        bool MainOn;
        int MainIndex;
        bool ProjectActive;
        int ProjectMs;
        bool MainActive;
        int MainMs;
    };
    // Rows run in order on the same timers and some depend on the row before: in row two the
    // switched-off project timer keeps row one's 300000, and in row four index 9 keeps the 1200000
    // left by row three, so reordering the rows changes the expected values.
    const Case cases[] = {
        {true, 0, true, 3, true, 300000, true, 1800000},
        {false, 1, true, 4, false, 300000, true, 3600000},  // off keeps its interval
        {true, 2, false, 5, true, 1200000, false, 3600000},
        {true, 9, true, 5, true, 1200000, true, 7200000},  // an index off the list keeps the interval
        {true, 5, true, 1, true, 7200000, true, 600000},
    };
    for (const Case& c : cases) {
        Form->Preferences.BackUpProjDB = c.ProjectOn;
        Form->Preferences.ProjBackUpInterval = c.ProjectIndex;
        Form->Preferences.BackUpMainDB = c.MainOn;
        Form->Preferences.MainBackUpInterval = c.MainIndex;
        Form->SetBackupTimers();
        EXPECT_EQ(Form->BackUpProjectTimer->isActive(), c.ProjectActive) << c.ProjectIndex;
        EXPECT_EQ(Form->BackUpProjectTimer->interval(), c.ProjectMs) << c.ProjectIndex;
        EXPECT_EQ(Form->BackUpMainTimer->isActive(), c.MainActive) << c.MainIndex;
        EXPECT_EQ(Form->BackUpMainTimer->interval(), c.MainMs) << c.MainIndex;
    }
}

// A backup cut short is refused with the reason, and the master stays connected as it was.
TEST_F(BackupCommandsTest, ADamagedBackupOfTheMasterIsRefused) {
    // The master is backed up while it holds no project, then changed by adding "Later", so a
    // restore that went through would be visible in the project count.
    Form->BackupMenuItemClick();
    ASSERT_EQ(CreateProject(Form->ProjectsDataBase, MasterDir(), "Later", Root.string()).Result,
              CreateResult::Created);
    const std::vector<std::string> backups = Listed("XVProjects");
    ASSERT_EQ(backups.size(), 1u);
    // Cutting the only backup to 1000 bytes damages it, and the restore must report SQLite's
    // "malformed" reason.
    fs::resize_file(Backups() / backups[0], 1000);

    Script.ExpectMessage("Confirm", kConfirmMain, MessageAnswer::Yes);
    Script.ExpectDialog("SelectBackupDatabaseForm", ChoosingBackup(0));
    Script.ExpectMessage(
        "Error",
        "The backup " + QString::fromStdString(backups[0]) +
            " cannot be restored: database disk image is malformed.\nThe Main Database was not changed.",
        MessageAnswer::Ok);
    Form->RestoreMainDatabaseMenuItemClick();
    Script.Verify();
    ASSERT_TRUE(Form->ProjectsDataBase.IsOpen());
    EXPECT_EQ(ReadProjects(Form->ProjectsDataBase).size(), 1u) << "the master as it was";
    // A successful restore keeps the replaced master aside as XVProjects.tbk, so the absence of
    // that file shows no replacement was begun.
    EXPECT_FALSE(fs::exists(Backups() / "XVProjects.tbk"));
}

// A program killed in the middle of a backup or a restore leaves its partial copy; the next start
// removes it.
TEST_F(BackupCommandsTest, StartRemovesTheCopiesAKilledProgramLeft) {
    // The timers do not exist until the window is first shown, so the SetBackupTimers call below
    // is the start-up step under test.
    ASSERT_EQ(Form->BackUpProjectTimer, nullptr) << "the timers are armed when the window is first shown";
    fs::create_directories(Backups());
    // Two leftovers of a killed backup, written beside a complete older backup that must survive
    // the cleanup.
    const std::vector<std::string> leftovers = {"45000.5_XVProjects.bak.partial",
                                                "45000.5_XVProjects.bak.partial-journal"};
    for (const std::string& name : {leftovers[0], leftovers[1], std::string("45000.4_XVProjects.bak")})
        std::ofstream(Backups() / name) << std::string(4096, 'p');
    // A restore killed while it writes a whole copy beside the project file (a child process, ended by
    // the size limit of its files), and a file of the user's that merely ends in ".partial".
    fs::create_directories(Root / "Projects");
    const fs::path project = Root / "Projects" / "1.Site.quellix.mdb";
    // A whole copy of the blank project, whose size is compared at the end to show the killed copy
    // never touched it.
    fs::copy_file(MasterDir() / kBlankProjectFile, project);
    std::ofstream(Root / "Projects" / "notes.partial") << "the user's";
    // Set before the fork so the child's copy records its partial file in the same list; the
    // cleanup later removes the project's .partial yet keeps notes.partial, so it goes by this
    // record rather than by the suffix.
    UsePartialFileRecord(ConfigFolder() / "Partial files.txt");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // In the child only, the soft file-size limit is lowered to 4096 bytes; writing past it
        // raises SIGXFSZ, and restoring its default action makes that signal kill the process in
        // the middle of the copy instead of letting the write fail.
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_DFL);
        // Any exception is swallowed and _exit used so the child never unwinds into the test
        // framework or runs the parent's exit handlers; reaching _exit(0) means the copy finished,
        // which the parent's WIFSIGNALED check rejects.
        try {
            CopyDatabaseFile(MasterDir() / kMasterDatabaseFile, project);
        } catch (...) {
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the copy ran to its end";
    // The copy writes to the target name plus ".partial" first, so the killed child leaves that
    // file beside the project.
    ASSERT_TRUE(fs::exists(project.string() + ".partial"));

    // Arming the timers at start also removes the recorded partial copies and their journals.
    Form->SetBackupTimers();
    for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists(Backups() / name)) << name;
    EXPECT_TRUE(fs::exists(Backups() / "45000.4_XVProjects.bak"));
    EXPECT_FALSE(fs::exists(project.string() + ".partial"));
    EXPECT_FALSE(fs::exists(project.string() + ".partial-journal"));
    EXPECT_TRUE(fs::exists(Root / "Projects" / "notes.partial"));
    // The kill happened before anything replaced the real project file, so its size is still that
    // of the blank template.
    EXPECT_EQ(fs::file_size(project), fs::file_size(MasterDir() / kBlankProjectFile)) << "the project as it was";
    // Clears the partial-file record so later tests do not use the file set for this one.
    UsePartialFileRecord({});
}

TEST_F(BackupCommandsTest, BackupDatabaseCopiesTheMasterAndTheOpenProject) {
    Form->BackupMenuItemClick();
    // With no project open the command copies only the master, so the folder holds exactly one
    // file.
    EXPECT_EQ(Listed("XVProjects").size(), 1u) << "no project open: the master only";
    EXPECT_EQ(TAutoBackUpClass::FolderFiles(Backups()).size(), 1u);

    OpenNewProject();
    Form->BackupMenuItemClick();
    EXPECT_EQ(Listed("XVProjects").size(), 2u);
    EXPECT_EQ(Listed("1.Site.quellix").size(), 1u);

    // A tick in the middle of a save skips the copy of that database.
    Form->DataDB.Begin();
    // With a transaction open on the project the command skips the project copy but still copies
    // the master, giving a third master backup and still one project backup; the rollback
    // afterwards ends the transaction.
    Form->BackupMenuItemClick();
    Form->DataDB.Rollback();
    EXPECT_EQ(Listed("1.Site.quellix").size(), 1u);
    EXPECT_EQ(Listed("XVProjects").size(), 3u);
}

using test::FileSizeLimit;

// A backup that cannot be made is told with the folder and the reason: by a timer once for a run of
// failures (not at every tick), by Backup Database every time; after a backup that succeeds the next
// failure is told again. Nothing is lost: the backups made before stay.
TEST_F(BackupCommandsTest, AFailedBackupIsToldOncePerRunByTheTimersAndEveryTimeByTheCommand) {
    // Every reading returns the same moment, so the backup names in this test are fixed and the
    // expected error text can spell out "45366.5_XVProjects.bak".
    struct FixedClock final : DayClock {
        double Now() const override { return 45366.5; }
    };
    Form->Clock = std::make_shared<FixedClock>();
    const fs::path project = OpenNewProject();
    Form->BackupMenuItemClick();
    // One backup of the master and one of the project, which every failure case must leave in
    // place.
    ASSERT_EQ(TAutoBackUpClass::FolderFiles(Backups()).size(), 2u);
    const QString folder = QString::fromStdString(Backups().string());
    // Holds the file-size limit while the full-disk case is broken; resetting it mends that case.
    std::unique_ptr<FileSizeLimit> full;
    struct Case {
        const char* Name;
        std::function<void()> Break, Mend;
        QString Reason;
    };
    // Each case breaks the backup folder in one way and mends it again; the third moves the real
    // folder to "Backups kept" so its files survive while a plain file takes its name.
    const std::vector<Case> cases = {
        {"a read-only folder (its mode bits, which hold for root too)",
         [&] { fs::permissions(Backups(), fs::perms::owner_read | fs::perms::owner_exec); },
         [&] { fs::permissions(Backups(), fs::perms::owner_all); }, "the folder is read-only."},
        {"a full disk", [&] { full = std::make_unique<FileSizeLimit>(4096); }, [&] { full.reset(); },
         "Cannot copy the database file \"" + QString::fromStdString((MasterDir() / kMasterDatabaseFile).string()) +
             "\" to \"" + QString::fromStdString((Backups() / "45366.5_XVProjects.bak").string()) +
             "\": disk I/O error (File too large)."},
        {"a file where the folder should be",
         [&] {
             fs::rename(Backups(), Root / "Backups kept");
             std::ofstream(Backups()) << "not a folder";
         },
         [&] {
             fs::remove(Backups());
             fs::rename(Root / "Backups kept", Backups());
         },
         "the folder could not be created: File exists."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Counts across both locations because the third case moves the existing backups out of
        // the backup folder while it is broken.
        const std::size_t before = TAutoBackUpClass::FolderFiles(Root / "Backups kept").size() +
                                   TAutoBackUpClass::FolderFiles(Backups()).size();
        c.Break();
        Script.ExpectMessage("Error - Backup",
                             "The automatic backup of the Main Database could not be made in the folder " + folder +
                                 ":\n" + c.Reason + "\nThis is not shown again until a backup succeeds.",
                             MessageAnswer::Ok);
        // The first failing tick of the main timer reports the folder and the reason; the second
        // tick at 289 belongs to the same run of failures and must show nothing, which Verify
        // would catch.
        Form->BackUpMainDBTimer();
        Script.Verify();
        Form->BackUpMainDBTimer();  // the same run of failures: nothing more is said
        // The project's reason is the main reason with the backup name and the source path
        // swapped, e.g. "45366.5_XVProjects" becomes "45366.5_1.Site.quellix" and the master file
        // path becomes the project file path.
        Script.ExpectMessage("Error - Backup",
                             "The automatic backup of the project Site could not be made in the folder " + folder +
                                 ":\n" + QString(c.Reason).replace("45366.5_XVProjects", "45366.5_1.Site.quellix")
                                                           .replace(QString::fromStdString(
                                                                        (MasterDir() / kMasterDatabaseFile).string()),
                                                                    QString::fromStdString(project.string())) +
                                 "\nThis is not shown again until a backup succeeds.",
                             MessageAnswer::Ok);
        Form->BackUpProjectTimerTimer();
        Script.Verify();
        Form->BackUpProjectTimerTimer();
        // The command tells both, every time.
        for (int time = 0; time < 2; ++time) {
            Script.ExpectMessage("Error - Backup", "The backup of the project Site could not be made in the folder " +
                                                       folder + ":\n",
                                 MessageAnswer::Ok, TextMatch::Contains);
            Script.ExpectMessage("Error - Backup",
                                 "The backup of the Main Database could not be made in the folder " + folder + ":\n",
                                 MessageAnswer::Ok, TextMatch::Contains);
            Form->BackupMenuItemClick();
            Script.Verify();
        }
        c.Mend();
        // Mending comes before the count, and the count must equal the one taken before the break:
        // no failed attempt removed an earlier backup.
        EXPECT_EQ(TAutoBackUpClass::FolderFiles(Backups()).size(), before) << "the earlier backups stay";
        // A successful tick ends the run of failures, so the next failure after the break is
        // reported again.
        Form->BackUpMainDBTimer();  // succeeds, and ends the run
        c.Break();
        Script.ExpectMessage("Error - Backup", "The automatic backup of the Main Database", MessageAnswer::Ok,
                             TextMatch::Contains);
        Form->BackUpMainDBTimer();
        Script.Verify();
        c.Mend();
        // A final successful backup leaves the folder in working order for the next case.
        Form->BackupMenuItemClick();
    }
}

// A project file that has gone (deleted, or its folder moved away) is a failed backup like any other.
TEST_F(BackupCommandsTest, TheBackupOfAProjectWhoseFileHasGoneSaysSo) {
    const fs::path project = OpenNewProject();
    const QString folder = QString::fromStdString(Backups().string());
    // Deleting the project file makes the next project backup fail with a "missing" reason naming
    // that file.
    fs::remove(project);
    Script.ExpectMessage("Error - Backup",
                         "The automatic backup of the project Site could not be made in the folder " + folder +
                             ":\nthe file " + QString::fromStdString(project.string()) +
                             " is missing.\nThis is not shown again until a backup succeeds.",
                         MessageAnswer::Ok);
    Form->BackUpProjectTimerTimer();
    Script.Verify();
    Script.ExpectMessage("Error - Backup",
                         "The backup of the project Site could not be made in the folder " + folder +
                             ":\nthe file " + QString::fromStdString(project.string()) + " is missing.",
                         MessageAnswer::Ok);
    // The command reports the project failure even though the timer has already reported it, and
    // still copies the master.
    Form->BackupMenuItemClick();  // the Main Database is copied, the project is told again
    Script.Verify();
    EXPECT_TRUE(Listed("1.Site.quellix").empty());
    EXPECT_EQ(Listed("XVProjects").size(), 1u);
}

TEST_F(BackupCommandsTest, RestoringTheMasterDatabase) {
    const fs::path master = MasterDir() / kMasterDatabaseFile;
    // The backup is taken while the master holds no project; "Later" is added only afterwards.
    Form->BackupMenuItemClick();
    // A project added after the backup goes with the restore.
    ASSERT_EQ(CreateProject(Form->ProjectsDataBase, MasterDir(), "Later", Root.string()).Result,
              CreateResult::Created);
    ASSERT_EQ(ReadProjects(Form->ProjectsDataBase).size(), 1u);

    // OK without a row, and an empty list's placeholder row, restore nothing.
    std::vector<std::string> shown;
    Script.ExpectMessage("Confirm", kConfirmMain, MessageAnswer::Yes);
    Script.ExpectDialog("SelectBackupDatabaseForm", ChoosingBackup(-1, &shown));
    Form->RestoreMainDatabaseMenuItemClick();
    Script.Verify();
    // The chooser lists the same files, in the same order, as ListBackups gives for the master.
    EXPECT_EQ(shown, Listed("XVProjects"));
    // Script keeps every prompt shown; the confirmation must use the question icon.
    const auto confirm = std::find_if(Script.Shown().begin(), Script.Shown().end(),
                                      [](const ShownPrompt& p) { return p.Text == kConfirmMain; });
    ASSERT_NE(confirm, Script.Shown().end());
    EXPECT_EQ(confirm->Icon, MessageIcon::Question);
    // Pressing OK with no row chosen restores nothing, so "Later" is still there.
    EXPECT_EQ(ReadProjects(Form->ProjectsDataBase).size(), 1u);

    Script.ExpectMessage("Confirm", kConfirmMain, MessageAnswer::Yes);
    Script.ExpectDialog("SelectBackupDatabaseForm", ChoosingBackup(0));
    Script.ExpectMessage("Information", "Successfully restored the Main Database.", MessageAnswer::Ok);
    Form->RestoreMainDatabaseMenuItemClick();
    Script.Verify();
    ASSERT_TRUE(Form->ProjectsDataBase.IsOpen()) << "connected again";
    // The restored master holds the backup's state, in which "Later" did not exist yet.
    EXPECT_TRUE(ReadProjects(Form->ProjectsDataBase).empty()) << "the master as it was backed up";
    {
        // Opened in its own scope so this connection to the set-aside copy is closed before the
        // test goes on.
        Database replaced(Backups() / "XVProjects.tbk");
        EXPECT_EQ(ReadProjects(replaced).size(), 1u) << "the replaced master is kept aside";
    }

    // The master gone: said so, nothing copied.
    fs::rename(master, MasterDir() / "elsewhere.mdb");
    Script.ExpectMessage("Confirm", kConfirmMain, MessageAnswer::Yes);
    Script.ExpectDialog("SelectBackupDatabaseForm", ChoosingBackup(0));
    Script.ExpectMessage("Information", "The Main Database. does not exist!", MessageAnswer::Ok);
    Form->RestoreMainDatabaseMenuItemClick();
    Script.Verify();
    EXPECT_FALSE(fs::exists(master));

    // No backup of the database: the placeholder row alone.
    fs::remove_all(Backups());
    Script.ExpectMessage("Confirm", kConfirmMain, MessageAnswer::Yes);
    Script.ExpectDialog("SelectBackupDatabaseForm", [](QDialog& dialog) {
        auto& form = static_cast<TSelectBackupDatabaseForm&>(dialog);
        // An ASSERT failing inside the lambda returns from the lambda only, not from the test.
        ASSERT_EQ(form.FileList->rowCount(), 1);
        EXPECT_EQ(form.FileList->item(0, 0)->text(), "NO BAKCKUP PRESENT!!");
        ChoosingBackup(0)(dialog);
    });
    Form->RestoreMainDatabaseMenuItemClick();
    Script.Verify();
}

// The main database put back: the library list is read again, and a library window whose library the
// backup does not hold says so and closes, while one whose library it holds stays.
TEST_F(BackupCommandsTest, RestoringTheMasterDatabaseReadsTheLibrariesAgain) {
    // SG is saved before the backup and CL after it, so the restored master holds SG but not CL.
    SaveLibrary(Form->ProjectsDataBase, NewLibraryRecord("SG", "Sand and Gravel"));
    Form->BackupMenuItemClick();
    SaveLibrary(Form->ProjectsDataBase, NewLibraryRecord("CL", "Clay"));
    // Refreshes the window's library list so the select dialog offers CL too.
    Form->LoadLibraryList();
    for (const QString id : {"SG", "CL"}) {
        Script.ExpectDialog("SelectLibraryForm", [id](QDialog& dialog) {
            auto& form = static_cast<TSelectLibraryForm&>(dialog);
            const QList<QListWidgetItem*> found = form.LibraryList->findItems(id, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            form.LibraryList->setCurrentItem(found.front());
            ClickButton(form, "OkBtn");
        });
        // Each pass opens one library window through the select dialog, giving the two windows
        // checked below.
        Form->OpenLibBtnClick();
    }
    ASSERT_EQ(Form->MdiArea()->subWindowList().size(), 2);

    Script.ExpectMessage("Confirm", kConfirmMain, MessageAnswer::Yes);
    Script.ExpectDialog("SelectBackupDatabaseForm", ChoosingBackup(0));
    // The notice that Clay's window is closed comes before the success message.
    Script.ExpectMessage(
        "Information", "The symbol library Clay is not in the restored Main Database. Its window is closed.",
        MessageAnswer::Ok);
    Script.ExpectMessage("Information", "Successfully restored the Main Database.", MessageAnswer::Ok);
    Form->RestoreMainDatabaseMenuItemClick();
    Script.Verify();

    std::vector<std::string> ids;
    // The library list is read again from the restored master, so SG is present and CL is gone.
    for (const TLibrary& library : Form->Libraries) ids.push_back(library.Pref);
    EXPECT_NE(std::find(ids.begin(), ids.end(), "SG"), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), "CL"), ids.end());
    const QList<QMdiSubWindow*> windows = Form->MdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(qobject_cast<TMainLibrariesForm*>(windows.front()->widget())->Library.Pref, "SG");
}

TEST_F(BackupCommandsTest, RestoringTheOpenProjectClosesItsWindowsFirstAndReopensIt) {
    const fs::path project = OpenNewProject();
    Form->BackupMenuItemClick();
    // A row added after the backup, which the restore must remove.
    Form->DataDB.Execute("INSERT INTO General (ModelID, Title) VALUES (1, 'After the backup')");
    ASSERT_EQ(GeneralRows(Form->DataDB), 1);
    // An unsaved data window, which must prompt "Data Not Saved" before the project is closed for
    // the restore.
    auto* window = new TDataForm(*Form);
    window->Model.GeneralData.Title = "Liner";
    window->Model.DataSaved = false;
    window->show();
    Form->MdiArea()->setActiveSubWindow(Form->MdiArea()->subWindowList().back());
    // Kept to show that restoring the project leaves the master's connection as it was.
    const fs::path masterPath = Form->ProjectsDataBase.Path();

    // The project chooser comes first, with its folder button hidden and the one project listed.
    Script.ExpectDialog("OpenProjectForm", [](QDialog& dialog) {
        auto& form = static_cast<TOpenProjectForm&>(dialog);
        EXPECT_EQ(dialog.windowTitle(), "Select Project");
        EXPECT_TRUE(form.EditDirBtn->isHidden());
        ASSERT_EQ(form.ProjectList->rowCount(), 1);
        form.ProjectList->setCurrentCell(0, 0);
        ClickButton(dialog, "OKBtn");
    });
    Script.ExpectMessage("Confirm", kConfirmProject, MessageAnswer::Yes);
    Script.ExpectDialog("SelectBackupDatabaseForm", ChoosingBackup(0));
    // Answering No closes the window without saving, so the restore can go on.
    Script.ExpectMessage("Data Not Saved", "Liner has not been saved. Save Data now?", MessageAnswer::No);
    Script.ExpectMessage("Information", "Successfully restored the QUELLIX Project.", MessageAnswer::Ok);
    Form->RestoreProjectDatabaseMenuItemClick();
    Script.Verify();

    EXPECT_TRUE(Form->MdiArea()->subWindowList().isEmpty());
    ASSERT_TRUE(Form->DataDB.IsOpen()) << "the project is open again";
    EXPECT_EQ(Form->DataDB.Path(), project);
    EXPECT_EQ(GeneralRows(Form->DataDB), 0) << "the state of the backup";
    EXPECT_EQ(Form->ProjectNumber, "1");
    EXPECT_EQ(Form->ProjectsDataBase.Path(), masterPath) << "the master's connection is not touched";
    // The replaced project file is kept aside as "1.Site.quellix.tbk".
    EXPECT_TRUE(fs::exists(Backups() / "1.Site.quellix.tbk"));
}

// A project the user made read-only: a restore over it changes nothing and says why, the project stays
// open; a save into it is refused in words, without SQL.
TEST_F(BackupCommandsTest, ARestoreOrASaveIntoAReadOnlyProjectChangesNothingAndSaysWhy) {
    const fs::path project = OpenNewProject();
    Form->BackupMenuItemClick();
    const std::vector<std::string> backups = Listed("1.Site.quellix");
    ASSERT_EQ(backups.size(), 1u);
    Form->DataDB.Execute("INSERT INTO General (ModelID, Title) VALUES (1, 'After the backup')");
    // Takes write access away from everyone, so the restore over this file must be refused.
    fs::permissions(project, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    Script.ExpectDialog("OpenProjectForm", [](QDialog& dialog) {
        static_cast<TOpenProjectForm&>(dialog).ProjectList->setCurrentCell(0, 0);
        ClickButton(dialog, "OKBtn");
    });
    Script.ExpectMessage("Confirm", kConfirmProject, MessageAnswer::Yes);
    Script.ExpectDialog("SelectBackupDatabaseForm", ChoosingBackup(0));
    Script.ExpectMessage("Error",
                         "The backup " + QString::fromStdString(backups[0]) + " cannot be restored: the file " +
                             QString::fromStdString(project.string()) +
                             " is read-only.\nThe QUELLIX Project was not changed.",
                         MessageAnswer::Ok);
    Form->RestoreProjectDatabaseMenuItemClick();
    Script.Verify();
    ASSERT_TRUE(Form->DataDB.IsOpen()) << "the project stays open";
    EXPECT_EQ(GeneralRows(Form->DataDB), 1) << "as it was";
    // No .tbk exists, so nothing was set aside and the project file was not touched.
    EXPECT_FALSE(fs::exists(Backups() / "1.Site.quellix.tbk"));

    // Opened again, the project is read only: a save is refused with the reason.
    Form->ActivateProject();
    ModelDocument doc;
    doc.GeneralData.Title = "Liner";
    try {
        SaveModel(Form->DataDB, 2, doc);
        ADD_FAILURE() << "saved into a read-only project";
    } catch (const DatabaseError& error) {
        EXPECT_STREQ(error.what(), "The project Site cannot be written: it is read-only.");
    }
    EXPECT_EQ(GeneralRows(Form->DataDB), 1);
    // Gives the owner write access back so the file is writable again for whatever follows.
    fs::permissions(project, fs::perms::owner_read | fs::perms::owner_write);
}

// A master database row whose name cannot be part of a file name names no file to replace.
TEST_F(BackupCommandsTest, AProjectNameThatIsNoFileNameIsRefused) {
    // A project row is written straight into the master with a name holding a path part, which no
    // project file name may carry.
    Form->ProjectsDataBase.Execute(
        "INSERT INTO Projects (ProjectNumber, ProjectName, Directory) VALUES (7, '../XVProjects', "
        ":Directory)",
        {{"Directory", MasterDir().string()}});
    Script.ExpectDialog("OpenProjectForm", [](QDialog& dialog) {
        static_cast<TOpenProjectForm&>(dialog).ProjectList->setCurrentCell(0, 0);
        ClickButton(dialog, "OKBtn");
    });
    // The refusal comes right after the project is chosen, before any confirmation or backup
    // chooser, and only its key phrase is matched.
    Script.ExpectMessage("Error", "cannot be used as part of a file name", MessageAnswer::Ok,
                         TextMatch::Contains);
    Form->RestoreProjectDatabaseMenuItemClick();
    Script.Verify();
}

TEST_F(BackupCommandsTest, PreferencesOkArmsTheChosenInterval) {
    Form->SetBackupTimers();
    // With the default preferences the main timer runs at index 1, 600000 ms.
    ASSERT_EQ(Form->BackUpMainTimer->interval(), 600000);
    Script.ExpectDialog("PreferencesForm", [](QDialog& dialog) {
        auto& form = static_cast<TPreferencesForm&>(dialog);
        form.PageControl1->setCurrentWidget(form.AutoBackupPage);
        ASSERT_TRUE(form.BackUpMainDB->isChecked());
        // Clicking the main switch off disables its interval box and clicking it back on enables
        // it; index 0 is then chosen and the project switch is clicked, which turns it off.
        form.BackUpMainDB->click();
        EXPECT_FALSE(form.BackUpMainCBox->isEnabled());
        form.BackUpMainDB->click();
        EXPECT_TRUE(form.BackUpMainCBox->isEnabled());
        form.BackUpMainCBox->setCurrentIndex(0);
        form.BackUpProjectDB->click();
        ClickButton(dialog, "OkBtn");
    });
    Form->PreferencesMenuItemClick();
    Script.Verify();
    // Pressing OK stores index 0 and rearms the timers, so the main timer runs at 300000 ms and
    // the project timer is stopped.
    EXPECT_EQ(Form->Preferences.MainBackUpInterval, 0);
    EXPECT_FALSE(Form->Preferences.BackUpProjDB);
    EXPECT_TRUE(Form->BackUpMainTimer->isActive());
    EXPECT_EQ(Form->BackUpMainTimer->interval(), 300000);
    EXPECT_FALSE(Form->BackUpProjectTimer->isActive());
}

}  // namespace
}  // namespace quellix

#include "app/AutoBackup.h"
#include "app/ProjectService.h"
#include "app/forms/MainForm.h"
#include "app/forms/MainMenus.h"
#include "app/forms/ProjectForm.h"
#include "model/storage/ModelStorage.h"
#include "modelwindow/forms/DataForm.h"
#include "platform/Dataset.h"
#include "platform/DatabaseError.h"
#include "platform/DefaultFolders.h"
#include "platform/SafeFiles.h"
#include "results/exchange/ImportRows.h"
#include "results/exchange/OutputExchange.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FullDisk.h"
#include "tests/support/ImmutableMark.h"
#include "tests/support/MainFormFixture.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include <sys/mount.h>
#include <unistd.h>
#include <stdexcept>

namespace quellix {
namespace {

namespace fs = std::filesystem;

// Every character the check refuses is named, the quotes too.
const QString kBadCharacters = "Project Name cannot contain the characters  \\/:*?#<>;|\"'.";

// A started main window with the master and the empty project database in Root/Master.
class ProjectCommandsTest : public MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        Form = StartWithMasterDatabase();
        test::CopyBuiltDatabase(kBlankProjectFile, MasterDir());
        Form->Preferences.DatabaseDir = MasterDir().string();
        Form->Preferences.DefaultDir = ProjectDir().string();
    }
    void TearDown() override {
        Form.reset();
        MainFormTest::TearDown();
    }
    fs::path MasterDir() const { return Root / "Master"; }
    fs::path ProjectDir() const { return Root / "Projects"; }

    // Fills the new-project or import dialog and clicks OK; the dialog may stay open after a refusal,
    // and is then cancelled.
    static ScriptedInteraction::DialogDriver Entering(const QString& name, const fs::path& folder,
                                                      const fs::path& file = {}) {
        return [=](QDialog& dialog) {
            auto& form = static_cast<TProjectEntryForm&>(dialog);
            if (form.ProjectFile) form.ProjectFile->setText(QString::fromStdString(file.string()));
            form.ProjectName->setText(name);
            form.Directory->setText(QString::fromStdString(folder.string()));
            ClickButton(dialog, "OKBtn");
            if (dialog.isVisible()) ClickButton(dialog, "CANCELBtn");
        };
    }
    // Selects the grid row of the project number in a chooser or deletion dialog and clicks OK.
    static ScriptedInteraction::DialogDriver Choosing(const std::string& number) {
        return [=](QDialog& dialog) {
            auto& form = static_cast<TOpenProjectForm&>(dialog);
            for (int row = 0; row < form.ProjectList->rowCount(); ++row)
                if (form.ProjectList->item(row, 0)->text().toStdString() == number)
                    form.ProjectList->setCurrentCell(row, 0);
            ASSERT_TRUE(form.SelectedProject()) << "no project " << number;
            ASSERT_EQ(form.SelectedProject()->ProjectNumber, number);
            ClickButton(dialog, "OKBtn");
        };
    }

    // createsFolder: the project folder does not exist yet and the question is answered Yes.
    void NewProject(const QString& name, bool createsFolder = false) {
        Script.ExpectDialog("NewProjectForm", Entering(name, ProjectDir()));
        if (createsFolder)
            Script.ExpectMessage("Warning",
                                 "The project directory " + QString::fromStdString(ProjectDir().string()) +
                                     " does not exist. Create the directory?",
                                 MessageAnswer::Yes);
        Form->NewProjectBtnClick();
        Script.Verify();
    }

    std::vector<SProjectList> Rows() { return ReadProjects(Form->ProjectsDataBase); }

    std::unique_ptr<TMainForm> Form;
};

TEST_F(ProjectCommandsTest, CreateListOpenCloseExportImportAndDelete) {
    // New Project into a folder that does not exist yet.
    NewProject("Site A", true);
    const fs::path fileA = ProjectDir() / "1.Site A.quellix.mdb";
    ASSERT_TRUE(fs::is_regular_file(fileA));
    EXPECT_EQ(fs::file_size(fileA), fs::file_size(MasterDir() / kBlankProjectFile));
    EXPECT_TRUE(fs::exists(MasterDir() / kMasterBackupFile));
    EXPECT_EQ(Form->ProjectNumber, "1");
    EXPECT_EQ(Form->DataDB.Path(), fileA);
    EXPECT_EQ(Form->ProjectNameLabel->text(), "Site A");
    EXPECT_FALSE(Form->ProjectPanel->isHidden());
    EXPECT_EQ(Form->Menus.ListProjectBtn->toolTip(), "Hide List of Models in project");
    EXPECT_TRUE(Form->Menus.CloseProjectBtn->isEnabled());

    Form->CloseProjectBtnClick();
    EXPECT_EQ(Form->ProjectNumber, "0");
    EXPECT_TRUE(Form->ProjectName.empty());
    EXPECT_FALSE(Form->DataDB.IsOpen());
    EXPECT_TRUE(Form->ProjectPanel->isHidden());
    EXPECT_TRUE(Form->ProjectNameLabel->text().isEmpty());
    EXPECT_FALSE(Form->Menus.CloseProjectBtn->isEnabled());

    // Open lists the project and opens it.
    Script.ExpectDialog("OpenProjectForm", [](QDialog& dialog) {
        auto& form = static_cast<TOpenProjectForm&>(dialog);
        EXPECT_EQ(dialog.windowTitle(), "Open Project");
        EXPECT_FALSE(form.EditDirBtn->isHidden());
        ASSERT_EQ(form.ProjectList->rowCount(), 1);
        EXPECT_EQ(form.ProjectList->item(0, 1)->text(), "Site A");
        Choosing("1")(dialog);
    });
    Form->OpenProjectBtnClick();
    Script.Verify();
    EXPECT_EQ(Form->DataDB.Path(), fileA);

    // Export writes "<name>quellix.mdb" and leaves the project usable.
    const fs::path out = Root / "Out";
    fs::create_directories(out);
    Script.ExpectDialog("OpenProjectForm", [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Export Project");
        EXPECT_TRUE(static_cast<TOpenProjectForm&>(dialog).EditDirBtn->isHidden());
        Choosing("1")(dialog);
    });
    Script.ExpectFolder(out, QString("Select Directory"));
    Script.ExpectMessage("Information", "Exporting Project was successful!!!", MessageAnswer::Ok);
    Form->ExportProjectMenuItemClick();
    Script.Verify();
    const fs::path exported = out / "Site Aquellix.mdb";
    EXPECT_TRUE(fs::is_regular_file(exported));
    ASSERT_TRUE(Form->DataDB.IsOpen()) << "the open project is connected again after the export";
    EXPECT_TRUE(Form->DataDB.TableExists("General"));

    // Import the export as a second project; the open project stays.
    Script.ExpectDialog("ImportProjectForm", Entering("Copy", ProjectDir(), exported));
    Script.ExpectMessage("Import Project Confirmation", "Project successfully imported.", MessageAnswer::Ok);
    Form->ImportProjectMenuItemClick();
    Script.Verify();
    const fs::path fileB = ProjectDir() / "2.Copy.quellix.mdb";
    EXPECT_TRUE(fs::is_regular_file(fileB));
    EXPECT_EQ(Form->ProjectNumber, "1");
    EXPECT_EQ(Rows().size(), 2u);

    // Delete project 2 with its file.
    Script.ExpectDialog("DeleteProjectForm", Choosing("2"));
    Script.ExpectMessage("Delete Project?", "Project Name: Copy", MessageAnswer::Yes);
    Form->DeleteProjectMenuItemClick();
    Script.Verify();
    EXPECT_FALSE(fs::exists(fileB));
    ASSERT_EQ(Rows().size(), 1u);

    // Delete the open project whose file has gone: it is closed before the question, even on No.
    fs::remove(fileA);
    Script.ExpectDialog("DeleteProjectForm", Choosing("1"));
    Script.ExpectMessage("Delete Project?", "Project Name: Site A", MessageAnswer::No);
    Form->DeleteProjectMenuItemClick();
    Script.Verify();
    EXPECT_EQ(Form->ProjectNumber, "0");
    EXPECT_FALSE(Form->DataDB.IsOpen());
    EXPECT_EQ(Rows().size(), 1u);

    const QString missingCaption = "Error - QUELLIX Project Database Does Not Exist";
    const QString missingText =
        "QUELLIX project database file does not exist. Unable to delete database file";
    for (MessageAnswer remove : {MessageAnswer::No, MessageAnswer::Yes}) {
        Script.ExpectDialog("DeleteProjectForm", Choosing("1"));
        Script.ExpectMessage("Delete Project?", "Project Name: Site A", MessageAnswer::Yes);
        Script.ExpectMessage(missingCaption, missingText, MessageAnswer::Ok);
        Script.ExpectMessage("Remove Project Record", "Remove this record from list of projects anyway?",
                             remove);
        Form->DeleteProjectMenuItemClick();
        Script.Verify();
        EXPECT_EQ(Rows().size(), remove == MessageAnswer::Yes ? 0u : 1u);
    }
}

TEST_F(ProjectCommandsTest, NamesThatCannotBeFileNamesAreRefusedBeforeAnythingIsWritten) {
    fs::create_directories(ProjectDir());
    const auto topLevel = [this] {
        std::set<fs::path> names;
        for (const auto& entry : fs::directory_iterator(Root)) names.insert(entry.path().filename());
        return names;
    };
    const std::set<fs::path> before = topLevel();
    struct Case {
        QString Name;
        QString Caption;
        QString Text;
    };
    const std::vector<Case> cases = {
        {"../x", "Error - Project Name", kBadCharacters},
        {"a/b", "Error - Project Name", kBadCharacters},
        {"a\\b", "Error - Project Name", kBadCharacters},
        {"Bob's site", "Error - Project Name", kBadCharacters},
        {"the \"new\" cell", "Error - Project Name", kBadCharacters},
        // A name whose file name "1.<name>.quellix.mdb" would pass the file system's 255 bytes.
        {QString(300, 'a'), "Error - Project Name", "The project name is too long (at most 208 characters)."},
        {"", "Warning", "Invalid Project Name.  Project could not be created."},
        {"..", "Error - Project Name", ""},
        {"   ", "Error - Project Name",
         "A project name cannot consist of blanks only.  Project could not be created."},
    };
    for (const Case& c : cases) {
        Script.ExpectDialog("NewProjectForm", Entering(c.Name, ProjectDir()));
        if (c.Text.isEmpty())
            Script.ExpectMessage(c.Caption, "Project could not be created.", MessageAnswer::Ok,
                                 TextMatch::Contains);
        else
            Script.ExpectMessage(c.Caption, c.Text, MessageAnswer::Ok);
        Form->NewProjectBtnClick();
        Script.Verify();
    }
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(fs::is_empty(ProjectDir()));
    EXPECT_EQ(topLevel(), before);
    EXPECT_FALSE(fs::exists(MasterDir() / kMasterBackupFile)) << "nothing was written, not even the backup";
    EXPECT_FALSE(Form->DataDB.IsOpen()) << "no project became active";

    // The import dialog makes the same checks, after its own file test (case-sensitive).
    Script.ExpectDialog("ImportProjectForm", Entering("x", ProjectDir(), Root / "Site.QUELLIX.MDB"));
    Script.ExpectMessage("Warning", "Not a quellix project file.  Project could not be imported.",
                         MessageAnswer::Ok);
    Script.ExpectDialog("ImportProjectForm", Entering("../x", ProjectDir(), Root / "Sitequellix.mdb"));
    Script.ExpectMessage("Error - Project Name", kBadCharacters, MessageAnswer::Ok);
    Form->ImportProjectMenuItemClick();
    Form->ImportProjectMenuItemClick();
    EXPECT_TRUE(Rows().empty());
}

// Export Project writes beside the earlier export and renames over it: a full disk keeps the earlier
// export whole, and one the user made read-only is not replaced at all.
TEST_F(ProjectCommandsTest, AnExportThatCannotBeWrittenKeepsTheEarlierOne) {
    NewProject("Dam", true);
    const fs::path out = Root / "Out";
    fs::create_directories(out);
    const fs::path exported = out / "Damquellix.mdb";
    const auto exportProject = [&](const QString& caption, const QString& text, TextMatch match) {
        Script.ExpectDialog("OpenProjectForm", Choosing("1"));
        Script.ExpectFolder(out, QString("Select Directory"));
        Script.ExpectMessage(caption, text, MessageAnswer::Ok, match);
        Form->ExportProjectMenuItemClick();
        Script.Verify();
    };
    exportProject("Information", "Exporting Project was successful!!!", TextMatch::Exact);
    const auto size = fs::file_size(exported);
    Form->DataDB.Execute("INSERT INTO General (ModelID, Title) VALUES (1, 'After the export')");
    {
        const test::FileSizeLimit full(4096);
        exportProject("Error", "Exporting Project failed: ", TextMatch::Contains);
    }
    EXPECT_EQ(fs::file_size(exported), size);
    EXPECT_FALSE(fs::exists(out / "Damquellix.mdb.partial"));
    {
        Database earlier(exported);
        Dataset general(earlier, "", "SELECT ModelID FROM General");
        general.Open();
        EXPECT_EQ(general.RecordCount(), 0) << "the earlier export, whole";
    }

    fs::permissions(exported, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    exportProject("Error",
                  "Exporting Project failed: " + QString::fromStdString(exported.string()) +
                      " cannot be replaced, the file is read-only.",
                  TextMatch::Exact);
    EXPECT_EQ(fs::file_size(exported), size);
    fs::permissions(exported, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(Form->DataDB.IsOpen()) << "the project stays usable";
}

// A project whose folder may not be written in (where every change's journal goes) is opened read only:
// a save and an import into it are refused naming the folder, not the file, which is writable.
TEST_F(ProjectCommandsTest, ASaveOrAnImportIntoAReadOnlyProjectFolderNamesTheFolder) {
    NewProject("Site", true);
    const fs::path file = ProjectDir() / "1.Site.quellix.mdb";
    ASSERT_TRUE(fs::exists(file));
    fs::permissions(ProjectDir(), fs::perms::owner_read | fs::perms::owner_exec);
    Form->ActivateProject();
    ASSERT_TRUE(Form->DataDB.IsOpen());
    const std::string message = "The project Site cannot be written: this program may not write in its folder \"" +
                                ProjectDir().string() + "\". Make the folder writable.";
    ModelDocument doc;
    doc.GeneralData.Title = "Liner";
    try {
        SaveModel(Form->DataDB, 1, doc);
        ADD_FAILURE() << "saved";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.what(), message);
    }
    try {
        AppendDepthExchange(Form->DataDB, ParseDepthImport("Time,Depth,Concentration\n1,0,5\n", ','));
        ADD_FAILURE() << "imported";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.what(), message);
    }
    EXPECT_FALSE(IsMarkedReadOnly(file)) << "the file itself may be written";
    fs::permissions(ProjectDir(), fs::perms::owner_all);
}

std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Export, Import and New Project onto a disk that fills in the middle of the copy: each is told as a
// full disk, the file it would have replaced is byte for byte as it was, no row names a file that was
// not made, and nothing is left beside the files.
TEST_F(ProjectCommandsTest, ACopyThatRunsOutOfRoomIsToldAsAFullDiskAndKeepsTheEarlierFile) {
    NewProject("Dam", true);
    // A project of some size, so that the copy is cut in its middle.
    for (int id = 1; id <= 20; ++id)
        Form->DataDB.Execute("INSERT INTO General (ModelID, Title) VALUES (:ID, :Title)",
                             {{"ID", id}, {"Title", std::string(20000, static_cast<char>('a' + id))}});
    const fs::path out = Root / "Out";
    fs::create_directories(out);
    const fs::path exported = out / "Damquellix.mdb";
    std::ofstream(exported, std::ios::binary) << "the earlier export";
    const auto exportProject = [&](const fs::path& folder, const QString& caption, const QString& text) {
        Script.ExpectDialog("OpenProjectForm", Choosing("1"));
        Script.ExpectFolder(folder, QString("Select Directory"));
        Script.ExpectMessage(caption, text, MessageAnswer::Ok);
        Form->ExportProjectMenuItemClick();
        Script.Verify();
    };
    {
        const test::WritesFailAfter full(100000);
        exportProject(out, "Error", "Exporting Project failed: the disk is full.");
    }
    EXPECT_EQ(FileBytes(exported), "the earlier export");
    EXPECT_EQ(Names(out), std::set<std::string>{"Damquellix.mdb"});
    ASSERT_TRUE(Form->DataDB.IsOpen()) << "the project stays usable";

    // The same on a real disk that fills, where one can be mounted.
    test::SmallDisk disk(Root);
    if (disk.Mounted()) {
        const fs::path onDisk = disk.Folder() / "Damquellix.mdb";
        std::ofstream(onDisk, std::ios::binary) << "the earlier export";
        disk.LeaveFree(100000);
        exportProject(disk.Folder(), "Error", "Exporting Project failed: the disk is full.");
        EXPECT_EQ(FileBytes(onDisk), "the earlier export");
        EXPECT_EQ(Names(disk.Folder()), (std::set<std::string>{"Damquellix.mdb", "filler", "lost+found"}));
    }

    // Import over a file of the target's name: the row stays (the user may delete the project), the
    // file is the earlier one.
    exportProject(out, "Information", "Exporting Project was successful!!!");
    const fs::path imported = ProjectDir() / "2.Copy.quellix.mdb";
    std::ofstream(imported, std::ios::binary) << "an earlier file";
    {
        const test::WritesFailAfter full(100000);
        Script.ExpectDialog("ImportProjectForm", Entering("Copy", ProjectDir(), exported));
        Script.ExpectMessage("Error",
                             "Error importing Project.\nThe file could not be copied: the disk is full.",
                             MessageAnswer::Ok);
        Form->ImportProjectMenuItemClick();
        Script.Verify();
    }
    EXPECT_EQ(FileBytes(imported), "an earlier file");
    EXPECT_EQ(Rows().size(), 2u);

    // New Project: no row, no file.
    {
        const test::WritesFailAfter full(1000);
        Script.ExpectDialog("NewProjectForm", Entering("Fresh", ProjectDir()));
        Script.ExpectMessage(
            "Error", "The project database could not be created in the project directory: the disk is full.",
            MessageAnswer::Ok);
        Form->NewProjectBtnClick();
        Script.Verify();
    }
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Names(ProjectDir()), (std::set<std::string>{"1.Dam.quellix.mdb", "2.Copy.quellix.mdb"}));
    EXPECT_EQ(Form->ProjectNumber, "1") << "the open project stays";
}

// A folder the program will not write a project in is refused by New Project before anything is written,
// in the words of the refusal a save there would meet: a folder marked read-only (its mode bits, which
// hold for root too), one marked immutable, one on a read-only disk (a read-only bind mount).
TEST_F(ProjectCommandsTest, NewProjectRefusesAFolderItWillNotWriteIn) {
    const fs::path folder = ProjectDir();
    fs::create_directories(folder);
    const fs::path mounted = Root / "Read-only view";
    fs::create_directories(mounted);
    const QString file = QString::fromStdString((folder / "1.Site.quellix.mdb").string());
    const QString folderDenied =
        "The project file \"" + file + "\" cannot be written: this program may not write in its folder \"" +
        QString::fromStdString(folder.string()) +
        "\". Make the folder writable, or choose another folder.  Project could not be created.";
    std::unique_ptr<test::ImmutableMark> mark;
    bool boundReadOnly = false;
    struct Case {
        const char* Name;
        std::function<bool()> Break;  // false: not possible here
        std::function<void()> Mend;
        fs::path Folder;
        QString Text;
    };
    const std::vector<Case> cases = {
        {"a read-only folder",
         [&] {
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
             return true;
         },
         [&] { fs::permissions(folder, fs::perms::owner_all); }, folder, folderDenied},
        {"an immutable folder",
         [&] {
             mark = std::make_unique<test::ImmutableMark>(folder);
             return mark->Made();
         },
         [&] { mark.reset(); }, folder, folderDenied},
        {"a read-only disk",
         [&] {
             boundReadOnly =
                 ::mount(folder.c_str(), mounted.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                 ::mount(nullptr, mounted.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
             return boundReadOnly;
         },
         [&] { ::umount2(mounted.c_str(), MNT_DETACH); }, mounted,
         "The project file \"" + QString::fromStdString((mounted / "1.Site.quellix.mdb").string()) +
             "\" cannot be written: its disk is read-only. Choose another folder.  Project could not be "
             "created."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!c.Break()) {
            c.Mend();
            continue;
        }
        Script.ExpectDialog("NewProjectForm", Entering("Site", c.Folder));
        Script.ExpectMessage("Error - Project Directory", c.Text, MessageAnswer::Ok);
        Form->NewProjectBtnClick();
        Script.Verify();
        c.Mend();
        EXPECT_TRUE(Rows().empty());
        EXPECT_TRUE(fs::is_empty(folder));
        EXPECT_FALSE(fs::exists(MasterDir() / kMasterBackupFile))
            << "nothing was written, not even the backup";
        EXPECT_FALSE(Form->DataDB.IsOpen());
    }
    // Writable again, the same project is made.
    NewProject("Site");
    EXPECT_EQ(Form->DataDB.Path(), folder / "1.Site.quellix.mdb");
}

// The limit of a name is one of bytes in a file name: a name of plain letters is told in characters, one
// whose letters take more bytes is told in both, and one that fits in bytes is taken.
TEST_F(ProjectCommandsTest, ANameBeyondTheLimitIsToldInTheUnitItCounts) {
    fs::create_directories(ProjectDir());
    const QString umlauts(130, QChar(0x00E4));  // two bytes each in UTF-8
    Script.ExpectDialog("NewProjectForm", Entering(umlauts, ProjectDir()));
    Script.ExpectMessage(
        "Error - Project Name",
        "The project name is too long: its 130 characters take 260 bytes of a file name, where at most 208 fit.",
        MessageAnswer::Ok);
    Form->NewProjectBtnClick();
    Script.Verify();
    EXPECT_TRUE(Rows().empty());
    NewProject(QString(104, QChar(0x00E4)));
    ASSERT_TRUE(Form->DataDB.IsOpen());
    EXPECT_EQ(Rows().size(), 1u);
}

// The titles of the models in the project file as a fresh connection reads them.
std::vector<std::string> SavedTitles(const fs::path& file) {
    Database db(file);
    Dataset general(db, "", "SELECT Title FROM General ORDER BY ModelID");
    general.Open();
    std::vector<std::string> titles;
    for (; !general.Eof(); general.Next()) titles.push_back(general.GetText("Title"));
    return titles;
}

// The project file renamed, deleted and put back while a model is open: a save says which happened and
// asks; No keeps the edit in its window (Open Project then stays where it is), a file renamed back is
// saved into without a word, a deleted one is written again with every model it held, and a copy put
// back is saved into on Yes.
TEST_F(ProjectCommandsTest, AProjectFileMovedDeletedOrPutBackWhileAModelIsOpenKeepsTheEdit) {
    NewProject("Site", true);
    const fs::path file = ProjectDir() / "1.Site.quellix.mdb";
    const fs::path moved = Root / "moved.mdb";
    const QString quoted = "\"" + QString::fromStdString(file.string()) + "\"";
    const QString missing = "The project file " + quoted +
                            " is missing: it was moved or deleted after the project was opened.\n\nWrite the "
                            "project again under that name, with this model?";
    const QString replaced =
        "The project file " + quoted +
        " is not the file that was opened: it was replaced, or put back as a copy, after the "
        "project was opened.\n\nSave the model into the file now under that name?";
    TDataForm* other = NewBlankModel(*Form);
    ASSERT_NE(other, nullptr);
    other->Model.GeneralData.Title = "Other";
    Form->SaveModelWindow(*other);
    TDataForm* window = NewBlankModel(*Form);
    ASSERT_NE(window, nullptr);
    const int id = window->Model.ModelID;
    const auto edit = [&](const std::string& title) {
        window->Model.GeneralData.Title = title;
        window->Model.DataSaved = false;
    };

    // Renamed away: told as missing; No keeps the edit, also when Open Project asks to save it.
    fs::rename(file, moved);
    edit("While moved");
    Script.ExpectMessage("Project File Moved", missing, MessageAnswer::No);
    try {
        Form->SaveModelWindow(*window);
        ADD_FAILURE() << "saved";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The model was not saved: the project file \"" + file.string() +
                      "\" is missing. Put the file back under its name and save again, "
                      "or save again and answer Yes to write the project again.");
    }
    Script.Verify();
    Script.ExpectDialog("OpenProjectForm", Choosing("1"));
    Script.ExpectMessage("Data Not Saved", "While moved has not been saved. Save Data now?",
                         MessageAnswer::Yes);
    Script.ExpectMessage("Project File Moved", missing, MessageAnswer::No);
    EXPECT_THROW(Form->OpenProjectBtnClick(), DatabaseError);
    Script.Verify();
    ASSERT_EQ(Form->MdiArea()->subWindowList().size(), 2) << "the windows stay, with the edit";
    EXPECT_EQ(window->Model.GeneralData.Title, "While moved");
    EXPECT_FALSE(window->Model.DataSaved);

    // Renamed back: the same file, saved into as ever.
    fs::rename(moved, file);
    Form->SaveModelWindow(*window);
    EXPECT_EQ(SavedTitles(file), (std::vector<std::string>{"Other", "While moved"}));

    // Deleted: Yes writes the project again, the other model with it.
    fs::remove(file);
    edit("After the deletion");
    Script.ExpectMessage("Project File Moved", missing, MessageAnswer::Yes);
    Form->SaveModelWindow(*window);
    Script.Verify();
    EXPECT_EQ(SavedTitles(file), (std::vector<std::string>{"Other", "After the deletion"}));
    EXPECT_EQ(Names(ProjectDir()), std::set<std::string>{"1.Site.quellix.mdb"}) << "nothing beside it";

    // Put back as a copy (another file under the name): Yes saves into it.
    fs::copy_file(file, moved);
    fs::remove(file);
    fs::copy_file(moved, file);
    edit("Into the copy");
    Script.ExpectMessage("Project File Moved", replaced, MessageAnswer::Yes);
    Form->SaveModelWindow(*window);
    Script.Verify();
    EXPECT_EQ(SavedTitles(file), (std::vector<std::string>{"Other", "Into the copy"}));
    EXPECT_EQ(window->Model.ModelID, id);
    EXPECT_EQ(Form->ModelListGrid->rowCount(), 2);
    Form->SaveModelWindow(*window);  // the file opened now: nothing is asked
}

class FixedClock final : public DayClock {
  public:
    // A moment whose stamp takes the 16 characters of a day number of today: 15 figures and the point.
    double Now() const override { return 46007.2195833333; }
};

// The longest name is the one whose longest file still fits the file system's 255 bytes: the journal of
// a backup's partial copy, "46007.2195833333_1.<name>.quellix.bak.partial-journal". A project of that name
// holds a model (its journal beside it) and its backups; one character more is refused at creation.
TEST_F(ProjectCommandsTest, TheLongestNameHoldsAModelAndItsBackupsAndOneMoreIsRefused) {
    fs::create_directories(ProjectDir());
    ASSERT_EQ(::pathconf(ProjectDir().c_str(), _PC_NAME_MAX), 255) << "the limit of common file systems";
    const int longest = 255 - static_cast<int>(std::string("46007.2195833333_1..quellix.bak.partial-journal").size());
    ASSERT_EQ(longest, 208);

    Script.ExpectDialog("NewProjectForm", Entering(QString(longest + 1, 'a'), ProjectDir()));
    Script.ExpectMessage("Error - Project Name", "The project name is too long (at most 208 characters).",
                         MessageAnswer::Ok);
    Form->NewProjectBtnClick();
    Script.Verify();
    EXPECT_TRUE(Rows().empty());

    NewProject(QString(longest, 'a'));
    ASSERT_TRUE(Form->DataDB.IsOpen());
    ModelDocument doc;
    doc.GeneralData.Title = "Liner";
    SaveModel(Form->DataDB, 1, doc);
    Form->Clock = std::make_shared<FixedClock>();
    Form->BackupMenuItemClick();  // a failure would be a message, which the script refuses
    const std::string database = "1." + std::string(static_cast<std::size_t>(longest), 'a') + ".quellix";
    EXPECT_EQ(TAutoBackUpClass::ListBackups(database, TAutoBackUpClass::FolderFiles(BackupFolder(MasterDir())))
                  .Files.size(),
              1u);
}

TEST_F(ProjectCommandsTest, OpeningAnotherProjectAsksAboutTheOpenModelWindowsFirst) {
    NewProject("A", true);
    NewProject("B");
    const fs::path fileA = ProjectDir() / "1.A.quellix.mdb";
    const fs::path fileB = ProjectDir() / "2.B.quellix.mdb";
    // Back to project A, with an unsaved model window.
    Script.ExpectDialog("OpenProjectForm", Choosing("1"));
    Form->OpenProjectBtnClick();
    Script.Verify();
    std::vector<fs::path> savedInto;
    Form->SaveModel = [&](TDataForm& window) {
        savedInto.push_back(Form->DataDB.Path());
        Form->DataDB.Execute("INSERT INTO General (ModelID, Title) VALUES (1, :Title)",
                             {{"Title", window.Model.GeneralData.Title}});
        window.Model.DataSaved = true;
    };
    auto* window = new TDataForm(*Form);
    window->Model.GeneralData.Title = "Liner";
    window->Model.DataSaved = false;
    window->show();
    Form->MdiArea()->setActiveSubWindow(Form->MdiArea()->subWindowList().back());

    // A save that fails stops the switch: project A stays open with its window.
    auto save = Form->SaveModel;
    Form->SaveModel = [](TDataForm&) { throw std::runtime_error("The disk is full."); };
    Script.ExpectDialog("OpenProjectForm", Choosing("2"));
    Script.ExpectMessage("Data Not Saved", "Liner has not been saved. Save Data now?", MessageAnswer::Yes);
    EXPECT_THROW(Form->OpenProjectBtnClick(), std::runtime_error);
    Script.Verify();
    EXPECT_EQ(Form->DataDB.Path(), fileA);
    EXPECT_EQ(Form->ProjectNumber, "1");
    ASSERT_EQ(Form->MdiArea()->subWindowList().size(), 1);
    Form->SaveModel = save;

    Script.ExpectDialog("OpenProjectForm", Choosing("2"));
    Script.ExpectMessage("Data Not Saved", "Liner has not been saved. Save Data now?", MessageAnswer::Yes);
    Form->OpenProjectBtnClick();
    Script.Verify();
    EXPECT_EQ(savedInto, std::vector<fs::path>{fileA});
    EXPECT_TRUE(Form->MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(Form->DataDB.Path(), fileB);
    {
        Dataset general = Dataset::Table(Form->DataDB, "General");
        general.Open();
        EXPECT_EQ(general.RecordCount(), 0) << "project B is untouched";
    }
    // The saved model is in project A, whose model list shows it when it is opened again.
    Script.ExpectDialog("OpenProjectForm", Choosing("1"));
    Form->OpenProjectBtnClick();
    Script.Verify();
    ASSERT_EQ(Form->ModelListGrid->rowCount(), 1);
    EXPECT_EQ(Form->ModelListGrid->item(0, 1)->text(), "Liner");
}

TEST_F(ProjectCommandsTest, EmptyListMissingFilesAndEditDirectory) {
    // No project yet: one empty row, the warning once, OK off.
    Script.ExpectDialog("OpenProjectForm", [](QDialog& dialog) {
        auto& form = static_cast<TOpenProjectForm&>(dialog);
        EXPECT_EQ(form.ProjectList->rowCount(), 1);
        EXPECT_TRUE(form.ProjectList->item(0, 0)->text().isEmpty());
        EXPECT_FALSE(form.OKBtn->isEnabled());
        EXPECT_FALSE(form.SelectedProject());
        dialog.hide();
        dialog.show();  // activating again does not warn again
        emit form.ProjectList->cellDoubleClicked(0, 0);
        EXPECT_TRUE(dialog.isVisible()) << "a double click without projects does nothing";
        ClickButton(dialog, "CancelBtn");
    });
    Script.ExpectMessage("Warning", "There are no projects in the database.", MessageAnswer::Ok);
    Form->OpenProjectBtnClick();
    Script.Verify();

    // A project whose file has gone: opening reports it and leaves no project open.
    fs::create_directories(ProjectDir());
    NewProject("Gone");
    NewProject("Kept");
    fs::remove(ProjectDir() / "1.Gone.quellix.mdb");
    Script.ExpectDialog("OpenProjectForm", Choosing("1"));
    Script.ExpectMessage("Error - Project Database Cannot Be Opened", "", MessageAnswer::Ok,
                         TextMatch::Contains);
    Form->OpenProjectBtnClick();
    Script.Verify();
    EXPECT_EQ(Form->ProjectNumber, "0");
    EXPECT_FALSE(Form->DataDB.IsOpen());
    EXPECT_TRUE(Form->ProjectPanel->isHidden());

    Script.ExpectDialog("OpenProjectForm", Choosing("1"));
    Script.ExpectFolder(Root / "Out", QString("Select Directory"));
    Script.ExpectMessage("Error", "Project database does not exist!", MessageAnswer::Ok);
    Form->ExportProjectMenuItemClick();
    Script.Verify();
    EXPECT_FALSE(fs::exists(Root / "Out" / "Gonequellix.mdb"));

    // Edit Directory records the new folder and shows it in the grid.
    const fs::path moved = Root / "Moved";
    fs::create_directories(moved);
    Script.ExpectDialog("OpenProjectForm", [&](QDialog& dialog) {
        auto& form = static_cast<TOpenProjectForm&>(dialog);
        form.ProjectList->setCurrentCell(1, 0);
        ClickButton(dialog, "EditDirBtn");
        EXPECT_EQ(form.ProjectList->currentRow(), 1);
        EXPECT_EQ(form.ProjectList->item(1, 2)->text().toStdString(), moved.string());
        ClickButton(dialog, "CancelBtn");
    });
    Script.ExpectFolder(moved, QString("Select Directory"));
    Form->OpenProjectBtnClick();
    Script.Verify();
    EXPECT_EQ(Rows()[1].Directory, moved.string());
    EXPECT_EQ(Rows()[0].Directory, ProjectDir().string());
}

TEST_F(ProjectCommandsTest, GridListsByNumberAndTheButtonsStopAtTheEnds) {
    for (long long number : {2, 10, 1})
        Form->ProjectsDataBase.Execute(
            "INSERT INTO Projects (ProjectNumber, ProjectName, Directory) VALUES (:N, 'P', '/nowhere')",
            {{"N", number}});
    Script.ExpectDialog("OpenProjectForm", [](QDialog& dialog) {
        auto& form = static_cast<TOpenProjectForm&>(dialog);
        QStringList numbers;
        for (int row = 0; row < form.ProjectList->rowCount(); ++row)
            numbers << form.ProjectList->item(row, 0)->text();
        EXPECT_EQ(numbers, (QStringList{"1", "2", "10"}));
        EXPECT_EQ(form.ProjectList->currentRow(), 0);
        const std::vector<std::pair<QString, int>> clicks = {{"PrevBtn", 0}, {"NextBtn", 1}, {"EndBtn", 2},
                                                             {"NextBtn", 2}, {"PrevBtn", 1}, {"StartBtn", 0}};
        for (const auto& [button, row] : clicks) {
            ClickButton(dialog, button);
            EXPECT_EQ(form.ProjectList->currentRow(), row) << button.toStdString();
        }
        ClickButton(dialog, "CancelBtn");
    });
    Form->OpenProjectBtnClick();
    Script.ExpectDialog("DeleteProjectForm", [](QDialog& dialog) {
        emit static_cast<TOpenProjectForm&>(dialog).ProjectList->cellDoubleClicked(0, 0);
        EXPECT_TRUE(dialog.isVisible()) << "the deletion dialog has no double-click action";
        ClickButton(dialog, "CancelBtn");
    });
    Form->DeleteProjectMenuItemClick();
    EXPECT_EQ(Rows().size(), 3u);
}

// A first start as the run script leaves it: both empty databases in the default database folder, no
// preferences file, and nothing else below the data folder. New Project with the default folder creates
// every missing level of that folder and then the project.
TEST_F(MainFormTest, FirstStartNewProjectCreatesTheWholeDefaultFolder) {
    InstallMasterDatabase(DefaultDatabaseFolder());
    test::CopyBuiltDatabase(kBlankProjectFile, DefaultDatabaseFolder());
    auto form = std::make_unique<TMainForm>();
    ASSERT_TRUE(form->ProjectsDataBase.IsOpen());
    const fs::path folder = DefaultInputFolder();
    ASSERT_FALSE(fs::exists(folder.parent_path())) << "the default folder's parent must be missing too";

    Script.ExpectDialog("NewProjectForm", [&](QDialog& dialog) {
        auto& entry = static_cast<TProjectEntryForm&>(dialog);
        const QString shown = QString::fromStdString(folder.string());
        EXPECT_EQ(entry.Directory->text(), shown);
        EXPECT_EQ(entry.Directory->cursorPosition(), 0) << "the field shows the start of the path";
        EXPECT_GE(entry.Directory->width(), entry.Directory->fontMetrics().horizontalAdvance(shown))
            << "the whole default path fits the field";
        entry.ProjectName->setText("First");
        ClickButton(dialog, "OKBtn");
    });
    Script.ExpectMessage("Warning",
                         "The project directory " + QString::fromStdString(folder.string()) +
                             " does not exist. Create the directory?",
                         MessageAnswer::Yes);
    form->NewProjectBtnClick();
    Script.Verify();
    EXPECT_TRUE(fs::is_regular_file(folder / "1.First.quellix.mdb"));
    EXPECT_EQ(form->DataDB.Path(), folder / "1.First.quellix.mdb");
    EXPECT_EQ(form->ProjectNameLabel->text(), "First");
}

}  // namespace
}  // namespace quellix

/*
 * Gives each main window test a temporary root that outlives its QTemporaryDir and is removed in
 * TearDown, with XDG_CONFIG_HOME and XDG_DATA_HOME saved, pointed into it and restored. The Start
 * helpers build on one another: copy the master database built under QUELLIX_BINARY_DIR into a
 * folder, write that folder into the preferences, then construct the window, which must have the
 * master open at once. The project variants then open or create a project, driving their prompts
 * through Script.
 */
#include "tests/support/MainFormFixture.h"

#include "app/ProjectService.h"
#include "app/forms/ProjectForm.h"
#include "modelwindow/forms/DataForm.h"
#include "model/forms/NewModelForm.h"
#include "platform/DefaultFolders.h"
#include "platform/IniFile.h"
#include "tests/support/TempDir.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quellix {

namespace {

namespace fs = std::filesystem;

// nullopt means unset, kept apart from a variable that is set to an empty value.
std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

// A variable absent before the test is removed again rather than left set.
void Restore(const char* name, const std::optional<std::string>& value) {
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

}  // namespace

void MainFormTest::SetUp() {
    ScriptedTest::SetUp();
    QTemporaryDir temporary;
    // Kept after temporary goes out of scope; TearDown removes it.
    temporary.setAutoRemove(false);
    ASSERT_TRUE(temporary.isValid());
    Root = fs::path(temporary.path().toStdString());
    SavedConfigHome = Environment("XDG_CONFIG_HOME");
    SavedDataHome = Environment("XDG_DATA_HOME");
    // Only the paths are set; the folders under Root are not created here.
    setenv("XDG_CONFIG_HOME", (Root / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (Root / "data").c_str(), 1);
}

// The environment is restored and Root removed before ScriptedTest::TearDown verifies the script.
void MainFormTest::TearDown() {
    Restore("XDG_CONFIG_HOME", SavedConfigHome);
    Restore("XDG_DATA_HOME", SavedDataHome);
    std::error_code ignored;
    fs::remove_all(Root, ignored);
    ScriptedTest::TearDown();
}

fs::path MainFormTest::InstallMasterDatabase(const fs::path& folder) const {
    const char* binary = std::getenv("QUELLIX_BINARY_DIR");
    if (binary == nullptr) {
        // A non-fatal failure: the caller gets an empty path and copy_file is never reached.
        ADD_FAILURE() << "QUELLIX_BINARY_DIR is not set; run the test through CTest.";
        return {};
    }
    const fs::path source = fs::path(binary) / "data" / "XVProjects.mdb";
    EXPECT_TRUE(fs::is_regular_file(source)) << source << " has not been built";
    fs::create_directories(folder);
    const fs::path target = folder / "XVProjects.mdb";
    // copy_file without an error code throws when the source is absent, after the failed
    // expectation above has been recorded.
    fs::copy_file(source, target, fs::copy_options::overwrite_existing);
    return target;
}

void MainFormTest::SetDatabaseDir(const fs::path& folder) const {
    IniFile ini(PreferencesFile());
    ini.WriteString("General", "Database Dir", folder.string());
    ini.Save();
}

std::unique_ptr<TMainForm> MainFormTest::StartWithMasterDatabase() {
    const fs::path folder = Root / "Master";
    InstallMasterDatabase(folder);
    // Written before the window exists, since the check right after construction expects the
    // master database already open.
    SetDatabaseDir(folder);
    auto form = std::make_unique<TMainForm>();
    EXPECT_TRUE(form->ProjectsDataBase.IsOpen());
    return form;
}

std::unique_ptr<TMainForm> MainFormTest::StartWithBlankProject(int initialChart) {
    std::unique_ptr<TMainForm> main = StartWithMasterDatabase();
    fs::create_directories(Root / "project");
    main->DataDB.Open(test::CopyBuiltDatabase("blankQuellix.mdb", Root / "project"));
    main->ProjectNumber = "1";
    main->Preferences.InitialChart = initialChart;
    return main;
}

TDataForm* MainFormTest::NewBlankModel(TMainForm& main) {
    // The third entry of the list is selected before OK; Verify below fails the test if the dialog
    // never came.
    Script.ExpectDialog("NewModelForm", [](QDialog& dialog) {
        auto& form = dynamic_cast<TNewModelForm&>(dialog);
        form.List->item(2)->setSelected(true);
        form.OkBtn->click();
    });
    main.NewModelBtnClick();
    Script.Verify();
    return DataForm;
}

std::unique_ptr<TMainForm> MainFormTest::StartWithNewProject(const QString& name) {
    std::unique_ptr<TMainForm> main = StartWithMasterDatabase();
    const fs::path master = Root / "Master";
    test::CopyBuiltDatabase(kBlankProjectFile, master);
    main->Preferences.DatabaseDir = master.string();
    const fs::path projects = Root / "Projects";
    main->show();
    // Queued in the order the program shows them: the entry dialog first, then the warning about
    // the missing Root/Projects, answered Yes. Take matches only the front of the queue, so this
    // order matters.
    Script.ExpectDialog("NewProjectForm", [&](QDialog& dialog) {
        auto& form = static_cast<TProjectEntryForm&>(dialog);
        form.ProjectName->setText(name);
        form.Directory->setText(QString::fromStdString(projects.string()));
        ClickButton(dialog, "OKBtn");
    });
    Script.ExpectMessage("Warning",
                         "The project directory " + QString::fromStdString(projects.string()) +
                             " does not exist. Create the directory?",
                         MessageAnswer::Yes);
    main->NewProjectBtnClick();
    Script.Verify();
    return main;
}

}  // namespace quellix

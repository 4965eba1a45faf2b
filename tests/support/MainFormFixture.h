#pragma once

#include "app/forms/MainForm.h"
#include "tests/support/ScriptedInteraction.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace quellix {

// A main window test with configuration and data folders of its own: XDG_CONFIG_HOME and XDG_DATA_HOME
// point into a fresh temporary folder for each test (so the preferences file starts absent), and are
// put back afterwards.
class MainFormTest : public ScriptedTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A copy of the shipped empty master database in folder (created when needed); returns its path.
    std::filesystem::path InstallMasterDatabase(const std::filesystem::path& folder) const;
    // Writes "Database Dir" into the preferences file.
    void SetDatabaseDir(const std::filesystem::path& folder) const;
    // A main window started with a master database in its Database Dir; asks nothing.
    std::unique_ptr<TMainForm> StartWithMasterDatabase();
    // The same with the blank project database beside the master, then New Project as the user makes it:
    // the name, the folder Root/Projects (created on Yes), OK. The project is open.
    std::unique_ptr<TMainForm> StartWithNewProject(const QString& name);
    // A main window started with a master database and an empty project database open as project 1
    // (copied into Root/project), its Initial Chart `initialChart`; not shown yet.
    std::unique_ptr<TMainForm> StartWithBlankProject(int initialChart);
    // New Model in `main` with the blank model's picture chosen and OK; the window it opens, or null.
    TDataForm* NewBlankModel(TMainForm& main);

    std::filesystem::path Root;

  private:
    std::optional<std::string> SavedConfigHome;
    std::optional<std::string> SavedDataHome;
};

}  // namespace quellix

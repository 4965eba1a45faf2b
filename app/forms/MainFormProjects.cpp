// File > Projects: the open project, and the commands that open, close, create, import, export, delete one.
#include "app/ProjectService.h"
#include "app/forms/MainForm.h"
#include "app/forms/ProjectForm.h"
#include "modelwindow/forms/DataForm.h"
#include "platform/SafeFiles.h"
#include "platform/forms/Interaction.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QTableWidget>

#include <memory>
#include <stdexcept>
#include <system_error>

namespace quellix {

namespace fs = std::filesystem;

namespace {

// fromStdString reads the bytes as UTF-8.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A message with only an OK button; its answer is discarded.
void Say(const QString& caption, const QString& text, MessageIcon icon) {
    UiInteraction().Message(caption, text, icon, MessageButtons::Ok);
}

}  // namespace

// Opens the database named by ProjectDirectory, ProjectNumber and ProjectName, which the caller
// must set first. If the file is missing or cannot be opened, it reports the error and falls back
// to CloseProject, which clears those fields.
void TMainForm::ActivateProject() {
    // A project that has just been opened has no unsaved changes.
    ProjectSaved = true;
    // The earlier connection is dropped before the open is tried, so a failed open never leaves
    // the old project attached.
    DataDB.Close();
    try {
        const fs::path file = ProjectFilePath(fs::path(ProjectDirectory), ProjectNumber, ProjectName);
        std::error_code error;
        // The error_code overload does not throw: an unreadable path yields false and is reported
        // as missing.
        if (!fs::is_regular_file(file, error))
            throw std::runtime_error("The file " + file.string() + " does not exist.");
        DataDB.SetDescription("project " + ProjectName);
        DataDB.Open(file);
        RefreshModelListGrid();
    } catch (const std::exception& failure) {
        UiInteraction().Message(
            "Error - Project Database Cannot Be Opened",
            "The project database of " + Q(ProjectName) + " cannot be opened:\n" + Q(failure.what()),
            MessageIcon::Error, MessageButtons::Ok);
        // CloseProject does not touch the label, so it is cleared here.
        ProjectNameLabel->clear();
        CloseProject();
        // Skipping the rest keeps the project commands in their closed state.
        return;
    }
    // Reached only after a successful open and model list refresh.
    SetCommandStates(CommandEvent::ProjectOpened);
    ProjectNameLabel->setText(Q(ProjectName));
    ProjectPanel->show();
    Menus.ListProjectBtn->setToolTip("Hide List of Models in project");
    Menus.ListProjectBtn->setEnabled(true);
}

// Leaves child windows and the name label alone; CloseProjectBtnClick closes the windows and
// clears the label before calling it.
void TMainForm::CloseProject() {
    DataDB.Close();
    SetCommandStates(CommandEvent::ProjectClosed);
    // Empties the model list so that no row from the closed project remains.
    ModelListGrid->setRowCount(0);
    ProjectPanel->hide();
    Menus.ListProjectBtn->setToolTip("Show List of Models in project");
    Menus.ListProjectBtn->setEnabled(false);
    ProjectNumber = "0";
    ProjectDirectory.clear();
    ProjectName.clear();
}

void TMainForm::MarkProjectSaved() {
    ProjectSaved = true;
}

// Returns true at once when no child window is open. A false from CloseChildWindows is passed on
// and tells the callers to stop. The LastChildClosed event fires only when windows were actually
// open.
bool TMainForm::CloseProjectWindows() {
    if (ClientArea->subWindowList().isEmpty()) return true;
    if (!CloseChildWindows()) return false;
    SetCommandStates(CommandEvent::LastChildClosed);
    return true;
}

// Checks that the file now under the connection's path is still the one that was opened. Same
// returns without asking; Missing offers to write the connection's contents back to that path; any
// other answer is treated as a replaced file. After Yes, the connection is reopened on the file
// now under that name.
void TMainForm::EnsureProjectFileInPlace() {
    const Database::NamedFile named = DataDB.FileUnderName();
    if (named == Database::NamedFile::Same) return;
    const fs::path file = DataDB.Path();
    const QString quoted = "\"" + Q(file.string()) + "\"";
    const bool missing = named == Database::NamedFile::Missing;
    const QString question =
        missing
            ? "The project file " + quoted +
                  " is missing: it was moved or deleted after the project was opened.\n\nWrite the project "
                  "again under that name, with this model?"
            : "The project file " + quoted +
                  " is not the file that was opened: it was replaced, or put back as a copy, after the "
                  "project was opened.\n\nSave the model into the file now under that name?";
    // Any answer other than Yes throws, which abandons the caller's save.
    if (UiInteraction().Message("Project File Moved", question, MessageIcon::Warning,
                                MessageButtons::YesNo) != MessageAnswer::Yes)
        throw DatabaseError("The model was not saved: the project file \"" + file.string() + "\"" +
                            (missing
                                 ? " is missing. Put the file back under its name and save again, or save "
                                   "again and answer Yes to write the project again."
                                 : " was replaced. Save again and answer Yes to save into it."));
    // What the connection holds is the project as it was when its file went: all its models.
    if (missing) DataDB.WriteCopy(file);
    // Both Yes cases reopen the connection, so it ends up bound to the file now under the name.
    DataDB.Open(file);
}

void TMainForm::NewProjectBtnClick() {
    TNewProjectForm dialog(ProjectsDataBase, fs::path(Preferences.DatabaseDir), Preferences.DefaultDir,
                           HelpFilePath, this);
    // An accepted dialog that created no project does nothing.
    if (UiInteraction().Exec(dialog) != QDialog::Accepted || !dialog.Created) return;
    // The new project replaces the open one only once its windows are closed; Cancel at a save question
    // keeps the open project (the new one stays in the list of projects).
    if (!CloseProjectWindows()) return;
    // These fields must be set before ActivateProject, which reads them to find the file.
    ProjectNumber = dialog.Created->ProjectNumber;
    ProjectName = dialog.Created->ProjectName;
    ProjectDirectory = dialog.Created->Directory;
    ActivateProject();
}

void TMainForm::OpenProjectBtnClick() {
    TOpenProjectForm dialog("Open Project", ProjectsDataBase,
                            fs::path(Preferences.DatabaseDir) / kMasterDatabaseFile, true, HelpFilePath,
                            this);
    if (UiInteraction().Exec(dialog) != QDialog::Accepted) return;
    const std::optional<SProjectList> project = dialog.SelectedProject();
    if (!project) return;
    if (!CloseProjectWindows()) return;
    ProjectNumber = project->ProjectNumber;
    ProjectName = project->ProjectName;
    ProjectDirectory = project->Directory;
    // If the open fails, ActivateProject clears this label again.
    ProjectNameLabel->setText(Q(ProjectName));
    ActivateProject();
}

void TMainForm::SaveProjectBtnClick() {
    // Only marks the project saved; nothing is written here.
    MarkProjectSaved();
}

void TMainForm::CloseProjectBtnClick() {
    if (!CloseProjectWindows()) return;
    ProjectNameLabel->clear();
    CloseProject();
}

void TMainForm::DeleteProjectMenuItemClick() {
    TDeleteProjectForm dialog(ProjectsDataBase, fs::path(Preferences.DatabaseDir) / kMasterDatabaseFile,
                              HelpFilePath, this);
    // The dialog calls this for each project the user chooses to delete, while the dialog is still
    // open.
    dialog.DeleteProject = [this](const SProjectList& project) {
        // Projects are matched by number, not by name.
        if (project.ProjectNumber == ProjectNumber) {
            // The open project goes only once its windows are closed.
            if (!CloseProjectWindows()) return;
            // CloseProjectWindows runs again inside this call but returns true at once, because no
            // windows are left.
            CloseProjectBtnClick();
        }
        // The confirmation comes after the open project has been closed, so answering No leaves it
        // closed.
        const MessageAnswer answer =
            UiInteraction().Message("Delete Project?", "Project Name: " + Q(project.ProjectName),
                                    MessageIcon::Warning, MessageButtons::YesNo);
        if (answer != MessageAnswer::Yes) return;
        const fs::path file = ProjectFilePath(project);
        std::error_code error;
        // An error while checking counts as the file not existing.
        if (!fs::exists(file, error)) {
            Say("Error - QUELLIX Project Database Does Not Exist",
                "QUELLIX project database file does not exist. Unable to delete database file",
                MessageIcon::Error);
            // The user may still remove the list entry without a file.
            if (UiInteraction().Message("Remove Project Record",
                                        "Remove this record from list of projects anyway?", MessageIcon::None,
                                        MessageButtons::YesNo) != MessageAnswer::Yes)
                return;
        } else if (!fs::remove(file, error) || error) {
            Say("Error - Cannot delete file",
                "Unable to delete QUELLIX project database file.\n Database file may be in use.",
                MessageIcon::Error);
            return;
        }
        // Reached after a successful delete, or after Yes to removing a record whose file is
        // missing.
        RemoveProjectRow(ProjectsDataBase, project);
    };
    UiInteraction().Exec(dialog);
}

void TMainForm::ImportProjectMenuItemClick() {
    TImportProjectForm dialog(ProjectsDataBase, fs::path(Preferences.DatabaseDir), HelpFilePath, this);
    // The import dialog does its own work; nothing is refreshed here afterwards.
    UiInteraction().Exec(dialog);
}

void TMainForm::ExportProjectMenuItemClick() {
    TOpenProjectForm dialog("Export Project", ProjectsDataBase,
                            fs::path(Preferences.DatabaseDir) / kMasterDatabaseFile, false, HelpFilePath,
                            this);
    if (UiInteraction().Exec(dialog) != QDialog::Accepted) return;
    const std::optional<SProjectList> project = dialog.SelectedProject();
    if (!project) return;
    const std::optional<fs::path> folder =
        UiInteraction().Folder("Select Directory", fs::path(Preferences.DefaultDir));
    if (!folder) return;
    const fs::path source = ProjectFilePath(*project);
    const fs::path target = ExportFilePath(*folder, project->ProjectName);
    std::error_code error;
    // The missing source is reported before the target is checked.
    if (!fs::exists(source, error)) {
        Say("Error", "Project database does not exist!", MessageIcon::Error);
        return;
    }
    // A file the user made read-only is not replaced.
    if (const std::optional<std::string> refusal = ReplaceRefusal(target)) {
        Say("Error", "Exporting Project failed: " + Q(target.string()) + " cannot be replaced, " + Q(*refusal) + ".",
            MessageIcon::Error);
        return;
    }
    // The open project's connection is closed for the copy (the exported file may be the open one) and
    // opened again afterwards. The copy is written beside the file it replaces, so that a crash in the
    // middle keeps the earlier export.
    const fs::path openFile = DataDB.Path();
    DataDB.Close();
    std::string failure;
    try {
        CopyFileSafely(source, target, true);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    const bool copied = failure.empty();
    // The open project is reopened before the result is reported, so the message appears with the
    // project already restored.
    if (!openFile.empty()) {
        try {
            DataDB.Open(openFile);
            RefreshModelListGrid();
        } catch (const std::exception&) {
            // ActivateProject tries again from the project fields; if that fails too, it reports
            // why and closes the project.
            ActivateProject();  // says why and returns to the no-project state
        }
    }
    if (copied)
        Say("Information", "Exporting Project was successful!!!", MessageIcon::Information);
    else
        Say("Error", "Exporting Project failed: " + Q(failure) + ".", MessageIcon::Error);
}

}  // namespace quellix

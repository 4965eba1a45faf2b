// Commands of the main window whose work comes with their own dialogs and services: the projects, the
// models, the run, the symbol libraries, the Preferences dialog, the backups and the update check. The
// menus, buttons and their enabling are in place; until its work is added, each of these does nothing.
#include "app/forms/MainForm.h"

namespace quellix {

// File > Projects.
void TMainForm::NewProjectBtnClick() {}
void TMainForm::OpenProjectBtnClick() {}
void TMainForm::SaveProjectBtnClick() {}
void TMainForm::CloseProjectBtnClick() {}
void TMainForm::DeleteProjectMenuItemClick() {}
void TMainForm::ImportProjectMenuItemClick() {}
void TMainForm::ExportProjectMenuItemClick() {}

// Backups.
void TMainForm::BackupMenuItemClick() {}
void TMainForm::RestoreProjectDatabaseMenuItemClick() {}
void TMainForm::RestoreMainDatabaseMenuItemClick() {}
void TMainForm::SetBackupTimers() {}

// File > Models, the model toolbar and the model list.
void TMainForm::NewModelBtnClick() {}
void TMainForm::OpenModelPopup() {}
void TMainForm::OpenModel1Click() {}
void TMainForm::ModelListGridDblClick() {}
void TMainForm::SaveModelBtnClick() {}
void TMainForm::SaveAsClick() {}
void TMainForm::CloseMenuItemClick() {}
void TMainForm::DeleteModelMenuItemClick() {}
void TMainForm::DeleteModel1Click() {}
void TMainForm::ListProjectBtnClick() {}
void TMainForm::Version6MenuItemClick() {}
void TMainForm::RunBtnClick() {}

// File > Symbol Libraries; the library list is read once, at start, from the master database.
void TMainForm::LoadLibraryList() {}
void TMainForm::NewLibBtnClick() {}
void TMainForm::OpenLibBtnClick() {}
void TMainForm::SaveLibBtnClick() {}
void TMainForm::CloseLibBtnClick() {}
void TMainForm::DeleteLibBtnClick() {}

// File > Preferences; also opened at start when the master database is missing.
void TMainForm::PreferencesMenuItemClick() {}

// Help > Check for Update, and the automatic check when the window is first shown.
void TMainForm::CheckforUpdateMenuItemClick() {}
void TMainForm::CheckForUpdateOnStart() {}

}  // namespace quellix

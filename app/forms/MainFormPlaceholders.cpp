// Commands of the main window whose work comes with their own dialogs and services: the backups and
// the update check. The menus, buttons and their enabling are in place; until
// its work is added, each of these does nothing.
#include "app/forms/MainForm.h"

namespace quellix {

// Backups.
void TMainForm::BackupMenuItemClick() {}
void TMainForm::RestoreProjectDatabaseMenuItemClick() {}
void TMainForm::RestoreMainDatabaseMenuItemClick() {}
void TMainForm::SetBackupTimers() {}

// Help > Check for Update, and the automatic check when the window is first shown.
void TMainForm::CheckforUpdateMenuItemClick() {}
void TMainForm::CheckForUpdateOnStart() {}

}  // namespace quellix

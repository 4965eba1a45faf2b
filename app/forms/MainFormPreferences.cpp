// File > Preferences: the Preferences dialog on a copy of the preference record.
#include "app/forms/MainForm.h"

#include "app/forms/PreferencesForm.h"
#include "platform/forms/Interaction.h"

namespace quellix {

void TMainForm::PreferencesMenuItemClick() {
    TPreferencesForm dialog(this, Preferences, Libraries, HelpFilePath);
    if (UiInteraction().Exec(dialog) != QDialog::Accepted) return;
    // The master database follows the folder chosen; the record is taken also when it is not found
    // there, so that the user can correct it later. The library list is read again only at the next start.
    const bool found = ConnectMasterDatabase(dialog.Preferences.DatabaseDir);
    SetCommandStates(found ? CommandEvent::MasterFoundInPreferences
                           : CommandEvent::MasterMissingInPreferences);
    Preferences = dialog.Preferences;
    try {
        SavePreferences();
    } catch (const std::exception& failure) {
        // The preferences stay in use for this session.
        UiInteraction().Message(
            "Error", "The preferences could not be stored:\n" + QString::fromStdString(failure.what()),
            MessageIcon::Error, MessageButtons::Ok);
    }
    SetBackupTimers();
}

}  // namespace quellix

// The update check of the main window: Help > Check for Update, the automatic check when the window is
// first shown, and the hand-over to the upgrade program.
#include "app/UpdateCheck.h"
#include "app/forms/MainForm.h"
#include "platform/DefaultFolders.h"
#include "platform/forms/Interaction.h"

#include <QCoreApplication>
#include <QProcess>

#include <exception>

namespace quellix {

namespace fs = std::filesystem;

namespace {

const char* const kCaption = "Check for Update";
const char* const kUpgrader = "Upgrade.exe";

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

class MainUpdatePrompts final : public UpdatePrompts {
  public:
    bool Ask(const std::string& question) override {
        return UiInteraction().Message(kCaption, Q(question), MessageIcon::None, MessageButtons::YesNo) ==
               MessageAnswer::Yes;
    }
    void Tell(const std::string& text) override {
        UiInteraction().Message(kCaption, Q(text), MessageIcon::None, MessageButtons::Ok);
    }
    void Fail(const std::string& text) override {
        UiInteraction().Message(kCaption, Q(text), MessageIcon::Error, MessageButtons::Ok);
    }
};

bool StartDetached(const fs::path& program, const fs::path& folder) {
    return QProcess::startDetached(QString::fromStdString(program.string()), {},
                                   QString::fromStdString(folder.string()));
}

}  // namespace

void TMainForm::CheckforUpdateMenuItemClick() {
    RunUpdateCommand(UpdateCommand::Menu);
}

void TMainForm::CheckForUpdateOnStart() {
    RunUpdateCommand(UpdateCommand::Automatic);
}

void TMainForm::RunUpdateCommand(UpdateCommand command) {
    if (UpdateCheckRunning) return;
    if (command == UpdateCommand::Automatic && !Preferences.AutoUpdatesOn) return;
    UpdateCheckRunning = true;
    UpdatePending = false;
    try {
        const fs::path folder = UpdateProgramFolder.empty() ? ProgramFolder() : UpdateProgramFolder;
        std::unique_ptr<VersionSource> source =
            UpdateSource ? UpdateSource()
                         : std::make_unique<FtpVersionSource>(
                               UpdateRequest(Preferences.UpdateServer, Preferences.UpdatePassword));
        // Pending window messages are handled once before the fetch, which blocks for its bounded waits.
        QCoreApplication::processEvents();
        MainUpdatePrompts prompts;
        UpdatePending =
            RunUpdateCheck(command, Preferences, ProgramVersion, folder, *source, *Clock, prompts);
    } catch (const std::exception& failure) {
        // Update.ini or the program folder could not be written: no upgrade without its instructions.
        UpdatePending = false;
        UiInteraction().Message(kCaption, "The check for updates failed: " + Q(failure.what()),
                                MessageIcon::Error, MessageButtons::Ok);
    }
    UpdateCheckRunning = false;
    if (UpdatePending) LaunchUpgrader();
}

void TMainForm::LaunchUpgrader() {
    // The Exit sequence with its save questions; a close that did not happen (a save failed) starts
    // nothing.
    if (!close()) return;
    if (!UpdatePending) return;
    bool started = false;
    try {
        const fs::path folder = UpdateProgramFolder.empty() ? ProgramFolder() : UpdateProgramFolder;
        started = (StartProgram ? StartProgram : StartDetached)(folder / kUpgrader, folder);
    } catch (const std::exception&) {
        started = false;
    }
    if (!started)
        UiInteraction().Message("Error", "Cannot find Upgrade.exe.", MessageIcon::Error, MessageButtons::Ok);
}

}  // namespace quellix

// The main window's update check: Help > Check for Update, the check at start, the hand-over to the upgrader.
#include "app/UpdateCheck.h"
#include "app/forms/MainForm.h"
#include "platform/DefaultFolders.h"
#include "platform/forms/Interaction.h"

#include "platform/forms/ProgressForm.h"

#include <QApplication>
#include <QMetaObject>
#include <QProcess>
#include <QTimer>

#include <exception>
#include <system_error>
#include <thread>

namespace quellix {

namespace fs = std::filesystem;

namespace {

const char* const kCaption = "Check for Update";

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

class MainUpdatePrompts final : public UpdatePrompts {
  public:
    bool Ask(const std::string& question) override {
        return UiInteraction().Message(kCaption, Q(question), MessageIcon::Question, MessageButtons::YesNo) ==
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
    // Called while the window is being shown: the check, and any question it asks, starts once the
    // window stands on the screen.
    QTimer::singleShot(0, this, [this] { RunUpdateCommand(UpdateCommand::Automatic); });
}

// A check whose fetch runs on a thread of its own. The menu's check shows a window with Cancel while it
// waits; the automatic one is silent.
struct TMainForm::PendingUpdateCheck {
    UpdateCommand Command = UpdateCommand::Menu;
    std::unique_ptr<VersionSource> Source;
    FtpResult Fetched;  // once the thread has ended
    std::thread Thread;
    QPointer<ProgressForm> Progress;
};

void TMainForm::EndUpdateCheck::operator()(PendingUpdateCheck* check) const {
    if (check->Source) check->Source->Cancel();
    if (check->Thread.joinable()) check->Thread.join();
    delete check->Progress.data();
    delete check;
}

void TMainForm::RunUpdateCommand(UpdateCommand command) {
    if (UpdateCheck) {
        // One check at a time; the menu's brings its window forward, or takes over from the silent
        // automatic one.
        if (command == UpdateCommand::Automatic) return;
        if (UpdateCheck->Command == UpdateCommand::Menu) {
            if (!UpdateCheck->Progress.isNull()) UpdateCheck->Progress->raise();
            return;
        }
        CancelUpdateCheck();
    }
    UpdatePending = false;
    const fs::path folder = UpdateProgramFolder.empty() ? ProgramFolder() : UpdateProgramFolder;
    if (!UpdateCheckWanted(command, Preferences, folder, *Clock)) return;
    std::unique_ptr<PendingUpdateCheck, EndUpdateCheck> check(new PendingUpdateCheck);
    check->Command = command;
    check->Source = UpdateSource ? UpdateSource()
                                 : std::make_unique<FtpVersionSource>(
                                       UpdateRequest(Preferences.UpdateServer, Preferences.UpdatePassword));
    if (command == UpdateCommand::Menu) {
        // Non-modal: the check goes on beside whatever the user does meanwhile.
        check->Progress = new ProgressForm(this, kCaption, "Asking the update server for the latest version...",
                                           0, Qt::NonModal);
        check->Progress->setObjectName("UpdateProgressForm");
        connect(check->Progress.data(), &ProgressForm::CancelRequested, this, &TMainForm::CancelUpdateCheck);
    }
    PendingUpdateCheck* pending = check.get();
    TMainForm* window = this;
    pending->Thread = std::thread([pending, window] {
        try {
            pending->Fetched = pending->Source->FetchVersionFile();
        } catch (const std::exception& failure) {
            pending->Fetched = {FtpStatus::Failed, {}, failure.what()};
        }
        // The window waits for this thread before the check goes, so the call finds the window.
        QMetaObject::invokeMethod(window, [window, pending] { window->UpdateFetched(pending); },
                                  Qt::QueuedConnection);
    });
    UpdateCheck = std::move(check);
}

void TMainForm::CancelUpdateCheck() {
    if (!UpdateCheck) return;
    UpdateCheck->Source->Cancel();
    if (!UpdateCheck->Progress.isNull()) UpdateCheck->Progress->hide();
    // Its thread ends on its own; its answer is then dropped.
    CancelledUpdateChecks.push_back(std::move(UpdateCheck));
}

void TMainForm::UpdateFetched(PendingUpdateCheck* check) {
    for (auto cancelled = CancelledUpdateChecks.begin(); cancelled != CancelledUpdateChecks.end(); ++cancelled) {
        if (cancelled->get() != check) continue;
        CancelledUpdateChecks.erase(cancelled);
        return;
    }
    if (UpdateCheck.get() != check) return;
    // The answer waits while a dialog or a message is open: it would come up in the middle of what the
    // user is doing there, and an upgrade closes the program.
    if (QApplication::activeModalWidget() != nullptr) {
        QTimer::singleShot(250, this, [this, check] { UpdateFetched(check); });
        return;
    }
    const UpdateCommand command = check->Command;
    const FtpResult fetched = check->Fetched;
    UpdateCheck.reset();
    AnswerUpdateCheck(command, fetched);
}

void TMainForm::AnswerUpdateCheck(UpdateCommand command, const FtpResult& fetched) {
    UpdatePending = false;
    try {
        const fs::path folder = UpdateProgramFolder.empty() ? ProgramFolder() : UpdateProgramFolder;
        FetchedVersionSource source(fetched);
        std::error_code error;
        const bool upgrader = fs::is_regular_file(folder / kUpgraderName, error);
        MainUpdatePrompts prompts;
        UpdatePending =
            RunUpdateCheck(command, Preferences, ProgramVersion, folder, source, *Clock, prompts, upgrader);
    } catch (const std::exception& failure) {
        // Update.ini or the program folder could not be written: no upgrade without its instructions.
        UpdatePending = false;
        UiInteraction().Message(kCaption, "The check for updates failed: " + Q(failure.what()),
                                MessageIcon::Error, MessageButtons::Ok);
    }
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
        started = (StartProgram ? StartProgram : StartDetached)(folder / kUpgraderName, folder);
    } catch (const std::exception&) {
        started = false;
    }
    if (!started)
        UiInteraction().Message("Error", "Cannot find Upgrade.exe.", MessageIcon::Error, MessageButtons::Ok);
}

}  // namespace quellix

// The update check of the main window: Help > Check for Update, the automatic check when the window is
// first shown, and the hand-over to the upgrade program.
#include "app/UpdateCheck.h"
#include "app/forms/MainForm.h"
#include "platform/DefaultFolders.h"
#include "platform/forms/Interaction.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

#include <atomic>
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

// Runs another source's fetch on a thread of its own. Meanwhile this thread's event loop handles
// everything but user input, so the windows keep painting and timers keep running through the fetch's
// bounded waits, while no command can start in the middle of the check (typed keys and clicks wait
// until it is over); the cursor shows that the program is busy.
class BackgroundSource final : public VersionSource {
  public:
    explicit BackgroundSource(VersionSource& inner) : Inner(inner) {}

    FtpResult FetchVersionFile() override {
        FtpResult result;
        std::atomic<bool> done = false;
        // Lives on this thread: the fetch posts an event to it when it is over, which ends the wait below.
        QObject waker;
        std::thread fetch([&] {
            try {
                result = Inner.FetchVersionFile();
            } catch (const std::exception& failure) {
                result = {FtpStatus::Failed, {}, failure.what()};
            }
            done = true;
            QCoreApplication::postEvent(&waker, new QEvent(QEvent::User));
        });
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                            QEventLoop::WaitForMoreEvents);
        QGuiApplication::restoreOverrideCursor();
        fetch.join();
        return result;
    }

  private:
    VersionSource& Inner;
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
        BackgroundSource background(*source);
        std::error_code error;
        const bool upgrader = fs::is_regular_file(folder / kUpgraderName, error);
        MainUpdatePrompts prompts;
        UpdatePending = RunUpdateCheck(command, Preferences, ProgramVersion, folder, background, *Clock,
                                       prompts, upgrader);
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
        started = (StartProgram ? StartProgram : StartDetached)(folder / kUpgraderName, folder);
    } catch (const std::exception&) {
        started = false;
    }
    if (!started)
        UiInteraction().Message("Error", "Cannot find Upgrade.exe.", MessageIcon::Error, MessageButtons::Ok);
}

}  // namespace quellix

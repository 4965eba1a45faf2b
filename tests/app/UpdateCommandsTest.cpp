// Help > Check for Update, the automatic check at the first showing and the hand-over to Upgrade.exe,
// with a fake server, a fixed clock and a temporary program folder.
#include "app/UpdateCheck.h"
#include "app/forms/MainForm.h"
#include "modelwindow/forms/DataForm.h"
#include "platform/DefaultFolders.h"
#include "platform/IniFile.h"
#include "tests/support/FtpServer.h"
#include "tests/support/Heartbeat.h"
#include "tests/support/MainFormFixture.h"
#include "tests/support/TempDir.h"

#include "platform/forms/ProgressForm.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace quellix {
namespace {

namespace fs = std::filesystem;

const QString kCaption = "Check for Update";
const QString kAskUpdate = "A newer version of the program exists.\n Would you like to update now??";
const QString kAvailable = "Version 707 is available (this is version 706).";
// 15 March 2024, 09:30 local time: day 45366.
constexpr double kToday = 45366.395833333333;

class FixedClock final : public DayClock {
  public:
    double Now() const override { return kToday; }
};

// Serves one version; counts the fetches of every window it is given to.
struct FakeServer {
    int Version = 706;
    int Calls = 0;
};

class FakeSource final : public VersionSource {
  public:
    explicit FakeSource(FakeServer& server) : Server(server) {}
    FtpResult FetchVersionFile() override {
        ++Server.Calls;
        return {FtpStatus::Fetched,
                "[Quellix Version]\nFileVersion=" + std::to_string(Server.Version) + "\n",
                {}};
    }
    FakeServer& Server;
};

struct Start {
    fs::path Program;
    fs::path Folder;
    bool WindowVisible = true;
    int ChildWindows = -1;
};

class UpdateCommandsTest : public MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        fs::create_directories(Folder());
    }
    fs::path Folder() const { return Root / "Program"; }
    fs::path DateFile() const { return Folder() / "QuellixLastTimeChecked.ini"; }

    // A main window on the fake server, the fixed clock and the temporary program folder, with the
    // upgrader's starts recorded; automatic updates as given, not shown yet.
    std::unique_ptr<TMainForm> Start(bool automatic) {
        auto form = StartWithMasterDatabase();
        form->Preferences.AutoUpdatesOn = automatic;
        form->Clock = std::make_shared<FixedClock>();
        form->UpdateProgramFolder = Folder();
        form->UpdateSource = [this] { return std::make_unique<FakeSource>(Server); };
        TMainForm* window = form.get();
        form->StartProgram = [this, window](const fs::path& program, const fs::path& folder) {
            Starts.push_back({program, folder, window->isVisible(),
                              static_cast<int>(window->MdiArea()->subWindowList().size())});
            return true;
        };
        return form;
    }
    // Shows the window and lets the check that its first showing starts run to its answer.
    static void ShowAndSettle(TMainForm& form) {
        form.show();
        QCoreApplication::processEvents();
        AwaitAnswer(form);
    }
    // The check asks the server on a thread of its own: the event loop runs until it has answered, at
    // most past the fetch's own waits (10 s for the greeting, 30 s for the file) on a loaded machine.
    static void AwaitAnswer(TMainForm& form) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (form.UpdateCheckBusy() && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_FALSE(form.UpdateCheckBusy()) << "the check answers within its waits";
    }
    static void CheckFromMenu(TMainForm& form) {
        form.CheckforUpdateMenuItemClick();
        AwaitAnswer(form);
    }
    // A stand-in for the upgrade program beside the program.
    void PlaceUpgrader() const {
        const fs::path upgrader = Folder() / "Upgrade.exe";
        std::ofstream(upgrader) << "#!/bin/sh\necho started > started.txt\n";
        fs::permissions(upgrader, fs::perms::owner_all);
    }
    static void OpenUnsavedWindow(TMainForm& form) {
        auto* window = new TDataForm(form);
        window->Model.GeneralData.Title = "Liner";
        window->Model.DataSaved = false;
        window->show();
        form.MdiArea()->setActiveSubWindow(form.MdiArea()->subWindowList().back());
    }

    FakeServer Server;
    std::vector<struct Start> Starts;
};

TEST_F(UpdateCommandsTest, AtTheFirstShowingOnlyANewerVersionAsks) {
    PlaceUpgrader();
    // 706: nothing said, no date; the next start asks the server again.
    ShowAndSettle(*Start(true));
    ShowAndSettle(*Start(true));
    EXPECT_EQ(Server.Calls, 2);
    EXPECT_FALSE(fs::exists(DateFile()));

    // 707 answered No: the date a week on; the next start asks nothing and nothing starts. The question
    // comes with the question icon once the window stands on the screen.
    Server.Version = 707;
    auto form = Start(true);
    bool onScreen = false;
    Script.ExpectMessage(kCaption, kAskUpdate, MessageAnswer::No, TextMatch::Exact, [&] {
        onScreen = form->windowHandle() != nullptr && form->windowHandle()->isVisible();
    });
    form->show();
    EXPECT_EQ(Server.Calls, 2) << "nothing is asked while the window is being shown";
    QCoreApplication::processEvents();
    AwaitAnswer(*form);
    Script.Verify();
    EXPECT_TRUE(onScreen);
    ASSERT_FALSE(Script.Shown().empty());
    EXPECT_EQ(Script.Shown().back().Icon, MessageIcon::Question);
    EXPECT_FALSE(form->UpdatePending);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(IniFile(DateFile()).ReadInt("DATE", "DateChecked", 0), 45366 + 7);
    ShowAndSettle(*Start(true));
    EXPECT_EQ(Server.Calls, 3);

    // Switched off: no check.
    fs::remove(DateFile());
    ShowAndSettle(*Start(false));
    EXPECT_EQ(Server.Calls, 3);
    EXPECT_TRUE(Starts.empty());
}

// No upgrade program ships beside the program: a newer version is announced and the program stays open,
// with no save question and no start; at start it is announced instead of asked about.
TEST_F(UpdateCommandsTest, WithoutAnUpgraderANewerVersionIsAnnouncedAndTheProgramStaysOpen) {
    Server.Version = 707;
    auto form = Start(false);
    form->show();
    OpenUnsavedWindow(*form);
    Script.ExpectMessage(kCaption, kAvailable, MessageAnswer::Ok);
    CheckFromMenu(*form);
    Script.Verify();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->UpdatePending);
    EXPECT_EQ(form->MdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(Starts.empty());

    fs::remove(DateFile());  // the menu's check set the next date
    Script.ExpectMessage(kCaption, kAvailable, MessageAnswer::Ok);
    auto started = Start(true);
    ShowAndSettle(*started);
    Script.Verify();
    EXPECT_TRUE(started->isVisible());
    EXPECT_TRUE(Starts.empty());
}

// A server that is slow to answer: the window's event loop keeps running through the check (a timer
// keeps ticking) while the check's window says what is going on, and the answer is then reported as
// usual.
TEST_F(UpdateCommandsTest, TheWindowKeepsRunningWhileASlowServerAnswers) {
    const test::TempDir served;
    fs::create_directories(served.Path() / "pub");
    std::ofstream(served.Path() / "pub" / "Version.ini") << "[Quellix Version]\nFileVersion=706\n";
    const test::FtpServer slow(served.Path(), std::chrono::milliseconds(1500));
    if (!slow.Running()) {
        if (test::UnderCi()) FAIL() << slow.Problem();
        GTEST_SKIP() << slow.Problem();
    }
    auto form = Start(false);
    form->show();
    form->UpdateSource = nullptr;  // anonymous FTP to the preferences' server
    form->Preferences.UpdateServer = slow.Address();

    int ticks = 0;
    int shownTicks = 0;
    QTimer timer;
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        const auto* progress = form->findChild<QWidget*>("UpdateProgressForm");
        if (progress != nullptr && progress->isVisible()) ++shownTicks;
    });
    timer.start();
    int ticksWhenAnswered = -1;
    Script.ExpectMessage(kCaption, "You currently have the most current version of the program installed.",
                         MessageAnswer::Ok, TextMatch::Exact, [&] { ticksWhenAnswered = ticks; });
    CheckFromMenu(*form);
    Script.Verify();
    EXPECT_GE(ticksWhenAnswered, 2) << "the timer ticked while the server was being waited for";
    EXPECT_GE(shownTicks, 2) << "the check's window is up while the server is waited for";
    EXPECT_EQ(form->findChild<QWidget*>("UpdateProgressForm"), nullptr) << "and gone with the answer";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the window answers: no busy cursor over it";
}

// A server that takes the connection and never answers: the user's click still opens a menu at once
// (it goes through the event queue, as the window system's do), and Cancel ends the check with
// nothing more said.
TEST_F(UpdateCommandsTest, AClickOpensAMenuDuringACheckThatCancelEnds) {
    const test::SilentServer silent;
    auto form = Start(false);
    form->show();
    // The check waits a minute for the silent server's greeting (the program's own wait is 10 s), so
    // that the click and Cancel come while it waits, however busy the machine is.
    form->UpdateSource = [&silent] {
        FtpRequest request = UpdateRequest("127.0.0.1:" + std::to_string(silent.Port()), "");
        request.ConnectTimeout = std::chrono::minutes(1);
        return std::make_unique<FtpVersionSource>(std::move(request));
    };
    auto* help = form->findChild<QMenu*>("HelpMenu");
    ASSERT_NE(help, nullptr);
    bool opened = false;
    QObject::connect(help, &QMenu::aboutToShow, [&] { opened = true; });

    const test::Heartbeat heartbeat;  // through the check

    form->CheckforUpdateMenuItemClick();
    ASSERT_TRUE(form->UpdateCheckBusy());
    const auto run = [](int milliseconds) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    run(300);  // the check is waiting for the server's greeting
    QMenuBar* bar = form->menuBar();
    const QPoint at = bar->actionGeometry(help->menuAction()).center();
    QCoreApplication::postEvent(bar, new QMouseEvent(QEvent::MouseButtonPress, at, bar->mapToGlobal(at),
                                                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(bar, new QMouseEvent(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at),
                                                     Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    // The click is taken from the queue as the next turns come, however busy the machine is: a minute
    // at most.
    QElapsedTimer sinceClick;
    sinceClick.start();
    while (!opened && sinceClick.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(opened) << "the click reached the Help menu during the check";
    EXPECT_TRUE(help->isVisible());
    help->hide();
    EXPECT_TRUE(form->UpdateCheckBusy()) << "the silent server is still being waited for";

    auto* progress = form->findChild<ProgressForm*>("UpdateProgressForm");
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    auto* cancel = progress->findChild<QPushButton*>("CancelBtn");
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    EXPECT_FALSE(form->UpdateCheckBusy()) << "Cancel ends the check at once";
    EXPECT_FALSE(progress->isVisible());
    run(1500);  // the fetch's thread ends; its answer is dropped (a prompt here would fail the test)
    Script.Verify();
    EXPECT_GT(heartbeat.Beats(), 0) << "the event loop ran through the check";
    EXPECT_FALSE(fs::exists(DateFile()));
}

TEST_F(UpdateCommandsTest, ANewerVersionClosesTheWindowWithItsQuestionsThenStartsTheUpgrader) {
    Server.Version = 707;
    PlaceUpgrader();
    auto form = Start(false);
    form->show();
    OpenUnsavedWindow(*form);

    // A save that fails keeps the program open, and nothing starts.
    form->SaveModel = [](TDataForm&) { throw std::runtime_error("The disk is full."); };
    Script.ExpectMessage(kCaption, kAvailable, MessageAnswer::Ok);
    Script.ExpectMessage("Data Not Saved", "Liner has not been saved. Save Data now?", MessageAnswer::Yes);
    Script.ExpectException("The disk is full.");
    CheckFromMenu(*form);
    Script.Verify();
    EXPECT_TRUE(Starts.empty());
    EXPECT_TRUE(form->isVisible());

    // The menu asks no update question: the version announced, the Exit sequence's question, then the
    // start.
    Script.ExpectMessage(kCaption, kAvailable, MessageAnswer::Ok);
    Script.ExpectMessage("Data Not Saved", "Liner has not been saved. Save Data now?", MessageAnswer::No);
    CheckFromMenu(*form);
    Script.Verify();
    ASSERT_EQ(Starts.size(), 1u);
    EXPECT_EQ(Starts[0].Program, Folder() / "Upgrade.exe");
    EXPECT_EQ(Starts[0].Folder, Folder());
    EXPECT_FALSE(Starts[0].WindowVisible) << "the window closed first";
    EXPECT_EQ(Starts[0].ChildWindows, 0);
    EXPECT_FALSE(form->ProjectsDataBase.IsOpen());
    const IniFile update(Folder() / "Update.ini");
    EXPECT_EQ(update.ReadString("Directories", "TmpPath 2"), "Quellix_Upgrade\\Default\\");
    EXPECT_EQ(update.ReadString("Directories", "Path 4"), Folder().string());
}

TEST_F(UpdateCommandsTest, TheUpgraderIsStartedInTheProgramFolderOrMissed) {
    Server.Version = 707;
    // A stand-in for the upgrade program that leaves a mark in its working folder.
    PlaceUpgrader();
    const fs::path upgrader = Folder() / "Upgrade.exe";
    auto form = Start(false);
    form->StartProgram = nullptr;  // the program's own way
    form->show();
    Script.ExpectMessage(kCaption, kAvailable, MessageAnswer::Ok);
    CheckFromMenu(*form);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(Folder() / "started.txt") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(fs::exists(Folder() / "started.txt"));

    // An upgrader that cannot be started: said after the window has closed.
    fs::permissions(upgrader, fs::perms::none);
    auto second = Start(false);
    second->StartProgram = nullptr;
    second->show();
    Script.ExpectMessage(kCaption, kAvailable, MessageAnswer::Ok);
    Script.ExpectMessage("Error", "Cannot find Upgrade.exe.", MessageAnswer::Ok);
    CheckFromMenu(*second);
    Script.Verify();
    EXPECT_FALSE(second->isVisible());
}

TEST_F(UpdateCommandsTest, TheMenuReportsAFailedCheck) {
    auto form = Start(false);
    form->show();
    form->UpdateSource = nullptr;  // anonymous FTP to the preferences' server
    Script.ExpectMessage(kCaption,
                         "The check for updates failed: No update server is set. Set one in section "
                         "[AutoUpdates] of " +
                             QString::fromStdString(PreferencesFile().string()) +
                             ", as the line Update Server=<host> or Update Server=<host>:<port>, while the "
                             "program is closed: it reads the file when it starts.",
                         MessageAnswer::Ok);
    CheckFromMenu(*form);
    Script.Verify();

    form->Preferences.UpdateServer = "127.0.0.1:" + std::to_string(test::FreeLocalPort());
    Script.ExpectMessage(kCaption,
                         "The check for updates failed: The update server cannot be reached (" +
                             QString::fromStdString(form->Preferences.UpdateServer) + ").",
                         MessageAnswer::Ok);
    CheckFromMenu(*form);
    Script.Verify();

    // The installed version.
    form->UpdateSource = [this] { return std::make_unique<FakeSource>(Server); };
    Script.ExpectMessage(kCaption, "You currently have the most current version of the program installed.",
                         MessageAnswer::Ok);
    CheckFromMenu(*form);
    Script.Verify();
    EXPECT_TRUE(Starts.empty());
    EXPECT_TRUE(form->isVisible());
}

}  // namespace
}  // namespace quellix

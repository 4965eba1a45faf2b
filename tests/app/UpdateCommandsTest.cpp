// Help > Check for Update, the automatic check at the first showing and the hand-over to Upgrade.exe,
// with a fake server, a fixed clock and a temporary program folder.
#include "app/UpdateCheck.h"
#include "app/forms/MainForm.h"
#include "modelwindow/forms/DataForm.h"
#include "platform/IniFile.h"
#include "tests/support/FtpServer.h"
#include "tests/support/MainFormFixture.h"
#include "tests/support/TempDir.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMdiArea>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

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
    // Shows the window and lets the check that its first showing starts run.
    static void ShowAndSettle(TMainForm& form) {
        form.show();
        QCoreApplication::processEvents();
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
    form->CheckforUpdateMenuItemClick();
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
// keeps ticking, under a busy cursor), and the answer is then reported as usual.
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
    int busyTicks = 0;
    QTimer timer;
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        const QCursor* cursor = QGuiApplication::overrideCursor();
        if (cursor != nullptr && cursor->shape() == Qt::WaitCursor) ++busyTicks;
    });
    timer.start();
    int ticksWhenAnswered = -1;
    Script.ExpectMessage(kCaption, "You currently have the most current version of the program installed.",
                         MessageAnswer::Ok, TextMatch::Exact, [&] { ticksWhenAnswered = ticks; });
    form->CheckforUpdateMenuItemClick();
    Script.Verify();
    EXPECT_GE(ticksWhenAnswered, 2) << "the timer ticked while the server was being waited for";
    EXPECT_GE(busyTicks, 2);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the busy cursor ends with the check";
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
    form->CheckforUpdateMenuItemClick();
    Script.Verify();
    EXPECT_TRUE(Starts.empty());
    EXPECT_TRUE(form->isVisible());

    // The menu asks no update question: the version announced, the Exit sequence's question, then the
    // start.
    Script.ExpectMessage(kCaption, kAvailable, MessageAnswer::Ok);
    Script.ExpectMessage("Data Not Saved", "Liner has not been saved. Save Data now?", MessageAnswer::No);
    form->CheckforUpdateMenuItemClick();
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
    form->CheckforUpdateMenuItemClick();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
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
    second->CheckforUpdateMenuItemClick();
    Script.Verify();
    EXPECT_FALSE(second->isVisible());
}

TEST_F(UpdateCommandsTest, TheMenuReportsAFailedCheck) {
    auto form = Start(false);
    form->show();
    form->UpdateSource = nullptr;  // anonymous FTP to the preferences' server
    Script.ExpectMessage(kCaption, "The check for updates failed: No update server is set.",
                         MessageAnswer::Ok);
    form->CheckforUpdateMenuItemClick();
    Script.Verify();

    form->Preferences.UpdateServer = "127.0.0.1:" + std::to_string(test::FreeLocalPort());
    Script.ExpectMessage(kCaption,
                         "The check for updates failed: The update server cannot be reached (" +
                             QString::fromStdString(form->Preferences.UpdateServer) + ").",
                         MessageAnswer::Ok);
    form->CheckforUpdateMenuItemClick();
    Script.Verify();

    // The installed version.
    form->UpdateSource = [this] { return std::make_unique<FakeSource>(Server); };
    Script.ExpectMessage(kCaption, "You currently have the most current version of the program installed.",
                         MessageAnswer::Ok);
    form->CheckforUpdateMenuItemClick();
    Script.Verify();
    EXPECT_TRUE(Starts.empty());
    EXPECT_TRUE(form->isVisible());
}

}  // namespace
}  // namespace quellix

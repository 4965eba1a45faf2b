// The update check's decisions over a fake server, a fixed clock and a temporary program folder.
#include "app/UpdateCheck.h"

#include "app/DayClock.h"
#include "model/records/Preferences.h"
#include "platform/DefaultFolders.h"
#include "platform/IniFile.h"
#include "tests/support/FtpServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace quellix {
namespace {

namespace fs = std::filesystem;

// The installed version given to every check; the default served file also says 706, so a fetch at
// this point counts as current.
constexpr int kProgramVersion = 706;
// 15 March 2024, 09:30 local time: day 45366.
const double kToday = DayNumberOf({2024, 3, 15, 9, 30, 0, 0});
// The whole day of kToday that the date file is compared with; with an UpdateInterval of 7 the
// next check date written is 45366 + 7 = 45373.
constexpr int kTodayNumber = 45366;

// Reads in binary so the comparisons below are byte for byte, with no line-ending translation.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A constant clock keeps every written date equal to kTodayNumber plus the interval, whatever day
// the test runs.
class FixedClock final : public DayClock {
  public:
    double Now() const override { return kToday; }
};

// By default it returns a fetched file naming version 706, the installed one; Calls shows whether
// a check reached the server at all or stopped at the date file.
class FakeSource final : public VersionSource {
  public:
    FtpResult Result{FtpStatus::Fetched, "[Quellix Version]\nFileVersion=706\n", {}};
    int Calls = 0;
    FtpResult FetchVersionFile() override {
        ++Calls;
        return Result;
    }
    // Replaces the result with a successful fetch of a file naming the given version.
    void Serve(int version) {
        Result = {FtpStatus::Fetched, "[Quellix Version]\nFileVersion=" + std::to_string(version) + "\n", {}};
    }
};

// Records everything shown, in order: questions get a "? " prefix, failures "! ", plain messages
// none; every question is answered with Answer.
class FakePrompts final : public UpdatePrompts {
  public:
    bool Answer = false;
    std::vector<std::string> Said;
    bool Ask(const std::string& question) override {
        Said.push_back("? " + question);
        return Answer;
    }
    void Tell(const std::string& text) override { Said.push_back(text); }
    void Fail(const std::string& text) override { Said.push_back("! " + text); }
};

// Each expected string carries the prefix FakePrompts adds, so kAskUpdate starts with "? " before
// the question's own text.
const std::string kAskUpdate = "? A newer version of the program exists.\n Would you like to update now??";
const std::string kCurrent = "You currently have the most current version of the program installed.";
const std::string kAvailable = "Version 707 is available (this is version 706).";

class UpdateCheckTest : public ::testing::Test {
  protected:
    // The three data folders set here come back as Path 1 to Path 3 in Update.ini, so the expected
    // text below depends on them.
    UpdateCheckTest() {
        Preferences.AutoUpdatesOn = true;
        Preferences.UpdateInterval = 7;
        Preferences.DatabaseDir = "/data/Database";
        Preferences.DefaultDir = "/data/Default";
        Preferences.BitmapDir = "/data/Bitmaps";
    }
    // Leaves off the trailing argument that the upgrader test passes as false.
    bool Run(UpdateCommand command) {
        return RunUpdateCheck(command, Preferences, kProgramVersion, Folder.Path(), Source, Clock, Prompts);
    }
    fs::path DateFile() const { return Folder / "QuellixLastTimeChecked.ini"; }
    // No date file gives nullopt; a file without the key reads as 0.
    std::optional<int> DateChecked() const {
        if (!fs::exists(DateFile())) return std::nullopt;
        return IniFile(DateFile()).ReadInt("DATE", "DateChecked", 0);
    }

    test::TempDir Folder;
    SPref Preferences;
    FakeSource Source;
    FixedClock Clock;
    FakePrompts Prompts;
};

TEST_F(UpdateCheckTest, AtStartOnlyANewerVersionSpeaksAndSetsTheNextDate) {
    // The installed version: nothing said, no date, so the next start asks again.
    EXPECT_FALSE(Run(UpdateCommand::Automatic));
    EXPECT_FALSE(Run(UpdateCommand::Automatic));
    // Both runs fetched: a current version writes no date, so nothing holds the second start back.
    EXPECT_EQ(Source.Calls, 2);
    EXPECT_TRUE(Prompts.Said.empty());
    EXPECT_FALSE(DateChecked());
    // The fetched Version.ini is kept in the program folder with the server's bytes unchanged.
    EXPECT_EQ(ReadText(Folder / "Version.ini"), Source.Result.Content) << "the local copy stays";

    // 707 answered No: the next check is a week away and no start before then asks.
    Source.Serve(707);
    EXPECT_FALSE(Run(UpdateCommand::Automatic));
    EXPECT_EQ(Prompts.Said, std::vector<std::string>{kAskUpdate});
    // Answering No still sets the next date, 45366 + 7.
    EXPECT_EQ(DateChecked(), kTodayNumber + 7);
    EXPECT_FALSE(fs::exists(Folder / "Update.ini"));
    // The date lies in the future, so this start returns before fetching and Calls stays at 3.
    EXPECT_FALSE(Run(UpdateCommand::Automatic));
    EXPECT_EQ(Source.Calls, 3);
    EXPECT_EQ(Prompts.Said.size(), 1u);

    // Past that date, Yes: Update.ini for the upgrade program.
    IniFile date(DateFile());
    // Yesterday, 45365, is past, so the next automatic run asks the server again.
    date.WriteInt("DATE", "DateChecked", kTodayNumber - 1);
    date.Save();
    Prompts.Answer = true;
    // True once the user said Yes and Update.ini has been written for the upgrade program.
    EXPECT_TRUE(Run(UpdateCommand::Automatic));
    EXPECT_EQ(Prompts.Said.size(), 2u);
    EXPECT_TRUE(fs::exists(Folder / "Update.ini"));

    // Switched off, the server is not asked.
    Preferences.AutoUpdatesOn = false;
    // Calls stays at 4: the switch is tested before the server is asked.
    EXPECT_FALSE(Run(UpdateCommand::Automatic));
    EXPECT_EQ(Source.Calls, 4);
}

// Update.ini of each command, byte for byte: the program folder is written without a trailing
// separator, and the two commands feed the default and bitmap folders from different server folders.
TEST_F(UpdateCheckTest, UpdateIniOfEachCommand) {
    const std::string folder = Folder.Path().string();
    const auto expected = [&](const std::string& defaults, const std::string& bitmaps) {
        // Builds the whole expected Update.ini; only TmpPath 2 and TmpPath 3 differ between the
        // two commands.
        return "[Program Info:]\n"
               "Upgrade Form Caption:=ROVIVOZe7 Upgrade Form\n"
               "Progress Bar Label:=Downloading ROVIVOZe7 Update\n"
               "Program Exe:=Quellix.exe\n"
               "Download Exe:=QuellixAutoUpgrade.exe\n"
               "\n"
               "[Directories]\n"
               "Number=4\n"
               "Path 1=/data/Database\n"
               "TmpPath 1=Quellix_Upgrade\\Database\\\n"
               "Path 2=/data/Default\n"
               "TmpPath 2=" +
               defaults +
               "\n"
               "Path 3=/data/Bitmaps\n"
               "TmpPath 3=" +
               bitmaps +
               "\n"
               "Path 4=" +
               folder +
               "\n"
               "TmpPath 4=Quellix_Upgrade\\\n";
    };
    Source.Serve(707);
    // The menu asks nothing: the version is announced and the update installed at once.
    EXPECT_TRUE(Run(UpdateCommand::Menu));
    EXPECT_EQ(Prompts.Said, std::vector<std::string>{kAvailable});
    // The menu command also writes the next date, one interval on.
    EXPECT_EQ(DateChecked(), kTodayNumber + 7);
    const std::string menu = ReadText(Folder / "Update.ini");
    EXPECT_EQ(menu, expected("Quellix_Upgrade\\Default\\", "Quellix_Upgrade\\Bitmaps\\"));

    // Removes the menu's date so the automatic run that follows is due at once.
    fs::remove(DateFile());
    Prompts.Answer = true;
    // The folder is passed with a trailing separator here, yet Path 4 must still match the bare
    // folder string.
    EXPECT_TRUE(RunUpdateCheck(UpdateCommand::Automatic, Preferences, kProgramVersion, Folder.Path() / "",
                               Source, Clock, Prompts));
    EXPECT_EQ(ReadText(Folder / "Update.ini"),
              expected("Quellix_Upgrade\\Quellix\\Default\\", "Quellix_Upgrade\\Quellix\\Bitmaps\\"));
}

// What the menu command says for each answer of the server; the automatic check says nothing for any
// of the failures.
TEST_F(UpdateCheckTest, WhatTheMenuSaysForEachAnswer) {
    // What names the case in failure output, Said is the single line the menu command records (the
    // failure lines already include the "! " prefix), and Update is both the expected return value
    // and whether a date gets written.
    struct Case {
        const char* What;
        FtpResult Fetched;
        std::string Said;  // by the menu command
        bool Update;
    };
    // The prefix of every failure except a missing file, which has its own wording and no "! ".
    const std::string fails = "! The check for updates failed: ";
    // The third case shows that section and key names match in any case, spaces around = are
    // allowed and CRLF line ends are read.
    const Case cases[] = {
        {"the installed version",
         {FtpStatus::Fetched, "[Quellix Version]\nFileVersion=706\n", {}},
         kCurrent,
         false},
        {"an older one", {FtpStatus::Fetched, "[Quellix Version]\nFileVersion=650\n", {}}, kCurrent, false},
        {"names in any case",
         {FtpStatus::Fetched, "[QUELLIX version]\r\nfileversion = 707\r\n", {}},
         kAvailable,
         true},
        {"no section",
         {FtpStatus::Fetched, "[Other]\nFileVersion=707\n", {}},
         fails + "Version.ini on the update server has no section [Quellix Version].",
         false},
        {"version 0",
         {FtpStatus::Fetched, "[Quellix Version]\nFileVersion=0\n", {}},
         fails + "Version.ini on the update server gives no version number from 1 to 99999.",
         false},
        {"version 100000",
         {FtpStatus::Fetched, "[Quellix Version]\nFileVersion=100000\n", {}},
         fails + "Version.ini on the update server gives no version number from 1 to 99999.",
         false},
        {"no number",
         {FtpStatus::Fetched, "[Quellix Version]\nFileVersion=7.07\n", {}},
         fails + "Version.ini on the update server gives no version number from 1 to 99999.",
         false},
        {"no file",
         {FtpStatus::FileMissing, {}, "The update server has no file Version.ini (x)."},
         "Unable to find Version.ini File while checking for updates.",
         false},
        {"unreachable",
         {FtpStatus::CannotConnect, {}, "The update server cannot be reached (x)."},
         fails + "The update server cannot be reached (x).",
         false},
        {"too large",
         {FtpStatus::TooLarge, {}, "Version.ini on the update server is larger than 64 KiB."},
         fails + "Version.ini on the update server is larger than 64 KiB.",
         false},
    };
    // Each case starts without a date file, so every check is due and reaches the fake server.
    for (const Case& c : cases) {
        Source.Result = c.Fetched;
        Prompts.Said.clear();
        fs::remove(DateFile());
        EXPECT_EQ(Run(UpdateCommand::Menu), c.Update) << c.What;
        EXPECT_EQ(Prompts.Said,
                  c.Said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Said})
            << c.What;
        // Only a newer version writes the next date; current versions and failures leave the check
        // due.
        EXPECT_EQ(DateChecked().has_value(), c.Update) << c.What;

        // A newer version would make the automatic run ask a question, so only the other cases go
        // on.
        if (c.Update) continue;
        Prompts.Said.clear();
        // The automatic command stays silent for current versions and failures alike and writes no
        // date.
        EXPECT_FALSE(Run(UpdateCommand::Automatic)) << c.What;
        EXPECT_TRUE(Prompts.Said.empty()) << c.What;
        EXPECT_FALSE(DateChecked()) << c.What;
    }
}

// Without an upgrade program beside the program a newer version is announced by either command, and
// nothing is to be installed: no question, no Update.ini; the next check waits for its date as after No.
TEST_F(UpdateCheckTest, WithoutAnUpgraderANewerVersionIsOnlyAnnounced) {
    Source.Serve(707);
    Prompts.Answer = true;
    // Prompts.Answer is true, yet neither command asks, since there is nothing to install.
    for (const UpdateCommand command : {UpdateCommand::Menu, UpdateCommand::Automatic}) {
        Prompts.Said.clear();
        fs::remove(DateFile());
        // The final false tells the check that no upgrade program sits beside the program.
        EXPECT_FALSE(RunUpdateCheck(command, Preferences, kProgramVersion, Folder.Path(), Source, Clock,
                                    Prompts, false));
        EXPECT_EQ(Prompts.Said, std::vector<std::string>{kAvailable});
        EXPECT_EQ(DateChecked(), kTodayNumber + 7);
        EXPECT_FALSE(fs::exists(Folder / "Update.ini"));
    }
}

// The real FTP source without a server set, and with one that nothing answers on 127.0.0.1.
TEST_F(UpdateCheckTest, NoServerSetAndAnUnreachableServerAreFailures) {
    // An empty server gives the setup message naming the preferences file; a free loopback port,
    // with nothing listening on it, gives the unreachable message with the server in parentheses,
    // built in the loop.
    const std::pair<std::string, std::string> cases[] = {
        {"", "! The check for updates failed: No update server is set. Set one in section [AutoUpdates] of " +
                 PreferencesFile().string() +
                 ", as the line Update Server=<host> or Update Server=<host>:<port>, while the program is "
                 "closed: it reads the file when it starts."},
        {"127.0.0.1:" + std::to_string(test::FreeLocalPort()), ""},
    };
    for (const auto& [server, said] : cases) {
        // A real FTP source built from the case's server and the preferences' password.
        FtpVersionSource ftp(UpdateRequest(server, Preferences.UpdatePassword));
        Prompts.Said.clear();
        EXPECT_FALSE(RunUpdateCheck(UpdateCommand::Menu, Preferences, kProgramVersion, Folder.Path(), ftp,
                                    Clock, Prompts));
        // Asserted first so that Said[0] exists for the comparisons below.
        ASSERT_EQ(Prompts.Said.size(), 1u) << server;
        if (!said.empty())
            EXPECT_EQ(Prompts.Said[0], said);
        else
            EXPECT_EQ(
                Prompts.Said[0],
                "! The check for updates failed: The update server cannot be reached (" + server + ").");
    }
}

}  // namespace
}  // namespace quellix

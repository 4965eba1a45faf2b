// Backups over a temporary folder with fixed moments, and restores with scripted prompts.
#include "app/AutoBackup.h"

#include "app/DayClock.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

namespace quellix {
namespace {

namespace fs = std::filesystem;

// 15 March 2024, 09:30:00 local time.
const double kMorning = DayNumberOf({2024, 3, 15, 9, 30, 0, 0});
constexpr double kSecond = 1.0 / 86400;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::set<std::string> FilesIn(const fs::path& folder) {
    const std::vector<std::string> names = TAutoBackUpClass::FolderFiles(folder);
    return {names.begin(), names.end()};
}

// A database with one table of numbered rows.
void MakeDatabase(const fs::path& file, int rows) {
    Database db = Database::Create(file);
    db.Execute("CREATE TABLE Numbers (N INTEGER)");
    for (int i = 0; i < rows; ++i)
        db.Execute("INSERT INTO Numbers (N) VALUES (:N)", {{"N", std::int64_t{i}}});
}

// A table of 300 rows of 1000 characters beside Numbers: a database of many pages.
void AddFiller(Database& db) {
    db.Execute("CREATE TABLE Filler (T TEXT)");
    db.Execute(
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 300) "
        "INSERT INTO Filler (T) SELECT hex(randomblob(500)) FROM c");
}

// SQLite's own verdict on a file: "ok" for a sound database.
std::string IntegrityCheck(const fs::path& file) {
    Database db(file);
    Dataset check(db, "", "PRAGMA integrity_check");
    check.Open();
    return check.GetText("integrity_check");
}

fs::path Journal(const fs::path& file) {
    fs::path journal = file;
    journal += "-journal";
    return journal;
}

// Leaves `file` as a crash in the middle of a save leaves a project: pages of an unfinished write
// transaction (Numbers emptied, Filler rewritten) already in the file, and beside it the journal that
// undoes them, which SQLite plays back into whatever file of that name it opens next. The file's
// committed content is `rows` numbers.
void LeaveHotJournal(const fs::path& file, int rows) {
    const fs::path work = file.parent_path() / "crashing.mdb";
    MakeDatabase(work, rows);
    Database db(work);
    AddFiller(db);
    // A cache of a few pages spills the changed pages into the file before the commit.
    db.Execute("PRAGMA cache_size = 2");
    db.Begin();
    db.Execute("DELETE FROM Numbers");
    db.Execute("UPDATE Filler SET T = hex(randomblob(500))");
    ASSERT_TRUE(fs::exists(Journal(work)));
    fs::copy_file(work, file, fs::copy_options::overwrite_existing);
    fs::copy_file(Journal(work), Journal(file), fs::copy_options::overwrite_existing);
    db.Rollback();
}

int RowCount(const fs::path& file) {
    Database db(file);
    Dataset numbers = Dataset::Table(db, "Numbers");
    numbers.Open();
    return numbers.RecordCount();
}

TEST(BackupIntervalTest, IndexesOfTheIntervalList) {
    const std::pair<int, std::optional<int>> cases[] = {
        {0, 300000},  {1, 600000},  {2, 1200000},       {3, 1800000},
        {4, 3600000}, {5, 7200000}, {-1, std::nullopt}, {6, std::nullopt},
    };
    for (const auto& [index, ms] : cases) EXPECT_EQ(BackupIntervalMs(index), ms) << index;
}

TEST(BackupNameTest, OnlyANumberAnUnderscoreADatabaseNameAndBak) {
    struct Case {
        std::string File;
        std::optional<double> Stamp;
        std::string Database;
    };
    const Case cases[] = {
        {"45366.3958333333_XVProjects.bak", 45366.3958333333, "XVProjects"},
        {"45366_3.my_site.quellix.bak", 45366, "3.my_site.quellix"},
        {"3.my_site.quellix.tbk", std::nullopt, ""},  // a restore's set-aside copy
        {"XVProjects.tbk", std::nullopt, ""},
        {"notes_XVProjects.bak", std::nullopt, ""},
        {"45366._XVProjects.bak", std::nullopt, ""},
        {"1e5_XVProjects.bak", std::nullopt, ""},
        {"-45366_XVProjects.bak", std::nullopt, ""},
        {"45366_.bak", std::nullopt, ""},
        {"45366_XVProjects.bak.old", std::nullopt, ""},
        {"45366_XVProjects", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const std::optional<BackupName> name = ReadBackupName(c.File);
        ASSERT_EQ(name.has_value(), c.Stamp.has_value()) << c.File;
        if (!name) continue;
        EXPECT_DOUBLE_EQ(name->Stamp, *c.Stamp) << c.File;
        EXPECT_EQ(name->Database, c.Database) << c.File;
    }
}

TEST(BackupListTest, ExactNamesOrderedByStampAsANumber) {
    const std::vector<std::string> files = {
        "45366.5_XVProjects.bak",
        "9.25_XVProjects.bak",                 // sorts first as text, is oldest as a number too
        "45366.4_5.a_XVProjects.quellix.bak",  // project "a_XVProjects", not the master
        "45366.45_XVProjects.quellix.bak",
        "45366.5_XVProjects.bakx",
        "45366.1_XVProjects.bak",
        "45366.5_XVProjects.bak.partial",
    };
    const SBackUp master = TAutoBackUpClass::ListBackups("XVProjects", files);
    std::vector<std::string> listed;
    for (const SBackFile& file : master.Files) listed.push_back(file.FileName);
    EXPECT_EQ(listed, (std::vector<std::string>{"9.25_XVProjects.bak", "45366.1_XVProjects.bak",
                                                "45366.5_XVProjects.bak"}));
    ASSERT_EQ(master.Files.size(), 3u);
    EXPECT_EQ(master.Files[0].Name, "XVProjects.bak");
    EXPECT_EQ(master.Files[2].DateTime, "2024-03-15 12:00:00");
    EXPECT_EQ(TAutoBackUpClass::ListBackups("5.a_XVProjects.quellix", files).Files.size(), 1u);
}

class BackupFolderTest : public ::testing::Test {
  protected:
    fs::path Databases() const { return Dir.Path(); }
    fs::path Backups() const { return BackupFolder(Dir.Path()); }

    test::TempDir Dir;
    TAutoBackUpClass AutoBackUp;
};

TEST_F(BackupFolderTest, TwelveCopiesWithinAMinuteKeepTheElevenNewest) {
    MakeDatabase(Databases() / "XVProjects.mdb", 2);
    std::vector<fs::path> written;
    for (int i = 0; i < 12; ++i) {
        const std::optional<fs::path> copy = AutoBackUp.BackupDatabase("XVProjects", ".mdb", Databases(),
                                                                       Backups(), kMorning + 5 * i * kSecond);
        ASSERT_TRUE(copy) << i;
        written.push_back(*copy);
        AutoBackUp.PruneBackups(Backups());
        EXPECT_EQ(FilesIn(Backups()).size(), std::min<std::size_t>(i + 1, 11)) << "after copy " << i + 1;
    }
    // Five seconds apart: as 32-bit numbers these stamps would be equal.
    EXPECT_FALSE(fs::exists(written.front())) << "the oldest copy goes";
    for (std::size_t i = 1; i < written.size(); ++i) EXPECT_TRUE(fs::exists(written[i])) << i;
    EXPECT_EQ(RowCount(written.back()), 2) << "a backup is a whole database";
    EXPECT_EQ(written.back().filename().string().find("45366.3964699"), 0u) << written.back();
}

TEST_F(BackupFolderTest, PruningPerDatabaseLeavesOtherFilesAlone) {
    fs::create_directories(Backups());
    const std::vector<std::string> databases = {"XVProjects", "1.Site A.quellix", "2.a_XVProjects.quellix"};
    for (const std::string& database : databases) {
        for (int i = 0; i < 14; ++i)
            WriteText(Backups() / (std::to_string(45000 + i) + "_" + database + ".bak"), "");
    }
    // Equal stamps: the file name decides which is older.
    WriteText(Backups() / "45013.0_XVProjects.bak", "");
    const std::set<std::string> others = {"3.my_site.quellix.tbk", "XVProjects.tbk", "readme_first.txt",
                                          "45000_3.my_site.quellix.bak"};
    for (const std::string& other : others) WriteText(Backups() / other, "");

    AutoBackUp.PruneBackups(Backups());
    for (const std::string& database :
         {std::string("1.Site A.quellix"), std::string("2.a_XVProjects.quellix")}) {
        const SBackUp kept =
            TAutoBackUpClass::ListBackups(database, TAutoBackUpClass::FolderFiles(Backups()));
        ASSERT_EQ(kept.Files.size(), 11u) << database;
        EXPECT_EQ(kept.Files.front().Stamp, 45003) << database;
    }
    const SBackUp master =
        TAutoBackUpClass::ListBackups("XVProjects", TAutoBackUpClass::FolderFiles(Backups()));
    ASSERT_EQ(master.Files.size(), 11u);
    EXPECT_EQ(master.Files.front().FileName, "45004_XVProjects.bak");
    EXPECT_EQ(master.Files.back().FileName, "45013_XVProjects.bak") << "of equal stamps the later name stays";
    for (const std::string& other : others) EXPECT_TRUE(fs::exists(Backups() / other)) << other;
}

TEST_F(BackupFolderTest, MissingSourcesAndEmptyTextsCopyNothing) {
    EXPECT_FALSE(AutoBackUp.BackupDatabase("XVProjects", ".mdb", Databases(), Backups(), kMorning));
    MakeDatabase(Databases() / "XVProjects.mdb", 1);
    EXPECT_FALSE(AutoBackUp.BackupDatabase("", ".mdb", Databases(), Backups(), kMorning));
    EXPECT_FALSE(AutoBackUp.BackupDatabase("XVProjects", ".mdb", Databases(), fs::path(), kMorning));
    // The backup folder is made one level deep only.
    EXPECT_FALSE(
        AutoBackUp.BackupDatabase("XVProjects", ".mdb", Databases(), Databases() / "a" / "b", kMorning));
    EXPECT_TRUE(FilesIn(Backups()).empty());
}

// Another connection in the middle of a write: the copy holds what was committed, whole.
TEST_F(BackupFolderTest, AnOpenDatabaseIsCopiedAsCommitted) {
    const fs::path file = Databases() / "1.Site.quellix.mdb";
    MakeDatabase(file, 3);
    Database open(file);
    open.Begin();
    open.Execute("INSERT INTO Numbers (N) VALUES (99)");
    const std::optional<fs::path> copy =
        AutoBackUp.BackupDatabase("1.Site.quellix", ".mdb", Databases(), Backups(), kMorning);
    open.Rollback();
    ASSERT_TRUE(copy);
    EXPECT_EQ(RowCount(*copy), 3);
    EXPECT_EQ(FilesIn(Backups()).size(), 1u) << "no partial file is left";

    // A file that is no database is refused and leaves nothing.
    WriteText(Databases() / "2.Text.quellix.mdb", std::string(4096, 't'));
    EXPECT_FALSE(AutoBackUp.BackupDatabase("2.Text.quellix", ".mdb", Databases(), Backups(), kMorning));
    EXPECT_EQ(FilesIn(Backups()).size(), 1u);
}

// A killed backup or restore leaves its partial copy and journal; the next backup removes them and
// nothing else.
TEST_F(BackupFolderTest, CopiesCutShortAreRemovedByTheNextBackup) {
    MakeDatabase(Databases() / "XVProjects.mdb", 3);
    fs::create_directories(Backups());
    MakeDatabase(Backups() / "45000.5_XVProjects.bak", 1);
    const std::vector<std::string> leftovers = {"45000.6_XVProjects.bak.partial",
                                                "45000.6_XVProjects.bak.partial-journal",
                                                "XVProjects.tbk.partial", "XVProjects.tbk.partial-journal"};
    for (const std::string& leftover : leftovers) WriteText(Backups() / leftover, std::string(65536, 'p'));
    WriteText(Backups() / "notes.partial", "mine");

    const std::optional<fs::path> copy =
        AutoBackUp.BackupDatabase("XVProjects", ".mdb", Databases(), Backups(), kMorning);
    ASSERT_TRUE(copy);
    EXPECT_EQ(FilesIn(Backups()),
              (std::set<std::string>{"45000.5_XVProjects.bak", "notes.partial", copy->filename().string()}));
    EXPECT_EQ(IntegrityCheck(*copy), "ok");
    EXPECT_EQ(RowCount(*copy), 3);
}

// Prompts answered from a script; every prompt is recorded.
class ScriptedPrompts final : public BackupPrompts {
  public:
    bool Answer = true;
    std::optional<int> Row = 1;
    std::vector<std::string> Said;
    std::optional<SBackUp> Offered;

    bool Confirm(const std::string& question) override {
        Said.push_back("? " + question);
        return Answer;
    }
    std::optional<int> ChooseBackup(const SBackUp& backups) override {
        Offered = backups;
        return Row;
    }
    void Inform(const std::string& text) override { Said.push_back("i " + text); }
    void Fail(const std::string& text) override {
        Said.push_back("! " + text.substr(0, text.find('\n')));
        LastFailure = text;
    }
    std::string LastFailure;  // the whole text of the last failure
};

class RecordingConnection final : public RestoreConnection {
  public:
    explicit RecordingConnection(std::vector<std::string>& said) : Said(said) {}
    bool Keep = false;
    bool Close() override {
        Said.push_back("close");
        return !Keep;
    }
    void Reopen() override { Said.push_back("reopen"); }
    std::vector<std::string>& Said;
};

class RestoreTest : public BackupFolderTest {
  protected:
    void SetUp() override {
        fs::remove_all(Backups());
        fs::remove(Target());
        fs::create_directories(Backups());
        // The number of rows tells the files apart: the current file 1, the older backup 2, the newer 3.
        MakeDatabase(Target(), kCurrent);
        MakeDatabase(Backups() / "45000.5_XVProjects.bak", kOlder);
        MakeDatabase(Backups() / "45001.5_XVProjects.bak", kNewer);
    }
    static constexpr int kCurrent = 1, kOlder = 2, kNewer = 3;
    fs::path Target() const { return Databases() / "XVProjects.mdb"; }
    fs::path SetAside() const { return Backups() / "XVProjects.tbk"; }
    // keepOpen: the connection is not let go (a save question cancelled).
    RestoreResult Restore(bool keepOpen = false) {
        RecordingConnection connection(Prompts.Said);
        connection.Keep = keepOpen;
        return AutoBackUp.RestoreDatabase("XVProjects", ".mdb", Databases(), Backups(), &connection,
                                          "Main Database.", Prompts);
    }

    ScriptedPrompts Prompts;
};

const std::string kAsk = "? Are you sure you want to restore a backup copy of the Main Database.";

TEST_F(RestoreTest, TheChosenBackupReplacesTheFileWhichIsKeptAsTbk) {
    Prompts.Row = 2;
    EXPECT_EQ(Restore(), RestoreResult::Restored);
    ASSERT_TRUE(Prompts.Offered);
    ASSERT_EQ(Prompts.Offered->Files.size(), 2u);
    EXPECT_EQ(Prompts.Offered->Files[0].FileName, "45000.5_XVProjects.bak") << "oldest first";
    EXPECT_EQ(RowCount(Target()), kNewer);
    EXPECT_EQ(RowCount(SetAside()), kCurrent);
    EXPECT_EQ(Prompts.Said, (std::vector<std::string>{kAsk, "close", "reopen",
                                                      "i Successfully restored the Main Database."}));

    // A second restore overwrites the earlier set-aside copy.
    Prompts.Row = 1;
    Prompts.Said.clear();
    EXPECT_EQ(Restore(), RestoreResult::Restored);
    EXPECT_EQ(RowCount(Target()), kOlder);
    EXPECT_EQ(RowCount(SetAside()), kNewer);
}

TEST_F(RestoreTest, NothingIsTouchedWithoutYesAChosenRowOrTheFile) {
    struct Case {
        const char* What;
        bool Answer;
        std::optional<int> Row;
        bool RemoveTarget;
        RestoreResult Result;
        std::vector<std::string> Said;
    };
    const Case cases[] = {
        {"answered No", false, 1, false, RestoreResult::NotConfirmed, {kAsk}},
        {"OK without a row", true, std::nullopt, false, RestoreResult::NotChosen, {kAsk}},
        {"a row past the list", true, 3, false, RestoreResult::NotChosen, {kAsk}},
        {"the file missing",
         true,
         1,
         true,
         RestoreResult::TargetMissing,
         {kAsk, "i The Main Database. does not exist!"}},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.RemoveTarget) fs::remove(Target());
        Prompts = ScriptedPrompts();
        Prompts.Answer = c.Answer;
        Prompts.Row = c.Row;
        EXPECT_EQ(Restore(), c.Result) << c.What;
        EXPECT_EQ(Prompts.Said, c.Said) << c.What;
        EXPECT_EQ(fs::exists(Target()), !c.RemoveTarget) << c.What;
        if (!c.RemoveTarget) {
            EXPECT_EQ(RowCount(Target()), kCurrent) << c.What;
        }
        EXPECT_FALSE(fs::exists(SetAside())) << c.What;
    }
}

TEST_F(RestoreTest, AConnectionKeptOpenStopsTheRestore) {
    EXPECT_EQ(Restore(true), RestoreResult::NotClosed);
    EXPECT_EQ(Prompts.Said, (std::vector<std::string>{kAsk, "close"}));
    EXPECT_EQ(RowCount(Target()), kCurrent);
    EXPECT_FALSE(fs::exists(SetAside()));
}

TEST_F(RestoreTest, AFailedCopyLeavesTheFileAsItWas) {
    const TAutoBackUpClass::FileCopier copy = AutoBackUp.CopyFile;
    // Keeping the file aside fails: the file is not touched.
    AutoBackUp.CopyFile = [&](const fs::path& from, const fs::path& to) {
        if (to.extension() == ".tbk") throw std::runtime_error("The disk is full.");
        copy(from, to);
    };
    EXPECT_EQ(Restore(), RestoreResult::SetAsideFailed);
    EXPECT_EQ(RowCount(Target()), kCurrent);
    EXPECT_EQ(Prompts.Said,
              (std::vector<std::string>{kAsk, "close", "reopen",
                                        "! An Error occurred while restoring the Main Database."}));

    // The backup cannot be copied over it, halfway: the set-aside copy is put back.
    AutoBackUp.CopyFile = [&](const fs::path& from, const fs::path& to) {
        if (from.extension() == ".bak") {
            WriteText(to, "ne");
            throw std::runtime_error("The disk is full.");
        }
        copy(from, to);
    };
    Prompts.Said.clear();
    EXPECT_EQ(Restore(), RestoreResult::CopyFailed);
    EXPECT_EQ(RowCount(Target()), kCurrent);
    EXPECT_EQ(Prompts.Said.back(), "! An Error occurred while restoring the Main Database.");
}

// A restore of a backup larger than the room left (a file-size limit, as a disk that fills midway): the
// copy fails with the system's reason, and the file is byte for byte as it was, its copy kept aside
// and nothing beside it.
TEST_F(RestoreTest, ARestoreThatRunsOutOfRoomKeepsTheFileByteForByte) {
    {
        Database newer(Backups() / "45001.5_XVProjects.bak");
        AddFiller(newer);
    }
    const std::string before = ReadText(Target());
    Prompts.Row = 2;
    RestoreResult result = RestoreResult::Restored;
    {
        const test::FileSizeLimit full(64 * 1024);
        result = Restore();
    }
    EXPECT_EQ(result, RestoreResult::CopyFailed);
    EXPECT_NE(Prompts.LastFailure.find("(File too large)"), std::string::npos) << Prompts.LastFailure;
    EXPECT_EQ(ReadText(Target()), before);
    EXPECT_EQ(FilesIn(Databases()), std::set<std::string>{"XVProjects.mdb"});
    EXPECT_EQ(RowCount(SetAside()), kCurrent);
}

// A file that cannot be written is left as it was, and the message says so (not that the replaced file
// could not be put back): a file or folder marked read-only is refused before the connection is closed,
// and a copy that SQLite refuses as read-only (a read-only file system) changed nothing.
TEST_F(RestoreTest, AFileThatCannotBeWrittenIsLeftAsItWasAndSaysWhy) {
    const TAutoBackUpClass::FileCopier copy = AutoBackUp.CopyFile;
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec;
    struct Case {
        const char* Name;
        fs::path Locked;  // made read-only; none for the refusing copy
        std::string Reason;
        std::vector<std::string> Steps;  // between the question and the message
    };
    const std::vector<Case> cases = {
        {"the file marked read-only", Target(), "the file " + Target().string() + " is read-only", {}},
        {"its folder marked read-only", Databases(), "the folder " + Databases().string() + " is read-only", {}},
        {"the copy refused by SQLite", {}, "attempt to write a readonly database", {"close", "reopen"}},
    };
    for (const Case& c : cases) {
        SetUp();
        Prompts = ScriptedPrompts();
        AutoBackUp.CopyFile = [&](const fs::path& from, const fs::path& to) {
            if (c.Locked.empty() && from.extension() == ".bak")
                throw DatabaseError("attempt to write a readonly database", {}, 8 /* SQLITE_READONLY */);
            copy(from, to);
        };
        if (!c.Locked.empty()) fs::permissions(c.Locked, readOnly);
        EXPECT_EQ(Restore(), RestoreResult::ReadOnly) << c.Name;
        if (!c.Locked.empty()) fs::permissions(c.Locked, fs::perms::owner_all);
        std::vector<std::string> said = {kAsk};
        said.insert(said.end(), c.Steps.begin(), c.Steps.end());
        said.push_back("! The backup 45000.5_XVProjects.bak cannot be restored: " + c.Reason + ".");
        EXPECT_EQ(Prompts.Said, said) << c.Name;
        EXPECT_EQ(Prompts.LastFailure, said.back().substr(2) + "\nThe Main Database was not changed.") << c.Name;
        EXPECT_EQ(RowCount(Target()), kCurrent) << c.Name;
    }
}

// A save cut short by a crash left a journal beside the project: the restore settles it into the old
// file, which is kept aside whole, and the backup arrives intact.
TEST_F(RestoreTest, AJournalLeftByACrashIsSettledBeforeTheBackupGoesIn) {
    LeaveHotJournal(Target(), kCurrent);
    Prompts.Row = 2;
    EXPECT_EQ(Restore(), RestoreResult::Restored);
    EXPECT_FALSE(fs::exists(Journal(Target())));
    EXPECT_EQ(IntegrityCheck(Target()), "ok");
    EXPECT_EQ(RowCount(Target()), kNewer);
    EXPECT_EQ(IntegrityCheck(SetAside()), "ok");
    EXPECT_EQ(RowCount(SetAside()), kCurrent) << "the file as last committed";
}

// A damaged backup is refused with the reason before the file is let go; nothing changes.
TEST_F(RestoreTest, ADamagedBackupIsRefusedAndTheFileKept) {
    const fs::path sound = Databases() / "sound.mdb";
    {
        MakeDatabase(sound, 4);
        Database db(sound);
        AddFiller(db);
    }
    std::string halfOfSound;
    {
        std::string whole = ReadText(sound);
        halfOfSound = whole.substr(0, whole.size() / 2);
    }
    struct Case {
        const char* What;
        std::string Content;
        const char* Reason;
    };
    const Case cases[] = {
        {"truncated to half", halfOfSound, "malformed"},
        {"not a database", std::string(8192, 'x'), "not a database"},
        {"empty", "", "empty"},
    };
    for (const Case& c : cases) {
        SetUp();
        Prompts = ScriptedPrompts();
        WriteText(Backups() / "45002.5_XVProjects.bak", c.Content);
        Prompts.Row = 3;
        EXPECT_EQ(Restore(), RestoreResult::BadBackup) << c.What;
        ASSERT_EQ(Prompts.Said.size(), 2u) << c.What << ": the file is not closed";
        EXPECT_EQ(Prompts.Said[0], kAsk);
        EXPECT_TRUE(Prompts.Said[1].starts_with("! The backup 45002.5_XVProjects.bak cannot be restored: "))
            << Prompts.Said[1];
        EXPECT_NE(Prompts.Said[1].find(c.Reason), std::string::npos) << c.What << ": " << Prompts.Said[1];
        EXPECT_EQ(IntegrityCheck(Target()), "ok") << c.What;
        EXPECT_EQ(RowCount(Target()), kCurrent) << c.What;
        EXPECT_FALSE(fs::exists(SetAside())) << c.What;
    }
}

// The copy kept aside is the good one left when the file itself is damaged: a later restore keeps it.
TEST_F(RestoreTest, ADamagedFileNeverReplacesTheCopyKeptAside) {
    Prompts.Row = 2;
    ASSERT_EQ(Restore(), RestoreResult::Restored);
    ASSERT_EQ(RowCount(SetAside()), kCurrent);
    WriteText(Target(), std::string(8192, 'x'));

    Prompts.Row = 1;
    EXPECT_EQ(Restore(), RestoreResult::Restored);
    EXPECT_EQ(IntegrityCheck(Target()), "ok");
    EXPECT_EQ(RowCount(Target()), kOlder);
    EXPECT_EQ(IntegrityCheck(SetAside()), "ok");
    EXPECT_EQ(RowCount(SetAside()), kCurrent);
}

TEST(DayNumberTest, DaysFromTheEndOf1899InLocalTime) {
    EXPECT_DOUBLE_EQ(DayNumberOf({1899, 12, 30, 0, 0, 0, 0}), 0);
    EXPECT_DOUBLE_EQ(DayNumberOf({1900, 1, 1, 12, 0, 0, 0}), 2.5);
    EXPECT_DOUBLE_EQ(DayNumberOf({2002, 6, 26, 13, 25, 23, 0}), 37433 + (13 * 3600 + 25 * 60 + 23) / 86400.0);
    const CivilTime moment{2024, 2, 29, 23, 59, 59, 999};
    EXPECT_EQ(CivilTimeOf(DayNumberOf(moment)), moment);
    EXPECT_EQ(DayNumberText(kMorning), "2024-03-15 09:30:00");
    // The system clock is near the moment of the test.
    const double now = SystemDayClock().Now();
    EXPECT_GT(now, DayNumberOf({2024, 1, 1, 0, 0, 0, 0}));
    EXPECT_LT(now, DayNumberOf({2200, 1, 1, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace quellix

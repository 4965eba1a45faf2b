/*
 * Tests how a run's results and comparison sets move between the database's exchange tables and
 * files. A run goes out through FillDepthExchange or FillTimeExchange, ReadExchange and
 * WriteExchangeFile as CSV, tab text or an xlsx workbook. Files come in through the text, UTF-16,
 * xlsx and xls readers as flat ExchangeRows, which AppendDepthExchange or AppendTimeExchange store
 * and ReadDepthExchangeSet or ReadTimeExchangeSet turn into an SOutput. Tables of the time layout
 * exist only while a TimeExchangeScope lives. Refusals arrive as ExchangeFileError and are checked
 * word for word, and some tests fork children, cap file sizes or change the xls decoder program.
 */
#include "results/exchange/OutputExchange.h"

#include "platform/Database.h"
#include "platform/DatabaseError.h"
#include "platform/DecoderProcess.h"
#include "platform/SafeFiles.h"
#include "results/exchange/ExchangeExport.h"
#include "results/exchange/ImportRows.h"
#include "results/exchange/WorkbookReader.h"
#include "tests/results/charts/ChartModels.h"
#include "tests/results/exchange/XlsxReader.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <clocale>
#include <csignal>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quellix {
namespace {

namespace fs = std::filesystem;

using test::MakeOutput;

// A run of 3 times and 2 depths; the thirds need more than a few digits to come back.
SOutput ThreeTimesTwoDepths() {
    // Row i of the concentrations belongs to time i: at time 10, depth 0 holds 1.0 and depth 0.5
    // holds 1/3, and likewise for times 20 and 40.
    return MakeOutput({10, 20, 40}, {0, 0.5}, {{1.0, 1.0 / 3.0}, {0.9, 2.0 / 3.0}, {0.7, 1.0 / 7.0}});
}

// Every time, depth and concentration of `run` came back in `set`, the concentrations to `relative`.
void ExpectSameValues(const SOutput& set, const SOutput& run, double relative) {
    // Loops over the run's own sizes and indexes set with operator[], so callers ASSERT that
    // nTimes and nDepths are equal before calling it.
    for (std::size_t i = 0; i < run.Times.size(); ++i) {
        EXPECT_EQ(set.Times[i].Time, run.Times[i].Time);
        for (std::size_t j = 0; j < run.Times[i].Depths.size(); ++j) {
            const SOutputDepth& want = run.Times[i].Depths[j];
            const SOutputDepth& got = set.Times[i].Depths[j];
            EXPECT_EQ(got.depth, want.depth);
            // The tolerance scales with the expected value, so a zero concentration must come back
            // exactly zero.
            EXPECT_NEAR(got.conc, want.conc, relative * std::abs(want.conc))
                << "time " << i << " depth " << j << ": off by " << got.conc - want.conc;
        }
    }
}

// Each test gets a fresh copy of the blank database; Dir is declared before Db, so the folder
// exists when the copy is made and outlives the connection.
class ExchangeTest : public ::testing::Test {
  protected:
    ExchangeTest() : Db(test::CopyBuiltDatabase("blankQuellix.mdb", Dir.Path())) {}

    // Used after a TimeExchangeScope ends, to show that its table was dropped.
    bool TimeTableExists() { return Db.TableExists(kTimeExchangeTable); }

    test::TempDir Dir;
    Database Db;
};

TEST_F(ExchangeTest, DepthExportFillsOneRowPerTimeAndDepthTimeMajorAndASecondExportReplacesThem) {
    // Writes one row per time and depth, time by time: 3 times by 2 depths give the 6 rows below.
    FillDepthExchange(Db, ThreeTimesTwoDepths());
    const ExchangeTable table = ReadExchange(Db, kDepthExchangeTable);
    EXPECT_EQ(table.Columns, (std::vector<std::string>{"Time", "Depth", "Concentration"}));
    const std::vector<std::vector<double>> expected = {{10, 0, 1.0}, {10, 0.5, 1.0 / 3.0},
                                                       {20, 0, 0.9}, {20, 0.5, 2.0 / 3.0},
                                                       {40, 0, 0.7}, {40, 0.5, 1.0 / 7.0}};
    EXPECT_EQ(table.Rows, expected);

    // The second export leaves only its own single row, not 7, so filling clears what the first
    // export left.
    FillDepthExchange(Db, MakeOutput({5}, {1}, {{2}}));
    EXPECT_EQ(ReadExchange(Db, kDepthExchangeTable).Rows, (std::vector<std::vector<double>>{{5, 1, 2}}));
}

TEST_F(ExchangeTest, TimeExportHasTheDepthRecordThenOneRowPerTimeAndTheTableGoesWithItsScope) {
    // The SQL is compared as exact text: one DOUBLE column per depth, named
    // Concentration_at_Depth_k counting from 1.
    EXPECT_EQ(TimeExportTableSql(2),
              "CREATE TABLE ExportOutputTime (ID LONG, Times DOUBLE, Concentration_at_Depth_1 DOUBLE, "
              "Concentration_at_Depth_2 DOUBLE,  CONSTRAINT PrimaryKey PRIMARY KEY (ID) )");
    {
        // The scope makes the table when it is built and drops it when destroyed; FillTimeExchange
        // needs the table to exist.
        const TimeExchangeScope scope(Db, TimeExportTableSql(2));
        FillTimeExchange(Db, ThreeTimesTwoDepths());
        const ExchangeTable table = ReadExchange(Db, kTimeExchangeTable);
        EXPECT_EQ(table.Columns, (std::vector<std::string>{"ID", "Times", "Concentration_at_Depth_1",
                                                           "Concentration_at_Depth_2"}));
        // Row ID 0 is the depth record: time -1, with the depths 0 and 0.5 in the concentration
        // columns. IDs 1 to 3 then hold each time's concentrations across the depths.
        const std::vector<std::vector<double>> expected = {
            {0, -1, 0, 0.5}, {1, 10, 1.0, 1.0 / 3.0}, {2, 20, 0.9, 2.0 / 3.0}, {3, 40, 0.7, 1.0 / 7.0}};
        EXPECT_EQ(table.Rows, expected);
    }
    EXPECT_FALSE(TimeTableExists());

    // A failure inside the scope drops the table on the way out as well.
    EXPECT_THROW(
        {
            const TimeExchangeScope scope(Db, TimeExportTableSql(1));
            Db.Execute("INSERT INTO ExportOutputTime (ID, Times) VALUES (1, 1)");
            Db.Execute("INSERT INTO ExportOutputTime (ID, Times) VALUES (1, 2)");  // breaks the key
        },
        DatabaseError);
    // The duplicate ID threw DatabaseError out of the block, and the scope's destructor still
    // dropped the table during unwinding.
    EXPECT_FALSE(TimeTableExists());

    // A table left behind by an earlier program does not block the next use.
    Db.Execute("CREATE TABLE ExportOutputTime (Leftover DOUBLE)");
    {
        // A table of the same name with other columns already exists, yet the scope makes its own:
        // TimeImportTableSql(3) gives 4 columns, one more than the depths, not the leftover's 1.
        const TimeExchangeScope scope(Db, TimeImportTableSql(3));
        EXPECT_EQ(Db.TableColumns(kTimeExchangeTable).size(), 4u);
    }
    // The replaced table is dropped like any other.
    EXPECT_FALSE(TimeTableExists());
}

TEST_F(ExchangeTest, TheDepthLimitIsTheMostColumnsATableTakes) {
    // Both layouts must accept kMaxExchangeDepths depth columns, the most the limit allows.
    for (const std::string& sql :
         {TimeExportTableSql(kMaxExchangeDepths), TimeImportTableSql(kMaxExchangeDepths)}) {
        const TimeExchangeScope scope(Db, sql);
        EXPECT_TRUE(TimeTableExists());
    }
    // One depth more than the limit, or none at all, is refused with std::invalid_argument before
    // any SQL runs.
    EXPECT_THROW(TimeExportTableSql(kMaxExchangeDepths + 1), std::invalid_argument);
    EXPECT_THROW(TimeImportTableSql(0), std::invalid_argument);

    struct Case {
        const char* Text;
        std::optional<int> Count;
    };
    // DepthCountFromText accepts a whole positive number up to kMaxExchangeDepths, with blanks
    // around it allowed; by this table that limit is 1998, since "1998" is kept and "1999" is not.
    // Zero, a negative, a fraction, text and the empty string give nullopt.
    for (const Case& c : std::vector<Case>{{"2", 2},
                                           {" 7 ", 7},
                                           {"1998", kMaxExchangeDepths},
                                           {"1999", std::nullopt},
                                           {"0", std::nullopt},
                                           {"-1", std::nullopt},
                                           {"1.5", std::nullopt},
                                           {"two", std::nullopt},
                                           {"", std::nullopt}})
        EXPECT_EQ(DepthCountFromText(c.Text), c.Count) << '"' << c.Text << '"';
}

TEST_F(ExchangeTest, DepthImportMakesOneOutputTimePerRunOfEqualTimes) {
    // Two runs of equal times, 1 and 2, each with depths 0 and 2; the concentrations follow their
    // rows.
    AppendDepthExchange(Db, {{1, 0, 5}, {1, 2, 3}, {2, 0, 4}, {2, 2, 1}});
    const SOutput set = ReadDepthExchangeSet(Db, "Field");
    EXPECT_EQ(set.uTime, "Field");
    ASSERT_EQ(set.nTimes, 2);
    // nDepths is 2, since both times hold two depths.
    EXPECT_EQ(set.nDepths, 2);
    EXPECT_EQ(set.Times[0].Time, 1);
    EXPECT_EQ(set.Times[0].Depths, (std::vector<SOutputDepth>{{0, 5}, {2, 3}}));
    EXPECT_EQ(set.Times[1].Depths, (std::vector<SOutputDepth>{{0, 4}, {2, 1}}));

    // The rows are read in the order written: a time that comes back starts a third output time.
    AppendDepthExchange(Db, {{1, 0, 5}, {2, 0, 4}, {1, 2, 3}});
    // Times 1, 2, 1 are three runs, so three output times, each with its single depth, which gives
    // nDepths 1. nTimes 3 also shows that only this append's three rows were read, not the four
    // from before.
    const SOutput alternating = ReadDepthExchangeSet(Db, "");
    ASSERT_EQ(alternating.nTimes, 3);
    EXPECT_EQ(alternating.Times[2].Time, 1);
    EXPECT_EQ(alternating.nDepths, 1);
}

// Reads the whole file in binary mode, so CR LF pairs reach the comparison unchanged.
std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(ExchangeTest, FilesCarryTheColumnNamesAndCLocaleNumbersInEachFormat) {
    const ExchangeTable table{{"Time", "Depth", "Concentration"}, {{10, 0.5, 0.25}, {1e-20, -2, 1234567.5}}};
    // A decimal-comma locale must not reach the files.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // A machine without this locale still runs the test, in the C locale only, and says so below.
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;

    WriteExchangeFile(Dir / "out.csv", table, ExchangeFormat::Csv);
    WriteExchangeFile(Dir / "out.txt", table, ExchangeFormat::Tsv);
    WriteExchangeFile(Dir / "out.xlsx", table, ExchangeFormat::Xlsx);
    // Restored before any check, so the locale affects only the writing, not the checks or later
    // tests.
    std::setlocale(LC_ALL, previous.c_str());
    if (!german) std::cout << "de_DE.UTF-8 missing: files written in the C locale only\n";

    // Each line ends in CR LF, the last included, and numbers take their shortest form, such as
    // 1e-20 and 1234567.5, with no decimal comma.
    EXPECT_EQ(FileText(Dir / "out.csv"), "Time,Depth,Concentration\r\n10,0.5,0.25\r\n1e-20,-2,1234567.5\r\n");
    EXPECT_EQ(FileText(Dir / "out.txt"),
              "Time\tDepth\tConcentration\r\n10\t0.5\t0.25\r\n1e-20\t-2\t1234567.5\r\n");

    std::vector<std::string> sheets;
    // Entries under xl/worksheets/ with .xml in their names are the sheets; exactly one is
    // expected.
    for (const std::string& entry : test::ZipEntries(Dir / "out.xlsx"))
        if (entry.rfind("xl/worksheets/", 0) == 0 && entry.find(".xml") != std::string::npos)
            sheets.push_back(entry);
    EXPECT_EQ(sheets, (std::vector<std::string>{"xl/worksheets/sheet1.xml"})) << "one worksheet";
    const std::map<std::string, test::XlsxCell> cells = test::FirstSheetCells(Dir / "out.xlsx");
    // Nine cells: three names and two rows of three numbers.
    ASSERT_EQ(cells.size(), 9u);
    EXPECT_EQ(cells.at("A1").Text, "Time");
    EXPECT_EQ(cells.at("C1").Text, "Concentration");
    // The names are text cells and the numbers are number cells.
    EXPECT_FALSE(cells.at("A1").Number);
    const std::map<std::string, double> numbers = {{"A2", 10},    {"B2", 0.5}, {"C2", 0.25},
                                                   {"A3", 1e-20}, {"B3", -2},  {"C3", 1234567.5}};
    for (const auto& [ref, value] : numbers) {
        EXPECT_TRUE(cells.at(ref).Number) << ref;
        // A number's text must hold no comma and must parse back with std::stod to exactly the
        // double written.
        EXPECT_EQ(cells.at(ref).Text.find(','), std::string::npos) << ref << ": " << cells.at(ref).Text;
        EXPECT_EQ(std::stod(cells.at(ref).Text), value) << ref;
    }
}

TEST_F(ExchangeTest, AFileThatCannotBeWrittenLeavesNothingAndAnExistingOneIsReplacedWhole) {
    const ExchangeTable table{{"Time"}, {{1}}};
    // The file lies inside a folder that does not exist, so the write cannot begin.
    const fs::path missing = Dir / "no such folder" / "out.csv";
    for (ExchangeFormat format : {ExchangeFormat::Csv, ExchangeFormat::Xlsx}) {
        try {
            WriteExchangeFile(missing, table, format);
            ADD_FAILURE() << "written into a missing folder";
        } catch (const ExchangeFileError& error) {
            // Both formats report the failure as an ExchangeFileError whose message says "could
            // not be written".
            EXPECT_NE(std::string(error.what()).find("could not be written"), std::string::npos)
                << error.what();
        }
    }
    // The writer does not create the missing folder.
    EXPECT_FALSE(fs::exists(missing.parent_path()));

    {
        // An older, longer file: were the new one written over it in place, the old file's tail
        // would show after "Time\r\n1\r\n".
        std::ofstream old(Dir / "out.csv");
        old << "an older and much longer file that must not show through";
    }
    WriteExchangeFile(Dir / "out.csv", table, ExchangeFormat::Csv);
    EXPECT_EQ(FileText(Dir / "out.csv"), "Time\r\n1\r\n");
    // Exactly two entries are in the folder, the database copy and out.csv, so no temporary file
    // was left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir.Path()), fs::directory_iterator()), 2)
        << "the database and the file, no partial file";
}

// Turns the flat rows into one vector per row, so whole tables compare with EXPECT_EQ and print in
// full on failure.
std::vector<std::vector<double>> Nested(const ExchangeRows& rows) {
    std::vector<std::vector<double>> nested;
    for (std::size_t r = 0; r < rows.Size(); ++r) nested.emplace_back(rows.Row(r).begin(), rows.Row(r).end());
    return nested;
}

using test::FileSizeLimit;

// Counts the places where part starts in text; searching again from at + 1 counts overlapping
// matches too.
std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// A workbook whose worksheet could not be written whole (the disk full) is reported, and the file
// exported before stays; with room the same table is written whole.
TEST_F(ExchangeTest, AWorkbookCutShortByAFullDiskIsReportedAndTheEarlierFileKept) {
    // 60000 rows make the workbook large enough to pass the 1 MB cap below, which the failure
    // expected here depends on.
    ExchangeTable table{{"Time", "Depth", "Concentration"}, {}};
    for (int i = 0; i < 60000; ++i) table.Rows.push_back({0.5 * i, 0.01 * i, 1.0 / (i + 1)});
    const fs::path file = Dir / "out.xlsx";
    {
        std::ofstream earlier(file);
        earlier << "the earlier export";
    }
    std::string message;
    {
        // 1 << 20 bytes is 1 MB; the limit holds only until this block ends, so the write after it
        // has room.
        const FileSizeLimit full(1 << 20);
        // Any ExchangeFileError is kept in message; if nothing is thrown, message stays empty and
        // the check below fails.
        try {
            WriteExchangeFile(file, table, ExchangeFormat::Xlsx);
        } catch (const ExchangeFileError& error) {
            message = error.what();
        }
    }
    EXPECT_NE(message.find("could not be written"), std::string::npos) << "reported as written";
    // The earlier file is untouched, so the cut-short workbook never replaced it.
    EXPECT_EQ(FileText(file), "the earlier export");
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir.Path()), fs::directory_iterator()), 2)
        << "the database and the earlier file, nothing else";

    // Without the cap, the same table is written whole.
    WriteExchangeFile(file, table, ExchangeFormat::Xlsx);
    const std::string sheet = test::ZipEntry(file, "xl/worksheets/sheet1.xml");
    // One <row per table row plus the row of names, 60001 in all, the last being row 60001 with
    // its cell C60001.
    EXPECT_EQ(Occurrences(sheet, "<row "), table.Rows.size() + 1);
    EXPECT_NE(sheet.find("<c r=\"C60001\""), std::string::npos);
}

// A file or a folder the user made read-only is not written, for the administrator too (the tests run
// as root, whom the system would let write): the mode bits decide.
TEST_F(ExchangeTest, AnExportOverAReadOnlyFileOrIntoAReadOnlyFolderIsRefused) {
    const ExchangeTable table{{"Time"}, {{1}}};
    // A folder whose owner may list it but not add to it, once its permissions are set below.
    const fs::path locked = Dir / "locked";
    fs::create_directories(locked);
    struct Case {
        fs::path File;
        ExchangeFormat Format;
        std::string Reason;
    };
    const std::vector<Case> cases = {
        {Dir / "kept.csv", ExchangeFormat::Csv, "the file is read-only. Make it writable, or choose another name."},
        {Dir / "kept.xlsx", ExchangeFormat::Xlsx, "the file is read-only. Make it writable, or choose another name."},
        {locked / "new.csv", ExchangeFormat::Csv, "the folder is read-only. Choose another folder."},
    };
    for (const Case& c : cases) {
        // Only the cases in Dir itself are existing files: each gets the user's content and read
        // permission alone, for everyone.
        if (c.File.parent_path() == Dir.Path()) {
            std::ofstream(c.File) << "the user's own file";
            fs::permissions(c.File, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
    }
    // Read and execute for the owner only, so by the mode bits no new file may be made in it.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    for (const Case& c : cases) {
        try {
            WriteExchangeFile(c.File, table, c.Format);
            ADD_FAILURE() << c.File << ": written";
        } catch (const ExchangeFileError& error) {
            // The whole message is compared: the file's name, "could not be written" and the
            // reason for its case.
            EXPECT_EQ(error.what(), "The file \"" + c.File.string() + "\" could not be written: " + c.Reason);
        }
        // An existing file keeps its content and its read-only mode; a new file in the locked
        // folder is never made.
        if (c.File.parent_path() == Dir.Path()) {
            EXPECT_EQ(FileText(c.File), "the user's own file");
            EXPECT_TRUE(IsMarkedReadOnly(c.File)) << "left read-only";
        } else {
            EXPECT_FALSE(fs::exists(c.File));
        }
        // No ".partial" file is left beside the target in any case.
        EXPECT_FALSE(fs::exists(c.File.string() + ".partial"));
    }
    fs::permissions(locked, fs::perms::owner_all);
}

// Waits for a file of this name to appear in folder (an inotify watch), at most timeoutMs.
bool AwaitCreated(const fs::path& folder, const std::string& name, int timeoutMs) {
    // IN_CLOEXEC keeps the descriptor out of any program the process later runs.
    const int fd = inotify_init1(IN_CLOEXEC);
    // IN_MOVED_TO as well as IN_CREATE, so a file renamed into the folder counts as appearing.
    const int watch = inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_MOVED_TO);
    // The file is looked for only after the watch is set, so one created before that still counts;
    // if the watch failed, seen stays false and the poll below only waits out the timeout.
    bool seen = watch >= 0 && fs::exists(folder / name);
    alignas(inotify_event) char buffer[4096];
    while (!seen) {
        pollfd ready{fd, POLLIN, 0};
        // poll returns 0 on a timeout and -1 on an error, either of which ends the wait unseen;
        // the timeout starts afresh each round.
        if (poll(&ready, 1, timeoutMs) <= 0) break;
        // One read may return several events.
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // Events vary in length, the fixed header plus len bytes of name, so the offset steps over
        // both.
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // len is 0 for an event without a name, which cannot be the file awaited.
            if (event->len > 0 && name == event->name) seen = true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    // Closing the descriptor also removes the watch.
    close(fd);
    return seen;
}

// An export cut short by the death of the program (a child process killed part-way: by the size limit
// of its files while it writes a text, by SIGKILL while it packs a workbook) leaves its partial file and
// the earlier export; the next start removes the partial files the record lists, and nothing else.
TEST_F(ExchangeTest, AKilledExportLeavesTheEarlierFileAndTheNextStartRemovesItsPartialFile) {
    // Points the record of partial files at a file in the temporary folder, so this test's record
    // touches nothing else.
    UsePartialFileRecord(Dir / "partial files");
    ExchangeTable table{{"Time", "Depth", "Concentration"}, {}};
    // 300000 rows keep each export writing long enough to pass 100000 bytes and to be caught
    // part-way.
    for (int i = 0; i < 300000; ++i) table.Rows.push_back({0.5 * i, 0.01 * i, 1.0 / (i + 1)});
    const fs::path csv = Dir / "out.csv", xlsx = Dir / "out.xlsx";
    // Earlier exports under both names, which the killed writes must leave as they are.
    for (const fs::path& file : {csv, xlsx}) std::ofstream(file) << "the earlier export";
    // A user's file that merely ends in .partial and is not in the record.
    std::ofstream(Dir / "notes.partial") << "a file of the user's that merely ends so";

    struct Case {
        fs::path File;
        ExchangeFormat Format;
        bool KilledBySizeLimit;
    };
    for (const Case& c : {Case{csv, ExchangeFormat::Csv, true}, Case{xlsx, ExchangeFormat::Xlsx, false}}) {
        // The export runs in a child process, so its death leaves the test process running.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (c.KilledBySizeLimit) {
                // The default action of SIGXFSZ ends the process at the first write past the limit.
                rlimit limit{};
                getrlimit(RLIMIT_FSIZE, &limit);
                // Lowers only the soft limit, to 100000 bytes, and only in this child.
                limit.rlim_cur = 100000;
                setrlimit(RLIMIT_FSIZE, &limit);
                // Set explicitly, so an inherited ignored SIGXFSZ cannot turn the death into a
                // failed write with EFBIG.
                std::signal(SIGXFSZ, SIG_DFL);
            }
            // An exception from the export must not reach the test framework inside the child, so
            // every exception is swallowed.
            try {
                WriteExchangeFile(c.File, table, c.Format);
            } catch (...) {
            }
            // _exit skips atexit handlers and stream flushing, so the child adds no test output;
            // an exit status of 0 here would mean the export ran to its end.
            _exit(0);
        }
        if (!c.KilledBySizeLimit) {
            // For the workbook the parent waits, for up to 60 s, until the partial file exists, so
            // the kill falls while the file is being written.
            EXPECT_TRUE(AwaitCreated(Dir.Path(), c.File.filename().string() + ".partial", 60000));
            kill(child, SIGKILL);
        }
        int status = 0;
        // waitpid reaps the child and gives its status.
        waitpid(child, &status, 0);
        // The child must have died by a signal: SIGXFSZ for the text and SIGKILL for the workbook.
        ASSERT_TRUE(WIFSIGNALED(status)) << c.File << ": the export ran to its end";
        EXPECT_EQ(WTERMSIG(status), c.KilledBySizeLimit ? SIGXFSZ : SIGKILL);
        // Killed part-way, the export has not touched the earlier file, and its partial file
        // stays.
        EXPECT_EQ(FileText(c.File), "the earlier export");
        EXPECT_TRUE(fs::exists(c.File.string() + ".partial")) << c.File;
    }
    // Does what the next start does: removes the partial files the record names.
    RemoveUnfinishedPartialFiles();
    // An empty path stops the use of this record.
    UsePartialFileRecord({});
    for (const fs::path& file : {csv, xlsx}) {
        EXPECT_FALSE(fs::exists(file.string() + ".partial")) << file;
        EXPECT_EQ(FileText(file), "the earlier export");
    }
    EXPECT_TRUE(fs::exists(Dir / "notes.partial")) << "not the program's";
    EXPECT_FALSE(fs::exists(Dir / "partial files")) << "the record is empty, so gone";
}

// One import file per case: its text, the layout (0 by depth, else the number of depths by time), and
// the rows it gives or the message that refuses it.
struct ImportCase {
    const char* Name;
    std::string Text;
    char Separator;
    int Depths;
    // The expected rows when Error is empty.
    std::vector<std::vector<double>> Rows;
    // The exact message of the refusal; empty means the file must be accepted.
    std::string Error;
};

// What a comma-separated line with more fields than its line of names is asked.
const std::string kCommaQuestion =
    " Is the decimal mark of the file a comma? This import reads \".\" as the decimal mark and \",\" as the "
    "separator of fields.";

// In the time layout, messages about the depth record name its line and the line whose time lies
// below it, and a repeated time names both lines on which it appears.
TEST(ImportFiles, EachFileGivesItsRowsOrTheMessageThatRefusesIt) {
    // Line numbers in messages count every line from 1, blank lines and the line of names
    // included. Worked: "1,0,5" followed by 100000 commas has 3 + 100000 = 100003 fields, all
    // empty past the names except a final "x"; the comma question is added only for ',' files.
    const std::vector<ImportCase> cases = {
        {"depth layout", "Time,Depth,Concentration\n1,0,5\n1,2,3\n2,0,4\n2,2,1\n", ',', 0,
         {{1, 0, 5}, {1, 2, 3}, {2, 0, 4}, {2, 2, 1}}, ""},
        {"names in any case and order, quoted, an ID column ignored, CR LF, a byte order mark",
         "\xEF\xBB\xBF\"id\",\"CONCENTRATION\",\"depth\",\"time\"\r\n7,5,0,1\r\n8,3,2,1\r\n", ',', 0,
         {{1, 0, 5}, {1, 2, 3}}, ""},
        {"CR line ends alone, as older spreadsheet programs write them", "Time,Depth,Concentration\r1,0,5\r1,2,3\r",
         ',', 0, {{1, 0, 5}, {1, 2, 3}}, ""},
        {"LF, CR LF and CR mixed, each one line end", "Time,Depth,Concentration\r\n1,0,5\n\r1,x,3\r", ',', 0, {},
         "Line 4 of the file is not a row of numbers: column 2 (Depth) holds \"x\"."},
        {"tab-separated, blank lines skipped", "Time\tDepth\tConcentration\n\n1\t0\t2.5e-3\n \t \n", '\t', 0,
         {{1, 0, 0.0025}}, ""},
        {"a missing column", "Time,Concentration\n1,5\n", ',', 0, {}, "The file has no column \"Depth\"."},
        {"a cell that is not a number, counted from the first line", "Time,Depth,Concentration\n\n1,0,5\n1,x,3\n",
         ',', 0, {}, "Line 4 of the file is not a row of numbers: column 2 (Depth) holds \"x\"."},
        {"a decimal comma", "Time\tDepth\tConcentration\n1\t0,5\t3\n", '\t', 0, {},
         "Line 2 of the file is not a row of numbers: column 2 (Depth) holds \"0,5\"."},
        {"a quoted cell holds its separator: three cells, the last \"1,5\", which is no number",
         "Time,Depth,Concentration\n10,0,\"1,5\"\n", ',', 0, {},
         "Line 2 of the file is not a row of numbers: column 3 (Concentration) holds \"1,5\"."},
        {"quoted cells with separators and doubled quotes before the named ones, quoted numbers with blanks",
         "\"Note, \"\"first\"\"\",Time,\"Depth\",Concentration\n\"a, b\",1, \"0\" ,\"2.5\"\n\"\"\"\",2,1,\" 3 \"\n", ',', 0,
         {{1, 0, 2.5}, {2, 1, 3}}, ""},
        {"quoted tab-separated cells, a tab inside one", "\"Time\"\t\"De\tpth\"\tDepth\tConcentration\n1\t\"x\ty\"\t0\t5\n",
         '\t', 0, {{1, 0, 5}}, ""},
        {"a quote left open takes the rest of the line", "Time,Depth,Concentration\n1,\"0,5\n", ',', 0, {},
         "Line 2 of the file is not a row of numbers: column 2 (Depth) holds \"\"0,5\"."},
        {"text after a closing quote makes no quoted cell", "Time,Depth,Concentration\n1,\"0\"5,5\n", ',', 0, {},
         "Line 2 of the file is not a row of numbers: column 2 (Depth) holds \"\"0\"5\"."},
        {"a short row", "Time,Depth,Concentration\n1,0\n", ',', 0, {},
         "Line 2 of the file is not a row of numbers: column 3 (Concentration) is empty."},
        {"names only", "Time,Depth,Concentration\n", ',', 0, {}, "The file holds no data."},
        {"an empty file", "", ',', 0, {}, "The file holds no data."},
        {"time layout of an export", "ID,Times,Concentration_at_Depth_1,Concentration_at_Depth_2\n0,-1,0,0.5\n1,10,1,0.3\n",
         ',', 2, {{-1, 0, 0.5}, {10, 1, 0.3}}, ""},
        {"time layout with fewer depths than the file", "Times,Concentration_at_Depth_1,Concentration_at_Depth_2\n-1,0,0.5\n1,2,3\n",
         ',', 1, {}, "The file holds 2 depths, but 1 was asked for: give the number of depths of the file."},
        {"names like a depth column's that are not one are not counted",
         "Times,Concentration_at_Depth_1,Concentration_at_Depth_0,Concentration_at_Depth_02,"
         "concentration_at_depth_x,Concentration_at_Depth_\n-1,0,9,9,9,9\n1,2,9,9,9,9\n",
         ',', 1, {{-1, 0}, {1, 2}}, ""},
        {"time layout with more depths than the file", "Times,Concentration_at_Depth_1\n-1,0\n1,2\n", ',', 2, {},
         "The file has no column \"Concentration_at_Depth_2\"."},
        {"a time twice", "Times,Concentration_at_Depth_1\n-1,0\n2.5,1\n3,1\n2.5,2\n", ',', 1, {},
         "The time 2.5 appears twice in the file: on line 3 and on line 5."},
        {"the depth record alone", "Times,Concentration_at_Depth_1\n-1,0\n", ',', 1, {}, "The file holds no data."},
        {"a depth record that carries a time above the data's",
         "Times,Concentration_at_Depth_1\n100,0\n10,1\n20,2\n", ',', 1, {},
         "Line 3 of the file holds the time 10, below the time 100 of the depth record on line 2."},
        {"data that hold a time below the depth record's", "Times,Concentration_at_Depth_1\n\n-1,0\n10,1\n-5,2\n",
         ',', 1, {}, "Line 5 of the file holds the time -5, below the time -1 of the depth record on line 3."},
        {"a depth record after the data, with the lowest time", "Times,Concentration_at_Depth_1\n10,1\n20,2\n-1,0.5\n",
         ',', 1, {{10, 1}, {20, 2}, {-1, 0.5}}, ""},
        {"a first row with the lowest time and no negative time", "Times,Concentration_at_Depth_1\n0,0.5\n10,1\n", ',',
         1, {{0, 0.5}, {10, 1}}, ""},
        {"the named cells of a long line, the rest empty fields",
         "Time,Depth,Concentration\n1,0,5" + std::string(100000, ',') + "\n", ',', 0, {{1, 0, 5}}, ""},
        {"a long line with something far to the right of the names",
         "Time,Depth,Concentration\n1,0,5" + std::string(100000, ',') + "x\n", ',', 0, {},
         "Line 2 of the file is not a row of numbers: it has 100003 fields, but the line of names (line 1) has 3." +
             kCommaQuestion},
        // A program that writes decimal commas into comma-separated text splits each number with a
        // fraction in two: 0.5 as "0,5", 2.25 as "2,25".
        {"a comma-decimal file", "Time,Depth,Concentration\n10,0,0,5\n", ',', 0, {},
         "Line 2 of the file is not a row of numbers: it has 4 fields, but the line of names (line 1) has 3." +
             kCommaQuestion},
        {"a comma-decimal row below a whole one, after a blank line",
         "\nTime,Depth,Concentration\n10,0,2\n10,0,2,25\n", ',', 0, {},
         "Line 4 of the file is not a row of numbers: it has 4 fields, but the line of names (line 2) has 3." +
             kCommaQuestion},
        {"a comma-decimal time layout", "Times,Concentration_at_Depth_1\n-1,0\n10,0,5\n", ',', 1, {},
         "Line 3 of the file is not a row of numbers: it has 3 fields, but the line of names (line 1) has 2." +
             kCommaQuestion},
        {"a row of nothing but a field beyond the names", "Time,Depth,Concentration\n1,0,5,,,\n,,,7\n", ',', 0,
         {}, "Line 3 of the file is not a row of numbers: it has 4 fields, but the line of names (line 1) has 3." +
                 kCommaQuestion},
        {"tab-separated with a field beyond the names: no decimal comma asked about",
         "Time\tDepth\tConcentration\n1\t0\t5\t7\n", '\t', 0, {},
         "Line 2 of the file is not a row of numbers: it has 4 fields, but the line of names (line 1) has 3."},
        {"empty trailing fields, as spreadsheets leave them, blank or quoted, after names with a trailing comma",
         "Time,Depth,Concentration,\n1,0,5,\n1,2,3,,, ,\"\"\n\"2\",\"0\",\"4\"\n", ',', 0, {{1, 0, 5}, {1, 2, 3}, {2, 0, 4}}, ""},
        {"fields under unnamed columns among the names are ignored",
         "Time,,Depth,Concentration,,Note\n1,a,0,5,b,c\n", ',', 0, {{1, 0, 5}}, ""},
        {"tab-separated with empty trailing fields", "Time\tDepth\tConcentration\t\t\n1\t0\t5\t\t\n", '\t', 0,
         {{1, 0, 5}}, ""},
        {"a named column far to the right", std::string(100000, ',') + "Time,Depth,Concentration\n" +
                                                std::string(100000, ',') + "1,0,5\n",
         ',', 0, {{1, 0, 5}}, ""},
    };
    // Each text as given and as a file, read a piece at a time.
    const test::TempDir dir;
    for (const ImportCase& c : cases) {
        const ExchangeFormat format = c.Separator == ',' ? ExchangeFormat::Csv : ExchangeFormat::Tsv;
        // Each case's text is also written to a file whose extension follows its separator.
        const fs::path file = dir / ("import" + ExchangeExtension(format));
        std::ofstream(file, std::ios::binary) << c.Text;
        // Each case runs twice, from the text and from the file read in pieces, and both runs must
        // end the same way.
        for (const bool fromFile : {false, true}) {
            try {
                const ExchangeRows rows =
                    fromFile ? (c.Depths == 0 ? ReadDepthImport(file, format) : ReadTimeImport(file, format, c.Depths))
                             : (c.Depths == 0 ? ParseDepthImport(c.Text, c.Separator)
                                              : ParseTimeImport(c.Text, c.Separator, c.Depths));
                // An accepted case whose Error is set fails here; a refused case whose Error is
                // empty fails below, where the message is compared with "".
                EXPECT_TRUE(c.Error.empty()) << c.Name << ": accepted" << (fromFile ? " from the file" : "");
                EXPECT_EQ(Nested(rows), c.Rows) << c.Name << (fromFile ? ", from the file" : "");
            } catch (const ExchangeFileError& error) {
                EXPECT_EQ(error.what(), c.Error) << c.Name << (fromFile ? ", from the file" : "");
            }
        }
    }
}

// A UTF-16 text file with its byte order mark, of either byte order, is read as the same text in
// UTF-8: its names (as Match Columns lists them), its numbers and a character beyond U+FFFF whose two
// units stand on both sides of a piece of the file read. UTF-32 and UTF-16 without its mark are refused
// naming them.
TEST(ImportFiles, AUtf16TextFileIsReadAndOtherEncodingsAreRefusedByName) {
    const test::TempDir dir;
    // "Note" cells of U+1D4B3 (a surrogate pair) placed so that one pair straddles the 64 KB pieces.
    std::u16string text = u"\uFEFF\"Gr\u00F6\u00DFe \u00B5g\",Time,Depth,Concentration\r\n";
    std::vector<std::vector<double>> expected;
    // Lines are added until the text passes 40000 units, and each line gives one expected row.
    for (int r = 0; text.size() < 40000; ++r) {
        // Worked: when the text is between 32700 and 32767 units long, the note is padded with x
        // to reach 32767. The pair's high unit then stands at unit 32767, bytes 65534 and 65535,
        // and its low unit at bytes 65536 and 65537, across the 64 KB mark.
        const std::u16string note = text.size() > 32700 && text.size() < 32767 ? std::u16string(32767 - text.size(), u'x') : u"n";
        text += note + u"\U0001D4B3," + u"1," + (r % 2 ? u"2" : u"0.5") + u",3e-7\r\n";
        // The Note column is not imported: each row gives time 1, a depth of 0.5 or 2 in turn, and
        // 3e-7.
        expected.push_back({1, r % 2 ? 2.0 : 0.5, 3e-7});
    }
    bool straddles = false;
    // 0xD835 is the high unit of U+1D4B3, and it must stand exactly at unit 32767.
    for (std::size_t u = 0; u + 1 < text.size(); ++u) straddles = straddles || (u == 32767 && text[u] == 0xD835);
    ASSERT_TRUE(straddles) << "a pair across the pieces";
    // Splits each 16-bit unit into two bytes, the high byte first for big-endian.
    const auto bytesOf = [](const std::u16string& units, bool bigEndian) {
        std::string bytes;
        for (const char16_t unit : units) {
            const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
            bytes += bigEndian ? high : low;
            bytes += bigEndian ? low : high;
        }
        return bytes;
    };
    for (const bool bigEndian : {false, true}) {
        const fs::path file = dir / (bigEndian ? "be.csv" : "le.csv");
        std::ofstream(file, std::ios::binary) << bytesOf(text, bigEndian);
        // ReadImportColumns lists the header's names as the step of matching columns offers them.
        const std::vector<FileColumn> columns = ReadImportColumns(file, ExchangeFormat::Csv);
        ASSERT_EQ(columns.size(), 4u) << file;
        EXPECT_EQ(columns[0].Name, "Gr\u00f6\u00dfe \u00b5g") << file;
        EXPECT_EQ(columns[1].Name, "Time") << file;
        EXPECT_EQ(Nested(ReadDepthImport(file, ExchangeFormat::Csv)), expected) << file;
        // Depth is taken from the Note column by its name, so every cell there must be refused as
        // text.
        const ColumnMatch note = {{"Depth", false, columns[0].Name, 0}};
        try {
            ReadDepthImport(file, ExchangeFormat::Csv, nullptr, {}, note);
            ADD_FAILURE() << file << ": text taken for depths";
        } catch (const ExchangeFileError& error) {
            // The refused cell carries the whole supplementary character, which shows that the
            // pair split across pieces was joined again.
            EXPECT_EQ(error.what(), std::string("Line 2 of the file is not a row of numbers: column 1 (Gr\u00f6\u00dfe "
                                                "\u00b5g, for Depth) holds \"n\U0001D4B3\"."))
                << file;
        }
    }
    // Appended to each refusal's reason.
    const std::string save = " Save it as UTF-8 text, or as UTF-16 text with its byte order mark.";
    // UTF-32 marks in both byte orders, and UTF-16 written without its mark, whose ASCII text
    // leaves a NUL byte beside each character.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {std::string("\xFF\xFE\0\0T\0\0\0", 8), "it is UTF-32 text, which this import does not read." + save},
        {std::string("\0\0\xFE\xFF\0\0\0T", 8), "it is UTF-32 text, which this import does not read." + save},
        {bytesOf(u"Time,Depth,Concentration\r\n1,0,5\r\n", false),
         "it holds NUL bytes, as UTF-16 text without its byte order mark does, which this import does not read." + save},
    };
    for (const auto& [bytes, reason] : refused) {
        const fs::path file = dir / "other.csv";
        // trunc, so each case replaces the previous one's bytes.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        try {
            ReadDepthImport(file, ExchangeFormat::Csv);
            ADD_FAILURE() << reason << ": read";
        } catch (const ExchangeFileError& error) {
            // The reason follows "cannot be read:" after the file's name.
            EXPECT_EQ(error.what(), "The file \"" + file.string() + "\" cannot be read: " + reason);
        }
    }
}

// A file is read line by line; its line ends are those of the text above, whatever they are.
// A matching names the file's column of each target, by its name (in any case) or its position; the
// targets it leaves out are found by their own names, and a refused cell names the file's column too.
TEST(ImportFiles, AColumnMatchTakesEachTargetFromItsColumnByNameOrPosition) {
    // Four columns, X, Y, Z and Time, and two rows: 5,1,0,9 and 3,1,2,9.
    const std::string text = "X,Y,Z,Time\n5,1,0,9\n3,1,2,9\n";
    struct Case {
        const char* Name;
        ColumnMatch Match;
        std::vector<std::vector<double>> Rows;
        std::string Error;
    };
    // A match entry is {target, by position, name, position}, with positions counting from 1.
    // Worked for the first case: Time from y gives 1, Depth from position 3 (Z) gives 0 and 2, and
    // Concentration from X gives 5 and 3.
    const std::vector<Case> cases = {
        {"by name and by position", {{"Time", false, "y", 0}, {"Depth", true, "", 3}, {"Concentration", false, "X", 0}},
         {{1, 0, 5}, {1, 2, 3}}, ""},
        {"a target left out is found by its own name", {{"Depth", true, "", 3}, {"Concentration", true, "", 1}},
         {{9, 0, 5}, {9, 2, 3}}, ""},
        {"two targets of one column", {{"Depth", false, "Y", 0}, {"Concentration", false, "Y", 0}},
         {{9, 1, 1}, {9, 1, 1}}, ""},
        {"a named column the file lacks", {{"Depth", false, "W", 0}, {"Concentration", false, "X", 0}}, {},
         "The file has no column \"W\", chosen for Depth."},
        {"a position beyond every row", {{"Depth", true, "", 7}, {"Concentration", false, "X", 0}}, {},
         "Line 2 of the file is not a row of numbers: column 7 (Depth) is empty."},
        {"a left-out target the file does not name", {{"Time", false, "Y", 0}}, {},
         "The file has no column \"Depth\"."},
    };
    for (const Case& c : cases) {
        try {
            // DepthLayoutColumns names the targets Time, Depth and Concentration; the match
            // overrides how each of them is found.
            const ExchangeRows rows = ParseExchangeText(text, ',', DepthLayoutColumns(), c.Match);
            EXPECT_TRUE(c.Error.empty()) << c.Name << ": accepted";
            EXPECT_EQ(Nested(rows), c.Rows) << c.Name;
        } catch (const ExchangeFileError& error) {
            EXPECT_EQ(std::string(error.what()), c.Error) << c.Name;
        }
    }
    // The file's name of a refused cell's column is given with its target.
    try {
        ParseExchangeText("A,B,C\n1,x,3\n", ',', DepthLayoutColumns(),
                          {{"Time", false, "A", 0}, {"Depth", false, "B", 0}, {"Concentration", false, "C", 0}});
        ADD_FAILURE() << "accepted";
    } catch (const ExchangeFileError& error) {
        EXPECT_EQ(std::string(error.what()), "Line 2 of the file is not a row of numbers: column 2 (B, for Depth) holds \"x\".");
    }
    // A column chosen by its position to the right of the names is read; a field beyond it is not.
    const ColumnMatch positions = {{"Time", true, "", 1}, {"Depth", true, "", 2}, {"Concentration", true, "", 3}};
    // Position 3 lies beyond the two names, yet it is read, as is every field up to it.
    EXPECT_EQ(Nested(ParseExchangeText("A,B\n1,2,3\n", ',', DepthLayoutColumns(), positions)),
              (std::vector<std::vector<double>>{{1, 2, 3}}));
    try {
        // The count in the message is the columns read, 3, not the 2 names.
        ParseExchangeText("A,B\n1,2,3\n1,2,3,4\n", ',', DepthLayoutColumns(), positions);
        ADD_FAILURE() << "a fourth field dropped";
    } catch (const ExchangeFileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Line 3 of the file is not a row of numbers: it has 4 fields, but the import reads only 3 columns "
                  "of the file." + kCommaQuestion);
    }
    // By time: the depths matched are read, whatever other depth columns the file holds.
    const test::TempDir dir;
    std::ofstream(dir / "times.csv") << "t,a,b,Concentration_at_Depth_3\n-1,0,0.5,1\n10,4,3,2\n";
    // Two depths are asked for, so the file's Concentration_at_Depth_3 is neither matched nor
    // needed.
    const ExchangeRows rows = ReadTimeImport(
        dir / "times.csv", ExchangeFormat::Csv, 2, nullptr, {},
        {{"Times", true, "", 1}, {"Concentration_at_Depth_1", false, "b", 0}, {"Concentration_at_Depth_2", false, "a", 0}});
    // Worked: the row -1,0,0.5,1 gives Times -1, depth 1 from b (0.5) and depth 2 from a (0); the
    // row 10,4,3,2 gives 10, 3 and 4.
    EXPECT_EQ(Nested(rows), (std::vector<std::vector<double>>{{-1, 0.5, 0}, {10, 3, 4}}));
    // And the file's columns as the matching step offers them.
    EXPECT_EQ(ReadImportColumns(dir / "times.csv", ExchangeFormat::Csv),
              (std::vector<FileColumn>{{1, "t"}, {2, "a"}, {3, "b"}, {4, "Concentration_at_Depth_3"}}));
}

TEST_F(ExchangeTest, ATextFileWithCrLineEndsIsReadAsASpreadsheetWould) {
    struct Case {
        const char* Name;
        std::string Text;
        std::vector<std::vector<double>> Rows;
        std::string Error;
    };
    const std::vector<Case> cases = {
        {"CR only", "Time,Depth,Concentration\r1,0,5\r2,0.5,3", {{1, 0, 5}, {2, 0.5, 3}}, ""},
        {"CR LF", "Time,Depth,Concentration\r\n1,0,5\r\n", {{1, 0, 5}}, ""},
        {"a CR-only file with a bad line", "Time,Depth,Concentration\r\r1,0,5\r1,,3\r", {},
         "Line 4 of the file is not a row of numbers: column 2 (Depth) is empty."},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file.
        const fs::path file = Dir / "cr.csv";
        std::ofstream(file, std::ios::binary) << c.Text;
        try {
            // An unexpected refusal has its message compared with the empty Error below.
            EXPECT_EQ(Nested(ReadDepthImport(file, ExchangeFormat::Csv)), c.Rows) << c.Name;
            EXPECT_TRUE(c.Error.empty()) << c.Name << ": accepted";
        } catch (const ExchangeFileError& error) {
            EXPECT_EQ(error.what(), c.Error) << c.Name;
        }
    }
}

TEST_F(ExchangeTest, ATimeExportImportedBackWithItsDepthsReproducesTheRun) {
    const SOutput run = ThreeTimesTwoDepths();
    for (ExchangeFormat format : {ExchangeFormat::Csv, ExchangeFormat::Tsv, ExchangeFormat::Xlsx}) {
        SCOPED_TRACE(ExchangeExtension(format));
        const fs::path file = Dir / ("run" + ExchangeExtension(format));
        {
            const TimeExchangeScope scope(Db, TimeExportTableSql(run.nDepths));
            FillTimeExchange(Db, run);
            WriteExchangeFile(file, ReadExchange(Db, kTimeExchangeTable), format);
        }
        // Two depths are asked for, as the run has.
        const ExchangeRows rows = ReadTimeImport(file, format, 2);
        const TimeExchangeScope scope(Db, TimeImportTableSql(2));
        AppendTimeExchange(Db, 2, rows);
        const SOutput set = ReadTimeExchangeSet(Db, 2, "Again");
        EXPECT_EQ(set.uTime, "Again");
        ASSERT_EQ(set.nTimes, run.nTimes);
        ASSERT_EQ(set.nDepths, run.nDepths);
        // Through the text formats and the workbook alike, the concentrations must come back
        // within a relative 1e-14.
        ExpectSameValues(set, run, 1e-14);
    }
}

// A file of 22 depths asked for with fewer is refused naming both counts, in every import format; asked
// for with 22 it gives every depth.
TEST_F(ExchangeTest, ATimeImportAskedForFewerDepthsThanTheFileHoldsIsRefused) {
    ExchangeTable table;
    table.Columns = {"ID", "Times"};
    // The columns are ID, Times, then 22 depth columns named by DepthColumnName.
    for (int k = 1; k <= 22; ++k) table.Columns.push_back(DepthColumnName(k));
    for (int r = 0; r < 3; ++r) {
        std::vector<double>& row = table.Rows.emplace_back();
        // Row 0 is the depth record at time -1, holding the depths 0.1 to 2.2; rows 1 and 2 are
        // times 10 and 20, with concentrations r + 0.01k.
        row = {static_cast<double>(r), r == 0 ? -1.0 : 10.0 * r};
        for (int k = 1; k <= 22; ++k) row.push_back(r == 0 ? 0.1 * k : r + 0.01 * k);
    }
    struct Case {
        int Asked;
        std::string Error;
    };
    // Asking for fewer depths than the file's 22 is refused naming both counts, with "was" for one
    // and "were" for more; 23 asks for a column the file lacks.
    const std::vector<Case> cases = {
        {5, "The file holds 22 depths, but 5 were asked for: give the number of depths of the file."},
        {1, "The file holds 22 depths, but 1 was asked for: give the number of depths of the file."},
        {21, "The file holds 22 depths, but 21 were asked for: give the number of depths of the file."},
        {22, ""},
        {23, "The file has no column \"Concentration_at_Depth_23\"."},
    };
    for (ExchangeFormat format : {ExchangeFormat::Csv, ExchangeFormat::Tsv, ExchangeFormat::Xlsx}) {
        const fs::path file = Dir / ("depths22" + ExchangeExtension(format));
        WriteExchangeFile(file, table, format);
        for (const Case& c : cases) {
            SCOPED_TRACE(ExchangeExtension(format) + " asked for " + std::to_string(c.Asked));
            try {
                const ExchangeRows rows = ReadTimeImport(file, format, c.Asked);
                EXPECT_EQ(c.Error, "") << "accepted";
                // Width 23 is the Times column plus the 22 depths, so the ID column is not kept;
                // the 3 rows include the depth record.
                ASSERT_EQ(rows.Width, 23u);
                EXPECT_EQ(rows.Size(), 3u);
                // Values are flat, one row after another: index 2 × 23 + 22 is the last value of
                // row 2, 2 + 0.01 × 22 = 2.22.
                EXPECT_DOUBLE_EQ(rows.Values[2 * 23 + 22], 2.22) << "the last depth of the last time";
            } catch (const ExchangeFileError& error) {
                EXPECT_EQ(error.what(), c.Error);
            }
        }
    }
}

TEST_F(ExchangeTest, TheTimeImportReadsTheRowsInTimeOrderSoTheDepthRecordComesFirst) {
    const TimeExchangeScope scope(Db, TimeImportTableSql(1));
    // The rows are given out of time order; the table's key is the time, as the refused second 10
    // shows.
    AppendTimeExchange(Db, 1, {{30, 3}, {-1, 0.25}, {10, 1}});
    const SOutput set = ReadTimeExchangeSet(Db, 1, "x");
    // The depth record is not an output time: 2 times remain, in the order 10 and 30.
    ASSERT_EQ(set.nTimes, 2);
    EXPECT_EQ(set.Times[0].Time, 10);
    EXPECT_EQ(set.Times[1].Time, 30);
    // Time 30's concentration 3 is paired with the depth 0.25 taken from the record.
    EXPECT_EQ(set.Times[1].Depths, (std::vector<SOutputDepth>{{0.25, 3}}));
    EXPECT_THROW(AppendTimeExchange(Db, 1, {{10, 5}}), DatabaseError)
        << "the table's key refuses a second 10";
}

// A zip of the given parts, written through minizip.
void WriteZip(const fs::path& file, const std::map<std::string, std::string>& parts) {
    // APPEND_STATUS_CREATE makes a new archive at the path.
    zipFile zip = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, content] : parts) {
        // Each part is deflated at the default level.
        ASSERT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    // zipClose writes the archive's central directory, without which the file is not a complete
    // zip.
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// The parts of a workbook whose first sheet has the given rows (the XML of each <row>'s cells).
std::map<std::string, std::string> Workbook(const std::vector<std::string>& rows) {
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string relationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    std::string sheet = "<?xml version=\"1.0\"?><worksheet xmlns=\"" + main + "\"><sheetData>";
    // Row numbers in r count from 1.
    for (std::size_t r = 0; r < rows.size(); ++r)
        sheet += "<row r=\"" + std::to_string(r + 1) + "\">" + rows[r] + "</row>";
    sheet += "</sheetData></worksheet>";
    // The workbook names its one sheet Data through relationship rId7, whose target is
    // worksheets/data.xml, so reaching the sheet depends on following the workbook's relationships
    // rather than on a fixed part name.
    return {
        {"xl/workbook.xml", "<?xml version=\"1.0\"?><workbook xmlns=\"" + main + "\" xmlns:r=\"" + relationships +
                                "\"><sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId7\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
         "relationships\"><Relationship Id=\"rId7\" Type=\"" +
             relationships + "/worksheet\" Target=\"worksheets/data.xml\"/></Relationships>"},
        {"xl/worksheets/data.xml", sheet},
    };
}

// A cell whose text is inline in the sheet, needing no shared strings part.
std::string InlineCell(const std::string& ref, const std::string& text) {
    return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

// A number cell: no type attribute, and the value as written in <v>.
std::string NumberCell(const std::string& ref, const std::string& value) {
    return "<c r=\"" + ref + "\"><v>" + value + "</v></c>";
}

TEST_F(ExchangeTest, ADepthExportWrittenAsAWorkbookImportsBackAsTheSameSet) {
    const SOutput run = ThreeTimesTwoDepths();
    FillDepthExchange(Db, run);
    const fs::path file = Dir / "run.xlsx";
    WriteExchangeFile(file, ReadExchange(Db, kDepthExchangeTable), ExchangeFormat::Xlsx);
    // The workbook is read back into the same database's depth table and made into a set.
    AppendDepthExchange(Db, ReadDepthImport(file, ExchangeFormat::Xlsx));
    const SOutput set = ReadDepthExchangeSet(Db, "Back");
    ASSERT_EQ(set.nTimes, 3);
    ASSERT_EQ(set.nDepths, 2);
    // A depth export sent through a workbook must come back within a relative 1e-15.
    ExpectSameValues(set, run, 1e-15);
}

TEST_F(ExchangeTest, AWorkbookIsReadFromItsFirstSheetWithTheChecksOfAText) {
    // Shared and inline strings, cells left out, an ID column, a row number skipped.
    const fs::path file = Dir / "made.xlsx";
    // Row 1: A1 is shared string 0 (ID), B1 is shared string 1 and D1 is an inline Times. Row 2
    // has no ID cell, row 3 is empty, and row 4 has all three cells.
    std::map<std::string, std::string> parts =
        Workbook({"<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>" + InlineCell("D1", "Times"),
                  NumberCell("B2", "0.5") + NumberCell("D2", "10"), "",
                  NumberCell("A4", "7") + NumberCell("B4", "-2.5E-3") + NumberCell("D4", "20")});
    // Shared string 1 is split into rich-text runs that join to Concentration_at_Depth_1; the
    // phonetic text x in rPh is not part of it.
    parts["xl/sharedStrings.xml"] =
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>ID</t></si>"
        "<si><r><t>Concentration_at_</t></r><r><t>Depth_1</t></r><rPh><t>x</t></rPh></si></sst>";
    // The relationship to the shared strings part is added to the workbook's own relationships.
    auto& rels = parts["xl/_rels/workbook.xml.rels"];
    rels.insert(rels.find("</Relationships>"),
                "<Relationship Id=\"rId9\" Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/>");
    WriteZip(file, parts);
    const ExchangeRows rows = ReadTimeImport(file, ExchangeFormat::Xlsx, 1);
    // The ID column is left out and the empty row 3 is skipped.
    EXPECT_EQ(Nested(rows), (std::vector<std::vector<double>>{{10, 0.5}, {20, -2.5e-3}}));
    // Lines holds each row's number in the sheet, 2 and 4, for messages.
    EXPECT_EQ(rows.Lines, (std::vector<std::size_t>{2, 4}));

    // The checks of a time layout name the rows of the sheet.
    WriteZip(file, Workbook({InlineCell("A1", "Times") + InlineCell("B1", "Concentration_at_Depth_1"),
                             NumberCell("A2", "100") + NumberCell("B2", "0"),
                             NumberCell("A3", "10") + NumberCell("B3", "1")}));
    try {
        ReadTimeImport(file, ExchangeFormat::Xlsx, 1);
        ADD_FAILURE() << "a depth record above the data accepted";
    } catch (const ExchangeFileError& error) {
        // Messages about a workbook speak of rows of a named sheet, where messages about text
        // files speak of lines.
        EXPECT_STREQ(error.what(), "Row 3 of sheet Data holds the time 10, below the time 100 of the depth record on row 2.");
    }
}

TEST_F(ExchangeTest, AWorkbookThatIsDamagedOrHoldsNoSetIsRefusedWithAMessage) {
    FillDepthExchange(Db, ThreeTimesTwoDepths());
    const fs::path exported = Dir / "exported.xlsx";
    // A good export, whose first half makes the truncated case.
    WriteExchangeFile(exported, ReadExchange(Db, kDepthExchangeTable), ExchangeFormat::Xlsx);
    const std::string whole = FileText(exported);
    const std::string header = InlineCell("A1", "Time") + InlineCell("B1", "Depth") + InlineCell("C1", "Concentration");

    struct Case {
        const char* Name;
        std::function<void(const fs::path&)> Make;
        std::string Error;  // after the file's name when it starts with ":" or "could not"
    };
    // Each case makes damaged.xlsx in its own way; the last case makes no file at all.
    const std::vector<Case> cases = {
        {"a truncated zip",
         [&](const fs::path& f) { std::ofstream(f, std::ios::binary) << whole.substr(0, whole.size() / 2); },
         ": it is not a zip archive, or it is damaged."},
        {"a text file", [](const fs::path& f) { std::ofstream(f) << "Time,Depth,Concentration\n1,0,5\n"; },
         ": it is not a zip archive, or it is damaged."},
        {"a zip without the sheet",
         [](const fs::path& f) {
             std::map<std::string, std::string> parts = Workbook({});
             parts.erase("xl/worksheets/data.xml");
             WriteZip(f, parts);
         },
         ": it holds no worksheet."},
        {"a zip without a workbook", [](const fs::path& f) { WriteZip(f, {{"readme.txt", "nothing"}}); },
         ": it holds no worksheet."},
        {"a sheet whose XML breaks off",
         [&](const fs::path& f) {
             std::map<std::string, std::string> parts = Workbook({header});
             std::string& sheet = parts["xl/worksheets/data.xml"];
             // Cutting 30 characters off the end leaves XML without its closing tags.
             sheet.resize(sheet.size() - 30);
             WriteZip(f, parts);
         },
         ": it is damaged."},
        {"a cell that is text",
         [&](const fs::path& f) {
             // B3 is an inline string, so the message quotes its text "abc".
             WriteZip(f, Workbook({header, NumberCell("A2", "1") + NumberCell("B2", "0") + NumberCell("C2", "5"),
                                   NumberCell("A3", "1") + InlineCell("B3", "abc") + NumberCell("C3", "3")}));
         },
         "Row 3 of sheet Data is not a row of numbers: column B (Depth) holds \"abc\"."},
        {"a cell left out",
         [&](const fs::path& f) { WriteZip(f, Workbook({header, NumberCell("A2", "1") + NumberCell("C2", "5")})); },
         "Row 2 of sheet Data is not a row of numbers: column B (Depth) is empty."},
        {"an error value", [&](const fs::path& f) {
             // The error value #DIV/0!, of type e, is quoted as its text, not read as a number.
             WriteZip(f, Workbook({header, NumberCell("A2", "1") + NumberCell("B2", "0") +
                                               "<c r=\"C2\" t=\"e\"><v>#DIV/0!</v></c>"}));
         },
         "Row 2 of sheet Data is not a row of numbers: column C (Concentration) holds \"#DIV/0!\"."},
        {"a missing column", [&](const fs::path& f) { WriteZip(f, Workbook({InlineCell("A1", "Time")})); },
         "The file has no column \"Depth\"."},
        {"names only", [&](const fs::path& f) { WriteZip(f, Workbook({header})); }, "The file holds no data."},
        {"no file at all", [](const fs::path&) {}, "cannot be read: it does not exist."},
    };
    for (const Case& c : cases) {
        const fs::path file = Dir / "damaged.xlsx";
        c.Make(file);
        const std::string named = "The file \"" + file.string() + "\" ";
        // Worked: an Error of ": it is damaged." becomes The file "…" is not a workbook that can
        // be read: it is damaged. An Error starting with "cannot be read" follows the file's name
        // directly, and the others, about rows and columns, stand alone.
        const std::string expected = c.Error.front() == ':'            ? named + "is not a workbook that can be read" + c.Error
                                     : c.Error.starts_with("cannot be read") ? named + c.Error
                                                                        : c.Error;
        try {
            ReadDepthImport(file, ExchangeFormat::Xlsx);
            ADD_FAILURE() << c.Name << ": accepted";
        } catch (const ExchangeFileError& error) {
            EXPECT_EQ(error.what(), expected) << c.Name;
        }
        // The error_code form of remove, so the case that made no file does not throw.
        std::error_code ignored;
        fs::remove(file, ignored);
    }
}

// Workbooks in the older binary format, written by tests/results/exchange/workbooks/make_xls.py.
fs::path Workbooks() {
    // The xls fixtures live in the source tree, not the build tree.
    return test::SourceDir() / "tests/results/exchange/workbooks";
}

TEST_F(ExchangeTest, AnXlsWorkbookGivesItsNumbersExactlyAndAFaultyOneIsRefused) {
    const SOutput run = ThreeTimesTwoDepths();
    std::vector<std::vector<double>> depthRows;
    // The expected depth rows, one per time and depth, time by time.
    for (const SOutputTime& time : run.Times)
        for (const SOutputDepth& depth : time.Depths) depthRows.push_back({time.Time, depth.depth, depth.conc});
    // EXPECT_EQ on doubles: the older workbook must give each number bit for bit.
    EXPECT_EQ(Nested(ReadDepthImport(Workbooks() / "depth.xls", ExchangeFormat::Xls)), depthRows);

    const TimeExchangeScope scope(Db, TimeImportTableSql(2));
    // time.xls is read with 2 depths inside a scope, so the import table exists.
    AppendTimeExchange(Db, 2, ReadTimeImport(Workbooks() / "time.xls", ExchangeFormat::Xls, 2));
    SOutput set = ReadTimeExchangeSet(Db, 2, run.uTime);
    // The times are compared whole and exactly.
    EXPECT_EQ(set.Times, run.Times);

    const std::string whole = FileText(Workbooks() / "depth.xls");
    // The first 600 bytes of depth.xls: a compound file cut short.
    std::ofstream(Dir / "cut.xls", std::ios::binary) << whole.substr(0, 600);
    struct Case {
        fs::path File;
        std::string Error;
    };
    for (const Case& c : std::vector<Case>{
             {Workbooks() / "text_cell.xls",
              "Row 3 of sheet Data is not a row of numbers: column B (Depth) holds \"two\"."},
             {Dir / "cut.xls", "The file \"" + (Dir / "cut.xls").string() +
                                   "\" is not a workbook that can be read: its compound file, the container of its "
                                   "sheets, is damaged."},
         }) {
        try {
            ReadDepthImport(c.File, ExchangeFormat::Xls);
            ADD_FAILURE() << c.File << ": accepted";
        } catch (const ExchangeFileError& error) {
            EXPECT_EQ(error.what(), c.Error) << c.File;
        }
    }
}


// The little-endian bytes of a value, to patch a fixture.
std::string Le(std::uint32_t value, int bytes) {
    std::string out;
    // Writes the lowest byte first, as many bytes as asked for.
    for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
    return out;
}

// Damaged and crafted older workbooks, made from depth.xls: each is refused with a message naming the
// file (its reason from the decoder, or the decoder's end), and the test process goes on.
TEST_F(ExchangeTest, ACraftedXlsIsRefusedWithAMessageAndTheProgramGoesOn) {
    // Every crafted case is this good file with a few bytes replaced or cut off.
    const std::string good = FileText(Workbooks() / "depth.xls");
    // Its sheet's dimensions record (type 0x0200, 14 bytes) and its shared strings record (type 0xFC).
    const std::size_t dimensions = good.find(std::string("\x00\x02\x0e\x00", 4));
    const std::size_t strings = good.find(std::string("\xfc\x00", 2));
    ASSERT_NE(dimensions, std::string::npos);
    ASSERT_NE(strings, std::string::npos);
    // Returns a copy of the good file with bytes written over it from position at; the size stays
    // the same.
    const auto patched = [&](std::size_t at, const std::string& bytes) {
        std::string copy = good;
        copy.replace(at, bytes.size(), bytes);
        return copy;
    };
    const std::string damaged = "is not a workbook that can be read: ";
    const std::string container = damaged + "its compound file, the container of its sheets, is damaged.";
    // The compound file's directory: its first sector, from the header's sector size and directory
    // start; its entries of 128 bytes, the root's first and the workbook stream's second (as xlwt
    // lays them out), each with its name's length in bytes at 64 and its stream's length at 120.
    const auto le = [&](std::size_t at, int bytes) {
        std::uint32_t value = 0;
        // Builds the little-endian number from its highest byte down, each step shifting in the
        // next lower byte.
        for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(good[at + std::size_t(i)]);
        return value;
    };
    // The header's sector shift gives the sector size as 1 << shift, and sector n starts n + 1
    // sectors in, the header filling the first; for example, a shift of 9 and a directory at
    // sector 1 give byte 1024.
    const std::size_t directory = (std::size_t(le(0x30, 4)) + 1) << le(0x1E, 2);
    const std::size_t root = directory, book = directory + 128;
    // Checks the layout assumed above: the second entry's name begins with Workbook in UTF-16
    // little-endian.
    ASSERT_EQ(good.substr(book, 16), std::string("W\0o\0r\0k\0b\0o\0o\0k\0", 16));
    struct Case {
        const char* Name;
        std::string Bytes;
        std::string Error;  // after "The file "name" "; empty: any message naming the file
    };
    // A case with an empty Error only needs a message naming the file; what matters is that the
    // read ends in an ExchangeFileError and the process goes on.
    const std::vector<Case> cases = {
        // The workbook library would convert as many bytes of the name from its stack as the length says.
        {"a root entry's name longer than its field", patched(root + 64, Le(20992, 2)), container},
        {"the workbook entry's name longer than its field", patched(book + 64, Le(0x5216, 2)), container},
        {"the workbook stream longer than the file", patched(book + 120, Le(1 << 20, 4)), container},
        {"the workbook stream of another length than its chain", patched(book + 120, Le(5000, 4)), container},
        {"the workbook stream starting past the file", patched(book + 116, Le(0x7000, 4)), container},
        {"the directory starting past the file", patched(0x30, Le(0x7000, 4)), container},
        {"an allocation table past the file", patched(0x4C, Le(0x7000, 4)), container},
        {"a sector size the container does not have", patched(0x1E, Le(8, 2)), container},
        {"no workbook stream, as in another program's document",
         patched(book, std::string("W\0o\0r\0d\0b\0o\0o\0k\0", 16)),
         damaged + "its compound file holds no workbook: it is another program's document, or it is damaged."},
        {"a full sheet claimed", patched(dimensions + 8, Le(65536, 4) + Le(0, 2) + Le(256, 2)),
         damaged + "it claims more cells than it holds."},
        {"fewer rows claimed than it holds", patched(dimensions + 8, Le(1, 4)), ""},
        {"a string longer than its record", patched(strings + 12, Le(0xFFFF, 2)), ""},
        {"a record longer than the file", patched(strings + 2, Le(0xFFFF, 2)), ""},
        {"cut after its header", good.substr(0, 600), container},
        {"cut in its sheet", good.substr(0, dimensions + 6), ""},
        {"its last sector missing", good.substr(0, good.size() - 512), ""},
        {"a zip of the newer kind", std::string("PK\x03\x04 not an older workbook"),
         damaged + "it is not an XLS workbook, or it is damaged."},
        {"text", "Time,Depth,Concentration\n1,0,5\n", damaged + "it is not an XLS workbook, or it is damaged."},
        {"nothing", "", damaged + "it is not an XLS workbook, or it is damaged."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case writes to the same file name.
        const fs::path file = Dir / "crafted.xls";
        std::ofstream(file, std::ios::binary) << c.Bytes;
        const std::string named = "The file \"" + file.string() + "\" ";
        try {
            ReadDepthImport(file, ExchangeFormat::Xls);
            ADD_FAILURE() << "accepted";
        } catch (const ExchangeFileError& error) {
            const std::string message = error.what();
            if (c.Error.empty())
                EXPECT_TRUE(message.starts_with(named)) << message;
            else
                EXPECT_EQ(message, named + c.Error);
        }
    }
    // The good file still reads after all that, and so does its workbook under the older stream name
    // "Book" (the shorter name's length, 10 bytes, in its entry).
    EXPECT_EQ(ReadDepthImport(Workbooks() / "depth.xls", ExchangeFormat::Xls).Size(), 6u);
    const fs::path older = Dir / "book.xls";
    std::string renamed = patched(book, std::string("B\0o\0o\0k\0\0\0\0\0\0\0\0\0\0\0\0\0", 16));
    // 10 bytes: the four UTF-16 units of Book and the terminating NUL unit, 2 bytes each.
    renamed.replace(book + 64, 2, Le(10, 2));
    std::ofstream(older, std::ios::binary) << renamed;
    EXPECT_EQ(ReadDepthImport(older, ExchangeFormat::Xls).Size(), 6u);
}

// A workbook whose sheet is the given rows and whose shared strings part holds the given <si> items.
std::map<std::string, std::string> WorkbookWithStrings(const std::vector<std::string>& rows, const std::string& items) {
    // The same workbook, with a shared strings part of the items given and the relationship to it
    // added.
    std::map<std::string, std::string> parts = Workbook(rows);
    parts["xl/sharedStrings.xml"] =
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + items + "</sst>";
    auto& rels = parts["xl/_rels/workbook.xml.rels"];
    rels.insert(rels.find("</Relationships>"),
                "<Relationship Id=\"rId9\" Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/>");
    return parts;
}

std::string Repeated(const std::string& piece, std::size_t times) {
    std::string out;
    // The full size is reserved up front, so the appends do not reallocate.
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Workbooks that claim far more than a comparison set needs are refused early, or read no further
// than the named columns; the bounds are those of the largest worksheet.
TEST_F(ExchangeTest, AnXlsxBombIsRefusedOrReadNoFurtherThanItsNamedColumns) {
    const std::string header = InlineCell("A1", "Time") + InlineCell("B1", "Depth") + InlineCell("C1", "Concentration");
    const std::string data = NumberCell("A2", "1") + NumberCell("B2", "0") + NumberCell("C2", "5");
    // 40000 characters, past the 32767 a cell may hold.
    const std::string longText(40000, 'x');
    const std::string damaged = "is not a workbook that can be read: ";
    struct Case {
        const char* Name;
        std::function<std::map<std::string, std::string>()> Parts;
        std::string Error;  // after "The file "name" "; empty: the one row {1, 0, 5}
    };
    // Worked: 2300 strings of 30000 characters make 69000000, past 64 MB (67108864), while each
    // stays under a cell's 32767. 600 header cells of the 30000-character string make 18000000,
    // past 16 MB (16777216). 16000 such cells beyond the named columns would be 480000000
    // characters if kept, yet that case is accepted.
    const std::vector<Case> cases = {
        {"more shared strings than a workbook holds",
         [&] { return WorkbookWithStrings({header, data}, Repeated("<si/>", kMaxSharedStrings + 1)); },
         damaged + "it holds more than 1048576 shared strings."},
        {"shared strings too large in all",
         [&] { return WorkbookWithStrings({header, data}, Repeated("<si><t>" + std::string(30000, 'y') + "</t></si>", 2300)); },
         damaged + "its shared strings take more than 64 MB."},
        {"a shared string beyond a cell's length", [&] { return WorkbookWithStrings({header, data}, "<si><t>" + longText + "</t></si>"); },
         damaged + "a cell holds more than 32767 characters."},
        {"a string of ten million characters",
         [&] { return WorkbookWithStrings({header, data}, "<si><t>" + std::string(10000000, 'z') + "</t></si>"); },
         damaged + "a cell holds more than 32767 characters."},
        {"an inline cell beyond a cell's length", [&] { return Workbook({header + InlineCell("D1", longText), data}); },
         damaged + "a cell holds more than 32767 characters."},
        {"a row of more cells than a sheet has columns", [&] { return Workbook({header, Repeated("<c><v>1</v></c>", 20000)}); },
         damaged + "a row holds more than 16384 cells."},
        {"one cell given again and again", [&] { return Workbook({header, Repeated(NumberCell("A2", "1"), 20000)}); },
         damaged + "a row holds more than 16384 cells."},
        {"a row beyond the last a sheet has",
         [&] {
             auto parts = Workbook({header});
             std::string& sheet = parts["xl/worksheets/data.xml"];
             // Row 2000000, past the 1048576 rows a sheet has.
             sheet.insert(sheet.find("</sheetData>"), "<row r=\"2000000\">" + data + "</row>");
             return parts;
         },
         damaged + "it has more than 1048576 rows."},
        {"a header row of too much text",
         [&] {
             return WorkbookWithStrings({header + Repeated("<c t=\"s\"><v>0</v></c>", 600), data},
                                        "<si><t>" + std::string(30000, 'y') + "</t></si>");
         },
         damaged + "a row holds more than 16 MB of text."},
        {"long text beyond the named columns is not kept",
         [&] {
             return WorkbookWithStrings({header, data + Repeated("<c t=\"s\"><v>0</v></c>", 16000)},
                                        "<si><t>" + std::string(30000, 'y') + "</t></si>");
         },
         ""},
        {"a claimed dimension of the whole sheet, holding one row",
         [&] {
             auto parts = Workbook({header, data});
             std::string& sheet = parts["xl/worksheets/data.xml"];
             // The dimension claims the whole sheet, but only one data row follows, and the read
             // is expected to give just that row.
             sheet.insert(sheet.find("<sheetData>"), "<dimension ref=\"A1:XFD1048576\"/>");
             return parts;
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path file = Dir / "bomb.xlsx";
        // c.Parts builds the parts afresh for each case.
        WriteZip(file, c.Parts());
        try {
            const ExchangeRows rows = ReadDepthImport(file, ExchangeFormat::Xlsx);
            EXPECT_TRUE(c.Error.empty()) << "accepted";
            // Every accepted case gives the one data row.
            EXPECT_EQ(Nested(rows), (std::vector<std::vector<double>>{{1, 0, 5}}));
        } catch (const ExchangeFileError& error) {
            EXPECT_EQ(error.what(), "The file \"" + file.string() + "\" " + c.Error);
        }
        // fs::remove, so each case starts without the previous case's file.
        fs::remove(file);
    }
}

// The older workbook's rows come from the decoder program; one that dies, hangs or answers nonsense
// gives "cannot be read", and the rows it sends are held to the bounds of a sheet.
TEST_F(ExchangeTest, AnXlsDecoderThatFailsGivesAMessage) {
    struct Case {
        const char* How;  // what the stand-in decoder does (tests/platform/FakeDecoder.cpp)
        std::string Error;
    };
    // Each file is named after its case's How, followed by .xls; the hang case takes at least the
    // 5 seconds its message names.
    const Case cases[] = {
        {"crash", "cannot be read: its reader stopped on it (signal 11), as on a damaged file."},
        {"garbage", "cannot be read: its reader answered with something that is not the file's content."},
        {"refuse", "is not a workbook that can be read: it is damaged."},
        {"hang", "cannot be read: reading it took longer than 5 seconds."},
    };
    // Sets the decoder program that the xls reader runs for the rest of this test.
    SetDecoderProgram(QUELLIX_FAKE_DECODER);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.How);
        const fs::path file = Dir / (std::string(c.How) + ".xls");
        // A one-byte file, with the same content for every case.
        std::ofstream(file) << "x";
        try {
            ReadDepthImport(file, ExchangeFormat::Xls);
            ADD_FAILURE() << "accepted";
        } catch (const ExchangeFileError& error) {
            EXPECT_EQ(error.what(), "The file \"" + file.string() + "\" " + c.Error);
        }
    }
    // Sets the decoder program back to empty, so later tests in the process do not run this one.
    SetDecoderProgram({});
}

}  // namespace
}  // namespace quellix

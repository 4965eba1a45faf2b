/*
 * Tests the exchange of run output between SOutput sets, the database's exchange tables and CSV,
 * tab-separated and XLSX files. A run goes out by filling the depth or time exchange table,
 * reading it back as an ExchangeTable and writing that to a file. It comes back in by parsing a
 * file into rows, appending them to a table and reading the table as an SOutput set. The time
 * exchange table is made by a TimeExchangeScope and lives only as long as that scope. Each fixture
 * test works on its own copy of a blank database inside a temporary folder.
 */
#include "results/OutputExchange.h"

#include "platform/Database.h"
#include "platform/DatabaseError.h"
#include "results/ExchangeFiles.h"
#include "tests/results/ChartModels.h"
#include "tests/results/XlsxReader.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <cmath>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace quellix {
namespace {

namespace fs = std::filesystem;

using test::MakeOutput;

// A run of 3 times and 2 depths; the thirds need more than a few digits to come back.
SOutput ThreeTimesTwoDepths() {
    // Times 10, 20 and 40, depths 0 and 0.5, one concentration per depth for each time; the thirds
    // and the seventh have no short decimal form, so exact comparisons show that no digits were
    // lost on the way.
    return MakeOutput({10, 20, 40}, {0, 0.5}, {{1.0, 1.0 / 3.0}, {0.9, 2.0 / 3.0}, {0.7, 1.0 / 7.0}});
}

class ExchangeTest : public ::testing::Test {
  protected:
    // Members are built in declaration order, so Dir exists before this initializer uses
    // Dir.Path(). On the way out Db goes first, before Dir is removed.
    ExchangeTest() : Db(test::CopyBuiltDatabase("blankQuellix.mdb", Dir.Path())) {}

    bool TimeTableExists() { return Db.TableExists(kTimeExchangeTable); }

    test::TempDir Dir;
    Database Db;
};

// Rows are time-major: both depths of time 10, then both of 20, then both of 40, six rows in all.
TEST_F(ExchangeTest, DepthExportFillsOneRowPerTimeAndDepthTimeMajorAndASecondExportReplacesThem) {
    FillDepthExchange(Db, ThreeTimesTwoDepths());
    const ExchangeTable table = ReadExchange(Db, kDepthExchangeTable);
    EXPECT_EQ(table.Columns, (std::vector<std::string>{"Time", "Depth", "Concentration"}));
    const std::vector<std::vector<double>> expected = {{10, 0, 1.0}, {10, 0.5, 1.0 / 3.0},
                                                       {20, 0, 0.9}, {20, 0.5, 2.0 / 3.0},
                                                       {40, 0, 0.7}, {40, 0.5, 1.0 / 7.0}};
    // Exact equality on doubles: the table must hold every value bit for bit.
    EXPECT_EQ(table.Rows, expected);

    // One time with one depth must leave exactly one row, so a second fill clears the six rows of
    // the first rather than adding to them.
    FillDepthExchange(Db, MakeOutput({5}, {1}, {{2}}));
    EXPECT_EQ(ReadExchange(Db, kDepthExchangeTable).Rows, (std::vector<std::vector<double>>{{5, 1, 2}}));
}

TEST_F(ExchangeTest, TimeExportHasTheDepthRecordThenOneRowPerTimeAndTheTableGoesWithItsScope) {
    // The generated statement is compared as exact text, spacing included, so any change to the
    // generator's output fails here. Depth columns are numbered from 1.
    EXPECT_EQ(TimeExportTableSql(2),
              "CREATE TABLE ExportOutputTime (ID LONG, Times DOUBLE, Concentration_at_Depth_1 DOUBLE, "
              "Concentration_at_Depth_2 DOUBLE,  CONSTRAINT PrimaryKey PRIMARY KEY (ID) )");
    {
        const TimeExchangeScope scope(Db, TimeExportTableSql(2));
        FillTimeExchange(Db, ThreeTimesTwoDepths());
        const ExchangeTable table = ReadExchange(Db, kTimeExchangeTable);
        EXPECT_EQ(table.Columns, (std::vector<std::string>{"ID", "Times", "Concentration_at_Depth_1",
                                                           "Concentration_at_Depth_2"}));
        // The first row, ID 0 with time -1, is the depth record: its concentration columns hold
        // the depths 0 and 0.5. The times then follow as IDs 1 to 3.
        const std::vector<std::vector<double>> expected = {
            {0, -1, 0, 0.5}, {1, 10, 1.0, 1.0 / 3.0}, {2, 20, 0.9, 2.0 / 3.0}, {3, 40, 0.7, 1.0 / 7.0}};
        EXPECT_EQ(table.Rows, expected);
    }
    // The scope has ended, so its table is gone.
    EXPECT_FALSE(TimeTableExists());

    // A failure inside the scope drops the table on the way out as well.
    EXPECT_THROW(
        {
            const TimeExchangeScope scope(Db, TimeExportTableSql(1));
            Db.Execute("INSERT INTO ExportOutputTime (ID, Times) VALUES (1, 1)");
            Db.Execute("INSERT INTO ExportOutputTime (ID, Times) VALUES (1, 2)");  // breaks the key
        },
        DatabaseError);
    // The second insert repeats ID 1, and the DatabaseError unwinds through the scope, whose
    // destructor still drops the table.
    EXPECT_FALSE(TimeTableExists());

    // A table left behind by an earlier program does not block the next use.
    Db.Execute("CREATE TABLE ExportOutputTime (Leftover DOUBLE)");
    {
        const TimeExchangeScope scope(Db, TimeImportTableSql(3));
        // Four columns instead of the leftover's one show that the scope replaced the stray table
        // instead of failing on it.
        EXPECT_EQ(Db.TableColumns(kTimeExchangeTable).size(), 4u);
    }
    EXPECT_FALSE(TimeTableExists());
}

// Both generators accept kMaxExchangeDepths and the table can really be created. One more depth,
// or zero depths, throws invalid_argument before any SQL runs.
TEST_F(ExchangeTest, TheDepthLimitIsTheMostColumnsATableTakes) {
    for (const std::string& sql :
         {TimeExportTableSql(kMaxExchangeDepths), TimeImportTableSql(kMaxExchangeDepths)}) {
        const TimeExchangeScope scope(Db, sql);
        EXPECT_TRUE(TimeTableExists());
    }
    EXPECT_THROW(TimeExportTableSql(kMaxExchangeDepths + 1), std::invalid_argument);
    EXPECT_THROW(TimeImportTableSql(0), std::invalid_argument);

    struct Case {
        const char* Text;
        std::optional<int> Count;
    };
    // Surrounding spaces are allowed. By these cases, 1998 is kMaxExchangeDepths and 1999 is
    // refused. Zero, negative, fractional, non-numeric and empty text all give nullopt.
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
    // Each row is time, depth, concentration. Two rows for time 1 followed by two for time 2 give
    // two output times of two depths each.
    AppendDepthExchange(Db, {{1, 0, 5}, {1, 2, 3}, {2, 0, 4}, {2, 2, 1}});
    const SOutput set = ReadDepthExchangeSet(Db, "Field");
    // The name passed to the reader becomes the set's uTime.
    EXPECT_EQ(set.uTime, "Field");
    ASSERT_EQ(set.nTimes, 2);
    EXPECT_EQ(set.nDepths, 2);
    EXPECT_EQ(set.Times[0].Time, 1);
    EXPECT_EQ(set.Times[0].Depths, (std::vector<SOutputDepth>{{0, 5}, {2, 3}}));
    EXPECT_EQ(set.Times[1].Depths, (std::vector<SOutputDepth>{{0, 4}, {2, 1}}));

    // The rows are read in the order written: a time that comes back starts a third output time.
    AppendDepthExchange(Db, {{1, 0, 5}, {2, 0, 4}, {1, 2, 3}});
    const SOutput alternating = ReadDepthExchangeSet(Db, "");
    // The times here run 1, 2, 1. Expecting three output times, each of one depth, shows that only
    // adjacent rows with equal times are grouped together.
    ASSERT_EQ(alternating.nTimes, 3);
    EXPECT_EQ(alternating.Times[2].Time, 1);
    EXPECT_EQ(alternating.nDepths, 1);
}

// Read in binary so that CR LF line ends reach the comparison unchanged.
std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(ExchangeTest, FilesCarryTheColumnNamesAndCLocaleNumbersInEachFormat) {
    const ExchangeTable table{{"Time", "Depth", "Concentration"}, {{10, 0.5, 0.25}, {1e-20, -2, 1234567.5}}};
    // A decimal-comma locale must not reach the files (libxlsxwriter formats with printf).
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // If the German locale is missing, the files are still written and checked, only in the C
    // locale.
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;

    WriteExchangeFile(Dir / "out.csv", table, ExchangeFormat::Csv);
    WriteExchangeFile(Dir / "out.txt", table, ExchangeFormat::Tsv);
    WriteExchangeFile(Dir / "out.xlsx", table, ExchangeFormat::Xlsx);
    // The previous locale is restored before any check, so a failing expectation cannot leave the
    // decimal-comma locale in place.
    std::setlocale(LC_ALL, previous.c_str());
    if (!german) std::cout << "de_DE.UTF-8 missing: files written in the C locale only\n";

    // Numbers appear in their shortest form (1e-20, 1234567.5) with a point, and every line, the
    // last included, ends in CR LF.
    EXPECT_EQ(FileText(Dir / "out.csv"), "Time,Depth,Concentration\r\n10,0.5,0.25\r\n1e-20,-2,1234567.5\r\n");
    EXPECT_EQ(FileText(Dir / "out.txt"),
              "Time\tDepth\tConcentration\r\n10\t0.5\t0.25\r\n1e-20\t-2\t1234567.5\r\n");

    // Collects the workbook's worksheet XML entries; exactly one is expected.
    std::vector<std::string> sheets;
    for (const std::string& entry : test::ZipEntries(Dir / "out.xlsx"))
        if (entry.rfind("xl/worksheets/", 0) == 0 && entry.find(".xml") != std::string::npos)
            sheets.push_back(entry);
    EXPECT_EQ(sheets, (std::vector<std::string>{"xl/worksheets/sheet1.xml"})) << "one worksheet";
    const std::map<std::string, test::XlsxCell> cells = test::FirstSheetCells(Dir / "out.xlsx");
    // Nine cells: three header cells plus two rows of three numbers.
    ASSERT_EQ(cells.size(), 9u);
    EXPECT_EQ(cells.at("A1").Text, "Time");
    EXPECT_EQ(cells.at("C1").Text, "Concentration");
    EXPECT_FALSE(cells.at("A1").Number);
    const std::map<std::string, double> numbers = {{"A2", 10},    {"B2", 0.5}, {"C2", 0.25},
                                                   {"A3", 1e-20}, {"B3", -2},  {"C3", 1234567.5}};
    for (const auto& [ref, value] : numbers) {
        EXPECT_TRUE(cells.at(ref).Number) << ref;
        EXPECT_EQ(cells.at(ref).Text.find(','), std::string::npos) << ref << ": " << cells.at(ref).Text;
        // The numbers are stored as numeric cells whose text parses back to the exact double, with
        // no decimal comma.
        EXPECT_EQ(std::stod(cells.at(ref).Text), value) << ref;
    }
}

TEST_F(ExchangeTest, AFileThatCannotBeWrittenLeavesNothingAndAnExistingOneIsReplacedWhole) {
    const ExchangeTable table{{"Time"}, {{1}}};
    const fs::path missing = Dir / "no such folder" / "out.csv";
    for (ExchangeFormat format : {ExchangeFormat::Csv, ExchangeFormat::Xlsx}) {
        try {
            WriteExchangeFile(missing, table, format);
            ADD_FAILURE() << "written into a missing folder";
        } catch (const ExchangeFileError& error) {
            EXPECT_NE(std::string(error.what()).find("could not be written"), std::string::npos)
                << error.what();
        }
    }
    // The failed writes must not have created the missing folder.
    EXPECT_FALSE(fs::exists(missing.parent_path()));

    {
        std::ofstream old(Dir / "out.csv");
        old << "an older and much longer file that must not show through";
    }
    // The older text is longer than the new file, so any leftover tail would show up in the
    // comparison below.
    WriteExchangeFile(Dir / "out.csv", table, ExchangeFormat::Csv);
    EXPECT_EQ(FileText(Dir / "out.csv"), "Time\r\n1\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir.Path()), fs::directory_iterator()), 2)
        << "the database and the file, no partial file";
}

// While it lives, no file of this process grows beyond `bytes`: writes past it fail (EFBIG, the
// signal of an oversized file ignored) as they would on a full disk, in the temporary folder as anywhere.
class FileSizeLimit {
  public:
    // The limit applies to the whole process while the object lives, not only to the file under
    // test.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &Previous);
        // Only the soft limit changes; the hard limit is kept from the previous one.
        rlimit limit = Previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the
        // process.
        PreviousSignal = std::signal(SIGXFSZ, SIG_IGN);
    }
    // Restores both the limit and the signal handler saved by the constructor.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &Previous);
        std::signal(SIGXFSZ, PreviousSignal);
    }
    // Not copyable: a copy would restore the same saved state a second time.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit Previous{};
    void (*PreviousSignal)(int) = SIG_DFL;
};

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // Searching resumes one past each match, so overlapping matches count: "aa" is found twice in
    // "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// A workbook whose worksheet could not be written whole (the disk full) is reported, and the file
// exported before stays; with room the same table is written whole.
TEST_F(ExchangeTest, AWorkbookCutShortByAFullDiskIsReportedAndTheEarlierFileKept) {
    ExchangeTable table{{"Time", "Depth", "Concentration"}, {}};
    // 60000 rows of three numbers, meant to outgrow the 1 MiB (1048576 bytes) limit set below.
    for (int i = 0; i < 60000; ++i) table.Rows.push_back({0.5 * i, 0.01 * i, 1.0 / (i + 1)});
    const fs::path file = Dir / "out.xlsx";
    {
        std::ofstream earlier(file);
        earlier << "the earlier export";
    }
    std::string message;
    {
        // The limit ends with this block, so the retry below has room.
        const FileSizeLimit full(1 << 20);
        try {
            WriteExchangeFile(file, table, ExchangeFormat::Xlsx);
        } catch (const ExchangeFileError& error) {
            message = error.what();
        }
    }
    EXPECT_NE(message.find("could not be written"), std::string::npos) << "reported as written";
    // The earlier export's text is intact, and only the database and that file are in the folder.
    EXPECT_EQ(FileText(file), "the earlier export");
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir.Path()), fs::directory_iterator()), 2)
        << "the database and the earlier file, nothing else";

    WriteExchangeFile(file, table, ExchangeFormat::Xlsx);
    const std::string sheet = test::ZipEntry(file, "xl/worksheets/sheet1.xml");
    // Number of data rows plus one header row, 60001 here; the last row's third cell is C60001.
    EXPECT_EQ(Occurrences(sheet, "<row "), table.Rows.size() + 1);
    EXPECT_NE(sheet.find("<c r=\"C60001\""), std::string::npos);
}

// One import file per case: its text, the layout (0 by depth, else the number of depths by time), and
// the rows it gives or the message that refuses it.
struct ImportCase {
    // Printed with each failure to name the case.
    const char* Name;
    std::string Text;
    char Separator;
    // Zero selects the depth layout; any other value is the depth count passed to the time-layout
    // parser.
    int Depths;
    // Rows expected when the file is accepted; for the time layout each row is the time followed
    // by one concentration per depth, the depth record's -1 row included.
    std::vector<std::vector<double>> Rows;
    // Empty when the file must be accepted; otherwise the exact message expected.
    std::string Error;
};

TEST(ImportFiles, EachFileGivesItsRowsOrTheMessageThatRefusesIt) {
    const std::vector<ImportCase> cases = {
        {"depth layout",
         "Time,Depth,Concentration\n1,0,5\n1,2,3\n2,0,4\n2,2,1\n",
         ',',
         0,
         {{1, 0, 5}, {1, 2, 3}, {2, 0, 4}, {2, 2, 1}},
         ""},
        {"names in any case and order, quoted, an ID column ignored, CR LF, a byte order mark",
         "\xEF\xBB\xBF\"id\",\"CONCENTRATION\",\"depth\",\"time\"\r\n7,5,0,1\r\n8,3,2,1\r\n",
         ',',
         0,
         {{1, 0, 5}, {1, 2, 3}},
         ""},
        {"tab-separated, blank lines skipped",
         "Time\tDepth\tConcentration\n\n1\t0\t2.5e-3\n \t \n",
         '\t',
         0,
         {{1, 0, 0.0025}},
         ""},
        {"a missing column", "Time,Concentration\n1,5\n", ',', 0, {}, "The file has no column \"Depth\"."},
        {"a cell that is not a number, counted from the first line",
         "Time,Depth,Concentration\n\n1,0,5\n1,x,3\n",
         ',',
         0,
         {},
         "Line 4 of the file is not a row of numbers."},
        {"a decimal comma",
         "Time\tDepth\tConcentration\n1\t0,5\t3\n",
         '\t',
         0,
         {},
         "Line 2 of the file is not a row of numbers."},
        {"a short row",
         "Time,Depth,Concentration\n1,0\n",
         ',',
         0,
         {},
         "Line 2 of the file is not a row of numbers."},
        {"names only", "Time,Depth,Concentration\n", ',', 0, {}, "The file holds no data."},
        {"an empty file", "", ',', 0, {}, "The file holds no data."},
        {"time layout of an export",
         "ID,Times,Concentration_at_Depth_1,Concentration_at_Depth_2\n0,-1,0,0.5\n1,10,1,0.3\n",
         ',',
         2,
         {{-1, 0, 0.5}, {10, 1, 0.3}},
         ""},
        {"time layout with fewer depths than the file",
         "Times,Concentration_at_Depth_1,Concentration_at_Depth_2\n-1,0,0.5\n1,2,3\n",
         ',',
         1,
         {{-1, 0}, {1, 2}},
         ""},
        {"time layout with more depths than the file",
         "Times,Concentration_at_Depth_1\n-1,0\n1,2\n",
         ',',
         2,
         {},
         "The file has no column \"Concentration_at_Depth_2\"."},
        {"a time twice",
         "Times,Concentration_at_Depth_1\n-1,0\n2.5,1\n3,1\n2.5,2\n",
         ',',
         1,
         {},
         "The time 2.5 appears twice in the file."},
        {"the depth record alone",
         "Times,Concentration_at_Depth_1\n-1,0\n",
         ',',
         1,
         {},
         "The file holds no data."},
    };
    for (const ImportCase& c : cases) {
        try {
            const std::vector<std::vector<double>> rows =
                c.Depths == 0 ? ParseDepthImport(c.Text, c.Separator)
                              : ParseTimeImport(c.Text, c.Separator, c.Depths);
            // A case that expects an error but is accepted fails here. A case that should be
            // accepted but throws fails in the catch, where its empty expected message does not
            // match.
            EXPECT_TRUE(c.Error.empty()) << c.Name << ": accepted";
            EXPECT_EQ(rows, c.Rows) << c.Name;
        } catch (const ExchangeFileError& error) {
            EXPECT_EQ(error.what(), c.Error) << c.Name;
        }
    }
}

TEST_F(ExchangeTest, ATimeExportImportedBackWithItsDepthsReproducesTheRun) {
    const SOutput run = ThreeTimesTwoDepths();
    for (ExchangeFormat format : {ExchangeFormat::Csv, ExchangeFormat::Tsv}) {
        // Each pass writes its own file, named with the format's extension.
        const fs::path file = Dir / ("run" + ExchangeExtension(format));
        {
            // This block ends, dropping the export table, before the import table with the same
            // name is made below.
            const TimeExchangeScope scope(Db, TimeExportTableSql(run.nDepths));
            FillTimeExchange(Db, run);
            WriteExchangeFile(file, ReadExchange(Db, kTimeExchangeTable), format);
        }
        const char separator = format == ExchangeFormat::Csv ? ',' : '\t';
        // The file is parsed as text with the same separator it was written with.
        const std::vector<std::vector<double>> rows = ParseTimeImport(ReadExchangeFile(file), separator, 2);
        const TimeExchangeScope scope(Db, TimeImportTableSql(2));
        AppendTimeExchange(Db, 2, rows);
        const SOutput set = ReadTimeExchangeSet(Db, 2, "Again");
        EXPECT_EQ(set.uTime, "Again");
        ASSERT_EQ(set.nTimes, run.nTimes);
        ASSERT_EQ(set.nDepths, run.nDepths);
        for (std::size_t i = 0; i < run.Times.size(); ++i) {
            EXPECT_EQ(set.Times[i].Time, run.Times[i].Time);
            for (std::size_t j = 0; j < 2; ++j) {
                const SOutputDepth& want = run.Times[i].Depths[j];
                const SOutputDepth& got = set.Times[i].Depths[j];
                EXPECT_EQ(got.depth, want.depth);
                // Times and depths must come back exact. Concentrations may differ by a relative
                // 1e-14, to allow for their text form in the file.
                EXPECT_NEAR(got.conc, want.conc, 1e-14 * std::abs(want.conc))
                    << "time " << i << " depth " << j << ": off by " << got.conc - want.conc;
            }
        }
    }
}

TEST_F(ExchangeTest, TheTimeImportReadsTheRowsInTimeOrderSoTheDepthRecordComesFirst) {
    const TimeExchangeScope scope(Db, TimeImportTableSql(1));
    // Rows are appended out of time order: 30, then the -1 depth record, then 10.
    AppendTimeExchange(Db, 1, {{30, 3}, {-1, 0.25}, {10, 1}});
    // Reading in time order puts the -1 row first as the depth record, so a single depth of 0.25
    // goes with times 10 and 30.
    const SOutput set = ReadTimeExchangeSet(Db, 1, "x");
    ASSERT_EQ(set.nTimes, 2);
    EXPECT_EQ(set.Times[0].Time, 10);
    EXPECT_EQ(set.Times[1].Time, 30);
    EXPECT_EQ(set.Times[1].Depths, (std::vector<SOutputDepth>{{0.25, 3}}));
    // The table's key is the time, so a second row for time 10 is refused.
    EXPECT_THROW(AppendTimeExchange(Db, 1, {{10, 5}}), DatabaseError)
        << "the table's key refuses a second 10";
}

}  // namespace
}  // namespace quellix

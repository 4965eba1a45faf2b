// Both layouts of one run exported in every format that the import also reads, and imported back to
// the same numbers. Paradox, XLS, Lotus WKS and Quattro keep each value as its IEEE double and give
// it back exactly; XLSX is written with 16 significant digits; text, HTML, XML and dBase with 15, the
// fewest (dBase in plain digits, so that a number far below the largest of its column comes back only
// to the decimals its field of at most 255 characters holds).

#include "platform/Database.h"
#include "platform/DecoderProcess.h"
#include "results/exchange/ExchangeExport.h"
#include "results/exchange/ImportRows.h"
#include "results/exchange/OutputExchange.h"
#include "tests/results/charts/ChartModels.h"
#include "tests/support/Sanitized.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace quellix {
namespace {

namespace fs = std::filesystem;

// Values that need every digit of a double, small and large, and a depth of zero.
SOutput DigitHungryRun() {
    return test::MakeOutput({0.1, 1.0 / 3.0, 2500.75}, {0, 0.5, 12.125},
                            {{1.0, 1.0 / 3.0, 2.0 / 3.0},
                             {std::numbers::pi * 1e-5, 1.0 / 7.0, 6.02214076e23},
                             {0.0, 1e-300, 123456789.123456789}});
}

struct RoundTrip {
    ExchangeFormat Format;
    const char* Name;
    int Digits;  // significant digits kept; 0 for every bit of the double
    double Absolute = 0.0;  // the difference allowed besides, whatever the digits
};

void ExpectSameRows(const ExchangeRows& got, const ExchangeTable& table, std::size_t skip, const RoundTrip& format,
                    const char* layout) {
    ASSERT_EQ(got.Size(), table.Rows.size()) << format.Name << ", " << layout;
    const double relative = format.Digits == 0 ? 0.0 : 0.5 * std::pow(10.0, 1 - format.Digits);
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
        ASSERT_EQ(got.Width, table.Rows[r].size() - skip) << format.Name << ", " << layout;
        for (std::size_t c = 0; c < got.Width; ++c) {
            const double want = table.Rows[r][c + skip], value = got.Row(r)[c];
            if (format.Digits == 0)
                EXPECT_EQ(value, want) << format.Name << ", " << layout << ", row " << r << " column " << c;
            else
                EXPECT_NEAR(value, want, std::max(relative * std::abs(want), format.Absolute))
                    << format.Name << ", " << layout << ", row " << r << " column " << c << ": off by " << value - want;
        }
    }
}

TEST(ExchangeRoundTrip, BothLayoutsComeBackFromEveryFormatThatIsWrittenAndRead) {
    const test::TempDir dir;
    Database db(test::CopyBuiltDatabase("blankQuellix.mdb", dir.Path()));
    const SOutput run = DigitHungryRun();
    FillDepthExchange(db, run);
    const ExchangeTable depthTable = ReadExchange(db, kDepthExchangeTable);
    ExchangeTable timeTable;
    {
        const TimeExchangeScope scope(db, TimeExportTableSql(run.nDepths));
        FillTimeExchange(db, run);
        timeTable = ReadExchange(db, kTimeExchangeTable);
    }
    ASSERT_EQ(timeTable.Columns.front(), "ID");

    // dBase: the concentrations' 1e-300 beside their 6.02e23 needs more decimals than 255 characters
    // hold; it comes back as 0.
    const std::vector<RoundTrip> formats = {
        {ExchangeFormat::Paradox, "Paradox", 0}, {ExchangeFormat::Dbase, "dBase", 15, 1e-200},
        {ExchangeFormat::Csv, "CSV", 15},        {ExchangeFormat::Tsv, "tab text", 15},
        {ExchangeFormat::Html, "HTML", 15},      {ExchangeFormat::Xls, "XLS", 0},
        {ExchangeFormat::Xlsx, "XLSX", 0},      {ExchangeFormat::Wks, "Lotus WKS", 0},
        {ExchangeFormat::Quattro, "Quattro", 0}, {ExchangeFormat::Xml, "XML", 15},
    };
    for (const RoundTrip& format : formats) {
        const fs::path depthFile = dir.Path() / ("depth" + ExchangeExtension(format.Format));
        const fs::path timeFile = dir.Path() / ("time" + ExchangeExtension(format.Format));
        try {
            WriteExchangeFile(depthFile, depthTable, format.Format);
            ExpectSameRows(ReadDepthImport(depthFile, format.Format), depthTable, 0, format, "depth layout");
            WriteExchangeFile(timeFile, timeTable, format.Format);
            // The time import leaves out the ID column.
            ExpectSameRows(ReadTimeImport(timeFile, format.Format, run.nDepths), timeTable, 1, format, "time layout");
        } catch (const ExchangeFileError& error) {
            ADD_FAILURE() << format.Name << ": " << error.what();
        }
    }
}

// Our own XML export of 300,000 rows (about 30 MB) comes back whole, within the decoder's memory and
// frame limits (30,000 rows under the sanitizers). The size is what is tested here, not the time: on a
// loaded machine a decoder with its share of a core reads the file for longer than its 5 seconds, so
// its limit is a minute while it runs (that the program's handling of the rows is not charged to the
// decoder is DecoderProcessTest's).
TEST(ExchangeRoundTrip, OurOwnLargeXmlExportComesBack) {
    struct LongDecoderTime {
        LongDecoderTime() { SetDefaultDecoderTime(std::chrono::minutes(1)); }
        ~LongDecoderTime() { SetDefaultDecoderTime({}); }
    } const longTime;
    const test::TempDir dir;
    ExchangeTable table;
    table.Columns = {"Time", "Depth", "Concentration"};
    const std::size_t kRows = test::kSanitized ? 30000 : 300000;
    table.Rows.reserve(kRows);
    for (std::size_t r = 0; r < kRows; ++r)
        table.Rows.push_back({double(r / 100) * 0.25, double(r % 100) * 0.125, 1.0 / double(r + 3)});
    const fs::path file = dir.Path() / "large.xml";
    WriteExchangeFile(file, table, ExchangeFormat::Xml);
    EXPECT_GT(fs::file_size(file), kRows * 70);
    try {
        // 15 significant digits, as every XML export; the bound of 14 leaves room for the rounding of
        // the last one.
        ExpectSameRows(ReadDepthImport(file, ExchangeFormat::Xml), table, 0, {ExchangeFormat::Xml, "XML", 14},
                       "depth layout");
    } catch (const ExchangeFileError& error) {
        ADD_FAILURE() << error.what();
    }
}

}  // namespace
}  // namespace quellix

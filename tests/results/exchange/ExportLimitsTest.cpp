#include "results/exchange/ExchangeExport.h"

#include "platform/NumberText.h"
#include "platform/WorkProgress.h"
#include "tests/support/ExchangeData.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Sanitized.h"
#include "tests/support/TempDir.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <gtest/gtest.h>
#include <readstat.h>
#include <shapefil.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The exports at their limits: a PDF of 100,000 rows and one wider than its page, read back through
// pdftotext; every format onto a disk too small for it; a Cancel while the file is written; and what
// the dBase and SPSS files say of their fields.
namespace quellix {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::DepthTable;
using test::Output;

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    return {std::istream_iterator<std::string>(in), {}};
}

// A PDF file is printed through the program's display.
std::unique_ptr<QGuiApplication> Display() {
    static int argc = 1;
    static char name[] = "export_limits_test";
    static char* argv[] = {name, nullptr};
    return QGuiApplication::instance() ? nullptr : std::make_unique<QGuiApplication>(argc, argv);
}

// What Qt logged while it lived.
class QtLog {
  public:
    QtLog() {
        std::lock_guard lock(Mutex);
        Lines.clear();
        Previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            std::lock_guard held(Mutex);
            Lines.push_back(text.toStdString());
        });
    }
    ~QtLog() { qInstallMessageHandler(Previous); }
    std::vector<std::string> Logged() const {
        std::lock_guard lock(Mutex);
        return Lines;
    }

  private:
    static inline std::mutex Mutex;
    static inline std::vector<std::string> Lines;
    QtMessageHandler Previous = nullptr;
};

// Writes the file on a thread of its own, as the program's window runs an export.
void WriteOnAThread(const fs::path& file, const ExchangeTable& table, ExchangeFormat format,
                    WorkProgress* progress = nullptr) {
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            WriteExchangeFile(file, table, format, {}, progress);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    worker.join();
    if (failure) std::rethrow_exception(failure);
}

// pdftotext's pages, each a list of lines of words.
std::vector<std::vector<std::vector<std::string>>> PdfPages(const fs::path& file) {
    const std::string text = Output("pdftotext -layout '" + file.string() + "' -");
    std::vector<std::vector<std::vector<std::string>>> pages(1);
    std::string line;
    for (char c : text) {
        if (c == '\n' || c == '\f') {
            if (const std::vector<std::string> words = Words(line); !words.empty())
                pages.back().push_back(words);
            line.clear();
            if (c == '\f') pages.emplace_back();
        } else {
            line += c;
        }
    }
    if (pages.back().empty()) pages.pop_back();
    return pages;
}

int PdfPageCount(const fs::path& file) {
    const std::string info = Output("pdfinfo '" + file.string() + "'");
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

std::vector<std::string> RowWords(const std::vector<double>& row, std::size_t first, std::size_t end) {
    std::vector<std::string> words;
    for (std::size_t c = first; c < end; ++c) words.push_back(FormatNumber(row[c]));
    return words;
}

// 5,000 rows under the sanitizers, many times slower at painting (the 100,000 rows took minutes there,
// and are BM_ExportPdf's to time); still over a hundred pages.
TEST(PdfExport, AHundredThousandRowsComeOutPageByPageWithEveryValueAndTheTitleLineOnEachPage) {
    const auto display = Display();
    test::TempDir dir;
    const ExchangeTable table = DepthTable(test::kSanitized ? 5000 : 100000);
    const fs::path file = dir / "results.pdf";
    {
        const QtLog log;
        WriteOnAThread(file, table, ExchangeFormat::Pdf);
        EXPECT_EQ(log.Logged(), std::vector<std::string>{}) << "the export logs nothing";
    }
    const auto pages = PdfPages(file);
    EXPECT_EQ(static_cast<int>(pages.size()), PdfPageCount(file));
    ASSERT_GT(pages.size(), table.Rows.size() / 100);
    std::size_t r = 0, wrong = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        ASSERT_FALSE(pages[p].empty()) << "page " << p + 1;
        EXPECT_EQ(pages[p].front(), table.Columns) << "page " << p + 1;
        if (p + 1 < pages.size()) {
            EXPECT_GT(pages[p].size(), 20u) << "page " << p + 1 << " holds a page's rows";
        }
        for (std::size_t l = 1; l < pages[p].size(); ++l, ++r) {
            if (r >= table.Rows.size() || pages[p][l] != RowWords(table.Rows[r], 0, 3)) {
                if (++wrong <= 5)
                    ADD_FAILURE() << "page " << p + 1 << " line " << l + 1 << " is not row " << r + 1;
            }
        }
    }
    EXPECT_EQ(r, table.Rows.size()) << "every row once";
    EXPECT_EQ(wrong, 0u);
}

// 40 depths of numbers 20 characters wide do not fit beside each other on a page: the columns go on
// as many page widths as they need, each value whole on its line, and every page begins with the
// row's ID and time, so that a row can be told on any page.
TEST(PdfExport, ATableWiderThanThePageGoesOnPagesOfItsColumnsEachWithTheRowLabels) {
    const auto display = Display();
    test::TempDir dir;
    ExchangeTable table{{"ID", "Times"}, {}};
    for (int k = 1; k <= 40; ++k) table.Columns.push_back("Concentration_at_Depth_" + std::to_string(k));
    for (int r = 0; r < 150; ++r) {
        std::vector<double>& row =
            table.Rows.emplace_back(std::vector<double>{double(r), r == 0 ? -1.0 : r * 26.1051931});
        for (int k = 1; k <= 40; ++k) row.push_back(-0.000123456789012345 * (r + k) / 3.0);
    }
    const fs::path file = dir / "wide.pdf";
    WriteExchangeFile(file, table, ExchangeFormat::Pdf);
    // The first page and a page of the second page width, to be looked at.
    const fs::path artefacts = test::BinaryDir() / "tests/results/exchange-artefacts";
    fs::create_directories(artefacts);
    const auto pages = PdfPages(file);
    ASSERT_GT(pages.size(), 3u);
    const std::size_t last = pages.size();
    for (const auto& [page, name] : std::vector<std::pair<std::size_t, std::string>>{
             {1, "export-pdf-wide-first"}, {last, "export-pdf-wide-last"}})
        std::system(("pdftoppm -png -r 50 -f " + std::to_string(page) + " -l " + std::to_string(page) +
                     " -singlefile '" + file.string() + "' '" + (artefacts / name).string() + "'")
                        .c_str());
    // Each page: a title line of ID, Times and some depth columns, then those of each row, in order.
    std::size_t column = 2, row = 0;
    std::map<std::size_t, std::size_t> rowsOfColumn;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const std::vector<std::string>& names = pages[p].front();
        ASSERT_GT(names.size(), 2u) << "page " << p + 1;
        EXPECT_EQ(names[0], "ID") << "page " << p + 1;
        EXPECT_EQ(names[1], "Times") << "page " << p + 1;
        if (names[2] != table.Columns[column]) {
            // a new page width begins once every row of the last one is out
            EXPECT_EQ(row, table.Rows.size()) << "page " << p + 1;
            column += pages[p - 1].front().size() - 2;
            row = 0;
        }
        ASSERT_LT(column + names.size() - 3, table.Columns.size()) << "page " << p + 1;
        for (std::size_t c = 2; c < names.size(); ++c) EXPECT_EQ(names[c], table.Columns[column + c - 2]);
        for (std::size_t l = 1; l < pages[p].size(); ++l, ++row) {
            ASSERT_LT(row, table.Rows.size()) << "page " << p + 1;
            std::vector<std::string> expected = RowWords(table.Rows[row], 0, 2);
            for (const std::string& value : RowWords(table.Rows[row], column, column + names.size() - 2))
                expected.push_back(value);
            EXPECT_EQ(pages[p][l], expected) << "page " << p + 1 << " line " << l + 1;
        }
        rowsOfColumn[column] = row;
    }
    EXPECT_EQ(column + pages.back().front().size() - 2, table.Columns.size()) << "every column";
    EXPECT_GT(rowsOfColumn.size(), 1u) << "more than one page width";
    for (const auto& [first, rows] : rowsOfColumn)
        EXPECT_EQ(rows, table.Rows.size()) << "columns from " << first;
}

// Cancels at the first report of rows done, once the writing has begun.
class CancelAtOnce : public WorkProgress {
  public:
    void Advance(std::uint64_t done) override {
        if (done > 0) {
            ++Heard;
            Cancel();
        }
        WorkProgress::Advance(done);
    }
    int Heard = 0;
};

TEST(ExportCancel, ACancelWhileTheFileIsWrittenStopsItAndKeepsTheEarlierFile) {
    const auto display = Display();
    const ExchangeTable table = DepthTable(20000);
    for (const ExchangeFormat format :
         {ExchangeFormat::Pdf, ExchangeFormat::Paradox, ExchangeFormat::Dbase}) {
        test::TempDir dir;
        const fs::path file = dir / ("out" + ExchangeExtension(format));
        std::ofstream(file) << "the earlier export";
        CancelAtOnce progress;
        EXPECT_THROW(WriteOnAThread(file, table, format, &progress), WorkCancelled) << file;
        EXPECT_EQ(progress.Heard, 1) << file << ": stopped at the first report";
        EXPECT_TRUE(Bytes(file) == "the earlier export") << file << " replaced";
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1) << file;
    }
}

// The descriptors of this process open on files that are deleted ("/proc/self/fd/5 -> /tmp/x (deleted)").
std::set<std::string> DeletedFilesOpen() {
    std::set<std::string> open;
    for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = fs::read_symlink(fd.path(), error).string();
        if (!error && target.find("(deleted)") != std::string::npos) open.insert(fd.path().filename().string() + " " + target);
    }
    return open;
}

// Every format onto a disk that refuses its writes: with room for 16 KB of a file (a larger one refused
// as too large, as a disk that takes no larger file does), onto a full disk (the file being written
// is the system's full device), and into a folder that does not exist. The export is reported in the
// program's words with what to do, the file exported before stays as it was with nothing beside it,
// and nothing the export opened stays open. With room, the same table takes more than 16 KB.
TEST(ExportFullDisk, EveryFormatSaysWhyTheDiskRefusedItAndLeavesNothingOpenOrBehind) {
    const auto display = Display();
    constexpr std::size_t kRoom = 16 * 1024;
    const ExchangeTable table = DepthTable(2000);
    enum class Refusal { TooLarge, Full, NoFolder };
    struct Case {
        const char* Name;
        Refusal How;
        std::string Reason;  // after "could not be written: "
    };
    const std::vector<Case> cases = {
        {"a disk that takes no larger file", Refusal::TooLarge,
         "the file is larger than the disk takes. Choose a folder on another disk."},
        {"a full disk", Refusal::Full, "the disk is full. Free some space on it, or choose another folder."},
        {"a missing folder", Refusal::NoFolder, ""},
    };
    for (const Case& c : cases) {
        for (int f = 0; f <= static_cast<int>(ExchangeFormat::Ldif); ++f) {
            const auto format = static_cast<ExchangeFormat>(f);
            if (format == ExchangeFormat::Clipboard || format == ExchangeFormat::Access) continue;
            test::TempDir dir;
            const fs::path folder = c.How == Refusal::NoFolder ? dir / "gone" : dir.Path();
            const fs::path file = folder / ("out" + ExchangeExtension(format));
            const std::string reason = c.How == Refusal::NoFolder
                                           ? "the folder \"" + folder.string() + "\" does not exist. Choose another folder."
                                           : c.Reason;
            if (c.How != Refusal::NoFolder) std::ofstream(file) << "the earlier export";
            // The file is written beside its name and renamed over it: written there, onto the full device.
            if (c.How == Refusal::Full) fs::create_symlink("/dev/full", file.string() + ".partial");
            const std::set<std::string> openBefore = DeletedFilesOpen();
            std::string message;
            {
                std::unique_ptr<test::FileSizeLimit> limit;
                if (c.How == Refusal::TooLarge) limit = std::make_unique<test::FileSizeLimit>(kRoom);
                try {
                    WriteOnAThread(file, table, format);
                } catch (const ExchangeFileError& error) {
                    message = error.what();
                }
            }
            EXPECT_EQ(message, "The file \"" + file.string() + "\" could not be written: " + reason)
                << c.Name << ", " << file;
            EXPECT_EQ(DeletedFilesOpen(), openBefore) << c.Name << ", " << file << ": a deleted file kept open";
            if (c.How == Refusal::NoFolder) {
                EXPECT_FALSE(fs::exists(folder)) << file;
                continue;
            }
            EXPECT_TRUE(Bytes(file) == "the earlier export") << c.Name << ", " << file << " replaced";
            EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1)
                << c.Name << ", " << file << ": nothing beside it";
            if (c.How == Refusal::TooLarge) {
                WriteOnAThread(file, table, format);
                EXPECT_GT(fs::file_size(file), kRoom) << file << " needs more than the room";
            }
        }
    }
}

// A field's width and decimals as shapelib reads them.
struct DbaseFieldInfo {
    int Width = 0;
    int Decimals = 0;
    bool operator==(const DbaseFieldInfo&) const = default;
};

TEST(ExportHeaders, TheDbaseFileCarriesTheDayOfWritingAndFieldsThatHoldTheDigitsWritten) {
    test::TempDir dir;
    const ExchangeTable table{
        {"Whole", "Fraction", "Tiny"},
        {{1, 0.5, 1e-20}, {20, 1.0 / 3.0, 0.5}, {300, 12.25, -1.0 / 3.0}, {-4, -2, 1e300}}};
    const fs::path file = dir / "out.dbf";
    const auto today = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return std::vector<int>{local.tm_year, local.tm_mon + 1, local.tm_mday};
    };
    const std::vector<int> before = today();
    WriteExchangeFile(file, table, ExchangeFormat::Dbase);
    const std::vector<int> after = today();
    const std::string bytes = Bytes(file);
    ASSERT_GT(bytes.size(), 4u);
    const std::vector<int> stamped{static_cast<unsigned char>(bytes[1]), static_cast<unsigned char>(bytes[2]),
                                   static_cast<unsigned char>(bytes[3])};
    EXPECT_TRUE(stamped == before || stamped == after)
        << stamped[0] + 1900 << "-" << stamped[1] << "-" << stamped[2];

    std::unique_ptr<std::remove_pointer_t<DBFHandle>, void (*)(DBFHandle)> dbf(DBFOpen(file.c_str(), "rb"),
                                                                               DBFClose);
    ASSERT_NE(dbf, nullptr);
    // Whole numbers need no decimals; fractions take the 15 decimals of a third, written into every
    // cell; a column that needs an exponent writes it in every cell, with the 13 decimals that its
    // longest number (a minus sign and a three-digit exponent) leaves room for in 20 characters.
    const std::vector<DbaseFieldInfo> fields = {{2 + 1, 0}, {2 + 1 + 15, 15}, {20, 13}};
    const std::vector<std::vector<std::string>> texts = {{"  1", " 0.500000000000000", " 1.0000000000000e-20"},
                                                         {" 20", " 0.333333333333333", " 5.0000000000000e-01"},
                                                         {"300", "12.250000000000000", "-3.3333333333333e-01"},
                                                         {" -4", "-2.000000000000000", "1.0000000000000e+300"}};
    for (int f = 0; f < DBFGetFieldCount(dbf.get()); ++f) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        DbaseFieldInfo info;
        DBFGetFieldInfo(dbf.get(), f, name, &info.Width, &info.Decimals);
        EXPECT_EQ(info, fields[static_cast<std::size_t>(f)])
            << name << ": width " << info.Width << ", decimals " << info.Decimals;
    }
    for (int r = 0; r < DBFGetRecordCount(dbf.get()); ++r) {
        for (int f = 0; f < DBFGetFieldCount(dbf.get()); ++f) {
            const auto row = static_cast<std::size_t>(r), column = static_cast<std::size_t>(f);
            const double value = table.Rows[row][column];
            // 14 significant digits in the column with an exponent, 15 in the others.
            EXPECT_NEAR(DBFReadDoubleAttribute(dbf.get(), r, f), value, (f == 2 ? 5e-14 : 5e-15) * std::abs(value))
                << "row " << r << " field " << f;
        }
    }
    // The cells as the file holds them, right-aligned in their fields.
    const std::size_t header = static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9])
                                                                          << 8;
    const std::size_t recordSize =
        static_cast<unsigned char>(bytes[10]) | static_cast<unsigned char>(bytes[11]) << 8;
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
        std::size_t at = header + r * recordSize + 1;  // after the deletion mark
        for (std::size_t f = 0; f < fields.size(); ++f) {
            const auto width = static_cast<std::size_t>(fields[f].Width);
            EXPECT_EQ(bytes.substr(at, width), texts[r][f]) << "row " << r << " field " << f;
            at += width;
        }
    }
}

TEST(ExportHeaders, EverySpssVariableIsMeasuredOnAScale) {
    test::TempDir dir;
    const fs::path file = dir / "out.sav";
    WriteExchangeFile(file, DepthTable(10), ExchangeFormat::Spss);
    std::vector<readstat_measure_t> measures;
    std::unique_ptr<readstat_parser_t, void (*)(readstat_parser_t*)> parser(readstat_parser_init(),
                                                                            readstat_parser_free);
    readstat_set_variable_handler(parser.get(),
                                  [](int, readstat_variable_t* variable, const char*, void* ctx) {
                                      static_cast<std::vector<readstat_measure_t>*>(ctx)->push_back(
                                          readstat_variable_get_measure(variable));
                                      return static_cast<int>(READSTAT_HANDLER_OK);
                                  });
    ASSERT_EQ(readstat_parse_sav(parser.get(), file.c_str(), &measures), READSTAT_OK);
    EXPECT_EQ(measures, std::vector<readstat_measure_t>(3, READSTAT_MEASURE_SCALE));
}

}  // namespace
}  // namespace quellix

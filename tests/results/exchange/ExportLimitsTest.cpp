#include "results/exchange/ExchangeExport.h"

#include "platform/NumberText.h"
#include "platform/WorkProgress.h"
#include "results/exchange/ImportRows.h"
#include "tests/support/ExchangeData.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ImmutableMark.h"
#include "tests/support/Sanitized.h"
#include "tests/support/TempDir.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <gtest/gtest.h>
#include <readstat.h>
#include <shapefil.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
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

// Marks the file immutable at the first report of rows written: after the checks made before the
// write, so that the rename over it is what the system refuses.
class MarkAtFirstReport : public WorkProgress {
  public:
    explicit MarkAtFirstReport(fs::path file) : File(std::move(file)) {}
    void Advance(std::uint64_t done) override {
        if (!Mark) Mark = std::make_unique<test::ImmutableMark>(File);
        WorkProgress::Advance(done);
    }
    fs::path File;
    std::unique_ptr<test::ImmutableMark> Mark;
};

// A file that cannot be replaced is told as the file, with what to do, and a folder that may not be
// written in as the folder, in every format; before anything is written, or (the file marked immutable
// while it is written) once the system refuses the rename. The file exported before stays as it was
// with nothing beside it. The marks hold for root too, as the tests run.
TEST(ExportRefusedFile, EveryFormatTellsTheFileOrTheFolderThatStandsInTheWay) {
    const auto display = Display();
    const std::string readOnlyFile = "the file is read-only. Make it writable, or choose another name.";
    const std::string immutableFile =
        "the file is marked immutable, so that nothing may replace it. Make it writable, or choose another name.";
    const std::string readOnlyFolder = "the folder is read-only. Choose another folder.";
    {
        test::TempDir probe;
        std::ofstream(probe / "f") << "x";
        if (!test::ImmutableMark(probe / "f").Made()) GTEST_SKIP() << "files cannot be marked immutable here";
    }
    enum class Obstacle { ReadOnlyFile, ImmutableFile, ReadOnlyFolder, ImmutableFolder, MarkedWhileWritten };
    struct Case {
        const char* Name;
        Obstacle How;
        const std::string& Reason;
    };
    const std::vector<Case> cases = {
        {"a read-only file", Obstacle::ReadOnlyFile, readOnlyFile},
        {"an immutable file", Obstacle::ImmutableFile, immutableFile},
        {"a read-only folder", Obstacle::ReadOnlyFolder, readOnlyFolder},
        {"an immutable folder", Obstacle::ImmutableFolder, readOnlyFolder},
        {"a file marked immutable while it is written", Obstacle::MarkedWhileWritten, immutableFile},
    };
    const ExchangeTable table = DepthTable(5000);
    // The formats that report rows while they write them.
    const std::set<ExchangeFormat> reporting = {ExchangeFormat::Csv, ExchangeFormat::Tsv, ExchangeFormat::Xlsx,
                                                ExchangeFormat::Dbase, ExchangeFormat::Paradox};
    for (const Case& c : cases) {
        for (int f = 0; f <= static_cast<int>(ExchangeFormat::Ldif); ++f) {
            const auto format = static_cast<ExchangeFormat>(f);
            if (format == ExchangeFormat::Clipboard || format == ExchangeFormat::Access) continue;
            if (c.How == Obstacle::MarkedWhileWritten && !reporting.count(format)) continue;
            test::TempDir dir;
            const fs::path file = dir / ("out" + ExchangeExtension(format));
            std::ofstream(file) << "the earlier export";
            std::unique_ptr<test::ImmutableMark> mark;
            MarkAtFirstReport marking(file);
            switch (c.How) {
                case Obstacle::ReadOnlyFile:
                    fs::permissions(file, fs::perms::owner_read);
                    break;
                case Obstacle::ImmutableFile:
                    mark = std::make_unique<test::ImmutableMark>(file);
                    break;
                case Obstacle::ReadOnlyFolder:
                    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
                    break;
                case Obstacle::ImmutableFolder:
                    mark = std::make_unique<test::ImmutableMark>(dir.Path());
                    break;
                case Obstacle::MarkedWhileWritten:
                    break;
            }
            std::string message;
            try {
                WriteOnAThread(file, table, format, c.How == Obstacle::MarkedWhileWritten ? &marking : nullptr);
            } catch (const ExchangeFileError& error) {
                message = error.what();
            }
            EXPECT_EQ(message, "The file \"" + file.string() + "\" could not be written: " + c.Reason)
                << c.Name << ", " << file;
            if (c.How == Obstacle::MarkedWhileWritten) EXPECT_TRUE(marking.Mark && marking.Mark->Made()) << file;
            mark.reset();
            marking.Mark.reset();
            fs::permissions(dir.Path(), fs::perms::owner_all);
            EXPECT_TRUE(Bytes(file) == "the earlier export") << c.Name << ", " << file << " replaced";
            EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1)
                << c.Name << ", " << file << ": nothing beside it";
        }
    }
}

// A dBase table read as the format defines it, following its header alone: the field descriptors
// (name, type, width, decimals) after the 32 bytes of the table's header, up to the 0x0D that ends
// them, then records of the declared length, each a deletion mark and its fields side by side. A
// numeric (N) cell is taken only as the type holds it: blanks on the left, then an optional minus,
// digits and, where the field declares decimals, the point and exactly that many digits; no exponent, no
// plus sign, nothing after. A float (F) cell is one digit, the point, the declared decimals and an
// exponent ("E", its sign and two or three digits), after blanks and an optional minus. A cell of
// blanks, or of the '*' that marks no value, holds nothing.
struct StrictDbase {
    struct Field {
        std::string Name;
        char Type = 0;
        std::size_t Width = 0, Decimals = 0;
    };
    std::vector<Field> Fields;
    std::vector<std::vector<std::optional<double>>> Records;
};

std::optional<double> StrictNumber(std::string_view cell, char type, std::size_t decimals) {
    if (cell.find_first_not_of(' ') == std::string_view::npos || cell.find_first_not_of('*') == std::string_view::npos)
        return std::nullopt;
    const auto refuse = [&](const char* why) -> double {
        throw std::runtime_error("the cell \"" + std::string(cell) + "\" " + why);
    };
    std::string_view text = cell.substr(cell.find_first_not_of(' '));
    std::size_t at = text.front() == '-' ? 1 : 0;
    const std::size_t digits = text.find_first_not_of("0123456789", at);
    if (digits == at) refuse("has no whole digits");
    if (type == 'F') {
        const std::string_view number = text.substr(at);
        const std::size_t e = number.find('E');
        const bool fraction =
            number.size() > 2 && number[1] == '.' && e == 2 + decimals &&
            number.substr(2, decimals).find_first_not_of("0123456789") == std::string_view::npos;
        const std::string_view exponent = e == std::string_view::npos ? "" : number.substr(e + 1);
        if (digits != at + 1 || !fraction || exponent.size() < 3 || exponent.size() > 4 ||
            (exponent[0] != '+' && exponent[0] != '-') ||
            exponent.substr(1).find_first_not_of("0123456789") != std::string_view::npos)
            refuse("is not a digit, the declared decimals and an exponent");
    } else if (decimals == 0) {
        if (digits != std::string_view::npos) refuse("holds more than digits in a field without decimals");
    } else {
        if (digits == std::string_view::npos || text[digits] != '.') refuse("lacks the point");
        const std::string_view fraction = text.substr(digits + 1);
        if (fraction.size() != decimals || fraction.find_first_not_of("0123456789") != std::string_view::npos)
            refuse("does not hold the declared decimals");
    }
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

StrictDbase ReadStrictDbase(const std::string& bytes) {
    const auto byte = [&](std::size_t at) { return static_cast<std::size_t>(static_cast<unsigned char>(bytes.at(at))); };
    StrictDbase table;
    const std::size_t records = byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24;
    const std::size_t header = byte(8) | byte(9) << 8, length = byte(10) | byte(11) << 8;
    std::size_t widths = 1;
    for (std::size_t at = 32; byte(at) != 0x0D; at += 32) {
        StrictDbase::Field field;
        field.Name = bytes.substr(at, 11).c_str();
        field.Type = bytes.at(at + 11);
        field.Width = byte(at + 16);
        field.Decimals = byte(at + 17);
        widths += field.Width;
        table.Fields.push_back(field);
    }
    if (widths != length) throw std::runtime_error("the fields do not fill the record");
    if (bytes.size() < header + records * length) throw std::runtime_error("the records are cut short");
    for (std::size_t r = 0; r < records; ++r) {
        std::size_t at = header + r * length + 1;
        auto& record = table.Records.emplace_back();
        for (const StrictDbase::Field& field : table.Fields) {
            if (field.Type != 'N' && field.Type != 'F')
                throw std::runtime_error("the field " + field.Name + " is neither numeric nor float");
            record.push_back(
                StrictNumber(std::string_view(bytes).substr(at, field.Width), field.Type, field.Decimals));
            at += field.Width;
        }
    }
    return table;
}

// The table of the file read by ReadStrictDbase, or nothing, the test then failed with the reason.
std::optional<StrictDbase> ReadStrictDbaseFile(const fs::path& file) {
    try {
        return ReadStrictDbase(Bytes(file));
    } catch (const std::runtime_error& error) {
        ADD_FAILURE() << "not a dBase table of numeric and float fields: " << error.what();
        return std::nullopt;
    }
}

// The number as 15 significant digits give it back.
double FifteenDigits(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.14e", value);
    return std::strtod(text, nullptr);
}

TEST(ExportHeaders, TheDbaseFileCarriesTheDayOfWritingAndFieldsThatHoldTheDigitsWritten) {
    test::TempDir dir;
    const ExchangeTable table{
        {"Whole", "Fraction", "Range", "Vast"},
        {{1, 0.5, 1e-20, 6.02214076e250},
         {20, 1.0 / 3.0, 0.5, 1e-300},
         {300, 12.25, -1.0 / 3.0, -0.5},
         {-4, -2, 9.73062593791004e+02, std::nan("")},
         {123456789012345678.0, -0.0, -123.456, 0.25}}};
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

    StrictDbase read;
    try {
        read = ReadStrictDbase(bytes);
    } catch (const std::runtime_error& error) {
        FAIL() << "not a dBase table of numeric fields: " << error.what();
    }
    // Whole numbers need no decimals (the 18-digit one rounded to 15 significant digits); a third takes
    // 15; 1e-20 takes 20, which the field then declares for every cell, beside the 4 characters of
    // "-123". The vast number takes 251 whole digits, and 1e-300 beside it 300 decimals, more than the
    // 255 characters the header can declare: that column is a float field of 15-digit exponent forms
    // ("6.02214076000000E+250", 21 characters).
    const std::vector<std::tuple<char, std::size_t, std::size_t>> fields = {
        {'N', 18, 0}, {'N', 2 + 1 + 15, 15}, {'N', 4 + 1 + 20, 20}, {'F', 21, 14}};
    ASSERT_EQ(read.Fields.size(), fields.size());
    for (std::size_t f = 0; f < fields.size(); ++f)
        EXPECT_EQ(std::make_tuple(read.Fields[f].Type, read.Fields[f].Width, read.Fields[f].Decimals),
                  fields[f])
            << read.Fields[f].Name;
    ASSERT_EQ(read.Records.size(), table.Rows.size());
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
        for (std::size_t f = 0; f < fields.size(); ++f) {
            const double value = table.Rows[r][f];
            const std::optional<double> got = read.Records[r][f];
            if (!std::isfinite(value)) {
                EXPECT_FALSE(got) << "row " << r << " field " << f << ": no value is no number";
                continue;
            }
            ASSERT_TRUE(got) << "row " << r << " field " << f;
            const double want = FifteenDigits(value);
            EXPECT_EQ(*got, want) << "row " << r << " field " << f << ": off by " << *got - want;
        }
    }
    // shapelib, which follows the header too, reads the same numbers.
    std::unique_ptr<std::remove_pointer_t<DBFHandle>, void (*)(DBFHandle)> dbf(DBFOpen(file.c_str(), "rb"),
                                                                               DBFClose);
    ASSERT_NE(dbf, nullptr);
    for (int r = 0; r < DBFGetRecordCount(dbf.get()); ++r)
        for (int f = 0; f < 4; ++f)
            EXPECT_EQ(DBFReadDoubleAttribute(dbf.get(), r, f), read.Records[r][f].value_or(0.0)) << r << ", " << f;
}

// A column whose numbers plain digits cannot hold to 15 significant digits in the widest field (one
// far below the column's largest, or one of more whole digits than the field holds) keeps every
// number in a float field, read back by shapelib and by the import; a column they fit stays numeric.
TEST(ExportHeaders, ADbaseColumnKeepsFifteenDigitsOfANumberFarBelowItsLargest) {
    test::TempDir dir;
    struct Case {
        const char* Name;
        std::vector<double> Values;
        char Type;
    };
    const std::vector<Case> cases = {
        {"far below its largest", {1e3, 1.234567890123456e-250}, 'F'},
        {"far below, negative, and zeros", {-1.234567890123456e-300, 5, 0.0, -0.0}, 'F'},
        {"the smallest double beside one", {1, 4.9406564584124654e-324}, 'F'},
        {"more whole digits than the widest field", {1e300, -2.5}, 'F'},
        {"a large number beside a third", {1.5e240, 1.0 / 3.0}, 'F'},
        {"the smallest that plain digits hold beside 1", {1, 1.234567890123456e-239}, 'N'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ExchangeTable table{{"Time", "Depth", "Concentration"}, {}};
        for (std::size_t i = 0; i < c.Values.size(); ++i)
            table.Rows.push_back({double(i + 1), 0.5, c.Values[i]});
        const fs::path file = dir / "far.dbf";
        WriteExchangeFile(file, table, ExchangeFormat::Dbase);
        const std::optional<StrictDbase> strict = ReadStrictDbaseFile(file);
        ASSERT_TRUE(strict);
        const StrictDbase& read = *strict;
        ASSERT_EQ(read.Fields.size(), 3u);
        EXPECT_EQ(read.Fields[0].Type, 'N');
        EXPECT_EQ(read.Fields[2].Type, c.Type);
        std::unique_ptr<std::remove_pointer_t<DBFHandle>, void (*)(DBFHandle)> dbf(
            DBFOpen(file.c_str(), "rb"), DBFClose);
        ASSERT_NE(dbf, nullptr);
        ASSERT_EQ(DBFGetRecordCount(dbf.get()), int(c.Values.size()));
        const ExchangeRows imported = ReadDepthImport(file, ExchangeFormat::Dbase);
        ASSERT_EQ(imported.Size(), c.Values.size());
        for (std::size_t i = 0; i < c.Values.size(); ++i) {
            const double want = FifteenDigits(c.Values[i]);
            EXPECT_EQ(read.Records[i][2], want) << c.Values[i];
            EXPECT_EQ(DBFReadDoubleAttribute(dbf.get(), int(i), 2), want) << c.Values[i] << " by shapelib";
            EXPECT_EQ(imported.Values[i * 3 + 2], want) << c.Values[i] << " by the import";
            EXPECT_EQ(imported.Values[i * 3], double(i + 1));
        }
    }
}

// A whole depth export read back by the strict reader, every number to 15 significant digits.
TEST(ExportHeaders, ADepthExportReadsBackRightByTheFieldsItDeclares) {
    test::TempDir dir;
    const ExchangeTable table = DepthTable(5000);
    const fs::path file = dir / "depth.dbf";
    WriteExchangeFile(file, table, ExchangeFormat::Dbase);
    const std::optional<StrictDbase> strict = ReadStrictDbaseFile(file);
    ASSERT_TRUE(strict);
    const StrictDbase& read = *strict;
    ASSERT_EQ(read.Records.size(), table.Rows.size());
    std::size_t wrong = 0;
    for (std::size_t r = 0; r < table.Rows.size(); ++r)
        for (std::size_t f = 0; f < 3; ++f)
            if (read.Records[r][f] != FifteenDigits(table.Rows[r][f]) && ++wrong < 5)
                ADD_FAILURE() << "row " << r << " field " << f << ": " << read.Records[r][f].value_or(-1) << " for "
                              << table.Rows[r][f];
    EXPECT_EQ(wrong, 0u);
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

// What an import or a template load opens: only a regular file within its size limit. A folder, a
// named pipe or a device is refused at once in every format (nothing waits on a pipe that no one
// writes, nothing reads /dev/zero without end), a text line has a length limit, a Cancel is heard in a
// file of one line, and a template of many sections loads.

#include "platform/WorkProgress.h"
#include "results/exchange/ExchangeExport.h"
#include "results/exchange/ImportRows.h"
#include "results/exchange/ExchangeTemplate.h"
#include "app/decoder/ForeignFileReaders.h"
#include "results/exchange/OutputExchange.h"
#include "results/exchange/WorkbookReader.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quellix {
namespace {

namespace fs = std::filesystem;

// Fails the test instead of letting it hang: when the work has not ended long after any sound reader
// would have answered, the pipe it may wait on is opened for writing (so that a blocked open returns)
// and, should it still not end, the test program stops with the case's name.
class Watchdog {
  public:
    Watchdog(std::string what, fs::path fifo) : What(std::move(what)), Fifo(std::move(fifo)) {
        Thread = std::thread([this] {
            std::unique_lock lock(Mutex);
            if (Ended.wait_for(lock, std::chrono::seconds(60), [this] { return Done; })) return;
            ADD_FAILURE() << What << ": the reader did not return";
            if (!Fifo.empty()) {
                const int fd = ::open(Fifo.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
            }
            if (Ended.wait_for(lock, std::chrono::seconds(30), [this] { return Done; })) return;
            std::fprintf(stderr, "%s: the reader hangs; the test stops here.\n", What.c_str());
            std::_Exit(1);
        });
    }
    ~Watchdog() {
        {
            const std::lock_guard lock(Mutex);
            Done = true;
        }
        Ended.notify_all();
        Thread.join();
    }

  private:
    std::string What;
    fs::path Fifo;
    std::mutex Mutex;
    std::condition_variable Ended;
    bool Done = false;
    std::thread Thread;
};

const std::vector<ExchangeFormat> kImportFormats = {
    ExchangeFormat::Paradox, ExchangeFormat::Dbase,   ExchangeFormat::Csv, ExchangeFormat::Tsv,
    ExchangeFormat::Html,    ExchangeFormat::Xls,     ExchangeFormat::Xlsx, ExchangeFormat::Wks,
    ExchangeFormat::Quattro, ExchangeFormat::Xml,     ExchangeFormat::Access,
};

TEST(ImportBounds, AFolderAPipeOrADeviceIsRefusedAtOnceInEveryFormatAndAsATemplate) {
    const test::TempDir dir;
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    struct Target {
        fs::path Path;
        std::string Reason;
    };
    const std::vector<Target> targets = {
        {"/dev/zero", "it is a device, not a file."},
        {fifo, "it is a named pipe, not a file."},
        {dir / "folder", "it is a folder, not a file."},
    };
    struct Reader {
        std::string Name;
        std::function<void(const fs::path&)> Read;
        std::string Prefix;  // the message before the reason
    };
    std::vector<Reader> readers;
    for (const ExchangeFormat format : kImportFormats) {
        const std::string key = ExchangeFormatKey(format);
        readers.push_back({key + " by depth", [format](const fs::path& f) { ReadDepthImport(f, format); }, "The file"});
        readers.push_back({key + " by time", [format](const fs::path& f) { ReadTimeImport(f, format, 2); }, "The file"});
        readers.push_back({key + " columns", [format](const fs::path& f) { ReadImportColumns(f, format); }, "The file"});
    }
    readers.push_back({"Access tables", [](const fs::path& f) { ImportTableNames(f, ExchangeFormat::Access); }, "The file"});
    readers.push_back({"import template", [](const fs::path& f) { LoadExchangeTemplate(f, false); }, "The template"});
    readers.push_back({"export template", [](const fs::path& f) { LoadExchangeTemplate(f, true); }, "The template"});
    for (const Target& target : targets) {
        for (const Reader& reader : readers) {
            const std::string what = reader.Name + " of " + target.Path.string();
            const Watchdog watchdog(what, target.Path == fifo ? fifo : fs::path());
            try {
                reader.Read(target.Path);
                ADD_FAILURE() << what << ": accepted";
            } catch (const ExchangeFileError& error) {
                const std::string verb = reader.Prefix == "The template" ? " could not be read: " : " cannot be read: ";
                EXPECT_EQ(std::string(error.what()), reader.Prefix + " \"" + target.Path.string() + "\"" + verb + target.Reason)
                    << what;
            }
        }
    }
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

TEST(ImportBounds, ALineBeyondTheLimitIsRefusedAndACancelIsHeardInAFileOfOneLine) {
    const test::TempDir dir;
    // A file of one line, as /dev/zero would give one: refused once the line passes the limit, in both
    // text formats, with CR, LF or no line end at all.
    const std::string huge(kMaxImportLineBytes + 10, '0');
    struct Case {
        const char* Name;
        std::string Text;
        std::size_t Line;
    };
    const std::vector<Case> cases = {
        {"a first line of zeros", huge, 1},
        {"a long line after the names, CR ends", "Time,Depth,Concentration\r1,0,5\r" + huge + "\r", 3},
        {"a long line of cells", "Time,Depth,Concentration\n1,0," + huge + "\n", 2},
    };
    for (const ExchangeFormat format : {ExchangeFormat::Csv, ExchangeFormat::Tsv}) {
        for (const Case& c : cases) {
            std::string text = c.Text;
            if (format == ExchangeFormat::Tsv) std::replace(text.begin(), text.end(), ',', '\t');
            WriteText(dir / "long.txt", text);
            try {
                ReadDepthImport(dir / "long.txt", format);
                ADD_FAILURE() << c.Name << ": accepted";
            } catch (const ExchangeFileError& error) {
                EXPECT_EQ(std::string(error.what()), "Line " + std::to_string(c.Line) +
                                                         " of the file is longer than 1 MB, more than a line of "
                                                         "this import holds.")
                    << c.Name;
            }
        }
    }
    // A line just within the limit is read.
    WriteText(dir / "wide.csv", "Time,Depth,Concentration,Note\n1,0,5," + std::string(kMaxImportLineBytes - 10, 'x') + "\n");
    EXPECT_EQ(ReadDepthImport(dir / "wide.csv", ExchangeFormat::Csv).Size(), 1u);

    // A Cancel before the first row report is heard in the readers of the program's own process.
    WriteText(dir / "one.csv", "Time,Depth,Concentration\n1,0,5\n");
    WorkProgress cancelled;
    cancelled.Cancel();
    EXPECT_THROW(ReadDepthImport(dir / "one.csv", ExchangeFormat::Csv, &cancelled), WorkCancelled);
    const ExchangeTable table{{"Time", "Depth", "Concentration"}, {{1, 0, 5}}};
    WriteExchangeFile(dir / "one.xlsx", table, ExchangeFormat::Xlsx);
    EXPECT_THROW(ReadDepthImport(dir / "one.xlsx", ExchangeFormat::Xlsx, &cancelled), WorkCancelled);
    EXPECT_THROW(ReadImportColumns(dir / "one.xlsx", ExchangeFormat::Xlsx, &cancelled), WorkCancelled);
}

// A text file holds no more rows than the decoded formats, however short its lines: the largest text
// file of short rows is refused by its rows, and a file of the most rows is read.
TEST(ImportBounds, ATextFileOfMoreRowsThanAWorksheetHoldsIsRefusedByItsRows) {
    const test::TempDir dir;
    const std::string names = "Time,Depth,Concentration";
    // Lines of the names and then of the row, count in all, with that line end; to size bytes, when given.
    const auto write = [&](const fs::path& file, std::size_t count, const std::string& end, std::uintmax_t size = 0) {
        std::string rows;
        rows.reserve(std::size_t(1) << 20);
        std::ofstream out(file, std::ios::binary);
        out << names << end;
        std::uintmax_t written = names.size() + end.size();
        const std::string row = "0,0,1" + end;
        for (std::size_t line = 2; size ? written + row.size() <= size : line <= count; ++line) {
            rows += row;
            written += row.size();
            if (rows.size() >= (std::size_t(1) << 20)) {
                out << rows;
                rows.clear();
            }
        }
        out << rows << std::string(std::size_t(size ? size - written : 0), '\n');
    };
    const std::string refusal = "\" cannot be read: it has more than 1048576 rows, the most an import reads.";
    struct Case {
        const char* Name;
        ExchangeFormat Format;
        std::size_t Lines;  // 0: a file of kMaxTextImportBytes
        std::string End;
        bool Read;
    };
    const Case cases[] = {
        {"128MB.csv", ExchangeFormat::Csv, 0, "\n", false},
        {"one-too-many.txt", ExchangeFormat::Tsv, kMaxSheetRowNumber + 1, "\r", false},
        {"most.csv", ExchangeFormat::Csv, kMaxSheetRowNumber, "\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path file = dir / c.Name;
        write(file, c.Lines, c.End, c.Lines == 0 ? kMaxTextImportBytes : 0);
        if (c.Lines == 0) {
            ASSERT_EQ(fs::file_size(file), kMaxTextImportBytes);
        }
        if (c.Format == ExchangeFormat::Tsv) {
            std::ifstream in(file, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::replace(text.begin(), text.end(), ',', '\t');
            std::ofstream(file, std::ios::binary) << text;
        }
        try {
            const ExchangeRows rows = ReadDepthImport(file, c.Format);
            EXPECT_TRUE(c.Read) << "read " << rows.Size() << " rows";
            EXPECT_EQ(rows.Size(), kMaxSheetRowNumber - 1);
        } catch (const ExchangeFileError& error) {
            EXPECT_FALSE(c.Read) << error.what();
            EXPECT_EQ(std::string(error.what()), "The file \"" + file.string() + refusal);
        }
        fs::remove(file);
    }

    // Rows of many depths are bounded by the numbers kept: the most numbers are read, one row more is
    // refused.
    const int depths = kMaxExchangeDepths;
    const std::size_t times = kMaxImportNumbers / (depths + 1);
    for (const std::size_t rows : {times, times + 1}) {
        SCOPED_TRACE(rows);
        std::ofstream out(dir / "wide.csv", std::ios::binary);
        out << "Times";
        for (int k = 1; k <= depths; ++k) out << ",Concentration_at_Depth_" << k;
        out << "\n-1";
        for (int k = 1; k <= depths; ++k) out << ',' << k;
        std::string zeros;
        for (int k = 1; k <= depths; ++k) zeros += ",0";
        for (std::size_t t = 1; t < rows; ++t) out << '\n' << t << zeros;
        out.close();
        try {
            EXPECT_EQ(ReadTimeImport(dir / "wide.csv", ExchangeFormat::Csv, depths).Size(), rows);
            EXPECT_EQ(rows, times);
        } catch (const ExchangeFileError& error) {
            EXPECT_EQ(rows, times + 1) << error.what();
            EXPECT_EQ(std::string(error.what()), "Line " + std::to_string(rows + 1) +
                                                     " of the file takes the import past 8388608 numbers, the "
                                                     "most an import keeps.");
        }
    }
}

TEST(ImportBounds, ATemplateOfManySectionsLoadsAndOneBeyondTheLimitIsRefused) {
    const test::TempDir dir;
    // 200,000 sections of one value each (about 2.7 MB), the template's own section last.
    std::string text;
    for (int s = 0; s < 200000; ++s) text += "[S" + std::to_string(s) + "]\nv=1\n";
    text += "[Import Template]\nFormat=Csv\nLayout=Depth vs Concentration\nSource Time=X\nSource Time by=Name\n";
    ASSERT_GT(text.size(), std::size_t(2'600'000));
    WriteText(dir / "many.SMI", text);
    const ExchangeTemplate loaded = LoadExchangeTemplate(dir / "many.SMI", false);
    EXPECT_EQ(loaded.Format, ExchangeFormat::Csv);
    EXPECT_EQ(loaded.Sources, (ColumnMatch{{"Time", false, "X", 0}}));

    WriteText(dir / "big.SMI", "[Import Template]\nFormat=Csv\n");
    fs::resize_file(dir / "big.SMI", kMaxTemplateBytes + 1);
    try {
        LoadExchangeTemplate(dir / "big.SMI", false);
        ADD_FAILURE() << "accepted";
    } catch (const ExchangeFileError& error) {
        EXPECT_EQ(std::string(error.what()), "The template \"" + (dir / "big.SMI").string() +
                                                 "\" could not be read: it is larger than 4 MB, the most that is read.");
    }
}

}  // namespace
}  // namespace quellix

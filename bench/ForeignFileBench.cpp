// Files from outside: the cost of the decoder program for one ordinary import (an older workbook)
// and one symbol picture (each metafile kind, filled and stroked, at the symbol's size and at 200
// pixels), which should stay under 0.1 s; and the workbook
// bombs (20 million empty shared strings, a string of 200 million and one of a billion characters,
// a row of 10 million cells), which should be refused in under 2 s and 300 MB. A bomb is read in a
// child process, so that its peak memory (getrusage's maximum resident set) is its own.

#include "app/PictureFile.h"
#include "app/decoder/DecoderSandbox.h"
#include "results/exchange/ImportRows.h"
#include "tests/app/MetafileFixtures.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace quellix {
namespace {

namespace fs = std::filesystem;

// Processor seconds (user and system) of the finished children so far: the decoders' cost, which
// other builds on a shared machine do not stretch as they stretch the wall-clock time.
double ChildrenSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

double Seconds(const rusage& usage) {
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

void BM_ImportOlderWorkbookThroughTheDecoder(benchmark::State& state) {
    const fs::path file = test::SourceDir() / "tests/results/exchange/workbooks/depth.xls";
    const double before = ChildrenSeconds();
    for (auto _ : state) {
        if (ReadDepthImport(file, ExchangeFormat::Xls).Size() != 6) state.SkipWithError("not the six rows");
    }
    state.counters["decoder CPU ms"] = 1000 * (ChildrenSeconds() - before) / double(state.iterations());
}
BENCHMARK(BM_ImportOlderWorkbookThroughTheDecoder)->Unit(benchmark::kMillisecond)->UseRealTime();

// range(0): a filled half of each kind, a stroked outline of each kind; range(1): the side in pixels.
void BM_PictureThroughTheDecoder(benchmark::State& state) {
    test::TempDir dir;
    struct Picture {
        const char* Name;
        std::string Bytes;
    };
    const Picture pictures[] = {{"half.emf", test::HalfBlackEmf()},
                                {"half.wmf", test::HalfBlackWmf()},
                                {"square.emf", test::OutlinedSquareEmf()},
                                {"standard.wmf", test::OutlinedWmf(false)}};
    const Picture& picture = pictures[state.range(0)];
    const int side = int(state.range(1));
    const fs::path file = dir / picture.Name;
    std::ofstream(file, std::ios::binary) << picture.Bytes;
    state.SetLabel(picture.Name);
    const double before = ChildrenSeconds();
    for (auto _ : state) {
        if (ReadPictureFile(file, QSize(side, side)).isNull()) state.SkipWithError("no picture");
    }
    state.counters["decoder CPU ms"] = 1000 * (ChildrenSeconds() - before) / double(state.iterations());
}
BENCHMARK(BM_PictureThroughTheDecoder)
    ->ArgsProduct({{0, 1, 2, 3}, {40, 200}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What the decoder's wall costs an import: putting it up (once per decoder run), and each system
// call behind it against the same call without it (an import makes a few hundred: reads of its file
// and writes of 64 KB of answer each). Measured in a child process, since the wall cannot be taken
// down again: the child reports its processor seconds through a pipe.
double InChild(const std::function<double()>& measure) {
    int ends[2];
    if (pipe(ends) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const double seconds = measure();
        (void)!write(ends[1], &seconds, sizeof seconds);
        std::_Exit(0);
    }
    close(ends[1]);
    double seconds = -1;
    if (read(ends[0], &seconds, sizeof seconds) != sizeof seconds) seconds = -1;
    close(ends[0]);
    waitpid(child, nullptr, 0);
    return seconds;
}

// The processor time of the calling thread, which a loaded machine does not stretch.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

// As a table's decoder puts it up: the filter and, where the kernel has them, the file rules.
void BM_PuttingUpTheDecodersWall(benchmark::State& state) {
    test::TempDir dir;
    const fs::path file = dir / "input";
    std::ofstream(file) << "x";
    double cpu = 0;
    for (auto _ : state) {
        const double seconds = InChild([&] {
            const double start = ThreadSeconds();
            if (!EnterDecoderSandbox(SandboxOpens::ReadOnly, file).empty()) return -1.0;
            return ThreadSeconds() - start;
        });
        if (seconds < 0) state.SkipWithError("the wall could not be put up");
        state.SetIterationTime(seconds);
        cpu += seconds;
    }
    state.counters["CPU us"] = 1e6 * cpu / double(state.iterations());
}
BENCHMARK(BM_PuttingUpTheDecodersWall)->Unit(benchmark::kMicrosecond)->UseManualTime();

// Writes of 64 KB to /dev/null and reads of 64 KB of a file, as a decoder makes them; range(0) is 1
// behind the wall.
void BM_SystemCallsBehindTheWall(benchmark::State& state) {
    const bool walled = state.range(0) == 1;
    state.SetLabel(walled ? "behind the wall" : "without the wall");
    test::TempDir dir;
    const fs::path file = dir / "input";
    std::ofstream(file, std::ios::binary) << std::string(1 << 16, 'x');
    constexpr int kCalls = 20000;
    for (auto _ : state) {
        const double seconds = InChild([&] {
            const int null = open("/dev/null", O_WRONLY);
            const int input = open(file.c_str(), O_RDONLY);
            std::string block(1 << 16, 'y');
            if (walled && !EnterDecoderSandbox(SandboxOpens::None).empty()) return -1.0;
            const double start = ThreadSeconds();
            for (int i = 0; i < kCalls / 2; ++i) {
                if (write(null, block.data(), block.size()) < 0) return -1.0;
                if (pread(input, block.data(), block.size(), 0) < 0) return -1.0;
            }
            return ThreadSeconds() - start;
        });
        if (seconds < 0) state.SkipWithError("the calls failed");
        state.SetIterationTime(seconds);
        state.counters["ns per call"] = 1e9 * seconds / kCalls;
    }
}
BENCHMARK(BM_SystemCallsBehindTheWall)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// A workbook whose shared strings part and first sheet are written piece by piece, each part a head,
// a piece repeated, and a tail.
struct Part {
    std::string Name;
    std::string Head;
    std::string Piece;
    long long Times = 0;
    std::string Tail;
};

void WriteBomb(const fs::path& file, const std::vector<Part>& parts) {
    zipFile zip = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
    for (const Part& part : parts) {
        zipOpenNewFileInZip64(zip, part.Name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_BEST_SPEED, 1);
        zipWriteInFileInZip(zip, part.Head.data(), unsigned(part.Head.size()));
        // Pieces gathered into blocks of about a megabyte.
        const long long perBlock = std::max<long long>(1, (1 << 20) / std::max<std::size_t>(1, part.Piece.size()));
        std::string block;
        for (long long k = 0; k < perBlock; ++k) block += part.Piece;
        for (long long done = 0; done < part.Times; done += perBlock) {
            const long long n = std::min(perBlock, part.Times - done);
            zipWriteInFileInZip(zip, block.data(), unsigned(n * static_cast<long long>(part.Piece.size())));
        }
        zipWriteInFileInZip(zip, part.Tail.data(), unsigned(part.Tail.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

std::vector<Part> BombParts(const Part& strings, const Part& sheet) {
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    return {
        {"xl/workbook.xml",
         "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rels +
             "\"><sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>",
         "", 0, ""},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + rels + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"" + rels + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>",
         "", 0, ""},
        strings,
        sheet,
    };
}

const std::string kHeaderRow =
    "<row r=\"1\"><c t=\"inlineStr\"><is><t>Time</t></is></c><c t=\"inlineStr\"><is><t>Depth</t></is></c>"
    "<c t=\"inlineStr\"><is><t>Concentration</t></is></c></row>";

Part Strings(const std::string& piece, long long times, const std::string& head = "<si><t>",
             const std::string& tail = "</t></si>") {
    return {"xl/sharedStrings.xml", "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + head,
            piece, times, tail + "</sst>"};
}

Part Sheet(const std::string& head, const std::string& piece, long long times, const std::string& tail) {
    return {"xl/worksheets/sheet1.xml",
            "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + head, piece,
            times, tail + "</sheetData></worksheet>"};
}

void BM_WorkbookBomb(benchmark::State& state) {
    test::TempDir dir;
    const fs::path file = dir / "bomb.xlsx";
    const std::string data = "<row r=\"2\"><c><v>1</v></c><c><v>0</v></c><c><v>5</v></c></row>";
    switch (state.range(0)) {
        case 0:
            state.SetLabel("20 million empty shared strings");
            WriteBomb(file, BombParts(Strings("<si/>", 20000000, "", ""), Sheet(kHeaderRow, "", 0, data)));
            break;
        case 1:
            state.SetLabel("a shared string of 200 million characters");
            WriteBomb(file, BombParts(Strings("z", 200000000), Sheet(kHeaderRow, "", 0, data)));
            break;
        case 2:
            state.SetLabel("a shared string of a billion characters");
            WriteBomb(file, BombParts(Strings("z", 1000000000), Sheet(kHeaderRow, "", 0, data)));
            break;
        default:
            state.SetLabel("a row of 10 million cells");
            WriteBomb(file, BombParts(Strings("", 0, "", ""),
                                      Sheet(kHeaderRow + "<row r=\"2\">", "<c><v>1</v></c>", 10000000, "</row>")));
            break;
    }
    state.counters["file KB"] = double(fs::file_size(file)) / 1024.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            try {
                ReadDepthImport(file, ExchangeFormat::Xlsx);
            } catch (const ExchangeFileError&) {
                std::_Exit(0);
            }
            std::_Exit(1);
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the bomb was not refused");
        state.counters["peak MB"] = double(usage.ru_maxrss) / 1024.0;
        state.counters["CPU s"] = Seconds(usage);
    }
}
BENCHMARK(BM_WorkbookBomb)->DenseRange(0, 3)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace
}  // namespace quellix

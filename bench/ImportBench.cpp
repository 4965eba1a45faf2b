// Importing a comparison data set from a large file: a depth-layout CSV of 5 million rows (about
// 69 MB), read, copied into the project's exchange table and read back as the set, as the model
// window's import does; the same from a workbook of a million rows (the most a sheet holds); and a
// file whose data line holds 30 million separators after its three numbers (refused at the line limit:
// the time is how soon). Each import runs in a child
// process, so that its peak memory (getrusage's maximum resident set of that child) is its own; the time
// reported is the child's wall-clock time, and its processor time (user and system) is counted beside it, as
// other builds on a shared machine stretch the first. The same import with a progress (as the model
// window runs it off its thread, a report every few thousand rows) shows what the reports cost, and a
// Cancel one second into it how soon the import has undone its work and ended.

#include "platform/Database.h"
#include "platform/WorkProgress.h"
#include "results/exchange/ExchangeExport.h"
#include "results/exchange/ImportRows.h"
#include "results/exchange/OutputExchange.h"
#include "tests/support/ExchangeData.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace quellix {
namespace {

namespace fs = std::filesystem;

void WriteWideFile(const fs::path& file, long separators) {
    std::ofstream out(file, std::ios::binary);
    out << "Time,Depth,Concentration\r\n1,0,5";
    out << std::string(static_cast<std::size_t>(separators), ',') << "\r\n";
}

// The import of the model window, by depth: the file read, its rows put into ExportOutput and the set
// read back from there.
std::size_t ImportByDepth(Database& db, const fs::path& file, WorkProgress* progress = nullptr) {
    const ExchangeFormat format = file.extension() == ".xlsx" ? ExchangeFormat::Xlsx : ExchangeFormat::Csv;
    AppendDepthExchange(db, ReadDepthImport(file, format, progress), progress);
    const SOutput set = ReadDepthExchangeSet(db, "Measured", progress);
    std::size_t points = 0;
    for (const SOutputTime& time : set.Times) points += time.Depths.size();
    return points;
}

// Runs the import in a child process; the seconds it took and its peak resident memory in MB.
void MeasureInChild(benchmark::State& state, const fs::path& project, const fs::path& file,
                    std::size_t points, bool withProgress = false) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            Database db(project);
            WorkProgress progress;
            // No points expected: the file is to be refused.
            try {
                std::_Exit(ImportByDepth(db, file, withProgress ? &progress : nullptr) == points ? 0 : 1);
            } catch (const ExchangeFileError&) {
                std::_Exit(points == 0 ? 0 : 1);
            }
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("the import did not give every point");
        state.SetIterationTime(seconds);
        state.counters["peak MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
        state.counters["CPU s"] = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                                  1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    }
}

void BM_ImportDepthLayoutCsv(benchmark::State& state) {
    const long rows = state.range(0);
    test::TempDir dir;
    const fs::path project = test::CopyBuiltDatabase("blankQuellix.mdb", dir.Path());
    const fs::path file = dir / "measured.csv";
    test::WriteDepthFile(file, rows, 2);
    state.counters["file MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
    MeasureInChild(state, project, file, static_cast<std::size_t>(rows));
}
BENCHMARK(BM_ImportDepthLayoutCsv)
    ->Arg(500000)
    ->Arg(5000000)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

void BM_ImportDepthLayoutCsvWithProgress(benchmark::State& state) {
    const long rows = state.range(0);
    test::TempDir dir;
    const fs::path project = test::CopyBuiltDatabase("blankQuellix.mdb", dir.Path());
    const fs::path file = dir / "measured.csv";
    test::WriteDepthFile(file, rows, 2);
    MeasureInChild(state, project, file, static_cast<std::size_t>(rows), true);
}
BENCHMARK(BM_ImportDepthLayoutCsvWithProgress)
    ->Arg(5000000)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

// The import of 5 million rows on a thread, cancelled after a second: the time from the Cancel to the
// thread's end (its transaction rolled back), and the rows of ExportOutput after it (0: as before).
void BM_ImportDepthLayoutCsvCancelled(benchmark::State& state) {
    test::TempDir dir;
    const fs::path project = test::CopyBuiltDatabase("blankQuellix.mdb", dir.Path());
    const fs::path file = dir / "measured.csv";
    test::WriteDepthFile(file, 5000000, 2);
    for (auto _ : state) {
        Database db(project);
        WorkProgress progress;
        bool cancelled = false;
        std::thread worker([&] {
            try {
                ImportByDepth(db, file, &progress);
            } catch (const WorkCancelled&) {
                cancelled = true;
            }
        });
        std::this_thread::sleep_for(std::chrono::seconds(state.range(0)));
        const auto asked = std::chrono::steady_clock::now();
        progress.Cancel();
        worker.join();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
        if (!cancelled) state.SkipWithError("the import ended before the Cancel");
        state.counters["rows left"] = static_cast<double>(ReadExchange(db, kDepthExchangeTable).Rows.size());
    }
}
BENCHMARK(BM_ImportDepthLayoutCsvCancelled)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

void BM_ImportDepthLayoutXlsx(benchmark::State& state) {
    const long rows = state.range(0);
    test::TempDir dir;
    const fs::path project = test::CopyBuiltDatabase("blankQuellix.mdb", dir.Path());
    const fs::path file = dir / "measured.xlsx";
    {
        ExchangeTable table{{"Time", "Depth", "Concentration"}, {}};
        for (long r = 0; r < rows; ++r)
            table.Rows.push_back(
                {static_cast<double>(r / 1000 + 1), static_cast<double>(r % 1000), 1.0 / (1 + r % 97)});
        WriteExchangeFile(file, table, ExchangeFormat::Xlsx);
    }
    state.counters["file MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
    MeasureInChild(state, project, file, static_cast<std::size_t>(rows));
}
BENCHMARK(BM_ImportDepthLayoutXlsx)
    ->Arg(1000000)
    ->Arg(100000)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

void BM_ImportLineOfManySeparators(benchmark::State& state) {
    test::TempDir dir;
    const fs::path project = test::CopyBuiltDatabase("blankQuellix.mdb", dir.Path());
    const fs::path file = dir / "wide.csv";
    WriteWideFile(file, state.range(0));
    MeasureInChild(state, project, file, 0);
}
BENCHMARK(BM_ImportLineOfManySeparators)
    ->Arg(30000000)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
}  // namespace quellix

// Exporting 100,000 rows (a run's depth layout: time, depth, concentration) as PDF and as a Paradox
// table, which should take under 10 s and 200 MB (PDF) and under 2 s (Paradox). Each export runs in a
// child process, so that its peak memory (getrusage's maximum resident set of that child) is its own;
// the table is made in the child and counts in its memory. The time reported is the child's wall-clock
// time for the export alone, and its processor time (user and system) is counted beside it, as other
// builds on a shared machine stretch the first. The PDF export cancelled one second into it shows how
// soon the Cancel is heard (the time from the Cancel to the export's end).

#include "platform/WorkProgress.h"
#include "results/exchange/ExchangeExport.h"
#include "tests/support/ExchangeData.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace quellix {
namespace {

namespace fs = std::filesystem;
using test::DepthTable;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The child's side: the table made, then written on a thread as the program's window writes it (after
// `cancelAfter` seconds cancelled, when positive). The pipe hears the seconds of the export and, when
// cancelled, of the time from the Cancel to its end. Exit status 0 when it ended as it should.
[[noreturn]] void ExportInChild(int pipe, const fs::path& file, ExchangeFormat format, std::size_t rows,
                                double cancelAfter) {
    static int argc = 1;
    static char name[] = "quellix_bench";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication display(argc, argv);
    const ExchangeTable table = DepthTable(rows);
    WorkProgress progress;
    bool cancelled = false, failed = false;
    const auto start = std::chrono::steady_clock::now();
    std::thread worker([&] {
        try {
            WriteExchangeFile(file, table, format, {}, &progress);
        } catch (const WorkCancelled&) {
            cancelled = true;
        } catch (...) {
            failed = true;
        }
    });
    std::chrono::steady_clock::time_point cancelAt{};
    if (cancelAfter > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(cancelAfter));
        cancelAt = std::chrono::steady_clock::now();
        progress.Cancel();
    }
    worker.join();
    const double times[2] = {Seconds(start), cancelAfter > 0 ? Seconds(cancelAt) : 0.0};
    const bool fine = !failed && cancelled == (cancelAfter > 0) && (cancelled || fs::exists(file));
    std::_Exit(write(pipe, times, sizeof times) == sizeof times && fine ? 0 : 1);
}

void MeasureExport(benchmark::State& state, ExchangeFormat format, double cancelAfter = 0) {
    const auto rows = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        test::TempDir dir;
        const fs::path file = dir / ("results" + ExchangeExtension(format));
        int ends[2];
        if (pipe(ends) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(ends[0]);
            ExportInChild(ends[1], file, format, rows, cancelAfter);
        }
        close(ends[1]);
        double times[2] = {0, 0};
        const bool heard = read(ends[0], times, sizeof times) == sizeof times;
        close(ends[0]);
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        if (!heard || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("the export did not end as it should");
        state.SetIterationTime(times[0]);
        state.counters["peak MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
        state.counters["CPU s"] = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                                  1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
        if (cancelAfter > 0) state.counters["Cancel to end s"] = times[1];
        if (cancelAfter <= 0 && fs::exists(file))
            state.counters["file MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
    }
}

void BM_ExportPdf(benchmark::State& state) {
    MeasureExport(state, ExchangeFormat::Pdf);
}
BENCHMARK(BM_ExportPdf)->Arg(100000)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

void BM_ExportPdfCancelledAfterOneSecond(benchmark::State& state) {
    MeasureExport(state, ExchangeFormat::Pdf, 1.0);
}
BENCHMARK(BM_ExportPdfCancelledAfterOneSecond)
    ->Arg(100000)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

void BM_ExportParadox(benchmark::State& state) {
    MeasureExport(state, ExchangeFormat::Paradox);
}
BENCHMARK(BM_ExportParadox)->Arg(100000)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace
}  // namespace quellix

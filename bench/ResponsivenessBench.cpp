// How the program answers while long work runs or waits: the measures that tests leave to a benchmark,
// since a test must pass however busy the machine it runs on is.
//
// "ImportOffTheWindowsThread": the model window's import of a depth-layout file of 600,000 rows (the
// file read, its rows put into ExportOutput and the set read back), run off the window's thread as the
// import command runs it while the event loop turns. stall_ms is the longest time between two turns of
// the event loop, as a timer of 10 ms sees it (the import test wanted it under 200 ms); beats the turns
// the timer saw.
//
// "FetchFromASilentServer": a fetch from a server that takes the connection and never greets, with a
// wait of 1.5 s for the greeting and 3 s for the transfer: over_ms is how long the fetch went on past
// its greeting wait (the test wanted the whole fetch within both waits and 1 s).
//
// "FetchCancelled": the same fetch with waits of a minute, cancelled from another thread 0.3 s in:
// after_cancel_ms is the time from the Cancel to the fetch's end (the test wanted the whole fetch
// within 5 s).
//
// "DecoderPastItsTimeLimit": a file reader that never answers, run with a time limit of 2.5 s:
// past_limit_ms is how long the run went on past its limit until it ended in its reason (the test
// wanted it within 6 s in all).
#include "app/FtpFetch.h"
#include "platform/Database.h"
#include "platform/DecoderProcess.h"
#include "platform/WorkProgress.h"
#include "platform/forms/Interaction.h"
#include "results/exchange/ImportRows.h"
#include "results/exchange/OutputExchange.h"
#include "tests/support/ExchangeData.h"
#include "tests/support/FtpServer.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace quellix {
namespace {

namespace fs = std::filesystem;
using test::WriteDepthFile;
using std::chrono::milliseconds;

// A timer of 10 ms on the calling thread's event loop: the longest time between two of its turns.
class Probe {
  public:
    Probe() {
        Ticks.setInterval(10);
        QObject::connect(&Ticks, &QTimer::timeout, [this] {
            Longest = std::max(Longest, SinceTick.restart());
            ++Beats;
        });
        SinceTick.start();
        Ticks.start();
    }
    double LongestGap() const { return static_cast<double>(std::max(Longest, SinceTick.elapsed())); }

    int Beats = 0;

  private:
    QTimer Ticks;
    QElapsedTimer SinceTick;
    qint64 Longest = 0;
};

void BM_ImportOffTheWindowsThread(benchmark::State& state) {
    const long rows = state.range(0);
    test::TempDir dir;
    const fs::path project = test::CopyBuiltDatabase("blankQuellix.mdb", dir.Path());
    const fs::path file = dir / "large.csv";
    WriteDepthFile(file, rows);
    Database db(project);
    double stall = 0;
    double beats = 0;
    for (auto _ : state) {
        std::size_t points = 0;
        WorkProgress progress;
        const Probe probe;
        const bool ended = RunOnWorkerThread(
            progress,
            [&](WorkProgress& work) {
                AppendDepthExchange(db, ReadDepthImport(file, ExchangeFormat::Csv, &work), &work);
                const SOutput set = ReadDepthExchangeSet(db, "Measured", &work);
                for (const SOutputTime& time : set.Times) points += time.Depths.size();
            },
            0, {}, {});
        stall = probe.LongestGap();
        beats = probe.Beats;
        if (!ended || points != static_cast<std::size_t>(rows)) state.SkipWithError("the import did not end whole");
    }
    state.counters["stall_ms"] = stall;
    state.counters["beats"] = beats;
}
BENCHMARK(BM_ImportOffTheWindowsThread)->Arg(600000)->Unit(benchmark::kMillisecond)->Iterations(1);

FtpRequest SilentRequest(const test::SilentServer& silent, milliseconds greeting, milliseconds transfer) {
    FtpRequest request;
    request.Server = "127.0.0.1:" + std::to_string(silent.Port());
    request.Password = "anonymous@localhost";
    request.ConnectTimeout = greeting;
    request.TransferTimeout = transfer;
    return request;
}

void BM_FetchFromASilentServer(benchmark::State& state) {
    const test::SilentServer silent;
    const FtpRequest request = SilentRequest(silent, milliseconds(1500), milliseconds(3000));
    double over = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const FtpResult result = FetchFtpFile(request);
        const auto took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
        over = took.count() - static_cast<double>(request.ConnectTimeout.count());
        if (result.Status != FtpStatus::TimedOut) state.SkipWithError("the fetch did not time out");
    }
    state.counters["over_ms"] = over;
}
BENCHMARK(BM_FetchFromASilentServer)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FetchCancelled(benchmark::State& state) {
    const test::SilentServer silent;
    FtpRequest request = SilentRequest(silent, milliseconds(60000), milliseconds(60000));
    double afterCancel = 0;
    for (auto _ : state) {
        std::atomic<bool> cancel = false;
        request.Cancel = &cancel;
        std::chrono::steady_clock::time_point cancelled;
        std::thread user([&] {
            std::this_thread::sleep_for(milliseconds(300));
            cancelled = std::chrono::steady_clock::now();
            cancel = true;
        });
        const FtpResult result = FetchFtpFile(request);
        const auto end = std::chrono::steady_clock::now();
        user.join();
        afterCancel = std::chrono::duration<double, std::milli>(end - cancelled).count();
        if (result.Status != FtpStatus::Cancelled) state.SkipWithError("the fetch was not cancelled");
    }
    state.counters["after_cancel_ms"] = afterCancel;
}
BENCHMARK(BM_FetchCancelled)->Unit(benchmark::kMillisecond)->Iterations(1);

#ifdef QUELLIX_FAKE_DECODER
void BM_DecoderPastItsTimeLimit(benchmark::State& state) {
    SetDecoderProgram(QUELLIX_FAKE_DECODER);
    test::TempDir dir;
    const fs::path file = dir / "hang.xls";
    std::ofstream(file) << "x";
    DecoderLimits limits;
    limits.Time = milliseconds(2500);
    double past = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bool failed = false;
        try {
            RunDecoder("xls", file, {}, [](char, std::string_view) {}, limits);
        } catch (const DecoderFailure&) {
            failed = true;
        }
        const auto took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
        past = took.count() - static_cast<double>(limits.Time.count());
        if (!failed) state.SkipWithError("the reader was not stopped");
    }
    SetDecoderProgram({});
    state.counters["past_limit_ms"] = past;
}
BENCHMARK(BM_DecoderPastItsTimeLimit)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

}  // namespace
}  // namespace quellix

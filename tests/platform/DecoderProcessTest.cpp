// The decoder runner against a stand-in decoder that dies, hangs, floods or answers nonsense: each
// ends in the reason the user is given, within the time limit, and the test process goes on.
#include "platform/DecoderProcess.h"
#include "platform/DecoderClock.h"
#include "platform/WorkProgress.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/landlock.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quellix {
namespace {

namespace fs = std::filesystem;

// Whether the process has ended: gone, or a zombie nobody reaps (as in a container without an init).
bool Gone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return true;
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

// Waits for the process to end, as long as a kill of a stopped process could take on a loaded machine
// (a watchdog of a minute at most, not a bound on the time taken).
bool EndsSoon(pid_t pid) {
    for (int i = 0; i < 6000 && !Gone(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Gone(pid);
}

pid_t ParentOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("PPid:", 0) == 0) return pid_t(std::stol(line.substr(5)));
    return 0;
}

// Whether said is the message of a decoder ended at a limit of `limit` of its own time: plain, or with
// the times it took where it waited for a processor (how long it waits is the machine's, not the
// test's; the wording of both is DecoderClockTest's).
bool TookLongerThan(const std::string& said, const std::string& limit) {
    const std::string plain = "failed: reading it took longer than " + limit + ".";
    const std::string busy = "failed: reading it took longer than " + limit + " of its own time (";
    return said == plain || (said.starts_with(busy) && said.ends_with(" in all."));
}

class DecoderProcessTest : public ::testing::Test {
  protected:
    void SetUp() override { SetDecoderProgram(QUELLIX_FAKE_DECODER); }
    void TearDown() override { SetDecoderProgram({}); }

    // Runs the stand-in on a file whose stem says what it does; the frames' payloads, or what was raised.
    // The time limit is short for a stand-in that runs into it, and a minute for one that ends of itself
    // however loaded the machine is.
    std::string Run(const std::string& how, std::vector<std::string>* rows = nullptr, const WorkProgress* cancel = nullptr,
                    std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        const fs::path file = Dir / (how + ".xls");
        std::ofstream(file) << "x";
        DecoderLimits limits;
        limits.Time = limit;
        try {
            RunDecoder("xls", file, {}, [&](char, std::string_view payload) {
                if (rows) rows->emplace_back(payload.substr(16));
            }, limits, cancel);
        } catch (const WorkCancelled&) {
            return "cancelled";
        } catch (const DecoderRefusal& refusal) {
            return std::string("refused: ") + refusal.what();
        } catch (const DecoderFailure& failure) {
            return std::string("failed: ") + failure.what();
        }
        return "ok";
    }

    test::TempDir Dir;
};

TEST_F(DecoderProcessTest, ADecoderThatDiesHangsOrTalksNonsenseEndsInItsReason) {
    const std::string foreign =
        "failed: its reader was ended at once for a system call of another architecture, which no reader of the "
        "program makes.";
    // A case whose message is empty runs into its time limit of 2.5 s.
    const std::pair<const char*, std::string> cases[] = {
        {"crash", "failed: its reader stopped on it (signal 11), as on a damaged file."},
        {"abort", "failed: its reader stopped on it (signal 6), as on a damaged file."},
        {"exit-3", "failed: its reader stopped on it (exit status 3), as on a damaged file."},
        // Ended by a limit of its own, or from outside: never told as a damaged file.
        {"past-file-size", "failed: its reader was ended for writing a file, which the program's readers may not do: "
                           "a fault of the program's, not of the file."},
        {"killed", "failed: its reader was ended from outside (signal 9), as by the system when memory runs short: no "
                   "sign that the file is damaged."},
        {"hang", ""},
        {"spin", ""},
        {"flood", ""},
        {"on-and-off", ""},
        {"garbage", "failed: its reader answered with something that is not the file's content."},
        {"huge-frame", "failed: its reader answered with something that is not the file's content."},
        {"after-end", "failed: its reader answered with something that is not the file's content."},
        {"silent", "failed: its reader stopped before the end of its answer."},
        {"refuse", "refused: it is damaged."},
        // Ended as a whole, though its other thread waits on: not at the end of its time (a minute).
        {"x32-call", foreign},
        {"i386-call", foreign},
    };
    // The limit holds: the run ends, whatever the decoder does (how soon after the limit is
    // BM_DecoderPastItsTimeLimit's to measure), and the message names the limit of its own time:
    // one that sleeps, spins, floods or works on and off alike, however long it waits for a processor.
    for (const auto& [how, expected] : cases) {
        SCOPED_TRACE(how);
        const bool runsLong = expected.empty();
        const std::string said = Run(how, nullptr, nullptr, runsLong ? std::chrono::milliseconds(2500) : std::chrono::seconds(60));
        if (runsLong)
            EXPECT_TRUE(TookLongerThan(said, "2.5 seconds")) << said;
        else
            EXPECT_EQ(said, expected);
    }
}

// The decoder's own time, read from a clock the test sets: the time its answer waited for the caller
// and the time it waited for a processor are not its own, and the message tells them apart.
TEST(DecoderClockTest, TheOwnTimeLeavesOutWaitingAndTheMessageSaysWhichTimesWereTaken) {
    using std::chrono::milliseconds;
    struct Case {
        const char* Name;
        DecoderTimes Times;
        milliseconds Limit;
        milliseconds Own;
        std::string Message;
    };
    const Case cases[] = {
        {"asleep all along", {milliseconds(5010), {}, milliseconds(20), milliseconds(30)}, milliseconds(5000),
         milliseconds(4990), "reading it took longer than 5 seconds."},
        {"a tenth of the limit waiting is no note", {milliseconds(5499), {}, milliseconds(499), milliseconds(4000)},
         milliseconds(5000), milliseconds(5000), "reading it took longer than 5 seconds."},
        {"working on a busy machine", {milliseconds(14950), {}, milliseconds(9900), milliseconds(4930)},
         milliseconds(5000), milliseconds(5050),
         "reading it took longer than 5 seconds of its own time (4.9 seconds of processor time); on a busy "
         "machine it waited 9.9 seconds more for a processor, 14.9 seconds in all."},
        {"a short limit", {milliseconds(3100), {}, milliseconds(600), milliseconds(1000)}, milliseconds(2500),
         milliseconds(2500),
         "reading it took longer than 2.5 seconds of its own time (1 second of processor time); on a busy "
         "machine it waited 0.6 seconds more for a processor, 3.1 seconds in all."},
        {"its waits overlapping", {milliseconds(3000), {}, milliseconds(2000), milliseconds(2500)}, milliseconds(2500),
         milliseconds(2500),
         "reading it took longer than 2.5 seconds of its own time (2.5 seconds of processor time); on a busy "
         "machine it waited 0.5 seconds more for a processor, 3 seconds in all."},
        {"held for the caller", {milliseconds(16000), milliseconds(11000), {}, milliseconds(100)}, milliseconds(5000),
         milliseconds(5000), "reading it took longer than 5 seconds."},
        {"waiting beyond the elapsed time", {milliseconds(1000), milliseconds(600), milliseconds(900), {}},
         milliseconds(5000), milliseconds(0), "reading it took longer than 5 seconds."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(OwnDecoderTime(c.Times), c.Own);
        EXPECT_EQ(DecoderTimeMessage(c.Times, c.Limit), c.Message);
    }
    // The kernel's limit on processor time, whole seconds beyond the limit of own time.
    EXPECT_EQ(DecoderProcessorLimit(milliseconds(5000)), std::chrono::seconds(7));
    EXPECT_EQ(DecoderProcessorMessage(milliseconds(2500)), "reading it took longer than 4 seconds of processor time.");
}

TEST_F(DecoderProcessTest, AGoodAnswerIsHandedOnFrameByFrameWithNothingElseOpenInTheDecoder) {
    std::vector<std::string> rows;
    EXPECT_EQ(Run("rows", &rows), "ok");
    EXPECT_EQ(rows, (std::vector<std::string>{"Time", "1.5"}));
    rows.clear();
    EXPECT_EQ(Run("descriptors", &rows), "ok");
    EXPECT_EQ(rows, (std::vector<std::string>{"0"}));
}

// The caller's handling of the rows is not the decoder's time: a decoder whose answer is more than is
// held for the caller, to a caller that takes 11 s over its first row (more than twice the limit of
// 5 s), is not ended by its limit, and every row comes.
TEST_F(DecoderProcessTest, TheCallersHandlingOfTheRowsIsNotChargedToTheDecoder) {
    const fs::path file = Dir / "large-answer.xls";
    std::ofstream(file) << "x";
    const DecoderLimits limits;
    ASSERT_EQ(limits.Time, std::chrono::seconds(5));
    std::size_t rows = 0, bytes = 0;
    try {
        RunDecoder("xls", file, {}, [&](char, std::string_view payload) {
            if (++rows == 1) std::this_thread::sleep_for(std::chrono::seconds(11));
            bytes += payload.size();
        }, limits);
    } catch (const DecoderFailure& failure) {
        ADD_FAILURE() << failure.what();
    }
    EXPECT_EQ(rows, 6u);
    EXPECT_EQ(bytes, 6 * (16 + (std::size_t(8) << 20)));
}

TEST_F(DecoderProcessTest, ADecoderIsHeldToItsMemoryLimit) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "sanitizer builds run the decoder without an address-space limit";
#endif
    EXPECT_EQ(Run("memory"), "refused: out of memory");
}

TEST_F(DecoderProcessTest, AnExceptionFromTheSinkEndsTheDecoder) {
    const fs::path file = Dir / "flood.xls";
    std::ofstream(file) << "x";
    int seen = 0;
    EXPECT_THROW(RunDecoder("xls", file, {}, [&](char, std::string_view) {
        if (++seen == 3) throw std::runtime_error("enough");
    }),
                 std::runtime_error);
    EXPECT_EQ(seen, 3);
}

// The user's Cancel ends a decoder that says nothing (long before its time limit) and one that floods.
TEST_F(DecoderProcessTest, ACancelEndsTheDecoderWhetherItIsSilentOrTalking) {
    for (const char* how : {"hang", "flood"}) {
        SCOPED_TRACE(how);
        const fs::path file = Dir / (std::string(how) + ".xls");
        std::ofstream(file) << "x";
        WorkProgress progress;
        DecoderLimits limits;
        limits.Time = std::chrono::seconds(60);
        std::thread user([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            progress.Cancel();
        });
        EXPECT_THROW(RunDecoder(
                         "xls", file, {}, [](char, std::string_view) {}, limits, &progress),
                     WorkCancelled);
        user.join();
    }
}

// Behind its wall a decoder taken over by its file can do nothing but spoil its answer: every call
// that would reach the user's files, the network, other processes or the program is refused, and
// what it started before the wall ends with it at the deadline.
// A table's reader may open files for reading (its input; with Landlock in the kernel nothing else),
// a picture's nothing at all.
TEST_F(DecoderProcessTest, EveryForbiddenCallIsRefusedAndWhatTheDecoderStartedEndsWithIt) {
    const bool landlock = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION) >= 1;
    for (const std::string how : {"forbidden", "forbidden-reading"}) {
        SCOPED_TRACE(how);
        const bool reading = how == "forbidden-reading";
        std::vector<std::string> rows;
        const std::string said = Run(how, &rows, nullptr, std::chrono::milliseconds(2500));
        if (reading && !landlock) {
            // Without the file rules a table's reader could open any file: it reads nothing.
            EXPECT_TRUE(said.starts_with("failed: the program's file reader could not shut itself off")) << said;
            continue;
        }
        EXPECT_TRUE(TookLongerThan(said, "2.5 seconds")) << said;
        ASSERT_GT(rows.size(), 20u);
        const pid_t grandchild = pid_t(std::stol(rows.front()));
        for (std::size_t i = 1; i < rows.size(); ++i) {
            // A table's reader asks about files by name, and lists folders (Landlock lets it list the
            // library folder).
            const bool allowed = reading && (rows[i].starts_with("open the input for reading") ||
                                             rows[i].starts_with("ask about a path") ||
                                             rows[i].starts_with("open a library folder for listing"));
            EXPECT_EQ(rows[i].ends_with(": refused"), !allowed) << rows[i];
        }
        std::ifstream input(Dir / (how + ".xls"));
        std::string content;
        std::getline(input, content);
        EXPECT_EQ(content, "x") << "the input is as it was";
        EXPECT_FALSE(fs::exists(Dir / "made by the decoder"));
        EXPECT_TRUE(EndsSoon(grandchild)) << "the decoder's own child outlived the deadline";
    }
}

// A decoder that has answered and closed its pipe but goes on is ended at the deadline, or at once on
// Cancel; the wait for it never outlasts either.
TEST_F(DecoderProcessTest, ADecoderThatClosedItsPipeAndGoesOnIsEndedAtTheDeadlineOrOnCancel) {
    const std::string said = Run("closed-pipe", nullptr, nullptr, std::chrono::milliseconds(2500));
    EXPECT_TRUE(TookLongerThan(said, "2.5 seconds")) << said;
    WorkProgress progress;
    std::thread user([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        progress.Cancel();
    });
    EXPECT_EQ(Run("closed-pipe", nullptr, &progress, std::chrono::hours(1)), "cancelled");
    user.join();
}

// The program's exit ends the decoders it runs and whatever they started, though no run has ended.
TEST_F(DecoderProcessTest, TheProgramsExitEndsItsDecodersAndWhatTheyStarted) {
#ifdef __SANITIZE_ADDRESS__
    // The leak checker's end of a process forked from this threaded one, while the run's threads still
    // wait on its decoder, locks up inside the sanitizer's own runtime.
    GTEST_SKIP() << "not under the address sanitizer";
#endif
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const fs::path file = Dir / "forbidden.xls";
    std::ofstream(file) << "x";
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        close(ends[0]);
        static std::atomic<bool> told{false};
        std::thread run([&] {
            try {
                DecoderLimits limits;
                limits.Time = std::chrono::hours(1);
                RunDecoder("xls", file, {}, [&](char, std::string_view payload) {
                    const std::string row(payload.substr(16));
                    if (told || row.find(':') != std::string::npos) return;
                    const pid_t grandchild = pid_t(std::stol(row));
                    const std::string both = row + " " + std::to_string(ParentOf(grandchild)) + "\n";
                    (void)!write(ends[1], both.data(), both.size());
                    told = true;
                }, limits);
            } catch (...) {
            }
        });
        run.detach();
        while (!told) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The program ends while its decoder still runs.
        std::exit(0);
    }
    close(ends[1]);
    std::string line;
    char c = 0;
    while (read(ends[0], &c, 1) == 1 && c != '\n') line += c;
    close(ends[0]);
    int status = 0;
    waitpid(program, &status, 0);
    std::istringstream words(line);
    pid_t grandchild = 0;
    pid_t decoder = 0;
    words >> grandchild >> decoder;
    ASSERT_GT(grandchild, 0) << line;
    ASSERT_GT(decoder, 0) << line;
    EXPECT_TRUE(EndsSoon(decoder));
    EXPECT_TRUE(EndsSoon(grandchild));
}

TEST_F(DecoderProcessTest, AMissingDecoderIsNamed) {
    SetDecoderProgram(Dir / "no-such-decoder");
    EXPECT_EQ(Run("rows"), "failed: the program's file reader quellix_decode could not be started.");
}

}  // namespace
}  // namespace quellix

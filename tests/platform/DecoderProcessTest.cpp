// The decoder runner against a stand-in decoder that dies, hangs, floods or answers nonsense: each
// ends in the reason the user is given, within the time limit, and the test process goes on.
#include "platform/DecoderProcess.h"
#include "platform/WorkProgress.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quellix {
namespace {

namespace fs = std::filesystem;

class DecoderProcessTest : public ::testing::Test {
  protected:
    void SetUp() override { SetDecoderProgram(QUELLIX_FAKE_DECODER); }
    void TearDown() override { SetDecoderProgram({}); }

    // Runs the stand-in on a file whose stem says what it does; the frames' payloads, or what was raised.
    // The time limit is short for a stand-in that runs into it, and a minute for one that ends of itself
    // however loaded the machine is.
    std::string Run(const std::string& how, std::vector<std::string>* rows = nullptr,
                    std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        const fs::path file = Dir / (how + ".xls");
        std::ofstream(file) << "x";
        DecoderLimits limits;
        limits.Time = limit;
        try {
            RunDecoder("xls", file, {}, [&](char, std::string_view payload) {
                if (rows) rows->emplace_back(payload.substr(16));
            }, limits);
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
    const std::pair<const char*, const char*> cases[] = {
        {"crash", "failed: its reader stopped on it (signal 11), as on a damaged file."},
        {"abort", "failed: its reader stopped on it (signal 6), as on a damaged file."},
        {"exit-3", "failed: its reader stopped on it (exit status 3), as on a damaged file."},
        {"hang", "failed: reading it took longer than 2.5 seconds."},
        {"spin", "failed: reading it took longer than 2.5 seconds."},
        {"flood", "failed: reading it took longer than 2.5 seconds."},
        {"garbage", "failed: its reader answered with something that is not the file's content."},
        {"huge-frame", "failed: its reader answered with something that is not the file's content."},
        {"after-end", "failed: its reader answered with something that is not the file's content."},
        {"silent", "failed: its reader stopped before the end of its answer."},
        {"refuse", "refused: it is damaged."},
    };
    // The limit holds: the run ends, whatever the decoder does (how soon after the limit is
    // BM_DecoderPastItsTimeLimit's to measure).
    for (const auto& [how, expected] : cases) {
        SCOPED_TRACE(how);
        const bool runsLong = std::string_view(expected).find("took longer") != std::string_view::npos;
        EXPECT_EQ(Run(how, nullptr, runsLong ? std::chrono::milliseconds(2500) : std::chrono::seconds(60)),
                  expected);
    }
}

TEST_F(DecoderProcessTest, AGoodAnswerIsHandedOnFrameByFrameWithNothingElseOpenInTheDecoder) {
    std::vector<std::string> rows;
    EXPECT_EQ(Run("rows", &rows), "ok");
    EXPECT_EQ(rows, (std::vector<std::string>{"Time", "1.5"}));
    rows.clear();
    EXPECT_EQ(Run("descriptors", &rows), "ok");
    EXPECT_EQ(rows, (std::vector<std::string>{"0"}));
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

TEST_F(DecoderProcessTest, AMissingDecoderIsNamed) {
    SetDecoderProgram(Dir / "no-such-decoder");
    EXPECT_EQ(Run("rows"), "failed: the program's file reader quellix_decode could not be started.");
}

}  // namespace
}  // namespace quellix

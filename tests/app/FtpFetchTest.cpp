// The FTP fetch against servers on 127.0.0.1 only: a local pyftpdlib server started by the test, a port
// nothing listens on, and a socket that never answers.
#include "app/FtpFetch.h"

#include "tests/support/FtpServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

namespace quellix {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

const std::string kVersionText = "[Quellix Version]\r\nFileVersion=707\r\n";

void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Waits long enough for a server on a loaded machine; a case that runs into them sets a short one.
// How soon a fetch ends after its waits is BM_FetchFromASilentServer's to measure.
FtpRequest Request(const std::string& server) {
    FtpRequest request;
    request.Server = server;
    request.Password = "anonymous@localhost";
    request.ConnectTimeout = milliseconds(60000);
    request.TransferTimeout = milliseconds(60000);
    return request;
}

// One served folder for the whole suite: pub/Version.ini, pub/Big.ini (over the 64 KiB cap), and
// nothing else.
class FtpFetchTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        Root = std::make_unique<test::TempDir>();
        WriteFile(*Root / "pub" / "Version.ini", kVersionText);
        WriteFile(*Root / "pub" / "Big.ini", std::string(64 * 1024 + 1, 'x'));
        Server = std::make_unique<test::FtpServer>(Root->Path());
    }
    static void TearDownTestSuite() {
        Server.reset();
        Root.reset();
    }
    void SetUp() override {
        if (Server->Running()) return;
        if (test::UnderCi()) FAIL() << "no FTP server: " << Server->Problem();
        GTEST_SKIP() << "no FTP server: " << Server->Problem();
    }

    static inline std::unique_ptr<test::TempDir> Root;
    static inline std::unique_ptr<test::FtpServer> Server;
};

TEST_F(FtpFetchTest, ServedMissingAndOversizedFiles) {
    struct Case {
        std::string Folder;
        std::string File;
        FtpStatus Status;
    };
    const Case cases[] = {
        {"pub", "Version.ini", FtpStatus::Fetched},
        {"pub", "Missing.ini", FtpStatus::FileMissing},
        {"nopub", "Version.ini", FtpStatus::FolderMissing},
        {"pub", "Big.ini", FtpStatus::TooLarge},
    };
    for (const Case& c : cases) {
        FtpRequest request = Request(Server->Address());
        request.Folder = c.Folder;
        request.File = c.File;
        const FtpResult result = FetchFtpFile(request);
        EXPECT_EQ(result.Status, c.Status) << c.Folder << "/" << c.File << ": " << result.Error;
        if (c.Status == FtpStatus::Fetched) {
            EXPECT_EQ(result.Content, kVersionText) << "the file byte for byte, line ends included";
        } else {
            EXPECT_TRUE(result.Content.empty());
            EXPECT_FALSE(result.Error.empty());
        }
    }
}

TEST_F(FtpFetchTest, RefusedLoginNothingListeningAndAServerThatNeverAnswers) {
    // A server that admits one user only refuses the anonymous login.
    test::FtpServer closed(Root->Path(), "engineer", "not-anonymous");
    ASSERT_TRUE(closed.Running()) << closed.Problem();
    // The server answers a refused login only after a 3 s pause, well within the waits.
    FtpResult result = FetchFtpFile(Request(closed.Address()));
    EXPECT_EQ(result.Status, FtpStatus::LoginRefused) << result.Error;
    EXPECT_EQ(result.Error.find("anonymous@localhost"), std::string::npos) << "the password is never shown";

    result = FetchFtpFile(Request("127.0.0.1:" + std::to_string(test::FreeLocalPort())));
    EXPECT_EQ(result.Status, FtpStatus::CannotConnect) << result.Error;

    const test::SilentServer silent;
    FtpRequest waiting = Request("127.0.0.1:" + std::to_string(silent.Port()));
    waiting.ConnectTimeout = milliseconds(1500);
    waiting.TransferTimeout = milliseconds(3000);
    result = FetchFtpFile(waiting);
    EXPECT_EQ(result.Status, FtpStatus::TimedOut) << result.Error;
}

// Cancel, set from another thread while the fetch waits for a server that never answers, ends it
// before its own waits would (a minute here; how soon is BM_FetchCancelled's to measure).
TEST(FtpCancelTest, CancelEndsAFetchThatWaits) {
    const test::SilentServer silent;
    FtpRequest request = Request("127.0.0.1:" + std::to_string(silent.Port()));
    std::atomic<bool> cancel = false;
    request.Cancel = &cancel;
    std::thread user([&] {
        std::this_thread::sleep_for(milliseconds(300));
        cancel = true;
    });
    const FtpResult result = FetchFtpFile(request);
    user.join();
    EXPECT_EQ(result.Status, FtpStatus::Cancelled) << result.Error;
}

// Server texts that are not a host with an optional port are refused before anything is sent.
TEST(FtpServerTextTest, OnlyAHostAndAPort) {
    const std::pair<std::string, bool> cases[] = {
        {"updates.example.org", true},
        {"127.0.0.1:2121", true},
        {"[::1]:21", true},
        {"[::1]", true},
        {"", false},
        {"host/pub", false},
        {"user@host", false},
        {"host:0", false},
        {"host:65536", false},
        {"host:", false},
        {"a b", false},
        {"-host", false},
        {"host..org", false},
        {"http://host", false},
        {"[::1]x", false},
    };
    for (const auto& [server, valid] : cases) {
        EXPECT_EQ(ValidFtpServer(server), valid) << '"' << server << '"';
        if (!valid) {
            EXPECT_EQ(FetchFtpFile(Request(server)).Status, FtpStatus::BadServer) << server;
        }
    }
}

}  // namespace
}  // namespace quellix

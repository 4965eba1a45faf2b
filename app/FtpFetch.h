#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

// One small file fetched by FTP (and only FTP) with libcurl: the update check's Version.ini. Active
// transfers, as the update server expects; every wait is bounded.
namespace quellix {

struct FtpRequest {
    // The server: a host name, an IPv4 address or an IPv6 address in brackets, optionally ":" and a port.
    std::string Server;
    std::string UserName = "anonymous";
    // Passed to libcurl only; never written to a message or a log.
    std::string Password;
    std::string Folder = "pub";
    std::string File = "Version.ini";
    // Until the server has greeted and every answer of the login; then the whole fetch, in addition.
    std::chrono::milliseconds ConnectTimeout{10000};
    std::chrono::milliseconds TransferTimeout{30000};
    // A longer file is refused rather than read on.
    std::size_t MaxBytes = 64 * 1024;
    // When given and set (from any thread), the fetch stops within about a second, at any stage.
    const std::atomic<bool>* Cancel = nullptr;
};

enum class FtpStatus {
    Fetched,
    BadServer,      // the server text is empty or not a host with an optional port
    CannotConnect,  // no such host, or nothing answers on the port
    LoginRefused,
    FolderMissing,  // the server refused to change to the folder
    FileMissing,
    TooLarge,
    TimedOut,
    Failed,     // any other failure of the transfer
    Cancelled,  // FtpRequest::Cancel was set
};

struct FtpResult {
    FtpStatus Status = FtpStatus::Failed;
    std::string Content;  // the file, when fetched
    std::string Error;    // why not, for the user; it never holds the password
};

// Whether the text names a server as FtpRequest::Server describes it.
bool ValidFtpServer(std::string_view server);

// Fetches Folder/File from the server. Blocks the calling thread for at most ConnectTimeout plus
// TransferTimeout.
FtpResult FetchFtpFile(const FtpRequest& request);

}  // namespace quellix

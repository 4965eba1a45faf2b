#include "app/FtpFetch.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace quellix {

namespace {

// Deleter for the unique_ptr, so the easy handle is cleaned up on every return path of
// FetchFtpFile.
struct EasyCleanup {
    void operator()(CURL* handle) const noexcept { curl_easy_cleanup(handle); }
};

// TooLarge lets FetchFtpFile tell a write error caused by the size limit from any other write
// error.
struct Sink {
    std::string Content;
    std::size_t MaxBytes = 0;
    bool TooLarge = false;
};

std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto& sink = *static_cast<Sink*>(user);
    const std::size_t bytes = size * count;
    // A chunk that would pass the limit is refused whole: with MaxBytes 4096 and 4000 bytes held,
    // a 200-byte chunk adds nothing.
    if (sink.Content.size() + bytes > sink.MaxBytes) {
        sink.TooLarge = true;
        return 0;  // ends the transfer with CURLE_WRITE_ERROR
    }
    sink.Content.append(data, bytes);
    return bytes;
}

// libcurl calls this at least once a second while it waits, and more often while data flow; a non-zero
// answer ends the transfer with CURLE_ABORTED_BY_CALLBACK.
int CheckCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // It is installed only when request.Cancel is set; a null pointer still counts as not
    // cancelled.
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel != nullptr && cancel->load() ? 1 : 0;
}

bool IsHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsHexOrColon(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

// At most five digits are passed to stol, so it cannot overflow or throw; "0" and "70000" are
// refused.
bool ValidPort(std::string_view port) {
    if (port.empty() || port.size() > 5) return false;
    if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    const long value = std::stol(std::string(port));
    return value >= 1 && value <= 65535;
}

// Percent-encodes one path part, so a '/' or space in a folder or file name stays inside that
// part; a failed escape gives an empty part.
std::string Escaped(CURL* handle, const std::string& part) {
    char* escaped = curl_easy_escape(handle, part.c_str(), static_cast<int>(part.size()));
    if (escaped == nullptr) return {};
    std::string text = escaped;
    curl_free(escaped);
    return text;
}

// The seconds libcurl waits for each answer of the server (a whole number, at least 1).
long Seconds(std::chrono::milliseconds wait) {
    // Rounds up to whole seconds: 1500 ms gives 2, and 0 ms gives 1.
    return std::max<long>(1, static_cast<long>((wait.count() + 999) / 1000));
}

FtpResult Failure(FtpStatus status, std::string error) {
    return {status, {}, std::move(error)};
}

}  // namespace

bool ValidFtpServer(std::string_view server) {
    std::string_view host = server;
    std::string_view port;
    // Bracketed IPv6 literal: after ']' there may be nothing, or ':' and a port, as in "[::1]:21".
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) return false;
        const std::string_view address = host.substr(1, close - 1);
        const std::string_view rest = host.substr(close + 1);
        if (address.empty() || !std::all_of(address.begin(), address.end(), IsHexOrColon)) return false;
        if (rest.empty()) return true;
        return rest.front() == ':' && ValidPort(rest.substr(1));
    }
    // The first ':' splits off the port, so an unbracketed address such as "fe80::1" leaves ":1"
    // as the port and fails.
    const std::size_t colon = host.find(':');
    if (colon != std::string_view::npos) {
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
        if (!ValidPort(port)) return false;
    }
    // 253 is the longest host name in DNS text; a leading '-' or '.' and an empty label ("..") are
    // refused.
    if (host.empty() || host.size() > 253 || host.front() == '-' || host.front() == '.') return false;
    if (host.find("..") != std::string_view::npos) return false;
    return std::all_of(host.begin(), host.end(), IsHostCharacter);
}

FtpResult FetchFtpFile(const FtpRequest& request) {
    if (request.Server.empty()) return Failure(FtpStatus::BadServer, "No update server is set.");
    if (!ValidFtpServer(request.Server))
        return Failure(FtpStatus::BadServer,
                       "The update server \"" + request.Server + "\" is not a host name.");

    // call_once runs the global setup once per process, before the first easy handle, however many
    // fetches run.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    const std::unique_ptr<CURL, EasyCleanup> handle(curl_easy_init());
    if (!handle) return Failure(FtpStatus::Failed, "The FTP client could not be started.");
    CURL* curl = handle.get();

    const std::string url =
        "ftp://" + request.Server + "/" + Escaped(curl, request.Folder) + "/" + Escaped(curl, request.File);
    Sink sink;
    sink.MaxBytes = request.MaxBytes;
    char message[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Only ftp is allowed, for the request and for any redirect.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, request.UserName.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, request.Password.c_str());
    // Active transfers: the server connects back to the address of the control connection.
    curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    // Keeps libcurl from using signals for its timeouts, so the transfer can run off the main
    // thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // ConnectTimeout bounds the connection, each server reply and the server's connection back;
    // the whole transfer gets ConnectTimeout plus TransferTimeout.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.ConnectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, Seconds(request.ConnectTimeout));
    curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(request.ConnectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS,
                     static_cast<long>((request.ConnectTimeout + request.TransferTimeout).count()));
    // MAXFILESIZE refuses a file whose announced size is too large before it is read; Write stops
    // one that grows past the limit.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.MaxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    // NOPROGRESS 0 is what makes libcurl call the progress function, so it is switched on only
    // with a cancel flag.
    if (request.Cancel != nullptr) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckCancel);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(request.Cancel));
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }

    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) return {FtpStatus::Fetched, std::move(sink.Content), {}};

    const std::string where = " (" + request.Server + ")";
    switch (code) {
        case CURLE_WRITE_ERROR:
        case CURLE_FILESIZE_EXCEEDED:
            // A write error not caused by the size limit falls through to the generic message with
            // libcurl's own text.
            if (code == CURLE_FILESIZE_EXCEEDED || sink.TooLarge)
                return Failure(FtpStatus::TooLarge, request.File + " on the update server is larger than " +
                                                        std::to_string(request.MaxBytes / 1024) + " KiB.");
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
            return Failure(FtpStatus::CannotConnect, "The update server cannot be reached" + where + ".");
        case CURLE_LOGIN_DENIED:
            return Failure(FtpStatus::LoginRefused, "The update server refused the login" + where + ".");
        case CURLE_REMOTE_ACCESS_DENIED:
            return Failure(FtpStatus::FolderMissing,
                           "The update server has no folder \"" + request.Folder + "\"" + where + ".");
        case CURLE_REMOTE_FILE_NOT_FOUND:
            return Failure(FtpStatus::FileMissing,
                           "The update server has no file " + request.File + where + ".");
        case CURLE_ABORTED_BY_CALLBACK:
            return Failure(FtpStatus::Cancelled, "The check for updates was cancelled.");
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_FTP_ACCEPT_TIMEOUT:
            return Failure(FtpStatus::TimedOut, "The update server did not answer in time" + where + ".");
        default:
            break;
    }
    // The error buffer holds libcurl's detailed text when it wrote one; otherwise the code's
    // generic description is used.
    const std::string detail = message[0] != '\0' ? message : curl_easy_strerror(code);
    return Failure(FtpStatus::Failed, "The transfer from the update server failed" + where + ": " + detail);
}

}  // namespace quellix

// Reading a file chosen by the user within a size limit: the refusals, the open that never waits, the reads.
#include "platform/BoundedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quellix {

namespace fs = std::filesystem;

namespace {

std::string TypeRefusal(fs::file_type type) {
    switch (type) {
        case fs::file_type::regular:
            return {};
        case fs::file_type::not_found:
            return "it does not exist.";
        case fs::file_type::directory:
            return "it is a folder, not a file.";
        case fs::file_type::fifo:
            return "it is a named pipe, not a file.";
        case fs::file_type::socket:
            return "it is a socket, not a file.";
        case fs::file_type::character:
        case fs::file_type::block:
            return "it is a device, not a file.";
        default:
            return "it is not a regular file.";
    }
}

// Lets the check after the open reuse TypeRefusal's messages. A mode that matches no test becomes
// unknown and is refused as "not a regular file".
fs::file_type TypeOf(mode_t mode) {
    if (S_ISREG(mode)) return fs::file_type::regular;
    if (S_ISDIR(mode)) return fs::file_type::directory;
    if (S_ISFIFO(mode)) return fs::file_type::fifo;
    if (S_ISSOCK(mode)) return fs::file_type::socket;
    if (S_ISCHR(mode)) return fs::file_type::character;
    if (S_ISBLK(mode)) return fs::file_type::block;
    return fs::file_type::unknown;
}

std::string SizeRefusal(std::uintmax_t size, std::uintmax_t maxBytes) {
    // A size equal to the limit passes: 65536 against 65536 gives an empty refusal.
    if (size <= maxBytes) return {};
    return "it is larger than " + SizeText(maxBytes) + ", the most that is read.";
}

}  // namespace

std::string SizeText(std::uintmax_t bytes) {
    // Only exact multiples get a unit: 3145728 gives "3 MB", 2048 gives "2 KB", and 1536 gives
    // "1536 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

std::string BoundedFileRefusal(const fs::path& path, std::uintmax_t maxBytes) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // A missing file also sets error. That case is passed on to TypeRefusal, so the message reads
    // "it does not exist." rather than the system's text.
    if (error && status.type() != fs::file_type::not_found) return error.message() + ".";
    if (std::string refusal = TypeRefusal(status.type()); !refusal.empty()) return refusal;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) return "its size cannot be read (" + error.message() + ").";
    return SizeRefusal(size, maxBytes);
}

BoundedFile::BoundedFile(const fs::path& path, std::uintmax_t maxBytes) : Limit(maxBytes) {
    // Checked by name first, so that nothing is opened that is not a regular file.
    if (const std::string refusal = BoundedFileRefusal(path, maxBytes); !refusal.empty())
        throw BoundedFileError(refusal);
    // O_NONBLOCK keeps open from waiting if a named pipe took the name after the check. O_NOCTTY
    // keeps a terminal from becoming the controlling terminal.
    Fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (Fd < 0) throw BoundedFileError(std::string(std::strerror(errno)) + ".");
    // And what was opened: the name may have been given to something else meanwhile.
    struct stat info {};
    std::string refusal;
    // The opened descriptor is checked again. The size is tested only when the type passes, so a
    // refusal always names the first problem found.
    if (::fstat(Fd, &info) != 0)
        refusal = std::string(std::strerror(errno)) + ".";
    else if (refusal = TypeRefusal(TypeOf(info.st_mode)); refusal.empty())
        refusal = SizeRefusal(static_cast<std::uintmax_t>(info.st_size), maxBytes);
    if (refusal.empty()) {
        // Reads go back to blocking only after a regular file is confirmed.
        const int flags = ::fcntl(Fd, F_GETFL);
        if (flags < 0 || ::fcntl(Fd, F_SETFL, flags & ~O_NONBLOCK) != 0) refusal = std::string(std::strerror(errno)) + ".";
    }
    // The descriptor is closed here because a throwing constructor never runs the destructor.
    if (!refusal.empty()) {
        ::close(Fd);
        throw BoundedFileError(refusal);
    }
    // Bytes serves only as ReadAll's reserve hint. Limit, not Bytes, bounds the reads.
    Bytes = static_cast<std::uintmax_t>(info.st_size);
}

BoundedFile::~BoundedFile() {
    if (Fd >= 0) ::close(Fd);
}

// Interrupted reads are retried. Taken counts across calls, so growth is caught over the whole
// file. With a limit of 100, reads of 100 and then 50 bring Taken to 150, and the second read
// throws even though its bytes are already in buffer.
std::size_t BoundedFile::Read(char* buffer, std::size_t size) {
    while (true) {
        const ssize_t n = ::read(Fd, buffer, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw BoundedFileError(std::string(std::strerror(errno)) + ".");
        Taken += static_cast<std::uintmax_t>(n);
        if (Taken > Limit) throw BoundedFileError("it grew beyond " + SizeText(Limit) + ", the most that is read.");
        return static_cast<std::size_t>(n);
    }
}

std::string BoundedFile::ReadAll() {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(Bytes));
    char chunk[1 << 16];
    // The loop ends when Read returns 0. The reserve avoids reallocations while the file keeps its
    // opening size.
    for (std::size_t n = Read(chunk, sizeof chunk); n > 0; n = Read(chunk, sizeof chunk)) bytes.append(chunk, n);
    return bytes;
}

std::string ReadBoundedFile(const fs::path& path, std::uintmax_t maxBytes) {
    // The descriptor is closed when file goes, on return and on a throw from ReadAll alike.
    BoundedFile file(path, maxBytes);
    return file.ReadAll();
}

}  // namespace quellix

// The file calls that every export writer makes: the checked export file, the write of a whole file
// and the check of its size on the disk.
#include "results/exchange/ExportWriters.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace quellix {

namespace fs = std::filesystem;

WriteRefused::WriteRefused(int error) : std::runtime_error(std::strerror(error)), Error(error) {}

ExportFile::ExportFile(const fs::path& file) {
    Fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (Fd < 0) throw WriteRefused(errno);
}

ExportFile::~ExportFile() {
    if (Fd >= 0) ::close(Fd);
}

void ExportFile::Write(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote = ::write(Fd, bytes + done, size - done);
        if (wrote < 0 && errno == EINTR) continue;
        // A write that took nothing without an error is a full disk too.
        if (wrote <= 0) throw WriteRefused(wrote < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(wrote);
    }
}

std::uint64_t ExportFile::Seek(std::int64_t offset, int whence) {
    const off_t at = ::lseek(Fd, static_cast<off_t>(offset), whence);
    if (at < 0) throw WriteRefused(errno);
    return static_cast<std::uint64_t>(at);
}

void ExportFile::Close() {
    const int fd = Fd;
    Fd = -1;
    if (::close(fd) != 0) throw WriteRefused(errno);
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    ExportFile out(file);
    out.Write(bytes.data(), bytes.size());
    out.Close();
    CheckFileSize(file, bytes.size());
}

void CheckFileSize(const fs::path& file, std::uintmax_t bytes) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error) throw WriteRefused(error.value());
    // Every write was taken, and the disk kept less.
    if (size != bytes) throw WriteRefused(EIO);
}

}  // namespace quellix

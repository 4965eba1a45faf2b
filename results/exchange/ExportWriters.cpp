// What the export writers share: the checked export file, the write of a whole file and the check of
// its size on the disk, and the zip archive that the workbook and the Word document are.
#include "results/exchange/ExportWriters.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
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

namespace {

// The archive's file functions: its stream is the package's ExportFile. The archive is never told of a
// refused call (the library would leave what it allocated for an entry whose header it could not
// write): the package keeps the system's error, goes on counting the archive's position without
// writing, and raises the error once the library's call has returned (ZipPackage::Check).
ZipPackage& PackageOf(voidpf opaque) {
    return *static_cast<ZipPackage*>(opaque);
}

voidpf ZipOpen(voidpf opaque, const void*, int) {
    return &PackageOf(opaque);
}
uLong ZipRead(voidpf, voidpf, void*, uLong) {
    return 0;
}
uLong ZipWrite(voidpf opaque, voidpf, const void* data, uLong size) {
    PackageOf(opaque).Put(data, size);
    return size;
}
ZPOS64_T ZipTell(voidpf opaque, voidpf) {
    return PackageOf(opaque).Position();
}
long ZipSeek(voidpf opaque, voidpf, ZPOS64_T offset, int origin) {
    PackageOf(opaque).MoveTo(offset, origin == ZLIB_FILEFUNC_SEEK_SET   ? SEEK_SET
                                     : origin == ZLIB_FILEFUNC_SEEK_END ? SEEK_END
                                                                        : SEEK_CUR);
    return 0;
}
int ZipClose(voidpf opaque, voidpf) {
    PackageOf(opaque).CloseFile();
    return 0;
}
int ZipError(voidpf, voidpf) {
    return 0;
}

}  // namespace

void ZipPackage::Put(const void* data, std::size_t size) {
    if (Error == 0) {
        try {
            Out.Write(data, size);
        } catch (const WriteRefused& refused) {
            Error = refused.Error;
        }
    }
    At += size;
    Size = std::max(Size, At);
}

void ZipPackage::MoveTo(std::uint64_t offset, int whence) {
    const std::uint64_t base = whence == SEEK_SET ? 0 : whence == SEEK_END ? Size : At;
    At = base + offset;
    if (Error != 0) return;
    try {
        Out.Seek(static_cast<std::int64_t>(At), SEEK_SET);
    } catch (const WriteRefused& refused) {
        Error = refused.Error;
    }
}

void ZipPackage::CloseFile() {
    if (Closed) return;
    Closed = true;
    try {
        Out.Close();
    } catch (const WriteRefused& refused) {
        if (Error == 0) Error = refused.Error;
    }
}

ZipPackage::ZipPackage(const std::filesystem::path& file) : Out(file) {
    zlib_filefunc64_def functions{ZipOpen, ZipRead, ZipWrite, ZipTell, ZipSeek, ZipClose, ZipError, this};
    Archive = zipOpen2_64(file.c_str(), APPEND_STATUS_CREATE, nullptr, &functions);
    if (!Archive) throw WriteRefused(Error != 0 ? Error : ENOMEM);
}

ZipPackage::~ZipPackage() {
    if (Archive) zipClose(static_cast<zipFile>(Archive), nullptr);
}

void ZipPackage::Check(int result) {
    if (result == ZIP_OK && Error == 0) return;
    // Only the file's calls fail here: the entries are deflated in memory.
    throw WriteRefused(Error != 0 ? Error : EIO);
}

void ZipPackage::Begin(const char* name) {
    zip_fileinfo info{};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    // Zip64 only where an entry needs it: a worksheet of many rows may pass 4 GB unpacked.
    Check(zipOpenNewFileInZip64(static_cast<zipFile>(Archive), name, &info, nullptr, 0, nullptr, 0, nullptr,
                                Z_DEFLATED, Z_DEFAULT_COMPRESSION, 1));
}

void ZipPackage::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const auto size = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1u << 30));
        Check(zipWriteInFileInZip(static_cast<zipFile>(Archive), bytes.data(), size));
        bytes.remove_prefix(size);
    }
}

void ZipPackage::End() {
    Check(zipCloseFileInZip(static_cast<zipFile>(Archive)));
}

void ZipPackage::Add(const char* name, std::string_view bytes) {
    Begin(name);
    Write(bytes);
    End();
}

void ZipPackage::Finish() {
    zipFile archive = static_cast<zipFile>(Archive);
    Archive = nullptr;
    Check(zipClose(archive, nullptr));
}

}  // namespace quellix

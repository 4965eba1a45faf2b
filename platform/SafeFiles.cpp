// Safe writing: the read-only checks, the record of partial files, the partial file itself and the safe copy.
#include "platform/SafeFiles.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quellix {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPartialSuffix = ".partial";
constexpr std::string_view kJournalSuffix = "-journal";

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path named = file;
    named += std::string(suffix);
    return named;
}

fs::path FolderOf(const fs::path& file) {
    return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

bool Sync(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// --- The record of partial files: one line "<process id> <tab> <path>" per partial file. -------------

fs::path& RecordFile() {
    static fs::path record;
    return record;
}

struct RecordLine {
    long Process = 0;
    std::string File;
};

std::vector<RecordLine> ReadRecord() {
    std::vector<RecordLine> lines;
    std::ifstream in(RecordFile(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        RecordLine entry;
        try {
            entry.Process = std::stol(line.substr(0, tab));
        } catch (const std::exception&) {
            continue;
        }
        entry.File = line.substr(tab + 1);
        lines.push_back(std::move(entry));
    }
    return lines;
}

void WriteRecord(const std::vector<RecordLine>& lines) {
    std::error_code ignored;
    if (lines.empty()) {
        fs::remove(RecordFile(), ignored);
        return;
    }
    std::ofstream out(RecordFile(), std::ios::binary | std::ios::trunc);
    for (const RecordLine& line : lines) out << line.Process << '\t' << line.File << '\n';
}

// A file name with a line end cannot be one line of the record; such a partial file is not listed.
bool Recordable(const fs::path& file) {
    return !RecordFile().empty() && file.string().find_first_of("\r\n") == std::string::npos;
}

void Record(const fs::path& partial) {
    if (!Recordable(partial)) return;
    std::error_code error;
    // A record whose folder has gone (the program's settings folder removed) records nothing.
    if (!fs::is_directory(FolderOf(RecordFile()), error)) return;
    std::ofstream out(RecordFile(), std::ios::binary | std::ios::app);
    out << static_cast<long>(::getpid()) << '\t' << fs::absolute(partial, error).string() << '\n';
}

void Forget(const fs::path& partial) {
    if (!Recordable(partial)) return;
    std::error_code error;
    const std::string file = fs::absolute(partial, error).string();
    std::vector<RecordLine> lines = ReadRecord();
    const long self = static_cast<long>(::getpid());
    std::erase_if(lines, [&](const RecordLine& line) { return line.Process == self && line.File == file; });
    WriteRecord(lines);
}

bool Running(long process) {
    if (process <= 0) return false;
    if (process == static_cast<long>(::getpid())) return true;
    return ::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM;
}

// Marked immutable or append-only (chattr +i, +a): neither its content nor its name may change, not
// even by root.
bool Unchangeable(const struct statx& status) {
    const auto marks = static_cast<std::uint64_t>(STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND);
    return (status.stx_attributes_mask & marks) != 0 && (status.stx_attributes & marks) != 0;
}

void RemovePartial(const fs::path& partial) {
    std::error_code ignored;
    fs::remove(WithSuffix(partial, kJournalSuffix), ignored);
    fs::remove(partial, ignored);
}

}  // namespace

bool IsMarkedReadOnly(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return false;
    mode_t bit = S_IWOTH;
    if (status.st_uid == ::geteuid()) {
        bit = S_IWUSR;
    } else if (status.st_gid == ::getegid()) {
        bit = S_IWGRP;
    } else {
        const int count = ::getgroups(0, nullptr);
        std::vector<gid_t> groups(count > 0 ? static_cast<std::size_t>(count) : 0);
        if (count > 0 && ::getgroups(count, groups.data()) == count)
            for (gid_t group : groups)
                if (group == status.st_gid) bit = S_IWGRP;
    }
    return (status.st_mode & bit) == 0;
}

ReplaceObstacle FindReplaceObstacle(const fs::path& target) {
    struct statx file {};
    const bool exists = ::statx(AT_FDCWD, target.c_str(), 0, STATX_MODE, &file) == 0;
    if (exists) {
        if (IsMarkedReadOnly(target)) return ReplaceObstacle::ReadOnlyFile;
        if (Unchangeable(file)) return ReplaceObstacle::ImmutableFile;
        // Permissions beyond the mode bits (an access list) that deny this process.
        if (::access(target.c_str(), W_OK) != 0 && errno == EACCES) return ReplaceObstacle::ReadOnlyFile;
    }
    const fs::path folder = FolderOf(target);
    struct statx status {};
    if (::statx(AT_FDCWD, folder.c_str(), 0, STATX_MODE, &status) != 0) return ReplaceObstacle::None;
    if (IsMarkedReadOnly(folder) || Unchangeable(status)) return ReplaceObstacle::ReadOnlyFolder;
    if (::access(folder.c_str(), W_OK | X_OK) != 0 && (errno == EACCES || errno == EPERM))
        return ReplaceObstacle::ReadOnlyFolder;
    return ReplaceObstacle::None;
}

std::optional<std::string> ReplaceRefusal(const fs::path& target) {
    switch (FindReplaceObstacle(target)) {
        case ReplaceObstacle::ReadOnlyFile:
            return "the file is read-only";
        case ReplaceObstacle::ImmutableFile:
            return "the file is marked immutable";
        case ReplaceObstacle::ReadOnlyFolder:
            return "the folder is read-only";
        case ReplaceObstacle::None:
            break;
    }
    return std::nullopt;
}

bool SyncFile(const fs::path& file) {
    return Sync(file, O_RDONLY);
}

bool SyncFolder(const fs::path& folder) {
    return Sync(folder, O_RDONLY | O_DIRECTORY);
}

PartialFile::PartialFile(fs::path target) : Target(std::move(target)), Partial(WithSuffix(Target, kPartialSuffix)) {
    // Listed before the file exists, so that no moment leaves an unlisted partial file behind.
    Record(Partial);
}

PartialFile::PartialFile(fs::path target, OwnName) : Target(std::move(target)) {
    static std::atomic<unsigned> count{0};
    Partial = WithSuffix(Target, "." + std::to_string(::getpid()) + "-" + std::to_string(count++) +
                                     std::string(kPartialSuffix));
    Record(Partial);
}

PartialFile::~PartialFile() {
    if (!Committed) RemovePartial(Partial);
    try {
        Forget(Partial);
    } catch (...) {
        // The record is only a help for the next start; a destructor must not throw.
    }
}

void PartialFile::Commit() {
    if (!SyncFile(Partial)) throw std::runtime_error("the file could not be flushed to disk");
    std::error_code error;
    fs::rename(Partial, Target, error);
    if (error) throw std::system_error(error);
    Committed = true;
    // The journal of a database written as the partial file is gone once the database is whole.
    fs::remove(WithSuffix(Partial, kJournalSuffix), error);
    SyncFolder(FolderOf(Target));
}

namespace {

long SystemWrite(int fd, const void* data, std::size_t size) {
    return static_cast<long>(::write(fd, data, size));
}

std::atomic<FileWriteFunction> WriteFunction{SystemWrite};

// A descriptor closed when it goes, unless Close() has closed it (and checked the close).
struct Descriptor {
    int Fd = -1;
    explicit Descriptor(int fd) : Fd(fd) {}
    ~Descriptor() {
        if (Fd >= 0) ::close(Fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

[[noreturn]] void WriteFailed(int error) {
    throw std::runtime_error(WriteFailureText(error));
}

std::string Quoted(const fs::path& file) {
    return "\"" + file.string() + "\"";
}

[[noreturn]] void ReadFailed(const fs::path& file, int error) {
    throw std::runtime_error("the file " + Quoted(file) + " could not be read: " +
                             std::error_code(error, std::generic_category()).message());
}

// The end of a write beside a target: the bytes flushed to disk and the file closed, both checked (a
// disk that fills may tell so only here, a network disk among them).
void FinishWrite(Descriptor& out) {
    if (::fsync(out.Fd) != 0) WriteFailed(errno);
    const int fd = out.Fd;
    out.Fd = -1;
    if (::close(fd) != 0 && errno != EINTR) WriteFailed(errno);
}

// Opens the partial file for a new content: a partial file a killed program left is emptied.
int OpenPartial(const PartialFile& partial, mode_t mode) {
    const int fd = ::open(partial.Path().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) WriteFailed(errno);
    return fd;
}

}  // namespace

std::string WriteFailureText(int error) {
    switch (error) {
        case 0:  // a write that wrote nothing: no room for one more byte
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        case EFBIG:
            return "the file is larger than the disk takes";
        case EROFS:
            return "the disk is read-only";
        case EIO:
            return "the disk could not be written (" +
                   std::error_code(EIO, std::generic_category()).message() + ")";
        default:
            return std::error_code(error, std::generic_category()).message();
    }
}

void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const long written = WriteFunction.load()(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) WriteFailed(errno);
        if (written == 0) WriteFailed(0);
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void UseFileWriteFunction(FileWriteFunction write) {
    WriteFunction = write != nullptr ? write : SystemWrite;
}

void CopyFileSafely(const fs::path& source, const fs::path& target, bool replace) {
    std::error_code error;
    if (!replace && fs::exists(target, error)) throw std::runtime_error("the file exists already");
    const Descriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.Fd < 0) ReadFailed(source, errno);
    struct stat status {};
    if (::fstat(in.Fd, &status) != 0) ReadFailed(source, errno);
    if (!S_ISREG(status.st_mode))
        throw std::runtime_error("the file " + Quoted(source) + " is not a regular file");
    PartialFile partial(target);
    Descriptor out(OpenPartial(partial, S_IRUSR | S_IWUSR));
    constexpr std::size_t kChunk = std::size_t(1) << 20;
    const std::unique_ptr<char[]> buffer(new char[kChunk]);
    std::uintmax_t copied = 0;
    while (true) {
        const ssize_t got = ::read(in.Fd, buffer.get(), kChunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ReadFailed(source, errno);
        if (got == 0) break;
        WriteAll(out.Fd, buffer.get(), static_cast<std::size_t>(got));
        copied += static_cast<std::uintmax_t>(got);
    }
    // A source that another program wrote in meanwhile is no copy of one moment.
    if (copied != static_cast<std::uintmax_t>(status.st_size))
        throw std::runtime_error("the file " + Quoted(source) + " changed while it was copied");
    if (::fchmod(out.Fd, status.st_mode & 07777) != 0) WriteFailed(errno);
    FinishWrite(out);
    // Without replace, the name is taken only when no file has it: a link fails on an existing name
    // where a rename would replace it.
    if (replace) {
        partial.Commit();
        return;
    }
    if (::link(partial.Path().c_str(), target.c_str()) == 0) {
        // The partial name goes with the object; the file under the target's name stays.
        SyncFolder(FolderOf(target));
        return;
    }
    if (errno == EEXIST) throw std::runtime_error("the file exists already");
    // A file system without links (FAT): the name was free a moment ago.
    partial.Commit();
}

void WriteFileSafely(const fs::path& target, std::string_view bytes) {
    PartialFile partial(target, PartialFile::OwnName{});
    Descriptor out(OpenPartial(partial, 0666));
    // The replacement keeps the permissions of the file it replaces.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && ::fchmod(out.Fd, old.st_mode & 07777) != 0) WriteFailed(errno);
    WriteAll(out.Fd, bytes.data(), bytes.size());
    FinishWrite(out);
    try {
        partial.Commit();
    } catch (const std::system_error& refused) {
        throw std::runtime_error("the file cannot be replaced (" + refused.code().message() + ")");
    }
}

void UsePartialFileRecord(const fs::path& record) {
    RecordFile() = record;
}

void RemoveUnfinishedPartialFiles() {
    if (RecordFile().empty()) return;
    std::vector<RecordLine> kept;
    for (RecordLine& line : ReadRecord()) {
        if (Running(line.Process)) {
            kept.push_back(std::move(line));
            continue;
        }
        const fs::path file(line.File);
        std::error_code error;
        if (file.is_absolute() && line.File.ends_with(kPartialSuffix) &&
            !fs::is_directory(fs::symlink_status(file, error)))
            RemovePartial(file);
    }
    WriteRecord(kept);
}

}  // namespace quellix

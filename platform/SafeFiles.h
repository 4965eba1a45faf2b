#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Files written so that a crash, a power loss or a full disk never leaves a half-written file where a
// whole one stood: a file is written beside its target under the target's name + ".partial", flushed to
// disk, renamed over the target, and the folder's new entry flushed too.
//
// While a partial file exists it is listed in a record file (one per user, set by the program at start),
// so that the partial files of a program killed in the middle can be removed at the next start without
// looking at any file the program did not make.
namespace quellix {

// Whether the file or folder is marked read-only for this process: the write permission that applies to
// the effective user (the owner's, the group's or everybody's) is not set. Read from the mode bits, so
// that a file the user marked read-only is left alone also by a program that the system would let write
// it (run by the administrator). False for a path that does not exist.
bool IsMarkedReadOnly(const std::filesystem::path& path);

// What keeps a file written beside `target` from taking its place, as the disk tells it: the target
// marked read-only (IsMarkedReadOnly, or its permissions deny this process), the target marked
// immutable or append-only (which holds for root too), or a folder that is marked read-only, immutable
// or append-only or that this process may not write in. A read-only disk is none of these: its write
// fails with EROFS.
enum class ReplaceObstacle { None, ReadOnlyFile, ImmutableFile, ReadOnlyFolder };
ReplaceObstacle FindReplaceObstacle(const std::filesystem::path& target);

// Why a file written beside `target` may not take its place (FindReplaceObstacle): "the file is
// read-only", "the file is marked immutable" or "the folder is read-only"; nothing when it may.
std::optional<std::string> ReplaceRefusal(const std::filesystem::path& target);

// Flushes a file's content, or a folder's list of names, to disk; false when the system refuses.
bool SyncFile(const std::filesystem::path& file);
bool SyncFolder(const std::filesystem::path& folder);

// A file being written beside its target. While the object lives the partial file is listed in the
// record; when it goes away without Commit() the partial file and its "-journal" (a database written
// there leaves one) are removed.
class PartialFile {
  public:
    explicit PartialFile(std::filesystem::path target);
    // With a name of this process's own, target + "." + the process id + "-" + a count + ".partial", so
    // that two programs writing the same file at once do not write into one partial file.
    struct OwnName {};
    PartialFile(std::filesystem::path target, OwnName);
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    // target + ".partial" (or the name of its own)
    const std::filesystem::path& Path() const { return Partial; }

    // Flushes the partial file to disk, renames it over the target and flushes the folder. Raises
    // std::runtime_error with the reason when the file cannot be flushed, std::system_error when it
    // cannot be renamed; the partial file is then removed when the object goes away.
    void Commit();

  private:
    std::filesystem::path Target;
    std::filesystem::path Partial;
    bool Committed = false;
};

// Why a write failed, for the system's error number, in the user's words: "the disk is full" (ENOSPC,
// EDQUOT, and a write that wrote nothing), "the file is larger than the disk takes" (EFBIG), "the disk is
// read-only" (EROFS), "the disk could not be written (Input/output error)" (EIO), else the system's text
// ("Permission denied"). No full stop.
std::string WriteFailureText(int error);

// Writes every byte to the open file, a short write continued where it stopped; raises
// std::runtime_error(WriteFailureText) when the system refuses or writes nothing.
void WriteAll(int fd, const char* data, std::size_t size);

// The function every write of WriteAll goes through; ::write unless a test puts in one that fails after
// some bytes, as a disk that fills does. Null puts ::write back.
using FileWriteFunction = long (*)(int fd, const void* data, std::size_t size);
void UseFileWriteFunction(FileWriteFunction write);

// Copies the file `source` to `target` as a PartialFile does: every byte written beside it and checked
// (WriteAll), the copy's length checked against what was read, flushed, renamed, the folder flushed.
// The copy has the source's permissions. With replace false a file of the target name is never replaced
// (the copy fails). Raises std::runtime_error with the reason ("the disk is full", "the file exists
// already", "the file "…" could not be read: …"); target is then as it was and nothing is left beside it.
void CopyFileSafely(const std::filesystem::path& source, const std::filesystem::path& target, bool replace);

// Replaces (or creates) the file `target` by `bytes` as a PartialFile of its own name: written beside it
// and checked (WriteAll), flushed, renamed over it. A file it replaces keeps its permissions; a new one gets
// those of a new file (0666 less the umask). Raises std::runtime_error with the reason (WriteFailureText,
// or why the file beside it could not be made or renamed); target is then as it was and nothing is left
// beside it.
void WriteFileSafely(const std::filesystem::path& target, std::string_view bytes);

// The record file of the partial files being written; empty (the default) records nothing. The program
// sets it at start, before it writes anything.
void UsePartialFileRecord(const std::filesystem::path& record);

// Removes the partial files that the record lists and that no running program is writing (a program
// killed in the middle of a write), and their "-journal" files. Only names ending in ".partial" are ever
// removed, so a damaged record cannot cost a user's file.
void RemoveUnfinishedPartialFiles();

}  // namespace quellix

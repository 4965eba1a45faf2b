#pragma once

#include "platform/Database.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The projects of the master database (table Projects) and their database files. Headless: the
// dialogs and the main window's project commands call these with the master database they hold.
namespace quellix {

inline constexpr const char* kMasterDatabaseFile = "XVProjects.mdb";
inline constexpr const char* kMasterBackupFile = "XVProjects.bak";
inline constexpr const char* kBlankProjectFile = "blankQuellix.mdb";
// A project database is "<number>.<name>" followed by this; an exported one is "<name>" followed by
// kExportSuffix, and importing asks for a file name that contains it.
inline constexpr const char* kProjectFileSuffix = ".quellix.mdb";
inline constexpr const char* kExportSuffix = "quellix.mdb";

// One row of table Projects as the dialogs show it; every column as text.
struct SProjectList {
    std::string ProjectNumber;
    std::string ProjectName;
    std::string Directory;

    bool operator==(const SProjectList&) const = default;
};

// Every row of table Projects in ascending numeric ProjectNumber (so 2 before 10).
std::vector<SProjectList> ReadProjects(Database& master);

// One more than the highest ProjectNumber; 1 when the table has no row.
long long NextProjectNumber(Database& master);

// The characters a project name may not contain, in the order the message lists them.
inline constexpr std::string_view kRefusedProjectNameCharacters = "\\/:*?#<>;|\"'";

// False when the name contains one of kRefusedProjectNameCharacters.
bool ValidProjectName(std::string_view name);

// The longest name, in bytes of UTF-8 (characters, for a name of plain letters), that a project numbered
// `number` can have in folder, its backups going to backupFolder (none when empty): every file the program
// makes of the project's name must keep within the file system's limit on a file name. The longest are,
// in the project's folder, the journal of the partial copy that a restore writes beside the project file
// ("<number>.<name>.quellix.mdb.partial-journal") and, in the backup folder, that of a backup's partial
// copy ("<stamp>_<number>.<name>.quellix.bak.partial-journal", the stamp a day number of at most
// kLongestBackupStamp characters). The limit is the one of each folder, or of its nearest existing parent
// when it does not exist yet.
inline constexpr std::size_t kLongestBackupStamp = 16;  // 15 significant digits and the point
std::size_t LongestProjectName(const std::filesystem::path& folder, std::string_view number,
                               const std::filesystem::path& backupFolder = {});

// Why the name cannot become part of a project file name (a path separator, "..", a control character,
// nothing but blanks, ...), or nothing when it can. ValidProjectName is checked separately, as its
// message is a different one.
std::optional<std::string> ProjectNameProblem(std::string_view name);

// <directory>/<number>.<name>.quellix.mdb; throws std::invalid_argument when the name (with the number)
// cannot be part of a file name, so the result always lies directly in directory.
std::filesystem::path ProjectFilePath(const std::filesystem::path& directory, std::string_view number,
                                      std::string_view name);
std::filesystem::path ProjectFilePath(const SProjectList& project);

// <folder>/<name>quellix.mdb, the file Export Project writes; throws as ProjectFilePath.
std::filesystem::path ExportFilePath(const std::filesystem::path& folder, std::string_view name);

// Why the project file `file` could not be made or written where it is to go, in the words of the
// refusal that a save into it would meet (DatabaseWriteRefusal), with what to do: "The project file "…"
// cannot be written: this program may not write in its folder "…". Make the folder writable, or choose
// another folder." (or "...: its disk is read-only. Choose another folder."); nothing when it can be
// written. The same probe as Database::Open's, which
// holds for root too (the mode bits and the immutable mark are read, not only what the system allows).
std::optional<std::string> ProjectFileRefusal(const std::filesystem::path& file);

// Records another folder for the project with this number.
void SetProjectDirectory(Database& master, std::string_view number, const std::string& directory);

// Deletes the row whose three columns, read as text, equal the project's; false when there is none.
bool RemoveProjectRow(Database& master, const SProjectList& project);

// Copies XVProjects.mdb over XVProjects.bak in databaseDir, written beside it, flushed and renamed over
// it (CopyDatabaseFile), so that a crash in the middle keeps the earlier copy; a failed copy is not
// reported.
void BackupMasterDatabase(const std::filesystem::path& databaseDir);

enum class CreateResult {
    Created,
    BlankMissing,   // blankQuellix.mdb not in the database folder: no row is kept, no file written
    TargetExists,   // the project file exists already: no row is kept, the file is not touched
    CopyFailed,     // the blank database could not be copied to the project file: no row is kept
    FolderRefused,  // the project file could not be written in the folder (ProjectFileRefusal): nothing
                    // is written, not even the backup of the master database
};

struct CreateOutcome {
    CreateResult Result = CreateResult::Created;
    SProjectList Project;  // the new project (its number even when the creation failed)
    // With CopyFailed: what the file system said; with FolderRefused: ProjectFileRefusal.
    std::string Reason;
};

// New Project after the dialog's checks (name checked with ProjectNameProblem and ValidProjectName,
// folder existing): backs up the master database, copies blankQuellix.mdb from databaseDir to the project
// file of the next number (flushed to disk, CopyFileSafely) and then appends the row.
CreateOutcome CreateProject(Database& master, const std::filesystem::path& databaseDir,
                            const std::string& name, const std::string& folder);

struct ImportOutcome {
    bool Copied = false;  // false: the row stays, the file could not be copied
    std::string Error;    // why the copy failed
    SProjectList Project;
};

// Import Project after the dialog's checks: backs up the master database, copies the file over the
// project file of the next number (flushed to disk, CopyFileSafely: a file of that name is replaced only
// by the whole copy) and then appends the row, also when the copy failed. Throws
// std::invalid_argument, before anything is written, when the file to import is the target itself, or
// when the project file could not be written there (ProjectFileRefusal, as the message).
ImportOutcome ImportProject(Database& master, const std::filesystem::path& databaseDir,
                            const std::filesystem::path& file, const std::string& name,
                            const std::string& folder);

}  // namespace quellix

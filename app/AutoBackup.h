#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The automatic backups of the master database and of the open project, and their restore. Headless:
// the main window's timers and menu commands call these with the folders, the moment and the prompts.
//
// A backup is the file <stamp>_<database name>.bak in the backup folder, where the stamp is the moment
// of the copy as a day number (DayClock.h) in C-locale text ("45123.5589583333") and the database name
// is "XVProjects" for the master database or "<number>.<name>.quellix" for a project.
namespace quellix {

// One backup file.
struct SBackFile {
    double Stamp = 0;      // the moment of the copy, as a day number
    std::string Name;      // the file name after the first "_": database name and ".bak"
    std::string DateTime;  // the stamp as "YYYY-MM-DD hh:mm:ss"
    std::string FileName;  // the whole file name
};

struct SBackUp {
    std::vector<SBackFile> Files;
};

// The timer interval of a backup interval index ("5 minutes", "10 minutes", "20 minutes", "30 minutes",
// "1 hour", "2 hours"), in ms; nothing for an index outside the list.
std::optional<int> BackupIntervalMs(int index);

// "<number>.<name>.quellix": the database name of a project, whose file is that name and ".mdb".
// Throws std::invalid_argument when number and name cannot be part of a project file name.
std::string ProjectDatabaseName(std::string_view number, std::string_view name);
inline constexpr const char* kMasterDatabaseStem = "XVProjects";
inline constexpr const char* kDatabaseExtension = ".mdb";

// The backup folder in a database folder: <databaseDir>/Backup; empty for an empty databaseDir.
std::filesystem::path BackupFolder(const std::filesystem::path& databaseDir);

// The backup file fileName read: its stamp and database name. Nothing unless the name is exactly a
// number (digits with an optional "." and fraction), "_", a database name and ".bak".
struct BackupName {
    double Stamp = 0;
    std::string Database;
};
std::optional<BackupName> ReadBackupName(std::string_view fileName);

// The prompts of a restore.
class BackupPrompts {
  public:
    virtual ~BackupPrompts() = default;
    // A Yes/No question; true for Yes.
    virtual bool Confirm(const std::string& question) = 0;
    // Shows the chooser with the backups; the row chosen (1 is the first backup), or nothing when the
    // chooser was cancelled or closed without a row.
    virtual std::optional<int> ChooseBackup(const SBackUp& backups) = 0;
    virtual void Inform(const std::string& text) = 0;
    virtual void Fail(const std::string& text) = 0;
};

// The connection to the file a restore replaces: closed for the copies and opened again after them.
class RestoreConnection {
  public:
    virtual ~RestoreConnection() = default;
    // False when the file cannot be let go (the user cancelled a save question); it may also throw (a
    // save failed). Either way the restore stops before touching a file.
    virtual bool Close() = 0;
    // Runs once Close has run, whatever the copies did; reports its own failures.
    virtual void Reopen() = 0;
};

enum class RestoreResult {
    NotConfirmed,  // the question was answered No
    NotChosen,     // the chooser was cancelled, closed without a backup row, or its file is gone
    TargetMissing,
    NotClosed,  // the connection to the file was kept open (a save question was cancelled)
    BadBackup,  // the chosen backup does not open or fails SQLite's quick check: nothing was touched
    ReadOnly,   // the file, or its folder, cannot be written: nothing was touched
    Restored,
    SetAsideFailed,  // the replaced file could not be kept as ".tbk": it was not touched
    CopyFailed,      // the backup could not be copied over the file: the ".tbk" copy was put back
};

class TAutoBackUpClass {
  public:
    // Puts the database file `from` in place of `to` (throws on failure); tests make it fail. By default
    // through SQLite (RestoreDatabaseFile): `from` must be a sound database, a journal a crash left beside
    // `to` is settled first, and a failed copy leaves `to` as it was.
    using FileCopier =
        std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)>;
    FileCopier CopyFile;

    TAutoBackUpClass();

    // Copies sourceFolder/<name><extension> to the backup folder as the backup taken at `now` (a day
    // number), through SQLite's online backup, so that a database open elsewhere is copied whole. The
    // backup folder is created when it is missing (its parent must exist). Nothing happens when a text
    // is empty. Returns the backup file written, or nothing; a failed copy leaves no file, and `failure`
    // (when given) is set to why: the folder could not be created, is read-only (IsMarkedReadOnly) or
    // cannot be written, the source is missing or not a regular file, or the copy's own reason (a full
    // disk). It is left empty when nothing was tried.
    std::optional<std::filesystem::path> BackupDatabase(const std::string& name, const std::string& extension,
                                                        const std::filesystem::path& sourceFolder,
                                                        const std::filesystem::path& backupFolder, double now,
                                                        std::string* failure = nullptr) const;

    // Removes what copies cut short left in the backup folder (the program killed in the middle of a
    // backup or a restore): "<backup>.bak.partial", "<name>.tbk.partial" and their "-journal" files.
    // BackupDatabase runs it first.
    void RemoveUnfinishedCopies(const std::filesystem::path& backupFolder) const;

    // Keeps the 11 newest backups of every database in the folder and deletes the older ones. Newest
    // means the highest stamp, and of equal stamps the file name that sorts last. Files that are not
    // backups (ReadBackupName) are left alone.
    void PruneBackups(const std::filesystem::path& backupFolder) const;

    // The backups of database `name` among the file names of a backup folder, oldest first (by stamp,
    // then by file name).
    static SBackUp ListBackups(const std::string& name, const std::vector<std::string>& fileNames);
    // The file names in a folder; empty when it is missing.
    static std::vector<std::string> FolderFiles(const std::filesystem::path& folder);

    // Puts a backup of sourceFolder/<name><extension> back in its place: asks, lets the user choose a
    // backup, checks it (a backup that does not open read only or fails SQLite's quick check is refused
    // with the reason, before anything is closed or copied, and so is a file or folder marked read-only),
    // closes the connection to the file (none when no connection has it open), keeps the file as
    // backupFolder/<name>.tbk, copies the backup over it and opens the connection again. A file that
    // does not open as a sound database never replaces the ".tbk" copy: the copy kept from before stays.
    // A copy of the backup that fails (a disk that fills midway) leaves the file byte for byte as it was;
    // the ".tbk" copy is put back only over a file that the failed copy changed.
    // A copy that SQLite refuses as read-only (a read-only file system) has changed nothing and says so.
    // The messages name the database by `description` ("QUELLIX Project.", "Main Database.").
    RestoreResult RestoreDatabase(const std::string& name, const std::string& extension,
                                  const std::filesystem::path& sourceFolder,
                                  const std::filesystem::path& backupFolder, RestoreConnection* connection,
                                  const std::string& description, BackupPrompts& prompts) const;
};

}  // namespace quellix

// The backups of the databases: their file names, the intervals, and the copy, the pruning and the restore.
#include "app/AutoBackup.h"

#include "app/DayClock.h"
#include "app/ProjectService.h"
#include "platform/Database.h"
#include "platform/NumberText.h"
#include "platform/SafeFiles.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <exception>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <tuple>
#include <vector>

#include <unistd.h>

namespace quellix {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBackupExtension = ".bak";
constexpr std::string_view kSetAsideExtension = ".tbk";
// Copies of each database that pruning keeps.
constexpr std::size_t kKeptBackups = 11;

// Index 0 ("5 minutes") is five minutes; the list once fired every ten seconds there, which left
// less than two minutes of history in the 11 copies kept.
constexpr std::array<int, 6> kIntervalsMs = {300000, 600000, 1200000, 1800000, 3600000, 7200000};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits, optionally followed by "." and digits.
bool IsStampText(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() || (point != std::string_view::npos && fraction.empty())) return false;
    return std::all_of(whole.begin(), whole.end(), IsDigit) &&
           std::all_of(fraction.begin(), fraction.end(), IsDigit);
}

bool Older(const SBackFile& a, const SBackFile& b) {
    return std::tie(a.Stamp, a.FileName) < std::tie(b.Stamp, b.FileName);
}

void CopyThroughDatabase(const fs::path& from, const fs::path& to) {
    RestoreDatabaseFile(from, to);
}

// The names of the partial copies that a backup ("…bak.partial") or the ".tbk" copy of a restore leaves
// while it runs, and their journals.
bool IsUnfinishedCopy(std::string_view fileName) {
    for (std::string_view kept : {kBackupExtension, kSetAsideExtension})
        for (std::string_view suffix : {".partial", ".partial-journal"}) {
            const std::string ending = std::string(kept) + std::string(suffix);
            if (fileName.size() > ending.size() && fileName.ends_with(ending)) return true;
        }
    return false;
}

// A fingerprint of a file's bytes (64-bit FNV-1a), to see whether a failed copy left it as it was;
// nothing when it cannot be read.
std::optional<std::uint64_t> Fingerprint(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::uint64_t hash = 14695981039346656037ull;
    std::vector<char> chunk(std::size_t(1) << 16);
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            hash ^= static_cast<unsigned char>(chunk[static_cast<std::size_t>(i)]);
            hash *= 1099511628211ull;
        }
    }
    if (in.bad()) return std::nullopt;
    return hash;
}

// "The backup <file> cannot be restored: <reason>.\nThe Main Database was not changed."
std::string NotRestored(const fs::path& backup, std::string reason, const std::string& description) {
    if (reason.ends_with('.')) reason.pop_back();
    // The description ends in a full stop ("Main Database."), the sentence here goes on.
    const std::string database =
        description.ends_with('.') ? description.substr(0, description.size() - 1) : description;
    return "The backup " + backup.filename().string() + " cannot be restored: " + reason + ".\nThe " + database +
           " was not changed.";
}

}  // namespace

std::optional<int> BackupIntervalMs(int index) {
    if (index < 0 || index >= static_cast<int>(kIntervalsMs.size())) return std::nullopt;
    return kIntervalsMs[static_cast<std::size_t>(index)];
}

std::string ProjectDatabaseName(std::string_view number, std::string_view name) {
    // The same checks as the project's file name; its file name less ".mdb".
    const std::string file = ProjectFilePath(fs::path(), number, name).filename().string();
    return file.substr(0, file.size() - std::string_view(kDatabaseExtension).size());
}

fs::path BackupFolder(const fs::path& databaseDir) {
    if (databaseDir.empty()) return {};
    return databaseDir / "Backup";
}

std::optional<BackupName> ReadBackupName(std::string_view fileName) {
    const std::size_t separator = fileName.find('_');
    if (separator == std::string_view::npos || !fileName.ends_with(kBackupExtension)) return std::nullopt;
    // Something between the "_" and ".bak".
    if (separator + 1 + kBackupExtension.size() >= fileName.size()) return std::nullopt;
    const std::string_view stamp = fileName.substr(0, separator);
    const std::string_view database =
        fileName.substr(separator + 1, fileName.size() - kBackupExtension.size() - separator - 1);
    if (!IsStampText(stamp)) return std::nullopt;
    const std::optional<double> value = ParseDouble(stamp);
    if (!value) return std::nullopt;
    return BackupName{*value, std::string(database)};
}

TAutoBackUpClass::TAutoBackUpClass() : CopyFile(CopyThroughDatabase) {}

std::optional<fs::path> TAutoBackUpClass::BackupDatabase(const std::string& name,
                                                         const std::string& extension,
                                                         const fs::path& sourceFolder,
                                                         const fs::path& backupFolder, double now,
                                                         std::string* failure) const {
    if (name.empty() || extension.empty() || sourceFolder.empty() || backupFolder.empty())
        return std::nullopt;
    const fs::path source = sourceFolder / (name + extension);
    std::error_code error;
    const auto failed = [&](const std::string& reason) -> std::optional<fs::path> {
        if (failure) *failure = reason;
        return std::nullopt;
    };
    // A file that has gone (deleted, or its folder moved or unmounted) is a backup that failed, not one
    // that was not due.
    if (!fs::is_regular_file(source, error))
        return failed(fs::exists(source, error) ? "the file " + source.string() + " is not a regular file"
                                                : "the file " + source.string() + " is missing");
    if (!fs::is_directory(backupFolder, error)) {
        fs::create_directory(backupFolder, error);
        if (error) return failed("the folder could not be created: " + error.message());
    }
    if (IsMarkedReadOnly(backupFolder)) return failed("the folder is read-only");
    if (::access(backupFolder.c_str(), W_OK) != 0)
        return failed("the folder cannot be written: " + std::error_code(errno, std::system_category()).message());
    RemoveUnfinishedCopies(backupFolder);
    const fs::path target = backupFolder / (FormatNumber(now) + "_" + name + std::string(kBackupExtension));
    try {
        CopyDatabaseFile(source, target);
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    return target;
}

void TAutoBackUpClass::RemoveUnfinishedCopies(const fs::path& backupFolder) const {
    for (const std::string& fileName : FolderFiles(backupFolder)) {
        if (!IsUnfinishedCopy(fileName)) continue;
        std::error_code ignored;
        fs::remove(backupFolder / fileName, ignored);
    }
}

void TAutoBackUpClass::PruneBackups(const fs::path& backupFolder) const {
    std::map<std::string, std::vector<SBackFile>> groups;
    for (const std::string& fileName : FolderFiles(backupFolder)) {
        const std::optional<BackupName> backup = ReadBackupName(fileName);
        if (!backup) continue;
        groups[backup->Database].push_back({backup->Stamp, {}, {}, fileName});
    }
    for (auto& [database, files] : groups) {
        if (files.size() <= kKeptBackups) continue;
        std::sort(files.begin(), files.end(), Older);
        for (std::size_t i = 0; i + kKeptBackups < files.size(); ++i) {
            std::error_code ignored;
            fs::remove(backupFolder / files[i].FileName, ignored);
        }
    }
}

SBackUp TAutoBackUpClass::ListBackups(const std::string& name, const std::vector<std::string>& fileNames) {
    SBackUp list;
    for (const std::string& fileName : fileNames) {
        const std::optional<BackupName> backup = ReadBackupName(fileName);
        if (!backup || backup->Database != name) continue;
        list.Files.push_back(
            {backup->Stamp, fileName.substr(fileName.find('_') + 1), DayNumberText(backup->Stamp), fileName});
    }
    std::sort(list.Files.begin(), list.Files.end(), Older);
    return list;
}

std::vector<std::string> TAutoBackUpClass::FolderFiles(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (it->is_regular_file(ignored)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

RestoreResult TAutoBackUpClass::RestoreDatabase(const std::string& name, const std::string& extension,
                                                const fs::path& sourceFolder, const fs::path& backupFolder,
                                                RestoreConnection* connection, const std::string& description,
                                                BackupPrompts& prompts) const {
    if (!prompts.Confirm("Are you sure you want to restore a backup copy of the " + description))
        return RestoreResult::NotConfirmed;
    const fs::path target = sourceFolder / (name + extension);
    const SBackUp backups = ListBackups(name, FolderFiles(backupFolder));
    const std::optional<int> row = prompts.ChooseBackup(backups);
    if (!row || *row < 1 || *row > static_cast<int>(backups.Files.size())) return RestoreResult::NotChosen;
    const fs::path backup = backupFolder / backups.Files[static_cast<std::size_t>(*row - 1)].FileName;
    std::error_code error;
    if (!fs::is_regular_file(backup, error)) return RestoreResult::NotChosen;
    if (sourceFolder.empty() || !fs::is_regular_file(target, error)) {
        prompts.Inform("The " + description + " does not exist!");
        return RestoreResult::TargetMissing;
    }

    // The backup is checked before anything is closed or replaced: a truncated or damaged copy would
    // take the place of a sound file that then could not be opened.
    const std::string damage = DatabaseFileProblem(backup);
    if (!damage.empty()) {
        prompts.Fail(NotRestored(backup, damage, description));
        return RestoreResult::BadBackup;
    }

    // SQLite writes the backup into the file and its journal beside it; the ".tbk" copy is not worth
    // making for a file that is to stay as it is.
    const fs::path folder = target.parent_path();
    const std::string readOnly = IsMarkedReadOnly(target)   ? "the file " + target.string() + " is read-only"
                                 : IsMarkedReadOnly(folder) ? "the folder " + folder.string() + " is read-only"
                                                            : std::string();
    if (!readOnly.empty()) {
        prompts.Fail(NotRestored(backup, readOnly, description));
        return RestoreResult::ReadOnly;
    }

    if (connection && !connection->Close()) return RestoreResult::NotClosed;
    const fs::path setAside = backupFolder / (name + std::string(kSetAsideExtension));
    RestoreResult result = RestoreResult::Restored;
    std::string failure;
    // Only a file that opens as a sound database (a journal left by a crash settled first) replaces the
    // ".tbk" copy; after a damaged file the copy kept from before is the one worth having.
    const bool keepAside = SettleDatabaseFile(target).empty();
    if (keepAside) {
        try {
            CopyFile(target, setAside);
        } catch (const std::exception& e) {
            result = RestoreResult::SetAsideFailed;
            failure = e.what();
        }
    }
    // A copy that fails before it is done leaves the file as it was (it is written in one transaction,
    // or beside it); the kept copy goes back only over a file that the failure changed, since putting it
    // back writes the file anew, and on a disk that has filled may fail in its turn.
    const std::optional<std::uint64_t> before = keepAside ? Fingerprint(target) : std::nullopt;
    if (result == RestoreResult::Restored) {
        try {
            CopyFile(backup, target);
        } catch (const std::exception& e) {
            result = RestoreResult::CopyFailed;
            failure = e.what();
            // SQLite refused to write the file at all: it is as it was, and putting the ".tbk" copy back
            // would be refused in the same way.
            if (const auto* refused = dynamic_cast<const DatabaseError*>(&e); refused && refused->ReadOnly())
                result = RestoreResult::ReadOnly;
            if (keepAside && result == RestoreResult::CopyFailed &&
                (!before || Fingerprint(target) != before)) {
                try {
                    CopyFile(setAside, target);
                } catch (const std::exception& again) {
                    failure += "\nThe replaced file could not be put back; it is kept as " +
                               setAside.string() + ": " + again.what();
                }
            }
        }
    }
    if (connection) connection->Reopen();
    if (result == RestoreResult::Restored)
        prompts.Inform("Successfully restored the " + description);
    else if (result == RestoreResult::ReadOnly)
        prompts.Fail(NotRestored(backup, failure, description));
    else
        prompts.Fail("An Error occurred while restoring the " + description + "\n" + failure);
    return result;
}

}  // namespace quellix

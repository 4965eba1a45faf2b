#include "app/ProjectService.h"

#include "platform/Dataset.h"
#include "platform/FileNames.h"
#include "platform/SafeFiles.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace quellix {

namespace fs = std::filesystem;

namespace {

// The integer value of a ProjectNumber read as text; 0 for text that is not a number.
long long NumberOf(std::string_view text) {
    long long value = 0;
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return 0;
    std::from_chars(text.data() + begin, text.data() + text.size(), value);
    return value;
}

const std::string kProjectsTable = "Projects";

}  // namespace

std::vector<SProjectList> ReadProjects(Database& master) {
    Dataset table = Dataset::Table(master, kProjectsTable);
    table.Open();
    std::vector<SProjectList> rows;
    rows.reserve(static_cast<std::size_t>(table.RecordCount()));
    for (table.First(); !table.Eof(); table.Next())
        rows.push_back(
            {table.GetText("ProjectNumber"), table.GetText("ProjectName"), table.GetText("Directory")});
    table.Close();
    std::stable_sort(rows.begin(), rows.end(), [](const SProjectList& a, const SProjectList& b) {
        return NumberOf(a.ProjectNumber) < NumberOf(b.ProjectNumber);
    });
    return rows;
}

long long NextProjectNumber(Database& master) {
    // The column may hold text in a master database written elsewhere: order by its integer value.
    Dataset query(master, "", "SELECT ProjectNumber FROM Projects ORDER BY CAST(ProjectNumber AS INTEGER)");
    query.Open();
    if (query.RecordCount() == 0) return 1;
    query.Last();
    return NumberOf(query.GetText("ProjectNumber")) + 1;
}

bool ValidProjectName(std::string_view name) {
    return name.find_first_of(kRefusedProjectNameCharacters) == std::string_view::npos;
}

namespace {

// The longest file name that folder, or its nearest existing parent, allows.
std::size_t NameLimit(const fs::path& folder) {
    // Most file systems allow 255 bytes; pathconf tells the real limit where it can.
    long limit = 255;
    std::error_code error;
    fs::path existing = folder.empty() ? fs::path(".") : folder;
    while (!fs::exists(existing, error) && existing.has_relative_path()) existing = existing.parent_path();
    if (const long found = ::pathconf(existing.c_str(), _PC_NAME_MAX); found > 0) limit = found;
    return static_cast<std::size_t>(limit);
}

constexpr std::string_view kPartialJournal = ".partial-journal";

}  // namespace

std::size_t LongestProjectName(const fs::path& folder, std::string_view number, const fs::path& backupFolder) {
    const std::size_t numbered = number.size() + 1;  // "<number>."
    // "<number>.<name>.quellix.mdb.partial-journal"
    const std::size_t inFolder = numbered + std::string_view(kProjectFileSuffix).size() + kPartialJournal.size();
    std::size_t longest = NameLimit(folder) > inFolder ? NameLimit(folder) - inFolder : 0;
    if (!backupFolder.empty()) {
        // "<stamp>_<number>.<name>.quellix.bak.partial-journal": ".bak" as long as ".mdb"
        const std::size_t inBackups = kLongestBackupStamp + 1 + inFolder;
        const std::size_t limit = NameLimit(backupFolder);
        longest = std::min(longest, limit > inBackups ? limit - inBackups : 0);
    }
    return longest;
}

std::optional<std::string> ProjectNameProblem(std::string_view name) {
    if (!name.empty() && name.find_first_not_of(" \t") == std::string_view::npos)
        return "A project name cannot consist of blanks only.";
    return CheckFileNamePart(name);
}

fs::path ProjectFilePath(const fs::path& directory, std::string_view number, std::string_view name) {
    if (const auto problem = ProjectNameProblem(name)) throw std::invalid_argument(*problem);
    return FileInFolder(directory, std::string(number) + "." + std::string(name) + kProjectFileSuffix);
}

fs::path ProjectFilePath(const SProjectList& project) {
    return ProjectFilePath(fs::path(project.Directory), project.ProjectNumber, project.ProjectName);
}

fs::path ExportFilePath(const fs::path& folder, std::string_view name) {
    if (const auto problem = ProjectNameProblem(name)) throw std::invalid_argument(*problem);
    return FileInFolder(folder, std::string(name) + kExportSuffix);
}

std::optional<std::string> ProjectFileRefusal(const fs::path& file) {
    std::optional<std::string> reason = DatabaseWriteRefusal(file);
    if (!reason) return std::nullopt;
    // "… Make the folder writable" goes on with the other way out; a reason without advice gets it.
    return "The project file \"" + file.string() + "\" cannot be written: " + *reason +
           (reason->ends_with("writable") ? ", or choose another folder." : ". Choose another folder.");
}

void SetProjectDirectory(Database& master, std::string_view number, const std::string& directory) {
    master.Execute("UPDATE Projects SET Directory = :Directory WHERE ProjectNumber = :Number",
                   {{"Directory", directory}, {"Number", NumberOf(number)}});
}

bool RemoveProjectRow(Database& master, const SProjectList& project) {
    Dataset table = Dataset::Table(master, kProjectsTable);
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
        if (table.GetText("ProjectNumber") == project.ProjectNumber &&
            table.GetText("ProjectName") == project.ProjectName &&
            table.GetText("Directory") == project.Directory) {
            table.Delete();
            return true;
        }
    }
    return false;
}

void BackupMasterDatabase(const fs::path& databaseDir) {
    try {
        CopyDatabaseFile(databaseDir / kMasterDatabaseFile, databaseDir / kMasterBackupFile);
    } catch (const std::exception&) {
        // Not reported: the earlier copy stays as it was.
    }
}

namespace {

// Appends the row of a new project.
void AppendProject(Database& master, const SProjectList& project) {
    Dataset table = Dataset::Table(master, kProjectsTable);
    table.Open();
    table.Insert();
    table.SetInt("ProjectNumber", NumberOf(project.ProjectNumber));
    table.SetText("ProjectName", project.ProjectName);
    table.SetText("Directory", project.Directory);
    table.Post();
}

}  // namespace

CreateOutcome CreateProject(Database& master, const fs::path& databaseDir, const std::string& name,
                            const std::string& folder) {
    CreateOutcome outcome;
    outcome.Project = {std::to_string(NextProjectNumber(master)), name, folder};
    // The target's name is checked before anything is written.
    const fs::path blank = databaseDir / kBlankProjectFile;
    const fs::path target = ProjectFilePath(outcome.Project);
    std::error_code error;
    // A folder the project could not be saved in gets neither a file nor a row.
    if (!fs::exists(target, error)) {
        if (std::optional<std::string> refusal = ProjectFileRefusal(target)) {
            outcome.Result = CreateResult::FolderRefused;
            outcome.Reason = std::move(*refusal);
            return outcome;
        }
    }
    BackupMasterDatabase(databaseDir);
    if (!fs::is_regular_file(blank, error)) {
        outcome.Result = CreateResult::BlankMissing;
        return outcome;
    }
    if (fs::exists(target, error)) {
        outcome.Result = CreateResult::TargetExists;
        return outcome;
    }
    // The file is whole on disk before the master database names it.
    try {
        CopyFileSafely(blank, target, false);
    } catch (const std::exception& failure) {
        outcome.Result = CreateResult::CopyFailed;
        outcome.Reason = failure.what();
        return outcome;
    }
    try {
        AppendProject(master, outcome.Project);
    } catch (...) {
        fs::remove(target, error);
        throw;
    }
    return outcome;
}

ImportOutcome ImportProject(Database& master, const fs::path& databaseDir, const fs::path& file,
                            const std::string& name, const std::string& folder) {
    ImportOutcome outcome;
    outcome.Project = {std::to_string(NextProjectNumber(master)), name, folder};
    const fs::path target = ProjectFilePath(outcome.Project);
    std::error_code error;
    // A project file is not imported onto itself.
    if (fs::exists(target, error) && fs::equivalent(file, target, error))
        throw std::invalid_argument("The file to be imported is the project file it would be copied to.");
    if (std::optional<std::string> refusal = ProjectFileRefusal(target))
        throw std::invalid_argument(*refusal);
    BackupMasterDatabase(databaseDir);
    // The file is whole on disk before the master database names it.
    try {
        CopyFileSafely(file, target, true);
        outcome.Copied = true;
    } catch (const std::exception& failure) {
        outcome.Error = failure.what();
    }
    AppendProject(master, outcome.Project);
    return outcome;
}

}  // namespace quellix

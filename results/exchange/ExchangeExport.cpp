#include "results/exchange/ExchangeExport.h"

#include "platform/SafeFiles.h"
#include "platform/WorkProgress.h"
#include "results/exchange/ExportWriters.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <new>
#include <optional>
#include <system_error>

namespace quellix {

namespace fs = std::filesystem;

namespace {

// Every refusal ends with a full stop.
[[noreturn]] void CannotWrite(const fs::path& file, const std::string& reason) {
    const bool stopped = !reason.empty() && reason.back() == '.';
    throw ExchangeFileError("The file " + QuotedFileName(file) + " could not be written: " + reason +
                            (stopped ? "" : "."));
}

fs::path FolderOfExport(const fs::path& file) {
    return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

constexpr const char* kFolderDenied = "this program may not write in the folder. Choose another folder.";

}  // namespace

std::optional<std::string> ObstacleText(ReplaceObstacle obstacle) {
    switch (obstacle) {
        case ReplaceObstacle::ReadOnlyFile:
            return "the file is read-only. Make it writable, or choose another name.";
        case ReplaceObstacle::ImmutableFile:
            return "the file is marked immutable, so that nothing may replace it. Make it writable, or choose "
                   "another name.";
        case ReplaceObstacle::ReadOnlyFolder:
            return "the folder is read-only. Choose another folder.";
        case ReplaceObstacle::None:
            break;
    }
    return std::nullopt;
}

namespace {

// A write the system denied (EACCES, EPERM), told by what stands in the way as the disk shows it after
// the failure: the file, when the folder may be written in and the file is there to be replaced (another
// program's hold, another user's file in a folder where only owners replace theirs); else the folder.
std::string DeniedWrite(const fs::path& file) {
    if (const std::optional<std::string> text = ObstacleText(FindReplaceObstacle(file))) return *text;
    std::error_code error;
    if (fs::exists(fs::symlink_status(file, error)))
        return "this program may not replace the file. Make it writable, close the program that holds it, or "
               "choose another name.";
    return kFolderDenied;
}

// What a system's refusal to write the file means, in the user's words and with what to do: the one
// place where an export's error number becomes a sentence.
std::string WriteRefusal(int error, const fs::path& file) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return "the disk is full. Free some space on it, or choose another folder.";
        case EFBIG:
            return "the file is larger than the disk takes. Choose a folder on another disk.";
        case ENOENT:
        case ENOTDIR:
            return "the folder " + QuotedFileName(FolderOfExport(file)) +
                   " does not exist. Choose another folder.";
        case EROFS:
            return "the disk is read-only. Choose another folder.";
        case EACCES:
        case EPERM:
            return DeniedWrite(file);
        case ETXTBSY:
        case EBUSY:
            return "the file is in use. Close it in the program that uses it, or choose another name.";
        case EISDIR:
            return "a folder has that name. Choose another name.";
        case ENAMETOOLONG:
            return "the name is too long. Choose a shorter name.";
        case ENOMEM:
            return "the memory ran out. Close other programs, or export fewer rows.";
        case EIO:
            return "the disk could not be written. Check the disk, or choose another folder.";
        default:
            return "the system refused the write (error " + std::to_string(error) + "). Choose another folder.";
    }
}

}  // namespace

void WriteExchangeFile(const fs::path& file, const ExchangeTable& table, ExchangeFormat format,
                       const ExportOptions& options, WorkProgress* progress) {
    if (format == ExchangeFormat::Clipboard) CannotWrite(file, "the clipboard is no file");
    if (format == ExchangeFormat::Access) CannotWrite(file, "Access databases cannot be written by this program");
    for (const std::vector<double>& row : table.Rows)
        if (row.size() != table.Columns.size()) CannotWrite(file, "the table's rows do not match its columns");
    // Nothing is created for a folder that is not there.
    std::error_code missing;
    if (!fs::is_directory(FolderOfExport(file), missing)) CannotWrite(file, WriteRefusal(ENOENT, file));
    // A file the user made read-only is not replaced, although the rename would be allowed.
    if (const std::optional<std::string> refusal = ObstacleText(FindReplaceObstacle(file))) CannotWrite(file, *refusal);
    // Written beside the file, flushed and renamed over it; removed when anything fails.
    PartialFile beside(file);
    const fs::path& partial = beside.Path();
    const ExportJob job{partial, file, table, options, progress};
    BeginStep(progress, "Writing the file", table.Rows.size());
    try {
        switch (format) {
            case ExchangeFormat::Xlsx:
                WriteXlsx(job);
                break;
            case ExchangeFormat::Csv:
            case ExchangeFormat::Tsv:
                WriteDelimited(job, format == ExchangeFormat::Csv ? ',' : '\t');
                break;
            case ExchangeFormat::Xls:
                WriteXls(job);
                break;
            case ExchangeFormat::Paradox:
                WriteParadox(job);
                break;
            case ExchangeFormat::Dbase:
                WriteDbase(job);
                break;
            case ExchangeFormat::Html:
                WriteHtml(job);
                break;
            case ExchangeFormat::Word:
                WriteWord(job);
                break;
            case ExchangeFormat::Sylk:
                WriteSylk(job);
                break;
            case ExchangeFormat::Dif:
                WriteDif(job);
                break;
            case ExchangeFormat::Wks:
                WriteWks(job);
                break;
            case ExchangeFormat::Quattro:
                WriteQuattro(job);
                break;
            case ExchangeFormat::Sql:
                WriteSql(job);
                break;
            case ExchangeFormat::Xml:
                WriteXml(job);
                break;
            case ExchangeFormat::Rtf:
                WriteRtf(job);
                break;
            case ExchangeFormat::Spss:
                WriteSpss(job);
                break;
            case ExchangeFormat::Pdf:
                WritePdf(job);
                break;
            case ExchangeFormat::Ldif:
                WriteLdif(job);
                break;
            case ExchangeFormat::Access:
            case ExchangeFormat::Clipboard:
                break;
        }
        // A Cancel while the file was written leaves nothing under its name (the partial file is removed
        // when `beside` goes away uncommitted).
        if (progress && progress->Cancelled()) throw WorkCancelled();
        try {
            beside.Commit();
        } catch (const std::system_error& refused) {
            throw WriteRefused(refused.code().value());
        } catch (const std::runtime_error&) {
            // The file could not be flushed to disk.
            throw WriteRefused(EIO);
        }
    } catch (const WorkCancelled&) {
        throw;
    } catch (const WriteRefused& refused) {
        CannotWrite(file, WriteRefusal(refused.Error, file));
    } catch (const std::bad_alloc&) {
        CannotWrite(file, WriteRefusal(ENOMEM, file));
    } catch (const std::exception& error) {
        // A format's limit, or a table the format cannot hold: the writer's own words.
        CannotWrite(file, error.what());
    }
}

ExchangeTable SelectedColumns(const ExchangeTable& table, const std::vector<std::string>& names) {
    std::vector<std::size_t> kept;
    ExchangeTable selected;
    for (std::size_t c = 0; c < table.Columns.size(); ++c) {
        if (std::find(names.begin(), names.end(), table.Columns[c]) == names.end()) continue;
        kept.push_back(c);
        selected.Columns.push_back(table.Columns[c]);
    }
    selected.Rows.reserve(table.Rows.size());
    for (const std::vector<double>& row : table.Rows) {
        std::vector<double>& values = selected.Rows.emplace_back();
        values.reserve(kept.size());
        for (std::size_t c : kept) values.push_back(c < row.size() ? row[c] : std::nan(""));
    }
    return selected;
}

}  // namespace quellix

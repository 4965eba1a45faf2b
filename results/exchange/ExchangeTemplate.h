#pragma once

#include "results/exchange/ColumnMatching.h"
#include "results/exchange/ExchangeFormats.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The choices of the export and import dialogs, saved to a template file and loaded again. The
// file is an INI file of one section, "Export Template" or "Import Template":
//   Format=Xlsx                 (the format's key, see ExchangeFormatKey)
//   File=/home/me/depth.xlsx    (empty: asked for when the dialog is confirmed)
//   Layout=Depth vs Concentration
//   Title line=1
//   Columns=3                   (the columns used; 0 for an import, which uses its layout's columns)
//   Column 1=Time
//   ...
//   Source Time=X               (an import's column matching: the file's column of each target,
//   Source Time by=Name          by its name or, with "Position", by its number from 1)
// A template is a few lines: a file beyond kMaxTemplateBytes, or one that is no regular file (a
// folder, a named pipe, a device), is refused before it is opened.
namespace quellix {

inline constexpr std::uintmax_t kMaxTemplateBytes = std::uintmax_t(4) << 20;

inline constexpr std::string_view kExportTemplateName = "SMExport.SME";
inline constexpr std::string_view kImportTemplateName = "SMImport.SMI";

struct ExchangeTemplate {
    ExchangeFormat Format = ExchangeFormat::Xlsx;
    std::filesystem::path File;
    std::string Layout;
    bool TitleLine = true;
    std::vector<std::string> Columns;
    ColumnMatch Sources;  // of an import; empty: its columns are found by their names

    bool operator==(const ExchangeTemplate&) const = default;
};

// A stable name of each format for the file ("Xlsx", "Csv", ...: the enumerator's name).
std::string ExchangeFormatKey(ExchangeFormat format);
std::optional<ExchangeFormat> ExchangeFormatFromKey(std::string_view key);

// Writes the template of an export (true) or an import to the file, replacing it whole (written beside it
// and renamed over it, as every file: a save cut short leaves only a partial file that the next start
// removes). A template marked read-only or immutable, or in a folder that may not be written in, is
// refused before anything is written. Raises ExchangeFileError:
//   The template "<file>" could not be saved: <reason>
// ("the file is read-only. Make it writable, or choose another name.", "... the disk is full.")
void SaveExchangeTemplate(const std::filesystem::path& file, bool exporting, const ExchangeTemplate& choices);

// Reads one back. Raises ExchangeFileError with one of
//   The template "<file>" could not be read: <reason>
//   The file "<file>" is not an export template.          (or "an import template")
//   The template "<file>" names the unknown format "<key>".
ExchangeTemplate LoadExchangeTemplate(const std::filesystem::path& file, bool exporting);

}  // namespace quellix

/*
 * Saves and loads the choices of an export or an import (format, file, layout, title line, chosen
 * columns and column sources) as one section of an INI file. Formats are stored by the key names
 * of kKeys, not by their enumeration values, and are read back through the same table. Saving
 * first refuses a file that the disk shows as blocked, then writes a new INI holding only that
 * section. Loading checks the file's kind and size before opening it, then rebuilds the choices.
 * Every failure raises ExchangeFileError naming the template.
 */
#include "results/exchange/ExchangeTemplate.h"

#include "platform/BoundedFile.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/SafeFiles.h"
#include "results/exchange/ExchangeExport.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace quellix {

namespace fs = std::filesystem;

namespace {

// In the order of the enumeration.
constexpr std::array<std::pair<ExchangeFormat, const char*>, 20> kKeys = {{
    {ExchangeFormat::Xlsx, "Xlsx"},       {ExchangeFormat::Csv, "Csv"},
    {ExchangeFormat::Tsv, "Tsv"},         {ExchangeFormat::Xls, "Xls"},
    {ExchangeFormat::Paradox, "Paradox"}, {ExchangeFormat::Dbase, "Dbase"},
    {ExchangeFormat::Html, "Html"},       {ExchangeFormat::Word, "Word"},
    {ExchangeFormat::Sylk, "Sylk"},       {ExchangeFormat::Dif, "Dif"},
    {ExchangeFormat::Wks, "Wks"},         {ExchangeFormat::Quattro, "Quattro"},
    {ExchangeFormat::Sql, "Sql"},         {ExchangeFormat::Xml, "Xml"},
    {ExchangeFormat::Access, "Access"},   {ExchangeFormat::Clipboard, "Clipboard"},
    {ExchangeFormat::Rtf, "Rtf"},         {ExchangeFormat::Spss, "Spss"},
    {ExchangeFormat::Pdf, "Pdf"},         {ExchangeFormat::Ldif, "Ldif"},
}};

// Export and import templates differ only in this section name. Loading a template of the other
// kind finds no section of this name and is refused as not a template.
std::string Section(bool exporting) {
    return exporting ? "Export Template" : "Import Template";
}

}  // namespace

// A linear search over the 20 pairs. A format missing from the table would be saved as an empty
// key that no entry matches, so loading that template would fail.
std::string ExchangeFormatKey(ExchangeFormat format) {
    for (const auto& [known, key] : kKeys)
        if (known == format) return key;
    return {};
}

// Matching is exact and case-sensitive, so "xlsx" matches no key and gives nullopt.
std::optional<ExchangeFormat> ExchangeFormatFromKey(std::string_view key) {
    for (const auto& [format, known] : kKeys)
        if (key == known) return format;
    return std::nullopt;
}

void SaveExchangeTemplate(const fs::path& file, bool exporting, const ExchangeTemplate& choices) {
    // A template the user made read-only is not replaced, although the rename would be allowed.
    if (const std::optional<std::string> refusal = ObstacleText(FindReplaceObstacle(file)))
        throw ExchangeFileError("The template " + QuotedFileName(file) + " could not be saved: " + *refusal);
    // Any failure in creating, writing or saving the INI is rethrown with the template's name, so
    // callers see only ExchangeFileError.
    try {
        // The file holds this template alone, whatever it held before.
        IniFile ini = IniFile::New(file);
        const std::string section = Section(exporting);
        ini.WriteString(section, "Format", ExchangeFormatKey(choices.Format));
        ini.WriteString(section, "File", choices.File.string());
        ini.WriteString(section, "Layout", choices.Layout);
        ini.WriteBool(section, "Title line", choices.TitleLine);
        // The count lets the loader read "Column 1" to "Column N" in order; the names count from
        // 1.
        ini.WriteInt(section, "Columns", static_cast<int>(choices.Columns.size()));
        for (std::size_t c = 0; c < choices.Columns.size(); ++c)
            ini.WriteString(section, "Column " + std::to_string(c + 1), choices.Columns[c]);
        // Each source takes two values. A target Depth at column 3 is written as "Source Depth" =
        // "3" and "Source Depth by" = "Position"; a source by name stores the file's column name
        // instead.
        for (const ColumnSource& source : choices.Sources) {
            const std::string name = "Source " + source.Target;
            ini.WriteString(section, name, source.ByPosition ? std::to_string(source.Position) : source.Name);
            ini.WriteString(section, name + " by", source.ByPosition ? "Position" : "Name");
        }
        ini.Save();
    } catch (const std::exception& error) {
        throw ExchangeFileError("The template " + QuotedFileName(file) + " could not be saved: " + error.what());
    }
}

ExchangeTemplate LoadExchangeTemplate(const fs::path& file, bool exporting) {
    // A regular file of a template's size, or nothing is opened.
    if (const std::string refusal = BoundedFileRefusal(file, kMaxTemplateBytes); !refusal.empty())
        throw ExchangeFileError("The template " + QuotedFileName(file) + " could not be read: " + refusal);
    // The optional lets the constructor's exception be caught and reworded while the INI stays
    // usable after the try block.
    std::optional<IniFile> ini;
    try {
        ini.emplace(file, kMaxTemplateBytes);
    } catch (const std::exception& error) {
        throw ExchangeFileError("The template " + QuotedFileName(file) + " could not be read: " + error.what());
    }
    const std::string section = Section(exporting);
    // A file without this kind's section, or whose section has no Format, is refused; an export
    // template opened for an import is one example.
    if (!ini->HasSection(section) || !ini->HasValue(section, "Format"))
        throw ExchangeFileError("The file " + QuotedFileName(file) + " is not " +
                                (exporting ? "an export template." : "an import template."));
    ExchangeTemplate choices;
    const std::string key = ini->ReadString(section, "Format");
    const std::optional<ExchangeFormat> format = ExchangeFormatFromKey(key);
    if (!format)
        throw ExchangeFileError("The template " + QuotedFileName(file) + " names the unknown format \"" + key +
                                "\".");
    choices.Format = *format;
    choices.File = ini->ReadString(section, "File");
    choices.Layout = ini->ReadString(section, "Layout");
    // A template without a title line value reads as true, the ExportOptions default.
    choices.TitleLine = ini->ReadBool(section, "Title line", true);
    // A count beyond the values present reads only those present.
    const int columns = ini->ReadInt(section, "Columns", 0);
    for (int c = 1; c <= columns; ++c) {
        const std::string name = "Column " + std::to_string(c);
        // Reading stops at the first gap: with Column 1 and Column 3 but no Column 2, only the
        // first column is read.
        if (!ini->HasValue(section, name)) break;
        choices.Columns.push_back(ini->ReadString(section, name));
    }
    constexpr std::string_view kSource = "Source ";
    // Every value named "Source <target>" is one source. Its companion names ending in " by" are
    // skipped here and read together with it, and a name that is only "Source " is skipped by the
    // size check.
    for (const std::string& name : ini->ValueNames(section)) {
        if (name.size() <= kSource.size() || name.compare(0, kSource.size(), kSource) != 0 ||
            (name.size() >= 3 && name.compare(name.size() - 3, 3, " by") == 0))
            continue;
        ColumnSource source;
        source.Target = name.substr(kSource.size());
        const std::string value = ini->ReadString(section, name);
        // Only the exact text "Position" selects a position; a missing or different "by" value
        // reads the source by name.
        source.ByPosition = ini->ReadString(section, name + " by") == "Position";
        if (source.ByPosition) {
            // Columns count from 1, so the value must parse as a whole number of at least 1; "0"
            // or "x" refuses the whole template.
            const std::optional<int> position = ParseInt(value);
            if (!position || *position < 1)
                throw ExchangeFileError("The template " + QuotedFileName(file) + " gives the column \"" + value +
                                        "\" for " + source.Target + ", which is no column number.");
            source.Position = static_cast<std::size_t>(*position);
        } else {
            source.Name = value;
        }
        choices.Sources.push_back(std::move(source));
    }
    return choices;
}

}  // namespace quellix

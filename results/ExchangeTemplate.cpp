/*
 * Saves and loads the choices of an import or export as an INI file holding one section, named by
 * the direction, and maps each exchange format to the key stored for it. Saving clears every
 * section the file held, then writes the format, file, layout, title line and the numbered column
 * names. Loading first checks that the file opens, that the section and its format are present and
 * that the key is known, then reads the rest with defaults. IniFile and I/O failures are rethrown
 * as ExchangeFileError naming the file.
 */
#include "results/ExchangeTemplate.h"

#include "platform/IniFile.h"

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

std::string Section(bool exporting) {
    return exporting ? "Export Template" : "Import Template";
}

std::string Quoted(const fs::path& file) {
    return "\"" + file.string() + "\"";
}

}  // namespace

// A linear search of the table. A format without an entry gives an empty key, which loading would
// later reject as unknown.
std::string ExchangeFormatKey(ExchangeFormat format) {
    for (const auto& [known, key] : kKeys)
        if (known == format) return key;
    return {};
}

// Keys are compared case-sensitively, so "xlsx" is not found.
std::optional<ExchangeFormat> ExchangeFormatFromKey(std::string_view key) {
    for (const auto& [format, known] : kKeys)
        if (key == known) return format;
    return std::nullopt;
}

void SaveExchangeTemplate(const fs::path& file, bool exporting, const ExchangeTemplate& choices) {
    try {
        // The file holds this template alone, whatever it held before.
        IniFile ini(file);
        // Every section is removed, not only this one, so an export template saved over an import
        // template loses the import section.
        for (const std::string& old : ini.Sections()) ini.RemoveSection(old);
        const std::string section = Section(exporting);
        ini.WriteString(section, "Format", ExchangeFormatKey(choices.Format));
        ini.WriteString(section, "File", choices.File.string());
        ini.WriteString(section, "Layout", choices.Layout);
        ini.WriteBool(section, "Title line", choices.TitleLine);
        // The count is written ahead of the entries Column 1, Column 2 and so on.
        ini.WriteInt(section, "Columns", static_cast<int>(choices.Columns.size()));
        for (std::size_t c = 0; c < choices.Columns.size(); ++c)
            ini.WriteString(section, "Column " + std::to_string(c + 1), choices.Columns[c]);
        ini.Save();
    } catch (const std::exception& error) {
        throw ExchangeFileError("The template " + Quoted(file) + " could not be saved: " + error.what());
    }
}

ExchangeTemplate LoadExchangeTemplate(const fs::path& file, bool exporting) {
    // A plain stream is opened first, so a missing or unreadable file is reported with the
    // system's reason from errno.
    if (!std::ifstream(file))
        throw ExchangeFileError("The template " + Quoted(file) +
                                " could not be read: " + std::strerror(errno));
    // The IniFile is held in an optional so its constructor's exceptions can be wrapped while the
    // object stays usable after the try block.
    std::optional<IniFile> ini;
    try {
        ini.emplace(file);
    } catch (const std::exception& error) {
        throw ExchangeFileError("The template " + Quoted(file) + " could not be read: " + error.what());
    }
    const std::string section = Section(exporting);
    if (!ini->HasSection(section) || !ini->HasValue(section, "Format"))
        throw ExchangeFileError("The file " + Quoted(file) + " is not " +
                                (exporting ? "an export template." : "an import template."));
    ExchangeTemplate choices;
    const std::string key = ini->ReadString(section, "Format");
    const std::optional<ExchangeFormat> format = ExchangeFormatFromKey(key);
    if (!format)
        throw ExchangeFileError("The template " + Quoted(file) + " names the unknown format \"" + key +
                                "\".");
    choices.Format = *format;
    choices.File = ini->ReadString(section, "File");
    choices.Layout = ini->ReadString(section, "Layout");
    // A template without this value keeps a title line.
    choices.TitleLine = ini->ReadBool(section, "Title line", true);
    // A count beyond the values present reads only those present.
    const int columns = ini->ReadInt(section, "Columns", 0);
    // Reading stops at the first gap: with Column 1, 2 and 4 present, two names are read. A count
    // of 0 or less reads none.
    for (int c = 1; c <= columns; ++c) {
        const std::string name = "Column " + std::to_string(c);
        if (!ini->HasValue(section, name)) break;
        choices.Columns.push_back(ini->ReadString(section, name));
    }
    return choices;
}

}  // namespace quellix

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quellix {

// An INI file held in memory: the preferences (in place of the registry key, one section per subkey)
// and the small files of the update check. Section and value names are kept exactly as given, spaces,
// colons and case included, and are compared exactly (case matters). Sections and values keep the
// order in which they were read or first written; a value written again keeps its place.
//
// File format (UTF-8):
//   [Section name]
//   Value name=value
// Reading is forgiving towards hand-edited files: an optional UTF-8 byte order mark, "\r\n" line ends,
// blanks (spaces, tabs) around names, around "=" and around values, and text after a section's closing
// "]" are accepted; lines starting with ";" or "#" are comments; lines that are neither, and values
// before the first section, are skipped. A name read twice keeps its first value, and a section read
// twice is one section. Comments and skipped lines are not written back by Save.
//
// Values are stored as they are (they may hold "=" or "\", e.g. "ColorA=FFFFFFFF"), except that a value
// that starts or ends with a blank, starts with a double quote or holds a control character (a line
// break, a tab, ...) is written in double quotes with backslash escapes: \\ \" \n \r \t and \xHH for the
// other control characters. A value read in double quotes loses them, and its escapes are decoded (an
// unknown escape stays as written). So every value reads back exactly as it was written.
class IniFile {
  public:
    // An empty file without a path; Save throws until it has one.
    IniFile() = default;

    // Reads the file at path. A missing file gives an empty one; a file that exists but cannot be read
    // throws std::runtime_error naming it, as does one that is no regular file (a folder, a named pipe,
    // a device) or is larger than maxBytes: such a file is refused before it is opened. Reading takes
    // time in proportion to the file's size, whatever its number of sections and values.
    explicit IniFile(std::filesystem::path path, std::uintmax_t maxBytes = kMaxIniFileBytes);

    // An empty file that Save writes to path, whatever path holds now (it is not read).
    static IniFile New(std::filesystem::path path);

    // The largest file read unless a smaller limit is given: far beyond any preferences file.
    static constexpr std::uintmax_t kMaxIniFileBytes = std::uintmax_t(64) << 20;

    const std::filesystem::path& Path() const { return path_; }

    bool HasSection(std::string_view section) const;
    bool HasValue(std::string_view section, std::string_view name) const;

    // Section names in file order; value names of one section in file order (empty when it is missing).
    std::vector<std::string> Sections() const;
    std::vector<std::string> ValueNames(std::string_view section) const;

    // The stored text, or defaultValue when the value is missing.
    std::string ReadString(std::string_view section, std::string_view name,
                           std::string_view defaultValue = {}) const;

    // Stores the text, creating the section when needed. A name the format cannot hold throws
    // std::invalid_argument: an empty name, one with a control character or a blank at either end; a
    // value name with "=" or starting with "[", ";" or "#".
    void WriteString(std::string_view section, std::string_view name, std::string_view value);

    // Return whether there was something to remove. An emptied section stays (as an empty section).
    bool RemoveValue(std::string_view section, std::string_view name);
    bool RemoveSection(std::string_view section);

    // Typed values, stored as decimal text in the C locale (see NumberText.h).
    // A missing value, or one whose text is not a 32-bit integer, gives the default.
    int ReadInt(std::string_view section, std::string_view name, int defaultValue) const;
    // Stored as "1" or "0"; reads true for every integer but 0; a missing or non-integer text gives the
    // default.
    bool ReadBool(std::string_view section, std::string_view name, bool defaultValue) const;
    // A missing value gives the default; a text that is not a number throws NumberConversionError naming
    // the text, the value, the section and the file.
    double ReadDouble(std::string_view section, std::string_view name, double defaultValue) const;

    void WriteInt(std::string_view section, std::string_view name, int value);
    void WriteBool(std::string_view section, std::string_view name, bool value);
    // Written by FormatNumber (up to 15 significant digits). Infinity and NaN throw
    // std::invalid_argument, since they could not be read back.
    void WriteDouble(std::string_view section, std::string_view name, double value);

    // Writes the whole file to Path(), creating its folder when needed. The text goes to a temporary
    // file in the same folder, which then replaces the file in one step, so a failed save (it throws
    // std::runtime_error naming the file) leaves the previous file as it was.
    void Save() const;

  private:
    // The names are indexed, so that a file of many sections or values is read and searched in time
    // that grows with its size alone; a removal renumbers the index.
    using NameIndex = std::map<std::string, std::size_t, std::less<>>;
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> values;
        NameIndex valueIndex;
    };

    const Section* FindSection(std::string_view section) const;
    Section* FindSection(std::string_view section);
    Section& AddSection(std::string_view section);
    const std::string* FindValue(std::string_view section, std::string_view name) const;
    std::string ToText() const;

    std::filesystem::path path_;
    std::vector<Section> sections_;
    NameIndex sectionIndex_;
};

}  // namespace quellix

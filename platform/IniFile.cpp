/*
 * Keeps an INI file in memory as sections in file order, each holding its values in order, with
 * maps from name to vector position for lookup. The constructor parses the text once, the Read and
 * Write members work only on memory, and Save writes the whole text back by replacing the file.
 * Values that would not survive a plain read are written quoted with backslash escapes and
 * unquoted on reading. The maps must stay in step with the vectors: insertions append, and
 * removals shift every later index down by one.
 */
#include "platform/IniFile.h"

#include "platform/BoundedFile.h"
#include "platform/NumberText.h"
#include "platform/SafeFiles.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace quellix {
namespace {

namespace fs = std::filesystem;

// Only space and tab count as blanks, both when trimming and when deciding on quotes.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
// Covers bytes 0x00-0x1F and 0x7F, tab and newline included; bytes 0x80 and above are not
// controls, so UTF-8 text passes unchanged.
bool IsControl(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// An empty value is written bare as "name=", which reads back as empty. A leading quote forces
// quoting, so a value that is itself quoted keeps its quotes on reading.
bool NeedsQuotes(std::string_view value) {
    if (value.empty()) return false;
    if (IsBlank(value.front()) || IsBlank(value.back()) || value.front() == '"') return true;
    return std::any_of(value.begin(), value.end(), IsControl);
}

// Escapes backslash, quote, newline, carriage return and tab by letter, and any other control byte
// as \x with two upper-case hex digits (byte 0x01 becomes \x01); Unquote reverses each of these.
std::string Quote(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : value) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (IsControl(c)) {
                    const auto b = static_cast<unsigned char>(c);
                    out += "\\x";
                    out += kHex[b >> 4];
                    out += kHex[b & 0x0F];
                } else {
                    out += c;
                }
        }
    }
    return out += '"';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The inside of a quoted value; an escape it does not know is kept as written.
std::string Unquote(std::string_view inside) {
    std::string out;
    for (std::size_t i = 0; i < inside.size(); ++i) {
        const char c = inside[i];
        // A backslash as the last character has nothing to escape and is kept.
        if (c != '\\' || i + 1 == inside.size()) {
            out += c;
            continue;
        }
        const char e = inside[i + 1];
        switch (e) {
            case '\\':
                out += '\\';
                ++i;
                break;
            case '"':
                out += '"';
                ++i;
                break;
            case 'n':
                out += '\n';
                ++i;
                break;
            case 'r':
                out += '\r';
                ++i;
                break;
            case 't':
                out += '\t';
                ++i;
                break;
            case 'x':
                // Needs two hex digits after the x. For \x41, with i at the backslash and size 4,
                // i+3 is 3, so this gives 'A' and skips three characters. For a final \x4, only
                // the backslash is kept here, and 'x' and '4' follow as plain characters.
                if (i + 3 < inside.size() && HexDigit(inside[i + 2]) >= 0 && HexDigit(inside[i + 3]) >= 0) {
                    out += static_cast<char>(HexDigit(inside[i + 2]) * 16 + HexDigit(inside[i + 3]));
                    i += 3;
                } else {
                    out += c;
                }
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

std::string ValueFromFile(std::string_view text) {
    text = TrimBlanks(text);
    // Quotes are removed only when the trimmed text starts and ends with one. Blanks at the ends
    // of an unquoted value are lost, which is why NeedsQuotes quotes such values.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return Unquote(text.substr(1, text.size() - 2));
    return std::string(text);
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// A value name may not hold '=', since parsing splits at the first one. It also may not start with
// '[', ';' or '#', which parsing reads as a header or a comment. Any name with blanks at its ends
// is refused because parsing trims them.
void CheckName(std::string_view name, bool isValueName) {
    const auto refuse = [&](const char* why) {
        throw std::invalid_argument("The name " + Quoted(name) + " cannot be stored in an INI file: " + why +
                                    ".");
    };
    if (name.empty()) refuse("it is empty");
    if (IsBlank(name.front()) || IsBlank(name.back())) refuse("it starts or ends with a blank");
    if (std::any_of(name.begin(), name.end(), IsControl)) refuse("it contains a control character");
    if (isValueName) {
        if (name.find('=') != std::string_view::npos) refuse("it contains \"=\"");
        if (name.front() == '[' || name.front() == ';' || name.front() == '#')
            refuse("it starts with \"[\", \";\" or \"#\"");
    }
}

[[noreturn]] void SaveFailed(const fs::path& path, const std::string& why) {
    throw std::runtime_error("The file " + path.string() + " could not be saved: " + why + ".");
}

// Writes text beside path and renames it over path (WriteFileSafely: a save cut short leaves a partial
// file that the next start removes).
void ReplaceFile(const fs::path& path, const std::string& text) {
    // A bare file name has no parent, so the current folder is used; create_directories reports no
    // error for a folder that already exists.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) SaveFailed(path, "its folder cannot be created (" + error.message() + ")");
    try {
        WriteFileSafely(path, text);
    } catch (const std::runtime_error& failure) {
        SaveFailed(path, failure.what());
    }
}

}  // namespace

IniFile::IniFile(std::filesystem::path path, std::uintmax_t maxBytes) : path_(std::move(path)) {
    std::error_code error;
    // A missing file gives an empty object whose Save creates it; any other status is left for
    // ReadBoundedFile to read or refuse.
    if (fs::status(path_, error).type() == fs::file_type::not_found) return;
    std::string text;
    try {
        text = ReadBoundedFile(path_, maxBytes);
    } catch (const BoundedFileError& refusal) {
        throw std::runtime_error("The file " + path_.string() + " cannot be read: " + refusal.what());
    }

    std::string_view rest(text);
    // Skips a UTF-8 byte order mark at the start.
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
    Section* current = nullptr;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A last line without a newline is taken whole, and a CR before the newline is dropped, so
        // CRLF files read the same way.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = TrimBlanks(line);
        // Only a line whose first non-blank character is ';' or '#' is a comment; a ';' later in a
        // value line stays in the value.
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            // Text after the last ']' is ignored, so "[a] x" names section "a". A '[' line with no
            // ']' is skipped, and the previous section stays current.
            const auto close = line.rfind(']');
            if (close == std::string_view::npos) continue;
            // A repeated header reopens the earlier section, so the values of both merge. The
            // pointer is replaced at each header, since AddSection may move the vector.
            current = &AddSection(TrimBlanks(line.substr(1, close - 1)));
            continue;
        }
        const auto equals = line.find('=');
        // Lines before the first header, and lines without '=', are dropped.
        if (equals == std::string_view::npos || current == nullptr) continue;
        const std::string_view name = TrimBlanks(line.substr(0, equals));
        // When a name repeats, the first value wins.
        if (name.empty() || current->valueIndex.find(name) != current->valueIndex.end()) continue;
        current->valueIndex.emplace(std::string(name), current->values.size());
        current->values.emplace_back(std::string(name), ValueFromFile(line.substr(equals + 1)));
    }
}

// Reads nothing: the object starts empty even if the file exists, and Save then overwrites it.
IniFile IniFile::New(std::filesystem::path path) {
    IniFile file;
    file.path_ = std::move(path);
    return file;
}

IniFile::Section& IniFile::AddSection(std::string_view section) {
    if (Section* found = FindSection(section)) return *found;
    sectionIndex_.emplace(std::string(section), sections_.size());
    return sections_.emplace_back(Section{std::string(section), {}, {}});
}

IniFile::Section* IniFile::FindSection(std::string_view section) {
    const auto found = sectionIndex_.find(section);
    return found == sectionIndex_.end() ? nullptr : &sections_[found->second];
}

const IniFile::Section* IniFile::FindSection(std::string_view section) const {
    const auto found = sectionIndex_.find(section);
    return found == sectionIndex_.end() ? nullptr : &sections_[found->second];
}

// The pointer refers into the stored value and lasts only until the object next changes.
const std::string* IniFile::FindValue(std::string_view section, std::string_view name) const {
    const Section* s = FindSection(section);
    if (s == nullptr) return nullptr;
    const auto found = s->valueIndex.find(name);
    return found == s->valueIndex.end() ? nullptr : &s->values[found->second].second;
}

bool IniFile::HasSection(std::string_view section) const {
    return FindSection(section) != nullptr;
}

bool IniFile::HasValue(std::string_view section, std::string_view name) const {
    return FindValue(section, name) != nullptr;
}

std::vector<std::string> IniFile::Sections() const {
    std::vector<std::string> names;
    for (const Section& s : sections_) names.push_back(s.name);
    return names;
}

std::vector<std::string> IniFile::ValueNames(std::string_view section) const {
    std::vector<std::string> names;
    if (const Section* s = FindSection(section))
        for (const auto& v : s->values) names.push_back(v.first);
    return names;
}

// The default is used only for a missing value; a present empty value returns empty.
std::string IniFile::ReadString(std::string_view section, std::string_view name,
                                std::string_view defaultValue) const {
    const std::string* value = FindValue(section, name);
    return value != nullptr ? *value : std::string(defaultValue);
}

void IniFile::WriteString(std::string_view section, std::string_view name, std::string_view value) {
    // Both names are checked before AddSection, so a refused name leaves the object unchanged;
    // values need no check because ToText quotes them.
    CheckName(section, false);
    CheckName(name, true);
    Section& s = AddSection(section);
    // An existing name keeps its place, and a new one goes last, so ToText writes values in the
    // order each was first written.
    if (const auto found = s.valueIndex.find(name); found != s.valueIndex.end()) {
        s.values[found->second].second = value;
        return;
    }
    s.valueIndex.emplace(std::string(name), s.values.size());
    s.values.emplace_back(std::string(name), std::string(value));
}

bool IniFile::RemoveValue(std::string_view section, std::string_view name) {
    Section* s = FindSection(section);
    if (s == nullptr) return false;
    const auto found = s->valueIndex.find(name);
    if (found == s->valueIndex.end()) return false;
    // Later indices drop by one to match the erase: removing b from a, b, c moves c from index 2
    // to index 1.
    const std::size_t at = found->second;
    s->values.erase(s->values.begin() + static_cast<std::ptrdiff_t>(at));
    s->valueIndex.erase(found);
    for (auto& [known, index] : s->valueIndex)
        if (index > at) --index;
    return true;
}

bool IniFile::RemoveSection(std::string_view section) {
    const auto found = sectionIndex_.find(section);
    if (found == sectionIndex_.end()) return false;
    const std::size_t at = found->second;
    sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(at));
    sectionIndex_.erase(found);
    for (auto& [known, index] : sectionIndex_)
        if (index > at) --index;
    return true;
}

int IniFile::ReadInt(std::string_view section, std::string_view name, int defaultValue) const {
    const std::string* value = FindValue(section, name);
    if (value == nullptr) return defaultValue;
    // Text that ParseInt does not accept yields the default silently, unlike ReadDouble.
    return ParseInt(*value).value_or(defaultValue);
}

bool IniFile::ReadBool(std::string_view section, std::string_view name, bool defaultValue) const {
    const std::string* value = FindValue(section, name);
    if (value == nullptr) return defaultValue;
    const auto number = ParseInt(*value);
    // Any nonzero integer is true; text such as "yes" is not an integer and gives the default.
    return number ? *number != 0 : defaultValue;
}

double IniFile::ReadDouble(std::string_view section, std::string_view name, double defaultValue) const {
    const std::string* value = FindValue(section, name);
    if (value == nullptr) return defaultValue;
    // A present value that is not a number throws, naming the section, the value and the file,
    // instead of falling back to the default.
    if (const auto number = ParseDouble(*value)) return *number;
    throw NumberConversionError("The text " + Quoted(*value) + " of the value " + Quoted(name) +
                                " in section " + Quoted(section) + " of " + path_.string() +
                                " is not a number.");
}

void IniFile::WriteInt(std::string_view section, std::string_view name, int value) {
    WriteString(section, name, FormatInt(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view name, bool value) {
    WriteString(section, name, value ? "1" : "0");
}

void IniFile::WriteDouble(std::string_view section, std::string_view name, double value) {
    // Infinity and NaN are refused before WriteString, so the object stays unchanged.
    if (!std::isfinite(value))
        throw std::invalid_argument("The value " + Quoted(name) + " in section " + Quoted(section) +
                                    " cannot be stored: it is not a finite number.");
    WriteString(section, name, FormatNumber(value));
}

std::string IniFile::ToText() const {
    std::string text;
    for (const Section& s : sections_) {
        // Sections are separated by an empty line. A section without values is still written as
        // its header, so it survives a reload.
        if (!text.empty()) text += '\n';
        text += '[' + s.name + "]\n";
        for (const auto& [name, value] : s.values)
            text += name + '=' + (NeedsQuotes(value) ? Quote(value) : value) + '\n';
    }
    return text;
}

void IniFile::Save() const {
    // Only an object made by New with an empty path reaches this check.
    if (path_.empty()) throw std::logic_error("An INI file without a path cannot be saved.");
    ReplaceFile(path_, ToText());
}

}  // namespace quellix

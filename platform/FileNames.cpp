#include "platform/FileNames.h"

#include <cstdint>

namespace quellix {
namespace {

// The name as it can be shown in a message: control characters (which would break the message box
// text or hide in it) are shown as "?".
std::string Printable(std::string_view name) {
    std::string shown;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(name[i]);
        const auto next = i + 1 < name.size() ? static_cast<std::uint8_t>(name[i + 1]) : 0;
        if (b < 0x20 || b == 0x7F) {
            shown += '?';
        } else if (b == 0xC2 && next >= 0x80 && next <= 0x9F) {
            shown += '?';
            ++i;
        } else {
            shown += name[i];
        }
    }
    return shown;
}

std::string Refused(std::string_view name, std::string_view reason) {
    return "The name \"" + Printable(name) +
           "\" cannot be used as part of a file name: " + std::string(reason) + ".";
}

}  // namespace

std::optional<std::string> CheckFileNamePart(std::string_view name) {
    if (name.empty()) return Refused(name, "it is empty");
    if (name == "." || name == "..") return Refused(name, "\".\" and \"..\" stand for folders");
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(name[i]);
        const auto next = i + 1 < name.size() ? static_cast<std::uint8_t>(name[i + 1]) : 0;
        // U+0080-U+009F are C1 control characters, encoded in UTF-8 as C2 80 to C2 9F.
        if (b < 0x20 || b == 0x7F || (b == 0xC2 && next >= 0x80 && next <= 0x9F))
            return Refused(name, "it contains a control character");
        switch (b) {
            case '/':
            case '\\':
            case '<':
            case '>':
            case ':':
            case '"':
            case '|':
            case '?':
            case '*':
                return Refused(name, std::string("it contains the character \"") + name[i] + "\"");
            default:
                break;
        }
    }
    return std::nullopt;
}

std::filesystem::path FileInFolder(const std::filesystem::path& folder, std::string_view fileName) {
    if (const auto problem = CheckFileNamePart(fileName)) throw std::invalid_argument(*problem);
    return folder / std::filesystem::path(std::string(fileName));
}

}  // namespace quellix

#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Names typed by users (a project name, a symbol library prefix) become parts of file names. They are
// checked here before any file name is built from them.
namespace quellix {

// Why a name (UTF-8) cannot be used as part of a file name, as a message the dialogs can show, e.g.
//   The name "a/b" cannot be used as part of a file name: it contains the character "/".
// or nothing when it can. Refused: the empty name, "." and "..", the path separators "/" and "\",
// control characters (U+0000-U+001F, U+007F-U+009F), and the characters Windows forbids in file names,
// < > : " | ? *, since project files are exchanged with other machines.
std::optional<std::string> CheckFileNamePart(std::string_view name);

// folder / fileName, where fileName (UTF-8) is one whole file name that passes CheckFileNamePart, so the
// result always lies directly in folder. A name that does not pass throws std::invalid_argument with
// the message of CheckFileNamePart.
std::filesystem::path FileInFolder(const std::filesystem::path& folder, std::string_view fileName);

}  // namespace quellix

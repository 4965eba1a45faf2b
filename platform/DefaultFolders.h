#pragma once

#include <filesystem>

// The folders that stand in for the Windows default folders of the preferences. They follow the XDG
// base directory rules: a variable that is unset, empty or not an absolute path is ignored and its
// default under the home folder ($HOME, else the user's entry in the password database) is used. The
// functions only name the folders; they create nothing. Tests redirect them through the variables.
// When a default is needed and no home folder can be found, they throw std::runtime_error.
namespace quellix {

// $XDG_CONFIG_HOME/Vesk (default ~/.config/Vesk).
std::filesystem::path ConfigFolder();

// ConfigFolder()/QUELLIX.ini: the preferences, in place of the registry key
// HKEY_CURRENT_USER\Software\Vesk\QUELLIX; its subkeys are the file's sections.
std::filesystem::path PreferencesFile();

// $XDG_DATA_HOME/Vesk/QUELLIX/Default (default ~/.local/share/...), in place of
// "c:\Program Files\Vesk\QUELLIX\Default".
std::filesystem::path DefaultInputFolder();

// $XDG_DATA_HOME/Vesk/Database, in place of "c:\Program Files\Vesk\Database".
std::filesystem::path DefaultDatabaseFolder();

// $XDG_DATA_HOME/Vesk/Bitmaps, in place of "c:\Program Files\Vesk\Bitmaps".
std::filesystem::path DefaultBitmapFolder();

// $XDG_DOCUMENTS_DIR (default ~/Documents).
std::filesystem::path DocumentsFolder();

// The folder of the running executable (from /proc/self/exe); throws std::filesystem::filesystem_error
// when it cannot be found.
std::filesystem::path ProgramFolder();

}  // namespace quellix

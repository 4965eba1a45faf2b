/*
 * Builds each per-user folder path from an XDG variable, or from a default below the home folder
 * when the variable is unusable. Every public function reads the environment again on each call,
 * so a test that changes a variable sees the change on the next call. Nothing is created and
 * nothing is checked for existence.
 */
#include "platform/DefaultFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace quellix {
namespace {

namespace fs = std::filesystem;

// The value of an environment variable when it is an absolute path; nothing otherwise.
bool AbsoluteFromEnvironment(const char* name, fs::path& folder) {
    const char* value = std::getenv(name);
    // An empty value counts as unset, and so does a relative one (next check), so both fall back
    // to the default.
    if (value == nullptr || *value == '\0') return false;
    fs::path path(value);
    if (!path.is_absolute()) return false;
    folder = std::move(path);
    return true;
}

fs::path HomeFolder() {
    fs::path home;
    // HOME is preferred; the password database entry is used only when HOME is unusable. If
    // neither gives an absolute path, this throws.
    if (AbsoluteFromEnvironment("HOME", home)) return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        fs::path path(entry->pw_dir);
        if (path.is_absolute()) return path;
    }
    throw std::runtime_error("The home folder cannot be found: HOME is not set to an absolute path.");
}

fs::path XdgFolder(const char* variable, const fs::path& defaultBelowHome) {
    fs::path folder;
    if (AbsoluteFromEnvironment(variable, folder)) return folder;
    // HomeFolder is called only when the variable is unusable, so a valid XDG variable never leads
    // to the home-folder exception.
    return HomeFolder() / defaultBelowHome;
}

fs::path DataFolder() {
    return XdgFolder("XDG_DATA_HOME", fs::path(".local") / "share") / "Vesk";
}

}  // namespace

fs::path ConfigFolder() {
    return XdgFolder("XDG_CONFIG_HOME", ".config") / "Vesk";
}

fs::path PreferencesFile() {
    return ConfigFolder() / "QUELLIX.ini";
}

fs::path DefaultInputFolder() {
    return DataFolder() / "QUELLIX" / "Default";
}

fs::path DefaultDatabaseFolder() {
    return DataFolder() / "Database";
}

fs::path DefaultBitmapFolder() {
    return DataFolder() / "Bitmaps";
}

fs::path DocumentsFolder() {
    return XdgFolder("XDG_DOCUMENTS_DIR", "Documents");
}

// read_symlink throws std::filesystem::filesystem_error when /proc/self/exe cannot be read.
fs::path ProgramFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

}  // namespace quellix

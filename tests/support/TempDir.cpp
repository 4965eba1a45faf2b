/*
 * Provides test helpers for scratch folders and fixture paths: TempDir makes a unique folder and
 * deletes it on destruction, BinaryDir and SourceDir resolve build and source roots, and the
 * database helpers copy or trim the shipped databases.
 */
#include "tests/support/TempDir.h"

#include "platform/Database.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace quellix::test {

namespace {

// CTest sets the variables; a test or benchmark started by hand falls back to the tree it was built from.
std::filesystem::path FromEnvironment(const char* name, const char* builtIn) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so the compiled-in path is used.
    return (value == nullptr || *value == '\0') ? std::filesystem::path(builtIn) : std::filesystem::path(value);
}

}  // namespace

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quellix-test-XXXXXX").string();
    // mkdtemp overwrites the trailing XXXXXX of pattern in place, so afterwards pattern names the
    // folder it actually created.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // The non-throwing overload keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path BinaryDir() { return FromEnvironment("QUELLIX_BINARY_DIR", QUELLIX_BUILT_BINARY_DIR); }

std::filesystem::path SourceDir() { return FromEnvironment("QUELLIX_SOURCE_DIR", QUELLIX_BUILT_SOURCE_DIR); }

std::filesystem::path CopyBuiltDatabase(const std::string& name, const std::filesystem::path& folder,
                                        const std::string& copyName) {
    const std::filesystem::path source = BinaryDir() / "data" / name;
    // An empty copyName keeps the source file name, and any existing copy there is overwritten.
    const std::filesystem::path target = folder / (copyName.empty() ? name : copyName);
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
    return target;
}

void RemoveShippedLibraries(const std::filesystem::path& master) {
    Database db(master);
    db.Execute("DELETE FROM \"LibraryDescriptions\"");
    db.Execute("DELETE FROM \"Libraries\"");
}

}  // namespace quellix::test

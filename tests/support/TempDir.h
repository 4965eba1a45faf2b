#pragma once

#include <filesystem>

namespace quellix::test {

// A fresh, empty folder under the system's temporary folder, removed with everything in it when the
// object goes away.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// The folder the build writes its outputs to (the shipped empty databases are in its data/ folder).
std::filesystem::path BinaryDir();
// The source tree (test fixtures live below it).
std::filesystem::path SourceDir();

// Copies a built empty database (for example "blankQuellix.mdb") into a folder and returns the copy.
std::filesystem::path CopyBuiltDatabase(const std::string& name, const std::filesystem::path& folder,
                                        const std::string& copyName = {});

// Removes the symbol libraries the master database ships with, for tests that count and order the
// libraries they store themselves.
void RemoveShippedLibraries(const std::filesystem::path& master);

}  // namespace quellix::test

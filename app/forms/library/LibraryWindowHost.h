#pragma once

#include <filesystem>

namespace quellix {

class Database;

// What a symbol library window asks of the window it lives in.
class LibraryWindowHost {
  public:
    virtual ~LibraryWindowHost() = default;

    // The master database, which holds the libraries.
    virtual Database& MasterDatabase() = 0;
    // The folder of the symbol bitmaps and blank.bmp, as the preferences have it now.
    virtual std::filesystem::path BitmapFolder() const = 0;
    virtual std::filesystem::path HelpFile() const = 0;
    // A library was written to the master database.
    virtual void LibraryStored() = 0;
    // The window's popup item Close: the host's Close Library command, with this window active.
    virtual void CloseLibraryWindow() = 0;
};

}  // namespace quellix

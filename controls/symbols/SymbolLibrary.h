#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Symbol libraries: the record of one library, the names of its bitmap files, the cells of the
// symbol grids, and the check of a new library's ID.
namespace quellix {

// One symbol library of the master database (a row of Libraries and its rows of LibraryDescriptions).
struct TLibrary {
    std::string Pref;  // unique ID, and the prefix of the library's bitmap files
    std::string Name;  // display name
    // One description per slot, slot 1 first; kUnusedDescription marks an empty slot.
    std::vector<std::string> Descriptions;

    bool operator==(const TLibrary&) const = default;
};

// The description of an empty slot, whose bitmap is blank.bmp.
inline constexpr std::string_view kUnusedDescription = "Unused";
// The slots of a new library.
inline constexpr int kNewLibrarySlots = 18;
// The bitmap of an empty slot, shipped with the program.
inline constexpr std::string_view kBlankSymbolFile = "blank.bmp";

// The symbol grids of the picker and the layer and boundary dialogs: 6 columns by 3 rows; symbol n
// (from 1) sits in row (n - 1) / 6 and column (n - 1) % 6, both from 0.
inline constexpr int kSymbolGridColumns = 6;
inline constexpr int kSymbolGridRows = 3;

struct SymbolCell {
    int Row = 0;
    int Column = 0;

    bool operator==(const SymbolCell&) const = default;
};

// The cell that shows a symbol number: below 1 the first cell; a number beyond the grid's 18 cells has
// no cell (nullopt).
std::optional<SymbolCell> SymbolCellOf(int symbolNumber);
// The symbol number of a cell: 6 x row + column + 1.
constexpr int SymbolNumberOf(SymbolCell cell) {
    return cell.Row * kSymbolGridColumns + cell.Column + 1;
}

// The bitmap file of slot `slot` of the library with prefix `prefix`: the prefix, the slot in decimal
// and ".bmp", directly in bitmapDir ("SG" slot 3 is SG3.bmp). Prefixes come from model files and the
// master database, so a name that would not be a plain file name in that folder (a path separator, a
// control character, "..") gives nullopt, which callers treat as a missing file.
std::optional<std::filesystem::path> SymbolFileName(const std::filesystem::path& bitmapDir,
                                                    std::string_view prefix, int slot);
// blank.bmp in bitmapDir.
std::filesystem::path BlankSymbolFileName(const std::filesystem::path& bitmapDir);
// The file a library page shows for slot `slot` (from 1): blank.bmp when the slot's description is
// "Unused", else SymbolFileName; nullopt for a slot the library does not have or a bad prefix.
std::optional<std::filesystem::path> LibrarySlotFileName(const std::filesystem::path& bitmapDir,
                                                         const TLibrary& library, int slot);

// Why a typed ID cannot be the ID of a new library, as a message box shows it.
struct LibraryIdProblem {
    std::string Caption;
    std::string Text;
};

// Checks the ID of a new library against the IDs of the existing ones (compared character for
// character, so "sg" is not "SG"):
// - empty: "Library ID cannot be empty." ("Error - Library ID Empty");
// - equal to an existing ID: "Library ID has been used. Enter a unique ID." ("Error - Library ID Used");
// - not usable in a file name (path separators, control characters, "..", the characters Windows
//   forbids) or colliding with an existing library's bitmap files ("Error - Library ID Invalid"). Slot
//   file names join prefix and slot with nothing between, so "SG1" slot 1 and "SG" slot 11 would both
//   be SG11.bmp: an ID that is an existing ID followed by digits not starting with 0, or such an ID
//   less those digits, is refused.
std::optional<LibraryIdProblem> CheckNewLibraryId(std::string_view id,
                                                  const std::vector<std::string>& existingIds);

// A new library as New Library makes it: the ID, the name and kNewLibrarySlots slots "Unused".
TLibrary NewLibraryRecord(std::string_view id, std::string_view name);

}  // namespace quellix

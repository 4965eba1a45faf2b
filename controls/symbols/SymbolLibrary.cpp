/*
 * Library records, the names of symbol bitmap files, grid cells and the checks on a new library's
 * ID. A bitmap file name is the library prefix followed directly by the slot number, so the ID
 * check refuses any prefix whose file names could match another library's. SymbolFileName checks
 * each prefix before it becomes a path. LibrarySlotFileName adds the choice of the blank bitmap
 * for unused slots, and NewLibraryRecord builds records whose slots all map to that blank bitmap.
 */
#include "controls/symbols/SymbolLibrary.h"

#include "platform/FileNames.h"
#include "platform/NumberText.h"

#include <algorithm>

namespace quellix {
namespace {

// Whether text is one or more decimal digits, the first not 0: what a slot number adds to a prefix.
bool IsSlotDigits(std::string_view text) {
    // "12" passes; "", "012" and "1a" fail. So "SG0" is accepted next to "SG".
    return !text.empty() && text.front() != '0' &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The message for two prefixes whose files collide; longer is shorter followed by slot digits.
LibraryIdProblem Collision(std::string_view id, std::string_view shorter, std::string_view longer) {
    // Example: id "SG1", existing "SG": shorter "SG", longer "SG1", digits "1", file "SG11.bmp",
    // and the text names slot 11 of "SG" and slot 1 of "SG1".
    const std::string digits(longer.substr(shorter.size()));
    const std::string other(id == shorter ? longer : shorter);
    const std::string file = std::string(longer) + "1.bmp";
    return {"Error - Library ID Invalid",
            "Library ID \"" + std::string(id) +
                "\" cannot be used: its bitmap files would have the same names as "
                "those of library \"" +
                other + "\" (slot " + digits + "1 of \"" + std::string(shorter) + "\" and slot 1 of \"" +
                std::string(longer) + "\" are both " + file + "). Enter another ID."};
}

}  // namespace

std::optional<SymbolCell> SymbolCellOf(int symbolNumber) {
    // Numbers of 0 or below fall back to the top-left cell rather than to no cell.
    if (symbolNumber < 1) return SymbolCell{0, 0};
    if (symbolNumber > kSymbolGridColumns * kSymbolGridRows) return std::nullopt;
    // Row ceil(n / 6) - 1 and column n - 6 x row - 1, in whole numbers.
    const int row = (symbolNumber - 1) / kSymbolGridColumns;
    // Example: 7 gives row 1, column 0; 18 gives row 2, column 5; 19 was refused above.
    return SymbolCell{row, symbolNumber - kSymbolGridColumns * row - 1};
}

std::optional<std::filesystem::path> SymbolFileName(const std::filesystem::path& bitmapDir,
                                                    std::string_view prefix, int slot) {
    // Refused before the name is built, so a prefix with ".." never reaches the folder join.
    if (prefix.find("..") != std::string_view::npos) return std::nullopt;
    const std::string name = std::string(prefix) + FormatInt(slot) + ".bmp";
    // The whole name is checked, digits and extension included; a returned reason means the name
    // is unusable.
    if (CheckFileNamePart(name)) return std::nullopt;
    return FileInFolder(bitmapDir, name);
}

std::filesystem::path BlankSymbolFileName(const std::filesystem::path& bitmapDir) {
    return bitmapDir / std::string(kBlankSymbolFile);
}

std::optional<std::filesystem::path> LibrarySlotFileName(const std::filesystem::path& bitmapDir,
                                                         const TLibrary& library, int slot) {
    // Slots run from 1 to the number of descriptions; with 18 descriptions, slots 0 and 19 give
    // nullopt.
    if (slot < 1 || slot > static_cast<int>(library.Descriptions.size())) return std::nullopt;
    // An unused slot takes the blank bitmap even when the prefix itself would be refused.
    if (library.Descriptions[slot - 1] == kUnusedDescription) return BlankSymbolFileName(bitmapDir);
    return SymbolFileName(bitmapDir, library.Pref, slot);
}

std::optional<LibraryIdProblem> CheckNewLibraryId(std::string_view id,
                                                  const std::vector<std::string>& existingIds) {
    // The order of the checks decides the message: an ID equal to an existing one is reported as
    // used, even if it would also fail the file-name checks.
    if (id.empty()) return LibraryIdProblem{"Error - Library ID Empty", "Library ID cannot be empty."};
    for (const std::string& existing : existingIds) {
        if (existing == id) {
            return LibraryIdProblem{"Error - Library ID Used",
                                    "Library ID has been used. Enter a unique ID."};
        }
    }
    if (std::optional<std::string> why = CheckFileNamePart(id)) {
        return LibraryIdProblem{"Error - Library ID Invalid", *why};
    }
    if (id.find("..") != std::string_view::npos) {
        return LibraryIdProblem{"Error - Library ID Invalid",
                                "The name \"" + std::string(id) +
                                    "\" cannot be used as part of a file name: it contains \"..\"."};
    }
    // Both directions are tried for each existing ID, and the first match returns. Example:
    // existing "SG10" and id "SG" take the second branch, since slot 101 of "SG" and slot 1 of
    // "SG10" are both SG101.bmp.
    for (const std::string& existing : existingIds) {
        const std::string_view other(existing);
        if (id.size() > other.size() && id.substr(0, other.size()) == other &&
            IsSlotDigits(id.substr(other.size()))) {
            return Collision(id, other, id);
        }
        if (other.size() > id.size() && other.substr(0, id.size()) == id &&
            IsSlotDigits(other.substr(id.size()))) {
            return Collision(id, id, other);
        }
    }
    return std::nullopt;
}

TLibrary NewLibraryRecord(std::string_view id, std::string_view name) {
    // Every slot starts as kUnusedDescription, so LibrarySlotFileName gives the blank bitmap for
    // all 18.
    return TLibrary{std::string(id), std::string(name),
                    std::vector<std::string>(kNewLibrarySlots, std::string(kUnusedDescription))};
}

}  // namespace quellix

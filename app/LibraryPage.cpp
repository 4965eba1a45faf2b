/*
 * Turns a symbol library into page geometry and answers clicks and scroll keys on it: slots are
 * placed row-major, three to a row, from the constants below, and LibrarySlotAt maps a click back
 * to a slot through fixed hit ranges.
 */
#include "app/LibraryPage.h"

#include "controls/symbols/LibraryText.h"

#include <algorithm>
#include <array>

namespace quellix {
namespace {

// Slot n sits in column (n-1) % 3 and row (n-1) / 3, so slot 5 lands at x = 100 + 220 = 320, y =
// 106 + 68 = 174.
constexpr int kFirstColumnX = 100;
constexpr int kColumnStep = 220;
constexpr int kColumns = 3;
// 50 + 20 + 0.9 x 40: below the name.
constexpr int kFirstRowY = 106;
// 1.7 x 40.
constexpr int kRowStep = 68;
// 0.2 x 40 between the text "s" and the description.
constexpr int kTextGap = 8;

struct Range {
    int Low;
    int High;
    // Both ends are excluded, so a point on a shared edge, such as x = 320, lies in neither
    // column.
    bool StrictlyHolds(int v) const { return Low < v && v < High; }
};

// The rows of the click test; the third reaches 2 pixels lower than its cells.
constexpr std::array<Range, 6> kHitRows = {Range{106, 146}, Range{174, 214}, Range{242, 284},
                                           Range{310, 350}, Range{378, 418}, Range{446, 486}};
constexpr std::array<Range, 3> kHitColumns = {Range{100, 320}, Range{320, 540}, Range{540, 760}};

}  // namespace

LibraryPageLayout LayOutLibraryPage(const TLibrary& library, const std::filesystem::path& bitmapDir,
                                    int spaceWidth) {
    LibraryPageLayout page;
    const int slots = static_cast<int>(library.Descriptions.size());
    for (int n = 1; n <= slots; ++n) {
        const int index = n - 1;
        const int x = kFirstColumnX + (index % kColumns) * kColumnStep;
        const int y = kFirstRowY + (index / kColumns) * kRowStep;
        // The eleventh row, at y = 786, ends at 826 and fits; the twelfth would start at 854.
        if (y + kLibraryCellHeight > kLibraryPageHeight) break;  // every later slot lies lower still
        LibraryPageCell cell;
        cell.Slot = n;
        cell.Symbol = {x, y, x + kLibraryCellWidth, y + kLibraryCellHeight};
        cell.TextAt = {cell.Symbol.Right + spaceWidth + kTextGap, y};
        cell.Text = LibraryPageText(library.Descriptions[index]);
        cell.File = LibrarySlotFileName(bitmapDir, library, n);
        page.Cells.push_back(std::move(cell));
    }
    return page;
}

std::string LibraryPageText(std::string_view stored) {
    std::string text = PlainDescription(stored);
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::string StoredDescription(std::string_view edited) {
    const std::size_t end = edited.find_last_not_of(" \t");
    return end == std::string_view::npos ? std::string() : std::string(edited.substr(0, end + 1));
}

std::optional<int> LibrarySlotAt(TPoint at, int slotCount) {
    for (std::size_t row = 0; row < kHitRows.size(); ++row) {
        if (!kHitRows[row].StrictlyHolds(at.Y)) continue;
        for (std::size_t column = 0; column < kHitColumns.size(); ++column) {
            if (!kHitColumns[column].StrictlyHolds(at.X)) continue;
            // A click at (330, 180) is row 1, column 1, slot 5; with six hit rows no slot past 18
            // is returned.
            const int slot = static_cast<int>(row * kHitColumns.size() + column) + 1;
            if (slot <= slotCount) return slot;
        }
    }
    return std::nullopt;
}

int ScrolledPosition(int position, int range, int maximum, int direction) {
    const int step = range / 4;
    // range / 4 rounds down (850 gives 212); taking the max with 0 keeps clamp's upper bound at or
    // above its lower one when maximum is negative.
    return std::clamp(position + direction * step, 0, std::max(maximum, 0));
}

}  // namespace quellix

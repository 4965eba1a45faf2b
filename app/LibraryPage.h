#pragma once

#include "controls/symbols/SymbolLibrary.h"
#include "controls/symbols/SymbolRect.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The page of a symbol library window, as layout: where the title, the name and each slot's cell and
// description go, which slot a click selects, and how the keys scroll it. The page is drawn at its own
// size, so layout units, image pixels and click coordinates are one and the same.
namespace quellix {

// A symbol cell is 40 x 40 pixels, like the symbols; a row of cells advances 1.7 cell heights.
inline constexpr int kLibraryCellWidth = 40;
inline constexpr int kLibraryCellHeight = 40;
// The page: cells that would reach below kLibraryPageHeight are left out (at most 33 fit). The width
// leaves room for the descriptions of the third column, whose cells end at 580.
inline constexpr int kLibraryPageWidth = 800;
inline constexpr int kLibraryPageHeight = 850;

struct LibraryPageCell {
    int Slot = 0;      // from 1
    TRect Symbol;      // where the symbol is drawn, 40 x 40; the frame lies one pixel outside it
    TPoint TextAt;     // top-left corner of the description
    std::string Text;  // the description as shown (LibraryPageText)
    // The bitmap shown: blank.bmp for an "Unused" slot, else the slot's file; nullopt when the
    // library ID cannot name a file (then the cell shows no symbol).
    std::optional<std::filesystem::path> File;
};

struct LibraryPageLayout {
    TPoint TitleAt{225, 5};              // "Symbol Library"
    TPoint NameAt{100, 50};              // the library's name
    std::vector<LibraryPageCell> Cells;  // the slots that fit on the page, slot 1 first
};

// The layout of the page of library. spaceWidth: the width in pixels of the text "s" in the font the
// page is drawn in first (the descriptions start that far plus 8 pixels right of their cells).
// Three cells to a row, from (100, 106), 220 pixels apart across and 68 down.
LibraryPageLayout LayOutLibraryPage(const TLibrary& library, const std::filesystem::path& bitmapDir,
                                    int spaceWidth);

// A stored description as the page and the bitmap editor show it: its plain text (PlainDescription)
// with every line followed by one space, so "Unused" is "Unused " and two lines are joined.
std::string LibraryPageText(std::string_view stored);
// The text the bitmap editor hands back as it is stored: without the blanks at its end (the space
// each shown line ends with would otherwise grow with every edit).
std::string StoredDescription(std::string_view edited);

// The slot a left click at a point of the page selects: rows of cells at y strictly between 106 and 146,
// 174 and 214, 242 and 284, 310 and 350, 378 and 418, 446 and 486 (slots 1 to 18, three to a row), columns
// at x strictly between 100 and 320, 320 and 540, 540 and 760. nullopt for any other point and for a slot
// beyond slotCount.
std::optional<int> LibrarySlotAt(TPoint at, int slotCount);

// The scroll position after Page Down or Right (direction +1) or Page Up or Left (-1): a quarter of the
// range (the page's height or width, whole pixels) further, kept within 0 and maximum.
int ScrolledPosition(int position, int range, int maximum, int direction);

}  // namespace quellix

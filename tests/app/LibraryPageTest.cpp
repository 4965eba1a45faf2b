// The library page's layout, its click test and its key scrolling.
#include "app/LibraryPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quellix {
namespace {

namespace fs = std::filesystem;

TEST(LibraryPageTest, CellsTextsAndFilesOfANewAndAFullLibrary) {
    TLibrary library = NewLibraryRecord("SG", "Sand and Gravel");
    library.Descriptions[1] = "Gravel";
    const int spaceWidth = 7;
    const LibraryPageLayout page = LayOutLibraryPage(library, "/bmp", spaceWidth);
    // A new library record gives 18 cells, three to a row. Columns start at x 100, 320 and 540,
    // rows at y 106 plus 68 per row, and each symbol is 40 pixels square.
    ASSERT_EQ(page.Cells.size(), 18u);
    EXPECT_EQ(page.TitleAt, (TPoint{225, 5}));
    EXPECT_EQ(page.NameAt, (TPoint{100, 50}));

    struct Case {
        int Slot;
        TRect Symbol;
        TPoint TextAt;
        std::string Text;
        fs::path File;
    };
    // Text starts at the cell's right edge + width of "s" + 0.2 x 40.
    const std::vector<Case> cases = {
        {1, {100, 106, 140, 146}, {155, 106}, "Unused ", "/bmp/blank.bmp"},
        {2, {320, 106, 360, 146}, {375, 106}, "Gravel ", "/bmp/SG2.bmp"},
        {4, {100, 174, 140, 214}, {155, 174}, "Unused ", "/bmp/blank.bmp"},
        {18, {540, 446, 580, 486}, {595, 446}, "Unused ", "/bmp/blank.bmp"},
    };
    // Slot 1's text starts at right edge 140 + spaceWidth 7 + 0.2 x 40 = 8, which gives x 155.
    // Slot 18 sits in column 3, row 6, at x 540 and y 106 + 5 x 68 = 446.
    for (const Case& c : cases) {
        // Slots count from 1 while Cells is indexed from 0, hence the minus one.
        const LibraryPageCell& cell = page.Cells[static_cast<std::size_t>(c.Slot - 1)];
        EXPECT_EQ(cell.Slot, c.Slot);
        EXPECT_EQ(cell.Symbol, c.Symbol) << "slot " << c.Slot;
        EXPECT_EQ(cell.TextAt, c.TextAt) << "slot " << c.Slot;
        EXPECT_EQ(cell.Text, c.Text) << "slot " << c.Slot;
        EXPECT_EQ(cell.File, c.File) << "slot " << c.Slot;
    }

    // 11 rows of 3 fit above 850: slot 33's cell ends at 786 + 40; slot 34 would end at 894.
    library.Descriptions.assign(40, "Sand");
    const LibraryPageLayout full = LayOutLibraryPage(library, "/bmp", spaceWidth);
    ASSERT_EQ(full.Cells.size(), 33u);
    EXPECT_EQ(full.Cells.back().Symbol, (TRect{540, 786, 580, 826}));

    // An ID that cannot name a file shows no symbol but for its unused slots.
    const LibraryPageLayout bad =
        LayOutLibraryPage(TLibrary{"../x", "", {"Sand", "Unused"}}, "/bmp", spaceWidth);
    EXPECT_FALSE(bad.Cells[0].File);
    EXPECT_EQ(bad.Cells[1].File, fs::path("/bmp/blank.bmp"));
}

TEST(LibraryPageTest, ClickSelectsTheSlotStrictlyInsideItsRange) {
    struct Case {
        TPoint At;
        int Slots;
        std::optional<int> Slot;
    };
    // Across, a slot's range is its whole 220-wide column, open at both ends. So x 320 belongs to
    // neither slot 1 nor slot 2, 321 is slot 2 and 541 is slot 3, and a point over slot 1's text
    // at 319 still selects slot 1. A position past the slot count, such as slot 5 of 4 or slot 18
    // of 17, selects nothing.
    const std::vector<Case> cases = {
        {{101, 107}, 18, 1},  {{100, 107}, 18, {}}, {{101, 106}, 18, {}}, {{319, 145}, 18, 1},
        {{101, 146}, 18, {}}, {{320, 120}, 18, {}}, {{321, 120}, 18, 2},  {{539, 120}, 18, 2},
        {{541, 120}, 18, 3},  {{759, 485}, 18, 18}, {{760, 485}, 18, {}}, {{101, 486}, 18, {}},
        {{150, 283}, 18, 7},  {{150, 284}, 18, {}}, {{150, 160}, 18, {}}, {{250, 20}, 18, {}},
        {{150, 500}, 18, {}}, {{150, 800}, 33, {}}, {{321, 200}, 4, {}},  {{101, 200}, 4, 4},
        {{541, 450}, 17, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LibrarySlotAt(c.At, c.Slots), c.Slot)
            << "(" << c.At.X << ", " << c.At.Y << ") with " << c.Slots << " slots";
    }
}

TEST(LibraryPageTest, DescriptionsAreShownWithASpacePerLineAndStoredWithoutTheLastOne) {
    // Each line gets one trailing space, so "Unused" shows as "Unused " and an empty text stays
    // empty. Both CR LF and an RTF \par end a line.
    EXPECT_EQ(LibraryPageText("Unused"), "Unused ");
    EXPECT_EQ(LibraryPageText(""), "");
    EXPECT_EQ(LibraryPageText("Sand\r\nGravel"), "Sand Gravel ");
    EXPECT_EQ(LibraryPageText(R"({\rtf1\ansi Sand\par Gravel\par})"), "Sand Gravel ");

    // Only trailing spaces and tabs are dropped; leading ones stay, and all-blank text stores as
    // empty.
    EXPECT_EQ(StoredDescription("Sand Gravel "), "Sand Gravel");
    EXPECT_EQ(StoredDescription("  Silty sand  \t"), "  Silty sand");
    EXPECT_EQ(StoredDescription("   "), "");
    // Shown and stored again and again, a description stays as it was.
    std::string stored = "Clay";
    for (int edit = 0; edit < 3; ++edit) stored = StoredDescription(LibraryPageText(stored));
    EXPECT_EQ(stored, "Clay");
}

TEST(LibraryPageTest, KeysScrollAQuarterOfTheRangeWithinTheLimits) {
    struct Case {
        int Position, Range, Maximum, Direction, Expected;
    };
    const std::vector<Case> cases = {
        {0, 1000, 2000, 1, 250},  {250, 1000, 2000, -1, 0}, {900, 1000, 1000, 1, 1000},
        {100, 1000, 1000, -1, 0}, {0, 850, 500, 1, 212},    {0, 850, 0, 1, 0},
    };
    // A step is Range / 4 in integer arithmetic, then kept between 0 and Maximum. So 900 + 250 =
    // 1150 stops at 1000, 100 - 250 stops at 0, 850 / 4 gives 212, and a maximum of 0 pins the
    // position there.
    for (const Case& c : cases) {
        EXPECT_EQ(ScrolledPosition(c.Position, c.Range, c.Maximum, c.Direction), c.Expected)
            << c.Position << " range " << c.Range << " max " << c.Maximum << " dir " << c.Direction;
    }
}

}  // namespace
}  // namespace quellix

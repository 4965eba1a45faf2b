// Symbol cells, bitmap file names, the check of a new library's ID and the plain text of descriptions.
#include "controls/symbols/LibraryText.h"
#include "controls/symbols/SymbolLibrary.h"

#include <gtest/gtest.h>

namespace quellix {
namespace {

// Cells follow {(n − 1) / 6, (n − 1) % 6}: 12 gives {1, 5} and 13 starts the third group at {2,
// 0}. Numbers below 1 fall on the first cell, and 19 gives no cell.
TEST(SymbolLibraryTest, SymbolNumbersAndGridCells) {
    struct Case {
        int Number;
        std::optional<SymbolCell> Cell;
    };
    const Case cases[] = {{7, SymbolCell{1, 0}},  {6, SymbolCell{0, 5}},  {18, SymbolCell{2, 5}},
                          {1, SymbolCell{0, 0}},  {0, SymbolCell{0, 0}},  {-3, SymbolCell{0, 0}},
                          {12, SymbolCell{1, 5}}, {13, SymbolCell{2, 0}}, {19, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(SymbolCellOf(c.Number), c.Cell) << c.Number;
    // SymbolNumberOf inverts the mapping only for 1 to 18; 0 and −3 would come back as 1.
    for (int n = 1; n <= 18; ++n) EXPECT_EQ(SymbolNumberOf(*SymbolCellOf(n)), n);
}

TEST(SymbolLibraryTest, BitmapFileNames) {
    const std::filesystem::path dir = "/data/bitmaps";
    // The slot number follows the prefix directly with no padding, so slot 3 of SG is SG3.bmp.
    EXPECT_EQ(SymbolFileName(dir, "SG", 3), dir / "SG3.bmp");
    EXPECT_EQ(SymbolFileName(dir, "Clay", 18), dir / "Clay18.bmp");
    EXPECT_EQ(BlankSymbolFileName(dir), dir / "blank.bmp");
    // Prefixes from a model file that would leave the folder, or are no file name, give no file.
    for (const char* bad : {"../SG", "a/b", "a\\b", "..", "x\x01y", "C:", "SG\x7f"}) {
        EXPECT_EQ(SymbolFileName(dir, bad, 1), std::nullopt) << bad;
    }

    // The Unused description of slot 2 means the slot has no bitmap. Slots count from 1 up to the
    // number of descriptions, here three.
    const TLibrary library{"SG", "Sand and Gravel", {"Gravel", "Unused", "Sand"}};
    EXPECT_EQ(LibrarySlotFileName(dir, library, 1), dir / "SG1.bmp");
    EXPECT_EQ(LibrarySlotFileName(dir, library, 2), dir / "blank.bmp")
        << "an unused slot shows the blank bitmap";
    EXPECT_EQ(LibrarySlotFileName(dir, library, 4), std::nullopt) << "the library has three slots";
    EXPECT_EQ(LibrarySlotFileName(dir, library, 0), std::nullopt);

    const TLibrary fresh = NewLibraryRecord("CL", "Clays");
    EXPECT_EQ(fresh.Pref, "CL");
    EXPECT_EQ(fresh.Name, "Clays");
    EXPECT_EQ(fresh.Descriptions, std::vector<std::string>(18, "Unused"));
}

TEST(SymbolLibraryTest, NewLibraryIds) {
    const std::vector<std::string> existing{"SG", "Clay", "T12"};
    struct Case {
        const char* Id;
        const char* Caption;  // nullptr: accepted
    };
    // An ID is refused when it is another ID followed by digits that do not start with 0, or the
    // other way round, since a prefix plus a slot number could then name the same file, including
    // slots above 18 such as SG slot 251. T1 clashes with T12 (T1 slot 21 and T12 slot 1 are both
    // T121.bmp), while T2 clashes with none.
    const Case cases[] = {
        {"", "Error - Library ID Empty"},
        {"SG", "Error - Library ID Used"},
        {"sg", nullptr},  // letter case makes another ID
        {"Silt", nullptr},
        {"SGX", nullptr},
        {"SG0", nullptr},  // slot numbers never begin with 0, so SG0n.bmp is no file of SG
        {"SG1", "Error - Library ID Invalid"},   // SG1 slot 1 and SG slot 11 are both SG11.bmp
        {"SG25", "Error - Library ID Invalid"},  // SG25 slot 1 and SG slot 251
        {"T", "Error - Library ID Invalid"},     // T slot 121 and T12 slot 1
        {"T1", "Error - Library ID Invalid"},
        {"T2", nullptr},
        {"a/b", "Error - Library ID Invalid"},
        {"a\\b", "Error - Library ID Invalid"},
        {"..", "Error - Library ID Invalid"},
        {"x..y", "Error - Library ID Invalid"},
        {"bell\x07", "Error - Library ID Invalid"},
        {"Clay:1", "Error - Library ID Invalid"},
    };
    for (const Case& c : cases) {
        const std::optional<LibraryIdProblem> problem = CheckNewLibraryId(c.Id, existing);
        if (c.Caption == nullptr) {
            // gtest builds the streamed text only when the expectation fails, that is only when
            // problem holds a value, so Text is read only then.
            EXPECT_FALSE(problem) << c.Id << ": " << problem->Text;
        } else {
            // ASSERT ends the test instead of reading Caption from an empty optional.
            ASSERT_TRUE(problem) << c.Id;
            EXPECT_EQ(problem->Caption, c.Caption) << c.Id;
        }
    }
    EXPECT_EQ(CheckNewLibraryId("", existing)->Text, "Library ID cannot be empty.");
    EXPECT_EQ(CheckNewLibraryId("SG", existing)->Text, "Library ID has been used. Enter a unique ID.");
    EXPECT_EQ(
        CheckNewLibraryId("SG1", existing)->Text,
        "Library ID \"SG1\" cannot be used: its bitmap files would have the same names as those of library "
        "\"SG\" (slot 11 of \"SG\" and slot 1 of \"SG1\" are both SG11.bmp). Enter another ID.");
}

// Plain text turns CRLF into LF and ends in a single newline unless it is empty. RTF keeps only
// its text: par and line become newlines, tab a tab, escaped braces stay, and the font, colour and
// generator groups and formatting such as bold are dropped. Escaped characters come out as UTF-8,
// and the negative u-3987 counts as 65536 − 3987 = U+F06D, bytes EF 81 AD, with the ? after each u
// dropped.
TEST(SymbolLibraryTest, DescriptionsAsPlainText) {
    struct Case {
        const char* Stored;
        const char* Plain;
    };
    const Case cases[] = {
        {"", ""},
        {"Sand", "Sand\n"},
        {"Sand\r\n", "Sand\n"},
        {"Sand\r\ngravel", "Sand\ngravel\n"},
        {"a\n\nb", "a\n\nb\n"},
        // As a rich-text control writes a description of two lines.
        {"{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 MS Sans Serif;}}\r\n"
         "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\f0\\fs16 Fine sand\\par\r\n"
         "with gravel\\par\r\n}\r\n",
         "Fine sand\nwith gravel\n"},
        {"{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}\\cf1 Caf\\'e9 \\{1\\}\\tab x\\line y}",
         "Caf\xC3\xA9 {1}\tx\ny\n"},
        {"{\\rtf1\\uc1 \\u8364?5 per \\u-3987?}",
         "\xE2\x82\xAC"
         "5 per \xEF\x81\xAD\n"},
        {"{\\rtf1 {\\b bold} text}", "bold text\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(PlainDescription(c.Stored), c.Plain) << c.Stored;
}

}  // namespace
}  // namespace quellix

// The symbol picker "Change Symbol" driven as a liner editor's symbol button uses it.
#include "controls/symbols/forms/SymbolForm.h"

#include "controls/forms/FloatEdit.h"
#include "controls/forms/QtPen.h"
#include "controls/symbols/forms/SymbolColorShape.h"
#include "controls/symbols/forms/SymbolGrid.h"
#include "tests/controls/symbols/SymbolBitmaps.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

#include <QComboBox>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

namespace quellix {
namespace {

// What a caller hands the picker and takes back.
struct Choice {
    // Library holds the library ID, such as SG, not the name the combo shows; an ID the form does
    // not know comes back as the first library's ID.
    std::string Library;
    int Symbol = 0;
    TColor Foreground = 0;
    TColor Background = 0;
    double FillSize = 0;
};

// Each test gets a fresh temporary folder holding SG1.bmp to SG18.bmp, one per grid slot, and two
// libraries: SG with 18 descriptions, and CL (Clays) with two descriptions and no bitmaps.
class SymbolFormTest : public ScriptedTest {
  protected:
    SymbolFormTest() {
        std::vector<std::string> descriptions;
        for (int n = 1; n <= 18; ++n) {
            // Descriptions end in a newline, and the status bar shows them as stored, so the
            // expected messages carry the newline too.
            descriptions.push_back("Symbol " + std::to_string(n) + "\n");
            // A black square on white: both colours show.
            test::WriteBitmap(Bitmaps / ("SG" + std::to_string(n) + ".bmp"), 40, 40,
                              [](QPainter& p) { p.fillRect(10, 10, 20, 20, Qt::black); });
        }
        Libraries = {{"SG", "Sand and Gravel", descriptions}, {"CL", "Clays", {"Clay\n", "Silty clay\n"}}};
    }

    // Shows the picker with the choice, lets driver act as the user, and takes the choice back on OK.
    int Run(Choice& choice, const std::function<void(TSymbolForm&)>& driver) {
        TSymbolForm form(Libraries, Bitmaps.Path(), "/help/Quellix.chm");
        // The caller's values are set after construction and before Exec, yet the driver already
        // finds them in the grid and the combo, so the form takes them up when it is shown.
        form.ForegroundColorRect->SetBrushColor(choice.Foreground);
        form.BackgroundColorRect->SetBrushColor(choice.Background);
        form.FillSizeEdit->WriteValue(choice.FillSize);
        form.SymbolNumber = choice.Symbol;
        form.LibraryName = choice.Library;
        // The driver must be registered before Exec, which blocks until the dialog closes; it runs
        // once the dialog named SymbolForm is up, and each driver ends it with OK or Cancel.
        Script.ExpectDialog("SymbolForm", [&](QDialog&) { driver(form); });
        const int result = UiInteraction().Exec(form);
        // Only OK copies the form's values back; after Cancel the choice stays exactly as given,
        // which the cancel tests rely on.
        if (result == QDialog::Accepted) {
            choice.Foreground = form.ForegroundColorRect->BrushColor();
            choice.Background = form.BackgroundColorRect->BrushColor();
            choice.FillSize = form.FillSizeEdit->Value();
            choice.Symbol = form.SymbolNumber;
            choice.Library = form.LibraryName;
        }
        return result;
    }

    test::TempDir Bitmaps;
    std::vector<TLibrary> Libraries;
};

TEST_F(SymbolFormTest, OpensOnTheCallersSymbolAndHandsItBackUnchanged) {
    struct Case {
        int Symbol;
        SymbolCell Cell;
    };
    // A cell is {(n − 1) / 6, (n − 1) % 6}: symbol 7 gives {1, 0}, 6 gives {0, 5} and 18 gives {2,
    // 5}.
    for (const Case c : {Case{7, {1, 0}}, Case{6, {0, 5}}, Case{18, {2, 5}}, Case{1, {0, 0}}}) {
        Choice choice{"CL", c.Symbol, MakeColor(1, 2, 3), MakeColor(250, 251, 252), 0.75};
        const Choice given = choice;
        const int result = Run(choice, [&](TSymbolForm& form) {
            EXPECT_EQ(form.windowTitle(), "Change Symbol");
            EXPECT_EQ(form.LibraryCombo->count(), 2);
            // CL is the second library, so the combo must show its name, Clays, and not its ID.
            EXPECT_EQ(form.LibraryCombo->currentText(), "Clays");
            EXPECT_EQ(form.SymbolGrid->Selection(), c.Cell) << c.Symbol;
            ClickButton(form, "OKBtn");
        });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(choice.Library, given.Library);
        EXPECT_EQ(choice.Symbol, given.Symbol);
        EXPECT_EQ(choice.Foreground, given.Foreground);
        EXPECT_EQ(choice.Background, given.Background);
        EXPECT_EQ(choice.FillSize, given.FillSize);
    }

    // Symbol 0 selects the first cell, so OK gives 1; an unknown library gives the first library's ID.
    Choice choice{"XX", 0, 0, 0xFFFFFF, 1.0};
    Run(choice, [](TSymbolForm& form) {
        EXPECT_EQ(form.LibraryCombo->currentIndex(), 0);
        EXPECT_EQ(form.SymbolGrid->Selection(), (SymbolCell{0, 0}));
        ClickButton(form, "OKBtn");
    });
    EXPECT_EQ(choice.Library, "SG");
    EXPECT_EQ(choice.Symbol, 1);

    // A number beyond the grid selects no cell and comes back as it was.
    choice.Symbol = 25;
    Run(choice, [](TSymbolForm& form) {
        EXPECT_EQ(form.SymbolGrid->Selection(), std::nullopt);
        ClickButton(form, "OKBtn");
    });
    EXPECT_EQ(choice.Symbol, 25);
}

TEST_F(SymbolFormTest, PickingASymbolAndAColour) {
    Choice choice{"SG", 1, MakeColor(0, 0, 0), MakeColor(255, 255, 255), 1.0};
    Run(choice, [&](TSymbolForm& form) {
        TSymbolGrid& grid = *form.SymbolGrid;
        // Cell {1, 2} is symbol 1 × 6 + 2 + 1 = 9, whose description is Symbol 9.
        const QRect cell = grid.CellRect({1, 2});
        QTest::mouseClick(&grid, Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(grid.Selection(), (SymbolCell{1, 2}));
        EXPECT_EQ(form.StatusBar->currentMessage(), "Symbol 9\n") << "the description of the symbol clicked";

        // A new foreground colour recolours every symbol of the grid.
        Script.ExpectColor(QColor(200, 0, 0));
        // The answer is scripted before the click, because the click opens the colour dialog and
        // the script answers it with this colour.
        ClickButton(form, "ForegroundColor");
        EXPECT_EQ(form.ForegroundColorRect->BrushColor(), MakeColor(200, 0, 0));
        const QImage shown = grid.grab().toImage();
        for (int n = 1; n <= 18; ++n) {
            // Every bitmap is black in the middle and white around it, so the cell's centre must
            // show the new foreground and a point 6 pixels in from its top-left corner must show
            // the white background colour.
            const QRect r = grid.CellRect(*SymbolCellOf(n));
            EXPECT_EQ(shown.pixelColor(r.center()), QColor(200, 0, 0)) << "symbol " << n;
            EXPECT_EQ(shown.pixelColor(r.left() + 6, r.top() + 6), Qt::white) << "symbol " << n;
        }
        // A cancelled colour dialog changes nothing.
        Script.ExpectColor(std::nullopt);
        ClickButton(form, "BackgroundColor");
        EXPECT_EQ(form.BackgroundColorRect->BrushColor(), MakeColor(255, 255, 255));

        // WriteValue puts the number in directly, unlike the key-by-key typing of the next test.
        form.FillSizeEdit->WriteValue(2.5);
        ClickButton(form, "OKBtn");
    });
    EXPECT_EQ(choice.Symbol, 9);
    EXPECT_EQ(choice.Foreground, MakeColor(200, 0, 0));
    EXPECT_EQ(choice.FillSize, 2.5);
}

// A fill size typed key by key that is not a number is not taken by OK: the message, the dialog open.
TEST_F(SymbolFormTest, OkRefusesATypedFillSizeThatIsNotANumber) {
    Choice choice{"SG", 1, MakeColor(0, 0, 0), MakeColor(255, 255, 255), 1.0};
    const int result = Run(choice, [&](TSymbolForm& form) {
        // The text is selected first, so the typed keys replace it instead of adding to it.
        form.FillSizeEdit->selectAll();
        QTest::keyClicks(form.FillSizeEdit, "1,5");
        // The message is scripted before OK, with the form's own title as caption, and is answered
        // Ok.
        Script.ExpectMessage(form.windowTitle(), "'1,5' is not a valid number.", MessageAnswer::Ok);
        ClickButton(form, "OKBtn");
        // Verify checks that OK actually raised the scripted message.
        Script.Verify();
        EXPECT_TRUE(form.isVisible());
        // Cancel closes the dialog that is still open; Rejected copies nothing back, so FillSize
        // stays 1.0.
        ClickButton(form, "CancelBtn");
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(choice.FillSize, 1.0);
}

TEST_F(SymbolFormTest, ClickOnASlotTheLibraryLacksLeavesTheStatusBar) {
    Choice choice{"CL", 1, 0, 0xFFFFFF, 1.0};
    Run(choice, [](TSymbolForm& form) {
        TSymbolGrid& grid = *form.SymbolGrid;
        // Cell {0, 1} is slot 2 of Clays, Silty clay.
        QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.CellRect({0, 1}).center());
        EXPECT_EQ(form.StatusBar->currentMessage(), "Silty clay\n");
        // Cell {1, 0} is slot 7, past the two descriptions of Clays, so the right click there
        // keeps the previous message.
        QTest::mouseClick(&grid, Qt::RightButton, {}, grid.CellRect({1, 0}).center());
        EXPECT_EQ(form.StatusBar->currentMessage(), "Silty clay\n") << "Clays has two slots";
        ClickButton(form, "CancelBtn");
    });
}

TEST_F(SymbolFormTest, CancelAndHelp) {
    Choice choice{"CL", 2, MakeColor(9, 9, 9), MakeColor(8, 8, 8), 3.0};
    const Choice given = choice;
    const int result = Run(choice, [&](TSymbolForm& form) {
        // The help request is scripted before the button that raises it.
        Script.ExpectHelp(207);
        ClickButton(form, "HelpBtn");
        // A new symbol (cell {2, 2}, symbol 15) and the first library are picked, and Cancel must
        // discard both.
        QTest::mouseClick(form.SymbolGrid, Qt::LeftButton, {}, form.SymbolGrid->CellRect({2, 2}).center());
        form.LibraryCombo->setCurrentIndex(0);
        ClickButton(form, "CancelBtn");
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(choice.Symbol, given.Symbol);
    EXPECT_EQ(choice.Library, given.Library);
}

}  // namespace
}  // namespace quellix

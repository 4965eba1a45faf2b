// The symbol library window as the main window's library commands open, save and close it, and the
// symbol bitmap editor it opens for a slot.
#include "app/forms/library/EditLibraryBitmapForm.h"
#include "app/forms/library/LibrarySelectForm.h"
#include "app/forms/library/LibraryNewForm.h"
#include "app/forms/MainForm.h"
#include "app/forms/library/MainLibrariesForm.h"
#include "controls/symbols/LibraryStore.h"
#include "tests/app/MetafileFixtures.h"
#include "tests/support/MainFormFixture.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace quellix {
namespace {

namespace fs = std::filesystem;

// QImage::pixel returns ARGB, so an opaque black or white pixel compares equal only with the alpha
// byte 0xFF included.
constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kWhite = 0xFFFFFFFFu;

// Sends one mouse event straight to the widget. A press carries the button in both fields. A move
// names no button of its own but still reports the button held, as during a drag. A release
// reports nothing held.
void Mouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// A press and a release at one point, with no move between them, as a plain left click.
void Click(QWidget& widget, QPoint at) {
    Mouse(widget, QEvent::MouseButtonPress, at);
    Mouse(widget, QEvent::MouseButtonRelease, at);
}

// In the editor: arms the tool and drags from one symbol pixel to another (each at the middle of its
// 6 x 6 screen square).
void DragPixels(TEditLibraryBitmapForm& editor, QAction* tool, QPoint from, QPoint to) {
    // With the 6 x 6 squares, symbol pixel (2, 2) lands at screen (15, 15). The tool is triggered
    // before the press so that the press starts a stroke with that tool.
    const auto screen = [](QPoint p) { return p * kSymbolZoom + QPoint(3, 3); };
    tool->trigger();
    Mouse(*editor.LibraryImage, QEvent::MouseButtonPress, screen(from));
    Mouse(*editor.LibraryImage, QEvent::MouseMove, screen(to));
    Mouse(*editor.LibraryImage, QEvent::MouseButtonRelease, screen(to));
}

// Counts the pixels that differ from colour; 0 means the whole image is that colour.
int CountNot(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != colour;
    }
    return n;
}

// Library tests start the main window with the master database and a private bitmap folder holding
// only blank.bmp. They then drive the New and Open Library dialogs through the script.
class LibraryWindowTest : public MainFormTest {
  protected:
    std::unique_ptr<TMainForm> Start() {
        std::unique_ptr<TMainForm> main = StartWithMasterDatabase();
        Bitmaps = Root / "bitmaps";
        fs::create_directories(Bitmaps);
        // blank.bmp is the file Unused slots map to; a later test counts it as the folder's only
        // file.
        fs::copy_file(test::SourceDir() / "data" / "blank.bmp", Bitmaps / "blank.bmp");
        // Symbols are read and written under BitmapDir, so each bitmap a test writes, such as
        // SG1.bmp, is found in this folder.
        main->Preferences.BitmapDir = Bitmaps.string();
        main->show();
        return main;
    }

    // Adds an open project database for tests that open models. The database is a copy of the
    // built blank file placed under Root.
    std::unique_ptr<TMainForm> StartWithProject() {
        std::unique_ptr<TMainForm> main = Start();
        fs::create_directories(Root / "project");
        main->DataDB.Open(test::CopyBuiltDatabase("blankQuellix.mdb", Root / "project"));
        main->ProjectNumber = "1";
        return main;
    }

    // Null when no child is active, or when the active child holds another kind of form, such as a
    // model window.
    TMainLibrariesForm* Active(TMainForm& main) {
        QMdiSubWindow* child = main.MdiArea()->activeSubWindow();
        return child ? qobject_cast<TMainLibrariesForm*>(child->widget()) : nullptr;
    }

    TMainLibrariesForm* NewLibrary(TMainForm& main, const QString& id, const QString& name) {
        // The answer is queued before the command runs, because the command opens the dialog
        // itself and the script fills it in while it is shown. The window returned is whichever
        // child is active afterwards.
        Script.ExpectDialog("NewLibraryForm", [=](QDialog& dialog) {
            auto& form = static_cast<TNewLibraryForm&>(dialog);
            form.IDEdit->setText(id);
            form.NameEdit->setText(name);
            ClickButton(form, "OkBtn");
        });
        main.NewLibBtnClick();
        return Active(main);
    }

    TMainLibrariesForm* OpenLibrary(TMainForm& main, const QString& id) {
        Script.ExpectDialog("SelectLibraryForm", [=](QDialog& dialog) {
            auto& form = static_cast<TSelectLibraryForm&>(dialog);
            const QList<QListWidgetItem*> found = form.LibraryList->findItems(id, Qt::MatchExactly);
            // An ASSERT inside this lambda only returns from the lambda, so a missing or doubled
            // ID skips the OK click but not the rest of the test.
            ASSERT_EQ(found.size(), 1);
            form.LibraryList->setCurrentItem(found.front());
            ClickButton(form, "OkBtn");
        });
        main.OpenLibBtnClick();
        return Active(main);
    }

    // The caption is the MDI sub-window's title, not the form's own.
    static QString Caption(const TMainLibrariesForm& window) { return window.parentWidget()->windowTitle(); }

    fs::path Bitmaps;
};

TEST_F(LibraryWindowTest, NewLibraryShowsEighteenUnusedCellsAndEditingSlotOneWritesItsBitmap) {
    std::unique_ptr<TMainForm> main = Start();
    TMainLibrariesForm* window = NewLibrary(*main, "SG", "Sand and Gravel");
    ASSERT_TRUE(window);
    // A new library window is titled by its ID alone; an opened one reads "Library: SG", as the
    // next test shows.
    EXPECT_EQ(Caption(*window), "SG");
    EXPECT_EQ(window->parentWidget()->property("Tag").toInt(), 3);
    EXPECT_EQ(window->Library, NewLibraryRecord("SG", "Sand and Gravel"));
    // Creating the library stores it at once, so the window starts as saved.
    EXPECT_TRUE(window->LibrarySaved);
    // The list is read again after the library was stored: the shipped libraries and the new one.
    EXPECT_EQ(std::count_if(main->Libraries.begin(), main->Libraries.end(),
                            [](const TLibrary& library) { return library.Pref == "SG"; }),
              1);
    EXPECT_TRUE(main->Menus.SaveLibraryMenuItem->isEnabled());
    EXPECT_FALSE(main->Menus.CloseLibraryMenuItem->isEnabled()) << "only Open Library enables it";

    // 18 framed cells, blank inside, each with its description right of it.
    const QImage& page = window->Page;
    // The page image is 800 x 850; that height limits a full library to 11 rows.
    ASSERT_EQ(page.size(), QSize(800, 850));
    for (int slot = 0; slot < 18; ++slot) {
        // Slot index 4 gives x = 100 + 1 x 220 = 320 and y = 106 + 1 x 68 = 174. The frame pixels
        // tested sit one pixel outside the 40 x 40 square, at the top-left and bottom-right
        // corners.
        const int x = 100 + slot % 3 * 220;
        const int y = 106 + slot / 3 * 68;
        EXPECT_EQ(page.pixel(x - 1, y - 1), kBlack) << "frame of slot " << slot + 1;
        EXPECT_EQ(page.pixel(x + 40, y + 40), kBlack) << "frame of slot " << slot + 1;
        EXPECT_EQ(CountNot(page.copy(x, y, 40, 40), kWhite), 0) << "blank symbol of slot " << slot + 1;
        // More than 20 dark pixels in the 60 x 16 box, 50 pixels right of the symbol, show that
        // the description "Unused " was drawn.
        EXPECT_GT(CountNot(page.copy(x + 50, y, 60, 16), kWhite), 20) << "description of slot " << slot + 1;
    }
    // Row 6 ends at 446 + 40 = 486, so everything from y 500 down must be white.
    EXPECT_EQ(CountNot(page.copy(0, 500, 800, 350), kWhite), 0) << "nothing below row 6";

    Script.ExpectDialog("EditLibraryBitmapForm", [](QDialog& dialog) {
        auto& editor = static_cast<TEditLibraryBitmapForm&>(dialog);
        EXPECT_EQ(editor.windowTitle(), "Edit Bitmap");
        EXPECT_EQ(editor.DescriptionText(), "Unused ");
        // A line from (2, 2) to (10, 5) spans 9 columns with one pixel in each, which gives the 9
        // non-white pixels checked below.
        DragPixels(editor, editor.LineBtn, {2, 2}, {10, 5});
        editor.Description->setText("Sand");
        ClickButton(editor, "OkBtn");
    });
    // (120, 126) lies inside slot 1's range, 100 to 320 across and 106 to 146 down.
    Click(*window->LibraryImage, {120, 126});
    // The file is named by library ID and slot number and is written when the editor closes with
    // OK, before any library save.
    const QImage written(QString::fromStdString((Bitmaps / "SG1.bmp").string()));
    ASSERT_EQ(written.size(), QSize(40, 40)) << "slot 1's bitmap written at once";
    EXPECT_EQ(written.pixel(2, 2), kBlack);
    EXPECT_EQ(CountNot(written, kWhite), 9);
    EXPECT_EQ(window->Library.Descriptions[0], "Sand");
    EXPECT_FALSE(window->LibrarySaved);
    // The page shows the symbol at its own size: symbol pixel (2, 2) is page pixel (100 + 2, 106 +
    // 2).
    EXPECT_EQ(window->Page.pixel(102, 108), kBlack) << "the page shows the new symbol";
    EXPECT_EQ(LoadLibrary(main->ProjectsDataBase, "SG").Descriptions[0], "Unused")
        << "stored with the next save";

    const QString question = "Symbol Library : Sand and Gravel has not been saved. Save Library now?";
    Script.ExpectMessage("Symbol Library Not Saved", question, MessageAnswer::Cancel);
    // Cancel leaves the window open and the library unsaved; the Yes that follows saves it and
    // closes the window.
    main->CloseLibBtnClick();
    EXPECT_EQ(main->MdiArea()->subWindowList().size(), 1) << "cancelled: the window stays";
    EXPECT_FALSE(window->LibrarySaved);
    Script.ExpectMessage("Symbol Library Not Saved", question, MessageAnswer::Yes);
    main->CloseLibBtnClick();
    EXPECT_TRUE(main->MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(LoadLibrary(main->ProjectsDataBase, "SG").Descriptions[0], "Sand");
    // The main window's list, read again after the save, holds the description with a trailing
    // newline, while LoadLibrary gives it without one.
    EXPECT_EQ(main->Libraries[0].Descriptions[0], "Sand\n");
    EXPECT_FALSE(main->Menus.SaveLibraryMenuItem->isEnabled());
    EXPECT_FALSE(main->Menus.CloseLibraryMenuItem->isEnabled());
}

TEST_F(LibraryWindowTest, SaveStoresEveryDescriptionAndOpenLibraryGivesThemBack) {
    std::unique_ptr<TMainForm> main = Start();
    TMainLibrariesForm* window = NewLibrary(*main, "SG", "Sand and Gravel");
    ASSERT_TRUE(window);
    std::vector<std::string> descriptions;
    // Odd slots stay "Unused" and even ones become "Soil 2", "Soil 4" and so on, so slot order
    // matters in the comparison after reopening.
    for (int i = 1; i <= 18; ++i) descriptions.push_back(i % 2 ? "Unused" : "Soil " + std::to_string(i));
    window->Library.Descriptions = descriptions;
    // The flag is cleared by hand so that the check after Save shows Save set it again.
    window->LibrarySaved = false;
    main->SaveLibBtnClick();
    EXPECT_TRUE(window->LibrarySaved);
    main->CloseLibBtnClick();  // saved: no question

    window = OpenLibrary(*main, "SG");
    ASSERT_TRUE(window);
    EXPECT_EQ(Caption(*window), "Library: SG");
    EXPECT_EQ(window->Library, (TLibrary{"SG", "Sand and Gravel", descriptions}));
    EXPECT_TRUE(main->Menus.CloseLibraryMenuItem->isEnabled());

    // The popup's Save and Close act on this window; Close runs once the menu is done.
    window->Library.Descriptions[0] = "Gravel";
    window->LibrarySaved = false;
    window->Save1->trigger();
    EXPECT_TRUE(window->LibrarySaved);
    // Save1 writes to the database at once, without a question.
    EXPECT_EQ(LoadLibrary(main->ProjectsDataBase, "SG").Descriptions[0], "Gravel");
    window->Close1->trigger();
    // Checking the count before processEvents shows that the close is deferred rather than
    // immediate.
    EXPECT_EQ(main->MdiArea()->subWindowList().size(), 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(main->MdiArea()->subWindowList().isEmpty());

    // The close box asks too.
    window = OpenLibrary(*main, "SG");
    window->LibrarySaved = false;
    Script.ExpectMessage("Symbol Library Not Saved", "Symbol Library : Sand and Gravel has not been saved.",
                         MessageAnswer::No, TextMatch::Contains);
    // Answering No closes the window without storing the change. The question is matched only as a
    // part of the text, so its ending is not checked.
    window->parentWidget()->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(main->MdiArea()->subWindowList().isEmpty());
}

TEST_F(LibraryWindowTest, RichTextIsEditedAsItsLinesJoinedAndStoredWithoutTheLastSpace) {
    std::unique_ptr<TMainForm> main = Start();
    SaveLibrary(main->ProjectsDataBase,
                TLibrary{"RT", "Rich", {R"({\rtf1\ansi Sand\par Gravel\par})", "Unused"}});
    TMainLibrariesForm* window = OpenLibrary(*main, "RT");
    ASSERT_TRUE(window);
    // Opening keeps the stored RTF text unchanged; it becomes plain joined lines only inside the
    // editor.
    EXPECT_EQ(window->Library.Descriptions[0], R"({\rtf1\ansi Sand\par Gravel\par})") << "as stored";
    Script.ExpectDialog("EditLibraryBitmapForm", [](QDialog& dialog) {
        auto& editor = static_cast<TEditLibraryBitmapForm&>(dialog);
        EXPECT_EQ(editor.DescriptionText(), "Sand Gravel ");
        // With no RT1.bmp in the folder, the editor starts from an all-white picture.
        EXPECT_EQ(CountNot(editor.Picture(), kWhite), 0) << "no bitmap yet: white";
        ClickButton(editor, "OkBtn");
    });
    window->EditSymbol(1);
    // OK stores the text as shown minus its trailing space, so the RTF becomes plain text. The
    // bitmap is written even though nothing was drawn.
    EXPECT_EQ(window->Library.Descriptions[0], "Sand Gravel");
    EXPECT_TRUE(fs::is_regular_file(Bitmaps / "RT1.bmp"));
    // Slots the library does not have do nothing.
    window->EditSymbol(3);
    // Slot 3 of a two-slot library and slot 0 open no editor; any dialog here would be unscripted
    // and fail the test.
    window->EditSymbol(0);
}

TEST_F(LibraryWindowTest, SymbolsAreWrittenOnlyUnderNamesTheLibraryIdCanGive) {
    std::unique_ptr<TMainForm> main = Start();
    SaveLibrary(main->ProjectsDataBase, TLibrary{"../x", "Bad", {"Sand"}});
    TMainLibrariesForm* window = OpenLibrary(*main, "../x");
    ASSERT_TRUE(window);
    Script.ExpectMessage("Error", "The symbol cannot be stored under the library ID ../x.",
                         MessageAnswer::Ok);
    // The ID "../x" cannot name a bitmap file, so only the error shows and no editor opens. The
    // folder keeps its single file, and nothing lands beside it in Root.
    window->EditSymbol(1);
    EXPECT_EQ(std::distance(fs::directory_iterator(Bitmaps), {}), 1) << "only blank.bmp";
    EXPECT_FALSE(fs::exists(Root / "x1.bmp"));

    // A bitmap folder that does not exist: the write fails, and nothing of the edit is taken.
    SaveLibrary(main->ProjectsDataBase, TLibrary{"SG", "Sand", {"Sand"}});
    window = OpenLibrary(*main, "SG");
    // The bitmap folder is switched only after the window is open, so the library loads and only
    // the write on OK fails.
    main->Preferences.BitmapDir = (Root / "missing").string();
    Script.ExpectDialog("EditLibraryBitmapForm", [](QDialog& dialog) {
        auto& editor = static_cast<TEditLibraryBitmapForm&>(dialog);
        editor.Description->setText("Gravel");
        ClickButton(editor, "OkBtn");
    });
    Script.ExpectMessage("Error", "The symbol cannot be stored in", MessageAnswer::Ok, TextMatch::Contains);
    window->EditSymbol(1);
    EXPECT_EQ(window->Library.Descriptions[0], "Sand");
    EXPECT_TRUE(window->LibrarySaved);
}

TEST_F(LibraryWindowTest, ClicksOutsideTheCellsDoNothingAndPageDownScrollsAQuarter) {
    std::unique_ptr<TMainForm> main = Start();
    SaveLibrary(main->ProjectsDataBase, TLibrary{"SG", "Sand", {"A", "B", "C", "D"}});
    TMainLibrariesForm* window = OpenLibrary(*main, "SG");
    ASSERT_TRUE(window);
    // Title, between cells, below the rows, slot 5 of a library of 4: no editor (the script would fail).
    for (const QPoint at : {QPoint(250, 20), QPoint(120, 160), QPoint(120, 500), QPoint(340, 190)}) {
        // (120, 160) falls between row 1, which ends at 146, and row 2, which starts at 174. (340,
        // 190) is column 2 of row 2, slot 5 of a four-slot library.
        Click(*window->LibraryImage, at);
    }
    Script.ExpectDialog("EditLibraryBitmapForm", ScriptedInteraction::Rejecting());
    // Rejecting the editor leaves the description and the saved flag as they were.
    Click(*window->LibraryImage, {120, 190});  // slot 4
    EXPECT_TRUE(window->LibrarySaved) << "cancelled";

    QScrollBar* vertical = window->ScrollBox->verticalScrollBar();
    // A maximum above zero is needed for the quarter step to show at all.
    ASSERT_GT(vertical->maximum(), 0) << "the page is taller than the window";
    QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    // The key goes to the library form itself, which moves its scroll area by a quarter of the
    // 850-pixel page, 212, capped by the scroll bar's maximum.
    QCoreApplication::sendEvent(window, &pageDown);
    EXPECT_EQ(vertical->value(), std::min(850 / 4, vertical->maximum()));
    QKeyEvent pageUp(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &pageUp);
    EXPECT_EQ(vertical->value(), 0);
}

TEST_F(LibraryWindowTest, ALibraryWindowTurnsTheModelCommandsOffAndExitAsksAboutEachUnsavedOne) {
    std::unique_ptr<TMainForm> main = StartWithProject();
    main->OpenModel(0, 6);  // a new blank model, stored at once
    QMdiSubWindow* model = main->MdiArea()->activeSubWindow();
    ASSERT_TRUE(model);
    TMainLibrariesForm* sand = NewLibrary(*main, "SG", "Sand");
    ASSERT_TRUE(sand);
    const MainMenus& m = main->Menus;
    const std::vector<QAction*> modelCommands = {
        m.SaveModelMenuItem, m.SaveModelBtn, m.SaveAs,        m.SaveAsBtn,    m.CloseModelMenuItem,
        m.CloseModelBtn,     m.RunBtn,       m.PrintMenuItem, m.PrintModelBtn};
    // Each model command must be on exactly when a model window is active, and Save Library
    // exactly when it is not.
    const auto expectStates = [&](bool modelWindow, const char* when) {
        for (QAction* action : modelCommands) {
            EXPECT_EQ(action->isEnabled(), modelWindow) << action->objectName().toStdString() << " " << when;
        }
        EXPECT_EQ(m.SaveLibraryMenuItem->isEnabled(), !modelWindow) << when;
    };
    expectStates(false, "library window active");
    main->MdiArea()->setActiveSubWindow(model);
    expectStates(true, "model window active again");
    // Close Library stays off because the library window here came from New Library.
    EXPECT_FALSE(m.CloseLibraryMenuItem->isEnabled());
    main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(sand->parentWidget()));
    expectStates(false, "library window active again");

    TMainLibrariesForm* clay = NewLibrary(*main, "CL", "Clay");
    // Both libraries get an unsaved change, so each is asked about at exit.
    clay->Library.Descriptions[0] = "Clay";
    clay->LibrarySaved = false;
    sand->Library.Descriptions[0] = "Sand";
    sand->LibrarySaved = false;
    // Exit: the active window first; the saved model asks nothing. Cancel at any question closes
    // nothing and saves nothing.
    const QString clayQuestion = "Symbol Library : Clay has not been saved. Save Library now?";
    const QString sandQuestion = "Symbol Library : Sand has not been saved. Save Library now?";
    Script.ExpectMessage("Symbol Library Not Saved", clayQuestion, MessageAnswer::No);
    Script.ExpectMessage("Symbol Library Not Saved", sandQuestion, MessageAnswer::Cancel);
    main->close();
    // The No given for Clay closed nothing either, since Cancel at Sand stopped the whole exit.
    EXPECT_EQ(main->MdiArea()->subWindowList().size(), 3);
    EXPECT_EQ(LoadLibrary(main->ProjectsDataBase, "SG").Descriptions[0], "Unused");
    Script.ExpectMessage("Symbol Library Not Saved", clayQuestion, MessageAnswer::No);
    Script.ExpectMessage("Symbol Library Not Saved", sandQuestion, MessageAnswer::Yes);
    main->close();
    // A separate handle on the master database file checks what the exit wrote. Clay, answered No,
    // kept "Unused", and Sand, answered Yes, was stored.
    Database reopened(Root / "Master" / "XVProjects.mdb");
    EXPECT_EQ(LoadLibrary(reopened, "CL").Descriptions[0], "Unused");
    EXPECT_EQ(LoadLibrary(reopened, "SG").Descriptions[0], "Sand");
}

TEST_F(LibraryWindowTest, BitmapEditorRefusesUnusedAndImportsPicturesAsSymbols) {
    test::TempDir dir;
    // An 80 x 80 white picture whose top-left 40 x 40 quarter is black. Scaled into the 40 x 40
    // symbol, that quarter becomes 20 x 20 = 400 pixels.
    QImage picture(80, 80, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) picture.setPixel(x, y, kBlack);
    }
    const fs::path square = dir / "square.bmp";
    ASSERT_TRUE(picture.save(QString::fromStdString(square.string()), "BMP"));
    const fs::path text = dir / "notes.bmp";
    // A file with a .bmp name but text inside, to cause the read failure.
    std::ofstream(text) << "not a picture";

    // Built without a parent, with no picture and the text "Unused "; Exec below runs the script
    // against it.
    TEditLibraryBitmapForm editor(nullptr, QImage(), "Unused ", dir.Path(), "/help/Quellix.chm");
    Script.ExpectDialog("EditLibraryBitmapForm", [&](QDialog& dialog) {
        auto& form = static_cast<TEditLibraryBitmapForm&>(dialog);
        form.LineBtn->trigger();
        // Arming a tool sets that tool's cursor on the image; one click, a single stroke, puts the
        // default cursor back.
        EXPECT_TRUE(form.LibraryImage->testAttribute(Qt::WA_SetCursor)) << "the tool's cursor";
        Click(*form.LibraryImage, {30, 30});
        EXPECT_FALSE(form.LibraryImage->testAttribute(Qt::WA_SetCursor)) << "the default cursor again";

        Script.ExpectOpenFile(square);
        form.ImportBtn->trigger();
        EXPECT_EQ(form.Picture().size(), QSize(40, 40));
        EXPECT_EQ(CountNot(form.Picture(), kWhite), 400) << "the black quarter, 20 x 20";
        Script.ExpectOpenFile(text);
        Script.ExpectMessage("Error", "cannot be read", MessageAnswer::Ok, TextMatch::Contains);
        form.ImportBtn->trigger();
        EXPECT_EQ(CountNot(form.Picture(), kWhite), 400) << "kept";

        Script.ExpectMessage("Invalid Description",
                             "'Unused' is not a valid description, please enter a symbol description",
                             MessageAnswer::Ok);
        // "  Unused " is refused even with spaces around it, so the check ignores them. "unused"
        // in small letters is then accepted, so the check is case-sensitive.
        form.Description->setText("  Unused ");
        ClickButton(form, "OkBtn");
        // A refused OK keeps the dialog open for another try.
        EXPECT_TRUE(form.isVisible()) << "refused";
        form.Description->setText("unused");
        ClickButton(form, "OkBtn");
    });
    // Exec returns Accepted only once an OK gets past the description check.
    EXPECT_EQ(UiInteraction().Exec(editor), QDialog::Accepted);
    EXPECT_EQ(editor.DescriptionText(), "unused");
}

TEST_F(LibraryWindowTest, BitmapEditorImportsMetafilesAndRefusesDamagedOnes) {
    test::TempDir dir;
    const fs::path emf = dir / "half.emf";
    const fs::path wmf = dir / "half.wmf";
    const fs::path cut = dir / "cut.wmf";
    std::ofstream(emf, std::ios::binary) << test::HalfBlackEmf();
    std::ofstream(wmf, std::ios::binary) << test::HalfBlackWmf();
    // Only the first 40 bytes of the WMF: a file that starts right but is cut off.
    std::ofstream(cut, std::ios::binary) << test::HalfBlackWmf().substr(0, 40);

    TEditLibraryBitmapForm editor(nullptr, QImage(), "Half", dir.Path(), "/help/index.html");
    Script.ExpectDialog("EditLibraryBitmapForm", [&](QDialog& dialog) {
        auto& form = static_cast<TEditLibraryBitmapForm&>(dialog);
        // NewBtn runs before each import so that each file is checked from a fresh picture.
        for (const fs::path& file : {emf, wmf}) {
            SCOPED_TRACE(file.filename().string());
            form.NewBtn->trigger();
            Script.ExpectOpenFile(file);
            form.ImportBtn->trigger();
            EXPECT_EQ(form.Picture().size(), QSize(40, 40));
            // Half of the 1600 symbol pixels is 800; the 80 of slack allows for scaling at the
            // edge of the black half.
            EXPECT_NEAR(CountNot(form.Picture(), kWhite), 800, 80) << "the black left half";
            // x 5 lies in the left half and x 34 in the right, each away from the boundary at 20.
            EXPECT_NE(form.Picture().pixel(5, 20), kWhite);
            EXPECT_EQ(form.Picture().pixel(34, 20), kWhite);
        }
        Script.ExpectOpenFile(cut);
        Script.ExpectMessage("Error", "cannot be read", MessageAnswer::Ok, TextMatch::Contains);
        form.ImportBtn->trigger();
        // The damaged file leaves the picture from the WMF import before it.
        EXPECT_NEAR(CountNot(form.Picture(), kWhite), 800, 80) << "the earlier picture is kept";
        ClickButton(form, "OkBtn");
    });
    EXPECT_EQ(UiInteraction().Exec(editor), QDialog::Accepted);
}

// The import runs with progress and Cancel: a cancelled import keeps the picture and says nothing.
TEST_F(LibraryWindowTest, BitmapEditorImportRunsWithProgressAndCancel) {
    test::TempDir dir;
    const fs::path emf = dir / "half.emf";
    std::ofstream(emf, std::ios::binary) << test::HalfBlackEmf();
    TEditLibraryBitmapForm editor(nullptr, QImage(), "Half", dir.Path(), "/help/index.html");
    Script.ExpectDialog("EditLibraryBitmapForm", [&](QDialog& dialog) {
        auto& form = static_cast<TEditLibraryBitmapForm&>(dialog);
        Script.ExpectOpenFile(emf);
        // The first import's scripted progress ends in Cancel, as the white picture afterwards
        // shows; the second runs to the end.
        Script.ExpectProgress("Import", 1);
        form.ImportBtn->trigger();
        // Verify sits between the two imports so that the first import's expectations are checked
        // on their own before the second set is queued.
        Script.Verify();
        EXPECT_EQ(CountNot(form.Picture(), kWhite), 0) << "nothing imported";
        Script.ExpectOpenFile(emf);
        Script.ExpectProgress("Import", 0);
        form.ImportBtn->trigger();
        EXPECT_NEAR(CountNot(form.Picture(), kWhite), 800, 80) << "the black left half";
        ClickButton(form, "OkBtn");
    });
    EXPECT_EQ(UiInteraction().Exec(editor), QDialog::Accepted);
}

}  // namespace
}  // namespace quellix

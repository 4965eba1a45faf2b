// The commands of File > Symbol Libraries with their dialogs, on a copy of the empty master database.
#include "app/forms/library/LibraryCommands.h"

#include "app/forms/library/LibraryNewForm.h"
#include "app/forms/library/LibrarySelectForm.h"
#include "controls/symbols/LibraryStore.h"
#include "platform/Database.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace quellix {
namespace {

// Help file path handed to every command; the cases check the help topic a dialog asks for, not
// this file.
const std::filesystem::path kHelp = "/help/Quellix.chm";

// Row texts in display order, so a comparison also checks the order the form lists libraries in,
// e.g. "CL" before "SG" although "SG" was saved first.
std::vector<std::string> Items(const QListWidget& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.count(); ++i) items.push_back(list.item(i)->text().toStdString());
    return items;
}

// Each test gets its own temporary folder holding a copy of the built master database with the
// shipped libraries removed, so a test starts with no libraries (the cancel case checks this).
class LibraryCommandsTest : public ScriptedTest {
  protected:
    // The comma operator copies the database and strips its libraries first, then yields the
    // copy's path for Master. This relies on Dir being declared before Master, so it already
    // exists when this runs.
    LibraryCommandsTest()
        : Master((test::RemoveShippedLibraries(test::CopyBuiltDatabase("XVProjects.mdb", Dir.Path())),
                  Dir.Path() / "XVProjects.mdb")) {}
    test::TempDir Dir;
    Database Master;
};

// The dialog must refuse empty, duplicate and clashing ids without closing, then accept an id that
// differs from "SG" only in letter case.
TEST_F(LibraryCommandsTest, NewLibraryRefusesUnusableIdsAndSavesTheNewOne) {
    SaveLibrary(Master, NewLibraryRecord("SG", "Sand and Gravel"));
    SaveLibrary(Master, NewLibraryRecord("CL", "Clays"));
    Script.ExpectDialog("NewLibraryForm", [](QDialog& dialog) {
        auto& form = static_cast<TNewLibraryForm&>(dialog);
        EXPECT_EQ(form.windowTitle(), "Create New Library");
        EXPECT_EQ(Items(*form.LibraryList), (std::vector<std::string>{"CL", "SG"}));
        EXPECT_TRUE(form.IDEdit->text().isEmpty());
        // Each id here keeps the dialog open. The four ExpectMessage calls below supply one
        // message per id: empty, used, clashing, then containing a slash.
        for (const char* id : {"", "SG", "SG1", "a/b"}) {
            form.IDEdit->setText(id);
            ClickButton(form, "OkBtn");
            EXPECT_TRUE(form.isVisible()) << "refused: " << id;
        }
        form.IDEdit->setText("sg");  // differs in letter case only
        form.NameEdit->clear();      // the name is not checked
        ClickButton(form, "OkBtn");
    });
    Script.ExpectMessage("Error - Library ID Empty", "Library ID cannot be empty.", MessageAnswer::Ok);
    Script.ExpectMessage("Error - Library ID Used", "Library ID has been used. Enter a unique ID.",
                         MessageAnswer::Ok);
    // Only part of this text is matched, so the full wording can change without breaking the test.
    Script.ExpectMessage("Error - Library ID Invalid", "slot 11 of \"SG\" and slot 1 of \"SG1\"",
                         MessageAnswer::Ok, TextMatch::Contains);
    Script.ExpectMessage("Error - Library ID Invalid", "contains the character \"/\"", MessageAnswer::Ok,
                         TextMatch::Contains);

    // The name field was cleared, so the record comes back with an empty name.
    const std::optional<TLibrary> created = NewLibraryCommand(Master, kHelp);
    ASSERT_TRUE(created);
    EXPECT_EQ(*created, NewLibraryRecord("sg", ""));
    // Every message shown during the command carried the error icon.
    for (const ShownPrompt& p : Script.Shown()) {
        if (p.Kind == PromptKind::Message) {
            EXPECT_EQ(p.Icon, MessageIcon::Error) << p.Text.toStdString();
        }
    }
    EXPECT_EQ(LibraryIds(Master), (std::vector<std::string>{"CL", "SG", "sg"}));
    // Index 2 is the new "sg" library in sorted order. All 18 description slots are already filled
    // with "Unused\n" when it is created.
    EXPECT_EQ(LoadLibraryList(Master)[2].Descriptions, std::vector<std::string>(18, "Unused\n"))
        << "written at once, 18 unused slots";
}

// The help button asks for topic 280 and leaves the dialog open. Cancel then discards the typed
// id, so nothing reaches the database.
TEST_F(LibraryCommandsTest, NewLibraryCancelledWritesNothingAndHelpHasItsTopic) {
    Script.ExpectDialog("NewLibraryForm", [&](QDialog& dialog) {
        Script.ExpectHelp(280);
        ClickButton(dialog, "HelpBtn");
        static_cast<TNewLibraryForm&>(dialog).IDEdit->setText("NEW");
        ClickButton(dialog, "CancelBtn");
    });
    EXPECT_FALSE(NewLibraryCommand(Master, kHelp));
    EXPECT_TRUE(LibraryIds(Master).empty());
}

// Row 1 of the sorted list is "SG", so that id is returned.
TEST_F(LibraryCommandsTest, OpenLibraryGivesTheChosenId) {
    SaveLibrary(Master, NewLibraryRecord("SG", "Sand and Gravel"));
    SaveLibrary(Master, NewLibraryRecord("CL", "Clays"));
    Script.ExpectDialog("SelectLibraryForm", [](QDialog& dialog) {
        auto& form = static_cast<TSelectLibraryForm&>(dialog);
        EXPECT_EQ(form.windowTitle(), "Select Library");
        EXPECT_EQ(Items(*form.LibraryList), (std::vector<std::string>{"CL", "SG"}));
        form.LibraryList->setCurrentRow(1);
        ClickButton(form, "OkBtn");
    });
    EXPECT_EQ(OpenLibraryCommand(Master, kHelp), "SG");

    // OK with no current row gives no id rather than the first library.
    Script.ExpectDialog("SelectLibraryForm", ScriptedInteraction::Clicking("OkBtn"));
    EXPECT_EQ(OpenLibraryCommand(Master, kHelp), std::nullopt) << "OK with no library chosen";

    // A double click on item 0 while no row is current still yields no id.
    Script.ExpectDialog("SelectLibraryForm", [](QDialog& dialog) {
        auto& form = static_cast<TSelectLibraryForm&>(dialog);
        emit form.LibraryList->itemDoubleClicked(form.LibraryList->item(0));
    });
    EXPECT_EQ(OpenLibraryCommand(Master, kHelp), std::nullopt) << "a double click without a current item";
}

// With no libraries, the warning is shown, OK is disabled and only Cancel can close the dialog.
TEST_F(LibraryCommandsTest, OpenLibraryWithoutLibrariesSaysSoAndDisablesOk) {
    Script.ExpectDialog("SelectLibraryForm", [](QDialog& dialog) {
        auto& form = static_cast<TSelectLibraryForm&>(dialog);
        EXPECT_FALSE(form.OkBtn->isEnabled());
        ClickButton(form, "CancelBtn");
    });
    Script.ExpectMessage("Warning", "There are no libraries in this project.", MessageAnswer::Ok);
    EXPECT_EQ(OpenLibraryCommand(Master, kHelp), std::nullopt);
}

TEST_F(LibraryCommandsTest, DeleteLibrary) {
    SaveLibrary(Master, NewLibraryRecord("SG", "Sand and Gravel"));
    SaveLibrary(Master, NewLibraryRecord("CL", "Clays"));

    // Refused while a model or library window is open.
    Script.ExpectMessage("Delete Model", "Please close Opened Models/Libraries before using Delete.",
                         MessageAnswer::Ok);
    // True stands for an open model or library window. The command refuses before any dialog,
    // showing a message without an icon.
    EXPECT_FALSE(DeleteLibraryCommand(Master, true, kHelp));
    EXPECT_EQ(Script.Shown().back().Icon, MessageIcon::None);

    // Delete reuses the select form under its own title. This builds a handler that picks the
    // given row and confirms.
    const auto choose = [](int row) {
        return [row](QDialog& dialog) {
            auto& form = static_cast<TSelectLibraryForm&>(dialog);
            EXPECT_EQ(form.windowTitle(), "Delete Library");
            form.LibraryList->setCurrentRow(row);
            ClickButton(form, "OkBtn");
        };
    };
    // No to the question keeps the library.
    Script.ExpectDialog("SelectLibraryForm", choose(1));
    Script.ExpectMessage("Delete Library", "Delete Symbol Library: SG ?", MessageAnswer::No);
    EXPECT_FALSE(DeleteLibraryCommand(Master, false, kHelp));
    EXPECT_EQ(LibraryIds(Master).size(), 2u);

    Script.ExpectDialog("SelectLibraryForm", choose(1));
    Script.ExpectMessage("Delete Library", "Delete Symbol Library: SG ?", MessageAnswer::Yes);
    EXPECT_TRUE(DeleteLibraryCommand(Master, false, kHelp));
    // The confirming question before the delete carried the error icon and Yes/No buttons.
    EXPECT_EQ(Script.Shown().back().Icon, MessageIcon::Error);
    EXPECT_EQ(Script.Shown().back().Buttons, MessageButtons::YesNo);
    // Only "CL" is left, with its 18 unused description slots untouched.
    EXPECT_EQ(LoadLibraryList(Master),
              (std::vector<TLibrary>{{"CL", "Clays", std::vector<std::string>(18, "Unused\n")}}));

    // Cancel in the chooser deletes nothing and returns false.
    Script.ExpectDialog("SelectLibraryForm", ScriptedInteraction::Clicking("CancelBtn"));
    EXPECT_FALSE(DeleteLibraryCommand(Master, false, kHelp));
    EXPECT_EQ(LibraryIds(Master).size(), 1u);
}

// The question's answer is passed straight back for each of Yes, No and Cancel.
TEST_F(LibraryCommandsTest, QuestionAboutAnUnsavedLibrary) {
    const QString text = "Symbol Library : Sand and Gravel has not been saved. Save Library now?";
    for (const MessageAnswer answer : {MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Cancel}) {
        Script.ExpectMessage("Symbol Library Not Saved", text, answer);
        EXPECT_EQ(AskSaveLibrary("Sand and Gravel"), answer);
    }
    EXPECT_EQ(Script.Shown().back().Icon, MessageIcon::Error);
    EXPECT_EQ(Script.Shown().back().Buttons, MessageButtons::YesNoCancel);
}

}  // namespace
}  // namespace quellix

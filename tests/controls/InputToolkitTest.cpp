// The pieces every input dialog is built from, driven as a user drives them: the list navigator, the
// count edit, the unit combo box and the dialog base with its activation gate.
#include "controls/forms/CountEdit.h"
#include "controls/forms/InputDialog.h"
#include "controls/forms/ListNavigator.h"
#include "controls/forms/RadioGroup.h"
#include "controls/forms/UnitCombo.h"
#include "tests/support/ScriptedInteraction.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>

#include <vector>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quellix {
namespace {

// How long a shown window may take to become active: generous, for a loaded machine.
constexpr int kWindowWait = 60000;

// Each test gets the Script member of ScriptedTest, through which the test declares the message
// boxes and help calls it expects and then verifies them.
class InputToolkitTest : public ScriptedTest {};

// A navigator over a list of values shown in one edit, logging what it is asked to do.
struct NavigatedList {
    // Shown starts at "a", so the navigator at index 0 matches the first entry without a first
    // ShowEntry call.
    std::vector<std::string> Entries = {"a", "b", "c"};
    std::vector<std::string> Log;
    QLineEdit Shown;
    // The navigator takes a label, then the four button names and their tooltips in the order
    // first, previous, next, last; ClickButton finds the buttons by these names.
    TListNavigator Navigator{
        {"Num", {"F", "P", "N", "L"}, {"Go to first", "Go to previous", "Go to next", "Go to last"}}};

    NavigatedList() {
        // Count is read through a callback, so the navigator always sees the live size of Entries.
        Navigator.Count = [this] { return static_cast<int>(Entries.size()); };
        // ReadShown stores the edit's text into the entry at the current index before a move.
        // Logging it lets the test check that reads and shows alternate in the right order.
        Navigator.ReadShown = [this] {
            Log.push_back("read " + std::to_string(Navigator.Index()));
            Entries[static_cast<std::size_t>(Navigator.Index())] = Shown.text().toStdString();
        };
        // ShowEntry puts the chosen entry into the edit and logs the index it was given.
        Navigator.ShowEntry = [this](int index) {
            Log.push_back("show " + std::to_string(index));
            Shown.setText(QString::fromStdString(Entries[static_cast<std::size_t>(index)]));
        };
        Shown.setText("a");
    }
};

// Trace: at index 0 the text is "A"; L reads 0 (storing "A") and shows 2 ("c"). The text becomes
// "C"; P reads 2 (storing "C") and shows 1. F reads 1 (storing "b" unchanged) and shows 0.
TEST_F(InputToolkitTest, NavigatorReadsTheShownEntryBackBeforeEveryMove) {
    NavigatedList list;
    list.Shown.setText("A");
    ClickButton(list.Navigator, "L");
    list.Shown.setText("C");
    ClickButton(list.Navigator, "P");
    ClickButton(list.Navigator, "F");
    EXPECT_EQ(list.Log,
              (std::vector<std::string>{"read 0", "show 2", "read 2", "show 1", "read 1", "show 0"}));
    EXPECT_EQ(list.Entries, (std::vector<std::string>{"A", "b", "C"}));
    // NumberText counts from 1, so index 0 shows "1".
    EXPECT_EQ(list.Navigator.NumberText->text(), "1");
    EXPECT_EQ(list.Navigator.NextBtn->toolTip(), "Go to next");

    // At the ends a click does nothing at all: no read-back either.
    list.Log.clear();
    ClickButton(list.Navigator, "F");
    ClickButton(list.Navigator, "P");
    // SetIndex moves without reading back or showing, since the log stays empty after it.
    list.Navigator.SetIndex(2);
    ClickButton(list.Navigator, "N");
    ClickButton(list.Navigator, "L");
    EXPECT_TRUE(list.Log.empty());
    // Index 2 is shown as "3", one more than the index.
    EXPECT_EQ(list.Navigator.NumberText->text(), "3");
}

TEST_F(InputToolkitTest, CountEditAppliesTypedCountsAndRefusesTooLargeOnes) {
    // The edit names its count "times", and its maximum is 50.
    TCountEdit edit("times", 50);
    QSignalSpy changed(&edit, &TCountEdit::CountChanged);
    edit.SetCount(3);
    // SetCount applies a count from the model without emitting CountChanged.
    EXPECT_EQ(changed.count(), 0) << "a count from the model is not announced";
    EXPECT_EQ(edit.Count(), 3);

    edit.selectAll();
    QTest::keyClicks(&edit, "12");
    // Typing over the selection emits once per key, with each partial count: "1" gives 1, then
    // "12" gives 12.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 1);
    EXPECT_EQ(changed.at(1).at(0).toInt(), 12);

    // A key that takes the count above the maximum is kept, and the edit marked; the list keeps the
    // count applied, and no message interrupts the typing.
    QTest::keyClicks(&edit, "0");
    EXPECT_EQ(edit.Count(), 12);
    EXPECT_EQ(edit.text(), "120") << "the text stays as typed";
    EXPECT_TRUE(edit.IsMarked());
    EXPECT_EQ(changed.count(), 2);
    // Removing the offending digit clears the mark, and because 12 is still the applied count no
    // signal follows.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_FALSE(edit.IsMarked());
    EXPECT_EQ(changed.count(), 2) << "12 again is no change";

    edit.selectAll();
    QTest::keyClicks(&edit, "-4");
    // The count is clamped at 0, so "-4" gives 0.
    EXPECT_EQ(edit.Count(), 0) << "a negative count counts as 0";
}

// A count above the maximum is refused when the edit is left and when the dialog's OK checks its
// numbers, with the text kept as typed; the model's own count above the maximum passes.
TEST_F(InputToolkitTest, ACountAboveTheMaximumIsRefusedAtTabAndOkNotWhileTyping) {
    QWidget window;
    window.setWindowTitle("General Data");
    auto* edit = new TCountEdit("layers", 999, &window);
    auto* next = new QPushButton("Next", &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    layout->addWidget(next);
    edit->SetCount(7);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kWindowWait));
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, "1234");
    EXPECT_EQ(edit->text(), "1234");
    // Typing "1234" applies 1, 12 and 123, each within 999. The fourth digit exceeds the maximum,
    // so 123 stays the count.
    EXPECT_EQ(edit->Count(), 123) << "the count applied last, while the digits were typed";

    // The warning comes at Tab, not while typing, and it names the edit's "layers" and its
    // maximum.
    Script.ExpectMessage("Warning", "The number of layers cannot be more than 999.", MessageAnswer::Ok);
    QTest::keyClick(edit, Qt::Key_Tab);
    Script.Verify();
    QCoreApplication::processEvents();
    EXPECT_TRUE(edit->hasFocus()) << "the focus comes back to the edit";
    EXPECT_EQ(edit->text(), "1234");

    Script.ExpectMessage("Warning", "The number of layers cannot be more than 999.", MessageAnswer::Ok);
    // CheckNumbers walks the window's numeric edits, warns on the one above its maximum and
    // returns false.
    EXPECT_FALSE(TNumericEdit::CheckNumbers(window));
    Script.Verify();
    EXPECT_EQ(edit->text(), "1234");
    QCoreApplication::processEvents();

    // After a refusal the whole text is selected, so the next key replaces it.
    EXPECT_EQ(edit->selectedText(), "1234") << "the text is selected for typing over";
    edit->end(false);
    // Backspace at the end leaves "123", which is within the maximum, so both the check and Tab
    // pass.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->Count(), 123);
    EXPECT_TRUE(TNumericEdit::CheckNumbers(window));
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());

    // A stored count above the maximum is shown and passes as it is; typing another one does not.
    edit->SetCount(1500);
    // A count set by the model is not marked even above the maximum; only a typed one is.
    EXPECT_FALSE(edit->IsMarked());
    EXPECT_TRUE(TNumericEdit::CheckNumbers(window));
    edit->setText("1501");
    EXPECT_TRUE(edit->IsMarked());
    // The typed 1501 is refused, so the count stays the stored 1500.
    EXPECT_EQ(edit->Count(), 1500);
    Script.ExpectMessage("Warning", "The number of layers cannot be more than 999.", MessageAnswer::Ok);
    EXPECT_FALSE(TNumericEdit::CheckNumbers(window));
    Script.Verify();
    QCoreApplication::processEvents();
}

TEST_F(InputToolkitTest, UnitComboTakesTypedItemsAndKeepsAGivenTextAsItIs) {
    TUnitCombo combo(kLengthUnits);
    // The combo holds one item per unit in kLengthUnits.
    EXPECT_EQ(combo.count(), static_cast<int>(kLengthUnits.size()));
    combo.SetText("ft");
    EXPECT_EQ(combo.currentIndex(), combo.findText("ft"));
    // A stored unit outside the list is kept, reported as known, and not added as an item.
    combo.SetText("furlong");
    EXPECT_EQ(combo.Text(), "furlong") << "a stored unit outside the list is kept while nobody changes it";
    EXPECT_TRUE(combo.Known());
    EXPECT_EQ(combo.count(), static_cast<int>(kLengthUnits.size())) << "no item was added";

    struct Case {
        QString Typed;
        std::string Stored;  // empty: refused
    };
    // Typed text is matched against the list ignoring case and surrounding spaces. For example,
    // "M" becomes "m" and " cm " becomes "cm", while "chain", "m/yr" and an empty text are
    // refused.
    const std::vector<Case> cases = {{"M", "m"}, {" cm ", "cm"}, {"UM", "µm"}, {"µM", "µm"}, {"chain", ""},
                                     {"m/yr", ""}, {"", ""}};
    for (const Case& c : cases) {
        // Clearing first makes each case start from an empty line edit.
        combo.lineEdit()->clear();
        QTest::keyClicks(combo.lineEdit(), c.Typed);
        EXPECT_EQ(combo.Known(), !c.Stored.empty()) << c.Typed.toStdString();
        if (!c.Stored.empty()) {
            EXPECT_EQ(combo.Text(), c.Stored) << c.Typed.toStdString();
        }
    }
}

TEST_F(InputToolkitTest, RadioGroupNumbersItsItemsAndCanSelectNone) {
    TRadioGroup group("Fractures", {"None", "1 Dimensional", "2 Dimensional"});
    QSignalSpy clicked(group.Items(), &QButtonGroup::idClicked);
    // A new group has no selection, which reads as index -1.
    EXPECT_EQ(group.ItemIndex(), -1) << "nothing is selected at first";
    group.SetItemIndex(2);
    EXPECT_EQ(group.ItemIndex(), 2);
    // SetItemIndex selects without emitting idClicked.
    EXPECT_EQ(clicked.count(), 0) << "a selection from code is no click";
    group.Item(1)->click();
    EXPECT_EQ(group.ItemIndex(), 1);
    ASSERT_EQ(clicked.count(), 1);
    // The id emitted by a click is the item's index.
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 1);
    group.SetItemIndex(7);
    EXPECT_EQ(group.ItemIndex(), -1) << "an index that names no item selects none";
    // With three items, Item(3) is out of range and returns nullptr.
    EXPECT_EQ(group.Item(3), nullptr);
}

class GateDialog : public TInputDialog {
  public:
    // The help context 42 given here is the topic the Help button opens, as checked later with
    // ExpectHelp.
    GateDialog() : TInputDialog(nullptr, "GateDialog", "Gate", "help.chm", 42) {
        // NewButtons takes name and caption pairs and the OK handler. The handler closes the
        // dialog only when AcceptOk is set.
        Buttons buttons = NewButtons({"OkBtn", "OK", "CancelBtn", "Cancel", "HelpBtn", "Help"}, [this] {
            if (AcceptOk) accept();
        });
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(ButtonRow(buttons));
    }
    void FormActivate() override {
        // The dialog records whether the gate was already open while the form was filled, and
        // counts the fills.
        ActivatedDuringFill = Activated();
        ++Fills;
    }
    int Fills = 0;
    // It starts true, so a fill that sees the gate closed is visible to the test as false.
    bool ActivatedDuringFill = true;
    bool AcceptOk = false;
};

TEST_F(InputToolkitTest, DialogFillsOnceAndOpensItsHelpTopicWithoutClosing) {
    GateDialog dialog;
    EXPECT_FALSE(dialog.Activated());
    dialog.show();
    dialog.hide();
    // Showing the dialog a second time does not fill it again, so Fills stays 1.
    dialog.show();
    EXPECT_EQ(dialog.Fills, 1);
    EXPECT_FALSE(dialog.ActivatedDuringFill) << "the gate opens at the end of the fill";
    EXPECT_TRUE(dialog.Activated());
    EXPECT_EQ(dialog.windowTitle(), "Gate");

    Script.ExpectHelp(42);
    // Help opens topic 42 and leaves the dialog visible.
    ClickButton(dialog, "HelpBtn");
    EXPECT_TRUE(dialog.isVisible());
    ClickButton(dialog, "OkBtn");
    EXPECT_TRUE(dialog.isVisible()) << "OK closes only when its handler accepts";
    dialog.AcceptOk = true;
    ClickButton(dialog, "OkBtn");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The accepted dialog was hidden, so it is shown again before Cancel can reject it.
    dialog.show();
    ClickButton(dialog, "CancelBtn");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace quellix

// The numeric edits as a user drives them: keystrokes through QTest on the focused edit, leaving by Tab
// to the next control, Enter on a dialog's default button.
#include "controls/forms/FloatEdit.h"
#include "controls/forms/InputDialog.h"
#include "controls/forms/IntegerEdit.h"
#include "tests/support/ScriptedInteraction.h"

#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace quellix {
namespace {

// How long a shown window may take to become active: generous, for a loaded machine.
constexpr int kWindowWait = 60000;

// One thing the user does to the edit.
struct Keys {
    const char* Text;  // typed at the caret
};
struct Press {
    Qt::Key Key;
};
struct Caret {
    int Position;
};
struct Paste {
    const char* Text;  // inserted in one change, as a paste is
};
struct ClearAll {};  // select all, then Backspace
struct Leave {};     // Tab to the next control
// Tab with a text that is not a number: the message is shown and the focus comes back.
struct LeaveRefused {
    const char* Text;  // the text the message quotes
};
using Action = std::variant<Keys, Press, Caret, Paste, ClearAll, Leave, LeaveRefused>;

// A window with the edit under test followed by a button that takes the focus when the edit is left.
class EditWindow {
  public:
    EditWindow(TNumericEdit* edit, ScriptedInteraction& script) : Edit(edit), Script(script) {
        Window.setWindowTitle("Layer Data");
        auto* layout = new QVBoxLayout(&Window);
        Edit->setParent(&Window);
        layout->addWidget(Edit);
        layout->addWidget(new QPushButton("Next", &Window));
        Window.show();
        Window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Window, kWindowWait));
        Edit->setFocus(Qt::OtherFocusReason);
        EXPECT_TRUE(Edit->hasFocus());
    }

    void Do(const Action& action) {
        if (const auto* keys = std::get_if<Keys>(&action)) {
            QTest::keyClicks(Edit, keys->Text);
        } else if (const auto* press = std::get_if<Press>(&action)) {
            QTest::keyClick(Edit, press->Key);
        } else if (const auto* caret = std::get_if<Caret>(&action)) {
            Edit->setCursorPosition(caret->Position);
        } else if (const auto* paste = std::get_if<Paste>(&action)) {
            Edit->insert(paste->Text);
        } else if (std::holds_alternative<ClearAll>(action)) {
            Edit->selectAll();
            QTest::keyClick(Edit, Qt::Key_Backspace);
        } else if (const auto* refused = std::get_if<LeaveRefused>(&action)) {
            Script.ExpectMessage("Layer Data", QString("'") + refused->Text + "' is not a valid number.",
                                 MessageAnswer::Ok);
            QTest::keyClick(Edit, Qt::Key_Tab);
            Script.Verify();
            QCoreApplication::processEvents();
            EXPECT_TRUE(Edit->hasFocus()) << "the focus comes back to the edit";
        } else {
            QTest::keyClick(Edit, Qt::Key_Tab);
            EXPECT_FALSE(Edit->hasFocus()) << "Tab moves the focus to the next control";
        }
    }

    QWidget Window;
    TNumericEdit* Edit;
    ScriptedInteraction& Script;
};

struct EditCase {
    const char* Name;
    bool Integer;
    std::vector<Action> Actions;
    const char* Text;  // shown at the end
    double Value;      // Value at the end
    int Refusals;      // OnInvalidData raised
    int Caret = -1;    // caret at the end, when checked
};

double ValueOf(const TNumericEdit& edit) {
    if (const auto* whole = qobject_cast<const TIntegerEdit*>(&edit)) return whole->Value();
    return qobject_cast<const TFloatEdit*>(&edit)->Value();
}

class NumericEditTest : public ScriptedTest {};

TEST_F(NumericEditTest, KeystrokesAndLeavingGiveValue) {
    const EditCase cases[] = {
        {"new integer edit", true, {}, "0", 0, 0},
        {"new float edit", false, {Leave{}}, "0", 0, 0},
        {"letter after 12 is kept and marked", true, {ClearAll{}, Keys{"12a"}}, "12a", 12, 1, 3},
        {"letter after 12 left", true, {ClearAll{}, Keys{"12a"}, LeaveRefused{"12a"}}, "12a", 12, 2},
        {"letter after 12 taken back",
         true,
         {ClearAll{}, Keys{"12a"}, Press{Qt::Key_Backspace}, Leave{}},
         "12",
         12,
         1},
        {"lone minus kept", true, {ClearAll{}, Keys{"-"}}, "-", 0, 0},
        {"digit before a lone minus is kept",
         true,
         {ClearAll{}, Keys{"-"}, Caret{0}, Keys{"3"}},
         "3-",
         0,
         1,
         1},
        {"lone minus left", true, {Keys{"5"}, ClearAll{}, Keys{"-"}, LeaveRefused{"-"}}, "-", 0, 1},
        {"minus then digits", true, {ClearAll{}, Keys{"-42"}, Leave{}}, "-42", -42, 0},
        {"all deleted gives 0 while typing", true, {Keys{"7"}, ClearAll{}}, "", 0, 0},
        {"all deleted left", true, {Keys{"7"}, ClearAll{}, LeaveRefused{""}}, "", 0, 1},
        {"above 32 bits keeps the digits",
         true,
         {ClearAll{}, Keys{"2147483648"}},
         "2147483648",
         214748364,
         0},
        {"above 32 bits left",
         true,
         {ClearAll{}, Keys{"2147483648"}, LeaveRefused{"2147483648"}},
         "2147483648",
         214748364,
         1},
        {"backspace over a digit", true, {ClearAll{}, Keys{"125"}, Press{Qt::Key_Backspace}}, "12", 12, 0},
        {"1e keeps the old value", false, {ClearAll{}, Keys{"1e"}}, "1e", 1, 0},
        {"1e- keeps the old value", false, {ClearAll{}, Keys{"1e-"}}, "1e-", 1, 0},
        {"1e-5", false, {ClearAll{}, Keys{"1e-5"}, Leave{}}, "1e-5", 0.00001, 0},
        {"1e3", false, {ClearAll{}, Keys{"1e3"}, Leave{}}, "1e3", 1000, 0},
        {"-2", false, {ClearAll{}, Keys{"-2"}, Leave{}}, "-2", -2, 0},
        {"1.5", false, {ClearAll{}, Keys{"1.5"}, Leave{}}, "1.5", 1.5, 0},
        {"second point after a point", false, {ClearAll{}, Keys{"1.."}}, "1..", 1, 1, 3},
        {"point typed before a last point",
         false,
         {ClearAll{}, Keys{"1."}, Caret{1}, Keys{"."}},
         "1..",
         1,
         1,
         2},
        // Each key typed into a text that cannot become a number raises OnInvalidData again.
        {"second point after 1.2 is kept",
         false,
         {ClearAll{}, Keys{"1.2.3"}, LeaveRefused{"1.2.3"}},
         "1.2.3",
         1.2,
         3},
        {"point after 1.5 left",
         false,
         {ClearAll{}, Keys{"1.5"}, Paste{"."}, LeaveRefused{"1.5."}},
         "1.5.",
         1.5,
         2},
        {"comma is kept", false, {ClearAll{}, Keys{"2,"}}, "2,", 2, 1},
        {"space is kept", false, {ClearAll{}, Keys{"3 "}}, "3 ", 3, 1},
        {"letter inside 123 kept", false, {ClearAll{}, Keys{"123"}, Caret{1}, Keys{"x"}}, "1x23", 123, 1},
        {"exponent after an exponent", false, {ClearAll{}, Keys{"1e5e"}}, "1e5e", 100000, 1},
        {"letters typed into an empty edit", false, {ClearAll{}, Keys{"abc"}}, "abc", 0, 3},
        {"pasted letters kept", false, {ClearAll{}, Keys{"12"}, Paste{"abc"}}, "12abc", 12, 1},
        // A pasted text that is not a number is kept as pasted and never turned into another number.
        {"pasted 1,5", false, {ClearAll{}, Paste{"1,5"}}, "1,5", 0, 1},
        {"pasted 1,5 left", false, {ClearAll{}, Paste{"1,5"}, LeaveRefused{"1,5"}}, "1,5", 0, 2},
        {"pasted 1.2.3 left", false, {ClearAll{}, Paste{"1.2.3"}, LeaveRefused{"1.2.3"}}, "1.2.3", 0, 2},
        {"letter after an incomplete number", false, {ClearAll{}, Keys{"4e"}, Keys{"x"}}, "4ex", 4, 1},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TNumericEdit* edit = c.Integer ? static_cast<TNumericEdit*>(new TIntegerEdit)
                                       : static_cast<TNumericEdit*>(new TFloatEdit);
        EditWindow window(edit, Script);
        QSignalSpy refusals(edit, &TNumericEdit::OnInvalidData);
        for (const Action& action : c.Actions) window.Do(action);
        EXPECT_EQ(edit->text(), c.Text);
        EXPECT_EQ(ValueOf(*edit), c.Value);
        EXPECT_EQ(refusals.count(), c.Refusals);
        if (c.Caret >= 0) {
            EXPECT_EQ(edit->cursorPosition(), c.Caret);
        }
    }
}

TEST_F(NumericEditTest, SignalsOfChangeRefusalAndExit) {
    auto* edit = new TIntegerEdit;
    EditWindow window(edit, Script);
    QSignalSpy changes(edit, &TNumericEdit::UserOnChange);
    QSignalSpy refusals(edit, &TNumericEdit::OnInvalidData);
    QSignalSpy exits(edit, &TNumericEdit::UserOnExit);

    QTest::keyClicks(edit, "3");  // "03"
    EXPECT_EQ(changes.count(), 1);
    QTest::keyClicks(edit, "x");  // kept, the edit marked
    EXPECT_EQ(edit->text(), "03x");
    EXPECT_TRUE(edit->IsMarked());
    EXPECT_EQ(refusals.count(), 1);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(edit->Value(), 3);
    EXPECT_EQ(exits.count(), 0);
    QTest::keyClick(edit, Qt::Key_Backspace);  // "03" again: accepted, the mark gone
    EXPECT_FALSE(edit->IsMarked());
    EXPECT_EQ(changes.count(), 2);

    // Leaving with a good text accepts it again, then exits; leaving with a bad one refuses it, keeps
    // the focus and raises no exit.
    window.Do(Leave{});
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(exits.count(), 1);
    edit->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(edit, "-");  // "03-" cannot continue a number
    EXPECT_EQ(refusals.count(), 2);
    QTest::keyClick(edit, Qt::Key_Backspace);
    window.Do(Caret{0});
    QTest::keyClicks(edit, "+");  // "+03" converts
    EXPECT_EQ(edit->Value(), 3);
    edit->setText("+");
    window.Do(LeaveRefused{"+"});
    EXPECT_EQ(refusals.count(), 3);
    EXPECT_EQ(exits.count(), 1);
    EXPECT_EQ(edit->text(), "+");
    EXPECT_EQ(edit->Value(), 3) << "the last accepted number stays";
    EXPECT_EQ(edit->LastValidText(), "+03");

    // Losing the focus to another window is not leaving.
    edit->setFocus(Qt::OtherFocusReason);
    edit->setText("-");
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, kWindowWait));
    EXPECT_EQ(exits.count(), 1);
    EXPECT_EQ(edit->text(), "-");
}

TEST_F(NumericEditTest, WriteValueShowsRoundedTextAndKeepsExactValueWhenUnchanged) {
    TFloatEdit edit;
    QSignalSpy changes(&edit, &TNumericEdit::UserOnChange);
    const double sum = 0.1 + 0.2;
    ASSERT_NE(sum, 0.3);

    edit.WriteValue(sum);
    EXPECT_EQ(edit.text(), "0.3");
    EXPECT_EQ(edit.Value(), 0.3) << "a changed text is handled as typed, so Value is the shown number";
    EXPECT_EQ(changes.count(), 1);

    edit.WriteValue(sum);
    EXPECT_EQ(edit.text(), "0.3");
    EXPECT_EQ(edit.Value(), sum) << "an unchanged text raises nothing and Value keeps the written number";
    EXPECT_EQ(changes.count(), 1);

    edit.WriteValue(0.000001);
    EXPECT_EQ(edit.text(), "1E-6");
    EXPECT_EQ(edit.Value(), 0.000001);
    edit.setProperty("Value", 1e15);
    EXPECT_EQ(edit.text(), "1E15");
    EXPECT_EQ(edit.property("Value").toDouble(), 1e15);

    TIntegerEdit whole;
    whole.WriteValue(-2147483647 - 1);
    EXPECT_EQ(whole.text(), "-2147483648");
    EXPECT_EQ(whole.Value(), -2147483647 - 1);
}

// A dialog's OK checks every edit before it takes a number: the first that is not one gets the message
// with the dialog's caption and the focus, brought to the front of its tab; Cancel asks nothing.
class NumbersDialog : public TInputDialog {
  public:
    NumbersDialog() : TInputDialog(nullptr, "NumbersDialog", "General Data", {}, 0) {
        auto* tabs = new QTabWidget(this);
        First = new TFloatEdit;
        Second = new TFloatEdit;
        tabs->addTab(First, "One");
        tabs->addTab(Second, "Two");
        Tabs = tabs;
        Hidden = new TFloatEdit(this);
        Hidden->hide();  // an option that is not chosen
        const Buttons buttons = NewButtons({"OKBtn", "OK", "CancelBtn", "Cancel", "HelpBtn", "Help"}, [this] {
            ++Oks;
            accept();
        });
        Cancel = buttons.Cancel;
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(tabs);
        layout->addLayout(ButtonRow(buttons));
    }
    void FormActivate() override {}
    TFloatEdit* First = nullptr;
    TFloatEdit* Second = nullptr;
    TFloatEdit* Hidden = nullptr;
    QTabWidget* Tabs = nullptr;
    QPushButton* Cancel = nullptr;
    int Oks = 0;
};

TEST_F(NumericEditTest, OkRefusesATextThatIsNotANumberAndCancelAsksNothing) {
    const struct {
        const char* Text;
        bool Refused;
        double Stored;
    } cases[] = {
        {"1,5", true, 0},     {"1.5", false, 1.5}, {"abc", true, 0},   {"", true, 0},
        {"1e3", false, 1000}, {"-2", false, -2},   {"1.2.3", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        NumbersDialog dialog;
        dialog.show();
        dialog.Second->WriteValue(7);
        dialog.Hidden->setText("not used");
        dialog.Second->setText(c.Text);  // typed on the second page, then the first page shown
        dialog.Tabs->setCurrentIndex(0);
        if (c.Refused) {
            Script.ExpectMessage("General Data", QString("'") + c.Text + "' is not a valid number.",
                                 MessageAnswer::Ok);
        }
        dialog.findChild<QPushButton*>("OKBtn")->click();
        Script.Verify();
        EXPECT_EQ(dialog.Oks, c.Refused ? 0 : 1);
        if (c.Refused) {
            EXPECT_EQ(dialog.Tabs->currentIndex(), 1) << "the page of the edit comes to the front";
            QCoreApplication::processEvents();
            dialog.Cancel->click();
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        } else {
            EXPECT_EQ(dialog.Second->Value(), c.Stored);
        }
    }
}

// A dialog with one real-number and one whole-number edit, each typed into key by key before OK.
class KeyedDialog : public TInputDialog {
  public:
    KeyedDialog() : TInputDialog(nullptr, "KeyedDialog", "Layer Data", {}, 0) {
        Real = new TFloatEdit(this);
        Whole = new TIntegerEdit(this);
        const Buttons buttons = NewButtons({"OKBtn", "OK", "CancelBtn", "Cancel", "HelpBtn", "Help"}, [this] {
            ++Oks;
            accept();
        });
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Real);
        layout->addWidget(Whole);
        layout->addLayout(ButtonRow(buttons));
    }
    void FormActivate() override {}
    TFloatEdit* Real = nullptr;
    TIntegerEdit* Whole = nullptr;
    int Oks = 0;
};

// What OK takes is what was typed: a key that cannot continue a number stays in the text and marks the
// edit, and OK then shows the message instead of storing a number built from the keys around it.
TEST_F(NumericEditTest, OkTakesWhatWasTypedKeyByKey) {
    const struct {
        bool Integer;
        const char* Typed;
        bool Marked;  // while typing, before OK
        bool Refused;
        double Stored;
    } cases[] = {
        {false, "1,5", true, true, 0},     {false, "1.2.3", true, true, 0},
        {false, "1.5", false, false, 1.5}, {false, "1e3", false, false, 1000},
        {false, "1e309", false, true, 0},  {true, "1,5", true, true, 0},
        {true, "1.2.3", true, true, 0},    {true, "1.5", true, true, 0},
        {true, "1e3", true, true, 0},      {true, "1e309", true, true, 0},
        {true, "15", false, false, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Integer ? "whole " : "real ") + c.Typed);
        KeyedDialog dialog;
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, kWindowWait));
        TNumericEdit* edit = c.Integer ? static_cast<TNumericEdit*>(dialog.Whole) : dialog.Real;
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, c.Typed);
        EXPECT_EQ(edit->text(), c.Typed) << "no key is dropped";
        EXPECT_EQ(edit->IsMarked(), c.Marked);
        if (c.Refused) {
            Script.ExpectMessage("Layer Data", QString("'") + c.Typed + "' is not a valid number.",
                                 MessageAnswer::Ok);
        }
        dialog.findChild<QPushButton*>("OKBtn")->click();
        Script.Verify();
        EXPECT_EQ(dialog.Oks, c.Refused ? 0 : 1);
        if (c.Refused) {
            EXPECT_TRUE(edit->IsMarked()) << "the edit stays marked after the message";
            QCoreApplication::processEvents();
            EXPECT_TRUE(edit->hasFocus());
        } else {
            EXPECT_EQ(ValueOf(*edit), c.Stored);
        }
    }
}

TEST_F(NumericEditTest, EnterOnDefaultButtonReadsLastAcceptedValue) {
    QDialog dialog;
    auto* edit = new TFloatEdit(&dialog);
    auto* ok = new QPushButton("OK", &dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(edit);
    layout->addWidget(ok);
    QSignalSpy exits(edit, &TNumericEdit::UserOnExit);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, kWindowWait));
    edit->setFocus(Qt::OtherFocusReason);

    edit->selectAll();
    QTest::keyClicks(edit, "2.5");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(edit->Value(), 2.5);
    EXPECT_EQ(exits.count(), 0) << "closing the dialog by Enter does not leave the edit";
}

}  // namespace
}  // namespace quellix

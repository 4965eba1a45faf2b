// The numeric edits as a user drives them: keystrokes through QTest on the focused edit, leaving by Tab
// to the next control, Enter on a dialog's default button.
#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"

#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <variant>
#include <vector>

namespace quellix {
namespace {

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
using Action = std::variant<Keys, Press, Caret, Paste, ClearAll, Leave>;

// A window with the edit under test followed by a button that takes the focus when the edit is left.
class EditWindow {
  public:
    explicit EditWindow(TNumericEdit* edit) : Edit(edit) {
        auto* layout = new QVBoxLayout(&Window);
        Edit->setParent(&Window);
        layout->addWidget(Edit);
        layout->addWidget(new QPushButton("Next", &Window));
        Window.show();
        Window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Window));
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
        } else {
            QTest::keyClick(Edit, Qt::Key_Tab);
            EXPECT_FALSE(Edit->hasFocus()) << "Tab moves the focus to the next control";
        }
    }

    QWidget Window;
    TNumericEdit* Edit;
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

TEST(NumericEditTest, KeystrokesAndLeavingGiveValue) {
    const EditCase cases[] = {
        {"new integer edit", true, {}, "0", 0, 0},
        {"new float edit", false, {Leave{}}, "0", 0, 0},
        {"letter after 12 is undone", true, {ClearAll{}, Keys{"12a"}}, "12", 12, 1, 2},
        {"lone minus kept", true, {ClearAll{}, Keys{"-"}}, "-", 0, 0},
        // Only the last character is judged: "3-" is refused and the last accepted text (empty) returns.
        {"digit before a lone minus", true, {ClearAll{}, Keys{"-"}, Caret{0}, Keys{"3"}}, "", 0, 1, 0},
        {"lone minus left", true, {Keys{"5"}, ClearAll{}, Keys{"-"}, Leave{}}, "0", 0, 1},
        {"minus then digits", true, {ClearAll{}, Keys{"-42"}, Leave{}}, "-42", -42, 0},
        {"all deleted gives 0 and stays empty", true, {Keys{"7"}, ClearAll{}, Leave{}}, "", 0, 0},
        {"above 32 bits keeps the digits",
         true,
         {ClearAll{}, Keys{"2147483648"}},
         "2147483648",
         214748364,
         0},
        {"above 32 bits left", true, {ClearAll{}, Keys{"2147483648"}, Leave{}}, "0", 0, 1},
        {"backspace over a digit", true, {ClearAll{}, Keys{"125"}, Press{Qt::Key_Backspace}}, "12", 12, 0},
        {"1e keeps the old value", false, {ClearAll{}, Keys{"1e"}}, "1e", 1, 0},
        {"1e- keeps the old value", false, {ClearAll{}, Keys{"1e-"}}, "1e-", 1, 0},
        {"1e-5", false, {ClearAll{}, Keys{"1e-5"}, Leave{}}, "1e-5", 0.00001, 0},
        {"second point after a point", false, {ClearAll{}, Keys{"1.."}}, "1.", 1, 1, 2},
        // The caret goes back one place from where it stood, not to the end.
        {"point typed before a last point",
         false,
         {ClearAll{}, Keys{"1."}, Caret{1}, Keys{"."}},
         "1.",
         1,
         1,
         1},
        {"point after 1.5 kept", false, {ClearAll{}, Keys{"1.5."}}, "1.5.", 1.5, 0},
        {"point after 1.5 left", false, {ClearAll{}, Keys{"1.5."}, Leave{}}, "0", 0, 1},
        {"comma is undone", false, {ClearAll{}, Keys{"2,5"}}, "25", 25, 1},
        {"space is undone", false, {ClearAll{}, Keys{"3 "}}, "3", 3, 1},
        {"letter inside 123 kept", false, {ClearAll{}, Keys{"123"}, Caret{1}, Keys{"x"}}, "1x23", 123, 0},
        {"letter inside 123 left", false, {ClearAll{}, Keys{"123"}, Caret{1}, Keys{"x"}, Leave{}}, "0", 0, 1},
        {"pasted letters undone at once", false, {ClearAll{}, Keys{"12"}, Paste{"abc"}}, "12", 12, 1},
        {"letter after an incomplete number", false, {ClearAll{}, Keys{"4e"}, Keys{"x"}}, "4", 4, 1, 1},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TNumericEdit* edit = c.Integer ? static_cast<TNumericEdit*>(new TIntegerEdit)
                                       : static_cast<TNumericEdit*>(new TFloatEdit);
        EditWindow window(edit);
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

TEST(NumericEditTest, SignalsOfChangeRefusalAndExit) {
    auto* edit = new TIntegerEdit;
    EditWindow window(edit);
    QSignalSpy changes(edit, &TNumericEdit::UserOnChange);
    QSignalSpy refusals(edit, &TNumericEdit::OnInvalidData);
    QSignalSpy exits(edit, &TNumericEdit::UserOnExit);

    QTest::keyClicks(edit, "3");  // "03"
    EXPECT_EQ(changes.count(), 1);
    QTest::keyClicks(edit, "x");  // refused; the restored text is accepted once more
    EXPECT_EQ(refusals.count(), 1);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(edit->Value(), 3);
    EXPECT_EQ(exits.count(), 0);

    // Leaving with a good text accepts it again, then exits; leaving with a bad one refuses it first.
    window.Do(Leave{});
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(exits.count(), 1);
    edit->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(edit, "-");  // "03-": its last character is refused
    window.Do(Caret{0});
    QTest::keyClicks(edit, "+");  // "+03" converts
    EXPECT_EQ(edit->Value(), 3);
    edit->setText("+");
    window.Do(Leave{});
    EXPECT_EQ(refusals.count(), 3);
    EXPECT_EQ(exits.count(), 2);
    EXPECT_EQ(edit->text(), "0");
    EXPECT_EQ(edit->LastValidText(), "0");

    // Losing the focus to another window is not leaving.
    edit->setFocus(Qt::OtherFocusReason);
    edit->setText("-");
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(exits.count(), 2);
    EXPECT_EQ(edit->text(), "-");
}

TEST(NumericEditTest, WriteValueShowsRoundedTextAndKeepsExactValueWhenUnchanged) {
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

TEST(NumericEditTest, EnterOnDefaultButtonReadsLastAcceptedValue) {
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    edit->setFocus(Qt::OtherFocusReason);

    edit->selectAll();
    QTest::keyClicks(edit, "2.5.");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(edit->Value(), 2.5);
    EXPECT_EQ(exits.count(), 0) << "closing the dialog by Enter does not leave the edit";
}

}  // namespace
}  // namespace quellix

#pragma once

#include "controls/NumericText.h"

#include <QLineEdit>

#include <string>

namespace quellix {

// What TFloatEdit and TIntegerEdit share: a single-line edit that checks every change of its text.
// A typed key whose result cannot continue a number ("," or a second "." in "1.2") is refused before
// it reaches the text (OnInvalidData). A change that leaves a number is accepted (UserOnChange); one
// that leaves an incomplete number is kept; one whose last character may not stand there puts the last
// accepted text back, with the caret one place before where it was (OnInvalidData). Leaving the edit
// for another control with a text that is not a number, or is empty, changes no number: the message
// "'<text>' is not a valid number." (with the window's caption) is shown, the focus comes back to the
// edit and Value keeps the last accepted number (OnInvalidData); otherwise the leave raises UserOnExit.
// Leaving for a button that discards the dialog's input (MarkDiscardsInput, Cancel) asks nothing.
// Switching to another window or opening a popup menu does not count as leaving, and neither does
// closing a dialog with Enter, so a dialog's OK handler checks its edits with CheckNumbers first.
//
// Dialogs connect to these signals, never to QLineEdit::textChanged or editingFinished, and read and
// write the number only through the derived classes' Value and WriteValue.
class TNumericEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(bool BeepOnInvalid READ BeepOnInvalid WRITE SetBeepOnInvalid)

  public:
    // Sound the system beep when a text is refused; false by default.
    bool BeepOnInvalid() const { return Beep; }
    void SetBeepOnInvalid(bool beep) { Beep = beep; }

    // The last accepted text, put back when a keystroke makes the text unusable.
    QString LastValidText() const;

    // Whether the shown text is a number (an empty text is not).
    bool HoldsNumber() const;

    // Before a dialog takes its numbers: the first edit inside container (that is enabled and not hidden
    // other than by being on another page of a tab or stack) whose text is not a number gets the
    // message and the focus, its page brought to the front; false then. True when every edit holds a
    // number.
    static bool CheckNumbers(QWidget& container);

    // A control to which leaving an edit asks nothing, as it throws the typed input away (Cancel).
    static void MarkDiscardsInput(QWidget& control);

  signals:
    // After every accepted text, also one written by WriteValue or put back after a refusal.
    void UserOnChange();
    // After every refused text (a keystroke undone, or a text turned into "0" on leaving).
    void OnInvalidData();
    // At the end of every leave, after the text has been checked.
    void UserOnExit();

  protected:
    explicit TNumericEdit(QWidget* parent);

    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // The typing rules of the derived edit (its TNumericText).
    virtual TextVerdict ChangeText(std::string_view text) = 0;
    virtual bool ExitText(std::string_view text) = 0;
    virtual const std::string& LastText() const = 0;
    virtual bool Converts(std::string_view text) const = 0;
    virtual bool CanContinue(std::string_view text) const = 0;

    // Shows a text that the derived edit's rules have just stored as the last valid one.
    void ShowText(const std::string& text);

  private:
    void InternalChange();
    void InternalExit(bool ask);
    void Refuse();
    // The message about the shown text; the focus comes back to the edit once the leave is over.
    void ReportNotANumber();

    bool Beep = false;
};

}  // namespace quellix

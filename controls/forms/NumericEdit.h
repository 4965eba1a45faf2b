#pragma once

#include "controls/NumericText.h"

#include <QLineEdit>
#include <QPalette>

#include <string>

namespace quellix {

// What TFloatEdit and TIntegerEdit share: a single-line edit that checks every change of its text.
// Nothing the user types is dropped or undone: the text always stays as typed or pasted. A change that
// leaves a number is accepted (UserOnChange); one that leaves the start of a number ("-", "1e") is kept
// quietly; one after which no further typing can give a number ("1,", "1.2.", "1e3" in a whole-number
// edit) is kept too, but the edit is marked (IsMarked, a tinted background) and OnInvalidData runs.
// Value keeps the last accepted number meanwhile, so a key that could not continue a number never turns
// the keys after it into another number. Leaving the edit for another control with a text that is not a
// number, or is empty, changes no number: the message "'<text>' is not a valid number." (with the
// window's caption) is shown, the focus comes back to the edit and Value keeps the last accepted number
// (OnInvalidData); otherwise the leave raises UserOnExit.
// A number the derived edit cannot take (NumberProblem: a count above its list's maximum) is treated
// alike: the text stays as typed and marked, and leaving or CheckNumbers shows the edit's own message
// (caption "Warning") instead.
// Leaving for a button that discards the dialog's input (MarkDiscardsInput, Cancel) asks nothing.
// Switching to another window or opening a popup menu does not count as leaving, and neither does
// closing a dialog with Enter, so a dialog's OK handler checks its edits with CheckNumbers first.
class TNumericEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(bool BeepOnInvalid READ BeepOnInvalid WRITE SetBeepOnInvalid)

  public:
    // Sound the system beep when the edit is marked or left with a text that is not a number; false by
    // default.
    bool BeepOnInvalid() const { return Beep; }
    void SetBeepOnInvalid(bool beep) { Beep = beep; }

    // The last accepted text (the text of Value).
    QString LastValidText() const;

    // Whether the shown text is a number (an empty text is not).
    bool HoldsNumber() const;

    // Whether the edit is marked as holding a text that is not a number (see above).
    bool IsMarked() const { return Marked; }

    // Before a dialog takes its numbers: the first edit inside container (that is enabled and not hidden
    // other than by being on another page of a tab or stack) whose text is not a number, or is a number
    // it cannot take, gets the message and the focus, its page brought to the front; false then. True
    // when every edit holds a number it takes.
    static bool CheckNumbers(QWidget& container);

    // A control to which leaving an edit asks nothing, as it throws the typed input away (Cancel).
    static void MarkDiscardsInput(QWidget& control);

  signals:
    // After every accepted text, also one written by WriteValue.
    void UserOnChange();
    // After every change that leaves a text no typing can make a number, and after every leave with a
    // text that is not a number.
    void OnInvalidData();
    // At the end of every leave, after the text has been checked.
    void UserOnExit();

  protected:
    explicit TNumericEdit(QWidget* parent);

    void focusOutEvent(QFocusEvent* event) override;

    // The typing rules of the derived edit (its TNumericText).
    virtual TextVerdict ChangeText(std::string_view text) = 0;
    virtual bool ExitText(std::string_view text) = 0;
    virtual const std::string& LastText() const = 0;
    virtual bool Converts(std::string_view text) const = 0;
    virtual bool CanContinue(std::string_view text) const = 0;
    // The message that refuses the number the text holds, or empty when the edit takes it.
    virtual QString NumberProblem() const { return {}; }

    // Shows a text that the derived edit's rules have just stored as the last valid one.
    void ShowText(const std::string& text);

  private:
    void InternalChange();
    void InternalExit(bool ask);
    void Refuse();
    void SetMarked(bool marked);
    // Whether the text is a number that the edit takes.
    bool Takes() const { return HoldsNumber() && NumberProblem().isEmpty(); }
    // The message about the shown text; the focus comes back to the edit once the leave is over.
    void ReportNotANumber();

    bool Beep = false;
    bool Marked = false;
    // The palette the edit had before it was marked, given back when the mark goes.
    QPalette UnmarkedPalette;
};

}  // namespace quellix

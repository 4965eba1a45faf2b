#pragma once

#include "controls/NumericText.h"

#include <QLineEdit>

#include <string>

namespace quellix {

// What TFloatEdit and TIntegerEdit share: a single-line edit that checks every change of its text.
// A change that leaves a number is accepted (UserOnChange); one that leaves an incomplete number is
// kept; one whose last character may not stand there puts the last accepted text back, with the caret
// one place before where it was (OnInvalidData). Leaving the edit for another control turns a text that
// is not a number into "0" (OnInvalidData), then raises UserOnExit. Switching to another window or
// opening a popup menu does not count as leaving, and neither does closing a dialog with Enter, so a
// dialog's OK handler reads the last accepted Value.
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

    // The typing rules of the derived edit (its TNumericText).
    virtual TextVerdict ChangeText(std::string_view text) = 0;
    virtual bool ExitText(std::string_view text) = 0;
    virtual const std::string& LastText() const = 0;
    virtual void WriteZero() = 0;

    // Shows a text that the derived edit's rules have just stored as the last valid one.
    void ShowText(const std::string& text);

  private:
    void InternalChange();
    void InternalExit();

    bool Beep = false;
};

}  // namespace quellix

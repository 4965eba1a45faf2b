#include "controls/forms/NumericEdit.h"

#include <QApplication>
#include <QFocusEvent>

#include <algorithm>

namespace quellix {

TNumericEdit::TNumericEdit(QWidget* parent) : QLineEdit(parent) {
    // Set before the change handling is connected, as the derived edit's rules already hold 0 and "0".
    setText("0");
    connect(this, &QLineEdit::textChanged, this, &TNumericEdit::InternalChange);
}

QString TNumericEdit::LastValidText() const {
    return QString::fromStdString(LastText());
}

void TNumericEdit::ShowText(const std::string& text) {
    const QString shown = QString::fromStdString(text);
    // An unchanged text raises no change, so the stored number stays exactly as written.
    if (this->text() != shown) setText(shown);
}

void TNumericEdit::InternalChange() {
    const std::string text = this->text().toStdString();
    switch (ChangeText(text)) {
        case TextVerdict::Accepted:
            emit UserOnChange();
            return;
        case TextVerdict::Incomplete:
            return;
        case TextVerdict::Rejected:
            break;
    }
    // The caret stood after the refused character; it goes back one place in the restored text.
    const int caret = cursorPosition() - 1;
    // Setting the restored text runs this handler again, which accepts it (an accepted text converts or
    // is empty), so UserOnChange runs for it too.
    ShowText(LastText());
    setCursorPosition(std::clamp(caret, 0, static_cast<int>(this->text().size())));
    if (Beep) QApplication::beep();
    emit OnInvalidData();
}

void TNumericEdit::InternalExit() {
    if (ExitText(text().toStdString())) {
        emit UserOnChange();
    } else {
        WriteZero();
        if (Beep) QApplication::beep();
        emit OnInvalidData();
    }
    emit UserOnExit();
}

void TNumericEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Only focus moving to another control of the window leaves the edit.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
    InternalExit();
}

}  // namespace quellix

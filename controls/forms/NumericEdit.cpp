#include "controls/forms/NumericEdit.h"

#include "platform/forms/Interaction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

namespace quellix {

TNumericEdit::TNumericEdit(QWidget* parent) : QLineEdit(parent) {
    // Set before the change handling is connected, as the derived edit's rules already hold 0 and "0".
    setText("0");
    connect(this, &QLineEdit::textChanged, this, &TNumericEdit::InternalChange);
}

namespace {

constexpr const char* kDiscardsInput = "quellixDiscardsInput";

// The edit whose message is being shown, or whose focus is coming back: other edits losing the focus
// meanwhile ask nothing, so two edits never take the focus from each other.
QPointer<TNumericEdit> Reporting;

}  // namespace

QString TNumericEdit::LastValidText() const {
    return QString::fromStdString(LastText());
}

bool TNumericEdit::HoldsNumber() const {
    const std::string shown = text().toStdString();
    return !shown.empty() && Converts(shown);
}

void TNumericEdit::MarkDiscardsInput(QWidget& control) {
    control.setProperty(kDiscardsInput, true);
}

bool TNumericEdit::CheckNumbers(QWidget& container) {
    for (TNumericEdit* edit : container.findChildren<TNumericEdit*>()) {
        if (!edit->isEnabled() || edit->Takes()) continue;
        // Hidden by the dialog (an option not chosen) rather than by standing on another page: skipped.
        bool shown = true;
        for (QWidget* w = edit; w && w != &container; w = w->parentWidget()) {
            if (w->isHidden() && !qobject_cast<QStackedWidget*>(w->parentWidget())) shown = false;
        }
        if (!shown) continue;
        for (QWidget* w = edit; w && w != &container; w = w->parentWidget()) {
            auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
            if (!stack) continue;
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                tabs->setCurrentWidget(w);
            else
                stack->setCurrentWidget(w);
        }
        edit->ReportNotANumber();
        return false;
    }
    return true;
}

void TNumericEdit::Refuse() {
    if (Beep) QApplication::beep();
    emit OnInvalidData();
}

void TNumericEdit::ReportNotANumber() {
    SetMarked(true);
    Reporting = this;
    const QString problem = HoldsNumber() ? NumberProblem() : QString();
    if (problem.isEmpty())
        UiInteraction().Message(window()->windowTitle(), "'" + text() + "' is not a valid number.",
                                MessageIcon::Error, MessageButtons::Ok);
    else
        UiInteraction().Message("Warning", problem, MessageIcon::Warning, MessageButtons::Ok);
    QTimer::singleShot(0, this, [this] {
        setFocus(Qt::OtherFocusReason);
        selectAll();
        if (Reporting == this) Reporting = nullptr;
    });
}

void TNumericEdit::SetMarked(bool marked) {
    if (marked == Marked) return;
    Marked = marked;
    if (marked) {
        UnmarkedPalette = palette();
        QPalette tinted = UnmarkedPalette;
        tinted.setColor(QPalette::Base, QColor(255, 205, 205));
        tinted.setColor(QPalette::Text, QColor(128, 0, 0));
        setPalette(tinted);
    } else {
        setPalette(UnmarkedPalette);
    }
}

void TNumericEdit::ShowText(const std::string& text) {
    const QString shown = QString::fromStdString(text);
    // An unchanged text raises no change, so the stored number stays exactly as written.
    if (this->text() != shown) setText(shown);
}

void TNumericEdit::InternalChange() {
    const std::string text = this->text().toStdString();
    const TextVerdict verdict = ChangeText(text);
    if (verdict == TextVerdict::Accepted) {
        SetMarked(!NumberProblem().isEmpty());
        emit UserOnChange();
        return;
    }
    // The text is kept as it stands, whatever the verdict: dropping or undoing a key would let the keys
    // after it build another number than the one the user meant. Value keeps the last accepted number.
    const bool unusable = verdict == TextVerdict::Rejected || !CanContinue(text);
    SetMarked(unusable);
    if (unusable) Refuse();
}

// ask: whether a text that is not a number gets its message (not when the focus goes to a control that
// throws the input away).
void TNumericEdit::InternalExit(bool ask) {
    if (Takes()) {
        ExitText(text().toStdString());
        emit UserOnChange();
        emit UserOnExit();
        return;
    }
    // The text stays as typed and Value keeps the last number accepted (or, for a number the edit cannot
    // take, the count edit keeps the count applied): nothing is stored in its place.
    SetMarked(true);
    Refuse();
    if (ask) ReportNotANumber();
}

void TNumericEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Only focus moving to another control of the window leaves the edit.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
    const QWidget* next = QApplication::focusWidget();
    const bool discarding = next && next->property(kDiscardsInput).toBool();
    InternalExit(!discarding && (Reporting.isNull() || Reporting == this));
}

}  // namespace quellix

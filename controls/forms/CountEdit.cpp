#include "controls/forms/CountEdit.h"

#include "controls/ListNavigation.h"

namespace quellix {

TCountEdit::TCountEdit(std::string whatCounted, int maximum, QWidget* parent)
    : TIntegerEdit(parent), WhatCounted(std::move(whatCounted)), Maximum(maximum) {
    connect(this, &TNumericEdit::UserOnChange, this, &TCountEdit::CountTyped);
}

void TCountEdit::SetCount(int count) {
    // Applied first: the text written is checked against it.
    Applied = std::max(count, 0);
    Writing = true;
    WriteValue(count);
    Writing = false;
}

QString TCountEdit::NumberProblem() const {
    // The model's own count (applied) passes, whatever it is.
    if (!CheckCount(Value(), Maximum).TooLarge || Value() == Applied) return {};
    return QString::fromStdString(TooLargeCountText(WhatCounted, Maximum));
}

void TCountEdit::CountTyped() {
    if (Writing) return;
    const CountCheck check = CheckCount(Value(), Maximum);
    // Refused when the edit is left or the dialog's OK is pressed (NumberProblem); the list keeps the
    // count applied meanwhile.
    if (check.TooLarge) return;
    if (check.Count == Applied) return;
    Applied = check.Count;
    emit CountChanged(Applied);
}

}  // namespace quellix

#include "controls/forms/CountEdit.h"

#include "controls/ListNavigation.h"
#include "platform/forms/Interaction.h"

namespace quellix {

TCountEdit::TCountEdit(std::string whatCounted, int maximum, QWidget* parent)
    : TIntegerEdit(parent), WhatCounted(std::move(whatCounted)), Maximum(maximum) {
    connect(this, &TNumericEdit::UserOnChange, this, &TCountEdit::CountTyped);
}

void TCountEdit::SetCount(int count) {
    Writing = true;
    WriteValue(count);
    Writing = false;
    Applied = std::max(count, 0);
}

void TCountEdit::CountTyped() {
    if (Writing) return;
    const CountCheck check = CheckCount(Value(), Maximum);
    if (check.TooLarge) {
        UiInteraction().Message("Warning", QString::fromStdString(TooLargeCountText(WhatCounted, Maximum)),
                                MessageIcon::Warning, MessageButtons::Ok);
        Writing = true;
        WriteValue(Applied);
        Writing = false;
        return;
    }
    if (check.Count == Applied) return;
    Applied = check.Count;
    emit CountChanged(Applied);
}

}  // namespace quellix

#include "controls/forms/IntegerEdit.h"

namespace quellix {

TIntegerEdit::TIntegerEdit(QWidget* parent) : TNumericEdit(parent) {}

void TIntegerEdit::WriteValue(int v) {
    ShowText(Rules.Write(v));
}

}  // namespace quellix

/*
 * Shows a written real number as the text its rules produce.
 */
#include "controls/forms/FloatEdit.h"

namespace quellix {

TFloatEdit::TFloatEdit(QWidget* parent) : TNumericEdit(parent) {}

// The rules' Write gives the text of v, which ShowText puts up only when it differs.
void TFloatEdit::WriteValue(double v) {
    ShowText(Rules.Write(v));
}

}  // namespace quellix

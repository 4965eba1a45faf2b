// A number with its unit as two controls, the makers of the dialogs' edits, and the rows of a form grid.
#include "controls/forms/ValueUnitField.h"

#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/UnitCombo.h"

#include <QGridLayout>
#include <QLabel>

namespace quellix {

void TValueUnitField::Show(double value, const std::string& unit) const {
    // SetText also records the unit as the combo's given text, so a stored unit outside the list
    // counts as known until the user edits it.
    Value->WriteValue(value);
    Unit->SetText(unit);
}

void TValueUnitField::Read(double& value, std::string& unit) const {
    value = Value->Value();
    // When the typed text names an item ignoring case, blanks and "µ", this returns the item's own
    // spelling; otherwise it returns the text as it stands.
    unit = Unit->Text();
}

void TValueUnitField::SetVisible(bool visible) const {
    // Hides or shows both controls together; a row label added by AddFieldRow is not touched.
    Value->setVisible(visible);
    Unit->setVisible(visible);
}

TFloatEdit* MakeFloatEdit(QWidget& parent, const QString& name, const QString& hint) {
    auto* edit = new TFloatEdit(&parent);
    edit->setObjectName(name);
    // An empty hint sets no tooltip at all.
    if (!hint.isEmpty()) edit->setToolTip(hint);
    return edit;
}

TIntegerEdit* MakeIntegerEdit(QWidget& parent, const QString& name, const QString& hint) {
    auto* edit = new TIntegerEdit(&parent);
    edit->setObjectName(name);
    if (!hint.isEmpty()) edit->setToolTip(hint);
    return edit;
}

TUnitCombo* MakeUnitCombo(QWidget& parent, const QString& name, UnitList units) {
    auto* combo = new TUnitCombo(units, &parent);
    combo->setObjectName(name);
    return combo;
}

TValueUnitField MakeValueUnitField(QWidget& parent, const QString& valueName, const QString& unitName,
                                   UnitList units, const QString& valueHint, const QString& unitHint) {
    TValueUnitField field;
    field.Value = MakeFloatEdit(parent, valueName, valueHint);
    // Built here rather than through MakeUnitCombo, because that function takes no hint.
    field.Unit = new TUnitCombo(units, &parent);
    field.Unit->setObjectName(unitName);
    if (!unitHint.isEmpty()) field.Unit->setToolTip(unitHint);
    return field;
}

QWidget* AddFieldRow(QGridLayout& grid, int row, const QString& label, QWidget* edit, QWidget* unit) {
    // Created without a parent; adding it to the grid places it under the widget that the layout
    // manages.
    auto* caption = new QLabel(label);
    caption->setBuddy(edit);
    grid.addWidget(caption, row, 0);
    grid.addWidget(edit, row, 1);
    // A null unit leaves column 2 of this row empty.
    if (unit != nullptr) grid.addWidget(unit, row, 2);
    return caption;
}

QWidget* AddFieldRow(QGridLayout& grid, int row, const QString& label, const TValueUnitField& field) {
    return AddFieldRow(grid, row, label, field.Value, field.Unit);
}

}  // namespace quellix

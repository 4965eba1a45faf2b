#pragma once

#include "model/units/UnitNames.h"

#include <QString>

#include <string>

class QGridLayout;
class QWidget;

namespace quellix {

class TFloatEdit;
class TIntegerEdit;
class TUnitCombo;

// A number with its unit, as the input dialogs edit one: a float edit and a unit combo box beside it,
// each with its own object name and hint. Both are children of the parent given to MakeValueUnitField.
struct TValueUnitField {
    TFloatEdit* Value = nullptr;
    TUnitCombo* Unit = nullptr;

    void Show(double value, const std::string& unit) const;
    void Read(double& value, std::string& unit) const;
    void SetVisible(bool visible) const;
};

TValueUnitField MakeValueUnitField(QWidget& parent, const QString& valueName, const QString& unitName,
                                   UnitList units, const QString& valueHint = {},
                                   const QString& unitHint = {});

// A float edit, an integer edit and a unit combo box with an object name (and a hint), children of parent.
TFloatEdit* MakeFloatEdit(QWidget& parent, const QString& name, const QString& hint = {});
TIntegerEdit* MakeIntegerEdit(QWidget& parent, const QString& name, const QString& hint = {});
TUnitCombo* MakeUnitCombo(QWidget& parent, const QString& name, UnitList units);

// Puts a labelled row into a form grid: the label in column 0, the edit in column 1, the unit combo (if
// any) in column 2. The label's buddy is the edit. Returns the label.
QWidget* AddFieldRow(QGridLayout& grid, int row, const QString& label, QWidget* edit,
                     QWidget* unit = nullptr);
QWidget* AddFieldRow(QGridLayout& grid, int row, const QString& label, const TValueUnitField& field);

}  // namespace quellix

#pragma once

#include "model/units/UnitNames.h"

#include <QComboBox>

#include <string>

namespace quellix {

// The unit combo box of the input dialogs: it offers a unit list (model/units/UnitNames.h) and accepts typed
// text as well. A typed text is taken when it names one of the items, ignoring case, surrounding blanks
// and "µ" written as "u"; it then becomes that item. Any other typed text is refused when the dialog
// checks its units (CheckTypedUnits), because the converters would read it as the base unit. A text the
// box was given (SetText) and that nobody changed is kept as it is, so a stored unit outside the list
// survives an edit of the other fields. Typing is not completed from the items.
class TUnitCombo : public QComboBox {
    Q_OBJECT

  public:
    explicit TUnitCombo(UnitList units, QWidget* parent = nullptr);

    // The unit: the item a typed text names, else the text as it stands.
    std::string Text() const;
    // Shows a unit; a text that is no item stands in the edit field as it is.
    void SetText(const std::string& unit);
    // False when the text was typed and names no item.
    bool Known() const;

  private:
    // The item the text names; -1 when none.
    int NamedItem() const;

    QString Given;  // the text SetText showed
};

// Checks every unit combo box inside root, in the order they were created. At the first one that is not
// Known() it shows "<text> is not a known unit." (caption "Error in Input Data"), puts the focus there
// and returns false; true when all are known.
bool CheckTypedUnits(QWidget& root);

}  // namespace quellix

#pragma once

#include "model/UnitNames.h"

#include <QComboBox>

#include <string>

namespace quellix {

// The unit combo box of the input dialogs: it offers a unit list (model/UnitNames.h) and accepts typed
// text as well; the text is stored exactly as typed, also when it is none of the items. Typing is not
// completed from the items, so "M" stays "M".
class TUnitCombo : public QComboBox {
    Q_OBJECT

  public:
    explicit TUnitCombo(UnitList units, QWidget* parent = nullptr);

    std::string Text() const;
    // Shows a unit; a text that is no item stands in the edit field as it is.
    void SetText(const std::string& unit);
};

}  // namespace quellix

#include "controls/forms/UnitCombo.h"

#include <QLineEdit>

namespace quellix {

TUnitCombo::TUnitCombo(UnitList units, QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    for (std::string_view unit : units)
        addItem(QString::fromUtf8(unit.data(), static_cast<qsizetype>(unit.size())));
    setCurrentIndex(-1);
}

std::string TUnitCombo::Text() const {
    return currentText().toStdString();
}

void TUnitCombo::SetText(const std::string& unit) {
    const QString text = QString::fromStdString(unit);
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    setCurrentIndex(index);
    // An item shows its own text; any other text is put into the edit field unchanged.
    if (index < 0) lineEdit()->setText(text);
}

}  // namespace quellix

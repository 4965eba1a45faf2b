// The unit combo box of the input dialogs, and the check of the units typed into a dialog.
#include "controls/forms/UnitCombo.h"

#include "platform/forms/Interaction.h"

#include <QLineEdit>

namespace quellix {

namespace {

// The form in which two unit names compare alike: no surrounding blanks, case folded, the micro sign
// (U+00B5) as "u" (the converters read "µm" and "um" alike).
QString Comparable(const QString& unit) {
    QString text = unit.trimmed();
    text.replace(QChar(0x00B5), QChar('u'));
    return text.toCaseFolded();
}

}  // namespace

TUnitCombo::TUnitCombo(UnitList units, QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    for (std::string_view unit : units)
        addItem(QString::fromUtf8(unit.data(), static_cast<qsizetype>(unit.size())));
    setCurrentIndex(-1);
}

int TUnitCombo::NamedItem() const {
    const QString typed = Comparable(currentText());
    for (int i = 0; i < count(); ++i)
        if (Comparable(itemText(i)) == typed) return i;
    return -1;
}

std::string TUnitCombo::Text() const {
    const QString text = currentText();
    if (text == Given) return text.toStdString();
    const int item = NamedItem();
    return (item < 0 ? text : itemText(item)).toStdString();
}

bool TUnitCombo::Known() const {
    return currentText() == Given || NamedItem() >= 0;
}

void TUnitCombo::SetText(const std::string& unit) {
    const QString text = QString::fromStdString(unit);
    Given = text;
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    setCurrentIndex(index);
    // An item shows its own text; any other text is put into the edit field unchanged.
    if (index < 0) lineEdit()->setText(text);
}

bool CheckTypedUnits(QWidget& root) {
    for (TUnitCombo* combo : root.findChildren<TUnitCombo*>()) {
        if (combo->Known()) continue;
        UiInteraction().Message("Error in Input Data",
                                combo->currentText().trimmed() + " is not a known unit.", MessageIcon::Error,
                                MessageButtons::Ok);
        combo->setFocus();
        return false;
    }
    return true;
}

}  // namespace quellix

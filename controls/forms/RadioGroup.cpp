/*
 * Builds a captioned box of radio buttons in one exclusive button group. Each button's id in the
 * group is its item position, so the selection is read and set by index through that group.
 */
#include "controls/forms/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include <algorithm>

namespace quellix {

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), Buttons(new QButtonGroup(this)) {
    // Fewer than one column becomes one. With 5 items and 2 columns, item 3 goes to row 1, column
    // 1, and item 4 to row 2, column 0.
    columns = std::max(columns, 1);
    auto* layout = new QGridLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        Buttons->addButton(button, i);
        layout->addWidget(button, i / columns, i % columns);
    }
}

int TRadioGroup::ItemIndex() const {
    return Buttons->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
    // When the index has a button, checking it lets the exclusive group uncheck whichever button
    // was checked before.
    if (QAbstractButton* button = Buttons->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; lift that while clearing it.
    Buttons->setExclusive(false);
    for (QAbstractButton* button : Buttons->buttons()) button->setChecked(false);
    Buttons->setExclusive(true);
}

QAbstractButton* TRadioGroup::Item(int index) const {
    return Buttons->button(index);
}

}  // namespace quellix

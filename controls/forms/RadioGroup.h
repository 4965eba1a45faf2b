#pragma once

#include <QGroupBox>
#include <QStringList>

class QAbstractButton;
class QButtonGroup;

namespace quellix {

// A radio group: a captioned box with one radio button per item, laid out in columns filled row by
// row. The button group numbers the items from 0, so its checkedId() is the selected item (-1: none).
class TRadioGroup : public QGroupBox {
    Q_OBJECT

  public:
    TRadioGroup(const QString& caption, const QStringList& items, int columns = 1, QWidget* parent = nullptr);

    // The selected item, -1 when none is.
    int ItemIndex() const;
    // Selects an item from code; an index that names no item selects none. Runs no click handler.
    void SetItemIndex(int index);
    // Item `index` (from 0); null when there is no such item.
    QAbstractButton* Item(int index) const;
    QButtonGroup* Items() const { return Buttons; }

  private:
    QButtonGroup* Buttons = nullptr;
};

}  // namespace quellix

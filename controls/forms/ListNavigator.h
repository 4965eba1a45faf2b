#pragma once

#include "controls/ListNavigation.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QPushButton;

namespace quellix {

class TIntegerEdit;

// The navigator of a list dialog: a read-only number field showing the shown entry's index + 1, and
// the buttons First, Previous, Next and Last. A click that has somewhere to go (ListMoveTarget) reads
// the shown entry back (ReadShown), moves the index, shows the new entry (ShowEntry) and writes its
// number; a click with nowhere to go does nothing at all.
class TListNavigator : public QWidget {
    Q_OBJECT

  public:
    // Object names of the number field and the four buttons, and the buttons' hints, in the order
    // First, Previous, Next, Last.
    struct Names {
        QString Number;
        std::array<QString, 4> Buttons;
        std::array<QString, 4> Hints;
    };
    TListNavigator(const Names& names, QWidget* parent = nullptr);

    // The entries the buttons move over, asked at every click (a list dialog's count edit may have
    // changed it).
    std::function<int()> Count;
    // Stores the shown entry from the controls.
    std::function<void()> ReadShown;
    // In place of ReadShown where the reading may be refused (the user chose to mend the entry): false
    // keeps the entry shown and the click does nothing more.
    std::function<bool()> TryReadShown;
    // Shows entry `index` in the controls, after the index has moved to it.
    std::function<void(int index)> ShowEntry;

    int Index() const { return Current; }
    // Sets the index and its number without reading or showing an entry.
    void SetIndex(int index);
    // What a click on a button does; true when it moved.
    bool Move(ListMove move);

    TIntegerEdit* NumberText = nullptr;
    QPushButton* FirstBtn = nullptr;
    QPushButton* PreviousBtn = nullptr;
    QPushButton* NextBtn = nullptr;
    QPushButton* LastBtn = nullptr;

  signals:
    // After a move, once the new entry is shown.
    void Moved(int index);

  private:
    int Current = 0;
};

// A navigator whose buttons carry the hints "Go to the first <what>", "Go to the previous <what>", ...
TListNavigator* NewNavigator(QWidget& parent, const QString& number, std::array<QString, 4> buttons,
                             const QString& what);

}  // namespace quellix

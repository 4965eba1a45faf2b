// The navigator of the list dialogs (the number field and the four buttons) and the function that builds one.
#include "controls/forms/ListNavigator.h"

#include "controls/forms/IntegerEdit.h"
#include "controls/forms/UnitCombo.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace quellix {

TListNavigator::TListNavigator(const Names& names, QWidget* parent) : QWidget(parent) {
    NumberText = new TIntegerEdit(this);
    NumberText->setObjectName(names.Number);
    // The number is only ever written through SetIndex. The field never takes the focus, so it
    // never runs a leave check of its own.
    NumberText->setReadOnly(true);
    NumberText->setFocusPolicy(Qt::NoFocus);
    NumberText->setMaximumWidth(60);
    // The information background of a read-only field.
    NumberText->setStyleSheet("background-color: palette(tool-tip-base);");

    // The index i is also used as the ListMove value below, so faces, names and hints must all
    // stay in the order First, Previous, Next, Last.
    constexpr std::array<const char*, 4> kFaces = {"|<", "<", ">", ">|"};
    std::array<QPushButton*, 4> buttons{};
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(NumberText);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i] = new QPushButton(kFaces[i], this);
        buttons[i]->setObjectName(names.Buttons[i]);
        buttons[i]->setToolTip(names.Hints[i]);
        // Enter in the dialog then goes to its default button, not to a navigation button.
        buttons[i]->setAutoDefault(false);
        buttons[i]->setMaximumWidth(32);
        layout->addWidget(buttons[i]);
        const auto move = static_cast<ListMove>(i);
        connect(buttons[i], &QPushButton::clicked, this, [this, move] { Move(move); });
    }
    FirstBtn = buttons[0];
    PreviousBtn = buttons[1];
    NextBtn = buttons[2];
    LastBtn = buttons[3];
    // Index 0 shows number 1 before any Count or ShowEntry is set.
    SetIndex(0);
}

void TListNavigator::SetIndex(int index) {
    Current = index;
    // One-based number: index 0 shows 1, index 4 shows 5.
    NumberText->WriteValue(index + 1);
}

bool TListNavigator::Move(ListMove move) {
    // With Count unset the count is taken as 0. A move with nowhere to go, such as Next at the
    // last entry, gives no target and stops here before any check.
    const std::optional<int> target = ListMoveTarget(move, Current, Count ? Count() : 0);
    if (!target) return false;
    // The shown entry is read back only when its typed units are units.
    if (!CheckTypedUnits(*window())) return false;
    // A refusal stops the move with nothing stored. When both callbacks are set, an accepting
    // TryReadShown is followed by ReadShown as well.
    if (TryReadShown && !TryReadShown()) return false;
    if (ReadShown) ReadShown();
    // The index moves before ShowEntry, so Index() inside ShowEntry already gives the new entry.
    SetIndex(*target);
    if (ShowEntry) ShowEntry(Current);
    emit Moved(Current);
    return true;
}

TListNavigator* NewNavigator(QWidget& parent, const QString& number, std::array<QString, 4> buttons,
                             const QString& what) {
    return new TListNavigator({number,
                               std::move(buttons),
                               {"Go to the first " + what, "Go to the previous " + what,
                                "Go to the next " + what, "Go to the last " + what}},
                              &parent);
}

}  // namespace quellix

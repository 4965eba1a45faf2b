#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QObject;
class QTabWidget;
class QWidget;

namespace quellix {

class TRadioGroup;

// Small pieces the liner editors' tabs share.

// A read-only result edit (information background).
QLineEdit* MakeResultEdit(QWidget& parent, const QString& name);
// A radio group with an object name; it starts with no item selected.
TRadioGroup* MakeRadioGroup(QWidget& parent, const QString& name, const QString& caption,
                            const QStringList& items, int columns = 1);
// A "No"/"Yes" switch group (items 0 and 1 side by side).
TRadioGroup* MakeSwitchGroup(QWidget& parent, const QString& name, const QString& caption);
// The item of a switch for a presence field (not 0 is "Yes"), and the field of a switch's item (only
// "Yes" is 1; no item selected is 0).
inline int SwitchItem(int value) {
    return value != 0 ? 1 : 0;
}
int SwitchValue(const TRadioGroup& group);
// Runs handler(item) whenever an item of group becomes selected, by a click or from code.
void OnItemSelected(TRadioGroup& group, QObject& context, std::function<void(int)> handler);
// Runs handler whenever the user changes an input under root: types into an edit (an editable combo
// box's among them), picks a combo box item, or clicks a radio button or check box. Changes made from
// code (filling the controls, a result written into an edit) do not run it.
void OnUserEdit(QWidget& root, QObject& context, const std::function<void()>& handler);
// Shows or hides a page of a page control; a page not in it is left alone.
void SetTabVisible(QTabWidget& pages, QWidget* page, bool visible);
bool TabVisible(const QTabWidget& pages, QWidget* page);

}  // namespace quellix

/*
 * Helpers the liner editors' tabs are built from: a read-only result edit, named radio groups and
 * No/Yes switches, signal hookups for item selection and for user edits, and tab visibility by
 * page pointer. OnItemSelected and OnUserEdit tie their connections to a context object, so the
 * connections end when that object is destroyed. OnUserEdit connects only to the controls present
 * under root at the time of the call, so it has to run after the tab is fully built.
 */
#include "liner/forms/LinerControls.h"

#include "controls/forms/RadioGroup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QTabWidget>

namespace quellix {

QLineEdit* MakeResultEdit(QWidget& parent, const QString& name) {
    auto* edit = new QLineEdit(&parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    QPalette palette = edit->palette();
    // The base colour is taken from the palette's tooltip background, which marks the edit as
    // output.
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    edit->setPalette(palette);
    return edit;
}

TRadioGroup* MakeRadioGroup(QWidget& parent, const QString& name, const QString& caption,
                            const QStringList& items, int columns) {
    auto* group = new TRadioGroup(caption, items, columns, &parent);
    group->setObjectName(name);
    return group;
}

TRadioGroup* MakeSwitchGroup(QWidget& parent, const QString& name, const QString& caption) {
    return MakeRadioGroup(parent, name, caption, {"No", "Yes"}, 2);
}

int SwitchValue(const TRadioGroup& group) {
    // Any item but 1, no selection included, reads as 0.
    return group.ItemIndex() == 1 ? 1 : 0;
}

void OnItemSelected(TRadioGroup& group, QObject& context, std::function<void(int)> handler) {
    QObject::connect(group.Items(), &QButtonGroup::idToggled, &context,
                     [handler = std::move(handler)](int id, bool checked) {
                         // idToggled fires for the button turned off as well as for the one turned
                         // on; only the checked one calls handler, so it runs once per change.
                         if (checked) handler(id);
                     });
}

void OnUserEdit(QWidget& root, QObject& context, const std::function<void()>& handler) {
    // Each call adds new connections, so calling it twice for the same root runs handler twice per
    // edit.
    for (QLineEdit* edit : root.findChildren<QLineEdit*>())
        QObject::connect(edit, &QLineEdit::textEdited, &context, [handler](const QString&) { handler(); });
    for (QComboBox* combo : root.findChildren<QComboBox*>())
        QObject::connect(combo, &QComboBox::activated, &context, [handler](int) { handler(); });
    for (QRadioButton* button : root.findChildren<QRadioButton*>())
        QObject::connect(button, &QAbstractButton::clicked, &context, [handler](bool) { handler(); });
    for (QCheckBox* box : root.findChildren<QCheckBox*>())
        QObject::connect(box, &QAbstractButton::clicked, &context, [handler](bool) { handler(); });
}

void SetTabVisible(QTabWidget& pages, QWidget* page, bool visible) {
    const int index = pages.indexOf(page);
    // indexOf gives -1 for a null page or one not in pages, and that case does nothing.
    if (index >= 0) pages.setTabVisible(index, visible);
}

bool TabVisible(const QTabWidget& pages, QWidget* page) {
    const int index = pages.indexOf(page);
    return index >= 0 && pages.isTabVisible(index);
}

}  // namespace quellix

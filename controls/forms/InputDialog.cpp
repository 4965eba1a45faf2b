/*
 * Builds the parts shared by the model window's input dialogs: a frame with a title but no border
 * icons, activation on the first show, the numeric check, help, and the OK/Cancel/Help row.
 * showEvent calls the derived FormActivate only on the first show and then sets the gate, so
 * handlers that check Activated stay idle while the controls are filled. NewButtons puts the
 * caller's OK handler behind the numeric and unit checks. ButtonRow then lays the three buttons
 * out at the right.
 */
#include "controls/forms/InputDialog.h"

#include "controls/forms/NumericEdit.h"
#include "controls/forms/UnitCombo.h"
#include "platform/forms/Interaction.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace quellix {

TInputDialog::TInputDialog(QWidget* parent, const QString& objectName, const QString& caption,
                           std::filesystem::path helpFile, int helpTopic)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      HelpFile(std::move(helpFile)),
      HelpTopic(helpTopic) {
    setObjectName(objectName);
    setWindowTitle(caption);
}

void TInputDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Later shows do not refill the controls, so they keep what the user left in them.
    if (IsActivated) return;
    FormActivate();
    IsActivated = true;
}

bool TInputDialog::NumbersValid() {
    return TNumericEdit::CheckNumbers(*this);
}

void TInputDialog::ShowHelp() const {
    UiInteraction().Help(HelpFile, HelpTopic);
}

QPushButton* TInputDialog::NewButton(const QString& objectName, const QString& text) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    // Not auto-default, so a button that has the focus does not take over Enter from the default
    // button.
    button->setAutoDefault(false);
    return button;
}

TInputDialog::Buttons TInputDialog::NewButtons(const ButtonNames& names, std::function<void()> ok) {
    Buttons buttons;
    buttons.Ok = NewButton(names.Ok, names.OkText);
    buttons.Ok->setDefault(true);
    buttons.Cancel = NewButton(names.Cancel, names.CancelText);
    // When the focus leaves a numeric edit for Cancel, no not-a-number message is raised.
    TNumericEdit::MarkDiscardsInput(*buttons.Cancel);
    buttons.Help = NewButton(names.Help, names.HelpText);
    // A text that is not a number, or a typed unit that names no unit, stops OK before the dialog reads
    // a single value.
    connect(buttons.Ok, &QPushButton::clicked, this, [this, ok = std::move(ok)] {
        if (NumbersValid() && CheckTypedUnits(*this)) ok();
    });
    connect(buttons.Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons.Help, &QPushButton::clicked, this, &TInputDialog::ShowHelp);
    return buttons;
}

QHBoxLayout* TInputDialog::ButtonRow(const Buttons& buttons) {
    auto* row = new QHBoxLayout;
    // The stretch pushes the three buttons to the right edge.
    row->addStretch(1);
    row->addWidget(buttons.Ok);
    row->addWidget(buttons.Cancel);
    row->addWidget(buttons.Help);
    return row;
}

}  // namespace quellix

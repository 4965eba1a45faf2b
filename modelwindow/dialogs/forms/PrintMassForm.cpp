/*
 * Builds the Print Mass in Base dialog: a two-column No/Yes radio group above the OK, Cancel and
 * Help row. FormActivate shows PrintMassInBase, and OK writes the choice back.
 */
#include "modelwindow/dialogs/forms/PrintMassForm.h"

#include "controls/forms/RadioGroup.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace quellix {

QPointer<TPrintMassForm> PrintMassForm;

namespace {

const int kHelpTopic = 259;
const int kNo = 0;
const int kYes = 1;

}  // namespace

TPrintMassForm::TPrintMassForm(QWidget* owner, std::filesystem::path helpFile)
    : TInputDialog(owner, "PrintMassForm", "Print Mass in Base", std::move(helpFile), kHelpTopic) {
    PrintMassGroup = new TRadioGroup("Print Mass", {"No", "Yes"}, 2, this);
    PrintMassGroup->setObjectName("PrintMassGroup");

    const Buttons buttons =
        NewButtons({"OKBtn", "OK", "CancelBtn", "Cancel", "HelpBtn", "Help"}, [this] { OKBtnClick(); });
    OKBtn = buttons.Ok;
    CancelBtn = buttons.Cancel;
    HelpBtn = buttons.Help;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PrintMassGroup);
    layout->addLayout(ButtonRow(buttons));
}

void TPrintMassForm::FormActivate() {
    // Each activation reloads the group from PrintMassInBase, so a choice left by Cancel is not
    // shown next time.
    PrintMassGroup->SetItemIndex(PrintMassInBase ? kYes : kNo);
}

void TPrintMassForm::OKBtnClick() {
    // Any index other than 1 stores false.
    PrintMassInBase = PrintMassGroup->ItemIndex() == kYes;
    accept();
}

}  // namespace quellix

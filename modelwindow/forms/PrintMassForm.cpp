/*
 * A dialog that edits the PrintMassInBase flag with one No/Yes pair of radio buttons. FormActivate
 * checks the button that matches the flag's current value. OKBtnClick writes the checked choice
 * back to the flag and accepts. The flag changes only in OKBtnClick, so closing the dialog any
 * other way leaves it as it was.
 */
#include "modelwindow/forms/PrintMassForm.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quellix {

// A QPointer goes null by itself when the form it points to is destroyed.
QPointer<TPrintMassForm> PrintMassForm;

namespace {

const int kHelpTopic = 259;
// kNo and kYes serve both as the button ids in PrintMassItems and as the grid columns of the
// radios, so No sits in column 0 and Yes in column 1.
const int kNo = 0;
const int kYes = 1;

}  // namespace

TPrintMassForm::TPrintMassForm(QWidget* owner, std::filesystem::path helpFile)
    : TInputDialog(owner, "PrintMassForm", "Print Mass in Base", std::move(helpFile), kHelpTopic) {
    PrintMassGroup = new QGroupBox("Print Mass", this);
    PrintMassGroup->setObjectName("PrintMassGroup");
    PrintMassItems = new QButtonGroup(PrintMassGroup);
    auto* columns = new QGridLayout(PrintMassGroup);
    for (int item : {kNo, kYes}) {
        auto* radio = new QRadioButton(item == kYes ? "Yes" : "No", PrintMassGroup);
        PrintMassItems->addButton(radio, item);
        columns->addWidget(radio, 0, item);
    }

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
    // The constructor adds buttons with both ids, so button() finds one for either value of the
    // flag.
    PrintMassItems->button(PrintMassInBase ? kYes : kNo)->setChecked(true);
}

void TPrintMassForm::OKBtnClick() {
    // checkedId() is -1 when no button is checked, and that counts as No here.
    PrintMassInBase = PrintMassItems->checkedId() == kYes;
    accept();
}

}  // namespace quellix

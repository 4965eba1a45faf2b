/*
 * Builds the Maximum Sublayer Thickness dialog: one float edit, a bold Information heading with a
 * wrapped note below it, and OK, Cancel and Help buttons. FormActivate writes MaxThickness into
 * the edit, and OKBtnClick copies the edit's value back and accepts. Cancel therefore leaves
 * MaxThickness as the caller set it.
 */
#include "modelwindow/dialogs/forms/MaxLayerThicknessForm.h"

#include "controls/forms/FloatEdit.h"
#include "controls/forms/ValueUnitField.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quellix {

QPointer<TMaxLayerThicknessForm> MaxLayerThicknessForm;

namespace {

const int kHelpTopic = 258;

}  // namespace

TMaxLayerThicknessForm::TMaxLayerThicknessForm(QWidget* owner, std::filesystem::path helpFile)
    : TInputDialog(owner, "MaxLayerThicknessForm", "Maximum Sublayer Thickness", std::move(helpFile),
                   kHelpTopic) {
    // The edit, heading and note share one grid on this panel; the stretch added below keeps the
    // buttons at the bottom when the dialog grows.
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    MaxThicknessE = MakeFloatEdit(*Panel1, "MaxThicknessE");

    auto* grid = new QGridLayout(Panel1);
    AddFieldRow(*grid, 0, "Maximum Layer Thickness", MaxThicknessE);
    auto* heading = new QLabel("Information", Panel1);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->addWidget(heading, 1, 0, 1, 2);
    auto* note = new QLabel(
        "Maximum Sublayer Thickness - When overriding the default the program may crash or give false "
        "results",
        Panel1);
    note->setWordWrap(true);
    grid->addWidget(note, 2, 0, 1, 2);

    const Buttons buttons =
        NewButtons({"OKBtn", "OK", "CancelBtn", "Cancel", "HelpBtn", "Help"}, [this] { OKBtnClick(); });
    OKBtn = buttons.Ok;
    CancelBtn = buttons.Cancel;
    HelpBtn = buttons.Help;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addStretch(1);
    layout->addLayout(ButtonRow(buttons));
}

void TMaxLayerThicknessForm::FormActivate() {
    // MaxThickness is set by the caller after construction, so the edit is filled here rather than
    // in the constructor.
    MaxThicknessE->WriteValue(MaxThickness);
}

void TMaxLayerThicknessForm::OKBtnClick() {
    MaxThickness = MaxThicknessE->Value();
    accept();
}

}  // namespace quellix

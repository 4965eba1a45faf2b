/*
 * Builds and runs the General Data dialog: one panel with the title, the layer count, the maximum
 * depth, the Darcy velocity and the four Laplace-transform parameters, above OK, Cancel and Help.
 * FormActivate copies GeneralData into the controls. OkBtnClick, the only place here that writes
 * GeneralData, copies the controls back and accepts. The velocity row is filled, shown and read
 * only while VelocityInUse holds, so PassiveSink and VariableProperties must be set before
 * FormActivate runs.
 */
#include "modelwindow/dialogs/forms/GeneralDataForm.h"

#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/UnitCombo.h"
#include "controls/forms/ValueUnitField.h"
#include "model/units/UnitNames.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

namespace quellix {

QPointer<TGeneralDataForm> GeneralDataForm;

namespace {

const int kHelpTopic = 203;

}  // namespace

TGeneralDataForm::TGeneralDataForm(QWidget* owner, std::filesystem::path helpFile)
    : TInputDialog(owner, "GeneralDataForm", "General Data", std::move(helpFile), kHelpTopic) {
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    Title = new QLineEdit(Panel1);
    Title->setObjectName("Title");
    Title->setToolTip("Enter the title for the model");

    // The count is taken as typed, beyond what a run computes too: the run names the limit it meets.
    NLayers = new TIntegerEdit(Panel1);
    NLayers->setObjectName("NLayers");
    NLayers->setToolTip("Enter the number of layers for the model");

    // MakeValueUnitField creates the value edit and its unit combo together; the form keeps both
    // halves as members.
    const TValueUnitField maxDepth =
        MakeValueUnitField(*Panel1, "MaxDepth", "uMaxDepth", kLengthUnits,
                           "Enter the maximum depth of the model, including the bottom boundary",
                           "Select the units for the depth");
    MaxDepth = maxDepth.Value;
    uMaxDepth = maxDepth.Unit;

    const TValueUnitField velocity = MakeValueUnitField(*Panel1, "Velocity", "uVelocity", kDarcyVelocityUnits,
                                                        "Enter the Darcy velocity for the model",
                                                        "Select the units for the Darcy velocity");
    Velocity = velocity.Value;
    uVelocity = velocity.Unit;

    TAU = MakeFloatEdit(*Panel1, "TAU", "Enter the TAU parameter");
    N = new TIntegerEdit(Panel1);
    N->setObjectName("N");
    N->setToolTip("Enter the N parameter");
    SIG = MakeFloatEdit(*Panel1, "SIG", "Enter the SIG parameter");
    RNU = MakeFloatEdit(*Panel1, "RNU", "Enter the RNU parameter");

    auto* grid = new QGridLayout(Panel1);
    auto* titleLabel = new QLabel("Title:", Panel1);
    titleLabel->setBuddy(Title);
    grid->addWidget(titleLabel, 0, 0);
    grid->addWidget(Title, 0, 1, 1, 2);
    AddFieldRow(*grid, 1, "Number of Layers:", NLayers);
    AddFieldRow(*grid, 2, "Maximum Depth:", maxDepth);
    // The label is kept so that FormActivate can hide it together with the velocity edit and its
    // unit.
    VelocityLabel = qobject_cast<QLabel*>(AddFieldRow(*grid, 3, "Darcy Velocity:", velocity));
    VelocityLabel->setObjectName("VelocityLabel");

    auto* heading = new QLabel("Laplace Transform Parameters", Panel1);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    QPalette navy = heading->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    heading->setPalette(navy);
    // The heading spans the label, value and unit columns, as the title row does.
    grid->addWidget(heading, 4, 0, 1, 3);
    AddFieldRow(*grid, 5, "TAU:", TAU);
    AddFieldRow(*grid, 6, "N:", N);
    AddFieldRow(*grid, 7, "SIG:", SIG);
    AddFieldRow(*grid, 8, "RNU:", RNU);

    const Buttons buttons =
        NewButtons({"OkBtn", "OK", "BitBtn2", "Cancel", "BitBtn3", "Help"}, [this] { OkBtnClick(); });
    OkBtn = buttons.Ok;
    BitBtn2 = buttons.Cancel;
    BitBtn3 = buttons.Help;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addLayout(ButtonRow(buttons));

    // The tab order runs down the panel and then to the buttons. Each pair links one widget to the
    // next, and the velocity fields stay in the chain; Qt gives no focus to them while they are
    // hidden.
    QWidget* const order[] = {Title, NLayers, MaxDepth, uMaxDepth, Velocity, uVelocity, TAU,
                              N,     SIG,     RNU,      OkBtn,     BitBtn2,  BitBtn3};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void TGeneralDataForm::FormActivate() {
    Title->setText(QString::fromStdString(GeneralData.Title));
    NLayers->WriteValue(GeneralData.nLayers);
    MaxDepth->WriteValue(GeneralData.MaxDepth);
    uMaxDepth->SetText(GeneralData.uMaxDepth);
    TAU->WriteValue(GeneralData.TAU);
    N->WriteValue(GeneralData.N);
    SIG->WriteValue(GeneralData.SIG);
    RNU->WriteValue(GeneralData.RNU);

    // The switches are read here and again in OkBtnClick, so the row that was hidden is also the
    // one that is not read back, as long as the switches do not change while the dialog is open.
    const bool velocityInUse = VelocityInUse();
    VelocityLabel->setVisible(velocityInUse);
    Velocity->setVisible(velocityInUse);
    uVelocity->setVisible(velocityInUse);
    // Hidden, the velocity controls are not written and keep whatever they held before.
    if (velocityInUse) {
        Velocity->WriteValue(GeneralData.Velocity);
        uVelocity->SetText(GeneralData.uVelocity);
    }
}

void TGeneralDataForm::OkBtnClick() {
    // Every value is taken as typed: the window keeps its layers for a negative count, and a run refuses
    // what it cannot compute.
    GeneralData.Title = Title->text().toStdString();
    GeneralData.nLayers = NLayers->Value();
    if (VelocityInUse()) {
        GeneralData.Velocity = Velocity->Value();
        GeneralData.uVelocity = uVelocity->Text();
    }
    // These parameters are taken without any range check, like the layer count above.
    GeneralData.TAU = TAU->Value();
    GeneralData.N = N->Value();
    GeneralData.SIG = SIG->Value();
    GeneralData.RNU = RNU->Value();
    GeneralData.MaxDepth = MaxDepth->Value();
    // The unit is read together with MaxDepth, so the value is stored in the unit it was typed in.
    GeneralData.uMaxDepth = uMaxDepth->Text();
    accept();
}

}  // namespace quellix

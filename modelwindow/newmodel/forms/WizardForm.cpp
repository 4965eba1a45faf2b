/*
 * A six-step wizard, steps 0 to 5, that builds a new model by driving a TDataForm. Next and Back
 * change Step, call the window's command for the step (general data, layers, boundary conditions,
 * run parameters), show the step's text and select its tree node. The special-feature checkboxes
 * appear only at step 4. Leaving step 4 by Next, or returning to it by Back from step 5, runs the
 * command of each checked box. FormActivate puts the steps, buttons and panels back to step 0, and
 * every window command is skipped while Window is null.
 */
#include "modelwindow/newmodel/forms/WizardForm.h"

#include "modelwindow/forms/DataForm.h"
#include "model/forms/NewModelForm.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace quellix {

namespace {

// The wizard has no help button; the topic is never shown.
const int kNoHelpTopic = 0;

// One node per step from 0 to 4, in step order, so a node's index equals its step. Step 5 has no
// node.
const std::array<const char*, 5> kNodes = {"General", "Layers", "Boundary Conditions", "Run Parameters",
                                           "Special Features"};

// What the user is told at each step, 0 to 5.
const std::array<const char*, TWizardForm::kLastStep + 1> kStepTexts = {
    "The first step is to enter the general data for the model, including the title, Darcy velocity, and "
    "number of layers. To enter this information click the Next button.",
    "The next step is to enter the layer data for the model. This data includes the thickness, density, "
    "diffusion coefficient, distribution coefficient and whether the layer is fractured. To enter this "
    "information click the Next button.",
    "The next step is to enter the boundary conditions for the model. This data includes the type of top "
    "and bottom boundary and the data associated with that type of boundary. To enter this information "
    "click the Next button.",
    "The next step is to enter the run parameters for the model. This data includes whether the model is "
    "to be run for a set number of times or if the maximum concentration is to be found. To enter this "
    "information click the Next button.",
    "The last step is to enter any Special Features for the model. Check any of the Special Features in "
    "the list below and then click the Next button to enter the information. If there are no Special "
    "Features click the Next or Finish buttons.",
    "You are now finished creating the model. Click the Finish button to end this wizard. To run the "
    "model and calculate the concentrations click on the Run button on the Model toolbar, after clicking "
    "the Finish button.",
};

QFrame* NewPanel(QWidget* parent, const QString& name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    return panel;
}

// A panel filled with the colour of tool tips, the text in the tool tips' text colour.
void UseInfoColours(QWidget& panel) {
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::ToolTipText));
    panel.setPalette(palette);
    // Without automatic filling, a child frame does not paint its Window colour, and the tool-tip
    // background would not show.
    panel.setAutoFillBackground(true);
}

QCheckBox* NewBox(QWidget* parent, const QString& name, const QString& text) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

}  // namespace

// Window keeps the address of the given form; every command call checks it for null first.
TWizardForm::TWizardForm(QWidget* owner, TDataForm& window, std::filesystem::path helpFile)
    : TInputDialog(owner, "WizardForm", "New Model Wizard", std::move(helpFile), kNoHelpTopic),
      Window(&window) {
    Label1 = new QLabel(
        "This Wizard  helps you create a QUELLIX model that is ready to be run and displayed.", this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);

    Panel1 = NewPanel(this, "Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);
    Panel1->setAutoFillBackground(true);
    Panel1->setFixedWidth(190);

    // The wizard's picture of the New Model dialog, stretched over the panel above the steps.
    Wizard = new QLabel(Panel1);
    Wizard->setObjectName("Wizard");
    Wizard->setPixmap(NewModelPicture(0));
    Wizard->setScaledContents(true);
    Wizard->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    Tree = new QTreeWidget(Panel1);
    Tree->setObjectName("Tree");
    Tree->setHeaderHidden(true);
    Tree->setRootIsDecorated(false);
    Tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // The items are added in kNodes order, so topLevelItem(n) is the node for step n.
    for (const char* node : kNodes) Tree->addTopLevelItem(new QTreeWidgetItem(QStringList{node}));
    // The user cannot move through the tree; the selection still shows which step is next.
    QPalette selection = Tree->palette();
    // A disabled tree draws with the Disabled colour group. Copying the Active highlight into the
    // Inactive and Disabled groups keeps the current node visibly selected.
    for (const QPalette::ColorGroup group : {QPalette::Inactive, QPalette::Disabled}) {
        selection.setColor(group, QPalette::Highlight,
                           selection.color(QPalette::Active, QPalette::Highlight));
        selection.setColor(group, QPalette::HighlightedText,
                           selection.color(QPalette::Active, QPalette::HighlightedText));
    }
    Tree->setPalette(selection);
    Tree->setEnabled(false);
    // Room for five rows, the frame at top and bottom, and 4 pixels. With 18-pixel rows and a
    // 1-pixel frame: 90 + 2 + 4 = 96, so every node shows without scrolling.
    Tree->setFixedHeight(5 * Tree->sizeHintForRow(0) + 2 * Tree->frameWidth() + 4);

    auto* pictureColumn = new QVBoxLayout(Panel1);
    pictureColumn->setContentsMargins(2, 2, 2, 2);
    pictureColumn->addWidget(Wizard, 1);
    pictureColumn->addWidget(Tree);

    Panel = NewPanel(this, "Panel");
    Panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    UseInfoColours(*Panel);
    TextPanel = NewPanel(Panel, "TextPanel");
    UseInfoColours(*TextPanel);

    InfoText = new QLabel(TextPanel);
    InfoText->setObjectName("InfoText");
    InfoText->setWordWrap(true);
    InfoText->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // SpecialPanel sits inside TextPanel below the text and is shown only while Step is 4.
    SpecialPanel = NewPanel(TextPanel, "SpecialPanel");
    DecayBox = NewBox(SpecialPanel, "DecayBox", "Radiological/Biological Decay");
    ProfileBox = NewBox(SpecialPanel, "ProfileBox", "Initial Concentration Profile");
    SorptionBox = NewBox(SpecialPanel, "SorptionBox", "Non-Linear Sorption");
    SinkBox = NewBox(SpecialPanel, "SinkBox", "Passive Sink");
    TimeVaryingBox = NewBox(SpecialPanel, "TimeVaryingBox", "Time-Varying Properties");
    auto* boxes = new QVBoxLayout(SpecialPanel);
    for (QCheckBox* box : {DecayBox, ProfileBox, SorptionBox, SinkBox, TimeVaryingBox}) boxes->addWidget(box);
    boxes->addStretch(1);

    auto* text = new QVBoxLayout(TextPanel);
    text->addWidget(InfoText);
    text->addWidget(SpecialPanel, 1);
    auto* info = new QVBoxLayout(Panel);
    info->setContentsMargins(0, 0, 0, 0);
    info->addWidget(TextPanel);

    CancelBtn = NewButton("CancelBtn", "Cancel");
    BackBtn = NewButton("BackBtn", "Back");
    NextBtn = NewButton("NextBtn", "Next");
    FinishBtn = NewButton("FinishBtn", "Finish");
    // Finish is the default button and accepts at any step. It runs no special-feature command
    // itself.
    FinishBtn->setDefault(true);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(BackBtn, &QPushButton::clicked, this, &TWizardForm::BackBtnClick);
    connect(NextBtn, &QPushButton::clicked, this, &TWizardForm::NextBtnClick);
    connect(FinishBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto* middle = new QHBoxLayout;
    middle->addWidget(Panel1);
    middle->addWidget(Panel, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {CancelBtn, BackBtn, NextBtn, FinishBtn}) buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    setMinimumSize(560, 360);
}

void TWizardForm::FormActivate() {
    // Without this reset, a reopened wizard would keep the step it was closed at.
    Step = 0;
    SelectNode(0);
    BackBtn->setEnabled(false);
    SpecialPanel->hide();
    ShowText(0);
    // The boxes are enabled again, but their checked state is kept.
    for (QCheckBox* box : {DecayBox, ProfileBox, SorptionBox, SinkBox, TimeVaryingBox}) box->setEnabled(true);
}

void TWizardForm::NextBtnClick() {
    // Step never passes kLastStep. A call at the last step stays there and runs that case again.
    if (Step < kLastStep) ++Step;
    if (Step == kLastStep) NextBtn->setEnabled(false);
    BackBtn->setEnabled(true);
    switch (Step) {
        case 1:
            if (Window) Window->GeneralDataMenuItemClick();
            ShowText(1);
            break;
        case 2:
            if (Window) Window->LayerDataMenuItemClick();
            ShowText(2);
            break;
        case 3:
            if (Window) Window->BoundaryDataMenuItemClick();
            ShowText(3);
            break;
        case 4:
            if (Window) Window->RunParametersMenuItemClick();
            SpecialPanel->show();
            ShowText(4);
            break;
        // The checked features run before their panel is hidden.
        case kLastStep:
            EditSpecialFeatures();
            SpecialPanel->hide();
            ShowText(kLastStep);
            break;
        default:
            break;
    }
    // The last step has no node of its own: "Special Features" stays selected.
    if (Step < kLastStep) SelectNode(Step);
}

void TWizardForm::BackBtnClick() {
    // At step 0, Step stays 0 and case 0 opens general data again; Back is normally disabled
    // there.
    if (Step > 0) {
        --Step;
        SelectNode(Step);
        if (Step == 0) BackBtn->setEnabled(false);
    }
    // Any step reached by Back has a step after it, so Next is always re-enabled.
    NextBtn->setEnabled(true);
    switch (Step) {
        case 0:
            if (Window) Window->GeneralDataMenuItemClick();
            ShowText(0);
            break;
        case 1:
            if (Window) Window->LayerDataMenuItemClick();
            ShowText(1);
            break;
        case 2:
            if (Window) Window->BoundaryDataMenuItemClick();
            ShowText(2);
            break;
        case 3:
            if (Window) Window->RunParametersMenuItemClick();
            SpecialPanel->hide();
            ShowText(3);
            break;
        case 4:
            // Returning from step 5 runs each checked feature's command again.
            EditSpecialFeatures();
            SpecialPanel->show();
            ShowText(4);
            break;
        default:
            break;
    }
}

void TWizardForm::EditSpecialFeatures() {
    // Pairs each checkbox with its TDataForm command. The table order is the order in which the
    // commands run.
    const std::array<std::pair<QCheckBox*, void (TDataForm::*)()>, 5> features = {{
        {DecayBox, &TDataForm::RadioactiveBiologicalDecay2Click},
        {ProfileBox, &TDataForm::InitialConcentrationProfile2Click},
        {SorptionBox, &TDataForm::NonLinearSorption2Click},
        {SinkBox, &TDataForm::PassiveSink2Click},
        {TimeVaryingBox, &TDataForm::TimeVaryingProperties2Click},
    }};
    for (const auto& [box, command] : features) {
        // Calls the member function through the pointer on the window, one command at a time.
        // Unchecked boxes are skipped.
        if (box->isChecked() && Window) ((*Window).*command)();
    }
}

void TWizardForm::ShowText(int step) {
    // The step must be 0 to 5. std::array's [] does not check the index.
    InfoText->setText(kStepTexts[static_cast<std::size_t>(step)]);
}

void TWizardForm::SelectNode(int node) {
    // Callers pass 0 to 4 only. The tree has no item for 5, and topLevelItem would give none.
    Tree->setCurrentItem(Tree->topLevelItem(node));
}

}  // namespace quellix

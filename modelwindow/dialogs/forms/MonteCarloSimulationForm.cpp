/*
 * Runs the dialog that sets up a Monte Carlo simulation or, when MonteCarloMode is false, a
 * sensitivity analysis with one uniformly varied variable. The General sheet holds the counts and
 * the list-all choice. The Variable Entry sheet edits one variable of the working List at a time:
 * its type, distribution, bounds, mode, layer or time group and general-distribution points.
 * FormActivate rebuilds List from MonteVarList and shows the stored values. The two navigators
 * read the shown controls into List before they leave an entry and then show the new one;
 * CurrentVariable and CurrentPoint name the entry on screen. Only OKBtnClick writes NSim, NVar,
 * NRange, All and MonteVarList back, so the caller must set the mode and those members before the
 * dialog activates.
 */
#include "modelwindow/dialogs/forms/MonteCarloSimulationForm.h"

#include "controls/forms/CountEdit.h"
#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/ListNavigator.h"
#include "controls/forms/RadioGroup.h"
#include "controls/forms/ValueUnitField.h"
#include "modelwindow/dialogs/MonteCarloSimulationRules.h"
#include "platform/forms/Interaction.h"
#include "platform/forms/TabPages.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace quellix {

QPointer<TMonteCarloSimulationForm> MonteCarloSimulationForm;

namespace {

// The base dialog gets the Monte Carlo topic, but the Help button is wired to HelpBtnClick, which
// picks between these two by mode.
constexpr int kMonteCarloHelpTopic = 260;
constexpr int kSensitivityHelpTopic = 263;
// The variable type offered only while the model has time-varying properties.
constexpr int kEndTimeItem = 5;

// The buddy lets a mnemonic in the label's text move focus to the edit it names.
QLabel* NewLabel(QWidget& parent, const QString& name, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, &parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// Base classes are initialised first, so the base gets its copy of helpFile before HelpFile takes
// the path by move.
TMonteCarloSimulationForm::TMonteCarloSimulationForm(QWidget* owner, std::filesystem::path helpFile)
    : TInputDialog(owner, "MonteCarloSimulationForm", "Monte Carlo SimulationForm", helpFile,
                   kMonteCarloHelpTopic),
      HelpFile(std::move(helpFile)) {
    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    MakeTabsReachable(*PageControl);
    BuildSimulationSheet();
    BuildVariableSheet();

    // The help topic follows the mode, which the command sets after construction.
    Buttons buttons;
    buttons.Ok = NewButton("OKBtn", "OK");
    buttons.Ok->setDefault(true);
    buttons.Cancel = NewButton("CancelBtn", "Cancel");
    buttons.Help = NewButton("HelpBtn", "Help");
    connect(buttons.Ok, &QPushButton::clicked, this, &TMonteCarloSimulationForm::OKBtnClick);
    TNumericEdit::MarkDiscardsInput(*buttons.Cancel);
    connect(buttons.Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons.Help, &QPushButton::clicked, this, &TMonteCarloSimulationForm::HelpBtnClick);
    OKBtn = buttons.Ok;
    CancelBtn = buttons.Cancel;
    HelpBtn = buttons.Help;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(ButtonRow(buttons));

    // Counts and clicks are handled as they change, so the sheets' visible controls always match
    // the typed counts and the selected items.
    connect(NumberofSimulationE, &TNumericEdit::UserOnChange, this,
            &TMonteCarloSimulationForm::NumberofSimulationEChange);
    connect(NumVariableE, &TCountEdit::CountChanged, this, &TMonteCarloSimulationForm::NumVariableEChange);
    // A typed number of points moves to point 1; the point shown before keeps what was typed into it.
    connect(NumPointsE, &TCountEdit::CountChanged, this, [this](int count) {
        ReadPointControls();
        NumPointsEChange(count);
    });
    connect(LayerNumE, &TNumericEdit::UserOnChange, this, &TMonteCarloSimulationForm::LayerNumEChange);
    connect(VariableGroup->Items(), &QButtonGroup::idClicked, this,
            &TMonteCarloSimulationForm::VariableGroupClick);
    connect(DistributionGroup->Items(), &QButtonGroup::idClicked, this,
            &TMonteCarloSimulationForm::DistributionGroupClick);

    // The variable navigator gets its bound from NavigableVariableCount. Its ReadShown stores the
    // shown controls into List, and its ShowEntry shows the variable at the new index.
    VarNavigator->Count = [this] { return NavigableVariableCount(); };
    VarNavigator->ReadShown = [this] { ReadVariableControls(); };
    VarNavigator->ShowEntry = [this](int index) { MovedToVariable(index); };
    // Next alone starts the new variable at its first point, so its click is told from the others.
    disconnect(VarNextBtn, &QPushButton::clicked, VarNavigator, nullptr);
    connect(VarNextBtn, &QPushButton::clicked, this, [this] {
        // NextMove is true only while this Move runs, so MovedToVariable, reached within it,
        // resets CurrentPoint. First, Previous and Last leave the flag false.
        NextMove = true;
        VarNavigator->Move(ListMove::Next);
        NextMove = false;
    });

    // With no variable shown there are no points to move over; otherwise the bound comes from the
    // point count and the stored points.
    PointNavigator->Count = [this] {
        const SMonteVar* variable = Shown();
        return variable ? NavigablePointCount(NumPoints, variable->Points) : 0;
    };
    PointNavigator->ReadShown = [this] { ReadPointControls(); };
    PointNavigator->ShowEntry = [this](int index) {
        // ShowPoint reads CurrentPoint, so the index must be stored first.
        CurrentPoint = index;
        ShowPoint();
    };
}

// Lays out the General sheet: three number rows in a grid, then the List All Results choice.
void TMonteCarloSimulationForm::BuildSimulationSheet() {
    SimulationSheet = new QWidget;
    SimulationSheet->setObjectName("SimulationSheet");
    PageControl->addTab(SimulationSheet, "General");
    QWidget& sheet = *SimulationSheet;

    NumberofSimulationE = MakeIntegerEdit(sheet, "NumberofSimulationE");
    NumberofSimulationL =
        NewLabel(sheet, "NumberofSimulationL", "Number of Simulations", NumberofSimulationE);
    NumVariableE = new TCountEdit("variables", kMaxMonteVariableCount, &sheet);
    NumVariableE->setObjectName("NumVariableE");
    NumVariableL = NewLabel(sheet, "NumVariableL", "Number of Variables", NumVariableE);
    NumDataRangesE = MakeIntegerEdit(sheet, "NumDataRangesE");
    NumDataRangesL = NewLabel(sheet, "NumDataRangesL", "Number of Data Ranges", NumDataRangesE);
    ListResultRadio = new TRadioGroup("List All Results", {"No", "Yes"}, 2, &sheet);
    ListResultRadio->setObjectName("ListResultRadio");

    auto* grid = new QGridLayout;
    grid->addWidget(NumberofSimulationL, 0, 0);
    grid->addWidget(NumberofSimulationE, 0, 1);
    grid->addWidget(NumVariableL, 1, 0);
    grid->addWidget(NumVariableE, 1, 1);
    grid->addWidget(NumDataRangesL, 2, 0);
    grid->addWidget(NumDataRangesE, 2, 1);
    auto* layout = new QVBoxLayout(&sheet);
    layout->addLayout(grid);
    layout->addWidget(ListResultRadio);
    layout->addStretch(1);
}

// Lays out the Variable Entry sheet: the variable navigator row, the type and distribution groups
// side by side, and the value grid beside the General Distribution box.
void TMonteCarloSimulationForm::BuildVariableSheet() {
    VariableSheet = new QWidget;
    VariableSheet->setObjectName("VariableSheet");
    PageControl->addTab(VariableSheet, "Variable Entry");
    QWidget& sheet = *VariableSheet;

    VariableNumberGroup = new QGroupBox(&sheet);
    VariableNumberGroup->setObjectName("VariableNumberGroup");
    VarNavigator = NewNavigator(*VariableNumberGroup, "VarNumE",
                                {"VarFirstBtn", "VarPreviousBtn", "VarNextBtn", "VarLastBtn"}, "variable");
    // The navigator's parts are also kept under the dialog's own member names.
    VarNumE = VarNavigator->NumberText;
    VarFirstBtn = VarNavigator->FirstBtn;
    VarPreviousBtn = VarNavigator->PreviousBtn;
    VarNextBtn = VarNavigator->NextBtn;
    VarLastBtn = VarNavigator->LastBtn;
    auto* numberRow = new QHBoxLayout(VariableNumberGroup);
    numberRow->addWidget(new QLabel("Variable Number", VariableNumberGroup));
    numberRow->addWidget(VarNavigator);
    numberRow->addStretch(1);

    // The sixth type is hidden unless the model has time-varying properties (see FormActivate).
    VariableGroup =
        new TRadioGroup("Variable Type",
                        {"Initial Source Concentration", "Darcy Velocity", "Layer Thickness",
                         "Diffusion Coefficient", "Distribution Coefficient", "Variable Properties End Time"},
                        1, &sheet);
    VariableGroup->setObjectName("VariableGroup");
    DistributionGroup = new TRadioGroup(
        "Distribution Type", {"Uniform", "Triangular", "General", "Normal", "Lognormal"}, 1, &sheet);
    DistributionGroup->setObjectName("DistributionGroup");

    MinimumE = MakeFloatEdit(sheet, "MinimumE");
    MinimumL = NewLabel(sheet, "MinimumL", "Minimum Value:", MinimumE);
    MaximumE = MakeFloatEdit(sheet, "MaximumE");
    MaximumL = NewLabel(sheet, "MaximumL", "Maximum Value:", MaximumE);
    ModeE = MakeFloatEdit(sheet, "ModeE");
    ModeL = NewLabel(sheet, "ModeL", "Mode Value:", ModeE);
    LayerNumE = MakeIntegerEdit(sheet, "LayerNumE");
    LayerNumL = NewLabel(sheet, "LayerNumL", "Time Group", LayerNumE);
    auto* values = new QGridLayout;
    values->addWidget(MinimumL, 0, 0);
    values->addWidget(MinimumE, 0, 1);
    values->addWidget(MaximumL, 1, 0);
    values->addWidget(MaximumE, 1, 1);
    values->addWidget(ModeL, 2, 0);
    values->addWidget(ModeE, 2, 1);
    values->addWidget(LayerNumL, 3, 0);
    values->addWidget(LayerNumE, 3, 1);
    // The empty last row takes the spare height, so the value rows stay at the top while some of
    // them are hidden.
    values->setRowStretch(4, 1);

    PointGroupBox = new QGroupBox("General Distribution", &sheet);
    PointGroupBox->setObjectName("PointGroupBox");
    NumPointsE = new TCountEdit("points", kMaxGeneralPointCount, PointGroupBox);
    NumPointsE->setObjectName("NumPointsE");
    NumPointsL = NewLabel(*PointGroupBox, "NumPointsL", "Number of Points", NumPointsE);
    // The navigator, value and probability sit on their own panel, so ShowPointControls can hide
    // them together while the point count stays editable.
    PointPanel = new QWidget(PointGroupBox);
    PointPanel->setObjectName("PointPanel");
    PointNavigator =
        NewNavigator(*PointPanel, "PointNumE",
                     {"PointFirstBtn", "PointPreviousBtn", "PointNextBtn", "PointLastBtn"}, "point");
    PointNumE = PointNavigator->NumberText;
    PointFirstBtn = PointNavigator->FirstBtn;
    PointPreviousBtn = PointNavigator->PreviousBtn;
    PointNextBtn = PointNavigator->NextBtn;
    PointLastBtn = PointNavigator->LastBtn;
    VarValueE = MakeFloatEdit(*PointPanel, "VarValueE");
    ProbabilityE = MakeFloatEdit(*PointPanel, "ProbabilityE");
    auto* points = new QGridLayout(PointPanel);
    points->setContentsMargins(0, 0, 0, 0);
    AddFieldRow(*points, 0, "Point Number", PointNavigator);
    AddFieldRow(*points, 1, "Variable Value", VarValueE);
    AddFieldRow(*points, 2, "Probability", ProbabilityE);
    auto* pointLayout = new QGridLayout(PointGroupBox);
    pointLayout->addWidget(NumPointsL, 0, 0);
    pointLayout->addWidget(NumPointsE, 0, 1);
    pointLayout->addWidget(PointPanel, 1, 0, 1, 2);

    auto* groups = new QHBoxLayout;
    groups->addWidget(VariableGroup, 0, Qt::AlignTop);
    groups->addWidget(DistributionGroup, 0, Qt::AlignTop);
    auto* entry = new QHBoxLayout;
    entry->addLayout(values);
    entry->addWidget(PointGroupBox, 1);
    auto* layout = new QVBoxLayout(&sheet);
    layout->addWidget(VariableNumberGroup);
    layout->addLayout(groups);
    layout->addLayout(entry);
    layout->addStretch(1);
}

void TMonteCarloSimulationForm::FormActivate() {
    // List is rebuilt on every activation and goes back to MonteVarList only on OK, so edits from
    // a cancelled showing are dropped.
    List = CountedList<SMonteVar>(MonteVarList);
    CurrentVariable = 0;
    CurrentPoint = 0;
    VariableGroup->Item(kEndTimeItem)->setVisible(VariableProperties);

    VariableNumberGroup->setVisible(MonteCarloMode);
    DistributionGroup->setVisible(MonteCarloMode);
    NumVariableE->setVisible(MonteCarloMode);
    NumVariableL->setVisible(MonteCarloMode);
    // Example: in Monte Carlo mode with no stored variables, NumVariables stays 0 and the Variable
    // Entry tab is hidden below. Sensitivity mode starts with 1, so the tab is offered.
    if (MonteCarloMode) {
        NumVariables = 0;
        setWindowTitle("Monte Carlo Simulation");
    } else {
        // Sensitivity analysis varies one variable uniformly between its bounds.
        NumVariables = 1;
        DistributionGroup->SetItemIndex(0);
        DistributionGroupClick(0);
        setWindowTitle("Sensitivity Analysis");
    }

    // Stored variables bring back NVar from the last OK. An empty list shows defaults instead: one
    // point, 1 in the layer field, and the controls of whichever items are selected.
    if (List.Count() > 0) {
        NumVariables = NVar;
        ShowVariable();
    } else {
        NumPoints = 1;
        LayerNumE->WriteValue(1);
        ShowVariableType(VariableGroup->ItemIndex());
        ShowDistribution(DistributionGroup->ItemIndex());
    }

    VarNavigator->SetIndex(0);
    NumberofSimulationE->WriteValue(NSim);
    NumDataRangesE->WriteValue(NRange);
    NumVariableE->SetCount(NumVariables);

    PageControl->setTabVisible(PageControl->indexOf(VariableSheet), NumVariables >= 1);

    // Fewer than one simulation leaves only the simulation count on the General sheet. The
    // variable count also needs Monte Carlo mode, which overrides the visibility set above.
    const bool simulations = NSim >= 1;
    NumVariableE->setVisible(simulations && MonteCarloMode);
    NumVariableL->setVisible(simulations && MonteCarloMode);
    NumDataRangesE->setVisible(simulations);
    NumDataRangesL->setVisible(simulations);
    ListResultRadio->setVisible(simulations);

    // Any nonzero All selects Yes (item 1).
    ListResultRadio->SetItemIndex(All != 0 ? 1 : 0);
    PageControl->setTabVisible(PageControl->indexOf(SimulationSheet), true);
    PageControl->setCurrentWidget(SimulationSheet);
}

// Null whenever CurrentVariable lies outside List, for example while List is empty, so every
// caller checks the result.
SMonteVar* TMonteCarloSimulationForm::Shown() {
    if (CurrentVariable < 0 || CurrentVariable >= List.Count()) return nullptr;
    return &List[CurrentVariable];
}

// Example: NumVariables 4 with 2 stored variables gives 2; a negative count gives 0.
int TMonteCarloSimulationForm::NavigableVariableCount() const {
    return std::clamp(NumVariables, 0, List.Count());
}

void TMonteCarloSimulationForm::ShowVariable() {
    if (!Shown()) return;
    // A copy: the handlers that showing runs may change the list.
    const SMonteVar variable = *Shown();

    // Codes 0 to 4 select their own item, and code 5 is selected only while VariableProperties
    // shows it. Any other code selects no item, and -1 is passed on.
    const bool offered = variable.Code >= 0 && (variable.Code < kEndTimeItem ||
                                                (variable.Code == kEndTimeItem && VariableProperties));
    const int typeItem = offered ? variable.Code : -1;
    VariableGroup->SetItemIndex(typeItem);
    ShowVariableType(typeItem);
    // Distr counts from 1. For example, Distr 3 (General) selects item 2, and a value outside 1 to
    // 5 selects nothing.
    const int distributionItem = variable.Distr >= 1 && variable.Distr <= 5 ? variable.Distr - 1 : -1;
    DistributionGroup->SetItemIndex(distributionItem);

    // The field shows the layer for per-layer types and the time group for the end-time type.
    // Other types leave its text as it was.
    if (IsLayerVariable(variable.Code))
        LayerNumE->WriteValue(variable.LayerNo);
    else if (variable.Code == kEndTimeItem)
        LayerNumE->WriteValue(variable.TimeGroup);
    // Every value is shown, so that choosing another distribution shows the variable's own values.
    MinimumE->WriteValue(variable.Minimum);
    MaximumE->WriteValue(variable.Maximum);
    ModeE->WriteValue(variable.Mode);

    // This is compared before SetCount rewrites the edit. Only a General variable whose count
    // differs from the one on screen gets its point list resized and moves to point 1.
    const bool pointsChanged = NumPointsE->text() != QString::number(variable.NPoints);
    NumPointsE->SetCount(variable.NPoints);
    // A negative stored count is kept as 0 points.
    NumPoints = std::max(variable.NPoints, 0);
    if (variable.Distr == 3 && pointsChanged) NumPointsEChange(variable.NPoints);

    // First, Previous and Last keep the point number; it stays within the points this variable has.
    if (const SMonteVar* shown = Shown()) {
        const int points = NavigablePointCount(NumPoints, shown->Points);
        CurrentPoint = std::clamp(CurrentPoint, 0, std::max(points - 1, 0));
    }
    PointNavigator->SetIndex(CurrentPoint);
    ShowDistribution(distributionItem);
    ShowPoint();
}

void TMonteCarloSimulationForm::ReadVariableControls() {
    // Runs before Shown is looked up, so the pointer refers to the list as HoldMonteVariable
    // leaves it.
    HoldMonteVariable(List, CurrentVariable);
    SMonteVar* variable = Shown();
    if (!variable) return;
    // With no item selected (a stored code or distribution that no item offers) the stored one stays.
    const int type = VariableGroup->ItemIndex();
    if (type >= 0) variable->Code = type;
    const int distribution = DistributionGroup->ItemIndex();
    if (distribution >= 0) variable->Distr = distribution + 1;
    if (IsLayerVariable(type))
        variable->LayerNo = LayerNumE->Value();
    else if (type == kEndTimeItem)
        variable->TimeGroup = LayerNumE->Value();
    // Only the fields of the selected distribution are read, so hidden values stay stored: a
    // Triangular variable switched to Uniform keeps its mode. Triangular reads its mode and then
    // falls through to the bounds; General reads only the point count.
    switch (distribution) {
        case 1:
            variable->Mode = ModeE->Value();
            [[fallthrough]];
        case 0:
        case 3:
        case 4:
            variable->Minimum = MinimumE->Value();
            variable->Maximum = MaximumE->Value();
            break;
        case 2:
            variable->NPoints = NumPointsE->Count();
            break;
        default:
            break;
    }
    // The shown point is stored whatever the distribution; ReadPointControls stores nothing when
    // the index names no stored point.
    ReadPointControls();
}

void TMonteCarloSimulationForm::ShowPoint() {
    // The navigator index moves even when no stored point exists; the value and probability edits
    // then keep their previous text.
    PointNavigator->SetIndex(CurrentPoint);
    const SMonteVar* variable = Shown();
    if (!variable || CurrentPoint < 0 || CurrentPoint >= static_cast<int>(variable->Points.size())) return;
    const SMonteGenPoints& point = variable->Points[static_cast<std::size_t>(CurrentPoint)];
    VarValueE->WriteValue(point.Value);
    ProbabilityE->WriteValue(point.Prob);
}

void TMonteCarloSimulationForm::ReadPointControls() {
    SMonteVar* variable = Shown();
    // An index outside the stored points reads nothing, mirroring ShowPoint.
    if (!variable || CurrentPoint < 0 || CurrentPoint >= static_cast<int>(variable->Points.size())) return;
    SMonteGenPoints& point = variable->Points[static_cast<std::size_t>(CurrentPoint)];
    point.Value = VarValueE->Value();
    point.Prob = ProbabilityE->Value();
}

void TMonteCarloSimulationForm::MovedToVariable(int index) {
    CurrentVariable = index;
    // Only the Next button's handler sets NextMove; other moves keep the point number, and
    // ShowVariable clamps it.
    if (NextMove) CurrentPoint = 0;
    ShowVariable();
}

void TMonteCarloSimulationForm::NumberofSimulationEChange() {
    // NSim itself takes the number on OK, so that a cancelled dialog leaves every member as it came.
    const bool numberOfVariables = NumberofSimulationE->Value() >= 1 && MonteCarloMode;
    NumVariableE->setVisible(numberOfVariables);
    NumVariableL->setVisible(numberOfVariables);
    if (numberOfVariables) return;
    // Sensitivity analysis, and any number of simulations below one, keeps exactly one variable.
    NumVariableE->SetCount(1);
    NumVariableEChange(1);
}

void TMonteCarloSimulationForm::NumVariableEChange(int count) {
    if (!Activated()) return;
    NumVariables = count;
    // A count of zero or less is recorded but leaves List and the sheets as they are.
    if (count <= 0) return;
    const bool wasEmpty = List.Count() == 0;
    // Example: showing index 3 when the count drops to 2 reads that variable into List, resizes
    // List to 2 and shows index 1.
    const bool shownCut = CurrentVariable >= count;
    // The shown variable keeps its edits among the variables cut, should the number come back.
    if (shownCut && Shown()) ReadVariableControls();
    SetMonteVariableCount(List, count);
    if (shownCut) {
        CurrentVariable = count - 1;
        VarNavigator->SetIndex(CurrentVariable);
    }
    // When the list had no entries, its first one is shown once it has some.
    if (shownCut || wasEmpty) ShowVariable();
    // Any positive count offers the Variable Entry sheet and the General sheet's remaining
    // controls.
    PageControl->setTabVisible(PageControl->indexOf(VariableSheet), true);
    NumDataRangesE->setVisible(true);
    NumDataRangesL->setVisible(true);
    ListResultRadio->setVisible(true);
}

void TMonteCarloSimulationForm::NumPointsEChange(int count) {
    // With no variables or zero points nothing is stored, but the point panel's visibility is
    // still updated.
    if (NumVariables != 0 && count != 0) {
        HoldMonteVariable(List, CurrentVariable);
        NumPoints = count;
        // The shown variable's point list and the new count go to ExtendGeneralPoints, and then
        // point 1 is shown.
        if (SMonteVar* variable = Shown()) ExtendGeneralPoints(variable->Points, NumPoints);
        CurrentPoint = 0;
        ShowPoint();
    }
    ShowPointControls();
}

void TMonteCarloSimulationForm::LayerNumEChange() {
    // WritingLayer is true only around the reset write below, so any change signal that write
    // raises returns here at once.
    if (!Activated() || WritingLayer) return;
    HoldMonteVariable(List, CurrentVariable);
    SMonteVar* variable = Shown();
    // The edit holds a layer number only for the per-layer variables; a period number is not checked
    // against the layers.
    if (!variable || !IsLayerVariable(VariableGroup->ItemIndex())) return;
    variable->LayerNo = LayerNumE->Value();
    // Example: with NumLayers 3, typing 3 is kept. Typing 5 shows the error and puts 1 into both
    // the variable and the edit.
    if (variable->LayerNo <= NumLayers) return;
    UiInteraction().Message(
        "Error", "Enter a value less than or equal to the Number of Layers in the General Data form",
        MessageIcon::Error, MessageButtons::Ok);
    variable->LayerNo = 1;
    WritingLayer = true;
    LayerNumE->WriteValue(1);
    WritingLayer = false;
}

void TMonteCarloSimulationForm::VariableGroupClick(int item) {
    // Type and distribution clicks go straight into the shown variable; the other fields are read
    // when the navigator moves or on OK.
    if (SMonteVar* variable = Shown()) variable->Code = item;
    ShowVariableType(item);
}

void TMonteCarloSimulationForm::DistributionGroupClick(int item) {
    if (SMonteVar* variable = Shown()) variable->Distr = item + 1;
    ShowDistribution(item);
}

void TMonteCarloSimulationForm::ShowVariableType(int item) {
    // The layer field, and its label text, follow LayerNumberControlOf for the chosen type.
    const LayerNumberControl control = LayerNumberControlOf(item);
    LayerNumE->setVisible(control.Shown);
    LayerNumL->setVisible(control.Shown);
    if (control.Shown) LayerNumL->setText(control.Label);
}

void TMonteCarloSimulationForm::ShowDistribution(int item) {
    // DistributionControlsOf decides which of the bounds, mode and points controls show, and the
    // labels the bounds take.
    const DistributionControls controls = DistributionControlsOf(item);
    MinimumE->setVisible(controls.Bounds);
    MinimumL->setVisible(controls.Bounds);
    MaximumE->setVisible(controls.Bounds);
    MaximumL->setVisible(controls.Bounds);
    if (controls.Bounds) {
        MinimumL->setText(controls.MinimumLabel);
        MaximumL->setText(controls.MaximumLabel);
    }
    ModeE->setVisible(controls.Mode);
    ModeL->setVisible(controls.Mode);
    PointGroupBox->setVisible(controls.Points);
    ShowPointControls();
}

// The point number, its buttons, the value and the probability, once there is a point to show.
void TMonteCarloSimulationForm::ShowPointControls() {
    // This follows the count typed into NumPointsE, not NumPoints, so it updates as soon as the
    // edit changes.
    PointPanel->setVisible(NumPointsE->Count() >= 1);
}

void TMonteCarloSimulationForm::HelpBtnClick() const {
    // The topic follows the mode at click time.
    UiInteraction().Help(HelpFile, MonteCarloMode ? kMonteCarloHelpTopic : kSensitivityHelpTopic);
}

void TMonteCarloSimulationForm::OKBtnClick() {
    // When NumbersValid fails, the dialog stays open and no member is written.
    if (!NumbersValid()) return;
    // A variable is shown only while the Variable Entry sheet is offered.
    NSim = NumberofSimulationE->Value();
    // With no simulations the shown variable is not read, but List still replaces MonteVarList
    // below.
    if (NSim > 0 && PageControl->isTabVisible(PageControl->indexOf(VariableSheet))) ReadVariableControls();
    NVar = NumVariableE->Count();
    NRange = NumDataRangesE->Value();
    All = ListResultRadio->ItemIndex() == 1 ? 1 : 0;
    // MonteVarList takes the working list from List only here, so every edit made in the dialog
    // reaches the caller on OK alone.
    MonteVarList = List.Taken();
    accept();
}

}  // namespace quellix

// The sheets of "Time Varying Properties" and the period and increment navigators under them.
#include "modelwindow/dialogs/forms/TimeVaryingPropertiesForm.h"

#include "controls/forms/CountEdit.h"
#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/ListNavigator.h"
#include "controls/forms/RadioGroup.h"
#include "controls/forms/UnitCombo.h"
#include "model/units/UnitNotes.h"
#include "modelwindow/dialogs/TimeVaryingPropertiesRules.h"

#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quellix {

namespace {

// A "Yes"/"No" radio group in two columns, with the object names of the group and of its two buttons.
TRadioGroup* NewYesNoGroup(QWidget& parent, const QString& name, const QString& caption,
                           const QString& yesName, const QString& noName, QRadioButton*& yes,
                           QRadioButton*& no) {
    // The group is built with the captions in the order "Yes", "No", so Item(0) is taken as the
    // Yes button and Item(1) as the No button. Both are handed back through the references, so the
    // caller keeps the group and its two buttons in one call.
    auto* group = new TRadioGroup(caption, {"Yes", "No"}, 2, &parent);
    group->setObjectName(name);
    yes = static_cast<QRadioButton*>(group->Item(0));
    yes->setObjectName(yesName);
    no = static_cast<QRadioButton*>(group->Item(1));
    no->setObjectName(noName);
    return group;
}

// The widget that AddFieldRow returns is treated as the row's caption. It is named and returned so
// that callers can keep the captions they later show or hide together with their fields, such as
// SHalfLifeL or IncrementL.
QLabel* NamedRow(QGridLayout& grid, int row, const QString& label, const QString& labelName, QWidget* edit,
                 QWidget* unit = nullptr) {
    auto* caption = static_cast<QLabel*>(AddFieldRow(grid, row, label, edit, unit));
    caption->setObjectName(labelName);
    return caption;
}

}  // namespace

// The sheet is made without a parent, and addTab gives it to PageControl. PageControl must
// therefore exist before this runs. The tab order follows the order in which the Build calls run.
void TTimeVaryingPropertiesForm::BuildTimeVaryingDataSheet() {
    TimeVaryingDataSheet = new QWidget;
    TimeVaryingDataSheet->setObjectName("TimeVaryingDataSheet");
    PageControl->addTab(TimeVaryingDataSheet, "Time  Varying Data");
    QWidget& sheet = *TimeVaryingDataSheet;
    auto* layout = new QVBoxLayout(TimeVaryingDataSheet);

    auto* grid = new QGridLayout;
    // The period count is capped at kMaxPeriodCount. It is only the edit; the periods themselves
    // follow it through nTimePeriodEChange.
    nTimePeriodE = new TCountEdit("time periods", kMaxPeriodCount, &sheet);
    nTimePeriodE->setObjectName("nTimePeriodE");
    NamedRow(*grid, 0, "Number of Time Periods", "nTimePeriodL", nTimePeriodE);
    // The value-and-unit pair is kept whole in StartTimeField as well as in the two edit members.
    // Its unit list leaves out seconds, unlike the End Time list on Source Properties.
    StartTimeField = MakeValueUnitField(sheet, "StartTimeE", "StartTimeC", kTimeUnitsNoSeconds);
    StartTimeE = StartTimeField.Value;
    StartTimeC = StartTimeField.Unit;
    StartTimeL = NamedRow(*grid, 1, "Start Time", "StartTimeL", StartTimeE, StartTimeC);
    // Field rows fill columns 0 to 2, so column 3 takes the spare width and the fields stay packed
    // on the left.
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);

    IncrementGB =
        NewYesNoGroup(sheet, "IncrementGB", "Properties Increment within Periods", "YesR", "NoR", YesR, NoR);
    VariableLayerGB = NewYesNoGroup(sheet, "VariableLayerGB", "Variable Layer Properties:", "LayerYesR",
                                    "LayerNoR", LayerYesR, LayerNoR);
    VariableDecayGB = NewYesNoGroup(sheet, "VariableDecayGB", "Variable Decay:", "DecayYesR", "DecayNoR",
                                    DecayYesR, DecayNoR);
    PassiveSinkGroup = NewYesNoGroup(sheet, "PassiveSinkGroup", "Passive Sink", "YesPassiveSink",
                                     "NoPassiveSink", YesPassiveSink, NoPassiveSink);
    PhaseChangeGroup = NewYesNoGroup(sheet, "PhaseChangeGroup", "Phase Change", "PhaseChangeYes",
                                     "PhaseChangeNo", PhaseChangeYes, PhaseChangeNo);
    InflowGroup = NewYesNoGroup(sheet, "InflowGroup", "Inflow", "InflowYes", "InflowNo", InflowYes, InflowNo);
    // The six options sit in two columns of three rows: increments beside layer, decay beside
    // passive sink, phase change beside inflow.
    auto* options = new QGridLayout;
    options->addWidget(IncrementGB, 0, 0);
    options->addWidget(VariableLayerGB, 0, 1);
    options->addWidget(VariableDecayGB, 1, 0);
    options->addWidget(PassiveSinkGroup, 1, 1);
    options->addWidget(PhaseChangeGroup, 2, 0);
    options->addWidget(InflowGroup, 2, 1);
    layout->addLayout(options);

    Label16 = new QLabel(
        "Warning: In the Variable Properties option the accuracy of the calculations will depend on the "
        "number of sublayers",
        &sheet);
    Label16->setObjectName("Label16");
    Label16->setWordWrap(true);
    layout->addWidget(Label16);
    // The stretch holds the count, the options and the warning at the top when the dialog is
    // taller than the sheet.
    layout->addStretch(1);
}

// Every field is made first and placed afterwards, so the rows below can be reordered without
// touching their creation. The fields show the period that the period navigator points at.
void TTimeVaryingPropertiesForm::BuildSourcePropertiesSheet() {
    SourcePropertiesSheet = new QWidget;
    SourcePropertiesSheet->setObjectName("SourcePropertiesSheet");
    PageControl->addTab(SourcePropertiesSheet, "Source Properties");
    QWidget& sheet = *SourcePropertiesSheet;
    auto* grid = new QGridLayout(SourcePropertiesSheet);

    // The lambda fills both out-references from one MakeValueUnitField call, keeping each edit
    // paired with its unit combo.
    const auto field = [&sheet](const char* value, const char* unit, UnitList units, TFloatEdit*& edit,
                                TUnitCombo*& combo) {
        const TValueUnitField made = MakeValueUnitField(sheet, value, unit, units);
        edit = made.Value;
        combo = made.Unit;
    };
    field("EndTimeE", "EndTimeC", kTimeUnits, EndTimeE, EndTimeC);
    // Taken as typed: the run names the increments it cannot take.
    nIncrementE = new TIntegerEdit(&sheet);
    nIncrementE->setObjectName("nIncrementE");
    field("SourceConcE", "SourceConcC", kConcUnits, SourceConcE, SourceConcC);
    // The increment edits have no unit combo. They are placed in column 3 under the "Increments"
    // heading, on the row of the value they step.
    SourceConcIncE = MakeFloatEdit(sheet, "SourceConcIncE");
    field("DarcyVelE", "DarcyVelC", kVelocityUnits, DarcyVelE, DarcyVelC);
    DarcyVelIncE = MakeFloatEdit(sheet, "DarcyVelIncE");
    field("DispersivityE", "DispersivityC", kLengthUnits, DispersivityE, DispersivityC);
    field("BaseVelE", "BaseVelC", kVelocityUnits, BaseVelE, BaseVelC);
    BaseVelIncE = MakeFloatEdit(sheet, "BaseVelIncE");
    field("RateConcE", "RateConcC", kTimeVaryingRateUnits, RateConcE, RateConcC);
    field("VolColE", "VolColC", kVelocityUnits, VolColE, VolColC);
    VolColIncE = MakeFloatEdit(sheet, "VolColIncE");
    field("RHeightLeachE", "RHeightLeachC", kLengthUnits, RHeightLeachE, RHeightLeachC);
    field("WasteThickE", "WasteThickC", kLengthUnits, WasteThickE, WasteThickC);
    field("WasteDensityE", "WasteDensityC", kTimeVaryingDensityUnits, WasteDensityE, WasteDensityC);
    ProMassE = MakeFloatEdit(sheet, "ProMassE");
    WaterContE = MakeFloatEdit(sheet, "WaterContE");
    field("ConvRHalfLifeE", "ConvRHalfLifeC", kTimeUnits, ConvRHalfLifeE, ConvRHalfLifeC);

    // The rows are counted in order. End Time is row 0, Number of Increments row 1, and the
    // Specify/Increments headings row 2. Source Conc is row 3, Darcy Velocity row 4, Dispersivity
    // row 5 and Base Velocity row 6. "And either" is row 7, Rate for Conc row 8 and "Or" row 9.
    // Volume Collected follows on row 10 and so on, down to Conv Rate Half Life on row 16.
    int row = 0;
    NamedRow(*grid, row++, "End Time", "EndTimeL", EndTimeE, EndTimeC);
    NamedRow(*grid, row++, "Number of Increments", "nIncrementL", nIncrementE);
    auto* specify = new QLabel("Specify", &sheet);
    specify->setObjectName("SpecifyL");
    grid->addWidget(specify, row, 0);
    IncrementsL = new QLabel("Increments", &sheet);
    IncrementsL->setObjectName("IncrementsL");
    grid->addWidget(IncrementsL, row++, 3);
    // The row is not advanced here, because the increment edit goes on the same row in column 3.
    // The addWidget call then moves row on.
    NamedRow(*grid, row, "Source Conc", "SourceConcL", SourceConcE, SourceConcC);
    grid->addWidget(SourceConcIncE, row++, 3);
    NamedRow(*grid, row, "Darcy Velocity", "DarcyVelL", DarcyVelE, DarcyVelC);
    grid->addWidget(DarcyVelIncE, row++, 3);
    NamedRow(*grid, row++, "Dispersivity", "DispersivityL", DispersivityE, DispersivityC);
    NamedRow(*grid, row, "Base Velocity", "BaseVelL", BaseVelE, BaseVelC);
    grid->addWidget(BaseVelIncE, row++, 3);
    // "And either" and "Or" stand alone in column 0 on their own rows, one on each side of Rate
    // for Conc.
    auto* either = new QLabel("And either", &sheet);
    either->setObjectName("AndEitherL");
    grid->addWidget(either, row++, 0);
    NamedRow(*grid, row++, "Rate for Conc", "RateConcL", RateConcE, RateConcC);
    auto* orLabel = new QLabel("Or", &sheet);
    orLabel->setObjectName("OrL");
    grid->addWidget(orLabel, row++, 0);
    NamedRow(*grid, row, "Volume Collected", "VolColL", VolColE, VolColC);
    grid->addWidget(VolColIncE, row++, 3);
    NamedRow(*grid, row++, "Ref Hight of Leach", "RHeightLeachL", RHeightLeachE, RHeightLeachC);
    NamedRow(*grid, row++, "Waste Thickness", "WasteThickL", WasteThickE, WasteThickC);
    NamedRow(*grid, row++, "Waste Density", "WasteDensityL", WasteDensityE, WasteDensityC);
    NamedRow(*grid, row++, "Proportion of Mass", "ProMassL", ProMassE);
    NamedRow(*grid, row++, "Water Content", "WaterContL", WaterContE);
    NamedRow(*grid, row++, "Conv Rate Half Life", "ConvRHalfLifeL", ConvRHalfLifeE, ConvRHalfLifeC);
    // Here row is 17, one past the last field. Stretching it keeps all seventeen rows at the top.
    grid->setRowStretch(row, 1);
}

// This sheet shows the sink of the shown increment. The interval count is capped at
// kMaxDepthIntervalCount. Each decay group is followed by its half-life row, so the row can be
// hidden under its group.
void TTimeVaryingPropertiesForm::BuildIntervalDataSheet() {
    IntervalDataSheet = new QWidget;
    IntervalDataSheet->setObjectName("IntervalDataSheet");
    PageControl->addTab(IntervalDataSheet, "Intervals");
    QWidget& sheet = *IntervalDataSheet;
    auto* layout = new QVBoxLayout(IntervalDataSheet);

    auto* count = new QGridLayout;
    NumIntervalsE = new TCountEdit("depth intervals", kMaxDepthIntervalCount, &sheet);
    NumIntervalsE->setObjectName("NumIntervalsE");
    NamedRow(*count, 0, "Number of Depth Intervals:", "NumIntervalsL", NumIntervalsE);
    count->setColumnStretch(2, 1);
    layout->addLayout(count);

    SourceDecayGroup = NewYesNoGroup(sheet, "SourceDecayGroup", "Source Decay", "SYesR", "SNoR", SYesR, SNoR);
    BaseDecayGroup = NewYesNoGroup(sheet, "BaseDecayGroup", "Base Decay", "BYesR", "BNoR", BYesR, BNoR);
    const TValueUnitField source = MakeValueUnitField(sheet, "SHalfLifeE", "SHalfLifeC", kTimeUnits);
    SHalfLifeE = source.Value;
    SHalfLifeC = source.Unit;
    const TValueUnitField base = MakeValueUnitField(sheet, "BHalfLifeE", "BHalfLifeC", kTimeUnits);
    BHalfLifeE = base.Value;
    BHalfLifeC = base.Unit;

    auto* grid = new QGridLayout;
    // Each decay group spans columns 0 to 2, so it lines up over the label, value and unit of the
    // half-life row below it.
    grid->addWidget(SourceDecayGroup, 0, 0, 1, 3);
    SHalfLifeL = NamedRow(*grid, 1, "Source Half Life", "SHalfLifeL", SHalfLifeE, SHalfLifeC);
    grid->addWidget(BaseDecayGroup, 2, 0, 1, 3);
    BHalfLifeL = NamedRow(*grid, 3, "Base Half Life", "BHalfLifeL", BHalfLifeE, BHalfLifeC);
    layout->addLayout(grid);
    layout->addStretch(1);
}

// Row 0 holds the depth navigator. Every field after it takes the next row through the row counter
// that the two lambdas share. The result is: Top Depth 1, Bottom Depth 2, Darcy Velocity 3, Rate
// of Removal 4, Rate of Inflow 5, the factor note 6, Phase Parameter 7, Diffusion Coef 8, Porosity
// 9, Density 10, Distribution coef 11, Half Life 12.
void TTimeVaryingPropertiesForm::BuildLayerDataSheet() {
    LayerDataSheet = new QWidget;
    LayerDataSheet->setObjectName("LayerDataSheet");
    PageControl->addTab(LayerDataSheet, "Interval Data");
    QWidget& sheet = *LayerDataSheet;
    auto* grid = new QGridLayout(LayerDataSheet);

    // NewNavigator is given the object names of the number edit and of the four buttons, in First,
    // Previous, Next, Last order. Its NumberText is the edit that DepthIntervalE refers to.
    DepthNavigator = NewNavigator(sheet, "DepthIntervalE",
                                  {"DepthFistButton", "DepthPreButton", "DepthNextButton", "DepthLastButton"},
                                  "depth interval");
    DepthIntervalE = DepthNavigator->NumberText;
    NamedRow(*grid, 0, "Depth Interval:", "DepthIntervalL", DepthNavigator);

    int row = 1;
    // The caption's object name comes from the value's name: chopped(1) drops the last character
    // and "L" is added. For example, "LayerTopDepthE" becomes "LayerTopDepthL", which matches the
    // label members. Value names passed here must therefore end in one character that is to be
    // replaced.
    const auto field = [&](const QString& label, const char* value, const char* unit, UnitList units,
                           QLabel*& caption, TFloatEdit*& edit, TUnitCombo*& combo) {
        const TValueUnitField made = MakeValueUnitField(sheet, value, unit, units);
        edit = made.Value;
        combo = made.Unit;
        caption = NamedRow(*grid, row++, label, QString(value).chopped(1) + "L", edit, combo);
    };
    // This is the same as field, but for unitless values, which get only a label and an edit.
    const auto number = [&](const QString& label, const char* value, QLabel*& caption, TFloatEdit*& edit) {
        edit = MakeFloatEdit(sheet, value);
        caption = NamedRow(*grid, row++, label, QString(value).chopped(1) + "L", edit);
    };
    field("Top Depth", "LayerTopDepthE", "LayerTopDepthC", kLengthUnits, LayerTopDepthL, LayerTopDepthE,
          LayerTopDepthC);
    field("Bottom Depth", "LayerBottomDepthE", "LayerBottomDepthC", kLengthUnits, LayerBottomDepthL,
          LayerBottomDepthE, LayerBottomDepthC);
    field("Darcy Velocity", "DarcyVelocityE", "DarcyVelocityC", kVelocityUnits, DarcyVelocityL,
          DarcyVelocityE, DarcyVelocityC);
    field("Rate of Removal", "RemovalRateE", "RemovalRateC", kVelocityUnits, RemovalRateL, RemovalRateE,
          RemovalRateC);
    field("Rate of Inflow", "InflowRateE", "InflowRateC", kVelocityUnits, InflowRateL, InflowRateE,
          InflowRateC);
    // A run takes the three as factors of the period's Darcy velocity.
    DarcyVelocityE->setToolTip("A factor of the period's Darcy velocity: the interval's velocity is this "
                               "value times the Darcy velocity of the period.");
    RemovalRateE->setToolTip("A factor of the period's Darcy velocity: the rate of removal is this value "
                             "times the Darcy velocity of the period.");
    InflowRateE->setToolTip("A factor of the period's Darcy velocity: the rate of inflow is this value "
                            "times the Darcy velocity of the period.");
    // The note spans all four columns on its own row (row 6), under the three rates that it
    // explains.
    SinkFactorL = new QLabel(kSinkFactorNote, &sheet);
    SinkFactorL->setObjectName("SinkFactorL");
    SinkFactorL->setWordWrap(true);
    grid->addWidget(SinkFactorL, row++, 0, 1, 4);
    // Phase Parameter and Porosity have no unit, so they go through number and leave column 2
    // empty on their rows.
    number("Phase Parameter", "PhaseE", PhaseL, PhaseE);
    field("Diffusion Coef", "DiffusionCoefE", "DiffusionCoefC", kTimeVaryingDiffusionUnits, DiffusionCoefL,
          DiffusionCoefE, DiffusionCoefC);
    number("Porosity", "PorosityE", PorosityL, PorosityE);
    field("Density", "DensityE", "DensityC", kTimeVaryingDensityUnits, DensityL, DensityE, DensityC);
    field("Distribution coef", "DistributionCoefE", "DistributionCoefC", kTimeVaryingDistCoefUnits,
          DistributionCoefL, DistributionCoefE, DistributionCoefC);
    field("Half Life", "LayerHalfLifeE", "LayerHalfLifeC", kTimeUnitsNoSeconds, LayerHalfLifeL,
          LayerHalfLifeE, LayerHalfLifeC);
    // Row 13 is one past Half Life and takes the spare height. Column 3 takes the spare width, as
    // on the other sheets.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(3, 1);
}

// Both navigators are children of the dialog itself, not of any sheet, so they stay in view
// whichever tab is open. The grid is returned unplaced, and the caller must add it to a layout.
QGridLayout* TTimeVaryingPropertiesForm::BuildNavigators() {
    auto* navigators = new QGridLayout;
    PeriodNavigator =
        NewNavigator(*this, "TimePeriodE", {"FirstBtn", "PreviousBtn", "NextBtn", "LastBtn"}, "time period");
    TimePeriodE = PeriodNavigator->NumberText;
    IncrementNavigator = NewNavigator(
        *this, "IncrementE",
        {"FirstIncrementBtn", "PrevIncrementBtn", "NextIncrementBtn", "LastIncrementBtn"}, "increment");
    IncrementE = IncrementNavigator->NumberText;
    NamedRow(*navigators, 0, "Time Period", "TimePeriodL", PeriodNavigator);
    // IncrementL is kept so that the whole increment row can be hidden when increments within
    // periods are off.
    IncrementL = NamedRow(*navigators, 1, "Increment:", "IncrementL", IncrementNavigator);
    // Column 2 takes the spare width, so each navigator keeps its own width beside its label.
    navigators->setColumnStretch(2, 1);
    return navigators;
}

}  // namespace quellix

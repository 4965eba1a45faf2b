// "Time Varying Properties": its life and handlers, the show and read of the shown entries, and OK.
#include "modelwindow/dialogs/forms/TimeVaryingPropertiesForm.h"

#include "controls/forms/CountEdit.h"
#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/ListNavigator.h"
#include "controls/forms/RadioGroup.h"
#include "controls/forms/UnitCombo.h"
#include "modelwindow/dialogs/TimeVaryingPropertiesRules.h"
#include "platform/forms/TabPages.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>

namespace quellix {

// Holds the open dialog; a QPointer turns null by itself once the dialog is destroyed, so callers
// test it before each use.
QPointer<TTimeVaryingPropertiesForm> TimeVaryingPropertiesForm;

namespace {

// The help topic handed to TInputDialog together with the help file.
const int kHelpTopic = 249;

// Every pointer in the list is dereferenced, so each widget named must already be built.
void SetShown(std::initializer_list<QWidget*> widgets, bool shown) {
    for (QWidget* widget : widgets) widget->setVisible(shown);
}

// A period's unit text as stored: an empty combo stands for "none".
std::string PeriodUnit(const TUnitCombo& combo) {
    // The text is stored as it stands except when empty: "" becomes "none", while "m" stays "m".
    std::string unit = combo.Text();
    return unit.empty() ? "none" : unit;
}

}  // namespace

// Each sheet, the navigators and the buttons are built first, and ConnectHandlers runs last, so
// every widget it connects to exists by then.
TTimeVaryingPropertiesForm::TTimeVaryingPropertiesForm(QWidget* owner, std::filesystem::path helpFile,
                                                       const SPref& prefs)
    : TInputDialog(owner, "TimeVaryingPropertiesForm", "Time Varying Properties", std::move(helpFile),
                   kHelpTopic),
      Prefs(prefs) {
    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    MakeTabsReachable(*PageControl);
    // The sheets are added to the tab control in this order, which is the order their tabs appear
    // in.
    BuildTimeVaryingDataSheet();
    BuildSourcePropertiesSheet();
    BuildIntervalDataSheet();
    BuildLayerDataSheet();

    // The period and increment navigators stay in view on every sheet.
    QGridLayout* navigators = BuildNavigators();

    // Only OK is given a handler here; it reads the shown entries back before the dialog accepts.
    const Buttons buttons =
        NewButtons({"OKBtn", "OK", "CancelBtn", "Cancel", "HelpBtn", "Help"}, [this] { OKBtnClick(); });
    OKBtn = buttons.Ok;
    CancelBtn = buttons.Cancel;
    HelpBtn = buttons.Help;

    // Tabs on top, the period and increment navigators under them, and the button row last.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(navigators);
    layout->addLayout(ButtonRow(buttons));

    ConnectHandlers();
}

// Wires each control to its handler; it must run once, after every widget exists, or the
// connections would be made twice.
void TTimeVaryingPropertiesForm::ConnectHandlers() {
    // Both count edits pass the new count to their handler, which applies it to the period list or
    // to the shown sink.
    connect(nTimePeriodE, &TCountEdit::CountChanged, this, &TTimeVaryingPropertiesForm::nTimePeriodEChange);
    connect(NumIntervalsE, &TCountEdit::CountChanged, this, &TTimeVaryingPropertiesForm::NumIntervalsEChange);

    // Item 0 of the increment group shows the per-increment fields and the increment navigator;
    // see IncrementGBClick.
    connect(IncrementGB->Items(), &QButtonGroup::idClicked, this,
            &TTimeVaryingPropertiesForm::IncrementGBClick);
    // All three option groups only re-run UpdateVisibleOptions, which decides which sheets and
    // fields are offered.
    for (TRadioGroup* option : {VariableLayerGB, VariableDecayGB, PassiveSinkGroup})
        connect(option->Items(), &QButtonGroup::idClicked, this, [this] { UpdateVisibleOptions(); });
    connect(SourceDecayGroup->Items(), &QButtonGroup::idClicked, this,
            &TTimeVaryingPropertiesForm::SourceDecayClick);
    connect(BaseDecayGroup->Items(), &QButtonGroup::idClicked, this,
            &TTimeVaryingPropertiesForm::BaseDecayClick);
    // Item 0 is "Yes": the phase row shows only then, and the same holds for the inflow rate row
    // below.
    connect(PhaseChangeGroup->Items(), &QButtonGroup::idClicked, this, [this](int item) {
        SetShown({PhaseL, PhaseE}, item == 0);
    });
    connect(InflowGroup->Items(), &QButtonGroup::idClicked, this, [this](int item) {
        SetShown({InflowRateL, InflowRateE, InflowRateC}, item == 0);
    });

    // The period and increment buttons do more than a plain move (they reset the shown increment and
    // interval), so they run their own handlers in place of the navigators' own.
    const std::array<ListMove, 4> moves = {ListMove::First, ListMove::Previous, ListMove::Next,
                                           ListMove::Last};
    const std::array<QPushButton*, 4> periodButtons = {PeriodNavigator->FirstBtn,
                                                       PeriodNavigator->PreviousBtn, PeriodNavigator->NextBtn,
                                                       PeriodNavigator->LastBtn};
    const std::array<QPushButton*, 4> incrementButtons = {
        IncrementNavigator->FirstBtn, IncrementNavigator->PreviousBtn, IncrementNavigator->NextBtn,
        IncrementNavigator->LastBtn};
    // The arrays are matched by index, so moves, periodButtons and incrementButtons must list
    // First, Previous, Next and Last in the same order.
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const ListMove move = moves[i];
        // Removes only the connections from this button to the navigator; without this, the
        // navigator would also move its index without the period being read back first.
        disconnect(periodButtons[i], &QPushButton::clicked, PeriodNavigator, nullptr);
        connect(periodButtons[i], &QPushButton::clicked, this, [this, move] { PeriodMove(move); });
        disconnect(incrementButtons[i], &QPushButton::clicked, IncrementNavigator, nullptr);
        connect(incrementButtons[i], &QPushButton::clicked, this, [this, move] { IncrementMove(move); });
    }

    // The depth navigator moves over NumIntervals entries, the count last applied to a sink, not
    // the one being typed.
    DepthNavigator->Count = [this] { return NumIntervals; };
    // ReadShown saves the shown interval before each move, and ShowEntry then shows the interval
    // at the new index.
    DepthNavigator->ReadShown = [this] { ReadDepthIntervalControls(); };
    DepthNavigator->ShowEntry = [this](int index) {
        CurrentInterval = index;
        ShowDepthInterval();
    };
    // Connected after the navigator's own handler, so it runs once the move (if any) is done.
    connect(DepthNavigator->NextBtn, &QPushButton::clicked, this,
            &TTimeVaryingPropertiesForm::DepthNextBtnClick);
}

// --- Activation -------------------------------------------------------------------------------------

void TTimeVaryingPropertiesForm::FormActivate() {
    // Regular 0 selects YesR and any other value NoR, the inverse of what OKBtnClick stores.
    Select(VariableData.Regular != 0 ? NoR : YesR);
    Select(VariableData.Layers ? LayerYesR : LayerNoR);
    Select(VariableData.Decay ? DecayYesR : DecayNoR);

    // Without a passive sink, phase change and inflow are forced to No whatever their stored flags
    // say.
    if (PassiveSink) {
        Select(YesPassiveSink);
        Select(PhaseChange ? PhaseChangeYes : PhaseChangeNo);
        Select(InFlow ? InflowYes : InflowNo);
    } else {
        Select(NoPassiveSink);
        Select(InflowNo);
        Select(PhaseChangeNo);
    }
    SetShown({PhaseChangeGroup, InflowGroup}, PassiveSink);

    // CurrentIncrement counts from 1 while all three navigator indices count from 0, so increment
    // 1 is navigator index 0.
    CurrentPeriod = 0;
    CurrentSink = 0;
    CurrentInterval = 0;
    CurrentIncrement = 1;
    PeriodNavigator->SetIndex(0);
    IncrementNavigator->SetIndex(0);
    DepthNavigator->SetIndex(0);
    // NumPeriods comes from NGroups, not from the size of Groups, and a negative NGroups is raised
    // to 0; for example, -2 gives 0.
    if (!VariableData.Groups.empty()) {
        NumPeriods = std::max(VariableData.NGroups, 0);
        ShowPeriod();
    } else {
        NumPeriods = 0;
        // With no periods there is no sink to show, so the depth navigator has no entries.
        NumIntervals = 0;
    }

    nTimePeriodE->SetCount(NumPeriods);
    StartTimeField.Show(VariableData.StartTime, VariableData.uStartTime);
    SetTabShown(TimeVaryingDataSheet, true);

    // With no periods, the start time and option groups are hidden, NoR is selected and the source
    // sheet is dropped; nTimePeriodEChange shows them again when a count is typed.
    if (NumPeriods == 0) {
        SetShown({StartTimeE, StartTimeL, StartTimeC, IncrementGB, VariableLayerGB, VariableDecayGB,
                  PassiveSinkGroup},
                 false);
        Select(NoR);
        SetTabShown(SourcePropertiesSheet, false);
    }

    // Run after every radio selection above, so the sheets offered match the selections just made.
    UpdateVisibleOptions();
    PageControl->setCurrentWidget(TimeVaryingDataSheet);
}

// --- Helpers ----------------------------------------------------------------------------------------

bool TTimeVaryingPropertiesForm::TabShown(QWidget* sheet) const {
    // True only when the sheet's tab is visible in PageControl.
    return PageControl->isTabVisible(PageControl->indexOf(sheet));
}

void TTimeVaryingPropertiesForm::SetTabShown(QWidget* sheet, bool shown) {
    PageControl->setTabVisible(PageControl->indexOf(sheet), shown);
}

// Any of the three options set to Yes puts the sinks in use and offers the interval and layer
// sheets.
bool TTimeVaryingPropertiesForm::AnyOptionOn() const {
    return LayerYesR->isChecked() || DecayYesR->isChecked() || YesPassiveSink->isChecked();
}

// Null when CurrentSink lies outside SinkList; for example, with 3 sinks, index 3 gives null,
// which IncrementMove can produce.
SSink* TTimeVaryingPropertiesForm::ShownSink() {
    if (CurrentSink < 0 || CurrentSink >= static_cast<int>(SinkList.size())) return nullptr;
    return &SinkList[static_cast<std::size_t>(CurrentSink)];
}

void TTimeVaryingPropertiesForm::Select(QRadioButton* button) {
    // A click on a hidden button works as on a shown one; the group's handler runs.
    button->click();
}

// --- Periods ----------------------------------------------------------------------------------------

void TTimeVaryingPropertiesForm::ShowPeriod() {
    // An index outside Groups leaves every control showing what it held before.
    if (CurrentPeriod < 0 || CurrentPeriod >= static_cast<int>(VariableData.Groups.size())) return;
    const SVariableGroup& period = VariableData.Groups[static_cast<std::size_t>(CurrentPeriod)];
    EndTimeE->WriteValue(period.EndTime);
    EndTimeC->SetText(period.uEndTime);
    // Written from the stored count, so ApplyIncrementCount later sees a change only when the user
    // has typed a different number.
    nIncrementE->WriteValue(period.Increments);
    SourceConcE->WriteValue(period.Conc);
    SourceConcC->SetText(period.uConc);
    SourceConcIncE->WriteValue(period.ConcIncr);
    DarcyVelE->WriteValue(period.Velocity);
    DarcyVelC->SetText(period.uVelocity);
    DarcyVelIncE->WriteValue(period.VelocityIncr);
    DispersivityE->WriteValue(period.Dispersion);
    DispersivityC->SetText(period.uDispersion);
    BaseVelE->WriteValue(period.BaseVelocity);
    BaseVelC->SetText(period.uBaseVelocity);
    BaseVelIncE->WriteValue(period.BaseIncr);
    RateConcE->WriteValue(period.RateConc);
    RateConcC->SetText(period.uRateConc);
    VolColE->WriteValue(period.Volume);
    VolColC->SetText(period.uVolume);
    VolColIncE->WriteValue(period.LeachateIncr);
    RHeightLeachE->WriteValue(period.Height);
    RHeightLeachC->SetText(period.uHeight);
    WasteThickE->WriteValue(period.Thickness);
    WasteThickC->SetText(period.uThickness);
    WasteDensityE->WriteValue(period.Density);
    WasteDensityC->SetText(period.uDensity);
    ProMassE->WriteValue(period.Proportion);
    WaterContE->WriteValue(period.WaterContent);
    ConvRHalfLifeE->WriteValue(period.GRate);
    ConvRHalfLifeC->SetText(period.uGRate);
    // The shown period's sink is shown only while the sink sheets may be offered.
    if (AnyOptionOn()) {
        // The period's first increment: its sink becomes the shown one.
        CurrentSink = PeriodBaseIndex(VariableData, CurrentPeriod);
        CurrentIncrement = 1;
        IncrementNavigator->SetIndex(0);
        ShowIncrement();
    }
}

// The inverse of ShowPeriod, except for the number of increments, which ApplyIncrementCount
// applies.
void TTimeVaryingPropertiesForm::ReadPeriodControls() {
    if (CurrentPeriod < 0 || CurrentPeriod >= static_cast<int>(VariableData.Groups.size())) return;
    SVariableGroup& period = VariableData.Groups[static_cast<std::size_t>(CurrentPeriod)];
    period.EndTime = EndTimeE->Value();
    period.uEndTime = PeriodUnit(*EndTimeC);
    period.Conc = SourceConcE->Value();
    period.uConc = PeriodUnit(*SourceConcC);
    period.ConcIncr = SourceConcIncE->Value();
    period.Velocity = DarcyVelE->Value();
    period.uVelocity = PeriodUnit(*DarcyVelC);
    period.VelocityIncr = DarcyVelIncE->Value();
    period.Dispersion = DispersivityE->Value();
    period.uDispersion = PeriodUnit(*DispersivityC);
    period.BaseVelocity = BaseVelE->Value();
    period.uBaseVelocity = PeriodUnit(*BaseVelC);
    period.BaseIncr = BaseVelIncE->Value();
    period.RateConc = RateConcE->Value();
    period.uRateConc = PeriodUnit(*RateConcC);
    period.Volume = VolColE->Value();
    period.uVolume = PeriodUnit(*VolColC);
    period.LeachateIncr = VolColIncE->Value();
    period.Height = RHeightLeachE->Value();
    period.uHeight = PeriodUnit(*RHeightLeachC);
    period.Thickness = WasteThickE->Value();
    period.uThickness = PeriodUnit(*WasteThickC);
    period.Density = WasteDensityE->Value();
    period.uDensity = PeriodUnit(*WasteDensityC);
    period.Proportion = ProMassE->Value();
    period.WaterContent = WaterContE->Value();
    period.GRate = ConvRHalfLifeE->Value();
    period.uGRate = PeriodUnit(*ConvRHalfLifeC);
    // The shown sink is read back where it lies before the period's sinks follow a new count.
    if (AnyOptionOn()) ReadIncrementControls();
    // Must follow the read above: resizing first could move the sinks, and the shown values would
    // then land on another entry.
    ApplyIncrementCount();
}

// A change from 3 to 5 increments resizes this period's sinks from 3 to 5 at the period's base
// index; an unchanged count does nothing.
void TTimeVaryingPropertiesForm::ApplyIncrementCount() {
    if (CurrentPeriod < 0 || CurrentPeriod >= static_cast<int>(VariableData.Groups.size())) return;
    SVariableGroup& period = VariableData.Groups[static_cast<std::size_t>(CurrentPeriod)];
    const int count = nIncrementE->Value();
    if (count == period.Increments) return;
    ResizePeriodSinks(SinkList, PeriodBaseIndex(VariableData, CurrentPeriod), period.Increments, count,
                      Prefs);
    // Set only after the resize, because ResizePeriodSinks needs the old count.
    period.Increments = count;
}

void TTimeVaryingPropertiesForm::nTimePeriodEChange(int count) {
    // A count of 0 is ignored: the periods, NumPeriods and the shown controls stay as they were.
    if (count == 0) return;
    // Captured before NumPeriods changes; controls are read back only if a period was on view,
    // since otherwise they hold no period's values.
    const bool periodShown = NumPeriods > 0;
    if (periodShown) ReadPeriodControls();
    NumPeriods = count;
    // Brings the period list, and the sinks that go with it, to the new count.
    AddPeriods(VariableData, SinkList, NumPeriods, Prefs);

    SetShown(
        {StartTimeE, StartTimeL, StartTimeC, IncrementGB, VariableLayerGB, VariableDecayGB, PassiveSinkGroup},
        true);
    SetTabShown(SourcePropertiesSheet, true);
    // The first periods of a model that had none: their source sheet shows what OK will store.
    if (!periodShown) ShowPeriod();

    // The view returns to the first increment and first interval of CurrentPeriod, which a count
    // change does not move.
    CurrentIncrement = 1;
    IncrementNavigator->SetIndex(0);
    CurrentSink = PeriodBaseIndex(VariableData, CurrentPeriod);
    CurrentInterval = 0;
    DepthNavigator->SetIndex(0);
    ShowIncrement();
    UpdateVisibleOptions();
}

void TTimeVaryingPropertiesForm::PeriodMove(ListMove move) {
    // An empty target means no move; nothing is then read or changed.
    const std::optional<int> target = ListMoveTarget(move, CurrentPeriod, NumPeriods);
    if (!target) return;
    // Read before the index changes, so typed values go to the period they were typed for.
    ReadPeriodControls();
    CurrentPeriod = *target;
    // Only Next starts the depth view at the first interval; the other moves keep CurrentInterval.
    if (move == ListMove::Next) {
        CurrentInterval = 0;
        DepthNavigator->SetIndex(0);
    }
    ShowPeriod();
    PeriodNavigator->SetIndex(CurrentPeriod);

    if (YesR->isChecked()) {
        ReadIncrementControls();
        ShowFirstIncrement();
    }
    // Interval Data of a sink without intervals is not offered.
    const SSink* sink = ShownSink();
    if (PageControl->currentWidget() == LayerDataSheet && sink != nullptr && sink->NGroups == 0) {
        PageControl->setCurrentWidget(IntervalDataSheet);
        SetTabShown(LayerDataSheet, false);
    }
}

// --- Increments -------------------------------------------------------------------------------------

void TTimeVaryingPropertiesForm::ShowIncrement() {
    // Nothing is shown while the interval sheet is hidden, or when SinkList cannot be made to
    // reach CurrentSink.
    if (!TabShown(IntervalDataSheet)) return;
    if (!AddSinkCopiesTo(SinkList, CurrentSink, Prefs)) return;
    // The sink's own interval count replaces the typed one in NumIntervalsE.
    const int intervals = SinkList[static_cast<std::size_t>(CurrentSink)].NGroups;
    // The count written from the sink applies as a typed one would when it changes the shown text.
    const bool changed = NumIntervalsE->Value() != intervals;
    NumIntervalsE->SetCount(intervals);
    if (changed) ApplyIntervalCount(NumIntervalsE->Count());

    // Decay controls are filled only while the decay option is on; otherwise they keep their
    // earlier contents.
    if (DecayYesR->isChecked()) ShowSinkDecay();
    ShowDepthInterval();
}

void TTimeVaryingPropertiesForm::ShowSinkDecay() {
    const SSink* sink = ShownSink();
    if (sink == nullptr) return;
    // TopDecay 1 selects Yes and any other value No; the half-life is written only for Yes, so on
    // No the old text stays.
    Select(sink->TopDecay == 1 ? SYesR : SNoR);
    if (sink->TopDecay == 1) {
        SHalfLifeE->WriteValue(sink->TopHalfLife);
        SHalfLifeC->SetText(sink->uTopHalfLife);
    }
    Select(sink->BottomDecay == 1 ? BYesR : BNoR);
    if (sink->BottomDecay == 1) {
        BHalfLifeE->WriteValue(sink->BottomHalfLife);
        BHalfLifeC->SetText(sink->uBottomHalfLife);
    }
}

// The mirror of ShowIncrement and ShowSinkDecay, skipped under the same conditions so a hidden
// sheet never overwrites the sink.
void TTimeVaryingPropertiesForm::ReadIncrementControls() {
    if (!TabShown(IntervalDataSheet)) return;
    SSink* sink = ShownSink();
    if (sink == nullptr) return;
    sink->NGroups = NumIntervalsE->Count();
    // With the decay option off, the sink's decay flags and half-lives are left untouched; a
    // half-life is also kept when its decay is set to No.
    if (DecayYesR->isChecked()) {
        sink->TopDecay = SYesR->isChecked() ? 1 : 0;
        if (SYesR->isChecked()) {
            sink->TopHalfLife = SHalfLifeE->Value();
            sink->uTopHalfLife = SHalfLifeC->Text();
        }
        sink->BottomDecay = BYesR->isChecked() ? 1 : 0;
        if (BYesR->isChecked()) {
            sink->BottomHalfLife = BHalfLifeE->Value();
            sink->uBottomHalfLife = BHalfLifeC->Text();
        }
    }
    // The shown interval is read last, into the sink just updated.
    ReadDepthIntervalControls();
}

// Resets the view to the first increment and first interval of the shown period; both period moves
// and sheets coming back into view rely on it.
void TTimeVaryingPropertiesForm::ShowFirstIncrement() {
    CurrentIncrement = 1;
    IncrementNavigator->SetIndex(0);
    CurrentSink = PeriodBaseIndex(VariableData, CurrentPeriod);
    CurrentInterval = 0;
    DepthNavigator->SetIndex(0);
    ShowIncrement();
}

// Moves over the increments 1 to the period's number of increments as typed in nIncrementE.
void TTimeVaryingPropertiesForm::IncrementMove(ListMove move) {
    // CurrentIncrement is converted to a 0-based index; for example, on increment 2 with 4 typed,
    // Last gives target 3.
    const std::optional<int> target = ListMoveTarget(move, CurrentIncrement - 1, nIncrementE->Value());
    if (!target) return;
    ReadIncrementControls();
    // The increments beyond the stored number get sinks of this period before one of them is shown.
    ApplyIncrementCount();
    // Target 3 makes increment 4 the shown one and sets navigator index 3.
    CurrentIncrement = *target + 1;
    IncrementNavigator->SetIndex(*target);
    // A number of increments typed beyond the sinks the dialog keeps names no sink.
    CurrentSink = static_cast<int>(std::min<long long>(
        static_cast<long long>(PeriodBaseIndex(VariableData, CurrentPeriod)) + *target, kMaxSinkCount));
    // Each increment move starts at the sink's first interval.
    CurrentInterval = 0;
    DepthNavigator->SetIndex(0);
    ShowIncrement();
}

void TTimeVaryingPropertiesForm::NumIntervalsEChange(int count) {
    // Typed: the shown interval is kept before the count moves the view to interval 1.
    ReadDepthIntervalControls();
    ApplyIntervalCount(count);
}

// Called both for a typed count and from ShowIncrement; a count of 0, or a sink index SinkList
// cannot reach, leaves the sink unchanged.
void TTimeVaryingPropertiesForm::ApplyIntervalCount(int count) {
    if (count == 0) return;
    if (!AddEmptySinksTo(SinkList, CurrentSink)) return;
    SSink& sink = SinkList[static_cast<std::size_t>(CurrentSink)];
    // This is the value DepthNavigator->Count returns, so the navigator follows the sink whose
    // count was applied last.
    NumIntervals = count;
    AddIntervals(sink, NumIntervals, Prefs);
    CurrentInterval = 0;
    DepthNavigator->SetIndex(0);
    sink.NGroups = count;
    // The layer sheet is offered again once the sink has intervals to edit.
    if (NumIntervals > 0) SetTabShown(LayerDataSheet, true);
    ShowDepthInterval();
}

// --- Depth intervals --------------------------------------------------------------------------------

void TTimeVaryingPropertiesForm::ShowDepthInterval() {
    const SSink* sink = ShownSink();
    // An absent sink or an interval index outside its Groups leaves the controls as they were.
    if (sink == nullptr || CurrentInterval < 0 || CurrentInterval >= static_cast<int>(sink->Groups.size()))
        return;
    const SSinkGroup& interval = sink->Groups[static_cast<std::size_t>(CurrentInterval)];
    LayerTopDepthE->WriteValue(interval.MinDepth);
    LayerTopDepthC->SetText(interval.uMinDepth);
    LayerBottomDepthE->WriteValue(interval.MaxDepth);
    LayerBottomDepthC->SetText(interval.uMaxDepth);
    DarcyVelocityE->WriteValue(interval.Velocity);
    DarcyVelocityC->SetText(interval.uVelocity);
    RemovalRateE->WriteValue(interval.OutRate);
    RemovalRateC->SetText(interval.uOutRate);
    InflowRateE->WriteValue(interval.InRate);
    InflowRateC->SetText(interval.uInRate);
    PhaseE->WriteValue(interval.Phase);
    DiffusionCoefE->WriteValue(interval.Diffusion);
    DiffusionCoefC->SetText(interval.uDiffusion);
    PorosityE->WriteValue(interval.Porosity);
    DensityE->WriteValue(interval.Density);
    DensityC->SetText(interval.uDensity);
    DistributionCoefE->WriteValue(interval.Distribution);
    DistributionCoefC->SetText(interval.uDistribution);
    LayerHalfLifeE->WriteValue(interval.HalfLife);
    LayerHalfLifeC->SetText(interval.uHalfLife);
}

// The mirror of ShowDepthInterval; unit texts are stored as typed, with no "none" in place of an
// empty text, unlike PeriodUnit.
void TTimeVaryingPropertiesForm::ReadDepthIntervalControls() {
    SSink* sink = ShownSink();
    if (sink == nullptr || CurrentInterval < 0 || CurrentInterval >= static_cast<int>(sink->Groups.size()))
        return;
    SSinkGroup& interval = sink->Groups[static_cast<std::size_t>(CurrentInterval)];
    interval.MinDepth = LayerTopDepthE->Value();
    interval.uMinDepth = LayerTopDepthC->Text();
    interval.MaxDepth = LayerBottomDepthE->Value();
    interval.uMaxDepth = LayerBottomDepthC->Text();
    interval.Velocity = DarcyVelocityE->Value();
    interval.uVelocity = DarcyVelocityC->Text();
    interval.OutRate = RemovalRateE->Value();
    interval.uOutRate = RemovalRateC->Text();
    interval.InRate = InflowRateE->Value();
    interval.uInRate = InflowRateC->Text();
    interval.Phase = PhaseE->Value();
    interval.Diffusion = DiffusionCoefE->Value();
    interval.uDiffusion = DiffusionCoefC->Text();
    interval.Porosity = PorosityE->Value();
    interval.Density = DensityE->Value();
    interval.uDensity = DensityC->Text();
    interval.Distribution = DistributionCoefE->Value();
    interval.uDistribution = DistributionCoefC->Text();
    interval.HalfLife = LayerHalfLifeE->Value();
    interval.uHalfLife = LayerHalfLifeC->Text();
}

// After Next, moved or not: a new interval without a top depth starts where the one above it ends.
void TTimeVaryingPropertiesForm::DepthNextBtnClick() {
    const SSink* sink = ShownSink();
    // A top depth other than 0 is kept as typed, and the first interval has nothing above it.
    if (sink == nullptr || LayerTopDepthE->Value() != 0.0 || CurrentInterval < 1 ||
        CurrentInterval - 1 >= static_cast<int>(sink->Groups.size()))
        return;
    // For example, interval 2 shown with top 0 while interval 1 ends at 10 gives a top of 10; only
    // the number is copied, not the unit.
    LayerTopDepthE->WriteValue(sink->Groups[static_cast<std::size_t>(CurrentInterval - 1)].MaxDepth);
}

// --- Visibility -------------------------------------------------------------------------------------

void TTimeVaryingPropertiesForm::IncrementGBClick(int item) {
    // Item 0 shows the increment fields and navigator; either choice offers the source sheet
    // again.
    SetShown(
        {IncrementsL, SourceConcIncE, DarcyVelIncE, BaseVelIncE, VolColIncE, IncrementL, IncrementNavigator},
        item == 0);
    SetTabShown(SourcePropertiesSheet, true);
}

void TTimeVaryingPropertiesForm::SetSourceHalfLifeShown(bool shown) {
    // Shows or hides the source half-life row.
    const SSink* sink = ShownSink();
    // Filled from the sink when it comes into view; a value typed while it is in view stays.
    if (shown && SHalfLifeE->isHidden() && sink != nullptr) {
        SHalfLifeE->WriteValue(sink->TopHalfLife);
        SHalfLifeC->SetText(sink->uTopHalfLife);
    }
    SetShown({SHalfLifeL, SHalfLifeE, SHalfLifeC}, shown);
}

void TTimeVaryingPropertiesForm::SetBaseHalfLifeShown(bool shown) {
    const SSink* sink = ShownSink();
    if (shown && BHalfLifeE->isHidden() && sink != nullptr) {
        BHalfLifeE->WriteValue(sink->BottomHalfLife);
        BHalfLifeC->SetText(sink->uBottomHalfLife);
    }
    SetShown({BHalfLifeL, BHalfLifeE, BHalfLifeC}, shown);
}

void TTimeVaryingPropertiesForm::SourceDecayClick(int item) {
    // Item 0 is "Yes"; the base group below follows the same rule.
    SetSourceHalfLifeShown(item == 0);
}

void TTimeVaryingPropertiesForm::BaseDecayClick(int item) {
    SetBaseHalfLifeShown(item == 0);
}

void TTimeVaryingPropertiesForm::UpdateVisibleOptions() {
    // Captured before any tab changes; the read-back and the closing reset depend on what was
    // offered before this call.
    const bool wasOffered = TabShown(IntervalDataSheet);
    if (!AnyOptionOn()) {
        // The sink shown so far is kept before its sheets go.
        if (wasOffered && Activated()) ReadIncrementControls();
        // Both sink sheets go together, as do the phase and inflow groups.
        SetTabShown(IntervalDataSheet, false);
        SetTabShown(LayerDataSheet, false);
        SetShown({PhaseChangeGroup, InflowGroup}, false);
        return;
    }
    SetTabShown(IntervalDataSheet, true);
    SetTabShown(LayerDataSheet, true);
    SetShown({LayerTopDepthL, LayerTopDepthE, LayerTopDepthC, LayerBottomDepthL, LayerBottomDepthE,
              LayerBottomDepthC},
             true);
    const bool layers = LayerYesR->isChecked();
    SetShown({DiffusionCoefL, DiffusionCoefE, DiffusionCoefC, PorosityL, PorosityE, DensityL, DensityE,
              DensityC, DistributionCoefL, DistributionCoefE, DistributionCoefC},
             layers);
    const bool decay = DecayYesR->isChecked();
    // Captured before SetShown, so decay groups that come newly into view can be told apart from
    // ones already shown.
    const bool decayWasShown = !SourceDecayGroup->isHidden();
    SetShown({LayerHalfLifeL, LayerHalfLifeE, LayerHalfLifeC, SourceDecayGroup, BaseDecayGroup}, decay);
    // Decay groups that come into view show the shown sink's decay, not a selection left from before.
    if (decay && !decayWasShown && wasOffered && Activated()) ShowSinkDecay();
    // Each half-life row needs both the decay option and its own group's Yes.
    SetSourceHalfLifeShown(decay && SYesR->isChecked());
    SetBaseHalfLifeShown(decay && BYesR->isChecked());
    const bool sink = YesPassiveSink->isChecked();
    SetShown({PhaseChangeGroup, InflowGroup, DarcyVelocityL, DarcyVelocityE, DarcyVelocityC, RemovalRateL,
              RemovalRateE, RemovalRateC, SinkFactorL},
             sink);
    // The inflow rate needs both the passive sink and inflow set to Yes; the phase row likewise
    // needs phase change set to Yes.
    SetShown({InflowRateL, InflowRateE, InflowRateC}, sink && InflowYes->isChecked());
    SetShown({PhaseL, PhaseE}, sink && PhaseChangeYes->isChecked());

    // Sheets that come back into view show the first increment of the shown period: what they showed
    // before may be another period's sink.
    if (!wasOffered && Activated()) ShowFirstIncrement();
}

// --- OK ---------------------------------------------------------------------------------------------

void TTimeVaryingPropertiesForm::OKBtnClick() {
    // Reads the shown period, its sink and interval, and applies a typed increment count before
    // the period settings are stored.
    ReadPeriodControls();
    // The period count is stored as typed, even when the count edit was left at 0.
    VariableData.NGroups = nTimePeriodE->Count();
    StartTimeField.Read(VariableData.StartTime, VariableData.uStartTime);
    // YesR stores 0 and NoR stores 1, which FormActivate reads back the same way.
    VariableData.Regular = YesR->isChecked() ? 0 : 1;
    VariableData.Layers = LayerYesR->isChecked();
    VariableData.Decay = DecayYesR->isChecked();
    PassiveSink = YesPassiveSink->isChecked();
    // Phase change and inflow are stored as on only while a passive sink is selected.
    PhaseChange = PassiveSink && PhaseChangeYes->isChecked();
    InFlow = PassiveSink && InflowYes->isChecked();
    accept();
}

}  // namespace quellix

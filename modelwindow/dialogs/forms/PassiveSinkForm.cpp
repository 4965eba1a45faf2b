/*
 * Builds and drives the Passive Sink dialog, which edits SinkList: one sink per time period, each
 * with depth intervals (Groups) holding depths, Darcy velocity, removal and inflow rates and a
 * phase parameter. TimeNavigator chooses the period (CurrentSink) and IntervalNavigator the
 * interval (CurrentInterval); both store the shown interval through ReadIntervalControls and then
 * show the entry moved to. Typing a number of intervals resizes the shown period's groups through
 * SetSinkIntervalCount, with CutIntervals kept per period, and a count of zero hides the interval
 * tab and both switches. The phase and inflow switches decide whether those values are read back,
 * and the landfill size is handled only while its sheet is visible.
 */
#include "modelwindow/dialogs/forms/PassiveSinkForm.h"

#include "controls/forms/CountEdit.h"
#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/ListNavigator.h"
#include "controls/forms/RadioGroup.h"
#include "controls/forms/UnitCombo.h"
#include "model/units/UnitNames.h"
#include "model/units/UnitNotes.h"
#include "modelwindow/dialogs/PassiveSinkRules.h"
#include "platform/forms/TabPages.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace quellix {

// QPointer turns null by itself once the dialog object is destroyed.
QPointer<TPassiveSinkForm> PassiveSinkForm;

namespace {

// The help topic handed to TInputDialog together with the help file.
constexpr int kHelpTopic = 254;

// The number of intervals has no limit of its own in the model. An interval narrower than a sublayer
// cannot take effect, and a column holds at most 999 sublayers, so the layer limit bounds it too.
constexpr int kMaxSinkIntervalCount = kMaxLayerCount;

// Item 0 is No and item 1 Yes, so an item index above 0 means the switch is on.
TRadioGroup* NewSwitchGroup(QWidget& parent, const QString& name, const QString& caption) {
    auto* group = new TRadioGroup(caption, {"No", "Yes"}, 2, &parent);
    group->setObjectName(name);
    return group;
}

}  // namespace

TPassiveSinkForm::TPassiveSinkForm(QWidget* owner, std::filesystem::path helpFile, const SPref& prefs)
    : TInputDialog(owner, "PassiveSinkForm", "Passive Sink", std::move(helpFile), kHelpTopic), Prefs(prefs) {
    VariableGroup = new QGroupBox("Variable Properties", this);
    VariableGroup->setObjectName("VariableGroup");
    TimeNavigator = new TListNavigator({"SinkE",
                                        {"TimeFirst", "TimePrev", "TimeNext", "TimeLast"},
                                        {"Go to the first time period", "Go to the previous time period",
                                         "Go to the next time period", "Go to the last time period"}},
                                       VariableGroup);
    // The navigator's widgets, kept under the names the rest of the dialog uses.
    SinkE = TimeNavigator->NumberText;
    TimeFirst = TimeNavigator->FirstBtn;
    TimePrev = TimeNavigator->PreviousBtn;
    TimeNext = TimeNavigator->NextBtn;
    TimeLast = TimeNavigator->LastBtn;
    // Periods are counted by NumPeriods, not by SinkList, so a period can be shown that has no
    // sink yet.
    TimeNavigator->Count = [this] { return NumPeriods; };
    // The read-back hook stores the shown interval in the sink of CurrentSink.
    TimeNavigator->ReadShown = [this] { ReadIntervalControls(); };
    TimeNavigator->ShowEntry = [this](int sink) { ShowTimePeriod(sink); };
    // What a move does to the shown interval depends on the button, which the navigator does not pass
    // on: the buttons go through TimeMove instead.
    const std::array<std::pair<QPushButton*, ListMove>, 4> timeButtons = {{{TimeFirst, ListMove::First},
                                                                           {TimePrev, ListMove::Previous},
                                                                           {TimeNext, ListMove::Next},
                                                                           {TimeLast, ListMove::Last}}};
    for (const auto& [button, move] : timeButtons) {
        // The navigator's own click handler is cut off so that each click runs TimeMove once,
        // which records the button before moving.
        disconnect(button, &QPushButton::clicked, TimeNavigator, nullptr);
        // The init-capture copies the move because a structured binding cannot be captured by name
        // before C++20.
        connect(button, &QPushButton::clicked, this, [this, move = move] { TimeMove(move); });
    }
    auto* timeRow = new QHBoxLayout(VariableGroup);
    auto* timeLabel = new QLabel("Time Period:", VariableGroup);
    timeLabel->setBuddy(SinkE);
    timeRow->addWidget(timeLabel);
    timeRow->addWidget(TimeNavigator);
    timeRow->addStretch(1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");

    MakeTabsReachable(*PageControl1);
    DataTab = NewDataTab();
    PageControl1->addTab(DataTab, "Data");
    LandfillSheet = NewLandfillSheet();
    PageControl1->addTab(LandfillSheet, "Landfill Size");
    IntervalTab = NewIntervalTab();
    PageControl1->addTab(IntervalTab, "Interval Data");
    // The command shows the landfill sheet when the dialog edits the landfill size.
    SetLandfillSheetVisible(false);

    const Buttons buttons =
        NewButtons({"OKBtn", "OK", "CancelBtn", "Cancel", "HelpBtn", "Help"}, [this] { OKBtnClick(); });
    OKBtn = buttons.Ok;
    CancelBtn = buttons.Cancel;
    HelpBtn = buttons.Help;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(VariableGroup);
    layout->addWidget(PageControl1);
    layout->addLayout(ButtonRow(buttons));
}

QWidget* TPassiveSinkForm::NewDataTab() {
    auto* tab = new QWidget;
    tab->setObjectName("DataTab");
    // The count edit stops at kMaxSinkIntervalCount, and each change of count goes to
    // nIntervalsEChange.
    nIntervalsE = new TCountEdit("intervals", kMaxSinkIntervalCount, tab);
    nIntervalsE->setObjectName("nIntervalsE");
    nIntervalsE->setToolTip("Enter the number of depth intervals");
    connect(nIntervalsE, &TCountEdit::CountChanged, this, &TPassiveSinkForm::nIntervalsEChange);

    PhaseChangeGroup = NewSwitchGroup(*tab, "PhaseChangeGroup", "Phase Change");
    InflowRateGroup = NewSwitchGroup(*tab, "InflowRateGroup", "Inflow Rate");
    connect(PhaseChangeGroup->Items(), &QButtonGroup::idClicked, this,
            &TPassiveSinkForm::PhaseChangeGroupClick);
    connect(InflowRateGroup->Items(), &QButtonGroup::idClicked, this,
            &TPassiveSinkForm::InflowRateGroupClick);

    auto* grid = new QGridLayout;
    AddFieldRow(*grid, 0, "Number of Intervals", nIntervalsE);
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(grid);
    layout->addWidget(PhaseChangeGroup);
    layout->addWidget(InflowRateGroup);
    layout->addStretch(1);
    return tab;
}

QWidget* TPassiveSinkForm::NewLandfillSheet() {
    auto* tab = new QWidget;
    tab->setObjectName("LandfillSheet");
    // The value edit and unit combo of each field are also kept as separate members, which
    // FormActivate fills and OKBtnClick reads.
    const TValueUnitField width =
        MakeValueUnitField(*tab, "LandfillWidth", "uLWidth", kLengthUnits, "Enter the width of the landfill");
    const TValueUnitField length = MakeValueUnitField(*tab, "LandfillLength", "uLLength", kLengthUnits,
                                                      "Enter the length of the landfill");
    LandfillWidth = width.Value;
    uLWidth = width.Unit;
    LandfillLength = length.Value;
    uLLength = length.Unit;
    auto* grid = new QGridLayout(tab);
    AddFieldRow(*grid, 0, "Landfill Width: ", width);
    AddFieldRow(*grid, 1, "Landfill Length:", length);
    grid->setRowStretch(2, 1);
    return tab;
}

QWidget* TPassiveSinkForm::NewIntervalTab() {
    auto* tab = new QWidget;
    tab->setObjectName("IntervalTab");
    IntervalNavigator = new TListNavigator({"GroupE",
                                            {"FirstBtn", "PreviousBtn", "NextBtn", "LastBtn"},
                                            {"Go to the first interval", "Go to the previous interval",
                                             "Go to the next interval", "Go to the last interval"}},
                                           tab);
    GroupE = IntervalNavigator->NumberText;
    FirstBtn = IntervalNavigator->FirstBtn;
    PreviousBtn = IntervalNavigator->PreviousBtn;
    NextBtn = IntervalNavigator->NextBtn;
    LastBtn = IntervalNavigator->LastBtn;
    // Moves over the intervals the shown period can show, which ShowableSinkIntervals works out
    // from SinkList, CurrentSink and NumIntervals.
    IntervalNavigator->Count = [this] { return ShowableIntervals(); };
    IntervalNavigator->ReadShown = [this] { ReadIntervalControls(); };
    // Unlike the time buttons, the interval buttons keep the navigator's own handling; this hook
    // only takes the index and shows that interval.
    IntervalNavigator->ShowEntry = [this](int index) {
        CurrentInterval = index;
        ShowInterval();
    };
    // Runs after the navigator's own handler of the click.
    connect(NextBtn, &QPushButton::clicked, this, &TPassiveSinkForm::NextBtnClick);

    TopDepth = MakeValueUnitField(*tab, "TopDepthE", "TopDepthC", kSinkDepthUnits,
                                  "Enter the depth of the top of the interval");
    BottomDepth = MakeValueUnitField(*tab, "BottomDepthE", "BottomDepthC", kSinkDepthUnits,
                                     "Enter the depth of the bottom of the interval");
    DarcyVel = MakeValueUnitField(*tab, "DarcyVelE", "DarcyVelC", kSinkVelocityUnits,
                                  "Enter the vertical Darcy velocity in the interval");
    RRemoval = MakeValueUnitField(*tab, "RRemovalE", "RRemovalC", kSinkVelocityUnits,
                                  "Enter the rate of removal from the interval");
    RInflow = MakeValueUnitField(*tab, "RInflowE", "RInflowC", kSinkVelocityUnits,
                                 "Enter the rate of inflow into the interval");
    PhaseParmE = MakeFloatEdit(*tab, "PhaseParmE", "Enter the phase parameter");
    TopDepthE = TopDepth.Value;
    TopDepthC = TopDepth.Unit;
    BottomDepthE = BottomDepth.Value;
    BottomDepthC = BottomDepth.Unit;
    DarcyVelE = DarcyVel.Value;
    DarcyVelC = DarcyVel.Unit;
    RRemovalE = RRemoval.Value;
    RRemovalC = RRemoval.Unit;
    RInflowE = RInflow.Value;
    RInflowC = RInflow.Unit;

    auto* grid = new QGridLayout;
    AddFieldRow(*grid, 0, "Depth Interval:", IntervalNavigator);
    AddFieldRow(*grid, 1, "Top Depth", TopDepth);
    AddFieldRow(*grid, 2, "Bottom Depth", BottomDepth);
    AddFieldRow(*grid, 3, "Darcy Velocity", DarcyVel);
    AddFieldRow(*grid, 4, "Rate of Removal", RRemoval);
    // AddFieldRow returns the row's label as a QWidget; the cast takes it to be a QLabel so it can
    // be shown and hidden with the inflow switch.
    RInflowL = static_cast<QLabel*>(AddFieldRow(*grid, 5, "Rate of Inflow", RInflow));
    RInflowL->setObjectName("RInflowL");
    PhaseParmL = static_cast<QLabel*>(AddFieldRow(*grid, 6, "Phase Parameter", PhaseParmE));
    PhaseParmL->setObjectName("PhaseParmL");
    SinkFactorL = new QLabel(kSinkFactorNote, tab);
    SinkFactorL->setObjectName("SinkFactorL");
    SinkFactorL->setWordWrap(true);
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(grid);
    layout->addWidget(SinkFactorL);
    layout->addStretch(1);
    return tab;
}

int TPassiveSinkForm::ShowableIntervals() const {
    return ShowableSinkIntervals(SinkList, CurrentSink, NumIntervals);
}

void TPassiveSinkForm::SetLandfillSheetVisible(bool visible) {
    PageControl1->setTabVisible(PageControl1->indexOf(LandfillSheet), visible);
}

bool TPassiveSinkForm::LandfillSheetVisible() const {
    return PageControl1->isTabVisible(PageControl1->indexOf(LandfillSheet));
}

// The interval tab and both switches appear and disappear together.
void TPassiveSinkForm::SetIntervalsVisible(bool visible) {
    PageControl1->setTabVisible(PageControl1->indexOf(IntervalTab), visible);
    PhaseChangeGroup->setVisible(visible);
    InflowRateGroup->setVisible(visible);
}

void TPassiveSinkForm::SetPhaseVisible(bool visible) {
    PhaseParmL->setVisible(visible);
    PhaseParmE->setVisible(visible);
}

void TPassiveSinkForm::SetInflowVisible(bool visible) {
    RInflowL->setVisible(visible);
    RInflow.SetVisible(visible);
}

// Keeps CurrentInterval and the navigator's shown number in step; every change of interval made
// outside a navigator move goes through here.
void TPassiveSinkForm::SetCurrentInterval(int index) {
    CurrentInterval = index;
    IntervalNavigator->SetIndex(index);
}

void TPassiveSinkForm::FormActivate() {
    if (const QScreen* shown = screen()) move(shown->availableGeometry().center() - rect().center());
    // Each showing starts at the first period and its first interval; the count edit shows the
    // first sink's NGroups, or 0 with an empty list, which also hides the interval tab and
    // switches.
    CurrentSink = 0;
    TimeNavigator->SetIndex(0);
    SetCurrentInterval(0);
    if (!SinkList.empty()) {
        NumIntervals = SinkList.front().NGroups;
        SetIntervalsVisible(true);
        ShowInterval();
    } else {
        NumIntervals = 0;
        SetIntervalsVisible(false);
    }
    nIntervalsE->SetCount(NumIntervals);
    // The period row appears only for time-varying properties.
    VariableGroup->setVisible(VariableProperties);

    PhaseChangeGroup->SetItemIndex(PhaseChange ? 1 : 0);
    SetPhaseVisible(PhaseChange);
    InflowRateGroup->SetItemIndex(InFlow ? 1 : 0);
    SetInflowVisible(InFlow);

    PageControl1->setCurrentWidget(DataTab);
    // The landfill fields are filled only when the command has made the sheet visible before
    // activation; OKBtnClick reads them back under the same test.
    if (LandfillSheetVisible()) {
        LandfillLength->WriteValue(Length);
        uLLength->SetText(uLength);
        LandfillWidth->WriteValue(Width);
        uLWidth->SetText(uWidth);
    }
}

void TPassiveSinkForm::ShowInterval() {
    // Does nothing when the shown period has no sink or the interval index lies beyond its groups,
    // leaving the controls as they were.
    if (CurrentSink < 0 || CurrentSink >= static_cast<int>(SinkList.size())) return;
    const SSink& sink = SinkList[static_cast<std::size_t>(CurrentSink)];
    if (CurrentInterval < 0 || CurrentInterval >= static_cast<int>(sink.Groups.size())) return;
    const SSinkGroup& g = sink.Groups[static_cast<std::size_t>(CurrentInterval)];
    TopDepth.Show(g.MinDepth, g.uMinDepth);
    BottomDepth.Show(g.MaxDepth, g.uMaxDepth);
    DarcyVel.Show(g.Velocity, g.uVelocity);
    RRemoval.Show(g.OutRate, g.uOutRate);
    // The phase parameter and the rate of inflow are filled also while their switch is off, so that
    // switching it on shows this interval's values, not those of an interval shown before.
    PhaseParmE->WriteValue(g.Phase);
    RInflow.Show(g.InRate, g.uInRate);
}

void TPassiveSinkForm::ReadIntervalControls() {
    if (CurrentSink < 0 || CurrentSink >= static_cast<int>(SinkList.size())) return;
    SSink& sink = SinkList[static_cast<std::size_t>(CurrentSink)];
    // The count is stored before the interval check, so a period keeps its typed count even when
    // no interval is shown.
    sink.NGroups = nIntervalsE->Count();
    if (CurrentInterval < 0 || CurrentInterval >= static_cast<int>(sink.Groups.size())) return;
    SSinkGroup& g = sink.Groups[static_cast<std::size_t>(CurrentInterval)];
    TopDepth.Read(g.MinDepth, g.uMinDepth);
    BottomDepth.Read(g.MaxDepth, g.uMaxDepth);
    // The phase parameter and inflow rate are read only while their switch is on, so a hidden edit
    // never replaces the stored value.
    if (PhaseChange) g.Phase = PhaseParmE->Value();
    DarcyVel.Read(g.Velocity, g.uVelocity);
    RRemoval.Read(g.OutRate, g.uOutRate);
    if (InFlow) g.InRate = RInflowE->Value();
    g.uInRate = RInflowC->Text();
}

void TPassiveSinkForm::nIntervalsEChange(int count) {
    // Changes of count before activation are ignored.
    if (!Activated()) return;
    // What was typed into the shown interval is kept, also when the new count cuts it off.
    ReadIntervalControls();
    NumIntervals = count;
    // A negative period index is taken as the first period.
    const auto sink = static_cast<std::size_t>(std::max(CurrentSink, 0));
    // CutIntervals gets a slot for every period up to the shown one, whatever the count.
    if (CutIntervals.size() <= sink) CutIntervals.resize(sink + 1);
    if (count != 0) {
        while (SinkList.size() <= sink) SinkList.push_back(NewSink(Prefs));
        SSink& shown = SinkList[sink];
        shown.NGroups = count;
        SetSinkIntervalCount(shown.Groups, CutIntervals[sink], count,
                             {MaxDepth, Prefs.DefaultTime, uMaxDepth});
        // The shown interval stays, unless the count cut it off.
        SetCurrentInterval(std::min(CurrentInterval, count - 1));
        // With index 4 shown and a count of 3, std::min gives 2, so interval 3 is shown next.
        ShowInterval();
        SetIntervalsVisible(true);
    } else {
        // A zero count never creates a sink; a sink already there is emptied through
        // SetSinkIntervalCount with its cut intervals.
        if (sink < SinkList.size()) {
            SSink& shown = SinkList[sink];
            shown.NGroups = 0;
            SetSinkIntervalCount(shown.Groups, CutIntervals[sink], 0,
                                 {MaxDepth, Prefs.DefaultTime, uMaxDepth});
        }
        SetCurrentInterval(0);
        SetIntervalsVisible(false);
    }
}

void TPassiveSinkForm::NextBtnClick() {
    // A new interval typically starts where the one above it ends.
    if (TopDepthE->Value() != 0.0 || CurrentInterval < 1) return;
    // Runs after the navigator has moved, so CurrentInterval is the new interval and
    // CurrentInterval - 1 the one left, whose values the read-back hook has just stored.
    if (CurrentSink < 0 || CurrentSink >= static_cast<int>(SinkList.size())) return;
    const SSink& sink = SinkList[static_cast<std::size_t>(CurrentSink)];
    if (CurrentInterval - 1 >= static_cast<int>(sink.Groups.size())) return;
    // Only a top depth of 0 is replaced: an interval 1 ending at 2.5 fills the top of interval 2
    // with 2.5. Only the edit is written; the record takes the value on the next read-back.
    TopDepthE->WriteValue(sink.Groups[static_cast<std::size_t>(CurrentInterval - 1)].MaxDepth);
}

void TPassiveSinkForm::TimeMove(ListMove move) {
    // Set before Move so that ShowTimePeriod, when the move reaches it, sees which button it was.
    PendingTimeMove = move;
    TimeNavigator->Move(move);
}

void TPassiveSinkForm::ShowTimePeriod(int sink) {
    CurrentSink = sink;
    const bool held = sink >= 0 && sink < static_cast<int>(SinkList.size());
    // A period beyond SinkList shows a count of 0.
    NumIntervals = held ? SinkList[static_cast<std::size_t>(sink)].NGroups : 0;
    nIntervalsE->SetCount(NumIntervals);
    // Last keeps the shown interval where the period has it; the other buttons go to interval 1.
    const int interval = PendingTimeMove == ListMove::Last
                             ? std::clamp(CurrentInterval, 0, std::max(ShowableIntervals() - 1, 0))
                             : 0;
    SetCurrentInterval(interval);
    ShowInterval();
    // As at activation: a period without a sink has no intervals to edit until a number is typed.
    SetIntervalsVisible(held);
}

void TPassiveSinkForm::PhaseChangeGroupClick() {
    // Only visibility changes here; the phase edit already holds the shown interval's value, which
    // the next read-back stores while the switch is on.
    PhaseChange = PhaseChangeGroup->ItemIndex() > 0;
    SetPhaseVisible(PhaseChange);
}

void TPassiveSinkForm::InflowRateGroupClick() {
    // As with the phase switch, the inflow edit already holds the shown interval's rate.
    InFlow = InflowRateGroup->ItemIndex() > 0;
    SetInflowVisible(InFlow);
}

void TPassiveSinkForm::OKBtnClick() {
    // The switches are read first because ReadIntervalControls uses them to decide whether to
    // store the phase parameter and the inflow rate.
    PhaseChange = PhaseChangeGroup->ItemIndex() > 0;
    InFlow = InflowRateGroup->ItemIndex() > 0;
    if (LandfillSheetVisible()) {
        Length = LandfillLength->Value();
        uLength = uLLength->Text();
        Width = LandfillWidth->Value();
        uWidth = uLWidth->Text();
    }
    // The shown interval is stored last, just before accept closes the dialog.
    ReadIntervalControls();
    accept();
}

}  // namespace quellix

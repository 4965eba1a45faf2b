/*
 * Edits the initial concentration profile: a start time, two fluxes, optionally the mass into and
 * out of the base, and either a list of depth intervals or a table of sublayers, each entry with a
 * concentration. FormActivate copies ProfileData into the controls; the Type of Profile radio
 * group then decides which of the two list tabs is shown, and switching builds the sublayer table
 * or sets the interval count. Both tabs edit the same ProfileGroupList through CurrentEntry, which
 * SetCurrentEntry keeps in step with the interval navigator. OKBtnClick copies the controls back
 * into ProfileData and accepts.
 */
#include "modelwindow/dialogs/forms/ConcProfileForm.h"

#include "controls/forms/CountEdit.h"
#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/ListNavigator.h"
#include "controls/forms/RadioGroup.h"
#include "controls/forms/UnitCombo.h"
#include "modelwindow/dialogs/ConcProfileRules.h"
#include "platform/forms/TabPages.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace quellix {

// The QPointer turns null by itself once the dialog is destroyed.
QPointer<TConcProfileForm> ConcProfileForm;

namespace {

// Passed to TInputDialog as the topic that the Help button opens.
constexpr int kHelpTopic = 240;
// Items of GroupBox1, as SProfile::Uniform numbers the types.
constexpr int kDepthIntervalsItem = 0;
// These are also the button ids in GroupBox1->Items(), so idToggled reports them directly.
constexpr int kSublayersItem = 1;

// The sublayer depths come from the layer table, so these edits are read-only and have no focus,
// which keeps the Tab key from stopping on them.
TFloatEdit* NewReadOnlyEdit(QWidget& parent, const QString& name) {
    TFloatEdit* edit = MakeFloatEdit(parent, name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

}  // namespace

// The tabs are added in the order the user sees them; the signal wiring below needs GroupBox1,
// nDepthIntervalsE, IntervalNavigator and the sublayer buttons, so the tabs must be built first.
TConcProfileForm::TConcProfileForm(QWidget* owner, std::filesystem::path helpFile)
    : TInputDialog(owner, "ConcProfileForm", "Initial Concentration Profile", std::move(helpFile),
                   kHelpTopic) {
    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    MakeTabsReachable(*PageControl);
    ConcProfileTab = NewConcProfileTab();
    PageControl->addTab(ConcProfileTab, "Concentration Profile");
    DepthIntervalsTab = NewDepthIntervalsTab();
    PageControl->addTab(DepthIntervalsTab, "Depth Intervals");
    SublayersTab = NewSublayersTab();
    PageControl->addTab(SublayersTab, "Sublayers");

    const Buttons buttons =
        NewButtons({"OKBtn", "OK", "CancelBtn", "Cancel", "HelpBtn", "Help"}, [this] { OKBtnClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(ButtonRow(buttons));

    // A selection runs its handler when it changes, also one made from code.
    connect(GroupBox1->Items(), &QButtonGroup::idToggled, this, [this](int item, bool checked) {
        // idToggled fires for the button turned off as well, so only the newly checked item runs
        // its handler, once per change.
        if (!checked) return;
        if (item == kDepthIntervalsItem) DepthIntervalsRClick();
        if (item == kSublayersItem) SublayersRClick();
    });
    connect(nDepthIntervalsE, &TCountEdit::CountChanged, this, &TConcProfileForm::nDepthIntervalsEChange);
    // An emptied count reads as 0 (applied by the count edit) and shows as "0".
    connect(nDepthIntervalsE, &TNumericEdit::UserOnChange, this, [this] {
        // While the dialog fills its controls, Activated() is false, so an empty text set from
        // code is left alone.
        if (Activated() && nDepthIntervalsE->text().isEmpty()) nDepthIntervalsE->SetCount(0);
    });

    // The navigator never goes past the entries that the list actually holds, even when NumEntries
    // is larger.
    IntervalNavigator->Count = [this] { return NavigableCount(); };
    // The navigator calls this before it moves, so typed values are stored in the entry being
    // left.
    IntervalNavigator->ReadShown = [this] { ReadIntervalControls(); };
    IntervalNavigator->ShowEntry = [this](int index) {
        CurrentEntry = index;
        ShowInterval();
    };
    // Runs after the navigator's own handler of the click.
    connect(IntervalNavigator->NextBtn, &QPushButton::clicked, this, &TConcProfileForm::NextBtnClick);

    // The init-capture gives each lambda its own copy of the move.
    const std::array<std::pair<QPushButton*, ListMove>, 4> sublayerButtons = {{{SFirstBtn, ListMove::First},
                                                                               {SPrevBtn, ListMove::Previous},
                                                                               {SNextBtn, ListMove::Next},
                                                                               {SLastBtn, ListMove::Last}}};
    for (const auto& [button, move] : sublayerButtons)
        connect(button, &QPushButton::clicked, this, [this, move = move] { MoveSublayer(move); });
}

QWidget* TConcProfileForm::NewConcProfileTab() {
    auto* tab = new QWidget;
    tab->setObjectName("ConcProfileTab");
    auto* layout = new QVBoxLayout(tab);

    auto* grid = new QGridLayout;
    StartTime = MakeValueUnitField(*tab, "StartTimeE", "uStartTimeC", kTimeUnitsNoSeconds);
    FluxSoil = MakeValueUnitField(*tab, "FluxSoilE", "uFluxSoilC", kFluxUnits);
    FluxBase = MakeValueUnitField(*tab, "FluxBaseE", "uFluxBaseC", kFluxUnits);
    AddFieldRow(*grid, 0, "Start Time", StartTime);
    AddFieldRow(*grid, 1, "Flux into Soil", FluxSoil);
    AddFieldRow(*grid, 2, "Flux into Base", FluxBase);
    // These pointers name the widgets inside each field, so code can reach them by name.
    StartTimeE = StartTime.Value;
    uStartTimeC = StartTime.Unit;
    FluxSoilE = FluxSoil.Value;
    uFluxSoilC = FluxSoil.Unit;
    FluxBaseE = FluxBase.Value;
    uFluxBaseC = FluxBase.Unit;
    layout->addLayout(grid);

    GroupBox1 = new TRadioGroup("Type of Profile", {"Depth Intervals", "Sublayers"}, 1, tab);
    GroupBox1->setObjectName("GroupBox1");
    DepthIntervalsR = qobject_cast<QRadioButton*>(GroupBox1->Item(kDepthIntervalsItem));
    DepthIntervalsR->setObjectName("DepthIntervalsR");
    SublayersR = qobject_cast<QRadioButton*>(GroupBox1->Item(kSublayersItem));
    SublayersR->setObjectName("SublayersR");
    layout->addWidget(GroupBox1);

    // Depth intervals are assigned to the interfaces of the column, so far fewer than the limit of depths
    // in a list make sense; the limit only refuses absurd counts.
    nDepthIntervalsE = new TCountEdit("depth intervals", kMaxOutputDepthCount, tab);
    nDepthIntervalsE->setObjectName("nDepthIntervalsE");
    auto* countRow = new QHBoxLayout;
    nDepthIntL = new QLabel("Number of Depth Intervals", tab);
    nDepthIntL->setObjectName("nDepthIntL");
    nDepthIntL->setBuddy(nDepthIntervalsE);
    countRow->addWidget(nDepthIntL);
    countRow->addWidget(nDepthIntervalsE);
    countRow->addStretch(1);
    layout->addLayout(countRow);

    MassGroup = new QGroupBox("Mass at Start Time", tab);
    MassGroup->setObjectName("MassGroup");
    auto* massGrid = new QGridLayout(MassGroup);
    MassIn = MakeValueUnitField(*MassGroup, "MassInto", "MassIntoUnits", kMassUnits);
    MassOut = MakeValueUnitField(*MassGroup, "MassOutOf", "MassOutOfUnits", kMassUnits);
    AddFieldRow(*massGrid, 0, "Mass into Base", MassIn);
    AddFieldRow(*massGrid, 1, "Mass out of Base", MassOut);
    MassInto = MassIn.Value;
    MassIntoUnits = MassIn.Unit;
    MassOutOf = MassOut.Value;
    MassOutOfUnits = MassOut.Unit;
    layout->addWidget(MassGroup);
    layout->addStretch(1);
    return tab;
}

QWidget* TConcProfileForm::NewDepthIntervalsTab() {
    auto* tab = new QWidget;
    tab->setObjectName("DepthIntervalsTab");
    IntervalNavigator =
        new TListNavigator({"GroupNumE",
                            {"FirstBtn", "PreviousBtn", "NextBtn", "LastBtn"},
                            {"Go to the first depth interval", "Go to the previous depth interval",
                             "Go to the next depth interval", "Go to the last depth interval"}},
                           tab);
    // The number box belongs to the navigator; GroupNumE only names it.
    GroupNumE = IntervalNavigator->NumberText;
    TopDepth = MakeValueUnitField(*tab, "TopDepthE", "uTopDepthC", kLengthUnits);
    BottomDepth = MakeValueUnitField(*tab, "BottomDepthE", "uBottomDepthC", kLengthUnits);
    DepthConc = MakeValueUnitField(*tab, "DepthConcE", "uDepthConcC", kConcUnits);
    TopDepthE = TopDepth.Value;
    uTopDepthC = TopDepth.Unit;
    BottomDepthE = BottomDepth.Value;
    uBottomDepthC = BottomDepth.Unit;
    DepthConcE = DepthConc.Value;
    uDepthConcC = DepthConc.Unit;

    auto* grid = new QGridLayout(tab);
    AddFieldRow(*grid, 0, "Depth Interval", IntervalNavigator);
    AddFieldRow(*grid, 1, "Top Depth", TopDepth);
    AddFieldRow(*grid, 2, "Bottom Depth", BottomDepth);
    AddFieldRow(*grid, 3, "Concentration", DepthConc);
    grid->setRowStretch(4, 1);
    return tab;
}

QWidget* TConcProfileForm::NewSublayersTab() {
    auto* tab = new QWidget;
    tab->setObjectName("SublayersTab");
    DepthE = NewReadOnlyEdit(*tab, "DepthE");
    SBottomDepth = NewReadOnlyEdit(*tab, "SBottomDepth");
    SubConc = MakeValueUnitField(*tab, "SubConcE", "uSubConcC", kConcUnits);
    SubConcE = SubConc.Value;
    uSubConcC = SubConc.Unit;

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& name, const QString& face, const QString& hint) {
        auto* b = new QPushButton(face, tab);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setAutoDefault(false);
        b->setMaximumWidth(32);
        buttons->addWidget(b);
        return b;
    };
    SFirstBtn = button("SFirstBtn", "|<", "Go to the first sublayer");
    SPrevBtn = button("SPrevBtn", "<", "Go to the previous sublayer");
    SNextBtn = button("SNextBtn", ">", "Go to the next sublayer");
    SLastBtn = button("SLastBtn", ">|", "Go to the base of the last layer");
    buttons->addStretch(1);

    auto* grid = new QGridLayout(tab);
    AddFieldRow(*grid, 0, "Top Depth", DepthE);
    AddFieldRow(*grid, 1, "Bottom Depth", SBottomDepth);
    AddFieldRow(*grid, 2, "Concentration", SubConc);
    grid->addLayout(buttons, 3, 0, 1, 3);
    grid->setRowStretch(4, 1);
    return tab;
}

// Example: NumEntries 5 with 3 entries in the list gives 3, and a negative count gives 0.
int TConcProfileForm::NavigableCount() const {
    return std::clamp(NumEntries, 0, static_cast<int>(ProfileGroupList.size()));
}

// Setting the navigator index as well keeps its number box showing the entry the dialog edits.
void TConcProfileForm::SetCurrentEntry(int index) {
    CurrentEntry = index;
    IntervalNavigator->SetIndex(index);
}

// The tab stays in PageControl and only its visibility changes, so both list tabs keep their
// controls and values.
void TConcProfileForm::ShowTab(QWidget* tab, bool visible) {
    PageControl->setTabVisible(PageControl->indexOf(tab), visible);
}

void TConcProfileForm::FormActivate() {
    // The entry shown below is the one the index names at the end.
    SetCurrentEntry(0);
    // Set before the radio group is changed, so the handlers it runs use the model's count.
    NumEntries = ProfileData.NSubLayers;
    StartTime.Show(ProfileData.StartTime, ProfileData.uStartTime);
    FluxSoil.Show(ProfileData.SoilFlux, ProfileData.uSoilFlux);
    FluxBase.Show(ProfileData.BaseFlux, ProfileData.uBaseFlux);
    if (PrintMassInBase) {
        MassIn.Show(ProfileData.MassInBase, ProfileData.uMassInBase);
        MassOut.Show(ProfileData.MassOutBase, ProfileData.uMassOutBase);
    }

    // Any Uniform other than 0 means sublayers; OKBtnClick writes only 0 or 1.
    if (ProfileData.Uniform != 0) {
        ShowSublayer();
        GroupBox1->SetItemIndex(kSublayersItem);  // builds the sublayer table
        ShowTab(DepthIntervalsTab, false);
        ShowTab(SublayersTab, true);
    } else {
        ShowInterval();
        GroupBox1->SetItemIndex(kDepthIntervalsItem);
        ShowTab(DepthIntervalsTab, true);
        ShowTab(SublayersTab, false);
        // Set here as well, because the radio handler runs only when the selection changes; with
        // Activated() false this does not resize the list.
        nDepthIntervalsE->SetCount(ProfileData.NSubLayers);
    }

    SetCurrentEntry(0);
    // The dialog always opens on the first tab, whichever list type is shown.
    PageControl->setCurrentWidget(ConcProfileTab);
    // The mass fields are shown only when they are also read back in OKBtnClick.
    MassGroup->setVisible(PrintMassInBase);
}

// With an index outside the list, the controls keep what they showed before.
void TConcProfileForm::ShowInterval() {
    if (CurrentEntry < 0 || CurrentEntry >= static_cast<int>(ProfileGroupList.size())) return;
    const SProfileGroup& entry = ProfileGroupList[static_cast<std::size_t>(CurrentEntry)];
    TopDepth.Show(entry.TopDepth, entry.uTopDepth);
    BottomDepth.Show(entry.BottomDepth, entry.uBottomDepth);
    DepthConc.Show(entry.Conc, entry.uConc);
}

void TConcProfileForm::ReadIntervalControls() {
    if (CurrentEntry < 0 || CurrentEntry >= static_cast<int>(ProfileGroupList.size())) return;
    SProfileGroup& entry = ProfileGroupList[static_cast<std::size_t>(CurrentEntry)];
    TopDepth.Read(entry.TopDepth, entry.uTopDepth);
    BottomDepth.Read(entry.BottomDepth, entry.uBottomDepth);
    DepthConc.Read(entry.Conc, entry.uConc);
}

// The depths are written as bare values, without units; only the concentration has a unit box.
void TConcProfileForm::ShowSublayer() {
    if (CurrentEntry < 0 || CurrentEntry >= static_cast<int>(ProfileGroupList.size())) return;
    const SProfileGroup& entry = ProfileGroupList[static_cast<std::size_t>(CurrentEntry)];
    DepthE->WriteValue(entry.TopDepth);
    SBottomDepth->WriteValue(entry.BottomDepth);
    SubConc.Show(entry.Conc, entry.uConc);
}

// Only the concentration is stored, since the depths are not editable here.
void TConcProfileForm::ReadSublayerControls() {
    if (CurrentEntry < 0 || CurrentEntry >= static_cast<int>(ProfileGroupList.size())) return;
    SProfileGroup& entry = ProfileGroupList[static_cast<std::size_t>(CurrentEntry)];
    SubConc.Read(entry.Conc, entry.uConc);
}

void TConcProfileForm::BuildSublayerTable() {
    // The table's size becomes both the model's count and the navigable count.
    const int count = FillSublayerTable(ProfileGroupList, LayerList, GeneralData.nLayers, uDepth, uConc);
    ProfileData.NSubLayers = count;
    NumEntries = count;
    // The table has rewritten the list, so intervals held back by a smaller count have no place left.
    HeldIntervals.clear();
    // The top-depth edit then shows the top of the first row.
    DepthE->WriteValue(ProfileGroupList.front().TopDepth);
    SetCurrentEntry(0);
}

void TConcProfileForm::DepthIntervalsRClick() {
    // The entry keeps the concentration typed on the sublayer sheet, and the interval sheet shows the
    // entry the index names (not what it showed before the switch).
    if (Activated()) ReadSublayerControls();
    nDepthIntervalsE->setVisible(true);
    nDepthIntL->setVisible(true);
    ShowTab(DepthIntervalsTab, true);
    ShowTab(SublayersTab, false);
    // The sublayer table stands as the intervals, so their number is the table's.
    nDepthIntervalsE->SetCount(NumEntries);
    // Re-sending the index moves the navigator's number box to CurrentEntry, which the sublayer
    // buttons may have changed.
    SetCurrentEntry(CurrentEntry);
    ShowInterval();
}

void TConcProfileForm::SublayersRClick() {
    // The table keeps the concentrations, also the one typed on the interval sheet.
    if (Activated()) ReadIntervalControls();
    nDepthIntervalsE->setVisible(false);
    nDepthIntL->setVisible(false);
    ShowTab(SublayersTab, true);
    ShowTab(DepthIntervalsTab, false);
    BuildSublayerTable();
    ShowSublayer();
}

void TConcProfileForm::nDepthIntervalsEChange(int count) {
    // Idle while the dialog fills its controls.
    if (!Activated()) return;
    // Read back before the list changes, so an entry cut keeps what was typed and comes back with it.
    ReadIntervalControls();
    NumEntries = count;
    // Example: lowering the count from 4 to 2 holds entries 3 and 4 in HeldIntervals; raising it
    // back to 4 brings them back as typed.
    ResizeIntervals(ProfileGroupList, HeldIntervals, count, uDepth, uConc);
    SetCurrentEntry(0);
    ShowInterval();
    // After a change of count, the first tab stays in view, where the count is typed.
    PageControl->setCurrentWidget(ConcProfileTab);
}

void TConcProfileForm::NextBtnClick() {
    // A new interval starts where the one before ends.
    if (TopDepthE->Value() != 0.0 || CurrentEntry < 1) return;
    if (CurrentEntry > static_cast<int>(ProfileGroupList.size())) return;
    // Only the edit changes; the entry gets the value when the controls are next read back.
    TopDepthE->WriteValue(ProfileGroupList[static_cast<std::size_t>(CurrentEntry - 1)].BottomDepth);
}

void TConcProfileForm::MoveSublayer(ListMove move) {
    // When there is no target, nothing is read or moved.
    const std::optional<int> target = SublayerMoveTarget(move, CurrentEntry, NavigableCount());
    if (!target) return;
    // The typed concentration is stored in the current row before CurrentEntry changes.
    ReadSublayerControls();
    SetCurrentEntry(*target);
    ShowSublayer();
}

void TConcProfileForm::OKBtnClick() {
    // For depth intervals this is overwritten below by the count edit; for sublayers it stays the
    // table's count.
    ProfileData.NSubLayers = NumEntries;
    StartTime.Read(ProfileData.StartTime, ProfileData.uStartTime);
    FluxSoil.Read(ProfileData.SoilFlux, ProfileData.uSoilFlux);
    FluxBase.Read(ProfileData.BaseFlux, ProfileData.uBaseFlux);
    if (PrintMassInBase) {
        MassIn.Read(ProfileData.MassInBase, ProfileData.uMassInBase);
        MassOut.Read(ProfileData.MassOutBase, ProfileData.uMassOutBase);
    }
    // When neither item is checked, Uniform and the list entries are left unchanged.
    if (DepthIntervalsR->isChecked()) {
        ProfileData.Uniform = 0;
        ReadIntervalControls();
        ProfileData.NSubLayers = nDepthIntervalsE->Count();
    } else if (SublayersR->isChecked()) {
        ProfileData.Uniform = 1;
        ReadSublayerControls();
    }
    // Closes the dialog with OK; the caller reads ProfileData and the list from the dialog.
    accept();
}

}  // namespace quellix

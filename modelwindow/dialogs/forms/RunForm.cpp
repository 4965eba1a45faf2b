/*
 * Builds the Run Parameters dialog. A Type sheet chooses between concentrations at specified times
 * and maximum concentrations, and only the sheet of the chosen kind is offered. FormActivate
 * copies ExecuteData, the times and depths lists and the output units into the controls. The
 * navigators move over the lists through the lambdas set up by BindList. OkBtnClick validates the
 * input, then writes back only the values of the chosen kind. Both depth panels edit the same
 * ExecuteDepthsList and share NDepths and AllDepths.
 */
#include "modelwindow/dialogs/forms/RunForm.h"

#include "controls/ListNavigation.h"
#include "controls/forms/CountEdit.h"
#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/ListNavigator.h"
#include "controls/forms/RadioGroup.h"
#include "controls/forms/UnitCombo.h"
#include "model/units/Units.h"
#include "platform/NumberText.h"
#include "platform/forms/Interaction.h"
#include "platform/forms/TabPages.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <initializer_list>

namespace quellix {

QPointer<TRunForm> RunForm;

namespace {

const int kHelpTopic = 216;

// A radio group with its object name; its button group numbers the items from 0.
TRadioGroup* NewRadioGroup(QWidget& parent, const QString& name, const QString& caption,
                           const QStringList& items, QButtonGroup*& group) {
    auto* box = new TRadioGroup(caption, items, 1, &parent);
    box->setObjectName(name);
    // The caller gets the button group so it can connect to idToggled and read checkedId.
    group = box->Items();
    return box;
}

// Makes the list hold entry `index` (from 0). Each entry added has the value 0 and the unit of the entry
// before it; an entry added at index 0 takes firstUnit, the dialog's output unit.
template <class Entry>
void ExtendTo(std::vector<Entry>& list, int index, std::string Entry::*unit, const std::string& firstUnit) {
    // Example: an empty list with index 2 and firstUnit "ft" gains three entries, each 0 "ft". A
    // list holding one entry in "m", with index 2, gains two entries in "m". Nothing is removed
    // when index is already below the size.
    while (static_cast<int>(list.size()) <= index) {
        // Value-initialised, so the value member and any other numeric member start at 0.
        Entry added{};
        added.*unit = list.empty() ? firstUnit : list.back().*unit;
        list.push_back(std::move(added));
    }
}

// Lets a navigator move over a list: the count is its count edit's at each click; the shown entry is
// stored from the field into the list (extended to hold it) and the entry moved to is shown from it.
template <class Entry>
void BindList(TListNavigator& navigator, const TCountEdit& count, TValueUnitField field,
              std::vector<Entry>& list, double Entry::*value, std::string Entry::*unit,
              const std::string& firstUnit) {
    // The count is read at each click, so a number typed in the edit takes effect at once.
    navigator.Count = [&count] { return count.Count(); };
    // Every capture except field is a reference to a member of the dialog. So firstUnit is the
    // unit member's value at the time of the call, not at binding, and the lambdas must not
    // outlive the dialog.
    navigator.ReadShown = [&navigator, field, &list, value, unit, &firstUnit] {
        const int index = navigator.Index();
        // Extends first, so the index is valid when the count edit has grown past the list.
        ExtendTo(list, index, unit, firstUnit);
        Entry& entry = list[static_cast<std::size_t>(index)];
        field.Read(entry.*value, entry.*unit);
    };
    // Showing also extends the list, so moving to a new entry adds it with value 0 before anything
    // is typed.
    navigator.ShowEntry = [field, &list, value, unit, &firstUnit](int index) {
        ExtendTo(list, index, unit, firstUnit);
        const Entry& entry = list[static_cast<std::size_t>(index)];
        field.Show(entry.*value, entry.*unit);
    };
}

// Shows entry 0 of a list at activation, or 0 and the output unit when the list is empty; the list is
// not extended.
template <class Entry>
void ShowFirst(TListNavigator& navigator, const TValueUnitField& field, const std::vector<Entry>& list,
               double Entry::*value, std::string Entry::*unit, const std::string& firstUnit) {
    // Goes back to entry 0 at each activation. An empty list stays empty until a move or OK reads
    // the entry.
    navigator.SetIndex(0);
    if (list.empty())
        field.Show(0.0, firstUnit);
    else
        field.Show(list.front().*value, list.front().*unit);
}

// The depths panel of a sheet: its count edit, navigator and depth field, in a grid.
struct DepthPanelNames {
    QString Panel, Count, Number;
    std::array<QString, 4> Buttons;
    QString Depth, DepthUnit;
};
struct DepthPanelParts {
    QWidget* Panel = nullptr;
    TCountEdit* Count = nullptr;
    TListNavigator* Navigator = nullptr;
    TValueUnitField Field;
};
// Both output sheets build their depth panel here, so the two panels differ only in object names.
DepthPanelParts NewDepthPanel(QWidget& parent, const DepthPanelNames& names) {
    DepthPanelParts parts;
    parts.Panel = new QWidget(&parent);
    parts.Panel->setObjectName(names.Panel);
    auto* grid = new QGridLayout(parts.Panel);
    parts.Count = new TCountEdit("depths", kMaxOutputDepthCount, parts.Panel);
    parts.Count->setObjectName(names.Count);
    parts.Navigator = NewNavigator(*parts.Panel, names.Number, names.Buttons, "depth");
    parts.Field = MakeValueUnitField(*parts.Panel, names.Depth, names.DepthUnit, kDepthUnits);
    AddFieldRow(*grid, 0, "Number of Depths:", parts.Count);
    AddFieldRow(*grid, 1, "Number:", parts.Navigator);
    // Column 1 holds the controls, so they take the extra width.
    grid->setColumnStretch(1, 1);
    AddFieldRow(*grid, 2, "Depth:", parts.Field);
    return parts;
}

}  // namespace

TRunForm::TRunForm(QWidget* owner, std::filesystem::path helpFile)
    : TInputDialog(owner, "RunForm", "Run Parameters", std::move(helpFile), kHelpTopic) {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    MakeTabsReachable(*PageControl1);
    // The sheets are built before the connections and bindings below, because those dereference
    // the sheets' controls and copy TimeField and the depth fields by value.
    BuildTypeSheet();
    BuildConcSheet();
    BuildMaxSheet();

    const Buttons buttons =
        NewButtons({"OkBtn", "OK", "CancelBtn", "Cancel", "HelpBtn", "Help"}, [this] { OkBtnClick(); });
    OkBtn = buttons.Ok;
    CancelBtn = buttons.Cancel;
    HelpBtn = buttons.Help;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(ButtonRow(buttons));

    // Only the newly checked button acts; the toggle-off of the previous button is ignored.
    connect(TypeItems, &QButtonGroup::idToggled, this, [this](int item, bool checked) {
        if (checked) TypeGroupClick(item);
    });
    connect(ConcDepthItems, &QButtonGroup::idToggled, this, [this](int item, bool checked) {
        // Item 0 is "Yes" (all depths), so the depth panel shows only for "No".
        if (checked) ConcDepthPanel->setVisible(item != 0);
    });
    connect(MaxDepthItems, &QButtonGroup::idToggled, this, [this](int item, bool checked) {
        if (checked) MaxDepthPanel->setVisible(item != 0);
    });
    // Only the time navigator records its position in a member. Apart from this, CurrentTime is
    // reset only by FormActivate.
    connect(TimeNavigator, &TListNavigator::Moved, this, [this](int index) { CurrentTime = index; });

    BindList(*TimeNavigator, *NumberTimes, TimeField, ExecuteTimesList, &SExecuteTimes::Time,
             &SExecuteTimes::uTime, uTime);
    // Both depth navigators edit ExecuteDepthsList with uDepth as the first unit, so depths
    // entered on one sheet appear on the other.
    BindList(*ConcDepthNavigator, *ConcNumberDepths, ConcDepthField, ExecuteDepthsList,
             &SExecuteDepths::Depth, &SExecuteDepths::uDepth, uDepth);
    BindList(*MaxDepthNavigator, *MaxNumberDepths, MaxDepthField, ExecuteDepthsList, &SExecuteDepths::Depth,
             &SExecuteDepths::uDepth, uDepth);
}

void TRunForm::BuildTypeSheet() {
    // Created without a parent; addTab gives the tab widget ownership.
    TypeSheet = new QWidget;
    TypeSheet->setObjectName("TypeSheet");
    PageControl1->addTab(TypeSheet, "Type");
    auto* layout = new QVBoxLayout(TypeSheet);
    // Item 0 (times) and item 1 (maximum) match MaxConc 0 and 1 in FormActivate and OkBtnClick.
    TypeGroup = NewRadioGroup(*TypeSheet, "TypeGroup", "Type of Output",
                              {"Concentrations at Specified Times", "Maximum Concentrations"}, TypeItems);
    layout->addWidget(TypeGroup);

    auto* grid = new QGridLayout;
    // These combos edit uTime, uDepth and uConc. The first two are also the units given to list
    // entries added at index 0.
    TimeCombo = new TUnitCombo(kTimeUnits, TypeSheet);
    TimeCombo->setObjectName("TimeCombo");
    DepthCombo = new TUnitCombo(kDepthUnits, TypeSheet);
    DepthCombo->setObjectName("DepthCombo");
    ConcCombo = new TUnitCombo(kConcUnits, TypeSheet);
    ConcCombo->setObjectName("ConcCombo");
    AddFieldRow(*grid, 0, "Time Units:", TimeCombo);
    AddFieldRow(*grid, 1, "Depth Units:", DepthCombo);
    AddFieldRow(*grid, 2, "Concentration Units:", ConcCombo);
    layout->addLayout(grid);
    layout->addStretch(1);
}

void TRunForm::BuildConcSheet() {
    ConcSheet = new QWidget;
    ConcSheet->setObjectName("ConcSheet");
    PageControl1->addTab(ConcSheet, "Concentrations at Specified Times");
    auto* layout = new QVBoxLayout(ConcSheet);

    TimeBox = new QGroupBox("Times", ConcSheet);
    TimeBox->setObjectName("TimeBox");
    auto* times = new QGridLayout(TimeBox);
    NumberTimes = new TCountEdit("times", kMaxOutputTimeCount, TimeBox);
    NumberTimes->setObjectName("NumberTimes");
    TimeNavigator = NewNavigator(*TimeBox, "TimeNum",
                                 {"FirstTimeBtn", "PrevTimeBtn", "NextTimeBtn", "LastTimeBtn"}, "time");
    TimeNum = TimeNavigator->NumberText;
    FirstTimeBtn = TimeNavigator->FirstBtn;
    PrevTimeBtn = TimeNavigator->PreviousBtn;
    NextTimeBtn = TimeNavigator->NextBtn;
    LastTimeBtn = TimeNavigator->LastBtn;
    TimeField = MakeValueUnitField(*TimeBox, "Time", "ConcTimeCombo", kTimeUnits);
    Time = TimeField.Value;
    ConcTimeCombo = TimeField.Unit;
    AddFieldRow(*times, 0, "Number of Times:", NumberTimes);
    AddFieldRow(*times, 1, "Number:", TimeNavigator);
    AddFieldRow(*times, 2, "Time:", TimeField);
    times->setColumnStretch(1, 1);
    layout->addWidget(TimeBox);

    // "Yes" (0) means every depth; "No" (1) shows the panel where the depths are listed.
    ConcDepthGroup = NewRadioGroup(*ConcSheet, "ConcDepthGroup", "All Depths", {"Yes", "No"}, ConcDepthItems);
    layout->addWidget(ConcDepthGroup);
    const DepthPanelParts panel =
        NewDepthPanel(*ConcSheet, {"ConcDepthPanel",
                                   "ConcNumberDepths",
                                   "ConcDepthNum",
                                   {"FirstConcBtn", "PrevConcBtn", "NextConcBtn", "LastConcBtn"},
                                   "ConcDepth",
                                   "ConcDepthCombo"});
    ConcDepthPanel = panel.Panel;
    ConcNumberDepths = panel.Count;
    ConcDepthNavigator = panel.Navigator;
    ConcDepthNum = panel.Navigator->NumberText;
    FirstConcBtn = panel.Navigator->FirstBtn;
    PrevConcBtn = panel.Navigator->PreviousBtn;
    NextConcBtn = panel.Navigator->NextBtn;
    LastConcBtn = panel.Navigator->LastBtn;
    ConcDepthField = panel.Field;
    ConcDepth = panel.Field.Value;
    ConcDepthCombo = panel.Field.Unit;
    layout->addWidget(ConcDepthPanel);
    layout->addStretch(1);
}

void TRunForm::BuildMaxSheet() {
    MaxSheet = new QWidget;
    MaxSheet->setObjectName("MaxSheet");
    PageControl1->addTab(MaxSheet, "Maximum Concentrations");
    auto* layout = new QVBoxLayout(MaxSheet);

    auto* grid = new QGridLayout;
    // The search depth keeps its own unit in ExecuteData.uDepth, apart from the output depth unit
    // uDepth.
    const TValueUnitField search =
        MakeValueUnitField(*MaxSheet, "SearchDepth", "SearchDepthCombo", kDepthUnits);
    SearchDepth = search.Value;
    SearchDepthCombo = search.Unit;
    Accuracy = MakeFloatEdit(*MaxSheet, "Accuracy");
    Iterations = new TIntegerEdit(MaxSheet);
    Iterations->setObjectName("Iterations");
    const TValueUnitField lower =
        MakeValueUnitField(*MaxSheet, "LowerTimeLimit", "LowerTimeCombo", kTimeUnits);
    LowerTimeLimit = lower.Value;
    LowerTimeCombo = lower.Unit;
    const TValueUnitField upper =
        MakeValueUnitField(*MaxSheet, "UpperTimeLimit", "UpperTimeCombo", kTimeUnits);
    UpperTimeLimit = upper.Value;
    UpperTimeCombo = upper.Unit;
    AddFieldRow(*grid, 0, "Search Depth:", search);
    AddFieldRow(*grid, 1, "Accuracy (%):", Accuracy);
    AddFieldRow(*grid, 2, "Number of Iterations:", Iterations);
    AddFieldRow(*grid, 3, "Lower Time Limit:", lower);
    AddFieldRow(*grid, 4, "Upper Time Limit:", upper);
    layout->addLayout(grid);

    MaxDepthGroup = NewRadioGroup(*MaxSheet, "MaxDepthGroup", "All Depths", {"Yes", "No"}, MaxDepthItems);
    layout->addWidget(MaxDepthGroup);
    const DepthPanelParts panel =
        NewDepthPanel(*MaxSheet, {"MaxDepthPanel",
                                  "MaxNumberDepths",
                                  "MaxDepthNum",
                                  {"MaxFirstBtn", "MaxPreviousBtn", "MaxNextBtn", "MaxLastBtn"},
                                  "MaxDepth",
                                  "MaxDepthCombo"});
    MaxDepthPanel = panel.Panel;
    MaxNumberDepths = panel.Count;
    MaxDepthNavigator = panel.Navigator;
    MaxDepthNum = panel.Navigator->NumberText;
    MaxFirstBtn = panel.Navigator->FirstBtn;
    MaxPreviousBtn = panel.Navigator->PreviousBtn;
    MaxNextBtn = panel.Navigator->NextBtn;
    MaxLastBtn = panel.Navigator->LastBtn;
    MaxDepthField = panel.Field;
    MaxDepth = panel.Field.Value;
    MaxDepthCombo = panel.Field.Unit;
    layout->addWidget(MaxDepthPanel);
    layout->addStretch(1);
}

void TRunForm::FormActivate() {
    // Any MaxConc other than 1 selects concentrations at specified times.
    TypeGroup->SetItemIndex(ExecuteData.MaxConc == 1 ? 1 : 0);
    // Called directly, so the offered sheets match the item even when setting it causes no toggle.
    TypeGroupClick(TypeItems->checkedId());

    TimeCombo->SetText(uTime);
    DepthCombo->SetText(uDepth);
    ConcCombo->SetText(uConc);

    // With time-varying properties the times box is hidden, and its count, list position and
    // CurrentTime keep their earlier state.
    TimeBox->setVisible(!VariableProperties);
    if (!VariableProperties) {
        NumberTimes->SetCount(ExecuteData.NTimes);
        CurrentTime = 0;
        ShowFirst(*TimeNavigator, TimeField, ExecuteTimesList, &SExecuteTimes::Time, &SExecuteTimes::uTime,
                  uTime);
    }

    // A nonzero AllDepths gives item 0; a zero gives item 1 and shows the panel. Both sheets take
    // this item and the same NDepths.
    const int depthsItem = ExecuteData.AllDepths != 0 ? 0 : 1;
    ConcDepthGroup->SetItemIndex(depthsItem);
    ConcDepthPanel->setVisible(depthsItem != 0);
    ConcNumberDepths->SetCount(ExecuteData.NDepths);
    ShowFirst(*ConcDepthNavigator, ConcDepthField, ExecuteDepthsList, &SExecuteDepths::Depth,
              &SExecuteDepths::uDepth, uDepth);

    // The maximum-concentration controls are loaded even while that sheet is hidden, so switching
    // the type inside the dialog shows the current values.
    SearchDepth->WriteValue(ExecuteData.SearchDepth);
    SearchDepthCombo->SetText(ExecuteData.uDepth);
    Accuracy->WriteValue(ExecuteData.Error);
    Iterations->WriteValue(ExecuteData.MaxTry);
    LowerTimeLimit->WriteValue(ExecuteData.LowTime);
    LowerTimeCombo->SetText(ExecuteData.uLowTime);
    UpperTimeLimit->WriteValue(ExecuteData.HighTime);
    UpperTimeCombo->SetText(ExecuteData.uHighTime);

    MaxDepthGroup->SetItemIndex(depthsItem);
    MaxDepthPanel->setVisible(depthsItem != 0);
    MaxNumberDepths->SetCount(ExecuteData.NDepths);
    ShowFirst(*MaxDepthNavigator, MaxDepthField, ExecuteDepthsList, &SExecuteDepths::Depth,
              &SExecuteDepths::uDepth, uDepth);

    // Each activation opens on the Type sheet.
    PageControl1->setCurrentWidget(TypeSheet);
}

// Only the sheet of the chosen kind of output is offered.
void TRunForm::TypeGroupClick(int item) {
    PageControl1->setTabVisible(PageControl1->indexOf(ConcSheet), item == 0);
    PageControl1->setTabVisible(PageControl1->indexOf(MaxSheet), item != 0);
}

void TRunForm::OkBtnClick() {
    ExecuteData.MaxConc = TypeItems->checkedId() == 1 ? 1 : 0;
    // The units are stored before the lists are read below. ReadShown extends a list with uTime or
    // uDepth as its first unit, so an entry added at index 0 takes the unit just chosen.
    uTime = TimeCombo->Text();
    uDepth = DepthCombo->Text();
    uConc = ConcCombo->Text();

    if (ExecuteData.MaxConc == 1) {
        // Written as "not greater than zero", so zero, negatives and NaN are all rejected. The
        // message leaves the dialog open, and no value of this sheet is stored.
        if (!(SearchDepth->Value() > 0.0)) {
            UiInteraction().Message("Warning: Invalid Search Depth",
                                    "The search depth must be greater than zero.", MessageIcon::Error,
                                    MessageButtons::Ok);
            return;
        }
        ExecuteData.SearchDepth = SearchDepth->Value();
        ExecuteData.uDepth = SearchDepthCombo->Text();
        ExecuteData.Error = Accuracy->Value();
        ExecuteData.MaxTry = Iterations->Value();
        ExecuteData.LowTime = LowerTimeLimit->Value();
        ExecuteData.uLowTime = LowerTimeCombo->Text();
        ExecuteData.HighTime = UpperTimeLimit->Value();
        ExecuteData.uHighTime = UpperTimeCombo->Text();
        // Only the maximum sheet is written: NTimes and the times list stay as they were.
        // ExecuteDepthsList is not trimmed to NDepths, so entries beyond it remain.
        ExecuteData.NDepths = MaxNumberDepths->Count();
        // Item 1 ("No") gives AllDepths 0, the reverse of the mapping in FormActivate.
        ExecuteData.AllDepths = MaxDepthItems->checkedId() != 0 ? 0 : 1;
        // A navigator stores the shown depth only when it moves, so the shown depth is read here.
        // With all depths chosen, the list keeps what it held.
        if (ExecuteData.AllDepths == 0) MaxDepthNavigator->ReadShown();
    } else {
        // A count of 0 is rejected only while the times box is shown. Under time-varying
        // properties, times are neither checked nor stored.
        if (!VariableProperties && NumberTimes->Count() < 1) {
            UiInteraction().Message("Warning: Invalid Number of Times.",
                                    "The number of times must be greater than zero.", MessageIcon::Error,
                                    MessageButtons::Ok);
            return;
        }
        if (!VariableProperties) {
            ExecuteData.NTimes = NumberTimes->Count();
            // Stores the shown time, which no move has saved yet.
            TimeNavigator->ReadShown();
        }
        ExecuteData.NDepths = ConcNumberDepths->Count();
        // Same mapping as in the maximum branch, taken from the concentration sheet's group.
        ExecuteData.AllDepths = ConcDepthItems->checkedId() != 0 ? 0 : 1;
        if (ExecuteData.AllDepths == 0) ConcDepthNavigator->ReadShown();
    }
    accept();
}

}  // namespace quellix

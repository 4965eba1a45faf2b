/*
 * Builds and drives the decay dialog. The constructor lays out two sheets: a Decay sheet with the
 * range count and two No/Yes switches, each with a half-life row, and a Ranges sheet that shows
 * one range at a time through a navigator. FormActivate copies DecayData and DecayGrpList into the
 * controls and into Ranges. During the session, the count edit, the switches and the navigator
 * keep NumRanges, CurrentRange and the visible rows in step. OKBtnClick reads the controls and the
 * shown range back and accepts. ShowRange and ReadRangeControls act only on a range that
 * RangeShown accepts, and the paths that move CurrentRange read the shown range before they move
 * it.
 */
#include "modelwindow/dialogs/forms/DecayForm.h"

#include "controls/forms/CountEdit.h"
#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/ListNavigator.h"
#include "controls/forms/RadioGroup.h"
#include "controls/forms/UnitCombo.h"
#include "modelwindow/dialogs/DecayRules.h"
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

#include <initializer_list>
#include <optional>

namespace quellix {

// A QPointer, so it reads as null once the dialog object has been destroyed.
QPointer<TDecayForm> DecayForm;

namespace {

constexpr int kHelpTopic = 237;

// A "No"/"Yes" radio group: item 0 is "No", item 1 "Yes".
TRadioGroup* NewSwitchGroup(QWidget& parent, const QString& name, const QString& caption,
                            const QString& noName, const QString& yesName) {
    auto* box = new TRadioGroup(caption, {"No", "Yes"}, 2, &parent);
    box->setObjectName(name);
    box->Item(0)->setObjectName(noName);
    box->Item(1)->setObjectName(yesName);
    return box;
}

}  // namespace

TDecayForm::TDecayForm(QWidget* owner, std::filesystem::path helpFile)
    : TInputDialog(owner, "DecayForm", "Radioactive/Biological Decay", std::move(helpFile), kHelpTopic) {
    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    MakeTabsReachable(*PageControl);
    DecaySheet = NewDecaySheet();
    PageControl->addTab(DecaySheet, "Decay");
    RangeSheet = NewRangeSheet();
    PageControl->addTab(RangeSheet, "Ranges");

    // OKBtnClick is the OK handler given to NewButtons, so DecayData and DecayGrpList are written
    // only there, just before accept.
    const Buttons buttons =
        NewButtons({"OKBtn", "OK", "CancelBtn", "Cancel", "HelpBtn", "Help"}, [this] { OKBtnClick(); });
    OKBtn = buttons.Ok;
    CancelBtn = buttons.Cancel;
    HelpBtn = buttons.Help;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(ButtonRow(buttons));

    // Selections from code run the switch handler too, as clicks do.
    connect(SourceDecayBox->Items(), &QButtonGroup::idToggled, this, [this] { DecaySwitchClick(); });
    connect(GroupDecayBox->Items(), &QButtonGroup::idToggled, this, [this] { DecaySwitchClick(); });
    // TCountEdit checks the typed count first (its own connection is older), then these run.
    connect(NDepthRanges, &TCountEdit::CountChanged, this, &TDecayForm::NDepthRangesChange);
    connect(NDepthRanges, &TNumericEdit::UserOnChange, this, &TDecayForm::NDepthRangesTyped);

    // ReadShown stores the shown range into Ranges before ShowEntry changes CurrentRange, so edits
    // follow the range they were made on.
    Navigator->Count = [this] { return NavigableDecayRanges(NumRanges, Ranges); };
    Navigator->ReadShown = [this] { ReadRangeControls(); };
    // ShowEntry sets Moved so that NextBtnClick can tell a Next click that advanced from one at
    // the last range, where ShowEntry is not reached.
    Navigator->ShowEntry = [this](int index) {
        CurrentRange = index;
        Moved = true;
        ShowRange();
    };
    // The navigator's own handlers run first; these see whether the click moved.
    connect(NextBtn, &QPushButton::clicked, this, &TDecayForm::NextBtnClick);
    // First, Previous and Last clear Moved, so a later Next that does not move is not taken for a
    // move left over from these buttons.
    for (QPushButton* button : {FirstBtn, PreviousBtn, LastBtn})
        connect(button, &QPushButton::clicked, this, [this] { Moved = false; });
}

QWidget* TDecayForm::NewDecaySheet() {
    auto* sheet = new QWidget;
    sheet->setObjectName("DecaySheet");
    auto* layout = new QVBoxLayout(sheet);

    auto* countRow = new QGridLayout;
    NDepthRanges = new TCountEdit("depth ranges", kMaxLayerCount, sheet);
    NDepthRanges->setObjectName("NDepthRanges");
    AddFieldRow(*countRow, 0, "Number of Depth Rangers:", NDepthRanges);
    countRow->setColumnStretch(2, 1);
    layout->addLayout(countRow);

    // Each switch group carries its half-life row.
    const auto switchGroup = [&](TRadioGroup*& box, const QString& name, const QString& caption,
                                 const QString& noName, const QString& yesName, QAbstractButton*& no,
                                 QAbstractButton*& yes, const QString& label, const QString& labelName,
                                 const QString& valueName, const QString& unitName, QWidget*& labelWidget,
                                 TFloatEdit*& value, TUnitCombo*& unit) {
        // The lambda fills the form's members through references, so each call sets the box, its
        // two buttons, the label and the value and unit of one half-life row.
        box = NewSwitchGroup(*sheet, name, caption, noName, yesName);
        no = box->Item(0);
        yes = box->Item(1);
        const TValueUnitField field = MakeValueUnitField(*sheet, valueName, unitName, kHalfLifeUnits);
        value = field.Value;
        unit = field.Unit;
        auto* grid = new QGridLayout;
        // AddFieldRow returns the row's label, which DecaySwitchClick hides and shows together
        // with the value and the unit.
        labelWidget = AddFieldRow(*grid, 0, label, field);
        labelWidget->setObjectName(labelName);
        grid->setColumnStretch(3, 1);
        layout->addWidget(box);
        layout->addLayout(grid);
    };
    switchGroup(SourceDecayBox, "SourceDecayBox", "Source Decay", "NoSource", "YesSource", NoSource,
                YesSource, "Source Half-Life", "SourceLabel", "SourceHalfLife", "uSourceHalfLife",
                SourceLabel, SourceHalfLife, uSourceHalfLife);
    switchGroup(GroupDecayBox, "GroupDecayBox", "Base Decay", "NoBase", "YesBase", NoBase, YesBase,
                "Base Half-Life", "BaseLabel", "BaseHalfLife", "uBaseHalfLife", BaseLabel, BaseHalfLife,
                uBaseHalfLife);
    layout->addStretch(1);
    return sheet;
}

QWidget* TDecayForm::NewRangeSheet() {
    auto* sheet = new QWidget;
    sheet->setObjectName("RangeSheet");
    Navigator =
        new TListNavigator({"RangeNumText", {"FirstBtn", "PreviousBtn", "NextBtn", "LastBtn"}, {}}, sheet);
    RangeNumText = Navigator->NumberText;
    FirstBtn = Navigator->FirstBtn;
    PreviousBtn = Navigator->PreviousBtn;
    NextBtn = Navigator->NextBtn;
    LastBtn = Navigator->LastBtn;

    const TValueUnitField top = MakeValueUnitField(*sheet, "TopDepth", "uTopDepth", kDecayDepthUnits);
    const TValueUnitField bottom =
        MakeValueUnitField(*sheet, "BottomDepth", "uBottomDepth", kDecayBottomDepthUnits);
    const TValueUnitField halfLife = MakeValueUnitField(*sheet, "HalfLife", "uHalfLife", kHalfLifeUnits);
    TopDepth = top.Value;
    uTopDepth = top.Unit;
    BottomDepth = bottom.Value;
    uBottomDepth = bottom.Unit;
    HalfLife = halfLife.Value;
    uHalfLife = halfLife.Unit;

    auto* grid = new QGridLayout;
    AddFieldRow(*grid, 0, "Range Number", Navigator);
    AddFieldRow(*grid, 1, "Top Depth", top);
    AddFieldRow(*grid, 2, "Bottom Depth", bottom);
    AddFieldRow(*grid, 3, "Half Life", halfLife);
    grid->setColumnStretch(3, 1);
    auto* layout = new QVBoxLayout(sheet);
    layout->addLayout(grid);
    layout->addStretch(1);
    return sheet;
}

void TDecayForm::FormActivate() {
    // The rows start hidden and both switches start at No. Selecting Yes further down is then a
    // real change, so idToggled fires and shows the row even when Yes was left selected by an
    // earlier session.
    for (QWidget* w : std::initializer_list<QWidget*>{SourceLabel, SourceHalfLife, uSourceHalfLife, BaseLabel,
                                                      BaseHalfLife, uBaseHalfLife})
        w->setVisible(false);
    SourceDecayBox->SetItemIndex(0);
    GroupDecayBox->SetItemIndex(0);

    CurrentRange = 0;
    Navigator->SetIndex(0);
    // DecayGrpList is assigned from Ranges only in OKBtnClick, so Cancel leaves the caller's list
    // as it was.
    Ranges = CountedList<SDecayGrp>(DecayGrpList);
    // A negative count from a file is shown as it is and counts as 0.
    NDepthRanges->SetCount(DecayData.NRanges);
    // NumRanges is read back from the edit, so it matches the applied count that ShowRange and the
    // navigator are bounded by.
    NumRanges = NDepthRanges->Count();

    // The half-lives are written even when their decay is off, so switching it on in the dialog
    // shows the stored value.
    SourceHalfLife->WriteValue(DecayData.TopHalfLife);
    uSourceHalfLife->SetText(DecayData.uTopHalfLife);
    BaseHalfLife->WriteValue(DecayData.BottomHalfLife);
    uBaseHalfLife->SetText(DecayData.uBottomHalfLife);
    SourceDecayBox->SetItemIndex(DecayData.TopDecay ? 1 : 0);
    GroupDecayBox->SetItemIndex(DecayData.BottomDecay ? 1 : 0);

    // Shows range 0 when it is in use and held by the list; otherwise the range controls keep what
    // they held.
    ShowRange();
    PageControl->setCurrentWidget(DecaySheet);
}

void TDecayForm::DecaySwitchClick() {
    // This tests "not No" rather than "Yes", so with neither item selected the rows are shown.
    const bool source = !NoSource->isChecked();
    SourceLabel->setVisible(source);
    SourceHalfLife->setVisible(source);
    uSourceHalfLife->setVisible(source);
    const bool base = !NoBase->isChecked();
    BaseLabel->setVisible(base);
    BaseHalfLife->setVisible(base);
    uBaseHalfLife->setVisible(base);
}

bool TDecayForm::RangeShown() const {
    // The count and the list length are checked separately because they can differ. For example,
    // NumRanges 3 with a list of 2 and CurrentRange 2 gives false, so nothing is shown or read.
    return CurrentRange >= 0 && CurrentRange < NumRanges && CurrentRange < Ranges.Count();
}

void TDecayForm::ShowRange() {
    if (!RangeShown()) return;
    const SDecayGrp& range = Ranges[CurrentRange];
    TopDepth->WriteValue(range.TopDepth);
    uTopDepth->SetText(range.uTopDepth);
    BottomDepth->WriteValue(range.BottomDepth);
    uBottomDepth->SetText(range.uBottomDepth);
    HalfLife->WriteValue(range.HalfLife);
    uHalfLife->SetText(range.uHalfLife);
}

void TDecayForm::ReadRangeControls() {
    if (!RangeShown()) return;
    SDecayGrp& range = Ranges[CurrentRange];
    range.TopDepth = TopDepth->Value();
    range.uTopDepth = uTopDepth->Text();
    range.BottomDepth = BottomDepth->Value();
    range.uBottomDepth = uBottomDepth->Text();
    range.HalfLife = HalfLife->Value();
    range.uHalfLife = uHalfLife->Text();
}

void TDecayForm::NDepthRangesChange(int count) {
    if (!Activated()) return;
    // The shown range is stored while the old count still holds it, so that a range the new count cuts
    // keeps its edits for when the count grows again.
    ReadRangeControls();
    NumRanges = count;
    // uDepth goes along for the ranges of a list that had none.
    SetDecayRangeCount(Ranges, NumRanges, uDepth);
    // The Ranges tab is shown only while at least one range is in use; a count of 0 hides it.
    PageControl->setTabVisible(PageControl->indexOf(RangeSheet), NumRanges != 0);
    // Back to the first range, which is shown afresh also when it was shown already: the controls must
    // never hold a range other than CurrentRange, or OK would store them into it.
    CurrentRange = 0;
    Navigator->SetIndex(0);
    ShowRange();
}

void TDecayForm::NDepthRangesTyped() {
    // Acts only on a negative typed number: Value() still holds what was typed, while the count in
    // effect is already 0.
    if (!Activated() || NDepthRanges->Value() >= 0) return;
    // The count edit has already applied the negative count as 0.
    UiInteraction().Message("Number of Ranges to Small", "Number of depth ranges must be at least zero.",
                            MessageIcon::Error, MessageButtons::Ok);
    // Writing 0 back makes the edit show the count that is in effect.
    NDepthRanges->SetCount(0);
}

void TDecayForm::NextBtnClick() {
    // A Next click at the last range does not reach ShowEntry, so Moved is still false and the
    // shown top depth is left alone.
    if (!Moved) return;
    // TopDepthAfterNext may propose a top depth for the range just reached, from Ranges and the
    // value shown; when it gives none, the shown value stays.
    Moved = false;
    if (const std::optional<double> top = TopDepthAfterNext(Ranges, CurrentRange, TopDepth->Value()))
        TopDepth->WriteValue(*top);
}

void TDecayForm::OKBtnClick() {
    // NRanges is taken from Count(), the applied count, so a negative typed number is stored as 0.
    DecayData.NRanges = NDepthRanges->Count();
    DecayData.TopHalfLife = SourceHalfLife->Value();
    DecayData.uTopHalfLife = uSourceHalfLife->Text();
    DecayData.BottomHalfLife = BaseHalfLife->Value();
    DecayData.uBottomHalfLife = uBaseHalfLife->Text();
    // The flags come from the Yes buttons, so with neither item selected both decays are stored as
    // off.
    DecayData.TopDecay = YesSource->isChecked();
    DecayData.BottomDecay = YesBase->isChecked();
    // The shown range is read before Taken, so its edits reach DecayGrpList.
    ReadRangeControls();
    // Ranges cut by the count are dropped now; a list whose count was never changed comes back whole.
    DecayGrpList = Ranges.Taken();
    accept();
}

}  // namespace quellix

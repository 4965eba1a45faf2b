/*
 * A tabbed dialog for a model's top and bottom boundary conditions. The first tab holds two radio
 * groups, and clicks on them show only the tabs of the chosen types. Those tabs hide the top
 * inputs and the outflow velocity when VariableProperties is set. FormActivate hides every type
 * tab, fills the controls from BoundaryData through ShowBoundaryData and returns to the first tab.
 * OK checks the water content, copies the controls back into BoundaryData with
 * ReadBoundaryControls and accepts. BoundaryData and VariableProperties must hold the model's
 * values before FormActivate runs, because it and the click handlers read them.
 */
#include "modelwindow/dialogs/forms/BoundaryConditionForm.h"

#include "controls/forms/FloatEdit.h"
#include "controls/forms/RadioGroup.h"
#include "controls/symbols/forms/SymbolChooser.h"
#include "controls/forms/UnitCombo.h"
#include "model/units/UnitNames.h"
#include "platform/forms/Interaction.h"
#include "platform/forms/TabPages.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quellix {

// A QPointer to the form, which becomes null once the form is destroyed.
QPointer<TBoundaryConditionForm> BoundaryConditionForm;

namespace {

constexpr int kHelpTopic = 208;

// Types of the radio groups' items (item index + 1 is the stored code).
constexpr int kZeroFluxItem = 0;
// The click handlers compare checkedId() with these values directly, so ids are taken as item
// indices. The top group's Finite Mass item (2) is handled by the default case, not by
// kFixedOutflowItem.
constexpr int kConstantConcItem = 1;
constexpr int kFixedOutflowItem = 2;

// A bold caption in the given style-sheet colour name, such as "navy", used for group headings.
QLabel* NewCaption(const QString& text, const char* colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QString("font-weight: bold; color: %1;").arg(colour));
    return label;
}

// Both overloads add one row at `row` and then advance it, so successive calls stack rows in the
// order they are made.
void AddField(QGridLayout& grid, int& row, const QString& label, const TValueUnitField& field) {
    AddFieldRow(grid, row++, label, field);
}

void AddField(QGridLayout& grid, int& row, const QString& label, TFloatEdit* edit) {
    AddFieldRow(grid, row++, label, edit);
}

// A page whose rows stay at the top.
QGridLayout* NewPageGrid(QWidget& page) {
    auto* outer = new QVBoxLayout(&page);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    outer->addStretch(1);
    return grid;
}

}  // namespace

// Builds all six tabs up front. The type tabs start visible here and are hidden each time
// FormActivate runs. The symbol chooser's controls are exposed through this form's members.
TBoundaryConditionForm::TBoundaryConditionForm(QWidget* owner, std::vector<TLibrary> libraries,
                                               std::filesystem::path bitmapDir,
                                               std::array<std::string, 16>* customColors,
                                               std::filesystem::path helpFile)
    : TInputDialog(owner, "BoundaryConditionForm", "Boundary Conditions", std::move(helpFile), kHelpTopic) {
    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    MakeTabsReachable(*PageControl);
    // Each tab is created without a parent; addTab then gives it to the tab widget.
    const auto newTab = [this](const QString& name, const QString& caption) {
        auto* tab = new QWidget;
        tab->setObjectName(name);
        PageControl->addTab(tab, caption);
        return tab;
    };
    BoundaryTab = newTab("BoundaryTab", "Boundary Conditions");
    TopConcTab = newTab("TopConcTab", "Top - Constant Conc.");
    TopFiniteMassTab = newTab("TopFiniteMassTab", "Top - Finite Mass");
    BottomConcTab = newTab("BottomConcTab", "Bottom - Constant Conc.");
    BottomFixedOutflowTab = newTab("BottomFixedOutflowTab", "Bottom - Fixed Outflow");
    FixedOutflowSymbolTab = newTab("FixedOutflowSymbolTab", "Fixed Outflow Symbol");

    // Boundary types.
    {
        TopBoundary =
            new TRadioGroup({}, {"Zero Flux", "Constant Concentration", "Finite Mass"}, 1, BoundaryTab);
        TopBoundary->setObjectName("TopBoundary");
        TopBoundary->setToolTip("Select the top boundary condition");
        // The group's QButtonGroup is kept so that the handlers, ShowBoundaryData and
        // ReadBoundaryControls can read checkedId().
        TopBoundaryItems = TopBoundary->Items();
        BottomBoundary = new TRadioGroup(
            {}, {"Zero Flux", "Constant Conc", "Fixed Outflow Velocity", "Infinite Thickness"}, 1,
            BoundaryTab);
        BottomBoundary->setObjectName("BottomBoundary");
        BottomBoundary->setToolTip("Select the bottom boundary condition");
        BottomBoundaryItems = BottomBoundary->Items();
        auto* layout = new QVBoxLayout(BoundaryTab);
        layout->addWidget(NewCaption("Top Boundary", "navy", BoundaryTab));
        layout->addWidget(TopBoundary);
        layout->addWidget(NewCaption("Bottom Boundary", "navy", BoundaryTab));
        layout->addWidget(BottomBoundary);
        layout->addStretch(1);
        connect(TopBoundaryItems, &QButtonGroup::idClicked, this, &TBoundaryConditionForm::TopBoundaryClick);
        connect(BottomBoundaryItems, &QButtonGroup::idClicked, this,
                &TBoundaryConditionForm::BottomBoundaryClick);
    }

    // Constant top concentration.
    {
        const QString hint = "Enter the concentration at the top boundary";
        TopConc = MakeValueUnitField(*TopConcTab, "TopConc", "uTopConc", kConcUnits, hint, hint);
        QGridLayout* grid = NewPageGrid(*TopConcTab);
        int row = 0;
        AddField(*grid, row, "Constant Top Concentration:", TopConc);
    }

    // Finite-mass source: the source and its leachate collection, then the reference height of
    // leachate either as given or through the waste it comes from.
    {
        QWidget& page = *TopFiniteMassTab;
        // Each unit combo is named "u" plus the field name, matching the record's u-prefixed unit
        // members.
        const auto field = [&page](const QString& name, UnitList units, const QString& hint) {
            return MakeValueUnitField(page, name, "u" + name, units, hint, hint);
        };
        QGridLayout* grid = NewPageGrid(page);
        int row = 0;
        grid->addWidget(NewCaption("Specify", "blue", &page), row++, 0);
        ISConc = field("ISConc", kConcUnits, "Enter the intial concentration of the source");
        AddField(*grid, row, "Initial Source Concentration:", ISConc);
        RIConc = field("RIConc", kRateUnits, "Enter the rate that the source concentration increases");
        AddField(*grid, row, "Rate of Increase in Conc:", RIConc);
        VLCollect = field("VLCollect", kVelocityUnits, "Enter the volume of leachate collected");
        AddField(*grid, row, "Volume of Leachate Collected:", VLCollect);
        CRHalfLife =
            field("CRHalfLife", kTimeUnits, "Enter the half life for  the conversion rate of the leachate");
        AddField(*grid, row, "Conversion Rate Half Life:", CRHalfLife);
        grid->addWidget(NewCaption("and either", "blue", &page), row++, 0);
        RHLeachate = field("RHLeachate", kLengthUnits, "Enter the reference height of the leachate");
        AddField(*grid, row, "Ref Height of Leachate:", RHLeachate);
        grid->addWidget(NewCaption("or", "blue", &page), row++, 0);
        TWase = field("TWase", kLengthUnits, "Enter the thickness of the leachable waste mass");
        AddField(*grid, row, "Thickness of Wase:", TWase);
        WDensity = field("WDensity", kDensityUnits, {});
        AddField(*grid, row, "Waste Density:", WDensity);
        PMass = MakeFloatEdit(page, "PMass", "Enter the proportion of leachable waste");
        AddField(*grid, row, "Proportion of Mass:", PMass);
        VWContent = MakeFloatEdit(page, "VWContent", "Enter the volumetric water content of the waste");
        AddField(*grid, row, "Volumetric Water Content:", VWContent);
        // Leaving the water-content edit checks it at once. An out-of-range value is reset to 0
        // and focus returns to the edit.
        connect(VWContent, &TFloatEdit::UserOnExit, this, &TBoundaryConditionForm::VWContentExit);
    }

    // Constant base concentration.
    {
        const QString hint = "Enter the concentration for the base";
        BaseConc = MakeValueUnitField(*BottomConcTab, "BaseConc", "uBaseConc", kConcUnits, hint, hint);
        QGridLayout* grid = NewPageGrid(*BottomConcTab);
        int row = 0;
        AddField(*grid, row, "Constant Base Concentration:", BaseConc);
    }

    // Fixed outflow through the base.
    {
        QWidget& page = *BottomFixedOutflowTab;
        const auto field = [&page](const QString& name, UnitList units, const QString& hint) {
            return MakeValueUnitField(page, name, "u" + name, units, hint, hint);
        };
        QGridLayout* grid = NewPageGrid(page);
        int row = 0;
        LLength = field("LLength", kLengthUnits, "Enter the length of the landfill");
        AddField(*grid, row, "Landfill Length:", LLength);
        LWidth = field("LWidth", kLengthUnits, "Enter the width of the landfill");
        AddField(*grid, row, "Landfill Width:", LWidth);
        BThickness = field("BThickness", kLengthUnits, "Enter the thickness of the base aquifer");
        AddField(*grid, row, "Base Thickness:", BThickness);
        BPorosity = MakeFloatEdit(page, "BPorosity", "Enter the porosity of the base aquifer");
        AddField(*grid, row, "Base Porosity:", BPorosity);
        BOVelocity =
            field("BOVelocity", kBaseOutflowVelocityUnits, "Enter the outflow velocity of the base aquifer");
        // The label that AddFieldRow returns is kept so that BottomBoundaryClick can hide it
        // together with BOVelocity.
        BaseOutflowVelocity =
            static_cast<QLabel*>(AddFieldRow(*grid, row++, "Base Outflow Velocity:", BOVelocity));
        BaseOutflowVelocity->setObjectName("BaseOutflowVelocity");
    }

    // The base's symbol.
    {
        // The libraries and the bitmap folder are moved into the chooser. The custom colours are
        // passed as a pointer to the caller's array, not copied.
        SymbolChooser = new TSymbolChooser(std::move(libraries), std::move(bitmapDir), customColors,
                                           FixedOutflowSymbolTab);
        // These members point at controls the chooser holds, and they live only as long as the
        // chooser does.
        LibraryCombo = SymbolChooser->LibraryCombo;
        SymbolGrid = SymbolChooser->SymbolGrid;
        StatusBar = SymbolChooser->StatusBar;
        ForegroundColorRect = SymbolChooser->ForegroundColorRect;
        BackgroundColorRect = SymbolChooser->BackgroundColorRect;
        ForegroundColor = SymbolChooser->ForegroundColor;
        BackgroundColor = SymbolChooser->BackgroundColor;
        FillSizeEdit = SymbolChooser->FillSizeEdit;
        auto* layout = new QVBoxLayout(FixedOutflowSymbolTab);
        layout->addWidget(SymbolChooser);
        layout->addStretch(1);
    }

    // NewButtons receives names and captions in pairs for OK, Cancel and Help, and only OK gets a
    // handler here. The "&" in a caption marks its keyboard accelerator.
    const Buttons buttons = NewButtons({"OKButton", "&OK", "CancelButton", "&Cancel", "HelpButton", "Help"},
                                       [this] { OKButtonClick(); });
    OKButton = buttons.Ok;
    CancelButton = buttons.Cancel;
    HelpButton = buttons.Help;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(ButtonRow(buttons));
}

void TBoundaryConditionForm::FormActivate() {
    // Centres the dialog on the available area of its screen. With no screen, the dialog stays
    // where it was.
    if (const QScreen* shown = screen()) move(shown->availableGeometry().center() - rect().center());
    // The library list was filled from the libraries when the chooser was made.
    for (QWidget* tab :
         {TopConcTab, TopFiniteMassTab, BottomConcTab, BottomFixedOutflowTab, FixedOutflowSymbolTab}) {
        SetTabVisible(tab, false);
    }
    // This runs after the hiding, so the handlers it calls make only the chosen types' tabs
    // visible again.
    ShowBoundaryData();
    // The handlers switch to the tabs they show, so the first tab has to be made current last.
    PageControl->setCurrentWidget(BoundaryTab);
}

void TBoundaryConditionForm::ShowBoundaryData() {
    const SBoundaryData& record = BoundaryData;
    // Selecting an item from here raises no click; the tabs of the types are shown as a click would.
    TopBoundary->SetItemIndex(record.Top - 1);
    // When no item is checked (checkedId() is -1), no handler runs and the type tabs stay hidden.
    // For example, a stored Top of 3 selects item 2, whose handler shows Finite Mass unless
    // VariableProperties is set.
    if (TopBoundaryItems->checkedId() >= 0) TopBoundaryClick();
    BottomBoundary->SetItemIndex(record.Bottom - 1);
    if (BottomBoundaryItems->checkedId() >= 0) BottomBoundaryClick();

    // Every field is filled whatever type is chosen, so switching type in the dialog shows the
    // stored values of the other types.
    TopConc.Show(record.Top2.Conc, record.Top2.uConc);

    const SBoundaryTop3& top3 = record.Top3;
    ISConc.Show(top3.Conc, top3.uConc);
    RIConc.Show(top3.Rate, top3.uRate);
    VLCollect.Show(top3.Volume, top3.uVolume);
    TWase.Show(top3.Thickness, top3.uThickness);
    WDensity.Show(top3.Density, top3.uDensity);
    PMass->WriteValue(top3.Proportion);
    VWContent->WriteValue(top3.WaterContent);
    CRHalfLife.Show(top3.GRate, top3.uGRate);
    RHLeachate.Show(top3.Height, top3.uHeight);

    BaseConc.Show(record.Bottom2.Conc, record.Bottom2.uConc);

    const SBoundaryBottom3& bottom3 = record.Bottom3;
    LLength.Show(bottom3.Length, bottom3.uLength);
    LWidth.Show(bottom3.Width, bottom3.uWidth);
    BThickness.Show(bottom3.Thickness, bottom3.uThickness);
    BPorosity->WriteValue(bottom3.Porosity);
    BOVelocity.Show(bottom3.Velocity, bottom3.uVelocity);
    SymbolChooser->ShowSymbol(
        {bottom3.SymbolLibrary, bottom3.SymbolCode, bottom3.FGColor, bottom3.BGColor, bottom3.FillSize});
}

void TBoundaryConditionForm::ReadBoundaryControls() {
    SBoundaryData& record = BoundaryData;
    // A group with nothing checked leaves its stored code unchanged. Otherwise the item index plus
    // 1 is stored; for example, item 2 gives 3.
    if (const int item = TopBoundaryItems->checkedId(); item >= 0) record.Top = item + 1;
    if (const int item = BottomBoundaryItems->checkedId(); item >= 0) record.Bottom = item + 1;

    // All fields are read back, including those of types not chosen, so their edits are kept in
    // the record.
    TopConc.Read(record.Top2.Conc, record.Top2.uConc);

    // RSG and uRSG are not shown and stay as they came.
    SBoundaryTop3& top3 = record.Top3;
    ISConc.Read(top3.Conc, top3.uConc);
    RIConc.Read(top3.Rate, top3.uRate);
    VLCollect.Read(top3.Volume, top3.uVolume);
    TWase.Read(top3.Thickness, top3.uThickness);
    WDensity.Read(top3.Density, top3.uDensity);
    top3.Proportion = PMass->Value();
    top3.WaterContent = VWContent->Value();
    CRHalfLife.Read(top3.GRate, top3.uGRate);
    RHLeachate.Read(top3.Height, top3.uHeight);

    BaseConc.Read(record.Bottom2.Conc, record.Bottom2.uConc);

    SBoundaryBottom3& bottom3 = record.Bottom3;
    LLength.Read(bottom3.Length, bottom3.uLength);
    LWidth.Read(bottom3.Width, bottom3.uWidth);
    BThickness.Read(bottom3.Thickness, bottom3.uThickness);
    bottom3.Porosity = BPorosity->Value();
    BOVelocity.Read(bottom3.Velocity, bottom3.uVelocity);
    // With no library to choose from, the library stays as it came.
    const SymbolChoice symbol = SymbolChooser->ReadSymbol(
        {bottom3.SymbolLibrary, bottom3.SymbolCode, bottom3.FGColor, bottom3.BGColor, bottom3.FillSize});
    // The stored symbol is passed to ReadSymbol, and every field of its result is then written
    // back.
    bottom3.SymbolLibrary = symbol.Library;
    bottom3.SymbolCode = symbol.SymbolCode;
    bottom3.FGColor = symbol.FGColor;
    bottom3.BGColor = symbol.BGColor;
    bottom3.FillSize = symbol.FillSize;
}

void TBoundaryConditionForm::SetTabVisible(QWidget* tab, bool visible) {
    // Tabs are hidden rather than removed, so their pages and the values in them stay in place.
    PageControl->setTabVisible(PageControl->indexOf(tab), visible);
}

void TBoundaryConditionForm::ShowAndActivate(QWidget* tab) {
    SetTabVisible(tab, true);
    PageControl->setCurrentWidget(tab);
}

void TBoundaryConditionForm::TopBoundaryClick() {
    // Each case also hides the other top tab, so at most one top type tab is visible.
    switch (TopBoundaryItems->checkedId()) {
        case kZeroFluxItem:
            SetTabVisible(TopConcTab, false);
            SetTabVisible(TopFiniteMassTab, false);
            break;
        case kConstantConcItem:
            SetTabVisible(TopFiniteMassTab, false);
            // With time-varying properties the top concentration comes from the time periods.
            if (VariableProperties) {
                SetTabVisible(TopConcTab, false);
            } else {
                ShowAndActivate(TopConcTab);
            }
            break;
        default:
            SetTabVisible(TopConcTab, false);
            if (VariableProperties) {
                SetTabVisible(TopFiniteMassTab, false);
            } else {
                ShowAndActivate(TopFiniteMassTab);
            }
            break;
    }
}

void TBoundaryConditionForm::BottomBoundaryClick() {
    switch (BottomBoundaryItems->checkedId()) {
        // Each bottom case hides the tabs of the other types before showing its own, so only one
        // bottom type's tabs are visible at a time.
        case kConstantConcItem:
            SetTabVisible(BottomFixedOutflowTab, false);
            SetTabVisible(FixedOutflowSymbolTab, false);
            ShowAndActivate(BottomConcTab);
            break;
        case kFixedOutflowItem: {
            SetTabVisible(BottomConcTab, false);
            SetTabVisible(FixedOutflowSymbolTab, true);
            ShowAndActivate(BottomFixedOutflowTab);
            // With time-varying properties the outflow velocity comes from the time periods.
            BaseOutflowVelocity->setVisible(!VariableProperties);
            // The label and the value field are toggled on every click of this item, so clearing
            // VariableProperties and clicking again brings them back.
            BOVelocity.SetVisible(!VariableProperties);
            break;
        }
        default:  // zero flux, infinite thickness
            SetTabVisible(BottomConcTab, false);
            SetTabVisible(BottomFixedOutflowTab, false);
            SetTabVisible(FixedOutflowSymbolTab, false);
            break;
    }
}

// Accepts 0 to 1 inclusive; a NaN fails both comparisons and is rejected as well. On failure the
// message is shown, the edit is reset to 0 and given focus, and false is returned.
bool TBoundaryConditionForm::CheckWaterContent() {
    const double content = VWContent->Value();
    if (content >= 0.0 && content <= 1.0) return true;
    UiInteraction().Message("Error", "Volumetric Water Content must be between 0 and 1.", MessageIcon::Error,
                            MessageButtons::Ok);
    VWContent->WriteValue(0.0);
    VWContent->setFocus(Qt::OtherFocusReason);
    return false;
}

void TBoundaryConditionForm::VWContentExit() {
    // The result is ignored here; leaving the edit only corrects it.
    CheckWaterContent();
}

void TBoundaryConditionForm::OKButtonClick() {
    // Enter closes the dialog without leaving the edit, so the check runs here as well.
    if (!CheckWaterContent()) return;
    // The controls are read only after the check passes, so a rejected water content never reaches
    // BoundaryData.
    ReadBoundaryControls();
    accept();
}

}  // namespace quellix

/*
 * Builds and drives the Layer Data dialog, which edits the layers one at a time: a navigator over
 * the layers above tabs for the layer's values, its symbol and one sheet per fracture dimension.
 * FormActivate clamps LayerIndex and shows that layer. Each move reads the shown layer through
 * ReadLayerControls and then shows the next one through ShowMovedTo. OKBtnClick reads once more
 * and accepts. ReadLayerControls checks the sublayer count against the maximum sublayer thickness
 * and the room left in the column before it writes anything; it can ask the user, correct the
 * count or return false to stay on the layer. All three fracture sheets are filled from the layer,
 * but only the sheet of the selected type is visible and read back.
 */
#include "modelwindow/dialogs/forms/LayerDataForm.h"

#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/ListNavigator.h"
#include "controls/forms/RadioGroup.h"
#include "controls/symbols/forms/SymbolChooser.h"
#include "controls/symbols/forms/SymbolGrid.h"
#include "controls/forms/UnitCombo.h"
#include "engine/Engine.h"
#include "model/units/Units.h"
#include "modelwindow/dialogs/SublayerCheck.h"
#include "platform/forms/Interaction.h"
#include "platform/forms/TabPages.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quellix {

QPointer<TLayerDataForm> LayerDataForm;

namespace {

constexpr int kHelpTopic = 204;

// The texts of fracture sheet d (1 to 3), which differ from sheet to sheet as the program has always
// shown them.
struct FractureSheetTexts {
    const char* Name;
    const char* Caption;
    const char* OpeningLabel;
    const char* DispersionLabel;
    const char* DistributionLabel;
};
constexpr std::array<FractureSheetTexts, 3> kFractureSheets = {{
    {"Fracture1Tab", "1 Dimensional Fractures", "Opening Size", "Dispersion coefficient",
     "Distirubition Coefficient"},
    {"Fracture2Tab", "2 Dimensional Fructures", "Opening size", "Dispersion Coefficient",
     "Distribution Coefficient"},
    {"Fracture3Tab", "3 Dimensional Fructures", "Opening size", "Dispersion Coefficient",
     "Distibution Coefficient"},
}};

// The hints of fracture set `set` (from 0) on sheet d: the first sheet has one set and does not name
// it; the second speaks of "between the first set", the third of "for the first set".
struct SetHints {
    QString Spacing, Opening, NumSum;
};
// The set is ignored for dimension 1; for 2 and 3 it indexes kOrdinals, so it must be 0 to 2. For
// example, (2, 1) gives "Enter the spacing between the second set of fractures".
SetHints FractureSetHints(int dimensions, int set) {
    if (dimensions == 1) {
        return {"Enter the spacing between the fractures", "Enter the opening size of the fractures",
                "Enter the number to sum"};
    }
    static const std::array<QString, 3> kOrdinals = {"first", "second", "third"};
    const QString which = kOrdinals[static_cast<std::size_t>(set)] + " set of fractures";
    if (dimensions == 2) {
        return {"Enter the spacing between the " + which, "Enter the opening size of the " + which,
                "Enter the number to sum for the " + which};
    }
    return {"Enter the spacing for the " + which, "Enter the opening size for the " + which,
            "Enter the number to sum for the " + which};
}

// Gathers the layer's five symbol fields into one SymbolChoice for the chooser, which shows them
// here and is given them again when reading back.
SymbolChoice SymbolOf(const SLayer& layer) {
    return {layer.SymbolLibrary, layer.SymbolCode, layer.FGColor, layer.BGColor, layer.FillSize};
}

}  // namespace

TLayerDataForm::TLayerDataForm(QWidget* owner, ModelDocument& model, std::vector<TLibrary> libraries,
                               std::filesystem::path bitmapDir, std::array<std::string, 16>* customColors,
                               std::filesystem::path helpFile)
    : TInputDialog(owner, "LayerDataForm", "Layer Data", std::move(helpFile), kHelpTopic), Model(model) {
    Navigator = new TListNavigator(
        {"LayerNumText",
         {"FirstBtn", "PreviousBtn", "NextBtn", "LastBtn"},
         {"Go to first layer", "Go to previous layer", "Go to next layer", "Go to last layer"}},
        this);
    Navigator->NumberText->setToolTip("Current layer number");
    // TryReadShown passes on ReadLayerControls' result, which is false when the user chose to stay
    // on the layer to change its thickness.
    Navigator->Count = [this] { return NavigableCount(); };
    Navigator->TryReadShown = [this] { return ReadLayerControls(); };
    Navigator->ShowEntry = [this](int index) { ShowMovedTo(index); };
    auto* numberLabel = new QLabel("Layer Number", this);
    numberLabel->setBuddy(Navigator->NumberText);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(numberLabel);
    numberRow->addWidget(Navigator);
    numberRow->addStretch(1);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");

    MakeTabsReachable(*PageControl);
    LayerTab = NewLayerTab();
    PageControl->addTab(LayerTab, "Layer Data");

    SymbolSheet = new QWidget;
    SymbolSheet->setObjectName("SymbolSheet");
    // The symbol chooser sits alone on its sheet, with a stretch below it so it keeps its size.
    Symbol = new TSymbolChooser(std::move(libraries), std::move(bitmapDir), customColors, SymbolSheet);
    auto* symbolLayout = new QVBoxLayout(SymbolSheet);
    symbolLayout->addWidget(Symbol);
    symbolLayout->addStretch(1);
    PageControl->addTab(SymbolSheet, "Layer Symbol");
    // The status bar names the symbol under the pointer.
    connect(Symbol->SymbolGrid, &TSymbolGrid::CellMouseMove, Symbol, &TSymbolChooser::ShowDescription);

    // One sheet per dimension 1 to 3, added in order after the symbol sheet; FractureSheets[d - 1]
    // holds the controls of sheet d.
    for (int d = 1; d <= 3; ++d) {
        QWidget* tab = NewFractureTab(d);
        PageControl->addTab(tab, kFractureSheets[static_cast<std::size_t>(d - 1)].Caption);
    }

    const Buttons buttons =
        NewButtons({"OKBtn", "OK", "CancelBtn", "Cancel", "HelpBtn", "Help"}, [this] { OKBtnClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(numberRow);
    layout->addWidget(PageControl);
    layout->addLayout(ButtonRow(buttons));
}

QWidget* TLayerDataForm::NewLayerTab() {
    auto* tab = new QWidget;
    tab->setObjectName("LayerTab");
    LayerDataPanel = new QFrame(tab);
    LayerDataPanel->setObjectName("LayerDataPanel");
    QWidget& panel = *LayerDataPanel;

    Name = new QLineEdit(&panel);
    Name->setObjectName("Name");
    Name->setToolTip("Enter the name of the layer");
    NSubLayers = MakeIntegerEdit(panel, "NSubLayers", "Enter the number of sub-layers");
    // The value-unit pairs are kept as TValueUnitField, so Show and Read move each value together
    // with its unit.
    Thickness = MakeValueUnitField(panel, "thicknessEdit", "uThickness", kLayerThicknessUnits, {},
                                   "Select the units for the thickness");
    DryDensity = MakeValueUnitField(panel, "DryDensityEdit", "uDryDensity", kDensityUnits, {},
                                    "Select the units for the density");
    PorosityEdit = MakeFloatEdit(panel, "PorosityEdit");
    HydroDispCoef = MakeValueUnitField(panel, "HydroDispCoef", "uHDisp", kDispersionUnits, {},
                                       "Select the units for the coefficient of hydrodynamic dispersion");
    DistCoef = MakeValueUnitField(panel, "DistCoef0", "uDistCoef", kDistCoefUnits, {},
                                  "Select the units for the distribution coefficient");

    // The item index is SLayer::FractureType.
    Fractures =
        new TRadioGroup("Fractures", {"None", "1 Dimensional", "2 Dimensional", "3 Dimensional"}, 1, &panel);
    Fractures->setObjectName("Fractures");
    Fractures->setToolTip("Select the type of fractures");
    FractureButtons = Fractures->Items();
    // A click on an item, also on the one already selected, shows the sheet of its type (a selection
    // from code goes through SelectFracture).
    connect(FractureButtons, &QButtonGroup::idClicked, this, &TLayerDataForm::FracturesClick);

    auto* grid = new QGridLayout;
    AddFieldRow(*grid, 0, "Name:", Name);
    AddFieldRow(*grid, 1, "Number of Sub Layers", NSubLayers);
    AddFieldRow(*grid, 2, "Thickness", Thickness);
    AddFieldRow(*grid, 3, "Dry Density", DryDensity);
    AddFieldRow(*grid, 4, "Porosity", PorosityEdit);
    AddFieldRow(*grid, 5, "Coef of Hydro Disp", HydroDispCoef);
    AddFieldRow(*grid, 6, "Distribution Coef", DistCoef);
    auto* panelLayout = new QHBoxLayout(LayerDataPanel);
    panelLayout->addLayout(grid);
    panelLayout->addWidget(Fractures, 0, Qt::AlignTop);

    auto* tabLayout = new QVBoxLayout(tab);
    tabLayout->addWidget(LayerDataPanel);
    tabLayout->addStretch(1);
    return tab;
}

QWidget* TLayerDataForm::NewFractureTab(int dimensions) {
    // dimensions must be 1 to 3, since it indexes both the text table and FractureSheets from 0.
    const FractureSheetTexts& texts = kFractureSheets[static_cast<std::size_t>(dimensions - 1)];
    TFractureSheet& sheet = FractureSheets[static_cast<std::size_t>(dimensions - 1)];
    auto* tab = new QWidget;
    tab->setObjectName(texts.Name);
    sheet.Tab = tab;
    const QString d = QString::number(dimensions);

    // Columns: the row label, one column per set, the unit.
    const int unitColumn = dimensions + 1;
    auto* grid = new QGridLayout(tab);
    grid->addWidget(new QLabel("Dimension", tab), 0, 0);
    for (int set = 0; set < dimensions; ++set) {
        // The object names join the sheet and the set number: sheet 3, set 1 gives "Spacing31",
        // and sheet 2, set 2 gives "OpeningS22".
        const QString name = d + QString::number(set + 1);
        const SetHints hints = FractureSetHints(dimensions, set);
        const auto s = static_cast<std::size_t>(set);
        sheet.Spacing[s] = MakeFloatEdit(*tab, "Spacing" + name, hints.Spacing);
        sheet.Opening[s] = MakeFloatEdit(*tab, "OpeningS" + name, hints.Opening);
        sheet.NumSum[s] = MakeIntegerEdit(*tab, "NumSum" + name, hints.NumSum);
        grid->addWidget(new QLabel(QString::number(set + 1), tab), 0, set + 1, Qt::AlignHCenter);
        grid->addWidget(sheet.Spacing[s], 1, set + 1);
        grid->addWidget(sheet.Opening[s], 2, set + 1);
        grid->addWidget(sheet.NumSum[s], 3, set + 1);
    }
    sheet.DispCoef = MakeFloatEdit(*tab, "DispCoef" + d, "Enter the dispersion coefficient of the fractures");
    sheet.DistCoef =
        MakeFloatEdit(*tab, "DistCoef" + d, "Enter the distribution coefficient of the fractures");
    // One unit combo per row serves every set on the sheet; the Number to Sum row has none.
    sheet.uSpacing = MakeUnitCombo(*tab, "uSpacing" + d, kFractureLengthUnits);
    sheet.uOpenSize = MakeUnitCombo(*tab, "uOpenSize" + d, kFractureLengthUnits);
    sheet.uDispCoef = MakeUnitCombo(*tab, "uDispCoef" + d, kFractureDispersionUnits);
    sheet.uDCoef = MakeUnitCombo(*tab, "uDCoef" + d, kFractureDistCoefUnits);

    // Each row label gets the first set's field as its buddy.
    const auto label = [&](int row, const QString& text, QWidget* buddy) {
        auto* caption = new QLabel(text, tab);
        caption->setBuddy(buddy);
        grid->addWidget(caption, row, 0);
    };
    label(1, "Spacing", sheet.Spacing[0]);
    label(2, texts.OpeningLabel, sheet.Opening[0]);
    label(3, "Number to Sum", sheet.NumSum[0]);
    label(4, texts.DispersionLabel, sheet.DispCoef);
    label(5, texts.DistributionLabel, sheet.DistCoef);
    grid->addWidget(sheet.uSpacing, 1, unitColumn);
    grid->addWidget(sheet.uOpenSize, 2, unitColumn);
    grid->addWidget(sheet.DispCoef, 4, 1);
    grid->addWidget(sheet.uDispCoef, 4, unitColumn);
    grid->addWidget(sheet.DistCoef, 5, 1);
    grid->addWidget(sheet.uDCoef, 5, unitColumn);
    grid->setRowStretch(6, 1);
    return tab;
}

// LayerCount is limited to what Layers holds: 5 with 3 layers gives 3, and a negative count gives
// 0.
int TLayerDataForm::NavigableCount() const {
    return std::clamp(LayerCount, 0, static_cast<int>(Layers.size()));
}

int TLayerDataForm::FractureItem() const {
    return Fractures->ItemIndex();
}

// Code selection does not emit idClicked, so FracturesClick is called directly here to bring up
// the matching sheet.
void TLayerDataForm::SelectFracture(int item) {
    Fractures->SetItemIndex(item);
    FracturesClick();
}

void TLayerDataForm::FormActivate() {
    // The command's index (the clicked layer) is kept within the layers there are.
    LayerIndex = std::clamp(LayerIndex, 0, std::max(NavigableCount() - 1, 0));
    // All fracture sheets are hidden first; ShowLayerData then shows the one for the layer's type
    // through SelectFracture.
    for (const TFractureSheet& sheet : FractureSheets)
        PageControl->setTabVisible(PageControl->indexOf(sheet.Tab), false);
    Navigator->SetIndex(LayerIndex);
    ShowLayerData();
    PageControl->setCurrentWidget(LayerTab);
    Fractures->setEnabled(true);
}

void TLayerDataForm::FracturesClick() {
    // Only the sheet whose dimension equals the item is shown. For item 0, or with no item
    // selected, all three stay hidden and the current tab is not changed.
    const int item = FractureItem();
    for (int d = 1; d <= 3; ++d) {
        QWidget* tab = FractureSheets[static_cast<std::size_t>(d - 1)].Tab;
        PageControl->setTabVisible(PageControl->indexOf(tab), d == item);
    }
    if (item >= 1 && item <= 3)
        PageControl->setCurrentWidget(FractureSheets[static_cast<std::size_t>(item - 1)].Tab);
}

void TLayerDataForm::ShowLayerData() {
    // Outside the navigable layers the controls keep what they held.
    if (LayerIndex < 0 || LayerIndex >= NavigableCount()) return;
    const SLayer& layer = Layers[static_cast<std::size_t>(LayerIndex)];
    // The navigator's number is set here too, so callers other than a move keep it in step.
    Navigator->SetIndex(LayerIndex);

    Name->setText(QString::fromStdString(layer.Name));
    NSubLayers->WriteValue(layer.NSubLayer);
    Thickness.Show(layer.Thickness, layer.uThickness);
    DryDensity.Show(layer.DryDensity, layer.uDryDensity);
    PorosityEdit->WriteValue(layer.Porosity);
    HydroDispCoef.Show(layer.HydroDispCoef, layer.uHydroDispCoef);
    DistCoef.Show(layer.DistCoef, layer.uDistCoef);
    SelectFracture(layer.FractureType);

    // Every sheet shows the sets it has, so a change of type shows the layer's values at once.
    const SFractures& f = layer.Fractures;
    const std::array<double, 3> spacing = {f.Spacing1, f.Spacing2, f.Spacing3};
    const std::array<double, 3> opening = {f.Thickness1, f.Thickness2, f.Thickness3};
    const std::array<int, 3> number = {f.Number1, f.Number2, f.Number3};
    // Sheet index d has d + 1 sets, so the third sheet gets all three spacings. Dispersion,
    // distribution and the four units go to every sheet.
    for (std::size_t d = 0; d < FractureSheets.size(); ++d) {
        const TFractureSheet& sheet = FractureSheets[d];
        for (std::size_t set = 0; set <= d; ++set) {
            sheet.Spacing[set]->WriteValue(spacing[set]);
            sheet.Opening[set]->WriteValue(opening[set]);
            sheet.NumSum[set]->WriteValue(number[set]);
        }
        sheet.DispCoef->WriteValue(f.Dispersion);
        sheet.DistCoef->WriteValue(f.Distribution);
        sheet.uSpacing->SetText(f.uSpacing);
        sheet.uOpenSize->SetText(f.uThickness);
        sheet.uDispCoef->SetText(f.uDispersion);
        sheet.uDCoef->SetText(f.uDistribution);
    }

    // The symbol is shown from the layer's five symbol fields.
    Symbol->ShowSymbol(SymbolOf(layer));
}

bool TLayerDataForm::ReadLayerControls() {
    // With no layer shown, nothing is read and true lets the move or OK go ahead.
    if (LayerIndex < 0 || LayerIndex >= NavigableCount()) return true;
    SLayer& layer = Layers[static_cast<std::size_t>(LayerIndex)];

    // The sublayer check, in the model's working length unit.
    const double thickness = ConvertLength(Thickness.Value->Value(), Thickness.Unit->Text(), Model.Units);
    // The result is written back into the model, so later checks and the rest of the program see
    // the same maximum.
    Model.MaxThickness = EffectiveMaxThickness(Model.MaxThickness);
    // What the column holds, less the sublayers of the other layers.
    int mostSublayers = Engine::MaxSublayerCount;
    for (int i = 0; i < NavigableCount(); ++i) {
        if (i != LayerIndex) mostSublayers -= std::max(Layers[static_cast<std::size_t>(i)].NSubLayer, 0);
    }
    mostSublayers = std::max(mostSublayers, 0);
    // CheckSublayers reports whether the sublayers would be too thick, whether the count they need
    // is beyond the room left, and the count it proposes.
    const SublayerVerdict verdict =
        CheckSublayers(thickness, NSubLayers->Value(), Model.MaxThickness, mostSublayers);
    if (verdict.TooThick && verdict.BeyondLimit) {
        // No count can be offered: the typed one is kept, or the dialog stays open on the layer to mend it.
        const QString needed = verdict.AdjustedCount > Engine::MaxSublayerCount
                                   ? "more than " + QString::number(Engine::MaxSublayerCount)
                                   : QString::number(verdict.AdjustedCount);
        const MessageAnswer answer = UiInteraction().Message(
            "Sublayer Thickness Too Large",
            "Sublayer thickness is greater than the maximum permitted, and this layer would need " + needed +
                " sublayers to keep below it. A column holds at most " +
                QString::number(Engine::MaxSublayerCount) + " sublayers in all, which leaves at most " +
                QString::number(mostSublayers) +
                " for this layer. Would you like to keep the number of sublayers as typed? Choose No to "
                "change the thickness, or cancel and raise the maximum sublayer thickness.",
            MessageIcon::Error, MessageButtons::YesNo);
        // Yes keeps the typed count and stores the layer. Any other answer brings the Layer Data
        // tab forward, focuses the thickness and refuses the read, so nothing is stored.
        if (answer != MessageAnswer::Yes) {
            PageControl->setCurrentWidget(LayerTab);
            Thickness.Value->setFocus(Qt::OtherFocusReason);
            return false;
        }
    } else if (verdict.TooThick &&
        UiInteraction().Message("Sublayer Thickness Too Large",
                                "Sublayer thickness is greater than the maximum permitted. Would you like "
                                "to adjust the number of sublayers automatically?",
                                MessageIcon::Error, MessageButtons::YesNo) == MessageAnswer::Yes) {
        // The proposed count goes into the edit only on Yes; it is then read into the layer below,
        // and otherwise the typed count is stored.
        NSubLayers->WriteValue(verdict.AdjustedCount);
    }

    // Nothing is stored before the check, so a refused read leaves the layer unchanged.
    layer.Name = Name->text().toStdString();
    layer.NSubLayer = NSubLayers->Value();
    Thickness.Read(layer.Thickness, layer.uThickness);
    DryDensity.Read(layer.DryDensity, layer.uDryDensity);
    layer.Porosity = PorosityEdit->Value();
    DistCoef.Read(layer.DistCoef, layer.uDistCoef);
    HydroDispCoef.Read(layer.HydroDispCoef, layer.uHydroDispCoef);
    // With no item selected (a stored type outside 0..3) the type stays as it was.
    const int type = FractureItem();
    if (type >= 0) layer.FractureType = type;

    // Type 0 keeps the fracture data as they were.
    if (type >= 1 && type <= 3) {
        const TFractureSheet& sheet = FractureSheets[static_cast<std::size_t>(type - 1)];
        SFractures& f = layer.Fractures;
        const std::array<double*, 3> spacing = {&f.Spacing1, &f.Spacing2, &f.Spacing3};
        const std::array<double*, 3> opening = {&f.Thickness1, &f.Thickness2, &f.Thickness3};
        const std::array<int*, 3> number = {&f.Number1, &f.Number2, &f.Number3};
        // Only the sets of the chosen dimension are read. For example, type 2 writes Spacing1 and
        // Spacing2 and leaves Spacing3 as it was.
        for (std::size_t set = 0; set < static_cast<std::size_t>(type); ++set) {
            *spacing[set] = sheet.Spacing[set]->Value();
            *opening[set] = sheet.Opening[set]->Value();
            *number[set] = sheet.NumSum[set]->Value();
        }
        f.Dispersion = sheet.DispCoef->Value();
        f.Distribution = sheet.DistCoef->Value();
        f.uSpacing = sheet.uSpacing->Text();
        f.uThickness = sheet.uOpenSize->Text();
        f.uDispersion = sheet.uDispCoef->Text();
        f.uDistribution = sheet.uDCoef->Text();
        // Three-dimensional fractures have neither a fracture porosity nor a matrix retardation given.
        if (type == 3) {
            f.Porosity = -1.0;
            f.Retardation = -1.0;
        }
    }

    // ReadSymbol is given the layer's current symbol and returns the choice that is stored below.
    const SymbolChoice symbol = Symbol->ReadSymbol(SymbolOf(layer));
    layer.SymbolLibrary = symbol.Library;
    layer.SymbolCode = symbol.SymbolCode;
    layer.FGColor = symbol.FGColor;
    layer.BGColor = symbol.BGColor;
    layer.FillSize = symbol.FillSize;
    return true;
}

// Reached after a read that went ahead; it brings the Layer Data tab forward, so the new layer's
// values are in view whichever tab was open.
void TLayerDataForm::ShowMovedTo(int index) {
    LayerIndex = index;
    ShowLayerData();
    PageControl->setCurrentWidget(LayerTab);
}

void TLayerDataForm::OKBtnClick() {
    // The dialog closes with OK whatever the answer to the sublayer question, except where the user
    // chose to mend a layer that the column has no room for; a run refuses the values it cannot compute.
    if (!ReadLayerControls()) return;
    accept();
}

}  // namespace quellix

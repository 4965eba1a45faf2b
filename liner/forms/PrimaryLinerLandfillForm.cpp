/*
 * Builds the single-liner editor's tabs from shared panels and from its own General, Hydraulic
 * Heads and Outflow tabs, then wires the radio groups so that each selection shows or hides the
 * matching tabs and picture panels. FormActivate first lays out the kind, then selects the groups'
 * items from LandfillData and fills every panel. OK, the Calculate buttons and the showing of the
 * Outflow tab each read the controls back into LandfillData and GeneralData and call
 * BuildSingleLinerModel, keeping the result in LastBuild and showing its texts. A user edit clears
 * the calculated leakage and horizontal velocity.
 */
#include "liner/forms/PrimaryLinerLandfillForm.h"

#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/RadioGroup.h"
#include "controls/forms/UnitCombo.h"
#include "liner/forms/GeomembranePanel.h"
#include "liner/forms/LandfillPanels.h"
#include "liner/forms/LinerControls.h"
#include "liner/forms/MineralLayerPanel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quellix {

// Set by NewPrimaryLinerLandfillForm; being a QPointer, it becomes null once the editor is
// destroyed.
QPointer<TPrimaryLinerLandfillForm> PrimaryLinerLandfillForm;

namespace {

// Passed to TLandfillEditor as this editor's help topic.
constexpr int kHelpTopic = 220;

// Converts the std::string texts of the records and the builder for Qt widgets.
QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// The panels are created before the tabs because several tab pointers are taken from them. The
// geomembrane panel is given LandfillData.Geomembrane[0], the only geomembrane this editor edits.
// ConnectHandlers runs last, once every widget it connects to exists.
TPrimaryLinerLandfillForm::TPrimaryLinerLandfillForm(QWidget* owner, LinerEditorContext context)
    : TLandfillEditor(owner, "PrimaryLinerLandfillForm", "Primary Liner Landfill", std::move(context),
                      kHelpTopic) {
    Source = new TSourcePanel(kInfiltrationUnits, this);
    Geomembrane = new TGeomembranePanel({"GeomembraneTab", "", "", kHoleRadiusUnits},
                                        LandfillData.Geomembrane[0], this);
    // Both panels leave Collection false, so they are non-collection layers with a conductivity
    // and no phase.
    Liner = new TMineralLayerPanel({"ClayLinerTab", "Liner", "uLiner", "uLinerConductivity"}, this);
    Aquitard = new TMineralLayerPanel({"AquitardTab", "Aquitard", "uAquitard", "uAquitardK"}, this);
    Aquifer = new TAquiferPanel(this);

    PrimaryLinerTab = NewGeneralTab();
    SourceTab = Source->Tab;
    HydraulicHeadsTab = NewHeadsTab();
    GeomembraneTab = Geomembrane->Tab;
    DorvLeakageSheet = Geomembrane->DorvLeakageSheet;
    GiroudLeakageSheet = Geomembrane->GiroudLeakageSheet;
    ClayLinerTab = Liner->Tab;
    AquitardTab = Aquitard->Tab;
    AquiferTab = Aquifer->Tab;
    OutflowVelocityTab = NewOutflowTab();
    // Both leakage sheets carry the caption Leakage; ShowLeakageSheets lets at most one of them be
    // visible, since method 0 and method 1 exclude each other.
    LayOutPages({{PrimaryLinerTab, "General"},
                 {SourceTab, "Source"},
                 {HydraulicHeadsTab, "Hydraulic Heads"},
                 {GeomembraneTab, "Geomembrane"},
                 {DorvLeakageSheet, "Leakage"},
                 {GiroudLeakageSheet, "Leakage"},
                 {ClayLinerTab, "Clay Liner"},
                 {AquitardTab, "Aquitard (Attenuation Layer)"},
                 {AquiferTab, "Aquifer"},
                 {OutflowVelocityTab, "Outflow"}});
    ConnectHandlers();
}

// The General tab holds a left column with the title, the switch groups and the Laplace fields,
// and two schematic pictures, one vertical and one horizontal; ShowKind leaves only the picture
// for the kind visible.
QWidget* TPrimaryLinerLandfillForm::NewGeneralTab() {
    auto* tab = new QWidget;
    tab->setObjectName("PrimaryLinerTab");
    auto* layout = new QHBoxLayout(tab);
    auto* left = new QVBoxLayout;
    layout->addLayout(left, 1);

    TitleEdit = AddTitleRow(*tab, *left);

    GeomembraneGroup = MakeSwitchGroup(*tab, "GeomembraneGroup", "Geomembrane");
    PrimaryLinerGroup = MakeSwitchGroup(*tab, "PrimaryLinerGroup", "Clay Liner");
    AquitardGroup = MakeSwitchGroup(*tab, "AquitardGroup", "Aquitard");
    AquiferGroup = MakeSwitchGroup(*tab, "AquiferGroup", "Aquifer");
    UnitsGroup = MakeRadioGroup(*tab, "UnitsGroup", "Units", {"Metric", "Imperial"}, 2);
    CollectionGroup = MakeSwitchGroup(*tab, "CollectionGroup", "Collection System");
    auto* groups = new QGridLayout;
    groups->addWidget(GeomembraneGroup, 0, 0);
    groups->addWidget(PrimaryLinerGroup, 0, 1);
    groups->addWidget(AquitardGroup, 1, 0);
    groups->addWidget(AquiferGroup, 1, 1);
    groups->addWidget(UnitsGroup, 2, 0);
    groups->addWidget(CollectionGroup, 2, 1);
    left->addLayout(groups);

    // AddLaplaceFields returns the four Laplace edits. They are copied into TAU, N, SIG and RNU,
    // while Laplace.Show and Laplace.Read work through the struct.
    Laplace = AddLaplaceFields(*tab, *left);
    TAU = Laplace.TAU;
    N = Laplace.N;
    SIG = Laplace.SIG;
    RNU = Laplace.RNU;
    left->addStretch(1);

    VerticalModel = new QWidget(tab);
    VerticalModel->setObjectName("VerticalModel");
    auto* column = new QVBoxLayout(VerticalModel);
    column->setSpacing(0);
    Panel1 = MakePicturePanel(*VerticalModel, "Panel1", "Waste", WastePanelColor());
    Panel1->setMinimumHeight(60);
    CollectionLabel =
        MakePicturePanel(*VerticalModel, "CollectionLabel", "Collection System", CollectionPanelColor());
    GeomembraneLabel =
        MakePicturePanel(*VerticalModel, "GeomembraneLabel", "Geomembrane", GeomembranePanelColor());
    LinerLabel = MakePicturePanel(*VerticalModel, "LinerLabel", "Clay Liner", LinerPanelColor());
    AquitardLabel = MakePicturePanel(*VerticalModel, "AquitardLabel", "Aquitard", AquitardPanelColor());
    AquiferLabel = MakePicturePanel(*VerticalModel, "AquiferLabel", "Aquifer", AquiferPanelColor());
    // The vertical picture stacks waste, collection system, geomembrane, clay liner, aquitard and
    // aquifer from top to bottom with no spacing, and the group handlers hide the absent layers.
    for (QLabel* panel : {Panel1, CollectionLabel, GeomembraneLabel, LinerLabel, AquitardLabel, AquiferLabel})
        column->addWidget(panel);
    column->addStretch(1);
    // At least 160 px, and never narrower than its widest caption: a fixed minimum alone would
    // override what the panels need.
    VerticalModel->setMinimumWidth(std::max(160, column->minimumSize().width()));
    layout->addWidget(VerticalModel);

    HorizontalModel = new QWidget(tab);
    HorizontalModel->setObjectName("HorizontalModel");
    auto* row = new QHBoxLayout(HorizontalModel);
    row->setSpacing(0);
    Panel2 = MakePicturePanel(*HorizontalModel, "Panel2", "Waste", WastePanelColor());
    HorzGeomembraneLabel =
        MakePicturePanel(*HorizontalModel, "HorzGeomembraneLabel", "", GeomembranePanelColor());
    // A fixed 8 px width draws the geomembrane as a thin strip between the waste and the clay in
    // the side view.
    HorzGeomembraneLabel->setFixedWidth(8);
    HorzLinerLabel = MakePicturePanel(*HorizontalModel, "HorzLinerLabel", "Clay  ", LinerPanelColor());
    HorzAquitardLabel = MakePicturePanel(*HorizontalModel, "HorzAquitardLabel",
                                         "Aquitard (Attenuation Layer)          ", AquitardPanelColor());
    // Every side-view panel is given the same 120 px minimum height so that the layers line up in
    // one row.
    for (QLabel* panel : {Panel2, HorzGeomembraneLabel, HorzLinerLabel, HorzAquitardLabel}) {
        panel->setMinimumHeight(120);
        row->addWidget(panel);
    }
    layout->addWidget(HorizontalModel);
    return tab;
}

// The vertical group holds the leachate head on the liner and the groundwater level. The
// horizontal group holds the infiltration, two heads, their distance and the horizontal-flow
// calculation. ShowKind shows exactly one of the two groups.
QWidget* TPrimaryLinerLandfillForm::NewHeadsTab() {
    auto* tab = new QWidget;
    tab->setObjectName("HydraulicHeadsTab");
    auto* layout = new QVBoxLayout(tab);

    VerticalHeadGroup = new QGroupBox(tab);
    VerticalHeadGroup->setObjectName("VerticalHeadGroup");
    auto* vertical = new QVBoxLayout(VerticalHeadGroup);
    // The leachate row sits in its own panel so that CollectionGroupClick can hide it when there
    // is no collection system.
    LeachateHeadPanel = new QWidget(VerticalHeadGroup);
    LeachateHeadPanel->setObjectName("LeachateHeadPanel");
    auto* leachate = new QGridLayout(LeachateHeadPanel);
    // Zero margins keep the wrapped row aligned with the groundwater row that sits outside the
    // panel.
    leachate->setContentsMargins(0, 0, 0, 0);
    LeachateHead =
        MakeValueUnitField(*LeachateHeadPanel, "LeachateHeadE", "uLeachateHead", kLinerMetricImperialUnits);
    AddFieldRow(*leachate, 0, "Leachate Head on Primary Liner", LeachateHead);
    vertical->addWidget(LeachateHeadPanel);
    auto* groundwater = new QGridLayout;
    GroundwaterHead = MakeValueUnitField(*VerticalHeadGroup, "GroundwaterHeadE", "uGroundwaterHead",
                                         kLinerMetricImperialUnits);
    AddFieldRow(*groundwater, 0, "Groundwater level relative to top of Aquifer", GroundwaterHead);
    vertical->addLayout(groundwater);
    layout->addWidget(VerticalHeadGroup);

    HorizontalHeadGroup = new QGroupBox(tab);
    HorizontalHeadGroup->setObjectName("HorizontalHeadGroup");
    auto* horizontal = new QGridLayout(HorizontalHeadGroup);
    // In kind 1 these four fields are stored in Aquifer.Velocity, Head.Landfill, Head.Aquifer and
    // Aquifer.Thickness, in that order; ShowKind fills them and ReadLandfillControls reads them
    // back.
    HorzInfiltration =
        MakeValueUnitField(*HorizontalHeadGroup, "HorzInfiltration", "uHorzInfiltration", kInfiltrationUnits);
    HorzWasteHead = MakeValueUnitField(*HorizontalHeadGroup, "HorzWasteHead", "uHorzWasteHead",
                                       kLinerMetricImperialUnits);
    HorzAquitardHead = MakeValueUnitField(*HorizontalHeadGroup, "HorzAquitardHead", "uHorzAquitardHead",
                                          kLinerMetricImperialUnits);
    HorzHeadDistance = MakeValueUnitField(*HorizontalHeadGroup, "HorzHeadDistance", "uHorzHeadDistance",
                                          kLinerMetricImperialUnits);
    AddFieldRow(*horizontal, 0, "Infiltration in to Attenuation Layer", HorzInfiltration);
    AddFieldRow(*horizontal, 1, "Head in the Waste", HorzWasteHead);
    AddFieldRow(*horizontal, 2, "Head in the Attenuation Layer", HorzAquitardHead);
    AddFieldRow(*horizontal, 3, "Distance between Head Measurements:", HorzHeadDistance);
    // Placed into the horizontal group, where it shares CalculateClick with the leakage buttons;
    // GeomembraneGroupClick shows it only in kind 1 without a geomembrane.
    CalcHorzFlow = NewButton("CalcHorzFlow", "Calculate Horizontal Flow");
    CalcHorzFlow->setParent(HorizontalHeadGroup);
    HorzCalculatedVelocity = MakeResultEdit(*HorizontalHeadGroup, "HorzCalculatedVelocity");
    horizontal->addWidget(CalcHorzFlow, 4, 0);
    horizontal->addWidget(HorzCalculatedVelocity, 4, 1);
    layout->addWidget(HorizontalHeadGroup);
    layout->addStretch(1);
    return tab;
}

// The Outflow tab holds the outflow velocity input with its minimum-velocity label, plus result
// edits that OutflowVelocityTabShow fills from LastBuild.
QWidget* TPrimaryLinerLandfillForm::NewOutflowTab() {
    auto* tab = new QWidget;
    tab->setObjectName("OutflowVelocityTab");
    auto* layout = new QVBoxLayout(tab);

    layout->addWidget(MakeOutflowGroup(*tab, "Outflow in Aquifer", OutflowVelocity, MinOutflowLabel));

    auto* results = new QGroupBox("Calculated Results", tab);
    results->setObjectName("CalculatedResultsGroup");
    auto* resultLayout = new QVBoxLayout(results);
    auto* darcy = new QGridLayout;
    OutflowDarcy = MakeResultEdit(*results, "OutflowDarcy");
    AddFieldRow(*darcy, 0, "Darcy Velocity", OutflowDarcy);
    resultLayout->addLayout(darcy);
    // The head row sits in its own panel so that CollectionGroupClick can show it without a
    // collection system and hide it with one.
    CalculatedPanel = new QWidget(results);
    CalculatedPanel->setObjectName("CalculatedPanel");
    auto* head = new QGridLayout(CalculatedPanel);
    head->setContentsMargins(0, 0, 0, 0);
    CalculatedHead = MakeResultEdit(*CalculatedPanel, "CalculatedHead");
    AddFieldRow(*head, 0, "Leachate Head on Primary Liner", CalculatedHead);
    resultLayout->addWidget(CalculatedPanel);
    // The back-computed head is shown only without a collection system (kind 2).
    CalculatedPanel->hide();
    layout->addWidget(results);
    layout->addStretch(1);
    return tab;
}

// Each radio group's selection goes to its Click method. These handlers also run when FormActivate
// or ShowKind selects items from the data, and they only change what is visible, so filling the
// form never reads controls back.
void TPrimaryLinerLandfillForm::ConnectHandlers() {
    OnItemSelected(*GeomembraneGroup, *this, [this](int item) { GeomembraneGroupClick(item); });
    OnItemSelected(*PrimaryLinerGroup, *this, [this](int item) { PrimaryLinerGroupClick(item); });
    OnItemSelected(*AquitardGroup, *this, [this](int item) { AquitardGroupClick(item); });
    OnItemSelected(*AquiferGroup, *this, [this](int item) { AquiferGroupClick(item); });
    OnItemSelected(*CollectionGroup, *this, [this](int item) { CollectionGroupClick(item); });
    OnItemSelected(*Source->SourceTypeGroup, *this, [this](int item) { SourceTypeGroupClick(item); });
    OnItemSelected(*Geomembrane->LeakageMethod, *this, [this](int item) { LeakageMethodClick(item); });
    OnItemSelected(*UnitsGroup, *this, [this](int item) { UnitsGroupClick(item); });

    // The two geomembrane Calculate buttons and the horizontal-flow button share CalculateClick,
    // which reads the controls back and rebuilds.
    for (QPushButton* button : {Geomembrane->DorvLeakageBtn, Geomembrane->LeakageBtn, CalcHorzFlow})
        connect(button, &QPushButton::clicked, this, &TPrimaryLinerLandfillForm::CalculateClick);
    // The leakage and the horizontal velocity shown are those of the inputs they were calculated from.
    OnUserEdit(*this, *this, [this] { ClearCalculated(); });
    // Only a switch to the Outflow tab triggers a build, so its figures come from the inputs as
    // they stand at that moment.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
        if (PageControl->widget(index) == OutflowVelocityTab) OutflowVelocityTabShow();
    });

    // Each Change button edits the symbol fields of its layer's record copy; the geomembrane and
    // the clay liner use the first entry of their arrays.
    connect(Geomembrane->Symbol.Button, &QPushButton::clicked, this,
            [this] { ChangeSymbol(SymbolFieldsOf(LandfillData.Geomembrane[0])); });
    connect(Liner->Symbol.Button, &QPushButton::clicked, this,
            [this] { ChangeSymbol(SymbolFieldsOf(LandfillData.Liner[0])); });
    connect(Aquitard->Symbol.Button, &QPushButton::clicked, this,
            [this] { ChangeSymbol(SymbolFieldsOf(LandfillData.Aquitard)); });
    connect(Aquifer->Symbol.Button, &QPushButton::clicked, this,
            [this] { ChangeSymbol(SymbolFieldsOf(LandfillData.Aquifer)); });
}

// The layout of the kind (the first step of the fill).
void TPrimaryLinerLandfillForm::ShowKind() {
    // The flag is computed before the switch and applied after it to swap the vertical and
    // horizontal pictures and head groups; an unknown kind returns at default and changes none of
    // them.
    const bool horizontal = LandfillKind == kSingleLinerHorizontal;
    switch (LandfillKind) {
        // Kind 4 draws the collection system without offering it as a choice, and it is the only
        // kind that keeps the leakage method selectable.
        case kSingleLinerLandfill:
            CollectionLabel->show();
            CollectionGroup->hide();
            Source->LandfillLengthL->setText("Landfill Length");
            Geomembrane->LeakageMethod->show();
            setWindowTitle("Primary Liner Landfill");
            break;
        // Kind 2 takes the collection choice from sLiner, and selecting it runs
        // CollectionGroupClick, which sets the picture, the leachate row and the calculated-head
        // row. The leakage method is forced to item 0, so only the first leakage sheet can appear.
        case kSingleLinerVertical:
            CollectionLabel->hide();
            CollectionGroup->show();
            CollectionGroup->SetItemIndex(SwitchItem(LandfillData.sLiner));
            Source->LandfillLengthL->setText("Waste Length");
            Geomembrane->LeakageMethod->hide();
            Geomembrane->LeakageMethod->SetItemIndex(0);
            setWindowTitle("Vertical Migration");
            break;
        // Kind 1 has no collection system, no aquitard switch and no aquifer. fAquifer is zeroed
        // before FormActivate selects AquiferGroup from it, thicknesses are captioned as widths,
        // and the horizontal head fields are filled here because FormActivate fills only the
        // vertical ones.
        case kSingleLinerHorizontal:
            for (QWidget* widget :
                 {static_cast<QWidget*>(CollectionLabel), static_cast<QWidget*>(CollectionGroup),
                  static_cast<QWidget*>(AquitardGroup), static_cast<QWidget*>(AquiferLabel),
                  static_cast<QWidget*>(AquiferGroup)})
                widget->hide();
            Source->LandfillLengthL->setText("Waste Width");
            for (QLabel* label : {Geomembrane->ThicknessL, Liner->ThicknessL, Aquitard->ThicknessL})
                label->setText("Width");
            Geomembrane->LeakageMethod->hide();
            Geomembrane->LeakageMethod->SetItemIndex(0);
            setWindowTitle("Horizontal Migration");
            LandfillData.fAquifer = 0;
            SetTabVisible(*PageControl, AquiferTab, false);
            HorzInfiltration.Show(LandfillData.Aquifer.Velocity, LandfillData.Aquifer.UnitsVelocity);
            HorzWasteHead.Show(LandfillData.Head.Landfill, LandfillData.Head.UnitsLandfill);
            HorzAquitardHead.Show(LandfillData.Head.Aquifer, LandfillData.Head.UnitsAquifer);
            HorzHeadDistance.Show(LandfillData.Aquifer.Thickness, LandfillData.Aquifer.UnitsThickness);
            break;
        default:
            return;
    }
    VerticalModel->setVisible(!horizontal);
    VerticalHeadGroup->setVisible(!horizontal);
    HorizontalModel->setVisible(horizontal);
    HorizontalHeadGroup->setVisible(horizontal);
}

// ShowKind runs first because it zeroes fAquifer in kind 1 and fixes the leakage method before the
// groups are selected from the data.
void TPrimaryLinerLandfillForm::FormActivate() {
    ShowKind();
    const bool vertical = LandfillKind != kSingleLinerHorizontal;
    // Selecting the items runs the handlers, so the tabs, panels and pictures follow the data.
    GeomembraneGroup->SetItemIndex(SwitchItem(LandfillData.pGeomembrane));
    PrimaryLinerGroup->SetItemIndex(SwitchItem(LandfillData.pLiner));
    AquitardGroup->SetItemIndex(SwitchItem(LandfillData.fAquitard));
    AquiferGroup->SetItemIndex(SwitchItem(LandfillData.fAquifer));
    UnitsGroup->SetItemIndex(SwitchItem(LandfillData.Units));
    TitleEdit->setText(Text(LandfillData.Title));
    Source->SourceTypeGroup->SetItemIndex(SwitchItem(LandfillData.Source.Type));
    Source->Show(LandfillData.Source);
    if (vertical) {
        LeachateHead.Show(LandfillData.Head.Landfill, LandfillData.Head.UnitsLandfill);
        GroundwaterHead.Show(LandfillData.Head.Aquifer, LandfillData.Head.UnitsAquifer);
    }
    // The flag is true only in kind 4.
    Geomembrane->Show(LandfillData.Geomembrane[0], LandfillKind == kSingleLinerLandfill);
    // A method outside the group's items selects none and runs no handler.
    ShowLeakageSheets();
    Liner->Show(LandfillData.Liner[0]);
    Aquitard->Show(LandfillData.Aquitard);
    if (vertical) OutflowVelocity.Show(LandfillData.Aquifer.Velocity, LandfillData.Aquifer.UnitsVelocity);
    Aquifer->Show(LandfillData.Aquifer, vertical);
    // The Laplace settings are read from GeneralData, not from the landfill record.
    Laplace.Show(GeneralData);
    // Drawn after the panels are filled so the pictures match the records just shown.
    DrawLayerSymbols();
    PageControl->setCurrentWidget(PrimaryLinerTab);
}

// Mirrors FormActivate: kind-specific fields come first, then the switches, the title and the
// panels. In kind 1 the vertical head and outflow fields are skipped; otherwise LeachateHead,
// GroundwaterHead and OutflowVelocity would overwrite Head.Landfill, Head.Aquifer and
// Aquifer.Velocity, which were just read from the horizontal fields.
void TPrimaryLinerLandfillForm::ReadLandfillControls() {
    const bool vertical = LandfillKind != kSingleLinerHorizontal;
    SLandfill& lf = LandfillData;
    if (LandfillKind == kSingleLinerVertical) lf.sLiner = SwitchValue(*CollectionGroup);
    if (LandfillKind == kSingleLinerHorizontal) {
        HorzInfiltration.Read(lf.Aquifer.Velocity, lf.Aquifer.UnitsVelocity);
        HorzWasteHead.Read(lf.Head.Landfill, lf.Head.UnitsLandfill);
        HorzAquitardHead.Read(lf.Head.Aquifer, lf.Head.UnitsAquifer);
        HorzHeadDistance.Read(lf.Aquifer.Thickness, lf.Aquifer.UnitsThickness);
    }
    lf.pGeomembrane = SwitchValue(*GeomembraneGroup);
    lf.pLiner = SwitchValue(*PrimaryLinerGroup);
    lf.fAquitard = SwitchValue(*AquitardGroup);
    lf.fAquifer = SwitchValue(*AquiferGroup);
    lf.Units = SwitchValue(*UnitsGroup);
    lf.Title = TitleEdit->text().toStdString();
    // Copied so that the landfill record and GeneralData carry the same title.
    GeneralData.Title = lf.Title;
    Source->Read(lf.Source);
    if (vertical) {
        LeachateHead.Read(lf.Head.Landfill, lf.Head.UnitsLandfill);
        GroundwaterHead.Read(lf.Head.Aquifer, lf.Head.UnitsAquifer);
    }
    Geomembrane->Read(lf.Geomembrane[0], PermeationReadBack::AnyMethod);
    Liner->Read(lf.Liner[0]);
    Aquitard->Read(lf.Aquitard);
    if (vertical) OutflowVelocity.Read(lf.Aquifer.Velocity, lf.Aquifer.UnitsVelocity);
    Aquifer->Read(lf.Aquifer, vertical);
    Laplace.Read(GeneralData);
}

void TPrimaryLinerLandfillForm::DrawLayerSymbols() {
    // The first missing bitmap ends the drawing; the later pictures keep what they showed.
    (void)(DrawSymbol(*Geomembrane->Symbol.Picture, SymbolFieldsOf(LandfillData.Geomembrane[0])) &&
           DrawSymbol(*Liner->Symbol.Picture, SymbolFieldsOf(LandfillData.Liner[0])) &&
           DrawSymbol(*Aquitard->Symbol.Picture, SymbolFieldsOf(LandfillData.Aquitard)) &&
           DrawSymbol(*Aquifer->Symbol.Picture, SymbolFieldsOf(LandfillData.Aquifer)));
}

// LastBuild is replaced on every call, failed or not, so the Outflow tab shows the texts of the
// latest attempt. When TakeBuild refuses the build, the old leakage and horizontal velocity are
// cleared instead of staying beside inputs that did not build.
bool TPrimaryLinerLandfillForm::BuildLandfillModel() {
    LastBuild = BuildSingleLinerModel(Records, LandfillKind, ModelUnits, Context.Preferences);
    if (!TakeBuild(LastBuild)) {
        ClearCalculated();
        return false;
    }
    Geomembrane->ShowLeakage(LastBuild.DorvDarcyEdit, LastBuild.Leakage);
    // The horizontal velocity is optional in the build; without it the edit is emptied so no older
    // value stays.
    if (LastBuild.HorzCalculatedVelocity)
        HorzCalculatedVelocity->setText(Text(*LastBuild.HorzCalculatedVelocity));
    else
        HorzCalculatedVelocity->clear();
    return true;
}

void TPrimaryLinerLandfillForm::ClearCalculated() {
    Geomembrane->ClearLeakage();
    HorzCalculatedVelocity->clear();
}

void TPrimaryLinerLandfillForm::OutflowVelocityTabShow() {
    // currentChanged can fire before FormActivate has filled the controls; this guard keeps a
    // build from reading them back half-filled.
    if (!Activated()) return;
    ReadLandfillControls();
    // Its result is ignored: the texts below come from LastBuild whether or not the build was
    // taken.
    BuildLandfillModel();
    MinOutflowLabel->setText(Text(LastBuild.MinOutflowLabel));
    // The user's outflow velocity is overwritten only when the build supplies one.
    if (LastBuild.OutflowVelocityEdit)
        OutflowVelocity.Show(LastBuild.OutflowVelocityEdit->Value, LastBuild.OutflowVelocityEdit->Unit);
    OutflowDarcy->setText(Text(LastBuild.OutflowDarcy));
    // isVisibleTo tests the panel's own visibility inside the tab, which CollectionGroupClick
    // sets, so the head is written only when there is no collection system.
    if (CalculatedPanel->isVisibleTo(OutflowVelocityTab))
        CalculatedHead->setText(Text(LastBuild.CalculatedHead));
}

// The dialog closes only on a successful build; otherwise it stays open after the builder's
// message.
void TPrimaryLinerLandfillForm::OKBtnClick() {
    ReadLandfillControls();
    if (BuildLandfillModel()) accept();
}

// Builds only to refresh the shown results; the dialog stays open whatever the outcome.
void TPrimaryLinerLandfillForm::CalculateClick() {
    ReadLandfillControls();
    BuildLandfillModel();
}

// Item 1 means present. Kind 1 toggles the side view's strip and the horizontal-flow controls, the
// other kinds the vertical picture's panel. The leakage sheets are rechecked because they depend
// on presence as well as on the method.
void TPrimaryLinerLandfillForm::GeomembraneGroupClick(int item) {
    const bool present = item == 1;
    SetTabVisible(*PageControl, GeomembraneTab, present);
    if (LandfillKind == kSingleLinerHorizontal) {
        HorzGeomembraneLabel->setVisible(present);
        // Without a geomembrane the horizontal flow is computed on the heads tab.
        CalcHorzFlow->setVisible(!present);
        HorzCalculatedVelocity->setVisible(!present);
    } else {
        GeomembraneLabel->setVisible(present);
    }
    ShowLeakageSheets();
}

void TPrimaryLinerLandfillForm::PrimaryLinerGroupClick(int item) {
    const bool present = item == 1;
    SetTabVisible(*PageControl, ClayLinerTab, present);
    (LandfillKind == kSingleLinerHorizontal ? HorzLinerLabel : LinerLabel)->setVisible(present);
}

void TPrimaryLinerLandfillForm::AquitardGroupClick(int item) {
    const bool present = item == 1;
    SetTabVisible(*PageControl, AquitardTab, present);
    (LandfillKind == kSingleLinerHorizontal ? HorzAquitardLabel : AquitardLabel)->setVisible(present);
}

// The Outflow tab is shown and hidden with the aquifer, since its velocities belong to the
// aquifer.
void TPrimaryLinerLandfillForm::AquiferGroupClick(int item) {
    const bool present = item == 1;
    SetTabVisible(*PageControl, AquiferTab, present);
    SetTabVisible(*PageControl, OutflowVelocityTab, present);
    AquiferLabel->setVisible(present);
}

// With a collection system the leachate head is an input. Without one it is back-computed and
// shown on the Outflow tab instead.
void TPrimaryLinerLandfillForm::CollectionGroupClick(int item) {
    const bool collection = item == 1;
    CollectionLabel->setVisible(collection);
    LeachateHeadPanel->setVisible(collection);
    CalculatedPanel->setVisible(!collection);
}

void TPrimaryLinerLandfillForm::SourceTypeGroupClick(int item) {
    // The finite-mass fields apply only to source type item 1.
    Source->FiniteMassGroup->setVisible(item == 1);
}

void TPrimaryLinerLandfillForm::LeakageMethodClick(int item) {
    // Item 2 needs the equivalent conductivity field and has no sheet of its own; items 0 and 1
    // each have a leakage sheet.
    Geomembrane->SetEquivalentKVisible(item == 2);
    ShowLeakageSheets();
}

// Reads both groups' current items rather than a handler's argument, so the result is the same
// whichever handler or FormActivate calls it.
void TPrimaryLinerLandfillForm::ShowLeakageSheets() {
    const bool present = GeomembraneGroup->ItemIndex() == 1;
    const int method = Geomembrane->LeakageMethod->ItemIndex();
    SetTabVisible(*PageControl, DorvLeakageSheet, present && method == 0);
    SetTabVisible(*PageControl, GiroudLeakageSheet, present && method == 1);
}

}  // namespace quellix

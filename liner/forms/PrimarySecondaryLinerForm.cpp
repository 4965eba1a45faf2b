/*
 * Edits a landfill model with a primary and a secondary liner system. The constructor builds one
 * panel per layer, gathers their tabs into the page control and wires the switches and buttons.
 * FormActivate fills every control from LandfillData and GeneralData, and ReadLandfillControls
 * writes them back. Each Yes/No switch group treats item 1 as "present" and shows or hides that
 * layer's tabs and picture band. Each geomembrane's leakage method chooses which of its two
 * leakage sheets is visible. Opening the outflow tab, OK and the Calculate buttons all read the
 * controls back and run BuildLandfillModel, whose LastBuild result supplies the leakage texts and
 * the minimum outflow label.
 */
#include "liner/forms/PrimarySecondaryLinerForm.h"

#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/RadioGroup.h"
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

// Global handle to the form; a QPointer becomes null once the widget is deleted, so callers must
// test it before use.
QPointer<TPrimarySecondaryLinerForm> PrimarySecondaryLinerForm;

namespace {

// Help topic passed to the base editor.
constexpr int kHelpTopic = 234;

}  // namespace

TPrimarySecondaryLinerForm::TPrimarySecondaryLinerForm(QWidget* owner, LinerEditorContext context)
    : TLandfillEditor(owner, "PrimarySecondaryLinerForm", "Primary and Secondary Liner", std::move(context),
                      kHelpTopic) {
    // The layer panels come first because the tab pointers below are taken from them.
    Source = new TSourcePanel(kDoubleLinerInfiltrationUnits, this);
    pGeomembrane =
        new TGeomembranePanel({"GeomembraneTab", "", "p", kWrinkleUnits}, LandfillData.Geomembrane[0], this);
    Liner = new TMineralLayerPanel({"ClayLinerTab", "Liner", "uLiner", "uLinerConductivity"}, this);
    Collection = new TMineralLayerPanel(
        {"SecondaryCollectionTab", "Collection", "uCollection", "", kCollectionDensityUnits, true}, this);
    sGeomembrane = new TGeomembranePanel({"Geomembrane2Tab", "s", "s", kWrinkleUnits},
                                         LandfillData.Geomembrane[1], this);
    sLiner = new TMineralLayerPanel({"ClayLiner2Tab", "sLiner", "usLiner", "usLinerK"}, this);
    Aquitard = new TMineralLayerPanel({"AquitardTab", "Aquitard", "uAquitard", "uAquitardK"}, this);
    Aquifer = new TAquiferPanel(this);

    // Builds the General tab, which creates the switch groups, the title edit and the picture
    // bands that ConnectHandlers and FormActivate later dereference.
    PrimarySecondaryLinerTab = NewGeneralTab();
    SourceTab = Source->Tab;
    HydraulicHeads = NewHeadsTab();
    GeomembraneTab = pGeomembrane->Tab;
    // Each geomembrane panel owns two leakage sheets; ShowLeakageSheets keeps at most one of each
    // pair visible.
    pDorvLeakageSheet = pGeomembrane->DorvLeakageSheet;
    pGiroudLeakageSheet = pGeomembrane->GiroudLeakageSheet;
    ClayLinerTab = Liner->Tab;
    SecondaryCollectionTab = Collection->Tab;
    Geomembrane2Tab = sGeomembrane->Tab;
    sDorvLeakageSheet = sGeomembrane->DorvLeakageSheet;
    sGiroudLeakageSheet = sGeomembrane->GiroudLeakageSheet;
    ClayLiner2Tab = sLiner->Tab;
    AquitardTab = Aquitard->Tab;
    AquiferTab = Aquifer->Tab;
    OutflowVelocityTab = NewOutflowTab();
    // The list order is the tab order. Both sheets of a pair share one caption, since only the
    // sheet of the chosen method is ever shown at once.
    LayOutPages({{PrimarySecondaryLinerTab, "General"},
                 {SourceTab, "Source"},
                 {HydraulicHeads, "Heads"},
                 {GeomembraneTab, "P.Geomembrane"},
                 {pDorvLeakageSheet, "P. Leakage"},
                 {pGiroudLeakageSheet, "P. Leakage"},
                 {ClayLinerTab, "P. Clay Liner"},
                 {SecondaryCollectionTab, "S.Collection"},
                 {Geomembrane2Tab, "S.Geomembrane"},
                 {sDorvLeakageSheet, "S. Leakage"},
                 {sGiroudLeakageSheet, "S. Leakage"},
                 {ClayLiner2Tab, "S.Clay Liner"},
                 {AquitardTab, "Aquitard"},
                 {AquiferTab, "Aquifer"},
                 {OutflowVelocityTab, "O.Velocity"}});
    // Runs last because the handlers dereference every panel, group and tab created above.
    ConnectHandlers();
}

// Left column: title, layer switches, units and Laplace fields. Right column: a stacked picture of
// the layers.
QWidget* TPrimarySecondaryLinerForm::NewGeneralTab() {
    auto* tab = new QWidget;
    tab->setObjectName("PrimarySecondaryLinerTab");
    auto* layout = new QHBoxLayout(tab);
    auto* left = new QVBoxLayout;
    // Stretch 1 gives the left column all extra width; the picture column is added without
    // stretch.
    layout->addLayout(left, 1);

    TitleEdit = AddTitleRow(*tab, *left);

    GeomembraneGroup = MakeSwitchGroup(*tab, "GeomembraneGroup", "Primary Geomembrane");
    PrimaryLinerGroup = MakeSwitchGroup(*tab, "PrimaryLinerGroup", "Primary Liner");
    GeomembraneGroup2 = MakeSwitchGroup(*tab, "GeomembraneGroup2", "Secondary Geomembrane");
    SecondaryLinerGroup = MakeSwitchGroup(*tab, "SecondaryLinerGroup", "Secondary Liner");
    AquitardGroup = MakeSwitchGroup(*tab, "AquitardGroup", "Aquitard");
    AquiferGroup = MakeSwitchGroup(*tab, "AquiferGroup", "Aquifer");
    UnitsGroup = MakeRadioGroup(*tab, "UnitsGroup", "Units", {"Metric", "Imperial"}, 2);
    // Each row pairs a geomembrane switch with the clay liner beneath it; the aquitard and aquifer
    // share row 2 and the units sit alone in row 3.
    auto* groups = new QGridLayout;
    groups->addWidget(GeomembraneGroup, 0, 0);
    groups->addWidget(PrimaryLinerGroup, 0, 1);
    groups->addWidget(GeomembraneGroup2, 1, 0);
    groups->addWidget(SecondaryLinerGroup, 1, 1);
    groups->addWidget(AquitardGroup, 2, 0);
    groups->addWidget(AquiferGroup, 2, 1);
    groups->addWidget(UnitsGroup, 3, 0);
    left->addLayout(groups);

    // TAU, N, SIG and RNU are copied out of the Laplace fields so they can be reached as members
    // directly.
    Laplace = AddLaplaceFields(*tab, *left);
    TAU = Laplace.TAU;
    N = Laplace.N;
    SIG = Laplace.SIG;
    RNU = Laplace.RNU;
    left->addStretch(1);

    // The bands are stacked top to bottom in the same order as the real layers.
    VerticalModel = new QWidget(tab);
    VerticalModel->setObjectName("VerticalModel");
    auto* column = new QVBoxLayout(VerticalModel);
    // Zero spacing lets the bands touch like a cross-section.
    column->setSpacing(0);
    Panel1 = MakePicturePanel(*VerticalModel, "Panel1", "Waste", WastePanelColor());
    Panel1->setMinimumHeight(60);
    pCollectionLabel = MakePicturePanel(*VerticalModel, "pCollectionLabel", "Primary Collection System",
                                        CollectionPanelColor());
    pGeomembraneLabel =
        MakePicturePanel(*VerticalModel, "pGeomembraneLabel", "Primary Geomembrane", GeomembranePanelColor());
    pLinerLabel = MakePicturePanel(*VerticalModel, "pLinerLabel", "Primary Clay Liner", LinerPanelColor());
    sCollectionLabel = MakePicturePanel(*VerticalModel, "sCollectionLabel", "Secondary Collection System",
                                        CollectionPanelColor());
    sGeomembraneLabel = MakePicturePanel(*VerticalModel, "sGeomembraneLabel", "Secondary Geomembrane",
                                         GeomembranePanelColor());
    sLinerLabel = MakePicturePanel(*VerticalModel, "sLinerLabel", "Secondary Clay Liner", LinerPanelColor());
    AquitardLabel = MakePicturePanel(*VerticalModel, "AquitardLabel", "Aquitard", AquitardPanelColor());
    AquiferLabel = MakePicturePanel(*VerticalModel, "AquiferLabel", "Aquifer", AquiferPanelColor());
    // Only the geomembrane, liner, aquitard and aquifer bands are ever hidden by the switch
    // handlers. The waste band and both collection bands stay visible.
    for (QLabel* panel : {Panel1, pCollectionLabel, pGeomembraneLabel, pLinerLabel, sCollectionLabel,
                          sGeomembraneLabel, sLinerLabel, AquitardLabel, AquiferLabel})
        column->addWidget(panel);
    // The stretch keeps the remaining bands at the top when some of them are hidden.
    column->addStretch(1);
    // At least 190 px, and never narrower than its widest caption: a fixed minimum alone would
    // override what the panels need.
    VerticalModel->setMinimumWidth(std::max(190, column->minimumSize().width()));
    layout->addWidget(VerticalModel);
    return tab;
}

// Three value-and-unit rows that FormActivate and ReadLandfillControls exchange with lf.Head.
QWidget* TPrimarySecondaryLinerForm::NewHeadsTab() {
    auto* tab = new QWidget;
    tab->setObjectName("HydraulicHeads");
    auto* layout = new QVBoxLayout(tab);
    auto* grid = new QGridLayout;
    LeachateHead = MakeValueUnitField(*tab, "LeachateHeadE", "uLeachateHead", kLinerMetricImperialUnits);
    sLeachateHead = MakeValueUnitField(*tab, "sLeachateHeadE", "usLeachateHead", kLinerMetricImperialUnits);
    GroundwaterHead =
        MakeValueUnitField(*tab, "GroundwaterHeadE", "uGroundwaterHead", kLinerMetricImperialUnits);
    AddFieldRow(*grid, 0, "Leachate Head on Primary Liner", LeachateHead);
    AddFieldRow(*grid, 1, "Leachate Head on Secondary Liner", sLeachateHead);
    AddFieldRow(*grid, 2, "Groundwater level relative to top of Aquifer", GroundwaterHead);
    layout->addLayout(grid);
    layout->addStretch(1);
    return tab;
}

// MakeOutflowGroup fills OutflowVelocity and MinOutflowLabel, which OutflowVelocityTabShow
// overwrites after each build.
QWidget* TPrimarySecondaryLinerForm::NewOutflowTab() {
    auto* tab = new QWidget;
    tab->setObjectName("OutflowVelocityTab");
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(MakeOutflowGroup(*tab, "Outflow Velocity", OutflowVelocity, MinOutflowLabel));
    layout->addStretch(1);
    return tab;
}

void TPrimarySecondaryLinerForm::ConnectHandlers() {
    // The handlers ignore the index passed in and re-read the group's own ItemIndex inside
    // ShowGeomembrane or ShowComponent.
    OnItemSelected(*GeomembraneGroup, *this,
                   [this](int) { ShowGeomembrane(*GeomembraneGroup, *pGeomembrane, *pGeomembraneLabel); });
    OnItemSelected(*GeomembraneGroup2, *this,
                   [this](int) { ShowGeomembrane(*GeomembraneGroup2, *sGeomembrane, *sGeomembraneLabel); });
    OnItemSelected(*PrimaryLinerGroup, *this,
                   [this](int) { ShowComponent(*PrimaryLinerGroup, {ClayLinerTab}, {pLinerLabel}); });
    OnItemSelected(*SecondaryLinerGroup, *this,
                   [this](int) { ShowComponent(*SecondaryLinerGroup, {ClayLiner2Tab}, {sLinerLabel}); });
    OnItemSelected(*AquitardGroup, *this,
                   [this](int) { ShowComponent(*AquitardGroup, {AquitardTab}, {AquitardLabel}); });
    // The outflow tab belongs to the aquifer, so the aquifer switch hides both of them together.
    OnItemSelected(*AquiferGroup, *this, [this](int) {
        ShowComponent(*AquiferGroup, {AquiferTab, OutflowVelocityTab}, {AquiferLabel});
    });
    // The finite-mass fields apply only to source type item 1.
    OnItemSelected(*Source->SourceTypeGroup, *this,
                   [this](int item) { Source->FiniteMassGroup->setVisible(item == 1); });
    // The layer switch is passed along so that a method change on an absent geomembrane can be
    // ignored.
    OnItemSelected(*pGeomembrane->LeakageMethod, *this,
                   [this](int) { LeakageMethodClick(*GeomembraneGroup, *pGeomembrane); });
    OnItemSelected(*sGeomembrane->LeakageMethod, *this,
                   [this](int) { LeakageMethodClick(*GeomembraneGroup2, *sGeomembrane); });
    OnItemSelected(*UnitsGroup, *this, [this](int item) { UnitsGroupClick(item); });

    // pLeakageBtnClick and sLeakageBtnClick: both Calculate buttons of each geomembrane.
    for (TGeomembranePanel* panel : {pGeomembrane, sGeomembrane}) {
        // The Dorv and the Giroud button both run LeakageBtnClick, which rebuilds the whole model.
        // Either panel's button therefore refreshes both leakages.
        for (QPushButton* button : {panel->DorvLeakageBtn, panel->LeakageBtn})
            connect(button, &QPushButton::clicked, this, &TPrimarySecondaryLinerForm::LeakageBtnClick);
    }
    // The leakages shown are those of the inputs they were calculated from.
    OnUserEdit(*this, *this, [this] {
        pGeomembrane->ClearLeakage();
        sGeomembrane->ClearLeakage();
    });
    // Switching to the outflow tab triggers a read-back and build, so its velocity comes from the
    // current inputs.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
        if (PageControl->widget(index) == OutflowVelocityTab) OutflowVelocityTabShow();
    });

    // The auto& parameter lets one helper accept the differently typed layer records. Capturing
    // the record by reference means the button acts on its values at click time.
    const auto symbolButton = [this](QPushButton* button, auto& record) {
        connect(button, &QPushButton::clicked, this,
                [this, &record] { ChangeSymbol(SymbolFieldsOf(record)); });
    };
    // Index 0 is the primary system and index 1 the secondary, matching the panels' bindings in
    // the constructor.
    symbolButton(pGeomembrane->Symbol.Button, LandfillData.Geomembrane[0]);
    symbolButton(sGeomembrane->Symbol.Button, LandfillData.Geomembrane[1]);
    symbolButton(Liner->Symbol.Button, LandfillData.Liner[0]);
    symbolButton(sLiner->Symbol.Button, LandfillData.Liner[1]);
    symbolButton(Collection->Symbol.Button, LandfillData.Collection);
    symbolButton(Aquitard->Symbol.Button, LandfillData.Aquitard);
    symbolButton(Aquifer->Symbol.Button, LandfillData.Aquifer);
}

// Switches are set before the values so that visibility is settled first.
void TPrimarySecondaryLinerForm::FormActivate() {
    const SLandfill& lf = LandfillData;
    // Selecting the items runs the handlers, so the tabs and pictures follow the data.
    GeomembraneGroup->SetItemIndex(SwitchItem(lf.pGeomembrane));
    PrimaryLinerGroup->SetItemIndex(SwitchItem(lf.pLiner));
    GeomembraneGroup2->SetItemIndex(SwitchItem(lf.sGeomembrane));
    SecondaryLinerGroup->SetItemIndex(SwitchItem(lf.sLiner));
    AquitardGroup->SetItemIndex(SwitchItem(lf.fAquitard));
    AquiferGroup->SetItemIndex(SwitchItem(lf.fAquifer));
    // Sets the Metric/Imperial choice, which also runs UnitsGroupClick through its handler.
    UnitsGroup->SetItemIndex(SwitchItem(lf.Units));
    TitleEdit->setText(QString::fromStdString(lf.Title));
    // The source type is selected before Source->Show, so the finite-mass group is already shown
    // or hidden when the values arrive.
    Source->SourceTypeGroup->SetItemIndex(SwitchItem(lf.Source.Type));
    Source->Show(lf.Source);
    LeachateHead.Show(lf.Head.Landfill, lf.Head.UnitsLandfill);
    sLeachateHead.Show(lf.Head.Secondary, lf.Head.UnitsSecondary);
    GroundwaterHead.Show(lf.Head.Aquifer, lf.Head.UnitsAquifer);
    pGeomembrane->Show(lf.Geomembrane[0], true);
    sGeomembrane->Show(lf.Geomembrane[1], true);
    // A method outside the group's items selects none and runs no handler.
    ShowGeomembrane(*GeomembraneGroup, *pGeomembrane, *pGeomembraneLabel);
    ShowGeomembrane(*GeomembraneGroup2, *sGeomembrane, *sGeomembraneLabel);
    Liner->Show(lf.Liner[0]);
    sLiner->Show(lf.Liner[1]);
    Collection->Show(lf.Collection);
    Aquitard->Show(lf.Aquitard);
    Aquifer->Show(lf.Aquifer, true);
    OutflowVelocity.Show(lf.Aquifer.Velocity, lf.Aquifer.UnitsVelocity);
    // Drawn after every panel is filled, from the symbol fields in LandfillData.
    DrawLayerSymbols();
    // The Laplace parameters come from GeneralData, not from the landfill record.
    Laplace.Show(GeneralData);
    // Every activation opens on the General tab, whatever page was current before.
    PageControl->setCurrentWidget(PrimarySecondaryLinerTab);
}

// The reverse of FormActivate: copies the controls into LandfillData and, for the title and
// Laplace fields, into GeneralData.
void TPrimarySecondaryLinerForm::ReadLandfillControls() {
    SLandfill& lf = LandfillData;
    lf.pGeomembrane = SwitchValue(*GeomembraneGroup);
    lf.pLiner = SwitchValue(*PrimaryLinerGroup);
    lf.sGeomembrane = SwitchValue(*GeomembraneGroup2);
    lf.sLiner = SwitchValue(*SecondaryLinerGroup);
    lf.fAquitard = SwitchValue(*AquitardGroup);
    lf.fAquifer = SwitchValue(*AquiferGroup);
    lf.Units = SwitchValue(*UnitsGroup);
    lf.Title = TitleEdit->text().toStdString();
    // The title is kept in both records so they stay in step.
    GeneralData.Title = lf.Title;
    Source->Read(lf.Source);
    LeachateHead.Read(lf.Head.Landfill, lf.Head.UnitsLandfill);
    sLeachateHead.Read(lf.Head.Secondary, lf.Head.UnitsSecondary);
    GroundwaterHead.Read(lf.Head.Aquifer, lf.Head.UnitsAquifer);
    pGeomembrane->Read(lf.Geomembrane[0], PermeationReadBack::EmpiricalOnly);
    sGeomembrane->Read(lf.Geomembrane[1], PermeationReadBack::EmpiricalOnly);
    Liner->Read(lf.Liner[0]);
    sLiner->Read(lf.Liner[1]);
    Collection->Read(lf.Collection);
    Aquitard->Read(lf.Aquitard);
    // The aquifer's thickness and outflow velocity whatever its switch says.
    Aquifer->Read(lf.Aquifer, true);
    // Runs after Aquifer->Read, so the outflow field's value is the last one written to
    // lf.Aquifer.Velocity.
    OutflowVelocity.Read(lf.Aquifer.Velocity, lf.Aquifer.UnitsVelocity);
    Laplace.Read(GeneralData);
}

void TPrimarySecondaryLinerForm::DrawLayerSymbols() {
    SLandfill& lf = LandfillData;
    // The first missing bitmap ends the drawing; the later pictures keep what they showed.
    (void)(DrawSymbol(*pGeomembrane->Symbol.Picture, SymbolFieldsOf(lf.Geomembrane[0])) &&
           DrawSymbol(*sGeomembrane->Symbol.Picture, SymbolFieldsOf(lf.Geomembrane[1])) &&
           DrawSymbol(*Liner->Symbol.Picture, SymbolFieldsOf(lf.Liner[0])) &&
           DrawSymbol(*sLiner->Symbol.Picture, SymbolFieldsOf(lf.Liner[1])) &&
           DrawSymbol(*Collection->Symbol.Picture, SymbolFieldsOf(lf.Collection)) &&
           DrawSymbol(*Aquitard->Symbol.Picture, SymbolFieldsOf(lf.Aquitard)) &&
           DrawSymbol(*Aquifer->Symbol.Picture, SymbolFieldsOf(lf.Aquifer)));
}

bool TPrimarySecondaryLinerForm::BuildLandfillModel() {
    // LastBuild is kept even when the build fails, because OutflowVelocityTabShow reads its label
    // afterwards.
    LastBuild = BuildDoubleLinerModel(Records, ModelUnits, Context.Preferences);
    // On failure both leakage displays are cleared, so no earlier result stays on screen.
    if (!TakeBuild(LastBuild)) {
        pGeomembrane->ClearLeakage();
        sGeomembrane->ClearLeakage();
        return false;
    }
    // Each geomembrane shows its own result: p fields for the primary system, s fields for the
    // secondary.
    pGeomembrane->ShowLeakage(LastBuild.pDorvDarcyEdit, LastBuild.pLeakage);
    sGeomembrane->ShowLeakage(LastBuild.sDorvDarcyEdit, LastBuild.sLeakage);
    return true;
}

bool TPrimarySecondaryLinerForm::OutflowVelocityTabShow() {
    // The page control can change tabs before FormActivate has filled the controls; reading back
    // then would overwrite the data with empty fields.
    if (!Activated()) return false;
    ReadLandfillControls();
    const bool built = BuildLandfillModel();
    // Set even after a failed build, from whatever the builder left in LastBuild.
    MinOutflowLabel->setText(QString::fromStdString(LastBuild.MinOutflowLabel));
    // The builder may supply no velocity; the field then keeps its previous value.
    if (LastBuild.OutflowVelocityEdit)
        OutflowVelocity.Show(LastBuild.OutflowVelocityEdit->Value, LastBuild.OutflowVelocityEdit->Unit);
    return built;
}

void TPrimarySecondaryLinerForm::OKBtnClick() {
    // The dialog closes only after a successful build; otherwise it stays open with the builder's
    // message.
    if (OutflowVelocityTabShow()) accept();
}

void TPrimarySecondaryLinerForm::LeakageBtnClick() {
    // The build result is ignored here; a failure only clears the leakage texts.
    ReadLandfillControls();
    BuildLandfillModel();
}

void TPrimarySecondaryLinerForm::ShowComponent(TRadioGroup& group, std::initializer_list<QWidget*> tabs,
                                               std::initializer_list<QWidget*> panels) {
    // Item 1 is "Yes"; any other index, including none selected, hides the layer.
    const bool present = group.ItemIndex() == 1;
    for (QWidget* tab : tabs) SetTabVisible(*PageControl, tab, present);
    for (QWidget* panel : panels) panel->setVisible(present);
}

void TPrimarySecondaryLinerForm::ShowGeomembrane(const TRadioGroup& group, TGeomembranePanel& panel,
                                                 QLabel& picture) {
    // For example, with the switch at Yes and method 2, the tab and picture show, both leakage
    // sheets stay hidden and the equivalent-K row appears.
    const bool present = group.ItemIndex() == 1;
    SetTabVisible(*PageControl, panel.Tab, present);
    picture.setVisible(present);
    ShowLeakageSheets(present, panel);
    // When the geomembrane is absent its whole tab is hidden, so the row's visibility is left
    // unchanged.
    if (present) panel.SetEquivalentKVisible(panel.LeakageMethod->ItemIndex() == 2);
}

void TPrimarySecondaryLinerForm::LeakageMethodClick(const TRadioGroup& group, TGeomembranePanel& panel) {
    // A method chosen for an absent geomembrane changes nothing.
    if (group.ItemIndex() != 1) return;
    panel.SetEquivalentKVisible(panel.LeakageMethod->ItemIndex() == 2);
    ShowLeakageSheets(true, panel);
}

void TPrimarySecondaryLinerForm::ShowLeakageSheets(bool present, TGeomembranePanel& panel) {
    // Method 0 shows the Dorv sheet and method 1 the Giroud sheet. Any other value, such as 2,
    // shows neither.
    const int method = panel.LeakageMethod->ItemIndex();
    SetTabVisible(*PageControl, panel.DorvLeakageSheet, present && method == 0);
    SetTabVisible(*PageControl, panel.GiroudLeakageSheet, present && method == 1);
}

}  // namespace quellix

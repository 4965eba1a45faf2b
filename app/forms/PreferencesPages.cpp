// The four pages of "Preferences" (General, Input, Output, Auto Backup): their controls and layouts.
#include "app/forms/PreferencesForm.h"

#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/ListNavigator.h"
#include "controls/forms/PenPreview.h"
#include "controls/forms/RadioGroup.h"
#include "controls/symbols/forms/SymbolColorShape.h"
#include "controls/forms/UnitCombo.h"
#include "model/units/UnitNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace quellix {

namespace {

// Builds the controls of the four "Preferences" tab pages and lays them out; FormActivate fills
// them from Preferences and OkBtnClick reads them back. Each page widget is parented to
// PageControl1, and its controls are parented to the page or to a group box on it. Each picker
// button is connected to one of the form's helpers (BrowseDirectory, ChooseColor, ChooseFont,
// EditPen), which edit either a control or Preferences itself. The series navigator's callbacks
// and the OK handler share Preferences.SeriesColors, whose slots kSeriesCount must match.
constexpr int kSeriesCount = 20;  // SPref::SeriesColors

// Both backup lists use these items. Only the chosen index is stored (ProjBackUpInterval,
// MainBackUpInterval), so reordering or inserting items changes what saved preferences mean.
const QStringList kBackupIntervals = {"5 minutes",  "10 minutes", "20 minutes",
                                      "30 minutes", "1 hour",     "2 hours"};

// With auto-default off, a page button does not become the dialog's default button when it takes
// focus, so pressing Enter in a page does not open a picker.
QPushButton* NewPageButton(QWidget& parent, const QString& name, const QString& text) {
    auto* button = new QPushButton(text, &parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

TSymbolColorShape* NewSwatch(QWidget& parent, const QString& name) {
    auto* swatch = new TSymbolColorShape(&parent);
    swatch->setObjectName(name);
    return swatch;
}

TPenPreview* NewPenPreview(QWidget& parent, const QString& name) {
    auto* preview = new TPenPreview(&parent);
    preview->setObjectName(name);
    return preview;
}

QCheckBox* NewCheckBox(QWidget& parent, const QString& name, const QString& text) {
    auto* box = new QCheckBox(text, &parent);
    box->setObjectName(name);
    return box;
}

QComboBox* NewList(QWidget& parent, const QString& name, const QStringList& items) {
    auto* list = new QComboBox(&parent);
    list->setObjectName(name);
    list->addItems(items);
    return list;
}

TUnitCombo* NewUnitCombo(QWidget& parent, const QString& name, UnitList units) {
    auto* combo = new TUnitCombo(units, &parent);
    combo->setObjectName(name);
    return combo;
}

}  // namespace

// The edit and its button are parented to the grid's widget, so the grid must already be installed
// on its page. The browse button is returned through the reference, straight into the caller's
// member. The lambda keeps the edit's pointer, which stays valid because the page owns the edit
// for the dialog's life.
QLineEdit* TPreferencesForm::AddDirectoryRow(QGridLayout& grid, int row, const QString& name,
                                             const QString& label, QPushButton*& browse) {
    QWidget* page = grid.parentWidget();
    auto* edit = new QLineEdit(page);
    edit->setObjectName(name);
    browse = NewPageButton(*page, name + "Btn", "...");
    browse->setToolTip("Browse for the directory");
    connect(browse, &QPushButton::clicked, this, [this, edit] { BrowseDirectory(*edit); });
    AddFieldRow(grid, row, label, edit, browse);
    return edit;
}

// Rows 0 to 9 hold the controls. The stretch on the empty row 10 takes the spare height, so the
// rows stay packed at the top.
void TPreferencesForm::BuildGeneralPage() {
    GeneralPage = new QWidget(PageControl1);
    GeneralPage->setObjectName("GeneralPage");
    PageControl1->addTab(GeneralPage, "General");
    auto* grid = new QGridLayout(GeneralPage);

    DefaultDir = AddDirectoryRow(*grid, 0, "DefaultDir", "Default Directory:", DefaultDirBtn);
    DatabaseDir = AddDirectoryRow(*grid, 1, "DatabaseDir", "Database Directory:", DatabaseDirBtn);
    BitmapDir = AddDirectoryRow(*grid, 2, "BitmapDir", "Bitmap Directory:", BitmapDirBtn);

    LibraryCombo = NewList(*GeneralPage, "LibraryCombo", {});
    LibraryCombo->setToolTip("Select default lithologic library");
    AddFieldRow(*grid, 3, "Default Symbol Library:", LibraryCombo);

    BackgroundColor = NewSwatch(*GeneralPage, "BackgroundColor");
    BackgroundColorBtn = NewPageButton(*GeneralPage, "BackgroundColorBtn", "Background Color");
    // The chosen colour only paints the swatch. OkBtnClick copies it into ModelBackground, so
    // Cancel leaves the caller's record alone.
    connect(BackgroundColorBtn, &QPushButton::clicked, this, [this] { ChooseColor(*BackgroundColor); });
    grid->addWidget(BackgroundColor, 4, 0);
    grid->addWidget(BackgroundColorBtn, 4, 1);

    ModelLinePreview = NewPenPreview(*GeneralPage, "ModelLinePreview");
    ModelLineBtn = NewPageButton(*GeneralPage, "ModelLineBtn", "Model Lines");
    // EditPen edits the pen inside Preferences directly, not a control. OkBtnClick reads no pen,
    // so this edit is the only thing that changes ModelLine; it reaches the caller only if the
    // caller takes Preferences after OK.
    connect(ModelLineBtn, &QPushButton::clicked, this,
            [this] { EditPen(Preferences.ModelLine, *ModelLinePreview); });
    grid->addWidget(ModelLinePreview, 5, 0);
    grid->addWidget(ModelLineBtn, 5, 1);

    LayerLinePreview = NewPenPreview(*GeneralPage, "LayerLinePreview");
    LayerLineBtn = NewPageButton(*GeneralPage, "LayerLineBtn", "Layer Lines");
    connect(LayerLineBtn, &QPushButton::clicked, this,
            [this] { EditPen(Preferences.LayerLine, *LayerLinePreview); });
    grid->addWidget(LayerLinePreview, 6, 0);
    grid->addWidget(LayerLineBtn, 6, 1);

    ModelTitleBtn = NewPageButton(*GeneralPage, "ModelTitleBtn", "Model Title Font");
    // ChooseFont only sets the button's font. ReadFont writes the record only when that font
    // differs from the one stored in the button's shown-font property by FormActivate.
    connect(ModelTitleBtn, &QPushButton::clicked, this, [this] { ChooseFont(*ModelTitleBtn); });
    ModelTextBtn = NewPageButton(*GeneralPage, "ModelTextBtn", "Model Text Font");
    connect(ModelTextBtn, &QPushButton::clicked, this, [this] { ChooseFont(*ModelTextBtn); });
    grid->addWidget(ModelTitleBtn, 7, 1);
    grid->addWidget(ModelTextBtn, 8, 1);

    DrawLeaders = NewCheckBox(*GeneralPage, "DrawLeaders", "Draw Text Leaders");
    grid->addWidget(DrawLeaders, 9, 1);
    grid->setRowStretch(10, 1);
}

void TPreferencesForm::BuildInputPage() {
    InputPage = new QWidget(PageControl1);
    InputPage->setObjectName("InputPage");
    PageControl1->addTab(InputPage, "Input");
    auto* grid = new QGridLayout(InputPage);

    // The Input page's controls start empty; FormActivate shows the record's defaults and units,
    // and OkBtnClick reads them back unchecked.
    NSubLayers = new TIntegerEdit(InputPage);
    NSubLayers->setObjectName("NSubLayers");
    AddFieldRow(*grid, 0, "Default Number of Sub Layers:", NSubLayers);
    // Each value-and-unit field pairs a value edit with a unit list, named by the two object names
    // and started with the given default units.
    Thickness = MakeValueUnitField(*InputPage, "Thickness", "uThickness", kDefaultThicknessUnits);
    AddFieldRow(*grid, 1, "Default Thickness:", Thickness);
    DryDensity = MakeValueUnitField(*InputPage, "DryDensity", "uDryDensity", kDefaultDensityUnits);
    AddFieldRow(*grid, 2, "Default Dry Density:", DryDensity);
    Porosity = MakeFloatEdit(*InputPage, "Porosity");
    AddFieldRow(*grid, 3, "Default Porosity:", Porosity);
    HDisp = MakeValueUnitField(*InputPage, "HDisp", "uHDisp", kDefaultDispersionUnits);
    AddFieldRow(*grid, 4, "Default Coef of Hydro Disp:", HDisp);

    TimeCombo = NewUnitCombo(*InputPage, "TimeCombo", kTimeUnits);
    AddFieldRow(*grid, 5, "Default Time Units::", TimeCombo);
    DepthCombo = NewUnitCombo(*InputPage, "DepthCombo", kDepthUnits);
    AddFieldRow(*grid, 6, "Default Depth Units:", DepthCombo);
    ConcCombo = NewUnitCombo(*InputPage, "ConcCombo", kConcUnitsPlainMicro);
    AddFieldRow(*grid, 7, "Default Concentration Units:", ConcCombo);
    grid->setRowStretch(8, 1);
}

void TPreferencesForm::BuildOutputPage() {
    OutputPage = new QWidget(PageControl1);
    OutputPage->setObjectName("OutputPage");
    PageControl1->addTab(OutputPage, "Output");
    auto* grid = new QGridLayout(OutputPage);

    Graph3D = NewCheckBox(*OutputPage, "Graph3D", "3D Chart");
    PtsVisible = NewCheckBox(*OutputPage, "PtsVisible", "Points Visible");
    ShowLegend = NewCheckBox(*OutputPage, "ShowLegend", "Show Legend");
    TitleFontBtn = NewPageButton(*OutputPage, "TitleFontBtn", "Title Font");
    connect(TitleFontBtn, &QPushButton::clicked, this, [this] { ChooseFont(*TitleFontBtn); });
    AxisFontBtn = NewPageButton(*OutputPage, "AxisFontBtn", "Axis Font");
    connect(AxisFontBtn, &QPushButton::clicked, this, [this] { ChooseFont(*AxisFontBtn); });
    // The item order is the stored InitialChart value: FormActivate selects item p.InitialChart
    // and OkBtnClick stores the selected index. For example, "Depth vs Time" is 2, so reordering
    // the items would change what saved records mean.
    ChartType = new TRadioGroup(
        "Initial Chart",
        {"Concentration vs Depth", "Concentration vs Time", "Depth vs Time", "Flux vs Time", "List Report"},
        1, OutputPage);
    ChartType->setObjectName("ChartType");

    auto* switches = new QVBoxLayout;
    switches->addWidget(Graph3D);
    switches->addWidget(PtsVisible);
    switches->addWidget(ShowLegend);
    switches->addWidget(TitleFontBtn);
    switches->addWidget(AxisFontBtn);
    switches->addStretch(1);
    grid->addWidget(ChartType, 0, 0);
    grid->addLayout(switches, 0, 1);

    BackgroundGroup = new QGroupBox("Background", OutputPage);
    BackgroundGroup->setObjectName("BackgroundGroup");
    Gradient = NewCheckBox(*BackgroundGroup, "Gradient", "Gradient Fill");
    // clicked fires only on user clicks, not when FormActivate calls setChecked, so FormActivate
    // calls GradientClick itself to set the button labels and Color2's visibility.
    connect(Gradient, &QCheckBox::clicked, this, &TPreferencesForm::GradientClick);
    Color1 = NewSwatch(*BackgroundGroup, "Color1");
    Color1Btn = NewPageButton(*BackgroundGroup, "Color1Btn", "Start Color");
    // Unlike the other swatches, a chosen start colour is also written to Preferences at once.
    // OkBtnClick copies Color1 into StartColor anyway, so both paths give the same value.
    connect(Color1Btn, &QPushButton::clicked, this, [this] {
        if (ChooseColor(*Color1)) Preferences.StartColor = Color1->BrushColor();
    });
    Color2 = NewSwatch(*BackgroundGroup, "Color2");
    Color2Btn = NewPageButton(*BackgroundGroup, "Color2Btn", "End Color");
    connect(Color2Btn, &QPushButton::clicked, this, [this] {
        if (ChooseColor(*Color2)) Preferences.EndColor = Color2->BrushColor();
    });
    auto* background = new QGridLayout(BackgroundGroup);
    background->addWidget(Gradient, 0, 0, 1, 2);
    background->addWidget(Color1, 1, 0);
    background->addWidget(Color1Btn, 1, 1);
    background->addWidget(Color2, 2, 0);
    background->addWidget(Color2Btn, 2, 1);
    grid->addWidget(BackgroundGroup, 1, 0);

    auto* seriesGroup = new QGroupBox("Line Series Colors", OutputPage);
    seriesGroup->setObjectName("SeriesGroup");
    // The navigator builds its own number edit and four buttons from these object names and tool
    // tips. Count fixes it at 20 series.
    SeriesNavigator = new TListNavigator(
        {"SeriesNum",
         {"StartBtn", "PrevBtn", "NextBtn", "EndBtn"},
         {"Go to first series", "Go to previous series", "Go to next series", "Go to last series"}},
        seriesGroup);
    // These members alias the navigator's child widgets; the navigator owns them.
    SeriesNum = SeriesNavigator->NumberText;
    StartBtn = SeriesNavigator->FirstBtn;
    PrevBtn = SeriesNavigator->PreviousBtn;
    NextBtn = SeriesNavigator->NextBtn;
    EndBtn = SeriesNavigator->LastBtn;
    SeriesNavigator->Count = [] { return kSeriesCount; };
    // Stores the swatch into the slot of the series now shown. For example, with series "3" shown
    // (index 2), it writes SeriesColors[2]. OkBtnClick does the same for the series shown at OK.
    // at() throws rather than writing outside the 20 slots.
    SeriesNavigator->ReadShown = [this] {
        Preferences.SeriesColors.at(static_cast<std::size_t>(SeriesIndex())) = SeriesColor->BrushColor();
    };
    // Paints the swatch from the slot of the given index, so moving to index 5 shows
    // SeriesColors[5].
    SeriesNavigator->ShowEntry = [this](int index) {
        SeriesColor->SetBrushColor(Preferences.SeriesColors.at(static_cast<std::size_t>(index)));
    };
    SeriesColor = NewSwatch(*seriesGroup, "SeriesColor");
    SeriesColorBtn = NewPageButton(*seriesGroup, "SeriesColorBtn", "Color");
    // The chosen colour only paints the swatch; it reaches SeriesColors through ReadShown or
    // OkBtnClick.
    connect(SeriesColorBtn, &QPushButton::clicked, this, [this] { ChooseColor(*SeriesColor); });
    auto* series = new QGridLayout(seriesGroup);
    series->addWidget(new QLabel("Series:", seriesGroup), 0, 0);
    series->addWidget(SeriesNavigator, 0, 1);
    series->addWidget(SeriesColor, 1, 0);
    series->addWidget(SeriesColorBtn, 1, 1);
    grid->addWidget(seriesGroup, 1, 1);

    auto* gridGroup = new QGroupBox("Depth vs Time Color Grid", OutputPage);
    gridGroup->setObjectName("ColorGridGroup");
    ColorGridLinePreview = NewPenPreview(*gridGroup, "ColorGridLinePreview");
    ColorGridLineBtn = NewPageButton(*gridGroup, "ColorGridLineBtn", "Grid Lines");
    // Like the model and layer lines, this edits Preferences.ColorGridPen in place; OkBtnClick
    // reads no pen.
    connect(ColorGridLineBtn, &QPushButton::clicked, this,
            [this] { EditPen(Preferences.ColorGridPen, *ColorGridLinePreview); });
    ColorGridStartPreview = NewSwatch(*gridGroup, "ColorGridStartPreview");
    ColorGridStartBtn = NewPageButton(*gridGroup, "ColorGridStartBtn", "Starting Color");
    // The grid's start and end colours live only in their swatches until OkBtnClick copies them
    // into ColorGridStart and ColorGridEnd.
    connect(ColorGridStartBtn, &QPushButton::clicked, this, [this] { ChooseColor(*ColorGridStartPreview); });
    ColorGridEndPreview = NewSwatch(*gridGroup, "ColorGridEndPreview");
    ColorGridEndBtn = NewPageButton(*gridGroup, "ColorGridEndBtn", "Ending Color");
    connect(ColorGridEndBtn, &QPushButton::clicked, this, [this] { ChooseColor(*ColorGridEndPreview); });
    Interpolations = new QSpinBox(gridGroup);
    Interpolations->setObjectName("Interpolations");
    // setValue clamps to this range, so a stored value of 150 is shown as 100, and OK then saves
    // 100.
    Interpolations->setRange(0, 100);
    auto* colorGrid = new QGridLayout(gridGroup);
    colorGrid->addWidget(ColorGridLinePreview, 0, 0);
    colorGrid->addWidget(ColorGridLineBtn, 0, 1);
    colorGrid->addWidget(ColorGridStartPreview, 1, 0);
    colorGrid->addWidget(ColorGridStartBtn, 1, 1);
    colorGrid->addWidget(ColorGridEndPreview, 2, 0);
    colorGrid->addWidget(ColorGridEndBtn, 2, 1);
    colorGrid->addWidget(new QLabel("Interpolations:", gridGroup), 3, 0);
    colorGrid->addWidget(Interpolations, 3, 1);
    grid->addWidget(gridGroup, 2, 0, 1, 2);
}

void TPreferencesForm::BuildAutoBackupPage() {
    AutoBackupPage = new QWidget(PageControl1);
    AutoBackupPage->setObjectName("AutoBackupPage");
    PageControl1->addTab(AutoBackupPage, "Auto Backup");
    auto* grid = new QGridLayout(AutoBackupPage);

    BackUpProjectDB = NewCheckBox(*AutoBackupPage, "BackUpProjectDB", "Back Up Project Databases");
    // Each list's index is read back as is. A list disabled because its box is unticked still
    // keeps and returns its index.
    BackUpProjectsCBox = NewList(*AutoBackupPage, "BackUpProjectsCBox", kBackupIntervals);
    BackUpMainDB = NewCheckBox(*AutoBackupPage, "BackUpMainDB", "Back Up Main Database");
    BackUpMainCBox = NewList(*AutoBackupPage, "BackUpMainCBox", kBackupIntervals);
    grid->addWidget(BackUpProjectDB, 0, 0);
    grid->addWidget(BackUpProjectsCBox, 0, 1);
    grid->addWidget(BackUpMainDB, 1, 0);
    grid->addWidget(BackUpMainCBox, 1, 1);

    AutoUpdates = new QGroupBox(AutoBackupPage);
    AutoUpdates->setObjectName("AutoUpdates");
    AutoCheckBox = NewCheckBox(*AutoUpdates, "AutoCheckBox", "Automatic Updates On");
    // The item order matches kUpdateDays {3, 7, 14, 30}. An UpdateInterval not in that table
    // leaves no item selected (index -1), and OkBtnClick then keeps the old interval.
    UpdatesComboBox = NewList(*AutoUpdates, "UpdatesComboBox", {"3 Days", "1 Week", "2 Weeks", "1 Month"});
    auto* updates = new QHBoxLayout(AutoUpdates);
    updates->addWidget(AutoCheckBox);
    updates->addWidget(UpdatesComboBox);
    grid->addWidget(AutoUpdates, 2, 0, 1, 2);
    // The stretch on row 3 keeps the backup rows and the updates group at the top of the page.
    grid->setRowStretch(3, 1);

    // Each interval list is usable only while its box is ticked.
    for (auto [box, list] : {std::pair{BackUpProjectDB, BackUpProjectsCBox}, std::pair{BackUpMainDB, BackUpMainCBox},
                             std::pair{AutoCheckBox, UpdatesComboBox}})
        connect(box, &QCheckBox::toggled, list, &QWidget::setEnabled);
}

}  // namespace quellix

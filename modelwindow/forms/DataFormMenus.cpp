// The model window's panels, toolbars and menus, and the view captions that follow the kind of results.
#include "modelwindow/forms/DataForm.h"

#include "platform/forms/Mnemonics.h"
#include "results/charts/forms/ChartPanel.h"
#include "results/report/forms/ReportView.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include <set>

namespace quellix {

namespace {

// This is the minimum width of the diagram side and also its first width in the splitter.
const int kModelPanelWidth = 233;
// Both title strips use this height, and the close button is 4 pixels smaller each way, giving an
// 18 by 18 button.
const int kTitlePanelHeight = 22;

// Adds one item with its caption and object name, and returns it so the caller can connect it or
// keep it.
QAction* Item(QMenu& menu, const QString& name, const QString& caption) {
    QAction* action = menu.addAction(caption);
    action->setObjectName(name);
    return action;
}

// The menu's own action, which is the entry shown in the parent menu, gets the same object name as
// the menu.
QMenu* SubMenu(QMenu& menu, const QString& name, const QString& caption) {
    QMenu* sub = menu.addMenu(caption);
    sub->setObjectName(name);
    sub->menuAction()->setObjectName(name);
    return sub;
}

struct FeatureName {
    const char* Name;
    const char* Caption;
};

// The rows follow the order of SpecialFeature, so a feature's value indexes its row. Each name
// gets the menu number 1 to 4 appended to it.
const std::array<FeatureName, kSpecialFeatureCount> kFeatures = {{
    {"RadioactiveBiologicalDecay", "Radioactive/Biological Decay"},
    {"InitialConcentrationProfile", "Initial Concentration Profile"},
    {"NonLinearSorption", "Non-Linear Sorption"},
    {"TimeVaryingProperties", "Time Varying Properties"},
    {"PassiveSink", "Passive Sink"},
    {"MaximumSublayerThickness", "Maximum Sublayer Thickness"},
    {"Printmassinthebase", "Print mass in the base"},
    {"MonteCarloSimulation", "Monte Carlo Simulation"},
    {"SensitivityAnalysis", "Sensititivity Analysis"},
}};

// Hints of the five view buttons, in the order depth, time, depth versus time, flux, report.
const std::array<const char*, 5> kViewHints = {
    "Display concentration versus depth graph", "Display concentration versus time graph",
    "Display depth versus time graph", "Display flux versus time graph", "List output report"};
// These are the names of the chart toolbar buttons, in the same order as kViewHints. The report
// toolbar's twins are numbered instead.
const std::array<const char*, 5> kViewButtonNames = {"DepthOutputBtn", "TimeOutputBtn", "ColorGridOutputBtn",
                                                     "FluxOutputBtn", "MemoOutputBtn"};
const std::array<const char*, 5> kViewButtonTexts = {"Depth", "Time", "Depth-Time", "Flux", "Report"};

}  // namespace

void TDataForm::BuildPanels() {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Horizontal);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setHandleWidth(3);
    layout->addWidget(Splitter1);

    ModelPanel = new QWidget;
    ModelPanel->setObjectName("ModelPanel");
    ModelPanel->setMinimumWidth(kModelPanelWidth);
    auto* modelLayout = new QVBoxLayout(ModelPanel);
    modelLayout->setContentsMargins(0, 0, 0, 0);
    modelLayout->setSpacing(0);
    ModelTitlePanel = new QLabel("Subsurface Model");
    ModelTitlePanel->setObjectName("ModelTitlePanel");
    ModelTitlePanel->setFixedHeight(kTitlePanelHeight);
    ModelTitlePanel->setAlignment(Qt::AlignCenter);
    QFont bold = ModelTitlePanel->font();
    bold.setBold(true);
    ModelTitlePanel->setFont(bold);
    ModelTitlePanel->setFrameShape(QFrame::Panel);
    ModelTitlePanel->setFrameShadow(QFrame::Raised);
    modelLayout->addWidget(ModelTitlePanel);
    ScrollBox1 = new QScrollArea;
    ScrollBox1->setObjectName("ScrollBox1");
    // The diagram label fills the scroll area, and the scroll bars appear once the image is larger
    // than the visible part.
    ScrollBox1->setWidgetResizable(true);
    PaintImage = new QLabel;
    PaintImage->setObjectName("PaintImage");
    PaintImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The diagram label's events go through this window's eventFilter first.
    PaintImage->installEventFilter(this);
    ScrollBox1->setWidget(PaintImage);
    modelLayout->addWidget(ScrollBox1, 1);
    Splitter1->addWidget(ModelPanel);

    OutputPanel = new QWidget;
    OutputPanel->setObjectName("OutputPanel");
    auto* outputLayout = new QVBoxLayout(OutputPanel);
    outputLayout->setContentsMargins(1, 1, 1, 1);
    outputLayout->setSpacing(0);
    OutputTitlePanel = new QWidget;
    OutputTitlePanel->setObjectName("OutputTitlePanel");
    OutputTitlePanel->setFixedHeight(kTitlePanelHeight);
    auto* titleLayout = new QHBoxLayout(OutputTitlePanel);
    titleLayout->setContentsMargins(2, 0, 2, 0);
    OutputTitleLabel = new QLabel("Model Results");
    OutputTitleLabel->setObjectName("OutputTitleLabel");
    OutputTitleLabel->setFont(bold);
    OutputTitleLabel->setAlignment(Qt::AlignCenter);
    titleLayout->addWidget(OutputTitleLabel, 1);
    CloseOutputBtn = new QPushButton("X");
    CloseOutputBtn->setObjectName("CloseOutputBtn");
    CloseOutputBtn->setFixedSize(kTitlePanelHeight - 4, kTitlePanelHeight - 4);
    connect(CloseOutputBtn, &QPushButton::clicked, this, [this] { CloseOutputBtnClick(); });
    titleLayout->addWidget(CloseOutputBtn);
    outputLayout->addWidget(OutputTitlePanel);

    Graph = new ChartPanel;
    outputLayout->addWidget(Graph, 1);
    WPRichText = new ReportView;
    outputLayout->addWidget(WPRichText, 1);
    // Takes the room while neither the chart nor the report is shown, so the state line stays on top.
    outputLayout->addStretch(0);
    Splitter1->addWidget(OutputPanel);
    // When the window is resized, the diagram keeps its width and the results side takes the
    // change. The first sizes are the panel minimum and 600.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({kModelPanelWidth, 600});

    // The commands are in button order. For example, index 2 builds ColorGridOutputBtn on the
    // chart toolbar and ToolbarButton973 on the report toolbar, and both run
    // ColorGridOutputBtnClick.
    const std::array<void (TDataForm::*)(), 5> commands = {
        &TDataForm::DepthGraphBtnClick, &TDataForm::TimeGraphBtnClick, &TDataForm::ColorGridOutputBtnClick,
        &TDataForm::FluxGraphBtnClick, &TDataForm::ListBtnClick};
    for (std::size_t i = 0; i < commands.size(); ++i) {
        QAction* button = Graph->Toolbar().addAction(kViewButtonTexts[i]);
        button->setObjectName(kViewButtonNames[i]);
        button->setToolTip(kViewHints[i]);
        connect(button, &QAction::triggered, this, commands[i]);
        ViewButtons[i] = button;
        QAction* twin = WPRichText->ToolBar().addAction(kViewButtonTexts[i]);
        // Index 0 to 4 becomes ToolbarButton971 to ToolbarButton975.
        twin->setObjectName(QString("ToolbarButton97%1").arg(i + 1));
        twin->setToolTip(kViewHints[i]);
        connect(twin, &QAction::triggered, this, commands[i]);
        ReportButtons[i] = twin;
    }
    // A new window starts with only the results state line showing.
    HideResults();
}

// `menu` (0 to 3) picks both the column of FeatureItems and the suffix of the item names. For
// example, Decay in menu 2 becomes RadioactiveBiologicalDecay3, the item in PopupModelMenu.
QMenu* TDataForm::BuildSpecialFeatures(const QString& name, const QString& caption, int menu) {
    auto* features = new QMenu(caption, this);
    features->setObjectName(name);
    features->menuAction()->setObjectName(name);
    for (std::size_t f = 0; f < kSpecialFeatureCount; ++f) {
        if (static_cast<SpecialFeature>(f) == SpecialFeature::MonteCarlo) features->addSeparator();
        QString text = kFeatures[f].Caption;
        // ModelMenu's item for this option (menu 3) gets its own caption; the other three menus
        // use the table's.
        if (menu == 3 && static_cast<SpecialFeature>(f) == SpecialFeature::Sensitivity)
            text = "Sensitivity Analysis";
        QAction* action = Item(*features, QString(kFeatures[f].Name) + QString::number(menu + 1), text);
        action->setCheckable(true);
        // Each option opens its dialog; the check mark follows the model, not the click.
        connect(action, &QAction::triggered, this, [action](bool checked) { action->setChecked(!checked); });
        FeatureItems[f][menu] = action;
    }
    // The commands of the options, in the order of SpecialFeature.
    const std::array<void (TDataForm::*)(), kSpecialFeatureCount> commands = {
        &TDataForm::RadioactiveBiologicalDecay2Click,
        &TDataForm::InitialConcentrationProfile2Click,
        &TDataForm::NonLinearSorption2Click,
        &TDataForm::TimeVaryingProperties2Click,
        &TDataForm::PassiveSink2Click,
        &TDataForm::MaximumSublayerThickness2Click,
        &TDataForm::Printmassinthebase2Click,
        &TDataForm::MonteCarloSimulation2Click,
        &TDataForm::SensitivityAnalysis2Click};
    // The commands are connected only after the revert slots above, so on each click the revert
    // runs first and the command second.
    for (std::size_t f = 0; f < kSpecialFeatureCount; ++f)
        connect(FeatureItems[f][menu], &QAction::triggered, this, commands[f]);
    return features;
}

// menu 0 the regular Output menu, 1 the quick-model one.
QMenu* TDataForm::BuildOutputMenu(const QString& name, int menu) {
    auto* output = new QMenu("&Output", this);
    output->setObjectName(name);
    output->menuAction()->setObjectName(name);
    // `quick` picks the object names only. The items go into slot [menu] of the caption arrays
    // that SetResultViewCaptions renames.
    const bool quick = menu == 1;
    connect(Item(*output, quick ? "MenuItem19" : "ListOutputMenuItem", "List Output"), &QAction::triggered,
            this, &TDataForm::ListBtnClick);
    ConcentrationvsDepthItems[menu] =
        Item(*output, quick ? "ConcentrationvsDepthMenuItem1" : "ConcentrationvsDepthMenuItem",
             "Concentration vs Depth");
    connect(ConcentrationvsDepthItems[menu], &QAction::triggered, this, &TDataForm::DepthGraphBtnClick);
    ConcentrationvsTimeItems[menu] =
        Item(*output, quick ? "ConcentrationvsTimeMenuItem1" : "ConcentrationvsTimeMenuItem",
             "Concentration vs Time");
    connect(ConcentrationvsTimeItems[menu], &QAction::triggered, this, &TDataForm::TimeGraphBtnClick);
    FluxvsTimeItems[menu] =
        Item(*output, quick ? "FluxvsTimeMenuItem1" : "FluxvsTimeMenuItem", "Flux vs Time");
    connect(FluxvsTimeItems[menu], &QAction::triggered, this, &TDataForm::FluxGraphBtnClick);
    DepthvsTimeItems[menu] =
        Item(*output, quick ? "DepthvsTimeMenuItem1" : "DepthvsTimeMenuItem", "Depth vs Time");
    connect(DepthvsTimeItems[menu], &QAction::triggered, this, &TDataForm::ColorGridOutputBtnClick);
    output->addSeparator();
    // The output data set commands come with their own dialogs.
    QMenu* imported = SubMenu(*output, quick ? "ImportedData1" : "Import1", "Imported Data");
    QMenu* fromFile = SubMenu(*imported, quick ? "Import3" : "Import2", "Import from File");
    Item(*fromFile, quick ? "TimevsConventration1" : "TimevsConcentration1",
         quick ? "Time vs Conventration" : "Time vs Concentration");
    Item(*fromFile, quick ? "DepthvsConcentration2" : "DepthvsConcentration1", "Depth vs Concentration");
    Item(*imported, quick ? "ImportfromModel2" : "ImportfromModel1", "Import from Model");
    Item(*imported, quick ? "Create2" : "Create1", "Create New Data");
    Item(*imported, quick ? "Edit2" : "Edit1", "Edit Data");
    Item(*imported, quick ? "Delete2" : "Delete1", "Delete Data");
    QMenu* exportMenu = SubMenu(*output, quick ? "Export1" : "ExportMenuItem", "Export Data");
    Item(*exportMenu, quick ? "TimevsConcentrationMenuItem2" : "TimevsConcentrationMenuItem1",
         "Time vs Concentration");
    Item(*exportMenu, quick ? "DepthvsConcentrationMenuItem2" : "DepthvsConcentrationMenuItem1",
         "Depth vs Concentration");
    return output;
}

void TDataForm::BuildMenus() {
    // EditMenu: the main menus of a regular model.
    auto* dataEntry = new QMenu("&Data Entry", this);
    dataEntry->setObjectName("DataEntryMenu");
    connect(Item(*dataEntry, "GeneralDataMenuItem", "General Data"), &QAction::triggered, this,
            &TDataForm::GeneralDataMenuItemClick);
    connect(Item(*dataEntry, "LayerDataMenuItem", "Layer Data"), &QAction::triggered, this,
            &TDataForm::LayerDataMenuItemClick);
    connect(Item(*dataEntry, "BoundaryDataMenuItem", "Boundary Conditions"), &QAction::triggered, this,
            &TDataForm::BoundaryDataMenuItemClick);
    connect(Item(*dataEntry, "RunParametersMenuItem", "Run Parameters"), &QAction::triggered, this,
            &TDataForm::RunParametersMenuItemClick);
    auto* execute = new QMenu("&Execute", this);
    execute->setObjectName("ExecuteMenu");
    QAction* run = Item(*execute, "Run1", "&Run");
    run->setStatusTip("Run dataset");
    connect(run, &QAction::triggered, this, &TDataForm::Run1Click);
    // EditMenu holds the four top-level menus in bar order: Data Entry, Special Features (column
    // 1), Execute and Output (slot 0).
    EditMenu = {dataEntry, BuildSpecialFeatures("SpecialFeatures", "&Special Features", 1), execute,
                BuildOutputMenu("OutputMenu", 0)};

    // ModelMenu: the main menus of a quick model.
    auto* quickEntry = new QMenu("&Data Entry", this);
    quickEntry->setObjectName("MenuItem1");
    connect(Item(*quickEntry, "PrimaryLiner", "Modal Parameters"), &QAction::triggered, this,
            &TDataForm::ModalParametersMenuItemClick);
    connect(Item(*quickEntry, "MenuItem5", "Run Parameters"), &QAction::triggered, this,
            &TDataForm::RunParametersMenuItemClick);
    quickEntry->addSeparator();
    QAction* convert = Item(*quickEntry, "ConverttoRegularModel1", "Convert to Regular Model");
    convert->setStatusTip("Convert to quick entry model to regular model");
    connect(convert, &QAction::triggered, this, &TDataForm::ConverttoRegularModel1Click);
    auto* quickExecute = new QMenu("&Execute", this);
    quickExecute->setObjectName("MenuItem16");
    connect(Item(*quickExecute, "MenuItem17", "&Run"), &QAction::triggered, this, &TDataForm::Run1Click);
    // ModelMenu is built the same way with column 3 and slot 1. Its Data Entry offers the liner
    // editors instead of the four record dialogs.
    ModelMenu = {quickEntry, BuildSpecialFeatures("MenuItem7", "&Special Features", 3), quickExecute,
                 BuildOutputMenu("MenuItem18", 1)};
    // This names the menu actions of Data Entry and Execute, which nothing above names. For the
    // other two top-level menus it sets the same name again.
    for (QMenu* menu : EditMenu) menu->menuAction()->setObjectName(menu->objectName());
    for (QMenu* menu : ModelMenu) menu->menuAction()->setObjectName(menu->objectName());

    // The context menus.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    Item(*PopupMenu1, "SavePopupMenuItem", "Save");
    connect(Item(*PopupMenu1, "RunPopupMenuItem", "Run"), &QAction::triggered, this, &TDataForm::Run1Click);
    connect(Item(*PopupMenu1, "ClosePopupMenuItem", "Close"), &QAction::triggered, this,
            &TDataForm::ClosePopupMenuItemClick);
    PopupMenu1->addSeparator();
    connect(Item(*PopupMenu1, "GeneralData1", "General Data"), &QAction::triggered, this,
            &TDataForm::GeneralDataMenuItemClick);
    connect(Item(*PopupMenu1, "LayerData1", "Layer Data"), &QAction::triggered, this,
            &TDataForm::LayerDataMenuItemClick);
    connect(Item(*PopupMenu1, "BoundaryConditions1", "Boundary Conditions"), &QAction::triggered, this,
            &TDataForm::BoundaryDataMenuItemClick);
    connect(Item(*PopupMenu1, "RunParameters1", "Run Parameters"), &QAction::triggered, this,
            &TDataForm::RunParametersMenuItemClick);
    PopupMenu1->addSeparator();
    PopupMenu1->addMenu(BuildSpecialFeatures("SpecialFeatures1", "Special Features", 0));

    PopupModelMenu = new QMenu(this);
    PopupModelMenu->setObjectName("PopupModelMenu");
    Item(*PopupModelMenu, "MenuItem63", "Save");
    connect(Item(*PopupModelMenu, "MenuItem64", "Run"), &QAction::triggered, this, &TDataForm::Run1Click);
    connect(Item(*PopupModelMenu, "MenuItem65", "Close"), &QAction::triggered, this,
            &TDataForm::ClosePopupMenuItemClick);
    PopupModelMenu->addSeparator();
    connect(Item(*PopupModelMenu, "ModalParametersMenuItem", "Model Parameters"), &QAction::triggered, this,
            &TDataForm::ModalParametersMenuItemClick);
    connect(Item(*PopupModelMenu, "MenuItem70", "Run Parameters"), &QAction::triggered, this,
            &TDataForm::RunParametersMenuItemClick);
    PopupModelMenu->addSeparator();
    PopupModelMenu->addMenu(BuildSpecialFeatures("MenuItem72", "Special Features", 2));

    OutputPopupMenu = new QMenu(this);
    OutputPopupMenu->setObjectName("OutputPopupMenu");
    connect(Item(*OutputPopupMenu, "ConcentrationversusDepth1", "Concentration vs Depth"),
            &QAction::triggered, this, &TDataForm::DepthGraphBtnClick);
    connect(Item(*OutputPopupMenu, "ConcentrationversusTime1", "Concentration vs Time"), &QAction::triggered,
            this, &TDataForm::TimeGraphBtnClick);
    connect(Item(*OutputPopupMenu, "TimeversusDepth1", "Depth vs Time"), &QAction::triggered, this,
            &TDataForm::ColorGridOutputBtnClick);
    FluxPopupItem = Item(*OutputPopupMenu, "FluxvsTime1", "Flux vs Time");
    connect(FluxPopupItem, &QAction::triggered, this, &TDataForm::FluxGraphBtnClick);
    OutputPopupMenu->addSeparator();
    Item(*OutputPopupMenu, "Export4", "Export");
    // This runs only after all three menus holding output commands exist, including
    // OutputPopupMenu's Export item just added.
    ConnectOutputCommands();
    // Mnemonics come last, once every item of each menu exists, so the letters are chosen over
    // each menu's full item set.
    for (const std::vector<QMenu*>* menus : {&EditMenu, &ModelMenu})
        for (QMenu* menu : *menus) AssignMnemonics(*menu);
    for (QMenu* menu : {PopupMenu1, PopupModelMenu, OutputPopupMenu}) AssignMnemonics(*menu);
}

void TDataForm::SetResultViewCaptions() {
    const bool distributions = Model.MonteCarlo || Model.SensitivityAnalysis;
    // Both the regular ([0]) and the quick ([1]) Output menus are renamed together.
    for (QAction* item : ConcentrationvsDepthItems)
        item->setText(distributions ? "Distribution of peak concentration" : "Concentration vs depth");
    for (QAction* item : ConcentrationvsTimeItems)
        item->setText(distributions ? "Distribution of time of peak concentration" : "Concentration vs time");
    DepthvsTimeItems[0]->setText(distributions ? "Distribution of variable" : "Depth vs time");
    DepthvsTimeItems[1]->setText(distributions ? "Distribution of variable" : "Depth vs timee");
    // In distribution mode the flux view is hidden everywhere it is offered: the two Output menus,
    // the results popup and both toolbars.
    for (QAction* item : FluxvsTimeItems) item->setVisible(!distributions);
    FluxPopupItem->setVisible(!distributions);
    // The new captions carry no mnemonic yet: each menu that shows one gives it a letter still free there.
    std::set<QMenu*> menus;
    for (const std::array<QAction*, 2>* items :
         {&ConcentrationvsDepthItems, &ConcentrationvsTimeItems, &DepthvsTimeItems})
        for (QAction* item : *items)
            for (QObject* holder : item->associatedObjects())
                if (auto* menu = qobject_cast<QMenu*>(holder)) menus.insert(menu);
    for (QMenu* menu : menus) AssignMnemonics(*menu);
    const std::array<const char*, 3> hints = {
        distributions ? "Display distribution of peak concentration" : "Display concentration vs depth",
        distributions ? "Display distribution of time of peak concentration"
                      : "Display concentration vs time",
        distributions ? "Display distribution of variable" : "Display depth vs time"};
    // The chart toolbars name the same views as the menu, and offer no flux chart where the menu has none.
    const std::array<const char*, 3> texts = {distributions ? "Peak Concentration" : kViewButtonTexts[0],
                                              distributions ? "Peak Time" : kViewButtonTexts[1],
                                              distributions ? "Variable" : kViewButtonTexts[2]};
    // Only the first three view buttons change their names. The flux button (3) is shown or hidden
    // below, and the report button (4) stays as built.
    for (std::size_t i = 0; i < hints.size(); ++i) {
        for (QAction* button : {ViewButtons[i], ReportButtons[i]}) {
            button->setToolTip(hints[i]);
            button->setText(texts[i]);
        }
    }
    ViewButtons[3]->setVisible(!distributions);
    ReportButtons[3]->setVisible(!distributions);
}

}  // namespace quellix

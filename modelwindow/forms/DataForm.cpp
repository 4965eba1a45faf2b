// The model window's life and state: its sub-window and merged menus, results state, views and events.
#include "modelwindow/forms/DataForm.h"

#include "modelwindow/DiagramClick.h"
#include "modelwindow/forms/ModelPainter.h"
#include "platform/forms/Interaction.h"
#include "results/charts/forms/ChartPanel.h"
#include "results/charts/forms/ChartCommands.h"
#include "results/report/forms/ReportView.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollArea>

namespace quellix {

namespace {

const int kModelWindowTag = 1;
const int kDiagramMinimumWidth = 120;
const int kDiagramMinimumHeight = 400;
const QColor kNeedsRecalculation(255, 0, 0);  // clRed

QColor ToQColor(TColor color) {
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

void SetBackground(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, color);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

}  // namespace

QPointer<TDataForm> DataForm;

namespace {

// The sub-window's Close closes with Ctrl+F4 as well as Ctrl+W, whichever of them the desktop's own
// key for closing a document is.
void OfferCloseKeys(QMdiSubWindow& child) {
    const QList<QKeySequence> platform = QKeySequence::keyBindings(QKeySequence::Close);
    QList<QKeySequence> keys = platform;
    for (const QKeySequence& key : {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)})
        if (!keys.contains(key)) keys << key;
    if (QMenu* menu = child.systemMenu()) {
        for (QAction* action : menu->actions()) {
            const QList<QKeySequence> current = action->shortcuts();
            if (!current.isEmpty() && !platform.isEmpty() && current.contains(platform.front()))
                action->setShortcuts(keys);
        }
    }
}

}  // namespace

TDataForm::TDataForm(ModelWindowHost& owner) : Owner(owner), OwnerAlive(owner.HostAlive()) {
    setObjectName("DataForm");
    setProperty("Tag", kModelWindowTag);
    // The model opener fills Model with the new-model defaults before it reads or imports a model.
    BuildPanels();
    BuildMenus();
    // The sub-window that the area makes for this widget deletes itself, and so this window, on close.
    QMdiSubWindow* child = owner.MdiArea()->addSubWindow(this);
    child->setProperty("Tag", kModelWindowTag);
    OfferCloseKeys(*child);
    connect(owner.MdiArea(), &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow*) { ChildActivated(); });
}

TDataForm::~TDataForm() {
    MergeMenus(false);
}

int TDataForm::Tag() const {
    return property("Tag").toInt();
}

void TDataForm::SetCaption() {
    setWindowTitle(
        QString("Model #%1  :  %2").arg(Model.ModelID).arg(QString::fromStdString(Model.GeneralData.Title)));
}

void TDataForm::SetResultsState(bool current) {
    // Kept in the model, so that it is saved with it and the report can say so too.
    Model.ResultsStale = !current;
    if (current) {
        OutputTitleLabel->setText("Model Results");
        OutputTitlePanel->setAutoFillBackground(false);
        OutputTitlePanel->setPalette(QPalette());
    } else {
        OutputTitleLabel->setText("Model Results Need to be Recalculated");
        SetBackground(*OutputTitlePanel, kNeedsRecalculation);
    }
    // A report the user has edited lists inputs or results that are no longer the model's: it says so
    // at once, above the user's text, and is written again only when the user agrees (ListOutput).
    if (WPRichText->Edited()) WPRichText->ShowStaleLine();
}

void TDataForm::UseQuickModelMenus(bool quick) {
    const bool merged = MenusMerged;
    MergeMenus(false);
    QuickMenus = quick;
    if (merged) MergeMenus(true);
}

void TDataForm::SetFeatureChecks() {
    const std::array<bool, kSpecialFeatureCount> on = {Model.DecayPresent,       Model.ConcProfile,
                                                       Model.SorptionType != 0,  Model.VariableProperties,
                                                       Model.PassiveSink,        Model.MaxThicknessSpecified,
                                                       Model.PrintMassInBase,    false,
                                                       Model.SensitivityAnalysis};
    for (std::size_t f = 0; f < kSpecialFeatureCount; ++f) {
        for (QAction* item : FeatureItems[f]) {
            if (static_cast<SpecialFeature>(f) == SpecialFeature::MonteCarlo) {
                if (Model.NSim > 0 && Model.MonteCarlo) item->setChecked(true);
            } else {
                item->setChecked(on[f]);
            }
        }
    }
}

void TDataForm::SetFeatureCheck(SpecialFeature feature, bool on) {
    for (QAction* item : FeatureItems[static_cast<std::size_t>(feature)]) item->setChecked(on);
}

bool TDataForm::FeatureChecked(SpecialFeature feature, int menu) const {
    return FeatureItems[static_cast<std::size_t>(feature)][menu]->isChecked();
}

void TDataForm::RepaintModel() {
    const QSize area = ScrollBox1->viewport()->size();
    Image = QImage(std::max(area.width(), kDiagramMinimumWidth),
                   std::max(area.height(), kDiagramMinimumHeight), QImage::Format_RGB32);
    PaintModel(Image, Model, Owner.ModelPreferences(), Diagram, Tag() == kModelWindowTag);
    PaintImage->setPixmap(QPixmap::fromImage(Image));
}

void TDataForm::HideResults() {
    Graph->hide();
    WPRichText->hide();
}

void TDataForm::ShowChart() {
    WPRichText->hide();
    Graph->show();
}

void TDataForm::ShowReportView() {
    Graph->hide();
    WPRichText->show();
}

void TDataForm::ShowView(int view) {
    if (view < 0 || view > 4) return;
    // Distributions have no flux chart: the fluxes of such a run are not computed.
    if (view == 3 && (Model.MonteCarlo || Model.SensitivityAnalysis)) {
        ListOutput();
        return;
    }
    if (view < 4 && ShowResultView(view, Model, Owner.ModelPreferences(), *Graph)) {
        ShowChart();
        return;
    }
    ListOutput();
}

void TDataForm::ListOutput() {
    Model.OutputView = 4;
    if (!WPRichText->Edited() ||
        UiInteraction().Message("Report Edited",
                                "The report has been edited. Write it again from the model's data and lose "
                                "the changes?",
                                MessageIcon::Question, MessageButtons::YesNo) == MessageAnswer::Yes)
        WPRichText->ShowReport(Model);
    ShowReportView();
}

void TDataForm::Run1Click() {
    DataForm = this;
    Owner.RunModelWindow(*this);
}

void TDataForm::ClosePopupMenuItemClick() {
    Owner.CloseModelWindow(*this);
}

void TDataForm::DepthGraphBtnClick() {
    ShowView(0);
}

void TDataForm::TimeGraphBtnClick() {
    ShowView(1);
}

void TDataForm::ColorGridOutputBtnClick() {
    ShowView(2);
}

void TDataForm::FluxGraphBtnClick() {
    ShowView(3);
}

void TDataForm::ListBtnClick() {
    ListOutput();
}

void TDataForm::CloseOutputBtnClick() {
    OutputPanel->hide();
    Graph->hide();
}

void TDataForm::PaintImageClick(QPoint at) {
    const DiagramClick click =
        DiagramClickAt(Diagram, Model.GeneralData.ModelType, {at.x(), at.y()}, Image.height());
    switch (click.Target) {
        case DiagramTarget::SingleLinerEditor:
            PrimaryLinerMenuClick();
            break;
        case DiagramTarget::DoubleLinerEditor:
            PrimarySecondaryLinerMenuClick();
            break;
        case DiagramTarget::GeneralData:
            GeneralDataMenuItemClick();
            break;
        case DiagramTarget::BoundaryConditions:
            BoundaryDataMenuItemClick();
            break;
        case DiagramTarget::Layers:
            for (int layer : click.Layers) EditLayerData(layer);
            break;
        case DiagramTarget::Nothing:
            break;
    }
}

void TDataForm::FormActivate() {
    const QColor background = ToQColor(Owner.ModelPreferences().ModelBackground);
    SetBackground(*ModelPanel, background);
    SetBackground(*OutputPanel, background);
    const SPref& prefs = Owner.ModelPreferences();
    Graph->Restyle(prefs.StartColor, prefs.Graph3D, prefs.TitleFont, prefs.AxisFont);
    // The chart toolbar of a model window has no Copy button.
    if (auto* copy = Graph->findChild<QAction*>(QStringLiteral("CopyBtnAction"))) copy->setVisible(false);
}

void TDataForm::closeEvent(QCloseEvent* event) {
    // Ignored until the host has agreed: a save that fails leaves the window and its change in place.
    event->ignore();
    if (OwnerAlive.expired() || Owner.ConfirmCloseModelWindow(*this)) event->accept();
}

void TDataForm::contextMenuEvent(QContextMenuEvent* event) {
    QWidget* under = childAt(event->pos());
    const bool inResults = under && (under == OutputPanel || OutputPanel->isAncestorOf(under));
    QMenu* menu = inResults ? OutputPopupMenu : (QuickMenus ? PopupModelMenu : PopupMenu1);
    menu->popup(event->globalPos());
    event->accept();
}

bool TDataForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PaintImage && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            PaintImageClick(mouse->position().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TDataForm::ChildActivated() {
    if (OwnerAlive.expired()) return;
    QMdiSubWindow* active = Owner.MdiArea()->activeSubWindow();
    const bool mine = active && active->widget() == this;
    MergeMenus(mine);
    if (mine) FormActivate();
}

// Puts this window's main menus into the main window's menu bar before Window, or takes them out.
void TDataForm::MergeMenus(bool active) {
    if (active == MenusMerged || OwnerAlive.expired()) return;
    QMenuBar* bar = Owner.ModelMenuBar();
    const std::vector<QMenu*>& menus = QuickMenus ? ModelMenu : EditMenu;
    if (active) {
        QAction* before = Owner.ModelMenusBefore();
        for (QMenu* menu : menus) bar->insertAction(before, menu->menuAction());
    } else {
        for (QMenu* menu : menus) bar->removeAction(menu->menuAction());
    }
    MenusMerged = active;
}

}  // namespace quellix

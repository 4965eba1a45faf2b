#pragma once

#include "model/records/ModelDocument.h"
#include "model/storage/ModelRevisions.h"
#include "modelwindow/DiagramState.h"
#include "modelwindow/ModelWindowHost.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QSplitter;

namespace quellix {

class ChartPanel;
class ReportView;
class TLandfillEditor;

// The options that the Special Features menus show with a check mark, in menu order (a separator
// comes before MonteCarloSimulation).
enum class SpecialFeature {
    Decay,
    InitialProfile,
    NonLinearSorption,
    TimeVarying,
    PassiveSink,
    MaxSublayerThickness,
    PrintMassInBase,
    MonteCarlo,
    Sensitivity,
};
inline constexpr std::size_t kSpecialFeatureCount = 9;

// A model window: a child window in its host's MDI area (the main window's), one per open model. On the
// left the model diagram, on the right the results area (the chart panel or the report, under the results
// state line). While it is the active child, its main menus (Data Entry, Special Features, Execute,
// Output: the regular set, or the quick-model set) stand in the host's menu bar before Window.
// The caller shows it; closing it deletes it.
class TDataForm : public QWidget {
    Q_OBJECT

  public:
    explicit TDataForm(ModelWindowHost& owner);
    ~TDataForm() override;

    // The kind of an MDI child: 1 a model window, 3 a symbol library window.
    int Tag() const;

    // The model this window shows and edits. Dialogs get copies and hand them back on OK.
    ModelDocument Model;
    // The revision of Model.ModelID's rows that the window read or wrote last (ModelRevisions.h); a save
    // finding another one stored has met a model saved or replaced elsewhere since.
    std::int64_t StoredRevision = kRevisionNotRead;
    // The diagram's drawing state, written by the painter and read by the click test.
    DiagramState Diagram;

    // "Model #<ModelID>  :  <title>".
    void SetCaption();
    // The results state line: "Model Results" on the button face after a run (current true);
    // "Model Results Need to be Recalculated" on red after an accepted edit. Sets Model.ResultsStale.
    void SetResultsState(bool current);
    // The menus of a quick model (ModelMenu, PopupModelMenu) or of a regular one (EditMenu, PopupMenu1).
    void UseQuickModelMenus(bool quick);
    bool QuickModelMenus() const { return QuickMenus; }
    // Check marks of every option item from the model's switches; Monte Carlo is only ever checked
    // (NSim > 0 and MonteCarlo set), never cleared, here.
    void SetFeatureChecks();
    bool FeatureChecked(SpecialFeature feature, int menu) const;
    // Checks or clears the four items of one option.
    void SetFeatureCheck(SpecialFeature feature, bool on);
    // Captions and hints of the view items and buttons by the kind of results: the distribution views
    // for a model with Monte Carlo simulation or sensitivity analysis, which hide the flux items and buttons.
    void SetResultViewCaptions();
    // Repaints the model diagram.
    void RepaintModel();
    // Hides the chart and the report (the results area shows only its state line).
    void HideResults();
    // Shows result view 0 to 3 (a chart) or 4 (the report); a chart that cannot be drawn, and the flux
    // chart of a model with distributions, show the report instead. Any other view shows nothing.
    void ShowView(int view);
    // The report of the results (view 4).
    void ListOutput();

    // The input commands: each shows its dialog on copies of the records it edits and, on OK only,
    // takes them back, marks the model unsaved, sets the results state line and (but for Run
    // Parameters) repaints the diagram.
    void GeneralDataMenuItemClick();
    void LayerDataMenuItemClick();
    // Layer Data showing the layer at index `layer` (from 0) first.
    void EditLayerData(int layer);
    void BoundaryDataMenuItemClick();
    void RunParametersMenuItemClick();
    // The options of the Special Features menus; each sets its switch and the check marks of its four
    // items from what the dialog handed back.
    void RadioactiveBiologicalDecay2Click();
    void InitialConcentrationProfile2Click();
    void NonLinearSorption2Click();
    // While time-varying properties are on, the passive sinks are edited with them: Passive Sink runs
    // Time Varying Properties instead.
    void PassiveSink2Click();
    void TimeVaryingProperties2Click();
    void Printmassinthebase2Click();
    void MaximumSublayerThickness2Click();
    // Refused with a message while the other analysis is on.
    void MonteCarloSimulation2Click();
    void SensitivityAnalysis2Click();
    // The quick-model commands. Model Parameters opens the editor of the model type (1, 2 and 4 the
    // single-liner editor, 3 the double-liner one; other types nothing). The editors get copies of the
    // landfill data, general data, layers, boundaries, sinks and units; on OK the window takes them back
    // with the model built from them, marks it unsaved and repaints it.
    void ModalParametersMenuItemClick();
    void PrimaryLinerMenuClick();
    void PrimarySecondaryLinerMenuClick();
    // Asks, then makes the quick model a regular one for good (type 0, the regular menus).
    void ConverttoRegularModel1Click();
    // The window's own Run and Close: they act on this window.
    void Run1Click();
    void ClosePopupMenuItemClick();
    void DepthGraphBtnClick();
    void TimeGraphBtnClick();
    void ColorGridOutputBtnClick();
    void FluxGraphBtnClick();
    void ListBtnClick();
    void CloseOutputBtnClick();
    // The output data set commands of the two Output menus and the results popup: the export of the
    // results by depth and by time, the import of a comparison set from a file by depth and by time,
    // and the comparison sets typed in, edited, deleted and copied from another model of the project.
    // Every change of the comparison sets marks the model unsaved and redraws the current result view.
    void ExportMenuItemClick();
    void TimevsConcentrationMenuItem1Click();
    void Import1Click();
    void TimevsConcentration1Click();
    void Create1Click();
    void Edit1Click();
    void Delete1Click();
    void ImportfromModel1Click();
    // A click on the diagram at a point of PaintImage.
    void PaintImageClick(QPoint at);
    void FormActivate();

    // Controls.
    QWidget* ModelPanel = nullptr;
    QLabel* ModelTitlePanel = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QLabel* PaintImage = nullptr;
    QSplitter* Splitter1 = nullptr;
    QWidget* OutputPanel = nullptr;
    QWidget* OutputTitlePanel = nullptr;
    QLabel* OutputTitleLabel = nullptr;
    QPushButton* CloseOutputBtn = nullptr;
    ChartPanel* Graph = nullptr;              // its toolbar is TeeCommander1
    ReportView* WPRichText = nullptr;         // its toolbar is ListToolbar
    std::array<QAction*, 5> ViewButtons{};    // DepthOutputBtn ... MemoOutputBtn on the chart toolbar
    std::array<QAction*, 5> ReportButtons{};  // ToolbarButton971 ... ToolbarButton975

    // Menus. The main menus of regular models (EditMenu) and of quick models (ModelMenu), each as its
    // four top-level menus.
    std::vector<QMenu*> EditMenu;
    std::vector<QMenu*> ModelMenu;
    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupModelMenu = nullptr;
    QMenu* OutputPopupMenu = nullptr;

    // The Output items whose captions follow the kind of results: [0] regular menu, [1] quick menu.
    std::array<QAction*, 2> ConcentrationvsDepthItems{};
    std::array<QAction*, 2> ConcentrationvsTimeItems{};
    std::array<QAction*, 2> DepthvsTimeItems{};
    std::array<QAction*, 2> FluxvsTimeItems{};
    QAction* FluxPopupItem = nullptr;  // FluxvsTime1 of OutputPopupMenu

    // The model diagram image.
    QImage Image;

  protected:
    // The close box, Ctrl+F4 and the window menu's Close: the host asks about an unsaved model first,
    // as Close Model does, and the window stays when the answer is Cancel.
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // After an accepted input dialog, once its records are taken: the model is unsaved and its results
    // out of date; a report on show is written again.
    void MarkEdited();
    // Shows a liner editor on copies of the model and takes its build back on OK; landfillType is the
    // editor's LandfillType (4 single-liner, 3 double-liner). A null editor does nothing.
    void EditLandfill(std::unique_ptr<TLandfillEditor> editor, int landfillType);
    // The Monte Carlo dialog in Monte Carlo (true) or sensitivity mode on the model's variables; true on OK.
    bool EditMonteCarloVariables(bool monteCarlo);
    // After Monte Carlo Simulation or Sensitivity Analysis, once the switch is set: when the kind of
    // results changed (distributions or not), the view items and buttons follow it, and a chart on show
    // gives way to the report.
    void AnalysisSwitched(bool distributionsBefore);
    void BuildPanels();
    // Connects the items of the output data set commands, which BuildOutputMenu and BuildMenus made.
    void ConnectOutputCommands();
    // After a change of ImportedOutputList: the model is unsaved and the current view drawn again.
    void ImportedSetsChanged();
    // False, after the message, when there are no results to export.
    bool HasResultsToExport();
    void BuildMenus();
    QMenu* BuildSpecialFeatures(const QString& name, const QString& caption, int menu);
    QMenu* BuildOutputMenu(const QString& name, int menu);
    void ChildActivated();
    void MergeMenus(bool active);
    void ShowChart();
    void ShowReportView();

    ModelWindowHost& Owner;
    std::weak_ptr<bool> OwnerAlive;
    bool QuickMenus = false;
    bool MenusMerged = false;
    // Items of the option menus: [feature][menu], menu 0 PopupMenu1, 1 EditMenu, 2 PopupModelMenu,
    // 3 ModelMenu (the names end in 1, 2, 3 and 4).
    std::array<std::array<QAction*, 4>, kSpecialFeatureCount> FeatureItems{};
};

// The model window opened last, or the one whose own command runs; the run, the wizard and the liner
// editors act on it. It becomes null when its window is closed, so test it before every use.
extern QPointer<TDataForm> DataForm;

}  // namespace quellix

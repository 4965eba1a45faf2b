#pragma once

#include "controls/ListNavigation.h"
#include "controls/forms/InputDialog.h"
#include "model/records/MonteRecords.h"

#include <QPointer>

#include <filesystem>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace quellix {

class TCountEdit;
class TFloatEdit;
class TIntegerEdit;
class TListNavigator;
class TRadioGroup;

// The dialog of the uncertain variables of a model, in one of two modes: Monte Carlo simulation
// ("Monte Carlo Simulation", help topic 260) or sensitivity analysis ("Sensitivity Analysis", help topic
// 263, one variable and no distribution but uniform). The command fills the members, chooses the mode
// with MonteCarloMode, shows the dialog and copies NSim, NVar, NRange, All and MonteVarList back only
// when it closes with OK.
//
// The variables are edited one at a time. The number of variables applies as it is typed: variables cut
// by a smaller number come back when it is raised again, and only OK drops them. The points of a general
// distribution only ever grow; the number of points limits the point buttons.
class TMonteCarloSimulationForm : public TInputDialog {
    Q_OBJECT

  public:
    TMonteCarloSimulationForm(QWidget* owner, std::filesystem::path helpFile);

    std::vector<SMonteVar> MonteVarList;
    int NSim = 0;                     // number of simulations
    int NVar = 0;                     // number of variables
    int NRange = 0;                   // number of data ranges (classes of the result distributions)
    int All = 0;                      // 1: list all results of every simulation; 0 not
    int CurrentVariable = 0;          // index (from 0) of the variable shown
    int NumVariables = 0;             // number of variables in use (the number of variables edit)
    int CurrentPoint = 0;             // index (from 0) of the general-distribution point shown
    int NumPoints = 0;                // number of points in use for the shown variable
    int NumLayers = 0;                // the model's number of layers (its general data)
    bool VariableProperties = false;  // the model's time-varying switch: offers variable type 5
    bool MonteCarloMode = true;       // false: sensitivity analysis

    // The shown variable into the controls and back; the shown point likewise. Each does nothing when
    // the list does not hold what it would show or read, except that reading the variable back first
    // extends the list to hold it.
    void ShowVariable();
    void ReadVariableControls();
    void ShowPoint();
    void ReadPointControls();

    // The variables as edited so far, with those beyond the number of variables kept for this session.
    const CountedList<SMonteVar>& Variables() const { return List; }

    QTabWidget* PageControl = nullptr;
    QWidget* SimulationSheet = nullptr;
    QWidget* VariableSheet = nullptr;

    TIntegerEdit* NumberofSimulationE = nullptr;
    QLabel* NumberofSimulationL = nullptr;
    TCountEdit* NumVariableE = nullptr;
    QLabel* NumVariableL = nullptr;
    TIntegerEdit* NumDataRangesE = nullptr;
    QLabel* NumDataRangesL = nullptr;
    TRadioGroup* ListResultRadio = nullptr;  // 0 "No", 1 "Yes"

    QGroupBox* VariableNumberGroup = nullptr;
    TListNavigator* VarNavigator = nullptr;
    TIntegerEdit* VarNumE = nullptr;
    QPushButton* VarFirstBtn = nullptr;
    QPushButton* VarPreviousBtn = nullptr;
    QPushButton* VarNextBtn = nullptr;
    QPushButton* VarLastBtn = nullptr;

    TRadioGroup* VariableGroup = nullptr;      // item index = SMonteVar::Code
    TRadioGroup* DistributionGroup = nullptr;  // item index + 1 = SMonteVar::Distr
    TFloatEdit* MinimumE = nullptr;
    QLabel* MinimumL = nullptr;
    TFloatEdit* MaximumE = nullptr;
    QLabel* MaximumL = nullptr;
    TFloatEdit* ModeE = nullptr;
    QLabel* ModeL = nullptr;
    TIntegerEdit* LayerNumE = nullptr;
    QLabel* LayerNumL = nullptr;

    QGroupBox* PointGroupBox = nullptr;
    TCountEdit* NumPointsE = nullptr;
    QLabel* NumPointsL = nullptr;
    QWidget* PointPanel = nullptr;  // the point number, its buttons, the value and the probability
    TListNavigator* PointNavigator = nullptr;
    TIntegerEdit* PointNumE = nullptr;
    QPushButton* PointFirstBtn = nullptr;
    QPushButton* PointPreviousBtn = nullptr;
    QPushButton* PointNextBtn = nullptr;
    QPushButton* PointLastBtn = nullptr;
    TFloatEdit* VarValueE = nullptr;
    TFloatEdit* ProbabilityE = nullptr;

    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

  protected:
    void FormActivate() override;

  private:
    void BuildSimulationSheet();
    void BuildVariableSheet();
    void NumberofSimulationEChange();
    void NumVariableEChange(int count);
    void NumPointsEChange(int count);
    void LayerNumEChange();
    void VariableGroupClick(int item);
    void DistributionGroupClick(int item);
    void ShowVariableType(int item);
    void ShowDistribution(int item);
    void ShowPointControls();
    void MovedToVariable(int index);
    void HelpBtnClick() const;
    void OKBtnClick();

    // The shown variable, or null when the list does not hold it.
    SMonteVar* Shown();
    int NavigableVariableCount() const;

    std::filesystem::path HelpFile;
    CountedList<SMonteVar> List;
    bool NextMove = false;      // a move by the Next button is under way
    bool WritingLayer = false;  // the layer number check is writing its reset
};

// The dialog while the model window's command shows it; null otherwise.
extern QPointer<TMonteCarloSimulationForm> MonteCarloSimulationForm;

}  // namespace quellix

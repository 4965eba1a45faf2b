#pragma once

#include "model/records/Preferences.h"
#include "controls/ListNavigation.h"
#include "controls/forms/InputDialog.h"
#include "controls/forms/ValueUnitField.h"
#include "model/records/SinkRecords.h"
#include "model/records/VariableRecords.h"

#include <QPointer>

#include <filesystem>
#include <vector>

class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace quellix {

class TCountEdit;
class TFloatEdit;
class TIntegerEdit;
class TListNavigator;
class TRadioGroup;
class TUnitCombo;

// "Time Varying Properties": the periods into which the run time is divided, with the source values of
// each, and, when layer properties, decay or a passive sink vary with time, the sink of every increment
// of every period with its depth intervals. The command fills VariableData, SinkList and the three sink
// switches, sets the caption, shows the dialog and takes them back only on OK.
//
// Three navigators move over the periods (TimePeriodE), the increments of the shown period (IncrementE)
// and the depth intervals of the shown sink (DepthIntervalE); each move reads the shown entry back
// first, and a button with nowhere to go does nothing. The period list, the sink list and each sink's
// interval list only grow while the dialog is open: lowering a count keeps the entries beyond it, and
// OK hands the lists back whole with the counts as typed (VariableData.NGroups, each sink's NGroups).
// The sink of increment k (from 1) of period p lies at PeriodBaseIndex(VariableData, p) + k - 1.
class TTimeVaryingPropertiesForm : public TInputDialog {
    Q_OBJECT

  public:
    // prefs: the default units of new periods and depth intervals.
    TTimeVaryingPropertiesForm(QWidget* owner, std::filesystem::path helpFile, const SPref& prefs);

    SVariable VariableData;
    std::vector<SSink> SinkList;  // one per increment of every period, in period order
    bool PassiveSink = false;
    bool InFlow = false;
    bool PhaseChange = false;
    int NumPeriods = 0;        // the last applied "Number of Time Periods"
    int CurrentPeriod = 0;     // from 0
    int CurrentIncrement = 1;  // from 1, within the shown period
    int CurrentSink = 0;       // index into SinkList of the shown sink
    int NumIntervals = 0;      // depth intervals in use for the shown sink
    int CurrentInterval = 0;   // from 0

    // Show/read pairs. Each acts only on an entry its list holds; the increment pair acts only while
    // the Intervals sheet is offered.
    void ShowPeriod();
    void ReadPeriodControls();
    void ShowIncrement();
    void ReadIncrementControls();
    void ShowDepthInterval();
    void ReadDepthIntervalControls();
    // Offers the Intervals and Interval Data sheets and their controls by the three options.
    void UpdateVisibleOptions();

    // Whether the page control offers the tab of a sheet.
    bool TabShown(QWidget* sheet) const;

    QTabWidget* PageControl = nullptr;
    QWidget* TimeVaryingDataSheet = nullptr;
    QWidget* SourcePropertiesSheet = nullptr;
    QWidget* IntervalDataSheet = nullptr;
    QWidget* LayerDataSheet = nullptr;

    // Period navigator: TimePeriodE, FirstBtn, PreviousBtn, NextBtn, LastBtn.
    TListNavigator* PeriodNavigator = nullptr;
    TIntegerEdit* TimePeriodE = nullptr;
    // Increment navigator: IncrementE, FirstIncrementBtn, PrevIncrementBtn, NextIncrementBtn,
    // LastIncrementBtn; shown with increments within periods only.
    QLabel* IncrementL = nullptr;
    TListNavigator* IncrementNavigator = nullptr;
    TIntegerEdit* IncrementE = nullptr;

    // Time Varying Data.
    TCountEdit* nTimePeriodE = nullptr;
    QLabel* StartTimeL = nullptr;
    TFloatEdit* StartTimeE = nullptr;
    TUnitCombo* StartTimeC = nullptr;
    TRadioGroup* IncrementGB = nullptr;  // YesR (increments within periods), NoR
    QRadioButton* YesR = nullptr;
    QRadioButton* NoR = nullptr;
    TRadioGroup* VariableLayerGB = nullptr;
    QRadioButton* LayerYesR = nullptr;
    QRadioButton* LayerNoR = nullptr;
    TRadioGroup* VariableDecayGB = nullptr;
    QRadioButton* DecayYesR = nullptr;
    QRadioButton* DecayNoR = nullptr;
    TRadioGroup* PassiveSinkGroup = nullptr;
    QRadioButton* YesPassiveSink = nullptr;
    QRadioButton* NoPassiveSink = nullptr;
    TRadioGroup* PhaseChangeGroup = nullptr;
    QRadioButton* PhaseChangeYes = nullptr;
    QRadioButton* PhaseChangeNo = nullptr;
    TRadioGroup* InflowGroup = nullptr;
    QRadioButton* InflowYes = nullptr;
    QRadioButton* InflowNo = nullptr;
    QLabel* Label16 = nullptr;

    // Source Properties: the fields of the shown period.
    TFloatEdit* EndTimeE = nullptr;
    TUnitCombo* EndTimeC = nullptr;
    TIntegerEdit* nIncrementE = nullptr;
    QLabel* IncrementsL = nullptr;
    TFloatEdit* SourceConcE = nullptr;
    TUnitCombo* SourceConcC = nullptr;
    TFloatEdit* SourceConcIncE = nullptr;
    TFloatEdit* DarcyVelE = nullptr;
    TUnitCombo* DarcyVelC = nullptr;
    TFloatEdit* DarcyVelIncE = nullptr;
    TFloatEdit* DispersivityE = nullptr;
    TUnitCombo* DispersivityC = nullptr;
    TFloatEdit* BaseVelE = nullptr;
    TUnitCombo* BaseVelC = nullptr;
    TFloatEdit* BaseVelIncE = nullptr;
    TFloatEdit* RateConcE = nullptr;
    TUnitCombo* RateConcC = nullptr;
    TFloatEdit* VolColE = nullptr;
    TUnitCombo* VolColC = nullptr;
    TFloatEdit* VolColIncE = nullptr;
    TFloatEdit* RHeightLeachE = nullptr;
    TUnitCombo* RHeightLeachC = nullptr;
    TFloatEdit* WasteThickE = nullptr;
    TUnitCombo* WasteThickC = nullptr;
    TFloatEdit* WasteDensityE = nullptr;
    TUnitCombo* WasteDensityC = nullptr;
    TFloatEdit* ProMassE = nullptr;
    TFloatEdit* WaterContE = nullptr;
    TFloatEdit* ConvRHalfLifeE = nullptr;
    TUnitCombo* ConvRHalfLifeC = nullptr;

    // Intervals: the shown sink.
    TCountEdit* NumIntervalsE = nullptr;
    TRadioGroup* SourceDecayGroup = nullptr;
    QRadioButton* SYesR = nullptr;
    QRadioButton* SNoR = nullptr;
    QLabel* SHalfLifeL = nullptr;
    TFloatEdit* SHalfLifeE = nullptr;
    TUnitCombo* SHalfLifeC = nullptr;
    TRadioGroup* BaseDecayGroup = nullptr;
    QRadioButton* BYesR = nullptr;
    QRadioButton* BNoR = nullptr;
    QLabel* BHalfLifeL = nullptr;
    TFloatEdit* BHalfLifeE = nullptr;
    TUnitCombo* BHalfLifeC = nullptr;

    // Interval Data: the shown depth interval. Navigator: DepthIntervalE, DepthFistButton,
    // DepthPreButton, DepthNextButton, DepthLastButton.
    TListNavigator* DepthNavigator = nullptr;
    TIntegerEdit* DepthIntervalE = nullptr;
    QLabel* LayerTopDepthL = nullptr;
    TFloatEdit* LayerTopDepthE = nullptr;
    TUnitCombo* LayerTopDepthC = nullptr;
    QLabel* LayerBottomDepthL = nullptr;
    TFloatEdit* LayerBottomDepthE = nullptr;
    TUnitCombo* LayerBottomDepthC = nullptr;
    QLabel* DarcyVelocityL = nullptr;
    TFloatEdit* DarcyVelocityE = nullptr;
    TUnitCombo* DarcyVelocityC = nullptr;
    QLabel* RemovalRateL = nullptr;
    TFloatEdit* RemovalRateE = nullptr;
    TUnitCombo* RemovalRateC = nullptr;
    QLabel* InflowRateL = nullptr;
    TFloatEdit* InflowRateE = nullptr;
    TUnitCombo* InflowRateC = nullptr;
    QLabel* SinkFactorL = nullptr;  // the velocity and rates are factors of the period's velocity
    QLabel* PhaseL = nullptr;
    TFloatEdit* PhaseE = nullptr;
    QLabel* DiffusionCoefL = nullptr;
    TFloatEdit* DiffusionCoefE = nullptr;
    TUnitCombo* DiffusionCoefC = nullptr;
    QLabel* PorosityL = nullptr;
    TFloatEdit* PorosityE = nullptr;
    QLabel* DensityL = nullptr;
    TFloatEdit* DensityE = nullptr;
    TUnitCombo* DensityC = nullptr;
    QLabel* DistributionCoefL = nullptr;
    TFloatEdit* DistributionCoefE = nullptr;
    TUnitCombo* DistributionCoefC = nullptr;
    QLabel* LayerHalfLifeL = nullptr;
    TFloatEdit* LayerHalfLifeE = nullptr;
    TUnitCombo* LayerHalfLifeC = nullptr;

    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

  protected:
    void FormActivate() override;

  private:
    void BuildTimeVaryingDataSheet();
    void BuildSourcePropertiesSheet();
    void BuildIntervalDataSheet();
    void BuildLayerDataSheet();
    QGridLayout* BuildNavigators();
    void ConnectHandlers();

    bool AnyOptionOn() const;
    // The shown sink, null when the list holds none at CurrentSink.
    SSink* ShownSink();
    // Selects a radio button from code; its click handler runs as a click would run it.
    static void Select(QRadioButton* button);
    void SetTabShown(QWidget* sheet, bool shown);

    void nTimePeriodEChange(int count);
    void NumIntervalsEChange(int count);
    void ApplyIntervalCount(int count);
    void PeriodMove(ListMove move);
    void IncrementMove(ListMove move);
    // Takes the number of increments in nIncrementE into the shown period; the period's sinks follow it
    // (ResizePeriodSinks), so the later periods keep theirs.
    void ApplyIncrementCount();
    // The decay selections and half-lives of the shown sink.
    void ShowSinkDecay();
    // Increment 1 of the shown period becomes the shown sink (no read back).
    void ShowFirstIncrement();
    void DepthMove(ListMove move);
    void DepthNextBtnClick();
    void IncrementGBClick(int item);
    void SourceDecayClick(int item);
    void BaseDecayClick(int item);
    void SetSourceHalfLifeShown(bool shown);
    void SetBaseHalfLifeShown(bool shown);
    void OKBtnClick();

    SPref Prefs;
    TValueUnitField StartTimeField;
};

// The dialog while the model window's command shows it; null otherwise.
extern QPointer<TTimeVaryingPropertiesForm> TimeVaryingPropertiesForm;

}  // namespace quellix

#pragma once

#include "model/records/Preferences.h"
#include "controls/ListNavigation.h"
#include "controls/forms/InputDialog.h"
#include "controls/forms/ValueUnitField.h"
#include "model/records/SinkRecords.h"

#include <QPointer>

#include <filesystem>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace quellix {

class TCountEdit;
class TFloatEdit;
class TIntegerEdit;
class TListNavigator;
class TRadioGroup;
class TUnitCombo;

// "Passive Sink": the depth intervals of a passive sink (Darcy velocity, rate of removal and, with the
// switches on, rate of inflow and phase parameter), the switches themselves and the size of the
// landfill. The caller fills the members, shows the landfill sheet when the landfill size is edited
// here, and copies back SinkList, PhaseChange, InFlow and (with the sheet shown) the landfill size only
// when the dialog closes with OK.
//
// The number of intervals applies as it is typed: intervals cut by a smaller number come back as they
// were when it grows again, and only on OK is the list of the shown sink what the number says.
class TPassiveSinkForm : public TInputDialog {
    Q_OBJECT

  public:
    // prefs: the user's preferences, for the default time unit of new intervals and the decay values of
    // new sinks.
    TPassiveSinkForm(QWidget* owner, std::filesystem::path helpFile, const SPref& prefs);

    std::vector<SSink> SinkList;  // one sink per time period; without time-varying properties only the first
    int NumPeriods = 0;           // time periods of the model; bound the time-period navigation
    int NumIntervals = 0;         // depth intervals in use for the shown sink
    int CurrentSink = 0;          // index (from 0) of the shown sink (time period)
    int CurrentInterval = 0;      // index (from 0) of the shown depth interval
    double Length = 0.0;          // landfill length, in uLength
    std::string uLength;
    double Width = 0.0;  // landfill width, in uWidth
    std::string uWidth;
    bool PhaseChange = false;
    bool InFlow = false;
    bool VariableProperties = false;  // shows the time-period navigator
    double MaxDepth = 0.0;  // the model's maximum depth, in uMaxDepth: where a new lower interval ends
    std::string uMaxDepth;

    // The interval CurrentInterval of sink CurrentSink into the controls, and back (with the sink's
    // number of intervals). Neither touches an interval or sink the list does not hold.
    void ShowInterval();
    void ReadIntervalControls();

    // The intervals the interval buttons move over: NumIntervals, but never more than the shown sink
    // holds.
    int ShowableIntervals() const;

    // The "Landfill Size" sheet: shown when the dialog edits the landfill size (hidden at first).
    void SetLandfillSheetVisible(bool visible);
    bool LandfillSheetVisible() const;

    QTabWidget* PageControl1 = nullptr;
    QWidget* DataTab = nullptr;
    QWidget* LandfillSheet = nullptr;
    QWidget* IntervalTab = nullptr;

    QGroupBox* VariableGroup = nullptr;
    TListNavigator* TimeNavigator = nullptr;
    TIntegerEdit* SinkE = nullptr;
    QPushButton* TimeFirst = nullptr;
    QPushButton* TimePrev = nullptr;
    QPushButton* TimeNext = nullptr;
    QPushButton* TimeLast = nullptr;

    TCountEdit* nIntervalsE = nullptr;
    TRadioGroup* PhaseChangeGroup = nullptr;  // 0 "No", 1 "Yes"
    TRadioGroup* InflowRateGroup = nullptr;   // 0 "No", 1 "Yes"

    TFloatEdit* LandfillWidth = nullptr;
    TUnitCombo* uLWidth = nullptr;
    TFloatEdit* LandfillLength = nullptr;
    TUnitCombo* uLLength = nullptr;

    TListNavigator* IntervalNavigator = nullptr;
    TIntegerEdit* GroupE = nullptr;
    QPushButton* FirstBtn = nullptr;
    QPushButton* PreviousBtn = nullptr;
    QPushButton* NextBtn = nullptr;
    QPushButton* LastBtn = nullptr;
    TFloatEdit* TopDepthE = nullptr;
    TUnitCombo* TopDepthC = nullptr;
    TFloatEdit* BottomDepthE = nullptr;
    TUnitCombo* BottomDepthC = nullptr;
    TFloatEdit* DarcyVelE = nullptr;
    TUnitCombo* DarcyVelC = nullptr;
    TFloatEdit* RRemovalE = nullptr;
    TUnitCombo* RRemovalC = nullptr;
    QLabel* RInflowL = nullptr;
    TFloatEdit* RInflowE = nullptr;
    TUnitCombo* RInflowC = nullptr;
    QLabel* PhaseParmL = nullptr;
    TFloatEdit* PhaseParmE = nullptr;
    QLabel* SinkFactorL = nullptr;  // what the velocity and rates are under time-varying properties

    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

  protected:
    void FormActivate() override;

  private:
    QWidget* NewDataTab();
    QWidget* NewLandfillSheet();
    QWidget* NewIntervalTab();
    void nIntervalsEChange(int count);
    void PhaseChangeGroupClick();
    void InflowRateGroupClick();
    void TimeMove(ListMove move);
    void ShowTimePeriod(int sink);
    void NextBtnClick();
    void OKBtnClick();
    // Shows or hides the interval tab and both switches together.
    void SetIntervalsVisible(bool visible);
    void SetPhaseVisible(bool visible);
    void SetInflowVisible(bool visible);
    // Sets CurrentInterval and GroupE.
    void SetCurrentInterval(int index);

    SPref Prefs;
    // Per sink (by index), the intervals that a smaller number of intervals has cut off in this session.
    std::vector<std::vector<SSinkGroup>> CutIntervals;
    // The time-period button being clicked: Last keeps the shown interval, the others go to interval 1.
    ListMove PendingTimeMove = ListMove::First;
    TValueUnitField TopDepth, BottomDepth, DarcyVel, RRemoval, RInflow;
};

// The dialog while the model window's command shows it; null otherwise.
extern QPointer<TPassiveSinkForm> PassiveSinkForm;

}  // namespace quellix

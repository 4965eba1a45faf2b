#pragma once

#include "controls/forms/InputDialog.h"
#include "controls/forms/ValueUnitField.h"
#include "model/records/ExecuteRecords.h"

#include <QPointer>

#include <filesystem>
#include <string>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QTabWidget;

namespace quellix {

class TCountEdit;
class TFloatEdit;
class TIntegerEdit;
class TListNavigator;
class TRadioGroup;
class TUnitCombo;

// "Run Parameters": what a run computes. The kind of output (concentrations at the listed times and
// depths, or a search for the time of the peak concentration), the three output units, the output
// times, the output depths and the settings of the peak search. The caller fills the members, shows
// the dialog and copies the members back only when it closes with OK.
//
// Each of the three lists (times, depths on the concentrations sheet, depths on the peak-search sheet)
// has its own navigator and index; both depth navigators move over ExecuteDepthsList. A navigator moves
// over as many entries as its count edit shows; moving to an entry the list does not hold yet appends
// the missing entries with the value 0 and the unit of the entry before each (an entry appended at
// index 0 takes uTime or uDepth). OK stores the counts as typed and the shown entry of the sheet of the
// chosen kind; it neither cuts nor fills a list to its count, and it leaves the other sheet's values as
// they were.
class TRunForm : public TInputDialog {
    Q_OBJECT

  public:
    TRunForm(QWidget* owner, std::filesystem::path helpFile);

    // Index (from 0) of the times entry shown in the Times group; follows TimeNavigator.
    int CurrentTime = 0;
    // The model's time-varying switch: when on, the output times are the periods' and are not edited.
    bool VariableProperties = false;
    // The model's output units of time, depth and concentration.
    std::string uTime, uDepth, uConc;
    SExecute ExecuteData;
    std::vector<SExecuteTimes> ExecuteTimesList;
    std::vector<SExecuteDepths> ExecuteDepthsList;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TypeSheet = nullptr;
    QWidget* ConcSheet = nullptr;
    QWidget* MaxSheet = nullptr;

    // Radio groups: the group box and its items, numbered from 0 in the button group.
    TRadioGroup* TypeGroup = nullptr;  // 0 "Concentrations at Specified Times", 1 "Maximum Concentrations"
    QButtonGroup* TypeItems = nullptr;
    TUnitCombo* TimeCombo = nullptr;
    TUnitCombo* DepthCombo = nullptr;
    TUnitCombo* ConcCombo = nullptr;

    QGroupBox* TimeBox = nullptr;
    TCountEdit* NumberTimes = nullptr;
    TListNavigator* TimeNavigator = nullptr;
    TIntegerEdit* TimeNum = nullptr;
    QPushButton* FirstTimeBtn = nullptr;
    QPushButton* PrevTimeBtn = nullptr;
    QPushButton* NextTimeBtn = nullptr;
    QPushButton* LastTimeBtn = nullptr;
    TFloatEdit* Time = nullptr;
    TUnitCombo* ConcTimeCombo = nullptr;

    TRadioGroup* ConcDepthGroup = nullptr;  // 0 "Yes" (all depths), 1 "No" (the listed depths)
    QButtonGroup* ConcDepthItems = nullptr;
    QWidget* ConcDepthPanel = nullptr;
    TCountEdit* ConcNumberDepths = nullptr;
    TListNavigator* ConcDepthNavigator = nullptr;
    TIntegerEdit* ConcDepthNum = nullptr;
    QPushButton* FirstConcBtn = nullptr;
    QPushButton* PrevConcBtn = nullptr;
    QPushButton* NextConcBtn = nullptr;
    QPushButton* LastConcBtn = nullptr;
    TFloatEdit* ConcDepth = nullptr;
    TUnitCombo* ConcDepthCombo = nullptr;

    TFloatEdit* SearchDepth = nullptr;
    TUnitCombo* SearchDepthCombo = nullptr;
    TFloatEdit* Accuracy = nullptr;
    TIntegerEdit* Iterations = nullptr;
    TFloatEdit* LowerTimeLimit = nullptr;
    TUnitCombo* LowerTimeCombo = nullptr;
    TFloatEdit* UpperTimeLimit = nullptr;
    TUnitCombo* UpperTimeCombo = nullptr;

    TRadioGroup* MaxDepthGroup = nullptr;  // 0 "Yes" (all depths), 1 "No" (the listed depths)
    QButtonGroup* MaxDepthItems = nullptr;
    QWidget* MaxDepthPanel = nullptr;
    TCountEdit* MaxNumberDepths = nullptr;
    TListNavigator* MaxDepthNavigator = nullptr;
    TIntegerEdit* MaxDepthNum = nullptr;
    QPushButton* MaxFirstBtn = nullptr;
    QPushButton* MaxPreviousBtn = nullptr;
    QPushButton* MaxNextBtn = nullptr;
    QPushButton* MaxLastBtn = nullptr;
    TFloatEdit* MaxDepth = nullptr;
    TUnitCombo* MaxDepthCombo = nullptr;

    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

  protected:
    void FormActivate() override;

  private:
    void BuildTypeSheet();
    void BuildConcSheet();
    void BuildMaxSheet();
    void TypeGroupClick(int item);
    void OkBtnClick();

    TValueUnitField TimeField, ConcDepthField, MaxDepthField;
};

// The dialog while the model window's command shows it; null otherwise.
extern QPointer<TRunForm> RunForm;

}  // namespace quellix

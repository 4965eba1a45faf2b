#pragma once

#include "controls/ListNavigation.h"
#include "controls/forms/InputDialog.h"
#include "controls/forms/ValueUnitField.h"
#include "model/records/DecayRecords.h"

#include <QPointer>

#include <filesystem>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QPushButton;
class QTabWidget;
class QWidget;

namespace quellix {

class TCountEdit;
class TFloatEdit;
class TIntegerEdit;
class TListNavigator;
class TRadioGroup;
class TUnitCombo;

// The "Radioactive/Biological Decay" dialog: whether the contaminant decays in the source and in the
// base (each with a half-life), and a list of depth ranges, each with its own half-life, shown one at a
// time. The model window's command fills DecayData, DecayGrpList and uDepth, shows the dialog and copies
// DecayData and DecayGrpList back only when it closes with OK.
//
// The number of ranges applies as it is typed: ranges cut by a smaller count stay in the session and
// come back when it grows again; OK drops them. When the count is never changed, OK hands the list back
// with the length it came with, also when that differs from NRanges.
class TDecayForm : public TInputDialog {
    Q_OBJECT

  public:
    TDecayForm(QWidget* owner, std::filesystem::path helpFile);

    SDecay DecayData;
    std::vector<SDecayGrp> DecayGrpList;
    int CurrentRange = 0;  // index (from 0) of the range shown
    int NumRanges = 0;     // number of ranges in use: the applied value of NDepthRanges
    std::string uDepth;    // the model's depth unit, given to the ranges of a list that had none

    // Range CurrentRange into the controls, and back. Both do nothing when CurrentRange is not below
    // the number of ranges in use or names no range of the list.
    void ShowRange();
    void ReadRangeControls();

    QTabWidget* PageControl = nullptr;
    QWidget* DecaySheet = nullptr;
    QWidget* RangeSheet = nullptr;

    TCountEdit* NDepthRanges = nullptr;
    TRadioGroup* SourceDecayBox = nullptr;  // 0 NoSource, 1 YesSource
    QAbstractButton* NoSource = nullptr;
    QAbstractButton* YesSource = nullptr;
    QWidget* SourceLabel = nullptr;
    TFloatEdit* SourceHalfLife = nullptr;
    TUnitCombo* uSourceHalfLife = nullptr;
    TRadioGroup* GroupDecayBox = nullptr;  // 0 NoBase, 1 YesBase
    QAbstractButton* NoBase = nullptr;
    QAbstractButton* YesBase = nullptr;
    QWidget* BaseLabel = nullptr;
    TFloatEdit* BaseHalfLife = nullptr;
    TUnitCombo* uBaseHalfLife = nullptr;

    TListNavigator* Navigator = nullptr;  // RangeNumText, FirstBtn, PreviousBtn, NextBtn, LastBtn
    TIntegerEdit* RangeNumText = nullptr;
    QPushButton* FirstBtn = nullptr;
    QPushButton* PreviousBtn = nullptr;
    QPushButton* NextBtn = nullptr;
    QPushButton* LastBtn = nullptr;
    TFloatEdit* TopDepth = nullptr;
    TUnitCombo* uTopDepth = nullptr;
    TFloatEdit* BottomDepth = nullptr;
    TUnitCombo* uBottomDepth = nullptr;
    TFloatEdit* HalfLife = nullptr;
    TUnitCombo* uHalfLife = nullptr;

    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

  protected:
    void FormActivate() override;

  private:
    QWidget* NewDecaySheet();
    QWidget* NewRangeSheet();
    // Shows the half-life of the source and of the base while their "No" button is not selected.
    void DecaySwitchClick();
    void NDepthRangesChange(int count);
    void NDepthRangesTyped();
    void NextBtnClick();
    void OKBtnClick();
    bool RangeShown() const;

    // The ranges of this session, also those a smaller count has cut (see SetDecayRangeCount).
    CountedList<SDecayGrp> Ranges;
    // Set when the navigator has moved to another range, cleared by the buttons' own steps.
    bool Moved = false;
};

// The dialog while the model window's command shows it; null otherwise.
extern QPointer<TDecayForm> DecayForm;

}  // namespace quellix

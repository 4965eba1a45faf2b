#pragma once

#include "controls/ListNavigation.h"
#include "controls/forms/InputDialog.h"
#include "controls/forms/ValueUnitField.h"
#include "model/records/GeneralRecords.h"
#include "model/records/LayerRecords.h"
#include "model/records/ProfileRecords.h"

#include <QPointer>

#include <filesystem>
#include <string>
#include <vector>

class QGroupBox;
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

// "Initial Concentration Profile": the concentrations in the soil at the start time of a run, given over
// depth intervals or for every sublayer of the model, with the start time, the fluxes into the soil and
// into the base and (when the mass in the base is printed) the masses into and out of the base. The
// command fills the members, shows the dialog and, on OK, takes ProfileData and ProfileGroupList back.
//
// One list serves both types of profile. Choosing sublayers rebuilds it as the sublayer table of the
// layers (depths recomputed, concentrations kept); choosing depth intervals keeps that table as the
// intervals until their number is changed. The buttons move over the entries the list holds, up to
// NumEntries; a type switch or a move reads the shown entry back first.
class TConcProfileForm : public TInputDialog {
    Q_OBJECT

  public:
    TConcProfileForm(QWidget* owner, std::filesystem::path helpFile);

    SGeneralData GeneralData;       // nLayers bounds the sublayer table
    std::vector<SLayer> LayerList;  // NSubLayer and Thickness build the sublayer table
    SProfile ProfileData;
    std::vector<SProfileGroup> ProfileGroupList;
    int NumEntries = 0;            // entries in use
    int CurrentEntry = 0;          // the entry shown, from 0
    std::string uDepth, uConc;     // the model's units, given to new entries
    bool PrintMassInBase = false;  // shows the masses at the start time

    // The entry at CurrentEntry into the interval controls and back (all six fields); into the sublayer
    // controls (depths, concentration and unit) and back (concentration and unit). Each does nothing when
    // the list does not hold CurrentEntry.
    void ShowInterval();
    void ReadIntervalControls();
    void ShowSublayer();
    void ReadSublayerControls();
    // Makes the list the sublayer table of the layers; NSubLayers and NumEntries become its count and
    // CurrentEntry 0.
    void BuildSublayerTable();

    QTabWidget* PageControl = nullptr;
    QWidget* ConcProfileTab = nullptr;
    QWidget* DepthIntervalsTab = nullptr;
    QWidget* SublayersTab = nullptr;

    TFloatEdit* StartTimeE = nullptr;
    TUnitCombo* uStartTimeC = nullptr;
    TFloatEdit* FluxSoilE = nullptr;
    TUnitCombo* uFluxSoilC = nullptr;
    TFloatEdit* FluxBaseE = nullptr;
    TUnitCombo* uFluxBaseC = nullptr;
    TRadioGroup* GroupBox1 = nullptr;  // items 0 "Depth Intervals", 1 "Sublayers"
    QRadioButton* DepthIntervalsR = nullptr;
    QRadioButton* SublayersR = nullptr;
    QLabel* nDepthIntL = nullptr;
    TCountEdit* nDepthIntervalsE = nullptr;
    QGroupBox* MassGroup = nullptr;
    TFloatEdit* MassInto = nullptr;
    TUnitCombo* MassIntoUnits = nullptr;
    TFloatEdit* MassOutOf = nullptr;
    TUnitCombo* MassOutOfUnits = nullptr;

    TListNavigator* IntervalNavigator = nullptr;  // GroupNumE, FirstBtn, PreviousBtn, NextBtn, LastBtn
    TIntegerEdit* GroupNumE = nullptr;
    TFloatEdit* TopDepthE = nullptr;
    TUnitCombo* uTopDepthC = nullptr;
    TFloatEdit* BottomDepthE = nullptr;
    TUnitCombo* uBottomDepthC = nullptr;
    TFloatEdit* DepthConcE = nullptr;
    TUnitCombo* uDepthConcC = nullptr;

    TFloatEdit* DepthE = nullptr;
    TFloatEdit* SBottomDepth = nullptr;
    TFloatEdit* SubConcE = nullptr;
    TUnitCombo* uSubConcC = nullptr;
    QPushButton* SFirstBtn = nullptr;
    QPushButton* SPrevBtn = nullptr;
    QPushButton* SNextBtn = nullptr;
    QPushButton* SLastBtn = nullptr;

  protected:
    void FormActivate() override;

  private:
    QWidget* NewConcProfileTab();
    QWidget* NewDepthIntervalsTab();
    QWidget* NewSublayersTab();
    void DepthIntervalsRClick();
    void SublayersRClick();
    void nDepthIntervalsEChange(int count);
    void NextBtnClick();
    void MoveSublayer(ListMove move);
    void OKBtnClick();
    // The entries the buttons move over: NumEntries, but never more than the list holds.
    int NavigableCount() const;
    void SetCurrentEntry(int index);
    void ShowTab(QWidget* tab, bool visible);

    TValueUnitField StartTime, FluxSoil, FluxBase, MassIn, MassOut;
    TValueUnitField TopDepth, BottomDepth, DepthConc, SubConc;
    // Depth intervals cut by a smaller number in this session, kept to come back with a larger one.
    std::vector<SProfileGroup> HeldIntervals;
};

// The dialog while the model window's command shows it; null otherwise.
extern QPointer<TConcProfileForm> ConcProfileForm;

}  // namespace quellix

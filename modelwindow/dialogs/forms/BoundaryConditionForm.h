#pragma once

#include "controls/symbols/SymbolLibrary.h"
#include "controls/forms/InputDialog.h"
#include "controls/forms/ValueUnitField.h"
#include "model/records/BoundaryRecords.h"

#include <QPointer>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace quellix {

class TFloatEdit;
class TRadioGroup;
class TSymbolChooser;
class TSymbolColorShape;
class TSymbolGrid;

// "Boundary Conditions": the types of the top and bottom boundaries and the values each type needs,
// with the symbol that fills the base of a fixed-outflow bottom in the diagram. The model window copies
// BoundaryData and VariableProperties in and, on OK only, BoundaryData back. All four variant records
// are edited whatever the types; the types only decide which tabs are shown.
class TBoundaryConditionForm : public TInputDialog {
    Q_OBJECT

  public:
    // libraries: the main window's symbol libraries, in list order; customColors: the user's custom
    // colours that the colour picker offers and changes (may be null).
    TBoundaryConditionForm(QWidget* owner, std::vector<TLibrary> libraries, std::filesystem::path bitmapDir,
                           std::array<std::string, 16>* customColors, std::filesystem::path helpFile);

    SBoundaryData BoundaryData;
    // The model's time-varying switch: the top values and the base outflow velocity then come from the
    // time periods, so their fields are not offered.
    bool VariableProperties = false;

    // Copies BoundaryData into the controls (and shows the tabs of its types).
    void ShowBoundaryData();
    // Copies the controls into BoundaryData, on all tabs whatever the types. A radio group with no item
    // selected (a code outside the list) keeps its code.
    void ReadBoundaryControls();
    // Show the tabs of the selected top and bottom types.
    void TopBoundaryClick();
    void BottomBoundaryClick();
    // Refuses a water content outside 0..1 (message, back to 0, focus on the edit); otherwise reads the
    // controls back and closes the dialog with OK.
    void OKButtonClick();
    // On leaving VWContent: refuses a water content outside 0..1.
    void VWContentExit();

    QTabWidget* PageControl = nullptr;
    QWidget* BoundaryTab = nullptr;
    QWidget* TopConcTab = nullptr;
    QWidget* TopFiniteMassTab = nullptr;
    QWidget* BottomConcTab = nullptr;
    QWidget* BottomFixedOutflowTab = nullptr;
    QWidget* FixedOutflowSymbolTab = nullptr;

    // The radio groups; in the button groups the ids are the item indexes (from 0), so
    // TopBoundaryItems->checkedId() is Top - 1, and -1 when no item is selected.
    TRadioGroup* TopBoundary = nullptr;
    QButtonGroup* TopBoundaryItems = nullptr;  // "Zero Flux", "Constant Concentration", "Finite Mass"
    TRadioGroup* BottomBoundary = nullptr;
    QButtonGroup* BottomBoundaryItems = nullptr;  // "Zero Flux", "Constant Conc", "Fixed Outflow Velocity",
                                                  // "Infinite Thickness"

    TValueUnitField TopConc;  // TopConc, uTopConc

    TValueUnitField ISConc;       // ISConc, uISConc
    TValueUnitField RIConc;       // RIConc, uRIConc
    TValueUnitField VLCollect;    // VLCollect, uVLCollect
    TValueUnitField TWase;        // TWase, uTWase
    TValueUnitField WDensity;     // WDensity, uWDensity
    TFloatEdit* PMass = nullptr;  // a proportion, 0..1
    TFloatEdit* VWContent = nullptr;
    TValueUnitField CRHalfLife;  // CRHalfLife, uCRHalfLife
    TValueUnitField RHLeachate;  // RHLeachate, uRHLeachate

    TValueUnitField BaseConc;  // BaseConc, uBaseConc

    TValueUnitField LLength;          // LLength, uLLength
    TValueUnitField LWidth;           // LWidth, uLWidth
    TValueUnitField BThickness;       // BThickness, uBThickness
    TFloatEdit* BPorosity = nullptr;  // a fraction, 0..1
    QLabel* BaseOutflowVelocity = nullptr;
    TValueUnitField BOVelocity;  // BOVelocity, uBOVelocity

    // The symbol tab and its controls (owned by the chooser).
    TSymbolChooser* SymbolChooser = nullptr;
    QComboBox* LibraryCombo = nullptr;
    TSymbolGrid* SymbolGrid = nullptr;
    QStatusBar* StatusBar = nullptr;
    TSymbolColorShape* ForegroundColorRect = nullptr;
    TSymbolColorShape* BackgroundColorRect = nullptr;
    QPushButton* ForegroundColor = nullptr;
    QPushButton* BackgroundColor = nullptr;
    TFloatEdit* FillSizeEdit = nullptr;

    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;

  protected:
    void FormActivate() override;

  private:
    // True when the water content is inside 0..1; otherwise shows the message, sets it to 0 and puts
    // the focus back on it.
    bool CheckWaterContent();
    void SetTabVisible(QWidget* tab, bool visible);
    void ShowAndActivate(QWidget* tab);
};

// The dialog while the Boundary Conditions command shows it.
extern QPointer<TBoundaryConditionForm> BoundaryConditionForm;

}  // namespace quellix

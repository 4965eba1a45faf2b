#pragma once

#include "controls/forms/ValueUnitField.h"
#include "liner/SingleLinerBuilder.h"
#include "liner/forms/LandfillEditorBase.h"
#include "liner/forms/LandfillPanels.h"

#include <QPointer>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace quellix {

class TAquiferPanel;
class TFloatEdit;
class TGeomembranePanel;
class TIntegerEdit;
class TMineralLayerPanel;
class TRadioGroup;
class TSourcePanel;

// "Primary Liner Landfill": the editor of a quick model with at most one geomembrane, in three kinds
// (LandfillKind, the model type): 4 primary liner landfill, 2 vertical migration through a liner, 1
// horizontal migration through a liner. Its layout follows the kind; OK, the Calculate buttons and the
// showing of the Outflow tab read the controls back and build the layered model (BuildSingleLinerModel)
// into the record copies. See TLandfillEditor for how the model window uses it.
//
// In the single-liner kinds some landfill fields carry other meanings: sLiner is the collection-system
// choice of kind 2; in kind 1 the aquifer's velocity is the infiltration into the attenuation layer,
// its thickness the distance between the head measurements, and the heads are those in the waste and
// in the attenuation layer.
class TPrimaryLinerLandfillForm : public TLandfillEditor {
    Q_OBJECT

  public:
    TPrimaryLinerLandfillForm(QWidget* owner, LinerEditorContext context);

    int LandfillKind = kSingleLinerLandfill;

    void ReadLandfillControls() override;
    void DrawLayerSymbols() override;
    // Builds the model from the record copies into them and shows the result texts; false (after the
    // builder's message) when nothing was built. The callers read the controls back first.
    bool BuildLandfillModel();
    // The Outflow tab: builds and shows the minimum outflow velocity, the Darcy velocity and, without a
    // collection system, the back-computed leachate head. Idle until the controls are filled.
    void OutflowVelocityTabShow();

    QWidget* PrimaryLinerTab = nullptr;
    QWidget* SourceTab = nullptr;
    QWidget* HydraulicHeadsTab = nullptr;
    QWidget* GeomembraneTab = nullptr;
    QWidget* DorvLeakageSheet = nullptr;
    QWidget* GiroudLeakageSheet = nullptr;
    QWidget* ClayLinerTab = nullptr;
    QWidget* AquitardTab = nullptr;
    QWidget* AquiferTab = nullptr;
    QWidget* OutflowVelocityTab = nullptr;

    // General.
    QLineEdit* TitleEdit = nullptr;
    TRadioGroup* GeomembraneGroup = nullptr;  // 0 No, 1 Yes
    TRadioGroup* PrimaryLinerGroup = nullptr;
    TRadioGroup* AquitardGroup = nullptr;
    TRadioGroup* AquiferGroup = nullptr;
    TRadioGroup* UnitsGroup = nullptr;  // 0 Metric, 1 Imperial
    TRadioGroup* CollectionGroup = nullptr;
    TFloatEdit* TAU = nullptr;
    TIntegerEdit* N = nullptr;
    TFloatEdit* SIG = nullptr;
    TFloatEdit* RNU = nullptr;
    QWidget* VerticalModel = nullptr;
    QLabel* Panel1 = nullptr;
    QLabel* CollectionLabel = nullptr;
    QLabel* GeomembraneLabel = nullptr;
    QLabel* LinerLabel = nullptr;
    QLabel* AquitardLabel = nullptr;
    QLabel* AquiferLabel = nullptr;
    QWidget* HorizontalModel = nullptr;
    QLabel* Panel2 = nullptr;
    QLabel* HorzGeomembraneLabel = nullptr;
    QLabel* HorzLinerLabel = nullptr;
    QLabel* HorzAquitardLabel = nullptr;

    // Source, geomembrane, clay liner, aquitard, aquifer.
    TSourcePanel* Source = nullptr;
    TGeomembranePanel* Geomembrane = nullptr;
    TMineralLayerPanel* Liner = nullptr;
    TMineralLayerPanel* Aquitard = nullptr;
    TAquiferPanel* Aquifer = nullptr;

    // Hydraulic heads.
    QGroupBox* VerticalHeadGroup = nullptr;
    QWidget* LeachateHeadPanel = nullptr;
    TValueUnitField LeachateHead;
    TValueUnitField GroundwaterHead;
    QGroupBox* HorizontalHeadGroup = nullptr;
    TValueUnitField HorzInfiltration;
    TValueUnitField HorzWasteHead;
    TValueUnitField HorzAquitardHead;
    TValueUnitField HorzHeadDistance;
    QPushButton* CalcHorzFlow = nullptr;
    QLineEdit* HorzCalculatedVelocity = nullptr;

    // Outflow.
    TValueUnitField OutflowVelocity;
    QLabel* MinOutflowLabel = nullptr;
    QLineEdit* OutflowDarcy = nullptr;
    QWidget* CalculatedPanel = nullptr;
    QLineEdit* CalculatedHead = nullptr;

    TLaplaceFields Laplace;

  protected:
    void FormActivate() override;

  private:
    QWidget* NewGeneralTab();
    QWidget* NewHeadsTab();
    QWidget* NewOutflowTab();
    void ConnectHandlers();
    void ShowKind();

    void GeomembraneGroupClick(int item);
    void PrimaryLinerGroupClick(int item);
    void AquitardGroupClick(int item);
    void AquiferGroupClick(int item);
    void CollectionGroupClick(int item);
    void SourceTypeGroupClick(int item);
    void LeakageMethodClick(int item);
    // The leakage sheet of the chosen method, while the geomembrane is present.
    void ShowLeakageSheets();
    void OKBtnClick() override;
    // The Calculate buttons (LEAK sheet, Giroud sheet, horizontal heads).
    void CalculateClick();
    // Empties the calculated leakage and horizontal velocity, which no longer belong to the inputs.
    void ClearCalculated();

    // The last build, for the Outflow tab.
    SingleLinerBuild LastBuild;
};

extern QPointer<TPrimaryLinerLandfillForm> PrimaryLinerLandfillForm;

}  // namespace quellix

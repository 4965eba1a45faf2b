#pragma once

#include "controls/forms/ValueUnitField.h"
#include "liner/DoubleLinerBuilder.h"
#include "liner/forms/LandfillEditorBase.h"
#include "liner/forms/LandfillPanels.h"

#include <QPointer>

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

// "Primary and Secondary Liner": the editor of a primary and secondary liner landfill (model type 3):
// the waste over a primary geomembrane and clay liner, the secondary collection layer, a secondary
// geomembrane and clay liner, an aquitard and an aquifer. The twin of TPrimaryLinerLandfillForm without
// kinds; every landfill field has its own meaning here. OK and the Calculate buttons read the controls
// back and build the model (BuildDoubleLinerModel) into the record copies.
class TPrimarySecondaryLinerForm : public TLandfillEditor {
    Q_OBJECT

  public:
    TPrimarySecondaryLinerForm(QWidget* owner, LinerEditorContext context);

    void ReadLandfillControls() override;
    // Primary geomembrane, secondary geomembrane, primary and secondary clay liner, collection layer,
    // aquitard, aquifer; the first missing bitmap ends the drawing.
    void DrawLayerSymbols() override;
    // Builds from the record copies into them and shows the leakage texts of both liner systems; false
    // (after the builder's message) when nothing was built.
    bool BuildLandfillModel();
    // Reads back, builds and shows the minimum outflow velocity; idle until the controls are filled.
    // True when built.
    bool OutflowVelocityTabShow();

    QWidget* PrimarySecondaryLinerTab = nullptr;
    QWidget* SourceTab = nullptr;
    QWidget* HydraulicHeads = nullptr;
    QWidget* GeomembraneTab = nullptr;
    QWidget* pDorvLeakageSheet = nullptr;
    QWidget* pGiroudLeakageSheet = nullptr;
    QWidget* ClayLinerTab = nullptr;
    QWidget* SecondaryCollectionTab = nullptr;
    QWidget* Geomembrane2Tab = nullptr;
    QWidget* sDorvLeakageSheet = nullptr;
    QWidget* sGiroudLeakageSheet = nullptr;
    QWidget* ClayLiner2Tab = nullptr;
    QWidget* AquitardTab = nullptr;
    QWidget* AquiferTab = nullptr;
    QWidget* OutflowVelocityTab = nullptr;

    // General.
    QLineEdit* TitleEdit = nullptr;
    TRadioGroup* GeomembraneGroup = nullptr;  // 0 No, 1 Yes
    TRadioGroup* PrimaryLinerGroup = nullptr;
    TRadioGroup* GeomembraneGroup2 = nullptr;
    TRadioGroup* SecondaryLinerGroup = nullptr;
    TRadioGroup* AquitardGroup = nullptr;
    TRadioGroup* AquiferGroup = nullptr;
    TRadioGroup* UnitsGroup = nullptr;  // 0 Metric, 1 Imperial
    TFloatEdit* TAU = nullptr;
    TIntegerEdit* N = nullptr;
    TFloatEdit* SIG = nullptr;
    TFloatEdit* RNU = nullptr;
    QWidget* VerticalModel = nullptr;
    QLabel* Panel1 = nullptr;
    QLabel* pCollectionLabel = nullptr;
    QLabel* pGeomembraneLabel = nullptr;
    QLabel* pLinerLabel = nullptr;
    QLabel* sCollectionLabel = nullptr;
    QLabel* sGeomembraneLabel = nullptr;
    QLabel* sLinerLabel = nullptr;
    QLabel* AquitardLabel = nullptr;
    QLabel* AquiferLabel = nullptr;

    TSourcePanel* Source = nullptr;
    TValueUnitField LeachateHead;
    TValueUnitField sLeachateHead;
    TValueUnitField GroundwaterHead;
    TGeomembranePanel* pGeomembrane = nullptr;
    TMineralLayerPanel* Liner = nullptr;
    TMineralLayerPanel* Collection = nullptr;
    TGeomembranePanel* sGeomembrane = nullptr;
    TMineralLayerPanel* sLiner = nullptr;
    TMineralLayerPanel* Aquitard = nullptr;
    TAquiferPanel* Aquifer = nullptr;
    TValueUnitField OutflowVelocity;
    QLabel* MinOutflowLabel = nullptr;

    TLaplaceFields Laplace;

  protected:
    void FormActivate() override;

  private:
    QWidget* NewGeneralTab();
    QWidget* NewHeadsTab();
    QWidget* NewOutflowTab();
    void ConnectHandlers();
    // Shows or hides a component's tabs and picture panels by its switch.
    void ShowComponent(TRadioGroup& group, std::initializer_list<QWidget*> tabs,
                       std::initializer_list<QWidget*> panels);
    // A geomembrane's tab, picture panel and the leakage sheet of its method, by its switch.
    void ShowGeomembrane(const TRadioGroup& group, TGeomembranePanel& panel, QLabel& picture);
    // A method chosen while the geomembrane is present: its sheet and the equivalent conductivity row.
    void LeakageMethodClick(const TRadioGroup& group, TGeomembranePanel& panel);
    void ShowLeakageSheets(bool present, TGeomembranePanel& panel);
    void OKBtnClick() override;
    void LeakageBtnClick();

    DoubleLinerBuild LastBuild;
};

extern QPointer<TPrimarySecondaryLinerForm> PrimarySecondaryLinerForm;

}  // namespace quellix

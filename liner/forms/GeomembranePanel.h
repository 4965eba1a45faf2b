#pragma once

#include "controls/forms/ValueUnitField.h"
#include "liner/forms/LinerSymbols.h"
#include "model/records/LandfillRecords.h"
#include "model/units/UnitNames.h"

#include <QObject>
#include <QString>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace quellix {

class TFloatEdit;
class TIntegerEdit;
class TRadioGroup;

// The object names of one geomembrane's controls. The geomembrane tab's controls are named with
// TabPrefix ("GeomembraneThicknessE", "sGeomembraneThicknessE"; units "uGeomembraneThickness",
// "usGeomembraneThickness"); the leakage method group and the two leakage sheets' controls with
// SheetPrefix ("LeakageMethod", "pLeakageMethod"; "Theta", "pTheta"; units "uTheta", "puTheta"; the
// one exception "uLeakWrinkleRadius", "upLeakWrinkleRadius").
struct GeomembranePanelNames {
    QString TabName;                          // "GeomembraneTab" or "Geomembrane2Tab"
    QString TabPrefix;                        // "" or "s"
    QString SheetPrefix;                      // "", "p" or "s"
    UnitList RadiusUnits = kHoleRadiusUnits;  // of the LEAK hole and wrinkle radius
};

// Whether the permeation choice is read back with every leakage method or only with the empirical one.
enum class PermeationReadBack { AnyMethod, EmpiricalOnly };

// One geomembrane of a liner editor: the geomembrane tab and its two leakage sheets (LEAK, Giroud and
// Bonaparte), which the editor puts into its page control. The panel fills and reads its controls and
// switches its own inner panels; the editor shows and hides the tab and sheets.
class TGeomembranePanel : public QObject {
    Q_OBJECT

  public:
    // record: the editor's copy of this geomembrane, from which the hole-type switch refills its edits.
    TGeomembranePanel(const GeomembranePanelNames& names, const SGM& record, QWidget* parent);

    // The record into the controls. The method group takes the record's method only with showMethod;
    // otherwise it is left to the editor.
    void Show(const SGM& gm, bool showMethod);
    // The controls into the record: the tab's values, the method and, by the method's item, its branch;
    // the other branches' fields keep their values.
    void Read(SGM& gm, PermeationReadBack permeation) const;
    // The equivalent conductivity row, shown only under the Equivalent K method.
    void SetEquivalentKVisible(bool visible);
    // The result texts of a build; an unset text empties its edit, so that no answer of an earlier
    // calculation (by another method, or from other inputs) stays beside the new one.
    void ShowLeakage(const std::optional<std::string>& dorvDarcy, const std::optional<std::string>& leakage);
    // Empties both result edits: the inputs or the method have changed, or a calculation failed.
    void ClearLeakage();

    QWidget* Tab = nullptr;
    QWidget* DorvLeakageSheet = nullptr;
    QWidget* GiroudLeakageSheet = nullptr;

    // Geomembrane tab.
    QLabel* ThicknessL = nullptr;
    TValueUnitField Thickness;
    TValueUnitField Diffusion;
    QLabel* EquivalentKL = nullptr;
    TValueUnitField EquivalentK;
    QLineEdit* Name = nullptr;
    TFloatEdit* Phase = nullptr;
    TIntegerEdit* Sublayers = nullptr;
    TRadioGroup* LeakageMethod = nullptr;  // 0 LEAK, 1 Giroud and Bonaparte, 2 Equivalent K
    TLinerSymbolPicture Symbol;

    // LEAK sheet.
    TValueUnitField Theta;
    TValueUnitField KOM;
    TRadioGroup* LeakWrinkleGroup = nullptr;  // 0 LEAK (holes), 1 Wrinkles
    QWidget* LeakPanel = nullptr;
    TValueUnitField Holes;
    TValueUnitField Radius;
    TFloatEdit* CFLAG = nullptr;
    TValueUnitField LeakWrinkleRadius;
    QWidget* WrinklePanel = nullptr;
    TValueUnitField NWH;
    TValueUnitField WrinkleWidth;
    TValueUnitField WrinkleSpacing;
    TValueUnitField WrinkleLength;
    TValueUnitField WrinkleRadius;
    QPushButton* DorvLeakageBtn = nullptr;
    QLineEdit* DorvDarcyEdit = nullptr;

    // Giroud and Bonaparte sheet.
    TRadioGroup* ContactGroup = nullptr;     // 0 Good, 1 Poor
    TRadioGroup* HoleTypeGroup = nullptr;    // 0 Circle, 1 Long
    TRadioGroup* PermeationGroup = nullptr;  // 0 Yes, 1 No
    TValueUnitField Frequency;
    QWidget* HoleArea = nullptr;
    TValueUnitField HoleAreaE;
    QWidget* HoleSize = nullptr;
    TValueUnitField HoleLength;
    TValueUnitField HoleWidth;
    QPushButton* LeakageBtn = nullptr;
    QLineEdit* Leakage = nullptr;

  private:
    void BuildTab(const GeomembranePanelNames& names);
    void BuildDorvSheet(const GeomembranePanelNames& names);
    void BuildGiroudSheet(const GeomembranePanelNames& names);
    // "Long" shows the length and width, "Circle" the area, each refilled from the record copy.
    void HoleTypeGroupClick(int item);
    // "Wrinkles" shows the wrinkle panel, "LEAK" the hole panel.
    void LeakWrinkleGroupClick(int item);

    const SGM& Record;
};

}  // namespace quellix

#pragma once

#include "controls/forms/ValueUnitField.h"
#include "liner/forms/LinerSymbols.h"
#include "model/records/LandfillRecords.h"
#include "model/units/UnitNames.h"

#include <QObject>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace quellix {

class TFloatEdit;
class TIntegerEdit;

// The object names and variants of one mineral layer's tab. Values are Prefix + "ThicknessE",
// "DensityE", "ConductivityK_E", "DiffusionCoefE", "DistrCoefE", "PorosityE", "Name", "SublayersE",
// "Phase", "Symbol", "SymbolBtn"; units UnitPrefix + "Thickness", "Density", "Diffusion", "Distr" and
// ConductivityUnit.
struct MineralLayerPanelNames {
    QString TabName;           // "ClayLinerTab", "AquitardTab", "ClayLiner2Tab", "SecondaryCollectionTab"
    QString Prefix;            // "Liner", "Aquitard", "sLiner", "Collection"
    QString UnitPrefix;        // "uLiner", "uAquitard", "usLiner", "uCollection"
    QString ConductivityUnit;  // "uLinerConductivity", "uAquitardK", "usLinerK"; unused without conductivity
    UnitList DensityUnits = kDensityUnits;
    // The collection layer has a phase and no conductivity; the clay liners and the aquitard the reverse.
    bool Collection = false;
};

// One mineral layer of a liner editor (clay liner, aquitard, collection layer): its tab, which the
// editor puts into its page control, filled from and read into an SLandfillLayer.
class TMineralLayerPanel : public QObject {
    Q_OBJECT

  public:
    TMineralLayerPanel(const MineralLayerPanelNames& names, QWidget* parent);

    void Show(const SLandfillLayer& layer);
    // Only the fields the tab shows change.
    void Read(SLandfillLayer& layer) const;

    QWidget* Tab = nullptr;
    QLabel* ThicknessL = nullptr;
    TValueUnitField Thickness;
    TValueUnitField Density;
    TValueUnitField Conductivity;  // not with a collection layer
    TValueUnitField Diffusion;
    TValueUnitField Distribution;
    TFloatEdit* Porosity = nullptr;
    QLineEdit* Name = nullptr;
    TFloatEdit* Phase = nullptr;  // collection layer only
    TIntegerEdit* Sublayers = nullptr;
    TLinerSymbolPicture Symbol;

  private:
    bool Collection = false;
};

}  // namespace quellix

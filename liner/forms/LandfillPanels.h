#pragma once

#include "controls/forms/ValueUnitField.h"
#include "liner/forms/LinerSymbols.h"
#include "model/records/GeneralRecords.h"
#include "model/records/LandfillRecords.h"
#include "model/units/UnitNames.h"

#include <QColor>
#include <QObject>

class QGroupBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace quellix {

class TFloatEdit;
class TIntegerEdit;
class TRadioGroup;

// The Source tab of the liner editors: concentration, landfill length, source type and the finite mass.
class TSourcePanel : public QObject {
    Q_OBJECT

  public:
    TSourcePanel(UnitList infiltrationUnits, QWidget* parent);

    // Values and units; the source type group is left to the editor, whose handler follows it.
    void Show(const SSource& source);
    void Read(SSource& source) const;

    QWidget* Tab = nullptr;  // SourceTab
    TValueUnitField Concentration;
    QLabel* LandfillLengthL = nullptr;
    TValueUnitField LandfillLength;
    TRadioGroup* SourceTypeGroup = nullptr;  // 0 Constant Concentration, 1 Finite Mass
    QGroupBox* FiniteMassGroup = nullptr;
    TValueUnitField WasteThickness;
    TValueUnitField Infiltration;
    TValueUnitField WasteDensity;
    TFloatEdit* PercentMassE = nullptr;
};

// The Aquifer tab of the liner editors: thickness, porosity, name and symbol.
class TAquiferPanel : public QObject {
    Q_OBJECT

  public:
    explicit TAquiferPanel(QWidget* parent);

    // Porosity and name, and with thickness the thickness too.
    void Show(const SAquifer& aquifer, bool thickness);
    void Read(SAquifer& aquifer, bool thickness) const;

    QWidget* Tab = nullptr;  // AquiferTab
    TValueUnitField AquiferThickness;
    TFloatEdit* AquiferPorosityE = nullptr;
    QLineEdit* AquiferName = nullptr;
    TLinerSymbolPicture Symbol;
};

// The title row of the General tabs (TitleEdit), added to layout.
QLineEdit* AddTitleRow(QWidget& tab, QVBoxLayout& layout);

// The Laplace-inversion parameters of the General tabs.
struct TLaplaceFields {
    TFloatEdit* TAU = nullptr;
    TIntegerEdit* N = nullptr;
    TFloatEdit* SIG = nullptr;
    TFloatEdit* RNU = nullptr;

    void Show(const SGeneralData& general) const;
    void Read(SGeneralData& general) const;
};
TLaplaceFields AddLaplaceFields(QWidget& tab, QVBoxLayout& layout);

// The outflow group of the Outflow tabs ("OutflowGroup"): the aquifer's outflow velocity, and under the
// text on continuity of flow the label MinOutflowLabel for the minimum.
QGroupBox* MakeOutflowGroup(QWidget& tab, const QString& caption, TValueUnitField& velocity,
                            QLabel*& minOutflowLabel);

// The colours of the editors' landfill pictures.
QColor WastePanelColor();
QColor GeomembranePanelColor();
QColor LinerPanelColor();
QColor AquitardPanelColor();
QColor AquiferPanelColor();
QColor CollectionPanelColor();

// One layer of an editor's landfill picture: a captioned coloured panel.
QLabel* MakePicturePanel(QWidget& parent, const QString& name, const QString& text, const QColor& color);

}  // namespace quellix

/*
 * Builds one mineral layer's tab and moves its values between the controls and an SLandfillLayer.
 * Object names join the prefix from MineralLayerPanelNames to fixed stems, and unit controls use
 * the unit prefix, so several panels can share one form. The Collection flag, fixed at
 * construction, picks the layer kind: a collection layer gets a Phase row instead of Conductivity.
 * Show and Read test the same flag, so they never touch the control that was not made. A running
 * row counter keeps the grid free of gaps whichever rows exist.
 */
#include "liner/forms/MineralLayerPanel.h"

#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quellix {

TMineralLayerPanel::TMineralLayerPanel(const MineralLayerPanelNames& names, QWidget* parent)
    : QObject(parent), Collection(names.Collection) {
    const QString& p = names.Prefix;
    const QString& u = names.UnitPrefix;
    // The tab is made without a parent; the page control the editor adds it to becomes its owner.
    Tab = new QWidget;
    Tab->setObjectName(names.TabName);
    auto* layout = new QHBoxLayout(Tab);
    auto* left = new QVBoxLayout;
    auto* grid = new QGridLayout;
    left->addLayout(grid);
    left->addStretch(1);
    layout->addLayout(left, 1);

    // Only the thickness, diffusion and distribution units are fixed here; the density units come
    // from names.
    Thickness = MakeValueUnitField(*Tab, p + "ThicknessE", u + "Thickness", kLinerThicknessUnits);
    Density = MakeValueUnitField(*Tab, p + "DensityE", u + "Density", names.DensityUnits);
    Diffusion = MakeValueUnitField(*Tab, p + "DiffusionCoefE", u + "Diffusion", kLinerDiffusionUnits);
    Distribution = MakeValueUnitField(*Tab, p + "DistrCoefE", u + "Distr", kLinerDistCoefUnits);
    Porosity = MakeFloatEdit(*Tab, p + "PorosityE");
    Name = new QLineEdit(Tab);
    Name->setObjectName(p + "Name");
    Sublayers = MakeIntegerEdit(*Tab, p + "SublayersE");

    int row = 0;
    ThicknessL = static_cast<QLabel*>(AddFieldRow(*grid, row++, "Thickness", Thickness));
    ThicknessL->setObjectName(p + "ThicknessL");
    AddFieldRow(*grid, row++, "Density", Density);
    if (!Collection) {
        // The conductivity unit control's name is taken whole from names, not built from the unit
        // prefix.
        Conductivity =
            MakeValueUnitField(*Tab, p + "ConductivityK_E", names.ConductivityUnit, kConductivityUnits);
        AddFieldRow(*grid, row++, "Conductivity K", Conductivity);
    }
    AddFieldRow(*grid, row++, "Diffusion Coef", Diffusion);
    AddFieldRow(*grid, row++, "Distr. Coef", Distribution);
    AddFieldRow(*grid, row++, "Porosity", Porosity);
    AddFieldRow(*grid, row++, "Name:", Name);
    if (Collection) {
        Phase = MakeFloatEdit(*Tab, p + "Phase");
        AddFieldRow(*grid, row++, "Phase Parameter", Phase);
    }
    AddFieldRow(*grid, row++, "Number of Sublayers", Sublayers);

    // Added last to the horizontal layout, so the picture column sits to the right of the fields.
    Symbol = MakeLinerSymbolPicture(*Tab, *layout, p + "Symbol", p + "SymbolBtn");
}

void TMineralLayerPanel::Show(const SLandfillLayer& layer) {
    Thickness.Show(layer.Thickness, layer.UnitsThickness);
    Density.Show(layer.Density, layer.UnitsDensity);
    if (!Collection) Conductivity.Show(layer.Conductivity, layer.UnitsConductivity);
    Diffusion.Show(layer.Diffusion, layer.UnitsDiffusion);
    Distribution.Show(layer.Distribution, layer.UnitsDistribution);
    Porosity->WriteValue(layer.Porosity);
    Name->setText(QString::fromStdString(layer.Name));
    if (Collection) Phase->WriteValue(layer.Phase);
    Sublayers->WriteValue(layer.Sublayers);
}

void TMineralLayerPanel::Read(SLandfillLayer& layer) const {
    Thickness.Read(layer.Thickness, layer.UnitsThickness);
    Density.Read(layer.Density, layer.UnitsDensity);
    // A collection layer's conductivity is never read, so the record keeps its stored value; the
    // same holds for Phase on other layers.
    if (!Collection) Conductivity.Read(layer.Conductivity, layer.UnitsConductivity);
    Diffusion.Read(layer.Diffusion, layer.UnitsDiffusion);
    Distribution.Read(layer.Distribution, layer.UnitsDistribution);
    layer.Porosity = Porosity->Value();
    layer.Name = Name->text().toStdString();
    if (Collection) layer.Phase = Phase->Value();
    layer.Sublayers = Sublayers->Value();
}

}  // namespace quellix

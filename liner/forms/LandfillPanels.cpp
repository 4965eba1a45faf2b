#include "liner/forms/LandfillPanels.h"

#include "controls/forms/FloatEdit.h"
#include "controls/forms/RadioGroup.h"
#include "liner/forms/LinerControls.h"
#include "model/Color.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace quellix {

namespace {

// A Windows colour value (0x00BBGGRR) as the pictures' colours are given.
QColor WindowsColor(TColor color) {
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

}  // namespace

TSourcePanel::TSourcePanel(UnitList infiltrationUnits, QWidget* parent) : QObject(parent) {
    Tab = new QWidget;
    Tab->setObjectName("SourceTab");
    auto* layout = new QVBoxLayout(Tab);
    auto* grid = new QGridLayout;
    Concentration = MakeValueUnitField(*Tab, "ConcentrationE", "uConc", kSourceConcUnits);
    LandfillLength = MakeValueUnitField(*Tab, "LandfillLengthE", "uLandfillLength", kLinerMetricImperialUnits);
    AddFieldRow(*grid, 0, "Concentration", Concentration);
    LandfillLengthL = static_cast<QLabel*>(AddFieldRow(*grid, 1, "Landfill Length", LandfillLength));
    LandfillLengthL->setObjectName("LandfillLengthL");
    layout->addLayout(grid);

    SourceTypeGroup =
        MakeRadioGroup(*Tab, "SourceTypeGroup", "Source Type", {"Constant Concentration", "Finite Mass"});
    layout->addWidget(SourceTypeGroup);

    FiniteMassGroup = new QGroupBox("Finite Mass", Tab);
    FiniteMassGroup->setObjectName("FiniteMassGroup");
    auto* mass = new QGridLayout(FiniteMassGroup);
    WasteThickness = MakeValueUnitField(*FiniteMassGroup, "WasteThicknessE", "uWasteThickness",
                                        kLinerMetricImperialUnits);
    Infiltration = MakeValueUnitField(*FiniteMassGroup, "InfiltrationE", "uInfiltration", infiltrationUnits);
    WasteDensity = MakeValueUnitField(*FiniteMassGroup, "WasteDensityE", "uWasteDensity", kDensityUnits);
    PercentMassE = MakeFloatEdit(*FiniteMassGroup, "PercentMassE");
    AddFieldRow(*mass, 0, "Waste Thickness", WasteThickness);
    AddFieldRow(*mass, 1, "Infiltration", Infiltration);
    AddFieldRow(*mass, 2, "Waste Density", WasteDensity);
    AddFieldRow(*mass, 3, "Percent of Mass", PercentMassE);
    layout->addWidget(FiniteMassGroup);
    layout->addStretch(1);
}

void TSourcePanel::Show(const SSource& source) {
    Concentration.Show(source.Conc, source.UnitsConc);
    LandfillLength.Show(source.Length, source.UnitsLength);
    WasteThickness.Show(source.Thickness, source.UnitsThickness);
    Infiltration.Show(source.Infiltration, source.UnitsInfiltration);
    WasteDensity.Show(source.Density, source.UnitsDensity);
    PercentMassE->WriteValue(source.Percent);
}

void TSourcePanel::Read(SSource& source) const {
    Concentration.Read(source.Conc, source.UnitsConc);
    LandfillLength.Read(source.Length, source.UnitsLength);
    source.Type = SourceTypeGroup->ItemIndex() == 1 ? 1 : 0;
    WasteThickness.Read(source.Thickness, source.UnitsThickness);
    Infiltration.Read(source.Infiltration, source.UnitsInfiltration);
    WasteDensity.Read(source.Density, source.UnitsDensity);
    source.Percent = PercentMassE->Value();
}

TAquiferPanel::TAquiferPanel(QWidget* parent) : QObject(parent) {
    Tab = new QWidget;
    Tab->setObjectName("AquiferTab");
    auto* layout = new QHBoxLayout(Tab);
    auto* left = new QVBoxLayout;
    auto* grid = new QGridLayout;
    AquiferThickness = MakeValueUnitField(*Tab, "AquiferThicknessE", "uAquiferThickness", kLinerThicknessUnits);
    AquiferPorosityE = MakeFloatEdit(*Tab, "AquiferPorosityE");
    AquiferName = new QLineEdit(Tab);
    AquiferName->setObjectName("AquiferName");
    AddFieldRow(*grid, 0, "Thickness", AquiferThickness);
    AddFieldRow(*grid, 1, "Porosity", AquiferPorosityE);
    AddFieldRow(*grid, 2, "Name:", AquiferName);
    left->addLayout(grid);
    left->addStretch(1);
    layout->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    Symbol = MakeLinerSymbolPicture(*Tab, "AquiferSymbol", "AquiferSymbolBtn");
    right->addWidget(Symbol.Picture, 0, Qt::AlignHCenter);
    right->addWidget(Symbol.Button);
    right->addStretch(1);
    layout->addLayout(right);
}

void TAquiferPanel::Show(const SAquifer& aquifer, bool thickness) {
    if (thickness) AquiferThickness.Show(aquifer.Thickness, aquifer.UnitsThickness);
    AquiferPorosityE->WriteValue(aquifer.Porosity);
    AquiferName->setText(QString::fromStdString(aquifer.Name));
}

void TAquiferPanel::Read(SAquifer& aquifer, bool thickness) const {
    if (thickness) AquiferThickness.Read(aquifer.Thickness, aquifer.UnitsThickness);
    aquifer.Porosity = AquiferPorosityE->Value();
    aquifer.Name = AquiferName->text().toStdString();
}

QColor WastePanelColor() {
    return QColor(255, 0, 0);
}
QColor GeomembranePanelColor() {
    return QColor(128, 128, 128);
}
QColor LinerPanelColor() {
    return WindowsColor(4227327);
}
QColor AquitardPanelColor() {
    return WindowsColor(10804729);
}
QColor AquiferPanelColor() {
    return WindowsColor(11206655);
}
QColor CollectionPanelColor() {
    return QApplication::palette().color(QPalette::ToolTipBase);
}

QLabel* MakePicturePanel(QWidget& parent, const QString& name, const QString& text, const QColor& color) {
    auto* panel = new QLabel(text, &parent);
    panel->setObjectName(name);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setMinimumHeight(28);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, color);
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
    return panel;
}

}  // namespace quellix

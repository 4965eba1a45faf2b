// What the tabs of both liner editors share: Source, Aquifer, the General rows, outflow and the pictures.
#include "liner/forms/LandfillPanels.h"

#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/RadioGroup.h"
#include "liner/forms/LinerControls.h"
#include "model/records/Color.h"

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
    // The red, green and blue parts come from RedOf, GreenOf and BlueOf; alpha stays at QColor's
    // opaque default.
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

}  // namespace

TSourcePanel::TSourcePanel(UnitList infiltrationUnits, QWidget* parent) : QObject(parent) {
    // The tab is made without a parent; adding it to the editor's page control with addTab makes
    // the page control its owner.
    Tab = new QWidget;
    Tab->setObjectName("SourceTab");
    auto* layout = new QVBoxLayout(Tab);
    auto* grid = new QGridLayout;
    Concentration = MakeValueUnitField(*Tab, "ConcentrationE", "uConc", kSourceConcUnits);
    LandfillLength =
        MakeValueUnitField(*Tab, "LandfillLengthE", "uLandfillLength", kLinerMetricImperialUnits);
    AddFieldRow(*grid, 0, "Concentration", Concentration);
    // The cast relies on AddFieldRow returning the row's caption label.
    LandfillLengthL = static_cast<QLabel*>(AddFieldRow(*grid, 1, "Landfill Length", LandfillLength));
    LandfillLengthL->setObjectName("LandfillLengthL");
    layout->addLayout(grid);

    // Starts with no item selected, and Show does not set it; the editor selects the record's type
    // itself.
    SourceTypeGroup =
        MakeRadioGroup(*Tab, "SourceTypeGroup", "Source Type", {"Constant Concentration", "Finite Mass"});
    layout->addWidget(SourceTypeGroup);

    FiniteMassGroup = new QGroupBox("Finite Mass", Tab);
    FiniteMassGroup->setObjectName("FiniteMassGroup");
    auto* mass = new QGridLayout(FiniteMassGroup);
    WasteThickness =
        MakeValueUnitField(*FiniteMassGroup, "WasteThicknessE", "uWasteThickness", kLinerMetricImperialUnits);
    // The infiltration unit list comes from the caller, so each editor can pass its own.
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
    // Only item 1 counts as Finite Mass; item 0 and no selection (-1) both store 0.
    source.Type = SourceTypeGroup->ItemIndex() == 1 ? 1 : 0;
    WasteThickness.Read(source.Thickness, source.UnitsThickness);
    Infiltration.Read(source.Infiltration, source.UnitsInfiltration);
    WasteDensity.Read(source.Density, source.UnitsDensity);
    source.Percent = PercentMassE->Value();
}

TAquiferPanel::TAquiferPanel(QWidget* parent) : QObject(parent) {
    Tab = new QWidget;
    Tab->setObjectName("AquiferTab");
    // The fields sit on the left with stretch factor 1, so extra width goes to them, and the
    // symbol column added last stays at the right edge.
    auto* layout = new QHBoxLayout(Tab);
    auto* left = new QVBoxLayout;
    auto* grid = new QGridLayout;
    AquiferThickness =
        MakeValueUnitField(*Tab, "AquiferThicknessE", "uAquiferThickness", kLinerThicknessUnits);
    AquiferPorosityE = MakeFloatEdit(*Tab, "AquiferPorosityE");
    AquiferName = new QLineEdit(Tab);
    AquiferName->setObjectName("AquiferName");
    AddFieldRow(*grid, 0, "Thickness", AquiferThickness);
    AddFieldRow(*grid, 1, "Porosity", AquiferPorosityE);
    AddFieldRow(*grid, 2, "Name:", AquiferName);
    left->addLayout(grid);
    left->addStretch(1);
    layout->addLayout(left, 1);
    Symbol = MakeLinerSymbolPicture(*Tab, *layout, "AquiferSymbol", "AquiferSymbolBtn");
}

void TAquiferPanel::Show(const SAquifer& aquifer, bool thickness) {
    // Without thickness the thickness field is neither filled nor read, so both the edit's text
    // and the record's thickness stay as they were.
    if (thickness) AquiferThickness.Show(aquifer.Thickness, aquifer.UnitsThickness);
    AquiferPorosityE->WriteValue(aquifer.Porosity);
    AquiferName->setText(QString::fromStdString(aquifer.Name));
}

void TAquiferPanel::Read(SAquifer& aquifer, bool thickness) const {
    if (thickness) AquiferThickness.Read(aquifer.Thickness, aquifer.UnitsThickness);
    aquifer.Porosity = AquiferPorosityE->Value();
    aquifer.Name = AquiferName->text().toStdString();
}

QLineEdit* AddTitleRow(QWidget& tab, QVBoxLayout& layout) {
    auto* grid = new QGridLayout;
    auto* title = new QLineEdit(&tab);
    // Every title row gets this same object name.
    title->setObjectName("TitleEdit");
    AddFieldRow(*grid, 0, "Title", title);
    layout.addLayout(grid);
    return title;
}

void TLaplaceFields::Show(const SGeneralData& general) const {
    TAU->WriteValue(general.TAU);
    // N goes through an integer edit; the other three parameters are floating-point.
    N->WriteValue(general.N);
    SIG->WriteValue(general.SIG);
    RNU->WriteValue(general.RNU);
}

void TLaplaceFields::Read(SGeneralData& general) const {
    general.TAU = TAU->Value();
    general.N = N->Value();
    general.SIG = SIG->Value();
    general.RNU = RNU->Value();
}

TLaplaceFields AddLaplaceFields(QWidget& tab, QVBoxLayout& layout) {
    // The struct holds only pointers. The edits belong to tab, so the returned copy stays usable
    // as long as the tab lives.
    TLaplaceFields fields;
    auto* grid = new QGridLayout;
    fields.TAU = MakeFloatEdit(tab, "TAU");
    fields.N = MakeIntegerEdit(tab, "N");
    fields.SIG = MakeFloatEdit(tab, "SIG");
    fields.RNU = MakeFloatEdit(tab, "RNU");
    AddFieldRow(*grid, 0, "TAU:", fields.TAU);
    AddFieldRow(*grid, 1, "N:", fields.N);
    AddFieldRow(*grid, 2, "SIG:", fields.SIG);
    AddFieldRow(*grid, 3, "RNU:", fields.RNU);
    layout.addLayout(grid);
    return fields;
}

QGroupBox* MakeOutflowGroup(QWidget& tab, const QString& caption, TValueUnitField& velocity,
                            QLabel*& minOutflowLabel) {
    auto* outflow = new QGroupBox(caption, &tab);
    outflow->setObjectName("OutflowGroup");
    auto* grid = new QGridLayout(outflow);
    // velocity and minOutflowLabel are out-parameters, assigned here so the caller's members point
    // at the controls inside this group.
    velocity = MakeValueUnitField(*outflow, "OutflowVelocityE", "uOutflowVelocity", kOutflowVelocityUnits);
    AddFieldRow(*grid, 0, "Outflow Velocity", velocity);
    auto* text = new QLabel(
        "The minimum outflow velocity in the Aquifer that will fulfill the conditions of continuity of flow "
        "is:",
        outflow);
    text->setWordWrap(true);
    // The text and the result label span grid columns 0 to 2 under the velocity row.
    grid->addWidget(text, 1, 0, 1, 3);
    // Created empty; nothing here writes the minimum into it.
    minOutflowLabel = new QLabel(outflow);
    minOutflowLabel->setObjectName("MinOutflowLabel");
    grid->addWidget(minOutflowLabel, 2, 0, 1, 3);
    return outflow;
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
    // The colour is read from the application palette at each call, so a palette change reaches
    // only panels made afterwards.
    return QApplication::palette().color(QPalette::ToolTipBase);
}

QLabel* MakePicturePanel(QWidget& parent, const QString& name, const QString& text, const QColor& color) {
    auto* panel = new QLabel(text, &parent);
    panel->setObjectName(name);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    // The panel stays at least 28 pixels high, whatever height its layout would give it.
    panel->setMinimumHeight(28);
    QPalette palette = panel->palette();
    // QLabel paints no background of its own; the Window colour shows only because
    // autoFillBackground is set below.
    palette.setColor(QPalette::Window, color);
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
    return panel;
}

}  // namespace quellix

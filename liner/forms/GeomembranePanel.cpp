/*
 * Builds a geomembrane tab and two leakage sheets (LEAK and Giroud and Bonaparte) out of Qt
 * widgets, moves an SGM record into and out of them, and keeps the hidden field panels in step
 * with the radio choices. The constructor builds the tab and both sheets before it connects any
 * handler, because each handler touches widgets that the builders create. Show writes the record's
 * fields into the controls. Read copies back only the general fields and the fields of the
 * selected leakage method, so the other sheet's values stay as they were in the record. Build
 * results arrive through ShowLeakage, and switching the method clears them.
 */
#include "liner/forms/GeomembranePanel.h"

#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/RadioGroup.h"
#include "controls/forms/UnitCombo.h"
#include "liner/forms/LinerControls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quellix {

namespace {

const QString kCalculateHint =
    "Press to calculate the leakage through the combined liner. Make sure all tabs have been filled out "
    "first.";

// The CFLAG edit holds a real number; the record keeps its whole-number part (toward zero).
int TruncatedFlag(double value) {
    // A NaN or infinite entry becomes 0. Clamping before std::trunc keeps the cast inside int's
    // range, so 2.9 gives 2, -2.9 gives -2 and 1e12 gives the int maximum.
    if (!std::isfinite(value)) return 0;
    // The int limits are held as doubles so that std::clamp compares values of a single type.
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(std::clamp(value, low, high)));
}

QWidget* NewPage(const QString& name) {
    auto* page = new QWidget;
    page->setObjectName(name);
    return page;
}

// A panel of field rows inside a sheet's box, shown and hidden as one; the caller fills its grid.
QWidget* NewInnerPanel(QGroupBox& box, QVBoxLayout& layout, const QString& name, QGridLayout*& grid) {
    // The panel is a child of the box and owns its grid. Zero margins keep the panel from adding
    // an inset of its own around its rows.
    auto* panel = new QWidget(&box);
    panel->setObjectName(name);
    grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    layout.addWidget(panel);
    return panel;
}

// The "Calculate Leakage" button of a sheet and its read-only "Darcy Velocity" below it.
void AddCalculateRows(QGroupBox& box, QVBoxLayout& layout, const QString& buttonName, const QString& editName,
                      QPushButton*& button, QLineEdit*& edit) {
    auto* result = new QGridLayout;
    button = new QPushButton("Calculate Leakage", &box);
    button->setObjectName(buttonName);
    button->setToolTip(kCalculateHint);
    // In a dialog this stops the button from becoming the default button when it has focus, so
    // Enter in an edit does not start a calculation.
    button->setAutoDefault(false);
    edit = MakeResultEdit(box, editName);
    result->addWidget(button, 0, 0);
    AddFieldRow(*result, 1, "Darcy Velocity", edit);
    layout.addLayout(result);
    // The stretch takes up the spare height, which keeps the rows at the top of the box.
    layout.addStretch(1);
}

}  // namespace

TGeomembranePanel::TGeomembranePanel(const GeomembranePanelNames& names, const SGM& record, QWidget* parent)
    : QObject(parent), Record(record) {
    // The build order matters: the handlers connected below refer to HoleTypeGroup,
    // LeakWrinkleGroup and LeakageMethod, and those must already exist.
    BuildTab(names);
    BuildDorvSheet(names);
    BuildGiroudSheet(names);
    OnItemSelected(*HoleTypeGroup, *this, [this](int item) { HoleTypeGroupClick(item); });
    OnItemSelected(*LeakWrinkleGroup, *this, [this](int item) { LeakWrinkleGroupClick(item); });
    // An answer of the method left behind would read as the new method's.
    OnItemSelected(*LeakageMethod, *this, [this](int) { ClearLeakage(); });
}

void TGeomembranePanel::BuildTab(const GeomembranePanelNames& names) {
    // Every object name starts with a prefix taken from names, so panels built with different
    // prefixes get distinct object names.
    const QString& t = names.TabPrefix;
    Tab = NewPage(names.TabName);
    auto* layout = new QHBoxLayout(Tab);
    auto* left = new QVBoxLayout;
    auto* grid = new QGridLayout;
    Thickness = MakeValueUnitField(*Tab, t + "GeomembraneThicknessE", "u" + t + "GeomembraneThickness",
                                   kGeomembraneThicknessUnits);
    Diffusion = MakeValueUnitField(*Tab, t + "GeomembraneDiffusionCoefE", "u" + t + "GeomembraneDiffusion",
                                   kLinerDiffusionUnits);
    EquivalentK = MakeValueUnitField(*Tab, t + "GeomembraneEquivalentK_E", "u" + t + "GeomembraneK",
                                     kConductivityUnits);
    Name = new QLineEdit(Tab);
    Name->setObjectName(t + "GeomembraneName");
    Phase = MakeFloatEdit(*Tab, t + "GeomembranePhase");
    Sublayers = MakeIntegerEdit(*Tab, t + "GeomembraneSublayersE");
    // AddFieldRow hands back the row's label. It is kept as a QLabel so that SetEquivalentKVisible
    // can hide the label together with its field.
    ThicknessL = static_cast<QLabel*>(AddFieldRow(*grid, 0, "Thickness", Thickness));
    ThicknessL->setObjectName(t + "GeomembraneThicknessL");
    AddFieldRow(*grid, 1, "Diffusion Coef", Diffusion);
    EquivalentKL = static_cast<QLabel*>(AddFieldRow(*grid, 2, "Equivalent K", EquivalentK));
    EquivalentKL->setObjectName(t + "GeomembraneEquivalentK_L");
    AddFieldRow(*grid, 3, "Name:", Name);
    AddFieldRow(*grid, 4, "Phase Parameter", Phase);
    AddFieldRow(*grid, 5, "Number of Sublayers", Sublayers);
    left->addLayout(grid);
    // In Qt texts "&&" shows a single ampersand. The item indices 0, 1 and 2 match the leakage
    // method stored in the record: LEAK, Giroud and Bonaparte, and equivalent K.
    LeakageMethod = MakeRadioGroup(*Tab, names.SheetPrefix + "LeakageMethod", "Leakage Method",
                                   {"LEAK, Dorv et al 2004", "Giroud && Bonaparte 1992", "Equivalent K"});
    left->addWidget(LeakageMethod);
    left->addStretch(1);
    layout->addLayout(left, 1);

    Symbol = MakeLinerSymbolPicture(*Tab, *layout, t + "GeomembraneSymbol", t + "GeomembraneSymbolBtn");
}

void TGeomembranePanel::BuildDorvSheet(const GeomembranePanelNames& names) {
    const QString& s = names.SheetPrefix;
    DorvLeakageSheet = NewPage(s + "DorvLeakageSheet");
    auto* outer = new QVBoxLayout(DorvLeakageSheet);
    auto* box = new QGroupBox("LEAK, Dorv et al 2004", DorvLeakageSheet);
    outer->addWidget(box);
    auto* layout = new QVBoxLayout(box);

    auto* top = new QGridLayout;
    Theta = MakeValueUnitField(*box, s + "Theta", s + "uTheta", kLinerDiffusionUnits);
    KOM = MakeValueUnitField(*box, s + "KOM", s + "uKOM", kConductivityUnits);
    AddFieldRow(*top, 0, "Transmissivity (THETA)", Theta);
    AddFieldRow(*top, 1, "Conductivity (KOM)", KOM);
    layout->addLayout(top);
    LeakWrinkleGroup =
        MakeRadioGroup(*box, s + "LeakWrinkleGroup", "Calculation Method", {"LEAK", "Wrinkles"}, 2);
    layout->addWidget(LeakWrinkleGroup);

    QGridLayout* leak = nullptr;
    LeakPanel = NewInnerPanel(*box, *layout, s + "LeakPanel", leak);
    Holes = MakeValueUnitField(*LeakPanel, s + "Holes", s + "uHoles", kHoleFrequencyUnits);
    Radius = MakeValueUnitField(*LeakPanel, s + "Radius", s + "uRadius", names.RadiusUnits);
    // CFLAG is edited as a real number, and Read truncates it to the record's integer.
    CFLAG = MakeFloatEdit(*LeakPanel, s + "CFLAG");
    // This field and WrinkleRadius on the wrinkle panel both show gm.WrinkleRadius. Read takes it
    // from whichever of the two the LEAK/Wrinkles choice selects.
    LeakWrinkleRadius = MakeValueUnitField(*LeakPanel, s + "LeakWrinkleRadius", "u" + s + "LeakWrinkleRadius",
                                           names.RadiusUnits);
    AddFieldRow(*leak, 0, "Hole Frequency", Holes);
    AddFieldRow(*leak, 1, "Hole Radius", Radius);
    AddFieldRow(*leak, 2, "CFLAG", CFLAG);
    AddFieldRow(*leak, 3, "Wrinkle Radius", LeakWrinkleRadius);

    QGridLayout* wrinkle = nullptr;
    WrinklePanel = NewInnerPanel(*box, *layout, s + "WrinklePanel", wrinkle);
    NWH = MakeValueUnitField(*WrinklePanel, s + "NWH", s + "uNWH", kHoleFrequencyUnits);
    WrinkleWidth = MakeValueUnitField(*WrinklePanel, s + "WrinkleWidth", s + "uWrinkleWidth", kWrinkleUnits);
    WrinkleSpacing =
        MakeValueUnitField(*WrinklePanel, s + "WrinkleSpacing", s + "uWrinkleSpacing", kWrinkleUnits);
    WrinkleLength =
        MakeValueUnitField(*WrinklePanel, s + "WrinkleLength", s + "uWrinkleLength", kWrinkleUnits);
    WrinkleRadius =
        MakeValueUnitField(*WrinklePanel, s + "WrinkleRadius", s + "uWrinkleRadius", kWrinkleUnits);
    AddFieldRow(*wrinkle, 0, "Wrinkle Frequency", NWH);
    AddFieldRow(*wrinkle, 1, "Wrinkle Width", WrinkleWidth);
    AddFieldRow(*wrinkle, 2, "Wrinkle Spacing", WrinkleSpacing);
    AddFieldRow(*wrinkle, 3, "Wrinkle Length", WrinkleLength);
    AddFieldRow(*wrinkle, 4, "Hole Radius", WrinkleRadius);
    AddCalculateRows(*box, *layout, s + "DorvLeakageBtn", s + "DorvDarcyEdit", DorvLeakageBtn, DorvDarcyEdit);
}

void TGeomembranePanel::BuildGiroudSheet(const GeomembranePanelNames& names) {
    const QString& s = names.SheetPrefix;
    GiroudLeakageSheet = NewPage(s + "GiroudLeakageSheet");
    auto* outer = new QVBoxLayout(GiroudLeakageSheet);
    auto* box = new QGroupBox("Giroud && Bonaparte, 1992", GiroudLeakageSheet);
    outer->addWidget(box);
    auto* layout = new QVBoxLayout(box);

    auto* groups = new QHBoxLayout;
    // In each of the three groups, item 0 is the first choice (Good, Circle, Yes) and item 1 is
    // the second.
    ContactGroup = MakeRadioGroup(*box, s + "ContactGroup", "Contact", {"Good", "Poor"});
    HoleTypeGroup = MakeRadioGroup(*box, s + "HoleTypeGroup", "Hole Type", {"Circle", "Long"});
    PermeationGroup = MakeRadioGroup(*box, s + "PermeationGroup", "Permeation", {"Yes", "No"});
    groups->addWidget(ContactGroup);
    groups->addWidget(HoleTypeGroup);
    groups->addWidget(PermeationGroup);
    layout->addLayout(groups);

    auto* frequency = new QGridLayout;
    Frequency = MakeValueUnitField(*box, s + "FrequencyE", s + "uFrequency", kHoleFrequencyUnits);
    AddFieldRow(*frequency, 0, "Hole Frequency", Frequency);
    layout->addLayout(frequency);

    QGridLayout* area = nullptr;
    HoleArea = NewInnerPanel(*box, *layout, s + "HoleArea", area);
    HoleAreaE = MakeValueUnitField(*HoleArea, s + "HoleAreaE", s + "uHoleArea", kHoleAreaUnits);
    AddFieldRow(*area, 0, "Hole Area", HoleAreaE);

    QGridLayout* size = nullptr;
    HoleSize = NewInnerPanel(*box, *layout, s + "HoleSize", size);
    HoleLength = MakeValueUnitField(*HoleSize, s + "HoleLengthE", s + "uHoleLength", kWrinkleUnits);
    HoleWidth = MakeValueUnitField(*HoleSize, s + "HoleWidthE", s + "uHoleWidth", kHoleWidthUnits);
    AddFieldRow(*size, 0, "Hole Length", HoleLength);
    AddFieldRow(*size, 1, "Hole Width", HoleWidth);
    AddCalculateRows(*box, *layout, s + "LeakageBtn", s + "Leakage", LeakageBtn, Leakage);
}

void TGeomembranePanel::Show(const SGM& gm, bool showMethod) {
    Thickness.Show(gm.Thickness, gm.UnitsThickness);
    Diffusion.Show(gm.Diffusion, gm.UnitsDiffusion);
    EquivalentK.Show(gm.Conductivity, gm.UnitsConductivity);
    Name->setText(QString::fromStdString(gm.Name));
    Phase->WriteValue(gm.Phase);
    Sublayers->WriteValue(gm.Sublayers);
    // When showMethod is false, the method choice already on screen is kept.
    if (showMethod) LeakageMethod->SetItemIndex(gm.LeakageMethod);
    Theta.Show(gm.Theta, gm.UnitsTheta);
    KOM.Show(gm.KOM, gm.UnitsKOM);
    LeakWrinkleGroup->SetItemIndex(gm.Wrinkles ? 1 : 0);
    Holes.Show(gm.NumHoles, gm.UnitsNumHoles);
    // The LEAK hole frequency and the Giroud frequency both show NumHoles. The LEAK hole radius
    // shares HoleLength with the Giroud long-hole length, so the two sheets show the same stored
    // values.
    Frequency.Show(gm.NumHoles, gm.UnitsNumHoles);
    Radius.Show(gm.HoleLength, gm.UnitsHoleLength);
    CFLAG->WriteValue(gm.CFLAG);
    NWH.Show(gm.NumWrinkles, gm.UnitsNumWrinkles);
    WrinkleWidth.Show(gm.WrinkleWidth, gm.UnitsWrinkleWidth);
    WrinkleSpacing.Show(gm.WrinkleSpacing, gm.UnitsWrinkleSpacing);
    WrinkleLength.Show(gm.WrinkleLength, gm.UnitsWrinkleLength);
    WrinkleRadius.Show(gm.WrinkleRadius, gm.UnitsWrinkleRadius);
    LeakWrinkleRadius.Show(gm.WrinkleRadius, gm.UnitsWrinkleRadius);
    // Any nonzero Contact selects Poor (item 1), and 0 selects Good.
    ContactGroup->SetItemIndex(gm.Contact != 0 ? 1 : 0);
    // The hole-type handler fills the area or the length and width.
    HoleTypeGroup->SetItemIndex(gm.HoleType != 0 ? 1 : 0);
    PermeationGroup->SetItemIndex(gm.Permeation != 0 ? 1 : 0);
}

void TGeomembranePanel::Read(SGM& gm, PermeationReadBack permeation) const {
    Thickness.Read(gm.Thickness, gm.UnitsThickness);
    Diffusion.Read(gm.Diffusion, gm.UnitsDiffusion);
    EquivalentK.Read(gm.Conductivity, gm.UnitsConductivity);
    gm.Name = Name->text().toStdString();
    gm.Phase = Phase->Value();
    gm.Sublayers = Sublayers->Value();
    // With no item selected the index is negative, so the stored method is kept, and the switch
    // below reads no sheet fields.
    if (LeakageMethod->ItemIndex() >= 0) gm.LeakageMethod = LeakageMethod->ItemIndex();
    switch (LeakageMethod->ItemIndex()) {
        case 0:
            Theta.Read(gm.Theta, gm.UnitsTheta);
            KOM.Read(gm.KOM, gm.UnitsKOM);
            gm.Wrinkles = LeakWrinkleGroup->ItemIndex() == 1;
            if (gm.Wrinkles) {
                NWH.Read(gm.NumWrinkles, gm.UnitsNumWrinkles);
                WrinkleWidth.Read(gm.WrinkleWidth, gm.UnitsWrinkleWidth);
                WrinkleSpacing.Read(gm.WrinkleSpacing, gm.UnitsWrinkleSpacing);
                WrinkleLength.Read(gm.WrinkleLength, gm.UnitsWrinkleLength);
                WrinkleRadius.Read(gm.WrinkleRadius, gm.UnitsWrinkleRadius);
            } else {
                Holes.Read(gm.NumHoles, gm.UnitsNumHoles);
                Radius.Read(gm.HoleLength, gm.UnitsHoleLength);
                LeakWrinkleRadius.Read(gm.WrinkleRadius, gm.UnitsWrinkleRadius);
                // A CFLAG of 3.7 is stored as 3, and a blank value that reads as infinite is
                // stored as 0.
                gm.CFLAG = TruncatedFlag(CFLAG->Value());
            }
            break;
        case 1:
            Frequency.Read(gm.NumHoles, gm.UnitsNumHoles);
            // Contact is stored as the item index itself: 0 for Good, 1 for Poor.
            gm.Contact = ContactGroup->ItemIndex();
            if (HoleTypeGroup->ItemIndex() == 1) {
                gm.HoleType = 1;
                HoleLength.Read(gm.HoleLength, gm.UnitsHoleLength);
                HoleWidth.Read(gm.HoleWidth, gm.UnitsHoleWidth);
            } else {
                gm.HoleType = 0;
                HoleAreaE.Read(gm.HoleSize, gm.UnitsHoleSize);
            }
            // Under EmpiricalOnly the permeation index is copied unchanged, and only while the
            // Giroud method is selected. Under AnyMethod it is written after the switch whatever
            // the method is.
            if (permeation == PermeationReadBack::EmpiricalOnly) gm.Permeation = PermeationGroup->ItemIndex();
            break;
        default:
            break;
    }
    // Not "Yes" (also no item selected) leaves the permeation out.
    if (permeation == PermeationReadBack::AnyMethod)
        gm.Permeation = PermeationGroup->ItemIndex() != 0 ? 1 : 0;
}

void TGeomembranePanel::SetEquivalentKVisible(bool visible) {
    // The label and the field are shown or hidden together, so a hidden field never leaves its
    // caption behind.
    EquivalentKL->setVisible(visible);
    EquivalentK.SetVisible(visible);
}

void TGeomembranePanel::ShowLeakage(const std::optional<std::string>& dorvDarcy,
                                    const std::optional<std::string>& leakage) {
    // An unset result clears its edit, so an answer from an earlier build does not stay beside a
    // new one.
    DorvDarcyEdit->setText(dorvDarcy ? QString::fromStdString(*dorvDarcy) : QString());
    Leakage->setText(leakage ? QString::fromStdString(*leakage) : QString());
}

// Both result edits are cleared, whichever method produced them.
void TGeomembranePanel::ClearLeakage() {
    DorvDarcyEdit->clear();
    Leakage->clear();
}

void TGeomembranePanel::HoleTypeGroupClick(int item) {
    // Only item 1 counts as a long hole. Item 0, and also no selection, shows the area panel.
    const bool longHole = item == 1;
    HoleArea->setVisible(!longHole);
    HoleSize->setVisible(longHole);
    if (longHole) {
        // The fields are refilled from Record rather than from what was last typed. Switching the
        // hole type back and forth therefore brings back the stored values and drops unsaved
        // edits.
        HoleLength.Show(Record.HoleLength, Record.UnitsHoleLength);
        HoleWidth.Show(Record.HoleWidth, Record.UnitsHoleWidth);
    } else {
        HoleAreaE.Show(Record.HoleSize, Record.UnitsHoleSize);
    }
}

void TGeomembranePanel::LeakWrinkleGroupClick(int item) {
    // Exactly one of the two panels is visible at a time: item 1 shows the wrinkle fields, and any
    // other value shows the LEAK hole fields.
    const bool wrinkles = item == 1;
    WrinklePanel->setVisible(wrinkles);
    LeakPanel->setVisible(!wrinkles);
}

}  // namespace quellix

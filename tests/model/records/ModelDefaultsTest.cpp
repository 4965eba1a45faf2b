/*
 * Checks SetModelDefaults, which resets a ModelDocument to the values of a new model: some are
 * fixed constants and the rest are taken from an SPref. The same file also checks NextModelNumber,
 * SetSinkDefaults and the defaults of SPref itself. The expected values sit in a table of
 * FieldCase rows, each joining a field's text, an accessor made by the FIELD macro and a strictly
 * typed Value. ExpectNewModel walks that table, then checks list sizes, the twin landfill records
 * and the collections that must stay empty. The tests run the check with default and with changed
 * preferences, after a repeated call, and after the lists have grown, so the reset is shown to
 * overwrite what the document held before.
 */
#include "model/records/ModelDefaults.h"

#include "model/records/Preferences.h"
#include "model/records/Color.h"
#include "model/records/ModelDocument.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace quellix {
namespace {

using namespace std::string_literals;

// One field of a new model and the value it must have. The variant keeps the type strict: a double
// field expected as an int literal, or a colour expected as an int, fails the comparison.
using Value = std::variant<bool, int, TColor, double, std::string>;
// One row of the table: the field as text for the failure message, a function that reads it from a
// document, and the value it must hold.
struct FieldCase {
    const char* field;
    Value (*get)(const ModelDocument&);
    Value expected;
};

// Expands to two initializers, the text of the expression and a lambda with no capture that reads
// it. The lambda converts to the plain function pointer get, so each row names its field only
// once. The value read is wrapped in the Value alternative that matches the field's type.
#define FIELD(expr) #expr, [](const ModelDocument& d) -> Value { return d.expr; }

// Colours in Windows byte order 0x00BBGGRR.
constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;

// The values of a new model, written down from the table of new-model defaults; entries that name a
// preference take it from p.
std::vector<FieldCase> NewModelTable(const SPref& p) {
    // The velocity unit is the depth unit over the time unit: "m/year" with the defaults and
    // "ft/day" with the changed preferences.
    const std::string velocityUnit = p.DefaultDepth + "/" + p.DefaultTime;
    // String literals carry the s suffix so the expected value is a std::string, the same
    // alternative the field gives. Colour literals carry u so they stay out of the int
    // alternative, because a row whose alternative differs from the field's never compares equal.
    return {
        // Model window members.
        {FIELD(DataSaved), true},
        {FIELD(MaxThicknessSpecified), false},
        {FIELD(PrintMassInBase), false},
        {FIELD(PhaseChange), false},
        {FIELD(InFlow), false},
        {FIELD(PassiveSink), false},
        {FIELD(DecayPresent), false},
        {FIELD(ConcProfile), false},
        {FIELD(VariableProperties), false},
        {FIELD(MonteCarlo), false},
        {FIELD(MaxThickness), 5.0},
        {FIELD(uTime), p.DefaultTime},
        {FIELD(uDepth), p.DefaultDepth},
        {FIELD(uConc), p.DefaultConc},
        {FIELD(NSim), 0},
        {FIELD(NVar), 0},
        {FIELD(NRange), 20},
        {FIELD(LandfillType), 0},
        // General data.
        {FIELD(GeneralData.Title), "Untitled"s},
        {FIELD(GeneralData.nLayers), 1},
        {FIELD(GeneralData.Fractures), false},
        {FIELD(GeneralData.Velocity), 0.0},
        {FIELD(GeneralData.uVelocity), velocityUnit},
        {FIELD(GeneralData.TAU), 7.0},
        {FIELD(GeneralData.N), 20},
        {FIELD(GeneralData.SIG), 0.0},
        {FIELD(GeneralData.RNU), 2.0},
        {FIELD(GeneralData.MaxDepth), 10.0},
        {FIELD(GeneralData.uMaxDepth), p.DefaultDepth},
        // Run parameters.
        {FIELD(ExecuteData.MaxConc), 0},
        {FIELD(ExecuteData.LowTime), 0.0},
        {FIELD(ExecuteData.uLowTime), p.DefaultTime},
        {FIELD(ExecuteData.HighTime), 0.0},
        {FIELD(ExecuteData.uHighTime), p.DefaultTime},
        {FIELD(ExecuteData.StartPeriod), 1},
        {FIELD(ExecuteData.Error), 0.25},
        {FIELD(ExecuteData.MaxTry), 25},
        {FIELD(ExecuteData.SearchDepth), 0.0},
        {FIELD(ExecuteData.uDepth), p.DefaultDepth},
        {FIELD(ExecuteData.AllDepths), 1},
        {FIELD(ExecuteData.NTimes), 0},
        {FIELD(ExecuteData.NDepths), 0},
        {FIELD(ExecuteData.uMaxConc), p.DefaultConc},
        // The one layer.
        {FIELD(LayerList[0].NSubLayer), p.DefaultSublayers},
        {FIELD(LayerList[0].Thickness), p.DefaultThickness},
        {FIELD(LayerList[0].DryDensity), p.DefaultDryDensity},
        {FIELD(LayerList[0].Porosity), p.DefaultPorosity},
        {FIELD(LayerList[0].HydroDispCoef), p.DefaultHydroDisp},
        {FIELD(LayerList[0].DistCoef), 0.0},
        {FIELD(LayerList[0].Name), ""s},
        {FIELD(LayerList[0].SymbolLibrary), p.DefaultLibrary},
        {FIELD(LayerList[0].SymbolCode), 1},
        {FIELD(LayerList[0].FGColor), kBlack},
        {FIELD(LayerList[0].BGColor), kWhite},
        {FIELD(LayerList[0].FillSize), 1.0},
        {FIELD(LayerList[0].FractureType), 0},
        {FIELD(LayerList[0].c1), 0.0},
        {FIELD(LayerList[0].c2), 0.0},
        {FIELD(LayerList[0].uThickness), p.DefaultThicknessUnits},
        {FIELD(LayerList[0].uDryDensity), p.DefaultDryDensityUnits},
        {FIELD(LayerList[0].uDistCoef), "m3/kg"s},
        {FIELD(LayerList[0].uHydroDispCoef), p.DefaultHydroDispUnits},
        {FIELD(LayerList[0].Fractures.Spacing1), 0.0},
        {FIELD(LayerList[0].Fractures.Spacing2), 0.0},
        {FIELD(LayerList[0].Fractures.Spacing3), 0.0},
        {FIELD(LayerList[0].Fractures.uSpacing), p.DefaultDepth},
        {FIELD(LayerList[0].Fractures.Thickness1), 0.0},
        {FIELD(LayerList[0].Fractures.Thickness2), 0.0},
        {FIELD(LayerList[0].Fractures.Thickness3), 0.0},
        {FIELD(LayerList[0].Fractures.uThickness), p.DefaultDepth},
        {FIELD(LayerList[0].Fractures.Number1), 10},
        {FIELD(LayerList[0].Fractures.Number2), 10},
        {FIELD(LayerList[0].Fractures.Number3), 10},
        {FIELD(LayerList[0].Fractures.Dispersion), 0.001},
        {FIELD(LayerList[0].Fractures.uDispersion), "m2/a"s},
        {FIELD(LayerList[0].Fractures.Distribution), 0.0},
        {FIELD(LayerList[0].Fractures.uDistribution), "m3/kg"s},
        {FIELD(LayerList[0].Fractures.Porosity), 0.0},
        {FIELD(LayerList[0].Fractures.Retardation), 0.0},
        // Boundary conditions.
        {FIELD(BoundaryData.Top), 2},
        {FIELD(BoundaryData.Bottom), 2},
        {FIELD(BoundaryData.Top2.Conc), 1000.0},
        {FIELD(BoundaryData.Top2.uConc), p.DefaultConc},
        {FIELD(BoundaryData.Top3.Conc), 1000.0},
        {FIELD(BoundaryData.Top3.uConc), p.DefaultConc},
        {FIELD(BoundaryData.Top3.Rate), 0.0},
        {FIELD(BoundaryData.Top3.uRate), "mg/L/yr"s},
        {FIELD(BoundaryData.Top3.Height), 0.0},
        {FIELD(BoundaryData.Top3.uHeight), p.DefaultDepth},
        {FIELD(BoundaryData.Top3.Volume), 0.0},
        {FIELD(BoundaryData.Top3.uVolume), "m/a"s},
        {FIELD(BoundaryData.Top3.GRate), 0.0},
        {FIELD(BoundaryData.Top3.uGRate), p.DefaultTime},
        {FIELD(BoundaryData.Top3.Thickness), 0.0},
        {FIELD(BoundaryData.Top3.uThickness), p.DefaultDepth},
        {FIELD(BoundaryData.Top3.Proportion), 0.0},
        {FIELD(BoundaryData.Top3.Density), 0.0},
        {FIELD(BoundaryData.Top3.uDensity), p.DefaultDryDensityUnits},
        {FIELD(BoundaryData.Top3.WaterContent), 0.0},
        {FIELD(BoundaryData.Top3.RSG), 0.0},
        {FIELD(BoundaryData.Top3.uRSG), ""s},
        {FIELD(BoundaryData.Bottom2.Conc), 0.0},
        {FIELD(BoundaryData.Bottom2.uConc), p.DefaultConc},
        {FIELD(BoundaryData.Bottom3.Width), 1.0},
        {FIELD(BoundaryData.Bottom3.Length), 1.0},
        {FIELD(BoundaryData.Bottom3.Thickness), 1.0},
        {FIELD(BoundaryData.Bottom3.uWidth), p.DefaultDepth},
        {FIELD(BoundaryData.Bottom3.uLength), p.DefaultDepth},
        {FIELD(BoundaryData.Bottom3.uThickness), p.DefaultDepth},
        {FIELD(BoundaryData.Bottom3.Porosity), 0.3},
        {FIELD(BoundaryData.Bottom3.Velocity), 0.0},
        {FIELD(BoundaryData.Bottom3.uVelocity), "m/a"s},
        {FIELD(BoundaryData.Bottom3.SymbolLibrary), p.DefaultLibrary},
        {FIELD(BoundaryData.Bottom3.SymbolCode), 0},
        {FIELD(BoundaryData.Bottom3.FGColor), kBlack},
        {FIELD(BoundaryData.Bottom3.BGColor), kWhite},
        {FIELD(BoundaryData.Bottom3.FillSize), 1.0},
        // Decay.
        {FIELD(DecayData.NRanges), 1},
        {FIELD(DecayData.TopDecay), false},
        {FIELD(DecayData.BottomDecay), false},
        {FIELD(DecayData.TopHalfLife), 0.0},
        {FIELD(DecayData.BottomHalfLife), 0.0},
        {FIELD(DecayData.uTopHalfLife), p.DefaultTime},
        {FIELD(DecayData.uBottomHalfLife), p.DefaultTime},
        {FIELD(DecayGrpList[0].TopDepth), 0.0},
        {FIELD(DecayGrpList[0].BottomDepth), 0.0},
        {FIELD(DecayGrpList[0].HalfLife), 0.0},
        {FIELD(DecayGrpList[0].uTopDepth), p.DefaultDepth},
        {FIELD(DecayGrpList[0].uBottomDepth), p.DefaultDepth},
        {FIELD(DecayGrpList[0].uHalfLife), p.DefaultTime},
        // Initial profile.
        {FIELD(ProfileData.StartTime), 0.0},
        {FIELD(ProfileData.SoilFlux), 0.0},
        {FIELD(ProfileData.BaseFlux), 0.0},
        {FIELD(ProfileData.MassInBase), 0.0},
        {FIELD(ProfileData.MassOutBase), 0.0},
        {FIELD(ProfileData.Uniform), 0},
        {FIELD(ProfileData.NSubLayers), 0},
        {FIELD(ProfileData.uStartTime), p.DefaultTime},
        {FIELD(ProfileData.uSoilFlux), "m2/a"s},
        {FIELD(ProfileData.uBaseFlux), "m2/a"s},
        {FIELD(ProfileData.uMassInBase), "kg"s},
        {FIELD(ProfileData.uMassOutBase), "kg"s},
        {FIELD(ProfileGroupList[0].TopDepth), 0.0},
        {FIELD(ProfileGroupList[0].BottomDepth), 0.0},
        {FIELD(ProfileGroupList[0].Conc), 0.0},
        {FIELD(ProfileGroupList[0].uTopDepth), p.DefaultDepth},
        {FIELD(ProfileGroupList[0].uBottomDepth), p.DefaultDepth},
        {FIELD(ProfileGroupList[0].uConc), p.DefaultConc},
        // Sorption.
        {FIELD(FreundlichData.Iterations), 10},
        {FIELD(FreundlichData.MinConc), 1.0},
        {FIELD(FreundlichData.uMinConc), p.DefaultConc},
        {FIELD(LangmuirData.Iterations), 10},
        {FIELD(LangmuirData.MinConc), 1.0},
        {FIELD(LangmuirData.uMinConc), p.DefaultConc},
        // Time-varying properties and the one prepared period.
        {FIELD(VariableData.NGroups), 0},
        {FIELD(VariableData.StartTime), 0.0},
        {FIELD(VariableData.uStartTime), p.DefaultTime},
        {FIELD(VariableData.Layers), false},
        {FIELD(VariableData.Decay), false},
        {FIELD(VariableData.Groups[0].EndTime), 0.0},
        {FIELD(VariableData.Groups[0].uEndTime), p.DefaultTime},
        {FIELD(VariableData.Groups[0].Increments), 1},
        {FIELD(VariableData.Groups[0].uStartTime), ""s},
        {FIELD(VariableData.Groups[0].Conc), 1.0},
        {FIELD(VariableData.Groups[0].uConc), p.DefaultConc},
        {FIELD(VariableData.Groups[0].Velocity), 0.0},
        {FIELD(VariableData.Groups[0].uVelocity), "m/a"s},
        {FIELD(VariableData.Groups[0].RateConc), 0.0},
        {FIELD(VariableData.Groups[0].uRateConc), "mg/L/yr"s},
        {FIELD(VariableData.Groups[0].Height), 0.0},
        {FIELD(VariableData.Groups[0].uHeight), p.DefaultDepth},
        {FIELD(VariableData.Groups[0].Volume), 0.0},
        {FIELD(VariableData.Groups[0].uVolume), "m/a"s},
        {FIELD(VariableData.Groups[0].Dispersion), 0.0},
        {FIELD(VariableData.Groups[0].uDispersion), p.DefaultDepth},
        {FIELD(VariableData.Groups[0].BaseVelocity), 0.0},
        {FIELD(VariableData.Groups[0].uBaseVelocity), "m/a"s},
        {FIELD(VariableData.Groups[0].GRate), 0.0},
        {FIELD(VariableData.Groups[0].uGRate), p.DefaultTime},
        {FIELD(VariableData.Groups[0].Thickness), 0.0},
        {FIELD(VariableData.Groups[0].uThickness), p.DefaultDepth},
        {FIELD(VariableData.Groups[0].Density), 0.0},
        {FIELD(VariableData.Groups[0].uDensity), p.DefaultDryDensityUnits},
        {FIELD(VariableData.Groups[0].ConcIncr), 0.0},
        {FIELD(VariableData.Groups[0].VelocityIncr), 0.0},
        {FIELD(VariableData.Groups[0].BaseIncr), 0.0},
        {FIELD(VariableData.Groups[0].LeachateIncr), 0.0},
        {FIELD(VariableData.Groups[0].WaterContent), 0.0},
        {FIELD(VariableData.Groups[0].Proportion), 0.0},
        // Landfill data.
        {FIELD(LandfillData.Title), "Untitled"s},
        {FIELD(LandfillData.Units), 0},
        {FIELD(LandfillData.pGeomembrane), 1},
        {FIELD(LandfillData.sGeomembrane), 1},
        {FIELD(LandfillData.pLiner), 1},
        {FIELD(LandfillData.sLiner), 1},
        {FIELD(LandfillData.fAquitard), 1},
        {FIELD(LandfillData.fAquifer), 1},
        {FIELD(LandfillData.Source.Type), 1},
        {FIELD(LandfillData.Source.Conc), 1000.0},
        {FIELD(LandfillData.Source.UnitsConc), p.DefaultConc},
        {FIELD(LandfillData.Source.Thickness), 10.0},
        {FIELD(LandfillData.Source.UnitsThickness), p.DefaultDepth},
        {FIELD(LandfillData.Source.Length), 1000.0},
        {FIELD(LandfillData.Source.UnitsLength), p.DefaultDepth},
        {FIELD(LandfillData.Source.Infiltration), 0.15},
        {FIELD(LandfillData.Source.UnitsInfiltration), "m/a"s},
        {FIELD(LandfillData.Source.Density), 600.0},
        {FIELD(LandfillData.Source.UnitsDensity), "kg/m3"s},
        {FIELD(LandfillData.Source.Percent), 0.1},
        {FIELD(LandfillData.Head.Landfill), 0.3},
        {FIELD(LandfillData.Head.UnitsLandfill), p.DefaultDepth},
        {FIELD(LandfillData.Head.Secondary), 0.3},
        {FIELD(LandfillData.Head.UnitsSecondary), p.DefaultDepth},
        {FIELD(LandfillData.Head.Aquifer), 0.0},
        {FIELD(LandfillData.Head.UnitsAquifer), p.DefaultDepth},
        // The primary geomembrane; the secondary one is checked against it below.
        {FIELD(LandfillData.Geomembrane[0].Sublayers), 1},
        {FIELD(LandfillData.Geomembrane[0].Thickness), 60.0},
        {FIELD(LandfillData.Geomembrane[0].UnitsThickness), "mil"s},
        {FIELD(LandfillData.Geomembrane[0].Conductivity), 1e-12},
        {FIELD(LandfillData.Geomembrane[0].UnitsConductivity), "m/s"s},
        {FIELD(LandfillData.Geomembrane[0].Diffusion), 3e-05},
        {FIELD(LandfillData.Geomembrane[0].UnitsDiffusion), "m2/a"s},
        {FIELD(LandfillData.Geomembrane[0].Name), "Geomembrane"s},
        {FIELD(LandfillData.Geomembrane[0].SymbolLibrary), p.DefaultLibrary},
        {FIELD(LandfillData.Geomembrane[0].SymbolCode), 1},
        {FIELD(LandfillData.Geomembrane[0].FGColor), kBlack},
        {FIELD(LandfillData.Geomembrane[0].BGColor), kBlack},
        {FIELD(LandfillData.Geomembrane[0].FillSize), 1.0},
        {FIELD(LandfillData.Geomembrane[0].Phase), 1.0},
        {FIELD(LandfillData.Geomembrane[0].LeakageMethod), 0},
        {FIELD(LandfillData.Geomembrane[0].Theta), 1e-10},
        {FIELD(LandfillData.Geomembrane[0].UnitsTheta), "m2/s"s},
        {FIELD(LandfillData.Geomembrane[0].KOM), 0.0001},
        {FIELD(LandfillData.Geomembrane[0].UnitsKOM), "m/s"s},
        {FIELD(LandfillData.Geomembrane[0].CFLAG), 0},
        {FIELD(LandfillData.Geomembrane[0].Wrinkles), true},
        {FIELD(LandfillData.Geomembrane[0].NumWrinkles), 10.0},
        {FIELD(LandfillData.Geomembrane[0].UnitsNumWrinkles), "hectare"s},
        {FIELD(LandfillData.Geomembrane[0].WrinkleWidth), 0.3},
        {FIELD(LandfillData.Geomembrane[0].UnitsWrinkleWidth), "m"s},
        {FIELD(LandfillData.Geomembrane[0].WrinkleLength), 100.0},
        {FIELD(LandfillData.Geomembrane[0].UnitsWrinkleLength), "m"s},
        {FIELD(LandfillData.Geomembrane[0].WrinkleSpacing), 10.0},
        {FIELD(LandfillData.Geomembrane[0].UnitsWrinkleSpacing), "m"s},
        {FIELD(LandfillData.Geomembrane[0].WrinkleRadius), 0.00564},
        {FIELD(LandfillData.Geomembrane[0].UnitsWrinkleRadius), "m"s},
        {FIELD(LandfillData.Geomembrane[0].Contact), 0},
        {FIELD(LandfillData.Geomembrane[0].Permeation), 0},
        {FIELD(LandfillData.Geomembrane[0].HoleType), 0},
        {FIELD(LandfillData.Geomembrane[0].HoleSize), 1.0},
        {FIELD(LandfillData.Geomembrane[0].UnitsHoleSize), "cm2"s},
        {FIELD(LandfillData.Geomembrane[0].HoleLength), 0.00564},
        {FIELD(LandfillData.Geomembrane[0].UnitsHoleLength), "m"s},
        {FIELD(LandfillData.Geomembrane[0].HoleWidth), 0.00564},
        {FIELD(LandfillData.Geomembrane[0].UnitsHoleWidth), "m"s},
        {FIELD(LandfillData.Geomembrane[0].NumHoles), 2.5},
        {FIELD(LandfillData.Geomembrane[0].UnitsNumHoles), "hectare"s},
        // The primary clay liner; the secondary one is checked against it below.
        {FIELD(LandfillData.Liner[0].Sublayers), 10},
        {FIELD(LandfillData.Liner[0].Thickness), 1.0},
        {FIELD(LandfillData.Liner[0].UnitsThickness), p.DefaultDepth},
        {FIELD(LandfillData.Liner[0].Porosity), 0.3},
        {FIELD(LandfillData.Liner[0].Density), 1.9},
        {FIELD(LandfillData.Liner[0].UnitsDensity), p.DefaultDryDensityUnits},
        {FIELD(LandfillData.Liner[0].Conductivity), 1e-09},
        {FIELD(LandfillData.Liner[0].UnitsConductivity), "m/s"s},
        {FIELD(LandfillData.Liner[0].Diffusion), 0.02},
        {FIELD(LandfillData.Liner[0].UnitsDiffusion), "m2/a"s},
        {FIELD(LandfillData.Liner[0].Distribution), 0.0},
        {FIELD(LandfillData.Liner[0].UnitsDistribution), "mL/g"s},
        {FIELD(LandfillData.Liner[0].Name), "Clay Liner"s},
        {FIELD(LandfillData.Liner[0].SymbolLibrary), "SiltandClay"s},
        {FIELD(LandfillData.Liner[0].SymbolCode), 10},
        {FIELD(LandfillData.Liner[0].FGColor), kBlack},
        {FIELD(LandfillData.Liner[0].BGColor), 0x4287F5u},
        {FIELD(LandfillData.Liner[0].FillSize), 1.0},
        {FIELD(LandfillData.Liner[0].Phase), 0.0},
        {FIELD(LandfillData.Collection.Sublayers), 10},
        {FIELD(LandfillData.Collection.Thickness), 0.3},
        {FIELD(LandfillData.Collection.UnitsThickness), p.DefaultDepth},
        {FIELD(LandfillData.Collection.Porosity), 0.35},
        {FIELD(LandfillData.Collection.Density), 1.9},
        {FIELD(LandfillData.Collection.UnitsDensity), p.DefaultDryDensityUnits},
        {FIELD(LandfillData.Collection.Conductivity), 0.0},
        {FIELD(LandfillData.Collection.UnitsConductivity), ""s},
        {FIELD(LandfillData.Collection.Diffusion), 100.0},
        {FIELD(LandfillData.Collection.UnitsDiffusion), "m2/a"s},
        {FIELD(LandfillData.Collection.Distribution), 0.0},
        {FIELD(LandfillData.Collection.UnitsDistribution), "mL/g"s},
        {FIELD(LandfillData.Collection.Name), "Collection System"s},
        {FIELD(LandfillData.Collection.SymbolLibrary), "SandandGravel"s},
        {FIELD(LandfillData.Collection.SymbolCode), 2},
        {FIELD(LandfillData.Collection.FGColor), kBlack},
        {FIELD(LandfillData.Collection.BGColor), 0xD6FCFCu},
        {FIELD(LandfillData.Collection.FillSize), 1.0},
        {FIELD(LandfillData.Collection.Phase), 1.0},
        {FIELD(LandfillData.Aquitard.Sublayers), 10},
        {FIELD(LandfillData.Aquitard.Thickness), 1.0},
        {FIELD(LandfillData.Aquitard.UnitsThickness), p.DefaultDepth},
        {FIELD(LandfillData.Aquitard.Porosity), 0.3},
        {FIELD(LandfillData.Aquitard.Density), 1.9},
        {FIELD(LandfillData.Aquitard.UnitsDensity), p.DefaultDryDensityUnits},
        {FIELD(LandfillData.Aquitard.Conductivity), 1e-07},
        {FIELD(LandfillData.Aquitard.UnitsConductivity), "m/s"s},
        {FIELD(LandfillData.Aquitard.Diffusion), 0.02},
        {FIELD(LandfillData.Aquitard.UnitsDiffusion), "m2/a"s},
        {FIELD(LandfillData.Aquitard.Distribution), 0.0},
        {FIELD(LandfillData.Aquitard.UnitsDistribution), "mL/g"s},
        {FIELD(LandfillData.Aquitard.Name), "Aquitard"s},
        {FIELD(LandfillData.Aquitard.SymbolLibrary), "SiltandClay"s},
        {FIELD(LandfillData.Aquitard.SymbolCode), 13},
        {FIELD(LandfillData.Aquitard.FGColor), kBlack},
        {FIELD(LandfillData.Aquitard.BGColor), 0xB2CDF7u},
        {FIELD(LandfillData.Aquitard.FillSize), 1.0},
        {FIELD(LandfillData.Aquitard.Phase), 0.0},
        {FIELD(LandfillData.Aquifer.Thickness), 1.0},
        {FIELD(LandfillData.Aquifer.UnitsThickness), p.DefaultDepth},
        {FIELD(LandfillData.Aquifer.Velocity), 0.0},
        {FIELD(LandfillData.Aquifer.UnitsVelocity), "m/a"s},
        {FIELD(LandfillData.Aquifer.Porosity), 0.3},
        {FIELD(LandfillData.Aquifer.Name), "Aquifer"s},
        {FIELD(LandfillData.Aquifer.SymbolLibrary), "SandandGravel"s},
        {FIELD(LandfillData.Aquifer.SymbolCode), 2},
        {FIELD(LandfillData.Aquifer.FGColor), kBlack},
        {FIELD(LandfillData.Aquifer.BGColor), 0xD6FCFCu},
        {FIELD(LandfillData.Aquifer.FillSize), 1.0},
        // Fields the defaults do not name keep the values of a new window.
        {FIELD(GeneralData.ModelType), 0},
        {FIELD(SorptionType), 0},
        {FIELD(SensitivityAnalysis), false},
        {FIELD(SinkEntered), false},
        {FIELD(LayerNum), 0},
        {FIELD(All), false},
        {FIELD(OutputView), 4},
        {FIELD(OutputData.nTimes), 0},
        {FIELD(OutputData.nDepths), 0},
        {FIELD(InputFileName), ""s},
    };
}

#undef FIELD

// A user who works in feet, days and µg/L, with other first-layer values and another library.
SPref ChangedPreferences() {
    // Every value here differs from the SPref defaults checked in PreferenceDefaults. A field that
    // ignored its preference would therefore keep the default and fail the table.
    SPref p;
    p.DefaultTime = "day";
    p.DefaultDepth = "ft";
    p.DefaultConc = "µg/L";
    p.DefaultSublayers = 4;
    p.DefaultThickness = 2.5;
    p.DefaultDryDensity = 1.7;
    p.DefaultPorosity = 0.42;
    p.DefaultHydroDisp = 0.05;
    p.DefaultThicknessUnits = "cm";
    p.DefaultDryDensityUnits = "kg/m3";
    p.DefaultHydroDispUnits = "cm2/s";
    p.DefaultLibrary = "Clays";
    return p;
}

void ExpectNewModel(const ModelDocument& doc, const SPref& prefs) {
    // Lists the defaults give one element have exactly one; SinkList and MonteVarList are empty.
    ASSERT_EQ(doc.LayerList.size(), 1u);
    ASSERT_EQ(doc.DecayGrpList.size(), 1u);
    ASSERT_EQ(doc.ProfileGroupList.size(), 1u);
    ASSERT_EQ(doc.VariableData.Groups.size(), 1u);
    EXPECT_TRUE(doc.SinkList.empty());
    EXPECT_TRUE(doc.MonteVarList.empty());

    // The table is rebuilt for the preferences given, so the same rows serve every test.
    for (const FieldCase& c : NewModelTable(prefs)) {
        // The field's text names the row in the failure output.
        EXPECT_EQ(c.get(doc), c.expected) << c.field;
    }

    // Both geomembranes and both clay liners start with the same values.
    EXPECT_EQ(doc.LandfillData.Geomembrane[1], doc.LandfillData.Geomembrane[0]);
    EXPECT_EQ(doc.LandfillData.Liner[1], doc.LandfillData.Liner[0]);

    // Coefficient lists, results, diagnostics and imported sets stay empty.
    EXPECT_TRUE(doc.FreundlichData.Coeff1.empty() && doc.FreundlichData.uCoeff.empty() &&
                doc.FreundlichData.Coeff2.empty());
    EXPECT_TRUE(doc.LangmuirData.Coeff1.empty() && doc.LangmuirData.uCoeff.empty() &&
                doc.LangmuirData.Coeff2.empty());
    // The output record and the Monte Carlo result must equal a value-initialized record.
    EXPECT_EQ(doc.OutputData, SOutput{});
    EXPECT_TRUE(doc.ImportedOutputList.empty());
    EXPECT_TRUE(doc.SorptionIterations.empty());
    EXPECT_TRUE(doc.SorptionMaxChange.empty());
    EXPECT_EQ(doc.MonteResultData, SMonteResult{});
    EXPECT_TRUE(doc.MonteDepthResultList.empty());
    EXPECT_TRUE(doc.MonteVarResultList.empty());
    EXPECT_TRUE(doc.ExecuteTimesList.empty());
    EXPECT_TRUE(doc.ExecuteDepthsList.empty());
    // The working units stay default-constructed after a reset.
    EXPECT_EQ(doc.Units, WorkingUnits{});
}

TEST(ModelDefaults, NewModelHasTheTabledValuesWithDefaultPreferences) {
    ModelDocument doc;
    const SPref prefs;
    // The third argument becomes the document's ModelID.
    SetModelDefaults(doc, prefs, 7);
    EXPECT_EQ(doc.ModelID, 7);
    ExpectNewModel(doc, prefs);

    // Spelled out for the preferences "year", "m" and "mg/L".
    EXPECT_EQ(doc.GeneralData.uVelocity, "m/year");
    EXPECT_EQ(doc.BoundaryData.Top2.uConc, "mg/L");
    EXPECT_EQ(doc.LayerList[0].Fractures.uSpacing, "m");
    EXPECT_EQ(doc.LayerList[0].uHydroDispCoef, "m2/a");
    // The default preference spells the library with spaces. That is distinct from the fixed
    // "SandandGravel" the landfill's collection system and aquifer carry.
    EXPECT_EQ(doc.LayerList[0].SymbolLibrary, "Sand and Gravel");
}

TEST(ModelDefaults, UnitsFirstLayerAndLibraryFollowThePreferences) {
    ModelDocument doc;
    const SPref prefs = ChangedPreferences();
    // The model number differs from the one in the default test, but only ModelID depends on it.
    SetModelDefaults(doc, prefs, 1);
    ExpectNewModel(doc, prefs);

    EXPECT_EQ(doc.GeneralData.uVelocity, "ft/day");
    EXPECT_EQ(doc.BoundaryData.Top3.uConc, "µg/L");
    EXPECT_EQ(doc.LayerList[0].NSubLayer, 4);
    EXPECT_EQ(doc.LayerList[0].Porosity, 0.42);
    EXPECT_EQ(doc.LayerList[0].uHydroDispCoef, "cm2/s");
    // The secondary geomembrane takes the preferred library, just as the first layer does.
    EXPECT_EQ(doc.LandfillData.Geomembrane[1].SymbolLibrary, "Clays");
    // The landfill's own libraries are fixed, whatever the preference.
    EXPECT_EQ(doc.LandfillData.Aquifer.SymbolLibrary, "SandandGravel");
}

TEST(ModelDefaults, ASecondCallGivesTheSameRecordExceptTheModelNumber) {
    const SPref prefs = ChangedPreferences();
    ModelDocument once;
    // A second call on a document that already holds defaults must give the same record.
    SetModelDefaults(once, prefs, 3);
    ModelDocument twice = once;
    SetModelDefaults(twice, prefs, 4);
    EXPECT_EQ(twice.ModelID, 4);
    // ModelID is set back to the first value so the whole-record comparison tests every other
    // field.
    twice.ModelID = 3;
    EXPECT_EQ(twice, once);
}

TEST(ModelDefaults, ListsAreCutToOneElementAndSinksAndVariablesEmptied) {
    const SPref prefs;
    ModelDocument doc;
    SetModelDefaults(doc, prefs, 1);
    // The lists are grown and the first layer changed, so the reset must both shorten them and
    // overwrite what is left.
    doc.LayerList.resize(3);
    doc.LayerList[0].Thickness = 9.0;
    doc.DecayGrpList.resize(2);
    doc.ProfileGroupList.resize(4);
    doc.VariableData.Groups.resize(5);
    doc.VariableData.NGroups = 5;
    doc.SinkList.resize(2);
    doc.MonteVarList.resize(2);
    // DataSaved is cleared so the reset must set it true again.
    doc.DataSaved = false;
    doc.OutputView = 1;

    // The reset runs over a document that has been dirtied, not a fresh one.
    SetModelDefaults(doc, prefs, 2);
    EXPECT_EQ(doc.OutputView, 1) << "the result view is the window's, not a default";
    // OutputView is put back to the table's 4 so that ExpectNewModel can check the rest.
    doc.OutputView = 4;
    ExpectNewModel(doc, prefs);
}

// NextModelNumber returns a 64-bit value, so one more than the largest int does not wrap.
TEST(ModelDefaults, NextModelNumberIsOneMoreThanTheHighest) {
    struct Case {
        std::vector<int> ids;
        std::int64_t next;
    };
    // An empty list gives 1, and the order of the ids does not matter, as {41, 1} shows.
    const Case cases[] = {
        {{}, 1},        {{1}, 2},
        {{1, 2, 3}, 4}, {{3, 41, 7}, 42},                 // gaps below the highest are not reused
        {{41, 1}, 42},  {{2147483647, 5}, 2147483648LL},  // no wrap past the largest int
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextModelNumber(c.ids), c.next) << "ids: " << ::testing::PrintToString(c.ids);
    }
}

// A sink of two depth intervals whose every field holds something else than a default.
SSink ScribbledSink() {
    SSink sink;
    sink.NGroups = 2;
    sink.TopDecay = 1;
    sink.TopHalfLife = 12.0;
    sink.uTopHalfLife = "day";
    sink.BottomDecay = 1;
    sink.BottomHalfLife = 13.0;
    sink.uBottomHalfLife = "day";
    for (int i = 0; i < 2; ++i) {
        SSinkGroup g;
        g.MinDepth = 1.0 + i;
        g.MaxDepth = 2.0 + i;
        g.Velocity = 0.5 + i;
        // One chained assignment sets the rates, the phase and the material values of a group to
        // 7.0.
        g.InRate = g.OutRate = g.Phase = g.Diffusion = g.Porosity = g.Density = g.Distribution = g.HalfLife =
            7.0;
        g.uMinDepth = g.uMaxDepth = g.uVelocity = g.uInRate = g.uOutRate = "x";
        g.uDiffusion = g.uDensity = g.uDistribution = g.uHalfLife = "x";
        sink.Groups.push_back(g);
    }
    return sink;
}

TEST(ModelDefaults, SinkDefaultsResetEveryPassiveSink) {
    // Both preference sets are run, because some group units follow the preferences and some stay
    // fixed.
    for (const SPref& prefs : {SPref{}, ChangedPreferences()}) {
        SCOPED_TRACE(prefs.DefaultDepth);
        ModelDocument doc;
        doc.SinkList = {ScribbledSink(), ScribbledSink()};
        SetSinkDefaults(doc, prefs);

        ASSERT_EQ(doc.SinkList.size(), 2u);
        for (const SSink& sink : doc.SinkList) {
            // The group count and the groups themselves are kept; only their values are reset.
            EXPECT_EQ(sink.NGroups, 2);
            EXPECT_EQ(sink.TopDecay, 0);
            EXPECT_EQ(sink.BottomDecay, 0);
            EXPECT_EQ(sink.TopHalfLife, 0.0);
            EXPECT_EQ(sink.BottomHalfLife, 0.0);
            // The sink's half-life units are fixed at "yr", while each group's uHalfLife follows
            // DefaultTime ("year" or "day").
            EXPECT_EQ(sink.uTopHalfLife, "yr");
            EXPECT_EQ(sink.uBottomHalfLife, "yr");
            ASSERT_EQ(sink.Groups.size(), 2u);
            for (std::size_t i = 0; i < sink.Groups.size(); ++i) {
                const SSinkGroup& g = sink.Groups[i];
                SCOPED_TRACE("group " + std::to_string(i));
                EXPECT_EQ(g.InRate, 0.0);
                EXPECT_EQ(g.OutRate, 0.0);
                EXPECT_EQ(g.Phase, 0.0);
                EXPECT_EQ(g.Distribution, 0.0);
                EXPECT_EQ(g.HalfLife, 0.0);
                // The material values return to the fixed 0.02, 0.3 and 1.9, whatever the
                // preferred first-layer values are.
                EXPECT_EQ(g.Diffusion, 0.02);
                EXPECT_EQ(g.Porosity, 0.3);
                EXPECT_EQ(g.Density, 1.9);
                EXPECT_EQ(g.uVelocity, "m/a");
                EXPECT_EQ(g.uInRate, "m/a");
                EXPECT_EQ(g.uOutRate, "m/a");
                // The distribution unit is fixed at "cm3/g", unlike the dispersion and density
                // units, which follow the preferences.
                EXPECT_EQ(g.uDistribution, "cm3/g");
                EXPECT_EQ(g.uMinDepth, prefs.DefaultDepth);
                EXPECT_EQ(g.uMaxDepth, prefs.DefaultDepth);
                EXPECT_EQ(g.uDiffusion, prefs.DefaultHydroDispUnits);
                EXPECT_EQ(g.uDensity, prefs.DefaultDryDensityUnits);
                EXPECT_EQ(g.uHalfLife, prefs.DefaultTime);
                // The interval itself and its velocity are not defaults.
                EXPECT_EQ(g.MinDepth, 1.0 + static_cast<double>(i));
                EXPECT_EQ(g.MaxDepth, 2.0 + static_cast<double>(i));
                EXPECT_EQ(g.Velocity, 0.5 + static_cast<double>(i));
            }
        }
    }
}

TEST(ModelDefaults, PreferenceDefaults) {
    const SPref p;
    EXPECT_EQ(p.DefaultLibrary, "Sand and Gravel");
    // Only the first and the last of the custom colour entries are checked.
    EXPECT_EQ(p.CustomColors[0], "ColorA=FFFFFFFF");
    EXPECT_EQ(p.CustomColors[15], "ColorP=FFFFFFFF");
    EXPECT_EQ(p.ModelBackground, 0xC0C0C0u);
    EXPECT_EQ(p.DefaultTime, "year");
    EXPECT_EQ(p.DefaultDepth, "m");
    EXPECT_EQ(p.DefaultConc, "mg/L");
    EXPECT_EQ(p.DefaultSublayers, 10);
    EXPECT_EQ(p.DefaultThickness, 1.0);
    EXPECT_EQ(p.DefaultDryDensity, 1.9);
    EXPECT_EQ(p.DefaultPorosity, 0.3);
    EXPECT_EQ(p.DefaultHydroDisp, 0.02);
    EXPECT_EQ(p.DefaultThicknessUnits, "m");
    EXPECT_EQ(p.DefaultDryDensityUnits, "g/cm3");
    EXPECT_EQ(p.DefaultHydroDispUnits, "m2/a") << "a dispersion unit, not the distribution unit cm3/g";

    // Series colours in Windows byte order 0x00BBGGRR.
    // Series 10 to 19 are not black, so no curve is black unless chosen so.
    const TColor series[20] = {0x8080FF, 0xFF8000, 0x80FF80, 0xFFFF80, 0xC080FF, 0x4080FF, 0xFF0080,
                               0x408000, 0x008080, 0x404080, 0xA00000, 0x0000A0, 0xA0A000,
                               0xA000A0, 0x00A0FF, 0x006000, 0x606060,
                               0x6000C0, 0x003060, 0xC08040};
    // Each series is compared separately so that a failure names its index.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(p.SeriesColors[i], series[i]) << "series " << i;

    EXPECT_TRUE(p.Graph3D);
    EXPECT_TRUE(p.Gradient);
    EXPECT_FALSE(p.PointsVisible);
    EXPECT_TRUE(p.ShowLegend);
    EXPECT_EQ(p.StartColor, 0xFFFFFFu);
    EXPECT_EQ(p.EndColor, 0x00FFFFu);  // yellow
    EXPECT_EQ(p.InitialChart, 0);

    // The title and model title fonts are identical. The axis and model text fonts differ from
    // them only in lfHeight, 12 and 10 against 14.
    const SPrefFont navyArial14{14, 0, 0, 0, "Arial", 0x800000};
    EXPECT_EQ(p.TitleFont, navyArial14);
    EXPECT_EQ(p.ModelTitleFont, navyArial14);
    SPrefFont axis = navyArial14;
    axis.lfHeight = 12;
    EXPECT_EQ(p.AxisFont, axis);
    SPrefFont text = navyArial14;
    text.lfHeight = 10;
    EXPECT_EQ(p.ModelTextFont, text);

    // The model and layer lines differ only in their third value, 1 against 2.
    EXPECT_EQ(p.ModelLine, (TVeskPen{0, 0, 1}));
    EXPECT_EQ(p.LayerLine, (TVeskPen{0, 0, 2}));
    EXPECT_TRUE(p.DrawLeaders);
    EXPECT_EQ(p.ColorGridPen, (TVeskPen{0, 5, 1}));
    EXPECT_EQ(p.ColorGridStart, 0xFF0000u);  // blue
    EXPECT_EQ(p.ColorGridEnd, 0x0000FFu);    // red
    EXPECT_EQ(p.ColorGridInterpolations, 3);
    EXPECT_FALSE(p.AutoUpdatesOn);
    // Checks the update and backup defaults: automatic updates off with an interval of 7, and both
    // database backups on with an interval of 1.
    EXPECT_EQ(p.UpdateInterval, 7);
    EXPECT_TRUE(p.BackUpProjDB);
    EXPECT_EQ(p.ProjBackUpInterval, 1);
    EXPECT_TRUE(p.BackUpMainDB);
    EXPECT_EQ(p.MainBackUpInterval, 1);
}

}  // namespace
}  // namespace quellix

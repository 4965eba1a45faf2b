// The values of a new model: its number, the defaults of every record, and those of the passive sinks.
#include "model/records/ModelDefaults.h"

#include "model/records/Preferences.h"
#include "model/records/Color.h"

#include <algorithm>

namespace quellix {

namespace {

// Both colours use the 0x00BBGGRR layout of TColor, so kWhite is 0x00FFFFFF and kBlack is 0.
constexpr TColor kBlack = MakeColor(0, 0, 0);
constexpr TColor kWhite = MakeColor(255, 255, 255);

// ModelType is not assigned here or by SetModelDefaults, so it keeps whatever value the document
// already held.
void SetGeneralDefaults(SGeneralData& g, const SPref& p) {
    g.Title = "Untitled";
    g.nLayers = 1;
    g.Fractures = false;
    g.Velocity = 0.0;
    // The velocity unit is built from the preference units, so a depth unit "m" and a time unit
    // "yr" give "m/yr".
    g.uVelocity = p.DefaultDepth + "/" + p.DefaultTime;
    g.TAU = 7.0;
    g.N = 20;
    g.SIG = 0.0;
    g.RNU = 2.0;
    g.MaxDepth = 10.0;
    g.uMaxDepth = p.DefaultDepth;
}

// These defaults select plain output: MaxConc 0 asks for concentrations at the requested times and
// depths rather than a peak search, and AllDepths 1 asks for output at all depths. The peak-search
// values are still filled so that they hold values if the search is chosen later.
void SetExecuteDefaults(SExecute& e, const SPref& p) {
    e.MaxConc = 0;
    e.LowTime = 0.0;
    e.uLowTime = p.DefaultTime;
    e.HighTime = 0.0;
    e.uHighTime = p.DefaultTime;
    e.StartPeriod = 1;
    e.Error = 0.25;
    e.MaxTry = 25;
    e.SearchDepth = 0.0;
    e.uDepth = p.DefaultDepth;
    e.AllDepths = 1;
    e.NTimes = 0;
    e.NDepths = 0;
    e.uMaxConc = p.DefaultConc;
}

}  // namespace

// The only default function visible outside this file besides the model and sink ones.
// SetModelDefaults uses it for the first layer, and it assigns every field of SLayer and
// SFractures, so a reused layer keeps nothing of its old state.
void SetLayerDefaults(SLayer& l, const SPref& p) {
    l.NSubLayer = p.DefaultSublayers;
    l.Thickness = p.DefaultThickness;
    l.DryDensity = p.DefaultDryDensity;
    l.Porosity = p.DefaultPorosity;
    l.HydroDispCoef = p.DefaultHydroDisp;
    // DistCoef 0 means no sorption in the new layer. Its unit is a fixed string, while the other
    // units come from the preferences.
    l.DistCoef = 0.0;
    l.Name.clear();
    l.SymbolLibrary = p.DefaultLibrary;
    l.SymbolCode = 1;
    l.FGColor = kBlack;
    l.BGColor = kWhite;
    l.FillSize = 1.0;
    // With FractureType 0, none of the three fracture sets filled below is used until a type from
    // 1 to 3 is chosen.
    l.FractureType = 0;
    l.c1 = 0.0;
    l.c2 = 0.0;
    l.uThickness = p.DefaultThicknessUnits;
    l.uDryDensity = p.DefaultDryDensityUnits;
    l.uDistCoef = "m3/kg";
    l.uHydroDispCoef = p.DefaultHydroDispUnits;

    SFractures& f = l.Fractures;
    f.Spacing1 = f.Spacing2 = f.Spacing3 = 0.0;
    f.uSpacing = p.DefaultDepth;
    f.Thickness1 = f.Thickness2 = f.Thickness3 = 0.0;
    f.uThickness = p.DefaultDepth;
    // Each set sums 10 terms once it is enabled.
    f.Number1 = f.Number2 = f.Number3 = 10;
    f.Dispersion = 0.001;
    f.uDispersion = "m2/a";
    f.Distribution = 0.0;
    f.uDistribution = "m3/kg";
    f.Porosity = 0.0;
    f.Retardation = 0.0;
}

namespace {

// Top and Bottom are both set to 2. Top2, Top3, Bottom2 and Bottom3 are all filled anyway, so each
// alternative record already holds values whichever kind is chosen later.
void SetBoundaryDefaults(SBoundaryData& b, const SPref& p) {
    b.Top = 2;
    b.Bottom = 2;

    b.Top2.Conc = 1000.0;
    b.Top2.uConc = p.DefaultConc;

    SBoundaryTop3& t = b.Top3;
    t.Conc = 1000.0;
    t.uConc = p.DefaultConc;
    t.Rate = 0.0;
    t.uRate = "mg/L/yr";
    t.Height = 0.0;
    t.uHeight = p.DefaultDepth;
    t.Volume = 0.0;
    t.uVolume = "m/a";
    t.GRate = 0.0;
    t.uGRate = p.DefaultTime;
    t.Thickness = 0.0;
    t.uThickness = p.DefaultDepth;
    t.Proportion = 0.0;
    t.Density = 0.0;
    t.uDensity = p.DefaultDryDensityUnits;
    t.WaterContent = 0.0;
    t.RSG = 0.0;
    t.uRSG.clear();

    b.Bottom2.Conc = 0.0;
    b.Bottom2.uConc = p.DefaultConc;

    SBoundaryBottom3& o = b.Bottom3;
    o.Width = o.Length = o.Thickness = 1.0;
    o.uWidth = o.uLength = o.uThickness = p.DefaultDepth;
    o.Porosity = 0.3;
    o.Velocity = 0.0;
    o.uVelocity = "m/a";
    o.SymbolLibrary = p.DefaultLibrary;
    o.SymbolCode = 0;
    o.FGColor = kBlack;
    o.BGColor = kWhite;
    o.FillSize = 1.0;
}

// NRanges 1 is matched by exactly one DecayGrpList row. resize(1) truncates a longer list or
// creates a row in an empty one, and every field of that row is then overwritten.
void SetDecayDefaults(ModelDocument& doc, const SPref& p) {
    SDecay& d = doc.DecayData;
    d.NRanges = 1;
    d.TopDecay = false;
    d.BottomDecay = false;
    d.TopHalfLife = 0.0;
    d.BottomHalfLife = 0.0;
    d.uTopHalfLife = p.DefaultTime;
    d.uBottomHalfLife = p.DefaultTime;

    doc.DecayGrpList.resize(1);
    SDecayGrp& g = doc.DecayGrpList[0];
    g.TopDepth = g.BottomDepth = g.HalfLife = 0.0;
    g.uTopDepth = p.DefaultDepth;
    g.uBottomDepth = p.DefaultDepth;
    g.uHalfLife = p.DefaultTime;
}

// The single profile group is prepared even though ConcProfile stays false. NSubLayers 0 and
// Uniform 0 are set alongside it.
void SetProfileDefaults(ModelDocument& doc, const SPref& p) {
    SProfile& pr = doc.ProfileData;
    pr.StartTime = pr.SoilFlux = pr.BaseFlux = pr.MassInBase = pr.MassOutBase = 0.0;
    pr.Uniform = 0;
    pr.NSubLayers = 0;
    pr.uStartTime = p.DefaultTime;
    pr.uSoilFlux = "m2/a";
    pr.uBaseFlux = "m2/a";
    pr.uMassInBase = "kg";
    pr.uMassOutBase = "kg";

    doc.ProfileGroupList.resize(1);
    SProfileGroup& g = doc.ProfileGroupList[0];
    g.TopDepth = g.BottomDepth = g.Conc = 0.0;
    g.uTopDepth = p.DefaultDepth;
    g.uBottomDepth = p.DefaultDepth;
    g.uConc = p.DefaultConc;
}

// SetModelDefaults calls this for both FreundlichData and LangmuirData. It sets only the iteration
// count and the minimum concentration, so any other sorption coefficients keep their values.
void SetSorptionDefaults(SFreundlich& s, const SPref& p) {
    s.Iterations = 10;
    s.MinConc = 1.0;
    s.uMinConc = p.DefaultConc;
}

void SetVariableDefaults(SVariable& v, const SPref& p) {
    // NGroups stays 0 beside the one period prepared for the dialog.
    v.NGroups = 0;
    v.StartTime = 0.0;
    v.uStartTime = p.DefaultTime;
    v.Layers = false;
    v.Decay = false;

    // As with the decay list, resize(1) leaves exactly one period, and every field of that period
    // is assigned below. uStartTime is left empty.
    v.Groups.resize(1);
    SVariableGroup& g = v.Groups[0];
    g.EndTime = 0.0;
    g.uEndTime = p.DefaultTime;
    g.Increments = 1;
    g.uStartTime.clear();
    g.Conc = 1.0;
    g.uConc = p.DefaultConc;
    g.Velocity = 0.0;
    g.uVelocity = "m/a";
    g.RateConc = 0.0;
    g.uRateConc = "mg/L/yr";
    g.Height = 0.0;
    g.uHeight = p.DefaultDepth;
    g.Volume = 0.0;
    g.uVolume = "m/a";
    g.Dispersion = 0.0;
    g.uDispersion = p.DefaultDepth;
    g.BaseVelocity = 0.0;
    g.uBaseVelocity = "m/a";
    g.GRate = 0.0;
    g.uGRate = p.DefaultTime;
    g.Thickness = 0.0;
    g.uThickness = p.DefaultDepth;
    g.Density = 0.0;
    g.uDensity = p.DefaultDryDensityUnits;
    g.ConcIncr = g.VelocityIncr = g.BaseIncr = g.LeachateIncr = g.WaterContent = g.Proportion = 0.0;
}

// Both geomembranes receive these identical values. LeakageMethod 0 together with Wrinkles true
// selects LEAK with wrinkles, and the hole values are filled for the other choices. Thickness is
// in mil while most other units are metric literals.
void SetGeomembraneDefaults(SGM& gm, const SPref& p) {
    gm.Sublayers = 1;
    gm.Thickness = 60.0;
    gm.UnitsThickness = "mil";
    gm.Conductivity = 1e-12;
    gm.UnitsConductivity = "m/s";
    gm.Diffusion = 3e-05;
    gm.UnitsDiffusion = "m2/a";
    gm.Name = "Geomembrane";
    gm.SymbolLibrary = p.DefaultLibrary;
    gm.SymbolCode = 1;
    gm.FGColor = kBlack;
    // The background colour is black like the foreground, unlike the mineral layers, which get
    // their background colour from the caller.
    gm.BGColor = kBlack;
    gm.FillSize = 1.0;
    gm.Phase = 1.0;
    gm.LeakageMethod = 0;
    gm.Theta = 1e-10;
    gm.UnitsTheta = "m2/s";
    gm.KOM = 0.0001;
    gm.UnitsKOM = "m/s";
    gm.CFLAG = 0;
    gm.Wrinkles = true;
    gm.NumWrinkles = 10.0;
    gm.UnitsNumWrinkles = "hectare";
    gm.WrinkleWidth = 0.3;
    gm.UnitsWrinkleWidth = "m";
    gm.WrinkleLength = 100.0;
    gm.UnitsWrinkleLength = "m";
    gm.WrinkleSpacing = 10.0;
    gm.UnitsWrinkleSpacing = "m";
    gm.WrinkleRadius = 0.00564;
    gm.UnitsWrinkleRadius = "m";
    gm.Contact = 0;
    gm.Permeation = 0;
    gm.HoleType = 0;
    gm.HoleSize = 1.0;
    gm.UnitsHoleSize = "cm2";
    gm.HoleLength = 0.00564;
    gm.UnitsHoleLength = "m";
    gm.HoleWidth = 0.00564;
    gm.UnitsHoleWidth = "m";
    gm.NumHoles = 2.5;
    gm.UnitsNumHoles = "hectare";
}

// The values that the clay liners, the collection layer and the aquitard share.
void SetMineralLayerDefaults(SLandfillLayer& l, const SPref& p) {
    // Thickness, Porosity, Conductivity, Name, the symbol, BGColor and Phase are left to the
    // caller. The conductivity unit is cleared here, and the liners and aquitard assign it again.
    l.Sublayers = 10;
    l.UnitsThickness = p.DefaultDepth;
    l.Density = 1.9;
    l.UnitsDensity = p.DefaultDryDensityUnits;
    l.UnitsConductivity.clear();
    l.Diffusion = 0.02;
    l.UnitsDiffusion = "m2/a";
    l.Distribution = 0.0;
    l.UnitsDistribution = "mL/g";
    l.FGColor = kBlack;
    l.FillSize = 1.0;
}

void SetLandfillDefaults(SLandfill& lf, const SPref& p) {
    lf.Title = "Untitled";
    lf.Units = 0;
    // All six presence switches are 1, so a new landfill has every part present.
    lf.pGeomembrane = lf.sGeomembrane = lf.pLiner = lf.sLiner = lf.fAquitard = lf.fAquifer = 1;

    SSource& s = lf.Source;
    // Type 1 is the finite-mass source, which uses the thickness, density and leachable percent
    // set below.
    s.Type = 1;
    s.Conc = 1000.0;
    s.UnitsConc = p.DefaultConc;
    s.Thickness = 10.0;
    s.UnitsThickness = p.DefaultDepth;
    s.Length = 1000.0;
    s.UnitsLength = p.DefaultDepth;
    s.Infiltration = 0.15;
    s.UnitsInfiltration = "m/a";
    s.Density = 600.0;
    s.UnitsDensity = "kg/m3";
    s.Percent = 0.1;

    SHead& h = lf.Head;
    h.Landfill = 0.3;
    h.UnitsLandfill = p.DefaultDepth;
    h.Secondary = 0.3;
    h.UnitsSecondary = p.DefaultDepth;
    h.Aquifer = 0.0;
    h.UnitsAquifer = p.DefaultDepth;

    for (SGM& gm : lf.Geomembrane) SetGeomembraneDefaults(gm, p);

    // Both clay liners are identical, including Phase 0.
    for (SLandfillLayer& l : lf.Liner) {
        SetMineralLayerDefaults(l, p);
        l.Thickness = 1.0;
        l.Porosity = 0.3;
        l.Conductivity = 1e-09;
        l.UnitsConductivity = "m/s";
        l.Name = "Clay Liner";
        l.SymbolLibrary = "SiltandClay";
        l.SymbolCode = 10;
        l.BGColor = MakeColor(245, 135, 66);
        l.Phase = 0.0;
    }

    SLandfillLayer& c = lf.Collection;
    SetMineralLayerDefaults(c, p);
    c.Thickness = 0.3;
    c.Porosity = 0.35;
    // The collection layer is the only mineral layer whose conductivity is 0. Its conductivity
    // unit stays empty after SetMineralLayerDefaults clears it, and it is the only one with Phase
    // 1.
    c.Conductivity = 0.0;
    c.Diffusion = 100.0;
    c.Name = "Collection System";
    c.SymbolLibrary = "SandandGravel";
    c.SymbolCode = 2;
    c.BGColor = MakeColor(252, 252, 214);
    c.Phase = 1.0;

    SLandfillLayer& a = lf.Aquitard;
    SetMineralLayerDefaults(a, p);
    a.Thickness = 1.0;
    a.Porosity = 0.3;
    a.Conductivity = 1e-07;
    a.UnitsConductivity = "m/s";
    a.Name = "Aquitard";
    a.SymbolLibrary = "SiltandClay";
    a.SymbolCode = 13;
    a.BGColor = MakeColor(247, 205, 178);
    a.Phase = 0.0;

    SAquifer& q = lf.Aquifer;
    q.Thickness = 1.0;
    q.UnitsThickness = p.DefaultDepth;
    q.Velocity = 0.0;
    q.UnitsVelocity = "m/a";
    q.Porosity = 0.3;
    q.Name = "Aquifer";
    q.SymbolLibrary = "SandandGravel";
    q.SymbolCode = 2;
    q.FGColor = kBlack;
    q.BGColor = MakeColor(252, 252, 214);
    q.FillSize = 1.0;
}

}  // namespace

// Example: ids {3, 7, 5} give 8. The maximum is widened to 64 bits before the addition, so the +1
// cannot overflow int.
std::int64_t NextModelNumber(const std::vector<int>& existingIds) {
    if (existingIds.empty()) return 1;
    return std::int64_t{*std::max_element(existingIds.begin(), existingIds.end())} + 1;
}

void SetModelDefaults(ModelDocument& doc, const SPref& prefs, int modelId) {
    doc.ModelID = modelId;
    // A freshly defaulted model counts as saved. Only a later change clears DataSaved.
    doc.DataSaved = true;
    doc.MaxThicknessSpecified = false;
    doc.PrintMassInBase = false;
    doc.PhaseChange = false;
    doc.InFlow = false;
    doc.PassiveSink = false;
    doc.DecayPresent = false;
    doc.ConcProfile = false;
    doc.VariableProperties = false;
    doc.MonteCarlo = false;
    doc.MaxThickness = 5.0;
    doc.uTime = prefs.DefaultTime;
    doc.uDepth = prefs.DefaultDepth;
    doc.uConc = prefs.DefaultConc;
    doc.NSim = 0;
    doc.NVar = 0;
    // Each Monte Carlo result distribution gets 20 classes by default.
    doc.NRange = 20;
    // LandfillType 0 means no liner system, even though LandfillData below is fully filled.
    doc.LandfillType = 0;

    SetGeneralDefaults(doc.GeneralData, prefs);
    SetExecuteDefaults(doc.ExecuteData, prefs);
    // Any layers beyond the first are dropped, and the remaining one is fully reset by
    // SetLayerDefaults.
    doc.LayerList.resize(1);
    SetLayerDefaults(doc.LayerList[0], prefs);
    SetBoundaryDefaults(doc.BoundaryData, prefs);
    SetDecayDefaults(doc, prefs);
    SetProfileDefaults(doc, prefs);
    SetSorptionDefaults(doc.FreundlichData, prefs);
    SetSorptionDefaults(doc.LangmuirData, prefs);
    SetVariableDefaults(doc.VariableData, prefs);
    // The sinks are removed rather than defaulted, consistent with PassiveSink false. Calling the
    // document overload of SetSinkDefaults right after this does nothing.
    doc.SinkList.clear();
    doc.MonteVarList.clear();
    SetLandfillDefaults(doc.LandfillData, prefs);
}

// Every group in sink.Groups is reset. Depths, velocities and the group count are not assigned, so
// they survive. The sink-level half-life units are the fixed "yr", while each group's half-life
// unit follows the preferred time unit.
void SetSinkDefaults(SSink& sink, const SPref& prefs) {
    sink.TopDecay = 0;
    sink.TopHalfLife = 0.0;
    sink.uTopHalfLife = "yr";
    sink.BottomDecay = 0;
    sink.BottomHalfLife = 0.0;
    sink.uBottomHalfLife = "yr";
    for (SSinkGroup& g : sink.Groups) {
        g.InRate = 0.0;
        g.OutRate = 0.0;
        g.Phase = 0.0;
        g.Distribution = 0.0;
        g.HalfLife = 0.0;
        g.Diffusion = 0.02;
        g.Porosity = 0.3;
        g.Density = 1.9;
        g.uVelocity = "m/a";
        g.uInRate = "m/a";
        g.uOutRate = "m/a";
        g.uDistribution = "cm3/g";
        g.uMinDepth = prefs.DefaultDepth;
        g.uMaxDepth = prefs.DefaultDepth;
        // The diffusion unit comes from the preference for hydrodynamic dispersion units, as a
        // layer's HydroDispCoef unit does.
        g.uDiffusion = prefs.DefaultHydroDispUnits;
        g.uDensity = prefs.DefaultDryDensityUnits;
        g.uHalfLife = prefs.DefaultTime;
    }
}

void SetSinkDefaults(ModelDocument& doc, const SPref& prefs) {
    // An empty SinkList leaves the document unchanged.
    for (SSink& sink : doc.SinkList) SetSinkDefaults(sink, prefs);
}

}  // namespace quellix

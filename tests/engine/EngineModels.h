#pragma once

#include "model/records/Preferences.h"
#include "model/records/ModelDefaults.h"
#include "model/records/ModelDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace quellix::test {

// One layer of a test column, in metres, years, kilograms and mg/L.
struct LayerSetup {
    double Thickness = 1.0;  // m
    int Sublayers = 10;
    double Porosity = 0.3;
    double Dispersion = 0.02;  // m2/a
    double DryDensity = 1900;  // kg/m3
    double DistCoef = 0.0;     // m3/kg
};

// A new model (the defaults with the default preferences) made into a column of the given layers
// under a Darcy velocity in m/a, in m, yr and mg/L, with results at every interface and a maximum
// sublayer thickness that divides nothing.
inline ModelDocument ColumnModel(const std::vector<LayerSetup>& layers, double velocity = 0.0) {
    ModelDocument doc;
    SetModelDefaults(doc, SPref{}, 1);
    doc.uDepth = "m";
    doc.uTime = "yr";
    doc.uConc = "mg/L";
    doc.MaxThickness = 1e6;
    doc.GeneralData.Velocity = velocity;
    doc.GeneralData.uVelocity = "m/a";
    doc.GeneralData.nLayers = static_cast<int>(layers.size());
    const SLayer prototype = doc.LayerList.at(0);
    doc.LayerList.clear();
    for (const LayerSetup& desc : layers) {
        SLayer layer = prototype;
        layer.Thickness = desc.Thickness;
        layer.uThickness = "m";
        layer.NSubLayer = desc.Sublayers;
        layer.Porosity = desc.Porosity;
        layer.HydroDispCoef = desc.Dispersion;
        layer.uHydroDispCoef = "m2/a";
        layer.DryDensity = desc.DryDensity;
        layer.uDryDensity = "kg/m3";
        layer.DistCoef = desc.DistCoef;
        layer.uDistCoef = "m3/kg";
        doc.LayerList.push_back(layer);
    }
    doc.ExecuteData.AllDepths = 1;
    doc.DataSaved = true;
    return doc;
}

inline void SetTimes(ModelDocument& doc, const std::vector<double>& years) {
    doc.ExecuteTimesList.clear();
    for (double t : years) doc.ExecuteTimesList.push_back(SExecuteTimes{t, "yr"});
    doc.ExecuteData.NTimes = static_cast<int>(years.size());
}

inline void SetDepths(ModelDocument& doc, const std::vector<double>& metres) {
    doc.ExecuteDepthsList.clear();
    for (double z : metres) doc.ExecuteDepthsList.push_back(SExecuteDepths{z, "m"});
    doc.ExecuteData.NDepths = static_cast<int>(metres.size());
    doc.ExecuteData.AllDepths = 0;
}

inline void TopConstant(ModelDocument& doc, double conc) {
    doc.BoundaryData.Top = 2;
    doc.BoundaryData.Top2 = SBoundaryTop2{conc, "mg/L"};
}

inline void BottomConstant(ModelDocument& doc, double conc) {
    doc.BoundaryData.Bottom = 2;
    doc.BoundaryData.Bottom2 = SBoundaryBottom2{conc, "mg/L"};
}

// The concentration that output time `time` holds at `depth` (an interface depth of the column).
inline double ConcAt(const SOutputTime& time, double depth) {
    for (const SOutputDepth& d : time.Depths) {
        if (std::abs(d.depth - depth) < 1e-9) return d.conc;
    }
    ADD_FAILURE() << "no result at depth " << depth << " at time " << time.Time;
    return NAN;
}

// Test names of a table of cases, from their Name.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.Name;
}

// An initial profile of `conc` mg/L from `top` to `bottom` m, in force from year `start`.
inline void SetProfileInterval(ModelDocument& doc, double top, double bottom, double conc,
                               double start = 0.0) {
    doc.ConcProfile = true;
    doc.ProfileData.StartTime = start;
    doc.ProfileData.uStartTime = "yr";
    doc.ProfileData.Uniform = 0;
    doc.ProfileData.NSubLayers = 1;
    doc.ProfileGroupList = {SProfileGroup{top, bottom, conc, "m", "m", "mg/L"}};
}

// --- Peak search, Monte Carlo and sensitivity runs ------------------------------------------------------

// A finite-mass source: leachate of `height` m at `conc` mg/L, none collected, no rate of increase and no
// waste still to dissolve.
inline void TopFiniteMass(ModelDocument& doc, double conc, double height) {
    doc.BoundaryData.Top = 3;
    SBoundaryTop3& top = doc.BoundaryData.Top3;
    top.Conc = conc;
    top.uConc = "mg/L";
    top.Height = height;
    top.uHeight = "m";
    top.Volume = 0.0;
    top.Rate = 0.0;
    top.GRate = 0.0;
}

// Output kind 1: the time of the peak at `depth` m, searched from `low` to `high` years to `accuracy`
// percent in at most `maxTry` attempts.
inline void SetPeakSearch(ModelDocument& doc, double depth, double low, double high, double accuracy,
                          int maxTry) {
    SExecute& run = doc.ExecuteData;
    run.MaxConc = 1;
    run.SearchDepth = depth;
    run.uDepth = "m";
    run.LowTime = low;
    run.uLowTime = "yr";
    run.HighTime = high;
    run.uHighTime = "yr";
    run.Error = accuracy;
    run.MaxTry = maxTry;
}

// One Monte Carlo variable: code 0 source concentration, 1 Darcy velocity, 2 thickness, 3 diffusion,
// 4 distribution coefficient (of layer `layer`, from 1), 5 period end time; distribution 1 uniform,
// 2 triangular, 3 general (points added by the caller), 4 normal, 5 log-normal.
inline SMonteVar MonteVariable(int code, int distr, double minimum, double maximum, double mode = 0.0,
                               int layer = 1) {
    SMonteVar v;
    v.Code = code;
    v.Distr = distr;
    v.Minimum = minimum;
    v.Maximum = maximum;
    v.Mode = mode;
    v.LayerNo = layer;
    v.TimeGroup = 1;
    return v;
}

inline SMonteVar GeneralVariable(int code, const std::vector<SMonteGenPoints>& points, int layer = 1) {
    SMonteVar v = MonteVariable(code, 3, 0.0, 0.0, 0.0, layer);
    v.Points = points;
    v.NPoints = static_cast<int>(points.size());
    return v;
}

// A Monte Carlo simulation (or, with `sensitivity`, a sensitivity analysis) of `nSim` runs over the
// variables, with `nRange` classes in every result distribution.
inline void SetMonteCarlo(ModelDocument& doc, int nSim, int nRange, const std::vector<SMonteVar>& variables,
                          bool sensitivity = false) {
    doc.MonteCarlo = !sensitivity;
    doc.SensitivityAnalysis = sensitivity;
    doc.NSim = nSim;
    doc.NRange = nRange;
    doc.NVar = static_cast<int>(variables.size());
    doc.MonteVarList = variables;
}

// --- Fractured layers, passive sinks and time-varying periods ------------------------------------------

// `sets` orthogonal fracture sets (1 to 3) in a layer, each of the given spacing and opening (m) and
// series terms, with a fracture dispersion coefficient in m2/a and a surface distribution coefficient.
inline void SetFractures(SLayer& layer, int sets, double spacing, double opening, int terms,
                         double dispersion, double distribution = 0.0) {
    layer.FractureType = sets;
    SFractures& f = layer.Fractures;
    f.Spacing1 = f.Spacing2 = f.Spacing3 = spacing;
    f.Thickness1 = f.Thickness2 = f.Thickness3 = opening;
    f.Number1 = f.Number2 = f.Number3 = terms;
    f.Dispersion = dispersion;
    f.Distribution = distribution;
    f.uSpacing = f.uThickness = "m";
    f.uDispersion = "m2/a";
    f.uDistribution = "m3/kg";
}

// A passive-sink depth interval from `top` to `bottom` m with its vertical velocity and its removal
// (outflow) and inflow rates, all in m/a.
inline SSinkGroup SinkInterval(double top, double bottom, double velocity, double outRate,
                               double inRate = 0.0) {
    SSinkGroup g;
    g.MinDepth = top;
    g.MaxDepth = bottom;
    g.Velocity = velocity;
    g.OutRate = outRate;
    g.InRate = inRate;
    g.Phase = 1.0;
    g.uMinDepth = g.uMaxDepth = "m";
    g.uVelocity = g.uOutRate = g.uInRate = "m/a";
    g.uDiffusion = "m2/a";
    g.uDensity = "kg/m3";
    g.uDistribution = "m3/kg";
    g.uHalfLife = "yr";
    return g;
}

inline SSink SinkSet(const std::vector<SSinkGroup>& groups) {
    SSink sink;
    sink.NGroups = static_cast<int>(groups.size());
    sink.Groups = groups;
    sink.uTopHalfLife = sink.uBottomHalfLife = "yr";
    return sink;
}

// A fixed-outflow base 100 m × 100 m, 0.1 m thick, porosity 0.3, with its outflow velocity in m/a.
inline void FixedOutflowBase(ModelDocument& doc, double velocity) {
    doc.BoundaryData.Bottom = 3;
    SBoundaryBottom3& base = doc.BoundaryData.Bottom3;
    base.Length = base.Width = 100.0;
    base.uLength = base.uWidth = "m";
    base.Thickness = 0.1;
    base.uThickness = "m";
    base.Porosity = 0.3;
    base.Velocity = velocity;
    base.uVelocity = "m/a";
}

// Passive sinks under a landfill base `length` m long (and as wide).
inline void SetSinks(ModelDocument& doc, const std::vector<SSink>& sets, double length) {
    doc.PassiveSink = true;
    doc.SinkList = sets;
    doc.BoundaryData.Bottom3.Length = doc.BoundaryData.Bottom3.Width = length;
    doc.BoundaryData.Bottom3.uLength = doc.BoundaryData.Bottom3.uWidth = "m";
}

// A 1 m column under a constant source and a clean base, with two sink intervals (velocities 0.02 and
// 0.01 m/a, a removal of 1 m/a and an inflow of 0.5 m/a in the upper) under a base 100 m long.
inline ModelDocument SinkModel() {
    ModelDocument doc = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0}}, 0.02);
    TopConstant(doc, 1000.0);
    BottomConstant(doc, 0.0);
    doc.InFlow = true;
    SetSinks(doc, {SinkSet({SinkInterval(0.0, 0.45, 0.02, 1.0, 0.5), SinkInterval(0.5, 1.0, 0.01, 0.0)})},
             100.0);
    SetTimes(doc, {10, 20, 30, 40});
    return doc;
}

// One period of time-varying properties ending at `end` years in `increments` increments, with a source
// concentration in mg/L and a Darcy velocity in m/a; the other values none, in m, yr and kg/m3.
inline SVariableGroup Period(double end, int increments, double conc, double velocity) {
    SVariableGroup g;
    g.EndTime = end;
    g.Increments = increments;
    g.Conc = conc;
    g.Velocity = velocity;
    g.uEndTime = "yr";
    g.uConc = "mg/L";
    g.uVelocity = g.uVolume = g.uBaseVelocity = "m/a";
    g.uRateConc = "mg/L/yr";
    g.uHeight = g.uDispersion = g.uThickness = "m";
    g.uGRate = "yr";
    g.uDensity = "kg/m3";
    return g;
}

// Time-varying properties from `start` years: each period whole (`divided` false) or divided into its
// increments.
inline void SetPeriods(ModelDocument& doc, const std::vector<SVariableGroup>& periods, bool divided = false,
                       double start = 0.0) {
    doc.VariableProperties = true;
    SVariable& v = doc.VariableData;
    v.Regular = divided ? 0 : 1;
    v.NGroups = static_cast<int>(periods.size());
    v.StartTime = start;
    v.uStartTime = "yr";
    v.Groups = periods;
}

}  // namespace quellix::test

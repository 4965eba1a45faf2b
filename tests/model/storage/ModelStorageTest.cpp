#include "model/storage/ModelStorage.h"

#include "model/records/ModelDefaults.h"
#include "model/storage/ModelNumbers.h"
#include "model/records/Preferences.h"
#include "platform/Database.h"
#include "platform/DatabaseError.h"
#include "platform/Dataset.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace quellix {
namespace {

namespace fs = std::filesystem;

// Every table of a project database that holds model rows.
const std::vector<std::string> kTables = {"General",
                                          "DataMain",
                                          "Layers",
                                          "Fractures",
                                          "Boundary",
                                          "BoundaryTop",
                                          "BoundaryBottom",
                                          "Decay",
                                          "DecayGroup",
                                          "Profile",
                                          "ProfileGroup",
                                          "Sorption",
                                          "SorptionCoeff",
                                          "Variable",
                                          "VariableGroup",
                                          "Sink",
                                          "SinkGroup",
                                          "Execute",
                                          "ExecuteTimes",
                                          "ExecuteDepths",
                                          "Monte",
                                          "MonteVar",
                                          "MonteGenPoints",
                                          "MonteResults",
                                          "MonteVarResults",
                                          "MonteDepthResults",
                                          "MonteDistrResults",
                                          "MonteVarSumResults",
                                          "Landfill",
                                          "LandfillSource",
                                          "LandfillHead",
                                          "LandfillSGM",
                                          "LandfillLayer",
                                          "LandfillAquifer",
                                          "Output",
                                          "OutputTimes",
                                          "OutputDepths"};

const std::vector<std::string> kLandfillTables = {"Landfill",    "LandfillSource", "LandfillHead",
                                                  "LandfillSGM", "LandfillLayer",  "LandfillAquifer"};
const std::vector<std::string> kMonteTables = {
    "Monte",           "MonteVar",          "MonteGenPoints",    "MonteResults",
    "MonteVarResults", "MonteDepthResults", "MonteDistrResults", "MonteVarSumResults"};

// A value generator: every call gives a value no earlier call gave, so a value in the wrong column or
// the wrong row shows. Doubles are not short decimals (full precision must survive), texts carry a
// quote and a non-ASCII letter, colours alternate with the high bit set (system colours), booleans
// alternate from a parity of their own.
class Distinct {
  public:
    Distinct(int seed, bool parity) : n_(seed), parity_(parity) {}
    int Int() { return ++n_; }
    double Double() { return ++n_ + 1.0 / 7.0; }
    std::string Text() { return "µ'" + std::to_string(++n_); }
    TColor Color() {
        ++n_;
        return (n_ % 2 == 0) ? (0x80000000u | static_cast<TColor>(n_)) : static_cast<TColor>(n_);
    }
    bool Bool() {
        parity_ = !parity_;
        return parity_;
    }
    float Float() { return static_cast<float>(++n_) + 0.25f; }

  private:
    int n_;
    bool parity_;
};

// The choices that decide which rows a model has.
struct Shape {
    int top = 3;
    int bottom = 3;
    int sorptionType = 4;
    bool monteCarlo = true;  // false: sensitivity analysis
    int modelType = 3;
    bool varyingDecay = true;   // VariableData.Decay
    bool varyingLayers = true;  // VariableData.Layers
    bool inflow = true;
    int importedSets = 25;
    int periodCount = 2;  // VariableData.NGroups; the period list holds 3
    bool parity = false;
};

// Variant A stores Top3, Bottom3, Freundlich, Monte Carlo, every sink value and 20 of 25 comparison
// sets; variant B stores Top2, Bottom2, Langmuir, sensitivity analysis and the fixed sink values, with
// every boolean the other way round. Together they store every column.
const Shape kShapeA{};
const Shape kShapeB{2, 2, 8, false, 4, false, false, false, 2, 5, true};

SOutput MakeOutput(Distinct& x, int times, int depths) {
    SOutput o;
    o.Title = x.Text();
    o.uTime = x.Text();
    o.uDepth = x.Text();
    o.uConc = x.Text();
    o.nTimes = times;
    o.nDepths = depths;
    for (int t = 0; t < times; ++t) {
        SOutputTime& time = o.Times.emplace_back();
        time.Time = x.Double();
        time.TopFlux = x.Double();
        time.BaseFlux = x.Double();
        for (int d = 0; d < depths; ++d) time.Depths.push_back({x.Double(), x.Double()});
    }
    o.nSearchAttempts = x.Int();
    o.preTime = x.Double();
    o.preConc = x.Double();
    o.excTime = x.Double();
    o.excConc = x.Double();
    return o;
}

SLandfillLayer MakeLandfillLayer(Distinct& x) {
    SLandfillLayer l;
    l.Sublayers = x.Int();
    l.Thickness = x.Double();
    l.UnitsThickness = x.Text();
    l.Porosity = x.Double();
    l.Density = x.Double();
    l.UnitsDensity = x.Text();
    l.Conductivity = x.Double();
    l.UnitsConductivity = x.Text();
    l.Diffusion = x.Double();
    l.UnitsDiffusion = x.Text();
    l.Distribution = x.Double();
    l.UnitsDistribution = x.Text();
    l.Name = x.Text();
    l.SymbolLibrary = x.Text();
    l.SymbolCode = x.Int();
    l.FGColor = x.Color();
    l.BGColor = x.Color();
    l.FillSize = x.Double();
    l.Phase = x.Double();
    return l;
}

SGM MakeGeomembrane(Distinct& x) {
    SGM g;
    g.Sublayers = x.Int();
    g.Thickness = x.Double();
    g.UnitsThickness = x.Text();
    g.Conductivity = x.Double();
    g.UnitsConductivity = x.Text();
    g.Diffusion = x.Double();
    g.UnitsDiffusion = x.Text();
    g.Name = x.Text();
    g.SymbolLibrary = x.Text();
    g.SymbolCode = x.Int();
    g.FGColor = x.Color();
    g.BGColor = x.Color();
    g.FillSize = x.Double();
    g.Phase = x.Double();
    g.LeakageMethod = x.Int();
    g.Theta = x.Double();
    g.UnitsTheta = x.Text();
    g.KOM = x.Double();
    g.UnitsKOM = x.Text();
    g.CFLAG = x.Int();
    g.Wrinkles = x.Bool();
    g.NumWrinkles = x.Double();
    g.UnitsNumWrinkles = x.Text();
    g.WrinkleWidth = x.Double();
    g.UnitsWrinkleWidth = x.Text();
    g.WrinkleLength = x.Double();
    g.UnitsWrinkleLength = x.Text();
    g.WrinkleSpacing = x.Double();
    g.UnitsWrinkleSpacing = x.Text();
    g.WrinkleRadius = x.Double();
    g.UnitsWrinkleRadius = x.Text();
    g.Contact = x.Int();
    g.Permeation = x.Int();
    g.HoleType = x.Int();
    g.HoleSize = x.Double();
    g.UnitsHoleSize = x.Text();
    g.HoleLength = x.Double();
    g.UnitsHoleLength = x.Text();
    g.HoleWidth = x.Double();
    g.UnitsHoleWidth = x.Text();
    g.NumHoles = x.Double();
    g.UnitsNumHoles = x.Text();
    return g;
}

SFreundlich MakeSorption(Distinct& x) {
    SFreundlich s;
    s.Iterations = x.Int();
    s.MinConc = x.Double();
    s.uMinConc = x.Text();
    for (int k = 0; k < 3; ++k) {
        s.Coeff1.push_back(x.Double());
        s.uCoeff.push_back(x.Text());
        s.Coeff2.push_back(x.Double());
    }
    return s;
}

std::vector<SMonteDistribution> MakeDistribution(Distinct& x, int classes) {
    std::vector<SMonteDistribution> list;
    for (int k = 0; k < classes; ++k)
        list.push_back({x.Double(), x.Double(), x.Int(), x.Double(), x.Double(), x.Double()});
    return list;
}

// A model with a distinct value in every field, stored or not, several elements in every list and
// the rows that the shape selects. Its results: 3 output times of 4 depths; Monte Carlo with 4
// simulations of 3 variables and 3 classes per distribution.
ModelDocument MakeModel(const Shape& shape, int seed) {
    Distinct x(seed, shape.parity);
    ModelDocument m;
    m.InputFileName = x.Text();
    m.DataSaved = false;
    m.MaxThicknessSpecified = x.Bool();
    m.PrintMassInBase = x.Bool();
    m.SinkEntered = x.Bool();
    m.PhaseChange = x.Bool();
    m.InFlow = shape.inflow;
    m.PassiveSink = x.Bool();
    m.SensitivityAnalysis = !shape.monteCarlo;
    m.MonteCarlo = shape.monteCarlo;
    m.MaxThickness = x.Double();
    m.uTime = x.Text();
    m.uDepth = x.Text();
    m.uConc = x.Text();

    m.OutputData = MakeOutput(x, 3, 4);
    for (int k = 0; k < shape.importedSets; ++k) m.ImportedOutputList.push_back(MakeOutput(x, 2, 1 + k % 3));

    SGeneralData& g = m.GeneralData;
    g.Title = x.Text();
    g.ModelType = shape.modelType;
    g.nLayers = x.Int();
    g.Fractures = x.Bool();
    g.Velocity = x.Double();
    g.uVelocity = x.Text();
    g.TAU = x.Double();
    g.N = x.Int();
    g.SIG = x.Double();
    g.RNU = x.Double();
    g.MaxDepth = x.Double();
    g.uMaxDepth = x.Text();

    for (int i = 0; i < 3; ++i) {
        SLayer& l = m.LayerList.emplace_back();
        l.NSubLayer = x.Int();
        l.Thickness = x.Double();
        l.DryDensity = x.Double();
        l.Porosity = x.Double();
        l.HydroDispCoef = x.Double();
        l.DistCoef = x.Double();
        l.Name = x.Text();
        l.SymbolLibrary = x.Text();
        l.SymbolCode = x.Int();
        l.FGColor = x.Color();
        l.BGColor = x.Color();
        l.FillSize = x.Double();
        SFractures& f = l.Fractures;
        f.Spacing1 = x.Double();
        f.Thickness1 = x.Double();
        f.Number1 = x.Int();
        f.Spacing2 = x.Double();
        f.Thickness2 = x.Double();
        f.Number2 = x.Int();
        f.Spacing3 = x.Double();
        f.Thickness3 = x.Double();
        f.Number3 = x.Int();
        f.Dispersion = x.Double();
        f.Distribution = x.Double();
        f.Porosity = -x.Double();
        f.Retardation = x.Double();
        f.uSpacing = x.Text();
        f.uThickness = x.Text();
        f.uDispersion = x.Text();
        f.uDistribution = x.Text();
        l.FractureType = x.Int();
        l.c1 = x.Double();
        l.c2 = x.Double();
        l.uThickness = x.Text();
        l.uDryDensity = x.Text();
        l.uDistCoef = x.Text();
        l.uHydroDispCoef = x.Text();
    }

    SBoundaryData& b = m.BoundaryData;
    b.Top = shape.top;
    b.Bottom = shape.bottom;
    b.Top2 = {x.Double(), x.Text()};
    b.Top3 = {x.Double(), x.Double(), x.Double(), x.Double(), x.Double(), x.Double(),
              x.Double(), x.Double(), x.Double(), x.Double(), x.Text(),   x.Text(),
              x.Text(),   x.Text(),   x.Text(),   x.Text(),   x.Text(),   x.Text()};
    b.Bottom2 = {x.Double(), x.Text()};
    SBoundaryBottom3& b3 = b.Bottom3;
    b3.Width = x.Double();
    b3.Length = x.Double();
    b3.Thickness = x.Double();
    b3.Porosity = x.Double();
    b3.Velocity = x.Double();
    b3.uWidth = x.Text();
    b3.uLength = x.Text();
    b3.uThickness = x.Text();
    b3.uVelocity = x.Text();
    b3.SymbolLibrary = x.Text();
    b3.SymbolCode = x.Int();
    b3.FGColor = x.Color();
    b3.BGColor = x.Color();
    b3.FillSize = x.Double();

    m.DecayData = {x.Int(), x.Bool(), x.Bool(), x.Double(), x.Double(), x.Text(), x.Text()};
    m.DecayPresent = x.Bool();
    for (int i = 0; i < 2; ++i)
        m.DecayGrpList.push_back({x.Double(), x.Double(), x.Double(), x.Text(), x.Text(), x.Text()});
    m.ProfileData = {x.Double(), x.Double(), x.Double(), x.Int(),  x.Int(),  x.Double(),
                     x.Double(), x.Text(),   x.Text(),   x.Text(), x.Text(), x.Text()};
    m.ConcProfile = x.Bool();
    for (int i = 0; i < 2; ++i)
        m.ProfileGroupList.push_back({x.Double(), x.Double(), x.Double(), x.Text(), x.Text(), x.Text()});
    m.LayerNum = x.Int();
    m.ResultsStale = x.Bool();
    m.SorptionType = shape.sorptionType;
    m.SorptionIterations = {x.Int(), x.Int()};
    m.FreundlichData = MakeSorption(x);
    m.LangmuirData = MakeSorption(x);
    m.SorptionMaxChange = {x.Float(), x.Float()};

    m.VariableProperties = x.Bool();
    SVariable& v = m.VariableData;
    v.Regular = x.Int();
    v.NGroups = shape.periodCount;
    v.StartTime = x.Double();
    v.NIncrements = x.Int();
    v.Layers = shape.varyingLayers;
    v.Decay = shape.varyingDecay;
    v.NSink = x.Int();
    v.uStartTime = x.Text();
    for (int i = 0; i < 3; ++i) {
        SVariableGroup& p = v.Groups.emplace_back();
        p.EndTime = x.Double();
        p.Increments = x.Int();
        p.Conc = x.Double();
        p.ConcIncr = x.Double();
        p.VelocityIncr = x.Double();
        p.BaseIncr = x.Double();
        p.LeachateIncr = x.Double();
        p.RateConc = x.Double();
        p.Height = x.Double();
        p.Volume = x.Double();
        p.Velocity = x.Double();
        p.Dispersion = x.Double();
        p.BaseVelocity = x.Double();
        p.GRate = x.Double();
        p.Thickness = x.Double();
        p.Density = x.Double();
        p.WaterContent = x.Double();
        p.Proportion = x.Double();
        p.uEndTime = x.Text();
        p.uStartTime = x.Text();
        p.uConc = x.Text();
        p.uVelocity = x.Text();
        p.uRateConc = x.Text();
        p.uHeight = x.Text();
        p.uVolume = x.Text();
        p.uDispersion = x.Text();
        p.uBaseVelocity = x.Text();
        p.uGRate = x.Text();
        p.uThickness = x.Text();
        p.uDensity = x.Text();
    }
    // Sinks of 2, 0 and 3 depth intervals: the empty one in the middle must not take its
    // neighbours' intervals.
    for (int groups : {2, 0, 3}) {
        SSink& s = m.SinkList.emplace_back();
        s.NGroups = x.Int();
        s.TopDecay = x.Int();
        s.TopHalfLife = x.Double();
        s.BottomDecay = x.Int();
        s.BottomHalfLife = x.Double();
        s.uTopHalfLife = x.Text();
        s.uBottomHalfLife = x.Text();
        for (int k = 0; k < groups; ++k) {
            SSinkGroup& sg = s.Groups.emplace_back();
            sg.MinDepth = x.Double();
            sg.MaxDepth = x.Double();
            sg.Velocity = x.Double();
            sg.InRate = x.Double();
            sg.OutRate = x.Double();
            sg.Phase = x.Double();
            sg.Diffusion = x.Double();
            sg.Porosity = x.Double();
            sg.Density = x.Double();
            sg.Distribution = x.Double();
            sg.HalfLife = x.Double();
            sg.uMinDepth = x.Text();
            sg.uMaxDepth = x.Text();
            sg.uVelocity = x.Text();
            sg.uInRate = x.Text();
            sg.uOutRate = x.Text();
            sg.uDiffusion = x.Text();
            sg.uDensity = x.Text();
            sg.uDistribution = x.Text();
            sg.uHalfLife = x.Text();
        }
    }

    m.NSim = 4;
    m.NVar = 3;
    m.NRange = 3;
    m.All = true;
    for (int points : {0, 4, 2}) {
        SMonteVar& mv = m.MonteVarList.emplace_back();
        mv.Code = x.Int();
        mv.Distr = x.Int();
        mv.NPoints = x.Int();
        mv.TimeGroup = x.Int();
        mv.LayerNo = x.Int();
        mv.Minimum = x.Double();
        mv.Mode = x.Double();
        mv.Maximum = x.Double();
        for (int p = 0; p < points; ++p) mv.Points.push_back({x.Double(), x.Double()});
    }
    SMonteResult& raw = m.MonteResultData;
    raw.Conc.resize(4);
    raw.Time.resize(4);
    raw.Value.resize(4);
    for (int s = 0; s < 4; ++s) {
        raw.Conc[s].resize(3);
        for (int t = 0; t < 3; ++t) {
            raw.Time[s].push_back(x.Double());
            for (int d = 0; d < 4; ++d) raw.Conc[s][t].push_back(x.Double());
        }
        for (int k = 0; k < 3; ++k) raw.Value[s].push_back(x.Double());
    }
    for (int d = 0; d < 4; ++d) raw.Depth.push_back(x.Double());
    for (int d = 0; d < 4; ++d) {
        SMonteDepthResult& r = m.MonteDepthResultList.emplace_back();
        r.depth = x.Double();
        r.PeakConcDistr = MakeDistribution(x, 3);
        r.expectedMaxConc = x.Double();
        r.TimePeakConcDistr = MakeDistribution(x, 3);
        r.timeExpectedMaxConc = x.Double();
    }
    for (int k = 0; k < 3; ++k) {
        SMonteVarResult& r = m.MonteVarResultList.emplace_back();
        r.VarNum = 10 + k;
        r.VarDistr = MakeDistribution(x, 3);
        r.expectedValue = x.Float();
    }

    SExecute& e = m.ExecuteData;
    e = {x.Int(), x.Double(), x.Double(), x.Int(),  x.Double(), x.Int(),  x.Double(),
         x.Int(), x.Int(),    x.Int(),    x.Text(), x.Text(),   x.Text(), x.Text()};
    for (int i = 0; i < 3; ++i) m.ExecuteTimesList.push_back({x.Double(), x.Text()});
    for (int i = 0; i < 2; ++i) m.ExecuteDepthsList.push_back({x.Double(), x.Text()});

    m.LandfillType = x.Int();
    SLandfill& lf = m.LandfillData;
    lf.Title = x.Text();
    lf.Units = x.Int();
    lf.pGeomembrane = x.Int();
    lf.sGeomembrane = x.Int();
    lf.pLiner = x.Int();
    lf.sLiner = x.Int();
    lf.fAquitard = x.Int();
    lf.fAquifer = x.Int();
    lf.Source = {x.Int(),  x.Double(), x.Text(), x.Double(), x.Text(), x.Double(),
                 x.Text(), x.Double(), x.Text(), x.Double(), x.Text(), x.Double()};
    lf.Head = {x.Double(), x.Text(), x.Double(), x.Text(), x.Double(), x.Text()};
    lf.Geomembrane = {MakeGeomembrane(x), MakeGeomembrane(x)};
    lf.Liner = {MakeLandfillLayer(x), MakeLandfillLayer(x)};
    lf.Collection = MakeLandfillLayer(x);
    lf.Aquitard = MakeLandfillLayer(x);
    lf.Aquifer = {x.Double(), x.Text(), x.Double(), x.Text(),  x.Double(), x.Text(),
                  x.Text(),   x.Int(),  x.Color(),  x.Color(), x.Double()};

    m.OutputView = x.Int();
    m.Units = {x.Text(), x.Text(), x.Text(), x.Text(), x.Text(), x.Text(), x.Text(), x.Text(), x.Text()};
    return m;
}

// What a model saved from `saved` under `modelId` reads back as, when read into `target`. Everything is
// stored but the parts listed here, which keep target's values, come back empty, or are rebuilt.
ModelDocument ExpectedAfterReopen(const ModelDocument& saved, const ModelDocument& target, int modelId) {
    ModelDocument e = saved;
    e.ModelID = modelId;

    // Never stored: the version-6 file name, the saved flag, the result view, the working units, the
    // sorption diagnostics of the last run and the title of the run's output.
    e.InputFileName = target.InputFileName;
    e.DataSaved = target.DataSaved;
    e.OutputView = target.OutputView;
    e.Units = target.Units;
    e.SorptionIterations = target.SorptionIterations;
    e.SorptionMaxChange = target.SorptionMaxChange;
    e.OutputData.Title = target.OutputData.Title;

    // Only the boundary variant that a code selects, and only the sorption record of the type.
    SBoundaryData& b = e.BoundaryData;
    if (b.Top != 2) b.Top2 = target.BoundaryData.Top2;
    if (b.Top != 3) b.Top3 = target.BoundaryData.Top3;
    if (b.Bottom != 2) b.Bottom2 = target.BoundaryData.Bottom2;
    if (b.Bottom != 3) b.Bottom3 = target.BoundaryData.Bottom3;
    if (e.SorptionType != 4) e.FreundlichData = target.FreundlichData;
    if (e.SorptionType != 8) e.LangmuirData = target.LangmuirData;

    // Periods beyond NGroups.
    if (e.VariableData.Groups.size() > static_cast<std::size_t>(std::max(e.VariableData.NGroups, 0)))
        e.VariableData.Groups.resize(static_cast<std::size_t>(std::max(e.VariableData.NGroups, 0)));

    // Passive sink values whose switch is off are stored as fixed values.
    for (SSink& s : e.SinkList) {
        if (!e.VariableData.Decay) {
            s.TopDecay = 0;
            s.TopHalfLife = 0.0;
            s.BottomDecay = 0;
            s.BottomHalfLife = 0.0;
            s.uTopHalfLife = "yr";
            s.uBottomHalfLife = "yr";
        }
        for (SSinkGroup& g : s.Groups) {
            if (!e.InFlow) {
                g.InRate = 0.0;
                g.uInRate = "m/a";
            }
            if (!e.VariableData.Layers) {
                g.Diffusion = 0.02;
                g.Porosity = 0.3;
                g.Density = 1.9;
                g.Distribution = 0.0;
                g.uDiffusion = "m2/a";
                g.uDensity = "g/cm3";
                g.uDistribution = "cm3/g";
            }
            if (!e.VariableData.Decay) {
                g.HalfLife = 0.0;
                g.uHalfLife = "yr";
            }
        }
    }

    // Comparison sets: the first 20, each with its name, counts, times and depth-concentration pairs.
    if (e.ImportedOutputList.size() > 20) e.ImportedOutputList.resize(20);
    for (SOutput& set : e.ImportedOutputList) {
        SOutput kept;
        kept.uTime = set.uTime;
        kept.nTimes = set.nTimes;
        kept.nDepths = set.nDepths;
        for (const SOutputTime& t : set.Times) {
            SOutputTime& time = kept.Times.emplace_back();
            time.Time = t.Time;
            time.Depths = t.Depths;
        }
        set = kept;
    }

    // Monte Carlo: nothing without either analysis; the raw results only with All. Their depths and
    // times are not stored: the depths come from the first output time, every simulation's times from
    // the output times. The VarNum of a variable result is its position.
    if (!e.MonteCarlo && !e.SensitivityAnalysis) {
        e.NSim = target.NSim;
        e.NVar = target.NVar;
        e.NRange = target.NRange;
        e.All = target.All;
        e.MonteVarList = target.MonteVarList;
        e.MonteResultData = target.MonteResultData;
        e.MonteDepthResultList = target.MonteDepthResultList;
        e.MonteVarResultList = target.MonteVarResultList;
    } else {
        if (!e.All) {
            e.MonteResultData = target.MonteResultData;
        } else {
            std::vector<double> times;
            for (const SOutputTime& t : e.OutputData.Times) times.push_back(t.Time);
            e.MonteResultData.Time.assign(static_cast<std::size_t>(e.NSim), times);
            e.MonteResultData.Depth.clear();
            for (const SOutputDepth& d : e.OutputData.Times.at(0).Depths)
                e.MonteResultData.Depth.push_back(d.depth);
        }
        for (std::size_t i = 0; i < e.MonteVarResultList.size(); ++i)
            e.MonteVarResultList[i].VarNum = static_cast<int>(i);
    }

    // Landfill data: none for model type 0; the Phase of the liners and of the aquitard never.
    if (e.GeneralData.ModelType == 0) {
        e.LandfillData = target.LandfillData;
    } else {
        e.LandfillData.Liner[0].Phase = target.LandfillData.Liner[0].Phase;
        e.LandfillData.Liner[1].Phase = target.LandfillData.Liner[1].Phase;
        e.LandfillData.Aquitard.Phase = target.LandfillData.Aquitard.Phase;
    }
    return e;
}

#define QUELLIX_EXPECT_SAME(member) EXPECT_TRUE(actual.member == expected.member) << "differs: " #member

void ExpectSameModel(const ModelDocument& actual, const ModelDocument& expected) {
    QUELLIX_EXPECT_SAME(InputFileName);
    QUELLIX_EXPECT_SAME(ModelID);
    QUELLIX_EXPECT_SAME(DataSaved);
    QUELLIX_EXPECT_SAME(MaxThicknessSpecified);
    QUELLIX_EXPECT_SAME(PrintMassInBase);
    QUELLIX_EXPECT_SAME(SinkEntered);
    QUELLIX_EXPECT_SAME(PhaseChange);
    QUELLIX_EXPECT_SAME(InFlow);
    QUELLIX_EXPECT_SAME(PassiveSink);
    QUELLIX_EXPECT_SAME(SensitivityAnalysis);
    QUELLIX_EXPECT_SAME(MaxThickness);
    QUELLIX_EXPECT_SAME(uTime);
    QUELLIX_EXPECT_SAME(uDepth);
    QUELLIX_EXPECT_SAME(uConc);
    QUELLIX_EXPECT_SAME(OutputData);
    QUELLIX_EXPECT_SAME(ImportedOutputList);
    QUELLIX_EXPECT_SAME(GeneralData);
    QUELLIX_EXPECT_SAME(LayerList);
    QUELLIX_EXPECT_SAME(BoundaryData);
    QUELLIX_EXPECT_SAME(DecayData);
    QUELLIX_EXPECT_SAME(DecayPresent);
    QUELLIX_EXPECT_SAME(DecayGrpList);
    QUELLIX_EXPECT_SAME(ProfileData);
    QUELLIX_EXPECT_SAME(ConcProfile);
    QUELLIX_EXPECT_SAME(ProfileGroupList);
    QUELLIX_EXPECT_SAME(LayerNum);
    QUELLIX_EXPECT_SAME(ResultsStale);
    QUELLIX_EXPECT_SAME(SorptionType);
    QUELLIX_EXPECT_SAME(SorptionIterations);
    QUELLIX_EXPECT_SAME(FreundlichData);
    QUELLIX_EXPECT_SAME(LangmuirData);
    QUELLIX_EXPECT_SAME(SorptionMaxChange);
    QUELLIX_EXPECT_SAME(VariableProperties);
    QUELLIX_EXPECT_SAME(VariableData);
    QUELLIX_EXPECT_SAME(SinkList);
    QUELLIX_EXPECT_SAME(NSim);
    QUELLIX_EXPECT_SAME(NVar);
    QUELLIX_EXPECT_SAME(NRange);
    QUELLIX_EXPECT_SAME(All);
    QUELLIX_EXPECT_SAME(MonteCarlo);
    QUELLIX_EXPECT_SAME(MonteVarList);
    QUELLIX_EXPECT_SAME(MonteResultData.Conc);
    QUELLIX_EXPECT_SAME(MonteResultData.Depth);
    QUELLIX_EXPECT_SAME(MonteResultData.Time);
    QUELLIX_EXPECT_SAME(MonteResultData.Value);
    QUELLIX_EXPECT_SAME(MonteDepthResultList);
    QUELLIX_EXPECT_SAME(MonteVarResultList);
    QUELLIX_EXPECT_SAME(ExecuteData);
    QUELLIX_EXPECT_SAME(ExecuteTimesList);
    QUELLIX_EXPECT_SAME(ExecuteDepthsList);
    QUELLIX_EXPECT_SAME(LandfillType);
    QUELLIX_EXPECT_SAME(LandfillData.Title);
    QUELLIX_EXPECT_SAME(LandfillData.Source);
    QUELLIX_EXPECT_SAME(LandfillData.Head);
    QUELLIX_EXPECT_SAME(LandfillData.Geomembrane[0]);
    QUELLIX_EXPECT_SAME(LandfillData.Geomembrane[1]);
    QUELLIX_EXPECT_SAME(LandfillData.Liner[0]);
    QUELLIX_EXPECT_SAME(LandfillData.Liner[1]);
    QUELLIX_EXPECT_SAME(LandfillData.Collection);
    QUELLIX_EXPECT_SAME(LandfillData.Aquitard);
    QUELLIX_EXPECT_SAME(LandfillData.Aquifer);
    QUELLIX_EXPECT_SAME(LandfillData);
    QUELLIX_EXPECT_SAME(OutputView);
    QUELLIX_EXPECT_SAME(Units);
    // Anything the list above missed.
    EXPECT_TRUE(actual == expected);
}

#undef QUELLIX_EXPECT_SAME

// Every row of every model table, as text in the order stored (NULL shown as such).
using Rows = std::map<std::string, std::vector<std::string>>;

Rows DumpRows(Database& db) {
    Rows dump;
    for (const std::string& table : kTables) {
        Dataset rows(db, {}, "SELECT * FROM " + QuoteIdentifier(table) + " ORDER BY \"ModelID\", rowid");
        rows.Open();
        std::vector<std::string>& lines = dump[table];
        for (; !rows.Eof(); rows.Next()) {
            std::string line;
            for (const std::string& column : rows.ColumnNames())
                line += column + "=" + (rows.IsNull(column) ? "NULL" : rows.GetText(column)) + "; ";
            lines.push_back(line);
        }
    }
    return dump;
}

int CountRows(Database& db, const std::string& table, std::int64_t key) {
    Dataset rows(db, {}, "SELECT * FROM " + QuoteIdentifier(table) + " WHERE \"ModelID\" = :Key");
    rows.SetParamInt("Key", key);
    rows.Open();
    return rows.RecordCount();
}

int CountAllRows(Database& db, const std::string& table) {
    Dataset rows(db, {}, "SELECT * FROM " + QuoteIdentifier(table));
    rows.Open();
    return rows.RecordCount();
}

// A project database copied from the built empty one.
class ModelStorage : public ::testing::Test {
  protected:
    ModelStorage() : file_(test::CopyBuiltDatabase("blankQuellix.mdb", dir_.Path(), "7.Test.quellix.mdb")) {
        db_.Open(file_);
    }

    ModelDocument Reopen(int modelId, const ModelDocument& target) {
        ModelDocument doc = target;
        ReadModel(db_, modelId, doc);
        return doc;
    }

    test::TempDir dir_;
    fs::path file_;
    Database db_;
};

// A document the reader fills, with values of its own in every field, so that a field the reader
// should leave alone shows if it is overwritten.
ModelDocument Target() {
    return MakeModel(kShapeB, 900000);
}

TEST_F(ModelStorage, RoundTripKeepsEveryStoredField) {
    for (const Shape& shape : {kShapeA, kShapeB}) {
        SCOPED_TRACE(shape.monteCarlo ? "shape A" : "shape B");
        ModelDocument saved = MakeModel(shape, shape.parity ? 50000 : 0);
        SaveModel(db_, 7, saved);
        EXPECT_TRUE(saved.DataSaved);
        const ModelDocument target = Target();
        ExpectSameModel(Reopen(7, target), ExpectedAfterReopen(saved, target, 7));
    }
}

TEST_F(ModelStorage, SavingWritesTheRowsOfEachTable) {
    ModelDocument model = MakeModel(kShapeA, 0);
    const ModelDocument before = model;
    SaveModel(db_, 7, model);
    // The record is unchanged, also where sink rows hold fixed values; only DataSaved is set.
    ModelDocument unsaved = model;
    unsaved.DataSaved = false;
    EXPECT_TRUE(unsaved == before);

    // Rows per table for shape A: 3 layers, 2 decay ranges, 2 profile intervals, 3 coefficients, 2 of 3
    // periods, sinks of 2 + 0 + 3 intervals, 3 output times of 4 depths, 3 run times and 2 depths,
    // 3 variables with 0 + 4 + 2 points, 4 × 3 × 4 raw results, 4 × 3 values, 4 depth results and 3
    // variable results with 3 classes per distribution, and the quick-model tables.
    const std::map<std::string, int> expected = {{"General", 1},
                                                 {"DataMain", 1},
                                                 {"Layers", 3},
                                                 {"Fractures", 3},
                                                 {"Boundary", 1},
                                                 {"BoundaryTop", 1},
                                                 {"BoundaryBottom", 1},
                                                 {"Decay", 1},
                                                 {"DecayGroup", 2},
                                                 {"Profile", 1},
                                                 {"ProfileGroup", 2},
                                                 {"Sorption", 1},
                                                 {"SorptionCoeff", 3},
                                                 {"Variable", 1},
                                                 {"VariableGroup", 2},
                                                 {"Sink", 3},
                                                 {"SinkGroup", 5},
                                                 {"Execute", 1},
                                                 {"ExecuteTimes", 3},
                                                 {"ExecuteDepths", 2},
                                                 {"Monte", 1},
                                                 {"MonteVar", 3},
                                                 {"MonteGenPoints", 6},
                                                 {"MonteResults", 48},
                                                 {"MonteVarResults", 12},
                                                 {"MonteDepthResults", 4},
                                                 {"MonteDistrResults", 4 * 2 * 3 + 3 * 3},
                                                 {"MonteVarSumResults", 3},
                                                 {"Landfill", 1},
                                                 {"LandfillSource", 1},
                                                 {"LandfillHead", 1},
                                                 {"LandfillSGM", 2},
                                                 {"LandfillLayer", 4},
                                                 {"LandfillAquifer", 1},
                                                 {"Output", 1},
                                                 {"OutputTimes", 3},
                                                 {"OutputDepths", 12}};
    for (const auto& [table, count] : expected) EXPECT_EQ(CountRows(db_, table, 7), count) << table;

    // Comparison sets 1 to 20 of the 25, each under its own key with 2 times of 1 to 3 depths.
    for (int number = 1; number <= 25; ++number) {
        const std::int64_t key = 7 * 100000 + number;
        const bool stored = number <= 20;
        EXPECT_EQ(CountRows(db_, "Output", key), stored ? 1 : 0) << number;
        EXPECT_EQ(CountRows(db_, "OutputTimes", key), stored ? 2 : 0) << number;
        EXPECT_EQ(CountRows(db_, "OutputDepths", key), stored ? 2 * (1 + (number - 1) % 3) : 0) << number;
    }

    // Fixed texts and the empty columns: the distribution types, the landfill layer kinds with Phase
    // in the collection row only, Conc of a fixed-outflow bottom.
    Dataset layers(db_, {}, "SELECT * FROM \"LandfillLayer\" ORDER BY rowid");
    layers.Open();
    const std::vector<std::pair<std::string, int>> kinds = {
        {"Liner", 0}, {"Liner", 1}, {"Collection", 0}, {"Aquitard", 0}};
    for (const auto& [type, number] : kinds) {
        EXPECT_EQ(layers.GetText("LinerType"), type);
        EXPECT_EQ(layers.GetInt("LinerNumber"), number);
        EXPECT_EQ(layers.IsNull("Phase"), type != "Collection") << type << " " << number;
        layers.Next();
    }
    Dataset bottom(db_, {}, "SELECT * FROM \"BoundaryBottom\"");
    bottom.Open();
    EXPECT_TRUE(bottom.IsNull("Conc"));
    EXPECT_TRUE(bottom.IsNull("uConc"));
    Dataset classes(db_, {}, "SELECT \"Type\", count(*) AS n FROM \"MonteDistrResults\" GROUP BY \"Type\"");
    classes.Open();
    std::map<std::string, int> types;
    for (; !classes.Eof(); classes.Next()) types[classes.GetText("Type")] = classes.GetInt("n");
    EXPECT_EQ(types, (std::map<std::string, int>{{"peakConc", 12}, {"timePeakConc", 12}, {"varDistr", 9}}));
}

TEST_F(ModelStorage, SavingTwiceGivesTheSameRows) {
    ModelDocument model = MakeModel(kShapeA, 0);
    ModelDocument neighbour = MakeModel(kShapeB, 50000);
    SaveModel(db_, 8, neighbour);
    SaveModel(db_, 7, model);
    const Rows once = DumpRows(db_);
    SaveModel(db_, 7, model);
    EXPECT_EQ(DumpRows(db_), once);
    // A model read back and saved again gives the same rows as well.
    ModelDocument reopened = Reopen(7, Target());
    SaveModel(db_, 7, reopened);
    EXPECT_EQ(DumpRows(db_), once);
}

TEST_F(ModelStorage, SwitchingAnOptionOffRemovesItsRows) {
    struct Case {
        const char* name;
        std::function<void(ModelDocument&)> change;
        std::vector<std::string> empty;  // tables left without a row of the model
        std::vector<std::string> kept;   // tables that still have rows
    };
    const std::vector<Case> cases = {
        {"model type 0", [](ModelDocument& m) { m.GeneralData.ModelType = 0; }, kLandfillTables, {"Layers"}},
        {"no sorption", [](ModelDocument& m) { m.SorptionType = 0; }, {"Sorption", "SorptionCoeff"}, {}},
        {"neither Monte Carlo nor sensitivity",
         [](ModelDocument& m) { m.MonteCarlo = m.SensitivityAnalysis = false; },
         kMonteTables,
         {}},
        {"raw results not kept",
         [](ModelDocument& m) { m.All = false; },
         {"MonteResults", "MonteVarResults"},
         {"Monte", "MonteVar", "MonteGenPoints", "MonteDepthResults", "MonteDistrResults",
          "MonteVarSumResults"}},
        {"zero-flux top and infinite bottom",
         [](ModelDocument& m) {
             m.BoundaryData.Top = 1;
             m.BoundaryData.Bottom = 4;
         },
         {"BoundaryTop", "BoundaryBottom"},
         {"Boundary"}},
        {"fewer comparison sets", [](ModelDocument& m) { m.ImportedOutputList.resize(2); }, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelDocument model = MakeModel(kShapeA, 0);
        SaveModel(db_, 7, model);
        c.change(model);
        SaveModel(db_, 7, model);
        for (const std::string& table : c.empty) EXPECT_EQ(CountRows(db_, table, 7), 0) << table;
        for (const std::string& table : c.kept) EXPECT_GT(CountRows(db_, table, 7), 0) << table;
        int sets = 0;
        for (int number = 1; number <= 25; ++number) sets += CountRows(db_, "Output", 7 * 100000 + number);
        EXPECT_EQ(sets, static_cast<int>(std::min<std::size_t>(model.ImportedOutputList.size(), 20)));
        const ModelDocument target = Target();
        ExpectSameModel(Reopen(7, target), ExpectedAfterReopen(model, target, 7));
    }
}

TEST_F(ModelStorage, DeletingAModelLeavesItsNeighboursUntouched) {
    // Neighbours by number (6, 8) and by digits (70, whose rows and set keys 7000001... look alike).
    for (int id : {6, 7, 8, 70}) {
        ModelDocument model = MakeModel(id % 2 == 0 ? kShapeA : kShapeB, id * 1000);
        SaveModel(db_, id, model);
    }
    Rows before = DumpRows(db_);
    DeleteModelRows(db_, 7);

    for (const std::string& table : kTables) EXPECT_EQ(CountRows(db_, table, 7), 0) << table;
    for (int number = 1; number <= 20; ++number)
        for (const char* table : {"Output", "OutputTimes", "OutputDepths"})
            EXPECT_EQ(CountRows(db_, table, 7 * 100000 + number), 0) << table << " set " << number;
    // What is left is exactly what the other models had.
    for (auto& [table, lines] : before)
        std::erase_if(lines, [](const std::string& line) {
            const long long key = std::stoll(line.substr(line.find('=') + 1));
            return key == 7 || (key >= 700001 && key <= 700020);
        });
    EXPECT_EQ(DumpRows(db_), before);

    // A number without rows, deleted again or never saved, changes nothing.
    DeleteModelRows(db_, 7);
    DeleteModelRows(db_, 9);
    EXPECT_EQ(DumpRows(db_), before);
}

TEST_F(ModelStorage, FailedSaveKeepsTheStoredModelAndLeavesTheModelUnsaved) {
    // A trigger makes the database refuse one row of one table half-way through the save, after the
    // old rows have been deleted and many new ones written.
    struct Case {
        const char* table;
        int rowsBefore;  // rows of the model the table takes before it fails
    };
    const std::vector<Case> cases = {
        {"General", 0}, {"SinkGroup", 3}, {"OutputDepths", 20}, {"MonteResults", 40}, {"LandfillAquifer", 0}};
    ModelDocument stored = MakeModel(kShapeA, 0);
    SaveModel(db_, 7, stored);
    ModelDocument neighbour = MakeModel(kShapeB, 50000);
    SaveModel(db_, 8, neighbour);
    const Rows before = DumpRows(db_);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        db_.Execute("CREATE TRIGGER \"InjectedFailure\" BEFORE INSERT ON " + QuoteIdentifier(c.table) +
                    " WHEN (SELECT count(*) FROM " + QuoteIdentifier(c.table) +
                    " WHERE \"ModelID\" = 7 OR \"ModelID\" BETWEEN 700001 AND 700020) >= " +
                    std::to_string(c.rowsBefore) +
                    " BEGIN SELECT RAISE(ABORT, 'injected failure: disk I/O error'); END");
        ModelDocument changed = MakeModel(kShapeB, 70000);
        changed.ImportedOutputList.resize(21, changed.OutputData);
        changed.MonteCarlo = true;
        changed.SensitivityAnalysis = false;
        try {
            SaveModel(db_, 7, changed);
            ADD_FAILURE() << "the save went through";
        } catch (const DatabaseError& e) {
            EXPECT_NE(e.Message().find("injected failure: disk I/O error"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(changed.DataSaved);
        EXPECT_EQ(db_.TransactionDepth(), 0);
        db_.Execute("DROP TRIGGER \"InjectedFailure\"");
        EXPECT_EQ(DumpRows(db_), before);
        const ModelDocument target = Target();
        ExpectSameModel(Reopen(7, target), ExpectedAfterReopen(stored, target, 7));
    }

    // The database takes the next save as usual.
    ModelDocument changed = MakeModel(kShapeB, 70000);
    SaveModel(db_, 7, changed);
    EXPECT_TRUE(changed.DataSaved);
    const ModelDocument target = Target();
    ExpectSameModel(Reopen(7, target), ExpectedAfterReopen(changed, target, 7));
}

TEST_F(ModelStorage, FailedDeleteKeepsTheModel) {
    ModelDocument stored = MakeModel(kShapeA, 0);
    SaveModel(db_, 7, stored);
    const Rows before = DumpRows(db_);
    // The last table the deleter visits is the one of the comparison sets' depths.
    db_.Execute(
        "CREATE TRIGGER \"InjectedFailure\" BEFORE DELETE ON \"OutputDepths\" BEGIN SELECT RAISE(ABORT, "
        "'injected failure: database is locked'); END");
    EXPECT_THROW(DeleteModelRows(db_, 7), DatabaseError);
    EXPECT_EQ(db_.TransactionDepth(), 0);
    db_.Execute("DROP TRIGGER \"InjectedFailure\"");
    EXPECT_EQ(DumpRows(db_), before);
}

TEST_F(ModelStorage, ModelNumbersOutsideTheLimitsAreRefused) {
    for (int id : {0, -1, 21475, INT_MAX}) {
        SCOPED_TRACE(id);
        ModelDocument model = MakeModel(kShapeA, 0);
        try {
            SaveModel(db_, id, model);
            ADD_FAILURE() << "saved";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), ModelNumberError(id));
        }
        EXPECT_FALSE(model.DataSaved);
        EXPECT_THROW(DeleteModelRows(db_, id), std::invalid_argument);
        ModelDocument read;
        EXPECT_THROW(ReadModel(db_, id, read), std::invalid_argument);
    }
    for (const std::string& table : kTables) EXPECT_EQ(CountAllRows(db_, table), 0) << table;

    // The largest number stores all 20 sets; the last key still fits the 32-bit ModelID column.
    ModelDocument largest = MakeModel(kShapeA, 0);
    SaveModel(db_, kMaxModelNumber, largest);
    EXPECT_EQ(CountRows(db_, "Output", 2147400020), 1);
    const ModelDocument target = Target();
    ExpectSameModel(Reopen(kMaxModelNumber, target), ExpectedAfterReopen(largest, target, kMaxModelNumber));
    DeleteModelRows(db_, kMaxModelNumber);
    for (const std::string& table : kTables) EXPECT_EQ(CountAllRows(db_, table), 0) << table;
}

TEST_F(ModelStorage, ReadersSizeListsByTheRowsFound) {
    ModelDocument model = MakeModel(kShapeA, 0);
    SaveModel(db_, 7, model);
    // Stored counts that disagree with the rows: the lists still follow the rows, the counts are read
    // as they stand. The raw results need NSim × nTimes × nDepths rows and are not read with fewer.
    db_.Execute("UPDATE \"General\" SET \"nLayers\" = 50");
    db_.Execute("UPDATE \"Decay\" SET \"NRanges\" = 0");
    db_.Execute("UPDATE \"Variable\" SET \"NGroups\" = 9");
    db_.Execute("UPDATE \"Sink\" SET \"NGroups\" = 7");
    db_.Execute("UPDATE \"Monte\" SET \"NSim\" = 5");
    db_.Execute("DELETE FROM \"DataMain\"");
    const ModelDocument target = Target();
    const ModelDocument read = Reopen(7, target);
    EXPECT_EQ(read.GeneralData.nLayers, 50);
    EXPECT_EQ(read.LayerList, model.LayerList);
    EXPECT_EQ(read.DecayData.NRanges, 0);
    EXPECT_EQ(read.DecayGrpList, model.DecayGrpList);
    EXPECT_EQ(read.VariableData.NGroups, 9);
    EXPECT_EQ(read.VariableData.Groups.size(), 2u);
    ASSERT_EQ(read.SinkList.size(), 3u);
    EXPECT_EQ(read.SinkList[0].Groups.size(), 2u);
    EXPECT_EQ(read.SinkList[1].Groups.size(), 0u);
    EXPECT_EQ(read.SinkList[2].Groups.size(), 3u);
    EXPECT_EQ(read.NSim, 5);
    EXPECT_TRUE(read.MonteResultData.Conc == target.MonteResultData.Conc) << "60 needed, 48 stored";
    EXPECT_TRUE(read.MonteResultData.Value == target.MonteResultData.Value) << "15 needed, 12 stored";
    // Without a DataMain row the switches and units keep the document's (Langmuir sorption and
    // sensitivity analysis), and the later readers follow them: the stored Freundlich rows are read
    // into LangmuirData.
    EXPECT_EQ(read.SorptionType, 8);
    EXPECT_EQ(read.uTime, target.uTime);
    EXPECT_TRUE(read.SensitivityAnalysis);
    EXPECT_FALSE(read.MonteCarlo);
    EXPECT_EQ(read.LangmuirData.Coeff1, model.FreundlichData.Coeff1);
    EXPECT_TRUE(read.FreundlichData == target.FreundlichData);

    // A model number without rows reads as an empty model.
    ModelDocument empty = target;
    ReadModel(db_, 9, empty);
    EXPECT_EQ(empty.GeneralData, SGeneralData{});
    EXPECT_TRUE(empty.LayerList.empty());
    EXPECT_TRUE(empty.ImportedOutputList.empty());
    EXPECT_EQ(empty.ModelID, 9);
}

TEST_F(ModelStorage, RawMonteCarloResultsFollowTheirRowsAndDamagedOnesAreDropped) {
    // The saved model holds raw results of 4 simulations × 3 output times × 4 depths and 4 × 3 sampled
    // values. Each case damages the stored counts or rows; a count no row backs must neither size a list
    // nor end the opening.
    struct Case {
        const char* Name;
        std::vector<std::string> Statements;
        bool Dropped;
        std::size_t Simulations;  // of the raw results read
    };
    const std::vector<Case> cases = {
        {"as saved", {}, false, 4},
        {"20,000,000 simulations and no output times",
         {"UPDATE \"Monte\" SET \"NSim\" = 20000000", "UPDATE \"Output\" SET \"nTimes\" = 0"},
         true,
         0},
        {"2^31 - 1 simulations", {"UPDATE \"Monte\" SET \"NSim\" = 2147483647"}, true, 0},
        {"2^31 - 1 depths without simulations",
         {"UPDATE \"Monte\" SET \"NSim\" = 0", "UPDATE \"Output\" SET \"nDepths\" = 2147483647"},
         false,
         0},
        {"2^31 - 1 output times without simulations",
         {"UPDATE \"Monte\" SET \"NSim\" = 0", "UPDATE \"Output\" SET \"nTimes\" = 2147483647"},
         false,
         0},
        {"fewer simulations than stored: the first ones", {"UPDATE \"Monte\" SET \"NSim\" = 3"}, false, 3},
        {"a row missing",
         {"DELETE FROM \"MonteResults\" WHERE \"SimNum\" = 1 AND \"TimeNum\" = 2 AND \"DepthNum\" = 0"},
         true,
         0},
        {"a row out of place",
         {"UPDATE \"MonteResults\" SET \"DepthNum\" = 7 WHERE \"SimNum\" = 2 AND \"TimeNum\" = 0 AND "
          "\"DepthNum\" = 3"},
         true,
         0},
        {"a fractional row number",
         {"UPDATE \"MonteVarResults\" SET \"VarNum\" = 0.5 WHERE \"SimNum\" = 0 AND \"VarNum\" = 0"},
         true,
         0},
        {"the last simulation cut short",
         {"DELETE FROM \"MonteResults\" WHERE \"SimNum\" = 3 AND \"TimeNum\" = 2"},
         true,
         0},
    };
    const ModelDocument model = MakeModel(kShapeA, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ModelDocument saved = model;
        SaveModel(db_, 7, saved);
        for (const std::string& statement : c.Statements) db_.Execute(statement);
        ModelDocument read;
        SetModelDefaults(read, SPref{}, 7);
        const ModelReadNotes notes = ReadModel(db_, 7, read);
        EXPECT_EQ(notes.ResultsDropped, c.Dropped);
        const SMonteResult& raw = read.MonteResultData;
        ASSERT_EQ(raw.Conc.size(), c.Simulations);
        ASSERT_EQ(raw.Value.size(), c.Simulations);
        for (std::size_t s = 0; s < c.Simulations; ++s) {
            EXPECT_EQ(raw.Conc[s], model.MonteResultData.Conc[s]) << s;
            EXPECT_EQ(raw.Value[s], model.MonteResultData.Value[s]) << s;
        }
        // The input and the other results are read whatever the raw results are.
        EXPECT_EQ(read.GeneralData, model.GeneralData);
        EXPECT_EQ(read.LayerList, model.LayerList);
        EXPECT_EQ(read.MonteVarList, model.MonteVarList);
        EXPECT_EQ(read.MonteDepthResultList, model.MonteDepthResultList);
        EXPECT_EQ(read.OutputData.Times, model.OutputData.Times);
    }
}

TEST_F(ModelStorage, WritersStopAtTheEndOfShortLists) {
    // Counts that promise more elements than the lists hold.
    ModelDocument model = MakeModel(kShapeA, 0);
    model.OutputData.nTimes = 5;                 // 3 times
    model.OutputData.Times[1].Depths.resize(2);  // nDepths 4
    model.FreundlichData.uCoeff.resize(1);       // Coeff1 has 3
    model.FreundlichData.Coeff2.resize(2);
    model.VariableData.NGroups = 5;  // 3 periods
    model.ImportedOutputList.resize(1);
    model.ImportedOutputList[0].nTimes = 4;   // 2 times
    model.ImportedOutputList[0].nDepths = 9;  // 1 depth each
    SaveModel(db_, 7, model);
    EXPECT_EQ(CountRows(db_, "OutputTimes", 7), 3);
    EXPECT_EQ(CountRows(db_, "OutputDepths", 7), 4 + 2 + 4);
    EXPECT_EQ(CountRows(db_, "VariableGroup", 7), 3);
    EXPECT_EQ(CountRows(db_, "OutputTimes", 700001), 2);
    EXPECT_EQ(CountRows(db_, "OutputDepths", 700001), 2);
    const ModelDocument read = Reopen(7, Target());
    EXPECT_EQ(read.OutputData.nTimes, 5);
    EXPECT_EQ(read.OutputData.Times.size(), 3u);
    EXPECT_EQ(read.OutputData.Times[1].Depths, model.OutputData.Times[1].Depths);
    EXPECT_EQ(read.FreundlichData.Coeff1, model.FreundlichData.Coeff1);
    EXPECT_EQ(read.FreundlichData.uCoeff, (std::vector<std::string>{model.FreundlichData.uCoeff[0], "", ""}));
    EXPECT_EQ(read.FreundlichData.Coeff2,
              (std::vector<double>{model.FreundlichData.Coeff2[0], model.FreundlichData.Coeff2[1], 0.0}));
    EXPECT_EQ(read.VariableData.Groups, model.VariableData.Groups);
}

// Depth rows of the output that the stored count nDepths does not cover (a damaged file may hold
// millions) are not read, for the run's own results and a comparison set.
TEST_F(ModelStorage, OutputDepthRowsBeyondTheStoredCountAreNotRead) {
    ModelDocument model = MakeModel(kShapeB, 0);
    SaveModel(db_, 7, model);
    const ModelDocument target = Target();
    const ModelDocument clean = Reopen(7, target);
    ASSERT_FALSE(clean.OutputData.Times.empty());
    ASSERT_FALSE(clean.ImportedOutputList.empty());
    ASSERT_FALSE(clean.ImportedOutputList[0].Times.empty());
    for (const std::int64_t key : {std::int64_t{7}, std::int64_t{700001}}) {
        const std::vector<SqlParameter> stray = {{"Key", key}};
        // Depths after the last counted depth, of the first three times.
        db_.Execute(
            "WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i < 2999) "
            "INSERT INTO \"OutputDepths\" (\"ModelID\", \"TimeNumber\", \"DepthNumber\", \"depth\", "
            "\"conc\") SELECT :Key, i % 3, 100 + i, -1, -1 FROM c",
            stray);
    }
    const ModelDocument read = Reopen(7, target);
    EXPECT_EQ(read.OutputData, clean.OutputData);
    EXPECT_EQ(read.ImportedOutputList, clean.ImportedOutputList);
}

TEST_F(ModelStorage, ComparisonSetsAreReadByTheirKeys) {
    ModelDocument model = MakeModel(kShapeB, 0);
    model.ImportedOutputList.resize(4, model.ImportedOutputList[0]);
    for (int k = 0; k < 4; ++k)
        model.ImportedOutputList[static_cast<std::size_t>(k)].uTime = "Set " + std::to_string(k + 1);
    SaveModel(db_, 7, model);
    // Set 3 missing, and a row under the key of a 21st set, which is never a set of model 7.
    for (const char* table : {"Output", "OutputTimes", "OutputDepths"})
        db_.Execute("DELETE FROM " + QuoteIdentifier(table) + " WHERE \"ModelID\" = 700003");
    db_.Execute("INSERT INTO \"Output\" (\"ModelID\", \"nTimes\", \"uTime\") VALUES (700021, 0, 'Set 21')");

    const ModelDocument read = Reopen(7, Target());
    ASSERT_EQ(read.ImportedOutputList.size(), 4u);
    EXPECT_EQ(read.ImportedOutputList[0].uTime, "Set 1");
    EXPECT_EQ(read.ImportedOutputList[1].uTime, "Set 2");
    EXPECT_EQ(read.ImportedOutputList[2], SOutput{});
    EXPECT_EQ(read.ImportedOutputList[3].uTime, "Set 4");
    EXPECT_EQ(read.ImportedOutputList[3].Times.size(), model.ImportedOutputList[3].Times.size());

    // The deleter leaves the row under the 21st key, which is no key of the model.
    DeleteModelRows(db_, 7);
    EXPECT_EQ(CountRows(db_, "Output", 700021), 1);
}

TEST_F(ModelStorage, OlderFileGetsSublayersWhenAQuickModelIsSavedOrOpened) {
    const auto columns = [&](const char* table) { return db_.TableColumns(table); };
    const auto hasSublayers = [&](const char* table) {
        const std::vector<std::string> names = columns(table);
        return std::find(names.begin(), names.end(), "Sublayers") != names.end();
    };
    const auto makeOlder = [&] {
        db_.Execute("ALTER TABLE \"LandfillSGM\" DROP COLUMN \"Sublayers\"");
        db_.Execute("ALTER TABLE \"LandfillLayer\" DROP COLUMN \"Sublayers\"");
    };

    // A regular model neither reads nor writes the landfill tables: the file keeps its structure.
    makeOlder();
    ModelDocument regular = MakeModel(kShapeA, 0);
    regular.GeneralData.ModelType = 0;
    SaveModel(db_, 6, regular);
    Reopen(6, Target());
    EXPECT_FALSE(hasSublayers("LandfillSGM"));
    EXPECT_FALSE(hasSublayers("LandfillLayer"));

    // Saving a quick model adds the column and stores the counts in it.
    ModelDocument quick = MakeModel(kShapeA, 0);
    SaveModel(db_, 7, quick);
    EXPECT_TRUE(hasSublayers("LandfillSGM"));
    EXPECT_TRUE(hasSublayers("LandfillLayer"));
    const ModelDocument target = Target();
    ExpectSameModel(Reopen(7, target), ExpectedAfterReopen(quick, target, 7));

    // Opening a quick model stored in an older file adds the column; the old rows read it as 0.
    makeOlder();
    const ModelDocument read = Reopen(7, target);
    EXPECT_TRUE(hasSublayers("LandfillSGM"));
    EXPECT_TRUE(hasSublayers("LandfillLayer"));
    ModelDocument expected = ExpectedAfterReopen(quick, target, 7);
    for (SGM& g : expected.LandfillData.Geomembrane) g.Sublayers = 0;
    for (SLandfillLayer* l : {&expected.LandfillData.Liner[0], &expected.LandfillData.Liner[1],
                              &expected.LandfillData.Collection, &expected.LandfillData.Aquitard})
        l->Sublayers = 0;
    ExpectSameModel(read, expected);
}

TEST_F(ModelStorage, ResultsStateSurvivesReopeningAndAnOlderFileReadsAsStale) {
    const auto reopened = [&](bool targetStale) {
        ModelDocument target = Target();
        target.ResultsStale = targetStale;  // the reader must overwrite it
        return Reopen(7, target).ResultsStale;
    };
    ModelDocument model = MakeModel(kShapeA, 0);
    for (bool stale : {true, false}) {
        model.ResultsStale = stale;
        SaveModel(db_, 7, model);
        EXPECT_EQ(reopened(!stale), stale) << "stored as " << stale;
    }

    // A file that cannot tell: NULL in the column, or no column at all.
    db_.Execute("UPDATE \"DataMain\" SET \"ResultsStale\" = NULL");
    EXPECT_TRUE(reopened(false)) << "NULL";
    db_.Execute("ALTER TABLE \"DataMain\" DROP COLUMN \"ResultsStale\"");
    EXPECT_TRUE(reopened(false)) << "older file";

    // Saving into the older file adds the column and stores the state there.
    SaveModel(db_, 7, model);
    const std::vector<std::string> names = db_.TableColumns("DataMain");
    EXPECT_NE(std::find(names.begin(), names.end(), "ResultsStale"), names.end());
    EXPECT_FALSE(reopened(true));
}

TEST_F(ModelStorage, ModelListAndNextNumber) {
    EXPECT_TRUE(ReadModelList(db_).empty());
    EXPECT_EQ(NextModelNumber(db_), 1);
    for (int id : {10, 3, 5}) {
        ModelDocument model = MakeModel(kShapeB, id * 1000);
        model.GeneralData.Title = "Model " + std::to_string(id);
        model.GeneralData.nLayers = id + 1;
        model.GeneralData.Velocity = id / 4.0;
        SaveModel(db_, id, model);
    }
    const std::vector<SModelList> list = ReadModelList(db_);
    const std::vector<SModelList> expected = {
        {"3", "Model 3", "4", "0.75"}, {"5", "Model 5", "6", "1.25"}, {"10", "Model 10", "11", "2.5"}};
    EXPECT_EQ(list, expected);
    // The comparison sets' keys are not models.
    EXPECT_EQ(NextModelNumber(db_), 11);
}

// What a run marked in its results (times not converged, the peaks of a search under periods) and the
// limits a search looked between come back with the results they describe, in tables of their own that
// only results with something to mark create. Rows left by a version that rewrote the results without
// them describe other results and are not read; the deleter and the next save remove them.
TEST_F(ModelStorage, ResultMarksComeBackWithTheResultsTheyDescribe) {
    const auto marks = [](const SOutput& output) {
        std::vector<std::pair<bool, bool>> list;
        for (const SOutputTime& t : output.Times) list.emplace_back(t.NotConverged, t.SearchPeak);
        return list;
    };
    // Ordinary results leave the file as it was.
    ModelDocument plain = MakeModel(kShapeB, 0);
    SaveModel(db_, 6, plain);
    EXPECT_FALSE(db_.TableExists("OutputRun"));
    EXPECT_FALSE(db_.TableExists("OutputTimeMarks"));
    EXPECT_EQ(Reopen(6, MakeModel(kShapeB, 0)).OutputData, plain.OutputData) << "a file without the tables";

    ModelDocument model = MakeModel(kShapeB, 0);
    ASSERT_EQ(model.OutputData.Times.size(), 3u);
    model.OutputData.Times[0].NotConverged = true;
    model.OutputData.Times[1].SearchPeak = true;
    model.OutputData.Times[2].NotConverged = model.OutputData.Times[2].SearchPeak = true;
    model.OutputData.SearchLowTime = 1.0;
    model.OutputData.SearchHighTime = 1001.0;
    SaveModel(db_, 7, model);
    EXPECT_EQ(CountRows(db_, "OutputRun", 7), 1);
    EXPECT_EQ(CountRows(db_, "OutputTimeMarks", 7), 3);
    ModelDocument read = Reopen(7, MakeModel(kShapeB, 0));
    EXPECT_EQ(marks(read.OutputData), marks(model.OutputData));
    EXPECT_EQ(read.OutputData.SearchLowTime, 1.0);
    EXPECT_EQ(read.OutputData.SearchHighTime, 1001.0);
    EXPECT_EQ(Reopen(6, MakeModel(kShapeB, 0)).OutputData, plain.OutputData) << "another model's rows";

    // A version without the tables saved other results under the number: one concentration differs.
    db_.Execute(
        "UPDATE \"OutputDepths\" SET \"conc\" = \"conc\" + 1 WHERE \"ModelID\" = 7 AND "
        "\"TimeNumber\" = 2 AND \"DepthNumber\" = 3");
    read = Reopen(7, MakeModel(kShapeB, 0));
    EXPECT_EQ(marks(read.OutputData), (std::vector<std::pair<bool, bool>>(3, {false, false})));
    EXPECT_EQ(read.OutputData.SearchHighTime, 0.0);
    ASSERT_EQ(read.OutputData.Times[2].Depths.size(), 4u);
    EXPECT_EQ(read.OutputData.Times[2].Depths[3].conc, model.OutputData.Times[2].Depths[3].conc + 1);

    // Saved again without marks: no rows are left to describe the results.
    SaveModel(db_, 7, read);
    EXPECT_EQ(CountRows(db_, "OutputRun", 7), 0);
    EXPECT_EQ(CountRows(db_, "OutputTimeMarks", 7), 0);

    SaveModel(db_, 7, model);
    DeleteModelRows(db_, 7);
    EXPECT_EQ(CountRows(db_, "OutputRun", 7), 0);
    EXPECT_EQ(CountRows(db_, "OutputTimeMarks", 7), 0);

    // A table of that name with other columns holds no marks of ours: the model is read without them.
    SaveModel(db_, 7, model);
    db_.Execute("DROP TABLE \"OutputRun\"");
    db_.Execute("CREATE TABLE \"OutputRun\" (\"ModelID\" INTEGER, \"Note\" TEXT)");
    db_.Execute("INSERT INTO \"OutputRun\" (\"ModelID\", \"Note\") VALUES (7, 'other')");
    read = Reopen(7, MakeModel(kShapeB, 0));
    EXPECT_EQ(marks(read.OutputData), (std::vector<std::pair<bool, bool>>(3, {false, false})));
    EXPECT_EQ(read.OutputData.Times, plain.OutputData.Times);
}

}  // namespace
}  // namespace quellix

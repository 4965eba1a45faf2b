/*
 * Builds the hand-filled model documents that the report tests pass to the report builder, and the
 * helpers that compare a report's text with a golden file. Small makers in the anonymous
 * namespaces each fill one record and fix its unit texts, so every model shares them. Most model
 * functions start from OneLayerModel and change only what their case needs. ExpectGolden reads the
 * golden file from the source tree. On a mismatch it writes the actual text into the artefact
 * folder under the build tree and names the first line that differs. Report runs ListOutput into a
 * text writer, and its text is what ExpectGolden usually gets.
 */
#include "tests/results/report/ReportTestModels.h"

#include "results/report/ReportBuilder.h"
#include "results/report/ReportTextWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quellix::test {
namespace {

// Only the record for one output time is filled here; the counts nTimes and nDepths in SOutput are
// not touched, and each model sets them beside its list.
SOutputTime Time(double time, double topFlux, double baseFlux, std::vector<SOutputDepth> depths) {
    SOutputTime t;
    t.Time = time;
    t.TopFlux = topFlux;
    t.BaseFlux = baseFlux;
    t.Depths = std::move(depths);
    return t;
}

// Aggregate initialisation follows the field order of SMonteDistribution, so the arguments must
// keep that order. In every model, expected is the class midpoint times its probability:
// Class(400, 500, 1, 0.5, 0.5, 225) gives 450 × 0.5 = 225.
SMonteDistribution Class(double min, double max, int count, double prob, double cumProb, double expected) {
    return {min, max, count, prob, cumProb, expected};
}

// The mode defaults to 0; of the variables shown, only the end-time variable of MonteCarloModel
// passes one.
SMonteVar Variable(int code, int distr, double minimum, double maximum, double mode = 0.0) {
    SMonteVar v;
    v.Code = code;
    v.Distr = distr;
    v.Minimum = minimum;
    v.Maximum = maximum;
    v.Mode = mode;
    return v;
}

// Fixes the four unit texts to m, m^2/a, cm^3/g and g/cm^3 for every layer; porosity gets no unit,
// and the fracture fields keep their defaults unless the caller sets them.
SLayer Layer(std::string name, int sublayers, double thickness, double hydroDisp, double porosity,
             double distCoef, double dryDensity) {
    SLayer layer;
    layer.Name = std::move(name);
    layer.NSubLayer = sublayers;
    layer.Thickness = thickness;
    layer.uThickness = "m";
    layer.HydroDispCoef = hydroDisp;
    layer.uHydroDispCoef = "m^2/a";
    layer.Porosity = porosity;
    layer.DistCoef = distCoef;
    layer.uDistCoef = "cm^3/g";
    layer.DryDensity = dryDensity;
    layer.uDryDensity = "g/cm^3";
    return layer;
}

}  // namespace

ModelDocument OneLayerModel() {
    ModelDocument m;
    m.GeneralData.Title = "Single clay liner";
    m.GeneralData.ModelType = 0;
    m.GeneralData.nLayers = 1;
    m.GeneralData.Velocity = 0.01;
    m.GeneralData.uVelocity = "m/a";
    m.GeneralData.TAU = 7;
    m.GeneralData.N = 20;
    m.GeneralData.SIG = 0;
    m.GeneralData.RNU = 2;
    // The layer's 1.2 m thickness is the deepest output depth below, and PeakSearchModel searches
    // at that same depth.
    m.LayerList = {Layer("Clay liner", 4, 1.2, 0.018, 0.35, 1.5, 1.9)};
    m.BoundaryData.Top = 2;
    m.BoundaryData.Top2.Conc = 1000;
    m.BoundaryData.Top2.uConc = "mg/L";
    m.BoundaryData.Bottom = 4;
    m.uTime = "a";
    m.uDepth = "m";
    m.uConc = "mg/L";

    // The units are set again on OutputData, apart from the model's own uTime, uDepth and uConc.
    SOutput& out = m.OutputData;
    out.uTime = "a";
    out.uDepth = "m";
    out.uConc = "mg/L";
    out.nTimes = 2;
    out.nDepths = 2;
    // At both times the value at depth 0 equals Top2.Conc (1000); only the value at 1.2 m changes
    // between 10 and 50 a.
    out.Times = {Time(10, 1.5, 0.0123, {{0, 1000}, {1.2, 12.345678}}),
                 Time(50, 1.5, 0.25, {{0, 1000}, {1.2, 456.7891}})};
    return m;
}

ModelDocument FullInputModel() {
    ModelDocument m;
    m.GeneralData.Title = "Landfill with every input";
    m.GeneralData.ModelType = 1;  // horizontal migration
    m.GeneralData.nLayers = 3;
    m.GeneralData.Fractures = true;
    m.GeneralData.Velocity = 0.025;
    m.GeneralData.uVelocity = "m/a";
    m.GeneralData.TAU = 7;
    m.GeneralData.N = 20;
    m.GeneralData.SIG = 0.5;
    m.GeneralData.RNU = 2;

    // The empty name, porosity 1 and distribution coefficient 0 give the report an unnamed layer
    // to list.
    SLayer membrane = Layer("", 2, 0.0015, 3e-6, 1, 0, 0.94);
    SLayer clay = Layer("Fractured clay", 10, 3, 0.01, 0.4, 2.5, 1.8);
    clay.FractureType = 2;
    clay.Fractures.Spacing1 = 0.5;
    clay.Fractures.Thickness1 = 1e-5;
    clay.Fractures.Number1 = 10;
    clay.Fractures.Spacing2 = 1;
    clay.Fractures.Thickness2 = 2e-5;
    clay.Fractures.Number2 = 12;
    clay.Fractures.Spacing3 = 9;  // a third set the layer does not use
    clay.Fractures.Thickness3 = 9;
    clay.Fractures.Number3 = 9;
    clay.Fractures.uSpacing = "m";
    clay.Fractures.uThickness = "m";
    clay.Fractures.Dispersion = 0.5;
    clay.Fractures.uDispersion = "m^2/a";
    clay.Fractures.Distribution = 0;
    clay.Fractures.uDistribution = "cm^3/g";
    clay.Fractures.Porosity = 0.0001;
    clay.Fractures.Retardation = 3.25;
    // Unlike the clay, this layer sets all three fracture sets.
    SLayer aquitard = Layer("Aquitard", 5, 5, 0.02, 0.3, 1, 2);
    aquitard.FractureType = 3;
    aquitard.Fractures.Spacing1 = 2;
    aquitard.Fractures.Thickness1 = 1e-4;
    aquitard.Fractures.Number1 = 5;
    aquitard.Fractures.Spacing2 = 3;
    aquitard.Fractures.Thickness2 = 2e-4;
    aquitard.Fractures.Number2 = 6;
    aquitard.Fractures.Spacing3 = 4;
    aquitard.Fractures.Thickness3 = 3e-4;
    aquitard.Fractures.Number3 = 7;
    aquitard.Fractures.uSpacing = "m";
    aquitard.Fractures.uThickness = "m";
    aquitard.Fractures.Dispersion = 0.25;
    aquitard.Fractures.uDispersion = "m^2/a";
    aquitard.Fractures.Distribution = 0.1;
    aquitard.Fractures.uDistribution = "cm^3/g";
    aquitard.Fractures.Porosity = -1;  // not given
    aquitard.Fractures.Retardation = 9;
    m.LayerList = {membrane, clay, aquitard};

    m.SorptionType = 4;
    m.FreundlichData.Iterations = 25;
    m.FreundlichData.MinConc = 0.001;
    m.FreundlichData.uMinConc = "mg/L";
    // Each coefficient array has one entry per layer, matching nLayers = 3.
    m.FreundlichData.Coeff1 = {0, 1.5, 0.75};
    m.FreundlichData.Coeff2 = {1, 0.8, 0.9};
    m.FreundlichData.uCoeff = {"L/mg", "L/mg", "L/mg"};

    SBoundaryData& b = m.BoundaryData;
    b.Top = 3;
    b.Top3.Conc = 1500;
    b.Top3.uConc = "mg/L";
    b.Top3.Rate = 0;
    b.Top3.uRate = "mg/L/a";
    b.Top3.Height = 0.3;
    b.Top3.uHeight = "m";
    b.Top3.Volume = 0.15;
    b.Top3.uVolume = "m/a";
    b.Top3.GRate = 12;
    b.Top3.uGRate = "a";
    b.Top3.Thickness = 10;
    b.Top3.uThickness = "m";
    b.Top3.Proportion = 0.002;
    b.Top3.Density = 1200;
    b.Top3.uDensity = "kg/m^3";
    b.Top3.WaterContent = 0.3;
    b.Bottom = 3;
    b.Bottom3.Width = 200;
    b.Bottom3.uWidth = "m";
    b.Bottom3.Length = 300;
    b.Bottom3.uLength = "m";
    b.Bottom3.Thickness = 1;
    b.Bottom3.uThickness = "m";
    b.Bottom3.Porosity = 0.3;
    b.Bottom3.Velocity = 2;
    b.Bottom3.uVelocity = "m/a";

    m.DecayPresent = true;
    m.DecayData.NRanges = 2;
    m.DecayData.TopDecay = true;
    m.DecayData.TopHalfLife = 50;
    m.DecayData.uTopHalfLife = "a";
    m.DecayData.BottomDecay = true;
    m.DecayData.BottomHalfLife = 1.5e20;
    m.DecayData.uBottomHalfLife = "a";
    // Two ranges, matching NRanges = 2. The first ends at the membrane's 0.0015 m, and the second
    // adds the clay and the aquitard: 0.0015 + 3 + 5 = 8.0015.
    m.DecayGrpList = {{0, 0.0015, 100, "m", "m", "a"}, {0.0015, 8.0015, 25, "m", "m", "a"}};

    m.ConcProfile = true;
    m.PrintMassInBase = true;
    m.ProfileData.StartTime = 5;
    m.ProfileData.uStartTime = "a";
    m.ProfileData.SoilFlux = 0.12;
    m.ProfileData.uSoilFlux = "g/m^2/a";
    m.ProfileData.BaseFlux = 0;
    m.ProfileData.uBaseFlux = "g/m^2/a";
    m.ProfileData.NSubLayers = 2;
    m.ProfileData.MassInBase = 0.5;
    m.ProfileData.uMassInBase = "g/m^2";
    m.ProfileData.MassOutBase = 0.25;
    m.ProfileData.uMassOutBase = "g/m^2";
    // Unlike the first, the second group carries "none" and empty unit texts.
    m.ProfileGroupList = {{0, 1.5, 100, "m", "m", "mg/L"}, {1.5, 3, 50, "none", "", "none"}};

    m.uTime = "a";
    m.uDepth = "m";
    m.uConc = "mg/L";
    SOutput& out = m.OutputData;
    out.uTime = "a";
    out.uDepth = "m";
    out.uConc = "mg/L";
    out.nTimes = 2;
    out.nDepths = 2;
    out.Times = {Time(20, 0.5, 0.001, {{0, 1500}, {4.5, 0.25}}),
                 Time(100, 0.75, 0.0025, {{0, 1200}, {4.5, 3.75}})};
    // One entry per output time, so both lists have two entries, matching nTimes = 2.
    m.SorptionIterations = {12, 7};
    m.SorptionMaxChange = {0.0123f, 2.5f};
    return m;
}

ModelDocument PeakSearchModel() {
    // The model inherits all of the one-layer input; only the title, the search settings and the
    // results below replace it.
    ModelDocument m = OneLayerModel();
    m.GeneralData.Title = "Peak at the base";
    SExecute& run = m.ExecuteData;
    run.MaxConc = 1;
    run.SearchDepth = 1.2;
    run.uDepth = "m";
    run.LowTime = 1;
    run.uLowTime = "a";
    run.HighTime = 1000;
    run.uHighTime = "a";
    run.Error = 1;
    run.MaxTry = 30;

    SOutput& out = m.OutputData;
    out.nTimes = 1;
    out.nDepths = 3;
    out.Times = {Time(123.456, 1.5, 0.5, {{0, 1000}, {0.6, 500.5}, {1.2, 234.5678}})};
    // The search took 9 of the 30 tries that MaxTry allows.
    out.nSearchAttempts = 9;
    // The preceding and exceeding points bracket the found time: 120 < 123.456 < 125.
    out.preTime = 120;
    out.preConc = 234.1;
    out.excTime = 125;
    out.excConc = 234.2;
    return m;
}

ModelDocument MonteCarloModel() {
    ModelDocument m = OneLayerModel();
    m.GeneralData.Title = "Uncertain clay liner";
    m.MonteCarlo = true;
    m.NSim = 2;
    // NVar = 4 matches the four entries in MonteVarList and MonteVarResultList. NSim = 2 matches
    // the two rows of raw.Time, raw.Conc and raw.Value.
    m.NVar = 4;
    m.NRange = 2;
    m.All = true;
    SMonteVar thickness = Variable(2, 4, 1.2, 0.1);
    thickness.LayerNo = 1;
    SMonteVar distribution = Variable(4, 3, 0, 0);
    distribution.LayerNo = 1;
    distribution.NPoints = 2;
    distribution.Points = {{1.5, 0.5}, {2, 1}};
    SMonteVar endTime = Variable(5, 2, 40, 60, 50);
    endTime.TimeGroup = 2;
    // Each row of raw.Value below has one column per variable, in this order: 1000, 1.15, 1.5 and
    // 45 for the first simulation.
    m.MonteVarList = {Variable(0, 1, 1000, 1300), thickness, distribution, endTime};

    SMonteResult& raw = m.MonteResultData;
    raw.Depth = {0, 1.2};
    raw.Time = {{10, 50}, {10, 50}};
    // Conc is indexed by simulation, then time, then depth. Conc[1][1][1] = 600 is the second
    // simulation at 50 a and 1.2 m, and its peak at the base falls in the class from 500 to 600.
    raw.Conc = {{{1000, 10}, {1000, 400}}, {{1300, 20}, {1300, 600}}};
    raw.Value = {{1000, 1.15, 1.5, 45}, {1300, 1.25, 2, 55}};

    SMonteDepthResult base;
    base.depth = 1.2;
    // The expected maximum is the sum of the classes' expected values: 225 + 275 = 500.
    base.PeakConcDistr = {Class(400, 500, 1, 0.5, 0.5, 225), Class(500, 600, 1, 0.5, 1, 275)};
    base.expectedMaxConc = 500;
    base.TimePeakConcDistr = {Class(50, 75, 2, 1, 1, 62.5), Class(75, 100, 0, 0, 1, 0)};
    base.timeExpectedMaxConc = 62.5;
    m.MonteDepthResultList = {base};

    const auto result = [](int number, std::vector<SMonteDistribution> classes, float expected) {
        SMonteVarResult r;
        r.VarNum = number;
        r.VarDistr = std::move(classes);
        r.expectedValue = expected;
        return r;
    };
    // Each expected value is the sum of its classes' expected values, e.g. 537.5 + 612.5 = 1150.
    m.MonteVarResultList = {
        result(0, {Class(1000, 1150, 1, 0.5, 0.5, 537.5), Class(1150, 1300, 1, 0.5, 1, 612.5)}, 1150.f),
        result(1, {Class(1.15, 1.2, 1, 0.5, 0.5, 0.5875), Class(1.2, 1.25, 1, 0.5, 1, 0.6125)}, 1.2f),
        result(2, {Class(1.5, 1.75, 1, 0.5, 0.5, 0.8125), Class(1.75, 2, 1, 0.5, 1, 0.9375)}, 1.75f),
        result(3, {Class(45, 50, 1, 0.5, 0.5, 23.75), Class(50, 55, 1, 0.5, 1, 26.25)}, 50.f)};
    return m;
}

ModelDocument SensitivityModel() {
    ModelDocument m = OneLayerModel();
    m.GeneralData.Title = "Sensitivity of the clay liner";
    m.SensitivityAnalysis = true;
    // Each single class below counts all 3 simulations with probability 1.
    m.NSim = 3;
    m.NVar = 2;
    m.NRange = 1;
    SMonteVar diffusion = Variable(3, 1, 0.01, 0.03);
    diffusion.LayerNo = 2;
    m.MonteVarList = {Variable(1, 5, -5, 0.3), diffusion};

    SMonteDepthResult base;
    base.depth = 1.2;
    base.PeakConcDistr = {Class(10, 20, 3, 1, 1, 15)};
    base.expectedMaxConc = 15;
    base.TimePeakConcDistr = {Class(100, 200, 3, 1, 1, 150)};
    base.timeExpectedMaxConc = 150;
    m.MonteDepthResultList = {base};
    SMonteVarResult velocity;
    velocity.VarNum = 0;
    velocity.VarDistr = {Class(0.005, 0.01, 3, 1, 1, 0.0075)};
    velocity.expectedValue = 0.0075f;
    SMonteVarResult diffusionResult;
    diffusionResult.VarNum = 1;
    diffusionResult.VarDistr = {Class(0.01, 0.03, 3, 1, 1, 0.02)};
    diffusionResult.expectedValue = 0.02f;
    m.MonteVarResultList = {velocity, diffusionResult};
    return m;
}

std::string GoldenText(const std::string& name) {
    // The file is read in binary, so line ends are compared byte for byte with the report.
    const std::filesystem::path file = SourceDir() / "tests" / "results" / "report" / "golden" / name;
    std::ifstream in(file, std::ios::binary);
    // A missing golden file throws instead of comparing the report with empty text.
    if (!in) throw std::runtime_error("cannot read the golden file " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path ArtefactFolder() {
    const std::filesystem::path folder = BinaryDir() / "tests" / "results" / "artefacts";
    // Creates the folder and its parents when absent; an existing folder is left as it is.
    std::filesystem::create_directories(folder);
    return folder;
}

namespace {

// Fixes every unit text of a period, including those of the finite-mass values (thickness, growth
// rate, density) that only the caller sets.
SVariableGroup Period(double endTime, int increments, double conc, double rateConc, double height,
                      double volume, double velocity, double dispersion, double baseVelocity) {
    SVariableGroup g;
    g.EndTime = endTime;
    g.uEndTime = "a";
    g.Increments = increments;
    g.Conc = conc;
    g.uConc = "mg/L";
    g.RateConc = rateConc;
    g.uRateConc = "mg/L/a";
    g.Height = height;
    g.uHeight = "m";
    g.Volume = volume;
    g.uVolume = "m/a";
    g.Velocity = velocity;
    g.uVelocity = "m/a";
    g.Dispersion = dispersion;
    g.uDispersion = "m";
    g.BaseVelocity = baseVelocity;
    g.uBaseVelocity = "m/a";
    g.uThickness = "m";
    g.uGRate = "a";
    g.uDensity = "kg/m^3";
    return g;
}

// Diffusion, porosity, density and distribution default to the clay liner's values from
// OneLayerModel (0.018, 0.35, 1.9, 1.5), so only an interval that overrides them differs from the
// layer.
SSinkGroup Interval(double minDepth, double maxDepth, double velocity, double outRate, double phase,
                    double inRate, double halfLife) {
    SSinkGroup g;
    g.MinDepth = minDepth;
    g.uMinDepth = "m";
    g.MaxDepth = maxDepth;
    g.uMaxDepth = "m";
    g.Velocity = velocity;
    g.uVelocity = "m/a";
    g.OutRate = outRate;
    g.uOutRate = "m/a";
    g.Phase = phase;
    g.InRate = inRate;
    g.uInRate = "m/a";
    g.Diffusion = 0.018;
    g.uDiffusion = "m^2/a";
    g.Porosity = 0.35;
    g.Density = 1.9;
    g.uDensity = "g/cm^3";
    g.Distribution = 1.5;
    g.uDistribution = "cm^3/g";
    g.HalfLife = halfLife;
    g.uHalfLife = "a";
    return g;
}

// NGroups is stored apart from the list, so a test can make the count and the list disagree.
SSink Sink(int nGroups, std::vector<SSinkGroup> groups) {
    SSink sink;
    sink.NGroups = nGroups;
    sink.Groups = std::move(groups);
    return sink;
}

}  // namespace

ModelDocument TimeVaryingModel() {
    ModelDocument m = OneLayerModel();
    m.GeneralData.Title = "Liner under changing leachate";
    m.VariableProperties = true;
    m.PassiveSink = true;
    m.PhaseChange = true;
    m.InFlow = true;

    SVariable& v = m.VariableData;
    v.NGroups = 2;
    v.StartTime = 0;
    v.uStartTime = "a";
    v.Layers = true;
    v.Decay = true;
    // The periods have 2 + 3 = 5 increments, one for each of the five sinks below.
    SVariableGroup filling = Period(10, 2, 1000, 0.5, 0.3, 0.15, 0.01, 0.5, 1);
    SVariableGroup closed = Period(35, 3, 800, -2.5, 0.25, 0.1, 0.02, 0.25, 1.5);
    closed.Thickness = 10;
    closed.GRate = 12;
    closed.Proportion = 0.002;
    closed.Density = 1200;
    closed.WaterContent = 0.3;
    v.Groups = {filling, closed};

    SSinkGroup lower = Interval(0.6, 1.2, 0.009, 0, 1, 0, 50);
    lower.Diffusion = 0.02;
    lower.Porosity = 0.3;
    lower.Density = 2;
    lower.Distribution = 1;
    // This interval sits in the third sink's list beyond its count of 1, so it is held but not
    // counted.
    SSinkGroup unused = Interval(9, 9, 9, 9, 9, 9, 9);
    m.SinkList = {Sink(2, {Interval(0, 0.6, 0.01, 0.001, 0.5, 0.002, 100), lower}),
                  Sink(1, {Interval(0, 1.2, 0.012, 0.0005, 0, 0.001, 100)}),
                  Sink(1, {Interval(0, 1.2, 0.02, 0.002, 0.25, 0.003, 75), unused}),
                  Sink(1, {Interval(0, 1.2, 0.025, 0.0025, 0.25, 0.0035, 1e20)}),
                  Sink(1, {Interval(0, 1.2, 0.03, 1.5e-5, 0.25, 0.004, 60)})};
    return m;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops each '\n' but keeps a '\r'. A final line end adds no empty line, so "a\nb\n"
    // and "a\nb" both give two lines.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void ExpectGolden(const std::string& actual, const std::string& goldenName) {
    const std::string expected = GoldenText(goldenName);
    // A match writes no artefact.
    if (actual == expected) return;
    const std::filesystem::path written = ArtefactFolder() / goldenName;
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the failure is reported.
    std::ofstream(written, std::ios::binary) << actual;
    const std::vector<std::string> want = Lines(expected);
    const std::vector<std::string> got = Lines(actual);
    std::size_t line = 0;
    while (line < want.size() && line < got.size() && want[line] == got[line]) ++line;
    // ADD_FAILURE is non-fatal, so the calling test goes on after a mismatch.
    ADD_FAILURE() << goldenName << " differs from the report from line " << line + 1
                  << " on\n  expected: " << (line < want.size() ? want[line] : "<end of file>")
                  << "\n  actual:   " << (line < got.size() ? got[line] : "<end of report>")
                  << "\n(the whole report is in " << written.string() << ")";
}

std::string Report(const ModelDocument& model) {
    ReportTextWriter writer;
    // ListOutput writes the whole report, every section the model asks for, into the writer.
    ListOutput(model, writer);
    return writer.Text();
}

}  // namespace quellix::test

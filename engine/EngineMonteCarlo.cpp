// Monte Carlo and sensitivity runs: the set-up, the draws, the reset between simulations, the statistics.
#include "engine/Engine.h"

#include "engine/RunRefusals.h"

#include "model/records/ModelDocument.h"
#include "model/units/Units.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace quellix {

namespace {

// Variable codes of the engine (the model's code + 1) and distributions.
enum VariableCode { kSourceConc = 1, kDarcyVelocity, kThickness, kDiffusion, kDistCoef, kPeriodEnd };
enum Distribution { kUniform = 1, kTriangular, kGeneral, kNormal, kLogNormal };

// Uniform numbers are drawn on a grid of 10000 values from 0 to 0.9999.
constexpr int kUniformSteps = 10000;
constexpr double kUniformStep = 0.0001;

// The statistics ask whether the user has stopped the run once per this many simulations: a million
// simulations of many times and depths take them seconds.
constexpr int kSimulationsPerStopCheck = 4096;

// The value of variable v for the uniform number u, by its distribution. A distribution of zero width
// gives its minimum.
double SampledValue(const SMonteData& m, int v, double u, bool sensitivity) {
    const double a = m.VarMinimum[v];
    const double b = m.VarMaximum[v];
    switch (m.VarDistr[v]) {
        case kUniform:
            if (!sensitivity) return a + (b - a) * u;
            // A sensitivity analysis steps evenly from the minimum to the maximum.
            if (m.NSim < 2) return a;
            return a + (m.CurrentSim - 1) * (b - a) / (m.NSim - 1);
        case kTriangular: {
            if (b == a) return a;
            const double f = (m.VarMode[v] - a) / (b - a);
            if (u > f) return a + (b - a) * (1.0 - std::sqrt((1.0 - u) * (1.0 - f)));
            return a + (b - a) * std::sqrt(u * f);
        }
        case kGeneral: {
            // Values V and cumulative probabilities P, 1 … n; beyond the table the end segments go on.
            const int n = m.VarPoints[v];
            const std::vector<double>& V = m.VarTableValue[v];
            const std::vector<double>& P = m.VarTableProb[v];
            if (n < 2) return n == 1 ? V[1] : a;
            int j = n - 1;
            if (!(P[n] < u)) {
                j = 1;
                while (j < n - 1 && P[j + 1] < u) ++j;
            }
            const double dp = P[j + 1] - P[j];
            if (dp == 0.0) return u > P[j + 1] ? V[j + 1] : V[j];
            return V[j] + (V[j + 1] - V[j]) * (u - P[j]) / dp;
        }
        case kNormal:
            return a + b * Engine::NormalQuantile(u);
        case kLogNormal: {
            // e^230 (about 7.7e99) is the largest value drawn.
            const double y = std::min(a + b * Engine::NormalQuantile(u), 230.0);
            return std::exp(y);
        }
        default:
            return a;
    }
}

// The sublayers s of layer L (1-based) as the layer set-up divided them.
template <class F>
void ForLayerSublayers(const Engine& e, int layer, F&& f) {
    if (layer < 1 || layer >= static_cast<int>(e.LayerFirstSublayer.size())) return;
    const int first = e.LayerFirstSublayer[layer];
    const int last = std::min(first + e.LayerSublayerCount[layer] - 1, e.NSublayers);
    for (int s = first; s <= last; ++s) f(s);
}

// Writes the sampled value x of variable v over the engine data it replaces.
void ApplySample(Engine& e, const ModelDocument& model, int v, double x) {
    const SMonteData& m = e.MonteWork;
    switch (m.VarCode[v]) {
        case kSourceConc: {
            const int g = m.VarPeriod[v];
            double bound = x;
            if (e.TimeVarying) {
                if (g >= 1 && g < static_cast<int>(e.PeriodSourceConc.size())) e.PeriodSourceConc[g] = x;
            } else {
                e.SourceConc = x;
                if (e.SourceDecayRate > 0.0L && e.RefHeight > 0.0L) {
                    bound += static_cast<double>(e.UndissolvedMass * e.WasteThickness / e.RefHeight);
                }
            }
            // The plausibility bounds follow the sampled source as the run's follow the model's.
            e.ExpectedMaxConc = std::max(e.ExpectedMaxConc, 1.1 * bound);
            e.BaseConcLimit = std::max(e.BaseConcLimit, 100.0 * bound);
            break;
        }
        case kDarcyVelocity: {
            if (e.TimeVarying || e.PassiveSinks) break;  // recorded only
            e.Velocity = x;
            double peclet = 0.0;
            for (int s = 1; s <= e.NSublayers; ++s) {
                if (e.EffectiveDispersion[s] > 0.0) {
                    e.AdvectionTerm[s] = (0.5 * x / e.LayerDispersion[s]) / e.LayerPorosity[s];
                } else {
                    e.AdvectionTerm[s] = 0.5 * x / (-e.EffectiveDispersion[s]);
                }
                e.AdvectionTermSq[s] = e.AdvectionTerm[s] * e.AdvectionTerm[s];
                e.NodeAdvectionTerm[s] = e.AdvectionTerm[s];
                peclet = std::max(peclet, std::abs(x) / e.LayerDispersion[s]);
            }
            e.MaxPeclet = e.InterfaceDepth[e.NInterfaces] * peclet;
            break;
        }
        case kThickness: {
            const int layer = m.VarLayer[v];
            if (layer < 1 || layer >= static_cast<int>(e.LayerSublayerCount.size())) break;
            const int count = e.LayerSublayerCount[layer];
            ForLayerSublayers(e, layer, [&](int s) { e.SublayerThickness[s] = x / count; });
            break;
        }
        case kDiffusion:
            ForLayerSublayers(e, m.VarLayer[v], [&](int s) {
                if (e.EffectiveDispersion[s] > 0.0) {
                    const double d = e.LayerDispersion[s];
                    e.LayerDispersion[s] = x;
                    e.Dispersion[s] = x;  // in force: time-varying periods start from it
                    e.AdvectionTerm[s] = e.AdvectionTerm[s] * d / x;
                    e.AdvectionTermSq[s] = e.AdvectionTerm[s] * e.AdvectionTerm[s];
                    e.EffectiveDispersion[s] = x * e.EffectiveDispersion[s] / d;
                } else {
                    e.LayerDispersion[s] = x;
                }
            });
            break;
        case kDistCoef: {
            const int layer = m.VarLayer[v];
            // The fracture sets of the layer itself (its half block widths are those of its sets).
            int sets = 1;
            if (layer >= 1 && layer <= static_cast<int>(model.LayerList.size())) {
                const int type = model.LayerList[layer - 1].FractureType;
                sets = type >= 3 ? 3 : (type == 2 ? 2 : 1);
            }
            ForLayerSublayers(e, layer, [&](int s) {
                if (e.EffectiveDispersion[s] > 0.0) {
                    e.LayerInvCapacity[s] = 1.0 / (e.DryDensity[s] * x + e.LayerPorosity[s]);
                    e.InvCapacity[s] = e.LayerInvCapacity[s];
                    e.EffectiveDispersion[s] =
                        e.LayerDispersion[s] * e.LayerPorosity[s] * e.LayerInvCapacity[s];
                } else {
                    double inverseBlocks = 1.0 / e.HalfBlock1[s];
                    if (sets >= 2) inverseBlocks += 1.0 / e.HalfBlock2[s];
                    if (sets >= 3) inverseBlocks += 1.0 / e.HalfBlock3[s];
                    e.LayerInvCapacity[s] = inverseBlocks * x;
                }
            });
            break;
        }
        case kPeriodEnd: {
            // x is the end time of period g: later periods keep their lengths, earlier ones that ended
            // after x are squeezed in front of it.
            const int g = m.VarPeriod[v];
            std::vector<double>& E = e.PeriodEndTime;
            if (!e.TimeVarying || g < 1 || g > e.NPeriods || e.NPeriods >= static_cast<int>(E.size())) break;
            const double delta = x - E[g];
            for (int p = 1; p <= e.NPeriods; ++p) {
                if (p < g) {
                    if (E[p] > x) E[p] = p == 1 ? 0.5 * x : 0.5 * (E[p - 1] + x);
                } else {
                    E[p] += delta;
                }
            }
            break;
        }
        default:
            break;
    }
}

// Why a run cannot compute the layer whose thickness, dispersion coefficient or distribution
// coefficient the draw x of variable v replaces, as the layer's message; empty when it can. The other
// values of the layer are the model's.
std::string RefusedDraw(const Engine& e, const ModelDocument& model, int v, double x) {
    const SMonteData& m = e.MonteWork;
    const int code = m.VarCode[v];
    const int layer = m.VarLayer[v];
    // A period's end at or before the start of the periods would leave the periods before it no time
    // (the draw moves the later ones with it and squeezes the earlier ones in front of it).
    if (code == kPeriodEnd && e.TimeVarying && !(x > e.ProfileStartTime)) {
        return "Time-varying properties, period " + std::to_string(m.VarPeriod[v]) +
               ": the end time must be later than the start of the periods.";
    }
    if (code < kThickness || code > kDistCoef) return {};
    if (layer < 1 || layer > static_cast<int>(model.LayerList.size())) return {};
    const SLayer& record = model.LayerList[layer - 1];
    LayerValues values = WorkingLayerValues(record, model.Units);
    if (code == kThickness) {
        values.Thickness = x;
    } else if (code == kDiffusion) {
        values.Dispersion = x;
    } else if (record.FractureType == 0) {
        values.DistCoef = x;
    } else {
        // In a fractured layer the draw is the fractures' surface sorption (see ApplySample).
        std::string why;
        ForLayerSublayers(e, layer, [&](int s) {
            if (!why.empty() || e.EffectiveDispersion[s] > 0.0) return;
            const int sets = record.FractureType >= 3 ? 3 : (record.FractureType == 2 ? 2 : 1);
            double inverseBlocks = 1.0 / e.HalfBlock1[s];
            if (sets >= 2) inverseBlocks += 1.0 / e.HalfBlock2[s];
            if (sets >= 3) inverseBlocks += 1.0 / e.HalfBlock3[s];
            why = RefusedFractureRetardation(1.0 + inverseBlocks * x);
        });
        return why.empty() ? why : RefusedLayerPrefix(record, layer - 1) + why;
    }
    const std::string why = RefusedLayerValues(values);
    return why.empty() ? why : RefusedLayerPrefix(record, layer - 1) + why;
}

// Class k = 1 … nRange of x in classes of `width` from `minimum`; values beyond the classes are counted
// in the end classes, and every value in the first of classes of width 0.
int ClassOf(double x, double minimum, double width, int nRange) {
    if (width == 0.0) return 1;
    const double k = std::trunc((x - minimum) / width + 1.0);
    if (!(k >= 1.0)) return 1;
    if (k > nRange) return nRange;
    return static_cast<int>(k);
}

// The NRange classes of a frequency distribution from counts[1 … nRange] over nSim simulations, and its
// expected value (the sum of class midpoints times probabilities) in `expected`. Of a width of 0 (a value
// that no simulation changes) the distribution is one class at that value, which is its expected value.
std::vector<SMonteDistribution> DistributionClasses(const std::vector<double>& counts, double minimum,
                                                    double width, int nRange, int nSim, double& expected) {
    if (width == 0.0) {
        double count = 0.0;
        for (int k = 1; k <= nRange; ++k) count += counts[k];
        const double p = count / nSim;
        expected = minimum * p;
        return {SMonteDistribution{minimum, minimum, static_cast<int>(count), p, p, expected}};
    }
    std::vector<SMonteDistribution> classes(nRange);
    double cumulative = 0.0;
    expected = 0.0;
    for (int k = 1; k <= nRange; ++k) {
        const double count = counts[k];
        const double p = count / nSim;
        cumulative += p;
        const double lower = minimum + (k - 1) * width;
        SMonteDistribution& c = classes[k - 1];
        c.minValue = lower;
        c.maxValue = lower + width;
        c.numOccur = static_cast<int>(count);
        c.prob = p;
        c.cumProb = cumulative;
        c.expectedValue = (width + 2.0 * lower) * p * 0.5;
        expected += c.expectedValue;
    }
    return classes;
}

}  // namespace

bool Engine::Run(ModelDocument& model, RunUi& ui, RandomSource& random) {
    Engine engine(model, ui);
    engine.UseRandomSource(random);
    return engine.RunToEnd();
}

// Algorithm AS 70 (Odeh and Evans, Applied Statistics 23, 1974) with its published coefficients.
double Engine::NormalQuantile(double p) {
    static constexpr double P[5] = {-0.322232431088, -1.0, -0.342242088547, -0.0204231210245,
                                    -0.453642210148e-4};
    static constexpr double Q[5] = {0.0993484626060, 0.588581570495, 0.531103462366, 0.103537752850,
                                    0.38560700634e-2};
    const double q = p > 0.5 ? 1.0 - p : p;
    double z = 8.0;
    if (q > 1e-19) {
        const double y = std::sqrt(-std::log(q * q));
        z = y + ((((y * P[4] + P[3]) * y + P[2]) * y + P[1]) * y + P[0]) /
                    ((((y * Q[4] + Q[3]) * y + Q[2]) * y + Q[1]) * y + Q[0]);
    }
    return p < 0.5 ? -z : z;
}

// The variables of the run, the sublayers of each layer, the generator's start and the raw results, each
// list sized by what a simulation stores: NSim × result times × output depths.
void Engine::SetupMonteCarlo() {
    SMonteData& m = MonteWork;
    m.NSim = Model.NSim;
    m.NVar = std::clamp(Model.NVar, 0, static_cast<int>(Model.MonteVarList.size()));
    m.NRange = Model.NRange;
    m.All = Model.All;
    if (m.NSim < 1) {
        ReportInputError("The number of simulations must be at least 1.");
        return;
    }
    if (m.NRange < 1) {
        ReportInputError("The number of ranges of the result distributions must be at least 1.");
        return;
    }

    const int layers = std::min(NLayers, static_cast<int>(Model.LayerList.size()));
    const std::size_t n = static_cast<std::size_t>(m.NVar) + 1;
    m.VarCode.assign(n, 0);
    m.VarPeriod.assign(n, 0);
    m.VarLayer.assign(n, 0);
    m.VarDistr.assign(n, 0);
    m.VarPoints.assign(n, 0);
    m.VarMinimum.assign(n, 0.0);
    m.VarMaximum.assign(n, 0.0);
    m.VarMode.assign(n, 0.0);
    m.VarTableValue.assign(n, {});
    m.VarTableProb.assign(n, {});
    for (int v = 1; v <= m.NVar; ++v) {
        const SMonteVar& var = Model.MonteVarList[v - 1];
        const std::string which = "Variable " + std::to_string(v) + ": ";
        if (var.Code < 0 || var.Code > 5) {
            ReportInputError(which + "the variable code " + std::to_string(var.Code) + " is not known.");
            return;
        }
        if (var.Distr < kUniform || var.Distr > kLogNormal) {
            ReportInputError(which + "the distribution " + std::to_string(var.Distr) + " is not known.");
            return;
        }
        m.VarCode[v] = var.Code + 1;
        if ((m.VarCode[v] == kSourceConc && TimeVarying) || m.VarCode[v] == kPeriodEnd) {
            m.VarPeriod[v] = var.TimeGroup;
            if (TimeVarying && (var.TimeGroup < 1 || var.TimeGroup > NPeriods)) {
                ReportInputError(which + "the time period must be between 1 and " + std::to_string(NPeriods) +
                                 ".");
                return;
            }
        }
        if (m.VarCode[v] >= kThickness && m.VarCode[v] <= kDistCoef) {
            m.VarLayer[v] = var.LayerNo;
            if (var.LayerNo < 1 || var.LayerNo > layers) {
                ReportInputError(which + "the layer number must be between 1 and " + std::to_string(layers) +
                                 ".");
                return;
            }
        }
        m.VarDistr[v] = var.Distr;
        if (var.Distr == kGeneral) {
            const int points = std::clamp(var.NPoints, 0, static_cast<int>(var.Points.size()));
            if (points < 1) {
                ReportInputError(which + "the general distribution has no points.");
                return;
            }
            m.VarPoints[v] = points;
            m.VarTableValue[v].assign(points + 1, 0.0);
            m.VarTableProb[v].assign(points + 1, 0.0);
            for (int p = 1; p <= points; ++p) {
                m.VarTableValue[v][p] = var.Points[p - 1].Value;
                m.VarTableProb[v][p] = var.Points[p - 1].Prob;
            }
            m.VarMinimum[v] = m.VarTableValue[v][1];
            m.VarMaximum[v] = m.VarTableValue[v][points];
        } else {
            m.VarMinimum[v] = var.Minimum;
            m.VarMaximum[v] = var.Maximum;
            if (var.Distr == kTriangular) {
                m.VarMode[v] = var.Mode;
                if ((var.Mode - var.Minimum) * (var.Mode - var.Maximum) > 0.0) {
                    ReportInputError(which + "the mode must lie between the minimum and the maximum.");
                    return;
                }
            }
        }
    }

    // The sublayers of each layer: its entered sublayers, each divided as the layer set-up divides it
    // by the maximum sublayer thickness.
    LayerFirstSublayer.assign(layers + 1, 1);
    LayerSublayerCount.assign(layers + 1, 0);
    int first = 1;
    for (int i = 0; i < layers; ++i) {
        const SLayer& layer = Model.LayerList[i];
        int count = 0;
        if (layer.NSubLayer > 0) {
            const double H = ConvertLength(layer.Thickness, layer.uThickness, Model.Units);
            const double hU = H / layer.NSubLayer;
            count = layer.NSubLayer * static_cast<int>(std::trunc(hU / Model.MaxThickness) + 1.0);
        }
        LayerFirstSublayer[i + 1] = first;
        LayerSublayerCount[i + 1] = count;
        first += count;
    }

    Random->Start();

    MonteResultTimes = NTimeList;
    if (PeakSearch) {
        MonteResultTimes = 1;
    } else if (TimeVarying) {
        MonteResultTimes = 0;
        for (int p = 1; p <= NPeriods && p < static_cast<int>(PeriodIncrements.size()); ++p) {
            MonteResultTimes += std::max(PeriodIncrements[p], 0);
        }
    }
    // One row per simulation, each sized when its simulation starts (SizeSimulationResults): a run of a
    // million simulations that is stopped early has built, and frees, only the rows it reached.
    const std::size_t sims = static_cast<std::size_t>(m.NSim);
    SMonteResult& monte = Model.MonteResultData;
    monte.Conc.assign(sims, {});
    monte.Time.assign(sims, {});
    monte.Value.assign(sims, {});
    monte.Depth.assign(static_cast<std::size_t>(NOutputDepths), 0.0);

    RunExpectedMaxConc = ExpectedMaxConc;
    RunBaseConcLimit = BaseConcLimit;
}

// The raw results of simulation CurrentSim: result times × output depths, its time of each and its
// sampled values, all 0.
void Engine::SizeSimulationResults() {
    SMonteResult& monte = Model.MonteResultData;
    const std::size_t sim = static_cast<std::size_t>(MonteWork.CurrentSim - 1);
    if (sim >= monte.Conc.size() || sim >= monte.Time.size() || sim >= monte.Value.size()) return;
    const std::size_t times = static_cast<std::size_t>(std::max(MonteResultTimes, 0));
    const std::size_t depths = static_cast<std::size_t>(std::max(NOutputDepths, 0));
    monte.Conc[sim].assign(times, std::vector<double>(depths, 0.0));
    monte.Time[sim].assign(times, 0.0);
    monte.Value[sim].assign(static_cast<std::size_t>(std::max(MonteWork.NVar, 0)), 0.0);
}

// One uniform draw per variable, in list order, also where the value does not use it.
void Engine::SampleVariables() {
    SMonteData& m = MonteWork;
    SMonteResult& monte = Model.MonteResultData;
    const std::size_t sim = static_cast<std::size_t>(m.CurrentSim - 1);
    for (int v = 1; v <= m.NVar; ++v) {
        const double u = Random->Below(kUniformSteps) * kUniformStep;
        const double x = SampledValue(m, v, u, Sensitivity);
        if (const std::string why = RefusedDraw(*this, Model, v, x); !why.empty()) {
            ReportInputError("Monte Carlo simulation " + std::to_string(m.CurrentSim) + " drew " +
                             FormatG(x, 6) + " for variable " + std::to_string(v) +
                             ", which a run cannot compute (narrow its distribution). " + why);
            return;
        }
        ApplySample(*this, Model, v, x);
        if (sim < monte.Value.size() && static_cast<std::size_t>(v - 1) < monte.Value[sim].size()) {
            monte.Value[sim][v - 1] = x;
        }
    }
}

// Everything the set-up stages built is built again from the model, so that no sampled value and no
// state of a simulation reaches the next one.
void Engine::ResetForSimulation() {
    const bool timeVarying = TimeVarying;
    const bool passiveSinks = PassiveSinks;
    const bool phaseChange = PhaseChangeOn;
    const bool sinkLayers = SinkLayerProperties;
    const bool inFlow = InFlowOn;
    const bool monteCarlo = MonteCarloRun;
    const bool sinkDecay = SinkDecay;
    const int prompts = PromptCount;
    ResetWorkingStorage();
    TimeVarying = timeVarying;
    PassiveSinks = passiveSinks;
    PhaseChangeOn = phaseChange;
    SinkLayerProperties = sinkLayers;
    InFlowOn = inFlow;
    MonteCarloRun = monteCarlo;
    SinkDecay = sinkDecay;
    PromptCount = prompts;

    // What the stages size for themselves. The solver's rows, right-hand side and solution keep their
    // size: every point writes them whole before it reads them.
    NodeConc.clear();
    SinkDecayRate.clear();
    PeriodStates.clear();
    DispersionRef.clear();
    PrevConc.clear();
    BlockA11 = BlockA12 = BlockA21 = BlockA22 = ExtComplex();
    BlockRhsTop = BlockRhsBottom = ExtComplex();

    ExpectedMaxConc = RunExpectedMaxConc;
    BaseConcLimit = RunBaseConcLimit;

    Velocity = ConvertVelocity(Model.GeneralData.Velocity, Model.GeneralData.uVelocity, Model.Units);
    NLayers = Model.GeneralData.nLayers;
    SetupLayers();
    if (InputError) return;
    SetupBoundariesAndDecay();
    if (InputError) return;
    SetupProfileAndPeriods();
    if (InputError) return;
    TakeInversionParameters();
}

// The distributions of the peak concentration of every simulation at each output depth and of the
// time of that peak. Among equal concentrations the earliest time is the time of the peak.
void Engine::MonteCarloStatistics() {
    SMonteData& m = MonteWork;
    const SMonteResult& monte = Model.MonteResultData;
    const int nS = m.NSim;
    const int nR = m.NRange;
    const int nD = NOutputDepths;
    const std::size_t depths = static_cast<std::size_t>(nD) + 1;

    m.PeakConc.assign(depths, 0.0);
    m.PeakTime.assign(depths, 0.0);
    m.MinPeakConc.assign(depths, 1e29);
    m.MaxPeakConc.assign(depths, 0.0);
    m.MinPeakTime.assign(depths, 1e29);
    m.MaxPeakTime.assign(depths, 0.0);
    m.PeakConcWidth.assign(depths, 0.0);
    m.PeakTimeWidth.assign(depths, 0.0);
    m.PeakConcCount.assign(depths, std::vector<double>(static_cast<std::size_t>(nR) + 1, 0.0));
    m.PeakTimeCount.assign(depths, std::vector<double>(static_cast<std::size_t>(nR) + 1, 0.0));

    // The peak of simulation s at depth d (1-based) into PeakConc[d] and PeakTime[d]; 0 at time 0 when
    // no concentration is above 0.
    const auto peakOf = [&](std::size_t s, int d) {
        m.PeakConc[d] = 0.0;
        m.PeakTime[d] = 0.0;
        if (s >= monte.Conc.size()) return;
        const std::size_t times = monte.Conc[s].size();
        for (std::size_t t = 0; t < times; ++t) {
            const std::vector<double>& conc = monte.Conc[s][t];
            if (static_cast<std::size_t>(d - 1) >= conc.size()) continue;
            const double c = conc[d - 1];
            if (m.PeakConc[d] < c) {
                m.PeakConc[d] = c;
                m.PeakTime[d] = s < monte.Time.size() && t < monte.Time[s].size() ? monte.Time[s][t] : 0.0;
            }
        }
    };

    for (int s = 0; s < nS; ++s) {
        if (s % kSimulationsPerStopCheck == 0) CheckStop();
        for (int d = 1; d <= nD; ++d) {
            peakOf(s, d);
            m.MinPeakConc[d] = std::min(m.MinPeakConc[d], m.PeakConc[d]);
            m.MaxPeakConc[d] = std::max(m.MaxPeakConc[d], m.PeakConc[d]);
            m.MinPeakTime[d] = std::min(m.MinPeakTime[d], m.PeakTime[d]);
            m.MaxPeakTime[d] = std::max(m.MaxPeakTime[d], m.PeakTime[d]);
        }
    }
    // A width of 0 (every simulation peaks alike) counts every simulation in the first class (ClassOf),
    // which DistributionClasses makes the one class at the value.
    for (int d = 1; d <= nD; ++d) {
        m.PeakConcWidth[d] = (m.MaxPeakConc[d] - m.MinPeakConc[d]) / nR;
        m.PeakTimeWidth[d] = (m.MaxPeakTime[d] - m.MinPeakTime[d]) / nR;
    }
    for (int s = 0; s < nS; ++s) {
        if (s % kSimulationsPerStopCheck == 0) CheckStop();
        for (int d = 1; d <= nD; ++d) {
            peakOf(s, d);
            m.PeakConcCount[d][ClassOf(m.PeakConc[d], m.MinPeakConc[d], m.PeakConcWidth[d], nR)] += 1.0;
            m.PeakTimeCount[d][ClassOf(m.PeakTime[d], m.MinPeakTime[d], m.PeakTimeWidth[d], nR)] += 1.0;
            m.PeakConc[d] = m.PeakTime[d] = 0.0;
        }
    }

    Model.MonteDepthResultList.assign(static_cast<std::size_t>(nD), SMonteDepthResult{});
    for (int d = 1; d <= nD; ++d) {
        SMonteDepthResult& result = Model.MonteDepthResultList[d - 1];
        result.depth = static_cast<std::size_t>(d - 1) < monte.Depth.size() ? monte.Depth[d - 1] : 0.0;
        result.PeakConcDistr = DistributionClasses(m.PeakConcCount[d], m.MinPeakConc[d], m.PeakConcWidth[d],
                                                   nR, nS, result.expectedMaxConc);
        result.TimePeakConcDistr = DistributionClasses(
            m.PeakTimeCount[d], m.MinPeakTime[d], m.PeakTimeWidth[d], nR, nS, result.timeExpectedMaxConc);
    }
}

// The distribution of every variable's sampled values. An end class that holds fewer than 0.001 of the
// simulations is merged into its neighbour once: the bound moves in by one class width, the width is
// computed again and the values are counted again, those beyond the bounds in the end classes.
void Engine::VariableStatistics() {
    SMonteData& m = MonteWork;
    const SMonteResult& monte = Model.MonteResultData;
    const int nS = m.NSim;
    const int nR = m.NRange;
    const int nV = m.NVar;
    const std::size_t n = static_cast<std::size_t>(nV) + 1;

    const auto value = [&](int s, int v) {
        const std::size_t si = static_cast<std::size_t>(s);
        const std::size_t vi = static_cast<std::size_t>(v - 1);
        return si < monte.Value.size() && vi < monte.Value[si].size() ? monte.Value[si][vi] : 0.0;
    };

    m.VarMinimum.assign(n, 0.0);
    m.VarMaximum.assign(n, 0.0);
    m.VarWidth.assign(n, 0.0);
    m.VarCount.assign(n, std::vector<double>(static_cast<std::size_t>(nR) + 1, 0.0));
    Model.MonteVarResultList.assign(static_cast<std::size_t>(nV), SMonteVarResult{});
    const double sparse = 0.001 * nS;

    for (int v = 1; v <= nV; ++v) {
        double& minimum = m.VarMinimum[v];
        double& maximum = m.VarMaximum[v];
        double& width = m.VarWidth[v];
        std::vector<double>& counts = m.VarCount[v];
        minimum = maximum = value(0, v);
        for (int s = 1; s < nS; ++s) {
            minimum = std::min(minimum, value(s, v));
            maximum = std::max(maximum, value(s, v));
        }
        const auto count = [&] {
            width = (maximum - minimum) / nR;
            if (!(width >= 1e-20)) width = 1e-20;
            std::fill(counts.begin(), counts.end(), 0.0);
            for (int s = 0; s < nS; ++s) counts[ClassOf(value(s, v), minimum, width, nR)] += 1.0;
        };
        count();
        bool trimmed = false;
        if (counts[1] < sparse) {
            minimum += width;
            trimmed = true;
        }
        if (counts[nR] < sparse) {
            maximum -= width;
            trimmed = true;
        }
        if (trimmed) count();

        SMonteVarResult& result = Model.MonteVarResultList[v - 1];
        double expected = 0.0;
        result.VarDistr = DistributionClasses(counts, minimum, width, nR, nS, expected);
        result.expectedValue = static_cast<float>(expected);
    }
}

}  // namespace quellix

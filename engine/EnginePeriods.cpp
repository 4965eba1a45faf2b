// Time-varying periods and passive sinks: their set-up, each period's values, the state handed on.
#include "engine/Engine.h"

#include "engine/RunRefusals.h"

#include "model/records/ModelDocument.h"
#include "model/units/Units.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace quellix {

namespace {

// ln 2 of the sink decay rates, to four figures as the decay stage has it; the conversion half-lives of
// the source take eight.
constexpr long double kLn2Sinks = 0.6931L;
constexpr double kLn2Source = 0.69314718;

// A count of increments beyond what a run takes is a slip of the keyboard rather than a model.
constexpr long long kMaxIncrements = MaxRunIncrements;

std::string PeriodText(int period) {
    return "Time-varying properties, period " + std::to_string(period) + ": ";
}

// The period of the model (from 1) that holds period p of a run, which divides each period of
// regular increments into one period per increment.
int ModelPeriod(const SVariable& variable, bool regular, int p) {
    if (!regular) return p;
    int last = 0;
    for (std::size_t k = 0; k < variable.Groups.size(); ++k) {
        last += std::max(variable.Groups[k].Increments, 1);
        if (p <= last) return static_cast<int>(k) + 1;
    }
    return p;
}

// The reference height of leachate that a run can work with.
bool UsableHeight(double height) {
    return height > 0.0 && std::isfinite(height);
}

}  // namespace

// The per-period arrays from the model's periods (each divided into its increments when the model asks
// for it), the start of the first period and, with passive sinks, the saved sink set of every period.
void Engine::SetupTimeVaryingPeriods() {
    const WorkingUnits& units = Model.Units;
    const SVariable& variable = Model.VariableData;
    MaxPeriods = MaxPeriodCount;
    RegularPeriods = variable.Regular == 0;
    NTimeList = 0;
    if (variable.Groups.empty()) {
        ReportInputError("The time-varying properties have no period.");
        return;
    }
    // A model with more periods than a run takes is refused whole rather than run in part.
    if (variable.NGroups > MaxPeriods) {
        ReportInputError("The time-varying properties have " + std::to_string(variable.NGroups) +
                         " periods; a run takes at most " + std::to_string(MaxPeriods) +
                         " periods. Reduce the number of periods.");
        return;
    }
    if (variable.NGroups > static_cast<int>(variable.Groups.size())) {
        ReportInputError("The time-varying properties count " + std::to_string(variable.NGroups) +
                         " periods and hold " + std::to_string(variable.Groups.size()) + ".");
        return;
    }
    NPeriods = std::max(variable.NGroups, 1);
    // A period that does not end after the one before would have no time of its own.
    if (const std::string why = RefusedPeriodEnds(Model, units); !why.empty()) {
        ReportInputError(why);
        return;
    }

    // The number of periods after the division into increments sizes the period arrays (never fewer
    // than MaxPeriods + 1 elements); the increments are the output times in either case.
    long long increments = 0;
    for (int k = 1; k <= NPeriods; ++k) {
        const int n = variable.Groups[k - 1].Increments;
        if (n < 1) {
            ReportInputError(PeriodText(k) + "the number of increments must be at least 1.");
            return;
        }
        increments += n;
    }
    if (increments > kMaxIncrements) {
        ReportInputError("The time-varying periods have more than " + std::to_string(kMaxIncrements) +
                         " increments in all. Reduce the numbers of increments.");
        return;
    }
    const long long divided = RegularPeriods ? increments : NPeriods;
    const std::size_t size = static_cast<std::size_t>(std::max<long long>(divided, MaxPeriods)) + 1;
    for (auto* a :
         {&PeriodSourceConc, &PeriodSourceRate, &PeriodRefHeight, &PeriodCollectedFlux, &PeriodWasteThickness,
          &PeriodSourceDecayRate, &PeriodWasteDensity, &PeriodMassFraction, &PeriodWaterContent,
          &PeriodVelocity, &PeriodDispersion, &PeriodBaseVelocity, &PeriodEndTime}) {
        a->assign(size, 0.0);
    }
    PeriodIncrements.assign(size, 0);

    if (std::abs(ProfileOn - 1.0) > 1e-6) {
        ProfileStartTime = ConvertTime(variable.StartTime, variable.uStartTime, units);
    }
    double start = ProfileStartTime;
    int p = 0;
    FirstSinkSetup = true;
    // The waste's contaminant content is a proportion of its density, in kg/m3: the concentration that
    // derives a reference height from it is taken in kg/m3 as well.
    WorkingUnits massUnits = units;
    massUnits.ConcUnit = "kg/m3";

    for (int k = 1; k <= NPeriods; ++k) {
        const SVariableGroup& group = variable.Groups[k - 1];
        ++p;
        double end = ConvertTime(group.EndTime, group.uEndTime, units);
        PeriodIncrements[p] = group.Increments;
        PeriodSourceConc[p] = ConvertConcentration(group.Conc, group.uConc, units);
        const double concIncr = group.ConcIncr;
        const double velocityIncr = group.VelocityIncr;
        const double baseIncr = group.BaseIncr;
        const double leachateIncr = group.LeachateIncr;

        ExpectedMaxConc = std::max(ExpectedMaxConc, PeriodSourceConc[p] + PeriodIncrements[p] * concIncr);
        ExpectedMaxConc = std::max(ExpectedMaxConc, PeriodSourceConc[p]);

        if (TopBoundary == 3) {
            PeriodSourceRate[p] = ConvertRate(group.RateConc, group.uRateConc, units);
            PeriodRefHeight[p] = ConvertLength(group.Height, group.uHeight, units);
            PeriodCollectedFlux[p] = ConvertVelocity(group.Volume, group.uVolume, units);
            if (PeriodRefHeight[p] <= 1e-8) {
                // No height given: it follows from the waste, as for a source without periods.
                PeriodWasteThickness[p] = ConvertLength(group.Thickness, group.uThickness, units);
                const double halfLife = ConvertTime(group.GRate, group.uGRate, units);
                PeriodSourceDecayRate[p] = halfLife;  // a rate once every period is set up
                PeriodWasteDensity[p] = ConvertDensity(group.Density, group.uDensity, units);
                PeriodWaterContent[p] = group.WaterContent;
                PeriodMassFraction[p] = group.Proportion * 0.01;  // a percentage in the model
                if (halfLife > 1e-8) {
                    PeriodRefHeight[p] = PeriodWasteThickness[p] * PeriodWaterContent[p];
                } else if (PeriodSourceConc[p] < 0.0 && p > 1) {
                    // The source continues from the previous period: so does its height.
                    PeriodRefHeight[p] = PeriodRefHeight[p - 1];
                } else {
                    const double c0 = ConvertConcentration(group.Conc, group.uConc, massUnits);
                    if (const std::string why = RefusedSourceConcentration(group.Conc, group.uConc, c0);
                        !why.empty()) {
                        ReportInputError(PeriodText(k) + why);
                        return;
                    }
                    PeriodRefHeight[p] =
                        (PeriodMassFraction[p] * PeriodWasteDensity[p] * PeriodWasteThickness[p]) / c0;
                }
                if (!UsableHeight(PeriodRefHeight[p])) {
                    ReportInputError(
                        PeriodText(k) +
                        "the finite-mass source has a reference height of leachate of zero. Give "
                        "the height, or a waste thickness with its proportion of mass, density and "
                        "initial concentration (with a conversion half-life, a water content).");
                    return;
                }
            }
            const double gain = PeriodSourceRate[p] * (end - start);
            if (gain > 0.0) ExpectedMaxConc += gain;
        }

        PeriodVelocity[p] = ConvertVelocity(group.Velocity, group.uVelocity, units);
        PeriodDispersion[p] = ConvertLength(group.Dispersion, group.uDispersion, units);  // a dispersivity
        // A negative one lowers the sublayers' dispersion with the flow; each period checks what it gives.
        if (!std::isfinite(PeriodDispersion[p])) {
            ReportInputError(PeriodText(k) + "the dispersivity must be a finite number.");
            return;
        }
        PeriodBaseVelocity[p] =
            BottomBoundary == 3 ? ConvertVelocity(group.BaseVelocity, group.uBaseVelocity, units) : 0.0;
        ExpectedMaxConc = std::max(ExpectedMaxConc, PeriodSourceConc[p]);

        if (!RegularPeriods) {
            PeriodEndTime[p] = end;
            start = end;
            continue;
        }
        // The period in equal increments, each a period of one output time whose values grow by the
        // increments per step.
        const int added = PeriodIncrements[p] - 1;
        double step = 0.0;
        if (PeriodIncrements[p] > 1) {
            step = (end - start) / PeriodIncrements[p];
            PeriodIncrements[p] = 1;
            end = start + step;
        }
        PeriodEndTime[p] = end;
        start = end;
        for (int m = 0; m < added; ++m) {
            ++p;
            end = start + step;
            PeriodEndTime[p] = end;
            start = end;
            PeriodIncrements[p] = 1;
            PeriodSourceDecayRate[p] = PeriodSourceDecayRate[p - 1];
            PeriodSourceConc[p] = PeriodSourceConc[p - 1] + concIncr;
            ExpectedMaxConc = std::max(ExpectedMaxConc, PeriodSourceConc[p]);
            if (TopBoundary == 3) {
                PeriodSourceRate[p] = PeriodSourceRate[p - 1];
                PeriodRefHeight[p] = PeriodRefHeight[p - 1];
                PeriodCollectedFlux[p] = PeriodCollectedFlux[p - 1] + leachateIncr;
            }
            PeriodVelocity[p] = PeriodVelocity[p - 1] + velocityIncr;
            PeriodDispersion[p] = PeriodDispersion[p - 1];
            PeriodBaseVelocity[p] = BottomBoundary == 3 ? PeriodBaseVelocity[p - 1] + baseIncr : 0.0;
        }
    }
    NPeriods = p;

    for (p = 1; p <= NPeriods; ++p) {
        PeriodSourceDecayRate[p] =
            PeriodSourceDecayRate[p] > 0.0 ? kLn2Source / PeriodSourceDecayRate[p] : 0.0;
        if (BottomBoundary == 3) {
            PeriodBaseVelocity[p] = static_cast<double>(PeriodBaseVelocity[p] / BasePorosity);
        }
    }

    if (!PassiveSinks) return;
    // The sink sets are prepared in period order, each on the arrays the one before left.
    PeriodStates.assign(NPeriods, SSinkTmp{});
    for (p = 1; p <= NPeriods; ++p) {
        const long long set = PeriodSinkSet(p);
        if (set >= static_cast<long long>(Model.SinkList.size())) {
            ReportInputError("Passive sinks: period " + std::to_string(p) + " needs sink set " +
                             std::to_string(set + 1) + ", and the model holds " +
                             std::to_string(Model.SinkList.size()) + ".");
            return;
        }
        SetupPassiveSinks(static_cast<int>(set));
        if (InputError) return;
        SavePeriodState(static_cast<int>(set));
        FirstSinkSetup = false;
    }
}

long long Engine::PeriodSinkSet(int period) const {
    if (RegularPeriods) return period - 1;
    long long set = 0;
    for (int k = 1; k < period; ++k) set += std::max(0, Model.VariableData.Groups[k - 1].Increments);
    return set;
}

// Sink set sinkSet (0-based): in the sublayers whose top lies in one of its depth intervals, the sink
// velocity, the removal and inflow rates, the phase-change factor and, with time-varying layer
// properties or decay, the interval's porosity, dispersion, capacity and decay. Removal and inflow are
// turned into rates per unit volume of the column by the length of the landfill base.
void Engine::SetupPassiveSinks(int sinkSet) {
    const WorkingUnits& units = Model.Units;
    if (sinkSet < 0 || sinkSet >= static_cast<int>(Model.SinkList.size())) {
        ReportInputError("Passive sinks: the model holds no sink set " + std::to_string(sinkSet + 1) + ".");
        return;
    }
    const SSink& sink = Model.SinkList[sinkSet];
    const std::size_t used = static_cast<std::size_t>(NInterfaces) + 3;
    // Every run starts from its own sink decay; later sets add to what the earlier left.
    if (FirstSinkSetup) {
        SinkDecayRate.assign(used, 0.0);
    } else if (SinkDecayRate.size() < used) {
        SinkDecayRate.resize(used, 0.0);
    }
    if (BottomBoundary != 3 && FirstSinkSetup) {
        const SBoundaryBottom3& base = Model.BoundaryData.Bottom3;
        BaseLength = ConvertLength(base.Length, base.uLength, units);
        BaseWidth = ConvertLength(base.Width, base.uWidth, units);
    }
    if (!(BaseLength > 0.0L) || !std::isfinite(static_cast<double>(BaseLength))) {
        ReportInputError(
            "The passive sinks need the length of the landfill base: it must be greater than zero.");
        return;
    }

    double topHalfLife = 0.0;
    double baseHalfLife = 0.0;
    if (SinkDecay) {
        // The switches of the first set decide for every set; the half-lives are the set's own.
        const SSink& first = Model.SinkList[0];
        if (first.TopDecay == 1) topHalfLife = ConvertTime(sink.TopHalfLife, sink.uTopHalfLife, units);
        if (first.BottomDecay == 1)
            baseHalfLife = ConvertTime(sink.BottomHalfLife, sink.uBottomHalfLife, units);
    }

    std::vector<bool> covered(static_cast<std::size_t>(NSublayers) + 1, false);
    const int nGroups = std::clamp(sink.NGroups, 0, static_cast<int>(sink.Groups.size()));
    for (int g = 1; g <= nGroups; ++g) {
        const SSinkGroup& group = sink.Groups[g - 1];
        double top = ConvertLength(group.MinDepth, group.uMinDepth, units);
        double bottom = ConvertLength(group.MaxDepth, group.uMaxDepth, units);
        // Under time-varying properties the three are factors of the period's Darcy velocity, which the
        // period multiplies them by: numbers without a unit, whatever unit text the interval holds.
        const auto velocityOrFactor = [&](double value, const std::string& unit) {
            return TimeVarying ? value : ConvertVelocity(value, unit, units);
        };
        const double velocity = velocityOrFactor(group.Velocity, group.uVelocity);
        double out = velocityOrFactor(group.OutRate, group.uOutRate);
        double in = InFlowOn ? velocityOrFactor(group.InRate, group.uInRate) : 0.0;
        const long double phase = PhaseChangeOn ? group.Phase : 1.0;
        // The factor multiplies the equations of the sublayers it covers (a negative one too); 0 leaves
        // the column without them, and its solution without a value.
        if (phase == 0.0L || !std::isfinite(static_cast<double>(phase))) {
            ReportInputError("Passive sinks, set " + std::to_string(sinkSet + 1) + ", interval " +
                             std::to_string(g) + ": the phase parameter must be a number other than zero.");
            return;
        }
        double dispersion = 0.0;
        double porosity = 0.0;
        double rhoKd = 0.0;
        if (SinkLayerProperties) {
            dispersion = ConvertDiffusion(group.Diffusion, group.uDiffusion, units);
            porosity = group.Porosity;
            rhoKd = ConvertDensity(group.Density, group.uDensity, units) *
                    ConvertDistCoef(group.Distribution, group.uDistribution, units);
        }
        const double halfLife = SinkDecay ? ConvertTime(group.HalfLife, group.uHalfLife, units) : 0.0;
        if (out < 0.0) out = 0.0;
        if (in < 0.0) in = 0.0;
        // An interface on an end of the interval belongs to it.
        top -= 1e-8;
        bottom += 1e-8;

        for (int j = 1; j <= NSublayers; ++j) {
            if (!(top <= InterfaceDepth[j] && InterfaceDepth[j] <= bottom)) continue;
            covered[j] = true;
            SinkVelocity[j] = velocity;
            SinkRemoval[j] = out;
            SinkInflow[j] = in;
            PhaseFactor[j] = phase;
            Porosity[j] = LayerPorosity[j];
            Dispersion[j] = LayerDispersion[j];
            InvCapacity[j] = LayerInvCapacity[j];
            SinkDecayRate[j] = 0.0;
            if (SinkLayerProperties) {
                const double n = porosity > 0.0 ? porosity : LayerPorosity[j];
                const double D = dispersion > 0.0 ? dispersion : LayerDispersion[j];
                const double sorbed = rhoKd > 0.0 ? rhoKd : 0.0;
                const std::string interval = "Passive sinks, set " + std::to_string(sinkSet + 1) +
                                             ", interval " + std::to_string(g) + ": ";
                if (!(n + sorbed > 0.0) || !std::isfinite(n + sorbed)) {
                    ReportInputError(interval +
                                     "the porosity plus the density times the distribution "
                                     "coefficient must be a number greater than zero.");
                    return;
                }
                // The interval's values meet the rules of a layer's (ρ Kd given as one product).
                LayerValues values;
                values.Sublayers = 1;
                values.Thickness = InterfaceDepth[j + 1] - InterfaceDepth[j];
                values.Porosity = n;
                values.DryDensity = 1.0;
                values.DistCoef = sorbed;
                values.Dispersion = D;
                if (const std::string why = RefusedLayerValues(values); !why.empty()) {
                    ReportInputError(interval + why);
                    return;
                }
                Porosity[j] = n;
                Dispersion[j] = D;
                InvCapacity[j] = 1.0 / (n + sorbed);
            }
            if (SinkDecay && halfLife > 0.0) SinkDecayRate[j] = static_cast<double>(kLn2Sinks / halfLife);
        }
    }
    SinkDecayRate[NInterfaces + 1] = topHalfLife > 0.0 ? static_cast<double>(kLn2Sinks / topHalfLife) : 0.0;
    SinkDecayRate[NInterfaces + 2] = baseHalfLife > 0.0 ? static_cast<double>(kLn2Sinks / baseHalfLife) : 0.0;

    // Only the sublayers this set covers take its rates; a sublayer that an earlier set covered keeps
    // what that set gave it, already divided.
    const double length = static_cast<double>(BaseLength);
    for (int j = 1; j <= NSublayers; ++j) {
        if (covered[j]) {
            const double h = InterfaceDepth[j + 1] - InterfaceDepth[j];
            SinkRemoval[j] = SinkRemoval[j] / length;
            SinkInflow[j] = SinkInflow[j] * h / length;
        }
        SinkRemovalBase[j] = SinkRemoval[j];
        SinkInflowBase[j] = SinkInflow[j];
    }
}

// The saved copies hold the part of each array a column uses (indices up to NInterfaces + 2).
void Engine::SavePeriodState(int sinkSet) {
    if (PeriodStates.size() < static_cast<std::size_t>(sinkSet) + 1) PeriodStates.resize(sinkSet + 1);
    SSinkTmp& state = PeriodStates[sinkSet];
    const std::size_t used = static_cast<std::size_t>(NInterfaces) + 3;
    const auto keep = [used](const auto& v) {
        return std::decay_t<decltype(v)>(v.begin(), v.begin() + std::min(used, v.size()));
    };
    state.BaseLength = static_cast<double>(BaseLength);
    state.BaseWidth = static_cast<double>(BaseWidth);
    state.SinkRemoval = keep(SinkRemoval);
    state.SinkRemovalBase = keep(SinkRemovalBase);
    state.SinkInflow = keep(SinkInflow);
    state.SinkInflowBase = keep(SinkInflowBase);
    state.SinkVelocity = keep(SinkVelocity);
    state.Porosity = keep(Porosity);
    state.PhaseFactor = keep(PhaseFactor);
    state.Dispersion = keep(Dispersion);
    state.InvCapacity = keep(InvCapacity);
    state.SinkDecayRate = keep(SinkDecayRate);
}

// Copies sink set sinkSet back into the arrays, which keep their sizes.
void Engine::RestorePeriodState(int sinkSet) {
    const SSinkTmp& state = PeriodStates.at(sinkSet);
    const auto restore = [](const auto& saved, auto& target) {
        if (target.size() < saved.size()) target.resize(saved.size());
        std::copy(saved.begin(), saved.end(), target.begin());
    };
    BaseLength = state.BaseLength;
    BaseWidth = state.BaseWidth;
    restore(state.SinkRemoval, SinkRemoval);
    restore(state.SinkRemovalBase, SinkRemovalBase);
    restore(state.SinkInflow, SinkInflow);
    restore(state.SinkInflowBase, SinkInflowBase);
    restore(state.SinkVelocity, SinkVelocity);
    restore(state.Porosity, Porosity);
    restore(state.PhaseFactor, PhaseFactor);
    restore(state.Dispersion, Dispersion);
    restore(state.InvCapacity, InvCapacity);
    restore(state.SinkDecayRate, SinkDecayRate);
}

// The source, velocity and dispersion values of period p and its output times (TimeList, measured from
// the start of the period).
void Engine::PreparePeriodValues(int period) {
    const int p = period;
    if (PassiveSinks) RestorePeriodState(static_cast<int>(PeriodSinkSet(p)));

    NTimeList = PeriodIncrements[p];
    PeriodStep = (PeriodEndTime[p] - PeriodStart) / NTimeList;
    TimeList.assign(static_cast<std::size_t>(NTimeList) + 1, 0.0);
    double t = 0.0;
    for (int i = 1; i <= NTimeList; ++i) {
        t += PeriodStep;
        TimeList[i] = t;
    }

    SourceConc = PeriodSourceConc[p];
    SourceRate = PeriodSourceRate[p];
    // A negative source concentration continues from the surface concentration the previous period
    // reached.
    if (SourceConc < -1e-8L) SourceConc = NodeConc[1];
    Velocity = PeriodVelocity[p];
    RefHeight = PeriodRefHeight[p];
    CollectedFlux = PeriodCollectedFlux[p];
    BaseVelocity = PeriodBaseVelocity[p];
    WasteThickness = PeriodWasteThickness[p];
    SourceDecayRate = PeriodSourceDecayRate[p];
    MaxPeclet = 0.0;
    UndissolvedMass = 0.0L;
    if (TopBoundary == 3 && SourceDecayRate > 0.0L) {
        // The waste's contaminant not yet in the leachate at the start of the period, in kg/m3 as the
        // waste values give it and then in the working concentration unit.
        const WorkingUnits& units = Model.Units;
        WorkingUnits massUnits = units;
        massUnits.ConcUnit = "kg/m3";
        const double c = ConvertConcentration(static_cast<double>(SourceConc), units.ConcUnit, massUnits);
        UndissolvedMass = ConvertConcentration(
            PeriodMassFraction[p] * PeriodWasteDensity[p] - c * PeriodWaterContent[p], "kg/m3", units);
    }

    if (PassiveSinks && SinkDecay) {
        for (int k = 1; k <= NInterfaces + 2; ++k) DecayRate[k] = SinkDecayRate[k];
    }
    // With passive sinks the sink velocity of a sublayer is a factor of the period's Darcy velocity, and
    // so are the removal and inflow rates (their bases times it): a sink set follows the flow of each
    // period. A sublayer that no sink set covers has the factor 0.
    for (int j = 1; j <= NSublayers; ++j) {
        double v = Velocity;
        if (PassiveSinks) {
            v = SinkVelocity[j] * Velocity;
            SinkRemoval[j] = SinkRemovalBase[j] * Velocity;
            SinkInflow[j] = SinkInflowBase[j] * Velocity;
        }
        const double dispersivity = PeriodDispersion[p];
        // A negative dispersivity lowers the dispersion with the flow; the equations need it above zero.
        const double d = DispersionRef[j] >= 0.0 ? Dispersion[j] + dispersivity * std::abs(v) / Porosity[j]
                                                 : dispersivity * std::abs(v) - DispersionRef[j];
        if (!(d > 0.0) || !std::isfinite(d)) {
            const int layer = LayerOfSublayer(j);
            const std::string name = layer >= 0 ? RefusedLayerName(Model.LayerList[layer], layer)
                                                : "sublayer " + std::to_string(j);
            ReportInputError(PeriodText(ModelPeriod(Model.VariableData, RegularPeriods, p)) +
                             "the dispersivity of " + FormatG(PeriodDispersion[p], 6) + " " +
                             Model.Units.LengthUnit + " gives " + name + " a dispersion coefficient of " +
                             FormatG(d, 6) + " " + Model.Units.DiffusionUnit +
                             "; it must be greater than zero.");
            return;
        }
        if (DispersionRef[j] >= 0.0) {
            LayerDispersion[j] = d;
            LayerPorosity[j] = Porosity[j];
            AdvectionTerm[j] = (v * 0.5 / LayerDispersion[j]) / Porosity[j];
            EffectiveDispersion[j] = LayerDispersion[j] * Porosity[j] * InvCapacity[j];
        } else {
            EffectiveDispersion[j] = -d;
            AdvectionTerm[j] = v * 0.5 / d;
        }
        AdvectionTermSq[j] = AdvectionTerm[j] * AdvectionTerm[j];
        MaxPeclet = std::max(MaxPeclet, std::abs(v) / LayerDispersion[j]);
    }
    // The same grid Peclet bound as the layer set-up: column depth × largest |v| / D.
    MaxPeclet *= InterfaceDepth[NInterfaces];
}

// The matrix tables of the fractured sublayers whose points the hand-over inverted, from the modes'
// deviations at their first and last points (their ends): the tables' modes of one rate take the
// deviation of the mode carried that holds them. A deviation that is not a finite number leaves the
// blocks in equilibrium there, and the later times marked.
void Engine::CarriedMatrixEnds() {
    int f = 0;
    for (int j = 1; j <= NSublayers; ++j) {
        if (!(EffectiveDispersion[j] < 0.0)) continue;
        ++f;
        if (!CarriedMatrixSlots(j) || 2 * f >= static_cast<int>(MatrixInitConc.size())) continue;
        MatrixModeRates(j);
        const std::size_t values = static_cast<std::size_t>(CarriedValues(j));
        const std::size_t steps = static_cast<std::size_t>(CarriedOffset[j + 1] - CarriedOffset[j] + 1);
        const std::size_t top = static_cast<std::size_t>(CarriedMatrixOffset[j]) - CarriedModeStart;
        const std::size_t bottom = top + steps * values;
        std::vector<long double>& upper = MatrixInitConc[2 * f - 1];
        std::vector<long double>& lower = MatrixInitConc[2 * f];
        const long long modes = std::min<long long>(MatrixModes(j), static_cast<long long>(ModeOfTable.size()) + 1);
        const auto deviation = [&](std::size_t slot) {
            const double x = CarriedModeSum[slot];
            if (!std::isfinite(x)) {
                HandOverFailed = true;
                return 0.0L;
            }
            return std::abs(x) < 1e-50 ? 0.0L : static_cast<long double>(x);
        };
        for (long long mode = 2; mode <= modes && mode < static_cast<long long>(upper.size()); ++mode) {
            const std::size_t m = static_cast<std::size_t>(ModeOfTable[mode - 2]);
            upper[mode] = deviation(top + m);
            lower[mode] = deviation(bottom + m);
        }
    }
}

// The end of period p: the state reached (the interface concentrations, the cumulative fluxes and the
// matrix blocks' deviations) becomes the initial state of the next period.
void Engine::CarryPeriodState(int period) {
    if (MatrixProfileOn) {
        for (int r = 1; r <= NMatrixRows; ++r) {
            for (int t = 1; t <= NMatrixTerms; ++t) MatrixInitConc[r][t] = MatrixConc[r][t];
        }
        if (CarriedPointsInverted) CarriedMatrixEnds();
    }
    PeriodStart = PeriodEndTime[period];
    for (int k = 1; k <= NUnknowns; ++k) InitialConc[k] = NodeConc[k];
    // The initial profile is exponential within each sublayer: every interface needs a value above zero.
    // Below 1e-100 mg/L a value counts as zero and takes the floor.
    const long double zero = 1e-100L * (InitialConcFloor / 1e-6L);
    if (InitialConc[1] < zero) InitialConc[1] = InitialConcFloor;
    if (InitialLogGradient.size() < static_cast<std::size_t>(NSublayers) + 1) {
        InitialLogGradient.resize(static_cast<std::size_t>(NSublayers) + 1, 0.0L);
    }
    for (int j = 1; j <= NSublayers; ++j) {
        if (InitialConc[j + 1] < zero) InitialConc[j + 1] = InitialConcFloor;
        InitialLogGradient[j] = std::log(InitialConc[j + 1] / InitialConc[j]) / SublayerThickness[j];
    }
    ProfileOn = 1.0;

    // The concentrations between the interfaces and below an infinitely deep base, as the period's last
    // inversion gave them, replace the exponential profile where they are all finite numbers (small
    // values cleaned as the interfaces' are).
    const auto clean = [](long double c) {
        const double x = static_cast<double>(c);
        return std::abs(x) < 1e-50 || (x > -1e-6 && x < 0.0) ? 0.0 : x;
    };
    const auto finite = [](const std::vector<double>& v) {
        return std::all_of(v.begin(), v.end(), [](double c) { return std::isfinite(c); });
    };
    // The matrix blocks' deviations at `count` points of a fractured sublayer j from their slots; they
    // may be of either sign.
    const auto deviations = [&](int j, int slots, std::size_t count) {
        const std::size_t values = count * static_cast<std::size_t>(CarriedValues(j));
        std::vector<double> m(values);
        for (std::size_t i = 0; i < values; ++i) {
            const double x = CarriedModeSum[slots - CarriedModeStart + i];
            m[i] = std::abs(x) < 1e-50 ? 0.0 : x;
        }
        return m;
    };
    CarriedProfile.assign(static_cast<std::size_t>(NSublayers) + 1, std::vector<double>());
    CarriedMatrix.assign(static_cast<std::size_t>(NSublayers) + 1, std::vector<double>());
    BaseProfileCarried = false;
    if (HandOverFailed) HandOverUncertified = true;
    HandOverFailed = false;
    if (!CarriedPointsInverted) return;
    // Every `every`-th point of v, `values` to a point.
    const auto everyOther = [](const std::vector<double>& v, std::size_t values, std::size_t every = 2) {
        std::vector<double> r;
        const std::size_t points = v.size() / values;
        r.reserve((points / every + 1) * values);
        for (std::size_t k = 0; k < points; k += every)
            r.insert(r.end(), v.begin() + k * values, v.begin() + (k + 1) * values);
        return r;
    };
    for (int j = 1; j <= NSublayers; ++j) {
        // The points inverted; the hand-over carries the 2 CarriedSteps[j] steps of them that the next
        // one inverts (CarriedSteps[j] may have become fewer since), not only those of the polynomials
        // its check passed: the pieces of all of them carry the profile some thirty times closer (the
        // error of a piece goes with the fifth power of its length).
        const int steps = CarriedSteps[j] > 0 ? CarriedOffset[j + 1] - CarriedOffset[j] + 1 : 0;
        if (steps == 0) continue;
        const std::size_t stride = static_cast<std::size_t>(std::max(steps / (2 * CarriedSteps[j]), 1));
        std::vector<double> f(static_cast<std::size_t>(steps) + 1);
        f[0] = NodeConc[j];
        f[steps] = NodeConc[j + 1];
        for (int k = 1; k < steps; ++k) f[k] = clean(CarriedSum[CarriedOffset[j] + k - 1]);
        if (!finite(f)) continue;
        if (EffectiveDispersion[j] <= 0.0) {
            std::vector<double> m = deviations(j, CarriedMatrixOffset[j], f.size());
            if (!finite(m)) continue;
            CarriedMatrix[j] = everyOther(m, static_cast<std::size_t>(CarriedValues(j)), stride);
        }
        CarriedProfile[j] = everyOther(f, 1, stride);
    }
    const std::size_t points = BaseProfileDepth.size();
    if (BottomBoundary != 4 || CarriedSteps[NSublayers] == 0 || points < 3) return;
    std::vector<double> g(points);
    g[0] = NodeConc[NInterfaces];
    for (std::size_t k = 1; k < points; ++k) g[k] = clean(CarriedSum[CarriedOffset[NSublayers + 1] + k - 1]);
    if (!finite(g)) return;
    if (EffectiveDispersion[NSublayers] <= 0.0) {
        std::vector<double> m = deviations(NSublayers, CarriedMatrixOffset[NSublayers + 1], points);
        if (!finite(m)) return;
        BaseMatrixConc = std::move(m);
    }
    // The next hand-over inverts the points halfway between those it carries as well: the values at all
    // of them are carried, which are among those inverted. A midpoint of pieces merged since the
    // inversion is a point inverted but for rounding: the points are matched to a billionth of the
    // step there, and take the depth the next hand-over lays out. Were one of them missing (the profile
    // would be cut off there, short of a whole piece), the points carried alone are taken.
    const std::size_t modes = BaseMatrixConc.size() / std::max<std::size_t>(points, 1);
    std::vector<double> depth, conc, matrix;
    const auto pick = [&](const std::vector<double>& wanted) {
        depth.clear();
        conc.clear();
        matrix.clear();
        std::size_t k = 0;
        for (std::size_t n = 0; n < wanted.size(); ++n) {
            const std::size_t m = std::max<std::size_t>(n, 1);
            const double near = m < wanted.size() ? 1e-9 * std::abs(wanted[m] - wanted[m - 1]) : 0.0;
            while (k < points && BaseProfileDepth[k] < wanted[n] - near) ++k;
            if (k == points || std::abs(BaseProfileDepth[k] - wanted[n]) > near) return false;
            depth.push_back(wanted[n]);
            conc.push_back(g[k]);
            if (modes > 0) {
                matrix.insert(matrix.end(), BaseMatrixConc.begin() + k * modes,
                              BaseMatrixConc.begin() + (k + 1) * modes);
            }
        }
        return true;
    };
    if (!pick(RefinedPoints(BaseCarriedDepth)) && !pick(BaseCarriedDepth)) {
        HandOverUncertified = true;
        return;
    }
    BaseProfileDepth = std::move(depth);
    g = std::move(conc);
    if (modes > 0) BaseMatrixConc = std::move(matrix);
    BaseProfileConc = g;
    BaseProfileCarried = true;
}

}  // namespace quellix

// The output-time loop: the sorption iterations, the checks of the results and the stop messages.
#include "engine/Engine.h"

#include "engine/RunRefusals.h"
#include "engine/RunUi.h"
#include "model/records/ModelDocument.h"
#include "model/units/Units.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace quellix {

namespace {

// A value within the plausible range; a NaN or an infinity never is.
bool Plausible(double c, double upper) {
    return c >= -1e-6 && c <= upper;
}

// The Peclet number 2 × span (span: a sum of |a| h) as the stop message gives it, to three significant
// figures (116068.4 -> "116000").
std::string PecletText(long double span) {
    const double value = static_cast<double>(2.0L * span);
    if (!(value > 0.0) || !std::isfinite(value)) return FormatNumber(value);
    const double scale = std::pow(10.0, std::floor(std::log10(value)) - 2.0);
    return FormatNumber(std::round(value / scale) * scale);
}

// "layer 2 (Clay)", or "layer 2" for a layer without a name; index counts from 0.
std::string LayerName(const ModelDocument& model, int index) {
    std::string text = "layer " + std::to_string(index + 1);
    if (index >= 0 && index < static_cast<int>(model.LayerList.size()) && !model.LayerList[index].Name.empty())
        text += " (" + model.LayerList[index].Name + ")";
    return text;
}

}  // namespace

void Engine::SolveOutputTimes() {
    SOutput& output = Model.OutputData;

    if (TimeVarying || PassiveSinks) {
        DispersionRef.assign(NInterfaces + 1, 0.0);
        for (int k = 1; k <= NInterfaces; ++k) {
            DispersionRef[k] = EffectiveDispersion[k] >= 0.0 ? LayerDispersion[k] : EffectiveDispersion[k];
        }
    }

    PeriodStart = ProfileStartTime;
    // Each simulation starts from the initial profile as set up, exponential within the sublayers.
    CarriedSteps.clear();
    CarriedProfile.clear();
    BaseProfileDepth.clear();
    BaseProfileConc.clear();
    BaseProfileCarried = false;
    BaseCarriedDepth.clear();
    HandOverFailed = false;
    HandOverUncertified = false;
    output.nTimes = 0;
    output.nDepths = 0;
    output.Times.clear();
    NodeConc.assign(NSolution + 1, 0.0);
    double expected = 0.0;
    // Masses into and out of the base carried from the start of the profile or the previous period.
    double carryTop = MassInBase;
    double carryBase = MassOutBase;
    double massTop = 0.0;
    double massBase = 0.0;
    if (NonLinear) {
        Model.SorptionIterations.clear();
        Model.SorptionMaxChange.clear();
    }

    for (int p = 1; p <= NPeriods; ++p) {
        for (int j = 1; j <= NSublayers; ++j) NodeAdvectionTerm[j] = AdvectionTerm[j];

        if (!TimeVarying && PassiveSinks) {
            MaxPeclet = 0.0;
            for (int j = 1; j <= NSublayers; ++j) {
                const double v = SinkVelocity[j];
                if (DispersionRef[j] >= 0.0) {
                    AdvectionTerm[j] = (v * 0.5 / LayerDispersion[j]) / LayerPorosity[j];
                    EffectiveDispersion[j] = LayerDispersion[j] * LayerPorosity[j] * LayerInvCapacity[j];
                } else {
                    EffectiveDispersion[j] = DispersionRef[j];
                    AdvectionTerm[j] = v * 0.5 / (-DispersionRef[j]);
                }
                AdvectionTermSq[j] = AdvectionTerm[j] * AdvectionTerm[j];
                MaxPeclet = std::max(MaxPeclet, std::abs(v) / LayerDispersion[j]);
            }
            // The same grid Peclet bound as the layer set-up: column depth × largest |v| / D.
            MaxPeclet *= InterfaceDepth[NInterfaces];
        }
        if (TimeVarying) {
            PreparePeriodValues(p);
            if (InputError) return;
        }

        MatrixProfileOn = false;
        // The checked inversion walks 2N contour points (the N and the N between them that check them),
        // or only the N when N is 20 × RNU or more and the sum of every other one agrees with theirs.
        double terms = static_cast<double>(NPeriods) * NTimeList * 2.0 * RunN;
        if (MonteCarloRun) terms *= MonteWork.NSim;
        ProgressStep = terms > 0.0 ? 10000000.0 / terms : 1.0;
        if (!(ProgressStep >= 1.0)) ProgressStep = 1.0;

        if (NonLinear) {
            const std::size_t size = std::max<std::size_t>(Model.SorptionIterations.size(), NTimeList);
            Model.SorptionIterations.resize(size, 0);
            Model.SorptionMaxChange.resize(size, 0.0f);
        }

        CarriedPointsInverted = false;
        for (int i = 1; i <= NTimeList; ++i) {
            ParamsAdapted = false;
            // What the check tried belongs to this time (an equal time of another period or simulation
            // has inputs of its own).
            InversionTries.clear();
            InversionTriesTime = -1.0;
            // The last time of a period that hands over also gives the profile between the interfaces.
            const bool handOver = TimeVarying && p < NPeriods && i == NTimeList;
            if (handOver) PrepareCarriedPoints(p);
            CurrentTime = TimeVarying ? TimeList[i] : TimeList[i] - ProfileStartTime;
            if (TimeVarying && i == NTimeList && Fractured) MatrixProfileOn = true;
            if (CurrentTime < 0.0) break;
            // The times stored before this one: a search at this time adds its peak to them.
            const std::size_t earlierTimes = output.Times.size();

            for (;;) {
                Suspicious = false;
                bool converged = true;
                SorptionIteration = 0;
                const int iterations = std::max(1, MaxSorptionIterations);
                for (int it = 1; it <= iterations; ++it) {
                    ++SorptionIteration;
                    if (NonLinear) UpdateSorptionCapacities();
                    if (PeakSearch && TimeVarying && p > StartPeriodValue) {
                        if (p == 1 && i == 1) {
                            FirstSearchInterval = true;
                            PeakLowTime = 0.1 * TimeList[i];
                        } else {
                            FirstSearchInterval = false;
                            PeakLowTime = i == 1 ? PeriodEndTime[p - 1] - PeriodStart : TimeList[i - 1];
                            if (PeakLowTime < 1.0) PeakLowTime = 1.0;
                        }
                        PeakHighTime = TimeList[i];
                        // What a search of an earlier sorption iteration or pass at this time found gives
                        // way to this one.
                        output.Times.resize(earlierTimes);
                        output.nTimes = static_cast<int>(earlierTimes);
                        SearchPeakTime();
                        // The column stored for this time, and handed on at the period's end, is the
                        // column at this time, not at the peak the search found.
                        CurrentTime = TimeList[i];
                    }
                    if (CurrentTime == 0.0) {
                        StoreInitialState();
                        CarriedPointsInverted = false;
                    } else {
                        InvertCarriedPoints = handOver;
                        // A pass before at this time (an iteration of the sorption, or the time computed
                        // again after the question) may have left the hand-over fewer steps than its
                        // slots were laid out for: the points are laid out again, or the inversion
                        // would write past them.
                        if (handOver && !CarriedLayoutCurrent()) PrepareCarriedPoints(p, true);
                        converged = InvertWithCheck(CurrentTime);
                        CarriedPointsInverted = handOver;
                        // A hand-over whose points disagree with what it would carry is inverted
                        // again at the refined steps.
                        while (handOver && RefineHandOver()) {
                            PrepareCarriedPoints(p, true);
                            converged = InvertWithCheck(CurrentTime);
                        }
                        InvertCarriedPoints = false;
                        // A column beyond the range of the solution stops the run whatever the check
                        // found, by the same message in every kind of run.
                        if (!ColumnInRange()) {
                            StopRun(TimeList[i] + (TimeVarying ? PeriodStart : 0.0));
                            return;
                        }
                        // An inversion that the check took to its bounds in vain would be taken there
                        // again by every further iteration of the sorption and every further simulation,
                        // with no question in between: such a run stops.
                        if (!converged && (NonLinear || MonteCarloRun)) {
                            StopNotConverged(TimeList[i] + (TimeVarying ? PeriodStart : 0.0));
                            return;
                        }
                    }
                    if (NonLinear && SorptionConverged(it)) break;
                }
                // The parameters the inversion reached for this time.
                const int reachedN = RunN;
                const double reachedRNU = RunRNU;
                if (!ResultsFinite() || !ColumnInRange()) {
                    StopRun(TimeList[i] + (TimeVarying ? PeriodStart : 0.0));
                    return;
                }

                CleanResults();
                if (SourceRate > 0.0) expected = static_cast<double>(SourceConc) + SourceRate * CurrentTime;
                if (TimeVarying && p < static_cast<int>(PeriodWaterContent.size()) &&
                    PeriodWaterContent[p] > 1e-8) {
                    // The leachate of a dissolving waste reaches at most its concentration at the start of
                    // the period and the undissolved contaminant in the leachate's volume (once per time,
                    // not added up over the times).
                    const double rising = SourceRate > 0.0 ? SourceRate * CurrentTime : 0.0;
                    expected =
                        std::max(expected, static_cast<double>(SourceConc) + rising +
                                               static_cast<double>(UndissolvedMass) / PeriodWaterContent[p]);
                }
                if (expected > ExpectedMaxConc) {
                    ExpectedMaxConc = expected;
                    BaseConcLimit = 100.0 * expected;
                }
                for (int k = 1; k <= NInterfaces - 1; ++k) {
                    if (!Plausible(NodeConc[k], ExpectedMaxConc)) Suspicious = true;
                }
                if (!Plausible(NodeConc[NInterfaces], BaseConcLimit)) Suspicious = true;
                if (!converged) Suspicious = true;

                massTop = massBase = 0.0;
                if (BottomBoundary == 3) {
                    massTop = static_cast<double>(BaseLength * BaseWidth) * NodeConc[NUnknowns];
                    massBase = NodeConc[NSolution];
                }
                if (ProfileOn >= 1e-6) {
                    NodeConc[NInterfaces + 1] += static_cast<double>(InitialConc[NInterfaces + 1]);
                    NodeConc[NUnknowns] += static_cast<double>(InitialConc[NUnknowns]);
                    massTop += carryTop;
                    massBase += carryBase;
                }

                StoreOutputTime(i, massTop, massBase);
                if (!output.Times.empty()) output.Times.back().NotConverged = !converged || HandOverUncertified;

                if (NonLinear) {
                    Model.SorptionIterations[i - 1] = SorptionIteration;
                    Model.SorptionMaxChange[i - 1] = static_cast<float>(SorptionChange);
                }

                RunRNU = UserRNU;
                RunN = static_cast<int>(UserN);
                output.nDepths =
                    output.Times.empty() ? 0 : static_cast<int>(output.Times.front().Depths.size());

                if (!Suspicious) break;
                if (!AskToRecompute(converged, reachedN, reachedRNU)) {
                    if (!MonteCarloRun) KeptSuspicious = true;
                    break;
                }
                // Computed again with the accepted parameters: the entry of this pass goes.
                output.Times.pop_back();
                output.nTimes -= 1;
            }
        }

        if (TimeVarying) {
            carryTop = massTop;
            carryBase = massBase;
            CarryPeriodState(p);
        }
    }
}

// Secant distribution coefficients of the isotherm at the mean concentration of each sublayer (from
// the previous inversion), and the capacities that follow from them. A coefficient that the layer's
// rules refuse (a capacity too large to compute, say, where a steep isotherm meets a high
// concentration) stops the run.
void Engine::UpdateSorptionCapacities() {
    if (!Freundlich && !Langmuir) return;
    for (int j = 1; j <= NSublayers; ++j) {
        double c = (NodeConc[j] + NodeConc[j + 1]) / 2.0;
        if (c < SorptionMinConc) c = SorptionMinConc;
        const double c1 = SorptionCoeff1[j];
        const double c2 = SorptionCoeff2[j];
        // The coefficients are those of c in the isotherm unit, not in the working one.
        const double ci = c * IsothermConcFactor;
        // An isotherm without a first coefficient sorbs nothing, however large c^(c2 − 1).
        const double Kd = c1 == 0.0    ? 0.0
                          : Freundlich ? c1 * std::pow(ci, c2 - 1.0)
                                       : c1 * c2 / (1.0 + c2 * ci);
        RefuseSorptionValue(j, c, Kd);
        if (!NotFractured[j]) {
            MatrixRetardation[j] = DryDensity[j] * Kd / MatrixPorosity[j] + 1.0;
        } else {
            LayerInvCapacity[j] = 1.0 / (DryDensity[j] * Kd + LayerPorosity[j]);
            EffectiveDispersion[j] = LayerDispersion[j] * LayerPorosity[j] * LayerInvCapacity[j];
        }
    }
}

// Largest relative change (percent) since the previous iteration; true when it is below 0.1 percent.
bool Engine::SorptionConverged(int iteration) {
    SorptionChange = 0.0;
    if (PrevConc.size() < static_cast<std::size_t>(NInterfaces) + 2) PrevConc.resize(NInterfaces + 2, 0.0);
    if (iteration == 1) {
        for (int k = 1; k <= NInterfaces; ++k) PrevConc[k] = NodeConc[k];
        return false;
    }
    for (int k = 1; k <= NInterfaces; ++k) {
        const double r = std::max(NodeConc[k], 1e-4);
        const double change = 100.0 * std::abs(PrevConc[k] - NodeConc[k]) / r;
        SorptionChange = std::max(SorptionChange, change);
        PrevConc[k] = NodeConc[k];
    }
    return SorptionChange < 0.1;
}

// An output time at the start of the profile (or period): the state there, no inversion.
void Engine::StoreInitialState() {
    for (int k = 1; k <= NSolution; ++k) {
        NodeConc[k] = k <= NInterfaces ? static_cast<double>(InitialConc[k]) : 0.0;
    }
}

// True when every slot of the inverted time is a finite number.
bool Engine::ResultsFinite() const {
    for (int k = 1; k <= NSolution; ++k) {
        if (!std::isfinite(NodeConc[k])) return false;
    }
    return true;
}

// True while the column's Peclet numbers are within the range of the scaled solution.
bool Engine::ColumnInRange() const {
    return AdvectionSpan <= MaxAdvectionSpan && SublayerAdvection <= MaxSublayerAdvection;
}

// The layer (counting from 0) that holds sublayer j (counting from 1): the layer set-up divides each
// entered sublayer of a layer into trunc(h / MaxThickness) + 1 equal pieces; -1 past the last layer.
int Engine::LayerOfSublayer(int j) const {
    int last = 0;
    const int nLayers = std::min(NLayers, static_cast<int>(Model.LayerList.size()));
    for (int i = 0; i < nLayers; ++i) {
        const SLayer& layer = Model.LayerList[i];
        if (layer.NSubLayer <= 0) continue;
        const double H = ConvertLength(layer.Thickness, layer.uThickness, Model.Units);
        last += layer.NSubLayer * static_cast<int>(std::trunc(H / layer.NSubLayer / Model.MaxThickness) + 1.0);
        if (j <= last) return i;
    }
    return -1;
}

// Ends a run whose results at time (in the model's time unit) are not finite numbers, or whose column
// lies beyond the range of the solution: the model keeps the results it had before the run. A message
// about the range names the layer to change and what lowers the number there; a sublayer's number
// that thinner sublayers could lower only into the column's bound, which they cannot lower, says so.
void Engine::StopRun(double time) {
    RunStopped = true;
    Ui.ShowError(RunErrorCaption, StopRunText(time));
}

// The message of StopRun: the Peclet number beyond the range of the solution, or results that are not
// finite numbers, at time (in the model's time unit).
std::string Engine::StopRunText(double time) const {
    std::string text;
    const std::string when = FormatNumber(time) + " " + Model.Units.TimeUnit;
    // The column's number is the sum of the layers' v H / (n D): dividing a layer does not change it,
    // so a message about it names the layer with the largest share and what lowers that share.
    const auto columnText = [&] {
        std::vector<long double> share(static_cast<std::size_t>(std::max(NLayers, 0)) + 1, 0.0L);
        for (int j = 1; j <= NSublayers; ++j) {
            const int i = LayerOfSublayer(j);
            if (i >= 0 && i < static_cast<int>(share.size()))
                share[static_cast<std::size_t>(i)] +=
                    std::abs(static_cast<long double>(AdvectionTerm[j]) * SublayerThickness[j]);
        }
        const int largest = static_cast<int>(std::max_element(share.begin(), share.end()) - share.begin());
        return "the Peclet number v L / (n D) of the column is " + PecletText(AdvectionSpan) +
               "; the engine solves columns up to " + PecletText(MaxAdvectionSpan) +
               ". Most of it comes from " + LayerName(Model, largest) + " (" +
               PecletText(share[static_cast<std::size_t>(largest)]) + ")";
    };
    const std::string lowerColumn =
        "a thinner layer, a larger dispersion coefficient or porosity, or a smaller Darcy velocity";
    if (SublayerAdvection > MaxSublayerAdvection) {
        // The sublayer with the largest |a| h: its layer's sublayers are too thick.
        int thickest = 1;
        for (int j = 1; j <= NSublayers; ++j) {
            if (std::abs(static_cast<long double>(AdvectionTerm[j]) * SublayerThickness[j]) >
                std::abs(static_cast<long double>(AdvectionTerm[thickest]) * SublayerThickness[thickest]))
                thickest = j;
        }
        const std::string layer = LayerName(Model, LayerOfSublayer(thickest));
        text = "At time " + when + " the Peclet number v h / (n D) of a sublayer of " + layer + " is " +
               PecletText(SublayerAdvection) + "; the engine solves sublayers up to " +
               PecletText(MaxSublayerAdvection) + ". ";
        if (AdvectionSpan > MaxAdvectionSpan) {
            // Thinner sublayers would only meet the column's bound next.
            text += "Thinner sublayers alone do not help here: " + columnText() +
                    ", and more or thinner sublayers do not lower it. A" + lowerColumn.substr(1) +
                    " lowers both numbers; a smaller maximum sublayer thickness then lowers the sublayers' "
                    "further. The run has been stopped.";
        } else {
            text += "A smaller maximum sublayer thickness, or more sublayers in " + layer +
                    ", lowers it. The run has been stopped.";
        }
    } else if (AdvectionSpan > MaxAdvectionSpan) {
        text = "At time " + when + " " + columnText() + ". More or thinner sublayers do not lower it; " +
               lowerColumn + " does. The run has been stopped.";
    } else {
        text = "The results at time " + FormatNumber(time) + " " + Model.Units.TimeUnit +
               " are not finite numbers; the run has been stopped.";
    }
    return text;
}

// Ends a run whose checked inversion at time (in the model's time unit) found no agreement with the
// largest parameters it may take, where each further sorption iteration or simulation would only
// repeat that: the model keeps the results it had before the run. The message names the layer whose
// concentrations disagree most between the two sums of the check.
void Engine::StopNotConverged(double time) {
    RunStopped = true;
    Ui.ShowError(RunErrorCaption, NotConvergedText(time));
}

std::string Engine::NotConvergedText(double time) const {
    int worst = 1;
    double largest = -1.0;
    const double floor = 1e-9 * ExpectedMaxConc;
    for (int k = 1; k <= NInterfaces && k < static_cast<int>(CheckConc.size()); ++k) {
        const double gap = std::abs(NodeConc[k] - CheckConc[k]);
        const double scale = 1e-6 * std::abs(NodeConc[k]) + floor;
        const double ratio = std::isfinite(gap) ? gap / (scale > 0.0 ? scale : 1.0) : HUGE_VAL;
        if (ratio > largest) {
            largest = ratio;
            worst = k;
        }
    }
    // Interface k is the top of sublayer k; the base of the column belongs to the last sublayer.
    const std::string layer = LayerName(Model, LayerOfSublayer(std::min(worst, NSublayers)));
    const std::string where = MonteCarloRun ? " in simulation " + std::to_string(MonteWork.CurrentSim)
                                            : " in the iteration of the non-linear sorption";
    return "At time " + FormatNumber(time) + " " + Model.Units.TimeUnit + where +
           " the inversion of the transformed solution did not converge: with N = " + FormatInt(RunN) +
           " and RNU = " + FormatNumber(RunRNU) +
           ", the largest the run takes, its values still change, most in " + layer +
           ". Larger integration parameters do not help. Check the properties of " + layer +
           " and the boundary conditions for a concentration that grows without bound or a front "
           "that is too sharp, or ask for earlier times. The run has been stopped.";
}

// Values below 1e-50 in modulus, and small negative values above -1e-6, are zero.
void Engine::CleanResults() {
    for (int k = 1; k <= NSolution; ++k) {
        const double c = NodeConc[k];
        if (std::abs(c) < 1e-50 || (c > -1e-6 && c < 0.0)) NodeConc[k] = 0.0;
    }
}

// Appends output time index with the fluxes (or the masses into and out of the base) and the
// concentrations at the reported interfaces; in a Monte Carlo run into the raw results instead.
void Engine::StoreOutputTime(int index, double massTop, double massBase) {
    SOutput& output = Model.OutputData;
    const double T = TimeList[index] + (TimeVarying ? PeriodStart : 0.0);
    output.Times.push_back(SOutputTime{});
    output.Times.back().Time = T;
    const std::size_t n = output.Times.size();
    SMonteResult& monte = Model.MonteResultData;
    const int sim = MonteWork.CurrentSim - 1;
    if (MonteCarloRun && sim < static_cast<int>(monte.Time.size()) && n - 1 < monte.Time[sim].size()) {
        monte.Time[sim][n - 1] = T;
    }
    output.nTimes += 1;

    double z = 0.0;
    std::size_t q = 0;
    for (int k = 1; k <= NInterfaces; ++k) {
        if (OutputNode[k]) {
            if (!MonteCarloRun || PeakSearch) {
                SOutputTime& time = output.Times.back();
                if (z < 1e-6) {
                    time.TopFlux = PrintMass ? massTop : NodeConc[NInterfaces + 1];
                    time.BaseFlux = PrintMass ? massBase : NodeConc[NUnknowns];
                }
                time.Depths.push_back(SOutputDepth{z, NodeConc[k]});
            } else {
                if (sim == 0 && n == 1) {
                    if (q < monte.Depth.size()) monte.Depth[q] = z;
                    output.Times.front().Depths.push_back(SOutputDepth{z, NodeConc[k]});
                }
                const bool store = !PhaseChangeOn || !Suspicious || ParamsAdapted;
                if (store && sim < static_cast<int>(monte.Conc.size()) && n - 1 < monte.Conc[sim].size() &&
                    q < monte.Conc[sim][n - 1].size()) {
                    monte.Conc[sim][n - 1][q] = NodeConc[k];
                }
            }
            ++q;
        }
        if (k < NInterfaces) z += SublayerThickness[k];
    }
}

// Parameters that a run takes (the question offers no others: the next run would refuse them).
bool Engine::OfferableParameters(int N, double RNU) const {
    return RefusedInversionParameters(RunTAU, N, RunSIG, RNU).empty();
}

// The question after a suspicious result (outside the range of plausible values, or an inversion that
// did not converge with the parameters reached, reachedN and reachedRNU); true when the time is to be
// computed again with the parameters that the answer wrote into the model.
bool Engine::AskToRecompute(bool converged, int reachedN, double reachedRNU) {
    if (MonteCarloRun) return false;
    SGeneralData& general = Model.GeneralData;
    if (!ParamsAdapted) {
        ParamsAdapted = true;
        if (!converged) {
            RunRNU = reachedRNU;
            RunN = reachedN;
        } else {
            RunRNU = 0.1 * ColumnPeclet();
            if (RunRNU < UserRNU) RunRNU = 2.0 * UserRNU;
            if (RunRNU > 400.0) {
                RunRNU = 2.0 * UserRNU;
                if (RunRNU < 400.0) RunRNU = 400.0;
            }
            RunN = static_cast<int>(std::lround(10.0 * RunRNU));
        }
        // Parameters that this time has been computed with already would give the same values again:
        // the question offers those the values were computed with, and Yes keeps them.
        const bool repeat = InversionWouldRepeat(RunN, RunRNU);
        if (repeat) {
            RunRNU = reachedRNU;
            RunN = reachedN;
        }
        if (!OfferableParameters(RunN, RunRNU)) {
            RunRNU = UserRNU;
            RunN = static_cast<int>(UserN);
            return false;
        }
        if (PromptCount > 5) return false;
        const std::string text =
            "The results just calculated look suspicious. Some values are either negative or much larger "
            "than "
            "expected. The concentrations should be re-calculated using the following integration "
            "parameters: \n\n   TAU = " +
            FormatNumber(RunTAU) + "   N = " + FormatInt(RunN) + "   SIG = " + FormatNumber(RunSIG) +
            "   RNU = " + FormatNumber(RunRNU) + "\n\n Continue?";
        if (!Ui.AskYesNo(RunWarningCaption, text)) return false;
        ++PromptCount;
        general.TAU = RunTAU;
        general.N = RunN;
        general.SIG = RunSIG;
        general.RNU = RunRNU;
        Model.DataSaved = false;
        // The values stand for these parameters as computed: still suspicious, on to the next question.
        if (!repeat) return true;
    }
    // Still suspicious with the adapted parameters: offer twice the RNU (and N = 10 × RNU), until the
    // parameters accepted are some that this time has not been computed with.
    for (;;) {
        const double nextRNU = 2.0 * general.RNU;
        if (PromptCount > 5 ||
            !OfferableParameters(static_cast<int>(std::min(20.0 * general.RNU, 2e9)), nextRNU))
            return false;
        const std::string text =
            "The results just calculated look suspicious. Some values are either negative or much larger "
            "than expected. You may need to experiment with the choice of the integration parameter RNU. A "
            "value of " +
            FormatNumber(nextRNU) + ", and a value of N = 10 * RNU.\n\n Continue?";
        if (!Ui.AskYesNo(RunWarningCaption, text)) return false;
        ++PromptCount;
        RunN = static_cast<int>(20.0 * general.RNU);
        RunRNU = nextRNU;
        general.N = RunN;
        general.RNU = RunRNU;
        Model.DataSaved = false;
        if (!InversionWouldRepeat(RunN, RunRNU)) return true;
    }
}

}  // namespace quellix

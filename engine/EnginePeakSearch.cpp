// The search for the time of the peak concentration at a depth.
#include "engine/Engine.h"

#include "engine/RunUi.h"
#include "model/records/ModelDocument.h"
#include "model/units/Units.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace quellix {

namespace {

constexpr const char* kNoMaximumCaption = "No Maxium Found";
constexpr const char* kNoMaximumText = "Maximum number of search attempts has been exceeded.";

// The RNU of the second pass of a search whose first result was implausible or not single-peaked:
// a tenth of the grid Peclet bound, at least twice the model's RNU, and above 400 the larger of 400 and
// twice the model's RNU.
double AdaptedRNU(double maxPeclet, double userRNU) {
    double rnu = 0.1 * maxPeclet;
    if (rnu < userRNU) rnu = 2.0 * userRNU;
    if (rnu > 400.0) {
        rnu = 2.0 * userRNU;
        if (rnu < 400.0) rnu = 400.0;
    }
    return rnu;
}

// The RNU that the report suggests after a failed search: the same without the bound of 400.
double SuggestedRNU(double maxPeclet, double userRNU) {
    const double rnu = 0.1 * maxPeclet;
    return rnu < userRNU ? 2.0 * userRNU : rnu;
}

// With passive sinks and no time-varying properties, the sink velocity of each sublayer is its
// velocity, as in the output-time loop: the advection terms and the grid Peclet bound follow from it.
void ApplySinkVelocities(Engine& e) {
    e.MaxPeclet = 0.0;
    for (int j = 1; j <= e.NSublayers; ++j) {
        const double v = e.SinkVelocity[j];
        if (e.EffectiveDispersion[j] >= 0.0) {
            e.AdvectionTerm[j] = (v * 0.5 / e.LayerDispersion[j]) / e.LayerPorosity[j];
            e.EffectiveDispersion[j] = e.LayerDispersion[j] * e.LayerPorosity[j] * e.LayerInvCapacity[j];
        } else {
            e.AdvectionTerm[j] = v * 0.5 / (-e.EffectiveDispersion[j]);
        }
        e.AdvectionTermSq[j] = e.AdvectionTerm[j] * e.AdvectionTerm[j];
        e.MaxPeclet = std::max(e.MaxPeclet, std::abs(v) / e.LayerDispersion[j]);
    }
    e.MaxPeclet *= e.InterfaceDepth[e.NInterfaces];
}

}  // namespace

// The search for the time of the peak concentration at the search node (an interface): bracket the peak,
// narrow the bracket with probe pairs until their concentrations agree within PeakAccuracy percent,
// evaluate the column at the midpoint and store it. Times are measured from the period start (time-
// varying runs) or the profile start; stored and shown times have that offset added. An implausible or
// not single-peaked result starts the search once more with larger inversion parameters.
void Engine::SearchPeakTime() {
    SOutput& output = Model.OutputData;
    const SExecute& execute = Model.ExecuteData;
    const WorkingUnits& units = Model.Units;
    const bool laterSimulation = MonteCarloRun && MonteWork.CurrentSim > 1;
    // The attempt count that marks a failed search for the report.
    const int failedAttempts = execute.MaxTry < INT_MAX ? execute.MaxTry + 1 : INT_MAX;

    ParamsAdapted = false;
    bool skipScan = true;
    PeakMaxTry = execute.MaxTry;
    PeakAccuracy = execute.Error;
    // Under time-varying properties the output-time loop keeps the times before this search: the search
    // adds the time it finds to them.
    if (!TimeVarying) {
        output.nTimes = 0;
        if (!laterSimulation) output.Times.clear();
    }
    if (TimeVarying) {
        StartPeriodValue = execute.StartPeriod;
    } else {
        PeakLowTime = ConvertTime(execute.LowTime, execute.uLowTime, units);
        PeakHighTime = ConvertTime(execute.HighTime, execute.uHighTime, units);
    }

    // The search node: the surface, the base, or the interface at or next below the search depth.
    PeakDepth = ConvertLength(execute.SearchDepth, execute.uDepth, units);
    if (PeakDepth <= 0.0) {
        PeakNode = 1;
    } else {
        PeakNode = NInterfaces;
        for (int j = 2; j < NInterfaces; ++j) {
            if (PeakDepth <= InterfaceDepth[j]) {
                PeakNode = j;
                break;
            }
        }
    }
    PeakDepth = 0.0;
    for (int j = 1; j < PeakNode; ++j) PeakDepth += SublayerThickness[j];

    if (!TimeVarying) {
        PeakLowTime -= ProfileStartTime;
        PeakHighTime -= ProfileStartTime;
        if (PeakLowTime <= 0.0) PeakLowTime = 1.0;
        if (PeakHighTime < PeakLowTime) PeakHighTime = PeakLowTime + 1000.0;
        if (PassiveSinks) ApplySinkVelocities(*this);
    }

    const double savedLow = PeakLowTime;
    const double savedHigh = PeakHighTime;
    // A leachate this high is a source that barely depletes: its concentrations may rise for a long
    // time, so the upper limit is first brought down to where the curve still changes.
    if (RefHeight > 100000.0L) skipScan = false;
    const double offset = TimeVarying ? PeriodStart : ProfileStartTime;
    output.SearchLowTime = savedLow + offset;  // the window searched, as the report names it
    output.SearchHighTime = savedHigh + offset;

    const auto show = [&](double t) {
        if (!MonteCarloRun) Ui.SetPercentText("Analysis Completed for Time = " + FormatNumber(t + offset));
    };
    // The concentration at the search node at time t.
    const auto probe = [&](double t, bool shown) {
        InvertTalbot(t);
        if (shown) show(t);
        return NodeConc[PeakNode];
    };
    const auto restore = [&] {
        RunRNU = UserRNU;
        RunN = static_cast<int>(UserN);
    };
    // The inversion's values carry an error of up to 1e-6 of the value and 1e-9 of the largest
    // concentration expected: a value within that floor is no concentration, and two values closer than
    // that are equal. Only a difference beyond it says that the curve rises or falls.
    const double valueFloor = 1e-9 * ExpectedMaxConc;
    const auto significant = [&](double c) { return c > valueFloor; };
    const auto exceeds = [&](double a, double b) {
        return a - b > 1e-6 * std::max(std::abs(a), std::abs(b)) + valueFloor;
    };
    // Closes the bracket around the largest value at times from the lower to the upper limit, each a
    // factor of at most 2 from the next (the limits' values are cLow and cHigh); false when every value
    // lies within the floor. A curve that rises above the floor at all does so over more than such a
    // factor, so the steps cannot pass over it.
    const auto scanBracket = [&](double& cLow, double& cHigh) {
        const double low = PeakLowTime;
        const double high = PeakHighTime;
        if (!(low > 0.0) || !(high > low) || !std::isfinite(high)) return false;
        // In logarithms: the ratio of the limits may lie beyond the largest number.
        const double span = std::log(high) - std::log(low);
        const int steps = std::max(2, static_cast<int>(std::ceil(span / std::log(2.0))));
        std::vector<double> times(static_cast<std::size_t>(steps) + 1);
        std::vector<double> values(times.size());
        times.front() = low;
        values.front() = cLow;
        times.back() = high;
        values.back() = cHigh;
        const double step = span / steps;
        for (int k = 1; k < steps; ++k) {
            times[k] = low * std::exp(step * k);
            values[k] = probe(times[k], true);
        }
        const std::size_t best =
            static_cast<std::size_t>(std::max_element(values.begin(), values.end()) - values.begin());
        if (!significant(values[best])) return false;
        const std::size_t before = best > 0 ? best - 1 : 0;
        const std::size_t after = std::min(best + 1, times.size() - 1);
        PeakLowTime = times[before];
        cLow = values[before];
        PeakHighTime = times[after];
        cHigh = values[after];
        return true;
    };

    bool storedInCall = false;
    for (;;) {
        int attempts = 0;
        double t1 = 0.0;
        double t2 = 0.0;
        double c1 = 0.0;
        double c2 = 0.0;

        if (!skipScan) {
            bool changes = false;
            for (int a = 1; a <= PeakMaxTry; ++a) {
                t1 = 0.6 * PeakHighTime;
                t2 = PeakHighTime;
                c1 = probe(t1, false);
                c2 = probe(t2, false);
                if (std::abs(c2 - c1) > 0.0) {
                    attempts = a;
                    changes = true;
                    break;
                }
                PeakHighTime = t1;
            }
            if (!changes) {
                Ui.ShowError(kNoMaximumCaption, kNoMaximumText);
                output.nSearchAttempts = failedAttempts;
                if (!TimeVarying) {
                    output.preTime = PeakLowTime;
                    output.excTime = 0.0;
                    output.preConc = SuggestedRNU(MaxPeclet, UserRNU);
                }
                return;
            }
        } else {
            // The lower end: while the concentration already falls there, the peak lies below it.
            for (;;) {
                t1 = 0.95 * PeakLowTime;
                t2 = 1.05 * PeakLowTime;
                c1 = probe(t1, true);
                c2 = probe(t2, true);
                if (!exceeds(c1, c2)) break;
                if (TimeVarying && !FirstSearchInterval) {
                    output.nSearchAttempts = failedAttempts;
                    return;
                }
                PeakLowTime *= 0.5;
                ++attempts;
                if (attempts >= PeakMaxTry) {
                    if (TimeVarying) {
                        output.nSearchAttempts = failedAttempts;
                    } else {
                        output.nSearchAttempts = attempts + 1;
                        output.preTime = PeakLowTime;
                        output.excTime = 0.0;
                        output.preConc = SuggestedRNU(MaxPeclet, UserRNU);
                    }
                    return;
                }
            }
            // The upper end: while the concentration still rises there, the peak lies beyond it.
            for (;;) {
                t1 = 0.95 * PeakHighTime;
                t2 = 1.05 * PeakHighTime;
                c1 = probe(t1, true);
                c2 = probe(t2, true);
                if (!exceeds(c2, c1)) break;
                if (TimeVarying) {
                    output.nSearchAttempts = failedAttempts;
                    return;
                }
                PeakLowTime = PeakHighTime;
                PeakHighTime *= 2.0;
                ++attempts;
                // Past the largest number there is no later limit to try.
                if (!std::isfinite(PeakHighTime)) PeakHighTime = PeakLowTime;
                if (attempts >= PeakMaxTry || PeakHighTime == PeakLowTime) {
                    attempts = std::max(attempts, PeakMaxTry);
                    output.nSearchAttempts = attempts + 1;
                    output.preTime = 0.0;
                    output.excTime = PeakHighTime;
                    output.preConc = SuggestedRNU(MaxPeclet, UserRNU);
                    return;
                }
            }
        }

        // Narrowing: probe pairs 5 % of the bracket either side of its midpoint.
        double cLow = probe(PeakLowTime, true);
        double cHigh = probe(PeakHighTime, true);
        double mid = 0.5 * (PeakHighTime + PeakLowTime);
        bool singlePeaked = true;
        bool pairMade = false;
        for (;;) {
            const double w = PeakHighTime - PeakLowTime;
            ++attempts;
            if (attempts > PeakMaxTry) {
                output.nSearchAttempts = failedAttempts;
                if (TimeVarying) return;
                break;
            }
            mid = (PeakHighTime + PeakLowTime) * 0.5;
            CurrentTime = mid;
            t1 = mid - 0.05 * w;
            t2 = mid + 0.05 * w;
            c1 = probe(t1, true);
            c2 = probe(t2, true);
            pairMade = true;
            if (!significant(c1) && !significant(c2)) {
                // The pair lies where the curve is within the floor: before the front has arrived or
                // after the peak has passed. A limit where the curve stands above the floor tells which.
                if (significant(cLow) && significant(cHigh)) {
                    singlePeaked = false;
                    break;
                }
                if (significant(cLow)) {
                    cHigh = c1;
                    PeakHighTime = t1;
                    continue;
                }
                if (significant(cHigh)) {
                    cLow = c2;
                    PeakLowTime = t2;
                    continue;
                }
                // Neither: the curve is looked for over the whole bracket, at times no further apart
                // than a factor of 2, and the bracket closes around the largest value found.
                if (!scanBracket(cLow, cHigh)) {
                    // Nothing has arrived in the window: no result. The report reads the highest limit
                    // examined and the suggested RNU.
                    output.preTime = 0.0;
                    output.excTime = PeakHighTime + offset;
                    output.preConc = SuggestedRNU(MaxPeclet, UserRNU);
                    output.excConc = 0.0;
                    output.nSearchAttempts = failedAttempts;
                    return;
                }
                continue;
            }
            // Converged when the pair differs by less than the accuracy, in percent of its mean, and
            // both values stand above the floor.
            if (significant(c1) && significant(c2) && std::abs((c1 - c2) * 200.0 / (c1 + c2)) < PeakAccuracy)
                break;
            if (c1 < c2) {
                if (exceeds(cLow, c1)) {
                    singlePeaked = false;
                    break;
                }
                cLow = c1;
                PeakLowTime = t1;
                // After a scan the curve may end in a plateau: the upper limit follows it.
                if (!skipScan && std::abs((cHigh - c2) * 1000.0 / cHigh) < PeakAccuracy) {
                    cHigh = c2;
                    PeakHighTime = t2;
                }
            } else {
                if (exceeds(cHigh, c2)) {
                    singlePeaked = false;
                    break;
                }
                cHigh = c2;
                PeakHighTime = t2;
            }
        }

        if (singlePeaked) {
            InvertTalbot(mid);
            // The maximum is the largest value the search saw at its end: a probe of the last pair above
            // the value at the midpoint takes its place.
            if (pairMade && (c1 > NodeConc[PeakNode] || c2 > NodeConc[PeakNode])) {
                mid = c1 >= c2 ? t1 : t2;
                InvertTalbot(mid);
            }
            const double found = mid + offset;
            show(mid);
            CurrentTime = found;
            t1 += offset;
            t2 += offset;

            // One output time: a pass after a restart, and a later Monte Carlo simulation, reuse it. Under
            // time-varying properties each search adds one to the times before it.
            if (output.Times.empty() || (TimeVarying && !storedInCall)) output.Times.emplace_back();
            SOutputTime& time = output.Times.back();
            time.Depths.clear();
            time.SearchPeak = TimeVarying;
            if (!MonteCarloRun) time.Time = found;
            SMonteResult& monte = Model.MonteResultData;
            const std::size_t sim = static_cast<std::size_t>(std::max(MonteWork.CurrentSim - 1, 0));
            const bool monteRow = MonteCarloRun && sim < monte.Conc.size() && !monte.Conc[sim].empty();
            double z = 0.0;
            std::size_t k = 0;
            for (int i = 1; i <= NInterfaces; ++i) {
                if (OutputNode[i]) {
                    if (!MonteCarloRun) {
                        time.Depths.push_back(SOutputDepth{z, NodeConc[i]});
                    } else {
                        if (k < monte.Depth.size()) monte.Depth[k] = z;
                        if (monteRow && k < monte.Conc[sim][0].size()) monte.Conc[sim][0][k] = NodeConc[i];
                    }
                    ++k;
                }
                if (i < NInterfaces) z += SublayerThickness[i];
            }
            if (MonteCarloRun && sim < monte.Time.size() && !monte.Time[sim].empty())
                monte.Time[sim][0] = found;
            output.preTime = t1;
            output.preConc = c1;
            output.excTime = t2;
            output.excConc = c2;
            output.nDepths = static_cast<int>(time.Depths.size());
            output.nTimes = TimeVarying ? static_cast<int>(output.Times.size()) : 1;
            output.nSearchAttempts = attempts;
            storedInCall = true;

            Suspicious = false;
            for (int i = 1; i <= NInterfaces - 1; ++i) {
                if (!(NodeConc[i] >= -1e-6 && NodeConc[i] <= ExpectedMaxConc)) Suspicious = true;
            }
            if (!(NodeConc[NInterfaces] <= BaseConcLimit)) Suspicious = true;
            if (!Suspicious) {
                restore();
                return;
            }
        }

        if (ParamsAdapted) {
            // Implausible or not single-peaked again. A result of this call stands, marked by preTime 0;
            // without one the search has failed at the upper limit examined.
            output.preTime = 0.0;
            if (!storedInCall) {
                output.excTime = PeakHighTime + offset;
                output.preConc = SuggestedRNU(MaxPeclet, UserRNU);
                output.nSearchAttempts = failedAttempts;
            }
            restore();
            return;
        }
        ParamsAdapted = true;
        RunRNU = AdaptedRNU(MaxPeclet, UserRNU);
        RunN = static_cast<int>(10.0 * RunRNU);
        if (singlePeaked) {
            PeakLowTime = savedLow;
            PeakHighTime = savedHigh;
        } else {
            PeakLowTime = 0.1 * savedLow;
            PeakHighTime = 10.0 * savedHigh;
        }
    }
}

}  // namespace quellix

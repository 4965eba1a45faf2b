// The search for the time of the peak concentration at a depth.
#include "engine/Engine.h"

#include "engine/RunRefusals.h"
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

// A time of the search (measured from its offset) and the concentration at the search node there.
struct SearchSample {
    double Time = 0.0;
    double Conc = 0.0;
};

// The largest value that the curve can take between samples i and i + 1 (in log time). Where the
// samples about them show the curve concave there (each secant falling more steeply than the one
// before), it lies below the secant of the samples before them extended forwards and below that of the
// samples after them extended backwards. Elsewhere, or without either secant, nothing bounds it closely:
// it is taken to rise above the largest of those samples by as much as they differ, and the interval
// is sampled further.
double GapBound(const std::vector<SearchSample>& s, std::size_t i) {
    const auto u = [&](std::size_t k) { return std::log(s[k].Time); };
    const auto slope = [&](std::size_t a, std::size_t b) { return (s[b].Conc - s[a].Conc) / (u(b) - u(a)); };
    const bool left = i > 0;
    const bool right = i + 2 < s.size();
    const std::size_t first = left ? i - 1 : i;
    const std::size_t last = right ? i + 2 : i + 1;
    double high = -HUGE_VAL;
    double low = HUGE_VAL;
    for (std::size_t k = first; k <= last; ++k) {
        high = std::max(high, s[k].Conc);
        low = std::min(low, s[k].Conc);
    }
    const double within = slope(i, i + 1);
    const bool concave =
        (left || right) && (!left || slope(i - 1, i) >= within) && (!right || within >= slope(i + 1, i + 2));
    if (!concave) return high + (high - low);
    const double u0 = u(i);
    const double u1 = u(i + 1);
    const double as = left ? slope(i - 1, i) : 0.0;
    const double bs = right ? slope(i + 1, i + 2) : 0.0;
    const double a0 = s[i].Conc;                       // the left secant at u0
    const double b0 = s[i + 1].Conc - bs * (u1 - u0);  // the right secant at u0
    const auto bound = [&](double x) {
        if (!left) return b0 + bs * x;
        if (!right) return a0 + as * x;
        return std::min(a0 + as * x, b0 + bs * x);
    };
    double largest = std::max(bound(0.0), bound(u1 - u0));
    if (left && right && as != bs) {
        const double x = (b0 - a0) / (as - bs);
        if (x > 0.0 && x < u1 - u0) largest = std::max(largest, bound(x));
    }
    return std::max({largest, s[i].Conc, s[i + 1].Conc});
}

}  // namespace

// The search for the time of the peak concentration at the search node (an interface), the curve's
// largest value in the window of the two limits: the checked inversion at times across the whole window
// (a factor of 2 apart where the curve changes, further apart where it stays level), then past a limit
// while the curve still rises at the upper one (falls at the lower one) from the window's largest value,
// then samples between the largest ones until no value between them can lie above the largest by more
// than the accuracy. The column at the time found is stored. Times are measured from the period start
// (time-varying runs) or the profile start; stored and shown times have that offset added. An
// implausible result starts the search once more with larger inversion parameters. A column that the
// run refuses (beyond the Peclet range of the solution, not finite) stops the run as an output time does.
void Engine::SearchPeakTime() {
    SOutput& output = Model.OutputData;
    const SExecute& execute = Model.ExecuteData;
    const WorkingUnits& units = Model.Units;
    const bool laterSimulation = MonteCarloRun && MonteWork.CurrentSim > 1;
    // The attempt count that marks a failed search for the report.
    const int failedAttempts = execute.MaxTry < INT_MAX ? execute.MaxTry + 1 : INT_MAX;

    ParamsAdapted = false;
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
    // A leachate this high is a source that barely depletes: its concentrations may rise for as long as
    // the window lasts, and the search keeps to the window.
    const bool windowOnly = RefHeight > 100000.0L;
    // The time by which whatever reaches the search node has arrived: a thousand times the time that
    // diffusion takes through the column, (sum of h / sqrt(D / R))^2 over its sublayers, where the
    // sublayers are porous (the matrix of a fractured one holds contaminant for times not told here).
    double arrived = 0.0;
    for (int j = 1; j <= NSublayers; ++j) {
        if (!NotFractured[j] || !(EffectiveDispersion[j] > 0.0)) {
            arrived = HUGE_VAL;
            break;
        }
        arrived += SublayerThickness[j] / std::sqrt(EffectiveDispersion[j]);
    }
    arrived = 1000.0 * arrived * arrived;
    if (!std::isfinite(arrived)) arrived = HUGE_VAL;
    const double offset = TimeVarying ? PeriodStart : ProfileStartTime;
    output.SearchLowTime = savedLow + offset;  // the window searched, as the report names it
    output.SearchHighTime = savedHigh + offset;

    const auto show = [&](double t) {
        if (!MonteCarloRun) Ui.SetPercentText("Analysis Completed for Time = " + FormatNumber(t + offset));
    };
    // The parameters each inversion of this pass starts from (the model's, or those adapted after an
    // implausible result).
    int passN = RunN;
    double passRNU = RunRNU;
    bool converged = true;
    // The concentration at the search node at time t, by the checked inversion as an output time has it
    // (NaN where it is no finite number, as at times near the largest number); a column the run refuses
    // stops it here.
    const auto invert = [&](double t, bool sample) {
        RunN = passN;
        RunRNU = passRNU;
        InversionTries.clear();
        InversionTriesTime = -1.0;
        CheckConcentrationsOnly = sample;
        converged = InvertWithCheck(t);
        CheckConcentrationsOnly = false;
        ++PeakInversions;
        if (!ColumnInRange()) StopRunWith(StopRunText(t + offset));
        CleanResults();
        show(t);
        const double c = NodeConc[PeakNode];
        return std::isfinite(c) ? c : static_cast<double>(NAN);
    };
    const auto probe = [&](double t) { return invert(t, true); };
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
    const auto failAtUpperLimit = [&](int attempts, double limit) {
        output.nSearchAttempts = attempts;
        output.preTime = 0.0;
        output.excTime = limit;
        output.preConc = SuggestedRNU(MaxPeclet, UserRNU);
    };

    bool storedInCall = false;
    for (;;) {
        int attempts = 0;
        const double low = PeakLowTime;
        // The contour of a time whose TAU / t nears the smallest number leaves the range of double
        // precision, and the check fails there however many points it takes: the curve is looked at up
        // to TAU / t = 1e-280 (7e280 years with TAU 7), and taken to stay as it is there for the rest of
        // the window.
        const double computable = RunTAU / 1e-280;
        const double high = std::min(PeakHighTime, computable);
        std::vector<SearchSample> samples;
        const auto insert = [&](double t, double c) {
            if (!std::isfinite(c)) return;
            const auto at = std::lower_bound(samples.begin(), samples.end(), t,
                                             [](const SearchSample& s, double x) { return s.Time < x; });
            if (at != samples.end() && at->Time == t) return;
            samples.insert(at, SearchSample{t, c});
        };

        // The whole window, in log time (its span may lie beyond the largest number): steps of a factor of
        // 2 where the curve changes. Where it stays level the steps grow: by half the log time since it
        // last changed once it has settled, or once nothing has arrived a thousand times the time that
        // diffusion takes through the column; before, while nothing has risen above the floor, to a
        // factor of 8 at most (a front still to come shows itself over more than that, a decaying one
        // above the floor too). A change after a longer step is looked at again in steps of 2.
        const double fine = std::log(2.0);
        const double uLow = std::log(low);
        const double uHigh = std::log(high);
        insert(low, probe(low));
        bool seen = !samples.empty() && significant(samples.back().Conc);
        double step = fine;
        double lastChange = uLow;
        for (double u = uLow; u < uHigh;) {
            const double next = std::min(u + step, uHigh);
            const double t = next >= uHigh ? high : std::exp(next);
            const double c = probe(t);
            u = next;
            if (!std::isfinite(c)) continue;
            if (samples.empty()) {
                insert(t, c);
                seen = significant(c);
                continue;
            }
            const SearchSample before = samples.back();
            if (exceeds(c, before.Conc) || exceeds(before.Conc, c)) {
                if (step > fine) {
                    const double uBefore = std::log(before.Time);
                    for (double v = uBefore + fine; v < next - 0.5 * fine; v += fine)
                        insert(std::exp(v), probe(std::exp(v)));
                }
                step = fine;
                lastChange = next;
            } else if (seen || t > arrived) {
                step = std::max(fine, 0.5 * (next - lastChange));
            } else {
                step = std::min(2.0 * step, std::log(8.0));
            }
            insert(t, c);
            seen = seen || significant(c);
        }

        const auto largest = [&] {
            return static_cast<std::size_t>(
                std::max_element(
                    samples.begin(), samples.end(),
                    [](const SearchSample& a, const SearchSample& b) { return a.Conc < b.Conc; }) -
                samples.begin());
        };
        if (samples.empty() || !significant(samples[largest()].Conc)) {
            // Nothing has arrived in the window: no result.
            if (windowOnly) {
                Ui.ShowError(kNoMaximumCaption, kNoMaximumText);
                output.nSearchAttempts = failedAttempts;
                if (!TimeVarying) {
                    output.preTime = PeakLowTime;
                    output.excTime = 0.0;
                    output.preConc = SuggestedRNU(MaxPeclet, UserRNU);
                }
                return;
            }
            failAtUpperLimit(failedAttempts, PeakHighTime + offset);
            output.excConc = 0.0;
            return;
        }

        // Past a limit only where the window's largest value lies at it and the curve goes on rising
        // beyond it: a pair of probes 5 % either side of the limit tells.
        if (!windowOnly && largest() == 0) {
            for (;;) {
                const double t1 = 0.95 * PeakLowTime;
                const double t2 = 1.05 * PeakLowTime;
                const double c1 = probe(t1);
                const double c2 = probe(t2);
                // The probe before the limit counts only where the search goes back before it.
                if (!exceeds(c1, c2) || !(c1 > samples[largest()].Conc)) {
                    insert(t2, c2);
                    break;
                }
                insert(t1, c1);
                insert(t2, c2);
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
        } else if (!windowOnly && largest() == samples.size() - 1 && PeakHighTime <= computable) {
            for (;;) {
                const double t1 = 0.95 * PeakHighTime;
                const double t2 = 1.05 * PeakHighTime;
                // Past the largest number there is no later time to try.
                if (!std::isfinite(t2)) break;
                const double c1 = probe(t1);
                const double c2 = probe(t2);
                // The probe past the limit counts only where the search goes on past it.
                if (!exceeds(c2, c1) || !(c2 > samples[largest()].Conc)) {
                    insert(t1, c1);
                    break;
                }
                insert(t1, c1);
                insert(t2, c2);
                if (TimeVarying) {
                    output.nSearchAttempts = failedAttempts;
                    return;
                }
                PeakHighTime *= 2.0;
                ++attempts;
                if (!std::isfinite(PeakHighTime)) PeakHighTime = t2;
                if (attempts >= PeakMaxTry) {
                    failAtUpperLimit(attempts + 1, PeakHighTime);
                    return;
                }
            }
        }

        // Samples between the largest: at the middle (in log time) of the interval beside a largest
        // sample, of all the local maxima, where the curve could stand highest above the largest value,
        // until no interval could hold a value above it by more than 0.8 of the accuracy and the samples
        // either side of the largest lie within that of it (so that they agree within the accuracy).
        const double tolerance = 0.008 * PeakAccuracy;
        bool accurate = false;
        for (;;) {
            const std::size_t best = largest();
            const double top = samples[best].Conc;
            double worst = top * (1.0 + tolerance);
            std::size_t split = samples.size();
            for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
                const bool leftPeak = samples[i].Conc >= samples[i + 1].Conc &&
                                      (i == 0 || samples[i].Conc >= samples[i - 1].Conc);
                const bool rightPeak =
                    samples[i + 1].Conc >= samples[i].Conc &&
                    (i + 2 == samples.size() || samples[i + 1].Conc >= samples[i + 2].Conc);
                if (!leftPeak && !rightPeak && i + 1 != best && i != best) continue;
                // Two times that double precision cannot part any further.
                if (samples[i + 1].Time <= samples[i].Time * (1.0 + 1e-12)) continue;
                double excess = GapBound(samples, i);
                if ((i == best || i + 1 == best) &&
                    std::min(samples[i].Conc, samples[i + 1].Conc) < top * (1.0 - tolerance))
                    excess = HUGE_VAL;
                if (excess > worst) {
                    worst = excess;
                    split = i;
                }
            }
            if (split == samples.size()) {
                accurate = true;
                break;
            }
            ++attempts;
            if (attempts > PeakMaxTry) break;
            const double t = std::sqrt(samples[split].Time) * std::sqrt(samples[split + 1].Time);
            insert(t, probe(t));
        }
        if (!accurate) {
            output.nSearchAttempts = failedAttempts;
            if (TimeVarying) return;
        }

        // The largest value, at the earliest sample that it does not exceed beyond the floor (the time a
        // level curve reaches it), with the samples either side of it (the sample itself at an end).
        std::size_t best = largest();
        for (std::size_t i = 0; i < best; ++i) {
            if (!exceeds(samples[best].Conc, samples[i].Conc)) {
                best = i;
                break;
            }
        }
        const SearchSample& before = samples[best > 0 ? best - 1 : best];
        const SearchSample& after = samples[best + 1 < samples.size() ? best + 1 : best];
        PeakLowTime = before.Time;
        PeakHighTime = after.Time;
        const double mid = samples[best].Time;
        CurrentTime = mid;
        invert(mid, false);
        // The concentrations stored must be numbers (the masses through the top and the base are not
        // stored here).
        for (int i = 1; i <= NInterfaces; ++i) {
            if (!std::isfinite(NodeConc[i])) StopRunWith(StopRunText(mid + offset));
        }
        // A Monte Carlo run cannot mark a value: as at an output time, an inversion that the check
        // took to its bounds in vain stops it.
        if (!converged && MonteCarloRun) StopRunWith(NotConvergedText(mid + offset));
        const double found = mid + offset;
        CurrentTime = found;

        // One output time: a pass after a restart, and a later Monte Carlo simulation, reuse it. Under
        // time-varying properties each search adds one to the times before it.
        if (output.Times.empty() || (TimeVarying && !storedInCall)) output.Times.emplace_back();
        SOutputTime& time = output.Times.back();
        time.Depths.clear();
        time.SearchPeak = TimeVarying;
        time.NotConverged = !converged;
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
        if (MonteCarloRun && sim < monte.Time.size() && !monte.Time[sim].empty()) monte.Time[sim][0] = found;
        output.preTime = before.Time + offset;
        output.preConc = before.Conc;
        output.excTime = after.Time + offset;
        output.excConc = after.Conc;
        output.nDepths = static_cast<int>(time.Depths.size());
        output.nTimes = TimeVarying ? static_cast<int>(output.Times.size()) : 1;
        output.nSearchAttempts = accurate ? attempts : failedAttempts;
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

        if (ParamsAdapted) {
            // Implausible again: the result of this pass stands, marked by preTime 0.
            output.preTime = 0.0;
            restore();
            return;
        }
        ParamsAdapted = true;
        passRNU = AdaptedRNU(MaxPeclet, UserRNU);
        passN = static_cast<int>(10.0 * passRNU);
        PeakLowTime = savedLow;
        PeakHighTime = savedHigh;
    }
}

}  // namespace quellix

/*
 * Makes the default entries of the time-varying properties dialog and keeps its nested lists in
 * step. Those lists are the periods, a flat sink list in which each period owns a run of
 * consecutive sinks (one per increment), and each sink's depth intervals. PeriodBaseIndex finds
 * where a period's run starts. ResizePeriodSinks needs that base and the period's old and new
 * increments so that later periods' runs stay aligned. AddPeriods, AddSinkCopiesTo,
 * AddEmptySinksTo and AddIntervals only append.
 */
#include "modelwindow/dialogs/TimeVaryingPropertiesRules.h"

#include "model/records/Preferences.h"
#include "model/records/ModelDefaults.h"

#include <algorithm>

namespace quellix {

SVariableGroup NewFirstPeriod(const SPref& prefs) {
    SVariableGroup period;
    period.EndTime = 0.0;
    period.Increments = 1;
    period.Conc = 1.0;
    period.uEndTime = prefs.DefaultTime;
    period.uGRate = prefs.DefaultTime;
    period.uConc = prefs.DefaultConc;
    period.uDispersion = prefs.DefaultDepth;
    period.uThickness = prefs.DefaultDepth;
    period.uHeight = prefs.DefaultDepth;
    period.uDensity = prefs.DefaultDryDensityUnits;
    period.uVelocity = "m/a";
    period.uBaseVelocity = "m/a";
    period.uVolume = "m/a";
    period.uRateConc = "mg/L/yr";
    return period;
}

SSinkGroup NewFirstInterval(const SPref& prefs) {
    // The sink defaults of a model, then what a new interval of this dialog has otherwise: a Darcy
    // velocity of 1 m/a, a phase parameter of 1 and the fixed units "m2/a" and "g/cm3".
    SSink sink;
    // One interval is held before SetSinkDefaults so that it sets that interval's values as well
    // as the sink's. The interval is then copied out and adjusted.
    sink.Groups.resize(1);
    SetSinkDefaults(sink, prefs);
    SSinkGroup interval = sink.Groups.front();
    interval.MinDepth = 0.0;
    interval.MaxDepth = 0.0;
    interval.Velocity = 1.0;
    interval.Phase = 1.0;
    interval.uVelocity = "m/a";
    interval.uDiffusion = "m2/a";
    interval.uDensity = "g/cm3";
    return interval;
}

SSink NewFirstSink(const SPref& prefs) {
    SSink sink;
    SetSinkDefaults(sink, prefs);
    sink.NGroups = 1;
    sink.Groups = {NewFirstInterval(prefs)};
    return sink;
}

int PeriodBaseIndex(const SVariable& variable, int period) {
    const int held = std::min(period, static_cast<int>(variable.Groups.size()));
    long long sum = 0;
    // The sum is a long long and the loop stops once the sum reaches kMaxSinkCount, so large
    // increments cannot overflow. For example, increments 2, -3 and 4 with period 3 give 2 + 0 + 4
    // = 6.
    for (int p = 0; p < held && sum < kMaxSinkCount; ++p)
        sum += std::max(variable.Groups[static_cast<std::size_t>(p)].Increments, 0);
    return static_cast<int>(std::min<long long>(sum, kMaxSinkCount));
}

void ResizePeriodSinks(std::vector<SSink>& sinks, int base, int oldCount, int newCount, const SPref& prefs) {
    // In long long: a stored number of increments may be near INT_MAX.
    const long long size = static_cast<long long>(sinks.size());
    const long long start = std::max(base, 0);
    const long long oldEnd = start + std::max(oldCount, 0);
    const long long newEnd = start + std::max(newCount, 0);
    if (newEnd < oldEnd) {
        // Shrinking a run that starts at or beyond the end of the list removes nothing. A run that
        // ends past the list is cut only up to the list's end.
        if (newEnd >= size) return;
        sinks.erase(sinks.begin() + static_cast<std::ptrdiff_t>(newEnd),
                    sinks.begin() + static_cast<std::ptrdiff_t>(std::min(oldEnd, size)));
        return;
    }
    if (newEnd == oldEnd || oldEnd > size) return;
    // Growth is capped so the list stays within kMaxSinkCount. For example, were the cap 100, a
    // size of 95 with oldEnd 10 and newEnd 20 would insert only 5 sinks.
    const long long added = std::min(newEnd - oldEnd, kMaxSinkCount - size);
    if (added <= 0) return;
    const SSink copy = oldEnd > 0 ? sinks[static_cast<std::size_t>(oldEnd - 1)] : NewFirstSink(prefs);
    sinks.insert(sinks.begin() + static_cast<std::ptrdiff_t>(oldEnd), static_cast<std::size_t>(added), copy);
}

void AddPeriods(SVariable& variable, std::vector<SSink>& sinks, int count, const SPref& prefs) {
    while (static_cast<int>(variable.Groups.size()) < count) {
        if (variable.Groups.empty()) {
            variable.Groups.push_back(NewFirstPeriod(prefs));
        } else {
            SVariableGroup period = variable.Groups.back();
            // A copied period keeps the values of the period before it but starts with one
            // increment. This matches the single sink appended for it below.
            period.Increments = 1;
            variable.Groups.push_back(std::move(period));
        }
        sinks.push_back(sinks.empty() ? NewFirstSink(prefs) : sinks.back());
    }
}

bool AddSinkCopiesTo(std::vector<SSink>& sinks, int index, const SPref& prefs) {
    if (index < 0 || index >= kMaxSinkCount) return false;
    if (sinks.empty()) sinks.push_back(NewFirstSink(prefs));
    const SSink last = sinks.back();
    while (static_cast<int>(sinks.size()) <= index) sinks.push_back(last);
    return true;
}

bool AddEmptySinksTo(std::vector<SSink>& sinks, int index) {
    if (index < 0 || index >= kMaxSinkCount) return false;
    if (static_cast<int>(sinks.size()) <= index) sinks.resize(static_cast<std::size_t>(index) + 1);
    return true;
}

void AddIntervals(SSink& sink, int count, const SPref& prefs) {
    // The cap is applied before the loop. A list already longer than count is left alone.
    count = std::min(count, kMaxDepthIntervalCount);
    while (static_cast<int>(sink.Groups.size()) < count)
        sink.Groups.push_back(sink.Groups.empty() ? NewFirstInterval(prefs) : sink.Groups.back());
}

}  // namespace quellix

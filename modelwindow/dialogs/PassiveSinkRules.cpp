// The list rules of the passive sink dialog: new sinks and intervals, and the number of intervals.
#include "modelwindow/dialogs/PassiveSinkRules.h"

#include "model/records/Preferences.h"
#include "model/records/ModelDefaults.h"
#include "model/units/Units.h"

#include <algorithm>
#include <iterator>

namespace quellix {

SSinkGroup FirstSinkInterval(const std::string& defaultTimeUnit) {
    SSinkGroup g;
    g.MinDepth = 0.0;
    g.MaxDepth = 0.0;
    g.uMinDepth = "m";
    g.uMaxDepth = "m";
    g.Velocity = 1.0;
    g.InRate = 0.0;
    g.OutRate = 0.0;
    g.uVelocity = "m/a";
    g.uInRate = "m/a";
    g.uOutRate = "m/a";
    g.Phase = 1.0;
    g.Diffusion = 0.02;
    g.uDiffusion = "m2/a";
    g.Porosity = 0.3;
    g.Density = 1.9;
    g.uDensity = "g/cm3";
    g.Distribution = 0.0;
    g.uDistribution = "cm3/g";
    g.HalfLife = 0.0;
    g.uHalfLife = defaultTimeUnit;
    return g;
}

SSinkGroup NextSinkInterval(const SSinkGroup& above, double maxDepth, const std::string& uMaxDepth) {
    SSinkGroup g = above;
    // The copy keeps every value and unit of `above`, and only the two depths change. So a new
    // interval takes over the layer values of the interval above it.
    g.MinDepth = above.MaxDepth;
    // For example, a maximum depth of 10 in "m" with above's uMaxDepth "cm" gives 1000.
    g.MaxDepth = ConvertLengthInto(maxDepth, uMaxDepth, above.uMaxDepth);
    return g;
}

SSink NewSink(const SPref& prefs) {
    SSink sink;
    // With no intervals yet this sets only the decay switches and half-lives.
    SetSinkDefaults(sink, prefs);
    return sink;
}

void SetSinkIntervalCount(std::vector<SSinkGroup>& groups, std::vector<SSinkGroup>& cut, int count,
                          const SinkIntervalDefaults& defaults) {
    const auto wanted = static_cast<std::size_t>(std::max(count, 0));
    // Shrinking only moves intervals into cut; nothing is made or restored. For example, with 5
    // intervals, 2 already in cut and a count of 3, intervals 4 and 5 go to the front of cut,
    // ahead of the two cut before.
    if (groups.size() > wanted) {
        // The cut intervals go in front of those cut before, which lay further down.
        cut.insert(cut.begin(), std::make_move_iterator(groups.begin() + static_cast<std::ptrdiff_t>(wanted)),
                   std::make_move_iterator(groups.end()));
        groups.resize(wanted);
        return;
    }
    // Restoring takes from the front of cut, which holds the intervals nearest the end of the
    // list, so they come back in depth order. For example, 3 intervals, a cut of 2 and a count of
    // 7 restore 2 intervals and make 2 new ones.
    const std::size_t restored = std::min(wanted - groups.size(), cut.size());
    groups.insert(groups.end(), std::make_move_iterator(cut.begin()),
                  std::make_move_iterator(cut.begin() + static_cast<std::ptrdiff_t>(restored)));
    cut.erase(cut.begin(), cut.begin() + static_cast<std::ptrdiff_t>(restored));
    // New intervals after the restored ones continue from the last interval held. Each one reaches
    // from the bottom of the interval above it down to the maximum depth.
    while (groups.size() < wanted) {
        groups.push_back(groups.empty()
                             ? FirstSinkInterval(defaults.DefaultTimeUnit)
                             : NextSinkInterval(groups.back(), defaults.MaxDepth, defaults.uMaxDepth));
    }
}

int ShowableSinkIntervals(const std::vector<SSink>& sinks, int sink, int count) {
    if (sink < 0 || sink >= static_cast<int>(sinks.size())) return 0;
    const int held = static_cast<int>(sinks[static_cast<std::size_t>(sink)].Groups.size());
    return std::clamp(count, 0, held);
}

}  // namespace quellix

// The copy of an output time of another model's stored results into a comparison data set, and the
// messages on the comparison data sets a model keeps across a save.
#include "results/exchange/OutputTimeCopy.h"

#include "model/storage/ModelNumbers.h"

#include "model/units/Units.h"
#include "platform/Database.h"
#include "platform/Dataset.h"

namespace quellix {

// The units come from the model's first Output row by rowid. The inner block ends that dataset's
// scope before the next query is made.
StoredResultTimes ReadStoredResultTimes(Database& db, int modelId) {
    StoredResultTimes result;
    {
        Dataset output(db, "",
                       "SELECT \"uTime\", \"uDepth\", \"uConc\" FROM \"Output\" WHERE \"ModelID\" = :ModelID "
                       "ORDER BY rowid");
        output.SetParamInt("ModelID", modelId);
        output.Open();
        result.uTime = output.GetText("uTime");
        result.uDepth = output.GetText("uDepth");
        result.uConc = output.GetText("uConc");
    }
    // Results stored without their units (by a version that recorded none) are in the model's own.
    if (result.uTime.empty() && result.uDepth.empty() && result.uConc.empty()) {
        // This fallback runs only when all three names are empty. A single empty name stays empty
        // and is left to the defaults of SetWorkingUnits.
        Dataset units(db, "",
                      "SELECT \"uTime\", \"uDepth\", \"uConc\" FROM \"DataMain\" WHERE \"ModelID\" = :ModelID "
                      "ORDER BY rowid");
        units.SetParamInt("ModelID", modelId);
        units.Open();
        result.uTime = units.GetText("uTime");
        result.uDepth = units.GetText("uDepth");
        result.uConc = units.GetText("uConc");
    }
    // ListUnit takes uTime after any fallback, so the listed times are shown in the unit their
    // values are in.
    result.ListUnit = result.uTime;
    // Rows with the same TimeNumber keep their stored order through rowid.
    Dataset times(db, "",
                  "SELECT \"TimeNumber\", \"Time\" FROM \"OutputTimes\" WHERE \"ModelID\" = :ModelID "
                  "ORDER BY \"TimeNumber\", rowid");
    times.SetParamInt("ModelID", modelId);
    times.Open();
    for (; !times.Eof(); times.Next()) result.Times.push_back({times.GetInt("TimeNumber"), times.GetDouble("Time")});
    return result;
}

std::vector<SOutputDepth> ReadStoredResultDepths(Database& db, int modelId, int timeNumber) {
    // Depths come in DepthNumber order, with ties broken by rowid. A time with no rows gives an
    // empty vector.
    Dataset rows(db, "",
                 "SELECT \"depth\", \"conc\" FROM \"OutputDepths\" WHERE \"ModelID\" = :ModelID AND "
                 "\"TimeNumber\" = :TimeNumber ORDER BY \"DepthNumber\", rowid");
    rows.SetParamInt("ModelID", modelId);
    rows.SetParamInt("TimeNumber", timeNumber);
    rows.Open();
    std::vector<SOutputDepth> depths;
    for (; !rows.Eof(); rows.Next()) depths.push_back({rows.GetDouble("depth"), rows.GetDouble("conc")});
    return depths;
}

SOutput CopiedOutputTime(const StoredResultTimes& from, const StoredTime& time, const std::vector<SOutputDepth>& depths,
                         const std::string& uDepth, const std::string& uTime, const std::string& uConc,
                         const std::string& name) {
    // The working units name the units the values are in on each side (empty names filled in).
    const WorkingUnits source = SetWorkingUnits(from.uDepth, from.uTime, from.uConc);
    const WorkingUnits target = SetWorkingUnits(uDepth, uTime, uConc);
    // Comparing the resolved units rather than the names lets an empty name and the unit it stands
    // for count as equal. A matching quantity is copied exactly, with no conversion call.
    const bool sameTime = source.TimeUnit == target.TimeUnit;
    const bool sameLength = source.LengthUnit == target.LengthUnit;
    const bool sameConc = source.ConcUnit == target.ConcUnit;

    SOutput set;
    set.uTime = name;
    // The set always holds this one time, and nDepths equals the number of depths given, so an
    // empty depths list yields a time with no depths.
    set.nTimes = 1;
    set.nDepths = static_cast<int>(depths.size());
    SOutputTime& copied = set.Times.emplace_back();
    copied.Time = sameTime ? time.Time : ConvertTime(time.Time, source.TimeUnit, target);
    for (const SOutputDepth& depth : depths) {
        copied.Depths.push_back({sameLength ? depth.depth : ConvertLength(depth.depth, source.LengthUnit, target),
                                 sameConc ? depth.conc : ConvertConcentration(depth.conc, source.ConcUnit, target)});
    }
    return set;
}

std::string SetNotSavedMessage(const std::vector<SOutput>& sets) {
    const std::size_t limit = kMaxImportedSets;
    // With at most kMaxImportedSets sets nothing is left out. Beyond that, only the last set is
    // named, as the one just added.
    if (sets.size() <= limit) return {};
    return "The model now holds " + std::to_string(sets.size()) + " comparison data sets. Only the first " +
           std::to_string(limit) + " are saved with the model: the set \"" + sets.back().uTime +
           "\" is shown, but it is not saved.";
}

std::string SetsLeftOutMessage(const std::vector<SOutput>& sets) {
    const std::size_t limit = kMaxImportedSets;
    if (sets.size() <= limit) return {};
    std::string names;
    // Names start at index limit, each in quotes, joined by ", ". With two sets named A and B
    // beyond the limit, the message ends "These 2 sets were not saved: "A", "B"."
    for (std::size_t s = limit; s < sets.size(); ++s) names += (s > limit ? ", \"" : "\"") + sets[s].uTime + "\"";
    return "Only the first " + std::to_string(limit) + " comparison data sets are saved with the model. " +
           (sets.size() - limit == 1 ? "This set was not saved: " : "These " + std::to_string(sets.size() - limit) +
                                                                      " sets were not saved: ") +
           names + ".";
}

}  // namespace quellix

#pragma once

#include "model/records/OutputRecords.h"

#include <string>
#include <vector>

// The stored results of another model of the project, from which one output time is copied into a
// model as a comparison data set; and the messages that tell which comparison data sets a save keeps.
namespace quellix {

class Database;

// One output time of stored results: its TimeNumber (the row number of the time, from 0) and its time.
struct StoredTime {
    int TimeNumber = 0;
    double Time = 0.0;

    bool operator==(const StoredTime&) const = default;
};

// What a model's stored results offer for copying.
struct StoredResultTimes {
    // The time unit that the list of times shows: uTime.
    std::string ListUnit;
    // The units the results are in: those the run recorded with them (table Output), or, for results
    // stored without any, the model's own depth, time and concentration units (table DataMain), in
    // which such a run computed them. Empty names stand for "m", "a" and "mg/L".
    std::string uTime;
    std::string uDepth;
    std::string uConc;
    std::vector<StoredTime> Times;  // in TimeNumber order; empty for a model without results
};

StoredResultTimes ReadStoredResultTimes(Database& db, int modelId);

// The depths of the stored output time with the given TimeNumber, in DepthNumber order.
std::vector<SOutputDepth> ReadStoredResultDepths(Database& db, int modelId, int timeNumber);

// A comparison set (named name) of one output time with its depths, converted from the units of the
// stored results into the given model units (time by ConvertTime, depths by ConvertLength,
// concentrations by ConvertConcentration); a quantity whose unit is the same on both sides is copied
// unchanged.
SOutput CopiedOutputTime(const StoredResultTimes& from, const StoredTime& time, const std::vector<SOutputDepth>& depths,
                         const std::string& uDepth, const std::string& uTime, const std::string& uConc,
                         const std::string& name);

// A model keeps its first kMaxImportedSets comparison data sets across a save. The message that tells,
// once a set beyond them has been added (the last of sets), that it is shown but not saved; and the one
// after a save that names the sets it left out. Both empty when every set is kept.
std::string SetNotSavedMessage(const std::vector<SOutput>& sets);
std::string SetsLeftOutMessage(const std::vector<SOutput>& sets);
inline constexpr const char* kComparisonSetsCaption = "Comparison Data Sets";

}  // namespace quellix

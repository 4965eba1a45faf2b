#pragma once

#include <string>
#include <vector>

namespace quellix {

// The concentration at one depth (table OutputDepths).
struct SOutputDepth {
    double depth = 0.0;  // in the set's uDepth
    double conc = 0.0;   // in the set's uConc

    bool operator==(const SOutputDepth&) const = default;
};

// The output at one time (table OutputTimes; Depths in table OutputDepths).
struct SOutputTime {
    double Time = 0.0;  // in the set's uTime
    // Mass flux through the top and through the base; with the model's PrintMassInBase set, the mass
    // into and the mass out of the base. Stored for the last run's results only.
    double TopFlux = 0.0;
    double BaseFlux = 0.0;
    std::vector<SOutputDepth> Depths;  // top down, nDepths entries
    // Set by a run when the accuracy check of the inversion failed at this time with the largest
    // parameters tried. Stored for the last run's results only, in the table OutputTimeMarks.
    bool NotConverged = false;
    // Set by a peak search under time-varying properties on the time of the peak it found between two
    // output times (the others are the output times themselves). Stored as NotConverged is.
    bool SearchPeak = false;

    bool operator==(const SOutputTime&) const = default;
};

// One output data set: the results of the last run, or a comparison set (table Output).
struct SOutput {
    std::string Title;  // not stored; the report copies the model title into it
    // The units a run computed its results in (the model's units at the time of the run): the results
    // are shown with them until the model is run again. Of a comparison set uTime holds its name
    // ("Dataset Name"); see ResultUnits (ModelDocument.h) for results stored without units.
    std::string uTime;
    std::string uDepth;
    std::string uConc;
    int nTimes = 0;
    int nDepths = 0;
    std::vector<SOutputTime> Times;  // in time order
    // Peak search: more attempts than SExecute::MaxTry means that the search failed or missed the
    // accuracy. pre... and exc... are the earlier and the later probe of the last probe pair.
    int nSearchAttempts = 0;
    double preTime = 0.0;
    double preConc = 0.0;
    double excTime = 0.0;
    double excConc = 0.0;
    // The time limits that a peak search without time-varying properties looked between, in uTime,
    // after its own corrections (a lower limit of 0 taken as 1, an upper one below the lower moved
    // past it); both 0 for results of any other run. Stored for the last run's results only, in the
    // table OutputRun.
    double SearchLowTime = 0.0;
    double SearchHighTime = 0.0;

    bool operator==(const SOutput&) const = default;
};

}  // namespace quellix

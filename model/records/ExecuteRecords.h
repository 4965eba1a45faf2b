#pragma once

#include <string>

namespace quellix {

// Run parameters (table Execute, one row).
struct SExecute {
    int MaxConc = 0;           // 0 concentrations at the requested times and depths, 1 peak-time search
    double LowTime = 0.0;      // lower time limit of the peak search, in uLowTime
    double HighTime = 0.0;     // upper time limit, in uHighTime
    int StartPeriod = 0;       // first period of the peak search in a time-varying run
    double Error = 0.0;        // accuracy of the peak search, in percent
    int MaxTry = 0;            // attempts of the peak search
    double SearchDepth = 0.0;  // depth of the peak search, in uDepth
    int AllDepths = 0;         // 1 output at all depths, 0 at the depths of ExecuteDepthsList
    int NTimes = 0;            // number of requested output times
    int NDepths = 0;           // number of requested output depths
    std::string uMaxConc;      // concentration unit of the run parameters
    std::string uLowTime;
    std::string uHighTime;
    std::string uDepth;

    bool operator==(const SExecute&) const = default;
};

// One requested output time (table ExecuteTimes).
struct SExecuteTimes {
    double Time = 0.0;
    std::string uTime;

    bool operator==(const SExecuteTimes&) const = default;
};

// One requested output depth (table ExecuteDepths).
struct SExecuteDepths {
    double Depth = 0.0;
    std::string uDepth;

    bool operator==(const SExecuteDepths&) const = default;
};

}  // namespace quellix

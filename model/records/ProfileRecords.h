#pragma once

#include <string>

namespace quellix {

// Initial concentration profile (table Profile, one row).
struct SProfile {
    double StartTime = 0.0;    // time at which the profile applies, in uStartTime
    double SoilFlux = 0.0;     // in uSoilFlux
    double BaseFlux = 0.0;     // in uBaseFlux
    int Uniform = 0;           // 0 concentrations over depth intervals, 1 one per sublayer-table entry
    int NSubLayers = 0;        // number of intervals or of sublayer-table entries
    double MassInBase = 0.0;   // in uMassInBase
    double MassOutBase = 0.0;  // in uMassOutBase
    std::string uStartTime;
    std::string uSoilFlux;
    std::string uBaseFlux;
    std::string uMassInBase;
    std::string uMassOutBase;

    bool operator==(const SProfile&) const = default;
};

// One depth interval of the initial profile (table ProfileGroup, one row per interval).
struct SProfileGroup {
    double TopDepth = 0.0;
    double BottomDepth = 0.0;
    double Conc = 0.0;
    std::string uTopDepth;
    std::string uBottomDepth;
    std::string uConc;

    bool operator==(const SProfileGroup&) const = default;
};

}  // namespace quellix

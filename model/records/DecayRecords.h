#pragma once

#include <string>

namespace quellix {

// Radioactive or biological decay (table Decay, one row).
struct SDecay {
    int NRanges = 0;           // number of decay depth ranges
    bool TopDecay = false;     // decay in the source
    bool BottomDecay = false;  // decay in the base
    double TopHalfLife = 0.0;  // in uTopHalfLife
    double BottomHalfLife = 0.0;
    std::string uTopHalfLife;
    std::string uBottomHalfLife;

    bool operator==(const SDecay&) const = default;
};

// One decay depth range with its half-life (table DecayGroup, one row per range).
struct SDecayGrp {
    double TopDepth = 0.0;
    double BottomDepth = 0.0;
    double HalfLife = 0.0;
    std::string uTopDepth;
    std::string uBottomDepth;
    std::string uHalfLife;

    bool operator==(const SDecayGrp&) const = default;
};

}  // namespace quellix

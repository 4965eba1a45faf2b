#pragma once

#include <string>
#include <vector>

namespace quellix {

// One depth interval of a passive sink (table SinkGroup, one row per interval).
struct SSinkGroup {
    double MinDepth = 0.0;  // top depth of the interval, in uMinDepth
    double MaxDepth = 0.0;  // bottom depth, in uMaxDepth
    double Velocity = 0.0;  // vertical Darcy velocity, in uVelocity
    double InRate = 0.0;    // rate of inflow, in uInRate
    double OutRate = 0.0;   // rate of removal (horizontal outflow), in uOutRate
    double Phase = 0.0;
    // Layer properties of the interval under time-varying layer properties.
    double Diffusion = 0.0;  // in uDiffusion
    double Porosity = 0.0;
    double Density = 0.0;       // in uDensity
    double Distribution = 0.0;  // in uDistribution
    double HalfLife = 0.0;      // under time-varying decay, in uHalfLife
    std::string uMinDepth;
    std::string uMaxDepth;
    std::string uVelocity;
    std::string uInRate;
    std::string uOutRate;
    std::string uDiffusion;
    std::string uDensity;
    std::string uDistribution;
    std::string uHalfLife;

    bool operator==(const SSinkGroup&) const = default;
};

// The passive sink of one time period (table Sink, one row per element; Groups in table SinkGroup).
// With time-varying properties there is one per increment of every period, in period order;
// otherwise element 0 is the sink.
struct SSink {
    int NGroups = 0;              // depth intervals in use; Groups holds at least this many
    int TopDecay = 0;             // 1: decay in the source during the period
    double TopHalfLife = 0.0;     // in uTopHalfLife
    int BottomDecay = 0;          // 1: decay in the base during the period
    double BottomHalfLife = 0.0;  // in uBottomHalfLife
    std::string uTopHalfLife;
    std::string uBottomHalfLife;
    std::vector<SSinkGroup> Groups;  // from the top down

    bool operator==(const SSink&) const = default;
};

}  // namespace quellix

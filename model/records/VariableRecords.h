#pragma once

#include <string>
#include <vector>

namespace quellix {

// One period of the time-varying properties (table VariableGroup, one row per period).
struct SVariableGroup {
    double EndTime = 0.0;       // end of the period, in uEndTime
    int Increments = 0;         // number of increments of the period (see SVariable::Regular)
    double Conc = 0.0;          // source concentration, in uConc
    double ConcIncr = 0.0;      // increments per step of the concentration, the Darcy velocity,
    double VelocityIncr = 0.0;  // the base velocity and the collected leachate volume
    double BaseIncr = 0.0;
    double LeachateIncr = 0.0;
    double RateConc = 0.0;      // rate of change of the source concentration, in uRateConc
    double Height = 0.0;        // reference height of leachate, in uHeight
    double Volume = 0.0;        // leachate collected (a velocity), in uVolume
    double Velocity = 0.0;      // Darcy velocity, in uVelocity
    double Dispersion = 0.0;    // dispersivity (a length), in uDispersion
    double BaseVelocity = 0.0;  // in uBaseVelocity
    double GRate = 0.0;         // conversion rate half-life, in uGRate
    double Thickness = 0.0;     // waste thickness, in uThickness
    double Density = 0.0;       // waste density, in uDensity
    double WaterContent = 0.0;  // volumetric water content
    double Proportion = 0.0;    // proportion of mass
    std::string uEndTime;
    std::string uStartTime;  // no value of its own here; stored with the others
    std::string uConc;
    std::string uVelocity;
    std::string uRateConc;
    std::string uHeight;
    std::string uVolume;
    std::string uDispersion;
    std::string uBaseVelocity;
    std::string uGRate;
    std::string uThickness;
    std::string uDensity;

    bool operator==(const SVariableGroup&) const = default;
};

// Time-varying properties (table Variable, one row; Groups in table VariableGroup).
struct SVariable {
    // 0: every period is cut into Increments periods of equal length whose values grow step by step;
    // any other value: every period stays whole.
    int Regular = 0;
    int NGroups = 0;         // number of periods in use; Groups holds at least this many
    double StartTime = 0.0;  // start of the first period, in uStartTime
    int NIncrements = 0;     // stored and read back with the settings
    bool Layers = false;     // layer properties vary by period
    bool Decay = false;      // decay varies by period
    int NSink = 0;           // stored and read back with the settings
    std::string uStartTime;
    std::vector<SVariableGroup> Groups;  // in time order

    bool operator==(const SVariable&) const = default;
};

}  // namespace quellix

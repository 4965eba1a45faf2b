#pragma once

#include <vector>

namespace quellix {

// The saved state of one passive-sink set: the members of the engine that a sink set changes, copied
// so that the time loop can restore them at the start of the period the set belongs to. BaseLength and
// BaseWidth, extended values in the engine, are kept rounded to double.
struct SSinkTmp {
    double BaseLength = 0.0;
    double BaseWidth = 0.0;
    std::vector<double> SinkRemoval;
    std::vector<double> SinkRemovalBase;
    std::vector<double> SinkInflow;
    std::vector<double> SinkInflowBase;
    std::vector<double> SinkVelocity;
    std::vector<double> Porosity;
    std::vector<long double> PhaseFactor;
    std::vector<double> Dispersion;
    std::vector<double> InvCapacity;
    std::vector<double> SinkDecayRate;
};

// Working storage of a Monte Carlo or sensitivity run. Per-variable and per-depth vectors count from 1.
struct SMonteData {
    int CurrentSim = 0;  // simulation being run, from 1
    int NSim = 1;        // number of simulations (1 without Monte Carlo)
    int NVar = 0;
    int NRange = 0;  // frequency classes of every distribution
    bool All = false;
    std::vector<int> VarCode;  // variable code + 1
    std::vector<int> VarPeriod;
    std::vector<int> VarLayer;
    std::vector<int> VarDistr;
    std::vector<int> VarPoints;
    std::vector<double> VarMinimum;
    std::vector<double> VarMaximum;
    std::vector<double> VarMode;
    std::vector<double> PeakConc;
    std::vector<double> PeakTime;
    std::vector<double> MinPeakConc;
    std::vector<double> MaxPeakConc;
    std::vector<double> MinPeakTime;
    std::vector<double> MaxPeakTime;
    std::vector<double> PeakConcWidth;
    std::vector<double> PeakTimeWidth;
    std::vector<double> VarWidth;
    std::vector<std::vector<double>> VarTableValue;
    std::vector<std::vector<double>> VarTableProb;
    std::vector<std::vector<double>> PeakTimeCount;
    std::vector<std::vector<double>> PeakConcCount;
    std::vector<std::vector<double>> VarCount;
};

}  // namespace quellix

#pragma once

#include <string>
#include <vector>

namespace quellix {

// One point of a general distribution (table MonteGenPoints).
struct SMonteGenPoints {
    double Value = 0.0;
    double Prob = 0.0;  // cumulative probability at Value

    bool operator==(const SMonteGenPoints&) const = default;
};

// One Monte Carlo or sensitivity variable (table MonteVar; Points in table MonteGenPoints). Bounds and
// points carry no unit text: they are in the model's working units.
struct SMonteVar {
    // 0 initial source concentration, 1 Darcy velocity, 2 layer thickness, 3 diffusion coefficient,
    // 4 distribution coefficient, 5 end time of a time-varying period.
    int Code = 0;
    int Distr = 0;  // 1 uniform, 2 triangular, 3 general (Points), 4 normal, 5 log-normal
    int NPoints = 0;
    int TimeGroup = 0;  // period of codes 0 and 5
    int LayerNo = 0;    // layer of codes 2, 3 and 4
    // Normal and log-normal take the mean from Minimum and the standard deviation from Maximum
    // (of the natural logarithm for log-normal).
    double Minimum = 0.0;
    double Mode = 0.0;
    double Maximum = 0.0;
    std::vector<SMonteGenPoints> Points;

    bool operator==(const SMonteVar&) const = default;
};

// Raw results of the last Monte Carlo or sensitivity run, every list indexed from 0.
struct SMonteResult {
    std::vector<std::vector<std::vector<double>>> Conc;  // [simulation][output time][output depth]
    std::vector<double> Depth;                           // the output depths; not stored
    std::vector<std::vector<double>> Time;               // [simulation][output time]; not stored
    std::vector<std::vector<double>> Value;              // [simulation][variable]: sampled values

    bool operator==(const SMonteResult&) const = default;
};

// One class of a frequency distribution (table MonteDistrResults).
struct SMonteDistribution {
    double minValue = 0.0;
    double maxValue = 0.0;
    int numOccur = 0;  // simulations in the class
    double prob = 0.0;
    double cumProb = 0.0;        // up to and including the class
    double expectedValue = 0.0;  // the class midpoint times its probability

    bool operator==(const SMonteDistribution&) const = default;
};

// Result distributions at one output depth (table MonteDepthResults).
struct SMonteDepthResult {
    double depth = 0.0;
    std::vector<SMonteDistribution> PeakConcDistr;  // NRange classes
    double expectedMaxConc = 0.0;
    std::vector<SMonteDistribution> TimePeakConcDistr;  // NRange classes
    double timeExpectedMaxConc = 0.0;

    bool operator==(const SMonteDepthResult&) const = default;
};

// Distribution of one variable's sampled values (table MonteVarSumResults).
struct SMonteVarResult {
    int VarNum = 0;
    std::vector<SMonteDistribution> VarDistr;  // NRange classes
    float expectedValue = 0.0f;                // single precision, although stored in a double column

    bool operator==(const SMonteVarResult&) const = default;
};

}  // namespace quellix

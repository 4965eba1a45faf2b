#pragma once

// Models with results as a run leaves them (OutputData filled, units set), for the chart tests.

#include "model/records/ModelDocument.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace quellix::test {

// A data set from a table of concentrations: conc[i][j] at times[i] and depths[j]; fluxes from the
// tables when given.
inline SOutput MakeOutput(const std::vector<double>& times, const std::vector<double>& depths,
                          const std::vector<std::vector<double>>& conc,
                          const std::vector<double>& topFlux = {}, const std::vector<double>& baseFlux = {}) {
    SOutput out;
    out.nTimes = static_cast<int>(times.size());
    out.nDepths = static_cast<int>(depths.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        SOutputTime t;
        t.Time = times[i];
        if (i < topFlux.size()) t.TopFlux = topFlux[i];
        if (i < baseFlux.size()) t.BaseFlux = baseFlux[i];
        for (std::size_t j = 0; j < depths.size(); ++j) t.Depths.push_back({depths[j], conc[i][j]});
        out.Times.push_back(std::move(t));
    }
    return out;
}

// A model whose run reported three times (10, 20, 40 yr) at four unequally spaced depths (0, 0.5, 1.5,
// 3 m). At 40 yr the profile rises and falls with depth (its peak is at 0.5 m), so a profile sorted by
// concentration would not be in depth order.
inline ModelDocument ThreeTimesFourDepths() {
    ModelDocument model;
    model.GeneralData.Title = "Clay liner";
    model.uTime = "yr";
    model.uDepth = "m";
    model.uConc = "mg/L";
    model.OutputData = MakeOutput({10, 20, 40}, {0, 0.5, 1.5, 3},
                                  {{1.0, 0.8, 0.3, 0.05}, {1.0, 0.9, 0.5, 0.1}, {0.6, 0.9, 0.7, 0.2}},
                                  {0.02, 0.015, 0.01}, {0.0001, 0.0004, 0.0009});
    model.OutputData.uTime = "yr";
    model.OutputData.uDepth = "m";
    model.OutputData.uConc = "mg/L";
    return model;
}

// Concentration below a constant source over a semi-infinite column (advection-dispersion with
// retardation, the closed form of Ogata and Banks), relative to the source concentration.
// z in m, t in years, v the seepage velocity in m/a, d the dispersion coefficient in m2/a.
inline double OgataBanks(double z, double t, double v, double d, double retardation) {
    if (t <= 0.0) return z <= 0.0 ? 1.0 : 0.0;
    const double spread = 2.0 * std::sqrt(d * retardation * t);
    return 0.5 * (std::erfc((retardation * z - v * t) / spread) +
                  std::exp(v * z / d) * std::erfc((retardation * z + v * t) / spread));
}

// A clay liner of 4 m under a source of 1000 mg/L, as a run with the closed form's values would leave
// it: output times 10, 25, 50, 100, 200 and 400 yr, depths every 0.25 m, fluxes n (v c - D dc/dz)
// through the top and the base in g/m2/a.
inline ModelDocument ClosedFormRun() {
    ModelDocument model;
    model.GeneralData.Title = "Compacted clay liner, 4 m";
    model.uTime = "yr";
    model.uDepth = "m";
    model.uConc = "mg/L";
    const double v = 0.0125;  // seepage velocity, m/a
    const double d = 0.012;   // dispersion coefficient, m2/a
    const double r = 1.5;     // retardation
    const double n = 0.4;     // porosity
    const double c0 = 1000.0;
    const std::vector<double> times = {10, 25, 50, 100, 200, 400};
    std::vector<double> depths;
    for (int j = 0; j <= 16; ++j) depths.push_back(0.25 * j);
    std::vector<std::vector<double>> conc;
    std::vector<double> top;
    std::vector<double> base;
    const auto flux = [&](double z, double t) {
        const double h = 1e-4;
        const double c = c0 * OgataBanks(z, t, v, d, r);
        const double slope = c0 *
                             (OgataBanks(z + h, t, v, d, r) - OgataBanks(std::max(0.0, z - h), t, v, d, r)) /
                             (z + h - std::max(0.0, z - h));
        return n * (v * c - d * slope);  // mg/L = g/m3, so g/m3 x m/a = g/m2/a
    };
    for (double t : times) {
        std::vector<double> row;
        for (double z : depths) row.push_back(c0 * OgataBanks(z, t, v, d, r));
        conc.push_back(std::move(row));
        top.push_back(flux(0.0, t));
        base.push_back(flux(4.0, t));
    }
    model.OutputData = MakeOutput(times, depths, conc, top, base);
    model.OutputData.uTime = "yr";
    model.OutputData.uDepth = "m";
    model.OutputData.uConc = "mg/L";
    return model;
}

// Classes of a distribution over [low, high] with the given probabilities.
inline std::vector<SMonteDistribution> Distribution(double low, double high,
                                                    const std::vector<double>& prob) {
    std::vector<SMonteDistribution> classes;
    const double width = (high - low) / static_cast<double>(prob.size());
    double cumulative = 0.0;
    for (std::size_t k = 0; k < prob.size(); ++k) {
        SMonteDistribution c;
        c.minValue = low + width * static_cast<double>(k);
        c.maxValue = c.minValue + width;
        c.prob = prob[k];
        cumulative += prob[k];
        c.cumProb = cumulative;
        c.numOccur = static_cast<int>(std::lround(prob[k] * 200));
        c.expectedValue = (c.minValue + c.maxValue) * 0.5 * prob[k];
        classes.push_back(c);
    }
    return classes;
}

// A Monte Carlo run of 200 simulations at two output depths with one variable, ten classes each.
inline ModelDocument MonteCarloRun() {
    ModelDocument model = ThreeTimesFourDepths();
    model.GeneralData.Title = "Clay liner, Monte Carlo";
    model.MonteCarlo = true;
    model.NSim = 200;
    model.NVar = 1;
    model.NRange = 10;
    const std::vector<double> shape = {0.02, 0.06, 0.12, 0.18, 0.2, 0.16, 0.11, 0.08, 0.05, 0.02};
    const std::vector<double> later = {0.01, 0.03, 0.07, 0.12, 0.17, 0.2, 0.18, 0.12, 0.07, 0.03};
    SMonteDepthResult shallow;
    shallow.depth = 1.0;
    shallow.PeakConcDistr = Distribution(100, 300, shape);
    shallow.expectedMaxConc = 183.456;
    shallow.TimePeakConcDistr = Distribution(40, 140, later);
    shallow.timeExpectedMaxConc = 94.5;
    SMonteDepthResult deep;
    deep.depth = 3.0;
    deep.PeakConcDistr = Distribution(20, 150, later);
    deep.expectedMaxConc = 88.2;
    deep.TimePeakConcDistr = Distribution(90, 330, shape);
    deep.timeExpectedMaxConc = 201.0;
    model.MonteDepthResultList = {shallow, deep};
    SMonteVarResult velocity;
    velocity.VarNum = 1;
    velocity.VarDistr = Distribution(0.02, 0.04, shape);
    velocity.expectedValue = 0.0293f;
    model.MonteVarResultList = {velocity};
    return model;
}

}  // namespace quellix::test

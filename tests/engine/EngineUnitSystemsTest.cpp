// One model, one answer: each model of a table is run as built (m, yr, mg/L) and again with every input
// value re-expressed in another unit system by hand-made factors; the results, converted back by the
// same factors, are the same numbers.
#include "engine/Engine.h"
#include "engine/RandomSource.h"

#include "tests/engine/EngineModels.h"
#include "tests/engine/ScriptedRunUi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace quellix::test {
namespace {

// --- Hand-made factors, independent of the program's unit tables ---------------------------------------

// One unit in the reference unit of its quantity: metres, years, mg/L, kg/m3, m3/kg, kg.
double Factor(const std::map<std::string, double>& table, const std::string& unit, const char* quantity) {
    const auto found = table.find(unit);
    if (found == table.end()) {
        ADD_FAILURE() << "no " << quantity << " factor for \"" << unit << "\"";
        return 1.0;
    }
    return found->second;
}

double Metres(const std::string& u) {
    return Factor({{"m", 1.0}, {"cm", 0.01}, {"ft", 0.3048}}, u, "length");
}
double Years(const std::string& u) {
    return Factor({{"yr", 1.0},
                   {"year", 1.0},
                   {"a", 1.0},
                   {"day", 1.0 / 365.0},
                   {"hr", 1.0 / 8760.0},
                   {"s", 1.0 / 31536000.0}},
                  u, "time");
}
double MgPerL(const std::string& u) {
    return Factor({{"mg/L", 1.0}, {"ug/L", 0.001}, {"µg/L", 0.001}, {"g/L", 1000.0}, {"kg/m3", 1000.0}}, u,
                  "concentration");
}
double KgPerM3(const std::string& u) {
    return Factor({{"kg/m3", 1.0}, {"g/cm3", 1000.0}}, u, "density");
}
double M3PerKg(const std::string& u) {
    return Factor({{"m3/kg", 1.0}, {"mL/g", 0.001}, {"cm3/g", 0.001}}, u, "distribution coefficient");
}
double Kilograms(const std::string& u) {
    return Factor({{"kg", 1.0}, {"g", 0.001}, {"mg", 1e-6}}, u, "mass");
}
// "m/a", "cm/day": a length over a time.
double MetresPerYear(const std::string& u) {
    const auto slash = u.find('/');
    return Metres(u.substr(0, slash)) / Years(u.substr(slash + 1));
}
// "m2/a", "ft2/s": a squared length over a time.
double SquareMetresPerYear(const std::string& u) {
    const auto slash = u.find('/');
    const double m = Metres(u.substr(0, slash - 1));
    return m * m / Years(u.substr(slash + 1));
}
// "mg/L/yr", "kg/m3/s": a concentration over a time.
double MgPerLPerYear(const std::string& u) {
    const auto slash = u.rfind('/');
    return MgPerL(u.substr(0, slash)) / Years(u.substr(slash + 1));
}

// A model's unit system: its depth, time and concentration units and the names of the units that it
// gives its other values in.
struct UnitSystem {
    const char* Name;
    std::string Depth, Time, Conc;
    std::string Velocity, Diffusion, Rate, Density, DistCoef, Mass;

    // One working unit of each quantity in the reference units.
    double L() const { return Metres(Depth); }
    double T() const { return Years(Time); }
    double C() const { return MgPerL(Conc); }
    double V() const { return L() / T(); }
    double D() const { return L() * L() / T(); }
};

const std::vector<UnitSystem> kSystems = {
    {"cm_day_ugL", "cm", "day", "ug/L", "cm/day", "cm2/day", "ug/L/day", "g/cm3", "mL/g", "g"},
    {"ft_s_kgm3", "ft", "s", "kg/m3", "ft/s", "ft2/s", "kg/m3/s", "g/cm3", "cm3/g", "g"},
    {"m_hr_gL", "m", "hr", "g/L", "m/hr", "m2/hr", "g/L/hr", "kg/m3", "mL/g", "kg"},
    {"ft_day_mgL", "ft", "day", "mg/L", "ft/day", "ft2/day", "mg/L/day", "g/cm3", "m3/kg", "g"},
};

// --- A model re-expressed in another unit system -------------------------------------------------------

// Every value with a unit goes from its own unit into the system's unit of its quantity; values the
// model keeps in working units (the maximum sublayer thickness, the increments of the periods, the
// Monte Carlo bounds) go from the reference working units into the system's. A passive sink's velocity
// and rates under time-varying properties are factors of the period's Darcy velocity: they keep their
// value and their unit text ("m/a", which is not the working unit of the other systems).
class Reexpress {
  public:
    explicit Reexpress(const UnitSystem& s) : S(s) {}

    void Length(double& v, std::string& u) const { Set(v, u, Metres(u) / S.L(), S.Depth); }
    void Time(double& v, std::string& u) const { Set(v, u, Years(u) / S.T(), S.Time); }
    void Conc(double& v, std::string& u) const { Set(v, u, MgPerL(u) / S.C(), S.Conc); }
    void Velocity(double& v, std::string& u) const { Set(v, u, MetresPerYear(u) / S.V(), S.Velocity); }
    void Diffusion(double& v, std::string& u) const {
        Set(v, u, SquareMetresPerYear(u) / S.D(), S.Diffusion);
    }
    void Rate(double& v, std::string& u) const {
        Set(v, u, MgPerLPerYear(u) / MgPerLPerYear(S.Rate), S.Rate);
    }
    void Density(double& v, std::string& u) const { Set(v, u, KgPerM3(u) / KgPerM3(S.Density), S.Density); }
    void DistCoef(double& v, std::string& u) const {
        Set(v, u, M3PerKg(u) / M3PerKg(S.DistCoef), S.DistCoef);
    }
    void Mass(double& v, std::string& u) const { Set(v, u, Kilograms(u) / Kilograms(S.Mass), S.Mass); }

    ModelDocument operator()(ModelDocument doc) const {
        const double L = 1.0 / S.L(), T = 1.0 / S.T(), C = 1.0 / S.C(), V = 1.0 / S.V(), D = 1.0 / S.D();
        doc.uDepth = S.Depth;
        doc.uTime = S.Time;
        doc.uConc = S.Conc;
        doc.MaxThickness *= L;

        SGeneralData& g = doc.GeneralData;
        Velocity(g.Velocity, g.uVelocity);
        Length(g.MaxDepth, g.uMaxDepth);
        g.SIG /= T;  // the shift of the inversion contour is per working time

        for (SLayer& layer : doc.LayerList) {
            Length(layer.Thickness, layer.uThickness);
            Density(layer.DryDensity, layer.uDryDensity);
            Diffusion(layer.HydroDispCoef, layer.uHydroDispCoef);
            DistCoef(layer.DistCoef, layer.uDistCoef);
            if (layer.FractureType == 0) continue;
            SFractures& f = layer.Fractures;
            for (double* spacing : {&f.Spacing1, &f.Spacing2, &f.Spacing3}) {
                *spacing *= Metres(f.uSpacing) / S.L();
            }
            for (double* opening : {&f.Thickness1, &f.Thickness2, &f.Thickness3}) {
                *opening *= Metres(f.uThickness) / S.L();
            }
            f.uSpacing = f.uThickness = S.Depth;
            Diffusion(f.Dispersion, f.uDispersion);
            // The fractures' surface sorption is left at 0 by the models below: its coefficient is divided
            // by a half block width (it acts as a length) but is given and converted as a distribution
            // coefficient, so it does not follow the length unit.
            EXPECT_EQ(f.Distribution, 0.0);
        }

        SBoundaryData& b = doc.BoundaryData;
        Conc(b.Top2.Conc, b.Top2.uConc);
        SBoundaryTop3& top = b.Top3;
        Conc(top.Conc, top.uConc);
        Rate(top.Rate, top.uRate);
        Length(top.Height, top.uHeight);
        Velocity(top.Volume, top.uVolume);
        Time(top.GRate, top.uGRate);
        Length(top.Thickness, top.uThickness);
        Density(top.Density, top.uDensity);
        Conc(b.Bottom2.Conc, b.Bottom2.uConc);
        SBoundaryBottom3& base = b.Bottom3;
        Length(base.Width, base.uWidth);
        Length(base.Length, base.uLength);
        Length(base.Thickness, base.uThickness);
        Velocity(base.Velocity, base.uVelocity);

        Time(doc.DecayData.TopHalfLife, doc.DecayData.uTopHalfLife);
        Time(doc.DecayData.BottomHalfLife, doc.DecayData.uBottomHalfLife);
        for (SDecayGrp& r : doc.DecayGrpList) {
            Length(r.TopDepth, r.uTopDepth);
            Length(r.BottomDepth, r.uBottomDepth);
            Time(r.HalfLife, r.uHalfLife);
        }

        SProfile& profile = doc.ProfileData;
        Time(profile.StartTime, profile.uStartTime);
        // The initial fluxes are left at 0 by the models below: they are added to the cumulative fluxes
        // (masses per area, a concentration times a length) but are given and converted as areas per
        // time, so another unit system scales them otherwise than the fluxes they are added to.
        EXPECT_EQ(profile.SoilFlux, 0.0);
        EXPECT_EQ(profile.BaseFlux, 0.0);
        Mass(profile.MassInBase, profile.uMassInBase);
        Mass(profile.MassOutBase, profile.uMassOutBase);
        for (SProfileGroup& p : doc.ProfileGroupList) {
            Length(p.TopDepth, p.uTopDepth);
            Length(p.BottomDepth, p.uBottomDepth);
            Conc(p.Conc, p.uConc);
        }

        for (SFreundlich* sorption : {&doc.FreundlichData, &doc.LangmuirData}) {
            Conc(sorption->MinConc, sorption->uMinConc);
            for (std::size_t i = 0; i < sorption->Coeff1.size(); ++i)
                DistCoef(sorption->Coeff1[i], sorption->uCoeff[i]);
            // The exponent E and Langmuir's b (per mg/L) are the isotherm's own: they stay as they are.
        }

        SVariable& periods = doc.VariableData;
        Time(periods.StartTime, periods.uStartTime);
        for (SVariableGroup& p : periods.Groups) {
            Time(p.EndTime, p.uEndTime);
            Conc(p.Conc, p.uConc);
            p.ConcIncr *= C;
            p.VelocityIncr *= V;
            p.BaseIncr *= V;
            p.LeachateIncr *= V;
            Rate(p.RateConc, p.uRateConc);
            Length(p.Height, p.uHeight);
            Velocity(p.Volume, p.uVolume);
            Velocity(p.Velocity, p.uVelocity);
            Length(p.Dispersion, p.uDispersion);
            Velocity(p.BaseVelocity, p.uBaseVelocity);
            Time(p.GRate, p.uGRate);
            Length(p.Thickness, p.uThickness);
            Density(p.Density, p.uDensity);
        }
        for (SSink& sink : doc.SinkList) {
            Time(sink.TopHalfLife, sink.uTopHalfLife);
            Time(sink.BottomHalfLife, sink.uBottomHalfLife);
            for (SSinkGroup& i : sink.Groups) {
                Length(i.MinDepth, i.uMinDepth);
                Length(i.MaxDepth, i.uMaxDepth);
                if (!doc.VariableProperties) {
                    Velocity(i.Velocity, i.uVelocity);
                    Velocity(i.OutRate, i.uOutRate);
                    Velocity(i.InRate, i.uInRate);
                }
                Diffusion(i.Diffusion, i.uDiffusion);
                Density(i.Density, i.uDensity);
                DistCoef(i.Distribution, i.uDistribution);
                Time(i.HalfLife, i.uHalfLife);
            }
        }

        for (SMonteVar& var : doc.MonteVarList) {
            // Bounds in working units: source concentration, Darcy velocity, thickness, dispersion,
            // distribution coefficient (always m3/kg), period end.
            const double f[] = {C, V, L, D, 1.0, T};
            EXPECT_TRUE(var.Distr == 1 || var.Distr == 2) << "bounds of distribution " << var.Distr;
            var.Minimum *= f[var.Code];
            var.Mode *= f[var.Code];
            var.Maximum *= f[var.Code];
        }

        SExecute& run = doc.ExecuteData;
        Time(run.LowTime, run.uLowTime);
        Time(run.HighTime, run.uHighTime);
        Length(run.SearchDepth, run.uDepth);
        for (SExecuteTimes& t : doc.ExecuteTimesList) Time(t.Time, t.uTime);
        for (SExecuteDepths& d : doc.ExecuteDepthsList) Length(d.Depth, d.uDepth);
        return doc;
    }

  private:
    static void Set(double& v, std::string& u, double factor, const std::string& unit) {
        v *= factor;
        u = unit;
    }
    UnitSystem S;
};

// --- Comparing results ---------------------------------------------------------------------------------

// Keeps the largest relative difference between the reference results and the converted ones, and
// where it was. A value is compared against the larger of the two and a floor of `scale` × 1e-6, below
// which a concentration is noise of the inversion, not a result.
class Agreement {
  public:
    explicit Agreement(double scale) : Floor(1e-6 * scale) {}

    void Same(double reference, double converted, const std::string& what) {
        const double size = std::max({std::abs(reference), std::abs(converted), Floor});
        const double d = std::isfinite(reference) && std::isfinite(converted)
                             ? std::abs(reference - converted) / size
                             : (reference == converted ? 0.0 : HUGE_VAL);
        if (d > Worst) {
            Worst = d;
            std::ostringstream text;
            text.precision(17);
            text << what << ": " << reference << " and " << converted;
            Where = text.str();
        }
        ++Count;
    }

    double Floor;
    double Worst = 0.0;
    std::string Where;
    int Count = 0;
};

void CompareOutput(const SOutput& a, const SOutput& b, const UnitSystem& s, bool massesInBase,
                   Agreement& agree) {
    ASSERT_EQ(a.Times.size(), b.Times.size());
    // The fluxes are cumulative masses per area (a concentration times a length), or with the masses in
    // the base masses (a concentration times a volume).
    const double flux = massesInBase ? s.C() * s.L() * s.L() * s.L() : s.C() * s.L();
    for (std::size_t t = 0; t < a.Times.size(); ++t) {
        const SOutputTime& x = a.Times[t];
        const SOutputTime& y = b.Times[t];
        const std::string at = "time " + std::to_string(x.Time);
        agree.Same(x.Time, y.Time * s.T(), at);
        agree.Same(x.TopFlux, y.TopFlux * flux, at + " top flux");
        agree.Same(x.BaseFlux, y.BaseFlux * flux, at + " base flux");
        EXPECT_EQ(x.NotConverged, y.NotConverged) << at;
        EXPECT_EQ(x.SearchPeak, y.SearchPeak) << at;
        ASSERT_EQ(x.Depths.size(), y.Depths.size()) << at;
        for (std::size_t k = 0; k < x.Depths.size(); ++k) {
            const std::string where = at + " depth " + std::to_string(x.Depths[k].depth);
            agree.Same(x.Depths[k].depth, y.Depths[k].depth * s.L(), where);
            agree.Same(x.Depths[k].conc, y.Depths[k].conc * s.C(), where);
        }
    }
    EXPECT_EQ(a.nSearchAttempts, b.nSearchAttempts);
    agree.Same(a.preTime, b.preTime * s.T(), "earlier probe time");
    agree.Same(a.preConc, b.preConc * s.C(), "earlier probe concentration");
    agree.Same(a.excTime, b.excTime * s.T(), "later probe time");
    agree.Same(a.excConc, b.excConc * s.C(), "later probe concentration");
}

// The raw results of every simulation and the expected peak concentrations: what a Monte Carlo run
// computes from the draws (which are the same numbers in every unit system).
void CompareMonteCarlo(const ModelDocument& a, const ModelDocument& b, const UnitSystem& s,
                       Agreement& agree) {
    const SMonteResult& x = a.MonteResultData;
    const SMonteResult& y = b.MonteResultData;
    ASSERT_EQ(x.Conc.size(), y.Conc.size());
    ASSERT_FALSE(x.Conc.empty());
    for (std::size_t sim = 0; sim < x.Conc.size(); ++sim) {
        ASSERT_EQ(x.Conc[sim].size(), y.Conc[sim].size());
        for (std::size_t t = 0; t < x.Conc[sim].size(); ++t) {
            ASSERT_EQ(x.Conc[sim][t].size(), y.Conc[sim][t].size());
            for (std::size_t k = 0; k < x.Conc[sim][t].size(); ++k) {
                agree.Same(x.Conc[sim][t][k], y.Conc[sim][t][k] * s.C(),
                           "simulation " + std::to_string(sim + 1) + " time " + std::to_string(t + 1) +
                               " depth " + std::to_string(k + 1));
            }
        }
    }
    ASSERT_EQ(x.Time.size(), y.Time.size());
    for (std::size_t sim = 0; sim < x.Time.size(); ++sim) {
        ASSERT_EQ(x.Time[sim].size(), y.Time[sim].size());
        for (std::size_t t = 0; t < x.Time[sim].size(); ++t) {
            agree.Same(x.Time[sim][t], y.Time[sim][t] * s.T(),
                       "simulation " + std::to_string(sim + 1) + " time " + std::to_string(t + 1));
        }
    }
    ASSERT_EQ(x.Value.size(), y.Value.size());
    for (std::size_t sim = 0; sim < x.Value.size(); ++sim) {
        ASSERT_EQ(x.Value[sim].size(), a.MonteVarList.size());
        ASSERT_EQ(y.Value[sim].size(), a.MonteVarList.size());
        for (std::size_t v = 0; v < x.Value[sim].size(); ++v) {
            const double f[] = {s.C(), s.V(), s.L(), s.D(), 1.0, s.T()};
            agree.Same(x.Value[sim][v], y.Value[sim][v] * f[a.MonteVarList[v].Code],
                       "simulation " + std::to_string(sim + 1) + " draw " + std::to_string(v + 1));
        }
    }
    ASSERT_EQ(a.MonteDepthResultList.size(), b.MonteDepthResultList.size());
    for (std::size_t k = 0; k < a.MonteDepthResultList.size(); ++k) {
        const SMonteDepthResult& p = a.MonteDepthResultList[k];
        const SMonteDepthResult& q = b.MonteDepthResultList[k];
        const std::string at = " at depth " + std::to_string(k + 1);
        agree.Same(p.expectedMaxConc, q.expectedMaxConc * s.C(), "expected peak concentration" + at);
        // Peak times that all fall into one class (as when every simulation peaks at the same output
        // time) have a distribution of their own rules; times spread over the classes are compared.
        const bool spread = std::none_of(
            p.TimePeakConcDistr.begin(), p.TimePeakConcDistr.end(),
            [&](const SMonteDistribution& d) { return d.numOccur == static_cast<int>(x.Conc.size()); });
        if (spread) {
            agree.Same(p.timeExpectedMaxConc, q.timeExpectedMaxConc * s.T(),
                       "expected time of the peak" + at);
        }
    }
}

// --- The models ----------------------------------------------------------------------------------------

ModelDocument PorousLayersWithDecay() {
    ModelDocument doc =
        ColumnModel({{0.5, 5, 0.35, 0.02, 1900, 0.0005}, {1.5, 6, 0.3, 0.05, 1700, 0.0}}, 0.05);
    TopConstant(doc, 1000.0);
    BottomConstant(doc, 10.0);
    doc.MaxThickness = 0.2;  // in the working length unit: divides the lower layer's sublayers
    doc.DecayPresent = true;
    doc.DecayData.NRanges = 1;
    doc.DecayData.TopDecay = true;
    doc.DecayData.TopHalfLife = 40.0;
    doc.DecayData.uTopHalfLife = doc.DecayData.uBottomHalfLife = "yr";
    doc.DecayGrpList = {SDecayGrp{0.0, 1.0, 15.0, "m", "m", "yr"}};
    SetTimes(doc, {2.0, 10.0, 40.0});
    return doc;
}

ModelDocument FracturedOverPorous() {
    ModelDocument doc = ColumnModel({{2.0, 8, 0.3, 0.01, 1900, 0.001}, {1.0, 5, 0.3, 0.02, 1900, 0.0}}, 0.1);
    SetFractures(doc.LayerList[0], 2, 0.5, 2e-4, 6, 0.5);
    TopConstant(doc, 1000.0);
    doc.BoundaryData.Bottom = 4;
    SetTimes(doc, {1.0, 5.0, 20.0});
    return doc;
}

// A finite-mass source whose height follows from the waste (with a conversion half-life), leachate
// collected at the top and a fixed-outflow base whose masses the run reports.
ModelDocument FiniteMassOverFixedOutflowBase() {
    ModelDocument doc = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0002}}, 0.02);
    doc.BoundaryData.Top = 3;
    SBoundaryTop3& top = doc.BoundaryData.Top3;
    top.Conc = 1000.0;
    top.uConc = "mg/L";
    top.Rate = 5.0;
    top.uRate = "mg/L/yr";
    top.Height = 0.0;
    top.uHeight = top.uThickness = "m";
    top.Volume = 0.005;
    top.uVolume = "m/a";
    top.GRate = 10.0;
    top.uGRate = "yr";
    top.Thickness = 10.0;
    top.Proportion = 1.0;
    top.Density = 1.5;
    top.uDensity = "g/cm3";
    top.WaterContent = 0.3;
    FixedOutflowBase(doc, 5.0);
    doc.PrintMassInBase = true;
    doc.ProfileData.uMassInBase = doc.ProfileData.uMassOutBase = "kg";
    SetTimes(doc, {5.0, 20.0, 50.0});
    return doc;
}

// Two periods of different Darcy velocity, each with its sink of factors (the second over a shorter
// interval, with an inflow).
ModelDocument SinksUnderPeriods() {
    ModelDocument doc = ColumnModel({{1.6, 16, 0.35, 0.02, 1900, 0.0}}, 0.1);
    TopConstant(doc, 1000.0);
    BottomConstant(doc, 0.0);
    SetPeriods(doc, {Period(3.51, 1, 1000.0, 0.1), Period(8.0, 1, 600.0, 0.05)});
    doc.InFlow = true;
    SetSinks(doc,
             {SinkSet({SinkInterval(0.0, 1.6, 1.3, 0.0)}), SinkSet({SinkInterval(0.0, 0.8, 0.5, 20.0, 2.0)})},
             100.0);
    doc.ExecuteData.NTimes = 0;
    return doc;
}

// A source that rises in increments within a period, with a fixed-outflow base whose outflow and the
// period's Darcy velocity rise too.
ModelDocument IncrementsOverFixedOutflowBase() {
    ModelDocument doc = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0002}}, 0.02);
    TopConstant(doc, 1000.0);
    FixedOutflowBase(doc, 5.0);
    SVariableGroup first = Period(20.0, 4, 500.0, 0.02);
    first.ConcIncr = 100.0;
    first.VelocityIncr = 0.005;
    first.BaseVelocity = 5.0;
    first.BaseIncr = 1.0;
    first.Dispersion = 0.05;
    SetPeriods(doc, {first}, true);
    return doc;
}

void Isotherm(ModelDocument& doc, int type, double coeff1, double coeff2) {
    doc.SorptionType = type;
    SFreundlich& s = type == 4 ? doc.FreundlichData : doc.LangmuirData;
    s.Iterations = 20;
    s.MinConc = 1.0;
    s.uMinConc = "mg/L";
    s.Coeff1.assign(doc.LayerList.size(), coeff1);
    s.uCoeff.assign(doc.LayerList.size(), "m3/kg");
    s.Coeff2.assign(doc.LayerList.size(), coeff2);
}

ModelDocument FreundlichSorption() {
    ModelDocument doc = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0}}, 0.02);
    TopConstant(doc, 1000.0);
    doc.BoundaryData.Bottom = 4;
    Isotherm(doc, 4, 0.001, 0.7);  // Kd 0.001 m3/kg at 1 mg/L
    SetTimes(doc, {5.0, 20.0});
    return doc;
}

ModelDocument LangmuirSorption() {
    ModelDocument doc = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0}}, 0.02);
    TopConstant(doc, 1000.0);
    BottomConstant(doc, 100.0);
    Isotherm(doc, 8, 0.002, 0.01);  // b 0.01 L/mg
    SetTimes(doc, {5.0, 20.0});
    return doc;
}

ModelDocument PeakSearch() {
    ModelDocument doc = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0}}, 0.02);
    TopFiniteMass(doc, 1000.0, 2.0);
    doc.BoundaryData.Bottom = 4;
    SetPeakSearch(doc, 1.0, 1.0, 200.0, 1.0, 30);
    return doc;
}

ModelDocument MonteCarlo() {
    ModelDocument doc = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0001}}, 0.02);
    TopConstant(doc, 1000.0);
    doc.BoundaryData.Bottom = 4;
    SetTimes(doc, {10.0, 30.0});
    SetDepths(doc, {0.5, 1.0});
    SetMonteCarlo(doc, 12, 4,
                  {MonteVariable(0, 1, 500.0, 1500.0), MonteVariable(1, 2, 0.01, 0.04, 0.02),
                   MonteVariable(2, 1, 0.8, 1.2), MonteVariable(3, 2, 0.01, 0.03, 0.02),
                   MonteVariable(4, 1, 0.0, 0.0002)});
    return doc;
}

// The peak search of every simulation, over a finite-mass source of varying concentration and height.
ModelDocument MonteCarloPeakSearch() {
    ModelDocument doc = PeakSearch();
    SetMonteCarlo(doc, 6, 3, {MonteVariable(0, 1, 800.0, 1200.0), MonteVariable(1, 1, 0.015, 0.03)});
    return doc;
}

// An initial profile over the top of the column only: the interfaces below it start at the floor that
// keeps the exponential profile between two interfaces defined.
ModelDocument InitialProfileOverCleanSoil() {
    ModelDocument doc = ColumnModel({{2.0, 20, 0.3, 0.02, 1900, 0.0002}}, 0.01);
    doc.BoundaryData.Top = 1;
    doc.BoundaryData.Bottom = 4;
    SetProfileInterval(doc, 0.0, 0.5, 500.0);
    SetTimes(doc, {2.0, 10.0});
    return doc;
}

// The same over a fractured layer, whose fractures and matrix blocks start from the floor below it.
ModelDocument InitialProfileInFractures() {
    ModelDocument doc = FracturedOverPorous();
    doc.BoundaryData.Top = 1;
    SetProfileInterval(doc, 0.0, 0.6, 500.0);
    SetTimes(doc, {1.0, 5.0});
    return doc;
}

// An initial profile down to the last sublayer over a base held at zero, under two periods.
ModelDocument InitialProfileUnderPeriods() {
    ModelDocument doc = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0002}}, 0.01);
    TopConstant(doc, 0.0);
    BottomConstant(doc, 0.0);
    SetProfileInterval(doc, 0.0, 0.9, 500.0);
    SetPeriods(doc, {Period(3.0, 1, 0.0, 0.01), Period(10.0, 1, 200.0, 0.02)});
    doc.ExecuteData.NTimes = 0;
    return doc;
}

struct UnitCase {
    const char* Name;
    std::function<ModelDocument()> Model;
    double Scale;  // the size of the concentrations, mg/L
};

class OneAnswerInEveryUnitSystem : public ::testing::TestWithParam<UnitCase> {};

TEST_P(OneAnswerInEveryUnitSystem, ResultsConvertBack) {
    const UnitCase& c = GetParam();
    // Every run draws from the same seed: the clock's seed of a plain run changes between two runs that
    // fall in different seconds, and with it every simulation.
    constexpr std::uint32_t kSeed = 5u;
    ModelDocument reference = c.Model();
    {
        ScriptedRunUi ui;
        RandomSource random(kSeed);
        Engine::Run(reference, ui, random);
    }
    ASSERT_FALSE(reference.OutputData.Times.empty() && reference.MonteResultData.Conc.empty());
    for (const UnitSystem& s : kSystems) {
        SCOPED_TRACE(s.Name);
        ModelDocument converted = Reexpress(s)(c.Model());
        {
            ScriptedRunUi ui;
            RandomSource random(kSeed);
            Engine::Run(converted, ui, random);
        }
        Agreement agree(c.Scale);
        CompareOutput(reference.OutputData, converted.OutputData, s, reference.PrintMassInBase, agree);
        if (reference.MonteCarlo) CompareMonteCarlo(reference, converted, s, agree);
        EXPECT_EQ(reference.SorptionIterations, converted.SorptionIterations);
        EXPECT_LE(agree.Worst, 1e-9) << agree.Where << " (" << agree.Count << " values compared)";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Models, OneAnswerInEveryUnitSystem,
    ::testing::Values(UnitCase{"PorousLayersWithDecay", PorousLayersWithDecay, 1000.0},
                      UnitCase{"FracturedOverPorous", FracturedOverPorous, 1000.0},
                      UnitCase{"FiniteMassOverFixedOutflowBase", FiniteMassOverFixedOutflowBase, 1000.0},
                      UnitCase{"SinksWithoutPeriods", SinkModel, 1000.0},
                      UnitCase{"SinksUnderPeriods", SinksUnderPeriods, 1000.0},
                      UnitCase{"IncrementsOverFixedOutflowBase", IncrementsOverFixedOutflowBase, 1000.0},
                      UnitCase{"FreundlichSorption", FreundlichSorption, 1000.0},
                      UnitCase{"LangmuirSorption", LangmuirSorption, 1000.0},
                      UnitCase{"PeakSearch", PeakSearch, 1000.0}, UnitCase{"MonteCarlo", MonteCarlo, 1000.0},
                      UnitCase{"MonteCarloPeakSearch", MonteCarloPeakSearch, 1000.0},
                      UnitCase{"InitialProfileOverCleanSoil", InitialProfileOverCleanSoil, 500.0},
                      UnitCase{"InitialProfileInFractures", InitialProfileInFractures, 500.0},
                      UnitCase{"InitialProfileUnderPeriods", InitialProfileUnderPeriods, 500.0}),
    CaseName<UnitCase>);

// A factor is a number: the unit text beside a sink's values under periods is not read.
TEST(SinkFactorsUnderPeriods, TheUnitTextBesideThemIsNotRead) {
    ModelDocument typed = SinksUnderPeriods();
    ModelDocument otherText = typed;
    for (SSink& sink : otherText.SinkList) {
        for (SSinkGroup& g : sink.Groups) g.uVelocity = g.uOutRate = g.uInRate = "cm/day";
    }
    for (ModelDocument* doc : {&typed, &otherText}) {
        ScriptedRunUi ui;
        Engine::Run(*doc, ui);
    }
    ASSERT_FALSE(typed.OutputData.Times.empty());
    EXPECT_EQ(typed.OutputData, otherText.OutputData);
}

}  // namespace
}  // namespace quellix::test

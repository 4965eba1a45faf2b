/*
 * Checks the unit layer: SetWorkingUnits derives a model's working units from its depth, time and
 * concentration units, and the Convert* functions turn a value in a given unit into the matching
 * working unit. The helpers Only and Convert build a WorkingUnits with only one quantity's member
 * set and call that quantity's converter, so a single conversion can be tried with any working
 * unit. Results are compared with ExpectRelative, to a relative tolerance of 1e-12, against
 * hand-checked tables and against TrueFactors, which maps each unit name to its value in a
 * reference unit. The offered-name tests walk every list in UnitNames.h, checking that each name
 * and each derived working unit converts by its true factor.
 */
#include "model/units/Units.h"

#include "model/units/UnitNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quellix {
namespace {

// One value per Convert* function; NameOf gives the word used in failure messages.
enum class Quantity { Length, Time, Concentration, Density, Diffusion, Velocity, DistCoef, Mass, Rate };

const char* NameOf(Quantity q) {
    switch (q) {
        case Quantity::Length:
            return "length";
        case Quantity::Time:
            return "time";
        case Quantity::Concentration:
            return "concentration";
        case Quantity::Density:
            return "density";
        case Quantity::Diffusion:
            return "diffusion";
        case Quantity::Velocity:
            return "velocity";
        case Quantity::DistCoef:
            return "distribution coefficient";
        case Quantity::Mass:
            return "mass";
        case Quantity::Rate:
            return "rate";
    }
    // Reached only for a value outside the listed enumerators.
    return "?";
}

// Working units in which only the member of quantity q is set; the others stay empty.
WorkingUnits Only(Quantity q, std::string_view unit) {
    WorkingUnits w;
    const std::string u(unit);
    switch (q) {
        case Quantity::Length:
            w.LengthUnit = u;
            break;
        case Quantity::Time:
            w.TimeUnit = u;
            break;
        case Quantity::Concentration:
            w.ConcUnit = u;
            break;
        case Quantity::Density:
            w.DensityUnit = u;
            break;
        case Quantity::Diffusion:
            w.DiffusionUnit = u;
            break;
        case Quantity::Velocity:
            w.VelocityUnit = u;
            break;
        case Quantity::DistCoef:
            w.DistCoefUnit = u;
            break;
        case Quantity::Mass:
            w.MassUnit = u;
            break;
        case Quantity::Rate:
            w.RateUnit = u;
            break;
    }
    return w;
}

// Returns value, given in unit, expressed in workingUnit; that unit is placed only in q's member
// of the WorkingUnits passed to the converter.
double Convert(Quantity q, double value, std::string_view unit, std::string_view workingUnit) {
    const WorkingUnits w = Only(q, workingUnit);
    switch (q) {
        case Quantity::Length:
            return ConvertLength(value, unit, w);
        case Quantity::Time:
            return ConvertTime(value, unit, w);
        case Quantity::Concentration:
            return ConvertConcentration(value, unit, w);
        case Quantity::Density:
            return ConvertDensity(value, unit, w);
        case Quantity::Diffusion:
            return ConvertDiffusion(value, unit, w);
        case Quantity::Velocity:
            return ConvertVelocity(value, unit, w);
        case Quantity::DistCoef:
            return ConvertDistCoef(value, unit, w);
        case Quantity::Mass:
            return ConvertMass(value, unit, w);
        case Quantity::Rate:
            return ConvertRate(value, unit, w);
    }
    // Reached only for a value outside the listed enumerators.
    return NAN;
}

// A relative bound: an expected 31536000 allows a difference of about 3.2e-5.
constexpr double kRelative = 1e-12;

void ExpectRelative(double actual, double expected, const std::string& what) {
    // When expected is 0 the bound is 0, so an exact match is required.
    EXPECT_NEAR(actual, expected, kRelative * std::fabs(expected))
        << what << ": got " << actual << ", expected " << expected << ", difference " << actual - expected;
}

// ---------------------------------------------------------------------------------------------------
// Deriving the working units.

struct DerivationCase {
    // The model's uDepth, uTime and uConc, as given to SetWorkingUnits.
    const char* depth;
    const char* time;
    const char* conc;
    // The expected LengthUnit, TimeUnit and ConcUnit. Each is the model's own name, except that an
    // empty name becomes m, a or mg/L.
    const char* length;
    const char* timeUnit;
    const char* concUnit;
    // The expected derived units: the depth unit with "2/" or "/" and the time class (a, hr, day
    // or s), and the concentration unit with "/" and yr, hr, day or s.
    const char* diffusion;
    const char* velocity;
    const char* rate;
};

TEST(UnitsDerivation, WorkingUnitsFollowTheModelUnits) {
    // Time names fall into classes: yr, year, years, yrs and a give "a" (and "yr" in rates); hr
    // and hrs give hr; day and days give day; every other name gives s. For example ft with hrs
    // gives ft2/hr, ft/hr and mg/L/hr.
    const DerivationCase cases[] = {
        // Empty model units stand for m, a and mg/L.
        {"", "", "", "m", "a", "mg/L", "m2/a", "m/a", "mg/L/yr"},
        {"m", "yr", "mg/L", "m", "yr", "mg/L", "m2/a", "m/a", "mg/L/yr"},
        {"m", "year", "g/L", "m", "year", "g/L", "m2/a", "m/a", "g/L/yr"},
        {"ft", "years", "µg/L", "ft", "years", "µg/L", "ft2/a", "ft/a", "µg/L/yr"},
        {"cm", "yrs", "ug/L", "cm", "yrs", "ug/L", "cm2/a", "cm/a", "ug/L/yr"},
        {"m", "a", "mg/L", "m", "a", "mg/L", "m2/a", "m/a", "mg/L/yr"},
        // Hour and day classes, both spellings.
        {"ft", "hr", "mg/L", "ft", "hr", "mg/L", "ft2/hr", "ft/hr", "mg/L/hr"},
        {"m", "hrs", "g/L", "m", "hrs", "g/L", "m2/hr", "m/hr", "g/L/hr"},
        {"m", "day", "kg/m3", "m", "day", "kg/m3", "m2/day", "m/day", "kg/m3/day"},
        {"cm", "days", "µg/L", "cm", "days", "µg/L", "cm2/day", "cm/day", "µg/L/day"},
        // Second class: "s", "none" and every other name (case-sensitive).
        {"cm", "s", "mg/L", "cm", "s", "mg/L", "cm2/s", "cm/s", "mg/L/s"},
        {"cm", "none", "mg/L", "cm", "none", "mg/L", "cm2/s", "cm/s", "mg/L/s"},
        {"m", "YR", "mg/L", "m", "YR", "mg/L", "m2/s", "m/s", "mg/L/s"},
        {"m", "week", "kg/m3", "m", "week", "kg/m3", "m2/s", "m/s", "kg/m3/s"},
        // Depth units other than cm, m and ft give no diffusion or velocity unit.
        {"in", "yr", "mg/L", "in", "yr", "mg/L", "none", "none", "mg/L/yr"},
        {"mm", "day", "mg/L", "mm", "day", "mg/L", "none", "none", "mg/L/day"},
        {"µm", "yr", "mg/L", "µm", "yr", "mg/L", "none", "none", "mg/L/yr"},
        {"none", "yr", "mg/L", "none", "yr", "mg/L", "none", "none", "mg/L/yr"},
        {"M", "yr", "mg/L", "M", "yr", "mg/L", "none", "none", "mg/L/yr"},
        // Rate units: the mol/m3 names use one-letter time abbreviations; unknown concentrations none.
        {"m", "yr", "mol/m3", "m", "yr", "mol/m3", "m2/a", "m/a", "mol/m3/y"},
        {"m", "hr", "mol/m3", "m", "hr", "mol/m3", "m2/hr", "m/hr", "mol/m3/h"},
        {"m", "day", "mol/m3", "m", "day", "mol/m3", "m2/day", "m/day", "mol/m3/d"},
        {"m", "s", "mol/m3", "m", "s", "mol/m3", "m2/s", "m/s", "mol/m3/s"},
        {"m", "yr", "none", "m", "yr", "none", "m2/a", "m/a", "none"},
        {"m", "yr", "ppm", "m", "yr", "ppm", "m2/a", "m/a", "none"},
    };
    // SCOPED_TRACE labels each failure with the three model units of its case.
    for (const DerivationCase& c : cases) {
        SCOPED_TRACE(std::string("uDepth \"") + c.depth + "\", uTime \"" + c.time + "\", uConc \"" + c.conc +
                     "\"");
        const WorkingUnits w = SetWorkingUnits(c.depth, c.time, c.conc);
        EXPECT_EQ(w.LengthUnit, c.length);
        EXPECT_EQ(w.TimeUnit, c.timeUnit);
        EXPECT_EQ(w.ConcUnit, c.concUnit);
        EXPECT_EQ(w.DiffusionUnit, c.diffusion);
        EXPECT_EQ(w.VelocityUnit, c.velocity);
        EXPECT_EQ(w.RateUnit, c.rate);
        // Density, distribution coefficient and mass units stay the same whatever the model units.
        EXPECT_EQ(w.DensityUnit, "kg/m3");
        EXPECT_EQ(w.DistCoefUnit, "m3/kg");
        EXPECT_EQ(w.MassUnit, "kg");
    }
}

TEST(UnitsDerivation, MicroSignIsUtf8) {
    // The tables and the lists spell the micro sign as U+00B5 in UTF-8.
    EXPECT_EQ(std::string_view("µ"), std::string_view("\xC2\xB5"));
    // A concentration given as raw bytes passes through to the rate unit unchanged.
    EXPECT_EQ(SetWorkingUnits("m", "day", "\xC2\xB5g/L").RateUnit, "\xC2\xB5g/L/day");
}

// ---------------------------------------------------------------------------------------------------
// Conversions: worked examples and hand-checked values.

struct ConversionCase {
    // Convert value, given in unit, into workingUnit; expected is the hand-checked result.
    Quantity quantity;
    const char* workingUnit;
    double value;
    const char* unit;
    double expected;
};

TEST(UnitsConversion, TableOfCases) {
    // A result is the value's size in the base unit divided by one working unit's size in the base
    // unit. For example, 2 ft is 0.6096 m, 2 yr is 730 days, and 1 cm2/s is 1e-4 m2 × 31536000 s =
    // 3153.6 m2/a. A given name that is unknown, empty or "none" counts as the base unit, and so
    // does an empty working unit. A working unit of "none" returns the value unchanged, except for
    // diffusion, where it counts as m2/a.
    const ConversionCase cases[] = {
        // Length (base m).
        {Quantity::Length, "m", 2.0, "ft", 0.6096},
        {Quantity::Length, "m", 5.0, "FT", 5.0},  // case-sensitive: unlisted, factor 1
        {Quantity::Length, "m", 5.0, "", 5.0},
        {Quantity::Length, "m", 5.0, "ft ", 5.0},         // no trimming
        {Quantity::Length, "cm", 1.0, "furlong", 100.0},  // unknown names convert as metres
        {Quantity::Length, "ft", 1.0, "ft", 1.0},         // a foot is 0.3048 m both ways
        {Quantity::Length, "ft", 1.0, "m", 1.0 / 0.3048},
        {Quantity::Length, "in", 1.0, "in", 0.999998},  // 0.0254 * 39.37
        {Quantity::Length, "none", 5.0, "ft", 5.0},
        {Quantity::Length, "mil", 1.0, "in", 1000.0},
        {Quantity::Length, "µm", 1.0, "mm", 1000.0},
        {Quantity::Length, "um", 3.0, "µm", 3.0},
        {Quantity::Length, "cm", 1.0, "mil", 0.00254},
        {Quantity::Length, "", 1.0, "cm", 0.01},       // empty working unit: base unit
        {Quantity::Length, "cm", 1.0, "none", 100.0},  // a given "none" is taken as the base unit
        // Time (base year of 365 days).
        {Quantity::Time, "day", 1.0, "s", 1.0 / 86400.0},
        {Quantity::Time, "day", 2.0, "yr", 730.0},
        {Quantity::Time, "hr", 1.0, "day", 24.0},
        {Quantity::Time, "s", 1.0, "hrs", 3600.0},
        {Quantity::Time, "s", 1.0, "years", 31536000.0},
        {Quantity::Time, "a", 730.0, "days", 2.0},
        {Quantity::Time, "yrs", 8760.0, "hr", 1.0},
        {Quantity::Time, "none", 5.0, "yr", 5.0},
        {Quantity::Time, "yr", 3.0, "week", 3.0},
        {Quantity::Time, "", 73.0, "day", 0.2},
        {Quantity::Time, "day", 1.0, "none", 365.0},
        // Concentration (base mg/L).
        {Quantity::Concentration, "mg/L", 1.0, "g/L", 1000.0},
        {Quantity::Concentration, "kg/m3", 1.0, "mg/L", 0.001},
        {Quantity::Concentration, "µg/L", 1.0, "mg/L", 1000.0},
        {Quantity::Concentration, "ug/L", 2.0, "µg/L", 2.0},
        {Quantity::Concentration, "g/L", 1.0, "kg/m3", 1.0},
        {Quantity::Concentration, "mol/m3", 1.0, "g/L", 1000.0},  // mol/m3 is never converted into
        {Quantity::Concentration, "mol/m3", 3.0, "mol/m3", 3.0},
        {Quantity::Concentration, "g/L", 1.0, "mol/m3", 0.001},  // nor from: taken as mg/L
        {Quantity::Concentration, "none", 7.0, "g/L", 7.0},
        // Density (base mg/L).
        {Quantity::Density, "kg/m3", 1.0, "g/cm3", 1000.0},
        {Quantity::Density, "kg/m3", 1.0, "g/mL", 1000.0},
        {Quantity::Density, "kg/m3", 1.0, "lb/ft3", 16.018463},
        {Quantity::Density, "kg/m3", 1.0, "lb/in3", 27679.905},
        {Quantity::Density, "kg/m3", 1.0, "mg/L", 0.001},
        {Quantity::Density, "kg/m3", 1.0, "slug/ft3", 14.59390294 / (0.3048 * 0.3048 * 0.3048)},
        {Quantity::Density, "g/cm3", 1900.0, "kg/m3", 1.9},
        {Quantity::Density, "none", 2.0, "g/cm3", 2.0},
        {Quantity::Density, "", 1.0, "g/L", 1000.0},
        // Distribution coefficient (base mL/g).
        {Quantity::DistCoef, "m3/kg", 1.0, "ft3/lb", 0.06245325779036828},
        {Quantity::DistCoef, "m3/kg", 1.0, "cm3/g", 0.001},
        {Quantity::DistCoef, "m3/kg", 1.0, "L/mg", 1000.0},
        {Quantity::DistCoef, "mL/g", 1.0, "ft3/slg", 1.9405099150141645},
        {Quantity::DistCoef, "ft3/slg", 1.0, "mL/g", 0.5153284671532846},
        {Quantity::DistCoef, "in3/lb", 1.0, "ft3/lb", 62.45325779036828 * 27.680168738093077},
        {Quantity::DistCoef, "none", 4.0, "L/g", 4.0},
        // Diffusion (base m2/a); no rule for a working unit "none".
        {Quantity::Diffusion, "", 1.0, "cm2/s", 3153.6},
        {Quantity::Diffusion, "none", 1.0, "cm2/a", 0.0001},
        {Quantity::Diffusion, "none", 1.0, "m2/s", 31536000.0},
        {Quantity::Diffusion, "m2/s", 1.0, "m2/a", 1.0 / 31536000.0},
        {Quantity::Diffusion, "ft2/a", 1.0, "m2/a", 10.763910416709722},
        {Quantity::Diffusion, "cm2/day", 2.0, "cm2/day", 2.0},
        {Quantity::Diffusion, "m2/a", 1.0, "ft2/day", 33.9096096},
        {Quantity::Diffusion, "cm2/s", 3153.6, "none", 1.0},  // "none" given: taken as m2/a
        {Quantity::Diffusion, "cm2/hr", 1.0, "ft2/hr", 0.3048 * 0.3048 * 10000.0},
        // Velocity (base m/s).
        {Quantity::Velocity, "cm/day", 1.0, "m/day", 100.0},
        {Quantity::Velocity, "ft/s", 1.0, "ft/s", 1.0},
        {Quantity::Velocity, "m/a", 1.0, "L/ha/d", 0.00003658176},    // 1.16e-12 * 31536000
        {Quantity::Velocity, "m/a", 1.0, "gal/a/d", 0.000340588800},  // 1.08e-11 * 31536000
        {Quantity::Velocity, "none", 3.0, "m/a", 3.0},
        {Quantity::Velocity, "", 31536000.0, "m/a", 1.0},
        {Quantity::Velocity, "m/a", 1.0, "ft/year", 0.3048},
        {Quantity::Velocity, "cm/hr", 1.0, "m/s", 360000.0},
        {Quantity::Velocity, "m/s", 1.0, "m/yr", 1.0 / 31536000.0},
        {Quantity::Velocity, "m/a", 1.0, "ft/yr", 0.3048},
        {Quantity::Velocity, "ft/a", 1.0, "cm/yr", 0.01 / 0.3048},
        {Quantity::Velocity, "m/s", 1.0, "in/day", 0.0254 / 86400.0},
        {Quantity::Velocity, "m/a", 1.0, "ft/h", 0.3048 * 8760.0},
        {Quantity::Velocity, "m/s", 1.0, "gal/day/ft2", 0.003785411784 / 86400.0 / (0.3048 * 0.3048)},
        {Quantity::Velocity, "cm/s", 5.0, "cm/none", 5.0},  // time "none" is of the second class
        {Quantity::Velocity, "m/day", 1.0, "mm/day", 0.001},
        // Mass (base mg).
        {Quantity::Mass, "kg", 2.0, "kg", 2.0},
        {Quantity::Mass, "kg", 500.0, "mg", 0.0005},
        {Quantity::Mass, "mg", 1.0, "g", 1000.0},
        {Quantity::Mass, "kg", 1.0, "lb", 0.45359237},
        {Quantity::Mass, "ug", 1.0, "µg", 1.0},
        {Quantity::Mass, "none", 5.0, "kg", 5.0},
        // Rate (base mg/L/yr).
        {Quantity::Rate, "mg/L/day", 365.0, "mg/L/yr", 1.0},
        {Quantity::Rate, "g/L/hr", 1.0, "kg/m3/hr", 1.0},
        {Quantity::Rate, "µg/L/s", 1.0, "mg/L/s", 1000.0},
        {Quantity::Rate, "ug/L/day", 1.0, "µg/L/day", 1.0},
        {Quantity::Rate, "mg/L/yr", 1.0, "g/L/s", 31536000000.0},
        {Quantity::Rate, "mol/m3/d", 365.0, "mol/m3/y", 1.0},
        {Quantity::Rate, "mol/m3/h", 2.0, "mol/m3/h", 2.0},
        {Quantity::Rate, "mol/m3/y", 1.0, "mol/m3/s", 31536000.0},
        {Quantity::Rate, "mol/m3/y", 1.0, "g/L/yr", 1000.0},
        {Quantity::Rate, "none", 4.0, "g/L/s", 4.0},
        {Quantity::Rate, "", 1.0, "mg/L/hr", 8760.0},
    };
    // Each failure names the quantity, the value and both units; std::to_string prints the value
    // with six decimals.
    for (const ConversionCase& c : cases) {
        ExpectRelative(Convert(c.quantity, c.value, c.unit, c.workingUnit), c.expected,
                       std::string(NameOf(c.quantity)) + " " + std::to_string(c.value) + " \"" + c.unit +
                           "\" into \"" + c.workingUnit + "\"");
    }
}

TEST(UnitsConversion, WorkingUnitsOfAModelConvertTogether) {
    // A model in cm and days: a Darcy velocity of 0.1 m/a, a dispersion of 0.02 m2/a and a rate of
    // 3.65 mg/L/yr, all in working units.
    const WorkingUnits w = SetWorkingUnits("cm", "day", "mg/L");
    // 0.1 m/a is 10 cm per 365 days.
    ExpectRelative(ConvertVelocity(0.1, "m/a", w), 10.0 / 365.0, "velocity in cm/day");
    // 0.02 m2/a is 200 cm2 per 365 days.
    ExpectRelative(ConvertDiffusion(0.02, "m2/a", w), 200.0 / 365.0, "dispersion in cm2/day");
    // 3.65 mg/L per year over 365 days is 0.01 mg/L per day.
    ExpectRelative(ConvertRate(3.65, "mg/L/yr", w), 0.01, "rate in mg/L/day");
    ExpectRelative(ConvertLength(2.0, "m", w), 200.0, "length in cm");
    ExpectRelative(ConvertTime(1.0, "yr", w), 365.0, "time in days");
    // Density, distribution coefficient and mass go into their fixed units kg/m3, m3/kg and kg:
    // 1.9 g/cm3 = 1900 kg/m3, 2 mL/g = 0.002 m3/kg and 3 g = 0.003 kg.
    ExpectRelative(ConvertDensity(1.9, "g/cm3", w), 1900.0, "density in kg/m3");
    ExpectRelative(ConvertDistCoef(2.0, "mL/g", w), 0.002, "distribution coefficient in m3/kg");
    ExpectRelative(ConvertMass(3.0, "g", w), 0.003, "mass in kg");

    // A model in inches: lengths in inches, velocities and diffusion coefficients without a working unit.
    const WorkingUnits in = SetWorkingUnits("in", "yr", "mg/L");
    // With working unit "none" a velocity is returned unchanged.
    ExpectRelative(ConvertVelocity(3.0, "m/a", in), 3.0, "velocity with working unit none");
    // A diffusion coefficient still goes into m2/a: 1 m2/s is 31536000 m2/a.
    ExpectRelative(ConvertDiffusion(1.0, "m2/s", in), 31536000.0, "diffusion falls back to m2/a");
    // Converting into inches uses the factor 39.37 per metre, not 1 / 0.0254, so 0.0254 m gives
    // 0.999998 rather than exactly 1.
    ExpectRelative(ConvertLength(0.0254, "m", in), 0.0254 * 39.37, "length in inches");
}

TEST(UnitsConversion, OneLengthInEveryQuantityOfAModel) {
    // The working units of a model are one system: a metre converts into the working length unit by the
    // same factor whether it stands alone, squared in a diffusion coefficient or over a time in a
    // velocity (a model in feet is the model in metres to rounding, not to a rounded 1 / 0.3048).
    for (const char* depth : {"m", "cm", "ft"}) {
        for (const char* time : {"yr", "day", "hr", "s"}) {
            const WorkingUnits w = SetWorkingUnits(depth, time, "mg/L");
            // The size of one metre and of one year in this model's working units; for cm and day
            // they are 100 and 365.
            const double metre = ConvertLength(1.0, "m", w);
            const double year = ConvertTime(1.0, "yr", w);
            const std::string where = std::string(depth) + " and " + time;
            EXPECT_NEAR(ConvertLength(1.0, "ft", w), 0.3048 * metre, 1e-15 * metre) << where;
            // For cm and day, 1 m/a must come to 100 / 365 cm/day.
            EXPECT_NEAR(ConvertVelocity(1.0, "m/a", w), metre / year, 1e-15 * metre / year) << where;
            // 1 ft/day is 0.3048 m times 365 days per year, scaled by the same metre and year.
            EXPECT_NEAR(ConvertVelocity(1.0, "ft/day", w), 0.3048 * 365.0 * metre / year,
                        1e-15 * 365.0 * metre / year)
                << where;
            // A squared length must use the metre factor squared.
            EXPECT_NEAR(ConvertDiffusion(1.0, "m2/a", w), metre * metre / year, 1e-15 * metre * metre / year)
                << where;
            // 1 ft2/s is 0.3048² × 31536000 m2/a before scaling into working units.
            EXPECT_NEAR(ConvertDiffusion(1.0, "ft2/s", w),
                        0.3048 * 0.3048 * 31536000.0 * metre * metre / year,
                        1e-15 * 0.3048 * 0.3048 * 31536000.0 * metre * metre / year)
                << where;
        }
    }
}

TEST(UnitsConversion, IsothermConcentrationsAreInMilligramsPerLitre) {
    // The isotherms' coefficients are for c in mg/L in every model whose unit converts into mg/L; a
    // model unit without a factor to mg/L is its own isotherm unit.
    const std::pair<const char*, double> convertible[] = {{"mg/L", 1.0},   {"g/L", 1000.0}, {"kg/m3", 1000.0},
                                                          {"µg/L", 0.001}, {"ug/L", 0.001}, {"", 1.0}};
    for (const auto& [unit, factor] : convertible) {
        EXPECT_EQ(IsothermConcentrationUnit(unit), "mg/L") << unit;
        const WorkingUnits w = SetWorkingUnits("m", "yr", unit);
        EXPECT_DOUBLE_EQ(IsothermConcentrationFactor(w), factor) << unit;
    }
    // For mg/L the factor must be exactly 1.0, not merely within a rounding error.
    EXPECT_EQ(IsothermConcentrationFactor(SetWorkingUnits("m", "yr", "mg/L")), 1.0);  // exactly
    // A unit without a factor to mg/L is its own isotherm unit, with factor 1.
    for (const char* unit : {"mol/m3", "none", "ppm"}) {
        EXPECT_EQ(IsothermConcentrationUnit(unit), unit);
        EXPECT_EQ(IsothermConcentrationFactor(SetWorkingUnits("m", "yr", unit)), 1.0) << unit;
    }
}

// ---------------------------------------------------------------------------------------------------
// Every unit name the program offers or derives converts by its true factor.

// Factor of a unit name into a reference working unit of its quantity: the base unit, except for
// mol/m3 concentrations and rates, which have no factor to mg/L and are checked against mol/m3.
struct TrueFactor {
    // The unit that 1 of the name is measured in.
    std::string reference;
    // The value of 1 of the name in reference; e.g. "cm" has {"m", 0.01}.
    double factor;
};

// A year of 365 days, 31536000 s, the year the time and rate tables use.
constexpr double kYear = 365.0 * 86400.0;  // s
constexpr double kFoot = 0.3048;           // m
constexpr double kInch = 0.0254;           // m

// Builds, for one quantity, the map from each unit name to its TrueFactor; composite names such as
// "ft2/day" or "µg/L/hr" are generated from length, time and concentration factors instead of
// written out.
std::map<std::string, TrueFactor> TrueFactors(Quantity q) {
    switch (q) {
        case Quantity::Length:
            // "none" and the empty name both count as one metre.
            return {{"m", {"m", 1}},      {"cm", {"m", 0.01}},          {"mm", {"m", 0.001}},
                    {"µm", {"m", 1e-6}},  {"um", {"m", 1e-6}},          {"ft", {"m", kFoot}},
                    {"in", {"m", kInch}}, {"mil", {"m", kInch / 1000}}, {"none", {"m", 1}},
                    {"", {"m", 1}}};
        case Quantity::Time:
            // The time names here are those that kTimeUnits, kTimeUnitsNoSeconds and
            // kHalfLifeUnits may offer; "none" counts as one year.
            return {{"yr", {"yr", 1}},
                    {"day", {"yr", 86400 / kYear}},
                    {"hr", {"yr", 3600 / kYear}},
                    {"s", {"yr", 1 / kYear}},
                    {"none", {"yr", 1}}};
        case Quantity::Concentration:
            // mol/m3 has no factor to mg/L, so it is measured against itself.
            return {{"mg/L", {"mg/L", 1}},     {"g/L", {"mg/L", 1000}},   {"kg/m3", {"mg/L", 1000}},
                    {"µg/L", {"mg/L", 0.001}}, {"ug/L", {"mg/L", 0.001}}, {"none", {"mg/L", 1}},
                    {"mol/m3", {"mol/m3", 1}}};
        case Quantity::Density:
            // Densities are measured in mg/L: 1 kg/m3 = 1000 mg/L, 1 g/cm3 = 1e6 mg/L.
            return {{"mg/L", {"mg/L", 1}},
                    {"µg/L", {"mg/L", 0.001}},
                    {"kg/m3", {"mg/L", 1000}},
                    {"g/cm3", {"mg/L", 1e6}},
                    {"g/mL", {"mg/L", 1e6}},
                    {"slug/ft3", {"mg/L", 14.59390294e6 / (kFoot * kFoot * kFoot * 1000)}},  // mg per litre
                    // The system's constants, rounded from 16018.4634 and 27679904.7.
                    {"lb/ft3", {"mg/L", 16018.463}},
                    {"lb/in3", {"mg/L", 27679905}},
                    {"none", {"mg/L", 1}}};
        case Quantity::Diffusion: {
            // Names are length + "2/" + time, e.g. "ft2/day" is 0.3048² × 31536000 / 86400 =
            // 33.9096096 m2/a, the value the conversion table expects.
            std::map<std::string, TrueFactor> f{{"none", {"m2/a", 1}}};
            const std::pair<const char*, double> lengths[] = {{"m", 1}, {"cm", 0.01}, {"ft", kFoot}};
            const std::pair<const char*, double> times[] = {
                {"a", kYear}, {"day", 86400}, {"hr", 3600}, {"s", 1}};
            for (const auto& [l, metres] : lengths)
                for (const auto& [t, seconds] : times)
                    f[std::string(l) + "2/" + t] = {"m2/a", metres * metres * kYear / seconds};
            return f;
        }
        case Quantity::Velocity: {
            // Velocities are measured in m/s; the length-over-time names are generated below.
            std::map<std::string, TrueFactor> f{
                {"none", {"m/s", 1}},
                {"gal/day/ft2", {"m/s", 0.003785411784 / 86400 / (kFoot * kFoot)}},
                {"ft/h", {"m/s", kFoot / 3600}},
                // The system's constants for litres per hectare per day and US gallons per acre per
                // day, rounded from 1.1574e-12 and 1.0826e-11.
                {"L/ha/d", {"m/s", 1.16e-12}},
                {"gal/a/d", {"m/s", 1.08e-11}}};
            const std::pair<const char*, double> lengths[] = {{"m", 1}, {"cm", 0.01}, {"ft", kFoot}};
            const std::pair<const char*, double> times[] = {{"a", kYear},   {"yr", kYear}, {"year", kYear},
                                                            {"day", 86400}, {"hr", 3600},  {"s", 1}};
            for (const auto& [l, metres] : lengths)
                for (const auto& [t, seconds] : times)
                    f[std::string(l) + "/" + t] = {"m/s", metres / seconds};
            // Inches appear only as "in/day"; no other in/ name is generated.
            f["in/day"] = {"m/s", kInch / 86400};
            return f;
        }
        case Quantity::DistCoef:
            // Distribution coefficients are measured in mL/g: 1 m3/kg = 1000 mL/g, 1 L/mg = 1e6
            // mL/g.
            return {{"mL/g", {"mL/g", 1}},
                    {"cm3/g", {"mL/g", 1}},
                    {"m3/kg", {"mL/g", 1000}},
                    {"L/mg", {"mL/g", 1e6}},
                    // The system's constants for the imperial units (a cubic foot per pound is taken
                    // as 62.4533 mL/g, not 62.428).
                    {"ft3/slg", {"mL/g", 1.9405099150141645}},
                    {"ft3/lb", {"mL/g", 62.45325779036828}},
                    {"in3/lb", {"mL/g", 0.03612694739912526}},
                    {"none", {"mL/g", 1}}};
        case Quantity::Mass:
            // A pound as 453592.37 mg.
            return {{"mg", {"mg", 1}}, {"g", {"mg", 1000}}, {"kg", {"mg", 1e6}}, {"lb", {"mg", 453592.37}}};
        case Quantity::Rate: {
            // Rate names are concentration + "/" + time, e.g. "µg/L/day" is 0.001 × 365 = 0.365
            // mg/L/yr.
            std::map<std::string, TrueFactor> f{{"none", {"mg/L/yr", 1}}};
            const std::pair<const char*, double> concs[] = {
                {"mg/L", 1}, {"g/L", 1000}, {"kg/m3", 1000}, {"µg/L", 0.001}, {"ug/L", 0.001}};
            const std::pair<const char*, double> times[] = {
                {"yr", 1}, {"day", 365}, {"hr", 8760}, {"s", kYear}};
            for (const auto& [c, milligrams] : concs)
                for (const auto& [t, perYear] : times)
                    f[std::string(c) + "/" + t] = {"mg/L/yr", milligrams * perYear};
            // mol/m3 rates use one-letter time names and are measured against mol/m3/y, since
            // mol/m3 has no factor to mg/L.
            const std::pair<const char*, double> molTimes[] = {
                {"y", 1}, {"d", 365}, {"h", 8760}, {"s", kYear}};
            for (const auto& [t, perYear] : molTimes) f[std::string("mol/m3/") + t] = {"mol/m3/y", perYear};
            return f;
        }
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

struct OfferedList {
    // The list's name as text, for failure messages.
    const char* name;
    UnitList units;
    Quantity quantity;
};

TEST(UnitsOfferedNames, EveryListedNameConvertsByItsTrueFactor) {
    const OfferedList lists[] = {
        {"kLengthUnits", kLengthUnits, Quantity::Length},
        {"kDepthUnits", kDepthUnits, Quantity::Length},
        {"kDefaultThicknessUnits", kDefaultThicknessUnits, Quantity::Length},
        {"kLayerThicknessUnits", kLayerThicknessUnits, Quantity::Length},
        {"kFractureLengthUnits", kFractureLengthUnits, Quantity::Length},
        {"kSinkDepthUnits", kSinkDepthUnits, Quantity::Length},
        {"kDecayDepthUnits", kDecayDepthUnits, Quantity::Length},
        {"kDecayBottomDepthUnits", kDecayBottomDepthUnits, Quantity::Length},
        {"kLinerMetricImperialUnits", kLinerMetricImperialUnits, Quantity::Length},
        {"kGeomembraneThicknessUnits", kGeomembraneThicknessUnits, Quantity::Length},
        {"kLinerThicknessUnits", kLinerThicknessUnits, Quantity::Length},
        {"kHoleRadiusUnits", kHoleRadiusUnits, Quantity::Length},
        {"kWrinkleUnits", kWrinkleUnits, Quantity::Length},
        {"kHoleWidthUnits", kHoleWidthUnits, Quantity::Length},
        {"kTimeUnits", kTimeUnits, Quantity::Time},
        {"kTimeUnitsNoSeconds", kTimeUnitsNoSeconds, Quantity::Time},
        {"kHalfLifeUnits", kHalfLifeUnits, Quantity::Time},
        {"kConcUnits", kConcUnits, Quantity::Concentration},
        {"kConcUnitsPlainMicro", kConcUnitsPlainMicro, Quantity::Concentration},
        {"kSourceConcUnits", kSourceConcUnits, Quantity::Concentration},
        {"kRateUnits", kRateUnits, Quantity::Rate},
        {"kTimeVaryingRateUnits", kTimeVaryingRateUnits, Quantity::Rate},
        {"kVelocityUnits", kVelocityUnits, Quantity::Velocity},
        {"kBaseOutflowVelocityUnits", kBaseOutflowVelocityUnits, Quantity::Velocity},
        {"kSinkVelocityUnits", kSinkVelocityUnits, Quantity::Velocity},
        {"kDarcyVelocityUnits", kDarcyVelocityUnits, Quantity::Velocity},
        {"kInfiltrationUnits", kInfiltrationUnits, Quantity::Velocity},
        {"kDoubleLinerInfiltrationUnits", kDoubleLinerInfiltrationUnits, Quantity::Velocity},
        {"kConductivityUnits", kConductivityUnits, Quantity::Velocity},
        {"kOutflowVelocityUnits", kOutflowVelocityUnits, Quantity::Velocity},
        {"kDensityUnits", kDensityUnits, Quantity::Density},
        {"kTimeVaryingDensityUnits", kTimeVaryingDensityUnits, Quantity::Density},
        {"kDefaultDensityUnits", kDefaultDensityUnits, Quantity::Density},
        {"kCollectionDensityUnits", kCollectionDensityUnits, Quantity::Density},
        {"kDispersionUnits", kDispersionUnits, Quantity::Diffusion},
        {"kDefaultDispersionUnits", kDefaultDispersionUnits, Quantity::Diffusion},
        {"kFractureDispersionUnits", kFractureDispersionUnits, Quantity::Diffusion},
        {"kFluxUnits", kFluxUnits, Quantity::Diffusion},
        {"kTimeVaryingDiffusionUnits", kTimeVaryingDiffusionUnits, Quantity::Diffusion},
        {"kLinerDiffusionUnits", kLinerDiffusionUnits, Quantity::Diffusion},
        {"kDistCoefUnits", kDistCoefUnits, Quantity::DistCoef},
        {"kFractureDistCoefUnits", kFractureDistCoefUnits, Quantity::DistCoef},
        {"kTimeVaryingDistCoefUnits", kTimeVaryingDistCoefUnits, Quantity::DistCoef},
        {"kLinerDistCoefUnits", kLinerDistCoefUnits, Quantity::DistCoef},
        {"kMassUnits", kMassUnits, Quantity::Mass},
    };
    // Counts names that were found and checked, not names skipped as unknown.
    int checked = 0;
    for (const OfferedList& list : lists) {
        // An empty list would pass the loop silently, so it fails here.
        ASSERT_FALSE(list.units.empty()) << list.name;
        const std::map<std::string, TrueFactor> factors = TrueFactors(list.quantity);
        for (std::string_view unit : list.units) {
            const auto found = factors.find(std::string(unit));
            // A name with no known factor is recorded as a failure, and the remaining names are
            // still checked.
            if (found == factors.end()) {
                ADD_FAILURE() << list.name << " offers \"" << unit << "\", for which no "
                              << NameOf(list.quantity) << " factor is known";
                continue;
            }
            const TrueFactor& f = found->second;
            // 1 of the name, converted with the reference as working unit, must give the true
            // factor; e.g. 1 "cm" into "m" gives 0.01.
            ExpectRelative(
                Convert(list.quantity, 1.0, unit, f.reference), f.factor,
                std::string(list.name) + ": 1 \"" + std::string(unit) + "\" into \"" + f.reference + "\"");
            ++checked;
        }
    }
    // The lists together must still yield over 300 checked names, so an emptied or cut-down set of
    // lists fails.
    EXPECT_GT(checked, 300);
}

TEST(UnitsOfferedNames, DerivedDarcyVelocityUnitsConvertByTheirTrueFactor) {
    // A new model's Darcy velocity unit is the preferred depth unit, "/" and the preferred time unit
    // ("year" being the preference's default). A time unit "none" is of the second class, so ".../none"
    // is per second; a depth unit "none" gives a name that converts like "none" (factor 1).
    const std::map<std::string, double> metres = {{"cm", 0.01}, {"ft", kFoot},         {"in", kInch},
                                                  {"m", 1.0},   {"mil", kInch / 1000}, {"mm", 0.001},
                                                  {"um", 1e-6}, {"µm", 1e-6},          {"none", 0.0}};
    const std::map<std::string, double> seconds = {{"day", 86400}, {"hr", 3600},  {"none", 1},
                                                   {"s", 1},       {"yr", kYear}, {"year", kYear}};
    std::vector<std::string> depths(kDepthUnits.begin(), kDepthUnits.end());
    // kDepthUnits spells micrometres as "um"; "µm" is added so both spellings are tried.
    depths.push_back("µm");  // the same unit in the spelling of the other depth lists
    std::vector<std::string> times(kTimeUnits.begin(), kTimeUnits.end());
    // "year" is not in kTimeUnits but is the preference's default, so it is added.
    times.push_back("year");
    for (const std::string& depth : depths) {
        for (const std::string& time : times) {
            const std::string name = depth + "/" + time;
            // Every generated depth and time must be in both maps, or the factor below could not
            // be read.
            ASSERT_TRUE(metres.count(depth) && seconds.count(time)) << name;
            // A depth of "none" makes the whole name convert like "none": 2 in, 2 out.
            if (depth == "none") {
                ExpectRelative(Convert(Quantity::Velocity, 2.0, name, "m/s"), 2.0,
                               name + " converts like none");
                continue;
            }
            // For example "ft/day" is 0.3048 / 86400 m/s.
            const double factor = metres.at(depth) / seconds.at(time);
            ExpectRelative(Convert(Quantity::Velocity, 1.0, name, "m/s"), factor,
                           "1 \"" + name + "\" in m/s");
            // The same name as the working unit must give the reciprocal.
            ExpectRelative(Convert(Quantity::Velocity, 1.0, "m/s", name), 1.0 / factor,
                           "1 m/s in \"" + name + "\" as working unit");
        }
    }
}

TEST(UnitsOfferedNames, AddedNamesAlsoServeAsWorkingUnits) {
    // The names added to the tables convert both ways by their exact factors, so a caller may also set
    // them as a temporary working unit.
    const std::pair<Quantity, const char*> added[] = {
        {Quantity::Velocity, "in/day"},  {Quantity::Velocity, "gal/day/ft2"},
        {Quantity::Velocity, "ft/h"},    {Quantity::Velocity, "m/yr"},
        {Quantity::Velocity, "cm/yr"},   {Quantity::Velocity, "ft/yr"},
        {Quantity::Density, "slug/ft3"}, {Quantity::Mass, "g"},
        {Quantity::Mass, "lb"},          {Quantity::Rate, "mol/m3/d"},
        {Quantity::Rate, "mol/m3/h"},    {Quantity::Rate, "mol/m3/s"},
    };
    for (const auto& [quantity, unit] : added) {
        // at() throws if a name is missing from TrueFactors, which fails the test.
        const TrueFactor f = TrueFactors(quantity).at(unit);
        // 1 of the reference in the added unit is 1 / factor, e.g. 1 m/s is 86400 / 0.0254 in/day.
        ExpectRelative(Convert(quantity, 1.0, f.reference, unit), 1.0 / f.factor,
                       std::string("1 \"") + f.reference + "\" into \"" + unit + "\"");
        // A unit converted into itself must return the value unchanged.
        ExpectRelative(Convert(quantity, 7.0, unit, unit), 7.0,
                       std::string("7 \"") + unit + "\" into itself");
    }
}

TEST(UnitsOfferedNames, EveryDerivedWorkingUnitIsAKnownName) {
    // Whatever depth, time and concentration units the dialogs offer, the derived diffusion, velocity
    // and rate units are names of their tables (or "none"), so a value in a working unit converts
    // into the base unit by its true factor.
    const auto diffusion = TrueFactors(Quantity::Diffusion);
    const auto velocity = TrueFactors(Quantity::Velocity);
    const auto rate = TrueFactors(Quantity::Rate);
    // Both depth lists are merged; a name found in both is simply checked twice.
    std::vector<std::string_view> depths(kLengthUnits.begin(), kLengthUnits.end());
    depths.insert(depths.end(), kDepthUnits.begin(), kDepthUnits.end());
    // Both concentration lists, with the micro sign and with plain u, are tried.
    std::vector<std::string_view> concs(kConcUnits.begin(), kConcUnits.end());
    concs.insert(concs.end(), kConcUnitsPlainMicro.begin(), kConcUnitsPlainMicro.end());
    for (std::string_view depth : depths) {
        for (std::string_view time : kTimeUnits) {
            for (std::string_view conc : concs) {
                const WorkingUnits w = SetWorkingUnits(depth, time, conc);
                const std::string where =
                    std::string(depth) + ", " + std::string(time) + ", " + std::string(conc);
                // ASSERT stops at the first combination whose derived unit is unknown, since at()
                // below would throw for it.
                ASSERT_TRUE(diffusion.count(w.DiffusionUnit)) << w.DiffusionUnit << " from " << where;
                ASSERT_TRUE(velocity.count(w.VelocityUnit)) << w.VelocityUnit << " from " << where;
                ASSERT_TRUE(rate.count(w.RateUnit)) << w.RateUnit << " from " << where;
                // Velocity and diffusion units become "none" together, for depths other than cm, m
                // and ft, so this one test skips both checks.
                if (w.VelocityUnit != "none") {
                    ExpectRelative(Convert(Quantity::Velocity, 1.0, w.VelocityUnit, "m/s"),
                                   velocity.at(w.VelocityUnit).factor, w.VelocityUnit);
                    ExpectRelative(Convert(Quantity::Diffusion, 1.0, w.DiffusionUnit, "m2/a"),
                                   diffusion.at(w.DiffusionUnit).factor, w.DiffusionUnit);
                }
                // Concentrations with no rate name, such as "none", give a rate unit of "none".
                if (w.RateUnit != "none") {
                    // mol/m3 rates are checked against mol/m3/y, all others against mg/L/yr.
                    const TrueFactor& f = rate.at(w.RateUnit);
                    ExpectRelative(Convert(Quantity::Rate, 1.0, w.RateUnit, f.reference), f.factor,
                                   w.RateUnit);
                }
            }
        }
    }
}

TEST(UnitsOfferedNames, MicroSignAndPlainUConvertAlike) {
    const std::pair<Quantity, std::pair<const char*, const char*>> pairs[] = {
        {Quantity::Length, {"µm", "um"}},           {Quantity::Concentration, {"µg/L", "ug/L"}},
        {Quantity::Density, {"µg/L", "ug/L"}},      {Quantity::Mass, {"µg", "ug"}},
        {Quantity::Rate, {"µg/L/yr", "ug/L/yr"}},   {Quantity::Rate, {"µg/L/day", "ug/L/day"}},
        {Quantity::Rate, {"µg/L/hr", "ug/L/hr"}},   {Quantity::Rate, {"µg/L/s", "ug/L/s"}},
        {Quantity::Velocity, {"µm/day", "um/day"}},
    };
    for (const auto& [quantity, names] : pairs) {
        const auto& [micro, plain] = names;
        // The other units come from several quantities, and one is empty, so the two spellings are
        // also compared where the other name is unknown or means the base unit.
        for (const char* other : {"m", "mg/L", "kg/m3", "kg", "mg/L/day", "m/s", ""}) {
            // EXPECT_EQ compares the doubles exactly, so both spellings must give the same bits,
            // not merely close values.
            EXPECT_EQ(Convert(quantity, 1.0, micro, other), Convert(quantity, 1.0, plain, other))
                << micro << " and " << plain << " given, working unit \"" << other << "\"";
            EXPECT_EQ(Convert(quantity, 1.0, other, micro), Convert(quantity, 1.0, other, plain))
                << micro << " and " << plain << " as working units, given \"" << other << "\"";
        }
    }
}

}  // namespace
}  // namespace quellix

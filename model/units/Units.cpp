// The conversion tables of every quantity, the converters, and the working units of a model.
#include "model/units/Units.h"

#include <span>
#include <string>

namespace quellix {

namespace {

// One row of a conversion table. kNotHeld marks a column that does not hold the name, which then
// converts with factor 1 in that step (no real factor is 0).
constexpr double kNotHeld = 0.0;

struct UnitFactor {
    std::string_view Name;
    double ToBase;     // a value in this unit times ToBase is in the base unit
    double ToWorking;  // a value in the base unit times ToWorking is in this unit
};

// Exact definitions behind the factors that were added for names the dialogs offer or a new model
// derives (the older rows keep the constants the stored models were computed with).
constexpr double kSecondsPerYear = 31536000.0;  // 365 days, no leap years
constexpr double kSecondsPerDay = 86400.0;
constexpr double kSecondsPerHour = 3600.0;
constexpr double kFoot = 0.3048;                      // m
constexpr double kInch = 0.0254;                      // m
constexpr double kMil = 0.0000254;                    // m
constexpr double kUsGallon = 0.003785411784;          // m3
constexpr double kSquareFoot = kFoot * kFoot;         // m2
constexpr double kCubicFoot = kFoot * kFoot * kFoot;  // m3
constexpr double kSlug = 14.59390294;                 // kg
constexpr double kPound = 453592.37;                  // mg

// The concentration unit of the isotherms' c (IsothermConcentrationUnit).
constexpr std::string_view kIsothermUnit = "mg/L";

// A velocity of one length unit (metres) per one time unit (seconds), in m/s, and its inverse.
constexpr UnitFactor Speed(std::string_view name, double metres, double seconds) {
    return {name, metres / seconds, seconds / metres};
}

constexpr UnitFactor kLengthTable[] = {
    {"none", 1.0, kNotHeld},
    // A foot is 0.3048 m both ways, as in the area, velocity and diffusion rows: a model in feet is the
    // model in metres to rounding. 39.37 is not the reciprocal of 0.0254; stored models rely on it.
    {"ft", kFoot, 1.0 / kFoot},
    {"in", 0.0254, 39.37},
    {"cm", 0.01, 100.0},
    {"mm", 0.001, 1000.0},
    {"µm", 0.000001, 1000000.0},
    {"um", 0.000001, 1000000.0},
    {"mil", 0.0000254, 39370.0787401575},
};

constexpr UnitFactor kTimeTable[] = {
    {"hrs", 1.0 / 8760.0, 8760.0},
    {"hr", 1.0 / 8760.0, 8760.0},
    {"days", 1.0 / 365.0, 365.0},
    {"day", 1.0 / 365.0, 365.0},
    {"yrs", 1.0, 1.0},
    {"years", 1.0, 1.0},
    {"year", 1.0, 1.0},
    {"a", 1.0, 1.0},
    {"yr", 1.0, 1.0},
    {"s", 1.0 / 31536000.0, 31536000.0},
};

constexpr UnitFactor kConcentrationTable[] = {
    {"mg/L", 1.0, kNotHeld}, {"g/L", 1000.0, 0.001},  {"kg/m3", 1000.0, 0.001},
    {"µg/L", 0.001, 1000.0}, {"ug/L", 0.001, 1000.0},
};

constexpr UnitFactor kDensityTable[] = {
    {"mg/L", 1.0, 1.0},
    {"g/L", 1000.0, 0.001},
    {"g/mL", 1000000.0, 0.000001},
    {"kg/m3", 1000.0, 0.001},
    {"g/cm3", 1000000.0, 0.000001},
    {"lb/ft3", 16018.463, 1.0 / 16018.463},
    {"lb/in3", 27679905.0, 1.0 / 27679905.0},
    {"µg/L", 0.001, 1000.0},
    {"ug/L", 0.001, 1000.0},
    // Collection layer density of the double-liner editor: kg/m3 is 1000 mg/L.
    {"slug/ft3", kSlug / kCubicFoot * 1000.0, kCubicFoot / kSlug / 1000.0},
};

constexpr UnitFactor kDistCoefTable[] = {
    {"mL/g", 1.0, 1.0},
    {"L/g", 1000.0, 0.001},
    {"L/mg", 1000000.0, 0.000001},
    {"m3/kg", 1000.0, 0.001},
    {"cm3/g", 1.0, 1.0},
    {"ft3/slg", 1.9405099150141645, 0.5153284671532846},
    {"in3/lb", 0.03612694739912526, 27.680168738093077},
    {"ft3/lb", 62.45325779036828, 0.016011974961444252},
};

constexpr UnitFactor kDiffusionTable[] = {
    {"m2/s", 31536000.0, 1.0 / 31536000.0},
    {"m2/hr", 8760.0, 1.0 / 8760.0},
    {"m2/day", 365.0, 1.0 / 365.0},
    {"cm2/s", 3153.6, 1.0 / 3153.6},
    {"cm2/hr", 0.876, 1.0 / 0.876},
    {"cm2/day", 0.0365, 1.0 / 0.0365},
    {"cm2/a", 0.0001, 10000.0},
    {"ft2/s", 2929790.26944, 1.0 / 2929790.26944},
    {"ft2/hr", 813.8306304, 1.0 / 813.8306304},
    {"ft2/day", 33.9096096, 1.0 / 33.9096096},
    {"ft2/a", 0.09290304, 1.0 / 0.09290304},
};

constexpr UnitFactor kVelocityTable[] = {
    {"cm/s", 0.01, 100.0},
    {"cm/hr", 0.01 / 3600.0, 360000.0},
    {"cm/day", 0.01 / 86400.0, 8640000.0},
    {"cm/a", 0.01 / 31536000.0, 3153600000.0},
    {"ft/s", 0.3048, 1.0 / 0.3048},
    {"ft/hr", 0.3048 / 3600.0, 3600.0 / 0.3048},
    {"ft/day", 0.3048 / 86400.0, 86400.0 / 0.3048},
    {"ft/a", 0.3048 / 31536000.0, 31536000.0 / 0.3048},
    {"ft/year", 0.3048 / 31536000.0, 31536000.0 / 0.3048},
    {"m/hr", 1.0 / 3600.0, 3600.0},
    {"m/day", 1.0 / 86400.0, 86400.0},
    {"m/a", 1.0 / 31536000.0, 31536000.0},
    {"m/year", 1.0 / 31536000.0, 31536000.0},
    // Litres per hectare per day and US gallons per acre per day, rounded as the program has always
    // taken them (unrounded 1.1574e-12 and 1.0826e-11).
    {"L/ha/d", 1.16e-12, 1.0 / 1.16e-12},
    {"gal/a/d", 1.08e-11, 1.0 / 1.08e-11},

    // Names the dialogs offer: "ft/h" (base outflow velocity), "in/day" (infiltration) and
    // "gal/day/ft2" (US gallons per day per square foot: infiltration, conductivities, outflow).
    Speed("ft/h", kFoot, kSecondsPerHour),
    {"gal/day/ft2", kUsGallon / kSecondsPerDay / kSquareFoot, kSquareFoot* kSecondsPerDay / kUsGallon},

    // A new model's Darcy velocity unit is its depth unit, "/" and its time unit, for every depth and
    // time unit that the preferences offer ("year" being the preference's own default). A time unit of
    // "none" falls into the second class of the working units, so ".../none" is taken per second.
    Speed("cm/yr", 0.01, kSecondsPerYear),
    Speed("cm/year", 0.01, kSecondsPerYear),
    Speed("cm/none", 0.01, 1.0),
    Speed("ft/yr", kFoot, kSecondsPerYear),
    Speed("ft/none", kFoot, 1.0),
    Speed("m/yr", 1.0, kSecondsPerYear),
    Speed("m/none", 1.0, 1.0),
    Speed("in/yr", kInch, kSecondsPerYear),
    Speed("in/year", kInch, kSecondsPerYear),
    Speed("in/day", kInch, kSecondsPerDay),
    Speed("in/hr", kInch, kSecondsPerHour),
    Speed("in/s", kInch, 1.0),
    Speed("in/none", kInch, 1.0),
    Speed("mil/yr", kMil, kSecondsPerYear),
    Speed("mil/year", kMil, kSecondsPerYear),
    Speed("mil/day", kMil, kSecondsPerDay),
    Speed("mil/hr", kMil, kSecondsPerHour),
    Speed("mil/s", kMil, 1.0),
    Speed("mil/none", kMil, 1.0),
    Speed("mm/yr", 0.001, kSecondsPerYear),
    Speed("mm/year", 0.001, kSecondsPerYear),
    Speed("mm/day", 0.001, kSecondsPerDay),
    Speed("mm/hr", 0.001, kSecondsPerHour),
    Speed("mm/s", 0.001, 1.0),
    Speed("mm/none", 0.001, 1.0),
    Speed("um/yr", 0.000001, kSecondsPerYear),
    Speed("um/year", 0.000001, kSecondsPerYear),
    Speed("um/day", 0.000001, kSecondsPerDay),
    Speed("um/hr", 0.000001, kSecondsPerHour),
    Speed("um/s", 0.000001, 1.0),
    Speed("um/none", 0.000001, 1.0),
    Speed("µm/yr", 0.000001, kSecondsPerYear),
    Speed("µm/year", 0.000001, kSecondsPerYear),
    Speed("µm/day", 0.000001, kSecondsPerDay),
    Speed("µm/hr", 0.000001, kSecondsPerHour),
    Speed("µm/s", 0.000001, 1.0),
    Speed("µm/none", 0.000001, 1.0),
};

constexpr UnitFactor kMassTable[] = {
    {"mg", 1.0, kNotHeld},
    {"µg", 0.001, 1000.0},
    {"ug", 0.001, 1000.0},
    {"kg", 1000000.0, 0.000001},
    // The initial-profile dialog offers grams and pounds for the masses into and out of the base.
    {"g", 1000.0, 0.001},
    {"lb", kPound, 1.0 / kPound},
};

constexpr UnitFactor kRateTable[] = {
    {"mg/L/yr", 1.0, kNotHeld},
    {"mg/L/day", 365.0, 1.0 / 365.0},
    {"mg/L/hr", 8760.0, 1.0 / 8760.0},
    {"mg/L/s", 31536000.0, 1.0 / 31536000.0},
    {"g/L/yr", 1000.0, 0.001},
    {"g/L/day", 365000.0, 1.0 / 365000.0},
    {"g/L/hr", 8760000.0, 1.0 / 8760000.0},
    {"g/L/s", 31536000000.0, 1.0 / 31536000000.0},
    {"µg/L/yr", 0.001, 1000.0},
    {"ug/L/yr", 0.001, 1000.0},
    {"µg/L/day", 0.365, 1.0 / 0.365},
    {"ug/L/day", 0.365, 1.0 / 0.365},
    {"µg/L/hr", 8.76, 1.0 / 8.76},
    {"ug/L/hr", 8.76, 1.0 / 8.76},
    {"µg/L/s", 31536.0, 1.0 / 31536.0},
    {"ug/L/s", 31536.0, 1.0 / 31536.0},
    {"kg/m3/yr", 1000.0, 0.001},
    {"kg/m3/day", 365000.0, 1.0 / 365000.0},
    {"kg/m3/hr", 8760000.0, 1.0 / 8760000.0},
    {"kg/m3/s", 31536000000.0, 1.0 / 31536000000.0},
    // A mol/m3 concentration is neither converted from nor into (no molar mass is known), so a mol/m3
    // rate scales like the mg/L rate of its time abbreviation: between two mol/m3 rates only the time
    // part converts.
    {"mol/m3/y", 1.0, 1.0},
    {"mol/m3/d", 365.0, 1.0 / 365.0},
    {"mol/m3/h", 8760.0, 1.0 / 8760.0},
    {"mol/m3/s", 31536000.0, 1.0 / 31536000.0},
};

// The factor of name in one column of a table; 1 when the column does not hold it.
double ToBaseFactor(std::span<const UnitFactor> table, std::string_view name) {
    for (const UnitFactor& row : table) {
        if (row.Name == name) return row.ToBase == kNotHeld ? 1.0 : row.ToBase;
    }
    return 1.0;
}

double ToWorkingFactor(std::span<const UnitFactor> table, std::string_view name) {
    for (const UnitFactor& row : table) {
        if (row.Name == name) return row.ToWorking == kNotHeld ? 1.0 : row.ToWorking;
    }
    return 1.0;
}

// The conversion every converter makes. noneKeepsValue: a working unit "none" returns the value as given.
double Convert(std::span<const UnitFactor> table, double value, std::string_view unitName,
               std::string_view workingUnit, bool noneKeepsValue) {
    const double toBase = ToBaseFactor(table, unitName);
    if (noneKeepsValue && workingUnit == "none") return value;
    return value * toBase * ToWorkingFactor(table, workingUnit);
}

enum class TimeClass { Year, Hour, Day, Second };

TimeClass TimeClassOf(std::string_view timeUnit) {
    if (timeUnit == "yr" || timeUnit == "yrs" || timeUnit == "year" || timeUnit == "years" || timeUnit == "a")
        return TimeClass::Year;
    if (timeUnit == "hr" || timeUnit == "hrs") return TimeClass::Hour;
    if (timeUnit == "day" || timeUnit == "days") return TimeClass::Day;
    return TimeClass::Second;  // "s", "none" and every name not listed
}

// Index of a time class in the suffix lists below: year, hour, day, second.
int ColumnOf(TimeClass timeClass) {
    switch (timeClass) {
        case TimeClass::Year:
            return 0;
        case TimeClass::Hour:
            return 1;
        case TimeClass::Day:
            return 2;
        case TimeClass::Second:
            return 3;
    }
    return 3;
}

}  // namespace

WorkingUnits SetWorkingUnits(std::string_view uDepth, std::string_view uTime, std::string_view uConc) {
    WorkingUnits units;
    units.LengthUnit = uDepth.empty() ? "m" : std::string(uDepth);
    units.TimeUnit = uTime.empty() ? "a" : std::string(uTime);
    units.ConcUnit = uConc.empty() ? "mg/L" : std::string(uConc);
    const int column = ColumnOf(TimeClassOf(units.TimeUnit));

    static constexpr std::string_view kTimeSuffix[] = {"a", "hr", "day", "s"};
    if (units.LengthUnit == "cm" || units.LengthUnit == "m" || units.LengthUnit == "ft") {
        units.DiffusionUnit = units.LengthUnit + "2/" + std::string(kTimeSuffix[column]);
        units.VelocityUnit = units.LengthUnit + "/" + std::string(kTimeSuffix[column]);
    } else {
        units.DiffusionUnit = "none";
        units.VelocityUnit = "none";
    }

    units.MassUnit = "kg";

    static constexpr std::string_view kRateSuffix[] = {"/yr", "/hr", "/day", "/s"};
    static constexpr std::string_view kMolRateSuffix[] = {"/y", "/h", "/d", "/s"};
    const std::string& conc = units.ConcUnit;
    if (conc == "mg/L" || conc == "g/L" || conc == "kg/m3" || conc == "µg/L" || conc == "ug/L") {
        units.RateUnit = conc + std::string(kRateSuffix[column]);
    } else if (conc == "mol/m3") {
        units.RateUnit = conc + std::string(kMolRateSuffix[column]);
    } else {
        units.RateUnit = "none";
    }

    units.DensityUnit = "kg/m3";
    units.DistCoefUnit = "m3/kg";
    return units;
}

double ConvertLength(double value, std::string_view unitName, const WorkingUnits& units) {
    return Convert(kLengthTable, value, unitName, units.LengthUnit, true);
}

double ConvertLengthInto(double value, std::string_view from, std::string_view into) {
    // Some factors are rounded (1 / 0.0254 as 39.37) and the others are not exact in binary, so a round
    // trip through the metre would not give a length in its own unit back exactly.
    if (from == into) return value;
    return Convert(kLengthTable, value, from, into, true);
}

double ConvertTime(double value, std::string_view unitName, const WorkingUnits& units) {
    return Convert(kTimeTable, value, unitName, units.TimeUnit, true);
}

double ConvertConcentration(double value, std::string_view unitName, const WorkingUnits& units) {
    return Convert(kConcentrationTable, value, unitName, units.ConcUnit, true);
}

double ConvertDensity(double value, std::string_view unitName, const WorkingUnits& units) {
    return Convert(kDensityTable, value, unitName, units.DensityUnit, true);
}

double ConvertDiffusion(double value, std::string_view unitName, const WorkingUnits& units) {
    return Convert(kDiffusionTable, value, unitName, units.DiffusionUnit, false);
}

double ConvertVelocity(double value, std::string_view unitName, const WorkingUnits& units) {
    return Convert(kVelocityTable, value, unitName, units.VelocityUnit, true);
}

double ConvertDistCoef(double value, std::string_view unitName, const WorkingUnits& units) {
    return Convert(kDistCoefTable, value, unitName, units.DistCoefUnit, true);
}

double ConvertMass(double value, std::string_view unitName, const WorkingUnits& units) {
    return Convert(kMassTable, value, unitName, units.MassUnit, true);
}

double ConvertRate(double value, std::string_view unitName, const WorkingUnits& units) {
    return Convert(kRateTable, value, unitName, units.RateUnit, true);
}

std::string IsothermConcentrationUnit(std::string_view uConc) {
    if (uConc.empty()) return std::string(kIsothermUnit);  // an empty model unit stands for mg/L
    for (const UnitFactor& row : kConcentrationTable) {
        if (row.Name == uConc) return std::string(kIsothermUnit);
    }
    return std::string(uConc);
}

double IsothermConcentrationFactor(const WorkingUnits& units) {
    WorkingUnits isotherm = units;
    isotherm.ConcUnit = kIsothermUnit;
    return ConvertConcentration(1.0, units.ConcUnit, isotherm);
}

}  // namespace quellix

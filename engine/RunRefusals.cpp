// What a run refuses of a model: the checks of its values and the messages the user reads.
#include "engine/RunRefusals.h"

#include "model/records/ModelDocument.h"
#include "model/units/Units.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace quellix {

namespace {

// Not greater than zero, or not a number.
bool NotPositive(double value) {
    return !(value > 0.0);
}

// The most series terms of one fracture set: as many modes as the matrix tables of a run hold.
constexpr int kMaxSeriesTerms = 4000000;

std::string Number(double value) {
    return FormatG(value, 6);
}

// Periods that do not end one after the other, which a run would leave out.
std::optional<RunRefusal> RefusedPeriodOrder(const ModelDocument& model) {
    if (!model.VariableProperties) return std::nullopt;
    const std::string why = RefusedPeriodEnds(model, SetWorkingUnits(model.uDepth, model.uTime, model.uConc));
    if (why.empty()) return std::nullopt;
    return RunRefusal{"Incorrect Times", why, RunRefusalDialog::TimeVaryingProperties};
}

}  // namespace

std::optional<RunRefusal> RefusedRunTimes(const ModelDocument& model) {
    const SExecute& execute = model.ExecuteData;
    if (execute.MaxConc != 0) {
        // Limits of 0 or below are the search's defaults (from 1 to 1001 time units); equal limits
        // above zero leave it no interval to search.
        if (execute.LowTime == execute.HighTime && execute.LowTime > 0.0) {
            return RunRefusal{"Same Upper and Lower Time Limits",
                              "Upper and lower time limits for search are the same.",
                              RunRefusalDialog::RunParameters};
        }
        return RefusedPeriodOrder(model);
    }
    if (!model.VariableProperties && execute.NTimes == 0) {
        return RunRefusal{"No Times Specified",
                          "No times have been specified to calculate the concentrations.",
                          RunRefusalDialog::RunParameters};
    }
    if (model.VariableProperties) {
        const std::size_t n =
            std::min<std::size_t>(std::max(model.VariableData.NGroups, 0), model.VariableData.Groups.size());
        for (std::size_t i = 0; i < n; ++i) {
            if (NotPositive(model.VariableData.Groups[i].EndTime)) {
                return RunRefusal{"Incorrect Times",
                                  "All Variable Properties End Times must be greater than zero.",
                                  RunRefusalDialog::TimeVaryingProperties};
            }
        }
        return RefusedPeriodOrder(model);
    }
    const std::size_t n = std::min<std::size_t>(std::max(execute.NTimes, 0), model.ExecuteTimesList.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (NotPositive(model.ExecuteTimesList[i].Time)) {
            return RunRefusal{"Incorrect Times", "All times must be greater than zero.",
                              RunRefusalDialog::RunParameters};
        }
    }
    return std::nullopt;
}

std::string RefusedPeriodEnds(const ModelDocument& model, const WorkingUnits& units) {
    const SVariable& variable = model.VariableData;
    const std::size_t n = std::min<std::size_t>(std::max(variable.NGroups, 0), variable.Groups.size());
    // The periods start where the initial profile applies, or without one at their own start time.
    const double startValue = model.ConcProfile ? model.ProfileData.StartTime : variable.StartTime;
    const std::string& startUnit = model.ConcProfile ? model.ProfileData.uStartTime : variable.uStartTime;
    double previous = ConvertTime(startValue, startUnit, units);
    std::string previousText = "the start of the periods (" + FormatG(startValue, 15) + " " + startUnit + ")";
    for (std::size_t i = 0; i < n; ++i) {
        const SVariableGroup& group = variable.Groups[i];
        const double end = ConvertTime(group.EndTime, group.uEndTime, units);
        const std::string endText = FormatG(group.EndTime, 15) + " " + group.uEndTime;
        if (!(end > previous) || !std::isfinite(end)) {
            return "Time-varying properties, period " + std::to_string(i + 1) + ": the end time " + endText +
                   " is not later than " + previousText + ". Each period must end later than the one before.";
        }
        previous = end;
        previousText = "the end of period " + std::to_string(i + 1) + " (" + endText + ")";
    }
    return {};
}

std::string RefusedInversionParameters(double TAU, int N, double SIG, double RNU) {
    const auto named = [](const char* name, double value) {
        return std::string("The integration parameter ") + name + " is " + FormatG(value, 15) + "; ";
    };
    if (N < 1) return "The integration parameter N must be at least 1.";
    if (N > MaxInversionN) {
        return named("N", N) + "a run takes at most " + std::to_string(MaxInversionN) +
               " contour points. Give a smaller N (10 to 20 times RNU is enough).";
    }
    // λ = TAU / t scales the contour: at 0 every point is SIG and the sum is zero.
    if (!(TAU > 0.0) || !std::isfinite(TAU))
        return named("TAU", TAU) + "it must be greater than zero (the default is 7).";
    if (TAU < MinInversionTAU) {
        return named("TAU", TAU) + "a run takes TAU from " + FormatG(MinInversionTAU, 15) +
               ": below it the contour of the inversion shrinks onto the origin, and even the largest N a "
               "run takes leaves the results no digit (the default is 7).";
    }
    if (TAU > MaxInversionTAU) {
        return named("TAU", TAU) + "a run takes TAU up to " + FormatG(MaxInversionTAU, 15) +
               ": the contour's weight e^TAU would leave the results no digit beyond rounding (the default is 7).";
    }
    // How far SIG may go either way depends on the times inverted (RefusedInversionTime).
    if (!std::isfinite(SIG)) return named("SIG", SIG) + "it must be a number (the default is 0).";
    // RNU is the height of the contour: at 0 it lies on the real axis, where the transform is real and
    // every term of the sum is zero.
    if (!(RNU > 0.0) || !std::isfinite(RNU)) {
        return named("RNU", RNU) +
               "it must be greater than zero: the contour of the inversion would lie on the real axis and "
               "the results would be zeros (the default is 2).";
    }
    if (RNU > MaxInversionRNU) {
        return named("RNU", RNU) + "a run takes RNU up to " + FormatG(MaxInversionRNU, 15) +
               ", whose contour needs the largest N a run takes (20 times RNU).";
    }
    return {};
}

std::string RefusedInversionTime(double TAU, double SIG, double t, const std::string& when) {
    if (!(t > 0.0)) return {};
    const auto named = [&] {
        return "The integration parameter SIG is " + FormatG(SIG, 15) + "; at " + when + " ";
    };
    // The contour crosses the real axis at SIG + TAU / t and must pass to the right of the transform's
    // singularities, the rightmost of which lies at s = 0 (a source that does not decay); on or left of
    // it the sum misses what the singularity carries.
    const double crossing = SIG + TAU / t;
    if (SIG < 0.0 && !(crossing > 0.0)) {
        return named() + "the contour of the inversion would cross the real axis at SIG + TAU / t = " +
               Number(crossing) +
               ", not to the right of the transform's singularity at s = 0, and the results would miss "
               "what it carries: a negative SIG must stay above -TAU / t, here " +
               Number(-TAU / t) + " (the default is 0).";
    }
    // The contour's first point weighs e^TAU e^(SIG t): the same bound as of TAU alone.
    const double weight = TAU + SIG * t;
    if (weight > MaxInversionTAU) {
        return named() + "the contour's weight e^(TAU + SIG t) would be e^" + Number(weight) +
               " and leave the results no digit beyond rounding: a run takes TAU + SIG t up to " +
               FormatG(MaxInversionTAU, 15) + ", here a SIG up to " + Number((MaxInversionTAU - TAU) / t) +
               " (the default is 0).";
    }
    return {};
}

std::string RefusedLayerName(const SLayer& layer, int index) {
    std::string text = "Layer " + std::to_string(index + 1);
    if (!layer.Name.empty()) text += " (" + layer.Name + ")";
    return text;
}

std::string RefusedLayerPrefix(const SLayer& layer, int index) {
    return RefusedLayerName(layer, index) + ": ";
}

LayerValues WorkingLayerValues(const SLayer& layer, const WorkingUnits& units) {
    LayerValues values;
    values.Sublayers = layer.NSubLayer;
    values.Thickness = ConvertLength(layer.Thickness, layer.uThickness, units);
    // A porosity of 0 or below (a geomembrane) is taken as a very small one: the layer's equations
    // divide by it.
    values.Porosity = layer.Porosity <= 0.0 ? kLeastPorosity : layer.Porosity;
    values.DryDensity = ConvertDensity(layer.DryDensity, layer.uDryDensity, units);
    values.DistCoef = ConvertDistCoef(layer.DistCoef, layer.uDistCoef, units);
    values.Dispersion = ConvertDiffusion(layer.HydroDispCoef, layer.uHydroDispCoef, units);
    return values;
}

std::string RefusedLayerValues(const LayerValues& layer) {
    if (layer.Sublayers <= 0) return {};
    if (NotPositive(layer.Thickness)) return "the thickness must be greater than zero.";
    if (!std::isfinite(layer.Porosity)) return "the porosity must be a finite number.";
    if (NotPositive(layer.Dispersion) || !std::isfinite(layer.Dispersion))
        return "the hydrodynamic dispersion coefficient must be greater than zero.";
    // What a unit volume of the layer holds per unit of concentration: the pore water and the sorbed
    // part. The layer's equations divide by it.
    // A capacity of 1e-12 of the porosity or less is the two terms cancelling (a retardation factor no
    // soil has), within rounding of zero.
    const double capacity = layer.Porosity + layer.DryDensity * layer.DistCoef;
    if (!(capacity > 1e-12 * layer.Porosity)) {
        // With a porosity above zero, one of the two factors is negative.
        return "the porosity plus the dry density times the distribution coefficient is " + Number(capacity) +
               "; it must be greater than zero. " +
               (layer.DryDensity < 0.0 ? "Give a dry density that is not negative."
                                       : "Give a distribution coefficient that is not negative.");
    }
    if (!std::isfinite(capacity)) {
        return "the dry density times the distribution coefficient is too large to compute: check both "
               "values.";
    }
    const double effective = layer.Porosity * layer.Dispersion / capacity;
    if (!(effective > 0.0) || !std::isfinite(effective)) {
        return "the hydrodynamic dispersion coefficient is too small for the layer's sorption to compute: "
               "check the dispersion coefficient, the dry density and the distribution coefficient.";
    }
    return {};
}

namespace {

// The fracture values of a fractured layer with sublayers that a run cannot take, in working units:
// a dispersion coefficient not above zero, an opening not above zero or not below its set's spacing.
std::string RefusedFractures(const SLayer& layer, const WorkingUnits& units) {
    const SFractures& f = layer.Fractures;
    const double dispersion = ConvertDiffusion(f.Dispersion, f.uDispersion, units);
    if (NotPositive(dispersion) || !std::isfinite(dispersion))
        return "the fracture dispersion coefficient must be greater than zero.";
    const int sets = layer.FractureType >= 3 ? 3 : (layer.FractureType == 2 ? 2 : 1);
    const double spacing[3] = {f.Spacing1, f.Spacing2, f.Spacing3};
    const double opening[3] = {f.Thickness1, f.Thickness2, f.Thickness3};
    const int terms[3] = {f.Number1, f.Number2, f.Number3};
    for (int k = 0; k < sets; ++k) {
        if (terms[k] > kMaxSeriesTerms) {
            return "the number to sum of fracture set " + std::to_string(k + 1) + " is " +
                   std::to_string(terms[k]) + "; a run sums at most " + std::to_string(kMaxSeriesTerms) +
                   " terms of a set.";
        }
    }
    for (int k = 0; k < sets; ++k) {
        const double s = ConvertLength(spacing[k], f.uSpacing, units);
        const double o = ConvertLength(opening[k], f.uThickness, units);
        if (!(o > 0.0 && o < s) || !std::isfinite(s))
            return "the fracture opening must be greater than zero and smaller than the fracture spacing.";
    }
    return {};
}

}  // namespace

std::string RefusedLayer(const SLayer& layer, int index, const WorkingUnits& units) {
    const LayerValues values = WorkingLayerValues(layer, units);
    if (const std::string why = RefusedLayerValues(values); !why.empty())
        return RefusedLayerPrefix(layer, index) + why;
    if (values.Sublayers <= 0 || layer.FractureType == 0) return {};
    const std::string why = RefusedFractures(layer, units);
    return why.empty() ? why : RefusedLayerPrefix(layer, index) + why;
}

std::string RefusedSorption(const SLayer& layer, int index, const WorkingUnits& units, bool freundlich,
                            double c1, double c2, double minConc) {
    const std::string prefix = "Non-linear sorption, " + RefusedLayerPrefix(layer, index);
    if (!std::isfinite(c1)) return prefix + "the first coefficient must be a finite number.";
    if (!freundlich && (!(c2 >= 0.0) || !std::isfinite(c2)))
        return prefix + "the second coefficient must not be negative.";
    if (freundlich && !std::isfinite(c2)) return prefix + "the exponent must be a number.";
    if (freundlich && c2 < 1.0 && !(minConc > 0.0))
        return prefix + "an exponent below 1 needs a minimum concentration greater than zero.";
    // A run takes every sublayer at its concentration, at least the minimum concentration (and not
    // below 0 here): there the isotherm's Kd is largest in size, but for a Freundlich exponent above 1,
    // whose Kd grows with the concentration. A layer that the Kd at the lowest concentration leaves no
    // capacity cannot be computed at any; one that a higher concentration would leave none (a negative
    // dry density or first coefficient under an exponent above 1) stops the run where it comes to it.
    const double lowest = std::max(minConc, 0.0);
    const double Kd = c1 == 0.0    ? 0.0
                      : freundlich ? c1 * std::pow(lowest, c2 - 1.0)
                                   : c1 * c2 / (1.0 + c2 * lowest);
    LayerValues values = WorkingLayerValues(layer, units);
    values.DistCoef = Kd;
    std::string why = RefusedLayerValues(values);
    if (why.empty()) return {};
    if (why.back() == '.') why.pop_back();
    return prefix + "at " + Number(lowest) + " " + IsothermConcentrationUnit(units.ConcUnit) +
           " the isotherm gives a distribution coefficient of " + Number(Kd) + " " + units.DistCoefUnit +
           ", and the run cannot compute the layer with it (" + why +
           "). Check the coefficients of the isotherm and its minimum concentration.";
}

std::string RefusedSorptionDuringRun(const SLayer& layer, int index, LayerValues values, double Kd,
                                     double conc, double time, const WorkingUnits& units) {
    values.DistCoef = Kd;
    std::string why = RefusedLayerValues(values);
    if (why.empty()) return {};
    if (why.back() == '.') why.pop_back();
    return "Non-linear sorption, " + RefusedLayerPrefix(layer, index) + "at time " + FormatG(time, 6) + " " +
           units.TimeUnit + " the isotherm gives a sublayer at " + Number(conc) + " " + units.ConcUnit +
           " a distribution coefficient of " + Number(Kd) + " " + units.DistCoefUnit +
           ", and the run cannot compute the layer with it (" + why +
           "). Check the coefficients of the isotherm and its minimum concentration. The run has been "
           "stopped.";
}

std::string RefusedMaxThickness(double maxThickness) {
    if (NotPositive(maxThickness)) return "The maximum sublayer thickness must be greater than zero.";
    return {};
}

std::string RefusedSourceConcentration(double typed, const std::string& unit, double c0) {
    if (c0 > 0.0 && std::isfinite(c0)) return {};
    return "the finite-mass source has an initial concentration of " + FormatG(typed, 15) + " " + unit +
           "; without a reference height of leachate or a conversion half-life the height follows from the "
           "initial concentration, which must be greater than zero.";
}

std::string RefusedFractureRetardation(double retardation) {
    if (retardation > 0.0 && std::isfinite(retardation)) return {};
    return "the fracture distribution coefficient gives the fractures a retardation of " +
           Number(retardation) +
           "; it must be greater than zero. Give a fracture distribution coefficient that is not negative.";
}

}  // namespace quellix

#pragma once

#include <optional>
#include <string>

namespace quellix {

struct ModelDocument;
struct SLayer;
struct WorkingUnits;

// What a run refuses of a model, in one place: the input dialogs take values as typed, the Run command
// refuses the output times (and opens the dialog that edits them) and the engine refuses the rest
// before it computes anything. The engine refuses only what its equations cannot take (a capacity or a
// dispersion not above zero, a value beyond the arithmetic, a column of negative depth); each refusal
// is the text the user reads and names the value at fault.

// The input dialog that edits a value the Run command refuses.
enum class RunRefusalDialog { RunParameters, TimeVaryingProperties };

struct RunRefusal {
    std::string Caption;
    std::string Text;
    RunRefusalDialog Reopen = RunRefusalDialog::RunParameters;
};

// The first problem of the model's output times, period end times and peak-search limits, in the
// order the Run command checks them; nothing when a run may start.
std::optional<RunRefusal> RefusedRunTimes(const ModelDocument& model);

// The first of the model's time-varying periods (of the first NGroups) that does not end after the
// period before it (the first: after the start of the periods), in the model's working units, as the
// message naming it; empty when every period ends later than the one before.
std::string RefusedPeriodEnds(const ModelDocument& model, const WorkingUnits& units);

// The most increments (output times) the time-varying periods may have in all: each costs an
// inversion and, divided, a period of its own.
inline constexpr int MaxRunIncrements = 100000;

// The inversion's integration parameters: a run takes at most MaxInversionN contour points, and an RNU
// of at most MaxInversionRNU (whose contour needs 20 × RNU points to be summed accurately).
inline constexpr int MaxInversionN = 1000000;
inline constexpr double MaxInversionRNU = MaxInversionN / 20.0;
// The contour's first point weighs e^TAU: past about 43, e^TAU times the rounding of extended precision
// is more than the values, and no N or RNU leaves the results a digit.
inline constexpr double MaxInversionTAU = 40.0;

// The contour shrinks onto the origin as TAU falls: its last point weighs about e^(-N TAU), and below
// this even MaxInversionN points leave the results of a test column no digit (at 1e-4 they keep four).
inline constexpr double MinInversionTAU = 1e-5;

// The first integration parameter a run cannot use at any time (N not held, TAU, SIG or RNU that would
// make the contour degenerate and the results zeros), as the message naming it; empty when a run can
// use them.
std::string RefusedInversionParameters(double TAU, int N, double SIG, double RNU);

// SIG at the time t (> 0, in working units) that the contour inverts, `when` that time as the message
// shows it ("50 yr"): the message naming SIG when the contour would not enclose the transform's
// singularity at s = 0 (a negative SIG at or below -TAU / t) or the weight e^(TAU + SIG t) of its
// first point would leave no digit; empty when the time can be inverted.
std::string RefusedInversionTime(double TAU, double SIG, double t, const std::string& when);

// "Layer 2 (Clay): " for the layer of index 1 (from 0), "Layer 2: " for a layer without a name.
std::string RefusedLayerPrefix(const SLayer& layer, int index);
// The same without the colon: "Layer 2 (Clay)".
std::string RefusedLayerName(const SLayer& layer, int index);

// The porosity a run takes for a layer's porosity of 0 or below.
constexpr double kLeastPorosity = 1.1e-10;

// The values of a layer as a run divides and computes it, in the model's working units (a porosity of
// 0 or below as kLeastPorosity); for a fractured layer they are its matrix's.
struct LayerValues {
    int Sublayers = 0;
    double Thickness = 0.0;
    double Porosity = 0.0;
    double DryDensity = 0.0;
    double DistCoef = 0.0;
    double Dispersion = 0.0;
};
LayerValues WorkingLayerValues(const SLayer& layer, const WorkingUnits& units);

// Why a run cannot compute a layer of these values, as the sentence that follows the layer's prefix
// (what to change included); empty when it can. A layer of 0 or fewer sublayers adds nothing to the
// column and is not looked at further.
std::string RefusedLayerValues(const LayerValues& layer);

// The whole message for a layer of the model (its prefix and the sentence, of the values or of its
// fractures); empty when a run can compute it.
std::string RefusedLayer(const SLayer& layer, int index, const WorkingUnits& units);

// A layer's non-linear sorption (Freundlich: Kd = c1 c^(c2 - 1), Langmuir: Kd = c1 c2 / (1 + c2 c), for
// concentrations c from minConc up, in the isotherm unit of IsothermConcentrationUnit; c1 and Kd in
// working units): the whole message when the Kd at the lowest of them leaves the layer no capacity
// (then none can be computed), empty when it does not. Higher concentrations are looked at during the
// run (RefusedSorptionDuringRun).
std::string RefusedSorption(const SLayer& layer, int index, const WorkingUnits& units, bool freundlich,
                            double c1, double c2, double minConc);

// The distribution coefficient Kd that a layer's non-linear sorption gives one of its sublayers during
// a run, at the concentration conc and the time `time` (values: those the sublayer is computed with,
// for a fractured layer its matrix's; all in working units): the whole message when the run cannot
// compute the sublayer with it (the layer's own rules), empty when it can.
std::string RefusedSorptionDuringRun(const SLayer& layer, int index, LayerValues values, double Kd,
                                     double conc, double time, const WorkingUnits& units);

// The maximum sublayer thickness that a run divides the layers by; empty when usable.
std::string RefusedMaxThickness(double maxThickness);

// A finite-mass source without a reference height of leachate and without a conversion half-life
// takes its height from the initial concentration (typed in unit, c0 converted): the sentence (from a
// small letter) when c0 is not greater than zero, empty when it is.
std::string RefusedSourceConcentration(double typed, const std::string& unit, double c0);

// A fractured layer's surface sorption: the fracture retardation 1 + the fracture distribution
// coefficient × the sum of the inverse half widths of the matrix blocks must stay above zero.
std::string RefusedFractureRetardation(double retardation);

}  // namespace quellix

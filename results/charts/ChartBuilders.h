#pragma once

#include "results/charts/ChartRecords.h"

#include <cstddef>
#include <optional>
#include <string>

// The content of the result line charts, built from a model's results and the chart preferences; the
// depth versus time view is in results/charts/ColorGrid.h.
//
// Every chart draws the results of the last run (OutputData) and, on the two concentration charts, each
// comparison set of ImportedOutputList after them, all titled with the units the results were computed
// in (ResultUnits: the model's own units at the time of the run, not those it may have been given
// since), which the comparison sets share.
// With MonteCarlo or SensitivityAnalysis set, the depth and time charts show the distributions of the
// peak concentration and of its time instead (the flux chart has no such variant).
//
// The lists are read as they are: a series has one point for every entry its time (or depth) holds,
// whatever nTimes and nDepths say, so a ragged comparison set draws what it has; a series without any
// point is left out (its colour number is kept, so the others keep theirs).
namespace quellix {

struct ModelDocument;
struct SPref;

// Concentration versus depth (view 0): one series per output time, then one per time of each comparison
// set, each with its points in depth order. With Monte Carlo or sensitivity results, the distribution of
// the peak concentration: one series per output depth through its classes.
ChartContent DepthGraphContent(const ModelDocument& model, const SPref& prefs);

// Concentration versus time (view 1): one series per output depth, then one per depth of each comparison
// set. With Monte Carlo or sensitivity results, the distribution of the time of the peak.
ChartContent TimeGraphContent(const ModelDocument& model, const SPref& prefs);

// Flux versus time (view 3): the series "Top" and "Base" of the run; comparison sets are not drawn.
ChartContent FluxGraphContent(const ModelDocument& model, const SPref& prefs);

// The distribution of the sampled values of each Monte Carlo or sensitivity variable (view 2 with such
// results; the depth versus time colour grid otherwise, results/charts/ColorGrid.h).
ChartContent VariableDistributionContent(const ModelDocument& model, const SPref& prefs);

// Colour of the curve with the given number (from 0): SeriesColors[number] for the first 20; each
// further curve gets a colour of its own, its hue turned by the golden angle from the one before, so
// that any number of curves stay apart.
TColor SeriesColor(const SPref& prefs, std::size_t number);

// The flux axis title in the units of the results. The flux curves hold what the run stores as the top and
// base fluxes: the masses per area that have passed the top and the base since the start (the engine's flux
// slots are the fluxes divided by s + decay), a concentration times a length, "Cumulative Mass per Area
// (g/m²)" for mg/L and m. With the masses into and out of the base printed (PrintMassInBase) the curves
// hold those masses, a concentration times a volume, "Mass (g)". Empty units stand for m and mg/L.
std::string FluxAxisTitle(const ModelDocument& model);

// The unit of a concentration times a length to the power 1 (a mass per area) or 3 (a mass), in the
// concentration unit conc and the length unit length. Where both are metric the product is written as a
// mass over an area of the length unit ("g/m²" for mg/L times m) or as a mass ("µg" for mg/L times cm³);
// otherwise, and where no usual prefix fits, as the product itself ("mg/L·ft", "mg/L·ft³").
std::string MassUnitText(const std::string& conc, const std::string& length, int lengthPower);

// The set-up every chart shares: the model title as the first title line, the notice that the results
// need recalculating while the model says so (ResultsStale), the look of the chart (background, fonts,
// 3D) and the legend from the preferences. Axes and series are left empty.
ChartData CommonChartSetUp(const ModelDocument& model, const SPref& prefs);
// The notice, as the model window's results panel words it.
inline constexpr const char* kStaleResultsNotice = "Model Results Need to be Recalculated";

// The notice of a view whose results are of another kind of analysis than the one the model asks for
// now, after Monte Carlo or sensitivity analysis was switched on or off: the distributions of a Monte
// Carlo or sensitivity run (MonteDepthResultList, MonteVarResultList) with neither switch set, or only
// the results of an ordinary run with one set. Such results are no numbers of the chart asked for, so it
// says to run the model again; nothing (std::nullopt) when the results are of the kind asked for or
// there are none. `ordinaryChart` and `distributionChart` name the view's two charts in the text.
std::optional<ChartNotice> ResultsOfAnotherAnalysis(const ModelDocument& model, const std::string& ordinaryChart,
                                                    const std::string& distributionChart);

// "Depth (unit)", or "Distance (unit)" for a horizontal-migration model (model type 1).
std::string DepthAxisTitle(const ModelDocument& model);

}  // namespace quellix

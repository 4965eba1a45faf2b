#pragma once

#include "model/records/ModelDocument.h"

#include <filesystem>
#include <string>
#include <vector>

// Models for the report tests, filled in by hand as a run would leave them. The golden files under
// tests/results/report/golden were written from these values.
namespace quellix::test {

// One clay layer (1.2 m), constant source concentration over an infinitely thick base, concentrations
// at 10 and 50 a at the surface and the base.
ModelDocument OneLayerModel();

// Every input section on: a horizontal-migration model of three layers (no name, fractures in 2 and 3
// sets, a negative fracture porosity), Freundlich sorption, a finite-mass source over a fixed-outflow
// base, decay in two ranges and in the source and the base, an initial profile with borrowed units,
// the mass into the base printed; results at two times with the sorption diagnostics of the run.
ModelDocument FullInputModel();

// The one-layer model run as a peak search at 1.2 m that found its maximum in 9 of 30 attempts.
ModelDocument PeakSearchModel();

// The one-layer model run as a Monte Carlo simulation: 2 simulations of 4 variables, 2 classes, raw
// results kept; the distributions at 1.2 m and of every variable.
ModelDocument MonteCarloModel();

// A sensitivity analysis of 3 simulations over 2 variables (no "Variable #" lines).
ModelDocument SensitivityModel();

// The text of a golden file (tests/results/report/golden/<name>).
std::string GoldenText(const std::string& name);
// Where a test leaves what it wrote, for a look after a failure: <build>/tests/results/artefacts.
std::filesystem::path ArtefactFolder();
// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);
// Compares the text with the golden file line by line and names the first line that differs; the text
// is left in the artefact folder for a diff.
void ExpectGolden(const std::string& actual, const std::string& goldenName);
// The whole report of a model as text.
std::string Report(const ModelDocument& model);

// The one-layer model with time-varying properties in two periods of 2 and 3 increments (the second
// with finite-mass values), varying layer properties and decay, and a passive sink with phase change
// and inflow: five sinks, one per increment, of 2, 1, 1 (of 2 held), 1 and 1 depth intervals.
ModelDocument TimeVaryingModel();

}  // namespace quellix::test

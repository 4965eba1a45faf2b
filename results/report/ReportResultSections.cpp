// The results section of the report: concentrations by time and depth, the search for the maximum base
// concentration, or the Monte Carlo and sensitivity analysis results.
#include "results/report/ReportBuilder.h"
#include "results/report/ReportNumbers.h"
#include "results/report/ReportTable.h"

#include <cmath>
#include <string>
#include <vector>

namespace quellix {
namespace {

// The column headers of a table of results, in the units the results were computed in.
std::vector<std::string> UnitHeaders(const ModelDocument& model) {
    const ResultUnitNames units = ResultUnits(model);
    return {"Time\n" + units.uTime, "Depth\n" + units.uDepth, "Concentration\n" + units.uConc};
}

}  // namespace

void ReportBuilder::ListConcentrations() {
    const SOutput& output = Model.OutputData;
    const bool massInBase = Model.PrintMassInBase;
    const bool nonLinear = Model.SorptionType != 0;
    const int columns = massInBase ? 5 : 3;

    Writer.SetAttribute(ReportAttribute::Heading);
    Writer.SetAlignment(ReportAlignment::Left);
    Write("\n\n Calculated Concentrations at Selected Times and Depths \n");

    std::vector<std::string> headers = UnitHeaders(Model);
    if (massInBase) {
        headers.push_back("Mass into Base\n");
        headers.push_back("Mass out of Base\n");
    }
    ReportTable table(Writer);
    table.Begin("Concentration", 100, 100, headers);

    const std::size_t times = Held(output.nTimes, output.Times.size());
    for (std::size_t i = 0; i < times; ++i) {
        const SOutputTime& time = output.Times[i];
        // With non-linear sorption every output time has a table of its own, followed by the check of
        // its convergence; only the first table has a header row.
        if (nonLinear && i > 0) table.BeginWithoutHeader("Concentration", 100, 100, columns);
        const std::size_t depths = Held(output.nDepths, time.Depths.size());
        for (std::size_t j = 0; j < depths; ++j) {
            const SOutputDepth& depth = time.Depths[j];
            table.SetText(0, j == 0 ? ReportG(time.Time) : std::string());
            table.SetText(1, ReportE(depth.depth, 4));
            table.SetText(2, ReportE(depth.conc, 4));
            if (massInBase) {
                table.SetText(3, j == 0 ? ReportE(time.TopFlux, 4) : std::string());
                table.SetText(4, j == 0 ? ReportE(time.BaseFlux, 4) : std::string());
            }
            table.AddRow(nonLinear && j == 0 ? ReportBorderTop : ReportBorderNone);
        }
        table.AddClosingRow();
        if (!nonLinear) continue;

        table.End(200, 200);
        // The diagnostics exist only for a run made since the model was opened (they are not stored):
        // without them the check shows 0 iterations and a change of 0.
        const bool diagnosed = i < Model.SorptionIterations.size() && i < Model.SorptionMaxChange.size();
        Writer.NewParagraph();
        Writer.ResetAttribute();
        Writer.SetAttribute(ReportAttribute::Normal);
        Writer.SetAlignment(ReportAlignment::Left);
        Write("   Convergence Check for Non-linear Sorption\n");
        Write("   " + ReportI(diagnosed ? Model.SorptionIterations[i] : 0) + " Iterations. Maximum Change: " +
              ReportG(diagnosed ? Model.SorptionMaxChange[i] : 0.0f, 3) + "%\n");
    }
    table.End(200, 200);

    // Times at which the run's check of the inversion did not converge.
    std::string uncertain;
    for (std::size_t i = 0; i < times; ++i) {
        if (!output.Times[i].NotConverged) continue;
        uncertain += (uncertain.empty() ? "" : ", ") + ReportG(output.Times[i].Time);
    }
    if (!uncertain.empty()) {
        Writer.NewParagraph();
        Writer.ResetAttribute();
        Writer.SetAttribute(ReportAttribute::Normal);
        Writer.SetAlignment(ReportAlignment::Left);
        Write("   The inversion did not converge at the times " + uncertain + " " + ResultUnits(Model).uTime +
              ": their concentrations are uncertain.\n");
    }
}

void ReportBuilder::ListMaximumBaseConcentration() {
    const SExecute& run = Model.ExecuteData;
    const SOutput& output = Model.OutputData;

    Writer.SetAttribute(ReportAttribute::Heading);
    Writer.SetAlignment(ReportAlignment::Left);
    Write("\n\n Maximum Base Concentration Parameters\n");
    Writer.SetAttribute(ReportAttribute::Normal);
    Write("\n    Depth to Search = " + ReportValue(run.SearchDepth, " ", run.uDepth));
    Write("\n    Lower Time Limit = " + ReportValue(run.LowTime, " ", run.uLowTime));
    Write("\n    Upper Time Limit = " + ReportValue(run.HighTime, " ", run.uHighTime));
    Write("\n    Base Concentration Accuracy = " + ReportG(run.Error));
    Write("\n    Maximum Search Attempts = " + ReportI(run.MaxTry) + "\n");

    const bool failed = output.nSearchAttempts > run.MaxTry;
    // The times to list: under time-varying properties the peak that each search found between two
    // output times, otherwise the one time the search found.
    std::vector<const SOutputTime*> maxima;
    if (Model.VariableProperties) {
        for (const SOutputTime& time : output.Times) {
            if (time.SearchPeak) maxima.push_back(&time);
        }
        // Results stored without their marks (by a version that kept none) cannot tell the peaks from
        // the period ends: their first time stands for the maximum.
        if (maxima.empty() && !failed && !output.Times.empty()) maxima.push_back(&output.Times.front());
        if (maxima.empty() || failed) {
            // The last search found nothing: its period has no maximum (the periods before keep theirs).
            Write(ReportAttribute::Bold, maxima.empty()
                                             ? "\n\n  No maximum found during this time period.\n"
                                             : "\n\n  No maximum found during the last time period.\n");
            if (maxima.empty()) return;
        }
    } else {
        // More attempts than allowed: the search failed, or it missed the accuracy.
        if (failed) {
            if (output.preTime == 0.0 || output.excTime == 0.0) {
                Writer.SetAttribute(ReportAttribute::Bold);
                const std::string text = "\n\n  The search has failed. The maximum number of attempts of " +
                                         ReportI(run.MaxTry) + " has been reached. \n\n";
                if (output.preTime > 0.0) {
                    Write(text + "  In finding the lower limit time, the lowest time examined was " +
                          ReportG(output.preTime) + "\n");
                } else {
                    Write(text + "  In finding the upper limit time, the highest time examined was " +
                          ReportG(output.excTime) + "\n");
                }
                Write(
                    ReportAttribute::Normal,
                    "\n\n  This may have occuured because of your choice of base concentration accuracy and "
                    "number of attempts on rare occasions it may also be caused by inadequate integration "
                    "when inverting the Laplace transfrom. If you suspect that this could be the problem, "
                    "try re-running with a higher value of RNU. As a guide you could use RNU = " +
                        ReportG(output.preConc) +
                        " and N = 10 * RNU.\n\n If in doubt rerun the calculations to determine the "
                        "concentrations at a number of times to get a feel for what is happening and then "
                        "try the automatic search option again.");
                return;
            }
            Write(ReportAttribute::Bold,
                  "\n\n  The maximun base concentration has not been determined to the required accuracy "
                  "after " +
                      ReportI(run.MaxTry) + " attempts.\n");
        }
        if (!output.Times.empty()) maxima.push_back(&output.Times.front());
        ListSearchBeyondLimits(maxima);
    }

    Write(ReportAttribute::Bold, "\n\n  Maximum Base Concentration and Time of Occurrence\n");
    std::vector<std::string> headers = UnitHeaders(Model);
    for (const char* header :
         {"Preceeding Time", "Preceeding Concentration", "Exceeding Time", "Exceeding Concentration"})
        headers.emplace_back(header);
    ReportTable table(Writer);
    table.Begin("Maximum Concentration", 100, 100, headers);
    // Each time of a maximum with its depths. The last depth's row of the last search's maximum also
    // carries that search's last probe pair. A model that has not been run has no time and gets the
    // empty table.
    for (const SOutputTime* time : maxima) {
        if (time->Depths.empty()) continue;
        const std::size_t depths = time->Depths.size();
        const auto depthCells = [&](std::size_t j) {
            table.SetText(1, ReportE(time->Depths[j].depth, 5));
            table.SetText(2, ReportE(time->Depths[j].conc, 5));
        };
        table.SetText(0, ReportE(time->Time, 5));
        depthCells(0);
        table.AddRow();
        table.SetText(0, "");
        for (std::size_t j = 1; j + 1 < depths; ++j) {
            depthCells(j);
            table.AddRow();
        }
        depthCells(depths - 1);
        if (time == maxima.back() && !(Model.VariableProperties && failed)) {
            table.SetText(3, ReportE(output.preTime, 5));
            table.SetText(4, ReportE(output.preConc, 5));
            table.SetText(5, ReportE(output.excTime, 5));
            table.SetText(6, ReportE(output.excConc, 5));
        }
        table.AddRow();
        table.ClearTexts();
    }
    table.AddClosingRow();
    table.End(200, 200);

    Writer.NewParagraph();
    Writer.ResetAttribute();
    Writer.SetAlignment(ReportAlignment::Left);
    Write(ReportAttribute::Normal, "\n    Number of Search Attempts = " + ReportI(output.nSearchAttempts));
}

// A maximum that the search found outside the time limits it looked between: where the concentration
// still rose at the upper limit the search went on past it, and where it already fell at the lower
// limit the search went back before it. The report says so, or the limits would contradict the time of
// the maximum. The limits are those the search used (a limit of 0 taken as 1, for instance), as the
// results hold them; results of another run (output times, Monte Carlo) hold none and get no sentence.
void ReportBuilder::ListSearchBeyondLimits(const std::vector<const SOutputTime*>& maxima) {
    const SOutput& output = Model.OutputData;
    if (maxima.empty() || !(output.SearchHighTime > 0.0)) return;
    const double found = maxima.front()->Time;
    const double low = output.SearchLowTime;
    const double high = output.SearchHighTime;
    const std::string unit = " " + ResultUnits(Model).uTime;
    const std::string at = ReportE(found, 5) + unit;
    // A time within rounding of a limit is the limit itself.
    if (found > high * (1.0 + 1e-9) && std::isfinite(high)) {
        Write(ReportAttribute::Bold,
              "\n\n  The concentration was still rising at the Upper Time Limit of " + ReportE(high, 5) +
                  unit + ", so the search went on past it: the maximum was found at " + at + ".\n");
    } else if (found < low * (1.0 - 1e-9) && low > 0.0) {
        Write(ReportAttribute::Bold,
              "\n\n  The concentration was already falling at the Lower Time Limit of " + ReportE(low, 5) +
                  unit + ", so the search went back before it: the maximum was found at " + at + ".\n");
    }
}

void ReportBuilder::ListMonteCarloResults() {
    const bool monteCarlo = Model.MonteCarlo;
    Writer.SetAttribute(ReportAttribute::Heading);
    Writer.SetAlignment(ReportAlignment::Left);
    Write(monteCarlo ? "\n\n Monte Carlo Simulation Results \n" : "\n\n Sensitivity Analysis Results \n");

    Writer.SetAlignment(ReportAlignment::Left);
    Write(ReportAttribute::Bold, "\n     Number of Simulations = ");
    Write(ReportAttribute::Normal, ReportI(Model.NSim));
    if (monteCarlo) {
        Write(ReportAttribute::Bold, "\n     Number of Variables = ");
        Write(ReportAttribute::Normal, ReportI(Model.NVar));
    }
    Write(ReportAttribute::Bold, "\n     Number of Data Ranges = ");
    Write(ReportAttribute::Normal, ReportI(Model.NRange));

    const std::size_t variables = Held(Model.NVar, Model.MonteVarList.size());
    for (std::size_t i = 0; i < variables; ++i) ListMonteCarloVariable(i, Model.MonteVarList[i]);

    if (Model.All && !Model.MonteResultData.Time.empty() && !Model.MonteResultData.Depth.empty())
        ListRawMonteCarloResults();

    for (const SMonteDepthResult& result : Model.MonteDepthResultList) {
        Writer.NewParagraph();
        Writer.ResetAttribute();
        Writer.SetAlignment(ReportAlignment::Left);
        Write(ReportAttribute::Bold, "\n     Depth = ");
        Write(ReportAttribute::Normal, ReportG(result.depth) + "\n");
        Write(ReportAttribute::Bold, "\n   DISTRIBUTION OF PEAK CONCENTRATION \n");
        ListDistribution("Monte Carlo Peak Conc", result.PeakConcDistr);
        Writer.NewParagraph();
        Write(ReportAttribute::Normal,
              "Expected Maximum Concentration = " + ReportE(result.expectedMaxConc, 4) + "\n");

        Writer.ResetAttribute();
        Writer.SetAlignment(ReportAlignment::Left);
        Write(ReportAttribute::Bold, "\n   DISTRIBUTION OF TIME OF PEAK CONCENTRATION \n");
        ListDistribution("Monte Carlo Time of Peak Conc", result.TimePeakConcDistr);
        Writer.NewParagraph();
        Write(ReportAttribute::Normal,
              "Expected Time of Maximum Concentration = " + ReportG(result.timeExpectedMaxConc) + "\n");
    }

    for (std::size_t v = 0; v < Model.MonteVarResultList.size(); ++v) {
        const SMonteVarResult& result = Model.MonteVarResultList[v];
        Writer.NewParagraph();
        Writer.ResetAttribute();
        Writer.SetAlignment(ReportAlignment::Left);
        Write(ReportAttribute::Bold, "\n   VARIABLE NUMBER:     " + ReportI(static_cast<int>(v + 1)) + "\n");
        ListDistribution("Monte Carlo Variable Distribution", result.VarDistr);
        Writer.NewParagraph();
        Write(ReportAttribute::Normal, "Expected Value = " + ReportE(result.expectedValue, 4) + "\n");
    }
}

void ReportBuilder::ListMonteCarloVariable(std::size_t index, const SMonteVar& variable) {
    if (Model.MonteCarlo)
        Write(ReportAttribute::Bold, "\n\n     Variable # " + ReportI(static_cast<int>(index + 1)));
    // The name is written in the attribute in force: bold after the variable number, otherwise whatever
    // the text before it left.
    switch (variable.Code) {
        case 0:
            Write("     Initial Source Concentration");
            break;
        case 1:
            Write("     Darcy Velocity");
            break;
        case 2:
            Write("     Layer Thickness");
            break;
        case 3:
            Write("     Diffusion Coefficent");
            break;
        case 4:
            Write("     Distribution Coefficient");
            break;
        case 5:
            Write("     Variable Properties End Time");
            break;
        default:
            break;
    }
    // Layer thickness, diffusion and distribution coefficient belong to a layer, the end time to a
    // period.
    if (variable.Code >= 2 && variable.Code <= 4) {
        Write(ReportAttribute::Bold, "\n        Layer Number = ");
        Write(ReportAttribute::Normal, ReportI(variable.LayerNo));
    } else if (variable.Code == 5) {
        Write(ReportAttribute::Bold, "\n        Time Period = ");
        Write(ReportAttribute::Normal, ReportI(variable.TimeGroup));
    }

    const auto bounds = [&](bool withMode) {
        std::string text =
            "     ( Minimum = " + ReportG(variable.Minimum) + "    Maximum = " + ReportG(variable.Maximum);
        if (withMode) text += "    Mode = " + ReportG(variable.Mode);
        Write(ReportAttribute::Normal, text + " )\n");
    };
    // Normal and log-normal hold the mean in Minimum and the standard deviation in Maximum.
    const auto moments = [&] {
        Write(ReportAttribute::Normal, "     ( Mean = " + ReportG(variable.Minimum) +
                                           "    Standard Deviation = " + ReportG(variable.Maximum) + " )\n");
    };
    Writer.SetAttribute(ReportAttribute::Bold);
    switch (variable.Distr) {
        case 1:
            Write(ReportAttribute::Bold, "\n        Uniform Distribution");
            bounds(false);
            break;
        case 2:
            Write(ReportAttribute::Bold, "\n        Triangular Distribution");
            bounds(true);
            break;
        case 3:
            Write(ReportAttribute::Bold, "\n        General Distribution");
            break;
        case 4:
            Write(ReportAttribute::Bold, "\n        Normal Distribution");
            moments();
            break;
        case 5:
            Write(ReportAttribute::Bold, "\n        Lognormal Distribution");
            moments();
            break;
        default:
            break;
    }
}

void ReportBuilder::ListRawMonteCarloResults() {
    const SMonteResult& raw = Model.MonteResultData;
    const bool nonLinear = Model.SorptionType != 0;
    const std::size_t simulations = Held(Model.NSim, raw.Time.size());
    for (std::size_t s = 0; s < simulations; ++s) {
        Writer.NewParagraph();
        Writer.ResetAttribute();
        Writer.SetAttribute(ReportAttribute::Bold);
        Writer.SetAlignment(ReportAlignment::Left);
        Write("\n Simulation: " + ReportI(static_cast<int>(s + 1)));
        Writer.SetAttribute(ReportAttribute::Normal);
        if (s < raw.Value.size()) {
            const std::vector<double>& values = raw.Value[s];
            for (std::size_t v = 0; v < values.size(); ++v) {
                Write("\n    Variable: " + ReportI(static_cast<int>(v + 1)) +
                      "   Value: " + ReportG(values[v]));
            }
        }
        Write(ReportAttribute::Bold, "\n\n Calculated Concentrations \n");

        ReportTable table(Writer);
        table.Begin("Concentration" + ReportI(static_cast<int>(s)), 100, 100, UnitHeaders(Model));
        const std::vector<double>& times = raw.Time[s];
        for (std::size_t t = 0; t < times.size(); ++t) {
            // Concentrations [simulation][time][depth]; a missing one leaves its cell empty.
            const std::vector<double>* concs = nullptr;
            if (s < raw.Conc.size() && t < raw.Conc[s].size()) concs = &raw.Conc[s][t];
            for (std::size_t d = 0; d < raw.Depth.size(); ++d) {
                table.SetText(0, d == 0 ? ReportG(times[t]) : std::string());
                table.SetText(1, ReportE(raw.Depth[d], 4));
                table.SetText(
                    2, concs != nullptr && d < concs->size() ? ReportE((*concs)[d], 4) : std::string());
                table.AddRow(nonLinear && d == 0 ? ReportBorderTop : ReportBorderNone);
            }
            table.AddClosingRow();
        }
        table.End(100, 100);
    }
}

void ReportBuilder::ListDistribution(std::string_view name, const std::vector<SMonteDistribution>& classes) {
    ReportTable table(Writer);
    table.Begin(name, 100, 100,
                {"Minimum\nValue", "Maximum\nValue", "Number\nOccur.", "Probability",
                 "Cumulative\nProbability", "Expected\nValue"});
    for (const SMonteDistribution& c : classes) {
        table.SetText(0, ReportE(c.minValue, 4));
        table.SetText(1, ReportE(c.maxValue, 4));
        table.SetText(2, ReportI(c.numOccur));
        table.SetText(3, ReportF2(c.prob));
        table.SetText(4, ReportF2(c.cumProb));
        table.SetText(5, ReportE(c.expectedValue, 4));
        table.AddRow();
    }
    table.AddClosingRow();
    table.End(200, 200);
}

}  // namespace quellix

// The variants of the report's sections that the golden files leave out, and lists whose stored
// counts do not match what they hold.
#include "results/report/ReportBuilder.h"
#include "results/report/ReportTextWriter.h"
#include "tests/results/report/ReportTestModels.h"

#include <gtest/gtest.h>

#include <string>

namespace quellix::test {
namespace {

std::string Report(const ModelDocument& model) {
    ReportTextWriter writer;
    ListOutput(model, writer);
    return writer.Text();
}

std::string Section(const ModelDocument& model, void (ReportBuilder::*section)()) {
    ReportTextWriter writer;
    ReportBuilder builder(model, writer);
    (builder.*section)();
    return writer.Text();
}

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ReportSectionsTest, OptionNotesFollowTheOptions) {
    ModelDocument model = OneLayerModel();
    model.VariableProperties = true;
    model.PassiveSink = true;
    EXPECT_EQ(
        Section(model, &ReportBuilder::ListOptionNotes),
        "P\nattr Bold\ntext \"\\n\\n THE VARIABLE VELOCITY AND/OR CONCENTRATION OPTION HAS BEEN USED"
        "\\n NOTE THAT THE ACCURACY OF THE CALCULATIONS WITH THIS OPTION WILL DEPEND ON THE NUMBER OF "
        "SUBLAYERS USED\\n\\n\\n THE PASSIVE SINK OPTION HAS BEEN USED\\n NOTE : THE USER IS RESPONSIBLE "
        "FOR ENSURING THAT VELOCITY \\n        CHANGES ARE CONSISTENT WITH THE PASSIVE SINK\\n\"\n");

    model.VariableProperties = false;
    const std::string sinkOnly = Section(model, &ReportBuilder::ListOptionNotes);
    EXPECT_TRUE(Has(sinkOnly, "THE PASSIVE SINK OPTION HAS BEEN USED"));
    EXPECT_FALSE(Has(sinkOnly, "VARIABLE VELOCITY"));
    EXPECT_FALSE(Has(sinkOnly, "DARCY VELOCITY"));
}

// With time-varying properties the source values and the base outflow velocity vary by period and
// are left out here; a code outside the lists writes nothing and the section goes on.
TEST(ReportSectionsTest, BoundaryConditionsUnderTimeVaryingPropertiesAndUnknownCodes) {
    ModelDocument model = FullInputModel();
    model.VariableProperties = true;
    std::string text = Section(model, &ReportBuilder::ListBoundaryConditions);
    EXPECT_TRUE(Has(text, "\\n    Finite Mass Top Boundary\\n\\n    Fixed Outflow Bottom Boundary\\n\""))
        << text;
    EXPECT_FALSE(Has(text, "Initial Concentration"));
    EXPECT_TRUE(Has(text, "Base Porosity = 0.3\\n\""));
    EXPECT_FALSE(Has(text, "Base Outflow Velocity"));

    model.BoundaryData.Top = 2;
    model.BoundaryData.Top2 = {7, "mg/L"};
    model.BoundaryData.Bottom = 2;
    model.BoundaryData.Bottom2 = {3, "mg/L"};
    text = Section(model, &ReportBuilder::ListBoundaryConditions);
    EXPECT_TRUE(Has(text, "\\n    Contant Concentration\\n\\n    Contant Concentration Bottom Boundary\\n\""))
        << text;
    EXPECT_FALSE(Has(text, "Source Concentration"));
    EXPECT_TRUE(Has(text, "attr Normal\ntext \"          Base Concentration = 3 mg/L\\n\""))
        << "the base concentration is listed also with time-varying properties\n"
        << text;

    model.BoundaryData.Top = 0;
    model.BoundaryData.Bottom = 9;
    EXPECT_EQ(Section(model, &ReportBuilder::ListBoundaryConditions),
              "P\nattr Heading\ntext \"\\n Boundary Conditions \\n\\n\"\n");
}

// The rate of increase of a finite-mass source is always listed (the run always reads it); the water
// content and the conversion half-life only when they are above 0; a regular model has a thickness of
// waste.
TEST(ReportSectionsTest, FiniteMassSourceLines) {
    ModelDocument model = FullInputModel();
    model.GeneralData.ModelType = 0;
    model.BoundaryData.Top3.Rate = 2.5;
    model.BoundaryData.Top3.WaterContent = 0;
    model.BoundaryData.Top3.GRate = 0;
    const std::string text = Section(model, &ReportBuilder::ListBoundaryConditions);
    EXPECT_TRUE(Has(text, "\\n          Rate of Increase = 2.5 mg/L/a\\n")) << text;
    EXPECT_TRUE(Has(text, "          Thickness of Waste = 10 m\\n"));
    EXPECT_FALSE(Has(text, "Width of Waste"));
    EXPECT_FALSE(Has(text, "Volumetric Water Content"));
    EXPECT_FALSE(Has(text, "Conversion Rate Half Life"));
    EXPECT_TRUE(Has(text, "Proportion of Mass = 0.002\\n          Reference Height of Leachate = 0.3 m\\n"));
}

TEST(ReportSectionsTest, LangmuirSorptionAndShortCoefficientLists) {
    ModelDocument model = FullInputModel();
    model.SorptionType = 8;
    model.LangmuirData.Iterations = 10;
    model.LangmuirData.MinConc = 0.5;
    model.LangmuirData.uMinConc = "mg/L";
    model.LangmuirData.Coeff1 = {4};
    model.LangmuirData.Coeff2 = {0.25, 0.5};
    EXPECT_EQ(
        Section(model, &ReportBuilder::ListNonLinearSorption),
        "P\n"
        "attr Heading\n"
        "text \"\\n Non-Linear Sorption \\n\\n\"\n"
        "attr Bold\n"
        "text \"\\n     Maximum Number of Iterations = 10\\n     Minimum Reference Concentration = 0.5 mg/L"
        "\\n     Langmuir Sorption Isotherm S = (S * b * c) / (1 + b * c)\\n"
        "     c in mg/L, b in L/mg: Sm b is the distribution coefficient at c = 0\\n\"\n"
        "table \"Langmuir Layer Data\" 60 60\n"
        "  row [box] Bold: \"Layer\" | \"S\" | \"B\"\n"
        "  row [lr] Normal: \"1\" | \"4\" | \"0.25\"\n"
        "  row [lr] Normal: \"2\" | \"\" | \"0.5\"\n"
        "  row [lr] Normal: \"3\" | \"\" | \"\"\n"
        "  row [lrb] Normal: \"\" | \"\" | \"\"\n"
        "end table\n"
        "trailing 100 100\n");

    for (const int other : {0, 1, 5}) {
        model.SorptionType = other;
        EXPECT_EQ(Section(model, &ReportBuilder::ListNonLinearSorption), "") << "SorptionType " << other;
    }
}

// Below the isotherm the report names the unit c is taken in, as the sorption dialog does: mg/L in a
// model whose concentrations convert into mg/L, whatever unit they are shown in, else the model's own.
TEST(ReportSectionsTest, TheIsothermsConcentrationUnitFollowsTheIsotherm) {
    struct Case {
        int Type;
        const char* ModelUnit;
        const char* Note;
    };
    const Case cases[] = {
        {4, "mg/L", "c in mg/L: Kf is the distribution coefficient at c = 1 mg/L"},
        {4, "ug/L", "c in mg/L: Kf is the distribution coefficient at c = 1 mg/L"},
        {4, "mol/m3", "c in mol/m3: Kf is the distribution coefficient at c = 1 mol/m3"},
        {8, "mg/L", "c in mg/L, b in L/mg: Sm b is the distribution coefficient at c = 0"},
        {8, "ug/L", "c in mg/L, b in L/mg: Sm b is the distribution coefficient at c = 0"},
        {8, "mol/m3", "c in mol/m3, b in 1/(mol/m3): Sm b is the distribution coefficient at c = 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Type) + " in " + c.ModelUnit);
        ModelDocument model = FullInputModel();
        model.SorptionType = c.Type;
        model.LangmuirData = model.FreundlichData;
        model.uConc = c.ModelUnit;
        const std::string isotherm = c.Type == 4 ? "S = K * c^E\\n" : "S = (S * b * c) / (1 + b * c)\\n";
        const std::string text = Section(model, &ReportBuilder::ListNonLinearSorption);
        EXPECT_TRUE(Has(text, isotherm + "     " + c.Note + "\\n\"\ntable ")) << text;
        EXPECT_EQ(Count(text, "c in "), 1) << text;
    }
}

TEST(ReportSectionsTest, ModelWithoutLayersOrTitle) {
    ModelDocument model;
    model.GeneralData.Fractures = true;
    const std::string text = Report(model);
    EXPECT_TRUE(Has(text, "attr Title\ntext \"\\n\"\nP\n")) << "an empty title leaves its line feed alone\n"
                                                            << text;
    EXPECT_TRUE(Has(text, "table \"Layer\" 100 100\n  row [box] Bold: \"Layer\" | \"Thickness\""));
    // Header and closing row only, in each of the three layer tables.
    for (const char* table : {"table \"Layer\"", "table \"Fractures\"", "table \"Fractures 2\""}) {
        const auto at = text.find(table);
        ASSERT_NE(at, std::string::npos) << table;
        const std::string rows = text.substr(at, text.find("end table", at) - at);
        EXPECT_EQ(Count(rows, "  row "), 2) << rows;
    }
    // Not run: the concentration table has its header row only.
    EXPECT_TRUE(Has(text, "\"Concentration\\n\"\nend table\ntrailing 200 200\n"));
}

TEST(ReportSectionsTest, TitleLineIsTheTitleAfterALineFeed) {
    ModelDocument model = OneLayerModel();
    model.GeneralData.Title = "Cell 4 \"north\"";
    EXPECT_TRUE(Has(Report(model), "P\nattr Title\ntext \"\\nCell 4 \\\"north\\\"\"\n"));
}

// Only one results section is written: Monte Carlo or sensitivity results whatever the output kind.
TEST(ReportSectionsTest, OneResultsSection) {
    ModelDocument model = MonteCarloModel();
    model.ExecuteData.MaxConc = 1;
    std::string text = Report(model);
    EXPECT_TRUE(Has(text, "Monte Carlo Simulation Results"));
    EXPECT_FALSE(Has(text, "Maximum Base Concentration"));
    EXPECT_FALSE(Has(text, "Calculated Concentrations at Selected Times"));

    model.MonteCarlo = false;
    model.SensitivityAnalysis = true;
    text = Report(model);
    EXPECT_TRUE(Has(text, "Sensitivity Analysis Results"));
    EXPECT_FALSE(Has(text, "Maximum Base Concentration"));
    EXPECT_FALSE(Has(text, "Number of Variables"));
    EXPECT_FALSE(Has(text, "Variable # "));

    model.SensitivityAnalysis = false;
    text = Report(model);
    EXPECT_TRUE(Has(text, "Maximum Base Concentration Parameters"));
    EXPECT_FALSE(Has(text, "Calculated Concentrations at Selected Times"));
}

// A model opened from the database has no sorption diagnostics: every time still has its own table,
// followed by its convergence check with 0 iterations and a change of 0.
TEST(ReportSectionsTest, NoSorptionDiagnosticsWithoutTheRun) {
    ModelDocument model = FullInputModel();
    model.SorptionIterations.clear();
    model.SorptionMaxChange.clear();
    std::string text = Section(model, &ReportBuilder::ListConcentrations);
    EXPECT_EQ(Count(text, "table \"Concentration\""), 2);
    EXPECT_EQ(Count(text, "  row [box]"), 1) << "only the first table has a header row";
    EXPECT_EQ(Count(text, "  row [tlr]"), 2) << "the first row of every time has a top line";
    EXPECT_EQ(Count(text, "   Convergence Check for Non-linear Sorption\\n"), 2) << text;
    EXPECT_EQ(Count(text, "   0 Iterations. Maximum Change: 0%\\n"), 2) << text;

    // Diagnostics for fewer times than the run has: the later times show 0.
    model.SorptionIterations = {3};
    model.SorptionMaxChange = {0.5f};
    text = Section(model, &ReportBuilder::ListConcentrations);
    EXPECT_EQ(Count(text, "Convergence Check"), 2);
    EXPECT_TRUE(Has(text, "   3 Iterations. Maximum Change: 0.5%\\n"));
    EXPECT_EQ(Count(text, "   0 Iterations. Maximum Change: 0%\\n"), 1) << text;
}

// Times whose inversion did not converge are named after the table; a run without such times adds
// nothing.
TEST(ReportSectionsTest, TimesWhoseInversionDidNotConverge) {
    ModelDocument model = OneLayerModel();
    EXPECT_FALSE(Has(Section(model, &ReportBuilder::ListConcentrations), "did not converge"));
    model.OutputData.Times[1].NotConverged = true;
    const std::string text = Section(model, &ReportBuilder::ListConcentrations);
    EXPECT_TRUE(Has(text, "The inversion did not converge at the times 50 " + model.uTime +
                              ": their concentrations are uncertain.")) << text;
}

// Counts above what the lists hold read nothing past their ends; each output time shows its own
// depths.
TEST(ReportSectionsTest, CountsAreTrustedOnlyAsFarAsTheListsGo) {
    ModelDocument model = OneLayerModel();
    model.OutputData.nTimes = 5;
    model.OutputData.nDepths = 3;
    model.OutputData.Times[1].Depths.resize(1);
    std::string text = Section(model, &ReportBuilder::ListConcentrations);
    EXPECT_EQ(Count(text, "  row [lr]"), 3) << text;  // 2 depths at 10 a, 1 at 50 a
    EXPECT_EQ(Count(text, "  row [lrb]"), 2) << text;

    // A count below the list: only the counted entries.
    model.OutputData.nTimes = 1;
    text = Section(model, &ReportBuilder::ListConcentrations);
    EXPECT_EQ(Count(text, "  row [lrb]"), 1) << text;

    model = MonteCarloModel();
    model.NVar = 9;
    model.NSim = 7;
    model.MonteVarList.resize(2);
    model.MonteResultData.Value[1].resize(1);
    model.MonteResultData.Conc[1].resize(1);
    text = Section(model, &ReportBuilder::ListMonteCarloResults);
    EXPECT_TRUE(Has(text, "\\n     Number of Variables = \"\nattr Normal\ntext \"9\""))
        << "the count as stored";
    EXPECT_EQ(Count(text, "Variable # "), 2);
    EXPECT_EQ(Count(text, "Simulation: "), 2) << "the raw results hold 2 simulations";
    EXPECT_TRUE(Has(text, "\\n Simulation: 2\"\nattr Normal\ntext \"\\n    Variable: 1   Value: 1300\"\n"));
    // Simulation 2 has concentrations of its first time only.
    EXPECT_TRUE(Has(text, "  row [lr] Normal: \"50\" | \"0.000E+00\" | \"\"\n"));

    model.NVar = 1;
    EXPECT_EQ(Count(Section(model, &ReportBuilder::ListMonteCarloResults), "Variable # "), 1);
}

// Raw Monte Carlo results are listed only when kept and when they hold times and depths (a model read
// from the database has none); with non-linear sorption the first row of each time has a top line.
TEST(ReportSectionsTest, RawMonteCarloResults) {
    ModelDocument model = MonteCarloModel();
    model.SorptionType = 4;
    std::string text = Section(model, &ReportBuilder::ListMonteCarloResults);
    EXPECT_EQ(Count(text, "  row [tlr] Normal: \"10\""), 2) << text;

    model.All = false;
    EXPECT_FALSE(Has(Section(model, &ReportBuilder::ListMonteCarloResults), "Simulation: "));
    model.All = true;
    model.MonteResultData.Time.clear();
    EXPECT_FALSE(Has(Section(model, &ReportBuilder::ListMonteCarloResults), "Simulation: "));
    model = MonteCarloModel();
    model.MonteResultData.Depth.clear();
    EXPECT_FALSE(Has(Section(model, &ReportBuilder::ListMonteCarloResults), "Simulation: "));
}

TEST(ReportSectionsTest, MonteCarloVariablesOutsideTheCodes) {
    ModelDocument model = MonteCarloModel();
    model.All = false;
    model.MonteDepthResultList.clear();
    model.MonteVarResultList.clear();
    model.NVar = 1;
    model.MonteVarList = {model.MonteVarList[0]};
    model.MonteVarList[0].Code = 6;
    model.MonteVarList[0].Distr = 0;
    const std::string text = Section(model, &ReportBuilder::ListMonteCarloResults);
    EXPECT_TRUE(Has(text, "attr Bold\ntext \"\\n\\n     Variable # 1\"\n")) << text;
    EXPECT_FALSE(Has(text, "Distribution"));
    EXPECT_FALSE(Has(text, "Layer Number"));
}

// A peak-search model that has not been run gets the empty result table.
TEST(ReportSectionsTest, PeakSearchNotRun) {
    ModelDocument model = PeakSearchModel();
    model.OutputData = SOutput();
    const std::string text = Section(model, &ReportBuilder::ListMaximumBaseConcentration);
    const auto at = text.find("table \"Maximum Concentration\"");
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_EQ(Count(text.substr(at), "  row "), 2) << text;
    EXPECT_TRUE(Has(text, "Number of Search Attempts = 0"));
}

// One output depth: the depth shows twice, first with the time, then with the probe pair.
TEST(ReportSectionsTest, PeakSearchAtOneDepth) {
    ModelDocument model = PeakSearchModel();
    model.OutputData.Times[0].Depths = {{1.2, 234.5678}};
    const std::string text = Section(model, &ReportBuilder::ListMaximumBaseConcentration);
    EXPECT_TRUE(Has(
        text,
        "  row [lr] Normal: \"1.2346E+02\" | \"1.2000E+00\" | \"2.3457E+02\" | \"\" | \"\" | \"\" | \"\"\n"
        "  row [lr] Normal: \"\" | \"1.2000E+00\" | \"2.3457E+02\" | \"1.2000E+02\" | \"2.3410E+02\" | "
        "\"1.2500E+02\" | \"2.3420E+02\"\n"
        "  row [lrb]"))
        << text;
}

// A maximum outside the limits the search looked between says why the search went there, naming those
// limits (not the ones typed: 0 and 0 are searched as 1 to 1001, 5 and 2 as 5 to 1005) and the times as
// the table prints them, in the units of the results; one inside says nothing, and results that no
// search made (an output-time run, a Monte Carlo run) hold no limits and get no sentence.
TEST(ReportSectionsTest, PeakSearchPastItsLimits) {
    const struct {
        const char* What;
        double Low, High;  // typed, in yr
        double SearchLow, SearchHigh;
        double Time;
        const char* Said;  // nullptr: nothing
    } cases[] = {
        {"limits 0 and 0", 0.0, 0.0, 1.0, 1001.0, 1068.9,
         "The concentration was still rising at the Upper Time Limit of 1.0010E+03 yr, so the search went on "
         "past it: the maximum was found at 1.0689E+03 yr."},
        {"limits 5 and 2", 5.0, 2.0, 5.0, 1005.0, 2.5,
         "The concentration was already falling at the Lower Time Limit of 5.0000E+00 yr, so the search "
         "went back before it: the maximum was found at 2.5000E+00 yr."},
        {"limits 1 and 500, past the upper", 1.0, 500.0, 1.0, 500.0, 637.5,
         "The concentration was still rising at the Upper Time Limit of 5.0000E+02 yr, so the search went "
         "on past it: the maximum was found at 6.3750E+02 yr."},
        {"found within them", 1.0, 500.0, 1.0, 500.0, 123.456, nullptr},
        {"found at the upper limit, rounded", 0.0, 0.0, 1.0, 1001.0, 1001.0 * (1.0 + 1e-12), nullptr},
        // The peak-search output kind chosen after an output-time run, before any search: the results
        // hold a time of 5 yr beyond the typed upper limit of 0, and no limits of a search.
        {"results of no search", 0.0, 0.0, 0.0, 0.0, 5.0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ModelDocument model = PeakSearchModel();
        model.uTime = model.OutputData.uTime = "yr";
        model.ExecuteData.LowTime = c.Low;
        model.ExecuteData.HighTime = c.High;
        model.ExecuteData.uHighTime = model.ExecuteData.uLowTime = "yr";
        model.OutputData.SearchLowTime = c.SearchLow;
        model.OutputData.SearchHighTime = c.SearchHigh;
        model.OutputData.Times[0].Time = c.Time;
        const std::string text = Section(model, &ReportBuilder::ListMaximumBaseConcentration);
        if (c.Said != nullptr) {
            EXPECT_TRUE(Has(text, c.Said)) << text;
        } else {
            EXPECT_FALSE(Has(text, "the search went")) << text;
        }
        EXPECT_TRUE(Has(text, "Maximum Base Concentration and Time of Occurrence")) << text;
    }

    // Computed in years; the model's time unit changed to days since: the sentence speaks of years,
    // as the table does.
    ModelDocument model = PeakSearchModel();
    model.OutputData.uTime = "yr";
    model.OutputData.uDepth = "m";
    model.OutputData.uConc = "mg/L";
    model.uTime = "day";
    model.OutputData.SearchLowTime = 1.0;
    model.OutputData.SearchHighTime = 1001.0;
    model.OutputData.Times[0].Time = 1068.9;
    const std::string text = Section(model, &ReportBuilder::ListMaximumBaseConcentration);
    EXPECT_TRUE(Has(text,
                    "Upper Time Limit of 1.0010E+03 yr, so the search went on past it: the maximum was "
                    "found at 1.0689E+03 yr."))
        << text;
    EXPECT_TRUE(Has(text, "\"Time\\nyr\"")) << text;
}

// Results are labelled with the units they were computed in, not with those the model has been given
// since; results stored without units (by an older version) are in the model's own.
TEST(ReportSectionsTest, ResultsKeepTheUnitsTheyWereComputedIn) {
    ModelDocument model = OneLayerModel();
    model.uTime = "yr";
    model.uDepth = "m";
    model.uConc = "mg/L";
    model.OutputData.uTime = "yr";
    model.OutputData.uDepth = "m";
    model.OutputData.uConc = "mg/L";
    model.OutputData.Times[1].NotConverged = true;
    // The model's units changed after the run.
    model.uTime = "day";
    model.uDepth = "cm";
    model.uConc = "ug/L";
    model.ResultsStale = true;
    std::string text = Report(model);
    EXPECT_TRUE(Has(text, "\"Time\\nyr\" | \"Depth\\nm\" | \"Concentration\\nmg/L\"")) << text;
    EXPECT_FALSE(Has(text, "\"Time\\nday\"")) << text;
    EXPECT_TRUE(
        Has(text, "The inversion did not converge at the times 50 yr: their concentrations are uncertain."))
        << text;
    EXPECT_TRUE(Has(text, std::string(ReportBuilder::kStaleResultsText))) << text;

    model = MonteCarloModel();
    model.OutputData.uTime = "yr";
    model.OutputData.uDepth = "m";
    model.OutputData.uConc = "mg/L";
    model.uTime = "s";
    text = Section(model, &ReportBuilder::ListMonteCarloResults);
    EXPECT_TRUE(Has(text, "\"Time\\nyr\"")) << text;
    EXPECT_FALSE(Has(text, "\"Time\\ns\"")) << text;

    model = OneLayerModel();
    model.OutputData.uTime = model.OutputData.uDepth = model.OutputData.uConc = "";
    model.uTime = "hr";
    text = Section(model, &ReportBuilder::ListConcentrations);
    EXPECT_TRUE(Has(text, "\"Time\\nhr\"")) << text;
}

// Under time-varying properties every peak that a search found is listed, each with its time; a last
// search that found nothing is said to have found nothing for its period only.
TEST(ReportSectionsTest, PeakSearchUnderPeriodsListsEachPeriodsMaximum) {
    ModelDocument model = PeakSearchModel();
    model.VariableProperties = true;
    const auto at = [](double time, double conc, bool peak) {
        SOutputTime t;
        t.Time = time;
        t.Depths = {{1.2, conc}};
        t.SearchPeak = peak;
        return t;
    };
    model.OutputData.Times = {at(3.51, 20.0, false), at(12.2358, 215.67, true), at(16.56, 167.396, false),
                              at(18.5, 99.5, true), at(21.73, 66.67, false)};
    model.OutputData.nTimes = 5;
    model.OutputData.nDepths = 1;

    std::string text = Section(model, &ReportBuilder::ListMaximumBaseConcentration);
    EXPECT_FALSE(Has(text, "No maximum found")) << text;
    EXPECT_TRUE(Has(text, "\"1.2236E+01\" | \"1.2000E+00\" | \"2.1567E+02\"")) << text;
    EXPECT_TRUE(Has(text, "\"1.8500E+01\" | \"1.2000E+00\" | \"9.9500E+01\"")) << text;
    EXPECT_FALSE(Has(text, "1.6560E+01")) << "a period's end is no maximum";
    EXPECT_FALSE(Has(text, "3.5100E+00")) << "a period's end is no maximum";
    // The last search's probe pair goes with its own maximum, the last.
    EXPECT_TRUE(Has(text, "\"2.3410E+02\" | \"1.2500E+02\" | \"2.3420E+02\"\n  row [lrb]")) << text;

    model.OutputData.nSearchAttempts = 31;
    model.OutputData.Times[3].SearchPeak = false;
    text = Section(model, &ReportBuilder::ListMaximumBaseConcentration);
    EXPECT_TRUE(Has(text, "No maximum found during the last time period.")) << text;
    EXPECT_TRUE(Has(text, "\"1.2236E+01\" | \"1.2000E+00\" | \"2.1567E+02\" | \"\" | \"\"")) << text;
    EXPECT_FALSE(Has(text, "2.3410E+02")) << "no probe pair of a search that failed";
}

TEST(ReportSectionsTest, DecayAndProfileVariants) {
    ModelDocument model = FullInputModel();
    model.DecayData.TopDecay = false;
    model.DecayData.BottomDecay = false;
    std::string text = Section(model, &ReportBuilder::ListDecay);
    EXPECT_FALSE(Has(text, "Half Life = "));
    EXPECT_TRUE(Has(text, "table \"Radioactive Decay\" 60 60"));
    model.DecayPresent = false;
    EXPECT_EQ(Section(model, &ReportBuilder::ListDecay), "");

    model.PrintMassInBase = false;
    text = Section(model, &ReportBuilder::ListInitialProfile);
    EXPECT_FALSE(Has(text, "Mass into Base"));
    EXPECT_FALSE(Has(text, "Mass out of Base"));
    model.ConcProfile = false;
    EXPECT_EQ(Section(model, &ReportBuilder::ListInitialProfile), "");
}

}  // namespace
}  // namespace quellix::test

// The report's text against golden files written by hand from the report's layout: the order of the
// sections, every heading and label as the program writes it, the attributes, the tables and the
// numbers in their formats.
#include "results/report/ReportBuilder.h"
#include "results/report/ReportTextWriter.h"
#include "tests/results/report/ReportTestModels.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace quellix::test {
namespace {

std::string Section(const ModelDocument& model, void (ReportBuilder::*section)()) {
    ReportTextWriter writer;
    ReportBuilder builder(model, writer);
    (builder.*section)();
    return writer.Text();
}

TEST(ReportGoldenTest, OneLayerModelWithResults) {
    ExpectGolden(Report(OneLayerModel()), "one_layer.txt");
}

TEST(ReportGoldenTest, ModelWithEveryInputSection) {
    ExpectGolden(Report(FullInputModel()), "every_input.txt");
}

TEST(ReportGoldenTest, PeakSearchThatFoundItsMaximum) {
    ExpectGolden(Report(PeakSearchModel()), "peak_found.txt");
}

// A failed search leaves more attempts than allowed; preTime and excTime tell where it stopped, and
// preConc holds the RNU the run suggests.
TEST(ReportGoldenTest, PeakSearchThatFailed) {
    struct Case {
        const char* Name;
        std::function<void(ModelDocument&)> Change;
    };
    const auto failed = [](ModelDocument& m, double preTime, double excTime) {
        m.OutputData.nSearchAttempts = 31;
        m.OutputData.preTime = preTime;
        m.OutputData.excTime = excTime;
        m.OutputData.preConc = 4;
    };
    const Case cases[] = {
        {"the accuracy was not reached in 30 attempts: the last probe pair is shown",
         [](ModelDocument& m) { m.OutputData.nSearchAttempts = 31; }},
        {"failed at the lower limit: the lowest time examined was 0.5",
         [&](ModelDocument& m) { failed(m, 0.5, 0); }},
        {"failed at the upper limit: the highest time examined was 1000",
         [&](ModelDocument& m) { failed(m, 0, 1000); }},
        {"failed with time-varying properties: no table and no attempt count",
         [&](ModelDocument& m) {
             failed(m, 0.5, 0);
             m.VariableProperties = true;
         }},
    };
    std::string text;
    for (const Case& c : cases) {
        ModelDocument model = PeakSearchModel();
        c.Change(model);
        text +=
            std::string("== ") + c.Name + "\n" + Section(model, &ReportBuilder::ListMaximumBaseConcentration);
    }
    ExpectGolden(text, "peak_failures.txt");
}

TEST(ReportGoldenTest, MonteCarloRun) {
    ExpectGolden(Report(MonteCarloModel()), "monte_carlo.txt");
}

TEST(ReportGoldenTest, SensitivityAnalysisResults) {
    ExpectGolden(Section(SensitivityModel(), &ReportBuilder::ListMonteCarloResults), "sensitivity.txt");
}

}  // namespace
}  // namespace quellix::test

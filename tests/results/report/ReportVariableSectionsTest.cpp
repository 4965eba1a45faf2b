// The report's sections on time-varying properties and passive sinks: their text against golden files
// written by hand, and stored counts that promise more periods, increments, sinks or depth intervals
// than the lists hold.
#include "results/report/ReportBuilder.h"
#include "results/report/ReportTextWriter.h"
#include "tests/results/report/ReportTestModels.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace quellix::test {
namespace {

// Both sections, one after the other, as the report writes them.
std::string Sections(const ModelDocument& model) {
    ReportTextWriter writer;
    ReportBuilder builder(model, writer);
    builder.ListTimeVaryingProperties();
    builder.ListVelocitySinkProfile();
    return writer.Text();
}

// The body rows (header row left out) of every table in the text, by table name, as the text writer
// writes them.
std::map<std::string, std::vector<std::string>> BodyRows(const std::string& text) {
    std::map<std::string, std::vector<std::string>> tables;
    std::string current;
    for (const std::string& line : Lines(text)) {
        if (line.rfind("table \"", 0) == 0) {
            current = line.substr(7, line.find('"', 7) - 7);
            tables[current];
        } else if (line.rfind("  row [box]", 0) == 0) {
            continue;
        } else if (line.rfind("  row", 0) == 0 && !current.empty()) {
            tables[current].push_back(line);
        } else if (line == "end table") {
            current.clear();
        }
    }
    return tables;
}

// The first cell's text of a row.
std::string FirstCell(const std::string& row) {
    const std::size_t open = row.find(": \"") + 3;
    return row.substr(open, row.find('"', open) - open);
}

// The first cells of the rows that start an increment ("p / k" or a period number).
std::vector<std::string> Starts(const std::vector<std::string>& rows) {
    std::vector<std::string> starts;
    for (const std::string& row : rows) {
        if (!FirstCell(row).empty()) starts.push_back(FirstCell(row));
    }
    return starts;
}

// True when some cell of the row holds text.
bool HasText(std::string row) {
    row = row.substr(row.find(": ") + 2);
    for (std::size_t at; (at = row.find("\"\"")) != std::string::npos;) row.erase(at, 2);
    return row.find('"') != std::string::npos;
}

using Texts = std::vector<std::string>;

TEST(ReportVariableSectionsTest, ReportWithTimeVaryingPropertiesAndPassiveSink) {
    ExpectGolden(Report(TimeVaryingModel()), "time_varying.txt");
}

TEST(ReportVariableSectionsTest, SectionVariants) {
    struct Case {
        const char* Name;
        std::function<void(ModelDocument&)> Change;
    };
    const auto only = [](ModelDocument& m, bool variable, bool layers, bool decay, bool sink) {
        m.VariableProperties = variable;
        m.VariableData.Layers = layers;
        m.VariableData.Decay = decay;
        m.PassiveSink = sink;
    };
    const Case cases[] = {
        {"time-varying properties without periods: tables 1 and 3 and the interval table without body rows, "
         "no "
         "table 2, the sink table with its header only",
         [](ModelDocument& m) { m.VariableData.NGroups = 0; }},
        {"no finite-mass values, a start time of 2 a and a period without steps: table 2 left out, that "
         "period's time step empty",
         [&](ModelDocument& m) {
             only(m, true, false, false, false);
             m.VariableData.StartTime = 2;
             SVariableGroup& closed = m.VariableData.Groups[1];
             closed.Increments = 0;
             closed.Thickness = closed.GRate = closed.Proportion = closed.Density = closed.WaterContent = 0;
         }},
        {"variable decay with the time-varying option off: the interval table alone, the half-life in the "
         "fourth column",
         [&](ModelDocument& m) { only(m, false, false, true, false); }},
        {"variable layer properties without variable decay, one period: seven columns, no half-life",
         [&](ModelDocument& m) {
             only(m, false, true, false, false);
             m.VariableData.NGroups = 1;
         }},
        {"passive sink without time-varying properties, inflow without phase change: period 1 from the first "
         "sink, its own inflow rates in the sixth column",
         [&](ModelDocument& m) {
             only(m, false, false, false, true);
             m.PhaseChange = false;
         }},
        {"phase change without inflow: the phase parameter in the sixth column, without a unit",
         [&](ModelDocument& m) {
             only(m, false, false, false, true);
             m.InFlow = false;
         }},
        {"neither phase change nor inflow: five columns",
         [&](ModelDocument& m) {
             only(m, false, false, false, true);
             m.PhaseChange = m.InFlow = false;
         }},
    };
    std::string text;
    for (const Case& c : cases) {
        ModelDocument model = TimeVaryingModel();
        c.Change(model);
        text += std::string("== ") + c.Name + "\n" + Sections(model);
    }
    ExpectGolden(text, "time_varying_variants.txt");
}

// Under time-varying properties the run multiplies a sink interval's velocity, outflow and inflow by the
// period's Darcy velocity and uses none of their unit texts: the sink table shows the bare numbers, and
// one note after the table says what they are. Without periods they are a velocity and rates and keep
// their units, with no note. The period's own Darcy velocity keeps its unit either way.
TEST(ReportVariableSectionsTest, SinkValuesUnderPeriodsAreFactorsOfThePeriodsVelocity) {
    const std::string note =
        "text \"\\n Under time-varying properties the Darcy velocity and the rates of removal and inflow are "
        "factors of the period's Darcy velocity; their units are not used.\\n\"";
    struct Case {
        bool Variable;
        const char* FirstRow;
    };
    const Case cases[] = {
        {true,
         "  row [lr] Normal: \"1 / 1\" | \"0  m\" | \"0.6  m\" | \"1.3\" | \"0.25\" | \"0.5\" | \"0.004\""},
        {false,
         "  row [lr] Normal: \"1\" | \"0  m\" | \"0.6  m\" | \"1.3  m/a\" | \"0.25  m/day\" | \"0.5\" | "
         "\"0.004  cm/s\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Variable ? "with periods" : "without periods");
        ModelDocument model = TimeVaryingModel();
        model.VariableProperties = c.Variable;
        SSinkGroup& interval = model.SinkList[0].Groups[0];
        interval.Velocity = 1.3;
        interval.uVelocity = "m/a";
        interval.OutRate = 0.25;
        interval.uOutRate = "m/day";
        interval.InRate = 0.004;
        interval.uInRate = "cm/s";
        const std::string text = Sections(model);
        auto tables = BodyRows(text);
        EXPECT_EQ(tables["Passive Sink Table"].at(0), c.FirstRow);
        EXPECT_EQ(Lines(text).back(), c.Variable ? note : "trailing 100 100");
        if (c.Variable) {
            EXPECT_EQ(
                tables["Time Varying Properties Table3"].at(0),
                "  row [lr] Normal: \"1\" | \"0  a\" | \"10  a\" | \"0.01  m/a\" | \"0.5  m\" | \"1  m/a\"");
        }
    }
}

// Counts that promise more than the lists hold: 5 periods of which 2 are held, a second period of
// INT_MAX increments with 5 sinks in the list, a first sink of 50 intervals of which 2 are held. Only
// what is held is listed, and the walk over the increments ends with the list.
TEST(ReportVariableSectionsTest, CountsBeyondTheListsListOnlyWhatIsHeld) {
    ModelDocument model = TimeVaryingModel();
    model.VariableData.NGroups = 5;
    model.VariableData.Groups[1].Increments = INT_MAX;
    model.SinkList[0].NGroups = 50;
    auto tables = BodyRows(Sections(model));

    // 2 periods and the closing row.
    EXPECT_EQ(tables["Time Varying Properties Table1"].size(), 3u);
    EXPECT_EQ(tables["Time Varying Properties Table2"].size(), 3u);
    EXPECT_EQ(tables["Time Varying Properties Table3"].size(), 3u);
    EXPECT_EQ(FirstCell(tables["Time Varying Properties Table1"][1]), "2");

    const Texts increments = {"1 / 1", "1 / 2", "2 / 1", "2 / 2", "2 / 3"};
    const std::vector<std::string>& intervals = tables["Interval Table4"];
    EXPECT_EQ(Starts(intervals), increments);
    // 6 intervals, an empty row after each of the 5 sinks, one between the periods, the closing row.
    EXPECT_EQ(intervals.size(), 13u);
    const std::vector<std::string>& sinks = tables["Passive Sink Table"];
    EXPECT_EQ(Starts(sinks), increments);
    // 6 intervals and the bottom-lined row after each of the 5 sinks.
    EXPECT_EQ(sinks.size(), 11u);

    // Without time-varying properties only the first sink is listed, whatever the periods say.
    model.VariableProperties = false;
    tables = BodyRows(Sections(model));
    EXPECT_EQ(Starts(tables["Passive Sink Table"]), Texts{"1"});
    EXPECT_EQ(tables["Passive Sink Table"].size(), 3u);
}

// Negative counts list nothing; a period of negative increments takes no sink, so the next period
// starts with the first one.
TEST(ReportVariableSectionsTest, NegativeCountsListNothing) {
    ModelDocument model = TimeVaryingModel();
    model.VariableData.NGroups = -1;
    auto tables = BodyRows(Sections(model));
    for (const char* name :
         {"Time Varying Properties Table1", "Time Varying Properties Table3", "Interval Table4"})
        EXPECT_EQ(tables[name].size(), 1u) << name << ": only the closing row";
    EXPECT_EQ(tables.count("Time Varying Properties Table2"), 0u);
    EXPECT_TRUE(tables["Passive Sink Table"].empty());

    model = TimeVaryingModel();
    model.VariableData.Groups[0].Increments = -2;
    model.SinkList[1].NGroups = -3;
    tables = BodyRows(Sections(model));
    EXPECT_EQ(Starts(tables["Interval Table4"]), (Texts{"2 / 1", "2 / 3"}))
        << "sink 0 is taken by period 2, sink 1 has no intervals";
    EXPECT_TRUE(HasText(tables["Interval Table4"][2]) && FirstCell(tables["Interval Table4"][2]).empty())
        << "the second interval of sink 0 follows its first";
    EXPECT_EQ(Starts(tables["Passive Sink Table"]), (Texts{"2 / 1", "2 / 3"}));
    EXPECT_NE(tables["Time Varying Properties Table1"][0].find("\"1\" | \"0  a\" | \"-2\" | \"\" |"),
              std::string::npos)
        << "no time step for a period of negative increments\n"
        << tables["Time Varying Properties Table1"][0];
}

// A sink list shorter than the increments (here empty) lists no interval, with or without
// time-varying properties.
TEST(ReportVariableSectionsTest, EmptySinkList) {
    for (const bool variable : {true, false}) {
        ModelDocument model = TimeVaryingModel();
        model.VariableProperties = variable;
        model.SinkList.clear();
        auto tables = BodyRows(Sections(model));
        for (const char* name : {"Interval Table4", "Passive Sink Table"}) {
            for (const std::string& row : tables[name])
                EXPECT_FALSE(HasText(row))
                    << name << (variable ? " with" : " without") << " time-varying properties: " << row;
        }
        EXPECT_TRUE(tables["Passive Sink Table"].empty());
    }
}

}  // namespace
}  // namespace quellix::test

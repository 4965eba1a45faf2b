/*
 * Tests the model record types. A default-built ModelDocument must be empty apart from its result
 * view. Copying a filled document must give an independent copy, and equality must notice an edit
 * anywhere, nested lists included. Colour packing must put red in the low byte. FilledModel builds
 * the fixture for the copy test, and each edit in that test works on its own fresh copy.
 */
#include "model/records/ModelDocument.h"

#include "model/records/Preferences.h"
#include "model/records/Color.h"
#include "model/records/ModelDefaults.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quellix {
namespace {

// A model with something in every nested list: two layers (one fractured), a sink with two
// intervals, two time-varying periods, sorption coefficients, results with depths, a comparison set,
// Monte Carlo variables and results, and working units.
ModelDocument FilledModel() {
    ModelDocument doc;
    // Defaults are applied first, so the assignments below add to or override them.
    SetModelDefaults(doc, SPref{}, 5);
    doc.LayerList.resize(2);
    doc.LayerList[1].Name = "Aquifer";
    doc.LayerList[1].FractureType = 2;
    doc.LayerList[1].Fractures.Spacing1 = 0.5;
    // nLayers is kept equal to LayerList's size of 2.
    doc.GeneralData.nLayers = 2;

    SSink sink;
    // NGroups matches the two groups, and the second interval starts at 1.0, the first interval's
    // MaxDepth.
    sink.NGroups = 2;
    sink.Groups = {SSinkGroup{}, SSinkGroup{}};
    sink.Groups[0].MaxDepth = 1.0;
    sink.Groups[1].MinDepth = 1.0;
    sink.Groups[1].MaxDepth = 3.0;
    doc.SinkList = {sink};

    doc.VariableData.NGroups = 2;
    doc.VariableData.Groups.resize(2);
    doc.VariableData.Groups[1].EndTime = 100.0;

    doc.SorptionType = 4;
    // Coeff1, uCoeff and Coeff2 have one entry per index, two each here.
    doc.FreundlichData.Coeff1 = {1.5, 2.5};
    doc.FreundlichData.uCoeff = {"mL/g", "mL/g"};
    doc.FreundlichData.Coeff2 = {0.8, 0.9};

    doc.OutputData.nTimes = 1;
    doc.OutputData.nDepths = 2;
    // One time at 10.0 with two depth pairs matches nTimes 1 and nDepths 2; the second value of
    // each pair is conc, as the Depths[1].conc edit shows.
    doc.OutputData.Times = {SOutputTime{10.0, 0.1, 0.2, {{0.0, 1000.0}, {1.0, 12.5}}}};
    doc.ImportedOutputList = {doc.OutputData};
    // The comparison set starts as a copy of OutputData, and its uTime is changed so the two
    // records differ.
    doc.ImportedOutputList[0].uTime = "Field data";
    doc.SorptionIterations = {3};
    doc.SorptionMaxChange = {0.25f};

    doc.MonteCarlo = true;
    // The second value of each point pair is Prob, as the edit of Points[1].Prob shows.
    doc.MonteVarList = {SMonteVar{1, 3, 2, 0, 0, 0.0, 0.0, 0.0, {{1.0, 0.0}, {2.0, 1.0}}}};
    doc.MonteResultData.Conc = {{{1.0, 2.0}}};
    doc.MonteResultData.Time = {{10.0}};
    doc.MonteResultData.Value = {{1.5}};
    doc.MonteDepthResultList = {
        SMonteDepthResult{1.0, {SMonteDistribution{0.0, 1.0, 3, 0.3, 0.3, 0.15}}, 5.0, {}, 8.0}};
    doc.MonteVarResultList = {SMonteVarResult{1, {SMonteDistribution{}}, 1.25f}};

    doc.ExecuteTimesList = {{10.0, "year"}};
    doc.ExecuteDepthsList = {{1.0, "m"}};
    doc.Units.LengthUnit = "m";
    doc.Units.RateUnit = "mg/L/a";
    return doc;
}

TEST(ModelRecord, NewDocumentIsEmptyExceptTheResultView) {
    const ModelDocument doc;
    // OutputView is the only member checked with a nonzero default, 4.
    EXPECT_EQ(doc.OutputView, 4);
    EXPECT_EQ(doc.ModelID, 0);
    EXPECT_FALSE(doc.DataSaved);
    EXPECT_EQ(doc.MaxThickness, 0.0);
    EXPECT_TRUE(doc.uTime.empty() && doc.uDepth.empty() && doc.uConc.empty());
    EXPECT_TRUE(doc.LayerList.empty());
    EXPECT_TRUE(doc.SorptionIterations.empty());
    EXPECT_TRUE(doc.SorptionMaxChange.empty());
    EXPECT_EQ(doc.GeneralData, SGeneralData{});
    EXPECT_EQ(doc.LandfillData, SLandfill{});
    EXPECT_EQ(doc.Units, WorkingUnits{});
    // Whole-document equality must hold too, so operator== has to agree with the member checks
    // above.
    EXPECT_EQ(doc, ModelDocument{});
}

// A dialog receives a copy, changes it and is cancelled: the model must not have changed anywhere,
// nested lists included.
TEST(ModelRecord, ChangingACopyLeavesTheOriginalUntouched) {
    const ModelDocument original = FilledModel();
    const std::vector<std::pair<const char*, std::function<void(ModelDocument&)>>> edits = {
        {"sink interval", [](ModelDocument& d) { d.SinkList[0].Groups[1].MaxDepth = 4.0; }},
        {"sink interval added", [](ModelDocument& d) { d.SinkList[0].Groups.emplace_back(); }},
        {"time-varying period", [](ModelDocument& d) { d.VariableData.Groups[1].EndTime = 200.0; }},
        {"fracture set", [](ModelDocument& d) { d.LayerList[1].Fractures.Spacing1 = 0.75; }},
        {"layer removed", [](ModelDocument& d) { d.LayerList.pop_back(); }},
        {"sorption coefficient", [](ModelDocument& d) { d.FreundlichData.Coeff1[1] = 3.5; }},
        {"output concentration", [](ModelDocument& d) { d.OutputData.Times[0].Depths[1].conc = 13.0; }},
        {"comparison set name", [](ModelDocument& d) { d.ImportedOutputList[0].uTime = "Other"; }},
        {"general distribution point", [](ModelDocument& d) { d.MonteVarList[0].Points[1].Prob = 0.9; }},
        {"raw Monte Carlo result", [](ModelDocument& d) { d.MonteResultData.Conc[0][0][1] = 2.5; }},
        {"distribution class",
         [](ModelDocument& d) { d.MonteDepthResultList[0].PeakConcDistr[0].numOccur = 4; }},
        {"geomembrane", [](ModelDocument& d) { d.LandfillData.Geomembrane[1].HoleSize = 2.0; }},
        {"secondary clay liner", [](ModelDocument& d) { d.LandfillData.Liner[1].Name = "Bentonite"; }},
        {"sorption diagnostics", [](ModelDocument& d) { d.SorptionMaxChange[0] = 0.5f; }},
        {"single-precision expected value",
         [](ModelDocument& d) { d.MonteVarResultList[0].expectedValue = 1.5f; }},
        {"working unit", [](ModelDocument& d) { d.Units.RateUnit = "mg/L/d"; }},
        {"window scalar", [](ModelDocument& d) { d.OutputView = 0; }},
    };
    // SCOPED_TRACE tags each failure with the edit's name.
    for (const auto& [what, edit] : edits) {
        SCOPED_TRACE(what);
        // Each edit gets a fresh copy of the untouched original, so edits never add up across the
        // loop.
        const ModelDocument before = original;
        ModelDocument copy = original;
        ASSERT_EQ(copy, original);
        edit(copy);
        // Without this check, an operator== that skipped the edited member would let the test pass
        // without testing anything.
        EXPECT_NE(copy, original) << "the edit must show in the copy's comparison";
        EXPECT_EQ(original, before);
        // The size checks catch a copy that shares its vectors with the original, where
        // emplace_back or pop_back on the copy would change these counts.
        EXPECT_EQ(original.SinkList[0].Groups.size(), 2u);
        EXPECT_EQ(original.LayerList.size(), 2u);
    }
}

TEST(ModelRecord, ColoursAreInWindowsByteOrder) {
    // Red goes in the low byte: 245 is 0xF5, 135 is 0x87 and 66 is 0x42, which gives 0x004287F5
    // with the top byte zero.
    EXPECT_EQ(MakeColor(245, 135, 66), 0x004287F5u);
    EXPECT_EQ(MakeColor(0, 0, 128), 0x00800000u);
    // RedOf, GreenOf and BlueOf undo MakeColor on the same packed value.
    EXPECT_EQ(RedOf(0x004287F5u), 245);
    EXPECT_EQ(GreenOf(0x004287F5u), 135);
    EXPECT_EQ(BlueOf(0x004287F5u), 66);
}

}  // namespace
}  // namespace quellix

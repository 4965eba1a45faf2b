#pragma once

// Fixture files of the version-6 import tests and the checks they share.

#include "model/records/ModelDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>

namespace quellix::version6test {

// Beside this header; CTest names the source folder, a test binary run by hand finds it from here.
inline std::filesystem::path FixtureFolder() {
    const char* source = std::getenv("QUELLIX_SOURCE_DIR");
    if (source != nullptr) return std::filesystem::path(source) / "tests/model/version6/fixtures";
    return std::filesystem::path(__FILE__).parent_path() / "fixtures";
}

// The bytes of a fixture file; empty when it cannot be read (the test then fails on its content).
inline std::string FixtureBytes(const std::string& name) {
    std::ifstream in(FixtureFolder() / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The lists of a model agree with the counts that the engine, the dialogs and the storage use.
inline void ExpectListsAgreeWithCounts(const ModelDocument& doc, const std::string& context) {
    SCOPED_TRACE(context);
    EXPECT_EQ(static_cast<std::size_t>(doc.GeneralData.nLayers), doc.LayerList.size());
    EXPECT_GE(doc.GeneralData.nLayers, 0);
    const int sublayers = std::accumulate(doc.LayerList.begin(), doc.LayerList.end(), 0,
                                          [](int sum, const SLayer& l) { return sum + l.NSubLayer; });
    EXPECT_LE(sublayers, 999) << "the engine serves at most 999 sublayers";
    for (const SLayer& layer : doc.LayerList) EXPECT_GE(layer.NSubLayer, 0);
    if (doc.SorptionType == 4 || doc.SorptionType == 8) {
        const SFreundlich& s = doc.SorptionType == 4 ? doc.FreundlichData : doc.LangmuirData;
        EXPECT_EQ(s.Coeff1.size(), doc.LayerList.size());
        EXPECT_EQ(s.uCoeff.size(), doc.LayerList.size());
        EXPECT_EQ(s.Coeff2.size(), doc.LayerList.size());
    }
    EXPECT_EQ(static_cast<std::size_t>(doc.DecayData.NRanges), doc.DecayGrpList.size());
    EXPECT_GE(doc.ProfileGroupList.size(), static_cast<std::size_t>(std::max(doc.ProfileData.NSubLayers, 0)));
    EXPECT_GE(doc.ProfileData.NSubLayers, 0);
    const SVariable& v = doc.VariableData;
    EXPECT_GE(v.NGroups, 0);
    EXPECT_LE(v.NGroups, 400) << "the engine takes at most 400 periods";
    EXPECT_GE(v.Groups.size(), static_cast<std::size_t>(std::max(v.NGroups, 0)));
    long long increments = 0;
    for (int i = 0; i < v.NGroups && static_cast<std::size_t>(i) < v.Groups.size(); ++i)
        increments += v.Groups[static_cast<std::size_t>(i)].Increments;
    if (v.NGroups == static_cast<int>(v.Groups.size())) {
        EXPECT_EQ(increments, v.NIncrements);
    }
    EXPECT_EQ(static_cast<std::size_t>(v.NSink), doc.SinkList.size());
    for (const SSink& sink : doc.SinkList)
        EXPECT_EQ(static_cast<std::size_t>(sink.NGroups), sink.Groups.size());
    EXPECT_EQ(static_cast<std::size_t>(doc.NVar), doc.MonteVarList.size());
    for (const SMonteVar& var : doc.MonteVarList)
        EXPECT_EQ(static_cast<std::size_t>(var.NPoints), var.Points.size());
    EXPECT_GE(doc.NRange, 0);
    EXPECT_EQ(static_cast<std::size_t>(doc.ExecuteData.NTimes), doc.ExecuteTimesList.size());
    EXPECT_EQ(static_cast<std::size_t>(doc.ExecuteData.NDepths), doc.ExecuteDepthsList.size());
    EXPECT_TRUE(doc.GeneralData.MaxDepth > 0.0 && std::isfinite(doc.GeneralData.MaxDepth))
        << doc.GeneralData.MaxDepth;
    EXPECT_EQ(doc.GeneralData.uMaxDepth, doc.Units.LengthUnit);
}

}  // namespace quellix::version6test

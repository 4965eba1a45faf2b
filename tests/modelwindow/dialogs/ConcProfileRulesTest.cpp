// The list rules of the initial concentration profile dialog: the sublayer table, the moves over it and
// the resizing of the depth intervals.
#include "modelwindow/dialogs/ConcProfileRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quellix {
namespace {

// Builds a layer of the given thickness split into the given number of sublayers; the unit
// defaults to the metre, so tests that pass none work in metres.
SLayer Layer(double thickness, int sublayers, const std::string& unit = "m") {
    SLayer layer;
    layer.Thickness = thickness;
    layer.NSubLayer = sublayers;
    layer.uThickness = unit;
    return layer;
}

// Gives top and bottom depth one unit text; the braces fill the fields in order: top, bottom,
// concentration, top unit, bottom unit, concentration unit.
SProfileGroup Entry(double top, double bottom, double conc, const std::string& uDepth = "cm",
                    const std::string& uConc = "g/L") {
    return {top, bottom, conc, uDepth, uDepth, uConc};
}

struct Span {
    double Top, Bottom;
};

// Checks only the first spans.size() entries, so a list with entries beyond the table still
// passes. ASSERT_GE ends the helper before it indexes past a shorter list. Depths are compared
// within 1e-12 because converted sums such as 0.3048 + 0.25 are inexact.
void ExpectSpans(const std::vector<SProfileGroup>& list, const std::vector<Span>& spans) {
    ASSERT_GE(list.size(), spans.size());
    for (std::size_t j = 0; j < spans.size(); ++j) {
        EXPECT_NEAR(list[j].TopDepth, spans[j].Top, 1e-12) << "top of entry " << j;
        EXPECT_NEAR(list[j].BottomDepth, spans[j].Bottom, 1e-12) << "bottom of entry " << j;
    }
}

// 2 m in 2 sublayers over 6 m in 3: sublayers of 1, 1, 2, 2, 2 m and a final entry at the base, 10 m.
const std::vector<SLayer> kTwoLayers = {Layer(2.0, 2), Layer(6.0, 3)};
// The base entry spans 8 to 10 m. It starts at the bottom of the last layer and is as thick as
// that layer's last sublayer, 6 / 3 = 2 m.
const std::vector<Span> kTwoLayerSpans = {{0, 1}, {1, 2}, {2, 4}, {4, 6}, {6, 8}, {8, 10}};

// Layers and model are both in feet, so nothing is converted and the spans match the metre ones.
// The return value counts the entries written. Each new entry gets concentration zero and the
// units passed in.
TEST(ConcProfileSublayerTable, EmptyProfileGetsOneEntryPerSublayerAndOneAtTheBase) {
    std::vector<SProfileGroup> list;
    EXPECT_EQ(FillSublayerTable(list, {Layer(2.0, 2, "ft"), Layer(6.0, 3, "ft")}, 2, "ft", "mg/L"), 6);
    ASSERT_EQ(list.size(), 6U);
    ExpectSpans(list, kTwoLayerSpans);
    for (const SProfileGroup& entry : list) {
        EXPECT_EQ(entry.Conc, 0.0);
        EXPECT_EQ(entry.uTopDepth, "ft");
        EXPECT_EQ(entry.uBottomDepth, "ft");
        EXPECT_EQ(entry.uConc, "mg/L");
    }
}

TEST(ConcProfileSublayerTable, RebuildRecomputesDepthsAndKeepsWhatWasTyped) {
    // A table of the layers before the second one grew from 6 m to 9 m, with its concentrations and units,
    // and one entry beyond the table.
    std::vector<SProfileGroup> list;
    // Odd entries use metres and even ones centimetres, so a unit kept in the wrong entry would
    // show.
    for (int j = 0; j < 7; ++j) list.push_back(Entry(j, j + 1, 10.0 + j, j % 2 ? "m" : "cm"));
    const std::vector<SProfileGroup> before = list;
    const std::vector<SLayer> layers = {Layer(2.0, 2, "ft"), Layer(9.0, 3, "ft")};
    // Returns 6, the size of the table (five sublayers and the base), not the 7 entries the list
    // holds.
    EXPECT_EQ(FillSublayerTable(list, layers, 2, "ft", "mg/L"), 6);
    ASSERT_EQ(list.size(), 7U);
    // The second layer's 9 ft over 3 sublayers gives 3 ft each, so its tops move to 2, 5 and 8 and
    // the base runs from 11 to 14 ft.
    ExpectSpans(list, {{0, 1}, {1, 2}, {2, 5}, {5, 8}, {8, 11}, {11, 14}});
    for (std::size_t j = 0; j < 6; ++j) {
        EXPECT_EQ(list[j].Conc, before[j].Conc) << j;
        EXPECT_EQ(list[j].uTopDepth, before[j].uTopDepth) << j;
        EXPECT_EQ(list[j].uConc, before[j].uConc) << j;
    }
    EXPECT_EQ(list[6], before[6]) << "an entry beyond the table stays as it was";
}

TEST(ConcProfileSublayerTable, DepthsAreInTheModelsDepthUnitWhateverTheLayersUnits) {
    struct Case {
        const char* Name;
        std::vector<SLayer> Layers;
        std::string uDepth;
        std::vector<Span> Spans;
    };
    // Worked case: 1 ft is 0.3048 m, and 50 cm in two sublayers adds 0.25 m each. So the base
    // entry starts at 0.8048 m and ends at 1.0548 m.
    const std::vector<Case> cases = {
        {"50 cm in 2 in a metre model", {Layer(50.0, 2, "cm")}, "m", {{0, 0.25}, {0.25, 0.5}, {0.5, 0.75}}},
        {"feet and centimetres in a metre model",
         {Layer(1.0, 1, "ft"), Layer(50.0, 2, "cm")},
         "m",
         {{0, 0.3048}, {0.3048, 0.5548}, {0.5548, 0.8048}, {0.8048, 1.0548}}},
        {"metres in a centimetre model", {Layer(1.0, 2, "m")}, "cm", {{0, 50}, {50, 100}, {100, 150}}},
        {"an empty model unit is the metre",
         {Layer(50.0, 2, "cm")},
         "",
         {{0, 0.25}, {0.25, 0.5}, {0.5, 0.75}}},
        {"an empty layer unit is the metre", {Layer(0.5, 1, "")}, "cm", {{0, 50}, {50, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<SProfileGroup> list;
        // nLayers is the full layer count here, so every layer is used.
        const int count =
            FillSublayerTable(list, c.Layers, static_cast<int>(c.Layers.size()), c.uDepth, "mg/L");
        EXPECT_EQ(count, static_cast<int>(c.Spans.size()));
        ExpectSpans(list, c.Spans);
    }
}

TEST(ConcProfileSublayerTable, LayersThatAddNoSublayers) {
    struct Case {
        const char* Name;
        std::vector<SLayer> Layers;
        int NLayers;
        int Count;
        std::vector<Span> Spans;
    };
    // With no layers, or a negative count, only the base entry remains, at depth 0 with no
    // thickness. With nLayers 1 only the first layer is kept, and its 1 m sublayers also size the
    // base entry at 2 to 3 m.
    const std::vector<Case> cases = {
        {"no layers", {}, 0, 1, {{0, 0}}},
        {"negative number of layers", kTwoLayers, -1, 1, {{0, 0}}},
        {"nLayers bounds the layers", kTwoLayers, 1, 3, {{0, 1}, {1, 2}, {2, 3}}},
        {"nLayers beyond the list", kTwoLayers, 5, 6, kTwoLayerSpans},
        // A layer without sublayers adds no depth, as in a run; no division by zero.
        {"layer without sublayers", {Layer(2.0, 2), Layer(4.0, 0), Layer(6.0, 3)}, 3, 6, kTwoLayerSpans},
        {"negative number of sublayers",
         {Layer(2.0, 2), Layer(4.0, -3), Layer(6.0, 3)},
         3,
         6,
         kTwoLayerSpans},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<SProfileGroup> list;
        EXPECT_EQ(FillSublayerTable(list, c.Layers, c.NLayers, "m", "mg/L"), c.Count);
        EXPECT_EQ(static_cast<int>(list.size()), c.Count);
        ExpectSpans(list, c.Spans);
    }
}

TEST(ConcProfileSublayerTable, AbsurdSublayerCountsStopAtWhatAColumnHolds) {
    // A model read from a file may carry any count; the table never grows past 999 sublayers.
    std::vector<SProfileGroup> list;
    // The first layer gives entries 0 to 3, so entry 4 starts at 1 m. The second layer's sublayers
    // are 1000 / 2e9 = 5e-7 m thick.
    const std::vector<SLayer> layers = {Layer(1.0, 4), Layer(1000.0, 2000000000), Layer(3.0, 3)};
    EXPECT_EQ(FillSublayerTable(list, layers, 3, "m", "mg/L"), kMaxLayerCount + 1);
    EXPECT_EQ(list.size(), static_cast<std::size_t>(kMaxLayerCount + 1));
    EXPECT_NEAR(list[4].TopDepth, 1.0, 1e-12);
    // Only 995 of those sublayers fit beside the first layer's 4 before the cap of 999. So the
    // base entry starts 995 such steps below 1 m, and the third layer never appears.
    EXPECT_NEAR(list.back().TopDepth, 1.0 + 995 * 5e-7, 1e-9);
}

TEST(ConcProfileSublayerMoves, NextStopsAtTheLastSublayerLastReachesTheBase) {
    // Six entries: five sublayers (0..4) and the base (5).
    struct Case {
        ListMove Move;
        int From;
        std::optional<int> To;
    };
    // First and Previous give nothing from index 0. Next stops at 4, the last sublayer, and gives
    // nothing from there or from the base. Last jumps to the base at 5 from 0 or 3, but gives
    // nothing from 4 or 5.
    const std::vector<Case> cases = {
        {ListMove::First, 0, std::nullopt},
        {ListMove::First, 5, 0},
        {ListMove::Previous, 0, std::nullopt},
        {ListMove::Previous, 5, 4},
        {ListMove::Next, 0, 1},
        {ListMove::Next, 3, 4},
        {ListMove::Next, 4, std::nullopt},
        {ListMove::Next, 5, std::nullopt},
        {ListMove::Last, 0, 5},
        {ListMove::Last, 3, 5},
        {ListMove::Last, 4, std::nullopt},
        {ListMove::Last, 5, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SublayerMoveTarget(c.Move, c.From, 6), c.To)
            << "move " << static_cast<int>(c.Move) << " from " << c.From;
    // A table of one entry (no layers) and an empty list go nowhere.
    for (const ListMove move : {ListMove::First, ListMove::Previous, ListMove::Next, ListMove::Last}) {
        // Count 1 holds only the base entry and count 0 holds nothing, so no move has a target
        // even from index 0.
        EXPECT_EQ(SublayerMoveTarget(move, 0, 1), std::nullopt);
        EXPECT_EQ(SublayerMoveTarget(move, 0, 0), std::nullopt);
    }
}

// held keeps the entries cut off by a smaller count. A larger count restores them in order before
// it makes any new entry.
TEST(ConcProfileIntervals, CutEntriesComeBackAsTheyWere) {
    const std::vector<SProfileGroup> start = {Entry(0, 1, 5, "ft", "mg/L"), Entry(1, 3, 7), Entry(3, 4, 9)};
    std::vector<SProfileGroup> list = start;
    std::vector<SProfileGroup> held;
    // "12" typed over "3" passes through "1".
    ResizeIntervals(list, held, 1, "m", "µg/L");
    EXPECT_EQ(list, std::vector<SProfileGroup>(start.begin(), start.begin() + 1));
    // Count 0 moves the remaining entry into held as well, so all three are kept there.
    ResizeIntervals(list, held, 0, "m", "µg/L");
    EXPECT_TRUE(list.empty());
    // Growing to 12 first restores the three held entries, then adds nine new ones. The restored
    // first entry carries ft and mg/L, so those units are used instead of the model units passed
    // here.
    ResizeIntervals(list, held, 12, "m", "µg/L");
    ASSERT_EQ(list.size(), 12U);
    EXPECT_EQ(std::vector<SProfileGroup>(list.begin(), list.begin() + 3), start);
    // New entries: zeros and the units of the first entry.
    for (std::size_t j = 3; j < 12; ++j) EXPECT_EQ(list[j], Entry(0, 0, 0, "ft", "mg/L")) << j;
    // Nothing stays held once every cut entry is back.
    EXPECT_TRUE(held.empty());

    // A negative count empties the list like 0, and nothing is lost.
    ResizeIntervals(list, held, -4, "m", "µg/L");
    EXPECT_TRUE(list.empty());
    ResizeIntervals(list, held, 3, "m", "µg/L");
    EXPECT_EQ(list, start);
}

TEST(ConcProfileIntervals, NewEntriesOfAnEmptyListTakeTheModelUnits) {
    std::vector<SProfileGroup> list;
    std::vector<SProfileGroup> held;
    // With both the list and held empty there is no first entry to copy. New entries therefore
    // take the model depth unit for top and bottom, and the model concentration unit.
    ResizeIntervals(list, held, 2, "m", "µg/L");
    ASSERT_EQ(list.size(), 2U);
    EXPECT_EQ(list[0], Entry(0, 0, 0, "m", "µg/L"));
    EXPECT_EQ(list[1], Entry(0, 0, 0, "m", "µg/L"));
}

}  // namespace
}  // namespace quellix

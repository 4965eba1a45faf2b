// What the Non-Linear Sorption dialog does with the sorption type and the per-layer coefficient lists.
#include "modelwindow/dialogs/NonLinearRules.h"

#include "controls/ListNavigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quellix {
namespace {

TEST(NonLinearRulesTest, StoredTypesAndItemsMapBothWays) {
    struct Case {
        int Type;
        int Item;
    };
    // Any stored type but 0 and 4 is shown as Langmuir (item 2).
    for (const Case c : {Case{0, 0}, Case{4, 1}, Case{8, 2}, Case{12, 2}, Case{-1, 2}, Case{1, 2}}) {
        EXPECT_EQ(SorptionItemOf(c.Type), c.Item) << "type " << c.Type;
    }
    // No selection (-1) and an item the group does not have give "none".
    for (const Case c : {Case{0, 0}, Case{4, 1}, Case{8, 2}, Case{0, -1}, Case{0, 3}}) {
        EXPECT_EQ(SorptionTypeOfItem(c.Item), c.Type) << "item " << c.Item;
    }
}

SFreundlich Record(std::vector<double> coeff1, std::vector<std::string> units, std::vector<double> coeff2) {
    SFreundlich record;
    record.Iterations = 50;
    record.MinConc = 0.001;
    record.uMinConc = "mg/L";
    record.Coeff1 = std::move(coeff1);
    record.uCoeff = std::move(units);
    record.Coeff2 = std::move(coeff2);
    return record;
}

TEST(NonLinearRulesTest, EveryLayerGetsAnEntryAndEntriesThereAreKept) {
    struct Case {
        const char* What;
        SFreundlich Given;
        int NumLayers;
        SFreundlich Expected;
    };
    const Case cases[] = {
        {"no data, three layers", Record({}, {}, {}), 3,
         Record({0, 0, 0}, {"m3/kg", "m3/kg", "m3/kg"}, {0, 0, 0})},
        {"a layer added after the coefficients were entered",
         Record({2.5, 3.5}, {"mL/g", "cm3/g"}, {0.7, 0.8}), 3,
         Record({2.5, 3.5, 0}, {"mL/g", "cm3/g", "m3/kg"}, {0.7, 0.8, 0})},
        {"lists of different lengths from a file", Record({2.5, 3.5}, {"mL/g"}, {}), 2,
         Record({2.5, 3.5}, {"mL/g", "m3/kg"}, {0, 0})},
        {"a layer removed: nothing is shortened", Record({2.5, 3.5}, {"mL/g", "cm3/g"}, {0.7, 0.8}), 1,
         Record({2.5, 3.5}, {"mL/g", "cm3/g"}, {0.7, 0.8})},
        {"no layers", Record({}, {}, {}), 0, Record({}, {}, {})},
        {"a negative number of layers", Record({1}, {"mL/g"}, {2}), -4, Record({1}, {"mL/g"}, {2})},
    };
    for (const Case& c : cases) {
        SFreundlich record = c.Given;
        SizeLayerCoefficients(record, c.NumLayers);
        EXPECT_EQ(record, c.Expected) << c.What;
    }
}

TEST(NonLinearRulesTest, AnAbsurdNumberOfLayersIsNotAllocated) {
    // A number of layers read from a damaged file: the lists grow only to the most layers a model has.
    SFreundlich record = Record({4}, {"mL/g"}, {0.5});
    SizeLayerCoefficients(record, 2'000'000'000);
    ASSERT_EQ(record.Coeff1.size(), static_cast<std::size_t>(kMaxLayerCount));
    EXPECT_EQ(record.uCoeff.size(), record.Coeff1.size());
    EXPECT_EQ(record.Coeff2.size(), record.Coeff1.size());
    EXPECT_EQ(record.Coeff1[0], 4);
    EXPECT_EQ(record.uCoeff[998], "m3/kg");
    EXPECT_EQ(SorptionLayerCount(record, 2'000'000'000), kMaxLayerCount);
}

TEST(NonLinearRulesTest, OnlyLayersWithAnEntryInEveryListAreVisited) {
    // Layer 3 has no unit.
    const SFreundlich record = Record({1, 2, 3}, {"mL/g", "mL/g"}, {1, 2, 3});
    struct Case {
        int NumLayers;
        int Count;
    };
    for (const Case c : {Case{3, 2}, Case{1, 1}, Case{0, 0}, Case{-2, 0}}) {
        EXPECT_EQ(SorptionLayerCount(record, c.NumLayers), c.Count) << "layers " << c.NumLayers;
    }
}

}  // namespace
}  // namespace quellix

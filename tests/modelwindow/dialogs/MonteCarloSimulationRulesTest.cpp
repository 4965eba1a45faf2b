// ---- The list rules of the Monte Carlo and sensitivity dialog ----
#include "modelwindow/dialogs/MonteCarloSimulationRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quellix {
namespace {

// A triangular variable of layer `layer` with two points of a table.
SMonteVar Variable(int code, double minimum, int layer) {
    // Every field depends on the arguments, so variables built with different codes, minima or
    // layers compare unequal. Mode and Maximum sit 1 and 2 above the minimum: minimum 5 gives 5, 6
    // and 7, with points at 5 and 7. NPoints matches the two stored points.
    SMonteVar v;
    v.Code = code;
    v.Distr = 2;
    v.NPoints = 2;
    v.TimeGroup = 3;
    v.LayerNo = layer;
    v.Minimum = minimum;
    v.Mode = minimum + 1.0;
    v.Maximum = minimum + 2.0;
    v.Points = {{minimum, 0.25}, {minimum + 2.0, 1.0}};
    return v;
}

// FirstMonteVariable is the start value for an empty list. AddedMonteVariable copies its source
// except for the layer and the points.
TEST(MonteCarloSimulationRules, NewVariablesStartFromTheFirstWithLayerOneAndNoPoints) {
    const SMonteVar first = FirstMonteVariable();
    EXPECT_EQ(first.Code, 0) << "initial source concentration";
    EXPECT_EQ(first.Distr, 1) << "uniform";
    EXPECT_EQ(first.TimeGroup, 1);
    EXPECT_EQ(first.LayerNo, 1);
    EXPECT_EQ(first.NPoints, 0);
    EXPECT_EQ(first.Minimum, 0.0);
    EXPECT_EQ(first.Mode, 0.0);
    EXPECT_EQ(first.Maximum, 0.0);
    EXPECT_TRUE(first.Points.empty());

    // The source has code 3, minimum 5, layer 4 and two points. The copy keeps code 3, minimum 5,
    // NPoints 2 and time group 3, but gets layer 1 and an empty point list.
    const SMonteVar added = AddedMonteVariable(Variable(3, 5.0, 4));
    SMonteVar expected = Variable(3, 5.0, 4);
    expected.LayerNo = 1;
    expected.Points.clear();  // the number of points is copied, the points are not
    EXPECT_EQ(added, expected);
}

TEST(MonteCarloSimulationRules, CountsCutHideVariablesAndGrowingBringsThemBack) {
    const SMonteVar a = Variable(2, 1.0, 2), b = Variable(3, 10.0, 3), c = Variable(4, 100.0, 5);
    // This is what AddedMonteVariable makes of `a`. In the cases it stands for each slot created
    // past the stored variables, so a count that grows beyond them appends copies of the first
    // variable.
    SMonteVar added = a;
    added.LayerNo = 1;
    added.Points.clear();
    struct Case {
        const char* Name;
        std::vector<SMonteVar> Before;
        std::vector<int> Counts;  // typed in turn
        std::vector<SMonteVar> Taken;
    };
    // Each case builds a CountedList from Before, applies each typed count in turn, and compares
    // the variables in use. In "12 over 3", typing 1 leaves only `a` in use while `b` and `c` stay
    // stored. Typing 12 then brings `b` and `c` back unchanged and appends nine copies: 3 + 9 =
    // 12.
    const std::vector<Case> cases = {
        {"an empty list starts with the first variable",
         {},
         {2},
         {FirstMonteVariable(), FirstMonteVariable()}},
        {"raising copies the first variable", {a, b}, {4}, {a, b, added, added}},
        {"lowering cuts at the end", {a, b, c}, {1}, {a}},
        {"cut variables come back unchanged", {a, b, c}, {1, 3}, {a, b, c}},
        {"typing 12 over 3 passes through 1",
         {a, b, c},
         {1, 12},
         {a, b, c, added, added, added, added, added, added, added, added, added}},
        {"0 and below leave the list", {a, b}, {0, -3}, {a, b}},
        {"an empty list stays empty at 0", {}, {0}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        // As the cases show, the list keeps variables beyond its count, and Taken() returns only
        // the first Count of them.
        CountedList<SMonteVar> list(test.Before);
        for (int count : test.Counts) SetMonteVariableCount(list, count);
        EXPECT_EQ(list.Taken(), test.Taken);
    }
}

// HoldMonteVariable grows the list only when the index lies past its end. Indexes 0 and -1 leave
// one variable. Index 2 appends two copies made by AddedMonteVariable from the first variable. On
// an empty list, index 0 gives FirstMonteVariable.
TEST(MonteCarloSimulationRules, HoldingAVariableExtendsOnlyWhenNeeded) {
    const SMonteVar a = Variable(1, 1.0, 1);
    CountedList<SMonteVar> list(std::vector<SMonteVar>{a});
    HoldMonteVariable(list, 0);
    HoldMonteVariable(list, -1);
    EXPECT_EQ(list.Count(), 1);
    HoldMonteVariable(list, 2);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[2], AddedMonteVariable(a));

    CountedList<SMonteVar> empty;
    HoldMonteVariable(empty, 0);
    ASSERT_EQ(empty.Count(), 1);
    EXPECT_EQ(empty[0], FirstMonteVariable());
}

TEST(MonteCarloSimulationRules, PointsGrowAsCopiesOfTheFirstAndAreNeverCut) {
    const std::vector<SMonteGenPoints> three = {{1.0, 0.1}, {2.0, 0.5}, {3.0, 1.0}};
    struct Case {
        const char* Name;
        std::vector<SMonteGenPoints> Before;
        int Count;
        std::vector<SMonteGenPoints> After;
    };
    // Raising 3 to 5 appends two copies of the first point {1.0, 0.1}. A count of 2 or -1 keeps
    // all three points. An empty list grows with {0, 0} points.
    const std::vector<Case> cases = {
        {"raised from 3 to 5", three, 5, {{1.0, 0.1}, {2.0, 0.5}, {3.0, 1.0}, {1.0, 0.1}, {1.0, 0.1}}},
        {"lowered from 3 to 2", three, 2, three},
        {"0 and below", three, -1, three},
        {"a new first point is zero", {}, 2, {{0.0, 0.0}, {0.0, 0.0}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        std::vector<SMonteGenPoints> points = test.Before;
        ExtendGeneralPoints(points, test.Count);
        EXPECT_EQ(points, test.After);
    }
    // The buttons move within the number in use and within the points there are.
    EXPECT_EQ(NavigablePointCount(2, three), 2);
    // The result is the smaller of the count in use and the points stored, and a negative count
    // gives 0. For example, 5 over three points gives 3.
    EXPECT_EQ(NavigablePointCount(5, three), 3);
    EXPECT_EQ(NavigablePointCount(-1, three), 0);
}

TEST(MonteCarloSimulationRules, EachDistributionShowsItsControls) {
    struct Case {
        int Item;
        bool Bounds, Mode, Points;
        std::string Minimum, Maximum;
    };
    // Item 1 alone adds the mode. Item 2 shows only the point table with blank bound labels. Items
    // 3 and 4 relabel the bounds as mean and standard deviation. Items outside 0 to 4 show
    // nothing.
    const std::vector<Case> cases = {
        {0, true, false, false, "Minimum:", "Maximum:"},
        {1, true, true, false, "Minimum:", "Maximum:"},
        {2, false, false, true, "", ""},
        {3, true, false, false, "Mean:", "Standard Deviation:"},
        {4, true, false, false, "Mean:", "Standard Deviation:"},
        {-1, false, false, false, "", ""},
        {5, false, false, false, "", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE("item " + std::to_string(test.Item));
        const DistributionControls controls = DistributionControlsOf(test.Item);
        EXPECT_EQ(controls.Bounds, test.Bounds);
        EXPECT_EQ(controls.Mode, test.Mode);
        EXPECT_EQ(controls.Points, test.Points);
        EXPECT_EQ(controls.MinimumLabel, test.Minimum);
        EXPECT_EQ(controls.MaximumLabel, test.Maximum);
    }
    // Types 0 and 1 hide the control, 2 to 4 label it by layer, and 5 labels it by time group.
    // Shown is checked to be true exactly when the label is not empty.
    const std::vector<std::pair<int, std::string>> types = {{-1, ""},
                                                            {0, ""},
                                                            {1, ""},
                                                            {2, "Layer Number: "},
                                                            {3, "Layer Number: "},
                                                            {4, "Layer Number: "},
                                                            {5, "Time Group: "}};
    for (const auto& [item, label] : types) {
        SCOPED_TRACE("type " + std::to_string(item));
        EXPECT_EQ(LayerNumberControlOf(item).Shown, !label.empty());
        EXPECT_EQ(LayerNumberControlOf(item).Label, label);
    }
}

}  // namespace
}  // namespace quellix

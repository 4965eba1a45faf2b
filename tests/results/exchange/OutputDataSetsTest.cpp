// The typed-in comparison sets (the grid rule) and the copy of one output time of another model's
// stored results.
#include "results/exchange/OutputDataGrid.h"
#include "results/exchange/OutputTimeCopy.h"

#include "model/storage/ModelStorage.h"
#include "platform/Database.h"
#include "results/exchange/ImportRows.h"
#include "results/exchange/OutputExchange.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <cmath>
#include <string>
#include <vector>

namespace quellix {
namespace {

// Worked through: rows 2 and 3 leave the time empty and row 5 repeats 20, so each joins the time
// above it, and the all-empty last row adds nothing. nDepths is expected as 2, the depth count of
// time 20, although time 10 holds 3.
TEST(DataGrid, RowsWithoutATimeOrRepeatingItContinueTheTimeAbove) {
    const std::vector<GridRow> rows = {{"10", "0", "5"}, {"", "1", "4"}, {"", "2", "3"},
                                       {"20", "0", "6"}, {"20", "1", ""}, {"", "", ""}};
    SOutput set;
    // The name passed in becomes the set's uTime; true is returned because at least one row gives
    // a time, which the test of a grid without one sets against its false.
    ASSERT_TRUE(ReadGridIntoSet(rows, "Typed", set));
    EXPECT_EQ(set.uTime, "Typed");
    ASSERT_EQ(set.nTimes, 2);
    EXPECT_EQ(set.nDepths, 2);
    EXPECT_EQ(set.Times[0].Time, 10);
    EXPECT_EQ(set.Times[0].Depths, (std::vector<SOutputDepth>{{0, 5}, {1, 4}, {2, 3}}));
    EXPECT_EQ(set.Times[1].Time, 20);
    // The continuing row with an empty concentration is expected as {1, 0}, a 0 concentration, not
    // the -1 that a time's first row keeps in the next test.
    EXPECT_EQ(set.Times[1].Depths, (std::vector<SOutputDepth>{{0, 6}, {1, 0}}));
}

// Each case is read alone into a fresh set, and its whole vector of times is compared, so a depth
// too many or too few fails the case.
TEST(DataGrid, CellsThatAreNotNumbersReadAsMinusOne) {
    struct Case {
        const char* Name;
        std::vector<GridRow> Rows;
        std::vector<SOutputTime> Times;  // fluxes 0
    };
    // The cases mark where -1 and 0 differ: a time's first row keeps an empty cell as -1, a
    // continuing row's unreadable depth is expected as 0 ("1,5" gives {0, 2}), and a typed -1 time
    // counts as no time, so its row continues time 5.
    const std::vector<Case> cases = {
        {"a new time keeps an empty concentration as -1", {{"5", "0", ""}}, {{5, 0, 0, {{0, -1}}}}},
        {"and an empty depth", {{"5", " ", "2"}}, {{5, 0, 0, {{-1, 2}}}}},
        {"a typed -1 time continues the time above", {{"5", "0", "1"}, {"-1", "1", "2"}}, {{5, 0, 0, {{0, 1}, {1, 2}}}}},
        {"text and a decimal comma read as empty", {{"5", "0", "1"}, {"abc", "1,5", "2"}},
         {{5, 0, 0, {{0, 1}, {0, 2}}}}},
        {"a row of nothing but text is skipped", {{"5", "0", "1"}, {"a", "b", "c"}}, {{5, 0, 0, {{0, 1}}}}},
        {"rows before the first time are skipped", {{"", "1", "2"}, {"", "", "3"}, {"7", "0", "1"}},
         {{7, 0, 0, {{0, 1}}}}},
        {"a time typed again after another starts a third time", {{"1", "0", "1"}, {"2", "0", "2"}, {"1", "0", "3"}},
         {{1, 0, 0, {{0, 1}}}, {2, 0, 0, {{0, 2}}}, {1, 0, 0, {{0, 3}}}}},
    };
    for (const Case& c : cases) {
        SOutput set;
        ASSERT_TRUE(ReadGridIntoSet(c.Rows, "n", set)) << c.Name;
        EXPECT_EQ(set.Times, c.Times) << c.Name;
        // nTimes must equal the number of times read, so the stored counter and the vector agree.
        EXPECT_EQ(set.nTimes, static_cast<int>(c.Times.size())) << c.Name;
    }
}

// What OK refuses before the grid is read: each fault names its row (from 1), its column and the text,
// and points at the cell.
TEST(DataGrid, CellsThatCouldNotBeKeptAsTypedAreNamed) {
    struct Case {
        const char* Name;
        std::vector<GridRow> Rows;
        // An empty optional means GridProblem accepts the grid; otherwise it holds the first
        // fault, with a 0-based row and column for pointing at the cell.
        std::optional<GridFault> Fault;
    };
    // Messages count rows from 1 while Row and Column count from 0: "Row 3" in the concentration
    // column comes back as {2, 2}. A row of nothing but blanks or tabs counts as empty, so it is
    // neither a fault nor a row that needs a time.
    const std::vector<Case> cases = {
        {"a depth that is not a number",
         {{"10", "0", "5"}, {"", "abc", "4"}},
         GridFault{1, 1, "Row 2: the depth \"abc\" is not a number."}},
        {"a time", {{"ten", "0", "5"}}, GridFault{0, 0, "Row 1: the time \"ten\" is not a number."}},
        {"a concentration with a decimal comma",
         {{"10", "0", "5"}, {"", "", ""}, {"20", "1", "0,5"}},
         GridFault{2, 2, "Row 3: the concentration \"0,5\" is not a number."}},
        {"the first fault of a row, left to right",
         {{"x", "y", "z"}},
         GridFault{0, 0, "Row 1: the time \"x\" is not a number."}},
        {"a row above the first time",
         {{"", "", ""}, {"", "1", "2"}, {"7", "0", "1"}},
         GridFault{1, 0, "Row 2: the row has no time, and no row above gives one."}},
        {"a typed -1 is no time either",
         {{"-1", "0", "3"}, {"7", "0", "1"}},
         GridFault{0, 0, "Row 1: the row has no time, and no row above gives one."}},
        {"wholly empty rows, blanks and a concentration alone below a time are kept",
         {{"", "", ""}, {" ", "\t", ""}, {"10", "0", "5"}, {"", "", "4"}, {"", "", ""}},
         std::nullopt},
        {"numbers in every form the program reads",
         {{" 1e1 ", "+0.5", "-2"}, {"10", ".5", "3."}},
         std::nullopt},
        {"an empty grid", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<GridFault> fault = GridProblem(c.Rows);
        // Presence is checked first with ASSERT, so the fields below are read only when both sides
        // hold a fault.
        ASSERT_EQ(fault.has_value(), c.Fault.has_value());
        if (!fault) continue;
        EXPECT_EQ(fault->Message, c.Fault->Message);
        EXPECT_EQ(fault->Row, c.Fault->Row);
        EXPECT_EQ(fault->Column, c.Fault->Column);
    }
}

// None of the three rows gives a time: the first is empty, the second has none, and the third
// types -1, which counts as no time.
TEST(DataGrid, AGridWithoutADataRowLeavesTheSetAlone) {
    SOutput set;
    set.uTime = "Kept";
    set.nTimes = 1;
    set.nDepths = 1;
    set.Times = {{3, 0, 0, {{1, 2}}}};
    const SOutput before = set;
    // False leaves every field as it was, uTime too, so "New name" is not applied to a set that
    // read nothing.
    EXPECT_FALSE(ReadGridIntoSet({{"", "", ""}, {"", "4", "5"}, {"-1", "-1", "-1"}}, "New name", set));
    EXPECT_EQ(set, before);
}

// GridRowsOfSet writes one row per depth of each time, 2 + 2 here, each row carrying its time,
// then kGridSpareRows empty rows below for typing.
TEST(DataGrid, ASetShownAndReadBackUnchangedIsTheSameSetWithThreeEmptyRowsBelowIt) {
    SOutput set;
    set.uTime = "Field 2019";
    set.nTimes = 2;
    set.nDepths = 2;
    set.Times = {{0.1, 0, 0, {{0, 5.25}, {0.3, 1e-7}}}, {12.5, 0, 0, {{0, 4}, {0.3, 123456.789}}}};
    const std::vector<GridRow> rows = GridRowsOfSet(set);
    ASSERT_EQ(rows.size(), 4u + kGridSpareRows);
    // The second row is the second depth of time 0.1, and 1e-7 is written as "1e-07", text that
    // reads back to the same double.
    EXPECT_EQ(rows[1], (GridRow{"0.1", "0.3", "1e-07"}));
    for (std::size_t r = 4; r < rows.size(); ++r) EXPECT_EQ(rows[r], GridRow{}) << r;
    SOutput edited = set;
    // The spare rows read as empty and are skipped, so the set read back equals the original field
    // for field.
    ASSERT_TRUE(ReadGridIntoSet(rows, set.uTime, edited));
    EXPECT_EQ(edited, set);
}

// Comparison sets whose times hold different numbers of depths, saved with a model and read back from
// the file through a new connection: every point comes back.
TEST(ComparisonSetStorage, TimesWithDifferentNumbersOfDepthsKeepEveryPoint) {
    test::TempDir dir;
    // Each test works on its own copy of the built blank database, in a temporary folder.
    const std::filesystem::path file = test::CopyBuiltDatabase("blankQuellix.mdb", dir.Path());

    // Typed: four depths at 50 yr, three at 200 yr (the count of the last time).
    SOutput typed;
    // The row {"50", "3", "6"} repeats 50 and so continues that time, giving it four depths;
    // nDepths stays 3, the count of time 200.
    ASSERT_TRUE(ReadGridIntoSet({{"50", "0", "9"},
                                 {"", "1", "8"},
                                 {"", "2", "7"},
                                 {"50", "3", "6"},
                                 {"200", "0", "5"},
                                 {"", "1", "4"},
                                 {"", "2", "3"}},
                                "Typed", typed));
    ASSERT_EQ(typed.Times.size(), 2u);
    ASSERT_EQ(typed.Times[0].Depths.size(), 4u);

    // Imported by depth: one depth at 1, three at 2, two at 3.
    SOutput imported;
    {
        // Each connection lives in its own block and is closed before the next one opens, so the
        // read at the end sees only what reached the file.
        Database db(file);
        // Times 1, 2, 2, 2, 3, 3 form three runs of equal times, holding 1, 3 and 2 depths.
        AppendDepthExchange(db, ParseDepthImport("Time,Depth,Concentration\n1,0,5\n2,0,4\n2,1,3\n2,2,2.5\n3,0,1\n"
                                                 "3,1,0.5\n",
                                                 ','));
        imported = ReadDepthExchangeSet(db, "Imported");
    }
    ASSERT_EQ(imported.Times.size(), 3u);

    ModelDocument model;
    model.ModelID = 3;
    model.ImportedOutputList = {typed, imported};
    {
        Database db(file);
        // Model 3 is written with both sets before the reopened connection reads it.
        SaveModel(db, 3, model);
    }
    Database reopened(file);
    ModelDocument read;
    ReadModel(reopened, 3, read);
    ASSERT_EQ(read.ImportedOutputList.size(), 2u);
    for (std::size_t s = 0; s < 2; ++s) {
        const SOutput& saved = model.ImportedOutputList[s];
        const SOutput& back = read.ImportedOutputList[s];
        EXPECT_EQ(back.uTime, saved.uTime);
        EXPECT_EQ(back.nTimes, saved.nTimes);
        // The stored depth count is the largest any time holds, which the reader reads up to.
        std::size_t most = 0;
        for (const SOutputTime& time : saved.Times) most = std::max(most, time.Depths.size());
        // Worked for the typed set: nDepths 3 and most 4 give max(3, 4) = 4 as the stored count,
        // so its four depths at 50 yr can all be read back.
        EXPECT_EQ(back.nDepths, std::max<int>(saved.nDepths, static_cast<int>(most)));
        ASSERT_EQ(back.Times.size(), saved.Times.size()) << saved.uTime;
        for (std::size_t t = 0; t < saved.Times.size(); ++t) {
            EXPECT_EQ(back.Times[t].Time, saved.Times[t].Time) << saved.uTime << " time " << t;
            // Depths are compared time by time, so a shorter time must come back with only its own
            // points, not padded to the stored count.
            EXPECT_EQ(back.Times[t].Depths, saved.Times[t].Depths) << saved.uTime << " time " << t;
        }
    }
}

// Dir is declared before Db, so it is built first and Dir.Path() is ready when the constructor
// copies the database into it; Db is destroyed before Dir.
class StoredResultsTest : public ::testing::Test {
  protected:
    StoredResultsTest() : Db(test::CopyBuiltDatabase("blankQuellix.mdb", Dir.Path())) {}

    // Stores one time of a model's results in the form the tables hold them: an OutputTimes row,
    // then one OutputDepths row per depth, numbered from 0.
    void AddTime(int model, int number, double time, const std::vector<SOutputDepth>& depths) {
        Db.Execute("INSERT INTO OutputTimes (ModelID, TimeNumber, \"Time\") VALUES (:M, :N, :T)",
                   {{"M", std::int64_t{model}}, {"N", std::int64_t{number}}, {"T", time}});
        for (std::size_t d = 0; d < depths.size(); ++d) {
            Db.Execute(
                "INSERT INTO OutputDepths (ModelID, TimeNumber, DepthNumber, depth, conc) VALUES (:M, :N, :D, :Z, :C)",
                {{"M", std::int64_t{model}},
                 {"N", std::int64_t{number}},
                 {"D", static_cast<std::int64_t>(d)},
                 {"Z", depths[d].depth},
                 {"C", depths[d].conc}});
        }
    }

    test::TempDir Dir;
    Database Db;
};

TEST_F(StoredResultsTest, TimesComeInTimeNumberOrderAndEachSelectsItsOwnDepths) {
    // uTime in Output is empty, so the list unit is expected to come from DataMain's 'day'.
    Db.Execute("INSERT INTO Output (ModelID, nTimes, nDepths, uTime) VALUES (4, 2, 2, '')");
    Db.Execute("INSERT INTO DataMain (ModelID, uTime, uDepth, uConc) VALUES (4, 'day', 'cm', 'µg/L')");
    // Written out of order: the second time first.
    AddTime(4, 1, 730, {{0, 500}, {150, 2000}});
    AddTime(4, 0, 365, {{0, 100}, {150, 250}});

    const StoredResultTimes stored = ReadStoredResultTimes(Db, 4);
    EXPECT_EQ(stored.ListUnit, "day") << "Output holds no unit: the model's own";
    // Times are read back sorted by TimeNumber, whatever the insert order: 365 first, then 730.
    EXPECT_EQ(stored.Times, (std::vector<StoredTime>{{0, 365}, {1, 730}}));
    // Only the depths of time number 1 are returned, none of time 0's.
    EXPECT_EQ(ReadStoredResultDepths(Db, 4, 1), (std::vector<SOutputDepth>{{0, 500}, {150, 2000}}));

    // Into a model in years, metres and mg/L.
    const SOutput copied =
        CopiedOutputTime(stored, stored.Times[1], ReadStoredResultDepths(Db, 4, 1), "m", "yr", "mg/L", "From 4");
    EXPECT_EQ(copied.uTime, "From 4");
    ASSERT_EQ(copied.nTimes, 1);
    ASSERT_EQ(copied.nDepths, 2);
    EXPECT_NEAR(copied.Times[0].Time, 2.0, 1e-12);
    EXPECT_NEAR(copied.Times[0].Depths[1].depth, 1.5, 1e-12);
    EXPECT_NEAR(copied.Times[0].Depths[1].conc, 2.0, 1e-12);
    EXPECT_NEAR(copied.Times[0].Depths[0].conc, 0.5, 1e-12);

    // Equal units copy the values bit for bit.
    const SOutput same =
        CopiedOutputTime(stored, stored.Times[0], ReadStoredResultDepths(Db, 4, 0), "cm", "day", "µg/L", "Same");
    // EXPECT_EQ, not EXPECT_NEAR: when the units are equal, the values are expected unchanged to
    // the last bit.
    EXPECT_EQ(same.Times[0].Time, 365);
    EXPECT_EQ(same.Times[0].Depths, (std::vector<SOutputDepth>{{0, 100}, {150, 250}}));

    // A model with no OutputTimes rows gives an empty list, not an error.
    EXPECT_TRUE(ReadStoredResultTimes(Db, 5).Times.empty()) << "a model without results";
}

// Results stored with the units they were computed in are copied from those, whatever units the model
// has been given since.
TEST_F(StoredResultsTest, ResultsStoredWithTheirUnitsAreCopiedFromThem) {
    // Output carries yr, m and mg/L while DataMain now says day, cm and µg/L, so the stored units
    // must be the ones converted from.
    Db.Execute(
        "INSERT INTO Output (ModelID, nTimes, nDepths, uTime, uDepth, uConc) VALUES (4, 1, 2, 'yr', 'm', "
        "'mg/L')");
    Db.Execute("INSERT INTO DataMain (ModelID, uTime, uDepth, uConc) VALUES (4, 'day', 'cm', 'µg/L')");
    AddTime(4, 0, 2, {{0, 0.5}, {1.5, 2}});

    const StoredResultTimes stored = ReadStoredResultTimes(Db, 4);
    EXPECT_EQ(stored.ListUnit, "yr");
    EXPECT_EQ(stored.uDepth, "m");
    EXPECT_EQ(stored.uConc, "mg/L");
    const SOutput copied = CopiedOutputTime(stored, stored.Times[0], ReadStoredResultDepths(Db, 4, 0), "cm",
                                            "day", "µg/L", "From 4");
    ASSERT_EQ(copied.Times.size(), 1u);
    // Worked: 2 yr into days gives 730, 1.5 m into cm gives 150, and 2 mg/L into µg/L gives 2000.
    // Had DataMain's units been taken as the source, the values would have come through as 2, 1.5
    // and 2.
    EXPECT_NEAR(copied.Times[0].Time, 730.0, 1e-9);
    ASSERT_EQ(copied.Times[0].Depths.size(), 2u);
    EXPECT_NEAR(copied.Times[0].Depths[1].depth, 150.0, 1e-9);
    EXPECT_NEAR(copied.Times[0].Depths[1].conc, 2000.0, 1e-9);
}

}  // namespace
}  // namespace quellix

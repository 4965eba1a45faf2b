/*
 * Checks the SQLite schemas of the built blank project and master databases, the rules for model
 * numbers and comparison-set keys, and the in-place addition of a "Sublayers" column to older
 * project files. Expected schemas are written as "name letter" strings in two maps. Columns turns
 * them into name and declared-type pairs, and ExpectSchema compares those with what SQLite reports
 * through UserTables, ActualColumns and RowCount. Every test works in its own TempFolder, on a
 * copy made by CopyOf or on a file built by MakeOlderFile. The upgrade tests close the Database
 * and open the file again, so they only pass if the changes reached the file.
 */
#include "model/storage/ModelNumbers.h"
#include "model/storage/SchemaUpgrade.h"

#include "platform/Database.h"
#include "platform/DatabaseError.h"
#include "platform/Dataset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace quellix {
namespace {

namespace fs = std::filesystem;

// The tables of a project database, each with its columns as "name type" pairs, types by letter:
// i 32-bit integer, d double, t text, b yes/no.
const std::map<std::string, std::string> kProjectTables = {
    {"General",
     "ModelID i, Title t, ModelType i, nLayers i, Fractures b, Velocity d, uVelocity t, TAU d, N "
     "i, SIG d, RNU d, MaxDepth d, uMaxDepth t"},
    {"DataMain",
     "ModelID i, MaxThicknessSpecified b, MaxThickness d, PrintMassInBase b, SinkEntered b, "
     "uTime t, uDepth t, uConc t, DecayPresent b, ConcProfile b, SorptionType i, "
     "VariableProperties b, PhaseChange b, InFlow b, PassiveSink b, MonteCarlo b, "
     "SensitivityAnalysis b, LandfillType i, LayerNum i, ResultsStale b"},
    {"Layers",
     "ModelID i, LayerNumber i, NSubLayer i, Thickness d, uThickness t, DryDensity d, "
     "uDryDensity t, Porosity d, HydroDispCoef d, uHydroDispCoef t, DistCoef d, uDistCoef t, "
     "Name t, SymbolLibrary t, SymbolCode i, FGColor i, BGColor i, FillSize d, FractureType i, "
     "c1 d, c2 d"},
    {"Fractures",
     "ModelID i, LayerNumber i, Spacing1 d, Thickness1 d, Number1 i, Spacing2 d, Thickness2 d, "
     "Number2 i, Spacing3 d, Thickness3 d, Number3 i, Dispersion d, Distribution d, Porosity d, "
     "Retardation d, uSpacing t, uThickness t, uDispersion t, uDistribution t"},
    {"Boundary", "ModelID i, Top i, Bottom i"},
    {"BoundaryTop",
     "ModelID i, Conc d, uConc t, Rate d, Height d, Volume d, GRate d, Thickness d, Proportion "
     "d, Density d, WaterContent d, RSG d, uRate t, uHeight t, uVolume t, uGRate t, uThickness "
     "t, uDensity t, uRSG t"},
    {"BoundaryBottom",
     "ModelID i, Conc d, uConc t, Width d, Length d, Thickness d, Porosity d, Velocity d, uWidth "
     "t, uLength t, uThickness t, uVelocity t, SymbolLibrary t, SymbolCode i, FGColor i, BGColor "
     "i, FillSize d"},
    {"Decay",
     "ModelID i, NRanges i, TopDecay b, BottomDecay b, TopHalfLife d, BottomHalfLife d, "
     "uTopHalfLife t, uBottomHalfLife t"},
    {"DecayGroup",
     "ModelID i, RangeNumber i, TopDepth d, BottomDepth d, HalfLife d, uTopDepth t, uBottomDepth "
     "t, uHalfLife t"},
    {"Profile",
     "ModelID i, StartTime d, SoilFlux d, BaseFlux d, Uniform i, NSubLayers i, MassInBase d, "
     "MassOutBase d, uStartTime t, uSoilFlux t, uBaseFlux t, uMassInBase t, uMassOutBase t"},
    {"ProfileGroup",
     "ModelID i, IntervalNumber i, TopDepth d, BottomDepth d, Conc d, uTopDepth t, uBottomDepth "
     "t, uConc t"},
    {"Sorption", "ModelID i, Iterations i, MinConc d, uMinConc t"},
    {"SorptionCoeff", "ModelID i, LayerNumber i, Coeff1 d, uCoeff t, Coeff2 d"},
    {"Variable",
     "ModelID i, Regular i, NGroups i, StartTime d, NIncrements i, Layers b, Decay b, NSink i, "
     "uStartTime t"},
    {"VariableGroup",
     "ModelID i, TimePeriod i, EndTime d, Increments i, Conc d, ConcIncr d, VelocityIncr d, "
     "BaseIncr d, LeachateIncr d, RateConc d, Height d, Volume d, Velocity d, Dispersion d, "
     "BaseVelocity d, GRate d, Thickness d, Density d, WaterContent d, Proportion d, uEndTime t, "
     "uStartTime t, uConc t, uVelocity t, uRateConc t, uHeight t, uVolume t, uDispersion t, "
     "uBaseVelocity t, uGRate t, uThickness t, uDensity t"},
    {"Sink",
     "ModelID i, SinkNum i, NGroups i, TopDecay i, TopHalfLife d, BottomDecay i, BottomHalfLife "
     "d, uTopHalfLife t, uBottomHalfLife t"},
    {"SinkGroup",
     "ModelID i, SinkNum i, GroupNum i, MinDepth d, MaxDepth d, Velocity d, OutRate d, Phase d, "
     "uMinDepth t, uMaxDepth t, uVelocity t, uOutRate t, InRate d, uInRate t, Diffusion d, "
     "Porosity d, Density d, Distribution d, uDiffusion t, uDensity t, uDistribution t, HalfLife "
     "d, uHalfLife t"},
    {"Execute",
     "ModelID i, MaxConc i, LowTime d, HighTime d, StartPeriod i, Error d, MaxTry i, SearchDepth "
     "d, AllDepths i, NTimes i, NDepths i, uMaxConc t, uLowTime t, uHighTime t, uDepth t"},
    {"ExecuteDepths", "ModelID i, curDepth i, Depth d, uDepth t"},
    {"ExecuteTimes", "ModelID i, curTime i, Time d, uTime t"},
    {"Monte", "ModelID i, NSim i, NVar i, NRange i, All b"},
    {"MonteVar",
     "ModelID i, VarNum i, Code i, Distr i, NPoints i, TimeGroup i, LayerNo i, Minimum d, Mode "
     "d, Maximum d"},
    {"MonteGenPoints", "ModelID i, VarNum i, PointNum i, Value d, Prob d"},
    {"MonteResults", "ModelID i, SimNum i, TimeNum i, DepthNum i, Conc d"},
    {"MonteVarResults", "ModelID i, SimNum i, VarNum i, Value d"},
    {"MonteDepthResults", "ModelID i, DepthNum i, depth d, expectedMaxConc d, timeExpectedMaxConc d"},
    {"MonteDistrResults",
     "ModelID i, ResultNum i, Type t, DistributionNum i, minValue d, maxValue d, numOccur i, "
     "prob d, cumProb d, expectedValue d"},
    {"MonteVarSumResults", "ModelID i, VarNum i, expectedValue d"},
    {"Landfill",
     "ModelID i, Title t, Units i, pGeomembrane i, sGeomembrane i, pLiner i, sLiner i, fAquitard "
     "i, fAquifer i"},
    {"LandfillSource",
     "ModelID i, Type i, Conc d, UnitsConc t, Thickness d, UnitsThickness t, Length d, "
     "UnitsLength t, Infiltration d, UnitsInfiltration t, Density d, UnitsDensity t, Percent d"},
    {"LandfillHead",
     "ModelID i, Landfill d, UnitsLandfill t, Secondary d, UnitsSecondary t, Aquifer d, "
     "UnitsAquifer t"},
    {"LandfillSGM",
     "ModelID i, SGM i, Sublayers i, Thickness d, UnitsThickness t, Conductivity d, "
     "UnitsConductivity t, Diffusion d, UnitsDiffusion t, Name t, SymbolLibrary t, SymbolCode i, "
     "FGColor i, BGColor i, FillSize d, Phase d, Contact i, LeakageMethod i, Permeation i, "
     "HoleType i, HoleSize d, UnitsHoleSize t, HoleLength d, UnitsHoleLength t, HoleWidth d, "
     "UnitsHoleWidth t, NumHoles d, UnitsNumHoles t, Theta d, UnitsTheta t, CFLAG i, KOM d, "
     "UnitsKOM t, Wrinkles b, NumWrinkles d, UnitsNumWrinkles t, WrinkleWidth d, "
     "UnitsWrinkleWidth t, WrinkleSpacing d, UnitsWrinkleSpacing t, WrinkleLength d, "
     "UnitsWrinkleLength t, WrinkleRadius d, UnitsWrinkleRadius t"},
    {"LandfillLayer",
     "ModelID i, LinerType t, LinerNumber i, Sublayers i, Thickness d, UnitsThickness t, "
     "Porosity d, Density d, UnitsDensity t, Conductivity d, UnitsConductivity t, Diffusion d, "
     "UnitsDiffusion t, Distribution d, UnitsDistribution t, Name t, SymbolLibrary t, SymbolCode "
     "i, FGColor i, BGColor i, FillSize d, Phase d"},
    {"LandfillAquifer",
     "ModelID i, Thickness d, UnitsThickness t, Velocity d, UnitsVelocity t, Porosity d, Name t, "
     "SymbolLibrary t, SymbolCode i, FGColor i, BGColor i, FillSize d"},
    {"Output",
     "ModelID i, nTimes i, nDepths i, uTime t, uDepth t, uConc t, nSearchAttempts i, preTime d, "
     "preConc d, excTime d, excConc d"},
    {"OutputTimes", "ModelID i, TimeNumber i, Time d, TopFlux d, BaseFlux d"},
    {"OutputDepths", "ModelID i, TimeNumber i, DepthNumber i, depth d, conc d"},
    {"ExportOutput", "Time d, Depth d, Concentration d"},
};

// The tables of the XVProjects.mdb file, in the same "name letter" notation as kProjectTables;
// MasterDatabaseHoldsProjectsAndLibraries checks them.
const std::map<std::string, std::string> kMasterTables = {
    {"Projects", "ProjectID i, ProjectNumber i, ProjectName t, Directory t"},
    {"Libraries", "Pref t, Name t"},
    {"LibraryDescriptions", "Name t, Number i, SymbolName t, Description t"},
};

// The SQLite type declared for a value type: yes/no columns hold 0 or 1 in an INTEGER column.
std::string DeclaredType(char letter) {
    // Any letter other than these four gives "?", which SQLite never reports as a declared type,
    // so a mistyped letter shows up as a column mismatch in ExpectSchema.
    switch (letter) {
        case 'i':
            return "INTEGER";
        case 'd':
            return "REAL";
        case 't':
            return "TEXT";
        case 'b':
            return "INTEGER";
    }
    return "?";
}

// "ModelID i, Title t" as {"ModelID", "INTEGER"}, {"Title", "TEXT"}, in the order given.
std::vector<std::pair<std::string, std::string>> Columns(const std::string& list) {
    // Built in the order of the list; ExpectSchema sorts its own copy, so the order matters only
    // to CreateWithoutSublayers.
    std::vector<std::pair<std::string, std::string>> columns;
    std::istringstream in(list);
    std::string item;
    // Splitting on commas leaves a leading space on each entry, and >> skips it: " Title t" reads
    // as name "Title", letter "t".
    while (std::getline(in, item, ',')) {
        std::istringstream words(item);
        std::string name, letter, extra;
        words >> name >> letter;
        // An entry must be exactly two words with a one-letter type; "Title" or "Title t x"
        // records a failure here, but a column is still added so the comparison goes on.
        EXPECT_TRUE(letter.size() == 1 && !(words >> extra)) << "bad column entry \"" << item << "\"";
        // An empty letter is mapped to '?' so letter[0] is never read from an empty string.
        columns.emplace_back(name, DeclaredType(letter.empty() ? '?' : letter[0]));
    }
    return columns;
}

// Returns an empty path when QUELLIX_BINARY_DIR is unset; CopyOf passes it on, and the tests turn
// it into a failed assertion with a message.
fs::path BuiltDatabase(const char* name) {
    const char* binary = std::getenv("QUELLIX_BINARY_DIR");
    if (binary == nullptr) return {};
    return fs::path(binary) / "data" / name;
}

// A folder of its own for one test, removed afterwards.
class TempFolder {
  public:
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern buffer becomes the name of the
    // new folder; std::string::data() is writable since C++17.
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "quellix-schema-XXXXXX").string();
        // Throws rather than leave path_ empty, which the destructor would otherwise pass to
        // remove_all.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~TempFolder() {
        // The error_code overload keeps the destructor from throwing when the folder cannot be
        // removed.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

// A copy of a built database in a temporary folder, so that no test touches the built file.
fs::path CopyOf(const char* name, const TempFolder& folder) {
    const fs::path built = BuiltDatabase(name);
    // A missing variable and a missing built file both give an empty path, and the callers assert
    // on that.
    if (built.empty() || !fs::exists(built)) return {};
    const fs::path copy = folder.Path() / name;
    // copy_file fails if the target already exists; each TempFolder is new, so a test can copy a
    // given name only once.
    fs::copy_file(built, copy);
    return copy;
}

// Lists the user tables of the file; the ESCAPE clause makes the underscore literal, because an
// unescaped _ in LIKE matches any single character.
std::vector<std::string> UserTables(Database& db) {
    Dataset query(
        db, "",
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
        "ORDER BY name");
    query.Open();
    std::vector<std::string> names;
    for (; !query.Eof(); query.Next()) names.push_back(query.GetText("name"));
    return names;
}

std::vector<std::pair<std::string, std::string>> ActualColumns(Database& db, const std::string& table) {
    Dataset query(db, "", "SELECT name, type FROM pragma_table_info(:Table) ORDER BY cid");
    query.SetParamText("Table", table);
    query.Open();
    std::vector<std::pair<std::string, std::string>> columns;
    for (; !query.Eof(); query.Next()) columns.emplace_back(query.GetText("name"), query.GetText("type"));
    return columns;
}

int RowCount(Database& db, const std::string& table) {
    // A table name cannot be a bound parameter, so it is quoted into the SQL with QuoteIdentifier
    // instead.
    Dataset query(db, "", "SELECT COUNT(*) AS n FROM " + QuoteIdentifier(table));
    query.Open();
    // COUNT(*) always returns exactly one row, so the value is read without checking Eof.
    return query.GetInt("n");
}

// Exactly the expected tables, each with exactly its columns (names case-sensitive, declared types),
// and no rows.
// Every table empty but those named in keepsRows.
void ExpectSchema(Database& db, const std::map<std::string, std::string>& expected,
                  const std::set<std::string>& keepsRows = {}) {
    // The names are gathered and sorted so that a missing or an extra table shows up in one
    // comparison of two lists.
    std::vector<std::string> names;
    for (const auto& [table, columns] : expected) names.push_back(table);
    std::vector<std::string> actual = UserTables(db);
    std::sort(names.begin(), names.end());
    std::sort(actual.begin(), actual.end());
    EXPECT_EQ(actual, names);
    for (const auto& [table, list] : expected) {
        SCOPED_TRACE(table);
        auto want = Columns(list);
        auto have = ActualColumns(db, table);
        // The count is compared on its own so that a missing or added column is reported plainly,
        // before the full sorted lists.
        EXPECT_EQ(have.size(), want.size());
        // Sorting both sides makes the check independent of column order; only names and declared
        // types must agree.
        std::sort(want.begin(), want.end());
        std::sort(have.begin(), have.end());
        EXPECT_EQ(have, want);
        // keepsRows is empty by default, so every expected table must then be empty.
        if (!keepsRows.contains(table)) {
            EXPECT_EQ(RowCount(db, table), 0);
        }
    }
}

TEST(SchemaBlankDatabase, HoldsExactlyTheModelTablesAndExportOutput) {
    TempFolder folder;
    const fs::path file = CopyOf("blankQuellix.mdb", folder);
    ASSERT_FALSE(file.empty()) << "blankQuellix.mdb is not built (QUELLIX_BINARY_DIR/data)";
    Database db(file);
    // The size check stops the test if an entry is dropped from kProjectTables, which would
    // otherwise shrink what ExpectSchema demands.
    ASSERT_EQ(kProjectTables.size(), 38u);  // 37 model tables and ExportOutput
    ExpectSchema(db, kProjectTables);
    // The file must not also hold a table named ExportOutputTime.
    EXPECT_FALSE(db.TableExists("ExportOutputTime"));
    // "Sublayers" is part of the current format, so the blank database never needs the upgrade.
    EXPECT_FALSE(AddSublayersColumn(db, SublayersTable::LandfillSGM));
    EXPECT_FALSE(AddSublayersColumn(db, SublayersTable::LandfillLayer));
}

TEST(SchemaBlankDatabase, MasterDatabaseHoldsProjectsAndLibraries) {
    TempFolder folder;
    const fs::path file = CopyOf("XVProjects.mdb", folder);
    ASSERT_FALSE(file.empty()) << "XVProjects.mdb is not built (QUELLIX_BINARY_DIR/data)";
    Database db(file);
    // No projects; the symbol libraries the program ships with.
    ExpectSchema(db, kMasterTables, {"Libraries", "LibraryDescriptions"});
    EXPECT_EQ(RowCount(db, "Projects"), 0);
    // The counts are exact, so any change to the shipped libraries or their descriptions fails
    // here.
    EXPECT_EQ(RowCount(db, "Libraries"), 3);
    EXPECT_EQ(RowCount(db, "LibraryDescriptions"), 3 * 18);

    // The table assigns ProjectID.
    Dataset projects = Dataset::Table(db, "Projects");
    // The Dataset must be open before Insert; each Post writes one row with ProjectID left unset.
    projects.Open();
    for (int number : {1, 2}) {
        projects.Insert();
        projects.SetInt("ProjectNumber", number);
        projects.SetText("ProjectName", "Site " + std::to_string(number));
        projects.SetText("Directory", "/data");
        projects.Post();
    }
    // Opening again reads the rows back from the file, so the IDs the table assigned become
    // visible.
    projects.Open();
    ASSERT_EQ(projects.RecordCount(), 2);
    const int first = projects.GetInt("ProjectID");
    projects.Next();
    // The second row read must carry the larger ProjectID.
    EXPECT_GT(projects.GetInt("ProjectID"), first);
}

TEST(SchemaBlankDatabase, LargestImportedSetKeyFitsModelID) {
    TempFolder folder;
    const fs::path file = CopyOf("blankQuellix.mdb", folder);
    ASSERT_FALSE(file.empty());
    Database db(file);
    Dataset output = Dataset::Table(db, "Output");
    output.Open();
    output.Insert();
    // The largest key the rules allow: model 21474, set 20, which the key table below gives as
    // 2147400020.
    output.SetInt("ModelID", ImportedSetKey(kMaxModelNumber, kMaxImportedSets));
    // A second column is set so that the row holds more than the key.
    output.SetText("uTime", "Field data");
    output.Post();
    output.Open();
    ASSERT_EQ(output.RecordCount(), 1);
    EXPECT_EQ(output.GetInt("ModelID"), 2147400020);  // read as a 32-bit integer without overflow
    // Columns that were never set read back as NULL.
    EXPECT_TRUE(output.IsNull("nSearchAttempts"));
}

// ---------------------------------------------------------------------------------------------------
// Model numbers and the keys of comparison data sets.

TEST(SchemaKeys, ImportedSetKeysFollowTheModelNumber) {
    // Each case maps a (model number, set number) pair to its key; every case fits key = model ×
    // 100000 + set, e.g. (7, 20) gives 700020.
    const std::pair<std::pair<std::int64_t, int>, std::int64_t> cases[] = {
        {{7, 1}, 700001},         {{7, 20}, 700020},         {{1, 1}, 100001},
        {{21474, 1}, 2147400001}, {{21474, 20}, 2147400020},
    };
    for (const auto& [arguments, key] : cases) {
        EXPECT_EQ(ImportedSetKey(arguments.first, arguments.second), key)
            << "model " << arguments.first << ", set " << arguments.second;
        // Every key lies above every model number and fits the 32-bit ModelID column.
        EXPECT_GT(key, kMaxModelNumber);
        // The largest key, 2147400020, stays 83627 below the int32 maximum of 2147483647.
        EXPECT_LE(key, std::numeric_limits<std::int32_t>::max());
    }
}

TEST(SchemaKeys, ModelNumbersOutsideTheRangeAreRefused) {
    // The two ends of the range, 1 and 21474, each with its neighbour inside.
    for (std::int64_t valid : {1, 2, 21473, 21474}) {
        EXPECT_TRUE(IsValidModelNumber(valid)) << valid;
        EXPECT_EQ(ModelNumberError(valid), "") << valid;
        EXPECT_NO_THROW(CheckModelNumber(valid)) << valid;
    }
    // Zero, a negative, one past the top, a number in the 100000s, a full set key and the two
    // int64 extremes must all be refused.
    const std::int64_t invalid[] = {0,
                                    -1,
                                    21475,
                                    100000,
                                    2147400020,
                                    std::numeric_limits<std::int64_t>::max(),
                                    std::numeric_limits<std::int64_t>::min()};
    for (std::int64_t number : invalid) {
        EXPECT_FALSE(IsValidModelNumber(number)) << number;
        // Every refusal message names the allowed range.
        EXPECT_NE(ModelNumberError(number).find("from 1 to 21474"), std::string::npos)
            << ModelNumberError(number);
        EXPECT_THROW(CheckModelNumber(number), std::invalid_argument) << number;
        // ImportedSetKey checks its model number by the same rule and throws the same exception
        // type.
        EXPECT_THROW(ImportedSetKey(number, 1), std::invalid_argument) << number;
    }
    EXPECT_EQ(ModelNumberError(21475),
              "Model number 21475 is not allowed. Model numbers must be from 1 to 21474.");
    // The text of the exception must be exactly ModelNumberError's message for the same number.
    try {
        CheckModelNumber(0);
        ADD_FAILURE() << "model number 0 accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), ModelNumberError(0));
    }
}

TEST(SchemaKeys, SetNumbersOutsideOneToTwentyAreRefused) {
    // Only set numbers 1 to 20 are accepted; 0, -1, 21 and 100000 each throw.
    for (int set : {0, -1, 21, 100000}) EXPECT_THROW(ImportedSetKey(7, set), std::invalid_argument) << set;
}

// ---------------------------------------------------------------------------------------------------
// The in-place upgrade of older project databases.

// The columns of a table of the current format without "Sublayers", as an older file has them.
std::string CreateWithoutSublayers(const std::string& table) {
    // Builds CREATE TABLE from the kProjectTables entry with "Sublayers" left out, so the table
    // has the layout of a file that predates that column.
    std::string sql = "CREATE TABLE " + QuoteIdentifier(table) + " (";
    bool first = true;
    for (const auto& [name, type] : Columns(kProjectTables.at(table))) {
        // The only column dropped; it is used only for LandfillSGM and LandfillLayer.
        if (name == "Sublayers") continue;
        // INTEGER is declared as LONG; under SQLite's affinity rules that name gives NUMERIC
        // affinity, which still stores whole numbers as integers.
        sql += (first ? "" : ", ") + QuoteIdentifier(name) + " " + (type == "INTEGER" ? "LONG" : type);
        first = false;
    }
    return sql + ")";
}

// An older project database: LandfillSGM and LandfillLayer without "Sublayers", holding the rows of
// quick models 3 and 5.
fs::path MakeOlderFile(const TempFolder& folder) {
    // Database::Create makes a new file in the test's folder, so each test gets its own older
    // file.
    const fs::path file = folder.Path() / "1.Old.quellix.mdb";
    Database db = Database::Create(file);
    db.Execute(CreateWithoutSublayers("LandfillSGM"));
    db.Execute(CreateWithoutSublayers("LandfillLayer"));
    // Two models with two SGM rows and four layer rows each give 4 LandfillSGM and 8 LandfillLayer
    // rows, the counts the upgrade tests expect.
    for (std::int64_t model : {3, 5}) {
        for (std::int64_t sgm : {0, 1}) {
            db.Execute(
                R"(INSERT INTO "LandfillSGM" ("ModelID", "SGM", "Thickness", "UnitsThickness", "Name", "Wrinkles")
                          VALUES (:ModelID, :SGM, :Thickness, 'mil', :Name, 1))",
                {{"ModelID", model},
                 {"SGM", sgm},
                 {"Thickness", 60.0 + sgm},
                 {"Name", "GM " + std::to_string(sgm)}});
        }
        // Liner 1 gets thickness 1.5 + 1 = 2.5, the value OpenSelectionIsUpgradedAndReopened reads
        // for model 5.
        const std::pair<const char*, std::int64_t> layers[] = {
            {"Liner", 0}, {"Liner", 1}, {"Collection", 0}, {"Aquitard", 0}};
        for (const auto& [type, number] : layers) {
            db.Execute(
                R"(INSERT INTO "LandfillLayer" ("ModelID", "LinerType", "LinerNumber", "Thickness", "Name")
                          VALUES (:ModelID, :LinerType, :LinerNumber, :Thickness, :Name))",
                {{"ModelID", model},
                 {"LinerType", std::string(type)},
                 {"LinerNumber", number},
                 {"Thickness", 1.5 + number},
                 {"Name", std::string(type) + " " + std::to_string(model)}});
        }
    }
    return file;
}

// Looks up the column by its exact name in the table's column list.
bool HasSublayers(Database& db, const std::string& table) {
    for (const std::string& column : db.TableColumns(table))
        if (column == "Sublayers") return true;
    return false;
}

TEST(SchemaUpgrade, AddsSublayersInPlaceAndKeepsTheRows) {
    TempFolder folder;
    const fs::path file = MakeOlderFile(folder);
    {
        Database db(file);
        ASSERT_FALSE(HasSublayers(db, "LandfillSGM"));
        EXPECT_TRUE(AddSublayersColumn(db, SublayersTable::LandfillSGM));
        // A second call finds the column already there and returns false.
        EXPECT_FALSE(AddSublayersColumn(db, SublayersTable::LandfillSGM));  // once only
        // Adding the column to LandfillSGM leaves LandfillLayer without it.
        EXPECT_FALSE(HasSublayers(db, "LandfillLayer"));  // each table is upgraded by itself
        EXPECT_TRUE(AddSublayersColumn(db, SublayersTable::LandfillLayer));
    }
    // The change is in the file, and every row is still there with its values; the added column is
    // empty and reads as 0.
    Database db(file);
    EXPECT_TRUE(HasSublayers(db, "LandfillSGM"));
    EXPECT_TRUE(HasSublayers(db, "LandfillLayer"));
    EXPECT_EQ(RowCount(db, "LandfillSGM"), 4);
    EXPECT_EQ(RowCount(db, "LandfillLayer"), 8);
    // The checks below expect the rows in the order they were inserted: model 3, then 5, each with
    // SGM 0, then 1.
    Dataset sgm = Dataset::Table(db, "LandfillSGM");
    sgm.Open();
    for (std::int64_t model : {3, 5}) {
        for (int index : {0, 1}) {
            SCOPED_TRACE("model " + std::to_string(model) + ", geomembrane " + std::to_string(index));
            ASSERT_FALSE(sgm.Eof());
            EXPECT_EQ(sgm.GetInt("ModelID"), model);
            EXPECT_EQ(sgm.GetInt("SGM"), index);
            EXPECT_EQ(sgm.GetDouble("Thickness"), 60.0 + index);
            EXPECT_EQ(sgm.GetText("UnitsThickness"), "mil");
            EXPECT_EQ(sgm.GetText("Name"), "GM " + std::to_string(index));
            EXPECT_TRUE(sgm.GetBool("Wrinkles"));
            // The added column holds NULL in old rows, and GetInt reads that NULL as 0.
            EXPECT_TRUE(sgm.IsNull("Sublayers"));
            EXPECT_EQ(sgm.GetInt("Sublayers"), 0);
            sgm.Next();
        }
    }
    // No rows beyond the four inserted.
    EXPECT_TRUE(sgm.Eof());
}

TEST(SchemaUpgrade, OpenSelectionIsUpgradedAndReopened) {
    TempFolder folder;
    const fs::path file = MakeOlderFile(folder);
    {
        Database db(file);
        // The Dataset names its table, LandfillLayer, and selects every column with bound
        // parameters; UpgradeSublayersColumn must alter that table and reopen this selection.
        Dataset liner(
            db, "LandfillLayer",
            R"(SELECT * FROM "LandfillLayer" WHERE "ModelID" = :ModelID AND "LinerType" = :LinerType )"
            R"(AND "LinerNumber" = :LinerNumber ORDER BY "ModelID", rowid)");
        liner.SetParamInt("ModelID", 5);
        liner.SetParamText("LinerType", "Liner");
        liner.SetParamInt("LinerNumber", 1);
        liner.Open();
        // Before the upgrade the open selection has no such field.
        ASSERT_FALSE(liner.FindField("Sublayers"));

        // Returns true when it adds the column; the Dataset stays open with the same parameters
        // and now has the new field.
        EXPECT_TRUE(UpgradeSublayersColumn(db, liner));
        ASSERT_TRUE(liner.IsOpen());
        EXPECT_TRUE(liner.FindField("Sublayers"));
        // Still exactly the row of model 5, Liner 1.
        ASSERT_EQ(liner.RecordCount(), 1);  // the same selection as before
        EXPECT_EQ(liner.GetText("Name"), "Liner 5");
        EXPECT_EQ(liner.GetDouble("Thickness"), 2.5);
        EXPECT_EQ(liner.GetInt("Sublayers"), 0);

        // The work goes on with the reopened selection: the writer can store the sublayer count.
        liner.Edit();
        liner.SetInt("Sublayers", 10);
        liner.Post();
        // With the column present the call returns false.
        EXPECT_FALSE(UpgradeSublayersColumn(db, liner));  // nothing more to do

        // The other table is untouched until its own selection is checked.
        EXPECT_FALSE(HasSublayers(db, "LandfillSGM"));
        Dataset sgm(
            db, "LandfillSGM",
            R"(SELECT * FROM "LandfillSGM" WHERE "ModelID" = :ModelID AND "SGM" = :SGM ORDER BY "ModelID", rowid)");
        sgm.SetParamInt("ModelID", 3);
        sgm.SetParamInt("SGM", 0);
        sgm.Open();
        // The same call upgrades LandfillSGM through its own selection and keeps that selection's
        // single row.
        EXPECT_TRUE(UpgradeSublayersColumn(db, sgm));
        ASSERT_EQ(sgm.RecordCount(), 1);
        EXPECT_EQ(sgm.GetText("Name"), "GM 0");
    }
    // After reopening, all 8 layer rows remain and the posted value of 10 was stored.
    Database db(file);
    EXPECT_EQ(RowCount(db, "LandfillLayer"), 8);
    Dataset check(
        db, "",
        R"(SELECT "Sublayers" FROM "LandfillLayer" WHERE "ModelID" = 5 AND "LinerNumber" = 1 AND "LinerType" = 'Liner')");
    check.Open();
    EXPECT_EQ(check.GetInt("Sublayers"), 10);
}

TEST(SchemaUpgrade, RefusesOtherTablesAndMissingOnes) {
    TempFolder folder;
    // Database::Create makes an empty file with no tables.
    const fs::path file = folder.Path() / "2.Empty.quellix.mdb";
    Database db = Database::Create(file);
    // A missing table is not repaired.
    EXPECT_THROW(AddSublayersColumn(db, SublayersTable::LandfillSGM), DatabaseError);
    EXPECT_FALSE(db.TableExists("LandfillSGM"));

    db.Execute(R"(CREATE TABLE "Layers" ("ModelID" INTEGER, "Name" TEXT))");
    Dataset layers = Dataset::Table(db, "Layers");
    layers.Open();
    // "Layers" is not one of the tables the upgrade handles, so the call throws invalid_argument
    // and adds no column.
    EXPECT_THROW(UpgradeSublayersColumn(db, layers), std::invalid_argument);
    EXPECT_FALSE(HasSublayers(db, "Layers"));

    // A selection that names its columns cannot go on with the added column: raised, not ignored.
    db.Execute(CreateWithoutSublayers("LandfillSGM"));
    // The selection lists its columns, so reopening it after the change cannot bring in
    // "Sublayers".
    Dataset named(db, "LandfillSGM", R"(SELECT "ModelID", "Name" FROM "LandfillSGM")");
    named.Open();
    // The call must throw DatabaseError here rather than report success.
    EXPECT_THROW(UpgradeSublayersColumn(db, named), DatabaseError);
}

}  // namespace
}  // namespace quellix

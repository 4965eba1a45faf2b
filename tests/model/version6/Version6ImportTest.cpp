/*
 * Checks that importing a version 6 input file, with or without its companion landfill file, fills
 * a ModelDocument field by field and reports where and why reading stopped. Each test gets a
 * Version6Result from one of two calls. ImportVersion6 opens a path and looks for the companion
 * beside it; ImportVersion6Contents takes the text and an optional companion text directly. Tests
 * first assert the status and the list sizes, then hand a table of FieldCase rows to ExpectFields,
 * whose indexed getters rely on those sizes. TempFolder and CurrentFolder give the path tests
 * their own folders and working folder, and Lf and CrLf rewrite line ends.
 */
#include "model/version6/Version6Import.h"

#include "model/records/Preferences.h"
#include "model/records/ModelDocument.h"
#include "tests/model/version6/Version6TestFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace quellix {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using version6test::ExpectListsAgreeWithCounts;
using version6test::FixtureBytes;
using version6test::FixtureFolder;

// One field of an imported model and the value it must have; the variant keeps the type strict.
using Value = std::variant<bool, int, double, std::string>;
// A row pairs the printable expression with a getter that reads it from a document. get is a plain
// function pointer, so only captureless lambdas, as FIELD makes them, fit. The row passes only if
// the getter's result lands in the same Value alternative as expected.
struct FieldCase {
    const char* field;
    Value (*get)(const ModelDocument&);
    Value expected;
};

// Expands to the first two initialisers of a FieldCase: the expression as text, for failure
// messages, and a lambda returning it from the document. The member's own type picks the variant
// alternative, so an int field checked against 400.0 fails even when the numbers match. Expected
// text is written with the s suffix so that it is a std::string. The expression is pasted after
// "imported.", so it has to be a member path such as LayerList[0].Thickness.
#define FIELD(expr) #expr, [](const ModelDocument& imported) -> Value { return imported.expr; }

// Runs every row against doc with non-fatal checks, so one run reports all wrong fields rather
// than only the first. Every pairing other than double against double, including a double expected
// against an int field, goes to EXPECT_EQ, which also fails when the two alternatives differ.
void ExpectFields(const ModelDocument& doc, const std::vector<FieldCase>& cases) {
    for (const FieldCase& c : cases) {
        const Value actual = c.get(doc);
        if (std::holds_alternative<double>(c.expected) && std::holds_alternative<double>(actual)) {
            const double want = std::get<double>(c.expected);
            const double got = std::get<double>(actual);
            // The tolerance is relative to the expected value but never below an absolute 1e-12.
            // For example, want 1850 allows 1.85e-9, while want 0.0005 and want 0 both allow
            // 1e-12, so values near zero still get some room.
            EXPECT_NEAR(got, want, 1e-12 * std::max(1.0, std::fabs(want)))
                << c.field << ": got " << got << ", want " << want << ", difference " << got - want;
        } else {
            EXPECT_EQ(actual, c.expected) << c.field;
        }
    }
}

// A folder of its own for one test, removed afterwards.
class TempFolder {
  public:
    // mkdtemp replaces the six X characters in place and creates a folder with a unique name, so
    // the writable buffer of pattern is passed and then kept as the path. A null return throws
    // before path_ is set, and no destructor runs for an object whose constructor threw.
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "quellix-v6-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    // Removes the folder and everything in it. The error_code overload keeps a failed removal from
    // throwing out of a destructor while a failed test unwinds.
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }
    // The ofstream is a temporary, so it is flushed and closed at the end of the statement and the
    // file is complete before its path is returned. Opening in binary keeps the bytes, CR
    // characters included, exactly as given.
    fs::path Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
        return path_ / name;
    }

  private:
    // Set only after mkdtemp has created the folder, so the destructor removes a folder this
    // object made.
    fs::path path_;
};

// Makes folder the process's current folder for one test.
class CurrentFolder {
  public:
    // The old folder is taken in the initialiser list before current_path changes it. If the
    // change throws, the constructor fails and the process stays in its old folder.
    explicit CurrentFolder(const fs::path& folder) : saved_(fs::current_path()) { fs::current_path(folder); }
    // Restores the saved folder, ignoring errors so that a destructor never throws.
    ~CurrentFolder() {
        std::error_code ec;
        fs::current_path(saved_, ec);
    }

  private:
    // The working folder at construction, as current_path returned it.
    fs::path saved_;
};

// Imports a fixture by path with model id 42, the value the first fixture test expects in ModelID.
// A default SPref gives the preference units unless a test passes its own.
Version6Result ImportFixture(const std::string& name, const SPref& prefs = SPref{}) {
    return ImportVersion6(FixtureFolder() / name, prefs, 42);
}

// Drops each carriage return that directly precedes a line feed and keeps lone ones: "a\r\nb\rc"
// gives "a\nb\rc". The text is taken by value and only read.
std::string Lf(std::string text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

// Normalises through Lf first, so text already in CRLF is not doubled, then puts a carriage return
// before each line feed: "a\r\nb\n" gives "a\r\nb\r\n". A final line with no line feed stays
// without one.
std::string CrLf(const std::string& text) {
    std::string out;
    for (char c : Lf(text)) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Imports the sectioned fixture with no companion and checks nearly every field it sets, grouped
// in the order the file's sections come.
TEST(Version6Import, SectionedFixtureImportsFieldByField) {
    const Version6Result r = ImportFixture("v6-sectioned.in");
    // The stop's line, or 0 when there is none, is printed so a failure points into the fixture.
    // ASSERT ends the test, since the field rows mean nothing for any other status.
    ASSERT_EQ(r.Status, Version6Status::Imported) << (r.Stop ? r.Stop->Line : 0);
    // No .fil lies beside this fixture, so no companion is read and the model stays a regular one,
    // as ModelType 0 and LandfillType 0 at the end of the table confirm.
    EXPECT_FALSE(r.CompanionRead);
    const ModelDocument& d = r.Model;
    ExpectListsAgreeWithCounts(d, "v6-sectioned.in");
    // The list sizes are asserted before ExpectFields because its getters index these lists, down
    // to MonteVarList[2].Points[1], and the table has no bound check of its own.
    ASSERT_EQ(d.LayerList.size(), 2u);
    // Two Freundlich pairs for two layers, as the older fixture has three Langmuir pairs for its
    // three layers.
    ASSERT_EQ(d.FreundlichData.Coeff1.size(), 2u);
    ASSERT_EQ(d.DecayGrpList.size(), 2u);
    ASSERT_EQ(d.ExecuteDepthsList.size(), 2u);
    ASSERT_EQ(d.ExecuteTimesList.size(), 3u);
    ASSERT_EQ(d.MonteVarList.size(), 3u);
    // The third Monte Carlo variable has the point distribution (Distr 3) with three points; its
    // second point is checked below.
    ASSERT_EQ(d.MonteVarList[2].Points.size(), 3u);
    ExpectFields(
        d, {
               {FIELD(ModelID), 42},
               // Header: the title keeps one trailing blank and its accented letter; the flags of line 2.
               {FIELD(GeneralData.Title), "Fractured clay liner (Modèle 2) "s},
               {FIELD(SorptionType), 4},
               {FIELD(MonteCarlo), true},
               {FIELD(PrintMassInBase), true},
               {FIELD(MaxThicknessSpecified), true},
               {FIELD(MaxThickness), 0.25},
               {FIELD(PassiveSink), false},
               {FIELD(VariableProperties), false},
               // The velocity pair keeps its second value and unit.
               {FIELD(GeneralData.Velocity), 0.1},
               {FIELD(GeneralData.uVelocity), "m/a"s},
               // Layers and sorption.
               {FIELD(GeneralData.nLayers), 2},
               {FIELD(GeneralData.Fractures), true},
               {FIELD(FreundlichData.Iterations), 25},
               {FIELD(FreundlichData.MinConc), 0.0005},
               {FIELD(FreundlichData.uMinConc), "g/L"s},
               {FIELD(FreundlichData.Coeff1[0]), 1.2},
               {FIELD(FreundlichData.Coeff2[0]), 0.8},
               {FIELD(FreundlichData.Coeff1[1]), 0.9},
               {FIELD(FreundlichData.Coeff2[1]), 0.7},
               {FIELD(FreundlichData.uCoeff[1]), ""s},
               {FIELD(LayerList[0].NSubLayer), 4},
               {FIELD(LayerList[0].Thickness), 400.0},
               {FIELD(LayerList[0].uThickness), "cm"s},
               {FIELD(LayerList[0].HydroDispCoef), 0.03},
               {FIELD(LayerList[0].Porosity), 0.35},
               {FIELD(LayerList[0].DryDensity), 1850.0},
               {FIELD(LayerList[0].uDryDensity), "kg/m3"s},
               {FIELD(LayerList[0].DistCoef), 1.0},
               {FIELD(LayerList[0].uDistCoef), "mL/g"s},
               {FIELD(LayerList[0].SymbolLibrary), "Sand and Gravel"s},
               {FIELD(LayerList[0].SymbolCode), 1},
               {FIELD(LayerList[0].FractureType), 2},
               {FIELD(LayerList[0].Fractures.Spacing1), 1.5},
               {FIELD(LayerList[0].Fractures.uSpacing), "m"s},
               {FIELD(LayerList[0].Fractures.Thickness1), 20.0},
               {FIELD(LayerList[0].Fractures.uThickness), "um"s},
               {FIELD(LayerList[0].Fractures.Number1), 12},
               // Set 2 is written in its own units (2.5 ft, 30 mm) and stored in those of set 1.
               {FIELD(LayerList[0].Fractures.Spacing2), 0.762},
               {FIELD(LayerList[0].Fractures.Thickness2), 30000.0},
               {FIELD(LayerList[0].Fractures.Number2), 15},
               {FIELD(LayerList[0].Fractures.Spacing3), 0.0},
               {FIELD(LayerList[0].Fractures.Number3), 10},
               {FIELD(LayerList[0].Fractures.Dispersion), 0.002},
               {FIELD(LayerList[0].Fractures.Distribution), 0.5},
               {FIELD(LayerList[0].Fractures.uDistribution), "mL/g"s},
               {FIELD(LayerList[0].Fractures.Porosity), -1.0},
               {FIELD(LayerList[0].Fractures.Retardation), -1.0},
               {FIELD(LayerList[1].NSubLayer), 3},
               {FIELD(LayerList[1].Thickness), 2.0},
               {FIELD(LayerList[1].uThickness), "m"s},
               {FIELD(LayerList[1].FractureType), 0},
               {FIELD(LayerList[1].Fractures.Dispersion), 0.001},
               // Boundary: finite mass without a reference height, so the waste values follow.
               {FIELD(BoundaryData.Top), 3},
               {FIELD(BoundaryData.Bottom), 3},
               {FIELD(BoundaryData.Top3.Conc), 1500.0},
               {FIELD(BoundaryData.Top3.Rate), 2.0},
               {FIELD(BoundaryData.Top3.uRate), "mg/L/yr"s},
               {FIELD(BoundaryData.Top3.Height), 0.0},
               {FIELD(BoundaryData.Top3.Volume), 0.25},
               {FIELD(BoundaryData.Top3.Thickness), 12.0},
               {FIELD(BoundaryData.Top3.Density), 650.0},
               {FIELD(BoundaryData.Top3.WaterContent), 0.3},
               {FIELD(BoundaryData.Top3.Proportion), 0.1},
               {FIELD(BoundaryData.Bottom3.Length), 200.0},
               {FIELD(BoundaryData.Bottom3.Width), 150.0},
               {FIELD(BoundaryData.Bottom3.Thickness), 0.5},
               {FIELD(BoundaryData.Bottom3.Porosity), 0.3},
               {FIELD(BoundaryData.Bottom3.Velocity), 0.2},
               // Decay.
               {FIELD(DecayPresent), true},
               {FIELD(DecayData.NRanges), 2},
               {FIELD(DecayGrpList[0].BottomDepth), 2.0},
               {FIELD(DecayGrpList[0].HalfLife), 50.0},
               {FIELD(DecayGrpList[1].TopDepth), 2.0},
               {FIELD(DecayGrpList[1].BottomDepth), 6.5},
               {FIELD(DecayGrpList[1].uHalfLife), "yr"s},
               {FIELD(DecayData.TopDecay), true},
               {FIELD(DecayData.TopHalfLife), 25.0},
               {FIELD(DecayData.BottomDecay), false},
               // A model with fractured layers does not read the initial profile, though the file has one.
               {FIELD(ConcProfile), false},
               {FIELD(ProfileData.StartTime), 0.0},
               // Laplace parameters given.
               {FIELD(GeneralData.TAU), 8.0},
               {FIELD(GeneralData.N), 25},
               {FIELD(GeneralData.SIG), 0.5},
               {FIELD(GeneralData.RNU), 3.0},
               // Run parameters: "years" is not an accepted time unit; the micro sign is decoded.
               {FIELD(uTime), "yr"s},
               {FIELD(uDepth), "cm"s},
               {FIELD(uConc), "µg/L"s},
               {FIELD(ExecuteData.AllDepths), 0},
               {FIELD(ExecuteData.NDepths), 2},
               {FIELD(ExecuteDepthsList[1].Depth), 650.0},
               {FIELD(ExecuteDepthsList[1].uDepth), "cm"s},
               {FIELD(ExecuteData.MaxConc), 0},
               {FIELD(ExecuteData.NTimes), 3},
               {FIELD(ExecuteTimesList[2].Time), 100.0},
               {FIELD(ExecuteTimesList[2].uTime), "yr"s},
               // Monte Carlo: the file numbers the variables from 1.
               {FIELD(NSim), 100},
               {FIELD(NVar), 3},
               {FIELD(MonteVarList[0].Code), 1},
               {FIELD(MonteVarList[0].Distr), 1},
               {FIELD(MonteVarList[0].Minimum), 0.05},
               {FIELD(MonteVarList[0].Maximum), 0.15},
               {FIELD(MonteVarList[1].Code), 2},
               {FIELD(MonteVarList[1].LayerNo), 2},
               {FIELD(MonteVarList[1].Distr), 2},
               {FIELD(MonteVarList[1].Mode), 4.0},
               {FIELD(MonteVarList[2].Code), 3},
               {FIELD(MonteVarList[2].LayerNo), 1},
               {FIELD(MonteVarList[2].Distr), 3},
               {FIELD(MonteVarList[2].NPoints), 3},
               {FIELD(MonteVarList[2].Points[1].Value), 0.02},
               {FIELD(MonteVarList[2].Points[1].Prob), 0.5},
               {FIELD(NRange), 10},
               {FIELD(All), true},
               // No companion file: a regular model. Depth in the model's "cm": 400 cm + 2 m + 0.5 m base.
               {FIELD(GeneralData.ModelType), 0},
               {FIELD(LandfillType), 0},
               {FIELD(GeneralData.MaxDepth), 650.0},
               {FIELD(GeneralData.uMaxDepth), "cm"s},
               {FIELD(Units.VelocityUnit), "cm/a"s},
           });
}

// The record holds one spacing and one opening unit for all fracture sets: each set's values are read
// with the unit written beside them and stored in the units of set 1.
TEST(Version6Import, EveryFractureSetIsReadInTheUnitWrittenForIt) {
    // Opened in binary, then passed through Lf, so the LF-only block below can be found whichever
    // line ends the fixture has on disk.
    std::ifstream in(FixtureFolder() / "v6-sectioned.in", std::ios::binary);
    const std::string fixture =
        Lf(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    // The fracture-set block as it stands in the fixture, the text after the values included. Each
    // case swaps exactly this span for its own lines.
    const std::string sets =
        "2                         Number of fracture sets\n"
        "1 m 1.5 m                 Fracture spacing, set 1\n"
        "10 um 20 um               Fracture opening, set 1\n"
        "12                        Number of terms, set 1\n"
        "2 m 2.5 ft                Fracture spacing, set 2\n"
        "20 um 30 mm               Fracture opening, set 2\n"
        "15                        Number of terms, set 2\n";
    // If the fixture's wording changes, the test stops here. Otherwise find would return npos and
    // the replace below would throw std::out_of_range.
    ASSERT_NE(fixture.find(sets), std::string::npos);
    struct Case {
        const char* Name;
        std::string Sets;  // from the number of sets to the last number of terms
        // Expected values in the units of set 1, which are also the expected uSpacing and
        // uOpening.
        double Spacing1, Opening1, Spacing2, Opening2, Spacing3, Opening3;
        std::string uSpacing, uOpening;
    };
    // Only the second value of each pair is taken. In the first case set 1 is in cm and mm: set
    // 2's 1.5 m becomes 150 cm and 20 um becomes 0.02 mm, and set 3's 1 ft becomes 30.48 cm and
    // 0.5 cm becomes 5 mm. In the last case there are two sets, so set 3 stays 0, and set 2's 100
    // cm is 1 m and its 30 micrometres 0.03 mm.
    const std::vector<Case> cases = {
        {"three sets, each in other units",
         "3\n0 cm 50 cm\n0 mm 0.5 mm\n12\n0 m 1.5 m\n0 um 20 um\n15\n0 ft 1 ft\n0 cm 0.5 cm\n9\n", 50, 0.5,
         150, 0.02, 30.48, 5, "cm", "mm"},
        {"the units of set 1 throughout: kept exactly",
         "3\n0 m 1.5 m\n0 mm 0.3 mm\n12\n0 m 2.7 m\n0 mm 0.7 mm\n15\n"
         "0 m 3.1 m\n0 mm 0.9 mm\n9\n",
         1.5, 0.3, 2.7, 0.7, 3.1, 0.9, "m", "mm"},
        {"micrometres written with the Windows-1252 micro sign",
         "2\n0 m 1 m\n0 mm 0.03 mm\n12\n0 m 100 cm\n0 \xB5m 30 \xB5m\n15\n", 1, 0.03, 1, 0.03, 0, 0, "m",
         "mm"},
    };
    // SCOPED_TRACE adds the case name to every failure in the loop. An ASSERT inside the loop ends
    // the whole test, not just the case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string text = fixture;
        // Each case starts from a fresh copy of the fixture, so one case's edit never carries into
        // the next.
        text.replace(text.find(sets), sets.size(), c.Sets);
        // Text import with no companion and model id 1. The replacement has to leave every other
        // line readable for the status to stay Imported.
        const Version6Result r = ImportVersion6Contents(text, std::nullopt, SPref{}, 1);
        ASSERT_EQ(r.Status, Version6Status::Imported) << (r.Stop ? r.Stop->Line : 0);
        // Dispersion is read after the sets; its expected 0.002 shows the lines following the
        // replaced block still line up, whatever number of sets was written.
        ExpectFields(r.Model, {
                                  {FIELD(LayerList[0].Fractures.Spacing1), c.Spacing1},
                                  {FIELD(LayerList[0].Fractures.Thickness1), c.Opening1},
                                  {FIELD(LayerList[0].Fractures.Spacing2), c.Spacing2},
                                  {FIELD(LayerList[0].Fractures.Thickness2), c.Opening2},
                                  {FIELD(LayerList[0].Fractures.Spacing3), c.Spacing3},
                                  {FIELD(LayerList[0].Fractures.Thickness3), c.Opening3},
                                  {FIELD(LayerList[0].Fractures.uSpacing), c.uSpacing},
                                  {FIELD(LayerList[0].Fractures.uThickness), c.uOpening},
                                  {FIELD(LayerList[0].Fractures.Dispersion), 0.002},
                              });
    }
}

// Imports the sectioned fixture that turns on time-varying properties, sinks, phase change and
// inflow, and checks the profile, period and sink blocks these switch on.
TEST(Version6Import, SectionedFixtureWithTimeVaryingPropertiesAndSinks) {
    const Version6Result r = ImportFixture("v6-sectioned-periods.in");
    ASSERT_EQ(r.Status, Version6Status::Imported) << (r.Stop ? r.Stop->Line : 0);
    const ModelDocument& d = r.Model;
    ExpectListsAgreeWithCounts(d, "v6-sectioned-periods.in");
    // These sizes bound the indexed rows below, down to SinkList[2].Groups[1] and
    // VariableData.Groups[1].
    ASSERT_EQ(d.LayerList.size(), 1u);
    ASSERT_EQ(d.ProfileGroupList.size(), 2u);
    ASSERT_EQ(d.VariableData.Groups.size(), 2u);
    ASSERT_EQ(d.SinkList.size(), 3u);
    ASSERT_EQ(d.SinkList[2].Groups.size(), 2u);
    ExpectFields(d, {
                        {FIELD(VariableProperties), true},
                        {FIELD(PassiveSink), true},
                        {FIELD(PhaseChange), true},
                        {FIELD(InFlow), true},
                        {FIELD(PrintMassInBase), true},
                        {FIELD(SorptionType), 0},
                        // The velocity varies by period: no velocity line, velocity 1.0 in the default unit.
                        {FIELD(GeneralData.Velocity), 1.0},
                        {FIELD(GeneralData.uVelocity), "m/year"s},
                        // The fracture question is left out; its place holds the layer heading.
                        {FIELD(GeneralData.Fractures), false},
                        {FIELD(LayerList[0].NSubLayer), 5},
                        {FIELD(LayerList[0].Thickness), 1.2},
                        {FIELD(LayerList[0].Porosity), 0.4},
                        // Source values come from the periods; the base values are read.
                        {FIELD(BoundaryData.Top), 3},
                        {FIELD(BoundaryData.Top3.Conc), 1000.0},
                        {FIELD(BoundaryData.Bottom3.Length), 80.0},
                        {FIELD(BoundaryData.Bottom3.Width), 60.0},
                        {FIELD(BoundaryData.Bottom3.Thickness), 2.0},
                        {FIELD(BoundaryData.Bottom3.Porosity), 0.25},
                        {FIELD(BoundaryData.Bottom3.Velocity), 0.05},
                        {FIELD(DecayPresent), false},
                        // Initial profile with masses (flag #BMASS) and intervals with bottom depths.
                        {FIELD(ConcProfile), true},
                        {FIELD(ProfileData.StartTime), 5.0},
                        {FIELD(ProfileData.SoilFlux), 0.001},
                        {FIELD(ProfileData.BaseFlux), 0.002},
                        {FIELD(ProfileData.MassInBase), 1.5},
                        {FIELD(ProfileData.MassOutBase), 0.5},
                        {FIELD(ProfileData.Uniform), 0},
                        {FIELD(ProfileData.NSubLayers), 2},
                        {FIELD(ProfileGroupList[1].TopDepth), 0.6},
                        {FIELD(ProfileGroupList[1].BottomDepth), 1.2},
                        {FIELD(ProfileGroupList[1].Conc), 5.0},
                        // Periods: the start time is the profile's; increments are read.
                        {FIELD(VariableData.Regular), 0},
                        {FIELD(VariableData.NGroups), 2},
                        {FIELD(VariableData.StartTime), 5.0},
                        {FIELD(VariableData.NIncrements), 3},
                        {FIELD(VariableData.Groups[0].EndTime), 10.0},
                        {FIELD(VariableData.Groups[0].Increments), 2},
                        {FIELD(VariableData.Groups[0].ConcIncr), 5.0},
                        {FIELD(VariableData.Groups[0].VelocityIncr), 0.01},
                        {FIELD(VariableData.Groups[0].RateConc), 1.0},
                        {FIELD(VariableData.Groups[0].Height), 0.5},
                        // A reference height is given: no waste values, which are set to zero.
                        {FIELD(VariableData.Groups[0].Thickness), 0.0},
                        {FIELD(VariableData.Groups[0].uThickness), "m"s},
                        {FIELD(VariableData.Groups[0].uDensity), "kg/m3"s},
                        {FIELD(VariableData.Groups[0].uGRate), "yr"s},
                        {FIELD(VariableData.Groups[0].Velocity), 0.12},
                        {FIELD(VariableData.Groups[0].Dispersion), 0.5},
                        {FIELD(VariableData.Groups[0].BaseVelocity), 0.06},
                        {FIELD(VariableData.Groups[1].Height), 0.0},
                        {FIELD(VariableData.Groups[1].Volume), 0.08},
                        {FIELD(VariableData.Groups[1].Thickness), 8.0},
                        {FIELD(VariableData.Groups[1].Density), 700.0},
                        {FIELD(VariableData.Groups[1].WaterContent), 0.3},
                        {FIELD(VariableData.Groups[1].Proportion), 0.2},
                        {FIELD(VariableData.Groups[1].BaseVelocity), 0.04},
                        // One sink per increment: 2 + 1.
                        {FIELD(VariableData.NSink), 3},
                        {FIELD(SinkList[0].NGroups), 1},
                        {FIELD(SinkList[0].Groups[0].MinDepth), 0.2},
                        {FIELD(SinkList[0].Groups[0].MaxDepth), 0.3},
                        {FIELD(SinkList[0].Groups[0].Velocity), 0.01},
                        {FIELD(SinkList[0].Groups[0].OutRate), 0.02},
                        {FIELD(SinkList[0].Groups[0].InRate), 0.005},
                        {FIELD(SinkList[0].Groups[0].uInRate), "m/a"s},
                        {FIELD(SinkList[0].Groups[0].Phase), 0.5},
                        {FIELD(SinkList[2].NGroups), 2},
                        {FIELD(SinkList[2].Groups[1].MaxDepth), 1.1},
                        {FIELD(SinkList[2].Groups[1].Phase), 0.8},
                        // Default Laplace parameters kept.
                        {FIELD(GeneralData.TAU), 7.0},
                        {FIELD(GeneralData.N), 20},
                        {FIELD(GeneralData.RNU), 2.0},
                        // Run parameters with a peak search from a start period.
                        {FIELD(uTime), "day"s},
                        {FIELD(uDepth), "m"s},
                        {FIELD(ExecuteData.AllDepths), 1},
                        {FIELD(ExecuteData.MaxConc), 1},
                        {FIELD(ExecuteData.StartPeriod), 2},
                        {FIELD(ExecuteData.Error), 0.5},
                        {FIELD(ExecuteData.MaxTry), 40},
                        {FIELD(ExecuteData.SearchDepth), 1.2},
                        {FIELD(ExecuteData.uDepth), "m"s},
                        {FIELD(ExecuteData.NTimes), 0},
                        {FIELD(MonteCarlo), false},
                        // 1.2 m of layer and 2 m of base.
                        {FIELD(GeneralData.MaxDepth), 3.2},
                        {FIELD(Units.TimeUnit), "day"s},
                    });
}

// Imports the older layout, whose flags sit in the title. The thickness and hydrodynamic
// dispersion preferences are changed from the defaults so the table can show which units come from
// preferences.
TEST(Version6Import, OlderFixtureImportsFieldByField) {
    SPref prefs;
    // These preferences reach the layers and fractures: uThickness, uSpacing, uHydroDispCoef and
    // Fractures.uDispersion come out as "cm" and "cm2/s" below.
    prefs.DefaultThicknessUnits = "cm";
    prefs.DefaultHydroDispUnits = "cm2/s";
    // The preferences travel through ImportFixture to ImportVersion6; the older layout writes no
    // units of its own for these values.
    const Version6Result r = ImportFixture("v6-older.in", prefs);
    ASSERT_EQ(r.Status, Version6Status::Imported) << (r.Stop ? r.Stop->Line : 0);
    const ModelDocument& d = r.Model;
    ExpectListsAgreeWithCounts(d, "v6-older.in");
    // Three layers, three Langmuir pairs, three decay ranges, three output depths, four output
    // times and three Monte Carlo variables, the last with two points, bound the indexed rows
    // below.
    ASSERT_EQ(d.LayerList.size(), 3u);
    ASSERT_EQ(d.LangmuirData.Coeff1.size(), 3u);
    ASSERT_EQ(d.DecayGrpList.size(), 3u);
    ASSERT_EQ(d.ExecuteDepthsList.size(), 3u);
    ASSERT_EQ(d.ExecuteTimesList.size(), 4u);
    ASSERT_EQ(d.MonteVarList.size(), 3u);
    ASSERT_EQ(d.MonteVarList[2].Points.size(), 2u);
    // The expected depth 0.065 + 0.6 is summed in double, so the relative tolerance of about
    // 6.7e-13 only has to cover the import's own rounding.
    ExpectFields(
        d, {
               // The older layout keeps its flags in the title; "#LANG" wins over "#FREU".
               {FIELD(GeneralData.Title), "Older liner #LANG #MONTE #DLIM 0.5 #FREU"s},
               {FIELD(SorptionType), 8},
               {FIELD(MonteCarlo), true},
               {FIELD(MaxThicknessSpecified), true},
               {FIELD(MaxThickness), 0.5},
               {FIELD(GeneralData.Velocity), 0.025},
               {FIELD(GeneralData.uVelocity), "m/year"s},
               {FIELD(GeneralData.nLayers), 3},
               {FIELD(LangmuirData.Iterations), 20},
               {FIELD(LangmuirData.MinConc), 0.1},
               {FIELD(LangmuirData.uMinConc), "mg/L"s},
               {FIELD(LangmuirData.Coeff1[0]), 2.5},
               {FIELD(LangmuirData.Coeff2[0]), 0.04},
               {FIELD(LangmuirData.Coeff1[2]), 1.5},
               {FIELD(GeneralData.Fractures), true},
               // Fracture type 1: sets 2 and 3 are copies of set 1. Units are the preferences'.
               {FIELD(LayerList[0].Thickness), 1.5},
               {FIELD(LayerList[0].uThickness), "cm"s},
               {FIELD(LayerList[0].NSubLayer), 6},
               {FIELD(LayerList[0].FractureType), 1},
               {FIELD(LayerList[0].Fractures.Spacing1), 0.8},
               {FIELD(LayerList[0].Fractures.Thickness1), 0.00002},
               {FIELD(LayerList[0].Fractures.Number1), 15},
               {FIELD(LayerList[0].Fractures.Spacing3), 0.8},
               {FIELD(LayerList[0].Fractures.Thickness2), 0.00002},
               {FIELD(LayerList[0].Fractures.Number3), 15},
               {FIELD(LayerList[0].Fractures.uSpacing), "cm"s},
               {FIELD(LayerList[0].Fractures.Dispersion), 0.002},
               {FIELD(LayerList[0].Fractures.uDispersion), "cm2/s"s},
               {FIELD(LayerList[0].Fractures.Distribution), 0.0001},
               {FIELD(LayerList[0].Fractures.uDistribution), "m3/kg"s},
               {FIELD(LayerList[0].Fractures.Porosity), 0.0},
               {FIELD(LayerList[0].HydroDispCoef), 0.015},
               {FIELD(LayerList[0].uHydroDispCoef), "cm2/s"s},
               {FIELD(LayerList[0].Porosity), 0.32},
               {FIELD(LayerList[0].DistCoef), 0.0005},
               {FIELD(LayerList[0].DryDensity), 1.85},
               {FIELD(LayerList[0].uDryDensity), "g/cm3"s},
               // Fracture type 2: set 3 is a copy of set 1.
               {FIELD(LayerList[1].FractureType), 2},
               {FIELD(LayerList[1].Fractures.Spacing2), 2.0},
               {FIELD(LayerList[1].Fractures.Thickness2), 0.00004},
               {FIELD(LayerList[1].Fractures.Number1), 12},
               {FIELD(LayerList[1].Fractures.Number2), 14},
               {FIELD(LayerList[1].Fractures.Spacing3), 1.0},
               {FIELD(LayerList[1].Fractures.Number3), 12},
               {FIELD(LayerList[1].NSubLayer), 8},
               // A layer that is not fractured: dispersion first, sublayers last.
               {FIELD(LayerList[2].FractureType), 0},
               {FIELD(LayerList[2].HydroDispCoef), 0.02},
               {FIELD(LayerList[2].Porosity), 0.35},
               {FIELD(LayerList[2].DistCoef), 0.002},
               {FIELD(LayerList[2].DryDensity), 1.7},
               {FIELD(LayerList[2].Thickness), 3.0},
               {FIELD(LayerList[2].NSubLayer), 10},
               // "2.7" is truncated to a constant-concentration top.
               {FIELD(BoundaryData.Top), 2},
               {FIELD(BoundaryData.Top2.Conc), 1200.0},
               {FIELD(BoundaryData.Bottom), 3},
               {FIELD(BoundaryData.Bottom3.Length), 150.0},
               {FIELD(BoundaryData.Bottom3.Width), 90.0},
               {FIELD(BoundaryData.Bottom3.Thickness), 0.6},
               {FIELD(BoundaryData.Bottom3.Porosity), 0.28},
               {FIELD(BoundaryData.Bottom3.Velocity), 0.07},
               // Decay block of three ranges; the ranges added to the list are in the default units too.
               {FIELD(DecayPresent), true},
               {FIELD(DecayData.NRanges), 3},
               {FIELD(DecayGrpList[1].TopDepth), 1.5},
               {FIELD(DecayGrpList[2].BottomDepth), 6.5},
               {FIELD(DecayGrpList[2].HalfLife), 80.0},
               {FIELD(DecayGrpList[2].uHalfLife), "year"s},
               {FIELD(DecayGrpList[2].uBottomDepth), "m"s},
               {FIELD(DecayData.TopDecay), true},
               {FIELD(DecayData.TopHalfLife), 30.0},
               {FIELD(DecayData.BottomDecay), true},
               {FIELD(DecayData.BottomHalfLife), 45.0},
               {FIELD(ConcProfile), false},
               {FIELD(GeneralData.TAU), 6.5},
               {FIELD(GeneralData.N), 30},
               {FIELD(GeneralData.SIG), 0.2},
               {FIELD(GeneralData.RNU), 2.5},
               // Run parameters: the model's units are the preferences'; depths and times several to a line.
               {FIELD(uTime), "year"s},
               {FIELD(ExecuteData.AllDepths), 0},
               {FIELD(ExecuteDepthsList[0].Depth), 1.0},
               {FIELD(ExecuteDepthsList[2].Depth), 6.5},
               {FIELD(ExecuteDepthsList[2].uDepth), "m"s},
               {FIELD(ExecuteData.uLowTime), "year"s},
               {FIELD(ExecuteData.uMaxConc), "mg/L"s},
               {FIELD(ExecuteData.MaxConc), 0},
               {FIELD(ExecuteData.NTimes), 4},
               {FIELD(ExecuteTimesList[3].Time), 100.0},
               {FIELD(ExecuteTimesList[3].uTime), "year"s},
               // Monte Carlo: variables from 1, distributions from 0.
               {FIELD(NSim), 50},
               {FIELD(MonteVarList[0].Code), 0},
               {FIELD(MonteVarList[0].Distr), 1},
               {FIELD(MonteVarList[0].Minimum), 900.0},
               {FIELD(MonteVarList[0].Maximum), 1100.0},
               {FIELD(MonteVarList[1].Code), 2},
               {FIELD(MonteVarList[1].LayerNo), 1},
               {FIELD(MonteVarList[1].Distr), 2},
               {FIELD(MonteVarList[1].Mode), 1.5},
               {FIELD(MonteVarList[2].Code), 4},
               {FIELD(MonteVarList[2].LayerNo), 3},
               {FIELD(MonteVarList[2].Distr), 3},
               {FIELD(MonteVarList[2].NPoints), 2},
               {FIELD(MonteVarList[2].Points[1].Value), 0.003},
               {FIELD(MonteVarList[2].Points[1].Prob), 1.0},
               {FIELD(NRange), 15},
               {FIELD(All), false},
               {FIELD(GeneralData.ModelType), 0},
               // Layers of 1.5, 2 and 3 cm (the preference's thickness unit) and a 0.6 m base, in metres.
               {FIELD(GeneralData.MaxDepth), 0.065 + 0.6},
               {FIELD(GeneralData.uMaxDepth), "m"s},
           });
}

// Imports the older layout with a decay line, an initial profile, periods and sinks, and reads the
// companion .fil found beside it, which turns the model into a landfill model.
TEST(Version6Import, OlderFixtureWithDecayLineProfilePeriodsSinksAndCompanion) {
    const Version6Result r = ImportFixture("v6-older-periods.in");
    // Prints the input stop line and then the companion stop line, each 0 when absent, so a
    // failure in either file shows where.
    ASSERT_EQ(r.Status, Version6Status::Imported)
        << (r.Stop ? r.Stop->Line : 0) << (r.CompanionStop ? r.CompanionStop->Line : 0);
    EXPECT_TRUE(r.CompanionRead);
    // The companion is found in the fixture folder under the input's name with the .fil extension.
    EXPECT_EQ(r.CompanionFile, FixtureFolder() / "v6-older-periods.fil");
    const ModelDocument& d = r.Model;
    ExpectListsAgreeWithCounts(d, "v6-older-periods.in");
    // One decay range, three profile intervals, two periods and three sinks, the last with two
    // depth groups, bound the indexed rows below.
    ASSERT_EQ(d.LayerList.size(), 2u);
    ASSERT_EQ(d.DecayGrpList.size(), 1u);
    ASSERT_EQ(d.ProfileGroupList.size(), 3u);
    ASSERT_EQ(d.VariableData.Groups.size(), 2u);
    ASSERT_EQ(d.SinkList.size(), 3u);
    ASSERT_EQ(d.SinkList[2].Groups.size(), 2u);
    // XLAM 0.0231 is a decay constant: half-life ln 2 / 0.0231 = 30.0064 (in single precision).
    const double halfLife = 30.00637;
    // A tolerance of 1e-4 covers single-precision arithmetic and the five decimals of the expected
    // value. ExpectFields would allow only about 3e-11 here, so these half-lives are checked apart
    // from the table.
    const double tolerance = 1e-4;
    EXPECT_NEAR(d.DecayGrpList[0].HalfLife, halfLife, tolerance)
        << "difference " << d.DecayGrpList[0].HalfLife - halfLife;
    // The one decay constant gives the top and base half-lives too, so all three agree with the
    // same value.
    EXPECT_NEAR(d.DecayData.TopHalfLife, halfLife, tolerance);
    EXPECT_NEAR(d.DecayData.BottomHalfLife, halfLife, tolerance);
    // The decay range's bottom, 3.0, is the column depth, the same as GeneralData.MaxDepth at the
    // end of the table.
    ExpectFields(d,
                 {
                     {FIELD(VariableProperties), true},
                     {FIELD(PassiveSink), true},
                     {FIELD(InFlow), true},
                     {FIELD(GeneralData.Velocity), 1.0},
                     // Line 2 holds the number of layers; the fracture question is left out.
                     {FIELD(GeneralData.nLayers), 2},
                     {FIELD(GeneralData.Fractures), false},
                     {FIELD(LayerList[0].HydroDispCoef), 0.02},
                     {FIELD(LayerList[0].Thickness), 1.0},
                     {FIELD(LayerList[0].NSubLayer), 5},
                     {FIELD(LayerList[1].DryDensity), 1.8},
                     {FIELD(LayerList[1].NSubLayer), 4},
                     // The decay line: one range over the column (1 m + 2 m), decay at the top and the base.
                     {FIELD(DecayPresent), true},
                     {FIELD(DecayData.NRanges), 1},
                     {FIELD(DecayGrpList[0].TopDepth), 0.0},
                     {FIELD(DecayGrpList[0].BottomDepth), 3.0},
                     {FIELD(DecayGrpList[0].uBottomDepth), "m"s},
                     {FIELD(DecayData.TopDecay), true},
                     {FIELD(DecayData.BottomDecay), true},
                     {FIELD(BoundaryData.Top), 3},
                     {FIELD(BoundaryData.Bottom), 1},
                     // Profile: the first interval stands in the line of seven numbers.
                     {FIELD(ConcProfile), true},
                     {FIELD(ProfileData.NSubLayers), 3},
                     {FIELD(ProfileData.StartTime), 2.5},
                     {FIELD(ProfileData.SoilFlux), 0.001},
                     {FIELD(ProfileData.BaseFlux), 0.002},
                     {FIELD(ProfileData.MassInBase), 0.3},
                     {FIELD(ProfileData.MassOutBase), 0.1},
                     {FIELD(ProfileData.Uniform), 1},
                     {FIELD(ProfileGroupList[0].Conc), 100.0},
                     {FIELD(ProfileGroupList[1].TopDepth), 1.0},
                     {FIELD(ProfileGroupList[2].Conc), 20.0},
                     {FIELD(ProfileGroupList[2].uConc), "mg/L"s},
                     {FIELD(ProfileGroupList[2].uTopDepth), "m"s},
                     // Periods; the first one gives the finite-mass source.
                     {FIELD(VariableData.Regular), 0},
                     {FIELD(VariableData.StartTime), 2.5},
                     {FIELD(VariableData.NIncrements), 3},
                     {FIELD(VariableData.Groups[0].EndTime), 10.0},
                     {FIELD(VariableData.Groups[0].uEndTime), "year"s},
                     {FIELD(VariableData.Groups[0].LeachateIncr), 0.001},
                     {FIELD(VariableData.Groups[0].Height), 0.4},
                     {FIELD(VariableData.Groups[0].Dispersion), 0.5},
                     {FIELD(VariableData.Groups[0].uDispersion), "m2/a"s},
                     {FIELD(VariableData.Groups[1].Conc), 800.0},
                     {FIELD(VariableData.Groups[1].Volume), 0.1},
                     {FIELD(VariableData.Groups[1].Velocity), 0.12},
                     {FIELD(BoundaryData.Top3.Conc), 1000.0},
                     {FIELD(BoundaryData.Top3.Rate), 1.5},
                     {FIELD(BoundaryData.Top3.Height), 0.4},
                     {FIELD(BoundaryData.Top3.Volume), 0.2},
                     // Sinks: the landfill's size, then one sink per increment.
                     {FIELD(BoundaryData.Bottom3.Length), 120.0},
                     {FIELD(BoundaryData.Bottom3.Width), 80.0},
                     {FIELD(VariableData.NSink), 3},
                     {FIELD(SinkList[1].Groups[0].Velocity), 0.03},
                     {FIELD(SinkList[1].Groups[0].InRate), 0.002},
                     {FIELD(SinkList[1].Groups[0].OutRate), 0.005},
                     {FIELD(SinkList[2].Groups[1].MinDepth), 2.0},
                     {FIELD(SinkList[2].Groups[1].uMinDepth), "m"s},
                     {FIELD(SinkList[2].Groups[1].uDistribution), "cm3/g"s},
                     {FIELD(SinkList[2].Groups[1].uHalfLife), "year"s},
                     {FIELD(ExecuteData.AllDepths), 1},
                     {FIELD(ExecuteData.MaxConc), 0},
                     // The companion file: landfill kind 2 makes a primary liner landfill.
                     {FIELD(LandfillType), 2},
                     {FIELD(GeneralData.ModelType), 4},
                     {FIELD(LandfillData.Title), "Double-liner landfill, sheet ½"s},
                     {FIELD(LandfillData.Units), 0},
                     {FIELD(LandfillData.fAquifer), 1},
                     {FIELD(LandfillData.Geomembrane[0].Permeation), 1},
                     {FIELD(LandfillData.Geomembrane[0].HoleType), 1},
                     {FIELD(LandfillData.Geomembrane[0].HoleSize), 1.5},
                     {FIELD(LandfillData.Geomembrane[0].UnitsHoleSize), "cm2"s},
                     {FIELD(LandfillData.Geomembrane[0].UnitsHoleLength), "mm"s},
                     {FIELD(LandfillData.Geomembrane[0].UnitsHoleWidth), "in"s},
                     {FIELD(LandfillData.Geomembrane[0].NumHoles), 5.0},
                     {FIELD(LandfillData.Geomembrane[0].UnitsNumHoles), "hectare"s},
                     {FIELD(LandfillData.Head.Landfill), 0.3},
                     {FIELD(LandfillData.Head.UnitsSecondary), "ft"s},
                     {FIELD(LandfillData.Head.Aquifer), 1.5},
                     {FIELD(LandfillData.Geomembrane[0].Thickness), 60.0},
                     {FIELD(LandfillData.Geomembrane[0].UnitsThickness), "mil"s},
                     {FIELD(LandfillData.Geomembrane[0].Conductivity), 1e-13},
                     {FIELD(LandfillData.Geomembrane[0].UnitsConductivity), "gal/day/ft2"s},
                     {FIELD(LandfillData.Liner[0].Thickness), 0.9},
                     {FIELD(LandfillData.Liner[0].Porosity), 0.35},
                     {FIELD(LandfillData.Liner[0].UnitsDensity), "g/cm3"s},
                     {FIELD(LandfillData.Liner[0].UnitsDistribution), "m3/kg"s},
                     // Kind 2 has no collection layer in the file.
                     {FIELD(LandfillData.Collection.Thickness), 0.3},
                     {FIELD(LandfillData.Geomembrane[1].Thickness), 1.5},
                     {FIELD(LandfillData.Geomembrane[1].UnitsThickness), "mm"s},
                     {FIELD(LandfillData.Geomembrane[1].UnitsDiffusion), "cm2/s"s},
                     {FIELD(LandfillData.Liner[1].Thickness), 60.0},
                     {FIELD(LandfillData.Liner[1].UnitsThickness), "cm"s},
                     {FIELD(LandfillData.Liner[1].UnitsConductivity), "ft/day"s},
                     {FIELD(LandfillData.Liner[1].UnitsDistribution), "mL/g"s},
                     {FIELD(LandfillData.Aquitard.UnitsThickness), "ft"s},
                     {FIELD(LandfillData.Aquitard.UnitsDensity), "slug/ft3"s},
                     {FIELD(LandfillData.Aquitard.UnitsDiffusion), "ft2/s"s},
                     {FIELD(LandfillData.Aquitard.Distribution), 0.5},
                     {FIELD(LandfillData.Aquifer.Thickness), 5.0},
                     {FIELD(LandfillData.Aquifer.Porosity), 0.3},
                     {FIELD(LandfillData.Aquifer.Velocity), 10.0},
                     {FIELD(LandfillData.Aquifer.UnitsVelocity), "ft/day"s},
                     {FIELD(LandfillData.Source.Type), 1},
                     {FIELD(LandfillData.Source.Conc), 1500.0},
                     {FIELD(LandfillData.Source.UnitsConc), "µg/L"s},
                     {FIELD(LandfillData.Source.UnitsThickness), "ft"s},
                     {FIELD(LandfillData.Source.UnitsInfiltration), "in/day"s},
                     {FIELD(LandfillData.Source.Density), 700.0},
                     {FIELD(LandfillData.Source.UnitsDensity), "g/cm3"s},
                     {FIELD(LandfillData.Source.Percent), 0.15},
                     {FIELD(GeneralData.MaxDepth), 3.0},
                 });
}

// Each fixture is read raw, then imported once with LF and once with CRLF line ends, both without
// a companion and with model id 1.
TEST(Version6Import, LineEndsDoNotChangeTheModel) {
    for (const char* name : {"v6-sectioned.in", "v6-sectioned-periods.in", "v6-older.in"}) {
        const std::string bytes = FixtureBytes(name);
        // A fixture that cannot be read is reported by name here, before any import is compared.
        ASSERT_FALSE(bytes.empty()) << name;
        const SPref prefs;
        const Version6Result lf = ImportVersion6Contents(Lf(bytes), std::nullopt, prefs, 1);
        const Version6Result crlf = ImportVersion6Contents(CrLf(bytes), std::nullopt, prefs, 1);
        EXPECT_EQ(lf.Status, Version6Status::Imported) << name;
        EXPECT_EQ(crlf.Status, Version6Status::Imported) << name;
        // Whole models are compared with operator==, so any field that differs between the two
        // line-end forms fails. The message names only the fixture, not the field.
        EXPECT_TRUE(lf.Model == crlf.Model) << name;
    }
}

// The model sits in one folder while the process works in another. The test checks that the
// companion is sought next to the input only, in any letter case, and that a relative input path
// is resolved against the working folder.
TEST(Version6Import, CompanionIsTakenFromTheInputFilesFolderOnly) {
    // The raw input and companion bytes are copied into temporary folders, so the test controls
    // which .fil files exist and under what names.
    const std::string input = FixtureBytes("v6-older-periods.in");
    const std::string companion = FixtureBytes("v6-older-periods.fil");
    TempFolder models;
    TempFolder elsewhere;
    // A decoy in the current folder: a single-liner file (kind 1) under the same name.
    elsewhere.Write("liner.fil", "Decoy\n1\n");
    // Declared after both folders, it is destroyed before them, so the working folder is switched
    // back before elsewhere is removed.
    CurrentFolder cwd(elsewhere.Path());

    // Written as liner.in, so the companion looked for is liner.fil beside it, not the decoy of
    // that name in the working folder.
    const fs::path inFile = models.Write("liner.in", input);
    // With no .fil beside the input, the decoy must not be taken; being kind 1, it would have made
    // model type 4.
    const Version6Result alone = ImportVersion6(inFile, SPref{}, 3);
    EXPECT_FALSE(alone.CompanionRead) << "the .fil of the current folder belongs to another model";
    EXPECT_EQ(alone.Model.GeneralData.ModelType, 0);
    // InputFileName holds the text of the input path as it was passed.
    EXPECT_EQ(alone.Model.InputFileName, inFile.string());

    // Written on Windows, the companion's name may differ in case.
    models.Write("LINER.FIL", companion);
    // On a case-sensitive file system there is still no liner.fil. The import finds LINER.FIL
    // anyway and reports the name as it is on disk.
    const Version6Result upper = ImportVersion6(inFile, SPref{}, 3);
    EXPECT_TRUE(upper.CompanionRead);
    EXPECT_EQ(upper.CompanionFile, models.Path() / "LINER.FIL");
    EXPECT_EQ(upper.Model.GeneralData.ModelType, 4);

    // An exact name wins; a relative input path is resolved once, for both files.
    models.Write("liner.fil", "Type three\n3\n");
    // fs::relative gives a path from elsewhere, the working folder, to the input. The companion
    // still has to come from models, and the exact-case liner.fil is taken over LINER.FIL.
    const Version6Result exact = ImportVersion6(fs::relative(inFile, elsewhere.Path()), SPref{}, 3);
    EXPECT_EQ(exact.CompanionFile, models.Path() / "liner.fil");
    EXPECT_EQ(exact.Model.LandfillType, 3);
    EXPECT_EQ(exact.Model.LandfillData.Title, "Type three");
    ASSERT_TRUE(exact.CompanionStop);
    // The companion text holds only its title and kind, so reading stops at the end of its second
    // line, and the whole import counts as partial.
    EXPECT_EQ(exact.CompanionStop->Line, 2) << "the companion file ends after the landfill kind";
    EXPECT_EQ(exact.CompanionStop->Reason, Version6StopReason::EndOfFile);
    EXPECT_EQ(exact.Status, Version6Status::ImportedPartly);
}

// Covers paths that cannot be opened and texts that stop before any of a model could be read.
TEST(Version6Import, FilesThatCannotBeImported) {
    TempFolder folder;
    // A missing file and a folder with an .in name both give CannotOpen, not ReadError.
    EXPECT_EQ(ImportVersion6(folder.Path() / "missing.in", SPref{}, 1).Status, Version6Status::CannotOpen);
    fs::create_directory(folder.Path() / "folder.in");
    EXPECT_EQ(ImportVersion6(folder.Path() / "folder.in", SPref{}, 1).Status, Version6Status::CannotOpen);

    // Without a version 6.3 line the file is taken for the older layout, whose line 2 must start with
    // the Darcy velocity.
    struct Case {
        // text is the whole file; line and reason are where and why the import has to say it
        // stopped.
        const char* text;
        int line;
        Version6StopReason reason;
    };
    // An empty text and a lone title stop at the first line with EndOfFile. Prose on the second
    // line, and a number pushed past the velocity's first 16 characters by 16 blanks, both stop
    // there as unreadable.
    const Case cases[] = {
        {"", 1, Version6StopReason::EndOfFile},
        {"Only a title\n", 1, Version6StopReason::EndOfFile},
        {"A letter\nDear colleague,\n", 2, Version6StopReason::UnreadableValue},
        {"Velocity too far right\n                0.5\n", 2, Version6StopReason::UnreadableValue},
    };
    for (const Case& c : cases) {
        // Text import with no companion; these cases never touch the file system.
        const Version6Result r = ImportVersion6Contents(c.text, std::nullopt, SPref{}, 1);
        EXPECT_EQ(r.Status, Version6Status::NotAnInputFile) << c.text;
        // ASSERT_TRUE ends the test before Stop is dereferenced when it is empty.
        ASSERT_TRUE(r.Stop) << c.text;
        EXPECT_EQ(r.Stop->Line, c.line) << c.text;
        EXPECT_EQ(r.Stop->Reason, c.reason) << c.text;
    }
}

// A file whose read fails once it is open (the process's own memory read from address 0, which the
// system refuses with an I/O error, as a failing disk does) is told as a read error and gives no model:
// neither "not an input file" nor a part imported. A companion that fails to read is the same.
TEST(Version6Import, AReadErrorIsToldAsSuchAndGivesNoModel) {
    // One input is a link to /proc/self/mem, so opening succeeds but reading fails. A second, good
    // input gets such a link as its companion. create_symlink onto /proc/self/mem ties this test
    // to Linux.
    TempFolder folder;
    const fs::path failing = folder.Path() / "failing.in";
    fs::create_symlink("/proc/self/mem", failing);
    // The good input is the periods fixture, which reads a companion, so its landfill.fil link is
    // opened and read.
    const fs::path good = folder.Write("landfill.in", FixtureBytes("v6-older-periods.in"));
    fs::create_symlink("/proc/self/mem", folder.Path() / "landfill.fil");
    for (const fs::path& in : {failing, good}) {
        // For the failing input the message names the input. For the good input it names the
        // companion, the file whose read fails.
        const fs::path read = in == failing ? failing : folder.Path() / "landfill.fil";
        const Version6Result r = ImportVersion6(in, SPref{}, 1);
        EXPECT_EQ(r.Status, Version6Status::ReadError) << in;
        // The message text is exact: the path in double quotes and the system's wording for EIO,
        // ending in a full stop.
        EXPECT_EQ(r.ReadError, "The file \"" + read.string() + "\" could not be read: Input/output error.");
    }
    // With the failing companion removed, the same input imports completely, so the read error
    // came from the companion alone.
    fs::remove(folder.Path() / "landfill.fil");
    EXPECT_EQ(ImportVersion6(good, SPref{}, 1).Status, Version6Status::Imported)
        << "the same file, read whole";
}

// The header of a sectioned file followed by text; for the cases that read no further than it.
std::string Sectioned(const std::string& title, const std::string& flags, const std::string& rest = "") {
    // The version line marks the sectioned layout, and the flags follow on it after a space. With
    // an empty rest the text ends right after the flag line.
    return title + "\nQUELLIX VERSION 6.3 " + flags + "\n" + rest;
}

// Each case imports a short text, asserts it was taken as an input file, and checks only the
// fields it lists.
TEST(Version6Import, TitleAndFlags) {
    struct Case {
        std::string text;
        std::vector<FieldCase> fields;
    };
    // Trailing tabs and blanks reduce to one blank, and a 120-character title keeps 90 characters.
    // With both sorption flags the Langmuir code 8 is kept, and lower-case flags count for
    // nothing. #DLIM takes a value after "=", or 0 without one, and marks the limit as given
    // either way.
    const std::vector<Case> cases = {
        // One trailing blank survives; with nothing visible from the third character on, four remain.
        {Sectioned("Liner   \t ", ""), {{FIELD(GeneralData.Title), "Liner "s}}},
        {Sectioned("Ab      ", ""), {{FIELD(GeneralData.Title), "Ab  "s}}},
        {Sectioned("", ""), {{FIELD(GeneralData.Title), ""s}}},
        {Sectioned(std::string(120, 'x'), ""), {{FIELD(GeneralData.Title), std::string(90, 'x')}}},
        {Sectioned("Caf\xE9 \xB5g", ""), {{FIELD(GeneralData.Title), "Café µg"s}}},
        {Sectioned("Both", "#FREU #LANG"), {{FIELD(SorptionType), 8}}},
        {Sectioned("Freundlich", "#FREU"), {{FIELD(SorptionType), 4}}},
        {Sectioned("Lower case", "#freu #var"),
         {{FIELD(SorptionType), 0}, {FIELD(VariableProperties), false}}},
        {Sectioned("Limit", "#DLIM=0.25"),
         {{FIELD(MaxThicknessSpecified), true}, {FIELD(MaxThickness), 0.25}}},
        {Sectioned("No limit value", "#DLIM"),
         {{FIELD(MaxThicknessSpecified), true}, {FIELD(MaxThickness), 0.0}}},
        // A longer word that begins with a flag counts as the flag.
        {Sectioned("Variable", "#VARIABLE"),
         {{FIELD(VariableProperties), true}, {FIELD(GeneralData.Velocity), 1.0}}},
        {Sectioned("Phase", "#PHASE"), {{FIELD(PhaseChange), true}, {FIELD(PassiveSink), true}}},
        {Sectioned("Time-varying layers and decay", "#DIFF #VDECAY"),
         {{FIELD(VariableData.Layers), true},
          {FIELD(VariableData.Decay), true},
          {FIELD(GeneralData.Velocity), 1.0}}},
        {Sectioned("Velocity", "", "1 m/a 2.5 cm/a\n"),
         {{FIELD(GeneralData.Velocity), 2.5}, {FIELD(GeneralData.uVelocity), "cm/a"s}}},
        // Older layout: velocity in the first 16 characters of line 2, layers at the start of line 3.
        {"Old #BMASS #INFLO\n  1.5e-2        m/a\n -4x\n",
         {{FIELD(PrintMassInBase), true}, {FIELD(InFlow), true}, {FIELD(GeneralData.Velocity), 0.015}}},
        {"Old varying #SINK\n  +4 layers\nN\n0.02 0.3 0 1.9 1 1\n0.02 0.3 0 1.9 1 1\n",
         {{FIELD(GeneralData.nLayers), 4}, {FIELD(GeneralData.Velocity), 1.0}, {FIELD(PassiveSink), true}}},
    };
    // In the older-layout cases the velocity comes from the first 16 characters of the second
    // line: "  1.5e-2" gives 0.015. Under #SINK that line is the layer count instead, "+4" giving
    // 4, and the velocity stays 1.0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Version6Result r = ImportVersion6Contents(c.text, std::nullopt, SPref{}, 1);
        // Short texts may stop partway, so only NotAnInputFile is ruled out here; the status is
        // not checked further.
        ASSERT_NE(r.Status, Version6Status::NotAnInputFile);
        ExpectFields(r.Model, c.fields);
        ExpectListsAgreeWithCounts(r.Model, c.text);
    }
}

// Where reading stops, and that the fields from there on keep the new-model values.
TEST(Version6Import, ReadingStopsAtTheFirstUnreadableLine) {
    // Title, version line, velocity pair and layer heading fill the first four lines, so the layer
    // count is the fifth line. After the count and the fracture answer N, one layer runs from the
    // seventh to the thirteenth line.
    const std::string layerStart = Sectioned("T", "", "0 m 0.1 m/a\n{LAYER DATA}\n");
    // One layer's block: heading, 4 sublayers, thickness 2 m, dispersion, porosity, density and
    // distribution.
    const std::string layer =
        "Layer 1\n4\n0 m 2 m\n0 m2/a 0.02 m2/a\n0.3\n0 g/cm3 1.9 g/cm3\n0 m3/kg 0 m3/kg\n";
    // what names the case in traces, and line and reason are the expected stop. fields shows which
    // values were read before the stop and which stayed as in a new model.
    struct Case {
        std::string what;
        std::string text;
        int line;
        Version6StopReason reason;
        std::vector<FieldCase> fields;
    };
    // In the first case "four" is the eighth line, so the sublayers stay at the new-model 10 and
    // the thickness at 1.0. 2147483648 is one past the largest 32-bit int. "1" followed by 89
    // dashes is accepted where "4" followed by 90 is not. That file then ends after the layer, on
    // the thirteenth line, with SectionNotFound.
    const std::vector<Case> cases = {
        {"text where a number stands",
         layerStart + "1\nN\nLayer 1\nfour\n",
         8,
         Version6StopReason::UnreadableValue,
         {{FIELD(GeneralData.nLayers), 1},
          {FIELD(LayerList[0].NSubLayer), 10},
          {FIELD(LayerList[0].Thickness), 1.0}}},
        {"a number too large for an int",
         layerStart + "1\nN\nLayer 1\n2147483648\n",
         8,
         Version6StopReason::UnreadableValue,
         {{FIELD(LayerList[0].NSubLayer), 10}}},
        {"a number beyond double",
         layerStart + "1\nN\nLayer 1\n4\n0 m 1e400 m\n",
         9,
         Version6StopReason::UnreadableValue,
         {{FIELD(LayerList[0].NSubLayer), 4}, {FIELD(LayerList[0].Thickness), 1.0}}},
        {"a negative count",
         layerStart + "-2\n",
         5,
         Version6StopReason::CountOutOfRange,
         {{FIELD(GeneralData.nLayers), 1}}},
        {"more layers than the file holds",
         layerStart + "500\nN\n" + layer,
         5,
         Version6StopReason::CountOutOfRange,
         {{FIELD(GeneralData.nLayers), 1}}},
        {"more sublayers than the engine serves",
         layerStart + "1\nN\nLayer 1\n1000\n",
         8,
         Version6StopReason::CountOutOfRange,
         {{FIELD(LayerList[0].NSubLayer), 10}}},
        {"a rest of line longer than its buffer",
         layerStart + "1\nN\nLayer 1\n4" + std::string(90, '-') + "\n",
         8,
         Version6StopReason::LineTooLong,
         {{FIELD(LayerList[0].NSubLayer), 4}}},
        {"a rest of line that just fits",
         layerStart + "1" + std::string(89, '-') + "\nN\n" + layer,
         13,
         Version6StopReason::SectionNotFound,
         {{FIELD(LayerList[0].Thickness), 2.0}}},
        {"a file that ends inside the layers",
         layerStart + "1\nN\nLayer 1\n4\n0 m",
         9,
         Version6StopReason::EndOfFile,
         {{FIELD(LayerList[0].NSubLayer), 4}, {FIELD(LayerList[0].Thickness), 1.0}}},
        {"a section that never comes",
         layerStart + "1\nN\n" + layer + "{DECAY DATA}\nY\n",
         14,
         Version6StopReason::SectionNotFound,
         {{FIELD(LayerList[0].Thickness), 2.0}, {FIELD(BoundaryData.Top), 2}}},
        {"too many periods",
         Sectioned("T", "#VAR",
                   "{LAYER DATA}\n0\n{BOUNDARY CONDITIONS}\n1\n1\n{DECAY DATA}\nN\n"
                   "{INITIAL CONCENTRATION PROFILE DATA}\nN\n{VARIABLE PROPERTY DATA}\nN\n401\n") +
             std::string(1000, '\n'),  // room enough for the periods: the engine's limit is what refuses
         14,
         Version6StopReason::CountOutOfRange,
         {{FIELD(VariableData.NGroups), 0}}},
    };
    // In the periods case the lines are the header, then {LAYER DATA} with 0 layers, the boundary
    // heading and two codes, and the decay and profile headings each answered N. The variable
    // heading and an N follow, so 401 falls on the fourteenth line. The blank lines after it leave
    // room for 401 periods, so only the count limit can refuse it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Version6Result r = ImportVersion6Contents(c.text, std::nullopt, SPref{}, 1);
        // A stop after something was read is ImportedPartly, never NotAnInputFile, and it lies in
        // the input file, not the companion.
        EXPECT_EQ(r.Status, Version6Status::ImportedPartly);
        // ASSERT_TRUE ends the test before Stop is dereferenced when it is empty.
        ASSERT_TRUE(r.Stop);
        EXPECT_EQ(r.Stop->File, Version6File::Input);
        EXPECT_EQ(r.Stop->Line, c.line);
        EXPECT_EQ(r.Stop->Reason, c.reason);
        // Values read before the stop are kept; for example NSubLayer is 4 even when the rest of
        // its line is too long. Fields the import never reached keep the new-model values, such as
        // BoundaryData.Top 2 when the boundary section is missing.
        ExpectFields(r.Model, c.fields);
        ExpectListsAgreeWithCounts(r.Model, c.what);
    }
}

TEST(Version6Import, AFileThatEndsWithItsLastValueIsComplete) {
    // The older layout's last step is a list of output times with no line end after them. Lines: title,
    // velocity, layers, fracture answer, the layer, top, bottom, decay, profile, Laplace, all depths,
    // number of times (line 12) and the times.
    const std::string upToTimes = "T\n0.1\n1\nN\n0.02 0.3 0 1.9 2.0 4\n1\n1\nN\nN\nY\nN\n";
    // The times 10 and 20 end the text without a line feed and still count as read in full.
    const Version6Result r = ImportVersion6Contents(upToTimes + "2\n10 20", std::nullopt, SPref{}, 1);
    EXPECT_EQ(r.Status, Version6Status::Imported) << (r.Stop ? r.Stop->Line : 0);
    ASSERT_EQ(r.Model.ExecuteTimesList.size(), 2u);
    EXPECT_EQ(r.Model.ExecuteTimesList[1].Time, 20.0);
    // The classes of the Monte Carlo distributions are no list of the file: a short last line is fine.
    std::string bare = Lf(FixtureBytes("v6-sectioned.in"));
    // Lf makes the LF-only search string match. The fixture is cut just before its
    // number-of-classes line, and the classes 20 and a last answer Y are appended with no final
    // line end; both are taken.
    bare = bare.substr(0, bare.find("10                        Number of classes")) + "20\nY";
    const Version6Result classes = ImportVersion6Contents(bare, std::nullopt, SPref{}, 1);
    EXPECT_EQ(classes.Status, Version6Status::Imported) << (classes.Stop ? classes.Stop->Line : 0);
    EXPECT_EQ(classes.Model.NRange, 20);
    EXPECT_TRUE(classes.Model.All);

    // A count of three with two times is a stop at the last line.
    const Version6Result missing = ImportVersion6Contents(upToTimes + "3\n10 20\n", std::nullopt, SPref{}, 1);
    EXPECT_EQ(missing.Status, Version6Status::ImportedPartly);
    ASSERT_TRUE(missing.Stop);
    EXPECT_EQ(missing.Stop->Line, 13);
    EXPECT_EQ(missing.Stop->Reason, Version6StopReason::EndOfFile);
    EXPECT_EQ(missing.Model.ExecuteData.NTimes, 3);
    ASSERT_EQ(missing.Model.ExecuteTimesList.size(), 3u);
    EXPECT_EQ(missing.Model.ExecuteTimesList[2].Time, 0.0);
}

// Imports a minimal older-layout input with various companion texts. The cases check how the
// landfill kind sets LandfillType and ModelType, and how unit codes in the companion become unit
// names.
TEST(Version6Import, CompanionFileKindsAndUnitCodes) {
    // Older layout: title, velocity, one layer, N for fractures, the layer, top and bottom codes,
    // decay N, profile N, Y, N, and zero output times. It imports without a stop, so only the
    // companion varies between cases.
    const std::string input = "T\n0.1\n1\nN\n0.02 0.3 0 1.9 2.0 4\n1\n1\nN\nN\nY\nN\n0\n";
    // Presence switches all 0 except the aquifer; the blocks follow in the file's order.
    const auto fil = [](const std::string& kind, const std::string& holes, const std::string& collection,
                        const std::string& source) {
        // The lines around the holes, collection and source parts are shared by every case, so
        // only those parts and the kind change. The aquifer values the cases check come from the
        // shared part.
        return "Landfill\n" + kind + "\n1\n0\n0\n0\n0\n0\n1\n" + holes + "0.3\n0\n0.2\n0\n0\n-1\n" +
               collection + "4\n3\n0.35\n0.001\n1\n" + source;
    };
    struct Case {
        std::string what;
        std::string companion;
        std::vector<FieldCase> fields;
    };
    // Kinds 1 and 2 give model type 4, and kinds 3, 5 and -1 give 3. The kind 3 case supplies a
    // collection layer although the switches are 0. The kind 5 case shows that a sink flag in the
    // companion's own title leaves PassiveSink off.
    const std::vector<Case> cases = {
        {"kind 1: no hole data, single-liner editor",
         fil("1", "", "", "0\n100\n0\n50\n-1\n"),
         {{FIELD(LandfillType), 1},
          {FIELD(GeneralData.ModelType), 4},
          {FIELD(LandfillData.Units), 1},
          {FIELD(LandfillData.pGeomembrane), 0},
          {FIELD(LandfillData.Head.UnitsAquifer), "ft"s},
          {FIELD(LandfillData.Aquifer.Thickness), 4.0},
          {FIELD(LandfillData.Aquifer.UnitsThickness), "ft"s},
          {FIELD(LandfillData.Aquifer.Velocity), 0.001},
          {FIELD(LandfillData.Aquifer.UnitsVelocity), "m/s"s},
          // A source of constant concentration ends the file after its length.
          {FIELD(LandfillData.Source.Type), 0},
          {FIELD(LandfillData.Source.Length), 50.0},
          {FIELD(LandfillData.Source.UnitsLength), "ft"s},
          {FIELD(LandfillData.Source.Thickness), 10.0}}},
        {"kind 3: the collection layer, whatever the switches say",
         fil("3", "", "0.5\n2\n0.4\n2\n1\n1e-3\n1\n50\n2\n0\n0\n", "0\n100\n0\n50\n0\n"),
         {{FIELD(LandfillType), 3},
          {FIELD(GeneralData.ModelType), 3},
          {FIELD(LandfillData.Collection.Thickness), 0.5},
          {FIELD(LandfillData.Collection.UnitsThickness), "mm"s},
          {FIELD(LandfillData.Collection.UnitsDensity), "g/cm3"s},
          {FIELD(LandfillData.Collection.UnitsConductivity), "cm/s"s},
          {FIELD(LandfillData.Collection.UnitsDiffusion), "cm2/s"s},
          {FIELD(LandfillData.Collection.UnitsDistribution), "mL/g"s}}},
        {"kind 2: hole data",
         fil("2", "0\n1\n0\n2\n0\n0.1\n3\n0.2\n4\n5\n1\n", "", "0\n100\n1\n50\n0\n"),
         {{FIELD(GeneralData.ModelType), 4},
          {FIELD(LandfillData.Geomembrane[0].Contact), 1},
          {FIELD(LandfillData.Geomembrane[0].HoleSize), 2.0},
          {FIELD(LandfillData.Geomembrane[0].UnitsHoleSize), "m2"s},
          {FIELD(LandfillData.Geomembrane[0].UnitsHoleLength), "ft"s},
          {FIELD(LandfillData.Geomembrane[0].UnitsHoleWidth), "in"s},
          {FIELD(LandfillData.Geomembrane[0].UnitsNumHoles), "acre"s},
          {FIELD(LandfillData.Source.UnitsConc), "µg/L"s}}},
        {"kind 5 and a title holding the sink flag",
         "Kind five #SINK\n5\n",
         {{FIELD(LandfillType), 5}, {FIELD(GeneralData.ModelType), 3}, {FIELD(PassiveSink), false}}},
        {"kind -1", "K\n-1\n", {{FIELD(LandfillType), -1}, {FIELD(GeneralData.ModelType), 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same input for every case. r.Stop concerns the input only, so it stays empty even
        // where the companion text is short.
        const Version6Result r = ImportVersion6Contents(input, c.companion, SPref{}, 1);
        // CompanionRead holds for every kind, including the two-line texts of kinds 5 and -1.
        EXPECT_TRUE(r.CompanionRead);
        EXPECT_FALSE(r.Stop);
        ExpectFields(r.Model, c.fields);
    }

    // The companion file switches the passive sink on when the model's own title holds "#SINK", even
    // where the title is no flag line.
    const std::string sinkTitle = Sectioned("Landfill #SINK", "", "1 m/a 1 m/a\n");
    // The version line carries no #SINK. Only when a companion is given does the #SINK in the
    // model's own title switch the sink on.
    EXPECT_FALSE(ImportVersion6Contents(sinkTitle, std::nullopt, SPref{}, 1).Model.PassiveSink);
    EXPECT_TRUE(ImportVersion6Contents(sinkTitle, std::string_view("L\n1\n"), SPref{}, 1).Model.PassiveSink);

    // A companion that cannot be read still makes a landfill model, of the double-liner kind.
    const Version6Result unreadable = ImportVersion6Contents(input, std::nullopt, SPref{}, 1, true);
    EXPECT_EQ(unreadable.Model.GeneralData.ModelType, 3);
    EXPECT_EQ(unreadable.Model.LandfillData.Title, "Untitled");
    ASSERT_TRUE(unreadable.CompanionStop);
    EXPECT_EQ(unreadable.CompanionStop->File, Version6File::Companion);
    EXPECT_EQ(unreadable.CompanionStop->Reason, Version6StopReason::CannotOpen);
    EXPECT_EQ(unreadable.Status, Version6Status::ImportedPartly);
}

// Checks the column depth in GeneralData.MaxDepth: the layer thicknesses plus any base, expressed
// in the depth unit of the preferences.
TEST(Version6Import, TotalDepthOfTheColumn) {
    // Two layers of 2 m and 3 m, in the model's depth unit.
    struct Case {
        // bottom is the bottom boundary's lines as written; maxDepth is the expected total in
        // depthUnit.
        const char* bottom;
        const char* peakAnswer;  // asked under a fixed-outflow base only
        const char* depthUnit;
        double maxDepth;
    };
    // The layer lines give thicknesses 2 and 3 as their fifth numbers. Bottom 1 adds nothing, so
    // the depth is 5 m. Bottom 4 adds a tenth: 5 × 1.1 = 5.5. Under bottom 3 the line "0.5 0.3 0"
    // supplies a 0.5 m base, giving 5.5, and a peak answer is then read. In cm the 5 m are 500.
    const Case cases[] = {
        {"1", "", "m", 5.0},
        {"4", "", "m", 5.5},                     // an infinitely thick base adds a tenth
        {"3\n1 1\n0.5 0.3 0", "N\n", "m", 5.5},  // the 0.5 m base of a fixed outflow
        {"1", "", "cm", 500.0},
        {"1", "", "furlong", 5.0},  // a unit the conversion does not list: factor 1
    };
    for (const Case& c : cases) {
        SPref prefs;
        // DefaultDepth picks the unit of MaxDepth, which uMaxDepth then has to equal.
        prefs.DefaultDepth = c.depthUnit;
        // The peak answer, empty for every case except bottom 3, goes after the four N/Y answers
        // and before the zero count of output times.
        const std::string text = "T\n0.1\n2\nN\n0.02 0.3 0 1.9 2 4\n0.02 0.3 0 1.9 3 4\n1\n"s + c.bottom +
                                 "\nN\nN\nY\nN\n" + c.peakAnswer + "0\n";
        const Version6Result r = ImportVersion6Contents(text, std::nullopt, prefs, 1);
        // Every case imports fully; the zero count of output times is the last value read.
        EXPECT_EQ(r.Status, Version6Status::Imported) << c.bottom;
        const SGeneralData& g = r.Model.GeneralData;
        // An absolute 1e-9 covers the multiplications by a tenth and by the unit factor.
        EXPECT_NEAR(g.MaxDepth, c.maxDepth, 1e-9)
            << c.bottom << " " << c.depthUnit << ": difference " << g.MaxDepth - c.maxDepth;
        EXPECT_EQ(g.uMaxDepth, c.depthUnit);
    }
    // Layers that add up to nothing give the default depth.
    const std::string flat = "T\n0.1\n1\nN\n0.02 0.3 0 1.9 0 4\n1\n1\nN\nN\nY\nN\n0\n";
    // A zero-thickness layer with bottom 1 sums to 0, and the depth then falls back to exactly
    // 10.0.
    EXPECT_EQ(ImportVersion6Contents(flat, std::nullopt, SPref{}, 1).Model.GeneralData.MaxDepth, 10.0);
}

}  // namespace
}  // namespace quellix

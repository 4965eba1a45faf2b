/*
 * Tests the store that moves an SPref record to and from an IniFile. LoadPreferences builds a
 * record from the file, and any value that is missing or unreadable takes its own default.
 * SavePreferences writes named sections in a fixed order, and the text reaches disk only when
 * IniFile::Save is called. The custom colour and toolbar layout helpers share the same file, and
 * the tests check that they leave the other values alone. A parameterised suite switches the
 * global locale to a comma decimal separator, first through C++ and then through C, and checks
 * that the file still holds points and reads back equal.
 */
#include "app/PreferencesStore.h"

#include "platform/DefaultFolders.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace quellix {
namespace {

namespace fs = std::filesystem;

// A temporary folder, removed with everything in it.
class TemporaryFolder {
  public:
    // The process id and a counter make each folder name unique, both within this run and among
    // concurrent test processes.
    TemporaryFolder() {
        static int counter = 0;
        Path = fs::temp_directory_path() /
               ("quellix-preferences-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        fs::create_directories(Path);
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~TemporaryFolder() {
        std::error_code ignored;
        fs::remove_all(Path, ignored);
    }
    fs::path Path;
};

std::string FileText(const fs::path& path) {
    // Binary mode keeps the file's line endings as written, so the tests can search for "\n".
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A record in which every field differs from its default.
SPref ChangedPreferences() {
    SPref p;
    p.DefaultDir = "/srv/quellix/default";
    p.DatabaseDir = "/srv/quellix/Database";
    p.BitmapDir = "/srv/quellix/Bitmaps";
    p.DefaultLibrary = "Clay";
    for (std::size_t i = 0; i < p.CustomColors.size(); ++i)
        p.CustomColors[i] = std::string("Color") + char('A' + i) + "=00" + std::to_string(10 + i) + "FF";
    p.ModelBackground = 0x8000000Fu;  // a system colour: the high bit makes the stored text negative
    p.DefaultTime = "day";
    p.DefaultDepth = "ft";
    p.DefaultConc = "ug/L";
    p.DefaultSublayers = 25;
    p.DefaultThickness = 0.75;
    p.DefaultDryDensity = 2.125;
    p.DefaultPorosity = 0.35;
    p.DefaultHydroDisp = 2.5e-7;
    p.DefaultThicknessUnits = "cm";
    p.DefaultDryDensityUnits = "kg/m3";
    p.DefaultHydroDispUnits = "cm2/s";
    for (std::size_t i = 0; i < p.SeriesColors.size(); ++i)
        p.SeriesColors[i] = MakeColor(static_cast<std::uint8_t>(i), 7, static_cast<std::uint8_t>(200 - i));
    p.Graph3D = false;
    p.Gradient = false;
    p.PointsVisible = true;
    p.ShowLegend = false;
    p.StartColor = MakeColor(1, 2, 3);
    p.EndColor = MakeColor(4, 5, 6);
    p.InitialChart = 4;
    p.TitleFont = {-16, 700, 1, 0, "Times New Roman", MakeColor(255, 0, 0)};
    p.AxisFont = {-9, 400, 0, 1, "Courier New", MakeColor(0, 255, 0)};
    p.ModelLine = {MakeColor(10, 20, 30), 3, 4};
    p.LayerLine = {MakeColor(40, 50, 60), 1, 5};
    p.ModelTitleFont = {-20, 700, 1, 1, "Verdana", MakeColor(9, 9, 9)};
    p.ModelTextFont = {-8, 400, 1, 0, "Tahoma", MakeColor(8, 8, 8)};
    p.DrawLeaders = false;
    p.ColorGridPen = {MakeColor(70, 80, 90), 2, 3};
    p.ColorGridStart = MakeColor(0, 255, 255);
    p.ColorGridEnd = MakeColor(255, 0, 255);
    p.ColorGridInterpolations = 50;
    p.AutoUpdatesOn = true;
    p.UpdateInterval = 30;
    p.BackUpProjDB = false;
    p.ProjBackUpInterval = 5;
    p.BackUpMainDB = false;
    // 0 differs from the default of 1 checked in the empty-file test.
    p.MainBackUpInterval = 0;
    return p;
}

// The six value names of a font, in the order they are written.
std::vector<std::string> FontValues(const std::string& prefix) {
    return {prefix + " Color",  prefix + " Name",   prefix + " Size",
            prefix + " Weight", prefix + " Italic", prefix + " Underline"};
}

// Pens are written as colour, width, style, which differs from the record's {colour, style, width}
// order.
std::vector<std::string> PenValues(const std::string& prefix) {
    return {prefix + " Color", prefix + " Width", prefix + " Style"};
}

// Numbered("Color ", 3) gives "Color 0", "Color 1", "Color 2".
std::vector<std::string> Numbered(const std::string& prefix, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(prefix + std::to_string(i));
    return names;
}

std::vector<std::string> Concat(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(PreferencesStoreTest, EmptyFileGivesEveryDefault) {
    // A default-built IniFile has no path and no values, so every field must come from its
    // default.
    const SPref loaded = LoadPreferences(IniFile());
    EXPECT_EQ(loaded, DefaultPreferences());
    // The folders come from the platform's default folders, not from fixed text.
    EXPECT_EQ(loaded.DefaultDir, DefaultInputFolder().string());
    EXPECT_EQ(loaded.DatabaseDir, DefaultDatabaseFolder().string());
    EXPECT_EQ(loaded.BitmapDir, DefaultBitmapFolder().string());
    // A few values of the preference table, checked against the table itself.
    EXPECT_EQ(loaded.DefaultLibrary, "Sand and Gravel");
    EXPECT_EQ(loaded.CustomColors[15], "ColorP=FFFFFFFF");
    EXPECT_EQ(loaded.ModelBackground, 0xC0C0C0u);
    EXPECT_EQ(loaded.SeriesColors[0], MakeColor(255, 128, 128));
    EXPECT_EQ(loaded.SeriesColors[9], MakeColor(128, 64, 64));
    // Series 11 to 20 are checked only to be non-zero.
    for (std::size_t i = 10; i < 20; ++i) EXPECT_NE(loaded.SeriesColors[i], 0u) << "series " << i;
    EXPECT_EQ(loaded.EndColor, MakeColor(255, 255, 0));
    EXPECT_EQ(loaded.AxisFont, (SPrefFont{12, 0, 0, 0, "Arial", MakeColor(0, 0, 128)}));
    EXPECT_EQ(loaded.LayerLine, (TVeskPen{0, 0, 2}));
    EXPECT_EQ(loaded.ColorGridPen, (TVeskPen{0, 5, 1}));
    EXPECT_EQ(loaded.UpdateInterval, 7);
    EXPECT_TRUE(loaded.BackUpProjDB);
    EXPECT_EQ(loaded.MainBackUpInterval, 1);
}

TEST(PreferencesStoreTest, EveryFieldSurvivesWriteAndRead) {
    const SPref changed = ChangedPreferences();
    // ASSERT, so that a record equal to the defaults could not pass the round trip trivially.
    ASSERT_NE(changed, DefaultPreferences());
    TemporaryFolder folder;
    IniFile ini(folder.Path / "QUELLIX.ini");
    SavePreferences(changed, ini);
    // The file is written to disk, then read through a new IniFile on the same path, so nothing
    // carries over in memory.
    ini.Save();
    const SPref loaded = LoadPreferences(IniFile(folder.Path / "QUELLIX.ini"));
    EXPECT_EQ(loaded, changed);
    EXPECT_EQ(loaded.TitleFont.lfWeight, 700);
    EXPECT_EQ(loaded.ColorGridPen.Style, 2);
    EXPECT_EQ(loaded.ModelBackground, 0x8000000Fu);
}

// Sections and value names exactly as the registry key had them, in the order they are written.
TEST(PreferencesStoreTest, ValueNamesAndTextsAreThoseOfTheRegistryKey) {
    IniFile ini;
    // An IniFile with no path, used only in memory.
    SavePreferences(DefaultPreferences(), ini);
    EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"General", "Other", "Input", "Output", "AutoUpdates",
                                                        "AutoBackUps"}));
    EXPECT_EQ(ini.ValueNames("General"),
              Concat({{"Default Dir", "Database Dir", "Bitmap Dir", "Default Library", "Model Background"},
                      PenValues("Model Line"),
                      PenValues("Layer Line"),
                      FontValues("Model Title Font"),
                      FontValues("Model Text Font"),
                      {"Draw Leaders"}}));
    EXPECT_EQ(ini.ValueNames("Other"), Numbered("Custom Color ", 16));
    EXPECT_EQ(ini.ValueNames("Input"),
              (std::vector<std::string>{"Default Time", "Default Depth", "Default Conc", "Default Sublayers",
                                        "Default Thickness", "Default Dry Density", "Default Porosity",
                                        "Default Hydro Disp", "Default Thickness Units",
                                        "Default Dry Density Units", "Default Hydro Disp Units"}));
    EXPECT_EQ(ini.ValueNames("Output"),
              Concat({Numbered("Color ", 20),
                      {"Graph 3D", "Gradient", "Points Visible", "Show Legend", "Start Color", "End Color",
                       "Initial Chart"},
                      FontValues("Title Font"),
                      FontValues("Axis Font"),
                      PenValues("Color Grid Pen"),
                      {"Color Grid Start", "Color Grid End", "Color Grid Interpolations"}}));
    EXPECT_EQ(ini.ValueNames("AutoUpdates"), (std::vector<std::string>{"AutoUpdatesOn", "UpdateInterval",
                                                                         "Update Server", "Update Password"}));
    EXPECT_EQ(ini.ValueNames("AutoBackUps"),
              (std::vector<std::string>{"BackUpProjDB", "ProjBackUpInterval", "BackUpMainDB",
                                        "MainBackUpInterval"}));

    // Colours as the decimal value of 0x00BBGGRR, bools as 1 and 0, doubles in their shortest form.
    EXPECT_EQ(ini.ReadString("General", "Model Background"), "12632256");
    EXPECT_EQ(ini.ReadString("Output", "End Color"), "65535");
    EXPECT_EQ(ini.ReadString("Output", "Graph 3D"), "1");
    EXPECT_EQ(ini.ReadString("Output", "Points Visible"), "0");
    // The default thickness 1.0 is written "1" and the porosity 0.3 "0.3".
    EXPECT_EQ(ini.ReadString("Input", "Default Thickness"), "1");
    EXPECT_EQ(ini.ReadString("Input", "Default Porosity"), "0.3");
    EXPECT_EQ(ini.ReadString("Output", "Title Font Name"), "Arial");
    EXPECT_EQ(ini.ReadString("Output", "Color Grid Pen Style"), "5");
    EXPECT_EQ(ini.ReadString("Other", "Custom Color 0"), "ColorA=FFFFFFFF");
    // No update server until one is set; the anonymous login's password is an e-mail-shaped text.
    EXPECT_EQ(ini.ReadString("AutoUpdates", "Update Server", "?"), "");
    EXPECT_EQ(ini.ReadString("AutoUpdates", "Update Password"), "anonymous@localhost");
}

// A value whose text is not a number of its type reads as that value's default; the rest of the file
// is still read.
TEST(PreferencesStoreTest, DamagedValueFallsBackToItsDefault) {
    struct Case {
        const char* Section;
        const char* Name;
        const char* Text;
    };
    // Covers a comma decimal, nan, an overflow, empty text, words, a fraction for an integer,
    // "yes" for a bool, a hex prefix and a unit suffix.
    const Case cases[] = {
        {"Input", "Default Porosity", ",3"},         {"Input", "Default Thickness", "1,5"},
        {"Input", "Default Hydro Disp", "nan"},      {"Input", "Default Dry Density", "1e999"},
        {"Input", "Default Dry Density", ""},        {"Input", "Default Sublayers", "ten"},
        {"Input", "Default Sublayers", "12.5"},      {"Output", "Graph 3D", "yes"},
        {"General", "Model Background", "silver"},   {"Output", "Title Font Size", "big"},
        {"General", "Layer Line Width", "2px"},      {"Output", "Color 3", "0x80FFFF"},
        {"AutoBackUps", "ProjBackUpInterval", "1h"},
    };
    for (const Case& c : cases) {
        IniFile ini;
        ini.WriteString(c.Section, c.Name, c.Text);
        // Each case also writes a valid Default Conc, so the expected record proves that the rest
        // of the file is still read.
        ini.WriteString("Input", "Default Conc", "g/L");
        SPref expected = DefaultPreferences();
        expected.DefaultConc = "g/L";
        EXPECT_EQ(LoadPreferences(ini), expected) << c.Section << " / " << c.Name << " = \"" << c.Text << '"';
    }
}

TEST(PreferencesStoreTest, NumberTextsOfOtherWritersAreRead) {
    IniFile ini;
    ini.WriteString("Input", "Default Thickness", "1.");
    ini.WriteString("Input", "Default Porosity", ".3");
    ini.WriteString("Input", "Default Hydro Disp", "2E-3");
    ini.WriteString("Output", "Show Legend", "-1");  // any integer but 0 is true
    ini.WriteString("Output", "Graph 3D", "0");
    const SPref loaded = LoadPreferences(ini);
    EXPECT_EQ(loaded.DefaultThickness, 1.0);
    EXPECT_EQ(loaded.DefaultPorosity, 0.3);
    EXPECT_EQ(loaded.DefaultHydroDisp, 0.002);
    EXPECT_TRUE(loaded.ShowLegend);
    EXPECT_FALSE(loaded.Graph3D);
}

TEST(PreferencesStoreTest, LongFaceNameIsCutTo31Characters) {
    IniFile ini;
    ini.WriteString("Output", "Title Font Name", std::string(40, 'W'));
    std::string umlauts;
    for (int i = 0; i < 40; ++i) umlauts += "\xC3\x84";  // "Ä", two bytes each
    ini.WriteString("General", "Model Text Font Name", umlauts);
    const SPref loaded = LoadPreferences(ini);
    EXPECT_EQ(loaded.TitleFont.lfFaceName, std::string(31, 'W'));
    // 62 bytes are 31 two-byte characters: the cut counts characters, so no character is split.
    EXPECT_EQ(loaded.ModelTextFont.lfFaceName, umlauts.substr(0, 62)) << "31 whole characters";
}

TEST(PreferencesStoreTest, UnstoredSeriesColorsKeepTheirDefaults) {
    IniFile ini;
    // Only colours 0 to 14 are written; 15 to 19 are absent.
    for (int i = 0; i < 15; ++i) ini.WriteInt("Output", "Color " + std::to_string(i), 0xFFFFFF);
    const SPref loaded = LoadPreferences(ini);
    for (std::size_t i = 0; i < 15; ++i) EXPECT_EQ(loaded.SeriesColors[i], 0xFFFFFFu) << "series " << i;
    for (std::size_t i = 15; i < 20; ++i)
        EXPECT_EQ(loaded.SeriesColors[i], SPref().SeriesColors[i]) << "series " << i;
}

TEST(PreferencesStoreTest, CustomColorsAndToolbarLayoutKeepTheOtherValues) {
    IniFile ini;
    SavePreferences(ChangedPreferences(), ini);
    // No layout saved yet, so it reads as empty.
    EXPECT_EQ(LoadToolbarLayout(ini), "");
    SaveToolbarLayout("AAAA/w==", ini);
    // Starts from the default custom colours and changes entry 7.
    std::array<std::string, 16> colors = SPref{}.CustomColors;
    colors[7] = "ColorH=00FF00";
    SaveCustomColors(colors, ini);
    EXPECT_EQ(LoadToolbarLayout(ini), "AAAA/w==");
    EXPECT_EQ(LoadCustomColors(ini), colors);
    EXPECT_EQ(LoadCustomColors(IniFile()), SPref{}.CustomColors);
    SPref expected = ChangedPreferences();
    expected.CustomColors = colors;
    // The record equals the saved one except for the custom colours, so neither helper disturbed
    // the other values.
    EXPECT_EQ(LoadPreferences(ini), expected);
    // The layout sits in its own Toolbar section.
    EXPECT_TRUE(ini.HasValue("Toolbar", "Layout"));
}

// A locale whose decimal separator is a comma, for the C++ streams and formatting.
struct CommaDecimal : std::numpunct<char> {
    // A comma decimal point, a '.' thousands separator and groups of three, so locale-dependent
    // formatting of 1234.5 would give "1.234,5".
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// The locale is switched either through the C++ global locale or through C setlocale.
enum class GermanLocale { CppGlobal, CSetlocale };

class PreferencesLocaleTest : public ::testing::TestWithParam<GermanLocale> {
  protected:
    void SetUp() override {
        // Both locales are saved so that TearDown can restore them for the tests that follow.
        SavedC = std::setlocale(LC_ALL, nullptr);
        SavedCpp = std::locale();
        if (GetParam() == GermanLocale::CppGlobal) {
            // The locale takes ownership of the facet created with new.
            std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
        } else if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr &&
                   std::setlocale(LC_ALL, "de_DE") == nullptr) {
            GTEST_SKIP() << "no German locale installed";
        }
    }
    void TearDown() override {
        // Restores the C locale first and then the C++ global one.
        std::setlocale(LC_ALL, SavedC.c_str());
        std::locale::global(SavedCpp);
    }

  private:
    std::string SavedC;
    std::locale SavedCpp;
};

TEST_P(PreferencesLocaleTest, FileUsesPointWhateverTheLocale) {
    SPref preferences = DefaultPreferences();
    preferences.DefaultPorosity = 0.25;
    preferences.DefaultHydroDisp = 2.5e-7;
    // Under the comma facet's grouping this would pick up separators; the file must hold "1234.5".
    preferences.DefaultThickness = 1234.5;
    TemporaryFolder folder;
    IniFile ini(folder.Path / "QUELLIX.ini");
    SavePreferences(preferences, ini);
    ini.Save();
    const std::string text = FileText(folder.Path / "QUELLIX.ini");
    EXPECT_NE(text.find("Default Porosity=0.25\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Default Hydro Disp=2.5e-07\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Default Thickness=1234.5\n"), std::string::npos) << text;
    // The untouched default dry density is written as "1.9".
    EXPECT_NE(text.find("Default Dry Density=1.9\n"), std::string::npos) << text;
    // Reading back under the same locale gives an equal record.
    EXPECT_EQ(LoadPreferences(IniFile(folder.Path / "QUELLIX.ini")), preferences);
}

// Runs the locale test once for each way of switching.
INSTANTIATE_TEST_SUITE_P(Locales, PreferencesLocaleTest,
                         ::testing::Values(GermanLocale::CppGlobal, GermanLocale::CSetlocale));

}  // namespace
}  // namespace quellix

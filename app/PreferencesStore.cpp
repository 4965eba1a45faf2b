/*
 * Maps the preference record to and from an IniFile through one table: each kFields entry pairs a
 * section and value name with a pointer to an SPref member held in a variant. LoadPreferences and
 * SavePreferences walk that table in the same order, and std::visit picks the reader or writer for
 * the member's type. Fonts, pens and the two colour lists expand one entry into several values
 * whose names are built from the entry's name. The custom colours and the toolbar layout have
 * their own load and save calls, and the colours use the same names the table uses.
 */
#include "app/PreferencesStore.h"

#include "platform/DefaultFolders.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"

#include <cstddef>
#include <cstdint>
#include <variant>

namespace quellix {

namespace {

constexpr std::string_view kGeneral = "General";
constexpr std::string_view kOther = "Other";
constexpr std::string_view kInput = "Input";
constexpr std::string_view kOutput = "Output";
// Taken from the header's constant, so the table's section for the update values is the one
// kUpdateServerSection names.
constexpr std::string_view kAutoUpdates = kUpdateServerSection;
constexpr std::string_view kAutoBackUps = "AutoBackUps";
constexpr std::string_view kToolbar = "Toolbar";
constexpr std::string_view kToolbarLayout = "Layout";
// The trailing space separates the index, so entry 0 is "Custom Color 0"; the table and
// LoadCustomColors/SaveCustomColors both build names from it, so both reach the same 16 values.
constexpr std::string_view kCustomColor = "Custom Color ";

// A field of the record; the two lists are stored as one value per entry, named by the prefix and the
// index from 0.
using Member = std::variant<std::string SPref::*, int SPref::*, double SPref::*, bool SPref::*,
                            TColor SPref::*, SPrefFont SPref::*, TVeskPen SPref::*,
                            std::array<std::string, 16> SPref::*, std::array<TColor, 20> SPref::*>;

// Section and Name view string literals or constants that last for the whole program, so the table
// can hold views of them.
struct Field {
    std::string_view Section;
    std::string_view Name;  // the value name, or the prefix of a font's, a pen's or a list's values
    Member Value;
};

// Every preference, in record order, with its section and value name.
const Field kFields[] = {
    {kGeneral, "Default Dir", &SPref::DefaultDir},
    {kGeneral, "Database Dir", &SPref::DatabaseDir},
    {kGeneral, "Bitmap Dir", &SPref::BitmapDir},
    {kGeneral, "Default Library", &SPref::DefaultLibrary},
    {kOther, kCustomColor, &SPref::CustomColors},
    {kGeneral, "Model Background", &SPref::ModelBackground},
    {kInput, "Default Time", &SPref::DefaultTime},
    {kInput, "Default Depth", &SPref::DefaultDepth},
    {kInput, "Default Conc", &SPref::DefaultConc},
    {kInput, "Default Sublayers", &SPref::DefaultSublayers},
    {kInput, "Default Thickness", &SPref::DefaultThickness},
    {kInput, "Default Dry Density", &SPref::DefaultDryDensity},
    {kInput, "Default Porosity", &SPref::DefaultPorosity},
    {kInput, "Default Hydro Disp", &SPref::DefaultHydroDisp},
    {kInput, "Default Thickness Units", &SPref::DefaultThicknessUnits},
    {kInput, "Default Dry Density Units", &SPref::DefaultDryDensityUnits},
    {kInput, "Default Hydro Disp Units", &SPref::DefaultHydroDispUnits},
    {kOutput, "Color ", &SPref::SeriesColors},
    {kOutput, "Graph 3D", &SPref::Graph3D},
    {kOutput, "Gradient", &SPref::Gradient},
    {kOutput, "Points Visible", &SPref::PointsVisible},
    {kOutput, "Show Legend", &SPref::ShowLegend},
    {kOutput, "Start Color", &SPref::StartColor},
    {kOutput, "End Color", &SPref::EndColor},
    {kOutput, "Initial Chart", &SPref::InitialChart},
    {kOutput, "Title Font", &SPref::TitleFont},
    {kOutput, "Axis Font", &SPref::AxisFont},
    {kGeneral, "Model Line", &SPref::ModelLine},
    {kGeneral, "Layer Line", &SPref::LayerLine},
    {kGeneral, "Model Title Font", &SPref::ModelTitleFont},
    {kGeneral, "Model Text Font", &SPref::ModelTextFont},
    {kGeneral, "Draw Leaders", &SPref::DrawLeaders},
    {kOutput, "Color Grid Pen", &SPref::ColorGridPen},
    {kOutput, "Color Grid Start", &SPref::ColorGridStart},
    {kOutput, "Color Grid End", &SPref::ColorGridEnd},
    {kOutput, "Color Grid Interpolations", &SPref::ColorGridInterpolations},
    {kAutoUpdates, "AutoUpdatesOn", &SPref::AutoUpdatesOn},
    {kAutoUpdates, "UpdateInterval", &SPref::UpdateInterval},
    {kAutoUpdates, kUpdateServerValue, &SPref::UpdateServer},
    {kAutoUpdates, "Update Password", &SPref::UpdatePassword},
    {kAutoBackUps, "BackUpProjDB", &SPref::BackUpProjDB},
    {kAutoBackUps, "ProjBackUpInterval", &SPref::ProjBackUpInterval},
    {kAutoBackUps, "BackUpMainDB", &SPref::BackUpMainDB},
    {kAutoBackUps, "MainBackUpInterval", &SPref::MainBackUpInterval},
};

// Inherits the call operators of every lambda given, so one visitor object holds one overload per
// member type and std::visit calls the one matching the variant's alternative.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Deduction guide that lets Overloaded{lambda, ...} take its base classes from the lambdas' types.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

std::string Joined(std::string_view prefix, std::string_view part) {
    std::string name(prefix);
    name += part;
    return name;
}

// Names one entry of a list: "Color " and 3 give "Color 3".
std::string Indexed(std::string_view prefix, std::size_t index) {
    return Joined(prefix, FormatInt(static_cast<int>(index)));
}

// The first `count` characters of UTF-8 text (a character is not split).
std::string FirstCharacters(const std::string& text, std::size_t count) {
    // Counts lead bytes only; a byte of the form 10xxxxxx continues the previous character. On the
    // lead byte of character count + 1 the text is cut just before it: with count 2, "héllo" is
    // cut at byte 3, giving "hé". Text of count characters or fewer comes back whole.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u;
        if (startsCharacter && characters++ == count) return text.substr(0, i);
    }
    return text;
}

double ReadDoubleOr(const IniFile& ini, std::string_view section, std::string_view name, double value) {
    // A missing value and one that ParseDouble rejects both give value, the field's current one.
    if (!ini.HasValue(section, name)) return value;
    return ParseDouble(ini.ReadString(section, name)).value_or(value);
}

TColor ReadColor(const IniFile& ini, std::string_view section, std::string_view name, TColor value) {
    // Colours go through int, so the stored text is the decimal form of the 32-bit value, the same
    // form WriteColor writes.
    return static_cast<TColor>(ini.ReadInt(section, name, static_cast<int>(value)));
}

void WriteColor(IniFile& ini, std::string_view section, std::string_view name, TColor value) {
    ini.WriteInt(section, name, static_cast<int>(value));
}

void ReadFont(const IniFile& ini, std::string_view section, std::string_view prefix, SPrefFont& font) {
    font.Color = ReadColor(ini, section, Joined(prefix, " Color"), font.Color);
    // The face name is cut to SPrefFont::kMaxFaceNameLength characters after reading, even when it
    // is the default.
    font.lfFaceName = FirstCharacters(ini.ReadString(section, Joined(prefix, " Name"), font.lfFaceName),
                                      SPrefFont::kMaxFaceNameLength);
    font.lfHeight = ini.ReadInt(section, Joined(prefix, " Size"), font.lfHeight);
    font.lfWeight = ini.ReadInt(section, Joined(prefix, " Weight"), font.lfWeight);
    // Italic and Underline are narrowed to 8 bits, so a stored number outside 0 to 255 keeps only
    // its low byte.
    font.lfItalic = static_cast<std::uint8_t>(ini.ReadInt(section, Joined(prefix, " Italic"), font.lfItalic));
    font.lfUnderline =
        static_cast<std::uint8_t>(ini.ReadInt(section, Joined(prefix, " Underline"), font.lfUnderline));
}

// The six suffixes must stay those ReadFont uses, or a saved font reads back as its defaults.
void WriteFont(IniFile& ini, std::string_view section, std::string_view prefix, const SPrefFont& font) {
    WriteColor(ini, section, Joined(prefix, " Color"), font.Color);
    ini.WriteString(section, Joined(prefix, " Name"), font.lfFaceName);
    ini.WriteInt(section, Joined(prefix, " Size"), font.lfHeight);
    ini.WriteInt(section, Joined(prefix, " Weight"), font.lfWeight);
    ini.WriteInt(section, Joined(prefix, " Italic"), font.lfItalic);
    ini.WriteInt(section, Joined(prefix, " Underline"), font.lfUnderline);
}

// Each part defaults to the pen's current value; Style is narrowed to 8 bits like the font flags.
void ReadPen(const IniFile& ini, std::string_view section, std::string_view prefix, TVeskPen& pen) {
    pen.Color = ReadColor(ini, section, Joined(prefix, " Color"), pen.Color);
    pen.Width = ini.ReadInt(section, Joined(prefix, " Width"), pen.Width);
    pen.Style = static_cast<std::uint8_t>(ini.ReadInt(section, Joined(prefix, " Style"), pen.Style));
}

// Writes the same three names ReadPen reads.
void WritePen(IniFile& ini, std::string_view section, std::string_view prefix, const TVeskPen& pen) {
    WriteColor(ini, section, Joined(prefix, " Color"), pen.Color);
    ini.WriteInt(section, Joined(prefix, " Width"), pen.Width);
    ini.WriteInt(section, Joined(prefix, " Style"), pen.Style);
}

}  // namespace

SPref DefaultPreferences() {
    SPref preferences;
    // Every other field keeps the value SPref's own initialisation gives it.
    preferences.DefaultDir = DefaultInputFolder().string();
    preferences.DatabaseDir = DefaultDatabaseFolder().string();
    preferences.BitmapDir = DefaultBitmapFolder().string();
    return preferences;
}

// Each value is read with the field's current value as its default, so an entry that was never stored
// reads as its default (the series colours included).
SPref LoadPreferences(const IniFile& ini) {
    // The folders fall back to the platform folders because the record starts from
    // DefaultPreferences rather than SPref{}.
    SPref preferences = DefaultPreferences();
    for (const Field& field : kFields) {
        const std::string_view section = field.Section;
        const std::string_view name = field.Name;
        std::visit(
            Overloaded{
                [&](std::string SPref::*m) {
                    preferences.*m = ini.ReadString(section, name, preferences.*m);
                },
                [&](int SPref::*m) { preferences.*m = ini.ReadInt(section, name, preferences.*m); },
                [&](double SPref::*m) { preferences.*m = ReadDoubleOr(ini, section, name, preferences.*m); },
                [&](bool SPref::*m) { preferences.*m = ini.ReadBool(section, name, preferences.*m); },
                [&](TColor SPref::*m) { preferences.*m = ReadColor(ini, section, name, preferences.*m); },
                [&](SPrefFont SPref::*m) { ReadFont(ini, section, name, preferences.*m); },
                [&](TVeskPen SPref::*m) { ReadPen(ini, section, name, preferences.*m); },
                [&](std::array<std::string, 16> SPref::*m) {
                    // Custom colours: "Custom Color 0" to "Custom Color 15" in section Other, each
                    // kept as text.
                    for (std::size_t i = 0; i < (preferences.*m).size(); ++i)
                        (preferences.*m)[i] = ini.ReadString(section, Indexed(name, i), (preferences.*m)[i]);
                },
                [&](std::array<TColor, 20> SPref::*m) {
                    // Series colours: "Color 0" to "Color 19" in section Output, each read like
                    // any other colour.
                    for (std::size_t i = 0; i < (preferences.*m).size(); ++i)
                        (preferences.*m)[i] = ReadColor(ini, section, Indexed(name, i), (preferences.*m)[i]);
                },
            },
            field.Value);
    }
    return preferences;
}

// Walks the same table as LoadPreferences, so every name read is also written; doubles are written
// by WriteDouble and read by ParseDouble, which must accept what WriteDouble writes.
void SavePreferences(const SPref& preferences, IniFile& ini) {
    for (const Field& field : kFields) {
        const std::string_view section = field.Section;
        const std::string_view name = field.Name;
        std::visit(Overloaded{
                       [&](std::string SPref::*m) { ini.WriteString(section, name, preferences.*m); },
                       [&](int SPref::*m) { ini.WriteInt(section, name, preferences.*m); },
                       [&](double SPref::*m) { ini.WriteDouble(section, name, preferences.*m); },
                       [&](bool SPref::*m) { ini.WriteBool(section, name, preferences.*m); },
                       [&](TColor SPref::*m) { WriteColor(ini, section, name, preferences.*m); },
                       [&](SPrefFont SPref::*m) { WriteFont(ini, section, name, preferences.*m); },
                       [&](TVeskPen SPref::*m) { WritePen(ini, section, name, preferences.*m); },
                       [&](std::array<std::string, 16> SPref::*m) {
                           // Every entry is written whatever its content, so no earlier value of
                           // these names survives a save.
                           for (std::size_t i = 0; i < (preferences.*m).size(); ++i)
                               ini.WriteString(section, Indexed(name, i), (preferences.*m)[i]);
                       },
                       [&](std::array<TColor, 20> SPref::*m) {
                           for (std::size_t i = 0; i < (preferences.*m).size(); ++i)
                               WriteColor(ini, section, Indexed(name, i), (preferences.*m)[i]);
                       },
                   },
                   field.Value);
    }
}

std::array<std::string, 16> LoadCustomColors(const IniFile& ini) {
    // Starts from SPref{}'s defaults; only the colours are taken, so the platform folders are not
    // needed.
    std::array<std::string, 16> colors = SPref{}.CustomColors;
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i] = ini.ReadString(kOther, Indexed(kCustomColor, i), colors[i]);
    return colors;
}

void SaveCustomColors(const std::array<std::string, 16>& colors, IniFile& ini) {
    // Writes the same names as the CustomColors entry of kFields, so the next LoadPreferences sees
    // these colours too.
    for (std::size_t i = 0; i < colors.size(); ++i)
        ini.WriteString(kOther, Indexed(kCustomColor, i), colors[i]);
}

std::string LoadToolbarLayout(const IniFile& ini) {
    return ini.ReadString(kToolbar, kToolbarLayout);
}

// Written under Toolbar/Layout, a section the table never touches, so SavePreferences leaves it as
// it is.
void SaveToolbarLayout(std::string_view layout, IniFile& ini) {
    ini.WriteString(kToolbar, kToolbarLayout, layout);
}

}  // namespace quellix

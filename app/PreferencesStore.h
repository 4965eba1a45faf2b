#pragma once

#include "model/records/Preferences.h"

#include <array>
#include <string>
#include <string_view>

namespace quellix {

class IniFile;

// The preference record in the preferences file (platform/DefaultFolders.h, PreferencesFile()), which
// stands in for the registry key Software\Vesk\QUELLIX: its sections "General", "Other", "Input",
// "Output", "AutoUpdates" and "AutoBackUps" are the key's subkeys, and every value is text. Strings are
// stored as they are, ints and colours (0x00BBGGRR) as decimal text of their 32-bit value, bools as "1"
// or "0", doubles in the C locale with up to 15 significant digits. A font is stored as the values
// prefix + " Color", " Name", " Size", " Weight", " Italic", " Underline"; a pen as prefix + " Color",
// " Width", " Style".

// Where the update server is set (by hand; no dialog edits it): "Update Server" of "AutoUpdates",
// "host" or "host:port".
inline constexpr std::string_view kUpdateServerSection = "AutoUpdates";
inline constexpr std::string_view kUpdateServerValue = "Update Server";

// The record with the built-in defaults, the three folders set to the platform's default folders.
SPref DefaultPreferences();

// The whole record. A missing value, and one whose text is not a number of its type, gives that
// value's default, so a hand-damaged file never stops the program. A face name longer than
// SPrefFont::kMaxFaceNameLength characters is cut to that length.
SPref LoadPreferences(const IniFile& ini);

// Writes every value of the record (the 16 custom colours and the 20 series colours included) into
// ini; the caller saves the file. Other values of the file, the toolbar layout among them, stay.
void SavePreferences(const SPref& preferences, IniFile& ini);

// The 16 custom colours of the colour dialogs ("Other", "Custom Color 0" to "Custom Color 15"),
// missing ones with their defaults.
std::array<std::string, 16> LoadCustomColors(const IniFile& ini);
void SaveCustomColors(const std::array<std::string, 16>& colors, IniFile& ini);

// The main window's toolbar layout, an opaque text of the window's own (section "Toolbar"); empty when
// none is stored.
std::string LoadToolbarLayout(const IniFile& ini);
void SaveToolbarLayout(std::string_view layout, IniFile& ini);

}  // namespace quellix

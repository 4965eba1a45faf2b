#pragma once

#include "controls/symbols/SymbolLibrary.h"

#include <string>
#include <string_view>
#include <vector>

// The symbol libraries in the master database (tables Libraries and LibraryDescriptions).
namespace quellix {

class Database;

// Every library, in ascending order of its ID (letter case ignored, as the library dialogs list them),
// with the descriptions of its slots in ascending slot number, each reduced to its plain text
// (PlainDescription). Database errors propagate.
std::vector<TLibrary> LoadLibraryList(Database& master);

// One library as the library window edits it: the name of its Libraries row (empty when there is
// none) and the descriptions of its slots as they are stored (rich text stays rich text), in ascending
// slot number. Database errors propagate.
TLibrary LoadLibrary(Database& master, std::string_view pref);

// The IDs of every library, in the order of LoadLibraryList: what the library dialogs list.
std::vector<std::string> LibraryIds(Database& master);

// Writes a library: its Libraries row and one LibraryDescriptions row per slot (Number from 1,
// SymbolName empty), replacing every row of that ID. One transaction: a failure leaves the rows as
// they were.
void SaveLibrary(Database& master, const TLibrary& library);

// Removes the Libraries rows of the ID and every LibraryDescriptions row of it, in one transaction.
// The library's bitmap files stay where they are.
void DeleteLibrary(Database& master, std::string_view pref);

}  // namespace quellix

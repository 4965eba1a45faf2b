#pragma once

#include "liner/LinerBuild.h"

#include <optional>
#include <string>

namespace quellix {

struct SPref;

// The result of a double-liner build: LinerBuild with the texts of the editor's read-only edits.
struct DoubleLinerBuild : LinerBuild {
    // The leakage through the primary (p) and secondary (s) liner system, a blank and its unit, in the
    // edit of the method that gave it (LEAK or Giroud and Bonaparte sheet). Unset: no text there.
    std::optional<std::string> pDorvDarcyEdit;
    std::optional<std::string> pLeakage;
    std::optional<std::string> sDorvDarcyEdit;
    std::optional<std::string> sLeakage;
};

// Builds the layered model of a primary and secondary liner landfill from the editor's copies, which
// the editor has read its controls into. units are the model window's; prefs give the passive sink's
// default values. Never throws; a model that cannot be built comes back as the given copies and units
// with a message.
DoubleLinerBuild BuildDoubleLinerModel(const LinerCopies& copies, const LinerUnits& units,
                                       const SPref& prefs);

}  // namespace quellix

#pragma once

#include "liner/LinerBuild.h"

#include <optional>
#include <string>

namespace quellix {

struct SPref;

// Kinds of the single-liner editor, the model types (SGeneralData::ModelType) they build.
constexpr int kSingleLinerHorizontal = 1;  // horizontal migration through a liner
constexpr int kSingleLinerVertical = 2;    // vertical migration through a liner
constexpr int kSingleLinerLandfill = 4;    // primary liner landfill

// The result of a single-liner build: LinerBuild with the texts of the editor's read-only edits.
struct SingleLinerBuild : LinerBuild {
    // The Darcy velocity, a blank and its unit ("0.04731 m/a"), in the edit of the method that gave it:
    // the LEAK sheet (a geomembrane under LEAK), the Giroud and Bonaparte sheet, or in the horizontal
    // migration kind without either the horizontal heads' result. Unset: the build writes none there.
    std::optional<std::string> DorvDarcyEdit;
    std::optional<std::string> Leakage;
    std::optional<std::string> HorzCalculatedVelocity;
    // The Outflow tab, from Copies (also when Message is set): the Darcy velocity and the leachate head
    // on the liner rounded up to 4 figures ("2.254 m"; shown without a collection system).
    std::string OutflowDarcy;
    std::string CalculatedHead;
};

// Builds the layered model of a single-liner landfill of the given kind (1, 2 or 4; any other is built
// as 4) from the editor's copies, which the editor has read its controls into. units are the model
// window's; prefs give the passive sink's default values. Never throws; a model that cannot be built
// comes back as the given copies and units with a message.
SingleLinerBuild BuildSingleLinerModel(const LinerCopies& copies, int kind, const LinerUnits& units,
                                       const SPref& prefs);

}  // namespace quellix

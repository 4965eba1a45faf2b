#include "liner/DoubleLinerBuilder.h"

namespace quellix {

DoubleLinerBuild BuildDoubleLinerModel(const LinerCopies& copies, const LinerUnits& units, const SPref&) {
    DoubleLinerBuild build;
    build.Copies = copies;
    build.Units = units;
    return build;
}

}  // namespace quellix

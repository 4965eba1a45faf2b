#include "liner/SingleLinerBuilder.h"

namespace quellix {

SingleLinerBuild BuildSingleLinerModel(const LinerCopies& copies, int, const LinerUnits& units, const SPref&) {
    SingleLinerBuild build;
    build.Copies = copies;
    build.Units = units;
    return build;
}

}  // namespace quellix

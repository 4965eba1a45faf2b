/*
 * Builds a LinerUnits from the three unit strings, storing them and the working units
 * SetWorkingUnits derives from them.
 */
#include "liner/LinerBuild.h"

#include "model/units/Units.h"

namespace quellix {

LinerUnits MakeLinerUnits(std::string_view uDepth, std::string_view uTime, std::string_view uConc) {
    LinerUnits units;
    units.uDepth = uDepth;
    units.uTime = uTime;
    units.uConc = uConc;
    units.Working = SetWorkingUnits(uDepth, uTime, uConc);
    return units;
}

}  // namespace quellix

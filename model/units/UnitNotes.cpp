/*
 * Builds the isotherm notes from IsothermConcentrationUnit's result.
 */
#include "model/units/UnitNotes.h"

#include "model/units/Units.h"

namespace quellix {

std::string FreundlichUnitNote(std::string_view uConc) {
    const std::string c = IsothermConcentrationUnit(uConc);
    // Every concentration-table name, "g/L" for one, gives c in mg/L.
    return "c in " + c + ": Kf is the distribution coefficient at c = 1 " + c;
}

std::string LangmuirUnitNote(std::string_view uConc) {
    const std::string c = IsothermConcentrationUnit(uConc);
    // "mg/L" gives "L/mg"; any other unit, such as "mol/m3", gives "1/(mol/m3)".
    const std::string perC = c == "mg/L" ? "L/mg" : "1/(" + c + ")";
    return "c in " + c + ", b in " + perC + ": Sm b is the distribution coefficient at c = 0";
}

}  // namespace quellix

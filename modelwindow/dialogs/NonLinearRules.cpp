// The rules of the non-linear sorption dialog: the type group's items and the layers' coefficient lists.
#include "modelwindow/dialogs/NonLinearRules.h"

#include "controls/ListNavigation.h"
#include "model/units/UnitNotes.h"

#include <algorithm>
#include <cstddef>

namespace quellix {

int SorptionItemOf(int sorptionType) {
    if (sorptionType == kNoSorption) return 0;
    if (sorptionType == kFreundlichSorption) return 1;
    // Every stored type other than 0 and 4 falls to item 2, and SorptionTypeOfItem maps item 2
    // back to 8. So a stored 5 is shown as Langmuir and comes back as 8.
    return 2;
}

int SorptionTypeOfItem(int item) {
    switch (item) {
        case 1:
            return kFreundlichSorption;
        case 2:
            return kLangmuirSorption;
        default:
            return kNoSorption;
    }
}

int SorptionLayerCount(const SFreundlich& record, int numLayers) {
    // The shortest of the three lists bounds the count. For example, 5 layers with lists of 5, 3
    // and 4 entries give 3, and a negative numLayers gives 0.
    const std::size_t held = std::min({record.Coeff1.size(), record.uCoeff.size(), record.Coeff2.size()});
    return static_cast<int>(std::min(static_cast<std::size_t>(std::max(numLayers, 0)), held));
}

void SizeLayerCoefficients(SFreundlich& record, int numLayers) {
    // The clamp caps the lengthening at kMaxLayerCount. Lists already longer than that are left as
    // they are.
    const auto wanted = static_cast<std::size_t>(std::clamp(numLayers, 0, kMaxLayerCount));
    if (record.Coeff1.size() < wanted) record.Coeff1.resize(wanted, 0.0);
    if (record.uCoeff.size() < wanted) record.uCoeff.resize(wanted, kDefaultCoeffUnit);
    if (record.Coeff2.size() < wanted) record.Coeff2.resize(wanted, 0.0);
}

std::string IsothermUnitNote(int sorptionType, const std::string& uConc) {
    switch (SorptionItemOf(sorptionType)) {
        case 1:
            return FreundlichUnitNote(uConc);
        case 2:
            return LangmuirUnitNote(uConc);
        default:
            return {};
    }
}

}  // namespace quellix

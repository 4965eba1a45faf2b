#include "model/storage/ModelNumbers.h"

#include <limits>
#include <stdexcept>

namespace quellix {

static_assert(kMaxModelNumber * kImportedSetKeyFactor + kMaxImportedSets <=
                  std::numeric_limits<std::int32_t>::max(),
              "every key of a comparison data set must fit the 32-bit ModelID column");
static_assert((kMaxModelNumber + 1) * kImportedSetKeyFactor + kMaxImportedSets >
                  std::numeric_limits<std::int32_t>::max(),
              "the largest model number is the largest whose keys fit");

std::string ModelNumberError(std::int64_t number) {
    if (IsValidModelNumber(number)) return {};
    return "Model number " + std::to_string(number) + " is not allowed. Model numbers must be from " +
           std::to_string(kMinModelNumber) + " to " + std::to_string(kMaxModelNumber) + ".";
}

void CheckModelNumber(std::int64_t number) {
    if (!IsValidModelNumber(number)) throw std::invalid_argument(ModelNumberError(number));
}

std::int64_t ImportedSetKey(std::int64_t modelNumber, int setNumber) {
    CheckModelNumber(modelNumber);
    if (setNumber < 1 || setNumber > kMaxImportedSets) {
        throw std::invalid_argument("Comparison data set number " + std::to_string(setNumber) +
                                    " is outside 1 to " + std::to_string(kMaxImportedSets) + ".");
    }
    return modelNumber * kImportedSetKeyFactor + setNumber;
}

}  // namespace quellix

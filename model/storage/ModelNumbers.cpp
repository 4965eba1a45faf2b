/*
 * Checks model numbers against the range kMinModelNumber to kMaxModelNumber, picks the number a
 * new model takes and builds the keys of comparison data sets. The compile-time checks tie
 * kMaxModelNumber to the 32-bit ModelID column. ImportedSetKey runs CheckModelNumber and its own
 * set-number check before multiplying, so every key it returns fits an int. ModelNumberError
 * supplies the text both for callers that show it and for the throwing check.
 */
#include "model/storage/ModelNumbers.h"

#include "model/records/ModelDefaults.h"

#include <limits>
#include <stdexcept>

namespace quellix {

static_assert(kMaxModelNumber * kImportedSetKeyFactor + kMaxImportedSets <=
                  std::numeric_limits<std::int32_t>::max(),
              "every key of a comparison data set must fit the 32-bit ModelID column");
// Holds only while kMaxModelNumber is the largest number that fits: model 21475, set 20 would give
// 2147500020, beyond 2147483647.
static_assert((kMaxModelNumber + 1) * kImportedSetKeyFactor + kMaxImportedSets >
                  std::numeric_limits<std::int32_t>::max(),
              "the largest model number is the largest whose keys fit");

std::string ModelNumberError(std::int64_t number) {
    if (IsValidModelNumber(number)) return {};
    return "Model number " + std::to_string(number) + " is not allowed. Model numbers must be from " +
           std::to_string(kMinModelNumber) + " to " + std::to_string(kMaxModelNumber) + ".";
}

std::optional<int> NextFreeModelNumber(const std::vector<std::int64_t>& taken) {
    // Numbers outside the range are dropped before NextModelNumber sees them, so they take no part
    // in the choice.
    std::vector<int> models;
    models.reserve(taken.size());
    for (std::int64_t number : taken)
        if (IsValidModelNumber(number)) models.push_back(static_cast<int>(number));
    if (const std::int64_t next = NextModelNumber(models); IsValidModelNumber(next))
        return static_cast<int>(next);
    // Reached only when NextModelNumber's result is out of range; indexed directly by model
    // number, so slot 0 stays unused.
    std::vector<bool> used(kMaxModelNumber + 1, false);
    for (int number : models) used[static_cast<std::size_t>(number)] = true;
    // The numbers below the highest are taken only when the top of the range is: the usual rule (one
    // above the highest) keeps the order in which models were made.
    for (int number = kMinModelNumber; number <= kMaxModelNumber; ++number)
        if (!used[static_cast<std::size_t>(number)]) return number;
    return std::nullopt;
}

std::string NoFreeModelNumberMessage() {
    return "Every model number from " + std::to_string(kMinModelNumber) + " to " +
           std::to_string(kMaxModelNumber) +
           " is taken in this project. Delete a model to free its number, or make the model in another "
           "project.";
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
    // Model 5, set 3 gives 500003; set numbers stay below the factor, so distinct pairs give
    // distinct keys, each above kMaxModelNumber.
    return modelNumber * kImportedSetKeyFactor + setNumber;
}

}  // namespace quellix

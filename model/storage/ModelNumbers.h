#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quellix {

// Model numbers are the ModelID of every row of a model. The comparison data sets of model M are
// stored under the keys M * 100000 + 1 to M * 100000 + 20, so that a key never equals a model number
// and the largest key, 21474 * 100000 + 20 = 2147400020, still fits the 32-bit signed ModelID column.
inline constexpr int kMinModelNumber = 1;
inline constexpr int kMaxModelNumber = 21474;
inline constexpr int kMaxImportedSets = 20;  // comparison data sets stored per model
inline constexpr std::int64_t kImportedSetKeyFactor = 100000;

// Whether number may be assigned to or stored as a model.
constexpr bool IsValidModelNumber(std::int64_t number) {
    return number >= kMinModelNumber && number <= kMaxModelNumber;
}

// The message for a model number outside 1 to 21474, or an empty text when the number is valid. For
// callers that show the message.
std::string ModelNumberError(std::int64_t number);

// The number a new model takes, given every number taken (stored in the project, held by an open model
// window): one more than the highest taken number from 1 to 21474; once 21474 is taken, the lowest
// number not taken. Numbers outside 1 to 21474 are no model this program can hold and take no number
// from the range. None when every number from 1 to 21474 is taken.
std::optional<int> NextFreeModelNumber(const std::vector<std::int64_t>& taken);

// What the user is told when NextFreeModelNumber finds none.
std::string NoFreeModelNumberMessage();

// Throws std::invalid_argument with ModelNumberError's message when number is not a valid model
// number. For the storage code, which must never write rows under such a number.
void CheckModelNumber(std::int64_t number);

// The ModelID key of comparison data set setNumber (1 to 20: element setNumber - 1 of the model's
// ImportedOutputList) of model modelNumber, computed in 64 bits. Throws std::invalid_argument when
// the model number is not valid or setNumber is outside 1 to 20; every key it returns fits an int.
std::int64_t ImportedSetKey(std::int64_t modelNumber, int setNumber);

}  // namespace quellix

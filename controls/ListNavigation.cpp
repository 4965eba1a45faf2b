/*
 * Pure helpers behind the list dialogs: the index a navigation button leads to, a typed count
 * checked against a maximum, and the message that refuses one.
 */
#include "controls/ListNavigation.h"

namespace quellix {

std::optional<int> ListMoveTarget(ListMove move, int index, int count) {
    // With count 0, last is -1, so Next and Last never have a target.
    const int last = count - 1;
    switch (move) {
        case ListMove::First:
            if (index > 0) return 0;
            break;
        case ListMove::Previous:
            if (index > 0) return index - 1;
            break;
        case ListMove::Next:
            if (index < last) return index + 1;
            break;
        case ListMove::Last:
            if (index < last) return last;
            break;
    }
    return std::nullopt;
}

CountCheck CheckCount(int typed, int maximum) {
    // Typed 1200 against 999 gives {999, true}; -3 gives {0, false}.
    if (typed > maximum) return {std::max(maximum, 0), true};
    return {std::max(typed, 0), false};
}

std::string TooLargeCountText(const std::string& whatCounted, int maximum) {
    return "The number of " + whatCounted + " cannot be more than " + std::to_string(maximum) + ".";
}

}  // namespace quellix

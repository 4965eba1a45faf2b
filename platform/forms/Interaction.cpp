/*
 * Keeps the installed Interaction in a file-local pointer; SetInteraction swaps it, UiInteraction
 * returns it or throws when none is set.
 */
#include "platform/forms/Interaction.h"

#include <stdexcept>

namespace quellix {

namespace {
Interaction* current = nullptr;
}

Interaction* SetInteraction(Interaction* service) {
    Interaction* previous = current;
    current = service;
    return previous;
}

Interaction& UiInteraction() {
    if (current == nullptr) throw std::logic_error("No interaction service is installed.");
    return *current;
}

}  // namespace quellix

#include "engine/Engine.h"

namespace quellix {

// The search for the time of the peak concentration at a depth. Not built yet: a peak-search run
// leaves the model's results as they were.
void Engine::SearchPeakTime() {}

}  // namespace quellix

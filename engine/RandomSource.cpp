#include "engine/RandomSource.h"

#include <chrono>

namespace quellix {

void RandomSource::Start() {
    if (fixedSeed_) {
        generator_.seed(*fixedSeed_);
        return;
    }
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    generator_.seed(static_cast<std::uint32_t>(seconds.count()));
}

int RandomSource::Below(int bound) {
    if (bound < 2) return 0;
    // The generator's 2^32 outputs, less the remainder that would favour the small values, fall evenly
    // on the bound's values (std::uniform_int_distribution is not the same on every library).
    const std::uint64_t n = static_cast<std::uint64_t>(bound);
    const std::uint64_t range = std::uint64_t{1} << 32;
    const std::uint64_t accepted = range - range % n;
    std::uint64_t x = 0;
    do {
        x = static_cast<std::uint64_t>(generator_());
    } while (x >= accepted);
    return static_cast<int>(x % n);
}

}  // namespace quellix

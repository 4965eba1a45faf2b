#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace quellix {

// The pseudo-random generator of Monte Carlo runs: integers drawn uniformly below a bound. Start begins
// the sequence of a run, from the clock's current time in seconds (runs are not repeatable) or, for a
// source made with a fixed seed, from that seed, so that every run with it draws the same values. Tests
// may also derive a source that hands out chosen integers.
class RandomSource {
  public:
    RandomSource() = default;
    explicit RandomSource(std::uint32_t seed) : fixedSeed_(seed) {}
    virtual ~RandomSource() = default;

    // Seeds the generator: once per run, before the first draw.
    virtual void Start();

    // An integer from 0 to bound − 1, each equally likely; 0 for a bound below 2.
    virtual int Below(int bound);

  private:
    std::optional<std::uint32_t> fixedSeed_;
    std::mt19937 generator_;
};

}  // namespace quellix

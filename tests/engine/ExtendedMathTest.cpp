// The reduced sine and cosine against the library's, over the ranges the contour and the sublayer
// exponentials use: both signs, every quadrant, arguments next to multiples of π/2 (where a reduction
// with too short a π/2 loses the digits of a small result) and the bounds of the reduced range.
#include "engine/ExtendedMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace quellix::test {
namespace {

constexpr long double kHalfPi = 1.57079632679489661923132169163975144L;

void ExpectLikeLibrary(long double x) {
    long double s, c, libS, libC;
    SinCos(x, &s, &c);
    ::sincosl(x, &libS, &libC);
    // A few units in the last place of the result, and near a zero a few of 1 (a small result keeps
    // the digits of the reduced argument).
    const auto expectClose = [x](long double value, long double library, const char* what) {
        const long double error = std::abs(value - library);
        const long double relative = std::abs(library) > 1e-3L ? 8e-19L : 1e-14L;
        EXPECT_LE(static_cast<double>(error), static_cast<double>(relative * std::abs(library) + 0x1p-60L))
            << what << " " << static_cast<double>(x);
    };
    expectClose(s, libS, "sin");
    expectClose(c, libC, "cos");
}

TEST(ExtendedMath, SinCosFollowsTheLibrary) {
    std::vector<long double> xs = {0.0L, -0.0L, 0.5L, kHalfPi / 2, -kHalfPi / 2, 1e-30L, 0x1p19L, -0x1p19L,
                                   0x1p19L - 1.0L, 3e5L};
    for (int k = -40; k <= 40; ++k) {
        const long double m = k * kHalfPi;
        for (long double d : {0.0L, 1e-12L, -1e-12L, 0.3L, -0.3L, kHalfPi / 2 - 1e-9L}) xs.push_back(m + d);
    }
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int i = 0; i < 3000; ++i) xs.push_back(unit(random) * (i % 2 ? 50.0L : 4e5L));
    for (long double x : xs) ExpectLikeLibrary(x);
}

TEST(ExtendedMath, ExpComplexFollowsTheLibrary) {
    for (const std::complex<long double> z : {std::complex<long double>(-3.0L, 40.0L), {0.5L, -7.25L},
                                              {-700.0L, 1.0L}, {2.0L, 0.0L}}) {
        const std::complex<long double> e = ExpComplex(z);
        const std::complex<long double> lib = std::exp(z);
        EXPECT_LE(static_cast<double>(std::abs(e - lib) / std::abs(lib)), 1e-17) << static_cast<double>(z.imag());
    }
}

}  // namespace
}  // namespace quellix::test

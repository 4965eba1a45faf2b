#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>

namespace quellix {

// A value of the Laplace-domain solution: real and imaginary part in 80-bit extended precision.
using ExtComplex = std::complex<long double>;

// sin x and cos x in extended precision. The library's sincosl reduces every argument beyond π/4
// with its arbitrary-precision reduction, which costs as much as the sine and the cosine together;
// the arguments of the contour and of the sublayer exponentials stay far below 2^20, where a
// three-part π/2 (Cody and Waite) reduces them to within a few units in the last place.
inline void SinCos(long double x, long double* s, long double* c) {
    constexpr long double kQuarterPi = 0.785398163397448309615660845819875721L;
    constexpr long double kTwoOverPi = 0x0.a2f9836e4e44152ap0L;
    // π/2 = P1 + P2 + P3, P1 and P2 of 44 bits: k P1 and k P2 are exact for |k| < 2^20.
    constexpr long double kP1 = 0xc90fdaa221600000p-63L;
    constexpr long double kP2 = 0x8c234c4c66200000p-107L;
    constexpr long double kP3 = 0x8b80dc1cd129024ep-151L;
    if (!(std::abs(x) > kQuarterPi) || std::abs(x) >= 0x1p19L) {
        ::sincosl(x, s, c);
        return;
    }
    // x × 2/π rounded to the nearest integer k by adding 1.5 × 2^63, whose unit in the last place is 1:
    // the low bits of the sum's significand are those of k (mod 4, also for a negative k).
    constexpr long double kRound = 0x1.8p63L;
    const long double rounded = x * kTwoOverPi + kRound;
    const long double k = rounded - kRound;
    std::uint64_t significand;
    std::memcpy(&significand, &rounded, sizeof significand);
    const long double r = ((x - k * kP1) - k * kP2) - k * kP3;
    long double sr;
    long double cr;
    ::sincosl(r, &sr, &cr);
    switch (significand & 3u) {
        case 0:
            *s = sr;
            *c = cr;
            break;
        case 1:
            *s = cr;
            *c = -sr;
            break;
        case 2:
            *s = -sr;
            *c = -cr;
            break;
        default:
            *s = -cr;
            *c = sr;
            break;
    }
}

// e^z with the sine and cosine above.
inline std::complex<long double> ExpComplex(const std::complex<long double>& z) {
    long double s;
    long double c;
    SinCos(z.imag(), &s, &c);
    const long double m = std::exp(z.real());
    return {m * c, m * s};
}

}  // namespace quellix

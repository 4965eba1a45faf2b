#include "platform/RoundUpToFigures.h"

#include <cmath>

namespace quellix {
namespace {

// 10^k as a long double; exact for 0 <= k <= 27, the correctly rounded value otherwise for the range
// used here.
long double PowerOfTen(int k) {
    long double p = 1.0L;
    long double base = 10.0L;
    for (int n = k < 0 ? -k : k; n > 0; n >>= 1, base *= base) {
        if (n & 1) p *= base;
    }
    return k < 0 ? 1.0L / p : p;
}

// Doubles whose powers of ten are exact: 10^0 to 10^22.
constexpr int kExactDoublePowers = 22;

double PowerOfTenDouble(int k) {
    double p = 1.0;
    for (int i = 0; i < k; ++i) p *= 10.0;
    return p;
}

// A quotient this many units of a double's last place from an integer is taken as that integer: the
// scaling of a decimal value held in binary is off by at most a unit or two.
constexpr double kIntegerTolerance = 4.0;

}  // namespace

double RoundUpToFigures(double x, int figures) {
    if (x == 0.0 || !std::isfinite(x)) return x;
    if (figures < 1) figures = 1;
    if (figures >= 17) return x;
    const bool negative = x < 0.0;
    const double magnitude = std::fabs(x);

    // The decimal exponent k with 10^k <= magnitude < 10^(k+1); log10 can be one off near a power.
    int k = static_cast<int>(std::floor(std::log10(magnitude)));
    if (static_cast<long double>(magnitude) < PowerOfTen(k)) --k;
    if (static_cast<long double>(magnitude) >= PowerOfTen(k + 1)) ++k;
    const int e = k - figures + 1;

    // The quotient by 10^e, scaled by an exact power of ten (a multiplication for e < 0).
    const long double q = e >= 0 ? magnitude / PowerOfTen(e) : magnitude * PowerOfTen(-e);
    const long double nearest = std::nearbyint(q);
    const double ulp = std::nextafter(static_cast<double>(q), INFINITY) - static_cast<double>(q);
    const long double digits =
        std::fabs(static_cast<double>(q - nearest)) <= kIntegerTolerance * ulp ? nearest : std::ceil(q);

    double result;
    if (e >= 0 && e <= kExactDoublePowers) {
        result = static_cast<double>(digits) * PowerOfTenDouble(e);
    } else if (e < 0 && -e <= kExactDoublePowers) {
        // One division by an exact power: the double nearest to the decimal value.
        result = static_cast<double>(digits) / PowerOfTenDouble(-e);
    } else {
        result = static_cast<double>(e >= 0 ? digits * PowerOfTen(e) : digits / PowerOfTen(-e));
    }
    return negative ? -result : result;
}

}  // namespace quellix

// RoundUpToFigures against hand-worked cases and against rounding done on the decimal digits of the
// value, and its idempotence over many random values.
#include "platform/RoundUpToFigures.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace quellix {
namespace {

std::string Exact(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// The reference: the value's shortest decimal form, rounded away from zero on its digits, read back.
double DecimalRoundUp(double x, int figures) {
    if (x == 0.0) return 0.0;
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::scientific);
    EXPECT_EQ(error, std::errc());
    const std::string text(buffer, end);  // d.ddde+XX
    const std::size_t e = text.find('e');
    std::string digits = text.substr(0, 1) + (e > 2 ? text.substr(2, e - 2) : "");
    int exponent = std::stoi(text.substr(e + 1));
    if (static_cast<int>(digits.size()) <= figures) return x;
    const bool rest = digits.find_first_not_of('0', static_cast<std::size_t>(figures)) != std::string::npos;
    std::string kept = digits.substr(0, static_cast<std::size_t>(figures));
    if (rest) {
        int i = figures - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            kept.insert(kept.begin(), '1');
        } else {
            ++kept[static_cast<std::size_t>(i)];
        }
    }
    const std::string result = kept + "e" + std::to_string(exponent - figures + 1);
    double value = 0.0;
    std::from_chars(result.data(), result.data() + result.size(), value);
    return x < 0 ? -value : value;
}

TEST(RoundUpToFiguresTest, HandWorkedCases) {
    struct Case {
        double X;
        int Figures;
        double Expected;
    };
    const Case cases[] = {
        {1234.5, 4, 1235.0},
        {1234.0, 4, 1234.0},
        {0.00012341, 2, 0.00013},
        {-2.5e-9, 1, -3e-9},
        {99.91, 3, 100.0},
        {0.0, 4, 0.0},
        // Exact decimal values stay as they are, although their binary forms lie a little above.
        {0.07, 1, 0.07},
        {9.462, 4, 9.462},
        {0.3, 1, 0.3},
        {1.1, 2, 1.1},
        {4.35, 3, 4.35},
        {-0.07, 1, -0.07},
        // Values with more figures go up, however little they exceed.
        {9.4621, 4, 9.463},
        {0.071, 1, 0.08},
        {1000.0001, 4, 1001.0},
        {-99.91, 3, -100.0},
        {1e-300 * 1.234, 2, 1.3e-300},
        {123456789.0, 4, 123500000.0},
        {2.5e-320, 1, 3e-320},  // a subnormal value
    };
    for (const Case& c : cases) {
        const double got = RoundUpToFigures(c.X, c.Figures);
        EXPECT_EQ(got, c.Expected) << Exact(c.X) << " to " << c.Figures << " figures gave " << Exact(got)
                                   << ", expected " << Exact(c.Expected);
    }
}

TEST(RoundUpToFiguresTest, RoundingTwiceGivesTheSameAsOnce) {
    // 9.462 rounded to four figures once more must not step to 9.463.
    EXPECT_EQ(RoundUpToFigures(RoundUpToFigures(9.4615, 4), 4), 9.462);
    EXPECT_EQ(RoundUpToFigures(RoundUpToFigures(0.0611, 1), 1), 0.07);

    std::mt19937_64 random(20240613);
    std::uniform_int_distribution<int> figures(1, 8);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    int failures = 0;
    for (int i = 0; i < 200000 && failures < 10; ++i) {
        const int n = figures(random);
        const double x = (i % 2 == 0 ? 1.0 : -1.0) * mantissa(random) * std::pow(10.0, exponent(random));
        const double once = RoundUpToFigures(x, n);
        const double twice = RoundUpToFigures(once, n);
        if (twice != once) {
            ++failures;
            ADD_FAILURE() << Exact(x) << " to " << n << ": once " << Exact(once) << ", twice "
                          << Exact(twice);
        }
        // Away from zero, by less than one unit of the last figure kept.
        const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(x))) - n + 1);
        if (!(std::fabs(once) >= std::fabs(x) * (1 - 1e-15) &&
              std::fabs(once) < std::fabs(x) + unit * (1 + 1e-9))) {
            ++failures;
            ADD_FAILURE() << Exact(x) << " to " << n << " gave " << Exact(once);
        }
    }
}

TEST(RoundUpToFiguresTest, AgreesWithRoundingTheDecimalDigits) {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> figures(1, 6);
    std::uniform_int_distribution<int> exponent(-12, 12);
    std::uniform_int_distribution<long long> digits(1, 99999999);
    int failures = 0;
    for (int i = 0; i < 100000 && failures < 10; ++i) {
        // Values as an engineer types or computes them: up to 8 decimal digits, read as a double.
        const std::string text = std::to_string(digits(random)) + "e" + std::to_string(exponent(random));
        double x = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), x);
        const int n = figures(random);
        const double got = RoundUpToFigures(x, n);
        const double expected = DecimalRoundUp(x, n);
        if (got != expected) {
            ++failures;
            ADD_FAILURE() << text << " to " << n << " gave " << Exact(got) << ", decimal rounding "
                          << Exact(expected);
        }
    }
}

TEST(RoundUpToFiguresTest, ValuesItCannotRoundComeBackUnchanged) {
    EXPECT_TRUE(std::isnan(RoundUpToFigures(std::nan(""), 4)));
    EXPECT_EQ(RoundUpToFigures(INFINITY, 4), INFINITY);
    EXPECT_EQ(RoundUpToFigures(0.1234567890123456, 17), 0.1234567890123456);
    EXPECT_EQ(RoundUpToFigures(1234.5, 0), 2000.0) << "fewer than one figure counts as one";
}

}  // namespace
}  // namespace quellix

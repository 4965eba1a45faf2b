// The report's number formats G, G3, E4, E5, F2 and I, as a table of values and the texts they print.
#include "results/report/ReportNumbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

namespace quellix {
namespace {

enum class Format { G, G3, E4, E5, F2 };

struct Case {
    Format Kind;
    double Value;
    const char* Text;
};

std::string Written(Format kind, double value) {
    switch (kind) {
        case Format::G:
            return ReportG(value);
        case Format::G3:
            return ReportG(value, 3);
        case Format::E4:
            return ReportE(value, 4);
        case Format::E5:
            return ReportE(value, 5);
        case Format::F2:
            return ReportF2(value);
    }
    return {};
}

const char* Name(Format kind) {
    const char* names[] = {"G", "G3", "E4", "E5", "F2"};
    return names[static_cast<int>(kind)];
}

constexpr double kInf = std::numeric_limits<double>::infinity();

const Case kCases[] = {
    // G: 15 significant digits, fixed from 1E-4 up to 1E15, capital E without "+" or leading zeros.
    {Format::G, 0.0, "0"},
    {Format::G, -0.0, "0"},
    {Format::G, 0.25, "0.25"},
    {Format::G, 1500, "1500"},
    {Format::G, -0.5, "-0.5"},
    {Format::G, 0.1 + 0.2, "0.3"},
    {Format::G, 1.0 / 3.0, "0.333333333333333"},
    {Format::G, 0.0001, "0.0001"},
    {Format::G, 0.00009, "9E-5"},
    {Format::G, 1e-5, "1E-5"},
    {Format::G, -2.5e-7, "-2.5E-7"},
    {Format::G, 1e-100, "1E-100"},
    {Format::G, 123456789012345, "123456789012345"},
    {Format::G, 1e15, "1E15"},
    {Format::G, 999999999999999.9, "1E15"},
    {Format::G, 2.5e20, "2.5E20"},
    {Format::G, kInf, "inf"},
    // G3: rounded to 3 digits first; fixed over the same range as G.
    {Format::G3, 12.3, "12.3"},
    {Format::G3, 0.0856, "0.0856"},
    {Format::G3, 1.23e-5, "1.23E-5"},
    {Format::G3, 0.012345, "0.0123"},
    {Format::G3, 2.5, "2.5"},
    {Format::G3, 99.96, "100"},
    {Format::G3, 1500, "1500"},
    {Format::G3, 123456, "123000"},
    {Format::G3, 0.00009996, "0.0001"},
    {Format::G3, 2.5e20, "2.5E20"},
    // E4 and E5: trailing zeros kept, exponent signed and of at least two digits.
    {Format::E4, 123.456, "1.235E+02"},
    {Format::E4, 0.005, "5.000E-03"},
    {Format::E4, 0.0, "0.000E+00"},
    {Format::E4, -0.0, "0.000E+00"},
    {Format::E4, -7.5e5, "-7.500E+05"},
    {Format::E4, 9.9996, "1.000E+01"},
    {Format::E4, 1e-100, "1.000E-100"},
    {Format::E4, -kInf, "-inf"},
    {Format::E5, 0.3, "3.0000E-01"},
    {Format::E5, 123.456, "1.2346E+02"},
    {Format::E5, 1.5e20, "1.5000E+20"},
    // F2.
    {Format::F2, 0.25, "0.25"},
    {Format::F2, 1, "1.00"},
    {Format::F2, 0.125, "0.12"},
    {Format::F2, 0.666, "0.67"},
};

TEST(ReportNumbersTest, FormatsAsTheReportWritesThem) {
    for (const Case& c : kCases) {
        EXPECT_EQ(Written(c.Kind, c.Value), c.Text) << Name(c.Kind) << " of " << c.Value;
    }
    EXPECT_EQ(ReportG(std::numeric_limits<double>::quiet_NaN()), "nan");
    EXPECT_EQ(ReportI(0), "0");
    EXPECT_EQ(ReportI(42), "42");
    EXPECT_EQ(ReportI(-7), "-7");
    EXPECT_EQ(ReportValue(0.01, " ", "m/a"), "0.01 m/a");
    EXPECT_EQ(ReportValue(1e-5, "  ", ""), "1E-5  ");
}

// A locale with "," as its decimal separator changes none of them.
TEST(ReportNumbersTest, IgnoreTheLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";
    bool switched = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"})
        switched = switched || std::setlocale(LC_NUMERIC, name) != nullptr;
    if (!switched) GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_EQ(ReportG(0.25), "0.25");
    EXPECT_EQ(ReportG(2.5e20), "2.5E20");
    EXPECT_EQ(ReportE(123.456, 4), "1.235E+02");
    EXPECT_EQ(ReportF2(0.25), "0.25");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
}  // namespace quellix

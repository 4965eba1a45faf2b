/*
 * Checks the number text functions against printf in the C locale. FormatNumber must match
 * "%.15g", FormatG must match "%.Ng" and FormatFixed must match "%.Nf". ParseDouble and ParseInt
 * must accept plain decimal text and reject everything else with std::nullopt, and their throwing
 * forms must raise NumberConversionError naming the text. Fixed tables cover edge cases, and 2000
 * seeded random values check agreement with printf and read-back. The two locale tests switch the
 * C locale or the global C++ locale to a decimal comma, with LocaleRestorer putting both back, and
 * require output and parsing to stay with a decimal point.
 */
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <string>

namespace quellix {
namespace {

// printf in the C locale: the reference the formatters are defined by.
std::string Printf(const char* format, double value) {
    // 512 bytes holds the longest reference used here: "%.30f" of DBL_MAX is 309 integer digits,
    // the point and 30 decimals, about 340 characters.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

TEST(NumberTextTest, FormatNumberWritesFifteenSignificantDigitsInGeneralForm) {
    struct Case {
        double value;
        const char* text;
    };
    // 123456789012345 has 15 digits and stays plain, while 1e15 needs 16 and switches to exponent
    // form. Unlike printf, -0.0 gives "0" and a negative NaN gives "nan", with no sign.
    const Case cases[] = {
        {1.0, "1"},
        {0.1 + 0.2, "0.3"},  // 0.30000000000000004 rounded to 15 digits
        {1.9, "1.9"},
        {-2.5, "-2.5"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {1e-20, "1e-20"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1e+15"},
        {6.02214076e23, "6.02214076e+23"},
        {-0.0, "0"},
        {4.9e-324, "4.94065645841247e-324"},
        {DBL_MAX, "1.79769313486232e+308"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.value), c.text) << "value " << Printf("%.17g", c.value);
}

TEST(NumberTextTest, FormattersAgreeWithPrintfAndFormatNumberReadsBack) {
    // The fixed seed gives the same 2000 values on every run, so a failure repeats. Magnitudes
    // reach up to 1e31 and down to about 1e-30.
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 2000; ++i) {
        const double value = mantissa(random) * std::pow(10.0, exponent(random));
        const std::string written = FormatNumber(value);
        // This is an ASSERT because the read-back below parses this text.
        ASSERT_EQ(written, Printf("%.15g", value));
        EXPECT_EQ(FormatG(value, 4), Printf("%.4g", value));
        EXPECT_EQ(FormatFixed(value, 3), Printf("%.3f", value));
        // Rounding to 15 significant digits moves a value by at most half a unit in the 15th digit.
        const auto read = ParseDouble(written);
        ASSERT_TRUE(read) << written;
        // For example, 1.23456789012345678 is written as 1.23456789012346, which is off by about
        // 3.2e-15, inside the 6.2e-15 allowed here.
        EXPECT_NEAR(*read, value, 5e-15 * std::fabs(value))
            << written << " read back as " << Printf("%.17g", *read) << ", difference " << *read - value;
    }
    // A value of 15 significant digits or fewer reads back exactly.
    for (const double value : {0.3, 1.9, 0.02, 1e-20, 123456.789, 299792458.0, -7.25e-11, 999999999999999.0})
        EXPECT_EQ(ParseDouble(FormatNumber(value)), value) << FormatNumber(value);
}

TEST(NumberTextTest, FormatGAndFormatFixed) {
    EXPECT_EQ(FormatG(1234.5678, 4), "1235");
    EXPECT_EQ(FormatG(0.000123456, 4), "0.0001235");
    EXPECT_EQ(FormatG(1.5e-5, 4), "1.5e-05");
    EXPECT_EQ(FormatG(98766.0, 4), "9.877e+04");
    EXPECT_EQ(FormatG(98765.0, 4), "9.876e+04");  // an exact tie rounds to even
    EXPECT_EQ(FormatG(-0.0, 4), "0");
    EXPECT_EQ(FormatG(2.5, 0), "2");  // precision 0 counts as 1, as in printf
    EXPECT_EQ(FormatFixed(2.5, 2), "2.50");
    EXPECT_EQ(FormatFixed(2.675, 2), "2.67");  // 2.675 is 2.67499999... in binary
    EXPECT_EQ(FormatFixed(0.5, 0), "0");       // an exact tie rounds to even, as printf does
    EXPECT_EQ(FormatFixed(1.5, 0), "2");
    EXPECT_EQ(FormatFixed(-0.0, 1), "0.0");
    EXPECT_EQ(FormatFixed(-0.0004, 3), "-0.000");
    EXPECT_EQ(FormatFixed(1e6, 0), "1000000");
    // FormatFixed must print all 309 integer digits of DBL_MAX, not switch to exponent form.
    EXPECT_EQ(FormatFixed(DBL_MAX, 30), Printf("%.30f", DBL_MAX));
    EXPECT_EQ(FormatInt(-2147483647 - 1), "-2147483648");
    EXPECT_THROW(FormatG(1.0, 18), std::invalid_argument);
    EXPECT_THROW(FormatFixed(1.0, -1), std::invalid_argument);
}

TEST(NumberTextTest, ParseDoubleAcceptsDecimalTextOnly) {
    struct Case {
        const char* text;
        double value;
    };
    // Surrounding spaces and tabs, a bare sign, leading zeros and a subnormal such as 1e-310 are
    // all accepted.
    const Case good[] = {
        {"1", 1.0},     {"1.", 1.0},        {".3", 0.3}, {"-.5", -0.5},  {"-2.5e-3", -0.0025},
        {"1E5", 1e5},   {"1e+5", 1e5},      {"+4", 4.0}, {"+.25", 0.25}, {" 7 ", 7.0},
        {"\t8\t", 8.0}, {"1e-310", 1e-310}, {"0", 0.0},  {"007", 7.0},   {"1.9", 1.9},
    };
    for (const Case& c : good) EXPECT_EQ(ParseDouble(c.text), c.value) << '"' << c.text << '"';

    // A newline is rejected although a space or tab is not. Infinity, NaN, hex, separators and
    // values outside the double range ("1e400", "1e-400") all fail instead of saturating.
    const char* bad[] = {"",    " ",     ",3",     "0,5",   "1,5",   "1e",    "1e-", "-",   "+",
                         ".",   "inf",   "-inf",   "nan",   "0x10",  "1.5.",  "1 2", "+-1", "+ 1",
                         "--1", "1e400", "1e-400", "12abc", "1'000", "1_000", "\n1", "1\n", "e5"};
    for (const char* text : bad) EXPECT_EQ(ParseDouble(text), std::nullopt) << '"' << text << '"';
}

TEST(NumberTextTest, ParseIntAcceptsThirtyTwoBitDecimalIntegersOnly) {
    struct Case {
        const char* text;
        int value;
    };
    // -2147483648 is written as -2147483647 - 1 because the literal 2147483648 does not fit in
    // int. Both int limits parse, and one beyond either fails.
    const Case good[] = {{"12", 12},
                         {"-7", -7},
                         {"+3", 3},
                         {" 42 ", 42},
                         {"0", 0},
                         {"-0", 0},
                         {"2147483647", 2147483647},
                         {"-2147483648", -2147483647 - 1}};
    for (const Case& c : good) EXPECT_EQ(ParseInt(c.text), c.value) << '"' << c.text << '"';

    // A non-ASCII digit such as "٣" is rejected too.
    const char* bad[] = {"",    " ",   "2147483648", "-2147483649", "1.0", "1.", "1e3", "0x10",
                         "12a", "--1", "+-1",        "+ 1",         "-",   "+",  "1 2", "٣"};
    for (const char* text : bad) EXPECT_EQ(ParseInt(text), std::nullopt) << '"' << text << '"';
}

TEST(NumberTextTest, ThrowingParsersNameTheText) {
    EXPECT_EQ(ParseDoubleOrThrow("0.25"), 0.25);
    EXPECT_EQ(ParseIntOrThrow("-12"), -12);
    // Only NumberConversionError is caught. Any other exception escapes and fails the test, and
    // "no error" makes a missing throw show in the comparison.
    const auto message = [](auto parse, const char* text) {
        try {
            parse(text);
        } catch (const NumberConversionError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message(ParseDoubleOrThrow, ",3"), "The text \",3\" is not a number.");
    EXPECT_EQ(message(ParseIntOrThrow, "abc"), "The text \"abc\" is not a number.");
    // Text that is numeric but not whole gets its own message, distinct from non-numeric text.
    EXPECT_EQ(message(ParseIntOrThrow, "12.5"), "The text \"12.5\" is not a whole number.");
}

// What must hold whatever locale the process runs in.
void ExpectPointDecimals() {
    EXPECT_EQ(FormatNumber(0.5), "0.5");
    EXPECT_EQ(FormatNumber(-1234567.25), "-1234567.25");
    EXPECT_EQ(FormatG(1234.5, 6), "1234.5");
    EXPECT_EQ(FormatFixed(1234.5, 2), "1234.50");
    EXPECT_EQ(FormatInt(1234567), "1234567");
    EXPECT_EQ(ParseDouble("0.5"), 0.5);
    EXPECT_EQ(ParseDouble("1234.5"), 1234.5);
    EXPECT_EQ(ParseDouble("0,5"), std::nullopt);
    EXPECT_EQ(ParseDouble(",3"), std::nullopt);
    EXPECT_EQ(ParseDouble("1.234,5"), std::nullopt);
    EXPECT_EQ(ParseInt("1.234"), std::nullopt);
}

// Puts the C locale and the global C++ locale back when a test ends, also after a failed ASSERT.
class LocaleRestorer {
  public:
    // The string returned by setlocale is copied because the next setlocale call may overwrite it.
    // cpp_ is default-constructed, so it holds a copy of the global C++ locale at this point.
    LocaleRestorer() : c_(std::setlocale(LC_ALL, nullptr)) {}
    // The C++ locale goes back first because std::locale::global with a named locale also sets the
    // C locale. Restoring the C locale last lets the saved one win.
    ~LocaleRestorer() {
        std::locale::global(cpp_);
        std::setlocale(LC_ALL, c_.c_str());
    }

  private:
    std::string c_;
    std::locale cpp_;
};

TEST(NumberTextTest, GermanCLocaleChangesNothing) {
    const LocaleRestorer restore;
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    // This confirms that the switch took effect; without it the checks below would pass trivially.
    ASSERT_EQ(Printf("%.1f", 0.5), "0,5") << "the German locale should use a decimal comma";
    ExpectPointDecimals();
}

// A numpunct with a decimal comma and "." grouping, as a German user's C++ locale has it.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // "\3" groups digits in threes, so 1234.5 prints as "1.234,5".
    std::string do_grouping() const override { return "\3"; }
};

TEST(NumberTextTest, GlobalCommaLocaleChangesNothing) {
    const LocaleRestorer restore;
    // The std::locale takes ownership of the facet created with new and deletes it when the last
    // locale using it goes away.
    std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    std::ostringstream stream;
    stream << 1234.5;
    EXPECT_EQ(stream.str(), "1.234,5") << "the global locale should use a decimal comma";
    ExpectPointDecimals();
}

}  // namespace
}  // namespace quellix

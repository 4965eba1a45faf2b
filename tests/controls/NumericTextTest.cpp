/*
 * Checks the numeric-edit rules from the smallest step up. It covers one character at a position,
 * whether a partial text can still become a number, how finished text converts (empty means zero),
 * and how values format back to text. TNumericText then combines these: Change returns a verdict,
 * and Exit and Write act on the same stored Value and LastValidText, so each call depends on those
 * before it.
 */
#include "controls/NumericText.h"

#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quellix {
namespace {

// One character check: the character at Position in Text, with the expected float and integer
// answers. A Position at or past the end, as in "12" at 2 or the empty text, fails both.
struct CharCase {
    const char* Text;
    std::size_t Position;
    bool Float;
    bool Integer;
};

// Only the character and its predecessor are judged: "1.5." at 3 passes the float rule despite two
// points, and "1x23" at 3 passes both. A sign is allowed at 0, or for floats straight after e or
// E, so "1e-" at 2 is float-only.
TEST(NumericTextTest, CharacterRulesByPositionAndPredecessor) {
    const CharCase cases[] = {
        {"7", 0, true, true},     {"-", 0, true, true},     {"+", 0, true, true},    {".", 0, true, false},
        {"e", 0, false, false},   {"x", 0, false, false},   {"12", 1, true, true},   {"1-", 1, false, false},
        {"1e-", 2, true, false},  {"1E+", 2, true, false},  {"1.", 1, true, false},  {"1..", 2, false, false},
        {"1.5.", 3, true, false}, {"1e", 1, true, false},   {"1E", 1, true, false},  {".e", 1, false, false},
        {"1ee", 2, false, false}, {"12 ", 2, false, false}, {"1,", 1, false, false}, {"1x23", 3, true, true},
        {"12", 2, false, false},  {"", 0, false, false},
    };
    for (const CharCase& c : cases) {
        EXPECT_EQ(ValidFloatChar(c.Text, c.Position), c.Float)
            << "float \"" << c.Text << "\" at " << c.Position;
        EXPECT_EQ(ValidIntegerChar(c.Text, c.Position), c.Integer)
            << "integer \"" << c.Text << "\" at " << c.Position;
    }
}

// The keystroke filter: a key is refused when the text it would leave cannot go on to a number.
TEST(NumericTextTest, OnlyTextsThatCanStillBecomeANumberPassTheKeystrokeFilter) {
    // Unlike the character rule, this judges the whole text, so "1.2." and "1x23" fail here. The
    // empty text and a lone sign pass because more keys can still make a number. A point or
    // exponent passes only for floats, with one sign at most after the exponent letter, so "1e+-2"
    // fails.
    const struct {
        const char* Text;
        bool Float;
        bool Integer;
    } cases[] = {
        {"", true, true},        {"-", true, true},       {"+12", true, true},    {"12", true, true},
        {".", true, false},      {"-.", true, false},     {"1.", true, false},    {".5", true, false},
        {"1e", true, false},     {"1e-", true, false},    {"1.5E+3", true, false}, {".5e2", true, false},
        {"1,", false, false},    {"1,5", false, false},   {"1.2.", false, false}, {"1..", false, false},
        {"e", false, false},     {".e", false, false},    {"1e5e", false, false}, {"1e5.", false, false},
        {"--1", false, false},   {"1-", false, false},    {"x", false, false},    {"1x23", false, false},
        {" 1", false, false},    {"3 ", false, false},    {"1e+-2", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CanContinueFloat(c.Text), c.Float) << "float \"" << c.Text << "\"";
        EXPECT_EQ(CanContinueInteger(c.Text), c.Integer) << "integer \"" << c.Text << "\"";
    }
}

// std::nullopt marks text that does not convert: partial numbers, a comma, surrounding spaces,
// letters and "inf". Integers also refuse points, exponents and "2147483648", one past the largest
// int. The smallest int is written -2147483647 - 1 because the literal 2147483648 does not fit an
// int.
TEST(NumericTextTest, TextsConvertInCLocaleAndEmptyIsZero) {
    struct Case {
        const char* Text;
        std::optional<double> Float;
        std::optional<int> Integer;
    };
    const Case cases[] = {
        {"", 0.0, 0},
        {"12", 12.0, 12},
        {"+3", 3.0, 3},
        {"-2147483648", -2147483648.0, -2147483647 - 1},
        {"2147483648", 2147483648.0, std::nullopt},
        {"1e-5", 0.00001, std::nullopt},
        {"1E15", 1e15, std::nullopt},
        {".5", 0.5, std::nullopt},
        {"1.", 1.0, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"1e", std::nullopt, std::nullopt},
        {"1e-", std::nullopt, std::nullopt},
        {"1.5.", std::nullopt, std::nullopt},
        {"1,5", std::nullopt, std::nullopt},
        {" 12", std::nullopt, std::nullopt},
        {"12 ", std::nullopt, std::nullopt},
        {"1x23", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatEditValue(c.Text), c.Float) << "float \"" << c.Text << "\"";
        EXPECT_EQ(IntegerEditValue(c.Text), c.Integer) << "integer \"" << c.Text << "\"";
    }
}

// At most 15 significant digits are shown, so 0.1 + 0.2 shows as 0.3. 0.00001 and 123456789012345
// stay plain, while 9.9999E-6, 1E15 and -1.5E20 take a capital E with no plus sign or leading
// exponent zeros. Negative zero shows as "0".
TEST(NumericTextTest, FloatTextUsesExponentBelowOneHundredThousandthAndReadsBack) {
    struct Case {
        double Value;
        const char* Text;
    };
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {0.1 + 0.2, "0.3"},
        {2.5, "2.5"},
        {-1234.5, "-1234.5"},
        {0.0001, "0.0001"},
        {0.00001, "0.00001"},
        {-0.000015, "-0.000015"},
        {0.0000099999, "9.9999E-6"},
        {0.000001, "1E-6"},
        {-2.5e-7, "-2.5E-7"},
        {1e-300, "1E-300"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {-1.5e20, "-1.5E20"},
        {1.0 / 3.0, "0.333333333333333"},
    };
    for (const Case& c : cases) {
        const std::string text = FloatEditText(c.Value);
        EXPECT_EQ(text, c.Text) << c.Value;
        // Read back, a shown text gives the value rounded to 15 significant digits.
        const std::optional<double> back = FloatEditValue(text);
        ASSERT_TRUE(back) << text;
        // The expected value is the 15-digit text parsed again, so for 1.0 / 3.0 it is
        // 0.333333333333333 and not the exact quotient.
        EXPECT_EQ(*back, *ParseDouble(FormatG(c.Value, 15))) << text;
    }
    EXPECT_EQ(IntegerEditText(-2147483647 - 1), "-2147483648");
}

// A run of changes as the edit sees them, each with its verdict and what the edit holds after it.
template <typename Number>
struct Step {
    // Text is the edit's whole text after the change, not the key typed; Value and LastValidText
    // are what the rules should hold once Change returns.
    const char* Text;
    TextVerdict Verdict;
    Number Value;
    const char* LastValidText;
};

// Every step goes to the same rules object in order, so each expected Value and LastValidText
// carries on from earlier steps.
template <typename Number>
void RunSteps(TNumericText<Number>& rules, const std::vector<Step<Number>>& steps) {
    for (const Step<Number>& s : steps) {
        EXPECT_EQ(rules.Change(s.Text), s.Verdict) << "\"" << s.Text << "\"";
        EXPECT_EQ(rules.Value, s.Value) << "\"" << s.Text << "\"";
        EXPECT_EQ(rules.LastValidText, s.LastValidText) << "\"" << s.Text << "\"";
    }
}

// In these runs, text whose last character fails the character rule is Rejected ("1e-x", "-4.",
// "12abc"). Text that passes but does not convert is Incomplete ("1e", "1.5.", "1x5",
// "2147483648"). Only Accepted steps move Value and LastValidText.
TEST(NumericTextTest, ChangesKeepLastAcceptedNumberAndExitRefusesUnusableText) {
    using V = TextVerdict;
    TFloatText real;
    EXPECT_EQ(real.Value, 0.0);
    EXPECT_EQ(real.LastValidText, "0");
    RunSteps<double>(real, {
                               {"1", V::Accepted, 1.0, "1"},
                               {"1e", V::Incomplete, 1.0, "1"},
                               {"1e-", V::Incomplete, 1.0, "1"},
                               {"1e-x", V::Rejected, 1.0, "1"},
                               {"1e-5", V::Accepted, 0.00001, "1e-5"},
                               {"1.5", V::Accepted, 1.5, "1.5"},
                               {"1.5.", V::Incomplete, 1.5, "1.5"},
                               {"1x5", V::Incomplete, 1.5, "1.5"},
                               {"", V::Accepted, 0.0, ""},
                           });
    // The empty text converts to 0, so leaving the edit with it is allowed.
    EXPECT_TRUE(real.Exit(""));
    EXPECT_EQ(real.LastValidText, "");
    real.Change("1.5");
    real.Change("1.5.");
    EXPECT_FALSE(real.Exit("1.5."));
    EXPECT_EQ(real.Value, 1.5) << "a refused exit changes nothing until the edit writes 0";
    EXPECT_EQ(real.Write(0.0), "0");
    EXPECT_EQ(real.Value, 0.0);

    // Write stores the value exactly; only showing the changed text rounds it.
    const double sum = 0.1 + 0.2;
    // Write returns the 15-digit text but stores the exact sum; Value becomes 0.3 only once that
    // text comes back through Change.
    EXPECT_EQ(real.Write(sum), "0.3");
    EXPECT_EQ(real.Value, sum);
    EXPECT_EQ(real.Change("0.3"), V::Accepted);
    EXPECT_EQ(real.Value, 0.3);

    TIntegerText whole;
    RunSteps<int>(whole, {
                             {"-", V::Incomplete, 0, "0"},
                             {"-4", V::Accepted, -4, "-4"},
                             {"-4.", V::Rejected, -4, "-4"},
                             {"214748364", V::Accepted, 214748364, "214748364"},
                             {"2147483648", V::Incomplete, 214748364, "214748364"},
                             {"12abc", V::Rejected, 214748364, "214748364"},
                         });
    // Exit converts the text it is given: an int overflow is refused, while the smallest int is
    // accepted and stored.
    EXPECT_FALSE(whole.Exit("2147483648"));
    EXPECT_TRUE(whole.Exit("-2147483648"));
    EXPECT_EQ(whole.Value, -2147483647 - 1);
}

}  // namespace
}  // namespace quellix

// The report's number formats, written with the locale-independent number texts of the platform.
#include "results/report/ReportNumbers.h"

#include "platform/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace quellix {
namespace {

// Fixed notation is used from 1E-4 up to (not including) 1E15.
constexpr int kLowestFixedExponent = -4;
constexpr int kFirstScientificExponent = 15;

// "e-05" -> "E-5", "e+20" -> "E20": the report's exponent has no plus sign and no leading zeros.
std::string ReportExponent(int exponent) {
    return "E" + FormatInt(exponent);
}

// Splits a text written by FormatG in scientific form into its mantissa and decimal exponent
// ("1.5e+03" -> "1.5", 3); false when the text is in fixed form.
bool SplitScientific(const std::string& text, std::string& mantissa, int& exponent) {
    const auto e = text.find('e');
    if (e == std::string::npos) return false;
    mantissa = text.substr(0, e);
    exponent = ParseIntOrThrow(text.substr(e + 1));
    return true;
}

}  // namespace

std::string ReportG(double value, int digits) {
    if (digits < 1 || digits > 17) throw std::invalid_argument("ReportG: digits must be 1 to 17");
    if (!std::isfinite(value)) return FormatG(value, digits);
    // printf's %g rounds as the report does and already drops trailing zeros; it differs only in where
    // it changes to scientific notation (from the exponent `digits` on) and in how it writes the
    // exponent.
    const std::string general = FormatG(value, digits);
    std::string mantissa;
    int exponent = 0;
    if (!SplitScientific(general, mantissa, exponent)) return general;
    if (exponent >= kLowestFixedExponent && exponent < kFirstScientificExponent) {
        // Below 1E15 the rounded value is written in full; it holds at most `digits` significant
        // digits, so every digit of its fixed form before the point is exact.
        return FormatFixed(ParseDoubleOrThrow(general), 0);
    }
    return mantissa + ReportExponent(exponent);
}

std::string ReportE(double value, int digits) {
    if (digits < 1 || digits > 17) throw std::invalid_argument("ReportE: digits must be 1 to 17");
    if (!std::isfinite(value)) return FormatG(value, digits);
    if (value == 0.0) value = 0.0;  // no "-0.000E+00"
    // NumberText has no scientific form with a fixed number of digits; std::to_chars, on which it is
    // built, is locale-independent as well.
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::scientific, digits - 1);
    if (error != std::errc()) throw std::logic_error("ReportE: the number does not fit its buffer");
    std::string text(buffer.data(), end);
    const auto e = text.find('e');
    if (e != std::string::npos) text[e] = 'E';
    return text;
}

std::string ReportF2(double value) {
    return FormatFixed(value, 2);
}

std::string ReportValue(double value, std::string_view separator, std::string_view unit) {
    std::string text = ReportG(value);
    text += separator;
    text += unit;
    return text;
}

std::string ReportI(int value) {
    return FormatInt(value);
}

}  // namespace quellix

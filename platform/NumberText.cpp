#include "platform/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace quellix {
namespace {

// Spaces and tabs around a number are tolerated (hand-edited files, pasted text); nothing else is.
std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// std::from_chars takes a "-" but no "+"; a "+" is accepted when a digit or "." follows it, so that
// "+-1" and "+ 1" stay unusable.
std::string_view DropPlus(std::string_view text) {
    if (text.size() >= 2 && text[0] == '+' && (text[1] == '.' || (text[1] >= '0' && text[1] <= '9')))
        return text.substr(1);
    return text;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

template <typename Number, typename... Format>
std::string ToChars(Number value, Format... format) {
    // Large enough for "%.30f" of the largest double (309 integer digits) with sign and point.
    std::array<char, 400> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format...);
    if (error != std::errc()) throw std::logic_error("a number does not fit its text buffer");
    return std::string(buffer.data(), end);
}

double WithoutNegativeZero(double value) {
    return value == 0.0 ? 0.0 : value;
}

// to_chars writes a NaN with its sign bit as "-nan"; a NaN has no sign worth showing.
constexpr std::string_view kNotANumber = "nan";

}  // namespace

std::optional<int> ParseInt(std::string_view text) {
    const std::string_view digits = DropPlus(TrimBlanks(text));
    if (digits.empty()) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 10);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::optional<double> ParseDouble(std::string_view text) {
    const std::string_view number = DropPlus(TrimBlanks(text));
    if (number.empty()) return std::nullopt;
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
    // from_chars also reads "inf" and "nan"; they are not numbers a user or a file may give.
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int ParseIntOrThrow(std::string_view text) {
    if (const auto value = ParseInt(text)) return *value;
    if (ParseDouble(text))
        throw NumberConversionError("The text " + Quoted(text) + " is not a whole number.");
    throw NumberConversionError("The text " + Quoted(text) + " is not a number.");
}

double ParseDoubleOrThrow(std::string_view text) {
    if (const auto value = ParseDouble(text)) return *value;
    throw NumberConversionError("The text " + Quoted(text) + " is not a number.");
}

std::string FormatInt(int value) {
    return ToChars(value);
}

std::string FormatNumber(double value) {
    return FormatG(value, 15);
}

std::string FormatG(double value, int digits) {
    if (digits < 0 || digits > 17) throw std::invalid_argument("FormatG: digits must be 0 to 17");
    if (std::isnan(value)) return std::string(kNotANumber);
    return ToChars(WithoutNegativeZero(value), std::chars_format::general, digits);
}

std::string FormatFixed(double value, int decimals) {
    if (decimals < 0 || decimals > 30) throw std::invalid_argument("FormatFixed: decimals must be 0 to 30");
    if (std::isnan(value)) return std::string(kNotANumber);
    return ToChars(WithoutNegativeZero(value), std::chars_format::fixed, decimals);
}

}  // namespace quellix

// The typing rules of the numeric edits: characters allowed, texts that may become numbers, the shown form.
#include "controls/NumericText.h"

#include "platform/NumberText.h"

#include <type_traits>

namespace quellix {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool HasBlanksAround(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return !text.empty() && (blank(text.front()) || blank(text.back()));
}

}  // namespace

bool ValidIntegerChar(std::string_view text, std::size_t position) {
    if (position >= text.size()) return false;
    const char c = text[position];
    if (IsDigit(c)) return true;
    return position == 0 && (c == '-' || c == '+');
}

bool ValidFloatChar(std::string_view text, std::size_t position) {
    if (position >= text.size()) return false;
    const char c = text[position];
    if (IsDigit(c)) return true;
    if (position == 0) return c == '-' || c == '+' || c == '.';
    const char before = text[position - 1];
    switch (c) {
        case '-':
        case '+':
            return before == 'e' || before == 'E';
        case '.':
            return before != '.';
        case 'e':
        case 'E':
            return IsDigit(before);
        default:
            return false;
    }
}

namespace {

// Skips the digits from i on; returns where they end.
std::size_t SkipDigits(std::string_view text, std::size_t i) {
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i;
}

std::size_t SkipSign(std::string_view text, std::size_t i) {
    return i < text.size() && (text[i] == '-' || text[i] == '+') ? i + 1 : i;
}

}  // namespace

bool CanContinueInteger(std::string_view text) {
    return SkipDigits(text, SkipSign(text, 0)) == text.size();
}

bool CanContinueFloat(std::string_view text) {
    // [sign] digits [. digits] [e [sign] digits], each part possibly cut short; the exponent needs a
    // digit before it.
    std::size_t i = SkipSign(text, 0);
    const std::size_t integerStart = i;
    i = SkipDigits(text, i);
    bool mantissaDigit = i > integerStart;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fractionStart = ++i;
        i = SkipDigits(text, i);
        mantissaDigit = mantissaDigit || i > fractionStart;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        if (!mantissaDigit) return false;
        i = SkipDigits(text, SkipSign(text, i + 1));
    }
    return i == text.size();
}

std::optional<int> IntegerEditValue(std::string_view text) {
    if (text.empty()) return 0;
    if (HasBlanksAround(text)) return std::nullopt;
    return ParseInt(text);
}

std::optional<double> FloatEditValue(std::string_view text) {
    if (text.empty()) return 0.0;
    if (HasBlanksAround(text)) return std::nullopt;
    return ParseDouble(text);
}

std::string IntegerEditText(int value) {
    return FormatInt(value);
}

std::string FloatEditText(double value) {
    // "%.15g" rounds to 15 significant digits and drops trailing zeros, as the edit shows numbers; it
    // differs only in where the exponent form starts (below 1e-4 instead of below 1e-5) and in how the
    // exponent is written ("e-06" instead of "E-6").
    const std::string general = FormatG(value, 15);
    const std::size_t e = general.find('e');
    if (e == std::string::npos) return general;  // also "inf" and "nan"
    const std::string mantissa = general.substr(0, e);
    const int exponent = ParseInt(general.substr(e + 1)).value_or(0);
    if (exponent == -5) {
        // 0.00001 <= |value| < 0.0001: fixed form, the mantissa's digits after four zeros.
        std::string fixed = mantissa[0] == '-' ? "-0.0000" : "0.0000";
        for (const char c : mantissa)
            if (IsDigit(c)) fixed += c;
        return fixed;
    }
    return mantissa + "E" + FormatInt(exponent);
}

template <typename Number>
std::optional<Number> TNumericText<Number>::Convert(std::string_view text) {
    if constexpr (std::is_same_v<Number, double>)
        return FloatEditValue(text);
    else
        return IntegerEditValue(text);
}

template <typename Number>
bool TNumericText<Number>::ValidChar(std::string_view text, std::size_t position) {
    if constexpr (std::is_same_v<Number, double>)
        return ValidFloatChar(text, position);
    else
        return ValidIntegerChar(text, position);
}

template <typename Number>
bool TNumericText<Number>::CanContinue(std::string_view text) {
    if constexpr (std::is_same_v<Number, double>)
        return CanContinueFloat(text);
    else
        return CanContinueInteger(text);
}

template <typename Number>
std::string TNumericText<Number>::Format(Number value) {
    if constexpr (std::is_same_v<Number, double>)
        return FloatEditText(value);
    else
        return IntegerEditText(value);
}

template <typename Number>
TextVerdict TNumericText<Number>::Change(std::string_view text) {
    if (const std::optional<Number> number = Convert(text)) {
        LastValidText = std::string(text);
        Value = *number;
        return TextVerdict::Accepted;
    }
    // Not empty, since an empty text converts.
    return ValidChar(text, text.size() - 1) ? TextVerdict::Incomplete : TextVerdict::Rejected;
}

template <typename Number>
bool TNumericText<Number>::Exit(std::string_view text) {
    const std::optional<Number> number = Convert(text);
    if (!number) return false;
    LastValidText = std::string(text);
    Value = *number;
    return true;
}

template <typename Number>
std::string TNumericText<Number>::Write(Number value) {
    Value = value;
    LastValidText = Format(value);
    return LastValidText;
}

template class TNumericText<double>;
template class TNumericText<int>;

}  // namespace quellix

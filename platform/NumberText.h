#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Numbers as text, always with "." as the decimal separator and never with grouping, whatever the
// process locale (setlocale or std::locale::global): preference files, project files, edits and the
// report read and write numbers only through these functions.
namespace quellix {

// A text that should have held a number but does not. what() names the text.
class NumberConversionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Parsing. A number text may have spaces or tabs around it and one leading "+" or "-". Anything else
// around or inside the number makes the text unusable, as does an empty text.
//
// Integers: decimal digits only, within the 32-bit signed range ("12", "-7", "+3"; not "1.0", "1e3",
// "0x10", "2147483648").
// Doubles: digits with an optional "." and an optional exponent ("1", "1.", ".3", "-2.5e-3", "1E5").
// Not accepted: "," as separator, "inf", "nan", hexadecimal, and texts whose magnitude is beyond the
// range of double (above about 1.8e308, or so small that it underflows to zero, below about 4.9e-324).
std::optional<int> ParseInt(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

// As above, but an unusable text throws NumberConversionError, e.g.
//   The text ",3" is not a number.
//   The text "12.5" is not a whole number.
int ParseIntOrThrow(std::string_view text);
double ParseDoubleOrThrow(std::string_view text);

// Formatting. Negative zero is written as zero. Infinities and NaN are written "inf", "-inf" and "nan"
// (which the parsers refuse).
std::string FormatInt(int value);

// A number as the program writes it: the general form of printf's "%.15g" in the C locale, i.e. rounded
// to 15 significant digits, trailing zeros and a trailing "." removed, and the exponent form (lower-case
// "e", a sign, at least two exponent digits) used when the decimal exponent is below -4 or at least 15:
//   1 -> "1", 0.1 + 0.2 -> "0.3", 0.0001 -> "0.0001", 0.00001 -> "1e-05", 1e-20 -> "1e-20",
//   123456789012345 -> "123456789012345", 1e15 -> "1e+15".
// ParseDouble reads every such text back to the value rounded to 15 significant digits.
std::string FormatNumber(double value);

// printf's "%.<digits>g" in the C locale (digits 1 to 17; 0 counts as 1, as in printf).
std::string FormatG(double value, int digits);

// printf's "%.<decimals>f" in the C locale (decimals 0 to 30), e.g. FormatFixed(2.5, 2) -> "2.50".
std::string FormatFixed(double value, int decimals);

}  // namespace quellix

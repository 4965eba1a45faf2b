#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The typing rules of the numeric edits (TFloatEdit, TIntegerEdit), without the widget: which character
// may stand where while a number is typed, what number a text holds, and how a number is shown. The
// widgets only pass their text through TNumericText and show what it decides.
namespace quellix {

// Whether the character at the zero-based byte position of text may stand there while a whole number is
// typed: a digit, or a sign at the start. False when position is not inside text.
bool ValidIntegerChar(std::string_view text, std::size_t position);

// The same for a real number; the rule looks at the character directly before position:
//   digit            anywhere
//   "-" or "+"       at the start, or directly after "e" or "E"
//   "."              at the start, or not directly after "."
//   "e" or "E"       directly after a digit (never at the start)
// Every other character may not stand there.
bool ValidFloatChar(std::string_view text, std::size_t position);

// Whether typing more at the end of text can still give a number: text is a number or the start of
// one ("", "-", "1.", "1e", "1e-", ".5e+"). A text that cannot continue a number ("1,", "1.2.", "1e5e",
// "x") is kept in the edit as typed, and the edit is marked until the text is a number again.
bool CanContinueInteger(std::string_view text);
bool CanContinueFloat(std::string_view text);

// The number an edit's text holds: an empty text holds 0. Otherwise the whole text must be a number in
// the C locale (ParseInt, ParseDouble), without blanks around it, so that a typed space counts like any
// other character that cannot stand in a number. A whole number beyond the 32-bit range does not convert.
std::optional<int> IntegerEditValue(std::string_view text);
std::optional<double> FloatEditValue(std::string_view text);

// How an edit shows a number. A real number is rounded to 15 significant digits without trailing zeros;
// it is written with an exponent ("E", a "-" only for negative exponents, no leading zeros) when its
// magnitude is below 0.00001 or it has more than 15 integer digits:
//   0.1 + 0.2 -> "0.3", 0.00001 -> "0.00001", 0.000001 -> "1E-6", 123456789012345 -> "123456789012345",
//   1e15 -> "1E15", -2.5e-7 -> "-2.5E-7".
// FloatEditValue reads every such text back.
std::string IntegerEditText(int value);
std::string FloatEditText(double value);

// What a change of the text means for the edit.
enum class TextVerdict {
    Accepted,    // the text holds a number: Value and LastValidText now hold it
    Incomplete,  // not a number yet, but its last character may stand there (a lone "-", "1e"): kept
    Rejected     // its last character may not stand there: kept as typed, the edit marked, Value unchanged
};

// The number of a numeric edit beside its text. Number is double (TFloatEdit) or int (TIntegerEdit).
// Invariant: whenever the shown text converts, Value is its number and LastValidText equals it; while an
// incomplete number is typed both keep what they held before.
template <typename Number>
class TNumericText {
  public:
    Number Value = 0;
    std::string LastValidText = "0";

    // After every change of the text (typed, pasted, deleted or set). Only the last character of the
    // whole text is judged, wherever the caret is.
    TextVerdict Change(std::string_view text);

    // When the edit is left: true when the text converts (Value and LastValidText then hold it). False
    // when it does not; the edit then writes 0 (Write(0)) and nothing else is restored.
    bool Exit(std::string_view text);

    // Stores value exactly and returns the text that shows it, which is also the new LastValidText.
    // Showing a changed text runs Change, which makes Value the number of that text (for a real number,
    // value rounded to 15 significant digits).
    std::string Write(Number value);

    static std::optional<Number> Convert(std::string_view text);
    static bool ValidChar(std::string_view text, std::size_t position);
    static bool CanContinue(std::string_view text);
    static std::string Format(Number value);
};

using TFloatText = TNumericText<double>;
using TIntegerText = TNumericText<int>;

extern template class TNumericText<double>;
extern template class TNumericText<int>;

}  // namespace quellix

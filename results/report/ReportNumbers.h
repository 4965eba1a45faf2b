#pragma once

#include <string>
#include <string_view>

// The number formats of the report. Every number is written with "." as the decimal separator and no
// grouping, whatever the locale. Infinities and NaN are written "inf", "-inf" and "nan"; negative zero
// is written as zero.
namespace quellix {

// G: general form with up to `digits` significant digits (15 unless named otherwise; the report uses
// 15 and 3). Fixed notation when the rounded value's magnitude is at least 0.0001 and below 1E15,
// otherwise scientific with one digit before the point; trailing zeros and a trailing point are
// dropped; the exponent follows a capital E, with a minus sign only when negative and without leading
// zeros: 0.25, 1500, 1E-5, 2.5E20; with 3 digits 12.3, 0.0856, 1.23E-5.
std::string ReportG(double value, int digits = 15);

// E4 and E5 (digits 4 and 5): scientific with `digits` significant digits, trailing zeros kept,
// capital E, a sign always and at least two exponent digits: 1.235E+02, 5.000E-03, 0.000E+00.
std::string ReportE(double value, int digits);

// F2: fixed with two decimals: 0.25, 1.00.
std::string ReportF2(double value);

// A value with its unit: G of the value, the separator (one or two blanks) and the unit string as
// stored; an empty unit leaves the separator at the end.
std::string ReportValue(double value, std::string_view separator, std::string_view unit);

// I: decimal digits, with a minus sign when negative.
std::string ReportI(int value);

}  // namespace quellix

#pragma once
/// The number texts the game shows, in an English culture (group separator ",", decimal point
/// ".", minus sign "-"):
///
///   FormatGrouped(1234567)   // "1,234,567"  the "#,##0" and "{0:n0}" form of a whole number
///   FormatGeneral(2.5f)      // "2.5"        the general form of a float: shortest exact text
///   FormatGeneral(1e-5f)     // "1E-05"
///   FormatAbbreviated(1310455)       // "1.31M"  for a label too small for the grouped form
///   AbbreviatedForms(4200000000)     // {"4.2B", "4B"}
///
/// Whole numbers are formatted as they are; a caller with a fractional amount rounds it first, so
/// what a label shows is what its owner pays.

#include <cstdint>
#include <string>
#include <vector>

namespace PlumekCore::Utils {

/// Decimal digits with "," between each group of three, "-" before a negative value; the whole
/// 64-bit range (also its smallest value).
std::string FormatGrouped(std::int64_t value);

/// A whole number in at most `digits` (1 to 3) significant digits over a suffix: K thousand, M
/// million, B billion, T trillion, Qa quadrillion, Qi quintillion ("1.31M", "4.2B", "9.22Qi" for
/// the largest 64-bit value). The whole part is always kept ("123K"), the rest is cut toward zero,
/// so the text never claims more than the value, and trailing zeros are dropped ("1M"). Below
/// 1,000 the plain digits; "-" before a negative value.
std::string FormatAbbreviated(std::int64_t value, int digits = 3);

/// The shorter forms of FormatGrouped(value), longest first, each once: the abbreviations with 3,
/// 2 and 1 significant digits. Empty below 1,000 (nothing shorter to show).
std::vector<std::string> AbbreviatedForms(std::int64_t value);

/// The general text of a single-precision float: the fewest significant digits that read back
/// as the same float, no group separators; scientific ("1.5E+10", "1E-05": mantissa, "E", sign,
/// at least two exponent digits) when the decimal point would lie more than max(9, digits)
/// places left of the first digit's end or more than 3 zeros right of the point. "NaN", "∞",
/// "-∞"; negative zero is "-0".
std::string FormatGeneral(float value);

}  // namespace PlumekCore::Utils

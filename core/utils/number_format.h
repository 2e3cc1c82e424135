#pragma once
/// The number texts the game shows, in an English culture (group separator ",", decimal point
/// ".", minus sign "-"):
///
///   FormatGrouped(1234567)   // "1,234,567"  the "#,##0" and "{0:n0}" form of a whole number
///   FormatGeneral(2.5f)      // "2.5"        the general form of a float: shortest exact text
///   FormatGeneral(1e-5f)     // "1E-05"
///
/// Whole numbers are formatted as they are; a caller with a fractional amount rounds it first, so
/// what a label shows is what its owner pays.

#include <cstdint>
#include <string>

namespace PlumekCore::Utils {

/// Decimal digits with "," between each group of three, "-" before a negative value; the whole
/// 64-bit range (also its smallest value).
std::string FormatGrouped(std::int64_t value);

/// The general text of a single-precision float: the fewest significant digits that read back
/// as the same float, no group separators; scientific ("1.5E+10", "1E-05": mantissa, "E", sign,
/// at least two exponent digits) when the decimal point would lie more than max(9, digits)
/// places left of the first digit's end or more than 3 zeros right of the point. "NaN", "∞",
/// "-∞"; negative zero is "-0".
std::string FormatGeneral(float value);

}  // namespace PlumekCore::Utils

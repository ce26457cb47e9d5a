// Number text: integers and doubles in their exact JSON form, as `Value::asString` and every
// writer spell them.
#ifndef GROVE_VALUE_NUMBER_TEXT_H
#define GROVE_VALUE_NUMBER_TEXT_H

#include <grove/types.h>

#include <cstddef>

namespace Json {
namespace detail {

/// The room the `write...` functions below need at `out`. They may store bytes past the end
/// of the text they return, but never past this room.
constexpr std::size_t kNumberRoom = 64;

/// Text of a double: "%.*g" (`significantDigits`) or "%.*f" (`decimalPlaces`, trailing zeros
/// trimmed) as in the C locale, or the shortest text that reads back as `value` (`shortest`,
/// `precision` ignored), with ".0" added to texts that have neither a point nor an exponent
/// ("1e+21" stays as it is). Non-finite values give "NaN", "-Infinity", "Infinity" when
/// `useSpecialFloats` is set, else "null", "-1e+9999", "1e+9999". Independent of every process
/// locale; throws only std::bad_alloc.
String formatDouble(double value, bool useSpecialFloats, unsigned int precision,
                    PrecisionType precisionType);

/// Appends the text `formatDouble` gives, without a temporary string.
void appendDouble(String& out, double value, bool useSpecialFloats, unsigned int precision,
                  PrecisionType precisionType);

/// Writes the text `formatDouble` gives at `out` and returns its end, or returns nullptr when
/// the text may not fit the room (only "%.*f" of large magnitudes or large precisions, never
/// `shortest`); use `appendDouble` then.
char* writeShortDouble(char* out, double value, bool useSpecialFloats, unsigned int precision,
                       PrecisionType precisionType);

/// Writes the decimal text of `value` at `out` and returns its end: a '-' for negatives,
/// never a '+' or a leading zero.
char* writeInt(char* out, LargestInt value);

/// Writes the decimal text of `value` at `out` and returns its end, never with a leading zero.
char* writeUInt(char* out, LargestUInt value);

/// The text `writeInt` writes, as a string.
String formatInt(LargestInt value);

/// The text `writeUInt` writes, as a string.
String formatUInt(LargestUInt value);

}  // namespace detail
}  // namespace Json

#endif  // GROVE_VALUE_NUMBER_TEXT_H

// Number text shared by every writer: integers and doubles in their exact JSON form.
#ifndef GROVE_WRITER_NUMBER_TEXT_H
#define GROVE_WRITER_NUMBER_TEXT_H

#include <grove/types.h>

namespace Json {
namespace detail {

/// Text of a double: "%.*g" (`significantDigits`) or "%.*f" (`decimalPlaces`, trailing zeros
/// trimmed) as in the C locale, with ".0" added to integral texts. Non-finite values give
/// "NaN", "-Infinity", "Infinity" when `useSpecialFloats` is set, else "null", "-1e+9999",
/// "1e+9999". Independent of every process locale; throws only std::bad_alloc.
String formatDouble(double value, bool useSpecialFloats, unsigned int precision,
                    PrecisionType precisionType);

/// Appends the text `formatDouble` gives, without a temporary string.
void appendDouble(String& out, double value, bool useSpecialFloats, unsigned int precision,
                  PrecisionType precisionType);

/// Appends the decimal text of `value`: a '-' for negatives, never a '+' or a leading zero.
void appendInt(String& out, LargestInt value);

/// Appends the decimal text of `value`, never with a leading zero.
void appendUInt(String& out, LargestUInt value);

}  // namespace detail
}  // namespace Json

#endif  // GROVE_WRITER_NUMBER_TEXT_H

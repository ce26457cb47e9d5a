// Writers: a Value tree into JSON text, and the scalar text they share.
#ifndef GROVE_WRITER_H
#define GROVE_WRITER_H

#include <grove/value.h>

namespace Json {

/// Decimal text of an integer; never a '+' and never a leading zero.
GROVE_API String valueToString(Int value);
GROVE_API String valueToString(UInt value);
GROVE_API String valueToString(LargestInt value);
GROVE_API String valueToString(LargestUInt value);
/// Text of a double: "%.*g" (significant digits) or "%.*f" (decimal places, trailing zeros
/// trimmed), with ".0" added to integral texts, the same under every locale. NaN gives "null"
/// and the infinities "1e+9999" and "-1e+9999".
GROVE_API String valueToString(double value, unsigned int precision = 17,
                               PrecisionType precisionType = significantDigits);
/// "true" or "false".
GROVE_API String valueToString(bool value);
/// The NUL-terminated text (not null) as a quoted, escaped JSON string; bytes of 0x80 and above
/// are decoded as UTF-8 and written as \u escapes.
GROVE_API String valueToQuotedString(const char* value);

}  // namespace Json

#endif  // GROVE_WRITER_H

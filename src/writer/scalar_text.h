// The text of one scalar value as every writer writes it.
#ifndef GROVE_WRITER_SCALAR_TEXT_H
#define GROVE_WRITER_SCALAR_TEXT_H

#include <grove/value.h>

#include "writer/text_sink.h"

namespace Json {
namespace detail {

/// How a writer spells its scalars.
struct ScalarStyle {
  String nullText = "null";       ///< the text of a null value
  bool useSpecialFloats = false;  ///< "NaN", "Infinity", "-Infinity" for non-finite doubles
  bool emitUTF8 = false;          ///< bytes of 0x80 and above copied rather than escaped
  unsigned int precision = 17;
  PrecisionType precisionType = significantDigits;
};

/// Writes the text of `value`, which is not an array or object; `kind` is its type, which
/// callers have at hand from dispatching on it. A string value without text (made from a null
/// `StaticString`) is written as the empty string.
void writeScalar(TextSink& out, const Value& value, ValueType kind, const ScalarStyle& style);

/// Writes `key` (the bytes [data, data + length)) as a quoted string; with `endAtNul`, only
/// the bytes before its first NUL byte.
void writeQuotedKey(TextSink& out, const char* data, std::size_t length, bool endAtNul,
                    bool emitUTF8);

}  // namespace detail
}  // namespace Json

#endif  // GROVE_WRITER_SCALAR_TEXT_H

// String quoting shared by every writer: bytes into a quoted, escaped JSON string.
#ifndef GROVE_WRITER_QUOTING_H
#define GROVE_WRITER_QUOTING_H

#include <grove/types.h>

#include <cstddef>

namespace Json {
namespace detail {

/// True for the bytes a quoted string never holds raw when UTF-8 is escaped: the quote, the
/// backslash, the controls below 0x20 and every byte of 0x80 and above.
inline bool needsEscaping(unsigned char c) {
  return c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
}

/// Appends a backslash, "u" and the four lowercase hexadecimal digits of the low 16 bits of
/// `codeUnit`.
void appendUnicodeEscape(String& out, unsigned int codeUnit);

/// Appends the `length` bytes at `text` (NUL bytes included) as a quoted JSON string. Bytes of
/// 0x80 and above are copied when `emitUTF8` is set, else decoded as (possibly malformed) UTF-8
/// and written as \u escapes. A null `text` appends nothing. Throws only std::bad_alloc.
void appendQuotedRange(String& out, const char* text, std::size_t length, bool emitUTF8);

/// The text `appendQuotedRange` appends, as a new string: empty for a null `text`.
String valueToQuotedRange(const char* text, unsigned int length, bool emitUTF8);

}  // namespace detail
}  // namespace Json

#endif  // GROVE_WRITER_QUOTING_H

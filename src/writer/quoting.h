// String quoting shared by every writer: bytes into a quoted, escaped JSON string.
#ifndef GROVE_WRITER_QUOTING_H
#define GROVE_WRITER_QUOTING_H

#include <grove/types.h>

#include "writer/text_sink.h"

#include <cstddef>

namespace Json {
namespace detail {

/// Writes the `length` bytes at `text` (NUL bytes included) as a quoted JSON string. Bytes of
/// 0x80 and above are copied when `emitUTF8` is set, else decoded as (possibly malformed) UTF-8
/// and written as \u escapes. `text` is not null. Throws only std::bad_alloc.
void writeQuoted(TextSink& out, const char* text, std::size_t length, bool emitUTF8);

}  // namespace detail
}  // namespace Json

#endif  // GROVE_WRITER_QUOTING_H

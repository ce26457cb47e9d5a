// Reading everything an input stream yields into one string, for the readers' stream forms.
#ifndef GROVE_SRC_READER_STREAM_TEXT_H
#define GROVE_SRC_READER_STREAM_TEXT_H

#include <grove/types.h>

#include <iosfwd>

namespace Json {
namespace detail {

/// Everything the stream's buffer yields up to its end, copied once; empty without a buffer.
/// The stream's state flags are left alone.
String readStream(std::istream& in);

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_READER_STREAM_TEXT_H

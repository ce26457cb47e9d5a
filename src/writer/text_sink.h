// Where styled text goes: a string that reaches an optional stream in large blocks.
#ifndef GROVE_WRITER_TEXT_SINK_H
#define GROVE_WRITER_TEXT_SINK_H

#include <grove/types.h>

#include <cstddef>
#include <iosfwd>
#include <limits>

namespace Json {
namespace detail {

/// Collects text in `buffer`; with a stream, every block of 64 KiB or more is handed to it in
/// one call, so the stream sees a few large writes and the document is never held whole.
class TextSink {
 public:
  static constexpr std::size_t kBlockSize = std::size_t{64} * 1024;

  /// Appends to `buffer` (which may already hold text); `stream` may be null.
  TextSink(String& buffer, std::ostream* stream)
      : buffer_(buffer),
        stream_(stream),
        limit_(stream != nullptr ? kBlockSize : std::numeric_limits<std::size_t>::max()) {}

  void put(char c) {
    buffer_.push_back(c);
    settle();
  }
  void put(const char* text, std::size_t length) {
    buffer_.append(text, length);
    settle();
  }
  void put(const String& text) { put(text.data(), text.size()); }

  /// The buffer, for formatting straight into it; call `settle` afterwards.
  String& buffer() { return buffer_; }
  /// Hands a full block to the stream.
  void settle() {
    if (buffer_.size() >= limit_) flush();
  }
  /// Hands everything buffered to the stream (nothing happens without one).
  void flush();

  /// Bytes written so far, including any the buffer held at the start.
  std::size_t position() const { return flushed_ + buffer_.size(); }
  /// The last byte written, or NUL when nothing was.
  char lastByte() const { return buffer_.empty() ? lastFlushed_ : buffer_.back(); }

 private:
  String& buffer_;
  std::ostream* stream_;
  std::size_t limit_;
  std::size_t flushed_ = 0;
  char lastFlushed_ = '\0';
};

}  // namespace detail
}  // namespace Json

#endif  // GROVE_WRITER_TEXT_SINK_H

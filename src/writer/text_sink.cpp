// Growing the sink's string ahead of the text, and handing buffered text to its stream.
#include "writer/text_sink.h"

#include <algorithm>
#include <ostream>

namespace Json {
namespace detail {
namespace {

// How far the string's length may run ahead of the text.
constexpr std::size_t kGrowthStep = std::size_t{64} * 1024;

}  // namespace

TextSink::TextSink(String& buffer, std::ostream* stream)
    : buffer_(buffer),
      stream_(stream),
      base_(&buffer[0]),
      cursor_(base_ + buffer.size()),
      limit_(cursor_) {}

TextSink::~TextSink() { buffer_.resize(buffered()); }

void TextSink::grow(std::size_t length) {
  if (stream_ != nullptr && buffered() >= kBlockSize) flush();
  const std::size_t used = buffered();
  const std::size_t needed = used + length;
  // Doubling the capacity keeps the copies of a growing document linear in its size.
  if (needed > buffer_.capacity()) buffer_.reserve(std::max(needed, 2 * buffer_.capacity()));
  // The string's length runs only a step ahead of the text, so that memory is first touched
  // where text is about to be written, not all over a doubled capacity.
  const std::size_t size = std::min(buffer_.capacity(), std::max(needed, used + kGrowthStep));
  buffer_.resize(size);
  base_ = &buffer_[0];
  cursor_ = base_ + used;
  limit_ = base_ + size;
  // With a stream, the room ends where a block is full, so that the first piece to find no
  // room hands the block over: no test after every piece.
  if (stream_ != nullptr) limit_ = std::min(limit_, std::max(base_ + kBlockSize, cursor_ + length));
}

void TextSink::flush() {
  if (stream_ == nullptr || cursor_ == base_) return;
  stream_->write(base_, static_cast<std::streamsize>(buffered()));
  flushed_ += buffered();
  lastFlushed_ = cursor_[-1];
  cursor_ = base_;
}

}  // namespace detail
}  // namespace Json

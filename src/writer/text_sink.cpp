// Hands buffered styled text to its stream.
#include "writer/text_sink.h"

#include <ostream>

namespace Json {
namespace detail {

void TextSink::flush() {
  if (stream_ == nullptr || buffer_.empty()) return;
  stream_->write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  flushed_ += buffer_.size();
  lastFlushed_ = buffer_.back();
  buffer_.clear();
}

}  // namespace detail
}  // namespace Json

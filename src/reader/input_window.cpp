// A sequence's input in memory: a caller's byte range, or a bounded buffer over a stream.
#include "reader/input_window.h"

#include <algorithm>
#include <cstring>
#include <istream>

namespace Json {
namespace detail {

InputWindow::InputWindow(const char* begin, const char* end, bool skipBom, LineBreaks breaks)
    : begin_(begin),
      end_(end),
      exhausted_(true),
      origin_{0, LineColumn{1, 1}, breaks},
      locator_(begin, end) {
  skipBomIf(skipBom);
}

InputWindow::InputWindow(std::istream& in, size_t capacity, bool skipBom, LineBreaks breaks)
    : source_(in.rdbuf()),
      buffer_(std::max(capacity, kMinimumCapacity), '\0'),
      begin_(buffer_.data()),
      end_(begin_),
      exhausted_(false),
      origin_{0, LineColumn{1, 1}, breaks},
      locator_(begin_, end_) {
  if (source_ == nullptr || in.fail()) {
    exhausted_ = true;
    failure_ = std::make_exception_ptr(RuntimeError(
        "in Json::DocumentReader: the input stream is not readable (failbit or badbit set, or "
        "no stream buffer)"));
  }
  // A source that gives what it has ready may give fewer bytes than a byte-order mark has.
  do {
    fill();
  } while (!exhausted_ && end_ - begin_ < 3);
  skipBomIf(skipBom);
}

void InputWindow::skipBomIf(bool skip) {
  if (skip && end_ - begin_ > 2 && std::memcmp(begin_, "\xEF\xBB\xBF", 3) == 0) begin_ += 3;
  locator_ = Locator(begin_, end_, origin_.lineColumn, origin_.breaks);
}

TextOrigin InputWindow::originOf(const char* location) {
  return TextOrigin{origin_.offset + (location - begin_), locator_.at(location), origin_.breaks};
}

const char* InputWindow::readMore(const char* keep) {
  if (exhausted_) return keep;
  // A CR whose LF may come next stays, so that the next window counts the pair as one break.
  const bool keptCr = keep != begin_ && keep[-1] == '\r' && (keep == end_ || *keep == '\n');
  if (keptCr) --keep;
  origin_ = originOf(keep);
  const size_t kept = static_cast<size_t>(end_ - keep);
  char* data = &buffer_[0];
  if (keep == data && kept == buffer_.size()) {
    buffer_.resize(buffer_.size() * 2);
    data = &buffer_[0];
  } else if (keep != data) {
    std::memmove(data, keep, kept);
  }
  begin_ = data;
  end_ = data + kept;
  fill();
  locator_ = Locator(begin_, end_, origin_.lineColumn, origin_.breaks);
  return begin_ + (keptCr ? 1 : 0);
}

// Asks for the rest of the buffer once and takes what the stream buffer gives: a file's fills
// it, a source that gives what it has ready (the grove tool's input) is not waited for. A read
// that throws ends the input, its exception kept.
void InputWindow::fill() {
  char* const limit = &buffer_[0] + buffer_.size();
  char* end = &buffer_[0] + (end_ - buffer_.data());
  try {
    if (!exhausted_ && end != limit) {
      const std::streamsize got = source_->sgetn(end, limit - end);
      if (got <= 0) {
        exhausted_ = true;
      } else {
        end += got;
      }
    }
  } catch (...) {
    exhausted_ = true;
    failure_ = std::current_exception();
  }
  end_ = end;
}

}  // namespace detail
}  // namespace Json

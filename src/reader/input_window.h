// The part of a document sequence's input held in memory, and where its bytes lie in the input.
#ifndef GROVE_SRC_READER_INPUT_WINDOW_H
#define GROVE_SRC_READER_INPUT_WINDOW_H

#include <grove/types.h>

#include <exception>
#include <iosfwd>

#include "reader/errors.h"

namespace Json {
namespace detail {

/// Either the whole of a byte range the caller holds, or a buffer refilled from a stream that
/// grows only when one document needs more room than it has. Offsets count from the start of
/// the input, after a skipped byte-order mark; lines end as `breaks` says.
class InputWindow {
 public:
  /// The smallest buffer a stream is read with.
  static constexpr size_t kMinimumCapacity = 64;

  /// The bytes [begin, end), held by the caller.
  InputWindow(const char* begin, const char* end, bool skipBom, LineBreaks breaks);
  /// A buffer of `capacity` bytes (at least `kMinimumCapacity`) filled from `in`'s buffer. A
  /// stream whose failbit or badbit is set, or that has no buffer, is not read: it fails at once.
  InputWindow(std::istream& in, size_t capacity, bool skipBom, LineBreaks breaks);
  InputWindow(const InputWindow&) = delete;
  InputWindow& operator=(const InputWindow&) = delete;

  const char* begin() const { return begin_; }
  const char* end() const { return end_; }
  /// Whether no byte can follow `end()`: the input ended, or reading it failed.
  bool exhausted() const { return exhausted_; }
  /// Why reading the stream failed, after it did: the exception its buffer threw, or a
  /// `RuntimeError` for a stream that could not be read at all. The bytes read before the
  /// failure are still in the window. Null while reading has not failed.
  const std::exception_ptr& failure() const { return failure_; }

  /// Where `location`, a byte of the window or its end, lies in the input. Places asked for in
  /// ascending order cost one walk over the window in all.
  TextOrigin originOf(const char* location);

  /// Drops the bytes before `keep` and reads more after them (one `sgetn` for the rest of the
  /// buffer), growing the buffer when `keep` is already at its start and it is full. Afterwards
  /// `keep`'s byte is at `begin()` (or the CR before it, so that a CR LF is counted once) and other
  /// pointers into the window are void. Never throws for the stream: a failure is kept in
  /// `failure()`; memory refused for a larger buffer throws `std::bad_alloc`, leaving the window
  /// unusable. Returns where `keep`'s byte now is.
  const char* readMore(const char* keep);

 private:
  void fill();
  void skipBomIf(bool skip);

  std::streambuf* source_ = nullptr;  // null for a byte range
  String buffer_;
  const char* begin_;
  const char* end_;
  bool exhausted_;
  std::exception_ptr failure_;
  TextOrigin origin_;  // of `begin_`
  Locator locator_;
};

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_READER_INPUT_WINDOW_H

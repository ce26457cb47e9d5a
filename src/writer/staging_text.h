// A string for building one document in, lent by the thread.
#ifndef GROVE_WRITER_STAGING_TEXT_H
#define GROVE_WRITER_STAGING_TEXT_H

#include <grove/types.h>

#include "writer/text_sink.h"

#include <cstddef>

namespace Json {
namespace detail {

/// Lends the thread's staging string, empty, while no other document of the thread holds it
/// (otherwise a string of its own). The staging string keeps its capacity from one document
/// to the next, so that a document is built without the growth of a fresh string: no copies
/// as it doubles, and no fresh pages for the system to clear. The result is then one exact
/// copy. What is kept is bounded: at most kKeptCapacity, and a thread whose documents have
/// become much smaller than its staging string gives the storage back.
class StagingText {
 public:
  static constexpr std::size_t kKeptCapacity = std::size_t{8} << 20;
  /// Storage up to this size is kept whatever the document's size.
  static constexpr std::size_t kAlwaysKept = std::size_t{64} << 10;

  StagingText();
  /// Gives the string back emptied. Its storage is freed when above kKeptCapacity, or above
  /// kAlwaysKept and more than eight times the text it held.
  ~StagingText();
  StagingText(const StagingText&) = delete;
  StagingText& operator=(const StagingText&) = delete;

  String& text() { return *text_; }
  /// Where a sink filling `text()` may go on once the text is long (see TextSink).
  TextPieces* pieces() { return &pieces_; }
  /// A copy of the text and the pieces after it, of its exact length.
  String take() const {
    return pieces_.empty() ? String(text_->data(), text_->size()) : pieces_.joinedAfter(*text_);
  }

 private:
  TextPieces pieces_;
  String own_;
  String* text_;
  bool lent_;
};

}  // namespace detail
}  // namespace Json

#endif  // GROVE_WRITER_STAGING_TEXT_H

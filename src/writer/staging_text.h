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
/// copy. A document built with `pieces` leaves behind a piece of storage of about its length
/// instead, where the next one starts (see TextSink): the piece is never zero-filled, which a
/// string's growth always does. What is kept is bounded: at most kKeptCapacity each, and a
/// thread whose documents have become much smaller than its storage gives it back.
class StagingText {
 public:
  static constexpr std::size_t kKeptCapacity = std::size_t{8} << 20;
  /// Storage up to this size is kept whatever the document's size.
  static constexpr std::size_t kAlwaysKept = std::size_t{64} << 10;

  StagingText();
  /// Gives the string back emptied. Its storage is freed when above kKeptCapacity, or above
  /// kAlwaysKept and more than eight times the text it held, or above kAlwaysKept once the
  /// text went to `pieces()`, whose kept piece then serves such documents.
  ~StagingText();
  StagingText(const StagingText&) = delete;
  StagingText& operator=(const StagingText&) = delete;

  String& text() { return *text_; }
  /// Where a sink filling `text()` may go on once the text is long (see TextSink), or start
  /// when storage is kept from an earlier document.
  TextPieces* pieces() {
    piecesUsed_ = true;
    return pieces_;
  }
  /// A copy of the text and the pieces after it, of its exact length.
  String take() const {
    return pieces_->empty() ? String(text_->data(), text_->size()) : pieces_->joinedAfter(*text_);
  }

 private:
  TextPieces ownPieces_;
  String own_;
  String* text_;
  TextPieces* pieces_;
  bool lent_;
  bool piecesUsed_ = false;
};

}  // namespace detail
}  // namespace Json

#endif  // GROVE_WRITER_STAGING_TEXT_H

// Where comments go: the same-line rules of both dialects, decided beside the reader engine for
// every consumer of its events.
#ifndef GROVE_SRC_READER_COMMENT_COLLECTOR_H
#define GROVE_SRC_READER_COMMENT_COLLECTOR_H

#include <grove/value.h>

#include <cstddef>

#include "reader/features.h"

namespace Json {
namespace detail {

/// Receives the comments that belong to the value completed last, as soon as they are read.
class SameLineTarget {
 public:
  /// `text` (line ends made LF) spans [start, limit) of the input.
  virtual void sameLineComment(String& text, std::ptrdiff_t start, std::ptrdiff_t limit) = 0;

 protected:
  ~SameLineTarget() = default;
};

/// Places each comment the scanner reports: on the line where the last value ended, right
/// after it, a comment goes to that value at once unless it is a block comment spanning lines
/// (the configurable dialect takes only the first such comment; the legacy one takes each, the
/// later replacing the earlier); every other comment is gathered until the engine hands the
/// gathered text to the next value (or to the root, after it).
class CommentCollector {
 public:
  /// Starts a parse; nothing is collected unless `collect` is set.
  void reset(bool collect, SameLineRule rule, SameLineTarget* target) {
    collect_ = collect;
    rule_ = rule;
    target_ = target;
    prevValueEnd_ = nullptr;
    prevValueCommented_ = false;
    pending_.clear();
  }
  bool collects() const { return collect_; }

  /// A comment spanning [begin, end), at input offset `start`.
  void add(const char* begin, const char* end, std::ptrdiff_t start);
  /// A value ended at `end`; comments after it on its line are its own.
  void valueCompleted(const char* end) {
    prevValueEnd_ = end;
    prevValueCommented_ = false;
  }

  bool hasPending() const { return !pending_.empty(); }
  /// The gathered text, which is then empty, and the input range it came from.
  String takePending() {
    String text;
    text.swap(pending_);
    return text;
  }
  std::ptrdiff_t pendingStart() const { return pendingStart_; }
  std::ptrdiff_t pendingLimit() const { return pendingLimit_; }

  /// The bytes before `keep` are about to go: the end of the last value is kept only as far as
  /// the placement rules need it, then `rebase` tells where `keep`'s byte is afterwards.
  void forget(const char* keep);
  void rebase(const char* kept) {
    if (prevValueEnd_ != nullptr) prevValueEnd_ = kept + prevValueDistance_;
  }

 private:
  CommentPlacement place(const char* begin, const char* end);

  bool collect_ = false;
  SameLineRule rule_ = SameLineRule::firstComment;
  SameLineTarget* target_ = nullptr;
  const char* prevValueEnd_ = nullptr;
  bool prevValueCommented_ = false;
  std::ptrdiff_t prevValueDistance_ = 0;  // from the byte kept by a refill
  String pending_;
  std::ptrdiff_t pendingStart_ = 0;
  std::ptrdiff_t pendingLimit_ = 0;
};

/// Whether [begin, end) holds a CR or LF byte.
bool containsNewLine(const char* begin, const char* end);
/// Appends [begin, end) to `out` with each CR LF pair and each lone CR made one LF.
void appendNormalizedEol(const char* begin, const char* end, String& out);

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_READER_COMMENT_COLLECTOR_H

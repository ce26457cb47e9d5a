// Comment placement for the reader engine: same-line comments at once, the rest gathered.
#include "reader/comment_collector.h"

namespace Json {
namespace detail {

bool containsNewLine(const char* begin, const char* end) {
  for (; begin != end; ++begin) {
    if (*begin == '\n' || *begin == '\r') return true;
  }
  return false;
}

void appendNormalizedEol(const char* begin, const char* end, String& out) {
  out.reserve(out.size() + static_cast<size_t>(end - begin));
  while (begin != end) {
    const char c = *begin++;
    if (c == '\r') {
      if (begin != end && *begin == '\n') ++begin;
      out += '\n';
    } else {
      out += c;
    }
  }
}

CommentPlacement CommentCollector::place(const char* begin, const char* end) {
  if (prevValueEnd_ == nullptr || containsNewLine(prevValueEnd_, begin)) return commentBefore;
  // A block comment that spans lines (a CR is a line break here as everywhere else) belongs to
  // what follows it.
  if (begin[1] == '*' && containsNewLine(begin, end)) return commentBefore;
  if (rule_ == SameLineRule::lastComment) return commentAfterOnSameLine;
  if (prevValueCommented_) return commentBefore;
  prevValueCommented_ = true;
  return commentAfterOnSameLine;
}

void CommentCollector::add(const char* begin, const char* end, std::ptrdiff_t start) {
  const std::ptrdiff_t limit = start + (end - begin);
  if (place(begin, end) == commentAfterOnSameLine) {
    String text;
    appendNormalizedEol(begin, end, text);
    target_->sameLineComment(text, start, limit);
    return;
  }
  if (pending_.empty()) pendingStart_ = start;
  pendingLimit_ = limit;
  appendNormalizedEol(begin, end, pending_);
}

void CommentCollector::forget(const char* keep) {
  if (prevValueEnd_ == nullptr) return;
  // Only whether a line break came since counts, and a break rules the value out.
  if (prevValueEnd_ < keep && containsNewLine(prevValueEnd_, keep)) {
    prevValueEnd_ = nullptr;
    return;
  }
  prevValueDistance_ = prevValueEnd_ < keep ? 0 : prevValueEnd_ - keep;
}

}  // namespace detail
}  // namespace Json

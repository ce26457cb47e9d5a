// Where a document arriving in pieces may have ended, so that a sequence reads it again only then.
#ifndef GROVE_SRC_READER_END_FINDER_H
#define GROVE_SRC_READER_END_FINDER_H

#include <cstddef>

namespace Json {
namespace detail {

/// Where a value that starts at a document's first byte may have ended, told from its bytes as
/// they arrive: the bracket that closes it, the quote that ends a string, the white space after
/// a bare scalar. Each run of the engine starts again at the document, so a run is made only
/// once one of these has come; the run decides. Nothing here judges the text.
class EndFinder {
 public:
  EndFinder(bool singleQuotes, bool comments) : singleQuotes_(singleQuotes), comments_(comments) {}

  /// Forgets the last document.
  void reset() { *this = EndFinder(singleQuotes_, comments_); }
  /// Scans [from, end), the bytes after what was scanned before: the byte after the first place
  /// where a value may end, or null when there is none.
  const char* scan(const char* from, const char* end) {
    for (const char* at = from; at != end; ++at) {
      if (step(*at)) return at + 1;
    }
    return nullptr;
  }

 private:
  enum class Comment : unsigned char { none, slash, line, block, blockStar };

  bool step(char c) {
    switch (comment_) {
      case Comment::line:
        if (c == '\n') comment_ = Comment::none;
        return false;
      case Comment::block:
        if (c == '*') comment_ = Comment::blockStar;
        return false;
      case Comment::blockStar:
        comment_ = c == '/' ? Comment::none : c == '*' ? Comment::blockStar : Comment::block;
        return false;
      case Comment::slash:
        comment_ = Comment::none;
        if (c == '/') comment_ = Comment::line;
        if (c == '*') comment_ = Comment::block;
        if (comment_ != Comment::none) return false;
        break;
      case Comment::none:
        break;
    }
    if (quote_ != '\0') {
      if (escaped_) {
        escaped_ = false;
      } else if (c == '\\') {
        escaped_ = true;
      } else if (c == quote_) {
        quote_ = '\0';
        return depth_ == 0;
      }
      return false;
    }
    switch (c) {
      case '/':
        if (comments_) comment_ = Comment::slash;
        return false;
      case '"':
        quote_ = c;
        break;
      case '\'':
        if (singleQuotes_) quote_ = c;
        break;
      case '[':
      case '{':
        ++depth_;
        break;
      case ']':
      case '}':
        return depth_ == 0 || --depth_ == 0;
      case ' ':
      case '\t':
      case '\n':
      case '\r':
        return started_ && depth_ == 0;
      default:
        break;
    }
    started_ = true;
    return false;
  }

  bool singleQuotes_;
  bool comments_;
  std::size_t depth_ = 0;
  char quote_ = '\0';
  bool escaped_ = false;
  bool started_ = false;
  Comment comment_ = Comment::none;
};

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_READER_END_FINDER_H

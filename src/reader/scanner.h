// The token scanner of the reader engine: tokens as pointer pairs, comments and their placement.
#ifndef GROVE_SRC_READER_SCANNER_H
#define GROVE_SRC_READER_SCANNER_H

#include <grove/value.h>

#include "reader/byte_runs.h"
#include "reader/features.h"

namespace Json {
namespace detail {

enum TokenType : unsigned char {
  tokenEndOfStream = 0,
  tokenObjectBegin,
  tokenObjectEnd,
  tokenArrayBegin,
  tokenArrayEnd,
  tokenString,
  tokenNumber,
  tokenTrue,
  tokenFalse,
  tokenNull,
  tokenNaN,
  tokenPosInf,
  tokenNegInf,
  tokenArraySeparator,
  tokenMemberSeparator,
  tokenComment,
  tokenError
};

/// One token: its kind and the bytes [start, end) of the document it spans.
struct Token {
  TokenType type;
  const char* start;
  const char* end;
  bool escaped = false;  // a string token whose content holds a backslash
};

/// Walks a document held by the caller with one cursor. Scanning allocates nothing except the text
/// of collected comments; nothing here throws except `Value::setComment`.
class Scanner {
 public:
  Scanner(const OurFeatures& features, const Dialect& dialect)
      : features_(features), dialect_(dialect) {}

  /// Starts on the bytes [begin, end); comments are kept only when `collectComments` is set.
  void reset(const char* begin, const char* end, bool collectComments);
  /// Passes over a leading UTF-8 byte-order mark when `skip` is set; offsets
  /// then count from the byte after it.
  void skipBom(bool skip);

  /// Skips whitespace and scans one token; false exactly when it is `tokenError`.
  bool readToken(Token& token);
  /// Reads a token, passing over comment tokens when comments are allowed.
  void skipCommentTokens(Token& token) {
    if (features_.allowComments_) {
      readTokenPastComments(token);
    } else {
      readToken(token);
    }
  }
  /// Reads a token, passing over comment tokens whatever the features say, unless RFC 8259 is
  /// enforced and comments are not allowed.
  void readTokenPastComments(Token& token) {
    readToken(token);
    if (features_.strictRfc8259_ && !features_.allowComments_) return;
    while (token.type == tokenComment) readToken(token);
  }
  void skipSpaces() {
    if (cursor_ != end_ && isWhitespace(*cursor_)) cursor_ = skipWhitespace(cursor_ + 1, end_);
  }
  /// Skips whitespace and, when comments are allowed, whole comments (collected as any other);
  /// stops before a '/' that does not begin a complete comment.
  void skipSpacesAndComments() {
    skipSpaces();
    if (features_.allowComments_ && atByte('/')) skipComments();
  }
  /// Whether the byte at the cursor is `byte` (false at the end).
  bool atByte(char byte) const { return cursor_ != end_ && *cursor_ == byte; }
  /// Skips whitespace, then consumes the one-byte token `byte` when it is next: the common
  /// case of a separator or bracket, read without the general token dispatch.
  bool skipByteToken(char byte) {
    skipSpaces();
    if (!atByte(byte)) return false;
    ++cursor_;
    return true;
  }
  /// Gives back the one-byte token just read.
  void unreadByte() { --cursor_; }
  /// Goes back to `location`, the start of a token already read, to read it again.
  void rewind(const char* location) { cursor_ = location; }

  /// Records `value` as the last completed value, the target of same-line comments.
  void valueCompleted(Value& value) {
    if (!collectComments_) return;
    prevValueEnd_ = cursor_;
    prevValueCommented_ = false;
    prevValue_ = &value;
  }
  bool collectsComments() const { return collectComments_; }
  /// Moves the comments gathered so far onto `value` at `placement`.
  void attachPendingComments(Value& value, CommentPlacement placement) {
    if (collectComments_ && !pendingComments_.empty()) attachComments(value, placement);
  }

  const char* docBegin() const { return begin_; }
  const char* docEnd() const { return end_; }
  const char* cursor() const { return cursor_; }

 private:
  bool match(const char* pattern, int length);
  bool readNumber(bool signSeen);
  bool readString(char quote, bool& escaped);
  bool readComment();
  void skipComments();
  bool readCStyleComment(bool* hasLineBreak);
  void readCppStyleComment();
  CommentPlacement placeComment(const char* begin, bool lineComment, bool hasLineBreak);
  void addComment(const char* begin, const char* end, CommentPlacement placement);
  TokenType scanSigned(bool signSeen, TokenType infinity);
  void attachComments(Value& value, CommentPlacement placement);

  const OurFeatures& features_;
  const Dialect& dialect_;
  const char* begin_ = nullptr;
  const char* end_ = nullptr;
  const char* cursor_ = nullptr;
  const char* prevValueEnd_ = nullptr;
  Value* prevValue_ = nullptr;
  bool prevValueCommented_ = false;
  bool collectComments_ = false;
  String pendingComments_;
};

/// No scan looks at more than this many bytes from the cursor where it stops (the longest is
/// the rest of "Infinity"), and the cursor goes back at most one byte. So a parse that stops
/// more than this many bytes before the end of its text would have read the same with more
/// text after it: what a reader of a stream in pieces relies on.
inline constexpr ptrdiff_t kScanLookahead = 8;

/// Whether [begin, end) holds a CR or LF byte.
bool containsNewLine(const char* begin, const char* end);
/// Appends [begin, end) to `out` with each CR LF pair and each lone CR made one LF.
void appendNormalizedEol(const char* begin, const char* end, String& out);

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_READER_SCANNER_H

// The token scanner of the reader engine: tokens as pointer pairs into the text; comments are
// reported as spans to the comment collector.
#ifndef GROVE_SRC_READER_SCANNER_H
#define GROVE_SRC_READER_SCANNER_H

#include <grove/value.h>

#include "reader/byte_runs.h"
#include "reader/comment_collector.h"
#include "reader/errors.h"
#include "reader/features.h"
#include "reader/token.h"

namespace Json {
namespace detail {

class InputWindow;

/// No scan looks at more than this many bytes from the cursor where it stops (the longest is
/// the rest of "Infinity"), and the cursor goes back at most one byte. So a scan that stops
/// more than this many bytes before the end of its text would have read the same with more
/// text after it: what a reader of a stream in pieces relies on.
inline constexpr ptrdiff_t kScanLookahead = 8;

/// Walks a document with one cursor. Scanning allocates nothing and throws nothing; each
/// complete comment passed goes to the collector given, when there is one.
///
/// Over a byte range (`Streaming` false) the whole text is in memory. Over a stream the text is
/// a window refilled when a scan comes within `kScanLookahead` bytes of its end: the token is
/// then scanned again with more text, so a window holds at least the current token (and the
/// pinned member name). Pointers into the window from before a refill are void afterwards,
/// except the cursor, the pin and what the collector and the error list rebase or freeze.
template <bool Streaming>
class BasicScanner {
 public:
  /// Number tokens get their digits gathered (see `NumberParts`) when `gatherNumbers`, else only
  /// their shape.
  BasicScanner(const OurFeatures& features, const Dialect& dialect, bool gatherNumbers)
      : features_(features), dialect_(dialect), gatherNumbers_(gatherNumbers) {}

  /// Starts on the bytes [begin, end), which lie at `origin` of the input; comments go to
  /// `collector` when it is not null.
  void reset(const char* begin, const char* end, const TextOrigin& origin,
             CommentCollector* collector) {
    begin_ = begin;
    end_ = end;
    cursor_ = begin;
    origin_ = origin;
    collector_ = collector;
    pin_ = nullptr;
  }
  /// Reads through `window` from now on, freezing the errors of `errors` before each refill.
  void attach(InputWindow* window, ErrorList* errors) {
    window_ = window;
    errors_ = errors;
  }
  /// Passes over a leading UTF-8 byte-order mark when `skip` is set; offsets
  /// then count from the byte after it.
  void skipBom(bool skip);

  /// Skips whitespace and scans one token; false exactly when it is `TokenKind::error`.
  bool readToken(Token& token);
  /// Reads a token, passing over comment tokens only when comments are allowed: before and
  /// after the root and before a value.
  void readTokenPastAllowedComments(Token& token) {
    if (features_.allowComments_) {
      readTokenPastAnyComments(token);
    } else {
      readToken(token);
    }
  }
  /// Reads a token, passing over comment tokens even when comments are not allowed (as the
  /// older readers did after a value and before a member name), unless RFC 8259 is enforced
  /// and comments are not allowed.
  void readTokenPastAnyComments(Token& token) {
    readToken(token);
    if (features_.strictRfc8259_ && !features_.allowComments_) return;
    while (token.type == TokenKind::comment) readToken(token);
  }
  // Forced inline: the hottest step of every parse, called from everywhere in the engine.
  [[gnu::always_inline]] void skipSpaces() {
    if (cursor_ != end_ && isWhitespace(*cursor_)) cursor_ = skipWhitespace(cursor_ + 1, end_);
    if constexpr (Streaming) {
      if (end_ - cursor_ <= kScanLookahead) refillSpaces();
    }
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
  /// Keeps the bytes from `location` on in the window until `unpin`: a member name read before
  /// its colon.
  void pin(const char* location) { pin_ = location; }
  void unpin() { pin_ = nullptr; }
  /// Reads the rest of the input, dropping it, and returns the input offset of its end; the
  /// window then holds nothing (over a byte range: the offset of its end).
  ptrdiff_t skipToInputEnd();
  /// Where the pinned bytes are now.
  const char* pinned() const { return pin_; }

  const char* docBegin() const { return begin_; }
  const char* docEnd() const { return end_; }
  const char* cursor() const { return cursor_; }
  const TextOrigin& origin() const { return origin_; }
  /// The input offset of `location`, a byte of the text or its end.
  ptrdiff_t offsetOf(const char* location) const { return origin_.offset + (location - begin_); }

 private:
  bool scanToken(Token& token);
  bool match(const char* pattern, int length);
  bool readNumber(bool signSeen, Token& token);
  bool readFraction(Token& token);
  bool readString(char quote, bool& escaped);
  bool readComment();
  void skipComments();
  bool readCStyleComment();
  void readCppStyleComment();
  TokenKind scanSigned(bool signSeen, TokenKind infinity, Token& token);
  void refillSpaces();
  bool rescan(Token& token);
  void refill(const char* keep);

  const OurFeatures& features_;
  const Dialect& dialect_;
  const bool gatherNumbers_;
  const char* begin_ = nullptr;
  const char* end_ = nullptr;
  const char* cursor_ = nullptr;
  TextOrigin origin_ = kInputStart;  // of `begin_`
  CommentCollector* collector_ = nullptr;
  const char* pin_ = nullptr;
  InputWindow* window_ = nullptr;
  ErrorList* errors_ = nullptr;
};

using Scanner = BasicScanner<false>;
using StreamScanner = BasicScanner<true>;

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_READER_SCANNER_H

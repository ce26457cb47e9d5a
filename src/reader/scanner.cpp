// The token scanner: whitespace, literals, numbers, strings, comments and the byte-order mark;
// over a stream, the refills of its window.
#include "reader/scanner.h"

#include "reader/input_window.h"
#include "reader/number_scan.h"

#include <cstring>
#include <utility>

namespace Json {
namespace detail {

template <bool Streaming>
void BasicScanner<Streaming>::skipBom(bool skip) {
  if (skip && end_ - begin_ > 2 && std::memcmp(begin_, "\xEF\xBB\xBF", 3) == 0) {
    begin_ += 3;
    cursor_ += 3;
  }
}

template <bool Streaming>
bool BasicScanner<Streaming>::readToken(Token& token) {
  bool ok = scanToken(token);
  if constexpr (Streaming) {
    if (end_ - cursor_ <= kScanLookahead) ok = rescan(token);
    if (token.type == TokenKind::comment && collector_ != nullptr)
      collector_->add(token.start, token.end, offsetOf(token.start));
  }
  return ok;
}

template <bool Streaming>
bool BasicScanner<Streaming>::scanToken(Token& token) {
  skipSpaces();
  token.start = cursor_;
  token.escaped = false;
  // Set in place, never held across the calls of the scans below.
  TokenKind& type = token.type;
  if (cursor_ == end_) {
    type = TokenKind::endOfStream;
  } else {
    switch (*cursor_++) {
      case '\0':
        // A NUL byte ends the document like its real end; RFC 8259 knows no such end.
        type = features_.strictRfc8259_ ? TokenKind::error : TokenKind::endOfStream;
        break;
      case '{':
        type = TokenKind::objectBegin;
        break;
      case '}':
        type = TokenKind::objectEnd;
        break;
      case '[':
        type = TokenKind::arrayBegin;
        break;
      case ']':
        type = TokenKind::arrayEnd;
        break;
      case ',':
        type = TokenKind::arraySeparator;
        break;
      case ':':
        type = TokenKind::memberSeparator;
        break;
      case '"':
        type = readString('"', token.escaped) ? TokenKind::string : TokenKind::error;
        break;
      case '\'':
        type = features_.allowSingleQuotes_ && readString('\'', token.escaped) ? TokenKind::string
                                                                               : TokenKind::error;
        break;
      case '/':
        type = readComment() ? TokenKind::comment : TokenKind::error;
        // Over a stream the comment is reported once it is known to be whole.
        if constexpr (!Streaming) {
          if (type == TokenKind::comment && collector_ != nullptr)
            collector_->add(token.start, cursor_, offsetOf(token.start));
        }
        break;
      case '0':
      case '1':
      case '2':
      case '3':
      case '4':
      case '5':
      case '6':
      case '7':
      case '8':
      case '9':
        readNumber(false, token);
        type = TokenKind::number;
        break;
      case '-':
        type = scanSigned(dialect_.signedSpecials, TokenKind::negativeInfinity, token);
        break;
      case '+':
        type = dialect_.signedSpecials ? scanSigned(true, TokenKind::positiveInfinity, token)
                                       : TokenKind::error;
        break;
      case 'I':
        type = features_.allowSpecialFloats_ && match("nfinity", 7) ? TokenKind::positiveInfinity
                                                                    : TokenKind::error;
        break;
      case 'N':
        type = features_.allowSpecialFloats_ && match("aN", 2) ? TokenKind::nan : TokenKind::error;
        break;
      case 't':
        type = match("rue", 3) ? TokenKind::trueLiteral : TokenKind::error;
        break;
      case 'f':
        type = match("alse", 4) ? TokenKind::falseLiteral : TokenKind::error;
        break;
      case 'n':
        type = match("ull", 3) ? TokenKind::nullLiteral : TokenKind::error;
        break;
      default:
        type = TokenKind::error;
        break;
    }
  }
  token.end = cursor_;
  return type != TokenKind::error;
}

// From a '/' on: comments and the whitespace after them.
template <bool Streaming>
void BasicScanner<Streaming>::skipComments() {
  while (atByte('/')) {
    Token comment;
    readToken(comment);
    if (comment.type != TokenKind::comment) {
      cursor_ = comment.start;  // left for the next token, which reports it
      return;
    }
    skipSpaces();
  }
}

// After a sign: a number, or, when `signSeen` lets an 'I' count, an infinity literal.
template <bool Streaming>
TokenKind BasicScanner<Streaming>::scanSigned(bool signSeen, TokenKind infinity, Token& token) {
  if (readNumber(signSeen, token)) return TokenKind::number;
  return features_.allowSpecialFloats_ && match("nfinity", 7) ? infinity : TokenKind::error;
}

// Consumes digits, an optional fraction and an optional exponent, each run possibly empty, and
// finds the token's number parts (its digits too when they are wanted); false (with the 'I'
// consumed) when `signSeen` and an 'I' follows the sign.
template <bool Streaming>
bool BasicScanner<Streaming>::readNumber(bool signSeen, Token& token) {
  if (signSeen && atByte('I')) {
    ++cursor_;
    return false;
  }
  cursor_ = skipDigits(cursor_, end_);
  // The walk's two parts as `scanNumber` joins them; the fraction's as a tail call, so that an
  // integer's walk saves no registers.
  if (startsFraction(cursor_, end_)) return readFraction(token);
  token.number.shape = integerShape(cursor_);
  return true;
}

template <bool Streaming>
[[gnu::noinline]] bool BasicScanner<Streaming>::readFraction(Token& token) {
  const bool negative = *token.start == '-';
  const char* const integerStart = token.start + (isDigit(*token.start) ? 0 : 1);
  if (gatherNumbers_) {
    cursor_ = scanFraction<true>(integerStart, cursor_, end_, begin_, negative, token.number);
  } else {
    cursor_ = scanFraction<false>(integerStart, cursor_, end_, begin_, negative, token.number);
  }
  return true;
}

template <bool Streaming>
bool BasicScanner<Streaming>::match(const char* pattern, int length) {
  if (end_ - cursor_ < length || std::memcmp(cursor_, pattern, static_cast<size_t>(length)) != 0)
    return false;
  cursor_ += length;
  return true;
}

// A backslash shields the byte after it; the escape itself is judged when decoding.
template <bool Streaming>
bool BasicScanner<Streaming>::readString(char quote, bool& escaped) {
  for (;;) {
    const char* found = findEither(cursor_, end_, quote, '\\');
    if (found == end_) break;
    if (*found == quote) {
      cursor_ = found + 1;
      return true;
    }
    if (end_ - found < 2) break;  // a backslash as the last byte shields nothing
    escaped = true;
    cursor_ = found + 2;
  }
  cursor_ = end_;
  return false;
}

template <bool Streaming>
bool BasicScanner<Streaming>::readComment() {
  if (cursor_ == end_) return false;
  switch (*cursor_++) {
    case '*':
      return readCStyleComment();
    case '/':
      readCppStyleComment();
      return true;
    default:
      return false;
  }
}

template <bool Streaming>
bool BasicScanner<Streaming>::readCStyleComment() {
  while (cursor_ != end_) {
    if (*cursor_++ == '*' && atByte('/')) {
      ++cursor_;
      return true;
    }
  }
  return false;
}

// Up to and including the line end (LF, CR, or CR LF), or to the end of the document.
template <bool Streaming>
void BasicScanner<Streaming>::readCppStyleComment() {
  while (cursor_ != end_) {
    const char c = *cursor_++;
    if (c == '\n') return;
    if (c == '\r') {
      if (atByte('\n')) ++cursor_;
      return;
    }
  }
}

// Whitespace up to the end of the window: more is read, and skipped too.
template <bool Streaming>
void BasicScanner<Streaming>::refillSpaces() {
  while (!window_->exhausted() && end_ - cursor_ <= kScanLookahead) {
    refill(cursor_);
    cursor_ = skipWhitespace(cursor_, end_);
  }
}

// A token that ends close to the end of the window may read otherwise with the bytes after it:
// it is read again once they are in.
template <bool Streaming>
bool BasicScanner<Streaming>::rescan(Token& token) {
  bool ok = token.type != TokenKind::error;
  while (!window_->exhausted() && end_ - cursor_ <= kScanLookahead) {
    cursor_ = token.start;
    refill(cursor_);
    ok = scanToken(token);
  }
  return ok;
}

// Pointers are carried over as distances from `keep`, the first byte kept.
template <bool Streaming>
void BasicScanner<Streaming>::refill(const char* keep) {
  if (pin_ != nullptr && pin_ < keep) keep = pin_;
  errors_->freeze(begin_, end_, origin_);
  const ptrdiff_t keepOffset = offsetOf(keep);
  const ptrdiff_t cursorDistance = cursor_ - keep;
  const ptrdiff_t pinDistance = pin_ != nullptr ? pin_ - keep : -1;
  if (collector_ != nullptr) collector_->forget(keep);
  window_->readMore(keep);
  origin_ = window_->originOf(window_->begin());
  begin_ = window_->begin();
  end_ = window_->end();
  const char* kept = begin_ + (keepOffset - origin_.offset);
  cursor_ = kept + cursorDistance;
  if (pinDistance >= 0) pin_ = kept + pinDistance;
  if (collector_ != nullptr) collector_->rebase(kept);
}

template <bool Streaming>
ptrdiff_t BasicScanner<Streaming>::skipToInputEnd() {
  if constexpr (Streaming) {
    while (!window_->exhausted()) refill(end_);
    cursor_ = end_;
  }
  return offsetOf(end_);
}

template class BasicScanner<false>;
template class BasicScanner<true>;

}  // namespace detail
}  // namespace Json

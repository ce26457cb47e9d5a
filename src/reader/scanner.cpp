// The token scanner: whitespace, literals, numbers, strings, comments and the byte-order mark.
#include "reader/scanner.h"

#include <cstring>
#include <utility>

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

void Scanner::reset(const char* begin, const char* end, bool collectComments) {
  begin_ = begin;
  end_ = end;
  cursor_ = begin;
  prevValueEnd_ = nullptr;
  prevValue_ = nullptr;
  prevValueCommented_ = false;
  collectComments_ = collectComments;
  pendingComments_.clear();
}

void Scanner::skipBom(bool skip) {
  if (skip && end_ - begin_ > 2 && std::memcmp(begin_, "\xEF\xBB\xBF", 3) == 0) {
    begin_ += 3;
    cursor_ += 3;
  }
}

bool Scanner::readToken(Token& token) {
  skipSpaces();
  token.start = cursor_;
  token.escaped = false;
  TokenType type = tokenEndOfStream;
  if (cursor_ != end_) {
    switch (*cursor_++) {
      case '\0':
        // A NUL byte ends the document like its real end; RFC 8259 knows no such end.
        if (features_.strictRfc8259_) type = tokenError;
        break;
      case '{':
        type = tokenObjectBegin;
        break;
      case '}':
        type = tokenObjectEnd;
        break;
      case '[':
        type = tokenArrayBegin;
        break;
      case ']':
        type = tokenArrayEnd;
        break;
      case ',':
        type = tokenArraySeparator;
        break;
      case ':':
        type = tokenMemberSeparator;
        break;
      case '"':
        type = readString('"', token.escaped) ? tokenString : tokenError;
        break;
      case '\'':
        type = features_.allowSingleQuotes_ && readString('\'', token.escaped) ? tokenString
                                                                               : tokenError;
        break;
      case '/':
        type = readComment() ? tokenComment : tokenError;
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
        readNumber(false);
        type = tokenNumber;
        break;
      case '-':
        type = scanSigned(dialect_.signedSpecials, tokenNegInf);
        break;
      case '+':
        type = dialect_.signedSpecials ? scanSigned(true, tokenPosInf) : tokenError;
        break;
      case 'I':
        type = features_.allowSpecialFloats_ && match("nfinity", 7) ? tokenPosInf : tokenError;
        break;
      case 'N':
        type = features_.allowSpecialFloats_ && match("aN", 2) ? tokenNaN : tokenError;
        break;
      case 't':
        type = match("rue", 3) ? tokenTrue : tokenError;
        break;
      case 'f':
        type = match("alse", 4) ? tokenFalse : tokenError;
        break;
      case 'n':
        type = match("ull", 3) ? tokenNull : tokenError;
        break;
      default:
        type = tokenError;
        break;
    }
  }
  token.type = type;
  token.end = cursor_;
  return type != tokenError;
}

// From a '/' on: comments and the whitespace after them.
void Scanner::skipComments() {
  while (atByte('/')) {
    const char* slash = cursor_++;
    if (!readComment()) {
      cursor_ = slash;  // left for the next token, which reports it
      return;
    }
    skipSpaces();
  }
}

// After a sign: a number, or, when `signSeen` lets an 'I' count, an infinity literal.
TokenType Scanner::scanSigned(bool signSeen, TokenType infinity) {
  if (readNumber(signSeen)) return tokenNumber;
  return features_.allowSpecialFloats_ && match("nfinity", 7) ? infinity : tokenError;
}

bool Scanner::match(const char* pattern, int length) {
  if (end_ - cursor_ < length || std::memcmp(cursor_, pattern, static_cast<size_t>(length)) != 0)
    return false;
  cursor_ += length;
  return true;
}

// Consumes digits, an optional fraction and an optional exponent, each run possibly empty; false
// (with the 'I' consumed) when `signSeen` and an 'I' follows the sign.
bool Scanner::readNumber(bool signSeen) {
  if (signSeen && atByte('I')) {
    ++cursor_;
    return false;
  }
  cursor_ = skipDigits(cursor_, end_);
  if (atByte('.')) cursor_ = skipDigits(cursor_ + 1, end_);
  if (atByte('e') || atByte('E')) {
    ++cursor_;
    if (atByte('+') || atByte('-')) ++cursor_;
    cursor_ = skipDigits(cursor_, end_);
  }
  return true;
}

// A backslash shields the byte after it; the escape itself is judged when decoding.
bool Scanner::readString(char quote, bool& escaped) {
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

bool Scanner::readComment() {
  const char* begin = cursor_ - 1;
  if (cursor_ == end_) return false;
  bool lineComment = false;
  bool hasLineBreak = false;
  switch (*cursor_++) {
    case '*':
      if (!readCStyleComment(&hasLineBreak)) return false;
      break;
    case '/':
      readCppStyleComment();
      lineComment = true;
      break;
    default:
      return false;
  }
  if (collectComments_) addComment(begin, cursor_, placeComment(begin, lineComment, hasLineBreak));
  return true;
}

// A CR is a line break here as it is everywhere else (in the line count, in the gap before a
// comment, and in the text stored, where it becomes LF).
bool Scanner::readCStyleComment(bool* hasLineBreak) {
  *hasLineBreak = false;
  while (cursor_ != end_) {
    const char c = *cursor_++;
    if (c == '*' && atByte('/')) {
      ++cursor_;
      return true;
    }
    if (c == '\n' || c == '\r') *hasLineBreak = true;
  }
  return false;
}

// Up to and including the line end (LF, CR, or CR LF), or to the end of the document.
void Scanner::readCppStyleComment() {
  while (cursor_ != end_) {
    const char c = *cursor_++;
    if (c == '\n') return;
    if (c == '\r') {
      if (atByte('\n')) ++cursor_;
      return;
    }
  }
}

CommentPlacement Scanner::placeComment(const char* begin, bool lineComment, bool hasLineBreak) {
  if (prevValueEnd_ == nullptr || containsNewLine(prevValueEnd_, begin)) return commentBefore;
  // A block comment that spans lines belongs to what follows it.
  if (!lineComment && hasLineBreak) return commentBefore;
  if (dialect_.sameLineRule == SameLineRule::lastComment) return commentAfterOnSameLine;
  if (prevValueCommented_) return commentBefore;
  prevValueCommented_ = true;
  return commentAfterOnSameLine;
}

void Scanner::addComment(const char* begin, const char* end, CommentPlacement placement) {
  if (placement != commentAfterOnSameLine) {
    appendNormalizedEol(begin, end, pendingComments_);
    return;
  }
  String text;
  appendNormalizedEol(begin, end, text);
  prevValue_->setComment(std::move(text), commentAfterOnSameLine);
}

void Scanner::attachComments(Value& value, CommentPlacement placement) {
  value.setComment(std::move(pendingComments_), placement);
  pendingComments_.clear();
}

}  // namespace detail
}  // namespace Json

// The tokens of the reader engine: kinds, and the bytes of the document each spans.
#ifndef GROVE_SRC_READER_TOKEN_H
#define GROVE_SRC_READER_TOKEN_H

namespace Json {
namespace detail {

/// The kinds of token. Not the legacy `Reader::TokenType`: that public enumeration numbers
/// its kinds otherwise and knows no NaN or infinities.
enum class TokenKind : unsigned char {
  endOfStream = 0,
  objectBegin,
  objectEnd,
  arrayBegin,
  arrayEnd,
  string,
  number,
  trueLiteral,
  falseLiteral,
  nullLiteral,
  nan,
  positiveInfinity,
  negativeInfinity,
  arraySeparator,
  memberSeparator,
  comment,
  error
};

/// One token: its kind and the bytes [start, end) of the document it spans.
struct Token {
  TokenKind type;
  const char* start;
  const char* end;
  bool escaped = false;  // a string token whose content holds a backslash
};

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_READER_TOKEN_H

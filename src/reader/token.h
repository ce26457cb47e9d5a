// The tokens of the reader engine: kinds, and the bytes of the document each spans.
#ifndef GROVE_SRC_READER_TOKEN_H
#define GROVE_SRC_READER_TOKEN_H

#include <cstdint>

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

/// What the scanner's walk over a number token tells of it.
enum class NumberShape : unsigned char {
  unscanned = 0,  // no walk yet: a token made otherwise than by the scanner
  decimal,        // [-|+][digits][.[digits]][(e|E)[+|-]digits] with a fraction or an exponent,
                  // 1 to 19 digits before the exponent and an exponent below a billion: its
                  // digits gathered
  wellFormed,     // [-|+][digits][.[digits]][(e|E)[+|-]digits] with a digit before the exponent
                  // and one in it (if any): a number std::from_chars reads whole
  other           // anything else, or an exponent too large to gather
};

/// A number token's digits and exponent, gathered while finding its end: for a `decimal` shape
/// the value is `digits` * 10^`exponent`, of sign `negative`. The other fields mean nothing for
/// the other shapes.
struct NumberParts {
  std::uint64_t digits;
  int exponent;
  NumberShape shape;
  bool negative;
};

/// One token: its kind and the bytes [start, end) of the document it spans.
struct Token {
  // Left for the scan to fill: tokens are made on every step of a parse. The scanner sets the
  // number parts of every number token it makes.
  Token() = default;
  Token(TokenKind kind, const char* first, const char* limit)
      : type(kind), start(first), end(limit) {
    number.shape = NumberShape::unscanned;
  }

  TokenKind type;
  const char* start;
  const char* end;
  bool escaped = false;  // a string token whose content holds a backslash
  NumberParts number;    // of a number token
};

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_READER_TOKEN_H

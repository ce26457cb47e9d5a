// The tokens of the reader engine: kinds, and the bytes of the document each spans.
#ifndef GROVE_SRC_READER_TOKEN_H
#define GROVE_SRC_READER_TOKEN_H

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

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_READER_TOKEN_H

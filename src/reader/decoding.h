// Turning number and string tokens into values and bytes; failures are recorded, never thrown.
#ifndef GROVE_SRC_READER_DECODING_H
#define GROVE_SRC_READER_DECODING_H

#include <grove/value.h>

#include "reader/errors.h"
#include "reader/token.h"

namespace Json {
namespace detail {

/// A number as decoded: an `intValue`, a `uintValue` or a `doubleValue`.
struct Number {
  ValueType type;
  union {
    LargestInt integer;
    LargestUInt unsignedInteger;
    double real;
  };
};

/// A number token as a signed or unsigned 64-bit integer when it is a plain integer that fits
/// (non-negative ones up to `largestIntValue` as `intValue`), else as a double: read
/// independently of any locale and correctly rounded, an out-of-range magnitude giving an
/// infinity or zero, text that is no number an error (and `decoded` left alone). A decimal the
/// scanner gathered is read from its digits, anything else from its text.
inline bool decodeNumber(const Token& token, Number& decoded, LargestUInt largestIntValue,
                         ErrorList& errors);

/// `decodeNumber` from the token's text: for an integer, a number whose digits the scanner did
/// not gather, or a token the scanner did not make.
bool decodeNumberText(const Token& token, Number& decoded, LargestUInt largestIntValue,
                      ErrorList& errors);

/// `decodeNumber` for a token of the `NumberShape::decimal` shape, from its gathered digits.
bool decodeDecimalNumber(const Token& token, Number& decoded, ErrorList& errors);

// Inline, so that an integer costs one test more than its reading from the text.
inline bool decodeNumber(const Token& token, Number& decoded, LargestUInt largestIntValue,
                         ErrorList& errors) {
  return token.number.shape == NumberShape::decimal
             ? decodeDecimalNumber(token, decoded, errors)
             : decodeNumberText(token, decoded, largestIntValue, errors);
}

/// Whether `decodeNumber` would accept a number token, found without converting a double.
/// When not, records the error `decodeNumber` records.
bool checkNumberText(const Token& token, ErrorList& errors);

/// Whether a number token follows RFC 8259's grammar: an optional '-', an integer part without
/// leading zeros, then optionally a fraction and an exponent, each with at least one digit. When
/// not, records the first departure with the byte where it is.
bool checkNumberGrammar(const Token& token, ErrorList& errors);

/// Whether the bytes between the quotes of a string token are all 0x20 or above and well-formed
/// UTF-8 (no stray continuation byte, cut-short sequence, overlong form, surrogate or code point
/// above U+10FFFF). Escapes are not judged here, only their bytes. When not, records the first
/// offending byte.
bool checkStringBytes(const Token& token, ErrorList& errors);

/// Appends the bytes a string token denotes to `decoded`, escapes resolved and `\u` escapes
/// (surrogate pairs included) encoded as UTF-8.
bool decodeString(const Token& token, String& decoded, ErrorList& errors);

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_READER_DECODING_H

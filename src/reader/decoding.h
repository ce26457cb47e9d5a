// Turning number and string tokens into values and bytes; failures are recorded, never thrown.
#ifndef GROVE_SRC_READER_DECODING_H
#define GROVE_SRC_READER_DECODING_H

#include <grove/value.h>

#include "reader/errors.h"
#include "reader/scanner.h"

namespace Json {
namespace detail {

/// A number token as a signed or unsigned 64-bit integer when it is a plain integer that fits
/// (non-negative ones up to `largestIntValue` as `intValue`), else as a double: read
/// independently of any locale and correctly rounded, an out-of-range magnitude giving an
/// infinity or zero, text that is no number an error. The result replaces the payload of
/// `decoded`, whose comments and offsets stay; on failure `decoded` is left alone.
bool decodeNumber(const Token& token, Value& decoded, LargestUInt largestIntValue,
                  ErrorList& errors);

/// Appends the bytes a string token denotes to `decoded`, escapes resolved and `\u` escapes
/// (surrogate pairs included) encoded as UTF-8.
bool decodeString(const Token& token, String& decoded, ErrorList& errors);

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_READER_DECODING_H

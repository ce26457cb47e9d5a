// The one walk over a number's text: where it ends, and for the usual shapes its digits and
// exponent, so that decoding needs no second walk.
#ifndef GROVE_SRC_READER_NUMBER_SCAN_H
#define GROVE_SRC_READER_NUMBER_SCAN_H

#include <cstddef>
#include <cstdint>

#include "reader/byte_runs.h"
#include "reader/token.h"

namespace Json {
namespace detail {

/// The most digits a number's parts hold: 10^19 - 1 still fits 64 bits.
inline constexpr std::ptrdiff_t kMostNumberDigits = 19;

/// Beyond this an exponent is left to the text's full reading.
inline constexpr long long kExponentLimit = 1000000000;

// Appends the first `count` (1 to 7) bytes of `word`, all digits, to `value`: moved to the top
// of the word with '0' bytes below them, they read as their own number.
[[gnu::always_inline]] inline std::uint64_t appendDigits(std::uint64_t value, std::uint64_t word,
                                                         int count) {
  static constexpr std::uint32_t kScales[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
  const std::uint64_t padded =
      word << (8 * (8 - count)) | std::uint64_t{0x3030303030303030u} >> (8 * count);
  return value * kScales[count] + eightDigitsValue(padded);
}

/// Reads the run of digits at `current` into `value` (wrapping past 19 digits, which a caller
/// must not trust) and returns its end. Eight bytes at a time; a run's last bytes come from the
/// word that ends at `end` when that word starts at `readable` or later, else one by one.
[[gnu::always_inline]] inline const char* accumulateDigits(const char* current, const char* end,
                                                           const char* readable,
                                                           std::uint64_t& value) {
  for (; end - current >= 8; current += 8) {
    const std::uint64_t word = loadLowFirst<std::uint64_t>(current);
    const int count = leadingDigits(word);
    if (count != 8) {
      if (count != 0) value = appendDigits(value, word, count);
      return current + count;
    }
    value = value * 100000000u + eightDigitsValue(word);
  }
  const int left = static_cast<int>(end - current);
  if (left != 0 && end - readable >= 8) {
    const std::uint64_t word = loadLowFirst<std::uint64_t>(end - 8) >> (8 * (8 - left));
    const int count = leadingDigits(word);  // the zero bytes shifted in are no digits
    if (count != 0) value = appendDigits(value, word, count);
    return current + count;
  }
  for (; current != end && isDigit(*current); ++current) {
    value = value * 10 + static_cast<unsigned>(*current - '0');
  }
  return current;
}

/// The number written by the `count` (at most 19) digits at `current`.
[[gnu::always_inline]] inline std::uint64_t digitsValue(const char* current, std::ptrdiff_t count) {
  std::uint64_t value = 0;
  for (; count >= 8; count -= 8, current += 8)
    value = value * 100000000u + eightDigitsValue(loadLowFirst<std::uint64_t>(current));
  for (; count != 0; --count, ++current) value = value * 10 + static_cast<unsigned>(*current - '0');
  return value;
}

/// The rest of `scanNumber` from `current`, the '.', 'e' or 'E' after the integer digits that
/// start at `integerStart`.
template <bool Gather>
[[gnu::always_inline]] inline const char* scanFraction(const char* integerStart,
                                                       const char* current, const char* end,
                                                       const char* readable, bool negative,
                                                       NumberParts& parts) {
  std::ptrdiff_t digitCount = current - integerStart;
  std::uint64_t digits = 0;
  if (Gather && digitCount <= kMostNumberDigits) digits = digitsValue(integerStart, digitCount);
  std::ptrdiff_t fractionDigits = 0;
  if (*current == '.') {
    const char* const fractionStart = ++current;
    current = Gather ? accumulateDigits(current, end, readable, digits) : skipDigits(current, end);
    fractionDigits = current - fractionStart;
    digitCount += fractionDigits;
  }
  long long exponent = 0;
  bool exponentRead = true;
  if (current != end && (*current == 'e' || *current == 'E')) {
    bool negativeExponent = false;
    if (++current != end && (*current == '+' || *current == '-'))
      negativeExponent = *current++ == '-';
    const char* const exponentStart = current;
    if constexpr (Gather) {
      // Saturating: an exponent past the limit is left to the full reading anyway.
      for (; current != end && isDigit(*current); ++current) {
        if (exponent < kExponentLimit) exponent = exponent * 10 + (*current - '0');
      }
      exponentRead = current != exponentStart && exponent < kExponentLimit;
    } else {
      current = skipDigits(current, end);
      exponentRead = current != exponentStart;
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (digitCount == 0 || !exponentRead) {
    parts.shape = NumberShape::other;
  } else if (!Gather || digitCount > kMostNumberDigits) {
    parts.shape = NumberShape::wellFormed;
  } else {
    parts.shape = NumberShape::decimal;
    parts.negative = negative;
    parts.exponent = static_cast<int>(exponent - fractionDigits);
    parts.digits = digits;
  }
  return current;
}

/// Whether the integer digits of a number that end at `current` go on with a fraction or an
/// exponent.
inline bool startsFraction(const char* current, const char* end) {
  return current != end && (*current == '.' || *current == 'e' || *current == 'E');
}

/// The shape of an integer token that ends at `end`, after its first byte (a sign or a digit):
/// an integer's digits are read by its decoding, which decides its type as it goes.
inline NumberShape integerShape(const char* end) {
  return isDigit(end[-1]) ? NumberShape::wellFormed : NumberShape::other;
}

/// Walks the digits, optional fraction and optional exponent of a number (each run possibly
/// empty) from `current`, the byte after its sign if any, and returns its end. Sets `parts` to a
/// `wellFormed` shape or an `other`; with `Gather`, a number with a fraction or an exponent and
/// at most 19 digits gets a `decimal` shape and its digits instead. The bytes from `readable`
/// (at or before the token's first byte, which comes before `current`) to `end` may be read.
template <bool Gather>
[[gnu::always_inline]] inline const char* scanNumber(const char* current, const char* end,
                                                     const char* readable, bool negative,
                                                     NumberParts& parts) {
  const char* const integerStart = current;
  current = skipDigits(current, end);
  if (startsFraction(current, end))
    return scanFraction<Gather>(integerStart, current, end, readable, negative, parts);
  parts.shape = integerShape(current);
  return current;
}

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_READER_NUMBER_SCAN_H

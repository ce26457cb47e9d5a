// Number tokens to values: the 64-bit integer accumulator, the locale-free double path, and the
// RFC 8259 grammar check.
#include <charconv>
#include <limits>
#include <system_error>

#include "detail/words.h"
#include "reader/byte_runs.h"
#include "reader/decoding.h"
#include "reader/features.h"

namespace Json {
namespace detail {
namespace {

// For number text whose magnitude does not fit a double: whether it is too large rather than
// too small. Such a magnitude lies hundreds of decades away from 1, so comparing the decimal
// exponent of the leading non-zero digit with 0 decides.
bool isTooLarge(const char* current, const char* end) {
  if (current != end && *current == '-') ++current;
  long long decades = 0;  // the value lies in [10^(decades-1), 10^decades) before the exponent
  const char* integerEnd = skipDigits(current, end);
  while (current != integerEnd && *current == '0') ++current;
  decades = integerEnd - current;
  current = integerEnd;
  if (current != end && *current == '.') {
    ++current;
    if (decades == 0) {
      for (; current != end && *current == '0'; ++current) --decades;
    }
    current = skipDigits(current, end);
  }
  long long exponent = 0;
  bool negativeExponent = false;
  if (current != end && (*current == 'e' || *current == 'E')) {
    ++current;
    if (current != end && (*current == '+' || *current == '-'))
      negativeExponent = *current++ == '-';
    // Saturating: any exponent beyond a billion decides on its own.
    for (; current != end && isDigit(*current); ++current) {
      if (exponent < 1000000000) exponent = exponent * 10 + (*current - '0');
    }
  }
  return decades + (negativeExponent ? -exponent : exponent) > 0;
}

bool rejectNumber(const Token& token, ErrorList& errors) {
  return errors.add(ReaderErrorCode::invalidNumber, token, nullptr,
                    std::string_view(token.start, static_cast<size_t>(token.end - token.start)));
}

// The double path: correctly rounded, out-of-range magnitudes made an infinity or zero, text
// that is no number an error.
bool decodeDouble(const Token& token, Number& decoded, ErrorList& errors) {
  const char* begin = token.start;
  const char* end = token.end;
  // The classic reading accepts a leading '+'; std::from_chars does not.
  if (begin != end && *begin == '+') ++begin;
  double value = 0.0;
  const std::from_chars_result result = std::from_chars(begin, end, value);
  const bool outOfRange = result.ec == std::errc::result_out_of_range;
  if (result.ptr != end || (result.ec != std::errc() && !outOfRange)) {
    return rejectNumber(token, errors);
  }
  if (outOfRange) {
    value = isTooLarge(begin, end) ? std::numeric_limits<double>::infinity() : 0.0;
    if (*begin == '-') value = -value;
  }
  decoded.type = doubleValue;
  decoded.real = value;
  return true;
}

}  // namespace

bool checkNumberGrammar(const Token& token, ErrorList& errors) {
  const char* current = token.start;
  const char* end = token.end;
  if (*current == '+') return errors.add(ReaderErrorCode::leadingPlusSign, token, current);
  if (*current == '-') ++current;
  if (current == end || !isDigit(*current)) {
    return errors.add(ReaderErrorCode::missingIntegerDigits, token, current);
  }
  if (*current == '0' && current + 1 != end && isDigit(current[1])) {
    return errors.add(ReaderErrorCode::leadingZero, token, current);
  }
  current = skipDigits(current, end);
  if (current != end && *current == '.') {
    if (++current == end || !isDigit(*current)) {
      return errors.add(ReaderErrorCode::missingFractionDigits, token, current);
    }
    current = skipDigits(current, end);
  }
  if (current != end) {  // the scanner leaves nothing else: an exponent
    if (++current != end && (*current == '+' || *current == '-')) ++current;
    if (current == end || !isDigit(*current)) {
      return errors.add(ReaderErrorCode::missingExponentDigits, token, current);
    }
  }
  return true;
}

namespace {

// The double path for a verdict only: the number tokens that std::from_chars reads whole
// (after a leading '+', which `decodeDouble` passes over) have a digit in the integer or
// fraction part, and one in the exponent when there is one.
bool checkDouble(const Token& token, Number&, ErrorList& errors) {
  const char* current = token.start;
  const char* end = token.end;
  if (current != end && (*current == '-' || *current == '+')) ++current;
  const char* integerEnd = skipDigits(current, end);
  bool digits = integerEnd != current;
  current = integerEnd;
  if (current != end && *current == '.') {
    const char* fractionEnd = skipDigits(current + 1, end);
    digits = digits || fractionEnd != current + 1;
    current = fractionEnd;
  }
  if (digits && current != end) {  // an exponent
    if (++current != end && (*current == '+' || *current == '-')) ++current;
    const char* exponentEnd = skipDigits(current, end);
    digits = exponentEnd != current;
    current = exponentEnd;
  }
  return (digits && current == end) || rejectNumber(token, errors);
}

// The integer path, and `Double` for the rest.
template <bool (*Double)(const Token&, Number&, ErrorList&)>
bool readNumber(const Token& token, Number& decoded, LargestUInt largestIntValue,
                ErrorList& errors) {
  const char* current = token.start;
  const char* end = token.end;
  const bool negative = current != end && *current == '-';
  if (negative) ++current;
  // Beyond the threshold one more digit would pass the largest magnitude of the sign.
  const LargestUInt threshold = negative ? 922337203685477580u : 1844674407370955161u;
  const unsigned lastDigitLimit = negative ? 8 : 5;
  LargestUInt accumulator = 0;
  // Runs of eight digits in one step, while the magnitude stays far below the thresholds.
  constexpr LargestUInt kRoomForEightDigits = 10000000000u;
  while (end - current >= 8 && accumulator < kRoomForEightDigits) {
    const std::uint64_t word = loadLowFirst<std::uint64_t>(current);
    // A shorter run ends at a byte of the token that is no digit: not an integer.
    if (leadingDigits(word) != 8) return Double(token, decoded, errors);
    accumulator = accumulator * 100000000u + eightDigitsValue(word);
    current += 8;
  }
  for (; current != end; ++current) {
    if (!isDigit(*current)) return Double(token, decoded, errors);
    const unsigned digit = static_cast<unsigned>(*current - '0');
    if (accumulator >= threshold &&
        (accumulator > threshold || current + 1 != end || digit > lastDigitLimit)) {
      return Double(token, decoded, errors);
    }
    accumulator = accumulator * 10 + digit;
  }
  if (negative) {
    // Split so that a magnitude of 2^63 yields the minimum without overflowing.
    decoded.type = intValue;
    decoded.integer =
        -static_cast<LargestInt>(accumulator / 10) * 10 - static_cast<LargestInt>(accumulator % 10);
  } else if (accumulator <= largestIntValue) {
    decoded.type = intValue;
    decoded.integer = static_cast<LargestInt>(accumulator);
  } else {
    decoded.type = uintValue;
    decoded.unsignedInteger = accumulator;
  }
  return true;
}

}  // namespace

bool decodeNumber(const Token& token, Number& decoded, LargestUInt largestIntValue,
                  ErrorList& errors) {
  return readNumber<decodeDouble>(token, decoded, largestIntValue, errors);
}

bool checkNumberText(const Token& token, ErrorList& errors) {
  Number ignored;
  return readNumber<checkDouble>(token, ignored, kConfigurableDialect.largestIntValue, errors);
}

}  // namespace detail
}  // namespace Json

// Number tokens to values: the 64-bit integer accumulator, the locale-free double path, and the
// RFC 8259 grammar check.
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

#include "detail/words.h"
#include "reader/byte_runs.h"
#include "reader/decoding.h"
#include "reader/features.h"
#include "reader/number_scan.h"
#include "reader/powers_of_five.h"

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

// A decimal number as read from its text: digits * 10^exponent, the digits the first 19
// significant ones; `truncated` when a non-zero digit was left out.
struct Decimal {
  std::uint64_t digits = 0;
  long long exponent = 0;
  bool negative = false;
  bool truncated = false;
};

// For more than 19 digits from `current` (the integer part's first digit) to `fractionEnd`: the
// first 19 significant ones, the exponent they need and whether a non-zero digit was left out.
void keepSignificantDigits(const char* current, const char* fractionEnd, Decimal& decimal) {
  decimal.digits = 0;
  bool fraction = false;
  int kept = 0;
  for (; current != fractionEnd; ++current) {
    if (*current == '.') {
      fraction = true;
      continue;
    }
    const unsigned digit = static_cast<unsigned>(*current - '0');
    if (kept < kMostNumberDigits) {
      if (kept != 0 || digit != 0) {
        decimal.digits = decimal.digits * 10 + digit;
        ++kept;
      }
      if (fraction) --decimal.exponent;
    } else {
      if (!fraction) ++decimal.exponent;
      decimal.truncated = decimal.truncated || digit != 0;
    }
  }
}

// One walk over a token of the form [-]digits[.digits][(e|E)[+|-]digits], with a digit before
// the exponent and one in it; false for any other text and for exponents past the limit.
bool readDecimal(const char* current, const char* end, Decimal& decimal) {
  const char* const tokenStart = current;
  decimal.negative = current != end && *current == '-';
  if (decimal.negative) ++current;
  const char* const integerStart = current;
  current = accumulateDigits(current, end, tokenStart, decimal.digits);
  long long digitCount = current - integerStart;
  if (current != end && *current == '.') {
    const char* fractionStart = ++current;
    current = accumulateDigits(current, end, tokenStart, decimal.digits);
    decimal.exponent = fractionStart - current;
    digitCount -= decimal.exponent;
  }
  if (digitCount == 0) return false;
  if (digitCount > kMostNumberDigits) {
    decimal.exponent = 0;
    keepSignificantDigits(integerStart, current, decimal);
  }
  if (current == end) return true;
  if (*current != 'e' && *current != 'E') return false;
  bool negativeExponent = false;
  if (++current != end && (*current == '+' || *current == '-'))
    negativeExponent = *current++ == '-';
  const char* exponentStart = current;
  long long exponent = 0;
  for (; current != end && isDigit(*current); ++current) {
    if (exponent < kExponentLimit) exponent = exponent * 10 + (*current - '0');
  }
  if (current == exponentStart || current != end || exponent >= kExponentLimit) return false;
  decimal.exponent += negativeExponent ? -exponent : exponent;
  return true;
}

double withSign(double magnitude, bool negative) { return negative ? -magnitude : magnitude; }

// Clinger's fast path: digits and 10^|exponent| both exact doubles, so one multiplication or
// division rounds once, correctly. Needs doubles evaluated as doubles.
bool exactProduct(const Decimal& decimal, double& value) {
#if FLT_EVAL_METHOD == 0
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr std::uint64_t kExactDigits = std::uint64_t{1} << 53;
  if (decimal.truncated || decimal.digits > kExactDigits || decimal.exponent < -22 ||
      decimal.exponent > 22) {
    return false;
  }
  const double digits = static_cast<double>(decimal.digits);
  value = decimal.exponent >= 0 ? digits * kPowersOfTen[decimal.exponent]
                                : digits / kPowersOfTen[-decimal.exponent];
  return true;
#else
  (void)decimal;
  (void)value;
  return false;
#endif
}

// digits * 10^exponent rounded to the nearest normal double (ties to even), for digits > 0 and
// an exponent within the table (the Eisel-Lemire method). With w the digits shifted so their top
// bit is set and T the table's 128 bits of 5^exponent, the exact product w * 5^exponent (up to a
// power of two) lies in [w*T, w*T + w), w*T itself when T is exact. False when that interval
// straddles a rounding boundary or the result is subnormal or too large: std::from_chars decides.
bool nearestDouble(std::uint64_t digits, int exponent, double& value) {
#if defined(__SIZEOF_INT128__)
  __extension__ typedef unsigned __int128 Wide;
  const PowerOfFive& power = kPowersOfFive[exponent - kSmallestPowerOfFive];
  const int leadingZeros = __builtin_clzll(digits);
  const std::uint64_t w = digits << leadingZeros;
  const Wide upper = static_cast<Wide>(w) * power.high;
  // The 192-bit product w * T as three words, most significant first.
  std::uint64_t high = static_cast<std::uint64_t>(upper >> 64);
  std::uint64_t middle = static_cast<std::uint64_t>(upper);
  std::uint64_t low = 0;
  const bool exact = exponent >= 0 && exponent <= 55;
  // The product lies in [2^190, 2^192): keep 54 bits, the double's 53 and a rounding bit.
  const std::uint64_t highMask = (std::uint64_t{1} << (9 + static_cast<int>(high >> 63))) - 1;
  // w * T.low adds less than 2^128: it can change the kept bits only when the dropped bits of
  // `high` are all ones, and it is not made otherwise. (A tie needs an exact product of at most
  // 54 bits, so an exponent of 0 to 27, whose T.low is zero.)
  if ((high & highMask) == highMask) {
    const Wide lower = static_cast<Wide>(w) * power.low;
    low = static_cast<std::uint64_t>(lower);
    middle += static_cast<std::uint64_t>(lower >> 64);
    high += middle < static_cast<std::uint64_t>(upper) ? 1 : 0;
  }
  const int dropped = 9 + static_cast<int>(high >> 63);
  const std::uint64_t droppedMask = (std::uint64_t{1} << dropped) - 1;
  const std::uint64_t allOnes = ~std::uint64_t{0};
  if (!exact && (high & droppedMask) == droppedMask && middle == allOnes && low > allOnes - w)
    return false;  // less than w more could carry into the kept bits
  std::uint64_t mantissa = high >> dropped;
  if (mantissa & 1) {
    // Above the halfway point unless the product is exact with nothing below the rounding bit.
    const bool halfway = exact && (high & droppedMask) == 0 && middle == 0 && low == 0;
    mantissa += !halfway || (mantissa & 2) ? 1 : 0;
  }
  mantissa >>= 1;
  // 10^e = 5^e * 2^e, and floor(log2(5^e)) + e == (e * 217706) >> 16 over the table.
  int binaryExponent = 54 + dropped - leadingZeros + ((exponent * 217706) >> 16) + 1023;
  if (mantissa == std::uint64_t{1} << 53) {
    mantissa >>= 1;
    ++binaryExponent;
  }
  if (binaryExponent <= 0 || binaryExponent >= 2047) return false;
  const std::uint64_t bits = static_cast<std::uint64_t>(binaryExponent) << 52 |
                             (mantissa & ((std::uint64_t{1} << 52) - 1));
  std::memcpy(&value, &bits, sizeof value);
  return true;
#else
  (void)digits;
  (void)exponent;
  (void)value;
  return false;
#endif
}

// The correctly rounded double of the decimal, when found without std::from_chars. With digits
// left out, the value lies strictly between digits and digits + 1 (times the power of ten), so
// rounding both ends alike decides it.
bool exactDouble(const Decimal& decimal, double& value) {
  if (decimal.digits == 0) {
    value = withSign(0.0, decimal.negative);
    return true;
  }
  if (exactProduct(decimal, value)) {
    value = withSign(value, decimal.negative);
    return true;
  }
  if (decimal.exponent < kSmallestPowerOfFive || decimal.exponent > kLargestPowerOfFive)
    return false;
  const int exponent = static_cast<int>(decimal.exponent);
  double magnitude = 0.0;
  if (!nearestDouble(decimal.digits, exponent, magnitude)) return false;
  if (decimal.truncated) {
    double above = 0.0;
    if (!nearestDouble(decimal.digits + 1, exponent, above) || above != magnitude) return false;
  }
  value = withSign(magnitude, decimal.negative);
  return true;
}

// The double of the text [begin, end) by std::from_chars: out-of-range magnitudes made an
// infinity or zero, text that is no number an error.
bool decodeDoubleText(const char* begin, const char* end, const Token& token, Number& decoded,
                      ErrorList& errors) {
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

// The parts of a number token found now, as the scanner finds them when it gathers digits.
[[gnu::noinline]] NumberParts scanParts(const Token& token) {
  NumberParts parts;
  parts.shape = NumberShape::other;
  const char* current = token.start;
  if (current == token.end) return parts;
  const bool negative = *current == '-';
  if (negative || *current == '+') {
    ++current;
  } else if (!isDigit(*current) && *current != '.') {
    return parts;  // as the scanner's tokens never start
  }
  if (scanNumber<true>(current, token.end, token.start, negative, parts) != token.end)
    parts.shape = NumberShape::other;
  return parts;
}

// A decimal of at most 19 digits, correctly rounded.
bool decodeDecimal(const NumberParts& parts, const Token& token, Number& decoded,
                   ErrorList& errors) {
  double value = 0.0;
  if (exactDouble(Decimal{parts.digits, parts.exponent, parts.negative, false}, value)) {
    decoded.type = doubleValue;
    decoded.real = value;
    return true;
  }
  // The classic reading accepts a leading '+'; std::from_chars does not.
  const char* const begin = token.start + (*token.start == '+' ? 1 : 0);
  return decodeDoubleText(begin, token.end, token, decoded, errors);
}

// The double path: correctly rounded, out-of-range magnitudes made an infinity or zero, text
// that is no number an error. Most tokens are decided by `exactDouble`; std::from_chars takes
// the rest.
bool decodeDouble(const Token& token, Number& decoded, ErrorList& errors) {
  // A token the scanner did not make comes here through the integer path, as a decimal would.
  if (token.number.shape == NumberShape::unscanned) {
    const NumberParts parts = scanParts(token);
    if (parts.shape == NumberShape::decimal) return decodeDecimal(parts, token, decoded, errors);
  }
  const char* begin = token.start;
  const char* end = token.end;
  // The classic reading accepts a leading '+'; std::from_chars does not.
  if (begin != end && *begin == '+') ++begin;
  double value = 0.0;
  Decimal decimal;
  if (readDecimal(begin, end, decimal) && exactDouble(decimal, value)) {
    decoded.type = doubleValue;
    decoded.real = value;
    return true;
  }
  return decodeDoubleText(begin, end, token, decoded, errors);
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

bool decodeDecimalNumber(const Token& token, Number& decoded, ErrorList& errors) {
  return decodeDecimal(token.number, token, decoded, errors);
}

bool decodeNumberText(const Token& token, Number& decoded, LargestUInt largestIntValue,
                      ErrorList& errors) {
  return readNumber<decodeDouble>(token, decoded, largestIntValue, errors);
}

bool checkNumberText(const Token& token, ErrorList& errors) {
  // A shape the scan judged is one std::from_chars reads whole.
  const NumberShape shape =
      token.number.shape != NumberShape::unscanned ? token.number.shape : scanParts(token).shape;
  if (shape != NumberShape::other) return true;
  Number ignored;
  return readNumber<checkDouble>(token, ignored, kConfigurableDialect.largestIntValue, errors);
}

}  // namespace detail
}  // namespace Json

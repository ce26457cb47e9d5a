// Number tokens to values: a one-pass fast path for the common forms, and the
// general integer accumulator and locale-free double reading behind it.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

#include "reader/byte_runs.h"
#include "reader/decoding.h"

namespace Json {
namespace detail {
namespace {

// For number text whose magnitude does not fit a double: whether it is too large rather than too
// small. Such a magnitude lies hundreds of decades away from 1, so comparing the decimal exponent
// of the leading non-zero digit with 0 decides.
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

// The general double reading: correctly rounded, any length, out-of-range
// magnitudes made an infinity or zero, text that is no number an error.
bool decodeDouble(const Token& token, Value& decoded, ErrorList& errors) {
  const char* begin = token.start;
  const char* end = token.end;
  // The classic reading accepts a leading '+'; std::from_chars does not.
  if (begin != end && *begin == '+') ++begin;
  double value = 0.0;
  const std::from_chars_result result = std::from_chars(begin, end, value);
  const bool outOfRange = result.ec == std::errc::result_out_of_range;
  if (result.ptr != end || (result.ec != std::errc() && !outOfRange)) {
    return errors.add("'" + String(token.start, token.end) + "' is not a number.", token);
  }
  if (outOfRange) {
    value = isTooLarge(begin, end) ? std::numeric_limits<double>::infinity() : 0.0;
    if (*begin == '-') value = -value;
  }
  Value(value).swapPayload(decoded);
  return true;
}

// Stores an integer of the given sign and magnitude (at most 2^63 when negative): negative ones,
// and others up to `largestIntValue`, as `intValue`, larger ones as `uintValue`.
void storeInteger(bool negative, LargestUInt magnitude, LargestUInt largestIntValue,
                  Value& decoded) {
  if (negative) {
    // Split so that a magnitude of 2^63 yields the minimum without overflowing.
    Value(-static_cast<LargestInt>(magnitude / 10) * 10 - static_cast<LargestInt>(magnitude % 10))
        .swapPayload(decoded);
  } else if (magnitude <= largestIntValue) {
    Value(static_cast<LargestInt>(magnitude)).swapPayload(decoded);
  } else {
    Value(magnitude).swapPayload(decoded);
  }
}

// The general integer path: digits accumulated while the magnitude fits the
// sign's range; any other text, or a magnitude beyond it, is read as a double.
bool decodeInteger(const Token& token, Value& decoded, LargestUInt largestIntValue,
                   ErrorList& errors) {
  const char* current = token.start;
  const char* end = token.end;
  const bool negative = current != end && *current == '-';
  if (negative) ++current;
  // Beyond the threshold one more digit would pass the largest magnitude of the sign.
  const LargestUInt threshold = negative ? 922337203685477580u : 1844674407370955161u;
  const unsigned lastDigitLimit = negative ? 8 : 5;
  LargestUInt accumulator = 0;
  for (; current != end; ++current) {
    if (!isDigit(*current)) return decodeDouble(token, decoded, errors);
    const unsigned digit = static_cast<unsigned>(*current - '0');
    if (accumulator >= threshold &&
        (accumulator > threshold || current + 1 != end || digit > lastDigitLimit)) {
      return decodeDouble(token, decoded, errors);
    }
    accumulator = accumulator * 10 + digit;
  }
  storeInteger(negative, accumulator, largestIntValue, decoded);
  return true;
}

// Number text as significand × 10^exponent, read in one pass.
struct Decimal {
  std::uint64_t significand;
  int exponent;
  bool negative;
  bool integral;  // digits only: no fraction, no exponent
};

// Reads a complete number of the form -? digits (. digits)? ([eE] [+-]? digits)? with at least one
// mantissa digit, at most 19 significant ones (so that the significand fits 64 bits) and an
// exponent of at most 4 digits; false for anything else, which the general paths read or judge.
bool readDecimal(const char* current, const char* end, Decimal& decimal) {
  constexpr std::ptrdiff_t kMaxDigits = 19;
  const char* const begin = current;
  const bool negative = current != end && *current == '-';
  if (negative) ++current;
  std::uint64_t significand = 0;
  // Digits are taken without an overflow test; the count decides afterwards.
  const auto takeDigits = [&significand, &current, begin, end] {
    const char* run = current;
    current = accumulateDigits(begin, current, end, significand);
    return current - run;
  };
  const auto skipZeros = [&current, end] {
    const char* run = current;
    while (current != end && *current == '0') ++current;
    return current - run;
  };
  std::ptrdiff_t mantissaDigits = skipZeros();
  std::ptrdiff_t significantDigits = takeDigits();
  mantissaDigits += significantDigits;
  const bool integral = current == end;
  int exponent = 0;
  if (current != end && *current == '.') {
    ++current;
    const std::ptrdiff_t zeros = significantDigits == 0 ? skipZeros() : 0;
    const std::ptrdiff_t fractionDigits = takeDigits();
    significantDigits += fractionDigits;
    mantissaDigits += zeros + fractionDigits;
    if (significantDigits > kMaxDigits) return false;
    exponent = -static_cast<int>(zeros + fractionDigits);
  }
  if (mantissaDigits == 0 || significantDigits > kMaxDigits) return false;
  if (current != end && (*current == 'e' || *current == 'E')) {
    ++current;
    const bool negativeExponent = current != end && *current == '-';
    if (current != end && (*current == '+' || *current == '-')) ++current;
    const char* exponentBegin = current;
    int written = 0;
    for (; current != end && isDigit(*current); ++current) {
      if (current - exponentBegin == 4) return false;
      written = written * 10 + (*current - '0');
    }
    if (current == exponentBegin) return false;
    exponent += negativeExponent ? -written : written;
  }
  if (current != end) return false;
  decimal = Decimal{significand, exponent, negative, integral};
  return true;
}

// Exact integer arithmetic on 128 bits.
__extension__ using Wide = unsigned __int128;

constexpr int kMaxExactExponent = 27;  // 5^27 < 2^63

struct PowersOfFive {
  std::uint64_t values[kMaxExactExponent + 1];
  constexpr PowersOfFive() : values() {
    std::uint64_t power = 1;
    for (int exponent = 0; exponent <= kMaxExactExponent; ++exponent, power *= 5) {
      values[exponent] = power;
    }
  }
};
constexpr PowersOfFive kPowersOfFive;

int bitLength(Wide value) {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  if (high != 0) return 128 - __builtin_clzll(high);
  return 64 - __builtin_clzll(static_cast<std::uint64_t>(value));
}

// The double nearest to (whole + fraction) × 2^binaryExponent, ties to even,
// where `whole` is not 0 and `inexact` tells whether the fraction, in [0, 1),
// is not 0. The callers' ranges keep the result a normal number.
double roundToDouble(Wide whole, bool inexact, int binaryExponent, bool negative) {
  constexpr int kSignificandBits = 53;
  const int shift = bitLength(whole) - kSignificandBits;
  std::uint64_t significand = 0;
  if (shift <= 0) {
    significand = static_cast<std::uint64_t>(whole) << -shift;
  } else {
    significand = static_cast<std::uint64_t>(whole >> shift);
    const Wide rest = whole & ((Wide(1) << shift) - 1);
    const Wide half = Wide(1) << (shift - 1);
    if (rest > half || (rest == half && (inexact || (significand & 1) != 0))) ++significand;
  }
  int exponent = binaryExponent + shift + kSignificandBits - 1;  // of the leading bit
  if (significand >> kSignificandBits != 0) {                    // rounded up to 2^53
    significand >>= 1;
    ++exponent;
  }
  const std::uint64_t bits = (negative ? std::uint64_t(1) << 63 : 0) |
                             (static_cast<std::uint64_t>(exponent + 1023) << 52) |
                             (significand & ((std::uint64_t(1) << 52) - 1));
  double value = 0.0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The correctly rounded double of a decimal whose exponent is at most 27 in magnitude, computed
// exactly: significand × 5^e × 2^e, or for a negative exponent the quotient of the significand
// (moved to the top of 128 bits) by 5^-e, whose remainder tells whether it was exact.
bool nearestDouble(const Decimal& decimal, double& value) {
  if (decimal.significand == 0) {
    value = decimal.negative ? -0.0 : 0.0;
    return true;
  }
  if (decimal.exponent < -kMaxExactExponent || decimal.exponent > kMaxExactExponent) return false;
  if (decimal.exponent >= 0) {
    const Wide product = Wide(decimal.significand) * kPowersOfFive.values[decimal.exponent];
    value = roundToDouble(product, false, decimal.exponent, decimal.negative);
    return true;
  }
  const int leadingZeros = __builtin_clzll(decimal.significand);
  const Wide dividend = Wide(decimal.significand << leadingZeros) << 64;
  const std::uint64_t divisor = kPowersOfFive.values[-decimal.exponent];
  const Wide quotient = dividend / divisor;
  const bool inexact = dividend - quotient * divisor != 0;
  value = roundToDouble(quotient, inexact, decimal.exponent - 64 - leadingZeros, decimal.negative);
  return true;
}

}  // namespace

bool decodeNumber(const Token& token, Value& decoded, LargestUInt largestIntValue,
                  ErrorList& errors) {
  Decimal decimal;
  if (!readDecimal(token.start, token.end, decimal)) {
    return decodeInteger(token, decoded, largestIntValue, errors);
  }
  // Negative magnitudes beyond 2^63 are doubles, as on the integer path.
  if (decimal.integral && (!decimal.negative || decimal.significand <= LargestUInt(1) << 63)) {
    storeInteger(decimal.negative, decimal.significand, largestIntValue, decoded);
    return true;
  }
  double value = 0.0;
  if (!nearestDouble(decimal, value)) return decodeDouble(token, decoded, errors);
  Value(value).swapPayload(decoded);
  return true;
}

}  // namespace detail
}  // namespace Json

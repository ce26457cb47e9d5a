// Significant digits of a double: the value scaled by a power of ten in 128-bit integers, so
// that rounding (ties to even) is exact without a general-purpose formatter.
#include "value/significant_digits.h"

#include <array>
#include <cstring>

namespace Json {
namespace detail {

#if defined(__SIZEOF_INT128__)

namespace {

__extension__ typedef unsigned __int128 Wide;

// 5^27 < 2^63: a power of five fits one word, and twice a remainder below it does too.
constexpr int kMaxFivePower = 27;

template <std::size_t Count>
constexpr std::array<std::uint64_t, Count> powersOf(std::uint64_t base) {
  std::array<std::uint64_t, Count> powers{};
  std::uint64_t power = 1;
  for (std::size_t i = 0; i < Count; ++i) {
    powers[i] = power;
    power *= base;
  }
  return powers;
}
constexpr std::array<std::uint64_t, kMaxFivePower + 1> kPowersOfFive = powersOf<28>(5);
constexpr std::array<std::uint64_t, kMaxSignificantDigits + 1> kPowersOfTen = powersOf<18>(10);

// 10^22 is the largest power of ten that a double holds exactly.
constexpr int kMaxExactPowerOfTen = 22;
constexpr std::array<double, kMaxExactPowerOfTen + 1> kExactPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// floor(e * log10(2)); the multiplier is log10(2) * 2^18, exact enough for |e| below 1650.
int floorLog10Pow2(int e) {
  constexpr int kLog10Of2Times2To18 = 78913;
  return e >= 0 ? (e * kLog10Of2Times2To18) >> 18 : -((-e * kLog10Of2Times2To18) >> 18) - 1;
}

// numerator / 2^shift (shift 1 to 127), rounded to nearest, ties to even.
Wide roundShifted(Wide numerator, int shift) {
  const Wide quotient = numerator >> shift;
  bool up = false;
  if (shift < 64) {
    // The usual case: the remainder lies in the low word, so it is tested in 64 bits.
    const auto low = static_cast<std::uint64_t>(numerator);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    const std::uint64_t remainder = low & (2 * half - 1);
    up = remainder > half || (remainder == half && (low >> shift & 1) != 0);
  } else {
    const Wide remainder = numerator - (quotient << shift);
    const Wide half = Wide{1} << (shift - 1);
    up = remainder > half || (remainder == half && (quotient & 1) != 0);
  }
  return quotient + (up ? 1 : 0);
}

// numerator / denominator (below 2^127), rounded to nearest, ties to even.
Wide roundDivided(Wide numerator, Wide denominator) {
  const Wide quotient = numerator / denominator;
  const Wide twiceRemainder = 2 * (numerator - quotient * denominator);
  const bool up =
      twiceRemainder > denominator || (twiceRemainder == denominator && (quotient & 1) != 0);
  return quotient + (up ? 1 : 0);
}

// mantissa * 2^binaryExponent * 10^scale rounded to an integer, as mantissa * 5^scale *
// 2^(binaryExponent + scale); false when an operand would not fit 128 bits.
bool scaleAndRound(std::uint64_t mantissa, int binaryExponent, int scale, Wide* rounded) {
  if (scale > kMaxFivePower || scale < -kMaxFivePower) return false;
  const int shift = binaryExponent + scale;
  if (scale >= 0) {
    // Below 2^53 * 2^63.
    const Wide numerator = Wide{mantissa} * kPowersOfFive[static_cast<std::size_t>(scale)];
    if (shift >= 0) {
      // Only small integers get here; a result that large would have too many digits anyway.
      if (shift > 10) return false;
      *rounded = numerator << shift;
    } else {
      if (shift < -127) return false;
      *rounded = roundShifted(numerator, -shift);
    }
    return true;
  }
  const Wide five = kPowersOfFive[static_cast<std::size_t>(-scale)];
  if (shift >= 0) {
    if (shift > 74) return false;
    *rounded = roundDivided(Wide{mantissa} << shift, five);
  } else {
    if (shift < -64) return false;
    *rounded = roundDivided(mantissa, five << -shift);
  }
  return true;
}

// floor(numerator * 2^binaryExponent * 10^scale), and whether it is exact; false when an operand
// would not fit 128 bits or the result 64.
bool scaleExactly(std::uint64_t numerator, int binaryExponent, int scale, std::uint64_t* floor,
                  bool* exact) {
  if (scale > kMaxFivePower || scale < -kMaxFivePower) return false;
  const int shift = binaryExponent + scale;
  Wide quotient;
  if (scale >= 0) {
    const Wide product = Wide{numerator} * kPowersOfFive[static_cast<std::size_t>(scale)];
    if (shift >= 0) {
      if (shift > 10) return false;
      quotient = product << shift;
      *exact = true;
    } else {
      if (shift < -127) return false;
      quotient = product >> -shift;
      *exact = (product & ((Wide{1} << -shift) - 1)) == 0;
    }
  } else {
    Wide dividend = numerator;
    Wide divisor = kPowersOfFive[static_cast<std::size_t>(-scale)];
    if (shift >= 0) {
      if (shift > 72) return false;
      dividend <<= shift;
    } else {
      if (shift < -64) return false;
      divisor <<= -shift;
    }
    quotient = dividend / divisor;
    *exact = quotient * divisor == dividend;
  }
  if (quotient >> 64 != 0) return false;
  *floor = static_cast<std::uint64_t>(quotient);
  return true;
}

}  // namespace

bool roundSignificant(double magnitude, int count, SignificantDigits* result) {
  std::uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
  const int biasedExponent = static_cast<int>(bits >> 52);
  if (biasedExponent == 0) return false;
  const std::uint64_t mantissa = (bits & kFractionMask) | (kFractionMask + 1);
  const int binaryExponent = biasedExponent - 1075;
  // 10^exponent <= 2^(binaryExponent + 52) <= magnitude, and magnitude < 10^(exponent + 2).
  int exponent = floorLog10Pow2(binaryExponent + 52);
  // Where the next power of ten is a double, one exact comparison settles the exponent.
  if (exponent >= -1 && exponent < kMaxExactPowerOfTen &&
      magnitude >= kExactPowersOfTen[static_cast<std::size_t>(exponent + 1)]) {
    ++exponent;
  }
  Wide rounded;
  if (!scaleAndRound(mantissa, binaryExponent, count - 1 - exponent, &rounded)) return false;
  const std::uint64_t limit = kPowersOfTen[static_cast<std::size_t>(count)];
  if (rounded == limit) {
    // Rounding reached the next power of ten: its digits are a one and zeros.
    rounded = limit / 10;
    ++exponent;
  } else if (rounded > limit) {
    // The magnitude itself is beyond it.
    ++exponent;
    if (!scaleAndRound(mantissa, binaryExponent, count - 1 - exponent, &rounded)) return false;
  }
  result->digits = static_cast<std::uint64_t>(rounded);
  result->exponent = exponent;
  return true;
}

// The shortest digits by the method of Ryu (Ulf Adams, 2018): the value and the two midpoints to
// its neighbours, scaled to 17 or 18 digits, then digits removed while the scaled midpoints
// still differ above them. Where Ryu works from tables of powers of five, the scaling here is exact
// integer arithmetic, so every remainder is known and the trailing zeros are tested exactly.
bool roundShortest(double magnitude, SignificantDigits* result, int* count) {
  std::uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
  const int biasedExponent = static_cast<int>(bits >> 52);
  if (biasedExponent == 0) return false;
  const std::uint64_t fraction = bits & kFractionMask;
  const std::uint64_t mantissa = fraction | (kFractionMask + 1);
  const int binaryExponent = biasedExponent - 1075;
  // A reader rounding ties to even takes the midpoints themselves back to an even mantissa.
  const bool acceptBounds = (mantissa & 1) == 0;
  // Below a power of two the neighbour is half as far.
  const std::uint64_t lowerGap = fraction == 0 && biasedExponent > 1 ? 1 : 2;
  // In units of a quarter of the binary digit: the value, and the midpoints below and above.
  const int quarterExponent = binaryExponent - 2;
  // 10^(exponent) <= magnitude < 2 * 10^(exponent + 1): at this scale the midpoints have 17 or
  // 18 digits, and the value is scaled by ten more, so that its first removed digit is known.
  const int exponent = floorLog10Pow2(binaryExponent + 52);
  const int scale = 16 - exponent;
  std::uint64_t value, lower, upper;
  bool valueExact, lowerExact, upperExact;
  const int shift = quarterExponent + scale;
  if (scale >= 0 && scale < kMaxFivePower && shift < 0 && shift > -64) {
    // The usual magnitudes, from about 1e-10 to 1e16: products by one power of five, a shift by
    // less than a word, and remainders in the low word.
    const Wide five = kPowersOfFive[static_cast<std::size_t>(scale)];
    const Wide middle = Wide{4 * mantissa} * five;
    const Wide below = middle - lowerGap * five;
    const Wide above = middle + 2 * five;
    const Wide tenTimes = middle * 10;
    const int right = -shift;
    const std::uint64_t mask = (std::uint64_t{1} << right) - 1;
    if (tenTimes >> right >> 64 != 0) return false;
    value = static_cast<std::uint64_t>(tenTimes >> right);
    lower = static_cast<std::uint64_t>(below >> right);
    upper = static_cast<std::uint64_t>(above >> right);
    valueExact = (static_cast<std::uint64_t>(tenTimes) & mask) == 0;
    lowerExact = (static_cast<std::uint64_t>(below) & mask) == 0;
    upperExact = (static_cast<std::uint64_t>(above) & mask) == 0;
  } else if (!scaleExactly(4 * mantissa, quarterExponent, scale + 1, &value, &valueExact) ||
             !scaleExactly(4 * mantissa - lowerGap, quarterExponent, scale, &lower, &lowerExact) ||
             !scaleExactly(4 * mantissa + 2, quarterExponent, scale, &upper, &upperExact)) {
    return false;
  }
  // An upper midpoint that is not taken back excludes itself.
  if (upperExact && !acceptBounds) --upper;
  bool lowerTrailingZeros = acceptBounds && lowerExact;
  bool valueTrailingZeros = valueExact;
  unsigned lastRemoved = static_cast<unsigned>(value % 10);
  value /= 10;
  int removed = 0;
  const auto removeDigit = [&] {
    valueTrailingZeros = valueTrailingZeros && lastRemoved == 0;
    lastRemoved = static_cast<unsigned>(value % 10);
    value /= 10;
    upper /= 10;
    lower /= 10;
    ++removed;
  };
  while (upper / 10 > lower / 10) {
    lowerTrailingZeros = lowerTrailingZeros && lower % 10 == 0;
    removeDigit();
  }
  // The lower midpoint is itself a shorter text that reads back.
  if (lowerTrailingZeros) {
    while (lower % 10 == 0) removeDigit();
  }
  // Exactly half way between two texts of this length: the even one.
  if (valueTrailingZeros && lastRemoved == 5 && value % 2 == 0) lastRemoved = 4;
  const bool up = (value == lower && (!acceptBounds || !lowerTrailingZeros)) || lastRemoved >= 5;
  const std::uint64_t digits = value + (up ? 1 : 0);
  // Seventeen digits always suffice; anything else is no shortest form.
  if (digits >= kPowersOfTen[kMaxSignificantDigits]) return false;
  // Most shortest forms have 15 to 17 digits: counted down from there.
  int length = kMaxSignificantDigits;
  while (length > 1 && digits < kPowersOfTen[static_cast<std::size_t>(length - 1)]) --length;
  result->digits = digits;
  result->exponent = removed - scale + length - 1;
  *count = length;
  return true;
}

#else

bool roundSignificant(double, int, SignificantDigits*) { return false; }

bool roundShortest(double, SignificantDigits*, int*) { return false; }

#endif

}  // namespace detail
}  // namespace Json

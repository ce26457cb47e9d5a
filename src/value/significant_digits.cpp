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

#else

bool roundSignificant(double, int, SignificantDigits*) { return false; }

#endif

}  // namespace detail
}  // namespace Json

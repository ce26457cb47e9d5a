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

constexpr std::array<std::uint64_t, kMaxFivePower + 1> kPowersOfFive = powersOf<28>(5);

// 5^0 to 5^25, each shifted left to lie from 2^59 to 2^60, and by how much.
struct AlignedFive {
  std::uint64_t power;
  int shift;
};
constexpr int kMaxAlignedFivePower = 25;
constexpr std::array<AlignedFive, kMaxAlignedFivePower + 1> kAlignedFives = [] {
  std::array<AlignedFive, kMaxAlignedFivePower + 1> aligned{};
  for (std::size_t i = 0; i < aligned.size(); ++i) {
    std::uint64_t power = kPowersOfFive[i];
    int shift = 0;
    for (; power < std::uint64_t{1} << 59; power <<= 1) ++shift;
    aligned[i] = {power, shift};
  }
  return aligned;
}();

// 10^22 is the largest power of ten that a double holds exactly.
constexpr int kMaxExactPowerOfTen = 22;
constexpr std::array<double, kMaxExactPowerOfTen + 1> kExactPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// floor(n / 2^bits) for n from -512 * 2^bits on, by a shift of a non-negative number.
constexpr int floorShifted(int n, int bits) { return ((n + (512 << bits)) >> bits) - 512; }

// floor(e * log10(2)); the multiplier is log10(2) * 2^18, exact enough for |e| below 1650.
constexpr int floorLog10Pow2(int e) {
  constexpr int kLog10Of2Times2To18 = 78913;
  return floorShifted(e * kLog10Of2Times2To18, 18);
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

// floor(e * log10(2) - log10(4/3)), the decimal exponent of three quarters of 2^e; the
// constants are log10(2) * 2^20 and log10(4/3) * 2^20, checked against exact arithmetic for every
// binary exponent of a double by this Python script:
//
//   from fractions import Fraction
//   for e in range(-1080, 980):
//       x, k = Fraction(3, 4) * Fraction(2) ** e, (e * 315653 - 130967) >> 20
//       assert Fraction(10) ** k <= x < Fraction(10) ** (k + 1)
constexpr int floorLog10ThreeQuartersPow2(int e) { return floorShifted(e * 315653 - 130967, 20); }

// The decimal unit of the shortest digits for a binary exponent: 10^unitExponent puts from 1
// to 10 units between the midpoints around a double of that exponent (three quarters of
// 2^e apart below a power of two, else 2^e).
constexpr int unitExponentOf(int binaryExponent, bool nearerBelow) {
  return nearerBelow ? floorLog10ThreeQuartersPow2(binaryExponent) : floorLog10Pow2(binaryExponent);
}

// What the usual magnitudes need for their binary exponent, looked up in one load: the unit,
// the aligned power of five that scales to it, and the lift of the operands that puts the
// values times four in the high words of the products (see roundShortestPadded). A lift
// beyond 0 to 9 marks an exponent the products do not serve.
struct UsualScaling {
  std::uint64_t five;
  int unitExponent;
  int lift;
};
constexpr int kFirstUsualExponent = -100;
constexpr int kUsualExponents = 110;
constexpr UsualScaling usualScaling(int binaryExponent, bool nearerBelow) {
  const int unitExponent = unitExponentOf(binaryExponent, nearerBelow);
  const int scale = -unitExponent;
  if (scale < 0 || scale > kMaxAlignedFivePower) return {0, unitExponent, -1};
  const AlignedFive& aligned = kAlignedFives[static_cast<std::size_t>(scale)];
  // The values in quarters of 2^binaryExponent, divided by 2^(2 - binaryExponent - scale).
  const int right = 2 - binaryExponent - scale;
  return {aligned.power, unitExponent, 66 - aligned.shift - right};
}
// Rows: regular binades, then the bottoms of binades (below a power of two).
constexpr std::array<std::array<UsualScaling, kUsualExponents>, 2> kUsualScalings = [] {
  std::array<std::array<UsualScaling, kUsualExponents>, 2> table{};
  for (std::size_t row = 0; row < 2; ++row) {
    for (int i = 0; i < kUsualExponents; ++i) {
      table[row][static_cast<std::size_t>(i)] = usualScaling(kFirstUsualExponent + i, row == 1);
    }
  }
  return table;
}();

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

// The shortest digits by the method of Schubfach (Raffaello Giulietti, 2020): the value and the
// midpoints to its neighbours are scaled by the power of ten that puts between 1 and 10 units
// between the midpoints. Then at most one multiple of ten lies between them, which is the
// shortest form if there is one (its trailing zeros removed); else the shortest forms are whole
// units, and the nearest is the value rounded down or up. The scaling is exact integer
// arithmetic, so every comparison with a midpoint is exact.
bool roundShortestPadded(double magnitude, SignificantDigits* result) {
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
  // Below a power of two the neighbour is half as far, and the midpoints three quarters of a
  // binary digit apart.
  const bool nearerBelow = fraction == 0 && biasedExponent > 1;
  const std::uint64_t lowerGap = nearerBelow ? 1 : 2;
  // In units of 10^unitExponent: the value times four (for its first two binary digits after
  // the point), and the midpoints below and above, each rounded down and whether exactly.
  std::uint64_t quarters, lower, upper;
  bool quartersExact, lowerExact, upperExact;
  const auto row = static_cast<std::size_t>(binaryExponent - kFirstUsualExponent);
  const UsualScaling usual =
      row < kUsualExponents ? kUsualScalings[nearerBelow ? 1 : 0][row] : UsualScaling{0, 0, -1};
  int unitExponent = usual.unitExponent;
  const int lift = usual.lift;
  if (lift >= 0 && lift <= 9) {
    // The usual magnitudes, from about 1e-9 to 1e16: three products of words by a power of five
    // aligned below 2^60, no shifts of wide numbers. Below 2^55 lifted by at most 9 bits, an
    // operand fits a word.
    const std::uint64_t five = usual.five;
    const Wide middle = Wide{4 * mantissa << lift} * five;
    const Wide below = Wide{(4 * mantissa - lowerGap) << lift} * five;
    const Wide above = Wide{(4 * mantissa + 2) << lift} * five;
    quarters = static_cast<std::uint64_t>(middle >> 64);
    quartersExact = static_cast<std::uint64_t>(middle) == 0;
    const auto belowQuarters = static_cast<std::uint64_t>(below >> 64);
    const auto aboveQuarters = static_cast<std::uint64_t>(above >> 64);
    lower = belowQuarters >> 2;
    upper = aboveQuarters >> 2;
    lowerExact = (belowQuarters & 3) == 0 && static_cast<std::uint64_t>(below) == 0;
    upperExact = (aboveQuarters & 3) == 0 && static_cast<std::uint64_t>(above) == 0;
  } else {
    unitExponent = unitExponentOf(binaryExponent, nearerBelow);
    const int scale = -unitExponent;
    // In quarters of the binary digit, so that the midpoints are integers.
    const int quarterExponent = binaryExponent - 2;
    if (!scaleExactly(4 * mantissa, binaryExponent, scale, &quarters, &quartersExact) ||
        !scaleExactly(4 * mantissa - lowerGap, quarterExponent, scale, &lower, &lowerExact) ||
        !scaleExactly(4 * mantissa + 2, quarterExponent, scale, &upper, &upperExact)) {
      return false;
    }
  }
  // The least and the greatest whole units that read back.
  const std::uint64_t least = lower + (acceptBounds && lowerExact ? 0 : 1);
  const std::uint64_t greatest = upper - (!acceptBounds && upperExact ? 1 : 0);
  const std::uint64_t down = quarters >> 2;
  const std::uint64_t tensDown = down / 10 * 10;
  std::uint64_t digits;
  if (tensDown >= least || tensDown + 10 <= greatest) {
    digits = tensDown >= least ? tensDown : tensDown + 10;
  } else {
    const unsigned downReads = down >= least ? 1 : 0;
    const unsigned upReads = down + 1 <= greatest ? 1 : 0;
    // Up when the remainder in quarters is above a half, or a half exactly and `down` odd: a
    // half (2) goes above 2 unless the tie goes down. Computed without branches, which would
    // follow the value's random low digits.
    const unsigned tieDown = (quartersExact ? 1u : 0u) & ~static_cast<unsigned>(down) & 1u;
    const unsigned nearerUp = (static_cast<unsigned>(quarters & 3) + (tieDown ^ 1u)) > 2 ? 1 : 0;
    digits = down + (upReads & ((downReads ^ 1u) | nearerUp));
  }
  // The value is from 2^52 to 10 * 2^53 units: its digits and its neighbours' number 16 or 17.
  constexpr std::uint64_t kSeventeenDigits = kPowersOfTen[kMaxSignificantDigits - 1];
  const bool seventeen = digits >= kSeventeenDigits;
  result->digits = seventeen ? digits : digits * 10;
  result->exponent =
      unitExponent + (seventeen ? kMaxSignificantDigits : kMaxSignificantDigits - 1) - 1;
  return true;
}

#else

bool roundSignificant(double, int, SignificantDigits*) { return false; }

bool roundShortestPadded(double, SignificantDigits*) { return false; }

#endif

}  // namespace detail
}  // namespace Json

// The correctly rounded leading decimal digits of a double, by exact integer arithmetic.
#ifndef GROVE_VALUE_SIGNIFICANT_DIGITS_H
#define GROVE_VALUE_SIGNIFICANT_DIGITS_H

#include <array>
#include <cstddef>
#include <cstdint>

namespace Json {
namespace detail {

/// A positive double rounded to `count` significant decimal digits: the value is about
/// `digits` × 10^(`exponent` - `count` + 1), and `digits` has exactly `count` digits.
struct SignificantDigits {
  std::uint64_t digits;
  int exponent;  ///< the decimal exponent of the leading digit, after rounding
};

/// The most significant digits `roundSignificant` gives.
constexpr int kMaxSignificantDigits = 17;

/// base^0 to base^(Count - 1), as long as they fit.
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

/// 10^0 to 10^kMaxSignificantDigits.
inline constexpr std::array<std::uint64_t, kMaxSignificantDigits + 1> kPowersOfTen =
    powersOf<kMaxSignificantDigits + 1>(10);

/// Rounds the finite, positive `magnitude` to `count` (1 to `kMaxSignificantDigits`)
/// significant digits, ties to even, as "%.*e" does. Returns false, leaving `*result` as it
/// was, for magnitudes whose scaled value exceeds the fixed-width arithmetic (those far below
/// 1e-11 or beyond about 1e38, and subnormals); callers then need a general formatter.
bool roundSignificant(double magnitude, int count, SignificantDigits* result);

/// The shortest digits of the finite, positive `magnitude` as `roundShortest` gives them, with
/// zeros added to make 17 digits (the writers store them as fixed runs of eight and count the
/// significant ones there); `exponent` is the same. False where `roundShortest` is.
bool roundShortestPadded(double magnitude, SignificantDigits* result);

/// The shortest digits of the finite, positive `magnitude` that read back as it (round to
/// nearest, ties to even), the one nearest to it among several of that length (ties to even):
/// the digits `std::to_chars` gives for the shortest form, `digits` with `*count` digits.
/// Returns false, leaving the results as they were, where the fixed-width arithmetic does not
/// reach (as for `roundSignificant`); callers then need a general formatter.
inline bool roundShortest(double magnitude, SignificantDigits* result, int* count) {
  SignificantDigits padded;
  if (!roundShortestPadded(magnitude, &padded)) return false;
  int significant = kMaxSignificantDigits;
  for (; padded.digits % 10 == 0; padded.digits /= 10) --significant;
  *result = padded;
  *count = significant;
  return true;
}

}  // namespace detail
}  // namespace Json

#endif  // GROVE_VALUE_SIGNIFICANT_DIGITS_H

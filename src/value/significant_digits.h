// The correctly rounded leading decimal digits of a double, by exact integer arithmetic.
#ifndef GROVE_VALUE_SIGNIFICANT_DIGITS_H
#define GROVE_VALUE_SIGNIFICANT_DIGITS_H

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

/// Rounds the finite, positive `magnitude` to `count` (1 to `kMaxSignificantDigits`)
/// significant digits, ties to even, as "%.*e" does. Returns false, leaving `*result` as it
/// was, for magnitudes whose scaled value exceeds the fixed-width arithmetic (those far below
/// 1e-11 or beyond about 1e38, and subnormals); callers then need a general formatter.
bool roundSignificant(double magnitude, int count, SignificantDigits* result);

}  // namespace detail
}  // namespace Json

#endif  // GROVE_VALUE_SIGNIFICANT_DIGITS_H

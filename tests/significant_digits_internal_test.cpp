// Exactly rounded significant digits, and the "%.*g" double text built on them, checked
// against the C library's printf over every binary exponent and millions of random doubles.
#include "value/significant_digits.h"

#include "test_support.h"

#include "value/number_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

using Json::detail::formatDouble;
using Json::detail::kMaxSignificantDigits;
using Json::detail::roundSignificant;
using Json::detail::SignificantDigits;

double fromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// "%.*g" in the C locale (the tests never change it), with ".0" after an integral text.
std::string printfText(double value, int precision) {
  char buffer[64];
  const int length = std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
  std::string text(buffer, static_cast<std::size_t>(length));
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string groveText(double value, int precision) {
  return formatDouble(value, false, static_cast<unsigned int>(precision), Json::significantDigits);
}

TEST(SignificantDigits, RoundsToNearestWithTiesToEven) {
  struct Case {
    const char* name;
    double value;
    int count;
    std::uint64_t digits;
    int exponent;
  };
  const Case cases[] = {
      {"one", 1.0, 17, 10000000000000000u, 0},
      {"tenth", 0.1, 17, 10000000000000001u, -1},
      {"tie rounds down to even", 2.5, 1, 2, 0},
      {"tie rounds up to even", 3.5, 1, 4, 0},
      {"rounding reaches the next power of ten", 9.5, 1, 1, 1},
      {"just below a power of ten", 0.099999999999999992, 16, 9999999999999999u, -2},
      {"rounded up to a power of ten", 0.099999999999999992, 15, 100000000000000u, -1},
      {"largest integer of 53 bits", 9007199254740991.0, 17, 90071992547409910u, 15},
      {"a quarter past, tie at the 17th digit", 2251799813685247.75, 17, 22517998136852478u, 15},
      {"three quarters, tie at the 17th digit", 2251799813685246.25, 17, 22517998136852462u, 15},
      {"small magnitude", 1e-10, 17, 10000000000000000u, -10},
      {"1e38", 1e38, 17, 99999999999999998u, 37},
  };
  for (const Case& c : cases) {
    SignificantDigits rounded{};
    ASSERT_TRUE(roundSignificant(c.value, c.count, &rounded)) << c.name;
    EXPECT_EQ(rounded.digits, c.digits) << c.name;
    EXPECT_EQ(rounded.exponent, c.exponent) << c.name;
  }
}

TEST(SignificantDigits, DeclinesWhatTheFixedWidthArithmeticCannotHold) {
  const double values[] = {1e-300, std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::min() / 2, 1e300,
                           std::numeric_limits<double>::max()};
  for (double value : values) {
    SignificantDigits rounded{7, 7};
    EXPECT_FALSE(roundSignificant(value, kMaxSignificantDigits, &rounded)) << value;
    EXPECT_EQ(rounded.digits, 7u) << value;
    EXPECT_EQ(rounded.exponent, 7) << value;
  }
}

// The first guess of the decimal exponent depends on the binary exponent alone, so the lowest,
// highest and a few other mantissas of every binade cover each guess and its correction.
TEST(SignificantDigits, EveryBinadeAndPrecisionMatchesPrintf) {
  std::mt19937_64 random(1);
  const std::uint64_t fractionMask = (std::uint64_t{1} << 52) - 1;
  for (std::uint64_t biased = 0; biased < 2047; ++biased) {
    const std::uint64_t fractions[] = {
        0, fractionMask, random() & fractionMask, random() & fractionMask, 1, fractionMask - 1};
    for (std::uint64_t fraction : fractions) {
      const double value = fromBits(biased << 52 | fraction);
      for (int precision = 0; precision <= kMaxSignificantDigits; ++precision) {
        ASSERT_EQ(groveText(value, precision), printfText(value, precision))
            << std::hexfloat << value << " precision " << precision;
        ASSERT_EQ(groveText(-value, precision), printfText(-value, precision))
            << std::hexfloat << -value << " precision " << precision;
      }
    }
  }
}

// Two million doubles at the writers' default precision, most of them where the exact
// arithmetic applies: any bit pattern, every decimal magnitude the arithmetic covers,
// coordinates with a dozen or more digits as in geographic data, and exact ties.
TEST(SignificantDigits, RandomDoublesMatchPrintfAtSeventeenDigits) {
  std::mt19937_64 random(20261220);
  std::uniform_real_distribution<double> unit(1.0, 10.0);
  std::uniform_int_distribution<int> decade(-12, 40);
  std::uniform_real_distribution<double> coordinate(-180.0, 180.0);
  const std::uint64_t top = std::uint64_t{1} << 53;
  for (int i = 0; i < 2000000; ++i) {
    double value = 0;
    switch (i % 4) {
      case 0:
        value = fromBits(random());
        if (!std::isfinite(value)) continue;
        break;
      case 1:
        value = unit(random) * std::pow(10.0, decade(random));
        break;
      case 2:
        value = coordinate(random);
        break;
      default:
        // An odd integer below 2^53 over 4 or 2 ends in 25, 75 or 5: a tie at some digit.
        value = static_cast<double>((random() % top) | 1) / (i % 8 == 3 ? 4 : 2);
        break;
    }
    ASSERT_EQ(groveText(value, kMaxSignificantDigits), printfText(value, kMaxSignificantDigits))
        << std::hexfloat << value;
  }
}

}  // namespace

// The shortest digits of a double and the text built on them, checked against std::to_chars
// (the shortest form that reads back) over every binade, the edges of the fixed and exponent
// notations, and millions of random doubles.
#include "value/significant_digits.h"

#include "test_support.h"

#include "value/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

using Json::detail::formatDouble;
using Json::detail::roundShortest;
using Json::detail::SignificantDigits;

double fromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// std::to_chars's shortest form, with ".0" after an integral text.
std::string toCharsText(double value) {
  char buffer[64];
  const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string groveText(double value) { return formatDouble(value, false, 17, Json::shortestDigits); }

TEST(ShortestDigits, GivesTheFewestDigitsNearestTheValue) {
  struct Case {
    const char* name;
    double value;
    std::uint64_t digits;
    int count;
    int exponent;
  };
  const Case cases[] = {
      {"one", 1.0, 1, 1, 0},
      {"a tenth", 0.1, 1, 1, -1},
      {"two thirds", 2.0 / 3, 6666666666666666u, 16, -1},
      {"2^53", 9007199254740992.0, 9007199254740992u, 16, 15},
      {"2^60, far from its shortest digits", 1152921504606846976.0, 1152921504606847u, 16, 18},
      {"the seventeen digits some doubles need", 0.30000000000000004, 30000000000000004u, 17, -1},
      {"the largest integer of 53 bits", 9007199254740991.0, 9007199254740991u, 16, 15},
      {"1e22", 1e22, 1, 1, 22},
      {"1e23 is not the double 1e23 reads as", 1e23, 1, 1, 23},
  };
  for (const Case& c : cases) {
    SignificantDigits shortest{};
    int count = 0;
    ASSERT_TRUE(roundShortest(c.value, &shortest, &count)) << c.name;
    EXPECT_EQ(shortest.digits, c.digits) << c.name;
    EXPECT_EQ(count, c.count) << c.name;
    EXPECT_EQ(shortest.exponent, c.exponent) << c.name;
  }
}

TEST(ShortestDigits, DeclinesWhatTheFixedWidthArithmeticCannotHold) {
  const double values[] = {1e-300, std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::min() / 2, 1e300,
                           std::numeric_limits<double>::max()};
  for (double value : values) {
    SignificantDigits shortest{7, 7};
    int count = 7;
    EXPECT_FALSE(roundShortest(value, &shortest, &count)) << value;
    EXPECT_EQ(shortest.digits, 7u) << value;
    EXPECT_EQ(count, 7) << value;
  }
}

// Where the fixed notation gives way to the exponent one, zeros included, either sign.
TEST(ShortestDigits, TextsMatchToCharsAtTheEdgesOfEachNotation) {
  const double values[] = {0.0,
                           1e-5,
                           1e-4,
                           0.001,
                           0.00012,
                           0.000123,
                           1.5e-4,
                           123456.,
                           1e15,
                           1e16,
                           1e17,
                           1.5e16,
                           1.25e21,
                           1e21,
                           1e22,
                           1e23,
                           1234e18,
                           2.5,
                           100.0,
                           5e-324,
                           1.7976931348623157e308,
                           9007199254740992.0,
                           18014398509481988.0,
                           123456789012345680000.0};
  for (double value : values) {
    EXPECT_EQ(groveText(value), toCharsText(value)) << std::hexfloat << value;
    EXPECT_EQ(groveText(-value), toCharsText(-value)) << std::hexfloat << -value;
  }
}

// The first guess of the decimal exponent depends on the binary exponent alone, and the lower
// neighbour is nearer at the bottom of a binade: both ends and random mantissas of each.
TEST(ShortestDigits, EveryBinadeMatchesToChars) {
  std::mt19937_64 random(2);
  const std::uint64_t fractionMask = (std::uint64_t{1} << 52) - 1;
  for (std::uint64_t biased = 0; biased < 2047; ++biased) {
    const std::uint64_t fractions[] = {
        0, 1, 2, fractionMask, fractionMask - 1, random() & fractionMask, random() & fractionMask};
    for (std::uint64_t fraction : fractions) {
      const double value = fromBits(biased << 52 | fraction);
      ASSERT_EQ(groveText(value), toCharsText(value)) << std::hexfloat << value;
    }
  }
}

// Four million doubles: any bit pattern, the magnitudes the arithmetic covers and their edges,
// short decimals (whose shortest forms are short), geographic coordinates, and integers past
// 2^53.
TEST(ShortestDigits, RandomDoublesMatchToChars) {
  std::mt19937_64 random(20261221);
  std::uniform_real_distribution<double> coordinate(-180.0, 180.0);
  const std::uint64_t fractionMask = (std::uint64_t{1} << 52) - 1;
  for (int i = 0; i < 4000000; ++i) {
    double value = 0;
    switch (i % 5) {
      case 0:
        value = fromBits(random());
        if (!std::isfinite(value)) continue;
        break;
      case 1:
        value = fromBits((983 + random() % 100) << 52 | (random() & fractionMask));
        break;
      case 2:
        value = static_cast<double>(static_cast<std::int64_t>(random() % 2000000000) - 1000000000) /
                std::pow(10.0, static_cast<int>(random() % 12));
        break;
      case 3:
        value = coordinate(random);
        break;
      default:
        value = static_cast<double>(random() >> (random() % 12));
        break;
    }
    ASSERT_EQ(groveText(value), toCharsText(value)) << std::hexfloat << value;
  }
}

}  // namespace

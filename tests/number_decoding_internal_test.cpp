// The one-pass number reading against std::from_chars: random and halfway decimals near every
// limit of the fast path (19 significant digits, exponents of 27), and the integer kinds.
#include "reader/decoding.h"

#include "test_support.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

using Json::detail::ErrorList;
using Json::detail::Token;

// The value the reader makes of `text`, which must be a number.
Json::Value decode(const std::string& text) {
  const Token token{Json::detail::tokenNumber, text.data(), text.data() + text.size()};
  ErrorList errors;
  Json::Value value;
  EXPECT_TRUE(Json::detail::decodeNumber(token, value, 9223372036854775807u, errors)) << text;
  return value;
}

// The correctly rounded double of `text` (no leading '+'), as the C++ library reads it.
double reference(const std::string& text) {
  double value = 0.0;
  const std::from_chars_result result =
      std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(result.ec == std::errc() && result.ptr == text.data() + text.size()) << text;
  return value;
}

std::uint64_t bitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Expects `text` to read as a double bit for bit equal to the library's reading.
void expectSameDouble(const std::string& text) {
  const Json::Value value = decode(text);
  ASSERT_EQ(value.type(), Json::doubleValue) << text;
  EXPECT_EQ(bitsOf(value.asDouble()), bitsOf(reference(text))) << text;
}

// `digits` written with the decimal point after `point` of them (none when `point` is at the
// end) and the exponent in the form picked by `form`: none (when 0), "e", "E" or "e+".
std::string decimalText(bool negative, const std::string& digits, std::size_t point, int exponent,
                        unsigned form) {
  std::string text = negative ? "-" : "";
  text += digits.substr(0, point);
  if (point < digits.size()) text += "." + digits.substr(point);
  if (form % 4 == 0 && exponent == 0) return text;
  text += form % 4 == 2 ? 'E' : 'e';
  if (exponent < 0) {
    text += '-';
  } else if (form % 4 == 3) {
    text += '+';
  }
  return text + std::to_string(exponent < 0 ? -exponent : exponent);
}

TEST(NumberDecodingInternal, RandomDecimalsMatchTheLibraryReading) {
  std::mt19937_64 random(20261221);
  for (int i = 0; i < 200000; ++i) {
    const std::size_t length = 1 + random() % 21;  // up to two digits past the fast path
    std::string digits;
    for (std::size_t d = 0; d < length; ++d) digits += static_cast<char>('0' + random() % 10);
    const std::size_t point = random() % (length + 1);
    const int exponent = static_cast<int>(random() % 71) - 35;
    const std::string text = decimalText(random() % 2 == 0, digits, point, exponent,
                                         static_cast<unsigned>(random() % 5));
    if (text.find_first_of(".eE") == std::string::npos) continue;  // an integer
    expectSameDouble(text);
  }
}

// Integers exactly halfway between two neighbouring doubles (and one off either way), written
// plainly and as fractions of powers of ten: ties go to the even neighbour.
TEST(NumberDecodingInternal, HalfwayCasesRoundToEven) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t significand = (std::uint64_t(1) << 52) | (random() >> 12);
    const int shift = 1 + static_cast<int>(random() % 10);
    const std::uint64_t halfway = ((significand << 1) | 1) << (shift - 1);
    for (const std::uint64_t integer : {halfway - 1, halfway, halfway + 1}) {
      const std::string digits = std::to_string(integer);
      expectSameDouble(digits + ".0");
      expectSameDouble("-" + digits + "e0");
      // The same digits scaled by a power of ten within the fast path's exponents and past them.
      const std::size_t point = random() % (digits.size() + 1);
      const int exponent = static_cast<int>(random() % 61) - 30;
      expectSameDouble(decimalText(false, digits, point, exponent, 1));
    }
  }
}

// Doubles written back with 15 to 17 significant digits, as writers print them, over the whole
// range of magnitudes.
TEST(NumberDecodingInternal, PrintedDoublesReadBack) {
  std::mt19937_64 random(3);
  for (int i = 0; i < 100000; ++i) {
    std::uint64_t bits = random() & ~(std::uint64_t(1) << 63);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", 15 + i % 3, value);
    const std::string written = text;
    if (written.find_first_of(".e") == std::string::npos) continue;
    expectSameDouble(written);
  }
}

// Around 19 significant digits and exponents of 27 in magnitude, where the fast path ends.
TEST(NumberDecodingInternal, LimitsOfTheFastPath) {
  const char* const cases[] = {
      "9999999999999999999.0",
      "99999999999999999999.0",
      "0.0000000000000000000000000001",
      "1e27",
      "1e28",
      "1e-27",
      "1e-28",
      "18446744073709551615e27",
      "1.8446744073709551615e-8",
      "9007199254740993e0",
      "0.000000000000000000000000000000001234567890123456789",
      "1234567890123456789e-27",
      "4.9e-324",
      "0e9999",
      "00000000000000000000012.5",
      "1.50000000000000000000000",
      "-0.0",
      "0.e1",
      "-00.000e-5",
  };
  for (const char* text : cases) expectSameDouble(text);
}

// Every integer text of 1 to 21 digits, either sign: the kind and value of the integer path.
TEST(NumberDecodingInternal, RandomIntegersKeepTheirKinds) {
  std::mt19937_64 random(11);
  for (int i = 0; i < 100000; ++i) {
    const std::size_t length = 1 + random() % 21;
    std::string digits;
    for (std::size_t d = 0; d < length; ++d) digits += static_cast<char>('0' + random() % 10);
    const bool negative = random() % 2 == 0;
    const std::string text = (negative ? "-" : "") + digits;
    std::uint64_t magnitude = 0;
    const bool fits =
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude).ec == std::errc();
    const Json::Value value = decode(text);
    if (fits && !negative && magnitude <= std::uint64_t(INT64_MAX)) {
      EXPECT_EQ(value.type(), Json::intValue) << text;
      EXPECT_EQ(value.asLargestInt(), static_cast<std::int64_t>(magnitude)) << text;
    } else if (fits && !negative) {
      EXPECT_EQ(value.type(), Json::uintValue) << text;
      EXPECT_EQ(value.asLargestUInt(), magnitude) << text;
    } else if (fits && magnitude <= std::uint64_t(1) << 63) {
      EXPECT_EQ(value.type(), Json::intValue) << text;
      EXPECT_EQ(value.asLargestInt(), static_cast<std::int64_t>(0 - magnitude)) << text;
    } else {
      expectSameDouble(text);
    }
  }
}

}  // namespace

// The double path of the number decoder checked against std::from_chars bit for bit: millions of
// random doubles in the usual printed forms, random digit strings with exponents past both ends
// of the range, exact halfway points between neighbouring doubles and the texts just beside
// them, and a table of edge cases (including text that is no number).
#include "reader/decoding.h"

#include "test_support.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <system_error>

namespace {

using Json::detail::decodeNumber;
using Json::detail::ErrorList;
using Json::detail::Number;
using Json::detail::Token;

// Sanitizers slow every decode tenfold or more: fewer random cases there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kScale = 10;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(undefined_behavior_sanitizer)
constexpr int kScale = 10;
#else
constexpr int kScale = 1;
#endif
#else
constexpr int kScale = 1;
#endif

std::uint64_t bitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

double fromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// What the double path gave before it had a path of its own: std::from_chars after a leading
// '+', an out-of-range magnitude an infinity or zero of the text's sign (which one is checked
// where it matters by the edge table). `accepted` false for text that is no number.
struct Reference {
  bool accepted;
  bool outOfRange;
  double value;
};

Reference reference(const std::string& text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;
  double value = 0.0;
  const std::from_chars_result result = std::from_chars(begin, end, value);
  const bool outOfRange = result.ec == std::errc::result_out_of_range;
  const bool accepted = result.ptr == end && (result.ec == std::errc() || outOfRange);
  return {accepted, outOfRange, value};
}

// The decoder's reading of `text`, which holds a '.' or an exponent or is too long for an
// integer, so that it takes the double path.
bool decode(const std::string& text, double& value) {
  const Token token{Json::detail::TokenKind::number, text.data(), text.data() + text.size()};
  ErrorList errors;
  Number decoded;
  if (!decodeNumber(token, decoded, std::numeric_limits<Json::LargestInt>::max(), errors))
    return false;
  EXPECT_EQ(decoded.type, Json::doubleValue) << text;
  value = decoded.real;
  return true;
}

// Counts mismatches instead of failing on each, so that a fault shows a few examples and a total.
class Comparison {
 public:
  void check(const std::string& text) {
    const Reference expected = reference(text);
    double value = 0.0;
    const bool accepted = decode(text, value);
    bool same = accepted == expected.accepted;
    if (same && accepted) {
      if (expected.outOfRange) {
        const bool negative = text.find('-') == 0 || text.rfind("+-", 0) == 0;
        same = (std::isinf(value) || value == 0.0) && std::signbit(value) == negative;
      } else {
        same = bitsOf(value) == bitsOf(expected.value);
      }
    }
    if (!same && ++mismatches_ <= 10) {
      ADD_FAILURE() << "\"" << text << "\": decoded " << (accepted ? "" : "(rejected) ")
                    << std::hexfloat << value << ", from_chars "
                    << (expected.accepted ? "" : "(rejected) ") << expected.value;
    }
  }
  int mismatches() const { return mismatches_; }

 private:
  int mismatches_ = 0;
};

// A text that reaches the double path: an integral one gets an exponent.
std::string asDoubleText(std::string text) {
  if (text.find_first_of(".eEn") == std::string::npos) text += "e0";
  return text;
}

std::string printed(double value, int precision) {
  char buffer[64];
  const std::to_chars_result result = precision == 0
                                          ? std::to_chars(buffer, buffer + sizeof buffer, value)
                                          : std::to_chars(buffer, buffer + sizeof buffer, value,
                                                          std::chars_format::general, precision);
  return asDoubleText(std::string(buffer, result.ptr));
}

TEST(DoubleDecoding, RandomDoublesInEveryPrintedForm) {
  std::mt19937_64 random(20210101);
  std::uniform_real_distribution<double> coordinate(-180.0, 180.0);
  Comparison comparison;
  const int count = 1000000 / kScale;
  for (int i = 0; i < count; ++i) {
    // Any finite bit pattern (every binade, subnormals included), then values like map data's.
    double value = fromBits(random());
    if (!std::isfinite(value)) continue;
    if (i % 2 == 1) value = coordinate(random);
    for (const int precision : {17, 15, 6, 0}) comparison.check(printed(value, precision));
  }
  EXPECT_EQ(comparison.mismatches(), 0);
}

TEST(DoubleDecoding, RandomDigitStringsWithExponentsPastTheRange) {
  std::mt19937_64 random(42);
  Comparison comparison;
  const int count = 1000000 / kScale;
  for (int i = 0; i < count; ++i) {
    const int length = 1 + static_cast<int>(random() % 40);
    std::string text;
    if (random() % 4 == 0) text += '-';
    const std::size_t digitsStart = text.size();
    for (int d = 0; d < length; ++d) text += static_cast<char>('0' + random() % 10);
    if (random() % 3 == 0) {  // runs of zeros, where digits left out are all zero
      for (std::size_t d = digitsStart + 1 + random() % 20; d < text.size(); ++d) text[d] = '0';
    }
    if (random() % 2 == 0) {
      text.insert(digitsStart + random() % (text.size() - digitsStart + 1), 1, '.');
    }
    const int exponent = static_cast<int>(random() % 701) - 350;
    text += (random() % 2 == 0 ? "e" : "E") + std::to_string(exponent);
    comparison.check(text);
  }
  EXPECT_EQ(comparison.mismatches(), 0);
}

__extension__ typedef unsigned __int128 Wide;

std::string decimalText(Wide value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  return digits;
}

// Exactly halfway between a double and the next one up, written out in full, and the texts one
// unit above and below in the last digit: ties to even, and the two sides of it.
TEST(DoubleDecoding, HalfwayPointsAndTheirNeighbours) {
  std::mt19937_64 random(7);
  Comparison comparison;
  const int count = 200000 / kScale;
  for (int i = 0; i < count; ++i) {
    // A double in [2^k, 2^(k+1)) with ulp 2^(k-52): the midpoint is (2M+1) * 2^(k-53).
    const int k = 22 + static_cast<int>(random() % 52);  // 22..73
    const std::uint64_t significand = (std::uint64_t{1} << 52) | (random() >> 12);
    const Wide odd = 2 * static_cast<Wide>(significand) + 1;
    std::string digits;
    int fractionDigits = 0;
    if (k >= 53) {
      digits = decimalText(odd << (k - 53));
    } else {
      // (2M+1) * 2^-p == (2M+1) * 5^p / 10^p, with p <= 31 so the product fits 128 bits.
      fractionDigits = 53 - k;
      Wide power = 1;
      for (int p = 0; p < fractionDigits; ++p) power *= 5;
      digits = decimalText(odd * power);
    }
    for (const int change : {0, 1, -1}) {
      std::string text = digits;
      std::size_t last = text.size() - 1;
      if (change == 1) {
        while (text[last] == '9') text[last--] = '0';
        ++text[last];
      } else if (change == -1) {
        while (text[last] == '0') text[last--] = '9';
        --text[last];
      }
      if (fractionDigits == 0) {
        comparison.check(text + ".0");
        comparison.check(text + "000e-3");
      } else {
        comparison.check(text + "e-" + std::to_string(fractionDigits));
        text.insert(text.size() - static_cast<std::size_t>(fractionDigits), 1, '.');
        comparison.check(text);
      }
    }
  }
  EXPECT_EQ(comparison.mismatches(), 0);
}

TEST(DoubleDecoding, EdgeCases) {
  const std::string zeros300(300, '0');
  const std::string cases[] = {
      // Around 2^53, where integers stop being exact.
      "9007199254740992.0", "9007199254740993.0", "9007199254740993e0", "90071992547409930e-1",
      "9007199254740994.0", "9007199254740995.0", "9007199254740993.000000000000000000001",
      "18014398509481986.0", "18014398509481990.0", "18446744073709551615.0",
      "18446744073709551616.0", "9999999999999999999.0", "10000000000000000000.0",
      // Exact halfway points of 1 + 2^-53, and beside them.
      "1.00000000000000011102230246251565404236316680908203125",
      "1.00000000000000011102230246251565404236316680908203124",
      "1.00000000000000011102230246251565404236316680908203126",
      "1.0000000000000002220446049250313080847263336181640625",
      // Clinger's limits and famous hard cases.
      "1e22", "1e23", "9007199254740992e22", "9007199254740993e22", "9007199254740992e-22",
      "8.98846567431158e307", "7.2057594037927933e16", "2.2250738585072012e-308", "0.1", "0.3",
      "123456789012345678e-5", "1.2345678901234567890123456789e-5",
      // The largest double, and where rounding passes it.
      "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308",
      "17976931348623157" + zeros300 + ".0", "1e308", "1e309", "1e400", "-1e400", "1e999999999",
      "1e99999999999999999999",
      // The smallest normal and subnormal doubles, and below them.
      "2.2250738585072014e-308", "2.2250738585072011e-308", "4.9406564584124654e-324", "5e-324",
      "3e-324", "2.4703282292062328e-324", "2.4703282292062327e-324", "2e-324", "1e-324", "1e-400",
      "-1e-400", "1e-999999999", "1e-99999999999999999999",
      // Long mantissas with exponents near the limits.
      "123456789012345678901234567890e-350", "123456789012345678901234567890e279",
      "123456789012345678901234567890e280", "0." + zeros300 + "1e-7", "0." + zeros300 + "1e-30",
      "0." + zeros300 + "1e300", "1" + zeros300 + "e-300", "1" + zeros300 + "e9",
      "1" + zeros300 + "1e-300", "0." + zeros300 + "123456789012345678901234567890e310",
      // Zeros, signs and the shapes of the text.
      "0.0", "-0.0", "+0.0", "0e400", "-0e-400", "0.000e99999999999", "00.5", "-00.000125", "+1.5",
      "+-1.5", "-.5", ".5", "5.", "-5.e3", "1E5", "1e+5", "1e-5", "1e05", "1.5e", "1e+", "1e-", "+",
      ".", ".e1", "-.e1", "e5", "1.5.5", "1e5e5", "1ee5", "1x", "0x1p3", "inf", "nan", "1,5"};
  Comparison comparison;
  for (const std::string& text : cases) comparison.check(text);
  EXPECT_EQ(comparison.mismatches(), 0);

  // Out-of-range magnitudes: which of an infinity and a zero.
  const struct {
    const char* text;
    double expected;
  } outOfRange[] = {{"1.7976931348623159e308", HUGE_VAL},
                    {"-1e400", -HUGE_VAL},
                    {"1e99999999999999999999", HUGE_VAL},
                    {"2e-324", 0.0},
                    {"-1e-400", -0.0},
                    {"1e-99999999999999999999", 0.0}};
  for (const auto& item : outOfRange) {
    double value = 1.0;
    ASSERT_TRUE(decode(item.text, value)) << item.text;
    EXPECT_EQ(bitsOf(value), bitsOf(item.expected)) << item.text;
  }
}

}  // namespace

// Number tokens to values: integer kinds and thresholds, the double path, numeric member names.
#include <grove/reader.h>

#include "reader_support.h"
#include "test_support.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using grove_test::describe;
using grove_test::parseWith;

// One row of a table test: the text goes through parseWith, and the root it yields goes through
// describe, whose prefix names the kind (i: signed, u: unsigned, d: double). One string comparison
// therefore checks kind and value together: reading "1.0" as i:1 would fail against d:1 although
// the numbers are equal.
struct NumberCase {
  const char* text;
  const char* value;  // as grove_test::describe shows it
};

// Signed integers end at 9223372036854775807, unsigned ones at 18446744073709551615, and larger
// magnitudes become doubles. 18446744073709551619 exceeds the unsigned limit only in its last
// digit, while 184467440737095516150 has one digit too many. Leading zeros do not count towards
// the length, and a lone "-" reads as 0.
TEST(NumberDecoding, IntegerKindsAndThresholds) {
  const NumberCase cases[] = {
      {"0", "i:0"},
      {"-0", "i:0"},
      {"-", "i:0"},
      {"9223372036854775807", "i:9223372036854775807"},
      {"9223372036854775808", "u:9223372036854775808"},
      {"18446744073709551615", "u:18446744073709551615"},
      {"18446744073709551616", "d:1.8446744073709552e+19"},
      {"18446744073709551619", "d:1.8446744073709552e+19"},
      {"184467440737095516150", "d:1.8446744073709552e+20"},
      {"1844674407370955162", "i:1844674407370955162"},
      {"-9223372036854775808", "i:-9223372036854775808"},
      {"-9223372036854775809", "d:-9.2233720368547758e+18"},
      {"-9223372036854775810", "d:-9.2233720368547758e+18"},
      {"00000000000000000000000001", "i:1"},
      {"-007", "i:-7"},
  };
  for (const NumberCase& c : cases) {
    const grove_test::Parsed parsed = parseWith(c.text);
    EXPECT_TRUE(parsed.ok) << c.text << parsed.errors;
    EXPECT_EQ(describe(parsed.root), c.value) << c.text;
  }
}

// Integers of every length, so that runs of digits taken several at a time meet every end,
// and numbers whose fraction or exponent starts after such a run.
TEST(NumberDecoding, IntegersOfEveryLength) {
  const std::string digits = "91234567890123456789";
  for (std::size_t length = 1; length <= 19; ++length) {
    // The text is the tail of the digits, so some lengths begin with a zero: length 10 gives
    // "0123456789". Passing it through stoull and to_string drops that zero, as the reader does.
    // The longest tail, 1234567890123456789, still fits the signed kind with either sign.
    const std::string text = digits.substr(digits.size() - length);
    const std::string expected = std::to_string(std::stoull(text));
    EXPECT_EQ(describe(parseWith(text.c_str()).root), "i:" + expected) << text;
    EXPECT_EQ(describe(parseWith(("-" + text).c_str()).root), "i:-" + expected) << text;
  }
  EXPECT_EQ(describe(parseWith("12345678901234567890").root), "u:12345678901234567890");
  EXPECT_EQ(describe(parseWith("123456789.5").root), "d:123456789.5");
  EXPECT_EQ(describe(parseWith("12345678e3").root), "d:12345678000");
  // The double holds this number exactly; the missing 5 comes from showing 17 significant digits.
  // Sixteen stand before the point, which leaves one place, and the tie .25 goes to the even digit
  // 2.
  EXPECT_EQ(describe(parseWith("1234567812345678.25").root), "d:1234567812345678.2");
}

// 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes down to the even
// 9007199254740992; 9007199254740995 goes up to 9007199254740996 for the same reason.
// 2.4703282292062328e-324 lies just above half the smallest subnormal, so it rounds up to it and
// not to zero. A leading plus makes even "+5" a double.
TEST(NumberDecoding, DoublesAreCorrectlyRounded) {
  const NumberCase cases[] = {
      {"1.0", "d:1"},
      {"1e2", "d:100"},
      {"-0.0", "d:-0"},
      {"+5", "d:5"},
      {"1.", "d:1"},
      {"-.5", "d:-0.5"},
      {"1E+2", "d:100"},
      {"1.e5", "d:100000"},
      {"0.1", "d:0.10000000000000001"},
      {"9007199254740993.0", "d:9007199254740992"},
      {"9007199254740995.0", "d:9007199254740996"},
      {"2.2250738585072011e-308", "d:2.2250738585072009e-308"},
      {"0.30000000000000000000000000000000000000000000000001", "d:0.29999999999999999"},
      {"123456789012345678901234567890", "d:1.2345678901234568e+29"},
      {"1.7976931348623157e308", "d:1.7976931348623157e+308"},
      {"1.7976931348623158e308", "d:1.7976931348623157e+308"},
      {"4.9e-324", "d:4.9406564584124654e-324"},
      {"2.4703282292062328e-324", "d:4.9406564584124654e-324"},
  };
  for (const NumberCase& c : cases) {
    const grove_test::Parsed parsed = parseWith(c.text);
    EXPECT_TRUE(parsed.ok) << c.text << parsed.errors;
    EXPECT_EQ(describe(parsed.root), c.value) << c.text;
  }
}

// The scanner gathers a decimal's digits as it finds the token's end: the tree parse gives the
// double std::from_chars gives, whether the number ends the text (with fewer than eight bytes
// left, or more) or stands among others.
TEST(NumberDecoding, ParsedDoublesMatchFromCharsWhereverTheyStand) {
  std::mt19937_64 random(2024);
  std::uniform_real_distribution<double> coordinate(-180.0, 180.0);
  int mismatches = 0;
  for (int i = 0; i < 3000; ++i) {
    double value = coordinate(random);
    // Every third sample is a raw bit pattern, which reaches exponents the coordinates never have.
    // Infinities and NaNs are skipped because they print without digits.
    if (i % 3 == 0) {
      const std::uint64_t bits = random();
      std::memcpy(&value, &bits, sizeof value);
      if (!std::isfinite(value)) continue;
    }
    for (const int precision : {17, 15, 6, 3}) {
      char buffer[64];
      const std::to_chars_result printed = std::to_chars(buffer, buffer + sizeof buffer, value,
                                                         std::chars_format::general, precision);
      const std::string text(buffer, printed.ptr);
      if (text.find_first_of(".e") == std::string::npos) continue;  // an integer's own path
      // The expected double comes from the printed text, not from the value, since fewer digits
      // name another number: 12.3456 at precision 3 prints as 12.3.
      double expected = 0.0;
      std::from_chars(text.data(), text.data() + text.size(), expected);
      const std::string documents[] = {text, "[" + text + "]", "[" + text + ",1]",
                                       "{\"a\":[" + text + ", " + text + "]}"};
      for (const std::string& document : documents) {
        const grove_test::Parsed parsed = parseWith(document);
        // Follows the first child down to the number, so the object document checks the first of
        // its two copies. The child is copied before the assignment because it lives inside the
        // value being replaced.
        Json::Value number = parsed.root;
        while (number.isArray() || number.isObject()) number = Json::Value(*number.begin());
        const double read = number.asDouble();
        // Comparing bytes tells -0.0 from 0.0, which == does not.
        const bool same = parsed.ok && std::memcmp(&read, &expected, sizeof read) == 0;
        // Every mismatch is counted, but only the first ten are printed, so a broad failure stays
        // readable.
        if (!same && ++mismatches <= 10) ADD_FAILURE() << document << ": " << describe(parsed.root);
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// Too large a magnitude reads as infinity and too small a one as zero, both with the sign kept and
// the parse successful. An exponent of any length is accepted: its sign decides the result unless
// the digits are all zero. 2.4703282292062327e-324 is just below half the smallest subnormal, so
// it becomes 0.
TEST(NumberDecoding, OutOfRangeMagnitudesNeedNoError) {
  const NumberCase cases[] = {
      {"1e400", "d:inf"},
      {"-1e400", "d:-inf"},
      {"1.7976931348623159e308", "d:inf"},
      {"1e99999999999999999999", "d:inf"},
      {"0.00000000000000000001e99999999999999999999", "d:inf"},
      {"1e-400", "d:0"},
      {"-1e-400", "d:-0"},
      {"2.4703282292062327e-324", "d:0"},
      {"1000000000000000000000e-99999999999999999999", "d:0"},
      {"0e99999999999999999999", "d:0"},
  };
  for (const NumberCase& c : cases) {
    const grove_test::Parsed parsed = parseWith(c.text);
    EXPECT_TRUE(parsed.ok) << c.text << parsed.errors;
    EXPECT_EQ(describe(parsed.root), c.value) << c.text;
  }
  std::string longNumber(400, '9');
  EXPECT_EQ(describe(parseWith(longNumber).root), "d:inf");
  EXPECT_EQ(describe(parseWith("0." + std::string(400, '0') + "1").root), "d:0");
  // The zeros after the point count towards the magnitude: 300 of them and a 1 make 1e-301, still
  // a normal double, whereas 400 make 1e-401, which is zero.
  EXPECT_EQ(describe(parseWith("0." + std::string(300, '0') + "1").root),
            "d:1.0000000000000001e-301");
}

TEST(NumberDecoding, FailuresKeepTheValueAndName) {
  const char* cases[] = {"+", "-.", "1e", "1e+", "-e5", "+.", "1.5E-"};
  for (const char* text : cases) {
    // Starting from 7 shows that a failed parse leaves the caller's root as it was.
    Json::Value root(7);
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    const std::string doc(text);
    EXPECT_FALSE(reader->parse(doc.data(), doc.data() + doc.size(), &root, &errors)) << text;
    EXPECT_EQ(errors, "* Line 1, Column 1\n  '" + doc + "' is not a number.\n");
    EXPECT_EQ(describe(root), "i:7") << text;
  }
}

// A numeric name is decoded and written back from its value, so 007 becomes "7" and a lone "-"
// becomes "0".
TEST(NumberDecoding, NumericMemberNames) {
  const struct {
    const char* text;
    const char* value;
  } cases[] = {
      {"{1:2}", "{\"1\":i:2}"},
      {"{007:2}", "{\"7\":i:2}"},
      {"{1.5:2}", "{\"1.5\":i:2}"},
      {"{-:2}", "{\"0\":i:2}"},
      {"{18446744073709551615:2}", "{\"18446744073709551615\":i:2}"},
  };
  for (const auto& c : cases) {
    const grove_test::Parsed parsed = parseWith(c.text, {{"allowNumericKeys", true}});
    EXPECT_TRUE(parsed.ok) << c.text << parsed.errors;
    EXPECT_EQ(describe(parsed.root), c.value) << c.text;
  }
  // A name that is no number is reported at its own column, and no member is added.
  const grove_test::Parsed failed = parseWith("{1e:2}", {{"allowNumericKeys", true}});
  EXPECT_EQ(failed.errors, "* Line 1, Column 2\n  '1e' is not a number.\n");
  EXPECT_EQ(describe(failed.root), "{}");
}

// Offsets are half-open byte positions: 12 fills bytes 2 and 3, so its limit is 4. The span of
// -3.5e1 starts at its minus sign, byte 6.
TEST(NumberDecoding, OffsetsAreTheTokensSpan) {
  const grove_test::Parsed parsed = parseWith("[ 12, -3.5e1 ]");
  ASSERT_TRUE(parsed.ok);
  EXPECT_EQ(parsed.root[0].getOffsetStart(), 2);
  EXPECT_EQ(parsed.root[0].getOffsetLimit(), 4);
  EXPECT_EQ(parsed.root[1].getOffsetStart(), 6);
  EXPECT_EQ(parsed.root[1].getOffsetLimit(), 12);
}

}  // namespace

// Number text: integer, double and boolean texts, checked against the C library's printf.
#include <grove/writer.h>

#include <grove/reader.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

using Json::decimalPlaces;
using Json::PrecisionType;
using Json::shortestDigits;
using Json::significantDigits;
using Json::valueToString;

// printf with the precision as its argument; the format is a literal so that it is checked.
int printDouble(char* buffer, std::size_t size, double value, unsigned int precision,
                PrecisionType type) {
  // The * in the format takes an int. The largest unsigned precision would not fit, so tests that
  // use it compare with a literal text instead.
  const int digits = static_cast<int>(precision);
  return type == significantDigits ? std::snprintf(buffer, size, "%.*g", digits, value)
                                   : std::snprintf(buffer, size, "%.*f", digits, value);
}

// The double text built the slow, obvious way: printf in the C locale, then the same fix-ups.
std::string referenceText(double value, unsigned int precision, PrecisionType type) {
  // snprintf returns the length the whole text needs, without the terminator, so 36 or more means
  // that this buffer cut it short. The second call then prints into exactly length + 1 bytes. Only
  // finite values may come here, as nothing turns a NaN into null or an infinity into 1e+9999.
  std::string text(36, '\0');
  int length = printDouble(&text[0], text.size(), value, precision, type);
  if (static_cast<std::size_t>(length) >= text.size()) {
    text.assign(static_cast<std::size_t>(length) + 1, '\0');
    length = printDouble(&text[0], text.size(), value, precision, type);
  }
  // Drops the terminator and the unused zero bytes, which would otherwise count as text in the
  // searches below.
  text.resize(static_cast<std::size_t>(length));
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  // This has to come before the trimming. With the point in place, 1e20 to 0 places keeps its
  // integer zeros; without it, the loop below would eat them.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  // Only %f leaves padding zeros, since %g removes its own. The loop stops at a zero that follows
  // the point, so 3.00 becomes 3.0 and 1.250 becomes 1.25.
  if (type == decimalPlaces) {
    while (text.back() == '0' && text[text.size() - 2] != '.') text.pop_back();
  }
  return text;
}

// The shortest form: std::to_chars without a format, then ".0" when the text has neither a
// point nor an exponent.
std::string shortestReference(double value) {
  // to_chars writes no terminator, so the string is built from the start of the buffer and the
  // returned end.
  char buffer[64];
  const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

// Copying the bytes keeps the pattern exactly, where a cast would convert the number. The result
// may be an infinity or a NaN, so callers giving it random bits check isfinite.
double fromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::uint64_t toBits(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The casts select the overload under test, because a bare literal would pick one by its own type.
// The minimum of each signed type matters most: its magnitude is one more than the type's maximum,
// so it cannot simply be negated.
TEST(NumberText, Integers) {
  struct Case {
    const char* name;
    std::string actual;
    const char* expected;
  };
  const Case cases[] = {
      {"zero", valueToString(Json::LargestInt(0)), "0"},
      {"minus one", valueToString(Json::LargestInt(-1)), "-1"},
      {"nine", valueToString(Json::LargestInt(9)), "9"},
      {"ten", valueToString(Json::LargestInt(10)), "10"},
      {"minus 100", valueToString(Json::LargestInt(-100)), "-100"},
      {"int64 min", valueToString(std::numeric_limits<Json::LargestInt>::min()),
       "-9223372036854775808"},
      {"int64 max", valueToString(std::numeric_limits<Json::LargestInt>::max()),
       "9223372036854775807"},
      {"uint64 zero", valueToString(Json::LargestUInt(0)), "0"},
      {"uint64 max", valueToString(std::numeric_limits<Json::LargestUInt>::max()),
       "18446744073709551615"},
      {"uint64 power of ten", valueToString(Json::LargestUInt(10000000000000000000u)),
       "10000000000000000000"},
      {"int minus five", valueToString(Json::Int(-5)), "-5"},
      {"int min", valueToString(std::numeric_limits<Json::Int>::min()), "-2147483648"},
      {"int max", valueToString(std::numeric_limits<Json::Int>::max()), "2147483647"},
      {"uint max", valueToString(std::numeric_limits<Json::UInt>::max()), "4294967295"},
      {"uint zero", valueToString(Json::UInt(0)), "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
  EXPECT_EQ(valueToString(Json::Int(-5)), valueToString(Json::LargestInt(-5)));
}

TEST(NumberText, IntegersMatchPrintf) {
  // Every digit count's first and last values.
  for (std::uint64_t power = 1; power <= 1000000000000000000u; power *= 10) {
    // For power 100 these are 99, 100, 101 and 999. The last round, at 10^18, reaches
    // 9999999999999999999, and the step after it makes 10^19, which still fits in 64 bits; one
    // round more would overflow. Twenty-digit values are left to the maximum below and the random
    // loop.
    for (const std::uint64_t value : {power - 1, power, power + 1, power * 10 - 1}) {
      char expected[32];
      std::snprintf(expected, sizeof expected, "%llu", static_cast<unsigned long long>(value));
      ASSERT_EQ(valueToString(Json::LargestUInt(value)), expected) << value;
    }
  }
  ASSERT_EQ(valueToString(Json::LargestUInt(18446744073709551615u)), "18446744073709551615");
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    // Shifting spreads the magnitudes over every digit count.
    const std::uint64_t bits = random() >> (random() % 64);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%llu", static_cast<unsigned long long>(bits));
    ASSERT_EQ(valueToString(Json::LargestUInt(bits)), expected) << bits;
    // A shift of one or more clears the top bit and leaves a non-negative number, so odd rounds
    // flip the sign to cover negative numbers of every length too.
    const auto signedValue = static_cast<Json::LargestInt>(bits) * (i % 2 ? -1 : 1);
    std::snprintf(expected, sizeof expected, "%lld", static_cast<long long>(signedValue));
    ASSERT_EQ(valueToString(signedValue), expected) << signedValue;
  }
}

// With significant digits, fixed form holds while the exponent is below the precision: at 17, 1e16
// is written out and 1e17 is not. The shortest form takes whichever of fixed and exponent form has
// fewer characters, fixed on a tie: 10000 and 1e+04 both have five, but 100000 has six against
// five for 1e+05. The ".0" is added after that choice and does not count. NaN gives null and
// infinities give 1e+9999 in each precision type used here.
TEST(NumberText, Doubles) {
  struct Case {
    const char* name;
    double value;
    unsigned int precision;
    PrecisionType type;
    const char* expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"one", 1.0, 17, significantDigits, "1.0"},
      {"half", 0.5, 17, significantDigits, "0.5"},
      {"tenth", 0.1, 17, significantDigits, "0.10000000000000001"},
      {"hundred", 100.0, 17, significantDigits, "100.0"},
      {"1e16", 1e16, 17, significantDigits, "10000000000000000.0"},
      {"1e17 has an exponent", 1e17, 17, significantDigits, "1e+17"},
      {"1e300", 1e300, 17, significantDigits, "1.0000000000000001e+300"},
      {"negative zero", -0.0, 17, significantDigits, "-0.0"},
      {"smallest subnormal", 5e-324, 17, significantDigits, "4.9406564584124654e-324"},
      {"largest finite", std::numeric_limits<double>::max(), 17, significantDigits,
       "1.7976931348623157e+308"},
      {"small exponent", 1e-5, 17, significantDigits, "1.0000000000000001e-05"},
      {"precision 0 counts as 1", 9.5, 0, significantDigits, "1e+01"},
      {"precision 0 of 2.5", 2.5, 0, significantDigits, "2.0"},
      {"pi to 2 places", 3.14159, 2, decimalPlaces, "3.14"},
      {"three to 2 places", 3.0, 2, decimalPlaces, "3.0"},
      {"1.25 to 3 places", 1.25, 3, decimalPlaces, "1.25"},
      {"tiny to 2 places", 0.00001, 2, decimalPlaces, "0.0"},
      {"rounded to 1 place", 123.456, 1, decimalPlaces, "123.5"},
      {"largest finite to 40 places", std::numeric_limits<double>::max(), 40, decimalPlaces,
       "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589"
       "558632766878171540458953514382464234321326889464182768467546703537516986049910576551282"
       "076245490090389328944075868508455133942304583236903222948165808559332123348274797826204"
       "144723168738177180919299881250404026184124858368.0"},
      {"NaN", std::nan(""), 17, significantDigits, "null"},
      {"infinity", inf, 17, significantDigits, "1e+9999"},
      {"negative infinity", -inf, 17, significantDigits, "-1e+9999"},
      {"NaN with decimal places", std::nan(""), 3, decimalPlaces, "null"},
      {"negative NaN", -std::nan(""), 17, significantDigits, "null"},
      {"shortest zero", 0.0, 17, shortestDigits, "0.0"},
      {"shortest negative zero", -0.0, 17, shortestDigits, "-0.0"},
      {"shortest tenth", 0.1, 17, shortestDigits, "0.1"},
      {"shortest ignores the precision", 0.1, 0, shortestDigits, "0.1"},
      {"shortest of a long fraction", 1.0 / 3, 2, shortestDigits, "0.3333333333333333"},
      {"shortest one", 1.0, 17, shortestDigits, "1.0"},
      {"shortest hundred", 100.0, 17, shortestDigits, "100.0"},
      {"shortest 1e4 ties to fixed", 1e4, 17, shortestDigits, "10000.0"},
      {"shortest 1e5 has an exponent", 1e5, 17, shortestDigits, "1e+05"},
      {"shortest 2^53", 9007199254740992.0, 17, shortestDigits, "9007199254740992.0"},
      {"shortest fixed integer has exact digits", 123456789012345680000.0, 17, shortestDigits,
       "123456789012345683968.0"},
      {"shortest 1e21", 1e21, 17, shortestDigits, "1e+21"},
      {"shortest 1e22", 1e22, 17, shortestDigits, "1e+22"},
      {"shortest 1e100", 1e100, 17, shortestDigits, "1e+100"},
      {"shortest thousandth ties to fixed", 0.001, 17, shortestDigits, "0.001"},
      {"shortest 1e-4 has an exponent", 1e-4, 17, shortestDigits, "1e-04"},
      {"shortest 1e-7", 1e-7, 17, shortestDigits, "1e-07"},
      {"shortest smallest subnormal", 5e-324, 17, shortestDigits, "5e-324"},
      {"shortest smallest normal", DBL_MIN, 17, shortestDigits, "2.2250738585072014e-308"},
      {"shortest largest finite", DBL_MAX, 17, shortestDigits, "1.7976931348623157e+308"},
      {"shortest negative", -1.5, 17, shortestDigits, "-1.5"},
      {"shortest NaN", std::nan(""), 17, shortestDigits, "null"},
      {"shortest infinity", inf, 17, shortestDigits, "1e+9999"},
      {"shortest negative infinity", -inf, 17, shortestDigits, "-1e+9999"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(valueToString(c.value, c.precision, c.type), c.expected) << c.name;
  }
  // With only a value given, the text has 17 significant digits, so 0.1 shows its rounding error.
  EXPECT_EQ(valueToString(0.1), "0.10000000000000001") << "default precision";
}

// With no decimal places an integral text still gets its ".0", so that what a writer makes
// of a double reads back as a double, not as an integer.
TEST(NumberText, NoDecimalPlacesStillWriteADouble) {
  // Each value is converted directly and through a writer with the same settings, then parsed
  // again. The sign of zero shows why the point matters: the reader takes "-0" as the integer 0,
  // while "-0.0" keeps both the kind and the sign.
  struct Case {
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {5.0, "5.0"},
      {100.0, "100.0"},
      {-0.0, "-0.0"},
      {2.5, "2.0"},  // ties to even
      {0.4, "0.0"},
      {-7.6, "-8.0"},
      {1e20, "100000000000000000000.0"},
      {1e300,  // the long text
       "100000000000000005250476025520442024870446858110815915491585411551180245798890819578"
       "637137508044786404370444383288387817694252323536043057564479218478670698284838720092"
       "657580373783023379478809005936895323497079994508111903896764088007465274278014249457"
       "9258788820056842838115669472196386865459400540160.0"},
  };
  Json::StreamWriterBuilder builder;
  builder["precision"] = 0;
  builder["precisionType"] = "decimal";
  for (const Case& c : cases) {
    EXPECT_EQ(valueToString(c.value, 0, decimalPlaces), c.expected) << c.expected;
    const std::string written = Json::writeString(builder, c.value);
    EXPECT_EQ(written, c.expected);
    Json::Value back;
    std::string errors;
    // The temporary builder is gone after this statement; the reader it made is used on its own.
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    ASSERT_TRUE(reader->parse(written.data(), written.data() + written.size(), &back, &errors))
        << errors;
    EXPECT_TRUE(back.isDouble()) << written;
  }
}

// Precisions beyond the digits a double holds only add zeros: %.*g drops them and the
// decimal-places trimming removes them, so even an enormous precision gives the exact value.
TEST(NumberText, LargePrecisionsGiveTheExactValue) {
  // 5e-324 is 2^-1074 and needs exactly 1074 decimal places, so the list has precisions that cut
  // its expansion short, one that just holds it, and larger ones that only add zeros.
  const unsigned int precisions[] = {40, 100, 767, 1074, 1100, 1101, 2000, 5000};
  const double values[] = {
      0.1,  5e-324, 2.2250738585072014e-308, std::numeric_limits<double>::max(), -123.456,
      1e22, 0.0};
  for (unsigned int precision : precisions) {
    for (double value : values) {
      // The shortest type is left out because referenceText knows only the two printf forms.
      for (PrecisionType type : {significantDigits, decimalPlaces}) {
        EXPECT_EQ(valueToString(value, precision, type), referenceText(value, precision, type))
            << value << " precision " << precision << " type " << type;
      }
    }
  }
  // The double nearest 0.1 is a fraction over 2^55, so its exact expansion ends after 55 places.
  // The enormous precisions are compared with this literal because referenceText would have to
  // print every padding zero, and the unsigned maximum does not fit printf's int.
  const char* exactTenth = "0.1000000000000000055511151231257827021181583404541015625";
  EXPECT_EQ(valueToString(0.1, 100000000, decimalPlaces), exactTenth);
  EXPECT_EQ(valueToString(0.1, std::numeric_limits<unsigned int>::max(), decimalPlaces),
            exactTenth);
  EXPECT_EQ(valueToString(0.1, std::numeric_limits<unsigned int>::max(), significantDigits),
            exactTenth);
}

TEST(NumberText, RandomDoublesMatchPrintf) {
  std::mt19937_64 random(20240611);
  // The range runs past 17, the digits that suffice to identify a double, and includes 0, which
  // counts as 1 for significant digits.
  std::uniform_int_distribution<unsigned int> precision(0, 20);
  // A number of up to five digits times 10^25 has up to 30 integer digits, so with many decimal
  // places it also takes the second, longer print in referenceText.
  std::uniform_int_distribution<int> exponent(-25, 25);
  for (int i = 0; i < 200000; ++i) {
    double value;
    if (i % 2 == 0) {
      value = fromBits(random());
      // Non-finite patterns have no printf reference here; the Doubles table covers them.
      if (!std::isfinite(value)) continue;
    } else {
      // Short decimals of everyday magnitude, where rounding ties and digit carries happen.
      value = static_cast<double>(random() % 100000) * std::pow(10.0, exponent(random)) *
              (i % 3 == 0 ? -1 : 1);
    }
    const unsigned int digits = precision(random);
    for (PrecisionType type : {significantDigits, decimalPlaces}) {
      ASSERT_EQ(valueToString(value, digits, type), referenceText(value, digits, type))
          << std::hexfloat << value << " precision " << digits << " type " << type;
    }
  }
}

// ThreadSanitizer slows this single-threaded test about tenfold and has nothing to find in it,
// and valgrind runs the unoptimised build (tests/memcheck.sh) about seventy times slower than
// the optimised one: there it checks fewer doubles, with the same mix.
#if defined(__SANITIZE_THREAD__) || !defined(__OPTIMIZE__)
constexpr int kShortestSamples = 200000;
#else
// This is the size of the finished list, fixed edge cases included, not the number of random
// draws.
constexpr int kShortestSamples = 1000000;
#endif

// The edge cases, then random bit patterns: every eighth a subnormal (or a zero), every eighth
// an integer, the rest any finite double.
std::vector<double> shortestSamples() {
  // These are always tested, whatever the seed gives: both zeros, the ends of the range, powers of
  // ten on both sides of the switch to exponent form, and 2^53 and 2^64. The last is the largest
  // subnormal, the neighbour just below DBL_MIN.
  std::vector<double> values = {0.0,
                                -0.0,
                                5e-324,
                                -5e-324,
                                DBL_MIN,
                                DBL_MAX,
                                -DBL_MAX,
                                0.1,
                                1.0 / 3,
                                1e21,
                                1e22,
                                1e23,
                                123456789012345680000.0,
                                1e-7,
                                1.0,
                                100.0,
                                1e5,
                                1e15,
                                1e16,
                                9007199254740992.0,
                                18446744073709551616.0,
                                1e100,
                                2.2250738585072009e-308};
  std::mt19937_64 random(20240612);
  // Clears the eleven exponent bits and keeps the sign and the 52 fraction bits. A zero exponent
  // field means a subnormal, or a zero when the fraction is zero too.
  constexpr std::uint64_t kSignAndFraction = 0x800FFFFFFFFFFFFFu;
  // The list's size both ends the loop and picks the kind of the next value. A rejected pattern
  // leaves the size unchanged, so the same kind is drawn again and the mix stays exact.
  while (values.size() < static_cast<std::size_t>(kShortestSamples)) {
    const std::uint64_t bits = random();
    double value = 0;
    switch (values.size() % 8) {
      case 0:
        value = fromBits(bits & kSignAndFraction);
        break;
      case 1:
        // The signed shift keeps the sign and varies the length of the integer. Those beyond 2^53
        // may be rounded by the conversion, which still gives an integral double.
        value = static_cast<double>(static_cast<std::int64_t>(bits) >> (random() % 64));
        break;
      default:
        value = fromBits(bits);
        break;
    }
    // Only the default case can produce an infinity or a NaN: the first has no exponent bits and
    // the second comes from an integer.
    if (std::isfinite(value)) values.push_back(value);
  }
  return values;
}

// Each text is std::to_chars' shortest with the ".0" rule whatever the precision, and reads
// back bit for bit through std::strtod and through the library's reader; the builder with
// "shortest" writes the same texts.
TEST(NumberText, ShortestTextsReadBackBitForBit) {
  const std::vector<double> values = shortestSamples();
  Json::StreamWriterBuilder writerBuilder;
  // With no indentation the array is written on one line without spaces, which lets the expected
  // text be plain joined numbers.
  writerBuilder["indentation"] = "";
  writerBuilder["precisionType"] = "shortest";
  // One reader serves all the chunks, so this also shows that a parse does not depend on the ones
  // before it.
  const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  std::mt19937 random(3);
  // Chunks keep the trees small.
  constexpr std::size_t kChunk = 10000;
  for (std::size_t first = 0; first < values.size(); first += kChunk) {
    const std::size_t last = std::min(values.size(), first + kChunk);
    Json::Value array(Json::arrayValue);
    std::string expected = "[";
    for (std::size_t i = first; i < last; ++i) {
      const double value = values[i];
      // The precision is random, from 0 to 39, and must not influence the text.
      const std::string text = valueToString(value, random() % 40, shortestDigits);
      ASSERT_EQ(text, shortestReference(value)) << std::hexfloat << value;
      // strtod follows the C locale's decimal point, so this needs the point to be in force;
      // CommaLocale puts the earlier locale back for that reason.
      ASSERT_EQ(toBits(std::strtod(text.c_str(), nullptr)), toBits(value)) << text;
      array.append(value);
      if (i != first) expected += ',';
      expected += text;
    }
    // The list is now complete, and comparing it whole checks every number as well as the
    // separators the writer puts between them.
    expected += ']';
    const std::string written = Json::writeString(writerBuilder, array);
    ASSERT_EQ(written, expected);
    Json::Value read;
    std::string errors;
    ASSERT_TRUE(reader->parse(written.data(), written.data() + written.size(), &read, &errors))
        << errors;
    // The sizes must agree first: the loop runs to read.size() and uses the same index into
    // values, so a longer array would be compared with doubles of the next chunk or run past the
    // end.
    ASSERT_EQ(read.size(), array.size());
    for (Json::ArrayIndex i = 0; i < read.size(); ++i) {
      // The kind is checked apart from the bits because asDouble also converts integers: 100.0
      // written as "100" would come back with equal bits but as an integer.
      ASSERT_EQ(read[i].type(), Json::doubleValue) << values[first + i];
      ASSERT_EQ(toBits(read[i].asDouble()), toBits(values[first + i]))
          << std::hexfloat << values[first + i];
    }
  }
}

TEST(NumberText, Booleans) {
  EXPECT_EQ(valueToString(true), "true");
  EXPECT_EQ(valueToString(false), "false");
}

// Switches the C and C++ global locales to one with a decimal comma; restores both on exit.
class CommaLocale {
 public:
  // A null name only asks for the current locale. The answer is copied because later setlocale
  // calls may overwrite the string it points to. The default-constructed std::locale is a copy of
  // the global C++ one, so both are saved before either changes.
  CommaLocale() : savedC_(std::setlocale(LC_ALL, nullptr)), savedCpp_() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
      // Spellings differ between systems, hence several names. A failed setlocale changes nothing,
      // so the next can be tried at once.
      if (std::setlocale(LC_ALL, name) == nullptr) continue;
      try {
        std::locale::global(std::locale(name));
      } catch (const std::runtime_error&) {
        // The C library accepted this name but the C++ library did not. The C locale is already
        // switched at this point; the next name replaces it, or the call after the loop undoes it.
        continue;
      }
      active_ = true;
      return;
    }
    // Reached when no name worked for both libraries; active_ stays false and the C locale is put
    // back.
    std::setlocale(LC_ALL, savedC_.c_str());
  }
  ~CommaLocale() {
    // The order matters: setting a named global C++ locale also sets the C locale, so the saved C
    // locale has to be restored last or it could be overwritten.
    std::locale::global(savedCpp_);
    std::setlocale(LC_ALL, savedC_.c_str());
  }
  // A copy would restore the locales a second time when destroyed, possibly after something else
  // had changed them.
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;
  bool active() const { return active_; }

 private:
  std::string savedC_;
  std::locale savedCpp_;
  bool active_ = false;
};

TEST(NumberText, TextIgnoresTheProcessLocale) {
  CommaLocale locale;
  // Skipping leaves the function early, and the destructor still runs.
  if (!locale.active()) GTEST_SKIP() << "no locale with a decimal comma is installed";
  char printed[16];
  // Proves that the switch took effect. If printf still wrote a point, the checks below would pass
  // without showing anything.
  std::snprintf(printed, sizeof printed, "%.1f", 1.5);
  ASSERT_STREQ(printed, "1,5") << "the locale does not use a decimal comma";
  EXPECT_EQ(valueToString(1.5), "1.5");
  EXPECT_EQ(valueToString(1.5, 3, decimalPlaces), "1.5");
  EXPECT_EQ(valueToString(1.5, 17, shortestDigits), "1.5");
  // Such locales may also group digits, as in 1.234.567, so a long integer part is checked for the
  // double here and for the integer text below.
  EXPECT_EQ(valueToString(1234567.0), "1234567.0");
  EXPECT_EQ(valueToString(1e300), "1.0000000000000001e+300");
  EXPECT_EQ(valueToString(Json::LargestInt(-1234567)), "-1234567");
}

}  // namespace

// Conversions of values to other types, the numeric range predicates and isConvertibleTo.
#include <grove/value.h>

#include "test_support.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

namespace {

using Json::Int64;
using Json::LogicError;
using Json::UInt64;
using Json::Value;

// NaN is unequal to itself, so it can be an input in the tables below but not an expected result.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
// Both powers are exact as doubles, and each is the first value past the top of its 64-bit range.
// The largest Int64 and UInt64 have no exact double and would round up to these, hence the tests
// use the powers as the bounds.
const double kTwoPow63 = 9223372036854775808.0;
const double kTwoPow64 = 18446744073709551616.0;
// Taken from `numeric_limits` because the value has no direct literal: 9223372036854775808 must
// first fit a signed type before the minus applies, and it does not fit Int64.
const Int64 kMinInt64 = std::numeric_limits<Int64>::min();
const Int64 kMaxInt64 = std::numeric_limits<Int64>::max();
const UInt64 kMaxUInt64 = std::numeric_limits<UInt64>::max();

// Starts from an explicit `arrayValue`, so that `arrayOf({})` is an empty array and not null.
// Assigning to the index one past the end grows the array by one element.
Value arrayOf(std::initializer_list<Value> elements) {
  Value array(Json::arrayValue);
  Json::ArrayIndex index = 0;
  for (const Value& element : elements) array[index++] = element;
  return array;
}

// Builds a one-member object. With a null member it is still not empty, which the
// `isConvertibleTo` table relies on.
Value objectWith(const char* key, const Value& member) {
  Value object(Json::objectValue);
  object[key] = member;
  return object;
}

// A result of a conversion: the number, or the message of the LogicError raised instead.
template <typename T>
struct ConversionCase {
  const char* name;
  Value value;
  // Ignored when `error` is set; the rows then carry a filler such as 0 or an empty string.
  T expected;
  const char* error;  // null when the conversion returns `expected`
};

// Runs `convert` over the table and checks either the exact result or the exact LogicError
// message. Callers must spell out T, as in `checkConversions<bool>`, because it cannot be deduced
// from a braced list or from a lambda passed as a `std::function`.
template <typename T>
void checkConversions(const std::vector<ConversionCase<T>>& cases,
                      const std::function<T(const Value&)>& convert) {
  for (const ConversionCase<T>& c : cases) {
    // The checks below report the same source line for the whole table; the trace adds the name of
    // the failing row.
    SCOPED_TRACE(c.name);
    if (c.error != nullptr) {
      EXPECT_THROW_MSG(convert(c.value), LogicError, c.error);
    } else {
      // Exact equality, for floating types too, so rounding differences show. It cannot tell -0.0
      // from 0.0.
      EXPECT_EQ(convert(c.value), c.expected);
    }
  }
}

// The predicates ask whether the number fits, not how it is stored: 3.0 passes all seven, while
// 3.5 passes just `isDouble` and `isNumeric`. Integers count as doubles, but a bool, null or
// numeric text counts as no number at all.
TEST(NumericPredicates, FollowTheRangesOfEachKind) {
  struct Case {
    const char* name;
    Value value;
    // isInt, isUInt, isInt64, isUInt64, isIntegral, isDouble and isNumeric, in that order.
    const char* expected;
  };
  // The rows sit on both sides of each limit and repeat them for signed, unsigned and double
  // storage. Upper bounds for doubles are exclusive at 2^63 and 2^64: 2^63 gives 0001111 and 2^64
  // gives 0000011, since it fits no integer type.
  const Case cases[] = {
      {"int 0", Value(0), "1111111"},
      {"int -1", Value(-1), "1010111"},
      {"int -2^31", Value(Int64(-2147483648LL)), "1010111"},
      {"int -2^31-1", Value(Int64(-2147483649LL)), "0010111"},
      {"int 2^31-1", Value(Int64(2147483647)), "1111111"},
      {"int 2^31", Value(Int64(2147483648LL)), "0111111"},
      {"int 2^32-1", Value(Int64(4294967295LL)), "0111111"},
      {"int 2^32", Value(Int64(4294967296LL)), "0011111"},
      {"int min64", Value(kMinInt64), "0010111"},
      {"uint 2^31-1", Value(UInt64(2147483647)), "1111111"},
      {"uint 2^31", Value(UInt64(2147483648ULL)), "0111111"},
      {"uint 2^32-1", Value(UInt64(4294967295ULL)), "0111111"},
      {"uint 2^32", Value(UInt64(4294967296ULL)), "0011111"},
      {"uint 2^63-1", Value(UInt64(kMaxInt64)), "0011111"},
      {"uint 2^63", Value(UInt64(9223372036854775808ULL)), "0001111"},
      {"uint max", Value(kMaxUInt64), "0001111"},
      {"double 3.0", Value(3.0), "1111111"},
      {"double 3.5", Value(3.5), "0000011"},
      {"double -0.0", Value(-0.0), "1111111"},
      {"double -3.0", Value(-3.0), "1010111"},
      {"double 2^31-1", Value(2147483647.0), "1111111"},
      {"double 2^31", Value(2147483648.0), "0111111"},
      {"double -2^31", Value(-2147483648.0), "1010111"},
      {"double -2^31-1", Value(-2147483649.0), "0010111"},
      {"double 2^32-1", Value(4294967295.0), "0111111"},
      {"double 2^32", Value(4294967296.0), "0011111"},
      {"double -2^63", Value(-kTwoPow63), "0010111"},
      {"double 2^63", Value(kTwoPow63), "0001111"},
      {"double 1.8e19", Value(1.8e19), "0001111"},
      {"double 2^64", Value(kTwoPow64), "0000011"},
      {"double NaN", Value(kNaN), "0000011"},
      {"double inf", Value(kInf), "0000011"},
      {"double -inf", Value(-kInf), "0000011"},
      {"null", Value(), "0000000"},
      {"bool true", Value(true), "0000000"},
      {"string 1", Value("1"), "0000000"},
      {"array", arrayOf({1}), "0000000"},
      {"object", Value(Json::objectValue), "0000000"},
  };
  for (const Case& c : cases) {
    const Value& v = c.value;
    // This order must match the digits in `expected`; swapping two calls would shift the meaning
    // of the whole table.
    const bool results[] = {v.isInt(),      v.isUInt(),   v.isInt64(),  v.isUInt64(),
                            v.isIntegral(), v.isDouble(), v.isNumeric()};
    std::string actual;
    for (bool result : results) actual += result ? '1' : '0';
    // Comparing the joined string shows all seven answers in one failure message, where the
    // position of the difference names the predicate.
    EXPECT_EQ(actual, c.expected) << c.name;
  }
}

// Doubles are held to the range before the fraction is dropped. 2147483647.5 would truncate to the
// valid 2147483647, yet it exceeds the maximum and throws. Within the range truncation goes
// towards zero: 2.9 gives 2 and -2.9 gives -2.
TEST(IntegerConversions, AsInt) {
  // The message for a kind that has no integer conversion. A number that does not fit has a
  // different one, which names the stored kind and the target range.
  const char* const notConvertible = "Value is not convertible to Int.";
  // The smallest Int is written -2147483647 - 1 because 2147483648 does not fit a 32-bit int
  // before the minus is applied.
  checkConversions<Json::Int>(
      {
          {"null", Value(), 0, nullptr},
          {"true", Value(true), 1, nullptr},
          {"false", Value(false), 0, nullptr},
          {"int -2^31", Value(Int64(-2147483648LL)), -2147483647 - 1, nullptr},
          {"int 2^31-1", Value(Int64(2147483647)), 2147483647, nullptr},
          {"int 2^31", Value(Int64(2147483648LL)), 0, "LargestInt out of Int range"},
          {"int -2^31-1", Value(Int64(-2147483649LL)), 0, "LargestInt out of Int range"},
          {"uint 2^31-1", Value(UInt64(2147483647)), 2147483647, nullptr},
          {"uint 2^31", Value(UInt64(2147483648ULL)), 0, "LargestUInt out of Int range"},
          {"double 2^31-1", Value(2147483647.0), 2147483647, nullptr},
          {"double 2^31", Value(2147483648.0), 0, "double out of Int range"},
          {"double 2^31-0.5", Value(2147483647.5), 0, "double out of Int range"},
          {"double -2^31", Value(-2147483648.0), -2147483647 - 1, nullptr},
          {"double -2^31-0.5", Value(-2147483648.5), 0, "double out of Int range"},
          {"double 2.9", Value(2.9), 2, nullptr},
          {"double -2.9", Value(-2.9), -2, nullptr},
          {"double 3.5", Value(3.5), 3, nullptr},
          {"double NaN", Value(kNaN), 0, "double out of Int range"},
          {"double inf", Value(kInf), 0, "double out of Int range"},
          {"double -inf", Value(-kInf), 0, "double out of Int range"},
          {"string", Value("1"), 0, notConvertible},
          {"array", Value(Json::arrayValue), 0, notConvertible},
          {"object", Value(Json::objectValue), 0, notConvertible},
      },
      [](const Value& v) { return v.asInt(); });
}

TEST(IntegerConversions, AsUInt) {
  const char* const notConvertible = "Value is not convertible to UInt.";
  checkConversions<Json::UInt>(
      {
          {"null", Value(), 0, nullptr},
          {"true", Value(true), 1, nullptr},
          {"int 0", Value(0), 0, nullptr},
          {"int -1", Value(-1), 0, "LargestInt out of UInt range"},
          {"int 2^32-1", Value(Int64(4294967295LL)), 4294967295U, nullptr},
          {"int 2^32", Value(Int64(4294967296LL)), 0, "LargestInt out of UInt range"},
          {"uint 2^32-1", Value(UInt64(4294967295ULL)), 4294967295U, nullptr},
          {"uint 2^32", Value(UInt64(4294967296ULL)), 0, "LargestUInt out of UInt range"},
          {"double -0.0", Value(-0.0), 0, nullptr},
          {"double -0.5", Value(-0.5), 0, "double out of UInt range"},
          {"double 2^32-1", Value(4294967295.0), 4294967295U, nullptr},
          {"double 2^32-0.5", Value(4294967295.5), 0, "double out of UInt range"},
          {"double 2^32", Value(4294967296.0), 0, "double out of UInt range"},
          {"double 7.9", Value(7.9), 7, nullptr},
          {"double NaN", Value(kNaN), 0, "double out of UInt range"},
          {"double inf", Value(kInf), 0, "double out of UInt range"},
          {"string", Value(""), 0, notConvertible},
          {"array", Value(Json::arrayValue), 0, notConvertible},
          {"object", Value(Json::objectValue), 0, notConvertible},
      },
      [](const Value& v) { return v.asUInt(); });
}

// Shared by `asInt64` and `asLargestInt`, so the table is built anew for each. The double bounds
// are uneven: -2^63 is itself the minimum and converts, whereas 2^63 is one past the maximum and
// throws.
std::vector<ConversionCase<Int64>> int64Cases() {
  // The returned rows keep this pointer; that is sound because it points at a string literal,
  // which outlives the function.
  const char* const notConvertible = "Value is not convertible to Int64.";
  return {
      {"null", Value(), 0, nullptr},
      {"true", Value(true), 1, nullptr},
      {"int min64", Value(kMinInt64), kMinInt64, nullptr},
      {"int max64", Value(kMaxInt64), kMaxInt64, nullptr},
      {"uint 2^63-1", Value(UInt64(kMaxInt64)), kMaxInt64, nullptr},
      {"uint 2^63", Value(UInt64(9223372036854775808ULL)), 0, "LargestUInt out of Int64 range"},
      {"double -2^63", Value(-kTwoPow63), kMinInt64, nullptr},
      {"double 2^63", Value(kTwoPow63), 0, "double out of Int64 range"},
      {"double -9.99", Value(-9.99), -9, nullptr},
      {"double NaN", Value(kNaN), 0, "double out of Int64 range"},
      {"double -inf", Value(-kInf), 0, "double out of Int64 range"},
      {"string", Value("1"), 0, notConvertible},
      {"array", Value(Json::arrayValue), 0, notConvertible},
      {"object", Value(Json::objectValue), 0, notConvertible},
  };
}

// The table for `asUInt64` and `asLargestUInt`. 1.8e19 lies between 2^63 and 2^64, so it checks
// the half of the range that no Int64 can hold, and it is exact as a double, so the expected
// integer has no rounding in it.
std::vector<ConversionCase<UInt64>> uint64Cases() {
  const char* const notConvertible = "Value is not convertible to UInt64.";
  return {
      {"null", Value(), 0, nullptr},
      {"false", Value(false), 0, nullptr},
      {"int -1", Value(-1), 0, "LargestInt out of UInt64 range"},
      {"int max64", Value(kMaxInt64), UInt64(kMaxInt64), nullptr},
      {"uint max", Value(kMaxUInt64), kMaxUInt64, nullptr},
      {"double -0.0", Value(-0.0), 0, nullptr},
      {"double -0.5", Value(-0.5), 0, "double out of UInt64 range"},
      {"double 1.8e19", Value(1.8e19), 18000000000000000000ULL, nullptr},
      {"double 2^64", Value(kTwoPow64), 0, "double out of UInt64 range"},
      {"double NaN", Value(kNaN), 0, "double out of UInt64 range"},
      {"double inf", Value(kInf), 0, "double out of UInt64 range"},
      {"string", Value("1"), 0, notConvertible},
      {"array", Value(Json::arrayValue), 0, notConvertible},
      {"object", Value(Json::objectValue), 0, notConvertible},
  };
}

// Both names must agree on results and also on messages: a failed `asLargestInt` speaks of Int64
// too.
TEST(IntegerConversions, AsInt64AndAsLargestInt) {
  checkConversions<Int64>(int64Cases(), [](const Value& v) { return v.asInt64(); });
  checkConversions<Int64>(int64Cases(), [](const Value& v) { return v.asLargestInt(); });
}

// As above for the unsigned pair, whose messages name UInt64 whichever of the two was called.
TEST(IntegerConversions, AsUInt64AndAsLargestUInt) {
  checkConversions<UInt64>(uint64Cases(), [](const Value& v) { return v.asUInt64(); });
  checkConversions<UInt64>(uint64Cases(), [](const Value& v) { return v.asLargestUInt(); });
}

// Integers beyond 2^53 may not have an exact double. 2^53 + 1 lies midway between 2^53 and 2^53 +
// 2 and ties to the even one, 2^53; the largest UInt64 rounds up to 2^64. Neither loss raises an
// error.
TEST(FloatingConversions, AsDouble) {
  const char* const notConvertible = "Value is not convertible to double.";
  // The unsigned path halves first: 2^54 + 3 rounds to 2^54, not to the nearer 2^54 + 4.
  const UInt64 halvingLoses = (UInt64(1) << 54) + 3;
  // In the 2^54 + 3 row the integer half is 2^53 + 1, which ties down to 2^53; doubling gives
  // 2^54. Doubles are 4 apart there, so the single unit lost by halving is too small to move the
  // result.
  checkConversions<double>(
      {
          {"null", Value(), 0.0, nullptr},
          {"true", Value(true), 1.0, nullptr},
          {"false", Value(false), 0.0, nullptr},
          {"int -3", Value(-3), -3.0, nullptr},
          {"int 2^53+1", Value(Int64((1LL << 53) + 1)), 9007199254740992.0, nullptr},
          {"int min64", Value(kMinInt64), -kTwoPow63, nullptr},
          {"uint max", Value(kMaxUInt64), kTwoPow64, nullptr},
          {"uint 2^63+1", Value(UInt64(9223372036854775809ULL)), kTwoPow63, nullptr},
          {"uint 2^54+3", Value(halvingLoses), 18014398509481984.0, nullptr},
          {"double 2.5", Value(2.5), 2.5, nullptr},
          {"string", Value("1"), 0.0, notConvertible},
          {"array", Value(Json::arrayValue), 0.0, notConvertible},
          {"object", Value(Json::objectValue), 0.0, notConvertible},
      },
      [](const Value& v) { return v.asDouble(); });
}

// These values need their own checks: NaN fails an equality test even when it is preserved, and a
// lost sign on -0.0 would pass one.
TEST(FloatingConversions, AsDoubleKeepsSpecialValues) {
  EXPECT_TRUE(std::isnan(Value(kNaN).asDouble()));
  EXPECT_EQ(Value(-kInf).asDouble(), -kInf);
  EXPECT_TRUE(std::signbit(Value(-0.0).asDouble()));
}

// The same integer can give two floats, depending on its stored kind: the signed path rounds once,
// the unsigned one twice. A change that merges the two paths breaks one of the midpoint rows.
TEST(FloatingConversions, AsFloat) {
  const char* const notConvertible = "Value is not convertible to float.";
  // 2^60 + 2^36 + 1 lies just above the midpoint of two floats. Rounded directly it goes up;
  // through the nearest double (the midpoint itself) it ties to the even float 2^60.
  const UInt64 justAboveMidpoint = (UInt64(1) << 60) + (UInt64(1) << 36) + 1;
  const float twoPow60 = 1152921504606846976.0f;
  const float twoPow60Up = 1152921642045800448.0f;  // 2^60 + 2^37
  // Floats are 2^37 apart just above 2^60, so 2^36 is half a step. Doubles are 2^8 apart there, so
  // the final + 1 that breaks the tie vanishes on the way through double. The 2^24 + 1 row is a
  // plain tie and goes to the even 2^24.
  checkConversions<float>(
      {
          {"null", Value(), 0.0f, nullptr},
          {"true", Value(true), 1.0f, nullptr},
          {"int -7", Value(-7), -7.0f, nullptr},
          {"int 2^24+1", Value(16777217), 16777216.0f, nullptr},
          {"int above midpoint", Value(Int64(justAboveMidpoint)), twoPow60Up, nullptr},
          {"uint above midpoint", Value(justAboveMidpoint), twoPow60, nullptr},
          {"double 0.1", Value(0.1), 0.1f, nullptr},
          {"double -inf", Value(-kInf), -std::numeric_limits<float>::infinity(), nullptr},
          {"string", Value("1"), 0.0f, notConvertible},
          {"array", Value(Json::arrayValue), 0.0f, notConvertible},
          {"object", Value(Json::objectValue), 0.0f, notConvertible},
      },
      [](const Value& v) { return v.asFloat(); });
}

// Zero of either sign and NaN are false, other numbers true. 1e-310 is below the smallest normal
// double yet not zero, so it must be true; a test that narrowed to float or used a tolerance would
// lose it. The text "true" is not parsed but refused.
TEST(BoolConversion, AsBool) {
  const char* const notConvertible = "Value is not convertible to bool.";
  checkConversions<bool>(
      {
          {"null", Value(), false, nullptr},
          {"true", Value(true), true, nullptr},
          {"false", Value(false), false, nullptr},
          {"int 0", Value(0), false, nullptr},
          {"int -1", Value(-1), true, nullptr},
          {"uint 0", Value(0U), false, nullptr},
          {"uint max", Value(kMaxUInt64), true, nullptr},
          {"double 0.0", Value(0.0), false, nullptr},
          {"double -0.0", Value(-0.0), false, nullptr},
          {"double NaN", Value(kNaN), false, nullptr},
          {"double subnormal", Value(1e-310), true, nullptr},
          {"double inf", Value(kInf), true, nullptr},
          {"double -inf", Value(-kInf), true, nullptr},
          {"string", Value("true"), false, notConvertible},
          {"array", Value(Json::arrayValue), false, notConvertible},
          {"object", Value(Json::objectValue), false, notConvertible},
      },
      [](const Value& v) { return v.asBool(); });
}

// Doubles are written with up to 17 significant digits, so 0.1 becomes 0.10000000000000001, and a
// whole one keeps a ".0" that sets it apart from an integer. NaN turns into the text null,
// infinity into 1e+9999, whereas a null value gives empty text.
TEST(TextConversions, AsString) {
  const char* const notConvertible = "Type is not convertible to string";
  // Rows with an inner NUL build their strings with an explicit length; a plain literal would stop
  // at the first NUL and test nothing but "a".
  checkConversions<std::string>(
      {
          {"null", Value(), "", nullptr},
          {"true", Value(true), "true", nullptr},
          {"false", Value(false), "false", nullptr},
          {"int 0", Value(0), "0", nullptr},
          {"int -5", Value(-5), "-5", nullptr},
          {"int min64", Value(kMinInt64), "-9223372036854775808", nullptr},
          {"uint max", Value(kMaxUInt64), "18446744073709551615", nullptr},
          {"double 1.0", Value(1.0), "1.0", nullptr},
          {"double 0.1", Value(0.1), "0.10000000000000001", nullptr},
          {"double -0.0", Value(-0.0), "-0.0", nullptr},
          {"double 1e17", Value(1e17), "1e+17", nullptr},
          {"double NaN", Value(kNaN), "null", nullptr},
          {"double inf", Value(kInf), "1e+9999", nullptr},
          {"double -inf", Value(-kInf), "-1e+9999", nullptr},
          {"owned text", Value("abc"), "abc", nullptr},
          {"owned text with NUL", Value(std::string("a\0b", 3)), std::string("a\0b", 3), nullptr},
          {"borrowed text", Value(Json::StaticString("static")), "static", nullptr},
          {"null static text", Value(Json::StaticString(nullptr)), "", nullptr},
          {"built-in empty text", Value(Json::stringValue), "", nullptr},
          {"array", arrayOf({1}), "", notConvertible},
          {"object", Value(Json::objectValue), "", notConvertible},
      },
      [](const Value& v) { return v.asString(); });
}

// Covers whose memory the pointer refers to: a value's own copy, the caller's static text, a null
// static pointer, or the built-in empty text.
TEST(TextConversions, AsCStringPointsAtTheText) {
  const std::string withNul("a\0b", 3);
  const Value owned(withNul);
  EXPECT_STREQ(owned.asCString(), "a");  // the inner NUL ends a NUL-terminated reading
  // Compares four bytes for a three-byte string, so the bytes after the inner NUL and the
  // terminator behind them are both checked.
  EXPECT_EQ(std::memcmp(owned.asCString(), withNul.c_str(), 4), 0);  // bytes and final NUL

  // Static storage because a StaticString is borrowed, not copied: the text must outlive the
  // values that refer to it.
  static const char kStatic[] = "borrowed";
  // `EXPECT_EQ` on C strings compares addresses, which is the point here: equal text at another
  // address would mean that a copy was made.
  EXPECT_EQ(Value(Json::StaticString(kStatic)).asCString(), kStatic);
  // The null pointer comes back as it went in, unlike `asString`, which gives empty text for the
  // same value.
  EXPECT_EQ(Value(Json::StaticString(nullptr)).asCString(), nullptr);
  EXPECT_STREQ(Value(Json::stringValue).asCString(), "");
}

TEST(TextConversions, AsCStringRequiresAString) {
  const char* const message = "in Json::Value::asCString(): requires stringValue";
  // Stricter than `asString`, which converts null, numbers and bools: there is no stored text to
  // point at, so these throw even where `asString` would succeed.
  for (const Value& v : {Value(), Value(7), Value(1.5), Value(true), arrayOf({})}) {
    EXPECT_THROW_MSG(v.asCString(), LogicError, message);
  }
}

// Unlike `asCString`, the pair of pointers carries the length, so text with inner NUL bytes can be
// recovered whole.
TEST(TextConversions, GetStringGivesTheWholeRange) {
  const char* begin = nullptr;
  const char* end = nullptr;
  const Value owned(std::string("x\0yz", 4));
  // ASSERT, not EXPECT: on failure both pointers would still be null, and the next lines read
  // through them.
  ASSERT_TRUE(owned.getString(&begin, &end));
  EXPECT_EQ(std::string(begin, end), std::string("x\0yz", 4));
  // `end` is one past the last byte, where the terminator stands; the terminator is not part of
  // the range.
  EXPECT_EQ(*end, '\0');

  static const char kStatic[] = "borrowed";
  // The temporary value is gone after this statement, but the pointers stay usable because they
  // lead into `kStatic`.
  ASSERT_TRUE(Value(Json::StaticString(kStatic)).getString(&begin, &end));
  EXPECT_EQ(begin, kStatic);
  // "borrowed" has 8 characters, so the terminator that `sizeof(kStatic)` would count is left out.
  EXPECT_EQ(end, kStatic + 8);

  ASSERT_TRUE(Value("").getString(&begin, &end));
  EXPECT_EQ(begin, end);
}

// On a false return the caller's pointers keep their old values. The null static text is the case
// to note: its kind is string, yet it has no range to give and is treated like a non-string.
TEST(TextConversions, GetStringLeavesOutputsAloneWithoutText) {
  const char sentinel[] = "untouched";
  for (const Value& v : {Value(), Value(3), Value(true), Value(Json::StaticString(nullptr)),
                         Value(Json::objectValue)}) {
    const char* begin = sentinel;
    const char* end = sentinel;
    EXPECT_FALSE(v.getString(&begin, &end));
    // An address comparison, so writing null or a pointer to other text would be caught.
    EXPECT_EQ(begin, sentinel);
    EXPECT_EQ(end, sentinel);
  }
}

// Convertibility depends on the value, not just its kind. Null converts to every kind, but only
// empty or zero-like values convert back: 0, false, "", [] and {} do; -1, "0" and [0] do not.
TEST(ConvertibleTo, PredictsTheConversions) {
  struct Case {
    const char* name;
    Value value;
    // One digit per target, in kind order: null, int, uint, double, string, bool, array, object.
    const char* expected;
  };
  // The integer targets are the 32-bit ones, so 2^32 gives 0 for both although `asInt64` would
  // return it. Fractions do not matter, but the range does: 3.5 converts to both, -0.5 to int
  // alone, and 2^31 - 0.5 to uint alone.
  const Case cases[] = {
      {"null", Value(), "11111111"},
      {"int 0", Value(0), "11111100"},
      {"int -1", Value(-1), "01011100"},
      {"int 2^31", Value(Int64(2147483648LL)), "00111100"},
      {"int 2^32", Value(Int64(4294967296LL)), "00011100"},
      {"uint 0", Value(0U), "11111100"},
      {"uint max", Value(kMaxUInt64), "00011100"},
      {"double 0.0", Value(0.0), "11111100"},
      {"double -0.0", Value(-0.0), "11111100"},
      {"double 3.5", Value(3.5), "01111100"},
      {"double -0.5", Value(-0.5), "01011100"},
      {"double 2^31-0.5", Value(2147483647.5), "00111100"},
      {"double 2^32-0.5", Value(4294967295.5), "00011100"},
      {"double NaN", Value(kNaN), "00011100"},
      {"double inf", Value(kInf), "00011100"},
      {"true", Value(true), "01111100"},
      {"false", Value(false), "11111100"},
      {"empty text", Value(""), "10001000"},
      {"text 0", Value("0"), "00001000"},
      {"null static text", Value(Json::StaticString(nullptr)), "10001000"},
      {"empty array", Value(Json::arrayValue), "10000010"},
      {"array [0]", arrayOf({0}), "00000010"},
      {"empty object", Value(Json::objectValue), "10000001"},
      {"object {a: null}", objectWith("a", Value()), "00000001"},
  };
  // The order fixes the meaning of the digits in `expected`, so a kind added here needs a digit in
  // the same place in each row.
  const Json::ValueType targets[] = {Json::nullValue,   Json::intValue,    Json::uintValue,
                                     Json::doubleValue, Json::stringValue, Json::boolValue,
                                     Json::arrayValue,  Json::objectValue};
  for (const Case& c : cases) {
    std::string actual;
    for (Json::ValueType target : targets) actual += c.value.isConvertibleTo(target) ? '1' : '0';
    EXPECT_EQ(actual, c.expected) << c.name;
  }
}

// Ties the predicate to the conversions themselves: a yes must give the truncated number, and a no
// for uint must come with the range error.
TEST(ConvertibleTo, AgreesWithTheIntegerConversionsOnDoubles) {
  // A double convertible to a 32-bit kind converts without error, fraction or not.
  for (double x : {-2147483648.0, -0.5, -0.0, 0.5, 2.9, 2147483647.0, 4294967295.0}) {
    const Value v(x);
    // The check also guards the cast below: converting an out-of-range double, such as
    // 4294967295.0 to a 32-bit int, is undefined behaviour.
    if (v.isConvertibleTo(Json::intValue)) {
      EXPECT_EQ(v.asInt(), static_cast<Json::Int>(x)) << x;
    }
    if (v.isConvertibleTo(Json::uintValue)) {
      EXPECT_EQ(v.asUInt(), static_cast<Json::UInt>(x)) << x;
    } else {
      // Reached by the two inputs below zero, -2147483648.0 and -0.5. -0.0 takes the branch above
      // and gives 0.
      EXPECT_THROW_MSG(v.asUInt(), LogicError, "double out of UInt range");
    }
  }
}

}  // namespace

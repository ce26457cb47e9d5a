// Typed conversions of scalars: every integer type at its bounds, floating types, bool, strings
// and enumerations, both ways, with the exact messages of the failures.
#include <grove/convert.h>

#include "test_support.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

using Json::ConversionError;
using Json::Value;

// Scalars are read as the outermost value, so their failures have no path and show (root). The
// range and the found value are added behind this prefix.
const char* const kRootPrefix = "in Json::fromValue: (root): expected ";

// One integer type: its bounds as the message shows them, and values just outside.
struct IntegerRow {
  // Spelling of the type, shown in the trace when a row fails.
  const char* name;
  const char* range;  // "an integer from MIN to MAX"
  // Values just outside come as signed, unsigned and floating-point kinds from row to row, so that
  // each path of the range check is met.
  Value below;
  // How the message describes `below`: "the integer" for either integer kind, "the number" for a
  // double.
  const char* belowFound;
  Value above;
  const char* aboveFound;
  // checkIntegerType for the row's type. A row does not carry its type in any other way, so the
  // function is stored with it and is handed the row when called.
  std::function<void(const IntegerRow&)> check;
};

// Runs the same checks for any integer type T: the bounds and zero survive a round trip, 100.0 is
// accepted, and each unsuitable value fails with the row's range in the message.
template <class T>
void checkIntegerType(const IntegerRow& row) {
  using Limits = std::numeric_limits<T>;
  // The kind written follows the signedness of T, not its width or the number: unsigned char 0 is
  // a uintValue, short 0 an intValue.
  const Json::ValueType kind = Limits::is_signed ? Json::intValue : Json::uintValue;
  // For unsigned types the minimum is 0 already, so zero is simply checked twice.
  for (const T bound : {Limits::min(), Limits::max(), T(0)}) {
    const Value value = Json::toValue(bound);
    EXPECT_EQ(value.type(), kind);
    EXPECT_EQ(Json::fromValue<T>(value), bound);
    // The same number as the other integer kind, and as an integral double where exact.
    const bool inBothKinds = Limits::is_signed ? Json::Int64(bound) >= 0
                                               : Json::UInt64(bound) <= Json::UInt64(INT64_MAX);
    // Only numbers from 0 to INT64_MAX exist in both integer kinds. The signed char bound 127 is
    // therefore read again from an unsigned value, while -128 and the maximum of unsigned long
    // long are skipped.
    if (inBothKinds) {
      const Value other =
          Limits::is_signed ? Value(Json::UInt64(bound)) : Value(Json::Int64(bound));
      EXPECT_EQ(Json::fromValue<T>(other), bound);
    }
  }
  // 100 fits even in signed char, so this one number serves every T.
  EXPECT_EQ(Json::fromValue<T>(Value(100.0)), T(100));
  const std::string expected = std::string(kRootPrefix) + row.range + ", found ";
  EXPECT_THROW_MSG(Json::fromValue<T>(row.below), ConversionError, expected + row.belowFound);
  EXPECT_THROW_MSG(Json::fromValue<T>(row.above), ConversionError, expected + row.aboveFound);
  // 2.5 lies within every range but has a fraction. It is refused and not truncated, with the same
  // message as a number out of range.
  EXPECT_THROW_MSG(Json::fromValue<T>(Value(2.5)), ConversionError, expected + "the number 2.5");
  // Booleans, null and numeric text are not coerced: true does not read as 1, nor "7" as 7.
  EXPECT_THROW_MSG(Json::fromValue<T>(Value(true)), ConversionError, expected + "the boolean true");
  EXPECT_THROW_MSG(Json::fromValue<T>(Value()), ConversionError, expected + "null");
  EXPECT_THROW_MSG(Json::fromValue<T>(Value("7")), ConversionError, expected + "the string \"7\"");
}

// The label and the template argument come from the same token, so a row cannot be named after one
// type and check another.
#define GROVE_INTEGER_ROW(Type, range, below, belowFound, above, aboveFound) \
  IntegerRow { #Type, range, below, belowFound, above, aboveFound, checkIntegerType < Type> }

TEST(TypedScalarsTest, EveryIntegerTypeAtItsBounds) {
  // Both powers are exact as doubles and lie one above the largest Int64 and UInt64. Those maxima
  // themselves round up to these powers when converted to double, so a check that compares with
  // `<=` in double would wrongly accept them.
  const double twoPow63 = 9223372036854775808.0;
  const double twoPow64 = 18446744073709551616.0;
  // The long rows expect a 64-bit long. Its lower double is the next one below -2^63, which is
  // 2048 away at that size, hence ...777856. -0.5 has to fail for unsigned short although
  // truncation would give 0. NaN compares false with every bound, so a check of the form `x < min
  // || x > max` would let it through.
  const std::vector<IntegerRow> rows = {
      GROVE_INTEGER_ROW(signed char, "an integer from -128 to 127", Value(-129), "the integer -129",
                        Value(128), "the integer 128"),
      // Plain char is signed on x86-64 and unsigned on s390x and ARM.
      std::is_signed<char>::value
          ? GROVE_INTEGER_ROW(char, "an integer from -128 to 127", Value(-129), "the integer -129",
                              Value(128u), "the integer 128")
          : GROVE_INTEGER_ROW(char, "an integer from 0 to 255", Value(-1), "the integer -1",
                              Value(256u), "the integer 256"),
      GROVE_INTEGER_ROW(unsigned char, "an integer from 0 to 255", Value(-1), "the integer -1",
                        Value(256), "the integer 256"),
      GROVE_INTEGER_ROW(short, "an integer from -32768 to 32767", Value(-32769.0),
                        "the number -32769.0", Value(32768), "the integer 32768"),
      GROVE_INTEGER_ROW(unsigned short, "an integer from 0 to 65535", Value(-0.5),
                        "the number -0.5", Value(65536), "the integer 65536"),
      GROVE_INTEGER_ROW(int, "an integer from -2147483648 to 2147483647",
                        Value(Json::Int64(-2147483649LL)), "the integer -2147483649",
                        Value(2147483648.0), "the number 2147483648.0"),
      GROVE_INTEGER_ROW(unsigned, "an integer from 0 to 4294967295", Value(-1), "the integer -1",
                        Value(Json::UInt64(4294967296ULL)), "the integer 4294967296"),
      GROVE_INTEGER_ROW(long, "an integer from -9223372036854775808 to 9223372036854775807",
                        Value(-twoPow63 * 1.0000000000000002), "the number -9223372036854777856.0",
                        Value(Json::UInt64(9223372036854775808ULL)),
                        "the integer 9223372036854775808"),
      GROVE_INTEGER_ROW(long long, "an integer from -9223372036854775808 to 9223372036854775807",
                        Value(-1e300), "the number -1e+300", Value(twoPow63),
                        "the number 9223372036854775808.0"),
      GROVE_INTEGER_ROW(unsigned long, "an integer from 0 to 18446744073709551615",
                        Value(Json::Int64(std::numeric_limits<Json::Int64>::min())),
                        "the integer -9223372036854775808", Value(twoPow64),
                        "the number 18446744073709551616.0"),
      GROVE_INTEGER_ROW(unsigned long long, "an integer from 0 to 18446744073709551615", Value(-1),
                        "the integer -1", Value(std::numeric_limits<double>::infinity()),
                        "the number Infinity"),
      GROVE_INTEGER_ROW(char16_t, "an integer from 0 to 65535", Value(-1), "the integer -1",
                        Value(65536), "the integer 65536"),
      GROVE_INTEGER_ROW(std::int8_t, "an integer from -128 to 127",
                        Value(std::numeric_limits<double>::quiet_NaN()), "the number NaN",
                        Value(128), "the integer 128"),
  };
  for (const IntegerRow& row : rows) {
    SCOPED_TRACE(row.name);
    // The row goes in as its own argument because the stored function is a plain template instance
    // with no object behind it.
    row.check(row);
  }
}

#undef GROVE_INTEGER_ROW

TEST(TypedScalarsTest, ExtremeIntegralDoublesReadExactly) {
  // The lower bound is a power of two and so exact as a double; it must be accepted although its
  // positive counterpart is out of range.
  EXPECT_EQ(Json::fromValue<Json::Int64>(Value(-9223372036854775808.0)),
            std::numeric_limits<Json::Int64>::min());
  // The largest double below 2^64, namely 2^64 - 2048.
  EXPECT_EQ(Json::fromValue<Json::UInt64>(Value(18446744073709549568.0)), 18446744073709549568ULL);
  // Negative zero equals zero, so its sign bit does not put it below the unsigned range.
  EXPECT_EQ(Json::fromValue<unsigned>(Value(-0.0)), 0u);
}

// One reading of a floating-point type: the result, or the exact message.
struct FloatingCase {
  const char* name;
  Value value;
  // Looked at only when `error` is null; failing rows put 0 here.
  double expected;
  // Null marks a row that has to succeed.
  const char* error;
};

TEST(TypedScalarsTest, FloatingTypes) {
  // Integers of both kinds are accepted and may be rounded: 2^64 - 1 has no exact double, so it
  // reads as 2^64.
  const std::vector<FloatingCase> cases = {
      {"double", Value(0.1), 0.1, nullptr},
      {"integer", Value(-3), -3.0, nullptr},
      {"largest unsigned", Value(Json::UInt64(18446744073709551615ULL)), 18446744073709551616.0,
       nullptr},
      {"boolean", Value(false), 0,
       "in Json::fromValue: (root): expected a number, found the boolean false"},
      {"string", Value("1.5"), 0,
       "in Json::fromValue: (root): expected a number, found the string \"1.5\""},
      {"array", Value(Json::arrayValue), 0,
       "in Json::fromValue: (root): expected a number, found an empty array"},
  };
  for (const FloatingCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.error != nullptr) {
      // The same message is expected for double and float, since the kind of the value is wrong
      // whatever the target's range.
      EXPECT_THROW_MSG(Json::fromValue<double>(c.value), ConversionError, c.error);
      EXPECT_THROW_MSG(Json::fromValue<float>(c.value), ConversionError, c.error);
    } else {
      EXPECT_EQ(Json::fromValue<double>(c.value), c.expected);
      // The double is narrowed to the nearest float, so 0.1 is compared with 0.1 as a float.
      EXPECT_EQ(Json::fromValue<float>(c.value), float(c.expected));
      // The value holds a double, so the wider type receives that double's digits and not those of
      // 0.1L.
      EXPECT_EQ(Json::fromValue<long double>(c.value), static_cast<long double>(c.expected));
    }
  }
  // 1e39 is finite but above the largest float, about 3.4e38, so it is refused and does not become
  // infinity.
  EXPECT_THROW_MSG(Json::fromValue<float>(Value(1e39)), ConversionError,
                   "in Json::fromValue: (root): expected a number in the range of float, found "
                   "the number 1e+39");
  // Infinity has a float form of its own and passes, unlike a finite number that is too large.
  EXPECT_EQ(Json::fromValue<float>(Value(std::numeric_limits<double>::infinity())),
            std::numeric_limits<float>::infinity());
  EXPECT_EQ(Json::toValue(2.5f).type(), Json::doubleValue);
  EXPECT_EQ(Json::toValue(2.5f).asDouble(), 2.5);
  // Long double is stored as a double, so digits beyond that precision are lost on writing.
  EXPECT_EQ(Json::toValue(0.1L).asDouble(), 0.1);
}

TEST(TypedScalarsTest, Booleans) {
  EXPECT_EQ(Json::toValue(true), Value(true));
  EXPECT_TRUE(Json::fromValue<bool>(Value(true)));
  EXPECT_FALSE(Json::fromValue<bool>(Value(false)));
  // 1 does not stand for true, just as true does not read as an integer.
  EXPECT_THROW_MSG(Json::fromValue<bool>(Value(1)), ConversionError,
                   "in Json::fromValue: (root): expected a boolean, found the integer 1");
  EXPECT_THROW_MSG(Json::fromValue<bool>(Value()), ConversionError,
                   "in Json::fromValue: (root): expected a boolean, found null");
}

TEST(TypedScalarsTest, Strings) {
  // The length 3 is needed: without it the constructor would stop at the NUL and hold only "a".
  const std::string withNul("a\0b", 3);
  const Value fromString = Json::toValue(withNul);
  EXPECT_EQ(fromString.asString(), withNul);
  EXPECT_EQ(Json::fromValue<std::string>(fromString), withNul);
  // A view carries its length, so the byte after the NUL is kept here too.
  EXPECT_EQ(Json::toValue(std::string_view(withNul)).asString(), withNul);
  EXPECT_EQ(Json::toValue("literal"), Value("literal"));
  const char* pointer = "pointer";
  EXPECT_EQ(Json::toValue(pointer), Value("pointer"));
  EXPECT_EQ(Json::toValue(Json::StaticString("static")), Value("static"));
  // A null pointer fails while the value is being made, so the error is a plain LogicError from
  // the constructor and has no pointer or expected kind.
  EXPECT_THROW_MSG(Json::toValue(static_cast<const char*>(nullptr)), Json::LogicError,
                   "Null Value Passed to Value Constructor");

  // A view borrows the value's own bytes.
  const Value text("borrowed");
  // The view is good only while `text` lives and keeps its string, which is why `text` is a named
  // value: a view read from a temporary would dangle.
  const std::string_view view = Json::fromValue<std::string_view>(text);
  EXPECT_EQ(view, "borrowed");
  // Equal addresses show that no copy was made.
  EXPECT_EQ(view.data(), text.asCString());
  // A string value made from a null static pointer reads as empty text.
  EXPECT_EQ(Json::fromValue<std::string>(Value(Json::StaticString(nullptr))), "");

  EXPECT_THROW_MSG(Json::fromValue<std::string>(Value(80)), ConversionError,
                   "in Json::fromValue: (root): expected a string, found the integer 80");
  EXPECT_THROW_MSG(Json::fromValue<std::string_view>(Value(Json::objectValue)), ConversionError,
                   "in Json::fromValue: (root): expected a string, found an empty object");
  // Found strings are quoted as JSON text, and long ones shown by their first 40 bytes, never
  // cutting a character in two.
  EXPECT_THROW_MSG(Json::fromValue<int>(Value("tab\there \"q\" \xc3\xa9")), ConversionError,
                   "in Json::fromValue: (root): expected an integer from -2147483648 to "
                   "2147483647, found the string \"tab\\there \\\"q\\\" \\u00e9\"");
  // The string has 39 + 2 + 2 = 43 bytes. Byte 40 is the first half of the two-byte character, so
  // the shown part steps back to the 39 x's before it.
  EXPECT_THROW_MSG(Json::fromValue<int>(Value(std::string(39, 'x') + "\xc3\xa9" + "yz")),
                   ConversionError,
                   "in Json::fromValue: (root): expected an integer from -2147483648 to "
                   "2147483647, found a string of 43 bytes beginning \"" +
                       std::string(39, 'x') + "\"");
}

// The underlying type decides both the kind written and the range accepted, here unsigned and 0 to
// 255.
enum class Color : unsigned char { red = 1, green = 2 };
// No underlying type is given, but the negative enumerator forces a signed one, so `first` is
// written as -1.
enum Plain { first = -1, second = 7 };

TEST(TypedScalarsTest, EnumerationsAsTheirIntegers) {
  EXPECT_EQ(Json::toValue(Color::green), Value(2u));
  EXPECT_EQ(Json::toValue(first), Value(-1));
  EXPECT_EQ(Json::fromValue<Color>(Value(1)), Color::red);
  EXPECT_EQ(Json::fromValue<Plain>(Value(7)), second);
  // The limits in the message are those of unsigned char, not the enumerators 1 and 2.
  EXPECT_THROW_MSG(Json::fromValue<Color>(Value(256)), ConversionError,
                   "in Json::fromValue: (root): expected an integer from 0 to 255, found the "
                   "integer 256");
}

TEST(TypedScalarsTest, UpdatingAScalarKeepsItsComments) {
  Value target("old");
  target.setComment("// kept", Json::commentBefore);
  // The source offset is set as well, to show that an update replaces the content alone and leaves
  // what else is attached to the value.
  target.setOffsetStart(3);
  Json::updateValue(target, 42);
  EXPECT_EQ(target, Value(42));
  EXPECT_EQ(target.getComment(Json::commentBefore), "// kept");
  EXPECT_EQ(target.getOffsetStart(), 3);
}

TEST(TypedScalarsTest, FailureLeavesTheTargetUnchanged) {
  int out = 5;
  // This form fills an existing variable, so a failure could leave it half written; it has to keep
  // 5.
  EXPECT_THROW(Json::fromValue(Value("x"), out), ConversionError);
  EXPECT_EQ(out, 5);
  Json::fromValue(Value(6), out);
  EXPECT_EQ(out, 6);
}

TEST(TypedScalarsTest, TheErrorIsALogicErrorWithItsParts) {
  try {
    // "80" would be a fine port number as an integer, but as a string it has to throw before FAIL
    // is reached.
    Json::fromValue<unsigned short>(Value("80"));
    FAIL() << "no throw";
  } catch (const Json::LogicError& error) {
    // The catch clause names the base class, as a handler that knows nothing of conversions would.
    // The cast then recovers the details, and the assertion below stops the test before a null
    // pointer is used.
    const auto* conversion = dynamic_cast<const ConversionError*>(&error);
    ASSERT_NE(conversion, nullptr);
    // The root is the empty JSON Pointer; "(root)" exists only in the message text.
    EXPECT_EQ(conversion->pointer(), "");
    EXPECT_EQ(conversion->expected(), "an integer from 0 to 65535");
    EXPECT_EQ(conversion->found(), "the string \"80\"");
  }
}

}  // namespace

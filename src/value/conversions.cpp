// Conversions of a value to other types, and the numeric range predicates.
#include <grove/value.h>

#include "value/number_text.h"
#include "value/value_internal.h"

#include <cmath>

namespace Json {
namespace {

// Whether `x` has no fractional part; negative zero counts as zero.
bool hasNoFraction(double x) {
  double integerPart;
  // For an infinity modf also returns a zero fraction, so this test alone would take it for an
  // integer; containsInteger() checks the range first.
  return std::modf(x, &integerPart) == 0.0;
}

// A range of doubles, closed below; `highIncluded` tells whether `high` itself belongs to it.
// Every bound is exactly representable, and NaN fails both comparisons, so NaN and the
// infinities are never in range.
struct DoubleRange {
  double low;
  double high;
  bool highIncluded;

  // With `highIncluded` false, `high` is the first value that no longer fits: 2^63 itself fails
  // for kInt64Range, while the largest double below it passes.
  bool contains(double x) const { return x >= low && (highIncluded ? x <= high : x < high); }
  bool containsInteger(double x) const { return contains(x) && hasNoFraction(x); }
};

constexpr double kTwoPow63 = 9223372036854775808.0;
constexpr double kTwoPow64 = 18446744073709551616.0;

// The 32-bit limits are exact as doubles, so they can be included. A fraction beyond a limit is
// already outside: 2147483647.5 fails although truncating it would give a valid Int.
constexpr DoubleRange kIntRange{-2147483648.0, 2147483647.0, true};
constexpr DoubleRange kUIntRange{0.0, 4294967295.0, true};
// The largest 64-bit integers, 2^63 - 1 and 2^64 - 1, have no exact double and would round up to
// the power of two, so these ranges stop just short of it instead.
constexpr DoubleRange kInt64Range{-kTwoPow63, kTwoPow63, false};
constexpr DoubleRange kUInt64Range{0.0, kTwoPow64, false};
// Spans both 64-bit types, from the lowest signed value to just below 2^64, for isIntegral().
constexpr DoubleRange kIntegralRange{-kTwoPow63, kTwoPow64, false};

// Halving first keeps the conversion in the signed range, where it is a direct instruction.
double toDouble(LargestUInt u) {
  // The bit lost by halving is added back at the end: 7 becomes 3, then 6.0, then 7.0.
  return static_cast<double>(static_cast<LargestInt>(u >> 1)) * 2.0 + static_cast<double>(u & 1);
}

// Truncates toward zero once `x` is known to be in `range`; otherwise raises `message`.
template <typename Integer>
Integer truncate(double x, const DoubleRange& range, const char* message) {
  // The check has to come before the cast, since converting a double that the integer type cannot
  // hold is undefined behavior. Within range 2.9 gives 2 and -2.9 gives -2, but -0.5 is refused
  // for the unsigned types because it lies below 0.0.
  if (!range.contains(x)) throwLogicError(message);
  return static_cast<Integer>(x);
}

}  // namespace

bool Value::getString(const char** begin, const char** end) const {
  // On failure neither pointer is written, so callers must initialize them or test the result
  // before reading them.
  if (type() != stringValue || value_.string_ == nullptr) return false;
  unsigned length = 0;
  detail::decodeStringPayload(isAllocated(), value_.string_, &length, begin);
  *end = *begin + length;
  return true;
}

const char* Value::asCString() const {
  if (type() != stringValue) throwLogicError("in Json::Value::asCString(): requires stringValue");
  const char* begin = nullptr;
  const char* end = nullptr;
  // The result may be ignored because `begin` starts as null: a string value without a payload
  // yields a null pointer. The length is dropped too, so a caller that stops at the first zero
  // byte misses whatever follows it.
  getString(&begin, &end);
  return begin;
}

String Value::asString() const {
  switch (type()) {
    case nullValue:
      return String();
    case intValue:
      return detail::formatInt(value_.int_);
    case uintValue:
      return detail::formatUInt(value_.uint_);
    case doubleValue:
      // Seventeen significant digits are enough to tell any two distinct doubles apart.
      return detail::formatDouble(value_.real_, false, 17, significantDigits);
    case boolValue:
      return value_.bool_ ? "true" : "false";
    case stringValue: {
      const char* begin = nullptr;
      const char* end = nullptr;
      // Built from both ends, so zero bytes inside the text are kept; a missing payload reads as
      // an empty string.
      return getString(&begin, &end) ? String(begin, end) : String();
    }
    case arrayValue:
    case objectValue:
      break;
  }
  // Arrays and objects end up here. The function has no return after this call, so it relies on
  // throwLogicError() not returning; the other conversions end the same way.
  throwLogicError("Type is not convertible to string");
}

Int Value::asInt() const {
  switch (type()) {
    case nullValue:
      return 0;
    case intValue:
      // For an integer kind isInt() compares the stored 64-bit number with the Int limits, so the
      // narrowing cast below loses nothing. A stored 3000000000 raises here but is accepted by
      // asUInt().
      if (!isInt()) throwLogicError("LargestInt out of Int range");
      return static_cast<Int>(value_.int_);
    case uintValue:
      if (!isInt()) throwLogicError("LargestUInt out of Int range");
      return static_cast<Int>(value_.uint_);
    case doubleValue:
      // Looser than isInt(), which wants a whole number: 3.7 gives 3 here although isInt() is
      // false for it.
      return truncate<Int>(value_.real_, kIntRange, "double out of Int range");
    case boolValue:
      return value_.bool_ ? 1 : 0;
    case stringValue:
    case arrayValue:
    case objectValue:
      break;
  }
  throwLogicError("Value is not convertible to Int.");
}

UInt Value::asUInt() const {
  switch (type()) {
    case nullValue:
      return 0;
    case intValue:
      // Refuses negative numbers as well as those above the UInt maximum, so the cast never wraps.
      if (!isUInt()) throwLogicError("LargestInt out of UInt range");
      return static_cast<UInt>(value_.int_);
    case uintValue:
      if (!isUInt()) throwLogicError("LargestUInt out of UInt range");
      return static_cast<UInt>(value_.uint_);
    case doubleValue:
      return truncate<UInt>(value_.real_, kUIntRange, "double out of UInt range");
    case boolValue:
      return value_.bool_ ? 1 : 0;
    case stringValue:
    case arrayValue:
    case objectValue:
      break;
  }
  throwLogicError("Value is not convertible to UInt.");
}

Int64 Value::asInt64() const {
  switch (type()) {
    case nullValue:
      return 0;
    case intValue:
      return value_.int_;
    case uintValue:
      if (!isInt64()) throwLogicError("LargestUInt out of Int64 range");
      return static_cast<Int64>(value_.uint_);
    case doubleValue:
      // A double equal to 2^63 raises, while -2^63 is accepted.
      return truncate<Int64>(value_.real_, kInt64Range, "double out of Int64 range");
    case boolValue:
      return value_.bool_ ? 1 : 0;
    case stringValue:
    case arrayValue:
    case objectValue:
      break;
  }
  throwLogicError("Value is not convertible to Int64.");
}

UInt64 Value::asUInt64() const {
  switch (type()) {
    case nullValue:
      return 0;
    case intValue:
      // For a signed payload isUInt64() tests only the sign, since every non-negative one fits.
      if (!isUInt64()) throwLogicError("LargestInt out of UInt64 range");
      return static_cast<UInt64>(value_.int_);
    case uintValue:
      return value_.uint_;
    case doubleValue:
      return truncate<UInt64>(value_.real_, kUInt64Range, "double out of UInt64 range");
    case boolValue:
      return value_.bool_ ? 1 : 0;
    case stringValue:
    case arrayValue:
    case objectValue:
      break;
  }
  throwLogicError("Value is not convertible to UInt64.");
}

LargestInt Value::asLargestInt() const { return asInt64(); }

LargestUInt Value::asLargestUInt() const { return asUInt64(); }

double Value::asDouble() const {
  switch (type()) {
    case nullValue:
      return 0.0;
    case intValue:
      // Magnitudes above 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
      return static_cast<double>(value_.int_);
    case uintValue:
      return toDouble(value_.uint_);
    case doubleValue:
      return value_.real_;
    case boolValue:
      return value_.bool_ ? 1.0 : 0.0;
    case stringValue:
    case arrayValue:
    case objectValue:
      break;
  }
  throwLogicError("Value is not convertible to double.");
}

float Value::asFloat() const {
  switch (type()) {
    case nullValue:
      return 0.0f;
    case intValue:
      return static_cast<float>(value_.int_);
    case uintValue:
      return static_cast<float>(toDouble(value_.uint_));
    case doubleValue:
      return static_cast<float>(value_.real_);
    case boolValue:
      return value_.bool_ ? 1.0f : 0.0f;
    case stringValue:
    case arrayValue:
    case objectValue:
      break;
  }
  throwLogicError("Value is not convertible to float.");
}

bool Value::asBool() const {
  switch (type()) {
    case nullValue:
      return false;
    case intValue:
      return value_.int_ != 0;
    case uintValue:
      return value_.uint_ != 0;
    case doubleValue:
      // NaN compares unequal to 0.0 and would otherwise count as true, hence the separate test.
      // Negative zero is false.
      return value_.real_ != 0.0 && !std::isnan(value_.real_);
    case boolValue:
      return value_.bool_;
    case stringValue:
    case arrayValue:
    case objectValue:
      break;
  }
  // Strings are not parsed, so even the text "true" raises.
  throwLogicError("Value is not convertible to bool.");
}

bool Value::isInt() const {
  switch (type()) {
    case intValue:
      return value_.int_ >= minInt && value_.int_ <= maxInt;
    case uintValue:
      return value_.uint_ <= UInt(maxInt);
    case doubleValue:
      // Judged by value rather than by storage: a double holding 5.0 is an Int, one holding 5.5 is
      // not.
      return kIntRange.containsInteger(value_.real_);
    default:
      return false;
  }
}

bool Value::isUInt() const {
  switch (type()) {
    case intValue:
      return value_.int_ >= 0 && value_.int_ <= LargestInt(maxUInt);
    case uintValue:
      return value_.uint_ <= maxUInt;
    case doubleValue:
      return kUIntRange.containsInteger(value_.real_);
    default:
      return false;
  }
}

bool Value::isInt64() const {
  switch (type()) {
    case intValue:
      return true;
    case uintValue:
      return value_.uint_ <= UInt64(maxInt64);
    case doubleValue:
      return kInt64Range.containsInteger(value_.real_);
    default:
      return false;
  }
}

bool Value::isUInt64() const {
  switch (type()) {
    case intValue:
      return value_.int_ >= 0;
    case uintValue:
      return true;
    case doubleValue:
      return kUInt64Range.containsInteger(value_.real_);
    default:
      return false;
  }
}

bool Value::isIntegral() const {
  switch (type()) {
    case intValue:
    case uintValue:
      return true;
    case doubleValue:
      // True for a double exactly when isInt64() or isUInt64() would be true for it.
      return kIntegralRange.containsInteger(value_.real_);
    default:
      return false;
  }
}

// Integer kinds count as well, so this does not tell that the payload is stored as a double.
bool Value::isDouble() const { return isNumeric(); }

bool Value::isNumeric() const {
  const ValueType kind = type();
  return kind == intValue || kind == uintValue || kind == doubleValue;
}

bool Value::isConvertibleTo(ValueType other) const {
  const ValueType kind = type();
  // The unsigned cast also makes a negative type number fail the comparison.
  if (kind == nullValue) return unsigned(other) <= unsigned(objectValue);
  switch (other) {
    case nullValue: {
      // Any numeric zero counts as null, negative zero included; NaN does not.
      if (isNumeric()) return asDouble() == 0.0;
      if (kind == boolValue) return !value_.bool_;
      if (kind == stringValue) {
        const char* begin = nullptr;
        const char* end = nullptr;
        return !getString(&begin, &end) || begin == end;
      }
      // Numbers, booleans, strings and null have all returned by now, so the payload is an array's
      // or object's map. Moving this line up would read the wrong member of the payload.
      return value_.map_->empty();
    }
    case intValue:
      // The second test admits doubles with a fraction, such as 3.7, because asInt() truncates
      // them. Strings are refused, just as asInt() raises for them.
      return isInt() || (kind == doubleValue && kIntRange.contains(value_.real_)) ||
             kind == boolValue;
    case uintValue:
      // Follows asUInt(): 0.5 converts, to 0, but -0.5 does not.
      return isUInt() || (kind == doubleValue && kUIntRange.contains(value_.real_)) ||
             kind == boolValue;
    case doubleValue:
    case boolValue:
      return isNumeric() || kind == boolValue;
    case stringValue:
      // Arrays and objects are left out, matching the error asString() raises for them.
      return isNumeric() || kind == boolValue || kind == stringValue;
    case arrayValue:
    case objectValue:
      return kind == other;
  }
  // Reached only when `other` is none of the kinds listed above, each of which returns.
  return false;
}

}  // namespace Json

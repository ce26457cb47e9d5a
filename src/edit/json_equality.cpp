// Equality by JSON's rules: numbers compare by their values across the three number kinds.
#include "edit/json_equality.h"

#include "value/pair_walk.h"
#include "value/value_access.h"

#include <cmath>

namespace Json {
namespace detail {
namespace {

bool isNumber(const Value& value) {
  return value.type() == intValue || value.type() == uintValue || value.type() == doubleValue;
}

// 2^63 and 2^64, exactly representable as doubles.
constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kTwoTo64 = 18446744073709551616.0;

// Whether the double `real` is exactly the integer `integer` (of the kind of `number`); the
// integer is never rounded to a double, which would make 2^53 + 1 equal 2^53.
bool sameAsInteger(double real, const Value& integer) {
  if (std::trunc(real) != real) return false;  // also false for NaN and the infinities
  if (integer.type() == intValue) {
    return real >= -kTwoTo63 && real < kTwoTo63 &&
           static_cast<LargestInt>(real) == ValueAccess::intPayload(integer);
  }
  return real >= 0 && real < kTwoTo64 &&
         static_cast<LargestUInt>(real) == ValueAccess::uintPayload(integer);
}

bool sameNumber(const Value& left, const Value& right) {
  const ValueType l = left.type();
  const ValueType r = right.type();
  if (l == doubleValue && r == doubleValue) {
    return ValueAccess::realPayload(left) == ValueAccess::realPayload(right);
  }
  if (l == doubleValue) return sameAsInteger(ValueAccess::realPayload(left), right);
  if (r == doubleValue) return sameAsInteger(ValueAccess::realPayload(right), left);
  const LargestUInt lBits =
      l == intValue ? LargestUInt(ValueAccess::intPayload(left)) : ValueAccess::uintPayload(left);
  const LargestUInt rBits =
      r == intValue ? LargestUInt(ValueAccess::intPayload(right)) : ValueAccess::uintPayload(right);
  // A negative signed number never equals an unsigned one, whose bits it may share.
  const bool lNegative = l == intValue && ValueAccess::intPayload(left) < 0;
  const bool rNegative = r == intValue && ValueAccess::intPayload(right) < 0;
  return lBits == rBits && lNegative == rNegative;
}

}  // namespace

bool jsonEquals(const Value& left, const Value& right) {
  auto valueStep = [](const Value& l, const Value& r, PairChildren* children) {
    if (isNumber(l) && isNumber(r)) return falseUnless(sameNumber(l, r));
    if (l.type() != r.type()) return PairStep::answerFalse;
    switch (l.type()) {
      case arrayValue:
      case objectValue:
        return equalCounts(ValueAccess::members(l), ValueAccess::members(r), children);
      case stringValue:
        return equalTexts(l, r);
      case boolValue:
        return falseUnless(ValueAccess::boolPayload(l) == ValueAccess::boolPayload(r));
      default:
        return PairStep::same;  // null
    }
  };
  return walkPairs(left, right, valueStep, keyEquality, true);
}

}  // namespace detail
}  // namespace Json

// Ordering and equality of values: kind first, then content; containers pair by pair.
#include <grove/value.h>

#include "value/pair_walk.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace Json {
namespace {

using Map = Value::ObjectValues;
using Children = detail::PairChildren;
using Step = detail::PairStep;
using detail::answer;
using detail::equalCounts;
using detail::equalTexts;
using detail::falseUnless;
using detail::keyEquality;
using detail::Text;
using detail::textOf;

// Less-than step for two payloads or keys of one kind; NaN is neither less nor greater.
template <typename T>
Step order(const T& left, const T& right) {
  if (left < right) return Step::answerTrue;
  if (right < left) return Step::answerFalse;
  return Step::same;
}

// A null-pointer text is less than every other text; otherwise bytewise, shorter first.
Step orderTexts(const Value& left, const Value& right) {
  const Text l = textOf(left);
  const Text r = textOf(right);
  if (l.data == nullptr || r.data == nullptr) return answer(r.data != nullptr);
  const int bytes = std::memcmp(l.data, r.data, std::min(l.length, r.length));
  if (bytes != 0) return answer(bytes < 0);
  return order(l.length, r.length);
}

// Fewer entries (present members, not the array size) is less; equal counts descend.
Step orderCounts(const Map& left, const Map& right, Children* children) {
  if (left.size() != right.size()) return answer(left.size() < right.size());
  *children = {&left, &right};
  return Step::descend;
}

}  // namespace

bool Value::operator<(const Value& other) const {
  // Local lambdas share the member's access to the payloads.
  auto valueStep = [](const Value& l, const Value& r, Children* children) {
    if (l.type() != r.type()) return answer(l.type() < r.type());
    switch (l.type()) {
      case nullValue:
        return Step::same;
      case intValue:
        return order(l.value_.int_, r.value_.int_);
      case uintValue:
        return order(l.value_.uint_, r.value_.uint_);
      case doubleValue:
        return order(l.value_.real_, r.value_.real_);
      case stringValue:
        return orderTexts(l, r);
      case boolValue:
        return order(l.value_.bool_, r.value_.bool_);
      case arrayValue:
      case objectValue:
        break;
    }
    return orderCounts(*l.value_.map_, *r.value_.map_, children);
  };
  return detail::walkPairs(*this, other, valueStep, order<Value::CZString>, false);
}

bool Value::operator==(const Value& other) const {
  auto valueStep = [](const Value& l, const Value& r, Children* children) {
    if (l.type() != r.type()) return Step::answerFalse;
    switch (l.type()) {
      case nullValue:
        return Step::same;
      case intValue:
        return falseUnless(l.value_.int_ == r.value_.int_);
      case uintValue:
        return falseUnless(l.value_.uint_ == r.value_.uint_);
      case doubleValue:
        return falseUnless(l.value_.real_ == r.value_.real_);
      case stringValue:
        return equalTexts(l, r);
      case boolValue:
        return falseUnless(l.value_.bool_ == r.value_.bool_);
      case arrayValue:
      case objectValue:
        break;
    }
    return equalCounts(*l.value_.map_, *r.value_.map_, children);
  };
  return detail::walkPairs(*this, other, valueStep, keyEquality, true);
}

bool Value::operator<=(const Value& other) const { return !(other < *this); }

bool Value::operator>=(const Value& other) const { return !(*this < other); }

bool Value::operator>(const Value& other) const { return other < *this; }

bool Value::operator!=(const Value& other) const { return !(*this == other); }

int Value::compare(const Value& other) const {
  if (*this < other) return -1;
  if (other < *this) return 1;
  return 0;
}

}  // namespace Json

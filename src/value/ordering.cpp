// Ordering and equality of values: kind first, then content; containers pair by pair.
#include <grove/value.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace Json {
namespace {

using Map = Value::ObjectValues;

// What comparing one pair of keys or values tells the walk.
enum class Step {
  answerTrue,   // the comparison is decided: true
  answerFalse,  // the comparison is decided: false
  same,         // undecided; go on to the next pair
  descend       // two containers of equal entry count; compare their members next
};

// The two maps to walk after a `Step::descend`.
struct Children {
  const Map* left = nullptr;
  const Map* right = nullptr;
};

// A pair of maps being walked in step; both have the same entry count.
struct Frame {
  Map::const_iterator left;
  Map::const_iterator leftEnd;
  Map::const_iterator right;
};

Step answer(bool result) { return result ? Step::answerTrue : Step::answerFalse; }

Step falseUnless(bool equal) { return equal ? Step::same : Step::answerFalse; }

// Less-than step for two payloads or keys of one kind; NaN is neither less nor greater.
template <typename T>
Step order(const T& left, const T& right) {
  if (left < right) return Step::answerTrue;
  if (right < left) return Step::answerFalse;
  return Step::same;
}

// String text as pointer and length; `data` is null for a string made from a null pointer.
struct Text {
  const char* data = nullptr;
  std::size_t length = 0;
};

Text textOf(const Value& value) {
  const char* begin = nullptr;
  const char* end = nullptr;
  Text text;
  if (value.getString(&begin, &end)) text = {begin, static_cast<std::size_t>(end - begin)};
  return text;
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

Step equalTexts(const Value& left, const Value& right) {
  const Text l = textOf(left);
  const Text r = textOf(right);
  if (l.data == nullptr || r.data == nullptr) return falseUnless(l.data == r.data);
  return falseUnless(l.length == r.length && std::memcmp(l.data, r.data, l.length) == 0);
}

// Fewer entries (present members, not the array size) is less; equal counts descend.
Step orderCounts(const Map& left, const Map& right, Children* children) {
  if (left.size() != right.size()) return answer(left.size() < right.size());
  *children = {&left, &right};
  return Step::descend;
}

Step equalCounts(const Map& left, const Map& right, Children* children) {
  if (left.size() != right.size()) return Step::answerFalse;
  *children = {&left, &right};
  return Step::descend;
}

// Compares two values with `valueStep`, walking nested containers depth first, pair by pair in
// key order, on an explicit stack so that deep trees cannot exhaust the call stack. The first
// pair of keys (by `keyStep`) or values that decides gives the answer; `whenSame` otherwise.
template <typename ValueStep, typename KeyStep>
bool walk(const Value& left, const Value& right, ValueStep valueStep, KeyStep keyStep,
          bool whenSame) {
  Children children;
  Step step = valueStep(left, right, &children);
  std::vector<Frame> pending;
  for (;;) {
    if (step == Step::answerTrue) return true;
    if (step == Step::answerFalse) return false;
    if (step == Step::descend) {
      pending.push_back({children.left->begin(), children.left->end(), children.right->begin()});
    }
    while (!pending.empty() && pending.back().left == pending.back().leftEnd) pending.pop_back();
    if (pending.empty()) return whenSame;
    const Map::value_type& l = *pending.back().left++;
    const Map::value_type& r = *pending.back().right++;
    step = keyStep(l.first, r.first);
    if (step == Step::same) step = valueStep(l.second, r.second, &children);
  }
}

Step keyEquality(const Value::CZString& left, const Value::CZString& right) {
  return falseUnless(left == right);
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
  return walk(*this, other, valueStep, order<Value::CZString>, false);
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
  return walk(*this, other, valueStep, keyEquality, true);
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

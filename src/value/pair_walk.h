// Comparing two values pair by pair, depth first on an explicit stack: the machinery behind
// the order, equality and the JSON equality of patches, each supplying its own step.
#ifndef GROVE_SRC_VALUE_PAIR_WALK_H
#define GROVE_SRC_VALUE_PAIR_WALK_H

#include <grove/value.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace Json {
namespace detail {

// What comparing one pair of keys or values tells the walk.
enum class PairStep {
  answerTrue,   // the comparison is decided: true
  answerFalse,  // the comparison is decided: false
  same,         // undecided; go on to the next pair
  descend       // two containers of equal entry count; compare their members next
};

// The two maps to walk after a `PairStep::descend`.
struct PairChildren {
  const Value::ObjectValues* left = nullptr;
  const Value::ObjectValues* right = nullptr;
};

inline PairStep answer(bool result) {
  return result ? PairStep::answerTrue : PairStep::answerFalse;
}

inline PairStep falseUnless(bool equal) { return equal ? PairStep::same : PairStep::answerFalse; }

// String text as pointer and length; `data` is null for a string made from a null pointer.
struct Text {
  const char* data = nullptr;
  std::size_t length = 0;
};

inline Text textOf(const Value& value) {
  const char* begin = nullptr;
  const char* end = nullptr;
  Text text;
  if (value.getString(&begin, &end)) text = {begin, static_cast<std::size_t>(end - begin)};
  return text;
}

inline PairStep equalTexts(const Value& left, const Value& right) {
  const Text l = textOf(left);
  const Text r = textOf(right);
  if (l.data == nullptr || r.data == nullptr) return falseUnless(l.data == r.data);
  return falseUnless(l.length == r.length && std::memcmp(l.data, r.data, l.length) == 0);
}

// Equal containers have equal entry counts (present members, not the array size).
inline PairStep equalCounts(const Value::ObjectValues& left, const Value::ObjectValues& right,
                            PairChildren* children) {
  if (left.size() != right.size()) return PairStep::answerFalse;
  *children = {&left, &right};
  return PairStep::descend;
}

inline PairStep keyEquality(const Value::CZString& left, const Value::CZString& right) {
  return falseUnless(left == right);
}

// Compares two values with `valueStep`, walking nested containers depth first, pair by pair in
// key order, on an explicit stack so that deep trees cannot exhaust the call stack. The first
// pair of keys (by `keyStep`) or values that decides gives the answer; `whenSame` otherwise.
template <typename ValueStep, typename KeyStep>
bool walkPairs(const Value& left, const Value& right, ValueStep valueStep, KeyStep keyStep,
               bool whenSame) {
  using Map = Value::ObjectValues;
  // A pair of maps being walked in step; both have the same entry count.
  struct Frame {
    Map::const_iterator left;
    Map::const_iterator leftEnd;
    Map::const_iterator right;
  };
  PairChildren children;
  PairStep step = valueStep(left, right, &children);
  std::vector<Frame> pending;
  for (;;) {
    if (step == PairStep::answerTrue) return true;
    if (step == PairStep::answerFalse) return false;
    if (step == PairStep::descend) {
      pending.push_back({children.left->begin(), children.left->end(), children.right->begin()});
    }
    while (!pending.empty() && pending.back().left == pending.back().leftEnd) pending.pop_back();
    if (pending.empty()) return whenSame;
    const Map::value_type& l = *pending.back().left++;
    const Map::value_type& r = *pending.back().right++;
    step = keyStep(l.first, r.first);
    if (step == PairStep::same) step = valueStep(l.second, r.second, &children);
  }
}

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_VALUE_PAIR_WALK_H

// Ordering, three-way comparison and equality of values.
#include <grove/value.h>

#include "test_support.h"

#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using Json::ArrayIndex;
using Json::Int64;
using Json::UInt64;
using Json::Value;

// A quiet NaN is unequal to itself, so pairs holding it can expect order 0 and still expect
// inequality.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Elements go in by position, counting from 0, and each is copied because an initializer_list
// gives only const access. An empty list gives an empty array.
Value arrayOf(std::initializer_list<Value> elements) {
  Value array(Json::arrayValue);
  ArrayIndex index = 0;
  for (const Value& element : elements) array[index++] = element;
  return array;
}

// An array holding only the given indices, each set to its own index.
Value sparseArray(std::initializer_list<ArrayIndex> indices) {
  Value array(Json::arrayValue);
  // Assigning past the end leaves the lower indices without entries: {7} makes an array with one
  // entry, although its size reaches 8.
  for (ArrayIndex index : indices) array[index] = index;
  return array;
}

Value objectOf(std::initializer_list<std::pair<std::string, Value>> members) {
  Value object(Json::objectValue);
  // Members are assigned by name, so a name given twice would keep its last value.
  for (const auto& member : members) object[member.first] = member.second;
  return object;
}

// Checks every comparison operator of `left` against `right` (and back) for one expected
// three-way result and one expected equality.
void checkPair(const char* name, const Value& left, const Value& right, int order, bool equal) {
  SCOPED_TRACE(name);
  EXPECT_EQ(left.compare(right), order);
  // Negating the result works only because compare() must return exactly -1, 0 or 1 here; a result
  // that merely had the right sign would fail.
  EXPECT_EQ(right.compare(left), -order);
  EXPECT_EQ(left < right, order < 0);
  EXPECT_EQ(left > right, order > 0);
  // With order 0 both <= and >= must hold, even for NaN pairs, where == is false.
  EXPECT_EQ(left <= right, order <= 0);
  EXPECT_EQ(left >= right, order >= 0);
  EXPECT_EQ(right<left, order> 0);
  // Equality is checked against its own expectation, because order 0 does not imply it: NaN
  // against 1.0 has order 0 and is unequal.
  EXPECT_EQ(left == right, equal);
  EXPECT_EQ(right == left, equal);
  EXPECT_EQ(left != right, !equal);
}

// One row of a comparison table. The fields order and equal are stated separately because neither
// can be worked out from the other when NaN is involved.
struct PairCase {
  const char* name;
  Value left;
  Value right;
  int order;  // left.compare(right)
  bool equal;
};

void checkPairs(const std::vector<PairCase>& cases) {
  for (const PairCase& c : cases) checkPair(c.name, c.left, c.right, c.order, c.equal);
}

// The array lists the kinds from lowest to highest rank, so a value's position in it is its rank.
// Adding a kind means inserting it at its place in that order.
TEST(Ordering, KindsRankBeforeContent) {
  // Each representative is chosen to be "large" within its kind, so only the kind decides.
  const Value byKind[] = {Value(),
                          Value(std::numeric_limits<Int64>::max()),
                          Value(UInt64(0)),
                          Value(-kInf),
                          Value(std::string("\xff\xff")),
                          Value(false),
                          Value(Json::arrayValue),
                          Value(Json::objectValue)};
  const int count = sizeof byKind / sizeof byKind[0];
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < count; ++j) {
      // The expected order comes from positions alone: the largest Int64 at 1 against unsigned 0
      // at 2 gives -1, although its number is greater. On the diagonal a value meets itself and
      // must be equal.
      const int order = i < j ? -1 : (i > j ? 1 : 0);
      // The temporary string lives until the whole call ends, so the pointer from c_str() stays
      // valid inside checkPair.
      checkPair(("kinds " + std::to_string(i) + " and " + std::to_string(j)).c_str(), byKind[i],
                byKind[j], order, i == j);
    }
  }
}

// Signed and unsigned values are different kinds, so 5 is less than 1U, and 1 and 1U are not
// equal. Both zeros compare equal, following the double comparison.
TEST(Ordering, Scalars) {
  checkPairs({
      {"null and null", Value(), Value(), 0, true},
      {"signed 5 and unsigned 1", Value(5), Value(1U), -1, false},
      {"signed 1 and unsigned 1", Value(1), Value(1U), -1, false},
      {"signed -1 and 1", Value(-1), Value(1), -1, false},
      {"signed min and max", Value(std::numeric_limits<Int64>::min()),
       Value(std::numeric_limits<Int64>::max()), -1, false},
      {"unsigned 1 and max", Value(1U), Value(std::numeric_limits<UInt64>::max()), -1, false},
      {"double 1.5 and 2.5", Value(1.5), Value(2.5), -1, false},
      {"double -inf and inf", Value(-kInf), Value(kInf), -1, false},
      {"double 2.0 and 2.0", Value(2.0), Value(2.0), 0, true},
      {"+0.0 and -0.0", Value(0.0), Value(-0.0), 0, true},
      {"NaN and NaN", Value(kNaN), Value(kNaN), 0, false},
      {"NaN and 1.0", Value(kNaN), Value(1.0), 0, false},
      {"false and true", Value(false), Value(true), -1, false},
      {"true and true", Value(true), Value(true), 0, true},
  });
}

// Text with inner NUL bytes is built with an explicit length, since a plain literal would end at
// the first NUL. The byte 0xff must rank above 0x01, which a comparison through signed char would
// reverse. A null text ranks below the empty one.
TEST(Ordering, Strings) {
  // The array has its own storage, so equality with the other "same" must come from the bytes and
  // not from the address.
  static const char kStatic[] = "same";
  checkPairs({
      {"prefix is less", Value("ab"), Value("abc"), -1, false},
      {"last byte decides", Value("abc"), Value("abd"), -1, false},
      {"bytes are unsigned", Value("a\xff"), Value("a\x01"), 1, false},
      {"empty and text", Value(""), Value("a"), -1, false},
      {"inner NUL, later byte decides", Value(std::string("a\0b", 3)),
       Value(std::string("a\0c", 3)), -1, false},
      {"inner NUL, longer is greater", Value(std::string("a\0", 2)), Value("a"), 1, false},
      {"inner NUL, equal", Value(std::string("a\0b", 3)), Value(std::string("a\0b", 3)), 0, true},
      {"owned and borrowed", Value("same"), Value(Json::StaticString(kStatic)), 0, true},
      {"owned and built-in empty", Value(""), Value(Json::stringValue), 0, true},
      {"null text and null text", Value(Json::StaticString(nullptr)),
       Value(Json::StaticString(nullptr)), 0, true},
      {"null text and empty text", Value(Json::StaticString(nullptr)), Value(""), -1, false},
      {"null text and built-in empty", Value(Json::StaticString(nullptr)), Value(Json::stringValue),
       -1, false},
  });
}

// Containers compare first by number of entries, then entry by entry, the index or key before the
// value. So {9, 9, 9} is less than {1, 2, 3, 4}, and {"b": 0} is greater than {"a": 9}. A NaN
// element gives 0 and the walk goes on, so in {NaN, 1} against {NaN, 2} the second element
// decides, while equality is already lost.
TEST(Ordering, Containers) {
  checkPairs({
      {"empty arrays", Value(Json::arrayValue), Value(Json::arrayValue), 0, true},
      {"equal arrays", arrayOf({1, "x"}), arrayOf({1, "x"}), 0, true},
      {"element decides", arrayOf({1, 2}), arrayOf({1, 3}), -1, false},
      {"fewer entries is less", arrayOf({9, 9, 9}), arrayOf({1, 2, 3, 4}), -1, false},
      {"entries, not size", sparseArray({7}), arrayOf({0, 0}), -1, false},
      {"present indices decide", sparseArray({0}), sparseArray({5}), -1, false},
      {"element kinds differ", arrayOf({1}), arrayOf({1U}), -1, false},
      {"NaN element", arrayOf({kNaN}), arrayOf({kNaN}), 0, false},
      {"NaN then element", arrayOf({kNaN, 1}), arrayOf({kNaN, 2}), -1, false},
      {"key decides", objectOf({{"a", 1}, {"b", 2}}), objectOf({{"a", 1}, {"c", 0}}), -1, false},
      {"member decides", objectOf({{"a", 1}}), objectOf({{"a", 2}}), -1, false},
      {"key before member", objectOf({{"b", 0}}), objectOf({{"a", 9}}), 1, false},
      {"fewer members is less", objectOf({{"z", 1}}), objectOf({{"a", 1}, {"b", 1}}), -1, false},
      {"equal objects", objectOf({{"a", arrayOf({1})}, {"b", Value()}}),
       objectOf({{"a", arrayOf({1})}, {"b", Value()}}), 0, true},
      {"keys with NUL bytes", objectOf({{std::string("k\0a", 3), 1}}),
       objectOf({{std::string("k\0b", 3), 1}}), -1, false},
      {"nested difference", arrayOf({arrayOf({1, objectOf({{"x", "a"}})})}),
       arrayOf({arrayOf({1, objectOf({{"x", "b"}})})}), -1, false},
  });
}

TEST(Ordering, CommentsAndOffsetsDoNotTakePart) {
  Value left = objectOf({{"a", 1}});
  Value right = objectOf({{"a", 1}});
  left.setComment("// about a", Json::commentBefore);
  // This comment sits on the member, so nested values are covered as well as the root. The left
  // side carries only comments and the right side only offsets, which makes the two differ in both
  // respects.
  left["a"].setComment("/* one */", Json::commentAfterOnSameLine);
  right.setOffsetStart(3);
  right.setOffsetLimit(12);
  checkPair("commented and offset", left, right, 0, true);
}

// A chain of single-element arrays `depth` deep around `leaf`, built and torn down without
// recursion so that only the comparison is put to the test.
Value nested(int depth, Value leaf) {
  Value current = std::move(leaf);
  for (int i = 0; i < depth; ++i) {
    Value parent(Json::arrayValue);
    // Swapping moves the chain without copying it. The slot takes the chain and current takes the
    // null from the slot; the next swap makes current the new array and leaves the null in parent,
    // so little is destroyed at the end of each pass.
    parent[0u].swap(current);
    current.swap(parent);
  }
  return current;
}

// Peels off one array level per pass until a scalar or an empty array is left. It follows slot 0
// only, which is enough for the single-element chains from nested().
void dismantle(Value& value) {
  while (value.type() == Json::arrayValue && value.size() > 0) {
    Value child;
    child.swap(value[0u]);
    // For [[1]], child first takes [1] and value becomes [null]; after this swap value is [1] and
    // child is [null], which is destroyed at the end of the pass.
    value.swap(child);
  }
}

TEST(Ordering, DeepTreesDoNotExhaustTheStack) {
  const int depth = 200000;
  Value a = nested(depth, Value(1));
  Value b = nested(depth, Value(1));
  // This chain differs from the others only in its leaf, so the comparison has to go down all
  // 200000 levels to find the difference.
  Value c = nested(depth, Value(2));
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.compare(b), 0);
  EXPECT_TRUE(a < c);
  EXPECT_FALSE(a == c);
  // The chains are flattened before their destructors run. The checks above are EXPECT and not
  // ASSERT, so a failed one still lets control reach these calls.
  dismantle(a);
  dismantle(b);
  dismantle(c);
}

}  // namespace

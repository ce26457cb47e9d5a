// Iteration over arrays and objects: visiting order, keys, conversions and standard algorithms.
#include <grove/value.h>

#include "test_support.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using Json::Value;

// True only when the value, reference and pointer types match exactly and the category is exactly
// bidirectional, so a stronger category would fail too. The difference type needs only to be
// signed, because a distance taken backwards is negative.
template <typename It, typename Val, typename Ref, typename Ptr>
constexpr bool hasTraits() {
  using Traits = std::iterator_traits<It>;
  return std::is_same<typename Traits::value_type, Val>::value &&
         std::is_same<typename Traits::reference, Ref>::value &&
         std::is_same<typename Traits::pointer, Ptr>::value &&
         std::is_signed<typename Traits::difference_type>::value &&
         std::is_same<typename Traits::iterator_category, std::bidirectional_iterator_tag>::value;
}

static_assert(hasTraits<Value::const_iterator, Value, const Value&, const Value*>(),
              "read-only iterator traits");
static_assert(hasTraits<Value::iterator, Value, Value&, Value*>(), "writable iterator traits");
static_assert(std::is_default_constructible<Value::const_iterator>::value &&
                  std::is_default_constructible<Value::iterator>::value,
              "iterators are default constructible");
static_assert(std::is_convertible<Value::iterator, Value::const_iterator>::value,
              "a writable iterator converts to a read-only one");
// This sees implicit conversion only. The explicit form compiles and throws at run time, which
// WritableConvertsToReadOnlyButNotBack checks.
static_assert(!std::is_convertible<Value::const_iterator, Value::iterator>::value,
              "a read-only iterator never converts implicitly");

// Members go in as b, c, a, so that insertion order differs from the key order a, b, c, in which
// the values read 1, 2, 3.
Value threeMembers() {
  Value object;
  object["b"] = 2;
  object["c"] = 3;
  object["a"] = 1;
  return object;
}

TEST(Iterators, NonContainersGiveEmptyRanges) {
  // Null, scalars and both empty containers must all give a range that loops zero times.
  const Value cases[] = {Value(),
                         Value(7),
                         Value(2.5),
                         Value("text"),
                         Value(true),
                         Value(Json::arrayValue),
                         Value(Json::objectValue)};
  for (const Value& value : cases) {
    SCOPED_TRACE(value.type());
    EXPECT_TRUE(value.begin() == value.end());
    EXPECT_FALSE(value.begin() != value.end());
    EXPECT_EQ(value.end() - value.begin(), 0);
    EXPECT_EQ(std::distance(value.begin(), value.end()), 0);
    // The case itself is const and gives read-only iterators; the copy is there to run the same
    // checks on writable ones.
    Value copy(value);
    EXPECT_TRUE(copy.begin() == copy.end());
    int visits = 0;
    for (const Value& member : copy) {
      (void)member;
      ++visits;
    }
    EXPECT_EQ(visits, 0);
  }
  EXPECT_TRUE(Value::const_iterator() == Value::const_iterator());
  EXPECT_TRUE(Value::iterator() == Value::iterator());
  // A positioned iterator never equals a null one, even at the end of an empty container.
  const Value empty(Json::arrayValue);
  EXPECT_FALSE(empty.end() == Value::const_iterator());
  EXPECT_FALSE(Value::const_iterator() == empty.end());
}

TEST(Iterators, SparseArrayVisitsOnlyPresentIndex) {
  Value array;
  // Writing index 5 turns the null value into an array without creating elements 0 to 4, so the
  // loop below runs once, at index 5.
  array[5] = "five";
  std::vector<Json::ArrayIndex> visited;
  for (auto it = array.begin(); it != array.end(); ++it) {
    visited.push_back(it.index());
    EXPECT_EQ(*it, Value("five"));
    const Value key = it.key();
    EXPECT_EQ(key.type(), Json::uintValue);
    EXPECT_EQ(key.asUInt(), 5u);
    EXPECT_EQ(it.name(), "");
    ASSERT_NE(it.memberName(), nullptr);
    EXPECT_STREQ(it.memberName(), "");
    // Starts non-null so that the check below proves the call cleared it. For an array element
    // this overload returns null, while the one without an argument returns an empty string.
    const char* end = "unset";
    EXPECT_EQ(it.memberName(&end), nullptr);
    EXPECT_EQ(end, nullptr);
  }
  // Also proves that the loop body ran, since an empty range would skip every check inside it.
  EXPECT_EQ(visited, std::vector<Json::ArrayIndex>{5});
}

TEST(Iterators, ObjectVisitsInKeyOrder) {
  Value object;
  object["b"] = 1;
  object["ab"] = 2;
  object["a"] = 3;
  std::vector<std::string> names;
  for (auto it = object.begin(); it != object.end(); ++it) {
    names.push_back(it.name());
    // A member has no array index, so index() gives the largest 32-bit unsigned value.
    EXPECT_EQ(it.index(), 4294967295u);
    EXPECT_EQ(it.key(), Value(it.name()));
    EXPECT_EQ(std::string(it.memberName()), it.name());
  }
  // Names compare as text, not by length first: "ab" follows its prefix "a" and comes before the
  // shorter "b".
  EXPECT_EQ(names, (std::vector<std::string>{"a", "ab", "b"}));
  EXPECT_EQ(object.begin()->asInt(), 3);
}

TEST(Iterators, KeyOfStaticNameBorrowsItsText) {
  // The object keeps a pointer to this text instead of a copy, so the array must outlive it;
  // static storage ensures that.
  static const char kName[] = "static";
  Value object;
  object[Json::StaticString(kName)] = 1;
  object["owned"] = 2;
  auto it = object.begin();
  ASSERT_EQ(it.name(), "owned");
  const Value owned = it.key();
  EXPECT_EQ(owned, Value("owned"));
  // These compare addresses, not characters. The key of an owned name holds its own copy of the
  // text, while the key of a static name points at kName itself.
  EXPECT_NE(owned.asCString(), it.memberName());
  ++it;
  ASSERT_EQ(it.name(), "static");
  EXPECT_EQ(it.key().asCString(), kName);
  EXPECT_EQ(it.memberName(), kName);
}

TEST(Iterators, NameWithNulByteIsReadWhole) {
  // The length is given because construction from the literal alone would stop at the NUL and
  // leave just "a".
  const std::string name("a\0b", 3);
  Value object;
  object[name] = true;
  const auto it = object.begin();
  EXPECT_EQ(it.name(), name);
  const char* end = nullptr;
  const char* begin = it.memberName(&end);
  // The end pointer delimits all three bytes; read as a C string, the same name ends after one.
  EXPECT_EQ(std::string(begin, end), name);
  EXPECT_EQ(std::strlen(it.memberName()), 1u);
  EXPECT_EQ(it.key(), Value(name));
}

TEST(Iterators, DistanceCountsMembers) {
  const Value object = threeMembers();
  const Value number(3);
  EXPECT_EQ(object.end() - object.begin(), 3);
  EXPECT_EQ(std::distance(object.begin(), object.end()), 3);
  EXPECT_EQ(number.end() - number.begin(), 0);
  auto second = std::next(object.begin());
  EXPECT_EQ(second - object.begin(), 1);
  EXPECT_EQ(object.end() - second, 2);
}

TEST(Iterators, StepsBothWays) {
  const Value object = threeMembers();
  auto it = object.end();
  --it;
  EXPECT_EQ(it.name(), "c");
  EXPECT_EQ(std::prev(object.end(), 3), object.begin());
  EXPECT_EQ(std::next(object.begin(), 3), object.end());
  // The postfix forms return the old position: post stays on "c" while it moves to "b", and the
  // increment below does the reverse.
  auto post = it--;
  EXPECT_EQ(post.name(), "c");
  EXPECT_EQ(it.name(), "b");
  post = it++;
  EXPECT_EQ(post.name(), "b");
  EXPECT_EQ(it.name(), "c");
}

TEST(Iterators, StandardAlgorithms) {
  Value array;
  for (int i = 0; i < 6; ++i) array.append(i * 10);
  // The const reference makes begin() and end() give read-only iterators, so found and view.end()
  // have the same type.
  const Value& view = array;
  const auto found =
      std::find_if(view.begin(), view.end(), [](const Value& v) { return v.asInt() == 30; });
  ASSERT_NE(found, view.end());
  EXPECT_EQ(found.index(), 3u);
  EXPECT_EQ(std::count_if(view.begin(), view.end(), [](const Value& v) { return v.asInt() >= 20; }),
            4);
  std::vector<Value> copied(view.begin(), view.end());
  EXPECT_EQ(copied.size(), 6u);
  EXPECT_EQ(copied.back(), Value(50));
  const auto writable =
      std::find_if(array.begin(), array.end(), [](const Value& v) { return v.asInt() == 40; });
  // A const iterator still gives a writable element; only its position is fixed. The 40 at index 4
  // trades places with the 0 at index 0.
  writable->swap(*array.begin());
  EXPECT_EQ(array[0], Value(40));
  EXPECT_EQ(array[4], Value(0));
}

TEST(Iterators, RangeForReadsAndWrites) {
  Value object = threeMembers();
  // Assigning through the reference changes the object itself: 1, 2, 3 become 2, 4, 6, which sum
  // to 12.
  for (Value& member : object) member = member.asInt() * 2;
  int sum = 0;
  for (const Value& member : static_cast<const Value&>(object)) sum += member.asInt();
  EXPECT_EQ(sum, 12);
  EXPECT_EQ(object["c"], Value(6));
}

TEST(Iterators, StaysValidWhileMembersAreAdded) {
  Value object;
  object["m"] = 1;
  const auto it = object.begin();
  // The new names sort on both sides of "m", so the iterator must keep its member even though it
  // is no longer the first.
  for (const char* name : {"a", "z", "n", "b"}) object[name] = 0;
  EXPECT_EQ(it.name(), "m");
  EXPECT_EQ(*it, Value(1));
}

TEST(Iterators, WritableConvertsToReadOnlyButNotBack) {
  Value object = threeMembers();
  Value::iterator writable = std::next(object.begin());
  Value::const_iterator readOnly(writable);
  EXPECT_EQ(readOnly.name(), "b");
  EXPECT_TRUE(readOnly == writable);
  readOnly = object.end();
  EXPECT_TRUE(readOnly == object.end());
  readOnly = Value::iterator();
  EXPECT_TRUE(readOnly == Value::const_iterator());
  Value::iterator assigned;
  assigned = writable;
  EXPECT_EQ(assigned.name(), "b");
  // Without the cast, begin() would give a writable iterator and the construction below would be
  // an ordinary copy that does not throw.
  const Value::const_iterator source = static_cast<const Value&>(object).begin();
  EXPECT_THROW_MSG(Value::iterator{source}, Json::RuntimeError,
                   "ConstIterator to Iterator should never be allowed.");
  // A null source throws as well, so the refusal does not depend on the iterator pointing at a
  // member.
  const Value::const_iterator nullSource;
  EXPECT_THROW_MSG(Value::iterator{nullSource}, Json::RuntimeError,
                   "ConstIterator to Iterator should never be allowed.");
}

}  // namespace

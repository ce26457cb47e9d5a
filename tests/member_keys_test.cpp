// Member keys, counting, lookups and the subscripts that find or create members.
#include <grove/value.h>

#include "test_support.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Json::Value;
using Key = Value::CZString;

// A key made from text keeps the caller's pointer under both policies; they differ only in what a
// copy does. A copy of a borrowText key shares the pointer, while a copy of an ownTextWhenCopied
// key gets text of its own, and copies of that copy own theirs too.
TEST(MemberKey, CopiesFollowThePolicy) {
  static const char kText[] = "key";
  const Key borrowed(kText, 3, Key::borrowText);
  const Key whenCopied(kText, 3, Key::ownTextWhenCopied);
  // There is no policy to ask for here: an owning key comes from copying one that is to own when
  // copied.
  const Key owned(whenCopied);
  const struct {
    const char* name;
    const Key& original;
    bool copyBorrows;
  } cases[] = {
      {"borrowText", borrowed, true},
      {"ownTextWhenCopied", whenCopied, false},
      {"ownText", owned, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Key copy(c.original);
    // Equal addresses mean the text is shared, different ones that it was duplicated.
    EXPECT_EQ(copy.data() == c.original.data(), c.copyBorrows);
    EXPECT_EQ(copy.isStaticString(), c.copyBorrows);
    EXPECT_EQ(std::string(copy.data(), copy.length()), "key");
    // The byte after the name must be a NUL in an owned copy as well, since callers may use data()
    // as a C string.
    EXPECT_EQ(copy.data()[3], '\0');
    EXPECT_TRUE(copy == c.original);
    EXPECT_FALSE(copy < c.original);
  }
  // Being copied changes nothing in the original: it still points at the caller's text and does
  // not count as static.
  EXPECT_EQ(whenCopied.data(), kText);
  EXPECT_FALSE(whenCopied.isStaticString());
  EXPECT_NE(owned.data(), kText);
}

// One class holds both forms of key, told apart by data(): null for an index, not null for a text.
// Moves, assignments and swaps must carry the form along with the content.
TEST(MemberKey, IndexKeysMoveAndAssign) {
  Key index(7u);
  EXPECT_EQ(index.data(), nullptr);
  EXPECT_EQ(index.index(), 7u);
  EXPECT_EQ(Key(index).index(), 7u);

  static const char kText[] = "text";
  Key moved(Key(kText, 4, Key::ownTextWhenCopied));
  // A copy, so `source` owns its text and the move below has a buffer to hand over.
  Key source(moved);
  Key target(std::move(source));
  // The moved-from key must let go of its text, or two keys would hold one buffer.
  EXPECT_EQ(source.data(), nullptr);
  EXPECT_EQ(std::string(target.data(), target.length()), "text");

  index = target;
  // Assigning a key that owns its text duplicates the text, so that either key can go away before
  // the other.
  EXPECT_NE(index.data(), target.data());
  EXPECT_TRUE(index == target);
  target = Key(3u);
  EXPECT_EQ(target.index(), 3u);
  // The two keys hold different forms here, an index on the right and a text on the left, and both
  // must cross over whole.
  index.swap(target);
  EXPECT_EQ(index.index(), 3u);
  EXPECT_EQ(target.length(), 4u);
}

// Shorter comes first only when one key is a prefix of the other: "a" is before "ab", but "ab" is
// before "b". Bytes compare as unsigned, so "\xff" is after "z", and a NUL is a byte like the
// rest, so "a\0b" is longer than "a" and comes after it.
TEST(MemberKey, OrderIsBytewiseShorterFirst) {
  const struct {
    std::string left;
    std::string right;
    bool less;
  } cases[] = {
      {"a", "ab", true},
      {"ab", "b", true},
      {"b", "ab", false},
      {"", "a", true},
      {"a", "a", false},
      {"\x01", "\xff", true},
      {"\xff", "z", false},
      {std::string("a\0b", 3), "a", false},
      {std::string("a\0", 2), std::string("a\x01", 2), true},
  };
  for (const auto& c : cases) {
    const Key left(c.left.data(), static_cast<unsigned>(c.left.size()), Key::borrowText);
    const Key right(c.right.data(), static_cast<unsigned>(c.right.size()), Key::borrowText);
    EXPECT_EQ(left < right, c.less) << '"' << c.left << "\" < \"" << c.right << '"';
    EXPECT_EQ(left == right, c.left == c.right) << c.left << " == " << c.right;
  }
  // Indices compare as numbers: 2 is before 10, where the texts "10" and "2" would be the other
  // way round.
  EXPECT_TRUE(Key(2u) < Key(10u));
  EXPECT_FALSE(Key(10u) < Key(10u));
  EXPECT_TRUE(Key(10u) == Key(10u));
}

// Keys of every length around the comparison's word sizes, differing in one byte at every
// position (in both directions, high bytes included) or in length only: the order of
// std::string, which compares bytes as unsigned.
TEST(MemberKey, OrderMatchesStringOrderAtEveryLengthAndPosition) {
  for (std::size_t length = 0; length <= 20; ++length) {
    const std::string base(length, 'm');
    // These two differ from the base in length only. At length 0 the second is the base itself, so
    // equal keys are tried too.
    std::vector<std::string> others = {base + "m", base.substr(0, length / 2)};
    for (std::size_t at = 0; at < length; ++at) {
      // Values on both sides of 'm': a NUL and 'a' below it, 'z' and the two high bytes above.
      // Where char is signed, \x80 and \xff are negative and would sort first if compared as plain
      // char.
      for (const char byte : {'\0', 'a', 'z', '\x80', '\xff'}) {
        std::string other = base;
        other[at] = byte;
        others.push_back(other);
      }
    }
    for (const std::string& other : others) {
      const Key left(base.data(), static_cast<unsigned>(base.size()), Key::borrowText);
      const Key right(other.data(), static_cast<unsigned>(other.size()), Key::borrowText);
      EXPECT_EQ(left < right, base < other) << length << ": " << other.size();
      // Asked in both directions, so that an order that holds one way only is caught.
      EXPECT_EQ(right < left, other < base) << length << ": " << other.size();
      EXPECT_EQ(left == right, base == other) << length << ": " << other.size();
    }
  }
}

// Members of one map are all texts or all indices, so comparing the two forms means a broken
// invariant and throws instead of giving some order.
TEST(MemberKey, TextAgainstIndexIsAnInternalError) {
  const Key text("a", 1, Key::borrowText);
  const Key empty("", 0, Key::borrowText);
  EXPECT_THROW_MSG((void)(text < Key(0u)), Json::LogicError, "assert json failed");
  // An empty text and the index 0 are not told apart by length, so the comparison gets as far as
  // the check of the forms.
  EXPECT_THROW_MSG((void)(empty == Key(0u)), Json::LogicError, "assert json failed");
  // Lengths that differ decide before the forms are checked.
  EXPECT_FALSE(text == Key(0u));
}

// The smallest length refused; 2^30 - 1 is the longest name allowed.
constexpr std::size_t kTooLong = std::size_t(1) << 30;

TEST(MemberKey, NamesOf2To30BytesAreRefusedBeforeAnyRead) {
  // Long enough for the longest name below, 2^32 + 1 bytes. Only its addresses are needed, because
  // a refusal must come from the length alone.
  const grove_test::UnreadableRange range((std::size_t(1) << 32) + 1);
  ASSERT_TRUE(range.ok());
  const char* begin = range.begin();
  const char* const message = "in Json::Value: member name too long (2^30 bytes or more)";
  const struct {
    const char* name;
    std::function<void(Value&)> apply;
  } operations[] = {
      {"find", [&](Value& v) { (void)v.find(begin, begin + kTooLong); }},
      {"get", [&](Value& v) { (void)v.get(begin, begin + kTooLong, Value(1)); }},
      {"isMember", [&](Value& v) { (void)v.isMember(begin, begin + kTooLong); }},
      {"resolveReference", [&](Value& v) { v.resolveReference(begin, begin + kTooLong); }},
      {"demand", [&](Value& v) { v.demand(begin, begin + kTooLong); }},
      // A length that a 32-bit count would wrap to 1 must not be truncated either.
      {"wrapping length",
       [&](Value& v) { (void)v.find(begin, begin + (std::size_t(1) << 32) + 1); }},
      {"key constructor", [&](Value&) { (void)Key(begin, unsigned(kTooLong), Key::borrowText); }},
  };
  for (const auto& op : operations) {
    SCOPED_TRACE(op.name);
    Value object;
    object["k"] = 1;
    EXPECT_THROW_MSG(op.apply(object), Json::LogicError, message);
    // The refusal comes before any change: no member is added to the object, and below, the null
    // value is not turned into an object, not even by the operations that create members.
    EXPECT_EQ(object.getMemberNames(), Value::Members{"k"});
    Value null;
    EXPECT_THROW_MSG(op.apply(null), Json::LogicError, message);
    EXPECT_TRUE(null.isNull());
  }
  // One byte less is a valid name; on a null value nothing is read.
  EXPECT_EQ(Value().find(begin, begin + kTooLong - 1), nullptr);
}

// size() is the largest index plus one for an array and the number of members for an object; other
// kinds have size 0. empty() is true only for null and for containers without members, so false, 0
// and "" are not empty. As a bool, only null is false.
TEST(Counting, DependsOnTheKind) {
  Value sparse;
  sparse[4] = 1;
  Value object;
  object["a"] = 1;
  object["b"] = 2;
  const struct {
    const char* name;
    Value value;
    Json::ArrayIndex size;
    bool empty;
    bool truth;
  } cases[] = {
      {"null", Value(), 0, true, false},
      {"false", Value(false), 0, false, true},
      {"zero", Value(0), 0, false, true},
      {"empty string", Value(""), 0, false, true},
      {"empty array", Value(Json::arrayValue), 0, true, true},
      {"empty object", Value(Json::objectValue), 0, true, true},
      {"sparse array", sparse, 5, false, true},
      {"object", object, 2, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.size(), c.size) << c.name;
    EXPECT_EQ(c.value.empty(), c.empty) << c.name;
    EXPECT_EQ(static_cast<bool>(c.value), c.truth) << c.name;
    // Index 0 is valid exactly when the size is above 0, and the size itself is one past the last
    // valid index.
    EXPECT_EQ(c.value.isValidIndex(0), c.size > 0) << c.name;
    EXPECT_FALSE(c.value.isValidIndex(c.size)) << c.name;
  }
}

// Writing index 5 stores one element and makes the size 6; the indices 0 to 4 are holes that take
// no node.
TEST(ArrayAccess, ArraysAreSparse) {
  Value array;
  array[5] = 1;
  // Reads go through a const view, because a subscript on the non-const value would create the
  // missing element.
  const Value& view = array;
  EXPECT_TRUE(array.isArray());
  EXPECT_EQ(array.size(), 6u);
  // A hole reads as the shared null. Comparing addresses shows that nothing was stored for it,
  // which comparing values could not.
  EXPECT_EQ(&view[2], &Value::nullSingleton());
  EXPECT_EQ(&view[2u], &Value::nullSingleton());
  EXPECT_TRUE(array.isValidIndex(5));
  EXPECT_EQ(std::distance(array.begin(), array.end()), 1);
  EXPECT_EQ(view[5].asInt(), 1);

  Value& five = array[5];
  EXPECT_EQ(&five, &array[5u]);
  // Fills indices 10 to 109, so the size becomes 110, while the reference to element 5 taken
  // before must stay valid.
  for (int i = 0; i < 100; ++i) array[i + 10] = i;
  EXPECT_EQ(&five, &array[5]);
  EXPECT_EQ(array.size(), 110u);
}

TEST(ArrayAccess, GetReturnsTheDefaultOnlyForAbsentIndices) {
  Value array;
  // A stored null is present, unlike the hole at index 0: get returns it and not the fallback.
  array[1] = Value();
  array[2] = "two";
  const Value fallback("default");
  EXPECT_EQ(array.get(0u, fallback).asString(), "default");
  EXPECT_TRUE(array.get(1u, fallback).isNull());
  EXPECT_EQ(array.get(2u, fallback).asString(), "two");
  EXPECT_EQ(Value().get(0u, fallback).asString(), "default");
}

// The size is one more than the largest index, so index 4294967295 would need a size that 32 bits
// cannot hold. The largest usable index is 4294967294, which gives the size 4294967295.
TEST(ArrayAccess, LargestIndexIsRefused) {
  Value array;
  EXPECT_THROW_MSG(array[Value::maxUInt], Json::LogicError,
                   "in Json::Value::operator[](ArrayIndex): index 4294967295 is out of range");
  // The index is refused before the null value becomes an array.
  EXPECT_TRUE(array.isNull());
  array[Value::maxUInt - 1] = 1;
  EXPECT_EQ(array.size(), Value::maxUInt);
  const Value& view = array;
  // Reading that index is no error: it is simply absent.
  EXPECT_EQ(&view[Value::maxUInt], &Value::nullSingleton());
}

TEST(ObjectAccess, MembersAreInBytewiseKeyOrder) {
  Value object;
  object["b"] = 1;
  object["a"] = 2;
  object["ab"] = 3;
  const Value::Members expected{"a", "ab", "b"};
  EXPECT_EQ(object.getMemberNames(), expected);
  Value::Members iterated;
  for (auto it = object.begin(); it != object.end(); ++it) iterated.push_back(it.name());
  EXPECT_EQ(iterated, expected);
  // A null value counts as an object without members here; other kinds throw.
  EXPECT_EQ(Value().getMemberNames(), Value::Members{});
}

// A std::string or a pair of pointers carries the length, so the whole name is used. A plain C
// string ends at its first NUL, so c_str() asks for "a", which is not a member.
TEST(ObjectAccess, KeysWithNulBytesKeepEveryByte) {
  const std::string withNul("a\0b", 3);
  Value object;
  object[withNul] = 1;
  const Value& view = object;
  EXPECT_EQ(object.getMemberNames(), Value::Members{withNul});
  EXPECT_EQ(view[withNul].asInt(), 1);
  EXPECT_TRUE(object.isMember(withNul));
  EXPECT_TRUE(object.isMember(withNul.data(), withNul.data() + 3));
  EXPECT_FALSE(object.isMember(withNul.c_str()));
  EXPECT_EQ(&view[withNul.c_str()], &Value::nullSingleton());
  // demand must find the existing member, not add one under a shortened name; the size of 1 below
  // confirms it.
  EXPECT_EQ(object.demand(withNul.data(), withNul.data() + 3), &object[withNul]);
  EXPECT_EQ(object.size(), 1u);
}

TEST(ObjectAccess, LookupsReportAbsence) {
  Value object;
  // Present but null, so that finding a null can be told from finding nothing.
  object["present"] = Value();
  const Value& view = object;
  const Value fallback(9);
  const std::string present("present");
  const std::string absent("absent");
  EXPECT_NE(view.find(present.data(), present.data() + present.size()), nullptr);
  EXPECT_EQ(view.find(absent.data(), absent.data() + absent.size()), nullptr);
  EXPECT_EQ(Value().find(present.data(), present.data() + present.size()), nullptr);
  EXPECT_EQ(&view["absent"], &Value::nullSingleton());
  EXPECT_EQ(&view[std::string("absent")], &Value::nullSingleton());
  const Value null;
  EXPECT_EQ(&null["absent"], &Value::nullSingleton());
  EXPECT_TRUE(view.get("present", fallback).isNull());
  EXPECT_EQ(view.get("absent", fallback).asInt(), 9);
  EXPECT_EQ(view.get(std::string("absent"), fallback).asInt(), 9);
  EXPECT_TRUE(view.isMember("present"));
  EXPECT_FALSE(view.isMember(std::string("absent")));
  // None of the lookups above may leave a member behind.
  EXPECT_EQ(object.size(), 1u);
}

// A null pointer as key text would read as an index key, so an empty range of null pointers has to
// become an empty text key, the same member as "".
TEST(ObjectAccess, EmptyNamesAreTextKeys) {
  Value object;
  object[""] = 1;
  *object.demand(nullptr, nullptr) = 2;
  EXPECT_EQ(object.size(), 1u);
  EXPECT_EQ(object.find(nullptr, nullptr)->asInt(), 2);
}

// A char pointer or a string has its text copied into the key, while a StaticString keeps the
// pointer it was given, in the object and in copies of it.
TEST(ObjectAccess, CreatedKeysOwnOrBorrowByTheirSubscript) {
  static const char kStatic[] = "static";
  char buffer[] = "copied";
  Value object;
  object[buffer] = 1;
  object[Json::StaticString(kStatic)] = 2;
  object.resolveReference("literal") = 3;
  // The caller's buffer changes after the insertion; the member must keep the name "copied".
  buffer[0] = 'X';
  EXPECT_EQ(object.getMemberNames(), (Value::Members{"copied", "literal", "static"}));

  const Value copy(object);
  for (const Value* container : {static_cast<const Value*>(&object), &copy}) {
    // Members come in key order: "copied", "literal", "static".
    auto it = container->begin();
    EXPECT_NE(it.memberName(), buffer);
    ++it;
    EXPECT_EQ(std::string(it.memberName()), "literal");
    ++it;
    EXPECT_EQ(it.memberName(), kStatic);
  }
  // Writing to an existing member through any subscript finds it, never adds a twin.
  object[Json::StaticString("copied")] = 4;
  object[std::string("static")] = 5;
  EXPECT_EQ(object.size(), 3u);
  EXPECT_EQ(object["copied"].asInt(), 4);
  EXPECT_EQ(object["static"].asInt(), 5);
}

// Callers keep references to members while they add others, so an insertion must not move what is
// already stored.
TEST(ObjectAccess, MemberAddressesAreStable) {
  Value object;
  Value* first = &object["m"];
  for (int i = 0; i < 200; ++i) object[std::to_string(i)] = i;
  EXPECT_EQ(first, &object["m"]);
  static const char kName[] = "m";
  EXPECT_EQ(first, object.demand(kName, kName + 1));
}

TEST(Subscripts, WrongKindsAreRefusedAndChangeNothing) {
  // Static, so that the lambdas below can use it without a capture and its address stays valid.
  static const char kKey[] = "k";
  const struct {
    const char* message;
    std::function<void(Value&)> apply;
  } cases[] = {
      {"in Json::Value::operator[](ArrayIndex)const: requires arrayValue",
       [](Value& v) { (void)static_cast<const Value&>(v)[0u]; }},
      {"in Json::Value::operator[](ArrayIndex)const: requires arrayValue",
       [](Value& v) { (void)v.get(0u, Value()); }},
      {"in Json::Value::operator[](ArrayIndex): requires arrayValue", [](Value& v) { v[0u]; }},
      {"in Json::Value::operator[](ArrayIndex): requires arrayValue", [](Value& v) { v[1]; }},
      {"in Json::Value::find(begin, end): requires objectValue or nullValue",
       [](Value& v) { (void)v.find(kKey, kKey + 1); }},
      {"in Json::Value::find(begin, end): requires objectValue or nullValue",
       [](Value& v) { (void)static_cast<const Value&>(v)["k"]; }},
      {"in Json::Value::find(begin, end): requires objectValue or nullValue",
       [](Value& v) { (void)static_cast<const Value&>(v)[std::string("k")]; }},
      {"in Json::Value::find(begin, end): requires objectValue or nullValue",
       [](Value& v) { (void)v.get("k", Value()); }},
      {"in Json::Value::find(begin, end): requires objectValue or nullValue",
       [](Value& v) { (void)v.isMember("k"); }},
      {"in Json::Value::getMemberNames(), value must be objectValue",
       [](Value& v) { (void)v.getMemberNames(); }},
      {"in Json::Value::resolveReference(key, end): requires objectValue",
       [](Value& v) { v["k"]; }},
      {"in Json::Value::resolveReference(key, end): requires objectValue",
       [](Value& v) { v[std::string("k")]; }},
      {"in Json::Value::resolveReference(): requires objectValue",
       [](Value& v) { v[Json::StaticString("k")]; }},
      {"in Json::Value::resolveReference(): requires objectValue",
       [](Value& v) { v.resolveReference("k"); }},
      {"in Json::Value::demand(begin, end): requires objectValue or nullValue",
       [](Value& v) { v.demand(kKey, kKey + 1); }},
  };
  for (const auto& c : cases) {
    // The wrong container depends on the operation: an object for those that take an index, an
    // array for those that take a name.
    const bool indexOperation = std::string(c.message).find("ArrayIndex") != std::string::npos;
    Value wrongContainer(indexOperation ? Json::objectValue : Json::arrayValue);
    wrongContainer.setComment("// kept", Json::commentBefore);
    std::vector<Value> subjects{Value(7), Value("s"), wrongContainer};
    for (Value& subject : subjects) {
      // Taken before the call, because a refused operation must leave kind and content as they
      // were.
      const Value before(subject);
      EXPECT_THROW_MSG(c.apply(subject), Json::LogicError, c.message);
      EXPECT_TRUE(subject == before) << c.message;
    }
    // Checked apart from the equality above, which does not look at comments. The wrong container
    // is the last subject.
    EXPECT_TRUE(subjects.back().hasComment(Json::commentBefore)) << c.message;
  }
}

// The int overloads check the sign before the index becomes unsigned, where -1 would turn into
// 4294967295. A null value stays null, since the check comes before it is made an array.
TEST(Subscripts, NegativeIndicesAreRefused) {
  Value array;
  array[0] = 1;
  const Value& view = array;
  EXPECT_THROW_MSG(array[-1], Json::LogicError,
                   "in Json::Value::operator[](int index): index cannot be negative");
  EXPECT_THROW_MSG((void)view[-1], Json::LogicError,
                   "in Json::Value::operator[](int index) const: index cannot be negative");
  Value null;
  EXPECT_THROW_MSG(null[-1], Json::LogicError,
                   "in Json::Value::operator[](int index): index cannot be negative");
  EXPECT_TRUE(null.isNull());
}

// The subscript alone promotes: the new element or member is null, and nothing needs to be
// assigned to it for the value to become an array or an object.
TEST(Subscripts, NullBecomesTheContainerTheSubscriptNeeds) {
  Value array;
  EXPECT_TRUE(array[0].isNull());
  EXPECT_TRUE(array.isArray());
  Value object;
  EXPECT_TRUE(object["k"].isNull());
  EXPECT_TRUE(object.isObject());
  Value borrowed;
  borrowed[Json::StaticString("k")];
  EXPECT_TRUE(borrowed.isObject());
  Value demanded;
  static const char kName[] = "k";
  EXPECT_NE(demanded.demand(kName, kName + 1), nullptr);
  EXPECT_TRUE(demanded.isObject());
  // Read-only access never promotes.
  const Value null;
  EXPECT_TRUE(null[0].isNull());
  EXPECT_TRUE(null["k"].isNull());
  EXPECT_TRUE(null.isNull());
}

}  // namespace

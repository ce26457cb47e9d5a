// Value core: kinds, string storage, copy, move, swap, release and the shared null value.
#include <grove/value.h>

#include "test_support.h"

#include <cstring>
#include <string>

namespace {

using Json::Value;

// The bytes of a string value, all of them.
std::string bytesOf(const Value& value) {
  // Reads the text as a range, because a C string would end at the first NUL byte. The value must
  // hold a string.
  const char* begin = nullptr;
  const char* end = nullptr;
  EXPECT_TRUE(value.getString(&begin, &end));
  return std::string(begin, end);
}

// Each row builds a value through one constructor and names the kind it must report. The begin/end
// row takes just the first three bytes of kStatic.
TEST(ValueCore, EveryConstructorGivesItsKind) {
  static const char kStatic[] = "static";
  const struct {
    const char* name;
    Value value;
    Json::ValueType kind;
  } cases[] = {
      {"default", Value(), Json::nullValue},
      {"nullValue", Value(Json::nullValue), Json::nullValue},
      {"intValue", Value(Json::intValue), Json::intValue},
      {"uintValue", Value(Json::uintValue), Json::uintValue},
      {"doubleValue", Value(Json::doubleValue), Json::doubleValue},
      {"stringValue", Value(Json::stringValue), Json::stringValue},
      {"boolValue", Value(Json::boolValue), Json::boolValue},
      {"arrayValue", Value(Json::arrayValue), Json::arrayValue},
      {"objectValue", Value(Json::objectValue), Json::objectValue},
      {"Int", Value(Json::Int(-3)), Json::intValue},
      {"UInt", Value(Json::UInt(3)), Json::uintValue},
      {"Int64", Value(Json::Int64(-3)), Json::intValue},
      {"UInt64", Value(Json::UInt64(3)), Json::uintValue},
      {"double", Value(1.5), Json::doubleValue},
      {"bool", Value(true), Json::boolValue},
      {"const char*", Value("text"), Json::stringValue},
      {"begin/end", Value(kStatic, kStatic + 3), Json::stringValue},
      {"String", Value(std::string("text")), Json::stringValue},
      {"StaticString", Value(Json::StaticString(kStatic)), Json::stringValue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.type(), c.kind);
    // Comparing each predicate with the expected kind also proves that it is false for the other
    // kinds, not just true for its own.
    EXPECT_EQ(c.value.isNull(), c.kind == Json::nullValue);
    EXPECT_EQ(c.value.isBool(), c.kind == Json::boolValue);
    EXPECT_EQ(c.value.isString(), c.kind == Json::stringValue);
    EXPECT_EQ(c.value.isArray(), c.kind == Json::arrayValue);
    EXPECT_EQ(c.value.isObject(), c.kind == Json::objectValue);
    // A fresh value has no comment and zero offsets, whichever constructor made it.
    EXPECT_FALSE(c.value.hasComment(Json::commentBefore));
    EXPECT_EQ(c.value.getOffsetStart(), 0);
    EXPECT_EQ(c.value.getOffsetLimit(), 0);
  }
}

TEST(ValueCore, NumbersKeepTheirFullWidth) {
  EXPECT_EQ(Value(Json::Int(-1)).asLargestInt(), -1);
  // 4294967295 is the largest 32-bit unsigned number and would turn negative in a signed 32-bit
  // field. The largest 64-bit one below would lose its last digits in a double.
  EXPECT_EQ(Value(Json::UInt(4294967295u)).asLargestUInt(), 4294967295u);
  EXPECT_EQ(Value(Value::minInt64).asInt64(), Value::minInt64);
  EXPECT_EQ(Value(Value::maxUInt64).asUInt64(), Value::maxUInt64);
  // A value built from a kind alone holds the zero of that kind.
  EXPECT_EQ(Value(Json::intValue).asInt(), 0);
  EXPECT_EQ(Value(Json::doubleValue).asDouble(), 0.0);
  EXPECT_FALSE(Value(Json::boolValue).asBool());
}

TEST(ValueCore, BuiltInEmptyTextIsBorrowedAndShared) {
  const Value empty(Json::stringValue);
  const Value copy(empty);
  EXPECT_EQ(bytesOf(empty), "");
  // EXPECT_EQ on two char pointers compares addresses, not text, so this shows that the copy and a
  // second empty value share one piece of storage.
  EXPECT_EQ(copy.asCString(), empty.asCString());
  EXPECT_EQ(Value(Json::stringValue).asCString(), empty.asCString());
}

TEST(ValueCore, OwnedTextIsCopiedWithItsLength) {
  // Unlike Value(stringValue), a value built from "" owns its storage.
  const Value empty("");
  EXPECT_EQ(bytesOf(empty), "");
  // An owned text has its length stored as an unsigned just before its first byte. Starting from 1
  // proves that the 0 was really read, and memcpy avoids depending on the alignment of that
  // address.
  unsigned prefix = 1;
  std::memcpy(&prefix, empty.asCString() - sizeof(unsigned), sizeof(unsigned));
  EXPECT_EQ(prefix, 0u);
  EXPECT_NE(Value(empty).asCString(), empty.asCString());

  char buffer[] = "abc";
  const Value fromText(buffer);
  // Changing the buffer after construction shows that the value took a copy of the text.
  buffer[0] = 'x';
  EXPECT_EQ(bytesOf(fromText), "abc");
  const Value copy(fromText);
  EXPECT_NE(copy.asCString(), fromText.asCString());
  EXPECT_EQ(bytesOf(copy), "abc");
}

TEST(ValueCore, TextWithNulBytesKeepsEveryByte) {
  // The length is passed explicitly, as the string would otherwise end after "a".
  const std::string withNul("a\0b\0", 4);
  const Value fromRange(withNul.data(), withNul.data() + withNul.size());
  const Value fromString(withNul);
  const Value copied(fromString);
  EXPECT_EQ(bytesOf(fromRange), withNul);
  EXPECT_EQ(bytesOf(fromString), withNul);
  EXPECT_EQ(bytesOf(copied), withNul);
  // The four bytes at 0 to 3 are the content, the last of them a NUL, and the terminator follows
  // at index 4.
  EXPECT_EQ(fromString.asCString()[4], '\0');
  // This constructor gets a bare pointer and no length, so the text ends at the first NUL.
  EXPECT_EQ(Value("a\0b").asString(), "a");
}

// A StaticString is kept as a pointer, so the array must outlive the value and its copies.
// Comparing addresses shows that neither copying nor assigning duplicates the text.
TEST(ValueCore, StaticTextIsBorrowedByEveryCopy) {
  static const char kText[] = "borrowed";
  const Value value{Json::StaticString(kText)};
  Value assigned;
  assigned = value;
  EXPECT_EQ(value.asCString(), kText);
  EXPECT_EQ(Value(value).asCString(), kText);
  EXPECT_EQ(assigned.asCString(), kText);
}

TEST(ValueCore, NullStaticTextStaysNullWhenCopied) {
  // The value is a string whose pointer is null, so copying it must pass the pointer on without
  // measuring or duplicating any text.
  const Value value{Json::StaticString(nullptr)};
  EXPECT_TRUE(value.isString());
  EXPECT_EQ(Value(value).asCString(), nullptr);
}

TEST(ValueCore, BadTextsAreRefused) {
  static const char kSmall[] = "x";
  EXPECT_THROW_MSG(Value(static_cast<const char*>(nullptr)), Json::LogicError,
                   "Null Value Passed to Value Constructor");
  // With a four-byte length in front and a terminator behind, this text would need 2147483648
  // bytes, one more than the largest 32-bit int.
  const grove_test::UnreadableRange tooLong(2147483643u);
  // Stops the test if the range could not be set up, as its pointers are used next.
  ASSERT_TRUE(tooLong.ok());
  EXPECT_THROW_MSG(Value(tooLong.begin(), tooLong.end()), Json::LogicError,
                   "in Json::Value::duplicateAndPrefixStringValue(): length too big for prefixing");
  // The end lies one byte before the beginning. This length of -1 gets the same refusal as one
  // that is too long.
  EXPECT_THROW_MSG(Value(kSmall + 1, kSmall), Json::LogicError,
                   "in Json::Value::duplicateAndPrefixStringValue(): length too big for prefixing");
}

TEST(ValueCore, CopyIsDeep) {
  Value original;
  // Writing index 1 of a new array also creates a null at index 0, which is why the size is 2
  // further down.
  original["list"][1] = "one";
  original["name"] = "grove";
  Value copy(original);
  copy["list"][1] = "changed";
  copy["name"] = 7;
  EXPECT_EQ(original["list"][1].asString(), "one");
  EXPECT_EQ(original["name"].asString(), "grove");
  EXPECT_EQ(copy["list"].size(), 2u);
  // Different addresses for the nested list show that the copy has its own tree, not a shared one.
  EXPECT_NE(&copy["list"], &original["list"]);
}

TEST(ValueCore, MoveConstructionLeavesABareNull) {
  Value source("moved");
  source.setComment("// note", Json::commentBefore);
  source.setOffsetStart(4);
  source.setOffsetLimit(9);
  // The address is remembered to show that the move hands over the storage instead of copying the
  // text.
  const char* text = source.asCString();

  const Value target(std::move(source));
  EXPECT_EQ(target.asCString(), text);
  EXPECT_EQ(target.getComment(Json::commentBefore), "// note");
  EXPECT_EQ(target.getOffsetStart(), 4);
  EXPECT_EQ(target.getOffsetLimit(), 9);
  // Looking at the source after the move is the point here: its content, comment and offsets must
  // all be gone.
  EXPECT_TRUE(source.isNull());
  EXPECT_FALSE(source.hasComment(Json::commentBefore));
  EXPECT_EQ(source.getOffsetStart(), 0);
  EXPECT_EQ(source.getOffsetLimit(), 0);
}

// A target holding an array or object might hold the source too, so it releases its old
// content and leaves the source a bare null; a target of any other kind exchanges.
TEST(ValueCore, MoveAssignmentExchangesUnlessTheTargetIsAContainer) {
  Value array(Json::arrayValue);
  array.append("old");
  Value object(Json::objectValue);
  object["old"] = 1;
  // Each row has a starting target and whether the move exchanges the two values. The empty array
  // shows that the kind decides, not whether there are elements.
  const struct {
    const char* name;
    Value target;
    bool exchanges;
  } cases[] = {
      {"null", Value(), true},        {"number", Value(7), true},
      {"string", Value("old"), true}, {"array", array, false},
      {"object", object, false},      {"empty array", Value(Json::arrayValue), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Works on a copy, so that c.target still holds the old content for comparison with the
    // source.
    Value target = c.target;
    target.setComment("// target", Json::commentBefore);
    Value source("new");
    source.setComment("// source", Json::commentBefore);
    source.setOffsetStart(2);
    target = std::move(source);
    EXPECT_EQ(target, Value("new"));
    EXPECT_EQ(target.getComment(Json::commentBefore), "// source");
    EXPECT_EQ(target.getOffsetStart(), 2);
    if (c.exchanges) {
      EXPECT_EQ(source, c.target);
      EXPECT_EQ(source.getComment(Json::commentBefore), "// target");
    } else {
      EXPECT_TRUE(source.isNull());
      EXPECT_FALSE(source.hasComment(Json::commentBefore));
    }
    // Holds in both branches: the target's own offset was never set, so an exchange also gives the
    // source a 0.
    EXPECT_EQ(source.getOffsetStart(), 0);
  }
}

// The usual unwrap: a member, at any depth, moved into its own container becomes all of it.
TEST(ValueCore, MoveAssignmentFromOwnMember) {
  Value response;
  response["id"] = 3;
  response["result"]["items"][1] = "x";
  response["result"].setComment("// result", Json::commentBefore);
  // A deep copy taken beforehand, as the move replaces the tree that it is compared with.
  const Value result = response["result"];
  // The source lives inside the target. Releasing the old tree before taking the member out would
  // destroy the very value being moved.
  response = std::move(response["result"]);
  EXPECT_EQ(response, result);
  EXPECT_EQ(response.getComment(Json::commentBefore), "// result");
  // response is now what result was, so items sits directly below it, and the source is two levels
  // deep.
  response = std::move(response["items"][1]);
  EXPECT_EQ(response, Value("x"));
}

TEST(ValueCore, SelfAssignmentKeepsTheValue) {
  Value value;
  value["a"] = "text";
  value.setComment("// c", Json::commentAfter);
  // A second name for the same object, so the copy assignment gets its own target as the source.
  const Value& same = value;
  value = same;
  EXPECT_EQ(value["a"].asString(), "text");
  EXPECT_EQ(value.getComment(Json::commentAfter), "// c");
}

TEST(ValueCore, CopyPayloadFromItselfKeepsTheValue) {
  Value value;
  // Index 2 makes an array of three, with nulls at 0 and 1. Releasing the payload before copying
  // it would lose them all.
  value[2] = "two";
  value.copyPayload(value);
  EXPECT_EQ(value[2].asString(), "two");
  value.copy(value);
  EXPECT_EQ(value.size(), 3u);
}

TEST(ValueCore, InternalStepsRebuildAValue) {
  const Value source("text");
  Value target(Json::arrayValue);
  // The old array is released first and the text duplicated into the null that remains, the order
  // used for rebuilding a value by hand.
  target.releasePayload();
  EXPECT_TRUE(target.isNull());
  target.dupPayload(source);
  EXPECT_EQ(bytesOf(target), "text");
  EXPECT_NE(target.asCString(), source.asCString());

  target.setComment("// kept", Json::commentBefore);
  target.setOffsetStart(3);
  target.releasePayload();
  // initBasic resets the comment and the offset along with the kind. The payload was released one
  // step earlier, so nothing it owned is left behind.
  target.initBasic(Json::intValue);
  EXPECT_EQ(target.type(), Json::intValue);
  EXPECT_FALSE(target.hasComment(Json::commentBefore));
  EXPECT_EQ(target.getOffsetStart(), 0);
  target.copyPayload(Value(5));
  EXPECT_EQ(target.asInt(), 5);
}

TEST(ValueCore, SharedNullIsOneObject) {
  // The addresses are compared, since equal contents would not show that the names refer to one
  // object.
  EXPECT_EQ(&Value::null, &Value::nullSingleton());
  EXPECT_EQ(&Value::nullRef, &Value::nullSingleton());
  EXPECT_TRUE(Value::nullSingleton().isNull());
}

// Builds `depth` levels, alternating arrays and objects, through the subscripts.
void buildChain(Value& root, int depth) {
  Value* level = &root;
  // Even steps go through index 0 and odd ones through "k", so depth 3 gives root[0]["k"][0].
  // Walking a pointer down keeps the construction itself free of recursion.
  for (int i = 0; i < depth; ++i) level = i % 2 == 0 ? &(*level)[0] : &(*level)["k"];
  *level = "leaf";
}

TEST(ValueCore, DeepTreesAreReleasedWithoutRecursion) {
  Value root;
  // With a million levels, a release that called itself once per level would be likely to exhaust
  // the stack.
  buildChain(root, 1000000);
  // The assignment releases the old tree through a value's destructor.
  root = Value(7);
  EXPECT_EQ(root.asInt(), 7);
}

TEST(ValueCore, ReleaseFreesEveryNestedString) {
  // Run under the leak checker: nested owned texts, keys and comments must all be freed.
  Value root;
  for (int i = 0; i < 50; ++i) {
    Value& member = root[std::string("member-") + std::to_string(i)];
    member[0]["text"] = std::string(40, 'x');
    // Writing index 3 first fills 1 and 2 with nulls, so the release also meets gaps and an empty
    // object.
    member[3][1] = Value(Json::objectValue);
    member[3][2]["deeper"]["name"] = "value";
    member[3][2].setComment("// nested", Json::commentAfter);
  }
  root.releasePayload();
  EXPECT_TRUE(root.isNull());
  // A second release finds a null and must leave it as it is.
  root.releasePayload();
  EXPECT_TRUE(root.isNull());
}

}  // namespace

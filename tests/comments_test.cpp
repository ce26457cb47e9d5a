// Comments and source offsets: the holder, setComment's rules, and how metadata travels.
#include <grove/value.h>

#include "test_support.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace {

using Json::Value;

// Covers comments and offsets from the inside out. The first tests use the comment holder alone,
// the next go through setComment and its rules for the text, and the last follow comments and
// offsets through copies, moves, swaps and the change of a null value into a container. For those,
// marked() gives payload, comment and offsets the same number, so expectState() can tell which
// value each part came from.
TEST(CommentHolder, StoresThreeIndependentSlots) {
  Value::Comments comments;
  EXPECT_FALSE(comments.has(Json::commentBefore));
  EXPECT_EQ(comments.get(Json::commentAfter), "");

  comments.set(Json::commentAfter, "// after");
  EXPECT_TRUE(comments.has(Json::commentAfter));
  EXPECT_FALSE(comments.has(Json::commentBefore));
  EXPECT_EQ(comments.get(Json::commentBefore), "");
  comments.set(Json::commentAfter, "// replaced");
  EXPECT_EQ(comments.get(Json::commentAfter), "// replaced");

  // commentPlacementCount is one past the last slot. Writing there must neither fail nor disturb a
  // slot, and reading it acts like an empty one.
  comments.set(Json::commentPlacementCount, "// ignored");
  EXPECT_FALSE(comments.has(Json::commentPlacementCount));
  EXPECT_EQ(comments.get(Json::commentPlacementCount), "");
}

TEST(CommentHolder, CopiesAreIndependentAndMovesTakeOver) {
  Value::Comments original;
  original.set(Json::commentBefore, "// one");

  Value::Comments copy(original);
  // Changes the copy and then looks at the original, which would show the new text if the two
  // shared storage.
  copy.set(Json::commentBefore, "// two");
  EXPECT_EQ(original.get(Json::commentBefore), "// one");

  Value::Comments assigned;
  assigned.set(Json::commentAfter, "// old");
  // Assignment replaces the whole holder and does not merge: the old text in the "after" slot has
  // to go, although the source has nothing there.
  assigned = original;
  EXPECT_EQ(assigned.get(Json::commentBefore), "// one");
  EXPECT_FALSE(assigned.has(Json::commentAfter));
  // Assigning an empty holder clears the slots that were set.
  assigned = Value::Comments();
  EXPECT_FALSE(assigned.has(Json::commentBefore));

  const Value::Comments& self = original;
  // Assigns the holder to itself through a reference. An assignment that released the old texts
  // before copying would lose the comment here.
  original = self;
  EXPECT_EQ(original.get(Json::commentBefore), "// one");

  Value::Comments moved(std::move(original));
  EXPECT_EQ(moved.get(Json::commentBefore), "// one");
  // A holder that was moved from must be empty and still usable, which the next line relies on
  // when it moves the text back into it.
  EXPECT_FALSE(original.has(Json::commentBefore));
  original = std::move(moved);
  EXPECT_EQ(original.get(Json::commentBefore), "// one");
  EXPECT_FALSE(moved.has(Json::commentBefore));
}

// Just one line feed is taken off, so "// a\n\n" keeps its first one and a carriage return before
// the line feed stays. The text beginning with NUL needs its explicit length of 2, since as a C
// string it would be empty, and it shows that such a first byte is accepted besides a slash.
TEST(SetComment, StoresTheTextLessOneTrailingLineFeed) {
  const struct {
    const char* name;
    std::string text;
    std::string stored;
  } cases[] = {
      {"line comment", "// some words\n", "// some words"},
      {"no line feed", "// words", "// words"},
      {"two line feeds", "// a\n\n", "// a\n"},
      {"carriage return kept", "// a\r\n", "// a\r"},
      {"block comment", "/* a\n b */", "/* a\n b */"},
      {"first byte NUL", std::string("\0x", 2), std::string("\0x", 2)},
      {"single slash", "/", "/"},
  };
  for (const auto& c : cases) {
    Value value;
    value.setComment(c.text, Json::commentBefore);
    EXPECT_EQ(value.getComment(Json::commentBefore), c.stored) << c.name;
    EXPECT_TRUE(value.hasComment(Json::commentBefore)) << c.name;
    EXPECT_FALSE(value.hasComment(Json::commentAfter)) << c.name;
  }
}

// The line feed is removed before the text is checked, so "\n" becomes empty and fails with the
// same message as "". A leading space is not skipped, so the slash has to be the very first
// character.
TEST(SetComment, RefusesBadTextsAndStoresNothing) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "assert json failed"},
      {"\n", "assert json failed"},
      {"# hash", "in Json::Value::setComment(): Comments must start with /"},
      {" // space first", "in Json::Value::setComment(): Comments must start with /"},
      {"x\n", "in Json::Value::setComment(): Comments must start with /"},
  };
  for (const auto& c : cases) {
    Value value;
    EXPECT_THROW_MSG(value.setComment(c.text, Json::commentAfter), Json::LogicError, c.message);
    // A refused text must leave the slot unset, not set to an empty string.
    EXPECT_FALSE(value.hasComment(Json::commentAfter)) << c.text;
    // A placement that stores nothing still checks the text.
    EXPECT_THROW_MSG(value.setComment(c.text, Json::commentPlacementCount), Json::LogicError,
                     c.message);
  }
}

TEST(SetComment, PlacementOutsideTheSlotsIsIgnored) {
  Value value(1);
  value.setComment("// lost", Json::commentPlacementCount);
  // The loop runs up to and including commentPlacementCount, so it checks that the text did not
  // slip into a real slot and that it cannot be read back from outside them either.
  for (int slot = 0; slot <= Json::commentPlacementCount; ++slot) {
    const auto placement = static_cast<Json::CommentPlacement>(slot);
    EXPECT_FALSE(value.hasComment(placement)) << slot;
    EXPECT_EQ(value.getComment(placement), "") << slot;
  }
}

TEST(Offsets, AreStoredWithoutCheck) {
  Value value;
  EXPECT_EQ(value.getOffsetStart(), 0);
  EXPECT_EQ(value.getOffsetLimit(), 0);
  // A negative start and the largest possible limit come back unchanged, so code that uses offsets
  // cannot count on the setters to keep them in range.
  value.setOffsetStart(-5);
  value.setOffsetLimit(PTRDIFF_MAX);
  EXPECT_EQ(value.getOffsetStart(), -5);
  EXPECT_EQ(value.getOffsetLimit(), PTRDIFF_MAX);
}

// A value with payload `number`, a comment naming it, and offsets number and number + 10.
Value marked(int number) {
  Value value(number);
  // marked(2) holds payload 2, comment "// 2" and offsets 2 and 12, so no part of it can be
  // mistaken for a part of marked(1).
  value.setComment("// " + std::to_string(number), Json::commentAfterOnSameLine);
  value.setOffsetStart(number);
  value.setOffsetLimit(number + 10);
  return value;
}

// Expects `value` to hold payload `payload` and the metadata `marked(meta)` gave.
void expectState(const Value& value, int payload, int meta, const char* name, const char* side) {
  // Adds the operation and the side to each failure below, since the same four checks run for many
  // rows.
  SCOPED_TRACE(std::string(name) + ", " + side);
  EXPECT_EQ(value.asInt(), payload);
  EXPECT_EQ(value.getComment(Json::commentAfterOnSameLine), "// " + std::to_string(meta));
  EXPECT_EQ(value.getOffsetStart(), meta);
  EXPECT_EQ(value.getOffsetLimit(), meta + 10);
}

TEST(Metadata, TravelsWithEachCopyMoveAndSwap) {
  // Target starts as 1 and source as 2, and the four numbers say whose payload and metadata each
  // side has afterwards. After copyPayload the target has payload 2 but still metadata 1; dupMeta
  // does the reverse. Move assignment leaves the target's old state in the source, the same
  // outcome as a swap, so the source is not null afterwards.
  const struct {
    const char* name;
    std::function<void(Value& target, Value& source)> apply;
    int targetPayload, targetMeta, sourcePayload, sourceMeta;
  } cases[] = {
      {"copy assignment", [](Value& t, Value& s) { t = s; }, 2, 2, 2, 2},
      {"copy", [](Value& t, Value& s) { t.copy(s); }, 2, 2, 2, 2},
      {"copyPayload", [](Value& t, Value& s) { t.copyPayload(s); }, 2, 1, 2, 2},
      {"move assignment", [](Value& t, Value& s) { t = std::move(s); }, 2, 2, 1, 1},
      {"swap", [](Value& t, Value& s) { t.swap(s); }, 2, 2, 1, 1},
      {"free swap", [](Value& t, Value& s) { swap(t, s); }, 2, 2, 1, 1},
      {"swapPayload", [](Value& t, Value& s) { t.swapPayload(s); }, 2, 1, 1, 2},
      {"dupMeta", [](Value& t, Value& s) { t.dupMeta(s); }, 1, 2, 2, 2},
  };
  for (const auto& c : cases) {
    // Both values are made anew for each row, because most of the operations change at least one
    // of them.
    Value target = marked(1);
    Value source = marked(2);
    c.apply(target, source);
    expectState(target, c.targetPayload, c.targetMeta, c.name, "target");
    expectState(source, c.sourcePayload, c.sourceMeta, c.name, "source");
  }
}

TEST(Metadata, CopiesAreIndependent) {
  const Value original = marked(1);
  Value copy(original);
  expectState(copy, 1, 1, "copy construction", "copy");
  // One change overwrites a comment the original also has, the other fills a slot that is empty
  // there. Neither may show in the original.
  copy.setComment("// changed", Json::commentAfterOnSameLine);
  copy.setComment("// new", Json::commentBefore);
  expectState(original, 1, 1, "copy construction", "original");
  EXPECT_FALSE(original.hasComment(Json::commentBefore));
}

TEST(Metadata, PromotionDropsItAndCreatedMembersHaveNone) {
  Value promoted = Value();
  promoted.setComment("// on null", Json::commentBefore);
  promoted.setOffsetStart(3);
  promoted.setOffsetLimit(8);
  // Access by name turns the null value into an object, and that replaces the whole value: the
  // comment and both offsets set above are gone. Metadata for a container must therefore be set
  // after its first member is made.
  Value& member = promoted["key"];
  EXPECT_TRUE(promoted.isObject());
  EXPECT_FALSE(promoted.hasComment(Json::commentBefore));
  EXPECT_EQ(promoted.getOffsetStart(), 0);
  EXPECT_EQ(promoted.getOffsetLimit(), 0);
  EXPECT_FALSE(member.hasComment(Json::commentBefore));
  EXPECT_EQ(member.getOffsetStart(), 0);

  Value array;
  array.setOffsetLimit(4);
  // Access by index on a null value promotes it to an array with the same loss, so the limit of 4
  // is back to 0.
  array[1] = 1;
  EXPECT_EQ(array.getOffsetLimit(), 0);
}

}  // namespace

// Array editing, member and element removal, and clear: shifting, metadata and error rules.
#include <grove/value.h>

#include "test_support.h"
#include "tree_description.h"

#include <cstddef>
#include <string>
#include <utility>

namespace {

using grove_test::describe;
using Json::Value;

// Gives a value a comment placed before it and an offset range. The tests use non-zero offsets and
// distinct text for each value, so a result shows not only which value landed in a slot but also
// whether its comment and offsets travelled with it.
Value withMeta(Value value, const char* comment, int start, int limit) {
  value.setComment(comment, Json::commentBefore);
  value.setOffsetStart(start);
  value.setOffsetLimit(limit);
  return value;
}

// Sparse, commented, with a nested container: indices 0, 2, 3 and 6 only.
Value sparseCommented() {
  // Starts as null and becomes an array at the first subscript. Indices 1, 4 and 5 are never
  // assigned, so they are gaps, not stored nulls, while the size is still 7, one more than the
  // highest index.
  Value array;
  array[0] = withMeta("a", "//a", 1, 2);
  array[2] = withMeta("c", "//c", 5, 6);
  // Subscripting index 3 with a name turns that element into an object. The member carries its own
  // metadata and the element gets a separate comment below, so tests can see that both levels move
  // together.
  array[3]["k"] = withMeta("v", "//v", 7, 8);
  array[3].setComment("//obj", Json::commentAfter);
  array[6] = "g";
  return array;
}

// Fixes the notation the other tests compare against. In <0//c>@5-6'c' the 0 is the comment
// placement (2 is the one after the value), then come the comment text, the start and limit
// offsets, and the value. A gap is left out, whereas a stored null prints as null, so 2:'c'
// straight after 0:'a' means index 1 is absent.
TEST(ArrayEditing, DescribeShowsEverythingThatMustSurvive) {
  EXPECT_EQ(describe(sparseCommented()),
            "[0:<0//a>@1-2'a',2:<0//c>@5-6'c',3:<2//obj>{k:<0//v>@7-8'v',},6:'g',]");
}

// A null that is promoted to an array loses its own comment and offsets, which is why nothing
// precedes the bracket in the expected text. The returned reference must be the stored element
// itself, not a copy.
TEST(Append, PromotesNullAndAddsAtSize) {
  Value array = withMeta(Value(), "//dropped", 3, 4);
  Value& first = array.append("x");
  EXPECT_EQ(describe(array), "[0:'x',]");
  EXPECT_EQ(&first, &array[0]);
  array.clear();
  // The array was cleared but is still an array. One element at index 5 gives size 6, so the next
  // append goes to index 6: the position comes from the size, not from the number of stored
  // elements.
  array[5] = 1;
  array.append(2);
  EXPECT_EQ(describe(array), "[5:1,6:2,]");
  EXPECT_EQ(array.size(), 7u);
}

// Moving from a value must leave it as null with neither comment nor offsets, while the copying
// form must leave its source as it was. The stored element has the full metadata either way.
TEST(Append, MoveLeavesPlainNullAndCopyLeavesSource) {
  Value array(Json::arrayValue);
  Value moved = withMeta("m", "//m", 1, 2);
  array.append(std::move(moved));
  EXPECT_EQ(describe(moved), "null");
  const Value copied = withMeta("c", "//c", 3, 4);
  array.append(copied);
  EXPECT_EQ(describe(copied), "<0//c>@3-4'c'");
  EXPECT_EQ(describe(array), "[0:<0//m>@1-2'm',1:<0//c>@3-4'c',]");
  // The argument is the array being grown. The copy has to be complete before the new slot exists,
  // so element 2 holds the two earlier elements and not a partly built version of itself.
  array.append(array);
  EXPECT_EQ(describe(array[2]), "[0:<0//m>@1-2'm',1:<0//c>@3-4'c',]");
  EXPECT_EQ(array.size(), 3u);
}

TEST(Append, RequiresArray) {
  Value object(Json::objectValue);
  Value number(1);
  EXPECT_THROW_MSG(object.append(1), Json::LogicError,
                   "in Json::Value::append: requires arrayValue");
  EXPECT_THROW_MSG(number.append(Value(1)), Json::LogicError,
                   "in Json::Value::append: requires arrayValue");
  EXPECT_EQ(describe(object), "{}");
  EXPECT_EQ(describe(number), "1");
}

// Inserting at 1 moves every index from 1 up by one: the gap at 1 becomes a stored null at 2, c
// goes from 2 to 3 and d from 3 to 4. Values move between slots here, so the reference taken at
// index 2 ends up showing the null.
TEST(Insert, ShiftsUpWithMetadataAndFillsGaps) {
  Value array;
  array[0] = withMeta("a", "//a", 1, 2);
  array[2] = withMeta("c", "//c", 5, 6);
  array[3] = "d";
  Value& atTwo = array[2];
  Value inserted = withMeta("new", "//n", 9, 10);
  EXPECT_TRUE(array.insert(1, std::move(inserted)));
  EXPECT_EQ(describe(array), "[0:<0//a>@1-2'a',1:<0//n>@9-10'new',2:null,3:<0//c>@5-6'c',4:'d',]");
  EXPECT_EQ(describe(inserted), "null");
  // A reference denotes whatever now sits at its index.
  EXPECT_EQ(describe(atTwo), "null");
}

// An index equal to the size is accepted and acts as an append; anything greater returns false and
// changes nothing. A null counts as size 0, so index 1 is refused without promoting it, and index
// 0 turns it into an array.
TEST(Insert, BoundsAndPromotion) {
  Value array;
  array.append("a");
  EXPECT_TRUE(array.insert(1, Value("end")));
  EXPECT_EQ(describe(array), "[0:'a',1:'end',]");
  EXPECT_FALSE(array.insert(3, Value("far")));
  EXPECT_EQ(describe(array), "[0:'a',1:'end',]");
  Value nullValue;
  EXPECT_FALSE(nullValue.insert(1, Value("x")));
  EXPECT_TRUE(nullValue.isNull());
  EXPECT_TRUE(nullValue.insert(0, Value("x")));
  EXPECT_EQ(describe(nullValue), "[0:'x',]");
}

TEST(Insert, CopyFormCopiesFirst) {
  Value array;
  array.append(withMeta("a", "//a", 1, 2));
  array.append("b");
  // The argument refers to slot 1 of the same array. After the shift that slot holds a, so reading
  // it late would insert a second a. The expected 'b' at index 0 shows that the copy is taken
  // before anything moves.
  const Value& source = array[1];
  EXPECT_TRUE(array.insert(0, source));
  EXPECT_EQ(describe(array), "[0:'b',1:<0//a>@1-2'a',2:'b',]");
}

TEST(Insert, RequiresArray) {
  Value object(Json::objectValue);
  object["k"] = 1;
  const Value value(2);
  EXPECT_THROW_MSG(object.insert(0, value), Json::LogicError,
                   "in Json::Value::insert: requires arrayValue");
  // The kind is checked before the index: position 5 on a string throws, whereas an index that is
  // too large on an array or a null just returns false.
  EXPECT_THROW_MSG(Value("s").insert(5, Value()), Json::LogicError,
                   "in Json::Value::insert: requires arrayValue");
  EXPECT_EQ(describe(object), "{k:1,}");
}

// Growing from size 4 to 6 stores nulls only at the new indices 4 and 5; the old gaps at 1 and 2
// stay gaps. Resizing to the current size changes nothing, and shrinking to 4 works because index
// 3 is present.
TEST(Resize, GrowsWithNullsAndLeavesOldGaps) {
  Value array;
  array[0] = "a";
  array[3] = "d";
  array.resize(6);
  EXPECT_EQ(describe(array), "[0:'a',3:'d',4:null,5:null,]");
  array.resize(6);
  EXPECT_EQ(describe(array), "[0:'a',3:'d',4:null,5:null,]");
  array.resize(4);
  EXPECT_EQ(describe(array), "[0:'a',3:'d',]");
}

// Promotion through resize drops the null's comment and offsets, as append does. Size 0 still has
// an effect on a null: the result is an empty array and no longer null.
TEST(Resize, PromotesNull) {
  Value grown = withMeta(Value(), "//dropped", 1, 2);
  grown.resize(2);
  EXPECT_EQ(describe(grown), "[0:null,1:null,]");
  Value empty;
  empty.resize(0);
  EXPECT_TRUE(empty.isArray());
  EXPECT_EQ(describe(empty), "[]");
}

// Going to size 0 has the same visible result as clear: the elements and the array's own offsets
// go, its comment stays.
TEST(Resize, ToZeroClearsOffsetsAndKeepsComments) {
  Value array = withMeta(Value(Json::arrayValue), "//keep", 3, 9);
  array.append(1);
  array.resize(0);
  EXPECT_EQ(describe(array), "<0//keep>[]");
}

// The index below the new size must be present, or the array would come out shorter: that is
// refused before any element is erased.
TEST(Resize, ShrinkOntoGapFailsAndChangesNothing) {
  Value array;
  array[5] = 1;
  Value partial;
  partial[0] = "a";
  partial[2] = "c";
  partial[5] = "f";
  // Each row asks for a size whose last index is a gap: size 3 needs index 2, and size 2 needs
  // index 1. The text in kept is also the state before the call, so it proves that nothing was
  // erased ahead of the throw.
  const struct {
    Value* array;
    Json::ArrayIndex newSize;
    const char* kept;
  } cases[] = {{&array, 3, "[5:1,]"}, {&partial, 2, "[0:'a',2:'c',5:'f',]"}};
  for (const auto& c : cases) {
    EXPECT_THROW_MSG(c.array->resize(c.newSize), Json::LogicError, "assert json failed");
    EXPECT_EQ(describe(*c.array), c.kept);
  }
  // Size 3 is allowed on the same array because index 2 is stored. Index 5 is erased, and the gap
  // at 1 does not matter as it is not the last index.
  partial.resize(3);
  EXPECT_EQ(describe(partial), "[0:'a',2:'c',]");
}

TEST(Resize, RequiresArray) {
  Value object(Json::objectValue);
  Value text("t");
  EXPECT_THROW_MSG(object.resize(1), Json::LogicError,
                   "in Json::Value::resize(): requires arrayValue");
  EXPECT_THROW_MSG(text.resize(0), Json::LogicError,
                   "in Json::Value::resize(): requires arrayValue");
  EXPECT_EQ(describe(object), "{}");
  EXPECT_EQ(describe(text), "'t'");
}

// The third key is built with an explicit length of 3, since constructing it from the literal
// alone would stop at the NUL and give a. The object therefore has two different keys that look
// the same to code that reads C strings.
Value commentedObject() {
  Value object;
  object["a"] = withMeta("x", "//x", 4, 5);
  object["b"] = 1;
  object[std::string("a\0b", 3)] = 2;
  return object;
}

// The three forms that report a result must agree, so each runs through the same steps: remove a
// present member, remove it again, then remove with no place for the result.
TEST(RemoveMember, WithResultMovesMemberAndMetadata) {
  struct Case {
    const char* name;
    bool (*remove)(Value& object, Value* removed);
  };
  const Case cases[] = {
      {"c string", [](Value& o, Value* r) { return o.removeMember("a", r); }},
      {"string", [](Value& o, Value* r) { return o.removeMember(std::string("a"), r); }},
      {"range",
       [](Value& o, Value* r) {
         // The end pointer sets the key's length. The range covers only the first byte of ab, so
         // it names a although no terminator follows that byte.
         const char* key = "ab";
         return o.removeMember(key, key + 1, r);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Value object = commentedObject();
    // The target starts with its own comment and offsets, so the check after removal shows that
    // they are replaced by those of the removed member and not merged with them.
    Value target = withMeta("old", "//old", 1, 1);
    EXPECT_TRUE(c.remove(object, &target));
    EXPECT_EQ(describe(target), "<0//x>@4-5'x'");
    EXPECT_FALSE(object.isMember("a"));
    EXPECT_EQ(object.size(), 2u);
    // The member is already gone, so the call returns false and must leave the target holding the
    // result of the first removal.
    EXPECT_FALSE(c.remove(object, &target));
    EXPECT_EQ(describe(target), "<0//x>@4-5'x'");
    Value again = commentedObject();
    EXPECT_TRUE(c.remove(again, nullptr));
    EXPECT_EQ(again.size(), 2u);
  }
}

// Forms with a result pointer return false on anything that is not an object, null included, and
// touch neither the value nor the target. The forms without one throw for most of these kinds, as
// ResultlessRequiresObjectOrNull checks.
TEST(RemoveMember, WithResultIgnoresOtherKinds) {
  Value target("kept");
  Value kinds[] = {Value(), Value(Json::arrayValue), Value(3), Value("a")};
  for (Value& value : kinds) {
    SCOPED_TRACE(value.type());
    const std::string before = describe(value);
    EXPECT_FALSE(value.removeMember("a", &target));
    EXPECT_FALSE(value.removeMember(std::string("a"), &target));
    EXPECT_EQ(describe(value), before);
  }
  EXPECT_EQ(describe(target), "'kept'");
}

TEST(RemoveMember, NulBytesCountExceptInResultlessForms) {
  const std::string nulKey("a\0b", 3);
  Value object = commentedObject();
  Value removed;
  EXPECT_TRUE(object.removeMember(nulKey, &removed));
  EXPECT_EQ(removed, Value(2));
  EXPECT_TRUE(object.isMember("a"));

  object = commentedObject();
  EXPECT_TRUE(object.removeMember(nulKey.data(), nulKey.data() + 3, &removed));
  EXPECT_TRUE(object.isMember("a"));
  EXPECT_FALSE(object.isMember(nulKey));

  object = commentedObject();
  // Without a result pointer the name is read only up to its first NUL, so passing the three-byte
  // key removes a and leaves the three-byte key in place. The forms with a result pointer compare
  // all three bytes and do the opposite.
  object.removeMember(nulKey);
  EXPECT_FALSE(object.isMember("a"));
  EXPECT_TRUE(object.isMember(nulKey));
  object.removeMember("b");
  object.removeMember("absent");
  EXPECT_EQ(object.getMemberNames(), Value::Members{nulKey});
}

TEST(RemoveMember, ResultlessRequiresObjectOrNull) {
  Value nullValue;
  // A null is accepted as an object with no members: the call does nothing and does not promote
  // it.
  nullValue.removeMember("a");
  nullValue.removeMember(std::string("a"));
  EXPECT_TRUE(nullValue.isNull());
  Value kinds[] = {Value(Json::arrayValue), Value(1), Value("a"), Value(false)};
  for (Value& value : kinds) {
    SCOPED_TRACE(value.type());
    EXPECT_THROW_MSG(value.removeMember("a"), Json::LogicError,
                     "in Json::Value::removeMember(): requires objectValue");
    EXPECT_THROW_MSG(value.removeMember(std::string("a")), Json::LogicError,
                     "in Json::Value::removeMember(): requires objectValue");
  }
}

TEST(RemoveMember, RefusesNamesTooLongForAKey) {
  // The range is 1 << 30, or 1073741824 bytes, the smallest length that the error message rejects.
  // The assertion below ends the test early if the range could not be set up, since its pointers
  // are used in every later call.
  const grove_test::UnreadableRange name(std::size_t(1) << 30);
  ASSERT_TRUE(name.ok());
  Value object = commentedObject();
  Value removed("kept");
  EXPECT_THROW_MSG(object.removeMember(name.begin(), name.end(), &removed), Json::LogicError,
                   "in Json::Value: member name too long (2^30 bytes or more)");
  EXPECT_EQ(object, commentedObject());
  EXPECT_EQ(removed, Value("kept"));
  Value array(Json::arrayValue);
  // On an array the same overlong name gives false and no error, so the kind of the value is
  // tested before the length of the name.
  EXPECT_FALSE(array.removeMember(name.begin(), name.end(), &removed));
}

// The target owns the member being removed. The member must be detached before the target is
// overwritten, or replacing the object would destroy the value on its way out. The object ends up
// as its former member, with that member's metadata.
TEST(RemoveMember, IntoTheObjectItself) {
  Value object = commentedObject();
  object["a"] = withMeta(Value(Json::objectValue), "//x", 4, 5);
  object["a"]["inner"] = 1;
  EXPECT_TRUE(object.removeMember("a", &object));
  EXPECT_EQ(describe(object), "<0//x>@4-5{inner:1,}");
}

// Removing index 0 moves everything down by one. The gaps at 1, 4 and 5 become stored nulls at 0,
// 3 and 4, and g goes from 6 to 5, so the size drops from 7 to 6.
TEST(RemoveIndex, ShiftsDownKeepingMetadataAndFillingGaps) {
  Value array = sparseCommented();
  Value& atThree = array[3];
  Value removed = withMeta("old", "//old", 1, 1);
  EXPECT_TRUE(array.removeIndex(0, &removed));
  EXPECT_EQ(describe(removed), "<0//a>@1-2'a'");
  EXPECT_EQ(describe(array),
            "[0:null,1:<0//c>@5-6'c',2:<2//obj>{k:<0//v>@7-8'v',},3:null,4:null,5:'g',]");
  EXPECT_EQ(array.size(), 6u);
  // A reference follows its element to its new index.
  EXPECT_EQ(&atThree, &array[2]);
}

// Only indices from the removed one upward are rewritten. After removing 2, index 1 is still a
// gap, while the gaps at 4 and 5 become nulls at 3 and 4. Removing 5 next takes the last element,
// so nothing is left to shift.
TEST(RemoveIndex, LeavesGapsBelowTheIndexAlone) {
  Value array = sparseCommented();
  EXPECT_TRUE(array.removeIndex(2, nullptr));
  EXPECT_EQ(describe(array), "[0:<0//a>@1-2'a',2:<2//obj>{k:<0//v>@7-8'v',},3:null,4:null,5:'g',]");
  EXPECT_TRUE(array.removeIndex(5, nullptr));
  EXPECT_EQ(describe(array), "[0:<0//a>@1-2'a',2:<2//obj>{k:<0//v>@7-8'v',},3:null,4:null,]");
}

TEST(RemoveIndex, FalseForAbsentElementOrOtherKinds) {
  Value array = sparseCommented();
  const std::string before = describe(array);
  Value removed("kept");
  // Index 1 is a gap below the size and index 7 is the size itself. Both count as absent, so
  // nothing shifts and the target keeps its value.
  EXPECT_FALSE(array.removeIndex(1, &removed));
  EXPECT_FALSE(array.removeIndex(7, &removed));
  EXPECT_EQ(describe(array), before);
  Value kinds[] = {Value(), Value(Json::objectValue), Value(1), Value("a")};
  for (Value& value : kinds) {
    SCOPED_TRACE(value.type());
    EXPECT_FALSE(value.removeIndex(0, &removed));
  }
  EXPECT_EQ(describe(removed), "'kept'");
}

TEST(RemoveIndex, IntoTheArrayItself) {
  Value array = sparseCommented();
  EXPECT_TRUE(array.removeIndex(3, &array));
  EXPECT_EQ(describe(array), "<2//obj>{k:<0//v>@7-8'v',}");
}

// An array beside an object, both with a nested container.
Value arrayAndObject() {
  // The list holds indices 0, 2 and 3, so removing index 0 turns the gap at 1 into a null at 0.
  // Only the first element has metadata, which makes it easy to follow to wherever a case sends
  // it.
  Value root;
  root["l"][0] = withMeta("a", "//a", 1, 2);
  root["l"][2] = "c";
  root["l"][3]["k"] = "v";
  root["o"]["a"]["x"] = 1;
  root["o"]["b"] = 2;
  return root;
}

// A result pointer into the tree being edited: the removed value itself, or anything inside it,
// is refused before anything changes; any other place receives the value once it is removed,
// a later element being followed to its new index.
TEST(Removal, ResultPointerAnywhereInTheTree) {
  const char* const elementRefused =
      "in Json::Value::removeIndex(): the result cannot be the removed element or lie inside it";
  const char* const memberRefused =
      "in Json::Value::removeMember(): the result cannot be the removed member or lie inside it";
  struct Case {
    const char* name;
    bool (*remove)(Value& root);
    const char* expected;  // the tree afterwards, or null when refused with `error`
    const char* error;
  };
  // In the case named later element, index 0 is removed with slot 2 as the target. That slot moves
  // to index 1 and then receives 'a', so c is lost and the result sits at 1, not 2. When the
  // target is the array or the root, the removed value replaces the whole container it came from.
  const Case cases[] = {
      {"removed element", [](Value& r) { return r["l"].removeIndex(0, &r["l"][0]); }, nullptr,
       elementRefused},
      {"inside the removed element",
       [](Value& r) { return r["l"].removeIndex(3, &r["l"][3]["k"]); }, nullptr, elementRefused},
      {"later element", [](Value& r) { return r["l"].removeIndex(0, &r["l"][2]); },
       "{l:[0:null,1:<0//a>@1-2'a',2:{k:'v',},],o:{a:{x:1,},b:2,},}", nullptr},
      {"last element", [](Value& r) { return r["l"].removeIndex(0, &r["l"][3]); },
       "{l:[0:null,1:'c',2:<0//a>@1-2'a',],o:{a:{x:1,},b:2,},}", nullptr},
      {"inside a later element", [](Value& r) { return r["l"].removeIndex(0, &r["l"][3]["k"]); },
       "{l:[0:null,1:'c',2:{k:<0//a>@1-2'a',},],o:{a:{x:1,},b:2,},}", nullptr},
      {"earlier element", [](Value& r) { return r["l"].removeIndex(2, &r["l"][0]); },
       "{l:[0:'c',2:{k:'v',},],o:{a:{x:1,},b:2,},}", nullptr},
      {"array itself", [](Value& r) { return r["l"].removeIndex(0, &r["l"]); },
       "{l:<0//a>@1-2'a',o:{a:{x:1,},b:2,},}", nullptr},
      {"root, for an element", [](Value& r) { return r["l"].removeIndex(0, &r); }, "<0//a>@1-2'a'",
       nullptr},
      {"elsewhere, for an element", [](Value& r) { return r["l"].removeIndex(0, &r["o"]["b"]); },
       "{l:[0:null,1:'c',2:{k:'v',},],o:{a:{x:1,},b:<0//a>@1-2'a',},}", nullptr},
      {"removed member", [](Value& r) { return r["o"].removeMember("a", &r["o"]["a"]); }, nullptr,
       memberRefused},
      {"inside the removed member",
       [](Value& r) { return r["o"].removeMember("a", &r["o"]["a"]["x"]); }, nullptr,
       memberRefused},
      {"other member", [](Value& r) { return r["o"].removeMember("a", &r["o"]["b"]); },
       "{l:[0:<0//a>@1-2'a',2:'c',3:{k:'v',},],o:{b:{x:1,},},}", nullptr},
      {"root, for a member", [](Value& r) { return r["o"].removeMember("a", &r); }, "{x:1,}",
       nullptr},
      {"elsewhere, for a member",
       [](Value& r) { return r["o"].removeMember("b", &r["l"][3]["k"]); },
       "{l:[0:<0//a>@1-2'a',2:'c',3:{k:2,},],o:{a:{x:1,},},}", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh tree, because its lambda takes the result pointer from inside the
    // tree it is about to change.
    Value root = arrayAndObject();
    const std::string before = describe(root);
    if (c.expected == nullptr) {
      EXPECT_THROW_MSG(c.remove(root), Json::LogicError, c.error);
      EXPECT_EQ(describe(root), before);
    } else {
      EXPECT_TRUE(c.remove(root));
      EXPECT_EQ(describe(root), c.expected);
    }
  }
}

// Index 4294967295 would give a size that wraps to 0: the operations that would create it
// raise the writable subscript's error and leave the array and the argument alone.
TEST(ArrayEditing, NothingGoesToTheLargestIndex) {
  struct Case {
    const char* name;
    void (*edit)(Value& array, Value& argument);
  };
  // The first four cases would place the argument at index 4294967295, the current size. The last
  // inserts at 0, where it is the shift that would push x from 4294967294 to that index.
  const Case cases[] = {
      {"append copy", [](Value& a, Value& v) { a.append(static_cast<const Value&>(v)); }},
      {"append move", [](Value& a, Value& v) { a.append(std::move(v)); }},
      {"insert copy at the end",
       [](Value& a, Value& v) { a.insert(a.size(), static_cast<const Value&>(v)); }},
      {"insert move at the end", [](Value& a, Value& v) { a.insert(a.size(), std::move(v)); }},
      {"insert move at the front", [](Value& a, Value& v) { a.insert(0, std::move(v)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Value array;
    // Storage is sparse, so this creates one element and not four billion, yet the size becomes
    // 4294967295, the largest an ArrayIndex can hold.
    array[Value::maxUInt - 1] = "x";
    Value argument = withMeta("y", "//y", 1, 2);
    EXPECT_THROW_MSG(c.edit(array, argument), Json::LogicError,
                     "in Json::Value::operator[](ArrayIndex): index 4294967295 is out of range");
    EXPECT_EQ(describe(array), "[4294967294:'x',]");
    EXPECT_EQ(array.size(), Value::maxUInt);
    EXPECT_FALSE(array.empty());
    // This holds for the moving forms too: the index is rejected before the argument is moved
    // from, so the caller still has the value with its comment and offsets.
    EXPECT_EQ(describe(argument), "<0//y>@1-2'y'");
  }
}

// A null may be cleared as well: it stays null and keeps its comment, but its offsets go back to
// zero and so vanish from the description.
TEST(Clear, EmptiesContainersAndResetsOffsetsOnly) {
  Value array = withMeta(Value(Json::arrayValue), "//keep", 3, 9);
  array.append(1);
  array.clear();
  EXPECT_EQ(describe(array), "<0//keep>[]");
  Value object = commentedObject();
  object.clear();
  EXPECT_EQ(describe(object), "{}");
  Value nullValue = withMeta(Value(), "//n", 2, 3);
  nullValue.clear();
  EXPECT_EQ(describe(nullValue), "<0//n>null");
}

// Scalars have nothing to empty, and a string is treated as one of them: clear throws and does not
// turn it into an empty string.
TEST(Clear, RequiresComplexValue) {
  Value kinds[] = {Value("s"), Value(1), Value(1.5), Value(true)};
  for (Value& value : kinds) {
    SCOPED_TRACE(value.type());
    EXPECT_THROW_MSG(value.clear(), Json::LogicError,
                     "in Json::Value::clear(): requires complex value");
  }
}

}  // namespace

// JSON Pointers: compiling and unescaping, lookup without change, creation and removal.
#include <grove/value.h>

#include <grove/reader.h>

#include "test_support.h"
#include "tree_description.h"

#include <string>
#include <vector>

namespace {

using Json::Pointer;
using Json::Value;

// Reads with the default builder settings. A text that does not parse is recorded as a test
// failure with the reader's message, and the function still returns whatever `root` holds.
Value parse(const std::string& text) {
  Json::CharReaderBuilder builder;
  Value root;
  std::string errors;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &root, &errors)) << errors;
  return root;
}

TEST(Pointer, CompilesAndUnescapes) {
  // Escapes are decoded in a single pass. In "/~01" the "~0" gives "~" and the "1" after it is
  // plain text, so the token is "~1"; replacing "~0" first and "~1" afterwards would wrongly give
  // "/". An empty text has no tokens, while "/" has one empty token.
  const struct {
    const char* text;
    std::vector<std::string> tokens;
  } cases[] = {
      {"", {}},         {"/", {""}},        {"/a/b", {"a", "b"}},
      {"//", {"", ""}}, {"/a~1b", {"a/b"}}, {"/m~0n", {"m~n"}},
      {"/~01", {"~1"}}, {"/~10", {"/0"}},   {"/a b/%", {"a b", "%"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Pointer(c.text).tokens(), c.tokens) << c.text;
    EXPECT_EQ(Pointer(c.text).text(), c.text);
  }
}

TEST(Pointer, MalformedTextIsRefused) {
  EXPECT_THROW_MSG(Pointer("a/b"), Json::LogicError,
                   "in Json::Pointer: \"a/b\": must be empty or begin with '/'");
  // Steps are counted from 1, and the message quotes the token as written, before unescaping.
  EXPECT_THROW_MSG(Pointer("/a/b~2c/d"), Json::LogicError,
                   "in Json::Pointer: \"/a/b~2c/d\": step 2 (\"b~2c\"): '~' must be followed by "
                   "0 or 1");
  EXPECT_THROW_MSG(Pointer("/x~"), Json::LogicError,
                   "in Json::Pointer: \"/x~\": step 1 (\"x~\"): '~' must be followed by 0 or 1");
}

// The examples of RFC 6901, section 5.
TEST(Pointer, FindsTheStandardExamples) {
  // The raw string leaves the backslashes to the JSON parser, so the key written `i\\j` here is
  // i\j, the same name that "/i\\j" spells in the C++ literals below.
  const Value doc = parse(R"({"foo": ["bar", "baz"], "": 0, "a/b": 1, "c%d": 2, "e^f": 3,
                              "g|h": 4, "i\\j": 5, "k\"l": 6, " ": 7, "m~n": 8})");
  const struct {
    const char* text;
    Value expected;
  } cases[] = {
      {"/foo/0", "bar"}, {"/", 0},     {"/a~1b", 1}, {"/c%d", 2}, {"/e^f", 3},
      {"/g|h", 4},       {"/i\\j", 5}, {"/k\"l", 6}, {"/ ", 7},   {"/m~0n", 8},
  };
  EXPECT_EQ(Pointer("").find(doc), &doc);
  EXPECT_EQ(*Pointer("/foo").find(doc), doc["foo"]);
  for (const auto& c : cases) {
    const Value* found = Pointer(c.text).find(doc);
    // Asserts rather than expects, because the next line dereferences the pointer.
    ASSERT_NE(found, nullptr) << c.text;
    EXPECT_EQ(*found, c.expected) << c.text;
  }
}

TEST(Pointer, AbsentPlacesAreNullAndBadStepsThrow) {
  const Value doc = parse(R"({"a": [10, {"b": null}], "n": 1, "s": "t", "z": null})");
  // Absent covers a missing member, an index at or past the size, and "-", which names the place
  // after the last element. 4294967294 is still an index, merely one with no element, whereas
  // 4294967295 in the table below is refused as an index.
  for (const char* text : {"/x", "/a/2", "/a/-", "/a/1/c", "/a/4294967294"}) {
    EXPECT_EQ(Pointer(text).find(doc), nullptr) << text;
  }
  // A stored null differs from an absent place: "z" exists, so stepping into it throws, as it does
  // for a number or a string. Array indices must be plain decimal, which rules out a leading zero
  // or a sign.
  const struct {
    const char* text;
    const char* message;
  } errors[] = {
      {"/n/x", "in Json::Pointer: \"/n/x\": step 2 (\"x\"): cannot step into a number"},
      {"/s/0", "in Json::Pointer: \"/s/0\": step 2 (\"0\"): cannot step into a string"},
      {"/z/0", "in Json::Pointer: \"/z/0\": step 2 (\"0\"): cannot step into null"},
      {"/a/1/b/c", "in Json::Pointer: \"/a/1/b/c\": step 4 (\"c\"): cannot step into null"},
      {"/a/x", "in Json::Pointer: \"/a/x\": step 2 (\"x\"): not an array index"},
      {"/a/01", "in Json::Pointer: \"/a/01\": step 2 (\"01\"): not an array index"},
      {"/a/+1", "in Json::Pointer: \"/a/+1\": step 2 (\"+1\"): not an array index"},
      {"/a/4294967295",
       "in Json::Pointer: \"/a/4294967295\": step 2 (\"4294967295\"): not an "
       "array index"},
  };
  for (const auto& e : errors) {
    EXPECT_THROW_MSG(Pointer(e.text).find(doc), Json::LogicError, e.message);
  }
}

// A gap of a sparse array is absent to every operation, and so is anything below it; the shared
// null that the read-only subscript gives for a gap is never handed out.
TEST(Pointer, GapsOfSparseArraysAreAbsent) {
  Value doc;
  doc["a"][3] = 1;  // indices 0 to 2 are gaps
  // The const reference makes the loop run `find` on a const value as well as on the modifiable
  // one.
  const Value& view = doc;
  for (const char* text : {"/a/0", "/a/2", "/a/0/x", "/a/1/0", "/a/2/-/y"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Pointer(text).find(doc), nullptr);
    EXPECT_EQ(Pointer(text).find(view), nullptr);
    EXPECT_FALSE(Pointer(text).remove(doc));
  }
  // The description lists stored elements only, so this shows that the lookups and removals above
  // did not turn a gap into an element.
  EXPECT_EQ(grove_test::describe(doc["a"]), "[3:1,]");

  // Made, a gap becomes an element of its own, which keeps what is written into it.
  Value& made = Pointer("/a/1").make(doc);
  made = 2;
  // A comment and a value are both written through the reference, so that a shared null handed out
  // by mistake would show up in the two checks at the end.
  made.setComment("// two", Json::commentAfterOnSameLine);
  EXPECT_EQ(Pointer("/a/1").find(doc), &made);
  Pointer("/a/0/x").make(doc) = true;
  // Index 2 was not made and is therefore still missing from the list, between the new elements
  // and the old one.
  EXPECT_EQ(grove_test::describe(doc["a"]), "[0:{x:?,},1:<1// two>2,3:1,]");
  EXPECT_TRUE(Value::nullSingleton().isNull());
  EXPECT_FALSE(Value::nullSingleton().hasComment(Json::commentAfterOnSameLine));
}

TEST(Pointer, MakeCreatesWhatIsMissing) {
  Value doc;
  // The token that follows decides what a missing place becomes: "-" makes "servers" an array and
  // appends to it, and "name" makes the new element an object. The second call appends again,
  // while "/servers/0/port" reuses the first element.
  Pointer("/servers/-/name").make(doc) = "a";
  Pointer("/servers/-/name").make(doc) = "b";
  Pointer("/servers/0/port").make(doc) = 80;
  Pointer("/m~1n/0").make(doc) = true;
  // An index step into an existing object names a member.
  doc["obj"] = Value(Json::objectValue);
  Pointer("/obj/7").make(doc) = 1;
  EXPECT_EQ(doc, parse(R"({"servers": [{"name": "a", "port": 80}, {"name": "b"}],
                          "m/n": [true], "obj": {"7": 1}})"));
  Value& same = Pointer("/servers/1/name").make(doc);
  // For a place that exists, `make` returns the stored value itself, the same address that `find`
  // gives.
  EXPECT_EQ(&same, Pointer("/servers/1/name").find(doc));
  EXPECT_EQ(&Pointer("").make(doc), &doc);

  // A number in the way is an error and is not replaced by a container; compare the null `doc`
  // above, which became an object.
  Value scalar(5);
  EXPECT_THROW_MSG(Pointer("/a").make(scalar), Json::LogicError,
                   "in Json::Pointer: \"/a\": step 1 (\"a\"): cannot step into a number");
  EXPECT_THROW_MSG(Pointer("/servers/x").make(doc), Json::LogicError,
                   "in Json::Pointer: \"/servers/x\": step 2 (\"x\"): not an array index");
}

TEST(Pointer, RemoveTakesOutOneValue) {
  Value doc = parse(R"({"a": [1, 2, 3], "b": {"c": 4}})");
  Value removed;
  // Later elements move down, so removing index 0 from [1, 2, 3] leaves [2, 3]. The value taken
  // out goes to the optional second argument.
  EXPECT_TRUE(Pointer("/a/0").remove(doc, &removed));
  EXPECT_EQ(removed, 1);
  EXPECT_TRUE(Pointer("/b/c").remove(doc, &removed));
  EXPECT_EQ(removed, 4);
  // Removing an absent place returns false without throwing, whether the value, its parent or the
  // "-" position is what is missing. Malformed index steps still throw, as the last check shows.
  EXPECT_FALSE(Pointer("/b/c").remove(doc));
  EXPECT_FALSE(Pointer("/a/-").remove(doc));
  EXPECT_FALSE(Pointer("/x/y").remove(doc));
  // Taking out the last member leaves "b" behind as an empty object; parents are not removed along
  // with their contents.
  EXPECT_EQ(doc, parse(R"({"a": [2, 3], "b": {}})"));
  EXPECT_THROW_MSG(Pointer("").remove(doc), Json::LogicError,
                   "in Json::Pointer: \"\": cannot remove the root");
  EXPECT_THROW_MSG(Pointer("/a/y").remove(doc), Json::LogicError,
                   "in Json::Pointer: \"/a/y\": step 2 (\"y\"): not an array index");
}

}  // namespace

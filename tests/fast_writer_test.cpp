// FastWriter: one line of compact text, its three switches, comments left out.
#include <grove/writer.h>

#include "test_support.h"
#include "writer_support.h"

#include <limits>
#include <string>

namespace {

using grove_test::array;
using grove_test::arrayAndString;

// Each switch is its own bit, so a case can combine them with |: yaml | dropNulls | noLineFeed is
// 7, which no longer names an enumerator and is therefore passed as an int.
enum Switches { plain = 0, yaml = 1, dropNulls = 2, noLineFeed = 4 };

// Builds a new writer for each call, so a switch turned on for one case cannot carry over into the
// next.
std::string fast(const Json::Value& root, int switches) {
  Json::FastWriter writer;
  if ((switches & yaml) != 0) writer.enableYAMLCompatibility();
  if ((switches & dropNulls) != 0) writer.dropNullPlaceholders();
  if ((switches & noLineFeed) != 0) writer.omitEndingLineFeed();
  return writer.write(root);
}

TEST(FastWriterTest, Texts) {
  Json::Value nullMember;
  nullMember["a"] = Json::Value();
  nullMember["b"] = 1;
  Json::Value sparse;
  // Only index 2 is assigned, yet the text must show three elements, with null at the unassigned
  // places 0 and 1.
  sparse[2] = 1;
  Json::Value keyWithNul;
  // The explicit length 3 keeps the bytes from the NUL on; built from the bare literal, the key
  // would end after "a".
  keyWithNul[std::string("a\0b", 3)] = 1;
  Json::Value nested;
  nested["o"]["p"] = array({Json::Value(Json::objectValue), Json::Value(Json::arrayValue)});
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    Json::Value root;
    int switches;
    std::string expected;
  };
  // A dropped null leaves its place empty while commas and keys stay: [null,1] becomes [,1], and a
  // lone null gives [], the same text as an empty array.
  const Case cases[] = {
      {"object", arrayAndString(), plain, "{\"a\":[1,2],\"b\":\"x\"}\n"},
      {"YAML colon", arrayAndString(), yaml, "{\"a\": [1,2],\"b\": \"x\"}\n"},
      {"nested", nested, plain, "{\"o\":{\"p\":[{},[]]}}\n"},
      {"integer", 42, plain, "42\n"},
      {"no line feed", 42, noLineFeed, "42"},
      {"null", Json::Value(), plain, "null\n"},
      {"dropped null element", array({Json::Value(), 1}), dropNulls, "[,1]\n"},
      {"only a dropped null", array({Json::Value()}), dropNulls, "[]\n"},
      {"dropped null root", Json::Value(), dropNulls, "\n"},
      {"dropped null member", nullMember, dropNulls, "{\"a\":,\"b\":1}\n"},
      {"all switches", nullMember, yaml | dropNulls | noLineFeed, "{\"a\": ,\"b\": 1}"},
      {"sparse array", sparse, plain, "[null,null,1]\n"},
      {"doubles", array({0.1, 1.0, std::numeric_limits<double>::quiet_NaN(), inf, -inf}), plain,
       "[0.10000000000000001,1.0,null,1e+9999,-1e+9999]\n"},
      {"escapes", array({"\xC3\xA9", "a\tb"}), plain, "[\"\\u00e9\",\"a\\tb\"]\n"},
      {"key with a NUL byte", keyWithNul, plain, "{\"a\\u0000b\":1}\n"},
      {"string without text", Json::Value(Json::StaticString(nullptr)), plain, "\"\"\n"},
      {"empty containers", array({Json::Value(Json::arrayValue), Json::Value(Json::objectValue)}),
       plain, "[[],{}]\n"},
  };
  // The name is printed on a mismatch, and EXPECT_EQ lets the remaining cases run.
  for (const Case& c : cases) EXPECT_EQ(fast(c.root, c.switches), c.expected) << c.name;
}

TEST(FastWriterTest, CommentsAreNotWritten) {
  Json::Value commented = arrayAndString();
  commented.setComment("// before", Json::commentBefore);
  commented["a"].setComment("// same", Json::commentAfterOnSameLine);
  commented["b"].setComment("/* after */", Json::commentAfter);
  // The expected text comes from the same tree without comments, so only the comments could make a
  // difference.
  EXPECT_EQ(fast(commented, plain), fast(arrayAndString(), plain));
}

TEST(FastWriterTest, WritesAreIndependent) {
  Json::FastWriter writer;
  Json::Writer& base = writer;
  // Both texts come from one writer; the second must be just its own value, with nothing left over
  // from the first.
  const std::string first = base.write(arrayAndString());
  const std::string second = base.write(1);
  EXPECT_EQ(first, "{\"a\":[1,2],\"b\":\"x\"}\n");
  EXPECT_EQ(second, "1\n");
}

}  // namespace

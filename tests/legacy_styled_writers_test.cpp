// The older styled writers: StyledWriter (a string, three spaces, lines broken by the last byte)
// and StyledStreamWriter (a stream, its own indentation, every line break written).
#include <grove/writer.h>

#include "test_support.h"
#include "writer_support.h"

#include <limits>
#include <sstream>
#include <string>

namespace {

using grove_test::array;
using grove_test::arrayAndString;
using grove_test::commentedMembers;
using grove_test::styledStreamText;
using grove_test::withComment;

// Single digits make the width easy to work out: n elements on one line take 3n + 2 characters,
// brackets and inner spaces included.
Json::Value digits(int count) {
  Json::Value result(Json::arrayValue);
  for (int i = 0; i < count; ++i) result.append(i % 10);
  return result;
}

// `count` one-digit elements, one per line, each line starting with `indent`.
std::string digitLines(int count, const std::string& indent) {
  std::string text = "[\n";
  for (int i = 0; i < count; ++i) {
    // The last element gets no comma, so digitLines(2, "\t") puts "0," and "1" on lines of their
    // own between the brackets.
    text += indent + std::to_string(i % 10) + (i + 1 < count ? ",\n" : "\n");
  }
  return text + "]\n";
}

struct Case {
  const char* name;
  Json::Value root;
  std::string styled;        // StyledWriter
  std::string styledStream;  // StyledStreamWriter with one tab
};

// The two writers differ in three ways here. The stream writer breaks the line before a container
// that does not fit on one, leaving a space after the colon. It indents a comment after the last
// member, which StyledWriter puts at the margin. StyledWriter adds an empty line before a root's
// leading comment and after its trailing one.
TEST(LegacyStyledWritersTest, Layouts) {
  Json::Value nested;
  nested["a"]["b"] = 1;
  Json::Value emptyMembers;
  emptyMembers["e"] = Json::Value(Json::arrayValue);
  emptyMembers["o"] = Json::Value(Json::objectValue);
  Json::Value keyWithNul;
  // The explicit length keeps the NUL inside the key, which a plain literal would cut off. Both
  // writers still print only the part before it.
  keyWithNul[std::string("a\0b", 3)] = 1;
  const double inf = std::numeric_limits<double>::infinity();
  // 23 digits take 71 characters and stay on one line; 24 take 74, which already reaches the
  // margin, so each element gets its own line. A comment on an element forces the same layout
  // however short the array is. Infinity is written as 1e+9999, a number too large for a double,
  // and NaN as null because JSON has neither.
  const Case cases[] = {
      {"short array member", arrayAndString(), "{\n   \"a\" : [ 1, 2 ],\n   \"b\" : \"x\"\n}\n",
       "{\n\t\"a\" : [ 1, 2 ],\n\t\"b\" : \"x\"\n}\n"},
      {"nested object", nested, "{\n   \"a\" : {\n      \"b\" : 1\n   }\n}\n",
       "{\n\t\"a\" : \n\t{\n\t\t\"b\" : 1\n\t}\n}\n"},
      {"array of arrays", array({array({1, 2}), array({3})}), "[\n   [ 1, 2 ],\n   [ 3 ]\n]\n",
       "[\n\t[ 1, 2 ],\n\t[ 3 ]\n]\n"},
      {"comments in three placements", commentedMembers("// c", "// s", "// e"),
       "{\n   // c\n   \"a\" : 1, // s\n   \"b\" : 2\n// e\n}\n",
       "{\n\t// c\n\t\"a\" : 1, // s\n\t\"b\" : 2\n\t// e\n}\n"},
      {"root comment before", withComment(7, "// c", Json::commentBefore), "\n// c\n7\n",
       "// c\n7\n"},
      {"root comment after", withComment(7, "// e", Json::commentAfter), "7\n// e\n\n",
       "7\n// e\n"},
      {"integer root", 42, "42\n", "42\n"},
      {"null root", Json::Value(), "null\n", "null\n"},
      {"empty containers", emptyMembers, "{\n   \"e\" : [],\n   \"o\" : {}\n}\n",
       "{\n\t\"e\" : [],\n\t\"o\" : {}\n}\n"},
      {"23 digits fit", digits(23),
       "[ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2 ]\n",
       "[ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2 ]\n"},
      {"24 digits reach the margin", digits(24), digitLines(24, "   "), digitLines(24, "\t")},
      {"25 elements are too many", digits(25), digitLines(25, "   "), digitLines(25, "\t")},
      {"a same-line comment makes lines",
       array({withComment(1, "// s", Json::commentAfterOnSameLine)}), "[\n   1 // s\n]\n",
       "[\n\t1 // s\n]\n"},
      {"commented element", array({withComment(1, "// one", Json::commentBefore), 2}),
       "[\n   // one\n   1,\n   2\n]\n", "[\n\t// one\n\t1,\n\t2\n]\n"},
      {"containers in an array", array({1, array({2, 3}), nested}),
       "[\n   1,\n   [ 2, 3 ],\n   {\n      \"a\" : {\n         \"b\" : 1\n      }\n   }\n]\n",
       "[\n\t1,\n\t[ 2, 3 ],\n\t{\n\t\t\"a\" : \n\t\t{\n\t\t\t\"b\" : 1\n\t\t}\n\t}\n]\n"},
      {"doubles", array({std::numeric_limits<double>::quiet_NaN(), inf, -inf, 0.1}),
       "[ null, 1e+9999, -1e+9999, 0.10000000000000001 ]\n",
       "[ null, 1e+9999, -1e+9999, 0.10000000000000001 ]\n"},
      {"escaped UTF-8", "\xC3\xA9", "\"\\u00e9\"\n", "\"\\u00e9\"\n"},
      {"key ends at its NUL byte", keyWithNul, "{\n   \"a\" : 1\n}\n", "{\n\t\"a\" : 1\n}\n"},
      {"string without text", Json::Value(Json::StaticString(nullptr)), "\"\"\n", "\"\"\n"},
  };
  for (const Case& c : cases) {
    Json::StyledWriter styled;
    EXPECT_EQ(styled.write(c.root), c.styled) << c.name;
    EXPECT_EQ(styledStreamText(c.root), c.styledStream) << c.name;
  }
}

// A comment ending in a space must not leave room for the next token on its line.
TEST(LegacyStyledWritersTest, CommentsEndingInSpaces) {
  Json::Value members;
  // If the final space were taken for indentation already written, the next token would land
  // behind "// s " and become part of the comment, so it would be lost when the text is read back.
  members["a"] = withComment(1, "// s ", Json::commentAfterOnSameLine);
  members["b"] = withComment(2, "/* t */ ", Json::commentAfterOnSameLine);
  // What follows the comment differs from case to case: another member, another element, a
  // one-line array or a closing brace. Each must start on a new line with its full indentation,
  // and the comment keeps its trailing space.
  const Case cases[] = {
      {"members", members, "{\n   \"a\" : 1, // s \n   \"b\" : 2 /* t */ \n}\n",
       "{\n\t\"a\" : 1, // s \n\t\"b\" : 2 /* t */ \n}\n"},
      {"elements", array({withComment(1, "// s ", Json::commentAfterOnSameLine), 2}),
       "[\n   1, // s \n   2\n]\n", "[\n\t1, // s \n\t2\n]\n"},
      {"nested container after it",
       array({withComment(1, "// s ", Json::commentAfterOnSameLine), array({2, 3}), members}),
       "[\n   1, // s \n   [ 2, 3 ],\n   {\n      \"a\" : 1, // s \n      \"b\" : 2 /* t */ \n"
       "   }\n]\n",
       "[\n\t1, // s \n\t[ 2, 3 ],\n\t{\n\t\t\"a\" : 1, // s \n\t\t\"b\" : 2 /* t */ \n\t}\n]\n"},
  };
  for (const Case& c : cases) {
    Json::StyledWriter styled;
    EXPECT_EQ(styled.write(c.root), c.styled) << c.name;
    EXPECT_EQ(styledStreamText(c.root), c.styledStream) << c.name;
  }
}

TEST(LegacyStyledWritersTest, StyledStreamWriterIndentation) {
  Json::Value nested;
  nested["a"]["b"] = 1;
  EXPECT_EQ(styledStreamText(arrayAndString(), ""), "{\n\"a\" : [ 1, 2 ],\n\"b\" : \"x\"\n}\n");
  // Empty indentation removes only the leading blanks. The line breaks remain, including the one
  // before the nested brace.
  EXPECT_EQ(styledStreamText(nested, ""), "{\n\"a\" : \n{\n\"b\" : 1\n}\n}\n");
  EXPECT_EQ(styledStreamText(commentedMembers("// c", "// s", "// e"), ""),
            "{\n// c\n\"a\" : 1, // s\n\"b\" : 2\n// e\n}\n");
  EXPECT_EQ(styledStreamText(nested, "  "), "{\n  \"a\" : \n  {\n    \"b\" : 1\n  }\n}\n");
  // The constructor's default must equal an explicit single tab.
  Json::StyledStreamWriter byDefault;
  std::ostringstream out;
  byDefault.write(out, nested);
  EXPECT_EQ(out.str(), styledStreamText(nested, "\t"));
}

TEST(LegacyStyledWritersTest, OneWriterWritesManyDocuments) {
  // The comments matter here: they exercise the line-break handling in several placements, where
  // state left over from one document would show up in the next.
  const Json::Value root = commentedMembers("// c", "// s", "// e");
  Json::StyledWriter styled;
  const std::string first = styled.write(root);
  EXPECT_EQ(styled.write(root), first);
  // Called through the base class, write must still reach StyledWriter, and nothing of the two
  // longer documents may remain in the result.
  Json::Writer& base = styled;
  EXPECT_EQ(base.write(1), "1\n");

  Json::StyledStreamWriter stream;
  std::ostringstream out;
  stream.write(out, root);
  // The second document is appended to the same stream and must match the first: indentation is
  // back at zero, and the newline ending the first is the only separator.
  stream.write(out, root);
  EXPECT_EQ(out.str(), styledStreamText(root) + styledStreamText(root));
}

}  // namespace

// The layout of the configurable styled writer, checked byte for byte through the builder.
#include <grove/writer.h>

#include <grove/reader.h>

#include "test_support.h"
#include "writer_support.h"

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

using grove_test::array;
using grove_test::arrayAndString;
using grove_test::commentedMembers;
using grove_test::withComment;

// Checks the text of the styled writer character for character. Most tests are tables of
// LayoutCase rows: a value and a Settings go through styled(), which hands them to the shared
// writeWith helper as builder keys, and the result must equal the row's expected string. Other
// tests go further: one reads the written text back and compares where the comments landed, one
// reuses a single writer for two documents, and one counts the block writes a stream buffer
// receives.
struct Settings {
  std::string indentation = "\t";
  std::string commentStyle = "All";
  bool dropNulls = false;
  bool specialFloats = false;
  bool emitUTF8 = false;
};

// Each field goes in under the builder key it controls, so a new option needs both a field and an
// entry here. The default argument gives tab indentation with comments written.
std::string styled(const Json::Value& root, const Settings& settings = Settings()) {
  return grove_test::writeWith(root, {{"indentation", settings.indentation},
                                      {"commentStyle", settings.commentStyle},
                                      {"dropNullPlaceholders", settings.dropNulls},
                                      {"useSpecialFloats", settings.specialFloats},
                                      {"emitUTF8", settings.emitUTF8}});
}

// Keeps the tab indentation. Under "None" a short array may stay on one line, which the "All"
// style does not do, so the rows about line width use these settings.
Settings noComments() {
  Settings settings;
  settings.commentStyle = "None";
  return settings;
}

// The comment style stays "All", so rows built with this still write their comments.
Settings indentedBy(const std::string& indentation) {
  Settings settings;
  settings.indentation = indentation;
  return settings;
}

// Constructed as an array rather than left null, so that a count of 0 would still give an empty
// array.
Json::Value digits(int count) {
  Json::Value result(Json::arrayValue);
  for (int i = 0; i < count; ++i) result.append(i);
  return result;
}

// The multi-line form of `digits(count)` with one tab of indentation.
std::string digitLines(int count) {
  // For a count of 2 this gives "[\n\t0,\n\t1\n]": the last element gets a line feed but no comma.
  // The count must be at least 1, because the writer's empty array is "[]" and not brackets on two
  // lines.
  std::string text = "[\n";
  for (int i = 0; i < count; ++i) text += "\t" + std::to_string(i) + (i + 1 < count ? ",\n" : "\n");
  return text + "]";
}

// One row of a layout table. The name appears only in the failure message, and expected is the
// whole output, so it also fixes that no line feed follows the last bracket.
struct LayoutCase {
  const char* name;
  Json::Value root;
  Settings settings;
  std::string expected;
};

TEST(BuiltStyledWriterTest, WorkedExamples) {
  Json::Value nested;
  // Indexing a null value by name turns it into an object, so this one line builds both levels.
  nested["a"]["b"] = 1;
  // The first two rows write the same value and differ only in comment style: "All" puts the array
  // below its key with one element a line, "None" gives "[ 1, 2 ]" beside the key. With an empty
  // indentation both styles give the same compact text.
  const LayoutCase cases[] = {
      {"array member, default settings", arrayAndString(), Settings(),
       "{\n\t\"a\" : \n\t[\n\t\t1,\n\t\t2\n\t],\n\t\"b\" : \"x\"\n}"},
      {"array member, no comments", arrayAndString(), noComments(),
       "{\n\t\"a\" : [ 1, 2 ],\n\t\"b\" : \"x\"\n}"},
      {"empty indentation, All", arrayAndString(), indentedBy(""), "{\"a\":[1,2],\"b\":\"x\"}"},
      {"empty indentation, None", arrayAndString(),
       [] {
         // Starts from the "None" settings and clears the indentation, a pair of changes that
         // neither helper makes alone.
         Settings s = noComments();
         s.indentation = "";
         return s;
       }(),
       "{\"a\":[1,2],\"b\":\"x\"}"},
      {"array of arrays", array({array({1, 2}), array({3})}), Settings(),
       "[\n\t[\n\t\t1,\n\t\t2\n\t],\n\t[\n\t\t3\n\t]\n]"},
      {"comments in three placements",
       commentedMembers("// first\n// second", "// same", "// after b"), indentedBy("  "),
       "{\n  // first\n  // second\n  \"a\" : 1, // same\n  \"b\" : 2\n  // after b\n}"},
      {"nested object", nested, Settings(), "{\n\t\"a\" : \n\t{\n\t\t\"b\" : 1\n\t}\n}"},
  };
  for (const LayoutCase& c : cases) EXPECT_EQ(styled(c.root, c.settings), c.expected) << c.name;
}

TEST(BuiltStyledWriterTest, LayoutEdgeCases) {
  Json::Value emptyMembers;
  // The type has to be named here, since a default Value is null and would be written as null
  // instead of [] or {}.
  emptyMembers["e"] = Json::Value(Json::arrayValue);
  emptyMembers["o"] = Json::Value(Json::objectValue);
  Json::Value nullMember;
  nullMember["a"] = Json::Value();
  nullMember["b"] = 1;
  Json::Value sparse;
  // Assigning index 2 of a null value makes an array of three elements, where 0 and 1 were never
  // set and are written as null.
  sparse[2] = 1;
  Json::Value keyWithNul;
  // The length of 3 is passed explicitly because a plain C string would end at the NUL and leave
  // the key "a".
  keyWithNul[std::string("a\0b", 3)] = 1;
  Settings dropNulls;
  dropNulls.dropNulls = true;
  // These lengths straddle the point where an array stops fitting on one line. 31 letters and two
  // quotes make 33 characters, so two strings take 66, plus 6 for "[ ", ", " and " ]", which is 72
  // and fits. With 32 letters the sum is 68 + 6 = 74, and the array is broken into lines.
  const std::string letters31(31, 'a');
  const std::string letters32(32, 'a');
  const std::string quoted31 = "\"" + letters31 + "\"";
  const std::string quoted32 = "\"" + letters32 + "\"";

  // In the row with 24 digits, one line would need 38 characters of digits, 46 of separators and 4
  // of brackets, 88 in all. The commented element row shows that a comment forces the multi-line
  // form even under "None", where its text is not written: the layout depends on the comment being
  // there, not on its being printed.
  const LayoutCase cases[] = {
      {"integer root", 42, Settings(), "42"},
      {"string root", "s", Settings(), "\"s\""},
      {"null root", Json::Value(), Settings(), "null"},
      {"empty array root", Json::Value(Json::arrayValue), Settings(), "[]"},
      {"empty object root", Json::Value(Json::objectValue), Settings(), "{}"},
      {"empty containers as members", emptyMembers, Settings(),
       "{\n\t\"e\" : [],\n\t\"o\" : {}\n}"},
      {"24 digits are too wide", digits(24), noComments(), digitLines(24)},
      {"25 elements are too many", digits(25), noComments(), digitLines(25)},
      {"3 digits fit", digits(3), noComments(), "[ 0, 1, 2 ]"},
      {"two strings of 31 letters fit", array({letters31, letters31}), noComments(),
       "[ " + quoted31 + ", " + quoted31 + " ]"},
      {"two strings of 32 letters reach the margin", array({letters32, letters32}), noComments(),
       "[\n\t" + quoted32 + ",\n\t" + quoted32 + "\n]"},
      {"a commented element forces lines, comment unwritten",
       array({withComment(1, "// c", Json::commentBefore), 2}), noComments(), "[\n\t1,\n\t2\n]"},
      {"an inner array stays on one line", array({1, array({2, 3})}), noComments(),
       "[\n\t1,\n\t[ 2, 3 ]\n]"},
      {"all-comments style puts every element on a line", digits(2), Settings(), "[\n\t0,\n\t1\n]"},
      {"dropped null member", nullMember, dropNulls, "{\n\t\"a\" : ,\n\t\"b\" : 1\n}"},
      {"null member", nullMember, Settings(), "{\n\t\"a\" : null,\n\t\"b\" : 1\n}"},
      {"string without text", Json::Value(Json::StaticString(nullptr)), Settings(), "\"\""},
      {"sparse array gaps are null", sparse, noComments(), "[ null, null, 1 ]"},
      {"key with a NUL byte is written whole", keyWithNul, Settings(), "{\n\t\"a\\u0000b\" : 1\n}"},
      {"root comments before and after",
       withComment(withComment(7, "// c", Json::commentBefore), "// e", Json::commentAfter),
       Settings(), "// c\n7\n// e"},
      {"comment lines not starting a comment are kept as written",
       array({withComment(1, "/* a\n b */\n// c", Json::commentBefore)}), indentedBy("  "),
       "[\n  /* a\n b */\n  // c\n  1\n]"},
      {"no comments under None", commentedMembers("// c", "// same", "// after b"), noComments(),
       "{\n\t\"a\" : 1,\n\t\"b\" : 2\n}"},
      {"same-line comment on an array element",
       array({withComment(1, "// s", Json::commentAfterOnSameLine), 2}), noComments(),
       "[\n\t1,\n\t2\n]"},
  };
  for (const LayoutCase& c : cases) EXPECT_EQ(styled(c.root, c.settings), c.expected) << c.name;
}

// A line comment ends at the line's end, so with an empty indentation (no line breaks of the
// layout's own) a line feed still has to follow it before further text.
TEST(BuiltStyledWriterTest, EmptyIndentationClosesLineComments) {
  const LayoutCase cases[] = {
      {"root comment before", withComment(7, "// c", Json::commentBefore), indentedBy(""),
       "// c\n7"},
      {"block comment needs no line feed", withComment(7, "/* c */", Json::commentBefore),
       indentedBy(""), "/* c */7"},
      {"members", commentedMembers("// first\n// second", "// same", "// after b"), indentedBy(""),
       "{\n// first\n// second\n\"a\":1, // same\n\"b\":2\n// after b\n}"},
      {"block comment ending in a line comment",
       withComment(7, "/* a */ // b", Json::commentBefore), indentedBy(""), "/* a */ // b\n7"},
      {"line comment inside a block comment", withComment(7, "/* // b */", Json::commentBefore),
       indentedBy(""), "/* // b */7"},
      {"elements", array({withComment(1, "// one", Json::commentAfterOnSameLine), 2}),
       indentedBy(""), "[1, // one\n2]"},
  };
  for (const LayoutCase& c : cases) EXPECT_EQ(styled(c.root, c.settings), c.expected) << c.name;
}

// Every comment of the tree, one line each: the value's path, its placement and the text.
std::string commentsOf(const Json::Value& value, const std::string& path = "$") {
  std::string lines;
  // The value's own comments come before those of its children, and the placement number is part
  // of the line, so a comment that moves from one slot to another changes the result even if its
  // text is the same.
  for (int placement = 0; placement < Json::commentPlacementCount; ++placement) {
    const auto where = static_cast<Json::CommentPlacement>(placement);
    if (value.hasComment(where)) {
      lines += path + " " + std::to_string(placement) + " " + value.getComment(where) + "\n";
    }
  }
  // Recursion extends the path, so a comment on the second element of a root array starts with
  // "$[1]". Scalars have no children and end it.
  if (value.isArray()) {
    for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
      lines += commentsOf(value[i], path + "[" + std::to_string(i) + "]");
    }
  } else if (value.isObject()) {
    for (const std::string& name : value.getMemberNames()) {
      lines += commentsOf(value[name], path + "." + name);
    }
  }
  return lines;
}

Json::Value readWithComments(const std::string& text) {
  Json::CharReaderBuilder builder;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  // A failed parse is reported with the error and the text, but the function still returns, so the
  // caller's comparisons run on whatever root holds then.
  EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &root, &errors))
      << errors << text;
  return root;
}

// With an empty indentation the layout breaks no lines of its own; a comment that followed
// other text on its line would read back as the same-line comment of the value before it.
TEST(BuiltStyledWriterTest, EmptyIndentationKeepsCommentsOnTheirValues) {
  const struct {
    const char* name;
    const char* document;
    const char* expected;
  } cases[] = {
      {"line comment before a later member", "{\"a\":1,\n// about b\n\"b\":2}",
       "{\"a\":1,\n// about b\n\"b\":2}"},
      {"block comment before a later element", "[1,\n/* c */ 2]", "[1,\n/* c */2]"},
      {"before the first member of a nested object", "[0,{\n// c\n\"a\":1}]",
       "[0,{\n// c\n\"a\":1}]"},
      {"before the first element of a nested array", "[0,[\n/* c */ 1]]", "[0,[\n/* c */1]]"},
      {"after the root", "1\n/* e */", "1\n/* e */"},
      {"line comment after a container root", "[1]\n// e", "[1]\n// e"},
      {"before the root stays first", "/* c */ 1", "/* c */1"},
      {"same-line comments stay on their line", "[1, /* s */\n/* c */ 2]",
       "[1, /* s */\n/* c */2]"},
  };
  for (const auto& c : cases) {
    // The value comes from the reader rather than from setComment, so its comments sit exactly
    // where parsing puts them, and the second parse below can be held against it.
    const Json::Value original = readWithComments(c.document);
    const std::string written = styled(original, indentedBy(""));
    EXPECT_EQ(written, c.expected) << c.name;
    // The exact text alone would not show that the comments still belong to the same values.
    // Reading the output again and listing both trees does: a comment that changed its owner would
    // appear under another path or placement.
    EXPECT_EQ(commentsOf(readWithComments(written)), commentsOf(original)) << c.name;
  }
}

TEST(BuiltStyledWriterTest, Scalars) {
  Settings special;
  special.specialFloats = true;
  Settings raw;
  raw.emitUTF8 = true;
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const LayoutCase cases[] = {
      {"NaN", nan, Settings(), "null"},
      {"infinity", inf, Settings(), "1e+9999"},
      {"negative infinity", -inf, Settings(), "-1e+9999"},
      {"special NaN", nan, special, "NaN"},
      {"special infinity", inf, special, "Infinity"},
      {"special negative infinity", -inf, special, "-Infinity"},
      {"double", 0.1, Settings(), "0.10000000000000001"},
      {"integral double", 1.0, Settings(), "1.0"},
      {"largest unsigned", Json::Value(Json::UInt64(18446744073709551615ULL)), Settings(),
       "18446744073709551615"},
      {"smallest signed", Json::Value(Json::Int64(-9223372036854775807LL - 1)), Settings(),
       "-9223372036854775808"},
      {"booleans", array({true, false}), noComments(), "[ true, false ]"},
      {"escaped UTF-8", "\xC3\xA9", Settings(), "\"\\u00e9\""},
      {"raw UTF-8", "\xC3\xA9", raw, "\"\xC3\xA9\""},
      {"escaped UTF-8 key",
       [] {
         // Keys must be escaped by the same rule as string values, so the same two bytes are used
         // here as a member name.
         Json::Value v;
         v["\xC3\xA9"] = 1;
         return v;
       }(),
       Settings(), "{\n\t\"\\u00e9\" : 1\n}"},
  };
  for (const LayoutCase& c : cases) EXPECT_EQ(styled(c.root, c.settings), c.expected) << c.name;
}

TEST(BuiltStyledWriterTest, OneWriterWritesManyDocuments) {
  Json::StreamWriterBuilder builder;
  const std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
  // A value with comments in three placements is used so that any state a document leaves behind
  // in the writer has a chance to show in the next one.
  const Json::Value root = commentedMembers("// c", "// same", "// after b");
  std::ostringstream first;
  std::ostringstream second;
  // A return value of 0 means success.
  EXPECT_EQ(writer->write(root, &first), 0);
  EXPECT_EQ(writer->write(root, &second), 0);
  EXPECT_EQ(first.str(), second.str());
  // Comparing the two outputs with each other would miss an error common to both, so the first is
  // also held against the text that writeString makes from the same builder.
  EXPECT_EQ(first.str(), Json::writeString(builder, root));
}

// Counts the block writes that reach the stream buffer.
class CountingBuffer : public std::stringbuf {
 public:
  // Public so that the test can read it after writing. Single characters put through sputc do not
  // pass through xsputn and are not counted.
  int calls = 0;

 protected:
  // Forwards to the base class after counting, so the buffer still collects the whole text for the
  // comparison.
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    ++calls;
    return std::stringbuf::xsputn(text, count);
  }
};

TEST(BuiltStyledWriterTest, StreamReceivesLargeBlocks) {
  Json::Value root(Json::arrayValue);
  for (int i = 0; i < 20000; ++i) {
    Json::Value item;
    item["name"] = "element " + std::to_string(i);
    // Mixes integers, doubles and a boolean, so that number formatting takes part in the large
    // output. The double is a whole number for even i and ends in .5 for odd i.
    item["values"] = array({i, i * 0.5, true});
    root.append(item);
  }
  CountingBuffer buffer;
  std::ostream stream(&buffer);
  stream << root;
  const std::string text = buffer.str();
  // Stream output must give the same text as a builder left at its defaults.
  EXPECT_EQ(text, Json::writeString(Json::StreamWriterBuilder(), root));
  // Makes sure that the document is over 1 MiB, since the limit on the next line says little about
  // a short text.
  EXPECT_GT(text.size(), std::size_t{1} << 20);
  // Allows one block write for each full 64 KiB of text and two more. For a text of exactly 1 MiB
  // that would be 16 + 2 = 18 calls, so a writer that sent each token to the stream by itself
  // would fail by a wide margin.
  EXPECT_LE(buffer.calls, static_cast<int>(text.size() / (64 * 1024)) + 2);
}

}  // namespace

// Read, write, read again: the written text denotes the same tree, comments included.
#include <grove/writer.h>

#include <grove/reader.h>

#include "test_support.h"
#include "writer_support.h"

#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using grove_test::styledStreamText;
using grove_test::writeWith;

bool parse(const std::string& text, Json::Value* root, std::string* errors) {
  Json::CharReaderBuilder builder;
  std::istringstream in(text);
  return Json::parseFromStream(builder, in, root, errors);
}

struct TextWriter {
  const char* name;
  std::function<std::string(const Json::Value&)> write;
};

const TextWriter kWriters[] = {
    {"default builder", [](const Json::Value& root) { return writeWith(root); }},
    {"builder with empty indentation",
     [](const Json::Value& root) {
       return writeWith(root, {{"indentation", ""}});
     }},
    {"builder emitting UTF-8",
     [](const Json::Value& root) {
       return writeWith(root, {{"emitUTF8", true}});
     }},
    {"StyledWriter", [](const Json::Value& root) { return Json::StyledWriter().write(root); }},
    {"StyledStreamWriter", [](const Json::Value& root) { return styledStreamText(root, "\t"); }},
    {"StyledStreamWriter without indentation",
     [](const Json::Value& root) { return styledStreamText(root, ""); }},
};

// The writers above and FastWriter, which writes no comments: for tests of the data alone.
std::vector<TextWriter> writersOfData() {
  std::vector<TextWriter> writers(std::begin(kWriters), std::end(kWriters));
  writers.push_back(
      {"FastWriter", [](const Json::Value& v) { return Json::FastWriter().write(v); }});
  return writers;
}

TEST(RoundTripTest, Corpora) {
  const char* const corpora[] = {"corpora/canada.json", "corpora/citm_catalog.json",
                                 "corpora/twitter.json"};
  for (const char* corpus : corpora) {
    std::string text;
    ASSERT_TRUE(grove_test::readFile(grove_test::testDataPath(corpus), &text)) << corpus;
    Json::Value original;
    std::string errors;
    ASSERT_TRUE(parse(text, &original, &errors)) << corpus << "\n" << errors;
    for (const TextWriter& writer : kWriters) {
      SCOPED_TRACE(std::string(corpus) + ", " + writer.name);
      Json::Value again;
      ASSERT_TRUE(parse(writer.write(original), &again, &errors)) << errors;
      EXPECT_TRUE(again == original);
    }
    Json::Value again;
    ASSERT_TRUE(parse(Json::FastWriter().write(original), &again, &errors)) << errors;
    EXPECT_TRUE(again == original) << corpus << ", FastWriter";
  }
}

// A string made from a null StaticString has no text; every writer writes it as the empty
// string, which reads back as "" (what asString gives for it), in a member, an element and a
// member of a one-line array.
TEST(RoundTripTest, AStringWithoutTextIsWrittenEmpty) {
  const Json::Value noText{Json::StaticString(nullptr)};
  Json::Value root;
  root["a"] = noText;
  root["b"] = 1;
  root["c"].append(noText);
  root["c"].append(2);
  root[""] = noText;
  Json::Value expected;
  expected["a"] = "";
  expected["b"] = 1;
  expected["c"].append("");
  expected["c"].append(2);
  expected[""] = "";
  std::vector<TextWriter> writers = writersOfData();
  writers.push_back({"operator<<", [](const Json::Value& v) {
                       std::ostringstream out;
                       out << v;
                       return out.str();
                     }});
  for (const TextWriter& writer : writers) {
    for (const Json::Value& value : {root, noText}) {
      const std::string text = writer.write(value);
      Json::Value again;
      std::string errors;
      ASSERT_TRUE(parse(text, &again, &errors)) << writer.name << "\n" << errors << text;
      EXPECT_TRUE(again == (value.isObject() ? expected : Json::Value(""))) << writer.name << text;
    }
  }
}

// A lone low surrogate escape reads as the three bytes of its code unit, which are no UTF-8;
// every writer writes them back as that escape, so that the text reads back to the same bytes
// even where RFC 8259 is enforced, and the escapes around them stay as they were.
TEST(RoundTripTest, LoneLowSurrogatesReadBackFromEveryWriter) {
  const char* const texts[] = {
      "[\"\\udc00\"]",
      "[\"\\udfff\"]",
      "[\"a\\udc00b\\udfffc\"]",
      "[\"\\ude00\\ud83d\\ude00\\ude00\"]",
      "{\"\\udc00\": \"\\udc01\", \"\\udc00x\": 1}",
  };
  Json::CharReaderBuilder strict;
  Json::CharReaderBuilder::rfc8259Mode(&strict.settings_);
  const std::unique_ptr<Json::CharReader> reader(strict.newCharReader());
  const std::vector<TextWriter> writers = writersOfData();
  for (const char* text : texts) {
    Json::Value original;
    std::string errors;
    ASSERT_TRUE(reader->parse(text, text + std::strlen(text), &original, &errors)) << errors;
    for (const TextWriter& writer : writers) {
      const std::string written = writer.write(original);
      Json::Value again;
      EXPECT_TRUE(reader->parse(written.data(), written.data() + written.size(), &again, &errors))
          << writer.name << ": " << text << " written as " << written << "\n"
          << errors;
      EXPECT_TRUE(again == original) << writer.name << ": " << text << " written as " << written;
    }
  }
}

// Every comment text in walk order (before, on the same line, after; then the members), with
// a mark for each placement.
void collectComments(const Json::Value& value, std::string* out) {
  for (Json::CommentPlacement where :
       {Json::commentBefore, Json::commentAfterOnSameLine, Json::commentAfter}) {
    *out += value.getComment(where);
    *out += "|";
  }
  for (const Json::Value& member : value) collectComments(member, out);
}

const char kCommented[] =
    "// file header\n"
    "/* block\n"
    "   header */\n"
    "{\n"
    "  // about a\n"
    "  \"a\" : 1, // a's note, ending in a space \n"
    "  \"b\" : [\n"
    "    // first element\n"
    "    \"x\", /* x note */\n"
    "    [ 2, 3 ] // inner array note\n"
    "  ], // b's note\n"
    "  \"c\" : { \"d\" : null } // c's note\n"
    "}\n"
    "// trailing\n";

TEST(RoundTripTest, CommentsKeepTheirTextAndPlacement) {
  Json::Value original;
  std::string errors;
  ASSERT_TRUE(parse(kCommented, &original, &errors)) << errors;
  ASSERT_EQ(original["b"][1].getComment(Json::commentAfterOnSameLine), "// inner array note");
  for (const TextWriter& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    const std::string text = writer.write(original);
    Json::Value again;
    ASSERT_TRUE(parse(text, &again, &errors)) << errors << text;
    EXPECT_TRUE(again == original) << text;
    std::string expected;
    std::string actual;
    collectComments(original, &expected);
    collectComments(again, &actual);
    EXPECT_EQ(actual, expected) << text;
  }
}

// CR, LF and CR LF are each a line break to the reader: in the line count, in the text it
// stores (as LF), and in placing a block comment that starts on the line of a value, which
// goes to the next value when it spans lines. So the first reading already gives such a
// comment the place that the written text (with LF) gives it again: every rewrite keeps it
// there, in the configurable reader as in the legacy one.
TEST(RoundTripTest, ABlockCommentOverLinesKeepsItsPlaceWhateverItsLineBreaks) {
  const char* const breaks[] = {"\r", "\n", "\r\n", "\r\r", "\n\r"};
  for (const char* lineBreak : breaks) {
    const std::string text = std::string("{\"a\": 1 /* first") + lineBreak +
                             " second */, \"b\": 2, \"c\": [3 /* x" + lineBreak + "*/ ]}";
    SCOPED_TRACE(grove_test::quoteBytes(text));
    Json::Value first;
    std::string errors;
    ASSERT_TRUE(parse(text, &first, &errors)) << errors;
    Json::Value legacy;
    ASSERT_TRUE(Json::Reader().parse(text, legacy, true));
    std::string comments;
    std::string legacyComments;
    collectComments(first, &comments);
    collectComments(legacy, &legacyComments);
    EXPECT_EQ(comments, legacyComments);
    EXPECT_FALSE(first["a"].hasComment(Json::commentAfterOnSameLine));
    EXPECT_TRUE(first["b"].hasComment(Json::commentBefore));
    EXPECT_FALSE(first["c"][0].hasComment(Json::commentAfterOnSameLine));
    for (const TextWriter& writer : kWriters) {
      const std::string written = writer.write(first);
      Json::Value again;
      ASSERT_TRUE(parse(written, &again, &errors)) << writer.name << errors << written;
      std::string againComments;
      collectComments(again, &againComments);
      EXPECT_EQ(againComments, comments) << writer.name << "\n" << written;
      EXPECT_EQ(writer.write(again), written) << writer.name;
    }
  }
}

// Comments before the closing bracket of an array are placed as before a closing brace: one on
// the line of the last value is that value's same-line comment; one on a line of its own goes
// to the next value read, or after the root. The default writer puts each where it reads back
// to the same place.
TEST(RoundTripTest, CommentsBeforeAClosingBracket) {
  const char text[] =
      "{\n"
      "  \"list\" : [\n"
      "    \"a\",\n"
      "    // \"b\"\n"
      "  ],\n"
      "  \"same\" : [ 1, /* 2 */ ],\n"
      "  \"empty\" : [ /* nothing */ ],\n"
      "  \"x\" : [\n"
      "    // nothing yet\n"
      "  ]\n"
      "}\n";
  Json::Value original;
  std::string errors;
  ASSERT_TRUE(parse(text, &original, &errors)) << errors;
  EXPECT_EQ(original["same"].getComment(Json::commentBefore), "// \"b\"");
  EXPECT_EQ(original["same"][0].getComment(Json::commentAfterOnSameLine), "/* 2 */");
  EXPECT_EQ(original["x"].getComment(Json::commentBefore), "/* nothing */");
  EXPECT_EQ(original.getComment(Json::commentAfter), "// nothing yet");

  const std::string written = Json::writeString(Json::StreamWriterBuilder(), original);
  Json::Value again;
  ASSERT_TRUE(parse(written, &again, &errors)) << errors << written;
  EXPECT_TRUE(again == original) << written;
  std::string expected;
  std::string actual;
  collectComments(original, &expected);
  collectComments(again, &actual);
  EXPECT_EQ(actual, expected) << written;
  EXPECT_EQ(Json::writeString(Json::StreamWriterBuilder(), again), written);
}

}  // namespace

// String tokens to bytes: escapes, \u escapes, surrogate pairs, UTF-8, and failing strings.
#include <grove/reader.h>

#include "reader_support.h"
#include "test_support.h"

#include <string>

namespace {

using grove_test::parseWith;

struct StringCase {
  const char* name;
  std::string text;
  std::string bytes;
};

TEST(StringDecoding, EscapesAndUtf8) {
  const StringCase cases[] = {
      {"simple escapes", "\"\\\" \\/ \\\\ \\b \\f \\n \\r \\t\"", "\" / \\ \b \f \n \r \t"},
      {"two bytes", "\"\\u00e9\"", "\xC3\xA9"},
      {"upper-case hex", "\"\\u00E9\"", "\xC3\xA9"},
      {"last one-byte form", "\"\\u007F\"", "\x7F"},
      {"first two-byte form", "\"\\u0080\"", "\xC2\x80"},
      {"last two-byte form", "\"\\u07FF\"", "\xDF\xBF"},
      {"first three-byte form", "\"\\u0800\"", "\xE0\xA0\x80"},
      {"last three-byte form", "\"\\uFFFF\"", "\xEF\xBF\xBF"},
      {"surrogate pair", "\"\\uD83D\\uDE00\"", "\xF0\x9F\x98\x80"},
      {"highest pair", "\"\\uDBFF\\uDFFF\"", "\xF4\x8F\xBF\xBF"},
      {"second half not a low surrogate", "\"\\uD83D\\u0041\"", "\xF0\x9F\x91\x81"},
      {"lone low surrogate", "\"\\uDC00\"", "\xED\xB0\x80"},
      {"escaped NUL", "\"a\\u0000b\"", std::string("a\0b", 3)},
      {"raw NUL", std::string("\"a\0b\"", 5), std::string("a\0b", 3)},
      {"raw bytes beyond ASCII pass", "\"\xFF\xFE\xC3\"", "\xFF\xFE\xC3"},
      {"empty", "\"\"", ""},
      {"mixed runs", "\"ab\\ncd\\u0041ef\"", "ab\ncdAef"},
  };
  for (const StringCase& c : cases) {
    const grove_test::Parsed parsed = parseWith(c.text);
    EXPECT_TRUE(parsed.ok) << c.name << parsed.errors;
    ASSERT_TRUE(parsed.root.isString()) << c.name;
    EXPECT_EQ(parsed.root.asString(), c.bytes) << c.name;
  }
}

TEST(StringDecoding, MemberNamesKeepEveryByte) {
  const grove_test::Parsed parsed = parseWith("{\"a\\u0000b\": 1, \"plain\": 2}");
  ASSERT_TRUE(parsed.ok);
  const Json::Value::Members names = parsed.root.getMemberNames();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], std::string("a\0b", 3));
  EXPECT_EQ(names[1], "plain");
}

TEST(StringDecoding, FailuresLeaveTheValueUnchanged) {
  const struct {
    const char* text;
    const char* errors;
  } cases[] = {
      {"\"a\\x\"",
       "* Line 1, Column 1\n  Bad escape sequence in string\nSee Line 1, Column 5 for "
       "detail.\n"},
      {"\"\\u12\"",
       "* Line 1, Column 1\n  Bad unicode escape sequence in string: four digits expected.\n"
       "See Line 1, Column 4 for detail.\n"},
  };
  for (const auto& c : cases) {
    Json::Value root("before");
    root.setOffsetStart(3);
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    const std::string doc(c.text);
    EXPECT_FALSE(reader->parse(doc.data(), doc.data() + doc.size(), &root, &errors)) << c.text;
    EXPECT_EQ(errors, c.errors) << c.text;
    EXPECT_EQ(root.asString(), "before") << c.text;
    EXPECT_EQ(root.getOffsetStart(), 3) << c.text;
  }
}

TEST(StringDecoding, AFailingMemberNameEndsTheObject) {
  const grove_test::Parsed parsed = parseWith("{\"a\": 1, \"b\\q\": 2}");
  EXPECT_FALSE(parsed.ok);
  EXPECT_EQ(parsed.errors,
            "* Line 1, Column 10\n  Bad escape sequence in string\nSee Line 1, Column 14 for "
            "detail.\n");
  EXPECT_EQ(grove_test::describe(parsed.root), "{\"a\":i:1}");
}

TEST(StringDecoding, OffsetsIncludeTheQuotes) {
  const grove_test::Parsed parsed = parseWith("[ \"a\\nb\" ]");
  ASSERT_TRUE(parsed.ok);
  EXPECT_EQ(parsed.root[0].getOffsetStart(), 2);
  EXPECT_EQ(parsed.root[0].getOffsetLimit(), 8);
}

}  // namespace

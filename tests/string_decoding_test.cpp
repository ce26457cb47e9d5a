// String tokens to bytes: escapes, \u escapes, surrogate pairs, UTF-8, and failing strings.
#include <grove/reader.h>

#include "reader_support.h"
#include "test_support.h"

#include <memory>
#include <string>

namespace {

using grove_test::parseWith;

struct StringCase {
  const char* name;
  // Both strings carry their length, because the NUL cases would otherwise end at the NUL.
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
      {"lowest pair", "\"\\uD800\\uDC00\"", "\xF0\x90\x80\x80"},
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

// The reader kinds that decode strings: each gives the formatted errors of `text`, or "" when
// it was accepted.
struct StringReader {
  const char* name;
  // A plain function pointer; the lambdas in the table convert to it because they capture nothing.
  std::string (*errors)(const std::string& text);
};

std::string charReaderErrors(const std::string& text, bool rfc8259) {
  Json::CharReaderBuilder builder;
  if (rfc8259) Json::CharReaderBuilder::rfc8259Mode(&builder.settings_);
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  // Acceptance is decided by the result of parse(), so an accepted text gives "" whatever the
  // error string holds.
  return reader->parse(text.data(), text.data() + text.size(), &root, &errors) ? "" : errors;
}

const StringReader kStringReaders[] = {
    {"CharReader", [](const std::string& text) { return charReaderErrors(text, false); }},
    {"rfc8259Mode", [](const std::string& text) { return charReaderErrors(text, true); }},
    {"Reader",
     [](const std::string& text) {
       Json::Reader reader;
       Json::Value root;
       return reader.parse(text, root) ? std::string() : reader.getFormattedErrorMessages();
     }},
    {"DocumentReader",
     [](const std::string& text) {
       Json::DocumentReader reader(Json::CharReaderBuilder(),
                                   Json::DocumentReader::Format::concatenated, text.data(),
                                   text.data() + text.size());
       Json::Value root;
       // Errors are collected after each next() that returns true, so a document that fails to
       // parse must still be delivered as one for its error to be seen. The loop ends when next()
       // returns false.
       std::string errors;
       while (reader.next(root)) errors += reader.formattedErrors();
       return errors;
     }},
};

// A high surrogate escape pairs only with a low surrogate escape (DC00 to DFFF) right after
// it; any other code unit there would be lost in the pair, so that "\ud800\u0041" and
// "\ud800\udc41" would read alike. Every reader reports it at the second escape's digits.
TEST(StringDecoding, AHighSurrogateNeedsALowSurrogateEscapeAfterIt) {
  const std::string secondHalf =
      "  expecting another \\u token to begin the second half of a unicode surrogate pair\n";
  const struct {
    const char* name;
    std::string text;
    std::string errors;
  } cases[] = {
      {"a letter", "[\"\\ud800\\u0041\"]",
       "* Line 1, Column 2\n" + secondHalf + "See Line 1, Column 11 for detail.\n"},
      {"a second high surrogate", "[\"\\ud800\\ud800\"]",
       "* Line 1, Column 2\n" + secondHalf + "See Line 1, Column 11 for detail.\n"},
      {"the last high surrogate twice", "[\"\\udbff\\uDBFF\"]",
       "* Line 1, Column 2\n" + secondHalf + "See Line 1, Column 11 for detail.\n"},
      {"the code unit after the low surrogates", "[\"\\ud800\\ue000\"]",
       "* Line 1, Column 2\n" + secondHalf + "See Line 1, Column 11 for detail.\n"},
      {"the code unit before the high surrogates", "[\"x\\ud83d\\ud7ff\"]",
       "* Line 1, Column 2\n" + secondHalf + "See Line 1, Column 12 for detail.\n"},
      {"NUL", "[\"\\ud800\\u0000\"]",
       "* Line 1, Column 2\n" + secondHalf + "See Line 1, Column 11 for detail.\n"},
      {"a member name that would match another", "{\"\\ud800\\udc41\": 1, \"\\ud800\\u0041\": 2}",
       "* Line 1, Column 21\n" + secondHalf + "See Line 1, Column 30 for detail.\n"},
      {"the first and last pairs", "[\"\\ud800\\udc00\\udbff\\udfff\"]", ""},
  };
  for (const StringReader& reader : kStringReaders) {
    for (const auto& c : cases) {
      // One expected text serves all readers, so a difference in wording or position between them
      // fails here.
      EXPECT_EQ(reader.errors(c.text), c.errors) << reader.name << ", " << c.name;
    }
  }
}

TEST(StringDecoding, MemberNamesKeepEveryByte) {
  const grove_test::Parsed parsed = parseWith("{\"a\\u0000b\": 1, \"plain\": 2}");
  ASSERT_TRUE(parsed.ok);
  const Json::Value::Members names = parsed.root.getMemberNames();
  ASSERT_EQ(names.size(), 2u);
  // The length of 3 is needed: built from the literal alone, the expected name would stop at the
  // NUL and be just "a".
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
    // The root gets a content and an offset of its own before the parse, so a failed parse that
    // touches either of them is noticed.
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
  // Unlike a failing root string, a failing member name leaves a partial tree: the member read
  // before it stays, and nothing is added for the bad name.
  EXPECT_EQ(grove_test::describe(parsed.root), "{\"a\":i:1}");
}

TEST(StringDecoding, OffsetsIncludeTheQuotes) {
  const grove_test::Parsed parsed = parseWith("[ \"a\\nb\" ]");
  ASSERT_TRUE(parsed.ok);
  // Offsets count source bytes from 0. The opening quote is at 2 and the limit is one past the
  // closing quote, 8, so the range spans six bytes although the decoded string has three.
  EXPECT_EQ(parsed.root[0].getOffsetStart(), 2);
  EXPECT_EQ(parsed.root[0].getOffsetLimit(), 8);
}

}  // namespace

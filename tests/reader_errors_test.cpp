// Reader error reports: every message with its exact text, line, column and "See" line.
#include <grove/reader.h>

#include "reader_support.h"
#include "test_support.h"

#include <string>
#include <vector>

namespace {

using grove_test::parseWith;
using grove_test::Setting;

struct ErrorCase {
  const char* name;
  std::string text;
  std::vector<Setting> settings;
  // The whole report, compared byte for byte: an entry starts with "* Line", its message is
  // indented by two spaces, and a "See Line" row follows if there is an exact byte.
  const char* errors;
};

// Makes the closing brace after "1," an error in the member name case, so the position reported is
// that of the brace.
const Setting kNoTrailingCommas{"allowTrailingCommas", false};

TEST(ReaderErrors, EveryMessageWithItsPosition) {
  const ErrorCase cases[] = {
      {"value expected",
       "[1, 2, x]",
       {},
       "* Line 1, Column 8\n  Syntax error: value, object or array expected.\n"},
      {"value expected on a later line",
       "{\n  \"a\": ,\n}",
       {},
       "* Line 2, Column 8\n  Syntax error: value, object or array expected.\n"},
      {"array separator",
       "[1 2]",
       {},
       "* Line 1, Column 4\n  Missing ',' or ']' in array declaration\n"},
      {"object member name",
       "{\n  \"a\": 1,\n}",
       {kNoTrailingCommas},
       "* Line 3, Column 1\n  Missing '}' or object member name\n"},
      {"member colon",
       "{\"a\" 1}",
       {},
       "* Line 1, Column 6\n  Missing ':' after object member name\n"},
      {"object separator",
       "{\"a\":1 \"b\":2}",
       {},
       "* Line 1, Column 8\n  Missing ',' or '}' in object declaration\n"},
      {"duplicate key",
       "{\"a\":1,\"a\":2}",
       {{"rejectDupKeys", true}},
       "* Line 1, Column 8\n  Duplicate key: 'a'\n"},
      {"extra text",
       "[1] x",
       {{"failIfExtra", true}},
       "* Line 1, Column 5\n  Extra non-whitespace after JSON value.\n"},
      {"strict root after a byte-order mark",
       "\xEF\xBB\xBF 1",
       {{"strictRoot", true}},
       "* Line 1, Column 1\n  A valid JSON document must be either an array or an object "
       "value.\n"},
      {"sign alone", "[1, +]", {}, "* Line 1, Column 5\n  '+' is not a number.\n"},
      {"exponent without digits", "[1e]", {}, "* Line 1, Column 2\n  '1e' is not a number.\n"},
      {"exponent sign without digits", "1e+", {}, "* Line 1, Column 1\n  '1e+' is not a number.\n"},
      {"point without digits", "[-.]", {}, "* Line 1, Column 2\n  '-.' is not a number.\n"},
      {"bad escape",
       "\"ab\\q\"",
       {},
       "* Line 1, Column 1\n  Bad escape sequence in string\nSee Line 1, Column 6 for detail.\n"},
      {"four digits",
       "[\"\\u12\"]",
       {},
       "* Line 1, Column 2\n  Bad unicode escape sequence in string: four digits expected.\n"
       "See Line 1, Column 5 for detail.\n"},
      {"hexadecimal digit",
       "\"\\u12G4\"",
       {},
       "* Line 1, Column 1\n  Bad unicode escape sequence in string: hexadecimal digit "
       "expected.\nSee Line 1, Column 7 for detail.\n"},
      {"surrogate pair too short",
       "\"\\uD83D\"",
       {},
       "* Line 1, Column 1\n  additional six characters expected to parse unicode surrogate "
       "pair.\nSee Line 1, Column 8 for detail.\n"},
      {"second half missing",
       "\"\\uD83Dxxxxxx\"",
       {},
       "* Line 1, Column 1\n  expecting another \\u token to begin the second half of a "
       "unicode surrogate pair\nSee Line 1, Column 9 for detail.\n"},
      {"second half another escape",
       "\"\\uD83D\\n1234\"",
       {},
       "* Line 1, Column 1\n  expecting another \\u token to begin the second half of a "
       "unicode surrogate pair\nSee Line 1, Column 10 for detail.\n"},
  };
  for (const ErrorCase& c : cases) {
    // Each case gets its own settings, so a rule switched on for one case has no effect on the
    // next.
    const grove_test::Parsed parsed = parseWith(c.text, c.settings);
    EXPECT_FALSE(parsed.ok) << c.name;
    EXPECT_EQ(parsed.errors, c.errors) << c.name;
  }
}

TEST(ReaderErrors, LinesAndColumnsCountBytes) {
  const ErrorCase cases[] = {
      {"CR LF is one break",
       "[1,\r\n 2\r\n 3]",
       {},
       "* Line 3, Column 2\n  Missing ',' or ']' in array declaration\n"},
      {"lone CR",
       "[1,\rx]",
       {},
       "* Line 2, Column 1\n  Syntax error: value, object or array expected.\n"},
      {"lone LF",
       "[1,\n\nx]",
       {},
       "* Line 3, Column 1\n  Syntax error: value, object or array expected.\n"},
      {"final CR before the end",
       "[1,\r",
       {},
       "* Line 2, Column 1\n  Syntax error: value, object or array expected.\n"},
      {"end of an unclosed array",
       "[1,\n  2",
       {},
       "* Line 2, Column 4\n  Missing ',' or ']' in array declaration\n"},
      {"multi-byte characters count bytes",
       "[\"\xC3\xA9\xC3\xA9\" x]",
       {},
       "* Line 1, Column 9\n  Missing ',' or ']' in array declaration\n"},
      {"empty document",
       "",
       {},
       "* Line 1, Column 1\n  Syntax error: value, object or array expected.\n"},
      {"whitespace only",
       "  \n ",
       {},
       "* Line 2, Column 2\n  Syntax error: value, object or array expected.\n"},
      {"a lone comma",
       ",",
       {},
       "* Line 1, Column 1\n  Syntax error: value, object or array expected.\n"},
      {"exact byte on a later line",
       "[\"a\nb\\q\"]",
       {},
       "* Line 1, Column 2\n  Bad escape sequence in string\nSee Line 2, Column 4 for detail.\n"},
      {"byte-order mark not counted",
       "\xEF\xBB\xBF[x]",
       {},
       "* Line 1, Column 2\n  Syntax error: value, object or array expected.\n"},
  };
  for (const ErrorCase& c : cases) {
    const grove_test::Parsed parsed = parseWith(c.text, c.settings);
    EXPECT_FALSE(parsed.ok) << c.name;
    EXPECT_EQ(parsed.errors, c.errors) << c.name;
  }
}

TEST(ReaderErrors, RecoveryLeavesOneErrorPerSyntaxError) {
  // After an error the reader skips ahead inside the broken container and does not report what it
  // passes over: the unterminated string in "[1 2 \"open" adds no second entry. The checks that
  // follow the root value still run, so "[1 2] x" gives the separator error at column 4 and then
  // the extra text at column 7. In the last case the one bad token breaks two rules and both
  // entries carry the same position, with no extra text reported.
  const ErrorCase cases[] = {
      {"nested array",
       "[[1 2], 3]",
       {},
       "* Line 1, Column 5\n  Missing ',' or ']' in array declaration\n"},
      {"nested object",
       "{\"a\": {\"b\" 1}, \"c\": [2]}",
       {},
       "* Line 1, Column 12\n  Missing ':' after object member name\n"},
      {"bad token skipped during recovery",
       "[1 2 \"open",
       {},
       "* Line 1, Column 4\n  Missing ',' or ']' in array declaration\n"},
      {"then the extra text",
       "[1 2] x",
       {{"failIfExtra", true}},
       "* Line 1, Column 4\n  Missing ',' or ']' in array declaration\n"
       "* Line 1, Column 7\n  Extra non-whitespace after JSON value.\n"},
      {"then the root rule",
       "\xEF\xBB\xBFx",
       {{"failIfExtra", true}, {"strictRoot", true}},
       "* Line 1, Column 1\n  Syntax error: value, object or array expected.\n"
       "* Line 1, Column 1\n  A valid JSON document must be either an array or an object "
       "value.\n"},
  };
  for (const ErrorCase& c : cases) {
    const grove_test::Parsed parsed = parseWith(c.text, c.settings);
    EXPECT_FALSE(parsed.ok) << c.name;
    // Comparing the complete text also fixes the number of entries and their order, which a search
    // for one message would not.
    EXPECT_EQ(parsed.errors, c.errors) << c.name;
  }
}

TEST(ReaderErrors, SuccessEmptiesTheErrorText) {
  const grove_test::Parsed parsed = parseWith("[1]");
  EXPECT_TRUE(parsed.ok);
  // Success means an empty report, so callers can test either the flag or the text.
  EXPECT_EQ(parsed.errors, "");
}

}  // namespace

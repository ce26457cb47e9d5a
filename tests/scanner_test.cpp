// The token scanner as seen through parses: whitespace, literals, numbers, strings, comments, BOM.
#include <grove/reader.h>

#include "parse_cases.h"
#include "reader_support.h"
#include "test_support.h"

#include <string>
#include <vector>

namespace {

using grove_test::expectCases;
using grove_test::parseWith;
using grove_test::Setting;

// Settings that several cases share. failIfExtra doubles as a probe: the column of the extra text
// error shows how many bytes the failed token before it took.
const Setting kExtra{"failIfExtra", true};
const Setting kSpecials{"allowSpecialFloats", true};
const Setting kSingleQuotes{"allowSingleQuotes", true};

grove_test::ExpectedErrors valueExpected(int column) {
  return grove_test::expectedError(1, column, grove_test::kValueExpected);
}

grove_test::ExpectedErrors extra(int column) {
  return grove_test::expectedError(1, column, grove_test::kExtraText);
}

// The texts with a NUL pass an explicit length, since a string built from a plain literal would
// end at the NUL and the case would test nothing. "[1]\0x" is five bytes: with failIfExtra on, the
// x after the NUL still raises no error.
TEST(Scanner, WhitespaceAndTheEndOfTheDocument) {
  expectCases({
      {"four whitespace bytes", " \t\r\n[ 1 ]\n", {}, "[i:1]", {}},
      {"form feed is no whitespace", "\f[1]", {}, "null", valueExpected(1)},
      {"vertical tab is no whitespace", "[1,\v2]", {}, "[i:1,null]", valueExpected(4)},
      {"NUL after the root ends it", std::string("[1]\0x", 5), {kExtra}, "[i:1]", {}},
      {"NUL where a value is expected", std::string("\0", 1), {}, "null", valueExpected(1)},
      {"NUL inside an array", std::string("[1,\0]", 5), {}, "[i:1,null]", valueExpected(4)},
  });
}

// A literal that fails gives up one byte and scanning resumes at the next, so "trux" reports extra
// text at column 2. A literal that matches takes exactly its own length, so in "truex" the x at
// column 5 is the next token.
TEST(Scanner, Literals) {
  expectCases({
      {"the three literals", "[true,false,null]", {}, "[true,false,null]", {}},
      {"cut short at the end", "tru", {}, "null", valueExpected(1)},
      {"a failed literal spans one byte", "trux", {kExtra}, "null", valueExpected(1) + extra(2)},
      {"the next byte is not looked at", "truex", {}, "true", {}},
      {"so it starts the next token", "truex", {kExtra}, "true", extra(5)},
      {"case matters", "True", {}, "null", valueExpected(1)},
  });
}

// In the expected text "i:" marks an integer and "d:" a double. A leading plus makes even "+12" a
// double, while "007" stays an integer. In "1.5e+10x" the number takes seven bytes, which puts the
// extra text at column 8.
TEST(Scanner, NumberTokens) {
  expectCases({
      {"lone minus", "[-]", {}, "[i:0]", {}},
      {"leading plus", "+12", {}, "d:12", {}},
      {"leading zeros", "007", {}, "i:7", {}},
      {"point and exponent runs may be empty", "[1., -.5, 1E+2]", {}, "[d:1,d:-0.5,d:100]", {}},
      {"a leading point is no number", ".5", {kExtra}, "null", valueExpected(1) + extra(2)},
      {"scanning stops at the first misfit", "1.5e+10x", {kExtra}, "d:15000000000", extra(8)},
      {"minus then I without special floats spans two bytes",
       "-Ix",
       {kExtra},
       "null",
       valueExpected(1) + extra(3)},
      {"plus then I likewise", "+Infinity", {kExtra}, "null", valueExpected(1) + extra(3)},
  });
}

TEST(Scanner, SpecialFloats) {
  expectCases({
      {"all four",
       "[NaN, Infinity, +Infinity, -Infinity]",
       {kSpecials},
       "[d:nan,d:inf,d:inf,d:-inf]",
       {}},
      {"without the flag", "[NaN]", {}, "[null]", valueExpected(2)},
      {"without the flag, I", "[Infinity]", {}, "[null]", valueExpected(2)},
      {"cut short after the sign",
       "-Infinit",
       {kSpecials, kExtra},
       "null",
       valueExpected(1) + extra(3)},
      {"cut short NaN", "Na", {kSpecials}, "null", valueExpected(1)},
      {"lower case nan", "nan", {kSpecials}, "null", valueExpected(1)},
      {"lower case infinity", "infinity", {kSpecials}, "null", valueExpected(1)},
  });
}

// An unterminated string is reported at its opening quote, not where the text ends. In the
// expected text, quotes and control bytes inside a string appear as \x and two hex digits. For
// 'it\'s' the scanner passes over the shielded quote and finds the whole token, but decoding then
// rejects the escape: it fills columns 4 and 5, so the second position in the error is column 6,
// just past it.
TEST(Scanner, StringTokens) {
  expectCases({
      {"an escaped quote does not end the string", "\"ab\\\"c\"", {}, "\"ab\\x22c\"", {}},
      {"unterminated", "[\"abc", {}, "[null]", valueExpected(2)},
      {"backslash at the end", "\"abc\\", {}, "null", valueExpected(1)},
      {"raw control bytes and line breaks are content",
       "\"a\tb\nc\x01\"",
       {},
       "\"a\\x09b\\x0Ac\\x01\"",
       {}},
      {"single quote without the flag spans one byte",
       "'abc'",
       {kExtra},
       "null",
       valueExpected(1) + extra(2)},
      {"single quotes",
       "['abc', 'say \"hi\"']",
       {kSingleQuotes},
       "[\"abc\",\"say \\x22hi\\x22\"]",
       {}},
      {"a backslash shields a single quote",
       "'it\\'s'",
       {kSingleQuotes},
       "null",
       grove_test::expectedError(1, 1, grove_test::kBadEscape, 1, 6)},
      {"unterminated single quote", "'abc", {kSingleQuotes}, "null", valueExpected(1)},
  });
}

TEST(Scanner, CommentTokens) {
  expectCases({
      {"line comment before the value", "// c\n1", {}, "i:1", {}},
      {"block comment before the value", "/**/1", {}, "i:1", {}},
      {"slash then another byte spans two bytes",
       "/x1",
       {kExtra},
       "null",
       valueExpected(1) + extra(3)},
      {"unclosed block comment", "/* a", {}, "null", valueExpected(1)},
      {"a final slash does not close it", "/* a /", {}, "null", valueExpected(1)},
      {"the opening star does not close it", "/*/1", {}, "null", valueExpected(1)},
      {"slash at the end", "/", {}, "null", valueExpected(1)},
      {"comment to the end of the document", "1 // c", {kExtra}, "i:1", {}},
      {"comments not allowed before a value",
       "// c\n1",
       {{"allowComments", false}},
       "null",
       valueExpected(1)},
      {"extra text when comments are not allowed",
       "1 // c",
       {{"allowComments", false}, kExtra},
       "i:1",
       extra(3)},
      {"after an element regardless", "[1 // c\n]", {{"allowComments", false}}, "[i:1]", {}},
      {"before a member name regardless", "{ /* c */ }", {{"allowComments", false}}, "{}", {}},
      {"before the bracket of an empty array", "[ /* c */ ]", {}, "[]", {}},
      {"there too with placeholders that may be dropped",
       "[ /* c */ ]",
       {{"allowDroppedNullPlaceholders", true}},
       "[]",
       {}},
  });
}

// The mark counts only when all three bytes stand at the very start of the document. Anywhere
// else, or cut short, its bytes are an error where a value is expected.
TEST(Scanner, ByteOrderMark) {
  expectCases({
      {"skipped", "\xEF\xBB\xBF[1]", {}, "[i:1]", {}},
      {"kept without skipBom", "\xEF\xBB\xBF[1]", {{"skipBom", false}}, "null", valueExpected(1)},
      {"a partial mark", "\xEF\xBB[1]", {}, "null", valueExpected(1)},
      {"a mark alone", "\xEF\xBB\xBF", {}, "null", valueExpected(1)},
      {"a mark later on", "[\xEF\xBB\xBF]", {}, "[null]", valueExpected(2)},
  });
  // Offsets count from the byte after the mark: in " 12" the number starts at 1 and ends before 3.
  // The space also ends the hex escape in the literal, which would otherwise swallow the digits.
  const grove_test::Parsed parsed = parseWith("\xEF\xBB\xBF 12");
  EXPECT_EQ(parsed.root.getOffsetStart(), 1);
  EXPECT_EQ(parsed.root.getOffsetLimit(), 3);
}

// Which comment lands where, as "placement: text" lines per value that has comments.
struct CommentCase {
  const char* name;
  std::string text;
  // An empty path means the root. A value listed with an empty inner list must have no comment at
  // all, as "[0]" does when a block over two lines moves on to the array.
  std::vector<std::pair<Json::Path, std::vector<std::pair<Json::CommentPlacement, const char*>>>>
      expected;
};

TEST(Scanner, CommentPlacement) {
  using Json::commentAfter;
  using Json::commentAfterOnSameLine;
  using Json::commentBefore;
  // Expected texts hold LF even where the input has CR or CR LF, because stored comments have
  // their line ends normalised. In the recovery case the stray 2 gets no value of its own, so the
  // comment after it lands on the 1.
  const CommentCase cases[] = {
      {"same line after the value",
       "1 // note\n",
       {{Json::Path(""), {{commentAfterOnSameLine, "// note"}}}}},
      {"only the first on the line",
       "1 /* a */ /* b */",
       {{Json::Path(""), {{commentAfterOnSameLine, "/* a */"}, {commentAfter, "/* b */"}}}}},
      {"a block holding LF goes to the pending text",
       "[1 /* a\n b */]",
       {{Json::Path("[0]"), {}}, {Json::Path(""), {{commentAfter, "/* a\n b */"}}}}},
      {"a block holding CR goes to the pending text",
       "[1 /* a\r b */]",
       {{Json::Path("[0]"), {}}, {Json::Path(""), {{commentAfter, "/* a\n b */"}}}}},
      {"a block holding CR LF goes to the pending text",
       "[1 /* a\r\n b */]",
       {{Json::Path("[0]"), {}}, {Json::Path(""), {{commentAfter, "/* a\n b */"}}}}},
      {"nothing before the first value",
       "/* x */ 1",
       {{Json::Path(""), {{commentBefore, "/* x */"}}}}},
      {"line ends normalised",
       "[1,\r\n// c\r\n// d\r2]",
       {{Json::Path("[1]"), {{commentBefore, "// c\n// d"}}}}},
      {"after the closing bracket",
       "[\n1\n] // c",
       {{Json::Path(""), {{commentAfterOnSameLine, "// c"}}}}},
      {"before a member name goes to its value",
       "{ // c\n \"a\": 1 // d\n}",
       {{Json::Path(".a"), {{commentBefore, "// c"}, {commentAfterOnSameLine, "// d"}}}}},
      {"comments skipped in recovery are gathered",
       "[1 2 /* r */] // t",
       {{Json::Path("[0]"), {{commentAfterOnSameLine, "/* r */"}}},
        {Json::Path(""), {{commentAfterOnSameLine, "// t"}}}}},
  };
  for (const CommentCase& c : cases) {
    Json::Value root;
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // The result is ignored on purpose: the recovery case has a syntax error, and its comments
    // must be stored all the same. The null pointer means that no error text is wanted.
    reader->parse(c.text.data(), c.text.data() + c.text.size(), &root, nullptr);
    for (const auto& target : c.expected) {
      const Json::Value& value = target.first.resolve(root);
      // All placements are checked, not just the listed ones, so a comment that also shows up in a
      // second place fails. For an unlisted placement want stays empty, which is what getComment
      // must return there.
      for (int placement = 0; placement < Json::commentPlacementCount; ++placement) {
        std::string want;
        for (const auto& comment : target.second) {
          if (comment.first == placement) want = comment.second;
        }
        EXPECT_EQ(value.getComment(static_cast<Json::CommentPlacement>(placement)), want)
            << c.name << " placement " << placement;
      }
    }
  }
}

TEST(Scanner, CommentsAreStoredOnlyWhenBothKeysAreSet) {
  // With either key off nothing may be stored. The third row matters most: collectComments alone
  // is not enough when allowComments is false.
  const struct {
    bool collect;
    bool allow;
    bool stored;
  } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  for (const auto& c : cases) {
    const grove_test::Parsed parsed =
        parseWith("[1 // c\n]", {{"collectComments", c.collect}, {"allowComments", c.allow}});
    // The parse must succeed in every row, because a comment after an element is skipped even when
    // comments are not allowed. A missing comment therefore comes from the settings and not from a
    // failed parse.
    EXPECT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.root[0].hasComment(Json::commentAfterOnSameLine), c.stored)
        << c.collect << c.allow;
  }
}

}  // namespace

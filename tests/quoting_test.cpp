// String quoting: escapes, UTF-8 decoding into \u escapes and malformed sequences.
#include <grove/writer.h>

#include "test_support.h"

#include <string>

namespace {

using Json::valueToQuotedString;

TEST(Quoting, PlainAndEscapedAscii) {
  struct Case {
    const char* name;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"empty", "", "\"\""},
      {"plain", "abc", "\"abc\""},
      {"slash stays", "a/b", "\"a/b\""},
      {"DEL stays", "a\x7f", "\"a\x7f\""},
      {"short escapes", "\"\\\t\n", "\"\\\"\\\\\\t\\n\""},
      {"more short escapes", "\b\f\r", "\"\\b\\f\\r\""},
      {"control 01", "\x01", "\"\\u0001\""},
      {"control 1f is lowercase", "\x1f", "\"\\u001f\""},
      {"escape between text", "ab\"cd", "\"ab\\\"cd\""},
      {"long plain text", "the quick brown fox jumps over the lazy dog 0123456789",
       "\"the quick brown fox jumps over the lazy dog 0123456789\""},
      {"escape late in long text", "0123456789abcdefghij\\", "\"0123456789abcdefghij\\\\\""},
      {"escape in every word", "abcdefg\nabcdefg\tab", "\"abcdefg\\nabcdefg\\tab\""},
      {"space and tilde", " ~", "\" ~\""},
  };
  // The text is passed as a `const char*`, so it ends at its first NUL. The NUL case is therefore
  // tested further down through a Value built from a std::string.
  for (const Case& c : cases) EXPECT_EQ(valueToQuotedString(c.text), c.expected) << c.name;
}

TEST(Quoting, Utf8BecomesUnicodeEscapes) {
  struct Case {
    const char* name;
    // A hex escape in a C++ literal takes in the hex digits that follow, so the FF case splits its
    // literal: written together, "\xffA" would be a single escape too large for a byte.
    const char* text;
    const char* expected;
  };
  // In "\xf0\x9f\x98\x80" the code point is 1F600. Subtracting 10000 leaves F600, whose upper ten
  // bits give D800 + 3D = D83D and whose lower ten give DC00 + 200 = DE00. The cut form
  // "\xf0\x9f\x98" yields U+FFFD for the lead; then 9F and 98 are read as a two-byte form, 1F
  // shifted by six plus 18, which is 07D8. An encoded high surrogate becomes one U+FFFD, while an
  // encoded low surrogate keeps its value.
  const Case cases[] = {
      {"two bytes", "\xc3\xa9", "\"\\u00e9\""},
      {"three bytes", "\xe2\x82\xac", "\"\\u20ac\""},
      {"four bytes", "\xf0\x9f\x98\x80", "\"\\ud83d\\ude00\""},
      {"largest code point", "\xf4\x8f\xbf\xbf", "\"\\udbff\\udfff\""},
      {"among ascii", "caf\xc3\xa9 au lait", "\"caf\\u00e9 au lait\""},
      {"after eight plain bytes", "abcdefgh\xe2\x82\xac", "\"abcdefgh\\u20ac\""},
      {"lone lead at end", "\xc3", "\"\\ufffd\""},
      {"cut three-byte form", "\xe2\x82", "\"\\ufffd\\ufffd\""},
      {"cut four-byte form", "\xf0\x9f\x98", "\"\\ufffd\\u07d8\""},
      {"overlong two-byte form", "\xc0\x80", "\"\\ufffd\""},
      {"encoded high surrogate", "\xed\xa0\x80", "\"\\ufffd\""},
      {"last encoded high surrogate", "\xed\xaf\xbf", "\"\\ufffd\""},
      {"encoded low surrogate", "\xed\xb0\x80", "\"\\udc00\""},
      {"last encoded low surrogate", "\xed\xbf\xbf", "\"\\udfff\""},
      {"encoded high and low surrogates", "\xed\xa0\xbd\xed\xb8\x80", "\"\\ufffd\\ude00\""},
      {"overlong three-byte form", "\xe0\x80\x80", "\"\\ufffd\""},
      {"overlong four-byte form", "\xf0\x80\x80\x80", "\"\\ufffd\""},
      {"lead F8", "\xf8", "\"\\ufffd\""},
      {"lead FF then letter",
       "\xff"
       "A",
       "\"\\ufffdA\""},
      {"stray continuation with a second byte", "\xbf\xbf", "\"\\u07ff\""},
  };
  for (const Case& c : cases) EXPECT_EQ(valueToQuotedString(c.text), c.expected) << c.name;
}

// A sequence broken by a byte that is not a continuation byte is one U+FFFD for the lead and
// the continuation bytes before that byte, which is then taken as what it is: no character
// after a broken sequence is lost.
TEST(Quoting, BrokenSequenceKeepsTheByteThatBreaksIt) {
  struct Case {
    const char* name;
    // A std::string, because one case has a NUL as the byte that breaks the sequence.
    std::string text;
    const char* expected;
  };
  // In "\xe2\x82\xe2\x82\xac" the second E2 breaks the first sequence: E2 82 becomes one U+FFFD,
  // and decoding starts again at the new lead to give 20AC. The last case yields two replacements
  // because only three bytes are there for a four-byte lead: F0 is replaced by itself, then 9F is
  // taken as a sequence of its own, which the letter breaks.
  const Case cases[] = {
      {"letter after a two-byte lead", "a\xc3(", "\"a\\ufffd(\""},
      {"letter as second byte",
       "\xc3"
       "A",
       "\"\\ufffdA\""},
      {"letter as third byte",
       "\xe2\x82"
       "A",
       "\"\\ufffdA\""},
      {"letter as second of three",
       "\xe2"
       "AB",
       "\"\\ufffdAB\""},
      {"letter as fourth byte",
       "\xf0\x9f\x98"
       "A",
       "\"\\ufffdA\""},
      {"letter as second of four",
       "\xf0"
       "ABC",
       "\"\\ufffdABC\""},
      {"stray continuation then letter",
       "\x80"
       "A",
       "\"\\ufffdA\""},
      {"overlong start then letter",
       "\xe0\x80"
       "A",
       "\"\\ufffdA\""},
      {"new lead as second byte", "\xc3\xc3\xa9", "\"\\ufffd\\u00e9\""},
      {"new lead as third byte", "\xe2\x82\xe2\x82\xac", "\"\\ufffd\\u20ac\""},
      {"quote as second byte", "\xc3\"", "\"\\ufffd\\\"\""},
      {"backslash as second byte", "\xc3\\", "\"\\ufffd\\\\\""},
      {"line feed as third byte", "\xe2\x82\n", "\"\\ufffd\\n\""},
      {"NUL as second byte", std::string("\xc3\0", 2), "\"\\ufffd\\u0000\""},
      {"cut form whose tail breaks",
       "\xf0\x9f"
       "A",
       "\"\\ufffd\\ufffdA\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Json::writeString(Json::StreamWriterBuilder(), Json::Value(c.text)), c.expected)
        << c.name;
  }
}

// Every byte that needs an escape, at every position of plain texts of every length up to
// well past the scanner's word sizes, in both modes: found exactly where it is, and nothing
// else escaped.
TEST(Quoting, EscapesAreFoundAtEveryPositionOfEveryLength) {
  struct Special {
    std::string bytes;
    std::string escaped;      // without emitUTF8
    std::string escapedUtf8;  // with emitUTF8
  };
  // ED 9F BF is D7FF, the last code point before the surrogates, and bounds the range from below.
  // With emitUTF8 an encoded low surrogate is still escaped, while an encoded high surrogate and a
  // lone ED pass through as raw bytes. DEL and the space are included to show that neighbours of
  // the escaped ranges stay as they are.
  const Special specials[] = {
      {"\"", "\\\"", "\\\""},
      {"\\", "\\\\", "\\\\"},
      {"\x01", "\\u0001", "\\u0001"},
      {"\x1f", "\\u001f", "\\u001f"},
      {"\n", "\\n", "\\n"},
      {"\xc3\xa9", "\\u00e9", "\xc3\xa9"},
      {"\x7f", "\x7f", "\x7f"},
      {" ", " ", " "},
      {"\xed\xb0\x80", "\\udc00", "\\udc00"},
      {"\xed\x9f\xbf", "\\ud7ff", "\xed\x9f\xbf"},
      {"\xed\xa0\x80", "\\ufffd", "\xed\xa0\x80"},
      {"\xed", "\\ufffd", "\xed"},
  };
  Json::StreamWriterBuilder utf8;
  utf8["emitUTF8"] = true;
  // `length` counts the plain characters without the special bytes, and `at` runs up to and
  // including it, so the special also appears first, last and alone. That makes 861 placements for
  // each of the 12 specials.
  for (std::size_t length = 0; length <= 40; ++length) {
    for (std::size_t at = 0; at <= length; ++at) {
      for (const Special& special : specials) {
        // Different letters on the two sides make a lost, repeated or misplaced stretch of text
        // visible in the comparison.
        const std::string before(at, 'a');
        const std::string after(length - at, 'b');
        const std::string text = before + special.bytes + after;
        // Labels a failure as length/position, for example "17/8", since the loops have no named
        // cases.
        const std::string where = std::to_string(length) + "/" + std::to_string(at);
        EXPECT_EQ(valueToQuotedString(text.c_str()), "\"" + before + special.escaped + after + "\"")
            << where;
        EXPECT_EQ(Json::writeString(utf8, Json::Value(text)),
                  "\"" + before + special.escapedUtf8 + after + "\"")
            << where;
      }
    }
  }
}

}  // namespace

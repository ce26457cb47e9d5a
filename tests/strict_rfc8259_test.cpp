// The "strictRfc8259" setting: numbers and strings held to RFC 8259, each rejection at its byte.
#include <grove/reader.h>

#include "error_text.h"
#include "reader_support.h"
#include "test_support.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using grove_test::describe;
using grove_test::Parsed;
using grove_test::Setting;

// Parses `text` with the settings of `rfc8259Mode`, then `settings` on top.
Parsed parseRfc8259(const std::string& text, const std::vector<Setting>& settings = {}) {
  // The mode's settings go in first and the case's own after them, so a case can reopen what the
  // mode closes, for example allowComments or rejectDupKeys. In the other order the mode could
  // overwrite the case's choice.
  Json::CharReaderBuilder builder;
  Json::CharReaderBuilder::rfc8259Mode(&builder.settings_);
  for (const Setting& setting : settings) builder[setting.first] = setting.second;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  // The error text starts as "unchanged", so a test that compares it also notices a reader that
  // fails without writing to it.
  Parsed parsed{false, "unchanged", Json::Value()};
  // The end comes from size(), not from a terminator, so a NUL inside or after the JSON text
  // reaches the reader as an ordinary byte.
  parsed.ok = reader->parse(text.data(), text.data() + text.size(), &parsed.root, &parsed.errors);
  return parsed;
}

// An error of a token starting at `column` whose offending byte is at `detail`.
std::string error(int column, const std::string& message, int detail) {
  return grove_test::errorText(1, column, message, 1, detail);
}

// An error on the first line without an exact byte.
std::string error(int column, const std::string& message) {
  return grove_test::errorText(1, column, message);
}

const char kLeadingZero[] = "Leading zero in number";
const char kControl[] = "Control character in string";
const char kUtf8[] = "Invalid UTF-8 in string";

struct RejectCase {
  const char* name;
  // A std::string rather than a pointer, because some cases hold a NUL. Those must pass their
  // length: std::string("[\"a\0\"]", 6) counts the bracket, the quote, the a, the NUL, the quote
  // and the bracket.
  std::string text;
  std::vector<Setting> settings;
  std::string errors;
};

// Where digits are missing, the detail is the byte found in their place: in "[1E+]" that is the
// closing bracket at column 5. For bad UTF-8 it is the first byte of the broken sequence, not the
// byte that breaks it, so E2 28 A1 is reported at E2. Columns count bytes: in the case with C3 A9
// before a stray BF, the two-byte character fills columns 5 and 6 and BF is at 7.
TEST(StrictRfc8259, EachRejectionHasItsMessageAtItsByte) {
  // The UTF-8 cases sit just outside the valid ranges. C1 BF would be U+007F, E0 9F BF U+07FF and
  // F0 8F BF BF U+FFFF, each of which has a shorter form; ED A0 80 and ED BF BF are U+D800 and
  // U+DFFF; F4 90 80 80 would be U+110000. The closing cases, comments and a NUL after the root,
  // break the structure rather than a token, so they expect no detail line.
  const RejectCase cases[] = {
      {"leading zero", "[01]", {}, error(2, kLeadingZero, 2)},
      {"leading zero after a minus", "[-012]", {}, error(2, kLeadingZero, 3)},
      {"two zeros", "[00]", {}, error(2, kLeadingZero, 2)},
      {"leading plus", "[+1]", {}, error(2, "Leading plus sign in number", 2)},
      {"a minus alone", "[-]", {}, error(2, "Missing integer digits in number", 3)},
      {"no integer part", "[-.5]", {}, error(2, "Missing integer digits in number", 3)},
      {"a minus and an exponent", "[-e1]", {}, error(2, "Missing integer digits in number", 3)},
      {"no fraction digits", "[1.]", {}, error(2, "Missing fraction digits in number", 4)},
      {"no fraction digits before an exponent",
       "[2.e3]",
       {},
       error(2, "Missing fraction digits in number", 4)},
      {"no exponent digits", "[1e]", {}, error(2, "Missing exponent digits in number", 4)},
      {"no exponent digits after a sign",
       "[1E+]",
       {},
       error(2, "Missing exponent digits in number", 5)},
      {"a numeric member name", "{01:1}", {{"allowNumericKeys", true}}, error(2, kLeadingZero, 2)},
      {"a control byte", "[\"a\x01\"]", {}, error(2, kControl, 4)},
      {"a raw tab", "[\"\t\"]", {}, error(2, kControl, 3)},
      {"a raw line feed", "[\"a\nb\"]", {}, error(2, kControl, 4)},
      {"the last control byte", "[\"\x1F\"]", {}, error(2, kControl, 3)},
      {"a raw NUL", std::string("[\"a\0\"]", 6), {}, error(2, kControl, 4)},
      {"a control byte in a member name", "{\"\x01\":1}", {}, error(2, kControl, 3)},
      {"a control byte in single quotes",
       "['\x01']",
       {{"allowSingleQuotes", true}},
       error(2, kControl, 3)},
      {"a stray continuation byte", "[\"\x80\"]", {}, error(2, kUtf8, 3)},
      {"a continuation byte after a character", "[\"ab\xC3\xA9\xBF\"]", {}, error(2, kUtf8, 7)},
      {"overlong two bytes", "[\"\xC0\x80\"]", {}, error(2, kUtf8, 3)},
      {"overlong two bytes, highest", "[\"\xC1\xBF\"]", {}, error(2, kUtf8, 3)},
      {"overlong three bytes", "[\"\xE0\x9F\xBF\"]", {}, error(2, kUtf8, 3)},
      {"overlong four bytes", "[\"\xF0\x8F\xBF\xBF\"]", {}, error(2, kUtf8, 3)},
      {"the first surrogate", "[\"\xED\xA0\x80\"]", {}, error(2, kUtf8, 3)},
      {"the last surrogate", "[\"\xED\xBF\xBF\"]", {}, error(2, kUtf8, 3)},
      {"above U+10FFFF", "[\"\xF4\x90\x80\x80\"]", {}, error(2, kUtf8, 3)},
      {"a lead byte no sequence uses", "[\"\xF5\x80\x80\x80\"]", {}, error(2, kUtf8, 3)},
      {"the byte FF", "[\"a\xFF\"]", {}, error(2, kUtf8, 4)},
      {"cut short by the quote", "[\"\xE2\x82\"]", {}, error(2, kUtf8, 3)},
      {"cut short, four bytes", "[\"x\xF0\x9F\x98\"]", {}, error(2, kUtf8, 4)},
      {"no continuation byte", "[\"\xE2\x28\xA1\"]", {}, error(2, kUtf8, 3)},
      {"a NUL after the root",
       std::string("123\0", 4),
       {},
       error(4, "Extra non-whitespace after JSON value.")},
      {"a comment after an element",
       "[1 /* c */]",
       {},
       error(4, "Missing ',' or ']' in array declaration")},
      {"a comment before a member name",
       "{ /* c */ }",
       {},
       error(3, "Missing '}' or object member name")},
      {"a comment after a member value",
       "{\"a\":1 // c\n}",
       {},
       error(8, "Missing ',' or '}' in object declaration")},
  };
  for (const RejectCase& c : cases) {
    const Parsed parsed = parseRfc8259(c.text, c.settings);
    EXPECT_FALSE(parsed.ok) << c.name;
    // Comparing the whole text also proves that one bad token yields one error, with no follow-up
    // errors after it.
    EXPECT_EQ(parsed.errors, c.errors) << c.name;
  }
}

TEST(StrictRfc8259, RecordsCarryTheirCodeAndTheOffendingByte) {
  using Code = Json::ReaderErrorCode;
  const struct {
    std::string text;
    Code code;
    // A byte offset from 0, where the formatted text counts columns from 1: the zero in "[01]" is
    // at offset 1 here and at column 2 there.
    std::ptrdiff_t detail;
  } cases[] = {
      {"[+1]", Code::leadingPlusSign, 1},
      {"[-]", Code::missingIntegerDigits, 2},
      {"[01]", Code::leadingZero, 1},
      {"[1.]", Code::missingFractionDigits, 3},
      {"[1e]", Code::missingExponentDigits, 3},
      {"[\"a\x01\"]", Code::controlCharacter, 3},
      {"[\"a\xC0\x80\"]", Code::invalidUtf8, 3},
  };
  Json::CharReaderBuilder builder;
  Json::CharReaderBuilder::rfc8259Mode(&builder.settings_);
  // One reader serves the whole table, so each parse after the first also has to work on a reader
  // whose last parse failed.
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  for (const auto& c : cases) {
    Json::Value root;
    std::vector<Json::ReaderError> records;
    EXPECT_FALSE(
        reader->parseStructured(c.text.data(), c.text.data() + c.text.size(), &root, &records))
        << c.text;
    // This has to be an ASSERT, since the lines below index records[0].
    ASSERT_EQ(records.size(), 1u) << c.text;
    EXPECT_EQ(records[0].code, c.code) << c.text;
    // Each text opens with a bracket, so the offending token starts at offset 1 in every case.
    EXPECT_EQ(records[0].start.offset, 1) << c.text;
    EXPECT_TRUE(records[0].hasDetail) << c.text;
    EXPECT_EQ(records[0].detail.offset, c.detail) << c.text;
  }
}

TEST(StrictRfc8259, TheOffendingByteIsFoundAtAnyPosition) {
  // Long runs of plain text are scanned in blocks; the byte is exact wherever it falls.
  for (std::size_t prefix = 0; prefix <= 40; ++prefix) {
    const std::string run(prefix, 'a');
    // The bracket and the quote take columns 1 and 2, so the run starts at 3 and the bad byte
    // follows it: column 3 for an empty run, 43 for one of 40.
    const int column = 3 + static_cast<int>(prefix);
    EXPECT_EQ(parseRfc8259("[\"" + run + "\x02tail of the string\"]").errors,
              error(2, kControl, column))
        << prefix;
    // C3 needs a continuation byte and the parenthesis is not one, so the error is at C3. The
    // character after a hex escape matters in these literals: a hex digit there would be read as
    // part of the escape.
    EXPECT_EQ(parseRfc8259("[\"" + run + "\xC3(tail of the string\"]").errors,
              error(2, kUtf8, column))
        << prefix;
    // Here just the quote and the bracket follow the lead byte, so the sequence is cut short close
    // to the end of the input.
    EXPECT_EQ(parseRfc8259("[\"" + run + "\xC3\"]").errors, error(2, kUtf8, column)) << prefix;
  }
}

TEST(StrictRfc8259, EveryRfc8259TextPasses) {
  const struct {
    const char* name;
    std::string text;
    const char* root;
  } cases[] = {
      {"numbers", "[0, -0, 0.5, -0.0e+0, 10, 1E5, 1e-7, 12345678901234567890]",
       "[i:0,i:0,d:0.5,d:-0,i:10,d:100000,d:9.9999999999999995e-08,u:12345678901234567890]"},
      {"the edges of one and two bytes", "[\"\x7F\xC2\x80\xDF\xBF\"]",
       "[\"\\x7F\\xC2\\x80\\xDF\\xBF\"]"},
      {"the edges of three bytes", "[\"\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF\"]",
       "[\"\\xE0\\xA0\\x80\\xED\\x9F\\xBF\\xEE\\x80\\x80\\xEF\\xBF\\xBF\"]"},
      {"the edges of four bytes", "[\"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\"]",
       "[\"\\xF0\\x90\\x80\\x80\\xF4\\x8F\\xBF\\xBF\"]"},
      {"escaped control bytes and a lone low surrogate", "\"\\u0001\\t\\udc00\"",
       "\"\\x01\\x09\\xED\\xB0\\x80\""},
      {"a scalar root", "true", "true"},
      {"repeated names once allowed", "{\"a\":1,\"a\":2}", "{\"a\":i:2}"},
  };
  for (const auto& c : cases) {
    // Applies to the whole table but matters to the last case alone, where the second "a" replaces
    // the first.
    const std::vector<Setting> settings = {{"rejectDupKeys", false}};
    const Parsed parsed = parseRfc8259(c.text, settings);
    EXPECT_TRUE(parsed.ok) << c.name << "\n" << parsed.errors;
    EXPECT_EQ(describe(parsed.root), c.root) << c.name;
  }
}

// If the number and string checks ran without strictRfc8259, these texts would start to fail under
// strictMode.
TEST(StrictRfc8259, StrictModeAloneStillAcceptsWhatTheRfcForbids) {
  const std::string texts[] = {"[01]",
                               "[1.]",
                               "[+1]",
                               "[-.5]",
                               "[-]",
                               "[\"a\tb\"]",
                               "[\"\xC0\x80\"]",
                               "[\"\xED\xA0\x80\"]",
                               "[1 /* c */]",
                               std::string("[1]\0", 4)};
  for (const std::string& text : texts) {
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &root, nullptr)) << text;
  }
}

TEST(StrictRfc8259, RelaxationsSwitchedOnBesideItKeepWorking) {
  // The setting alone, on top of the defaults, adds the number and string checks but leaves
  // comments and trailing commas allowed; rejecting comments takes the whole mode.
  const std::vector<Setting> onDefaults = {{"strictRfc8259", true}};
  EXPECT_TRUE(grove_test::parseWith("// c\n[1, /* x */ 2,]", onDefaults).ok);
  EXPECT_EQ(grove_test::parseWith("[01]", onDefaults).errors, error(2, kLeadingZero, 2));
  // "-Infinity" is a minus without digits, so it must be recognised before the missing-digits
  // check can reject it.
  EXPECT_TRUE(parseRfc8259("[NaN, -Infinity]", {{"allowSpecialFloats", true}}).ok);
  EXPECT_TRUE(parseRfc8259("['ok']", {{"allowSingleQuotes", true}}).ok);
  EXPECT_TRUE(parseRfc8259("[1 /* c */]", {{"allowComments", true}}).ok);
}

}  // namespace

// The legacy Reader: its fixed features, dialect rules, entry points, error records and pushError.
#include <grove/reader.h>

#include "error_text.h"
#include "reader_support.h"
#include "test_support.h"

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using grove_test::describe;

// The numbers are fixed at compile time because a new enumerator placed before these would shift
// them without an error in code that uses the names.
static_assert(Json::Reader::tokenNull == 9 && Json::Reader::tokenArraySeparator == 10 &&
                  Json::Reader::tokenMemberSeparator == 11 && Json::Reader::tokenComment == 12 &&
                  Json::Reader::tokenError == 13,
              "the legacy numbering has no kinds for NaN and the infinities");

// Four adjacent bools are easy to swap without a compiler warning: the order is comments, strict
// root, dropped placeholders, numeric keys. All four fields are set, so the result does not depend
// on the defaults.
Json::Features features(bool comments, bool strictRoot, bool dropped, bool numericKeys) {
  Json::Features result;
  result.allowComments_ = comments;
  result.strictRoot_ = strictRoot;
  result.allowDroppedNullPlaceholders_ = dropped;
  result.allowNumericKeys_ = numericKeys;
  return result;
}

const Json::Features kDefault = Json::Features();
// Here all four switches are off. The two constants that follow keep comments on and turn on one
// further switch each.
const Json::Features kNoComments = features(false, false, false, false);
const Json::Features kDropped = features(true, false, true, false);
const Json::Features kNumericKeys = features(true, false, false, true);

// Builds one formatted record; lines and columns count from 1. A test that expects several errors
// joins the results in the order in which they were reported.
std::string error(int line, int column, const std::string& message) {
  return grove_test::errorText(line, column, message);
}

const char kValueExpected[] = "Syntax error: value, object or array expected.";

// The root is given in the notation of describe(), where i:, u: and d: mark signed, unsigned and
// double numbers. An empty errors string means that the parse must succeed.
struct LegacyCase {
  const char* name;
  std::string text;
  Json::Features features;
  const char* root;
  std::string errors;
};

// Success is derived from the expected error text, so a case cannot contradict itself. The root is
// compared after a failure as well, which fixes what a failed parse leaves behind: "[1,]" yields
// [i:1,null] along with its error.
void expectCases(const std::vector<LegacyCase>& cases) {
  for (const LegacyCase& c : cases) {
    Json::Reader reader(c.features);
    Json::Value root;
    const bool ok = reader.parse(c.text, root);
    EXPECT_EQ(ok, c.errors.empty()) << c.name;
    EXPECT_EQ(reader.good(), ok) << c.name;
    EXPECT_EQ(reader.getFormattedErrorMessages(), c.errors) << c.name;
    EXPECT_EQ(describe(root), c.root) << c.name;
  }
}

TEST(Features, DefaultsAndStrictMode) {
  const Json::Features all = Json::Features::all();
  EXPECT_TRUE(all.allowComments_);
  EXPECT_FALSE(all.strictRoot_ || all.allowDroppedNullPlaceholders_ || all.allowNumericKeys_);
  // Strict mode also turns comments off, so a strict reader differs from a default one in two
  // switches.
  const Json::Features strict = Json::Features::strictMode();
  EXPECT_TRUE(strict.strictRoot_);
  EXPECT_FALSE(strict.allowComments_ || strict.allowDroppedNullPlaceholders_ ||
               strict.allowNumericKeys_);
}

TEST(LegacyReader, FixedFeatures) {
  expectCases({
      {"empty text", "", kDefault, "null", error(1, 1, kValueExpected)},
      {"text after the root is ignored", "[1] x", kDefault, "[i:1]", ""},
      {"even a closing bracket", "[1] ]", kDefault, "[i:1]", ""},
      {"no trailing comma in an array", "[1,]", kDefault, "[i:1,null]",
       error(1, 4, kValueExpected)},
      {"a dropped placeholder instead", "[1,]", kDropped, "[i:1,null]", ""},
      {"leading placeholder", "[,1]", kDropped, "[null,i:1]", ""},
      {"no trailing comma in an object", "{\"a\":1,}", kDefault, "{\"a\":i:1}",
       error(1, 8, "Missing '}' or object member name")},
      {"nor after an empty name", "{\"\":1,}", kDefault, "{\"\":i:1}",
       error(1, 7, "Missing '}' or object member name")},
      {"a comment is no separator", "{\"a\":1 /* c */ \"b\":2}", kDefault, "{\"a\":i:1}",
       error(1, 16, "Missing ',' or '}' in object declaration")},
      {"repeated names keep the later value", "{\"a\":1,\"a\":2}", kDefault, "{\"a\":i:2}", ""},
      {"no single quotes", "'a'", kDefault, "null", error(1, 1, kValueExpected)},
      {"no leading plus", "+1", kDefault, "null", error(1, 1, kValueExpected)},
      {"no NaN", "NaN", kDefault, "null", error(1, 1, kValueExpected)},
      {"no Infinity", "Infinity", kDefault, "null", error(1, 1, kValueExpected)},
      {"no byte-order mark", "\xEF\xBB\xBF[1]", kDefault, "null", error(1, 1, kValueExpected)},
      {"a minus sign always starts a number", "-Infinity", kDefault, "i:0", ""},
      {"so the I follows it", "[-Infinity]", kDefault, "[i:0]",
       error(1, 3, "Missing ',' or ']' in array declaration")},
      {"numeric member names", "{2147483648: 1, 1.5: 2}", kNumericKeys,
       "{\"1.5\":i:2,\"2147483648\":i:1}", ""},
  });
}

TEST(LegacyReader, StrictRootAndComments) {
  const Json::Features strict = Json::Features::strictMode();
  // With comments off, a comment is an error only where a value must start. After a value, before
  // a member name or after the root it is passed over. The scalar root is reported but still
  // stored, so the expected root is i:1 and not null.
  expectCases({
      {"scalar root", "1", strict, "i:1",
       error(1, 1, "A valid JSON document must be either an array or an object value.")},
      {"array root", "[1]", strict, "[i:1]", ""},
      {"comment before a value", "// c\n1", kNoComments, "null", error(1, 1, kValueExpected)},
      {"comment after an element", "[1 // c\n]", kNoComments, "[i:1]", ""},
      {"comment after a member value", "{\"a\":1 /* c */}", kNoComments, "{\"a\":i:1}", ""},
      {"comment before a member name", "{/* c */ \"a\":1}", kNoComments, "{\"a\":i:1}", ""},
      {"comment after the root", "[1] // c", kNoComments, "[i:1]", ""},
  });
}

// Non-negative integers above 2147483647 become unsigned even when they would fit a signed 64-bit
// integer, as 9223372036854775807 does. Negative ones stay signed down to -2^63. Only 2^64, one
// past the unsigned range, turns into a double.
TEST(LegacyReader, IntegerKinds) {
  const struct {
    const char* text;
    const char* value;
  } cases[] = {
      {"2147483647", "i:2147483647"},
      {"2147483648", "u:2147483648"},
      {"9223372036854775807", "u:9223372036854775807"},
      {"18446744073709551615", "u:18446744073709551615"},
      {"18446744073709551616", "d:1.8446744073709552e+19"},
      {"-2147483649", "i:-2147483649"},
      {"-9223372036854775808", "i:-9223372036854775808"},
      {"-", "i:0"},
  };
  for (const auto& c : cases) {
    Json::Reader reader;
    Json::Value root;
    EXPECT_TRUE(reader.parse(c.text, root)) << c.text;
    EXPECT_EQ(describe(root), c.value) << c.text;
  }
}

// For example, nested(2) is "[[]]". The depth must not be negative, since the cast would turn it
// into a huge length.
std::string nested(int depth) {
  return std::string(static_cast<size_t>(depth), '[') +
         std::string(static_cast<size_t>(depth), ']');
}

TEST(LegacyReader, Limits) {
  Json::Reader reader;
  Json::Value root;
  // 1000 levels are the most that pass. One more throws instead of returning false with an error
  // record, so callers that parse deep input need a catch.
  EXPECT_TRUE(reader.parse(nested(1000), root));
  EXPECT_THROW_MSG(reader.parse(nested(1001), root), Json::RuntimeError,
                   "Exceeded stackLimit in readValue().");
  // NUL bytes are ordinary string content, and these take no memory.
  const grove_test::ZeroPaddedText text("{\"", size_t(1) << 30, "\":1}");
  // A fatal check, so that the parse below never runs on a text that could not be set up. The
  // padding is exactly 2^30 bytes, the shortest name the message rules out.
  ASSERT_TRUE(text.ok());
  EXPECT_THROW_MSG(reader.parse(text.begin(), text.end(), root), Json::RuntimeError,
                   "keylength >= 2^30");
}

// Which comment lands where: the path of a value, its placement and the expected text.
struct Placement {
  // An empty path is the root, and "[0]" its first element. An empty text means that no comment is
  // expected at that placement.
  const char* path;
  Json::CommentPlacement placement;
  const char* text;
};

TEST(LegacyReader, CommentPlacement) {
  using Json::commentAfter;
  using Json::commentAfterOnSameLine;
  using Json::commentBefore;
  // The carriage return makes the block comment span lines, so it does not belong to the 1 before
  // it. No value follows either, so it ends up after the root, with the CR stored as a newline.
  const struct {
    const char* name;
    const char* text;
    std::vector<Placement> expected;
  } cases[] = {
      {"the later same-line comment replaces the earlier",
       "[1 /* a */ /* b */\n]",
       {{"[0]", commentAfterOnSameLine, "/* b */"}}},
      {"a block holding CR is not on the line",
       "[1 /* a\r b */]",
       {{"[0]", commentAfterOnSameLine, ""}, {"", commentAfter, "/* a\n b */"}}},
      {"a line comment on the line", "[1 // a\n]", {{"[0]", commentAfterOnSameLine, "// a"}}},
      {"a comment on its own line goes to the next value",
       "[1,\n// c\n2]",
       {{"[1]", commentBefore, "// c"}, {"[0]", commentAfterOnSameLine, ""}}},
      {"or to the root when none follows", "[1]\n// c\n", {{"", commentAfter, "// c"}}},
      {"nothing before the first value", "/* c */ [1]", {{"", commentBefore, "/* c */"}}},
  };
  for (const auto& c : cases) {
    Json::Reader reader;
    Json::Value root;
    EXPECT_TRUE(reader.parse(c.text, root)) << c.name;
    for (const Placement& want : c.expected) {
      EXPECT_EQ(Json::Path(want.path).resolve(root).getComment(want.placement), want.text)
          << c.name << " at '" << want.path << "'";
    }
  }
  Json::Reader reader;
  Json::Value root;
  // The third argument turns off the collecting of comments while the features still allow them:
  // the text parses, but the element keeps no comment.
  EXPECT_TRUE(reader.parse("[1 // a\n]", root, false));
  EXPECT_FALSE(root[0].hasComment(commentAfterOnSameLine));
}

TEST(LegacyReader, StructuredErrors) {
  Json::Reader reader;
  Json::Value root;
  EXPECT_FALSE(reader.parse("[1 2]", root));
  std::vector<Json::Reader::StructuredError> errors = reader.getStructuredErrors();
  ASSERT_EQ(errors.size(), 1u);
  // The offsets are a half-open byte range: in "[1 2]" the unexpected 2 is byte 3, so the limit is
  // 4.
  EXPECT_EQ(errors[0].offsetStart, 3);
  EXPECT_EQ(errors[0].offsetLimit, 4);
  EXPECT_EQ(errors[0].message, "Missing ',' or ']' in array declaration");

  Json::Reader strict(Json::Features::strictMode());
  EXPECT_FALSE(strict.parse(" 12 ", root));
  errors = strict.getStructuredErrors();
  ASSERT_EQ(errors.size(), 1u);
  // The strict-root error covers the whole text, blanks included: 0 to 4, and not the 1 to 3 of
  // the number itself.
  EXPECT_EQ(errors[0].offsetStart, 0);
  EXPECT_EQ(errors[0].offsetLimit, 4);

  // This reader still holds the error of its first parse; a new parse must drop it from both
  // lists.
  EXPECT_TRUE(reader.parse("[1]", root));
  EXPECT_TRUE(reader.getStructuredErrors().empty());
  EXPECT_EQ(reader.getFormattedErrorMessages(), "");
}

TEST(LegacyReader, TheThreeParseForms) {
  const std::string text = "[1 2]";
  const std::string expected = error(1, 4, "Missing ',' or ']' in array declaration");
  Json::Value root;

  Json::Reader fromString;
  std::string copied = text;
  EXPECT_FALSE(fromString.parse(copied, root));
  copied.assign(copied.size(), 'x');  // the reader keeps its own copy
  EXPECT_EQ(fromString.getFormattedErrorMessages(), expected);

  Json::Reader fromRange;
  EXPECT_FALSE(fromRange.parse(text.data(), text.data() + text.size(), root));
  EXPECT_EQ(fromRange.getFormattedErrorMessages(), expected);

  Json::Reader fromStream;
  {
    // The stream is gone before the messages are requested, so building them must not need it.
    std::istringstream in(text);
    EXPECT_FALSE(fromStream.parse(in, root));
  }
  EXPECT_EQ(fromStream.getFormattedErrorMessages(), expected);
  // The second spelling of the name is part of the interface too and must return the same text.
  EXPECT_EQ(fromStream.getFormatedErrorMessages(), expected);

  // A stream without a buffer is in a bad state from the start, so nothing can be read. The reader
  // treats it as empty text, and the error from the earlier parse is replaced, not added to.
  std::istream unreadable(nullptr);
  EXPECT_FALSE(fromStream.parse(unreadable, root));
  EXPECT_EQ(fromStream.getFormattedErrorMessages(), error(1, 1, kValueExpected));
}

TEST(LegacyReader, AMovedReaderKeepsItsErrors) {
  Json::Reader first;
  Json::Value root;
  EXPECT_FALSE(first.parse("[x]", root));
  // Such a short text usually lies inside the std::string object, so its bytes change address when
  // the reader is moved. Anything in the reader that points into the text must follow, or line and
  // column come out wrong. Move assignment is checked separately below.
  Json::Reader second(std::move(first));
  EXPECT_EQ(second.getFormattedErrorMessages(), error(1, 2, kValueExpected));
  Json::Reader third;
  third = std::move(second);
  EXPECT_EQ(third.getFormattedErrorMessages(), error(1, 2, kValueExpected));
}

TEST(LegacyReader, PushErrorAtAValue) {
  Json::Reader reader;
  Json::Value root;
  ASSERT_TRUE(reader.parse("{\n \"a\": 5\n}", root));
  // This refers into root, so it is valid only until root is parsed into again at the end of the
  // test.
  const Json::Value& five = root["a"];
  EXPECT_TRUE(reader.pushError(five, "too big"));
  EXPECT_FALSE(reader.good());
  EXPECT_EQ(reader.getFormattedErrorMessages(), error(2, 7, "too big"));
  const std::vector<Json::Reader::StructuredError> errors = reader.getStructuredErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].offsetStart, 8);
  EXPECT_EQ(errors[0].offsetLimit, 9);
  EXPECT_EQ(errors[0].message, "too big");

  // The extra value adds a "See Line" part for its own position, here the root at the start of the
  // text. The record pushed earlier stays in front, since errors accumulate until the next parse.
  EXPECT_TRUE(reader.pushError(five, "see the object", root));
  EXPECT_EQ(reader.getFormattedErrorMessages(), error(2, 7, "too big") +
                                                    error(2, 7, "see the object") +
                                                    "See Line 1, Column 1 for detail.\n");
  EXPECT_TRUE(reader.parse("[]", root));
  EXPECT_TRUE(reader.good());
}

TEST(LegacyReader, PushErrorRefusesOffsetsOutsideTheText) {
  // Builds a null value with chosen offsets, because parsing could not produce positions outside
  // the text.
  const auto at = [](ptrdiff_t start, ptrdiff_t limit) {
    Json::Value value;
    value.setOffsetStart(start);
    value.setOffsetLimit(limit);
    return value;
  };
  const Json::Value inside = at(1, 3);
  // The text "[12]" has 4 bytes, so offsets from 0 to 4 are accepted, and a limit of 4 means the
  // end. The flag picks the overload: without it, the extra column is only a filler that is never
  // passed on.
  const struct {
    const char* name;
    Json::Value value;
    Json::Value extra;
    bool withExtra;
    bool accepted;
  } cases[] = {
      {"inside", inside, Json::Value(), false, true},
      {"the whole text", at(0, 4), Json::Value(), false, true},
      {"limit beyond", at(1, 5), Json::Value(), false, false},
      {"start beyond", at(5, 5), Json::Value(), false, false},
      {"negative start", at(-1, 2), Json::Value(), false, false},
      {"negative limit", at(0, -1), Json::Value(), false, false},
      {"extra inside", inside, at(2, 4), true, true},
      {"extra limit beyond", inside, at(2, 5), true, false},
      {"extra start beyond", inside, at(6, 3), true, false},
      {"extra negative start", inside, at(-2, 3), true, false},
  };
  for (const auto& c : cases) {
    Json::Reader reader;
    Json::Value root;
    ASSERT_TRUE(reader.parse("[12]", root));
    const bool accepted =
        c.withExtra ? reader.pushError(c.value, "m", c.extra) : reader.pushError(c.value, "m");
    EXPECT_EQ(accepted, c.accepted) << c.name;
    // A refused push must leave the reader good, while an accepted one makes it fail. This is why
    // each case parses with a new reader.
    EXPECT_EQ(reader.good(), !c.accepted) << c.name;
  }
}

TEST(LegacyReader, PushErrorBeforeAnyParse) {
  Json::Reader reader;
  EXPECT_TRUE(reader.pushError(Json::Value(), "early"));
  EXPECT_EQ(reader.getFormattedErrorMessages(), error(1, 1, "early"));
  Json::Value later;
  later.setOffsetLimit(1);
  EXPECT_FALSE(reader.pushError(later, "beyond"));
}

}  // namespace

// The document parser: structure, relaxations, root rules, limits, offsets and partial results.
#include <grove/reader.h>

#include "parse_cases.h"
#include "reader_support.h"
#include "test_support.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using grove_test::describe;
using grove_test::expectCases;
using grove_test::kArraySeparatorExpected;
using grove_test::kColonExpected;
using grove_test::kExtraText;
using grove_test::kMemberNameExpected;
using grove_test::kObjectSeparatorExpected;
using grove_test::kRootNotContainer;
using grove_test::kValueExpected;
using grove_test::parseWith;
using grove_test::Setting;

// Both values of the flag have a name, so a case can state the one it depends on without leaning
// on the default.
const Setting kTrailing{"allowTrailingCommas", true};
const Setting kNoTrailing{"allowTrailingCommas", false};
const Setting kDropped{"allowDroppedNullPlaceholders", true};
const Setting kExtra{"failIfExtra", true};

// One error on the first line.
grove_test::ExpectedErrors error(int column, const grove_test::ReaderMessage& message) {
  // Columns count bytes from 1: in "[1, 2, x]" the x is at offset 7 and is reported at column 8.
  return grove_test::expectedError(1, column, message);
}

// Each case gives a name, the text, the settings, the expected root and the expected errors.
// Failing cases state a root too, because what was read before the error is kept: in "[1, {"a"
// 2}]" the object stays, but empty, as its member is not created until the colon has been seen.
TEST(Parser, Structure) {
  expectCases({
      {"nested containers",
       "{\"b\": [1, {\"c\": true}], \"a\": \"x\"}",
       {},
       "{\"a\":\"x\",\"b\":[i:1,{\"c\":true}]}",
       {}},
      {"empty containers", "[[], {}, [[]]]", {}, "[[],{},[[]]]", {}},
      {"members in key order",
       "{\"b\":1,\"a\":2,\"ab\":3}",
       {},
       "{\"a\":i:2,\"ab\":i:3,\"b\":i:1}",
       {}},
      {"a repeated name keeps the later value", "{\"a\":1,\"a\":2}", {}, "{\"a\":i:2}", {}},
      {"a failing element leaves a null slot",
       "[1, 2, x]",
       {},
       "[i:1,i:2,null]",
       error(8, kValueExpected)},
      {"a failing member name creates no member",
       "[1, {\"a\" 2}]",
       {},
       "[i:1,{}]",
       error(10, kColonExpected)},
      {"text after the root is not looked at", "1 2", {}, "i:1", {}},
      {"unless extra text fails", "1 2", {kExtra}, "i:1", error(3, kExtraText)},
  });
}

// With both flags set, a comma before a closing bracket adds a null instead of being dropped. A
// placeholder takes up no text: a lone "]" gives a null root and stays unread, so failIfExtra then
// reports it at column 1. A comment after a member is skipped and the error falls on the next
// token, at column 16, while one before the colon is itself the offending token, at column 6.
TEST(Parser, TrailingCommasAndDroppedPlaceholders) {
  expectCases({
      {"trailing comma in an array", "[1,]", {kTrailing}, "[i:1]", {}},
      {"dropped placeholder wins", "[1,]", {kTrailing, kDropped}, "[i:1,null]", {}},
      {"neither", "[1,]", {kNoTrailing}, "[i:1,null]", error(4, kValueExpected)},
      {"leading placeholder", "[,1]", {kDropped}, "[null,i:1]", {}},
      {"inner placeholder", "[1,,2]", {kDropped}, "[i:1,null,i:2]", {}},
      {"member placeholder", "{\"a\":}", {kDropped}, "{\"a\":null}", {}},
      {"a closing bracket alone", "]", {kDropped}, "null", {}},
      {"reported as extra text", "]", {kDropped, kExtra}, "null", error(1, kExtraText)},
      {"trailing comma in an object", "{\"a\":1,}", {kTrailing}, "{\"a\":i:1}", {}},
      {"not allowed in an object",
       "{\"a\":1,}",
       {kNoTrailing},
       "{\"a\":i:1}",
       error(8, kMemberNameExpected)},
      {"not allowed after an empty name",
       "{\"\":1,}",
       {kNoTrailing},
       "{\"\":i:1}",
       error(7, kMemberNameExpected)},
      {"comment between members",
       "{\"a\":1 /* c */ \"b\":2}",
       {},
       "{\"a\":i:1}",
       error(16, kObjectSeparatorExpected)},
      {"comment before the colon", "{\"a\" /* c */ : 1}", {}, "{}", error(6, kColonExpected)},
      {"number as member name without the flag", "{1:2}", {}, "{}", error(2, kMemberNameExpected)},
  });
}

// Comments before a closing bracket, as where a commented-out last element stood. Each case
// runs through the configurable reader and, when its flags exist there, the legacy one, which
// never allows trailing commas.
struct BracketCase {
  const char* name;
  std::string text;
  bool comments;
  bool trailingCommas;
  bool dropped;
  const char* root;
  grove_test::ExpectedErrors errors;
};

TEST(Parser, ClosingBracketAfterComments) {
  const BracketCase cases[] = {
      {"a commented-out last element", "[1, /* 2 */ ]", true, true, false, "[i:1]", {}},
      {"a comma before it still needs trailing commas", "[1, /* 2 */ ]", true, false, false,
       "[i:1,null]", error(13, kValueExpected)},
      {"a line comment", "[\"a\", // \"b\"\n]", true, true, false, "[\"a\"]", {}},
      {"a line comment without trailing commas", "[\"a\", // \"b\"\n]", true, false, false,
       "[\"a\",null]", grove_test::expectedError(2, 1, kValueExpected)},
      {"an empty array holding a comment", "[ /* nothing */ ]", true, false, false, "[]", {}},
      {"several comments", "[ // a\n /* b */ // c\n ]", true, false, false, "[]", {}},
      {"a nested array", "[[1, /* c */ ], 2]", true, true, false, "[[i:1],i:2]", {}},
      {"after an element, as before", "[1 /* c */ ]", true, false, false, "[i:1]", {}},
      {"dropped placeholders still give a null after a comma",
       "[1, /* c */ ]",
       true,
       false,
       true,
       "[i:1,null]",
       {}},
      {"and none in an empty array", "[ /* c */ ]", true, false, true, "[]", {}},
      {"comments not allowed", "[ /* c */ ]", false, false, false, "[null]",
       error(3, kValueExpected)},
      {"comments not allowed after a comma", "[1, /* c */ ]", false, true, false, "[i:1,null]",
       error(5, kValueExpected)},
      {"an unclosed comment", "[ /* c ]", true, false, false, "[null]", error(3, kValueExpected)},
      {"a slash that begins no comment", "[1, /x ]", true, true, false, "[i:1,null]",
       error(5, kValueExpected)},
      {"the object case", "{\"a\":1, /* c */ }", true, true, false, "{\"a\":i:1}", {}},
  };
  for (const BracketCase& c : cases) {
    // All three flags are set explicitly in each case, so the builder's defaults have no influence
    // on the result.
    const std::vector<Setting> settings = {{"allowComments", c.comments},
                                           {"allowTrailingCommas", c.trailingCommas},
                                           {"allowDroppedNullPlaceholders", c.dropped}};
    const grove_test::Parsed parsed = parseWith(c.text, settings);
    EXPECT_EQ(parsed.ok, c.errors.empty()) << c.name;
    EXPECT_EQ(parsed.errors, c.errors.text) << c.name;
    // The codes come from a separate call with the same text and settings, so both the wording and
    // the codes are pinned.
    EXPECT_EQ(grove_test::errorCodes(c.text, settings), c.errors.codes) << c.name;
    EXPECT_EQ(describe(parsed.root), c.root) << c.name;
    // The expectations of these cases assume trailing commas, which the legacy reader would not
    // accept, so they stop here.
    if (c.trailingCommas) continue;
    Json::Features features;
    features.allowComments_ = c.comments;
    features.allowDroppedNullPlaceholders_ = c.dropped;
    Json::Reader reader(features);
    // A fresh reader and root for each case keep anything left by an earlier one out of the
    // result.
    Json::Value root;
    EXPECT_EQ(reader.parse(c.text, root), c.errors.empty()) << c.name << " (Reader)";
    EXPECT_EQ(reader.getFormattedErrorMessages(), c.errors.text) << c.name << " (Reader)";
    EXPECT_EQ(describe(root), c.root) << c.name << " (Reader)";
  }
}

// A scalar root breaks strictRoot but is still stored, so the root is i:1 beside the error. A
// comment after the root does not count as extra text.
TEST(Parser, RootRules) {
  expectCases({
      {"scalar root", "1", {{"strictRoot", true}}, "i:1", error(1, kRootNotContainer)},
      {"array root", "[1]", {{"strictRoot", true}}, "[i:1]", {}},
      {"a comment after the root with extra text failing", "[1] // c", {kExtra}, "[i:1]", {}},
  });
}

TEST(Parser, TheRootKeepsItsContentWhenNoValueIsRead) {
  const char* texts[] = {"", "  ", ":", "/* c */"};
  for (const char* text : texts) {
    Json::Value root(5);
    Json::CharReaderBuilder builder;
    builder["allowComments"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    const std::string doc(text);
    // The error string pointer may be null, and failure is then known from the return value alone.
    EXPECT_FALSE(reader->parse(doc.data(), doc.data() + doc.size(), &root, nullptr)) << text;
    EXPECT_EQ(describe(root), "i:5") << text;
  }
}

// Offsets are a half-open byte range, with the limit one past the last byte. The array "a" opens
// at 6 and its bracket closes at 21, so its limit is 22; the null occupies bytes 16 to 19 and has
// limit 20.
TEST(Parser, OffsetsOfEveryValue) {
  const grove_test::Parsed parsed = parseWith("{\"a\": [1, {\"b\": null}]}");
  // The lookups below rely on the parsed structure, so the test stops here if the parse failed.
  ASSERT_TRUE(parsed.ok);
  const Json::Value& a = parsed.root["a"];
  // The rows refer to values inside parsed, which must outlive the loop.
  const struct {
    const char* name;
    const Json::Value& value;
    ptrdiff_t start;
    ptrdiff_t limit;
  } cases[] = {{"root", parsed.root, 0, 23},
               {"a", a, 6, 22},
               {"a[0]", a[0], 7, 8},
               {"a[1]", a[1], 10, 21},
               {"b", a[1]["b"], 16, 20}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.getOffsetStart(), c.start) << c.name;
    EXPECT_EQ(c.value.getOffsetLimit(), c.limit) << c.name;
  }
}

TEST(Parser, OffsetsOfPartialValues) {
  // The error is at the 3, yet the inner array ends at 9, just past its own bracket, and the outer
  // one at 13, the end of the text. Parsing therefore resumes after the damaged array.
  const grove_test::Parsed failed = parseWith("[1, [2 3], 4]");
  EXPECT_EQ(failed.root.getOffsetStart(), 0);
  EXPECT_EQ(failed.root.getOffsetLimit(), 13);
  EXPECT_EQ(failed.root[1].getOffsetStart(), 4);
  EXPECT_EQ(failed.root[1].getOffsetLimit(), 9);

  // The null left by a bad token covers that token: x is byte 1, giving the range 1 to 2.
  const grove_test::Parsed bad = parseWith("[x]");
  EXPECT_EQ(bad.root[0].getOffsetStart(), 1);
  EXPECT_EQ(bad.root[0].getOffsetLimit(), 2);

  // A dropped placeholder stands on the byte before its separator.
  const grove_test::Parsed dropped = parseWith("[1,,2]", {kDropped});
  EXPECT_EQ(dropped.root[1].getOffsetStart(), 2);
  EXPECT_EQ(dropped.root[1].getOffsetLimit(), 3);
  // The separator here is the closing brace at offset 5, so the placeholder gets the colon at
  // offset 4.
  const grove_test::Parsed member = parseWith("{\"a\":}", {kDropped});
  EXPECT_EQ(member.root["a"].getOffsetStart(), 4);
  EXPECT_EQ(member.root["a"].getOffsetLimit(), 5);
}

// Builds depth brackets on each side of the innermost text: nested(2, "1") is "[[1]]". The text
// must be a valid array content, or empty, for the document to parse.
std::string nested(int depth, const std::string& innermost) {
  return std::string(static_cast<size_t>(depth), '[') + innermost +
         std::string(static_cast<size_t>(depth), ']');
}

// The limit counts values on one path, scalars included. 1000 empty arrays fit the default, but a
// 1 inside the innermost makes 1001 levels and throws; three arrays around a 1 need a limit of 4.
// With limit 0 even a lone scalar is refused.
TEST(Parser, NestingLimit) {
  EXPECT_TRUE(parseWith(nested(1000, "")).ok);
  EXPECT_THROW_MSG(parseWith(nested(1001, "")), Json::RuntimeError,
                   "Exceeded stackLimit in readValue().");
  EXPECT_THROW_MSG(parseWith(nested(1000, "1")), Json::RuntimeError,
                   "Exceeded stackLimit in readValue().");
  EXPECT_TRUE(parseWith(nested(3, "1"), {{"stackLimit", 4}}).ok);
  EXPECT_THROW_MSG(parseWith("1", {{"stackLimit", 0}}), Json::RuntimeError,
                   "Exceeded stackLimit in readValue().");

  // The loop opens depth - 1 objects and the final "{}" is the last level, so objects(2) is
  // {"a":{}}. Objects must meet the limit at the same depth as arrays.
  const auto objects = [](int depth) {
    std::string text;
    for (int i = 1; i < depth; ++i) text += "{\"a\":";
    return text + "{}" + std::string(static_cast<size_t>(depth - 1), '}');
  };
  EXPECT_TRUE(parseWith(objects(1000)).ok);
  EXPECT_THROW_MSG(parseWith(objects(1001)), Json::RuntimeError,
                   "Exceeded stackLimit in readValue().");
}

// Only a value passes the nesting limit: where the slot one level too deep holds none (the
// text ends, or a bad token stands there), the error is the syntax error it is at any depth.
TEST(Parser, NoValueTooDeepIsASyntaxErrorNotTheLimit) {
  struct Case {
    const char* text;
    grove_test::ExpectedErrors errors;
  };
  // With a limit of 2 the two open containers use up all levels, and the third slot never receives
  // a value. Where the text ends, the error stands one past its last byte: column 7 for the six
  // bytes of the first case. An empty inner array is no error at all.
  const Case cases[] = {
      {"{\"t\":[", error(7, kValueExpected)},
      {"[[", error(3, kValueExpected)},
      {"[[ /* c */", error(11, kValueExpected)},
      {"[[x]]", error(3, kValueExpected)},
      {"[[]]", {}},
  };
  for (const Case& c : cases) {
    const grove_test::Parsed parsed = parseWith(c.text, {{"stackLimit", 2}});
    EXPECT_EQ(parsed.errors, c.errors.text) << c.text;
  }
  // A third bracket does begin a value at level 3, so here the limit applies, although the text is
  // also incomplete.
  EXPECT_THROW_MSG(parseWith("[[[", {{"stackLimit", 2}}), Json::RuntimeError,
                   "Exceeded stackLimit in readValue().");
}

TEST(Parser, DeepDocumentsNeedNoNativeStack) {
  const int depth = 200000;
  // The extra level is for the 7, which counts as a value below the 200000 arrays.
  const grove_test::Parsed parsed = parseWith(nested(depth, "7"), {{"stackLimit", depth + 1}});
  EXPECT_TRUE(parsed.ok);
  const grove_test::Parsed broken = parseWith(nested(depth, "7 8"), {{"stackLimit", depth + 1}});
  // The 8 follows 200000 brackets, the 7 and a space, so its column is depth + 3. Only one error
  // is expected: the arrays closing around the damaged one add none, and recovery at this depth
  // must not exhaust the stack either.
  EXPECT_EQ(broken.errors, error(depth + 3, kArraySeparatorExpected).text);
}

// With a limit of 1 the second bracket throws, and the caller's string must be left as it was. The
// same reader then has to parse "[]" normally, and that success clears the string.
TEST(Parser, ExceptionsLeaveTheErrorTextAlone) {
  Json::CharReaderBuilder builder;
  builder["stackLimit"] = 1;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors = "kept";
  const std::string doc = "[[1]]";
  EXPECT_THROW(reader->parse(doc.data(), doc.data() + doc.size(), &root, &errors),
               Json::RuntimeError);
  EXPECT_EQ(errors, "kept");
  const std::string good = "[]";
  EXPECT_TRUE(reader->parse(good.data(), good.data() + good.size(), &root, &errors));
  EXPECT_EQ(errors, "");
}

TEST(Parser, MemberNamesOfTwoToTheThirtyBytesAreRefused) {
  // NUL bytes are ordinary string content, and these take no memory.
  const grove_test::ZeroPaddedText text("{\"", size_t(1) << 30, "\":1}");
  // The checks below need the whole text, so the test stops here if it could not be provided.
  ASSERT_TRUE(text.ok());
  // A try block is used because the exception's code and position are examined as well as its
  // type. ParseLimitError is the only type caught, so another exception would also fail the test.
  try {
    parseWith(text.begin(), text.end());
    ADD_FAILURE() << "no ParseLimitError";
  } catch (const Json::ParseLimitError& e) {  // a RuntimeError that tells where: the name
    EXPECT_STREQ(e.what(), "keylength >= 2^30");
    EXPECT_EQ(e.code(), Json::ReaderErrorCode::keyTooLong);
    EXPECT_EQ(e.position().offset, 1);
    EXPECT_EQ(e.position().line, 1);
    EXPECT_EQ(e.position().column, 2);
  }
}

// The failed parse leaves an error text and a partial root behind; the second parse on the same
// reader, root and string must replace both. The comment in front is attached to the root without
// its line break.
TEST(Parser, AReaderStartsAfreshOnEveryParse) {
  Json::CharReaderBuilder builder;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  const std::string bad = "[1 2]";
  EXPECT_FALSE(reader->parse(bad.data(), bad.data() + bad.size(), &root, &errors));
  const std::string good = "// c\n{\"a\": 1}";
  EXPECT_TRUE(reader->parse(good.data(), good.data() + good.size(), &root, &errors));
  EXPECT_EQ(errors, "");
  EXPECT_EQ(describe(root), "{\"a\":i:1}");
  EXPECT_EQ(root.getComment(Json::commentBefore), "// c");
}

}  // namespace

// The configurable reader's public face: builder settings, validation, strict mode, entry points.
#include <grove/reader.h>

#include "reader_support.h"
#include "test_support.h"

#include <fstream>
#include <istream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using grove_test::describe;
using grove_test::parseWith;

// Follows settings from the builder into the reader. The first tests compare whole settings
// objects, through describe(), with literal text such as this one; the next make readers and check
// which documents they accept, what they throw and what error text they leave. parseText() makes a
// new reader on each call, so a changed setting takes effect at the next call. The last tests send
// the same documents through parseFromStream and the >> operator, where the settings, limits and
// messages must hold as well.
const char kDefaults[] =
    "{\"allowComments\":true,\"allowDroppedNullPlaceholders\":false,\"allowNumericKeys\":false,"
    "\"allowSingleQuotes\":false,\"allowSpecialFloats\":false,\"allowTrailingCommas\":true,"
    "\"collectComments\":true,\"failIfExtra\":false,\"rejectDupKeys\":false,\"skipBom\":true,"
    "\"stackLimit\":i:1000,\"strictRoot\":false}";

// Making the reader is part of this call, so an exception from newCharReader reaches the caller
// just as one from parse does. Without a root the result goes to a scratch value; a null errors
// pointer is handed on unchanged.
bool parseText(const Json::CharReaderBuilder& builder, const std::string& text,
               Json::Value* root = nullptr, std::string* errors = nullptr) {
  Json::Value scratch;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  return reader->parse(text.data(), text.data() + text.size(), root ? root : &scratch, errors);
}

TEST(CharReaderBuilder, DefaultsAreTheTwelveKeys) {
  Json::CharReaderBuilder builder;
  EXPECT_EQ(describe(builder.settings_), kDefaults);
  EXPECT_TRUE(builder.validate(nullptr));
  // Stays null when there is nothing to report, so a caller can tell a clean result from the value
  // itself as well as from the return.
  Json::Value invalid;
  EXPECT_TRUE(builder.validate(&invalid));
  EXPECT_TRUE(invalid.isNull());
}

TEST(CharReaderBuilder, SetDefaultsAndStrictModeLeaveOtherKeysAlone) {
  Json::Value settings;
  settings["foo"] = 1;
  // Set to the opposite of its default, so that a strictMode which first reset everything to the
  // defaults would show up here.
  settings["collectComments"] = false;
  Json::CharReaderBuilder::strictMode(&settings);
  EXPECT_EQ(describe(settings),
            "{\"allowComments\":false,\"allowDroppedNullPlaceholders\":false,"
            "\"allowNumericKeys\":false,\"allowSingleQuotes\":false,\"allowSpecialFloats\":false,"
            "\"allowTrailingCommas\":false,\"collectComments\":false,\"failIfExtra\":true,"
            "\"foo\":i:1,\"rejectDupKeys\":true,\"skipBom\":true,\"stackLimit\":i:1000,"
            "\"strictRoot\":true}");
  // A null value is a valid start: setDefaults turns it into an object holding the full set of
  // keys.
  Json::Value fresh;
  Json::CharReaderBuilder::setDefaults(&fresh);
  EXPECT_EQ(describe(fresh), kDefaults);
}

TEST(CharReaderBuilder, Rfc8259ModeIsStrictModeWithAnyRootAndTheRfcChecks) {
  Json::Value settings;
  settings["foo"] = 1;
  settings["collectComments"] = false;
  // The expected settings are built with strictMode plus two changes instead of being spelled out,
  // so this test keeps holding if strictMode itself gains or changes a key.
  Json::Value expected = settings;
  Json::CharReaderBuilder::strictMode(&expected);
  expected["strictRoot"] = false;
  expected["strictRfc8259"] = true;
  Json::CharReaderBuilder::rfc8259Mode(&settings);
  EXPECT_EQ(describe(settings), describe(expected));
  Json::Value null;
  Json::CharReaderBuilder::rfc8259Mode(&null);
  EXPECT_TRUE(null.isObject());

  Json::CharReaderBuilder builder;
  // The key is not among the defaults, yet validate accepts it. Its effect is seen in "[01]",
  // which is refused for the leading zero.
  builder["strictRfc8259"] = true;
  EXPECT_TRUE(builder.validate(nullptr));
  EXPECT_FALSE(parseText(builder, "[01]"));
  // A string has no conversion to bool, and the failure comes when the reader is made, before any
  // text is parsed.
  builder["strictRfc8259"] = "yes";
  EXPECT_THROW_MSG(builder.newCharReader(), Json::LogicError, "Value is not convertible to bool.");
}

TEST(CharReaderBuilder, ValidateReportsUnknownKeys) {
  Json::CharReaderBuilder builder;
  builder["foo"] = "bar";
  builder["allowComments"] = 7;  // only names are checked
  EXPECT_FALSE(builder.validate(nullptr));
  Json::Value invalid;
  EXPECT_FALSE(builder.validate(&invalid));
  EXPECT_EQ(describe(invalid), "{\"foo\":\"bar\"}");

  Json::CharReaderBuilder clean;
  // validate returns false here although the settings have no unknown key, because the value
  // passed in already holds a member. The return tells whether that value is empty at the end, so
  // callers should pass in a fresh one.
  Json::Value held;
  held["earlier"] = true;
  EXPECT_FALSE(clean.validate(&held));
  EXPECT_EQ(describe(held), "{\"earlier\":true}");
}

TEST(CharReaderBuilder, SettingsAreReadWhenTheReaderIsMade) {
  Json::CharReaderBuilder builder;
  builder["allowTrailingCommas"] = false;
  // Made while trailing commas are off. The later change to the builder must not reach it, so it
  // still refuses "[1,]", while the new reader made by parseText accepts it.
  const std::unique_ptr<Json::CharReader> strict(builder.newCharReader());
  builder["allowTrailingCommas"] = true;
  Json::Value root;
  const std::string text = "[1,]";
  EXPECT_FALSE(strict->parse(text.data(), text.data() + text.size(), &root, nullptr));
  EXPECT_TRUE(parseText(builder, text));
}

TEST(CharReaderBuilder, SettingConversions) {
  Json::CharReaderBuilder builder;
  builder["stackLimit"] = -1;
  EXPECT_THROW_MSG(builder.newCharReader(), Json::LogicError, "LargestInt out of UInt range");
  // The fraction is cut off, giving a limit of 2: "[[]]" nests two deep and passes, "[[[]]]" nests
  // three deep and throws.
  builder["stackLimit"] = 2.5;
  EXPECT_TRUE(parseText(builder, "[[]]"));
  EXPECT_THROW(parseText(builder, "[[[]]]"), Json::RuntimeError);
  // true converts to 1, which is just enough for a single scalar.
  builder["stackLimit"] = true;
  EXPECT_TRUE(parseText(builder, "1"));
  // With the key gone the limit reads as 0, not as the default of 1000, so even a scalar at the
  // root exceeds it.
  builder.settings_.removeMember("stackLimit");
  EXPECT_THROW_MSG(parseText(builder, "1"), Json::RuntimeError,
                   "Exceeded stackLimit in readValue().");
  builder["stackLimit"] = 1000;
  // Being true, it makes the reader refuse a root that is neither an array nor an object.
  builder["strictRoot"] = 2;  // a non-zero number is true
  EXPECT_FALSE(parseText(builder, "1"));
  builder["strictRoot"] = "yes";
  EXPECT_THROW_MSG(builder.newCharReader(), Json::LogicError, "Value is not convertible to bool.");
}

TEST(CharReaderBuilder, TheFirstBadValueInReadingOrderIsReported) {
  Json::CharReaderBuilder builder;
  // Two values are bad at once and only one can be reported. The range message shows that
  // stackLimit is read before failIfExtra. Once strictRoot is bad too, the bool message wins
  // although stackLimit is still -1, so strictRoot is read before both. Reordering those reads
  // would change which error a caller sees.
  builder["stackLimit"] = -1;
  builder["failIfExtra"] = "yes";
  EXPECT_THROW_MSG(builder.newCharReader(), Json::LogicError, "LargestInt out of UInt range");
  builder["strictRoot"] = "yes";
  EXPECT_THROW_MSG(builder.newCharReader(), Json::LogicError, "Value is not convertible to bool.");
}

TEST(CharReaderBuilder, CommentsNeedBothKeys) {
  Json::CharReaderBuilder builder;
  // collectComments is still true from the defaults, but without this key a comment is a syntax
  // error at its first character, and nothing is collected.
  builder["allowComments"] = false;
  Json::Value root;
  std::string errors;
  EXPECT_FALSE(parseText(builder, "// c\n[1]", &root, &errors));
  EXPECT_EQ(errors, "* Line 1, Column 1\n  Syntax error: value, object or array expected.\n");
  EXPECT_FALSE(root.hasComment(Json::commentBefore));
}

TEST(CharReaderBuilder, StrictReaderRejectsTheRelaxations) {
  Json::CharReaderBuilder builder;
  Json::CharReaderBuilder::strictMode(&builder.settings_);
  // Each text is valid apart from the relaxation it uses, such as a scalar root, a trailing comma,
  // a repeated key, text after the root, a comment or a numeric key.
  const char* rejected[] = {
      "1",     "[1,]", "{\"a\":1,\"a\":2}", "[1] x", "// c\n[1]", "['a']", "[NaN]",
      "{1:2}", "[,1]", "[-Infinity]"};
  for (const char* text : rejected) EXPECT_FALSE(parseText(builder, text)) << text;
  // A byte order mark is still skipped in strict mode, because strictMode leaves skipBom true.
  EXPECT_TRUE(parseText(builder, "\xEF\xBB\xBF{\"a\": [1, 2.5, \"x\", true, null]}"));
}

TEST(CharReaderBuilder, ParseReplacesTheErrorText) {
  Json::CharReaderBuilder builder;
  // Old text must vanish on success as well, or a caller who reuses the string would take it for a
  // new error.
  std::string errors = "old text";
  Json::Value root;
  EXPECT_TRUE(parseText(builder, "[1]", &root, &errors));
  EXPECT_EQ(errors, "");
  errors = "old text";
  EXPECT_FALSE(parseText(builder, "[1", &root, &errors));
  // Columns count from 1, so the end of the two-character text is column 3.
  EXPECT_EQ(errors, "* Line 1, Column 3\n  Missing ',' or ']' in array declaration\n");
  EXPECT_FALSE(parseText(builder, "[1", &root, nullptr));
}

TEST(ParseFromStream, ReadsTheRestOfTheStream) {
  Json::CharReaderBuilder builder;
  std::istringstream in("xx{\"a\": [1, 2]}");
  // Moves past "xx", so the test shows that parsing starts at the stream's current position and
  // not at its beginning.
  in.ignore(2);
  Json::Value root;
  std::string errors;
  EXPECT_TRUE(Json::parseFromStream(builder, in, &root, &errors));
  EXPECT_EQ(describe(root), "{\"a\":[i:1,i:2]}");
  EXPECT_EQ(errors, "");
}

TEST(ParseFromStream, EmptyAndUnreadableStreamsAreEmptyDocuments) {
  Json::CharReaderBuilder builder;
  const std::string expected =
      "* Line 1, Column 1\n  Syntax error: value, object or array expected.\n";
  std::istringstream empty("");
  // A stream without a buffer is in a bad state from the start and yields no characters. It must
  // give the same syntax error as an empty text, not an exception.
  std::istream unreadable(nullptr);
  for (std::istream* in : {static_cast<std::istream*>(&empty), &unreadable}) {
    Json::Value root;
    std::string errors;
    EXPECT_FALSE(Json::parseFromStream(builder, *in, &root, &errors));
    EXPECT_EQ(errors, expected);
  }
}

TEST(ParseFromStream, ReadsAFileWhole) {
  std::string text;
  const std::string path = grove_test::testDataPath("corpora/twitter.json");
  ASSERT_TRUE(grove_test::readFile(path, &text)) << path;
  // Binary mode keeps line ends untranslated, so that the offsets compared below count the bytes
  // of the file itself.
  std::ifstream in(path, std::ios::binary);
  Json::CharReaderBuilder builder;
  Json::Value fromStream;
  Json::Value fromText;
  std::string errors;
  ASSERT_TRUE(Json::parseFromStream(builder, in, &fromStream, &errors)) << errors;
  ASSERT_TRUE(parseText(builder, text, &fromText));
  EXPECT_EQ(fromStream, fromText);
  // Equality does not speak for the offsets, so the end of the root is checked against the file
  // size on its own.
  EXPECT_EQ(fromStream.getOffsetLimit(), static_cast<ptrdiff_t>(text.size()));
}

TEST(ParseFromStream, TheReaderLimitsPassThrough) {
  Json::CharReaderBuilder builder;
  // The outer array uses up the only level, so the inner one throws.
  builder["stackLimit"] = 1;
  std::istringstream in("[[]]");
  Json::Value root;
  std::string errors = "kept";
  EXPECT_THROW_MSG(Json::parseFromStream(builder, in, &root, &errors), Json::RuntimeError,
                   "Exceeded stackLimit in readValue().");
  // The exception leaves before any error text is stored, so the caller's string keeps its old
  // content, unlike after an ordinary failed parse.
  EXPECT_EQ(errors, "kept");
}

TEST(StreamInput, ParsesWithTheDefaults) {
  std::istringstream in("// c\n[1, 2,]");
  Json::Value root;
  // Comparing addresses shows that the operator returns the stream it was given, as chained input
  // needs.
  EXPECT_EQ(&(in >> root), &in);
  EXPECT_EQ(describe(root), "[i:1,i:2]");
  EXPECT_EQ(root.getComment(Json::commentBefore), "// c");
}

TEST(StreamInput, ThrowsTheErrorText) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"[1", "* Line 1, Column 3\n  Missing ',' or ']' in array declaration\n"},
      {"[1,", "* Line 1, Column 4\n  Syntax error: value, object or array expected.\n"},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    Json::Value root;
    // The operator has no parameter for the error text, so the exception's message carries it,
    // with the same wording and position that a reader reports.
    EXPECT_THROW_MSG(in >> root, Json::RuntimeError, c.message);
  }
}

}  // namespace

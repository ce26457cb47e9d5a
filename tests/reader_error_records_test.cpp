// Reader errors as records: code, offsets, line, column, message and exact byte of each error,
// checked against the formatted text of the same parse; and the limits located when thrown.
#include <grove/reader.h>

#include "error_text.h"
#include "reader_support.h"
#include "test_support.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Code = Json::ReaderErrorCode;
using grove_test::Setting;

// What a record should hold; the message is checked through the formatted text.
struct Expected {
  Code code;
  // Bytes are counted from 0, starting after a byte-order mark if there is one: the " 1" that
  // follows the mark in the strict root case spans 0 to 2.
  std::ptrdiff_t offsetStart;
  // One past the last byte of the reported text. For a bad string this covers the whole token with
  // its quotes, so "ab\q" in quotes runs from 0 to 6.
  std::ptrdiff_t offsetLimit;
  Json::Int64 line;
  // Lines and columns are counted from 1, and columns in bytes.
  Json::Int64 column;
  // These defaults are also what a record without an exact byte must contain, so cases without one
  // can leave the last three fields out.
  std::ptrdiff_t detailOffset = -1;  // -1: no exact byte
  Json::Int64 detailLine = 0;
  Json::Int64 detailColumn = 0;
};

struct RecordCase {
  const char* name;
  std::string text;
  std::vector<Setting> settings;
  std::vector<Expected> records;
};

// The settings are laid over the builder's defaults. The caller owns the reader, which is used
// after the builder has been destroyed at the end of this function.
std::unique_ptr<Json::CharReader> newReader(const std::vector<Setting>& settings) {
  Json::CharReaderBuilder builder;
  for (const Setting& setting : settings) builder[setting.first] = setting.second;
  return std::unique_ptr<Json::CharReader>(builder.newCharReader());
}

TEST(ReaderErrorRecords, EachRecordMatchesTheFormattedText) {
  const Setting dupKeys{"rejectDupKeys", true};
  const Setting extra{"failIfExtra", true};
  const RecordCase cases[] = {
      {"value expected", "[1, 2, x]", {}, {{Code::valueExpected, 7, 8, 1, 8}}},
      {"value expected on a later line",
       "{\n  \"a\": ,\n}",
       {},
       {{Code::valueExpected, 9, 10, 2, 8}}},
      {"array separator", "[1 2]", {}, {{Code::arraySeparatorExpected, 3, 4, 1, 4}}},
      {"object member name",
       "{\n  \"a\": 1,\n}",
       {{"allowTrailingCommas", false}},
       {{Code::memberNameExpected, 12, 13, 3, 1}}},
      {"member colon", "{\"a\" 1}", {}, {{Code::colonExpected, 5, 6, 1, 6}}},
      {"object separator", "{\"a\":1 \"b\":2}", {}, {{Code::objectSeparatorExpected, 7, 10, 1, 8}}},
      {"duplicate key", "{\"a\":1,\"a\":2}", {dupKeys}, {{Code::duplicateKey, 7, 10, 1, 8}}},
      {"extra text", "[1] x", {extra}, {{Code::extraText, 4, 5, 1, 5}}},
      {"strict root spans the text after a byte-order mark",
       "\xEF\xBB\xBF 1",
       {{"strictRoot", true}},
       {{Code::rootNotContainer, 0, 2, 1, 1}}},
      {"not a number", "[1e]", {}, {{Code::invalidNumber, 1, 3, 1, 2}}},
      {"bad escape", "\"ab\\q\"", {}, {{Code::badEscape, 0, 6, 1, 1, 5, 1, 6}}},
      {"four digits", "[\"\\u12\"]", {}, {{Code::unicodeEscapeTooShort, 1, 7, 1, 2, 4, 1, 5}}},
      {"hexadecimal digit", "\"\\u12G4\"", {}, {{Code::unicodeEscapeNotHex, 0, 8, 1, 1, 6, 1, 7}}},
      {"surrogate pair too short",
       "\"\\uD83D\"",
       {},
       {{Code::surrogatePairTooShort, 0, 8, 1, 1, 7, 1, 8}}},
      {"second half missing",
       "\"\\uD83Dxxxxxx\"",
       {},
       {{Code::surrogateSecondHalfMissing, 0, 14, 1, 1, 8, 1, 9}}},
      {"exact byte on a later line", "[\"a\nb\\q\"]", {}, {{Code::badEscape, 1, 8, 1, 2, 7, 2, 4}}},
      {"exact byte on the LF of a CR LF is column 0",
       "\"\\\r\n\"",
       {},
       {{Code::badEscape, 0, 5, 1, 1, 3, 2, 0}}},
      {"two errors in order",
       "[1 2]\r\n x",
       {extra},
       {{Code::arraySeparatorExpected, 3, 4, 1, 4}, {Code::extraText, 8, 9, 2, 2}}},
      {"the root rule after a syntax error",
       "x",
       {extra, {"strictRoot", true}},
       {{Code::valueExpected, 0, 1, 1, 1}, {Code::rootNotContainer, 0, 1, 1, 1}}},
  };
  for (const RecordCase& c : cases) {
    const std::unique_ptr<Json::CharReader> reader = newReader(c.settings);
    const char* begin = c.text.data();
    const char* end = begin + c.text.size();
    Json::Value root;
    std::string text;
    EXPECT_FALSE(reader->parse(begin, end, &root, &text)) << c.name;
    std::vector<Json::ReaderError> records(1);  // stale content that must go
    // The same bytes are parsed again with the same reader, so the run also shows that nothing is
    // carried over from the first parse.
    EXPECT_FALSE(reader->parseStructured(begin, end, &root, &records)) << c.name;

    // Formats the records and compares them with the text of the first parse; this covers the
    // messages, which the field checks below leave out.
    EXPECT_EQ(grove_test::errorText(records), text) << c.name;
    // Asserts the count first, because the loop indexes both lists together.
    ASSERT_EQ(records.size(), c.records.size()) << c.name;
    for (std::size_t i = 0; i < records.size(); ++i) {
      const Json::ReaderError& got = records[i];
      const Expected& want = c.records[i];
      EXPECT_EQ(got.code, want.code) << c.name << " #" << i;
      EXPECT_EQ(got.start.offset, want.offsetStart) << c.name << " #" << i;
      EXPECT_EQ(got.offsetLimit, want.offsetLimit) << c.name << " #" << i;
      EXPECT_EQ(got.start.line, want.line) << c.name << " #" << i;
      EXPECT_EQ(got.start.column, want.column) << c.name << " #" << i;
      // The expected flag is derived from the offset: -1 means no detail. The three checks after
      // it then require the offset -1 and the line and column 0 in the record.
      EXPECT_EQ(got.hasDetail, want.detailOffset >= 0) << c.name << " #" << i;
      EXPECT_EQ(got.detail.offset, want.detailOffset) << c.name << " #" << i;
      EXPECT_EQ(got.detail.line, want.detailLine) << c.name << " #" << i;
      EXPECT_EQ(got.detail.column, want.detailColumn) << c.name << " #" << i;
    }
  }
}

TEST(ReaderErrorRecords, MessagesNameWhatTheyAreAbout) {
  const std::unique_ptr<Json::CharReader> reader = newReader({{"rejectDupKeys", true}});
  // The bad number comes first, and recovery skips the rest of the array, so the repeated key
  // behind it is not reported. That is why the duplicate key needs a document of its own below.
  const std::string text = "[1.5e, {\"k\\n\":1,\"k\\n\":2}]";
  std::vector<Json::ReaderError> records;
  Json::Value root;
  reader->parseStructured(text.data(), text.data() + text.size(), &root, &records);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].message, "'1.5e' is not a number.");
  const std::string keys = "{\"k\\n\":1,\"k\\n\":2}";
  reader->parseStructured(keys.data(), keys.data() + keys.size(), &root, &records);
  ASSERT_EQ(records.size(), 1u);
  // The key appears decoded: the two characters \n of the JSON text are a real line feed in the
  // message.
  EXPECT_EQ(records[0].message, "Duplicate key: 'k\n'");
}

TEST(ReaderErrorRecords, SuccessLeavesNoRecords) {
  const std::unique_ptr<Json::CharReader> reader = newReader({});
  const std::string text = "[1]";
  // Starts with two leftover records, which a successful parse must clear.
  std::vector<Json::ReaderError> records(2);
  Json::Value root;
  EXPECT_TRUE(reader->parseStructured(text.data(), text.data() + text.size(), &root, &records));
  EXPECT_TRUE(records.empty());
  // The records argument may be null when the caller wants only the result.
  EXPECT_TRUE(reader->parseStructured(text.data(), text.data() + text.size(), &root, nullptr));
  EXPECT_EQ(root.size(), 1u);
}

TEST(ReaderErrorRecords, FromAStream) {
  Json::CharReaderBuilder builder;
  Json::Value root;
  std::istringstream broken("{\n  \"tags\": [\"json\" \"c++\"]\n}\n");
  // The returned list takes the place of a success flag: it is empty when the parse succeeded, as
  // the second stream shows.
  const std::vector<Json::ReaderError> records = Json::parseFromStream(builder, broken, &root);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].code, Code::arraySeparatorExpected);
  EXPECT_EQ(records[0].start.line, 2);
  EXPECT_EQ(records[0].start.column, 19);
  EXPECT_EQ(records[0].message, "Missing ',' or ']' in array declaration");
  std::istringstream good("[1, 2]");
  EXPECT_TRUE(Json::parseFromStream(builder, good, &root).empty());
  EXPECT_EQ(root.size(), 2u);
}

// A reader implemented outside the library, which only knows `parse`.
class TextOnlyReader : public Json::CharReader {
 public:
  // Accepts a document whose first byte is 'o' and refuses others. It reads that byte without
  // looking at the end, so a document must have at least one byte. The error text is optional,
  // hence the null check.
  bool parse(const char* beginDoc, const char*, Json::Value*, Json::String* errs) override {
    if (*beginDoc == 'o') return true;
    if (errs != nullptr) *errs = "no good\n";
    return false;
  }
};

// `parseStructured` is not overridden, so the inherited one has to work through `parse` and wrap
// its text in a record.
TEST(ReaderErrorRecords, ReadersThatOnlyGiveTextReportOneUnlocatedRecord) {
  TextOnlyReader reader;
  Json::Value root;
  std::vector<Json::ReaderError> records(3);
  const std::string bad = "x";
  EXPECT_FALSE(reader.parseStructured(bad.data(), bad.data() + 1, &root, &records));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].code, Code::unstructured);
  // The whole text is kept as the message, line break included, since it cannot be split into
  // parts.
  EXPECT_EQ(records[0].message, "no good\n");
  // Offset -1 with line and column 0 stands for an unknown position; real lines start at 1.
  EXPECT_EQ(records[0].start.offset, -1);
  EXPECT_EQ(records[0].start.line, 0);
  EXPECT_EQ(records[0].start.column, 0);
  EXPECT_EQ(records[0].offsetLimit, -1);
  EXPECT_FALSE(records[0].hasDetail);
  const std::string good = "o";
  EXPECT_TRUE(reader.parseStructured(good.data(), good.data() + 1, &root, &records));
  EXPECT_TRUE(records.empty());
}

struct LimitCase {
  const char* name;
  std::string text;
  std::vector<Setting> settings;
  // Given as offset, line, column, in that order.
  Json::TextPosition position;
};

TEST(ReaderErrorRecords, TheNestingLimitTellsWhere) {
  const LimitCase cases[] = {
      {"the value one level too deep", "[[[1]]]", {{"stackLimit", 2}}, {2, 1, 3}},
      {"on a later line, past whitespace", "[\n  [ 1]]", {{"stackLimit", 1}}, {4, 2, 3}},
      {"after a byte-order mark, at the root", "\xEF\xBB\xBF 1", {{"stackLimit", 0}}, {1, 1, 2}},
      {"a member value", "{\"a\":\r\n{}}", {{"stackLimit", 1}}, {7, 2, 1}},
  };
  for (const LimitCase& c : cases) {
    const std::unique_ptr<Json::CharReader> reader = newReader(c.settings);
    Json::Value root;
    std::vector<Json::ReaderError> records(1);
    // Without this flag a parse that returned normally would skip the catch block and the test
    // would pass unnoticed.
    bool thrown = false;
    try {
      reader->parseStructured(c.text.data(), c.text.data() + c.text.size(), &root, &records);
    } catch (const Json::ParseLimitError& e) {
      thrown = true;
      EXPECT_STREQ(e.what(), "Exceeded stackLimit in readValue().") << c.name;
      EXPECT_EQ(e.code(), Code::stackLimitExceeded) << c.name;
      EXPECT_EQ(e.position().offset, c.position.offset) << c.name;
      EXPECT_EQ(e.position().line, c.position.line) << c.name;
      EXPECT_EQ(e.position().column, c.position.column) << c.name;
    }
    EXPECT_TRUE(thrown) << c.name;
    // Unlike a syntax error, a limit leaves the list as it was passed in: the one old record is
    // still there.
    EXPECT_EQ(records.size(), 1u) << c.name << ": records touched";
  }
}

TEST(ReaderErrorRecords, LimitsStayRuntimeErrorsOfBothReaders) {
  const std::string deep = "[[1]]";
  const std::unique_ptr<Json::CharReader> reader = newReader({{"stackLimit", 1}});
  Json::Value root;
  std::string errors;
  // The same limit that the test above catches as ParseLimitError is expected here as
  // RuntimeError, so code that handles the general type must keep working.
  EXPECT_THROW_MSG(reader->parse(deep.data(), deep.data() + deep.size(), &root, &errors),
                   Json::RuntimeError, "Exceeded stackLimit in readValue().");
  Json::Reader legacy;
  const std::string tooDeep = "\n" + std::string(1001, '[') + std::string(1001, ']');
  bool thrown = false;
  try {
    legacy.parse(tooDeep, root);
  } catch (const Json::ParseLimitError& e) {
    thrown = true;
    EXPECT_EQ(e.code(), Code::stackLimitExceeded);
    EXPECT_EQ(e.position().offset, 1001);
    EXPECT_EQ(e.position().line, 2);
    EXPECT_EQ(e.position().column, 1001);
  }
  EXPECT_TRUE(thrown);
}

}  // namespace

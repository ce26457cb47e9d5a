// JSONTestSuite's parsing files through a strict reader that allows any root value, and through
// the RFC 8259 reader; the JSON_checker's failure cases through the latter.
#include <grove/reader.h>

#include "test_support.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Files the suite calls invalid that this reader accepts, each by a rule of the reader.
const std::map<std::string, const char*> kAcceptedInvalid = {
    {"n_array_just_minus.json", "a minus sign alone is the integer 0"},
    {"n_multidigit_number_then_00.json", "a NUL byte ends the document, even with failIfExtra"},
    {"n_number_+1.json", "a leading '+' starts a number"},
    {"n_number_-01.json", "leading zeros are accepted and ignored"},
    {"n_number_neg_int_starting_with_zero.json", "leading zeros are accepted and ignored"},
    {"n_number_with_leading_zero.json", "leading zeros are accepted and ignored"},
    {"n_number_-2..json", "the digits after a decimal point may be absent"},
    {"n_number_0.e1.json", "the digits after a decimal point may be absent"},
    {"n_number_2.e+3.json", "the digits after a decimal point may be absent"},
    {"n_number_2.e-3.json", "the digits after a decimal point may be absent"},
    {"n_number_2.e3.json", "the digits after a decimal point may be absent"},
    {"n_number_real_without_fractional_part.json",
     "the digits after a decimal point may be absent"},
    {"n_number_neg_real_without_int_part.json", "the digits before a decimal point may be absent"},
    {"n_string_unescaped_ctrl_char.json", "raw control bytes are string content"},
    {"n_string_unescaped_newline.json", "raw control bytes are string content"},
    {"n_string_unescaped_tab.json", "raw control bytes are string content"},
};

// Valid files that strict mode refuses: its "rejectDupKeys" forbids repeated member names.
const std::set<std::string> kDuplicateKeys = {"y_object_duplicated_key.json",
                                              "y_object_duplicated_key_and_value.json"};

// Three outcomes rather than a bool, because a reader can refuse a document in two ways: `parse`
// returns false, or the nesting limit throws. Keeping `limit` apart lets the tests check the
// exception's message and still count it as a refusal.
enum class Outcome { accepted, rejected, limit };

struct Result {
  Outcome outcome;
  std::string detail;  // the error text, or the exception message
};

// Folds the ways a parse can end into one Result. A `Json::RuntimeError` becomes `limit`; an
// exception of an unrelated type leaves the function and fails the calling test. The parsed tree
// is dropped, since callers compare just the verdict and its text.
Result parseFile(Json::CharReader& reader, const std::string& path) {
  std::string text;
  if (!grove_test::readFile(path, &text)) return {Outcome::rejected, "unreadable"};
  Json::Value root;
  std::string errors;
  try {
    // The end is given by size, not by a terminator, so a NUL byte inside a file reaches the
    // reader as input. The n_multidigit_number_then_00.json entry depends on that.
    const bool ok = reader.parse(text.data(), text.data() + text.size(), &root, &errors);
    return {ok ? Outcome::accepted : Outcome::rejected, errors};
  } catch (const Json::RuntimeError& error) {
    // The text comes from the exception because `errors` is filled for ordinary syntax errors, not
    // when the parse is abandoned by a throw.
    return {Outcome::limit, error.what()};
  }
}

// Strict mode with two settings replaced. The overrides follow `strictMode`, which writes its own
// values into the same `settings_`; placed before it they could be overwritten.
std::unique_ptr<Json::CharReader> strictReader(bool rejectDupKeys) {
  Json::CharReaderBuilder builder;
  Json::CharReaderBuilder::strictMode(&builder.settings_);
  // Strict mode wants an object or array at the root, but the suite counts a lone scalar such as
  // 42 as valid.
  builder["strictRoot"] = false;
  builder["rejectDupKeys"] = rejectDupKeys;
  // `newCharReader` hands over a raw owning pointer. The reader outlives the local builder, so
  // callers need not keep a builder around.
  return std::unique_ptr<Json::CharReader>(builder.newCharReader());
}

// The reader of `rfc8259Mode`, with repeated names allowed: the RFC only advises against them.
std::unique_ptr<Json::CharReader> rfc8259Reader() {
  Json::CharReaderBuilder builder;
  Json::CharReaderBuilder::rfc8259Mode(&builder.settings_);
  // Set after `rfc8259Mode` so that the mode cannot overwrite it. Without it the y_ files with
  // repeated names could not be expected to pass.
  builder["rejectDupKeys"] = false;
  return std::unique_ptr<Json::CharReader>(builder.newCharReader());
}

// Lists one directory without descending into subdirectories. The iterator's constructor throws if
// the path cannot be opened, so the tests assert that the directory exists before they call this.
std::vector<std::filesystem::path> suiteFiles(const std::string& directory) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Directory iteration has no specified order; sorting makes failures appear in the same sequence
  // on every machine.
  std::sort(files.begin(), files.end());
  return files;
}

// The first letter of a file name is the suite's verdict: y must be accepted, n refused, i is
// free. One reader serves all files, so the test also needs a failed or abandoned parse to leave
// nothing behind that changes the next one.
TEST(Conformance, TestParsingFiles) {
  const std::string directory = grove_test::testDataPath("JSONTestSuite/test_parsing");
  ASSERT_TRUE(std::filesystem::is_directory(directory)) << directory;
  const std::unique_ptr<Json::CharReader> reader = strictReader(true);
  // Names met on disk, compared after the loop with the exception list, so that an entry whose
  // file is gone or misspelt is noticed.
  std::set<std::string> seen;
  int valid = 0;
  for (const std::filesystem::path& path : suiteFiles(directory)) {
    const std::string name = path.filename().string();
    const Result result = parseFile(*reader, path.string());
    seen.insert(name);
    switch (name[0]) {
      case 'y':
        // Counted before the duplicate-key branch, so the two files refused there are part of the
        // 95.
        ++valid;
        if (kDuplicateKeys.count(name) != 0) {
          EXPECT_EQ(result.outcome, Outcome::rejected) << name;
          // Checks the reason as well as the refusal: a syntax error in one of these files would
          // also be `rejected`, but without this text.
          EXPECT_NE(result.detail.find("Duplicate key: '"), std::string::npos) << name;
        } else {
          EXPECT_EQ(result.outcome, Outcome::accepted) << name << "\n" << result.detail;
        }
        break;
      case 'n':
        if (kAcceptedInvalid.count(name) != 0) {
          // Listed files must be accepted, not merely tolerated. If the reader grows stricter this
          // fails, and the entry has to leave the list.
          EXPECT_EQ(result.outcome, Outcome::accepted)
              << name << " is listed as accepted: " << kAcceptedInvalid.at(name);
        } else {
          // Compared with `accepted` rather than `rejected`, because a file that nests too deeply
          // is refused through `limit`.
          EXPECT_NE(result.outcome, Outcome::accepted) << name;
        }
        if (result.outcome == Outcome::limit) {
          EXPECT_EQ(result.detail, "Exceeded stackLimit in readValue().") << name;
        }
        break;
      default:  // i_: any answer will do, as long as there is one
        break;
    }
  }
  // An empty or partly filled directory would otherwise pass, as the loop would have little or
  // nothing to check.
  EXPECT_EQ(valid, 95);
  for (const auto& listed : kAcceptedInvalid)
    EXPECT_EQ(seen.count(listed.first), 1u) << listed.first;
}

// The counterpart of the duplicate-key branch in `TestParsingFiles`: the same reader with this one
// setting off accepts both files, so repeated names are the sole reason for their refusal.
TEST(Conformance, RepeatedNamesAreValidWithoutRejectDupKeys) {
  const std::string directory = grove_test::testDataPath("JSONTestSuite/test_parsing");
  ASSERT_TRUE(std::filesystem::is_directory(directory)) << directory;
  const std::unique_ptr<Json::CharReader> reader = strictReader(false);
  for (const std::string& name : kDuplicateKeys) {
    EXPECT_EQ(parseFile(*reader, directory + "/" + name).outcome, Outcome::accepted) << name;
  }
}

// No exception lists here: y files must be accepted and n files refused, without regard to
// `kAcceptedInvalid` or `kDuplicateKeys`.
TEST(Conformance, Rfc8259ModeDecidesEveryFileAsTheSuiteDoes) {
  const std::string directory = grove_test::testDataPath("JSONTestSuite/test_parsing");
  ASSERT_TRUE(std::filesystem::is_directory(directory)) << directory;
  const std::unique_ptr<Json::CharReader> reader = rfc8259Reader();
  int valid = 0;
  int invalid = 0;
  for (const std::filesystem::path& path : suiteFiles(directory)) {
    const std::string name = path.filename().string();
    const Result result = parseFile(*reader, path.string());
    // Placed ahead of the letter checks so that it covers i_ files too, whose verdict is otherwise
    // left open.
    if (result.outcome == Outcome::limit) {
      EXPECT_EQ(result.detail, "Exceeded stackLimit in readValue().") << name;
    }
    if (name[0] == 'y') {
      ++valid;
      EXPECT_EQ(result.outcome, Outcome::accepted) << name << "\n" << result.detail;
    } else if (name[0] == 'n') {
      ++invalid;
      EXPECT_NE(result.outcome, Outcome::accepted) << name;
    }
  }
  EXPECT_EQ(valid, 95);
  // The n checks pass on anything but `accepted`, so this count is what shows that the invalid
  // files were there to be read.
  EXPECT_EQ(invalid, 188);
}

// The failure cases of json.org's JSON_checker. RFC 8259 allows two of them: a scalar root
// (the checker wants an object or array, as "strictRoot" does) and 20 levels of nesting (the
// checker stops at 20; the RFC lets a reader set its own limit, here 1000).
TEST(Conformance, Rfc8259ModeOnTheJsonCheckerFailures) {
  const struct {
    const char* text;
    // Doubles as the exact return value expected from `parse`, so a true row must be accepted, not
    // just permitted.
    bool allowedByTheRfc;
  } cases[] = {
      {"\"A JSON payload should be an object or array, not a string.\"", true},
      {"[\"Unclosed array\"", false},
      {"{unquoted_key: \"keys must be quoted\"}", false},
      {"[\"extra comma\",]", false},
      {"[\"double extra comma\",,]", false},
      {"[   , \"<-- missing value\"]", false},
      {"[\"Comma after the close\"],", false},
      {"[\"Extra close\"]]", false},
      {"{\"Extra comma\": true,}", false},
      {"{\"Extra value after close\": true} \"misplaced quoted value\"", false},
      {"{\"Illegal expression\": 1 + 2}", false},
      {"{\"Illegal invocation\": alert()}", false},
      {"{\"Numbers cannot have leading zeroes\": 013}", false},
      {"{\"Numbers cannot be hex\": 0x14}", false},
      {"[\"Illegal backslash escape: \\x15\"]", false},
      {"[\\naked]", false},
      {"[\"Illegal backslash escape: \\017\"]", false},
      {"[[[[[[[[[[[[[[[[[[[[\"Too deep\"]]]]]]]]]]]]]]]]]]]]", true},
      {"{\"Missing colon\" null}", false},
      {"{\"Double colon\":: null}", false},
      {"{\"Comma instead of colon\", null}", false},
      {"[\"Colon instead of comma\": false]", false},
      {"[\"Bad value\", truth]", false},
      {"['single quote']", false},
      {"[\"\ttab\tcharacter\tin\tstring\t\"]", false},
      {"[\"tab\\   character\\   in\\  string\\  \"]", false},
      {"[\"line\nbreak\"]", false},
      {"[\"line\\\nbreak\"]", false},
      {"[0e]", false},
      {"[0e+]", false},
      {"[0e+-1]", false},
      {"{\"Comma instead if closing brace\": true,", false},
      {"[\"mismatch\"}", false},
  };
  const std::unique_ptr<Json::CharReader> reader = rfc8259Reader();
  for (const auto& c : cases) {
    // Built from a C string, so a case added with a NUL byte inside would be cut off there and
    // need an explicit length.
    const std::string text = c.text;
    Json::Value root;
    EXPECT_EQ(reader->parse(text.data(), text.data() + text.size(), &root, nullptr),
              c.allowedByTheRfc)
        << text;
  }
}

}  // namespace

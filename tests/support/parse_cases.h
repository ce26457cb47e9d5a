// Tables of parse cases for the reader tests: each text with its settings, the described root,
// and the errors expected: their exact text and their codes.
#ifndef GROVE_PARSE_CASES_H
#define GROVE_PARSE_CASES_H

#include "error_text.h"
#include "reader_support.h"
#include "test_support.h"

#include <memory>
#include <string>
#include <vector>

namespace grove_test {

/// A parse outcome: the described root, and the errors (none on success).
struct ParseCase {
  const char* name;
  std::string text;
  std::vector<Setting> settings;
  const char* root;
  ExpectedErrors errors;
};

/// The codes of the errors `CharReader::parseStructured` reports for `text` under `settings`.
inline std::vector<Json::ReaderErrorCode> errorCodes(const std::string& text,
                                                     const std::vector<Setting>& settings) {
  Json::CharReaderBuilder builder;
  for (const Setting& setting : settings) builder[setting.first] = setting.second;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::vector<Json::ReaderError> records;
  reader->parseStructured(text.data(), text.data() + text.size(), &root, &records);
  std::vector<Json::ReaderErrorCode> codes;
  for (const Json::ReaderError& record : records) codes.push_back(record.code);
  return codes;
}

/// Parses the text of each case with its settings and checks the outcome: the root, the error
/// text, and the codes of the error records.
inline void expectCases(const std::vector<ParseCase>& cases) {
  for (const ParseCase& c : cases) {
    const Parsed parsed = parseWith(c.text, c.settings);
    EXPECT_EQ(parsed.ok, c.errors.empty()) << c.name;
    EXPECT_EQ(parsed.errors, c.errors.text) << c.name;
    EXPECT_EQ(errorCodes(c.text, c.settings), c.errors.codes) << c.name;
    EXPECT_EQ(describe(parsed.root), c.root) << c.name;
  }
}

}  // namespace grove_test

#endif  // GROVE_PARSE_CASES_H

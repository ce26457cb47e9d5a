// Tables of parse cases for the reader tests: each text with its settings, the described root
// and the exact error text.
#ifndef GROVE_PARSE_CASES_H
#define GROVE_PARSE_CASES_H

#include "reader_support.h"
#include "test_support.h"

#include <string>
#include <vector>

namespace grove_test {

/// A parse outcome: the described root, and the exact error text ("" on success).
struct ParseCase {
  const char* name;
  std::string text;
  std::vector<Setting> settings;
  const char* root;
  std::string errors;
};

/// Parses the text of each case with its settings and checks the outcome.
inline void expectCases(const std::vector<ParseCase>& cases) {
  for (const ParseCase& c : cases) {
    const Parsed parsed = parseWith(c.text, c.settings);
    EXPECT_EQ(parsed.ok, c.errors.empty()) << c.name;
    EXPECT_EQ(parsed.errors, c.errors) << c.name;
    EXPECT_EQ(describe(parsed.root), c.root) << c.name;
  }
}

}  // namespace grove_test

#endif  // GROVE_PARSE_CASES_H

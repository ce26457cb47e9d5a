// Every code of ReaderErrorCode has its message: the one its comment in types.h quotes, read
// from the header itself so that a code added there without a message fails here.
#include "reader/errors.h"

#include <grove/types.h>

#include "test_support.h"

#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

struct DocumentedCode {
  std::string name;
  int value;
  std::string comment;  // the line of documentation above it
};

std::vector<DocumentedCode> documentedCodes() {
  std::ifstream header(GROVE_SOURCE_DIR "/include/grove/types.h");
  EXPECT_TRUE(header.is_open());
  const std::regex enumerator(R"(^\s*([A-Za-z0-9]+) = ([0-9]+),?$)");
  std::vector<DocumentedCode> codes;
  std::string line;
  std::string comment;
  bool inside = false;
  while (std::getline(header, line)) {
    if (line.rfind("enum class ReaderErrorCode", 0) == 0) inside = true;
    if (!inside) continue;
    if (line == "};") break;
    std::smatch match;
    const auto at = line.find("/// ");
    if (at != std::string::npos) {
      comment = line.substr(at + 4);
    } else if (std::regex_match(line, match, enumerator)) {
      codes.push_back({match[1], std::stoi(match[2]), comment});
    }
  }
  return codes;
}

// The message a comment documents for the argument "ARG": a quoted text, or a quoted prefix
// and suffix around the argument (`"Duplicate key: '" + name + "'"`), or the argument alone
// when the comment quotes nothing (errors whose text is the caller's).
std::string documentedMessage(const std::string& comment) {
  std::smatch match;
  if (std::regex_search(comment, match, std::regex(R"re(^"([^"]*)" \+ [^"]+ \+ "([^"]*)")re"))) {
    return match.str(1) + "ARG" + match.str(2);
  }
  if (std::regex_search(comment, match, std::regex(R"re(^"([^"]*)")re"))) return match.str(1);
  return "ARG";
}

TEST(ReaderMessages, EveryCodeHasItsDocumentedMessage) {
  const std::vector<DocumentedCode> codes = documentedCodes();
  ASSERT_EQ(codes.size(), 26u) << "a new code needs its message in src/reader/errors.cpp and "
                                  "its number here";
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const DocumentedCode& code = codes[i];
    SCOPED_TRACE(code.name);
    EXPECT_EQ(code.value, static_cast<int>(i) + 1) << "codes are numbered from 1 without gaps";
    const std::string message =
        Json::detail::errorMessage(static_cast<Json::ReaderErrorCode>(code.value), "ARG");
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(message, documentedMessage(code.comment));
  }
}

}  // namespace

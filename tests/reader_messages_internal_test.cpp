// Every code of ReaderErrorCode has its message: the one its comment in types.h quotes, read
// from the header itself so that a code added there without a message fails here.
#include "reader/errors.h"

#include <grove/types.h>

#include "test_support.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

struct DocumentedCode {
  std::string name;
  int value;
  std::string comment;  // the first line of its documentation
};

// The enumerators of ReaderErrorCode in types.h, each with the first line of its comment.
std::vector<DocumentedCode> documentedCodes() {
  std::ifstream header(GROVE_SOURCE_DIR "/include/grove/types.h");
  EXPECT_TRUE(header.is_open());
  std::vector<DocumentedCode> codes;
  std::string line;
  std::string comment;
  bool inside = false;
  bool inComment = false;
  while (std::getline(header, line)) {
    if (line.rfind("enum class ReaderErrorCode", 0) == 0) inside = true;
    if (!inside) continue;
    if (line == "};") break;
    const std::size_t slashes = line.find("/// ");
    const std::size_t equals = line.find(" = ");
    if (slashes != std::string::npos) {
      if (!inComment) comment = line.substr(slashes + 4);
      inComment = true;
    } else if (equals != std::string::npos) {
      inComment = false;
      const std::size_t name = line.find_first_not_of(' ');
      codes.push_back(
          {line.substr(name, equals - name), std::stoi(line.substr(equals + 3)), comment});
    }
  }
  return codes;
}

// The quoted text that starts at `at` (a double quote), or "" when there is none.
std::string quoted(const std::string& text, std::size_t at) {
  if (at >= text.size() || text[at] != '"') return "";
  return text.substr(at + 1, text.find('"', at + 1) - at - 1);
}

// The message a comment documents for the argument "ARG": a quoted text, or a quoted prefix
// and suffix around the argument (`"Duplicate key: '" + name + "'"`), or the argument alone
// when the comment quotes nothing (errors whose text is the caller's).
std::string documentedMessage(const std::string& comment) {
  if (comment.empty() || comment[0] != '"') return "ARG";
  const std::string first = quoted(comment, 0);
  const std::size_t after = first.size() + 2;
  if (comment.compare(after, 3, " + ") != 0) return first;
  const std::size_t second = comment.find(" + \"", after + 3);
  return first + "ARG" + quoted(comment, second + 3);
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

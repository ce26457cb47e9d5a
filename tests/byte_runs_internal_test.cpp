// Runs of digits (found and valued) and of whitespace, found a word at a time, against the
// byte-by-byte reading: every run length around the word size, every byte that can end a run,
// and runs that end the text.
#include "reader/byte_runs.h"

#include "test_support.h"

#include <cstdint>
#include <string>

namespace {

using Json::detail::accumulateDigits;
using Json::detail::skipDigits;
using Json::detail::skipWhitespace;

struct Naive {
  std::size_t length;
  std::uint64_t value;
};

Naive naiveRun(const std::string& text, std::size_t from) {
  Naive run{0, 0};
  while (from + run.length < text.size() && Json::detail::isDigit(text[from + run.length])) {
    run.value = run.value * 10 + static_cast<unsigned>(text[from + run.length] - '0');
    ++run.length;
  }
  return run;
}

// `text` from `from` to its end (so that no byte past it is readable to a sanitizer), read both
// ways; `readable` bytes before `from` may also be read.
void expectSameRun(const std::string& text, std::size_t from, const std::string& what) {
  const std::string copy = text;  // its own block, ending exactly with the text and its NUL
  const char* begin = copy.data() + from;
  const char* end = copy.data() + copy.size();
  const Naive naive = naiveRun(copy, from);
  EXPECT_EQ(static_cast<std::size_t>(skipDigits(begin, end) - begin), naive.length) << what;
  std::uint64_t value = 7;  // digits are appended to what is there
  const char* runEnd = accumulateDigits(copy.data(), begin, end, value);
  EXPECT_EQ(static_cast<std::size_t>(runEnd - begin), naive.length) << what;
  std::uint64_t expected = 7;
  for (std::size_t i = 0; i < naive.length; ++i) expected = expected * 10 + 0;
  expected += naive.value;
  EXPECT_EQ(value, expected) << what;
}

TEST(ByteRunsInternal, DigitsOfEveryRunLengthAndEveryEndingByte) {
  for (std::size_t length = 0; length <= 19; ++length) {
    std::string digits;
    for (std::size_t i = 0; i < length; ++i) digits += static_cast<char>('0' + (i * 7 + 3) % 10);
    for (int byte = 0; byte < 256; ++byte) {
      const char ending = static_cast<char>(byte);
      if (Json::detail::isDigit(ending)) continue;
      const std::string what =
          std::to_string(length) + " digits, then byte " + std::to_string(byte);
      // Followed by more text, and ending the text; with and without bytes before the run.
      expectSameRun(digits + ending + "12345678", 0, what + ", more after");
      expectSameRun("xxxxxxxx" + digits + ending, 8, what + ", at the end");
      expectSameRun(digits + ending, 0, what + ", alone");
    }
    expectSameRun(digits, 0, std::to_string(length) + " digits, nothing else");
    expectSameRun("-" + digits, 1, std::to_string(length) + " digits after a sign");
  }
}

// Whitespace runs mixing all four whitespace bytes, ended by every other byte.
TEST(ByteRunsInternal, WhitespaceOfEveryRunLengthAndEveryEndingByte) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  for (std::size_t length = 0; length <= 19; ++length) {
    std::string run;
    for (std::size_t i = 0; i < length; ++i) run += " \t\n\r "[(i * 3) % 5];
    for (int byte = 0; byte < 256; ++byte) {
      const char ending = static_cast<char>(byte);
      if (isSpace(ending)) continue;
      for (const std::string& text : {run + ending + "        ", run + ending}) {
        const std::string copy = text;
        const char* end = skipWhitespace(copy.data(), copy.data() + copy.size());
        EXPECT_EQ(static_cast<std::size_t>(end - copy.data()), length)
            << length << " whitespace bytes, then byte " << byte;
      }
    }
    const std::string copy = run;
    EXPECT_EQ(skipWhitespace(copy.data(), copy.data() + copy.size()), copy.data() + copy.size());
  }
}

}  // namespace

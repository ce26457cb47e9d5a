// Runs of digits, of whitespace and of plain text, and the next of two bytes, found several bytes
// at a time, against the byte-by-byte reading: every run length around the word sizes, every byte
// that can end a run, and runs that end the text.
#include "reader/byte_runs.h"

#include "test_support.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace {

using Json::detail::eightDigitsValue;
using Json::detail::findEither;
using Json::detail::leadingDigits;
using Json::detail::loadLowFirst;
using Json::detail::skipDigits;
using Json::detail::skipPlainText;
using Json::detail::skipWhitespace;

using Skip = std::function<const char*(const char*, const char*)>;

// `skip` over every run of 0 to 40 bytes made by `runByte`, ended by each byte that `belongs`
// refuses, both followed by more text and at the very end of the text (each text in a block of
// its own, so that a sanitizer sees any read past it).
void expectEveryRun(const Skip& skip, const std::function<bool(char)>& belongs,
                    const std::function<char(std::size_t)>& runByte, const char* what) {
  for (std::size_t length = 0; length <= 40; ++length) {
    std::string run;
    for (std::size_t i = 0; i < length; ++i) run += runByte(i);
    for (int byte = 0; byte < 256; ++byte) {
      const char ending = static_cast<char>(byte);
      if (belongs(ending)) continue;
      for (const std::string& text : {run + ending + "0123456789 \t\"", run + ending}) {
        const std::string copy = text;
        const char* end = skip(copy.data(), copy.data() + copy.size());
        EXPECT_EQ(static_cast<std::size_t>(end - copy.data()), length)
            << what << ": " << length << " bytes, then byte " << byte;
      }
    }
    const std::string copy = run;
    EXPECT_EQ(skip(copy.data(), copy.data() + copy.size()), copy.data() + copy.size())
        << what << ": " << length << " bytes alone";
  }
}

TEST(ByteRunsInternal, Digits) {
  expectEveryRun(
      skipDigits, [](char c) { return c >= '0' && c <= '9'; },
      [](std::size_t i) { return static_cast<char>('0' + (i * 7 + 3) % 10); }, "digits");
}

// The word steps of the digit runs and of the integer decoding, on the bytes as they lie in
// memory: every byte at every place of eight digits, and numbers of eight digits.
TEST(ByteRunsInternal, EightDigitWords) {
  for (int at = 0; at < 8; ++at) {
    for (int byte = 0; byte < 256; ++byte) {
      char bytes[] = "31415926";
      bytes[at] = static_cast<char>(byte);
      const bool digit = byte >= '0' && byte <= '9';
      EXPECT_EQ(leadingDigits(loadLowFirst<std::uint64_t>(bytes)), digit ? 8 : at)
          << "byte " << byte << " at " << at;
    }
  }
  for (std::uint32_t value = 0; value < 100000000; value += 9901) {
    for (const std::uint32_t number : {value, 99999999 - value}) {
      char bytes[9];
      std::snprintf(bytes, sizeof bytes, "%08u", static_cast<unsigned>(number));
      ASSERT_EQ(eightDigitsValue(loadLowFirst<std::uint64_t>(bytes)), number) << bytes;
    }
  }
}

TEST(ByteRunsInternal, Whitespace) {
  expectEveryRun(
      skipWhitespace, [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; },
      [](std::size_t i) { return " \t\n\r "[(i * 3) % 5]; }, "whitespace");
}

TEST(ByteRunsInternal, PlainText) {
  expectEveryRun(
      skipPlainText,
      [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80;
      },
      [](std::size_t i) { return " a~\x7F\"\\0"[i % 7]; }, "plain text");
}

TEST(ByteRunsInternal, EitherOfTwoBytes) {
  const auto skip = [](const char* begin, const char* end) {
    return findEither(begin, end, '"', '\\');
  };
  expectEveryRun(
      skip, [](char c) { return c != '"' && c != '\\'; },
      [](std::size_t i) { return "ab\x01\xff{ '"[i % 7]; }, "quote or backslash");
}

}  // namespace

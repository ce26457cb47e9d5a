// The scans for bytes a quoted string cannot hold raw: every scan the library has, against a
// byte-by-byte model, for every byte value at every position of texts of every length around
// the scans' step sizes.
#include "writer/special_bytes.h"

#include "test_support.h"

#include <string>
#include <vector>

namespace {

using Scan = const unsigned char* (*)(const unsigned char*, const unsigned char*, bool);

// The bytes a quoted string cannot hold raw, as the JSON grammar and the high-byte escaping
// define them; without that escaping, the lead byte of an encoded surrogate.
bool special(unsigned char c, bool escapeHigh) {
  return c < 0x20 || c == '"' || c == '\\' || (escapeHigh ? c >= 0x80 : c == 0xED);
}

std::vector<std::pair<const char*, Scan>> scans() {
  std::vector<std::pair<const char*, Scan>> all = {{"words", Json::detail::findSpecialByWords}};
#if defined(__SSE2__) && !defined(GROVE_NO_SSE2)
  all.emplace_back("sse2", Json::detail::findSpecialBySse2);
#endif
  return all;
}

TEST(SpecialBytes, EveryScanFindsTheFirstSpecialByte) {
  for (const auto& scan : scans()) {
    for (const bool escapeHigh : {false, true}) {
      for (std::size_t length = 0; length <= 40; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
          for (unsigned byte = 0; byte < 256; ++byte) {
            // A second special byte after the first must not be the one found.
            std::string text(length, 'a');
            text[at] = static_cast<char>(byte);
            if (at + 1 < length) text[length - 1] = '"';
            const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
            const auto* end = begin + length;
            const unsigned char* expected = begin;
            while (expected != end && !special(*expected, escapeHigh)) {
              ++expected;
            }
            ASSERT_EQ(scan.second(begin, end, escapeHigh) - begin, expected - begin)
                << scan.first << " escapeHigh " << escapeHigh << " length " << length << " at "
                << at << " byte " << byte;
          }
        }
      }
    }
  }
}

TEST(SpecialBytes, EachByteIsClassedByTheGrammar) {
  for (unsigned byte = 0; byte < 256; ++byte) {
    for (const bool escapeHigh : {false, true}) {
      EXPECT_EQ(Json::detail::isSpecialByte(static_cast<unsigned char>(byte), escapeHigh),
                special(static_cast<unsigned char>(byte), escapeHigh))
          << byte << " " << escapeHigh;
    }
  }
}

TEST(SpecialBytes, PlainTextHasNone) {
  const std::string text(100, 'z');
  const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
  for (const auto& scan : scans()) {
    for (std::size_t length = 0; length <= text.size(); ++length) {
      EXPECT_EQ(scan.second(begin, begin + length, true), begin + length) << scan.first;
    }
  }
}

}  // namespace

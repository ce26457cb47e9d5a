// Runs of digits, of whitespace and of plain text, and the next quote or backslash, found several
// bytes at a time where the machine allows.
#ifndef GROVE_SRC_READER_BYTE_RUNS_H
#define GROVE_SRC_READER_BYTE_RUNS_H

#include "detail/words.h"

#include <cstdint>

namespace Json {
namespace detail {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// How many of the word's bytes, from the first, are digits (0 to 8). A byte minus '0' is a digit
// when below 10; adding 0x76 sets the top bit of every larger byte (and of bytes past 0x7F, which
// the OR sets anyway). A carry only moves into later bytes, so the first flagged byte is exact.
inline int leadingDigits(std::uint64_t word) {
  constexpr std::uint64_t kZeros = 0x3030303030303030u;
  constexpr std::uint64_t kTopBits = 0x8080808080808080u;
  const std::uint64_t offsets = word ^ kZeros;
  const std::uint64_t flags = ((offsets + 0x7676767676767676u) | offsets) & kTopBits;
  return flags == 0 ? 8 : __builtin_ctzll(flags) / 8;
}

// The number written by the eight digits of `word` (each byte a digit, the first lowest):
// pairs, then fours, then all eight combined by multiplications in the lanes of the word.
inline std::uint32_t eightDigitsValue(std::uint64_t word) {
  constexpr std::uint64_t kLowLanes = 0x000000FF000000FFu;
  constexpr std::uint64_t kHundredAndMillion = 100 + (std::uint64_t{1000000} << 32);
  constexpr std::uint64_t kOneAndTenThousand = 1 + (std::uint64_t{10000} << 32);
  word -= 0x3030303030303030u;
  word = word * 10 + (word >> 8);
  word =
      ((word & kLowLanes) * kHundredAndMillion + ((word >> 16) & kLowLanes) * kOneAndTenThousand) >>
      32;
  return static_cast<std::uint32_t>(word);
}

inline bool isWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

/// The end of the run of whitespace starting at `current`.
inline const char* skipWhitespace(const char* current, const char* end) {
#if defined(__SSE2__) && !defined(GROVE_NO_SSE2)
  // Sixteen bytes at a time: the lanes equal to one of the four whitespace bytes.
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i carriageReturn = _mm_set1_epi8('\r');
  while (end - current >= 16) {
    const __m128i bytes = loadLanes(current);
    const __m128i blank = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, space), _mm_cmpeq_epi8(bytes, tab)),
        _mm_or_si128(_mm_cmpeq_epi8(bytes, lineFeed), _mm_cmpeq_epi8(bytes, carriageReturn)));
    const unsigned others = ~static_cast<unsigned>(_mm_movemask_epi8(blank)) & 0xFFFFu;
    if (others != 0) return current + __builtin_ctz(others);
    current += 16;
  }
#endif
  while (current != end && isWhitespace(*current)) ++current;
  return current;
}

/// The first byte at or after `current` that is `first` or `second`, or `end`.
inline const char* findEither(const char* current, const char* end, char first, char second) {
#if defined(__SSE2__) && !defined(GROVE_NO_SSE2)
  const __m128i firsts = _mm_set1_epi8(first);
  const __m128i seconds = _mm_set1_epi8(second);
  while (end - current >= 16) {
    const __m128i bytes = loadLanes(current);
    const unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, firsts), _mm_cmpeq_epi8(bytes, seconds))));
    if (hits != 0) return current + __builtin_ctz(hits);
    current += 16;
  }
#endif
  while (current != end && *current != first && *current != second) ++current;
  return current;
}

inline bool isPlainText(char c) { return static_cast<unsigned char>(c) - 0x20u < 0x60u; }

/// The end of the run of bytes 0x20 to 0x7F starting at `current`: ASCII text without control
/// bytes.
inline const char* skipPlainText(const char* current, const char* end) {
#if defined(__SSE2__) && !defined(GROVE_NO_SSE2)
  // As signed bytes, exactly those above 0x1F: the bytes of 0x80 and above are negative.
  const __m128i belowText = _mm_set1_epi8(0x1F);
  while (end - current >= 16) {
    const __m128i bytes = loadLanes(current);
    const unsigned others =
        ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(bytes, belowText))) & 0xFFFFu;
    if (others != 0) return current + __builtin_ctz(others);
    current += 16;
  }
#endif
  while (current != end && isPlainText(*current)) ++current;
  return current;
}

/// The end of the run of digits starting at `current`; forced inline, as the number scan's
/// inner step.
[[gnu::always_inline]] inline const char* skipDigits(const char* current, const char* end) {
  while (end - current >= 8) {
    const int count = leadingDigits(loadLowFirst<std::uint64_t>(current));
    current += count;
    if (count < 8) return current;
  }
  while (current != end && isDigit(*current)) ++current;
  return current;
}

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_READER_BYTE_RUNS_H

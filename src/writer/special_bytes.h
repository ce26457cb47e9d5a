// Finding the bytes of a text that a quoted string cannot hold raw, many bytes per step.
#ifndef GROVE_WRITER_SPECIAL_BYTES_H
#define GROVE_WRITER_SPECIAL_BYTES_H

#include "detail/words.h"

#include <cstddef>
#include <cstdint>

namespace Json {
namespace detail {

namespace special_bytes {

// The lead byte of the three-byte forms from U+D000 to U+DFFF, the surrogates among them.
constexpr unsigned char kSurrogateLead = 0xED;

// For each byte: bit 0 set when it is special without escaping high bytes, bit 1 when it is
// special with them escaped. Without that escaping the lead byte 0xED is still special: it may
// begin an encoded low surrogate, which only its escape writes so that it reads back.
struct ByteClasses {
  unsigned char bits[256];
};
constexpr ByteClasses makeByteClasses() {
  ByteClasses classes{};
  for (unsigned c = 0; c < 256; ++c) {
    const bool always = c < 0x20 || c == '"' || c == '\\';
    classes.bits[c] = static_cast<unsigned char>((always || c == kSurrogateLead ? 1 : 0) |
                                                 (always || c >= 0x80 ? 2 : 0));
  }
  return classes;
}
constexpr ByteClasses kByteClasses = makeByteClasses();

}  // namespace special_bytes

/// Whether `c` cannot be copied raw into a quoted string: the quote, the backslash, a control,
/// and, when `escapeHigh`, a byte of 0x80 and above, else the lead byte 0xED (which may begin
/// an encoded low surrogate).
[[gnu::always_inline]] inline bool isSpecialByte(unsigned char c, bool escapeHigh) {
  return (special_bytes::kByteClasses.bits[c] & (escapeHigh ? 2 : 1)) != 0;
}

namespace special_bytes {

constexpr std::uint64_t kEachByte = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;
// Four bytes of plain letters, to widen a four-byte word.
constexpr std::uint32_t kPlainWord = 0x61616161u;

// The high bit of some byte is set when some byte of `word` is below `bound` (at most 0x80).
// Only "some byte" is exact: borrows may mark bytes after the first such one as well.
constexpr std::uint64_t anyByteBelow(std::uint64_t word, unsigned int bound) {
  return (word - kEachByte * bound) & ~word & kHighBits;
}

// Whether some byte of `word` is special; `highMask` is kHighBits to escape high bytes, else 0.
// With high bytes escaped the 0xED test finds nothing more.
[[gnu::always_inline]] inline bool anySpecial(std::uint64_t word, std::uint64_t highMask) {
  return ((word & highMask) | anyByteBelow(word, 0x20) | anyByteBelow(word ^ (kEachByte * '"'), 1) |
          anyByteBelow(word ^ (kEachByte * '\\'), 1) |
          anyByteBelow(word ^ (kEachByte * kSurrogateLead), 1)) != 0;
}

[[gnu::always_inline]] inline const unsigned char* byteByByte(const unsigned char* p,
                                                              const unsigned char* end,
                                                              bool escapeHigh) {
  for (; p != end; ++p) {
    if (isSpecialByte(*p, escapeHigh)) return p;
  }
  return end;
}

}  // namespace special_bytes

/// The first special byte in [p, end), or `end`, tested eight bytes per step in a machine
/// word; a text of 4 to 7 bytes as two words of four that overlap.
[[gnu::always_inline]] inline const unsigned char* findSpecialByWords(const unsigned char* p,
                                                                      const unsigned char* end,
                                                                      bool escapeHigh) {
  using namespace special_bytes;
  const std::uint64_t highMask = escapeHigh ? kHighBits : 0;
  const std::ptrdiff_t length = end - p;
  if (length >= 8) {
    for (; end - p > 8; p += 8) {
      if (anySpecial(loadLowFirst<std::uint64_t>(p), highMask)) {
        return byteByByte(p, p + 8, escapeHigh);
      }
    }
    // The last eight bytes, some perhaps tested already.
    if (!anySpecial(loadLowFirst<std::uint64_t>(end - 8), highMask)) return end;
  } else if (length >= 4) {
    constexpr std::uint64_t kPlainHalf = std::uint64_t{kPlainWord} << 32;
    if (!anySpecial(loadLowFirst<std::uint32_t>(p) | kPlainHalf, highMask) &&
        !anySpecial(loadLowFirst<std::uint32_t>(end - 4) | kPlainHalf, highMask)) {
      return end;
    }
  }
  return byteByByte(p, end, escapeHigh);
}

#if defined(__SSE2__) && !defined(GROVE_NO_SSE2)
namespace special_bytes {

// Bit i is set when byte i of `bytes` is special.
[[gnu::always_inline]] inline unsigned specialMask(__m128i bytes, bool escapeHigh) {
  // Signed, a byte below 0x20 is a control or, being negative, a byte of 0x80 and above;
  // unsigned, only a control.
  const __m128i low = escapeHigh ? _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20))
                                 : _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(0x1F)), bytes);
  const __m128i quote = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'));
  const __m128i backslash = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'));
  // With high bytes escaped this finds nothing more.
  const __m128i surrogateLead =
      _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(kSurrogateLead)));
  return static_cast<unsigned>(_mm_movemask_epi8(
      _mm_or_si128(_mm_or_si128(low, surrogateLead), _mm_or_si128(quote, backslash))));
}

[[gnu::always_inline]] inline unsigned specialMask(const unsigned char* p, bool escapeHigh) {
  return specialMask(loadLanes(p), escapeHigh);
}

// The first special byte of a text from `p` to `end` tested as a head and a tail of `half`
// bytes each, which overlap when the text is shorter than two halves; `mask` has the head's
// bits below the tail's. A special byte in the overlap shows in the head first.
[[gnu::always_inline]] inline const unsigned char* firstOfHalves(unsigned mask, unsigned half,
                                                                 const unsigned char* p,
                                                                 const unsigned char* end) {
  if (mask == 0) return end;
  const unsigned head = mask & ((1u << half) - 1);
  return head != 0 ? p + __builtin_ctz(head) : end - half + (__builtin_ctz(mask) - half);
}

}  // namespace special_bytes

/// The first special byte in [p, end), or `end`, tested 16 bytes per step, the last step
/// overlapping the one before; a text of 4 to 15 bytes as a head and a tail that overlap.
[[gnu::always_inline]] inline const unsigned char* findSpecialBySse2(const unsigned char* p,
                                                                     const unsigned char* end,
                                                                     bool escapeHigh) {
  using namespace special_bytes;
  const std::ptrdiff_t length = end - p;
  if (length >= 16) {
    for (; end - p > 16; p += 16) {
      if (const unsigned mask = specialMask(p, escapeHigh)) return p + __builtin_ctz(mask);
    }
    // The last 16 bytes, less those tested already.
    const unsigned mask = specialMask(end - 16, escapeHigh) >> (p - (end - 16));
    return mask != 0 ? p + __builtin_ctz(mask) : end;
  }
  if (length >= 8) {
    const __m128i bytes =
        _mm_set_epi64x(static_cast<long long>(loadLowFirst<std::uint64_t>(end - 8)),
                       static_cast<long long>(loadLowFirst<std::uint64_t>(p)));
    return firstOfHalves(specialMask(bytes, escapeHigh), 8, p, end);
  }
  if (length >= 4) {
    const __m128i bytes = _mm_set_epi32(static_cast<int>(kPlainWord), static_cast<int>(kPlainWord),
                                        static_cast<int>(loadLowFirst<std::uint32_t>(end - 4)),
                                        static_cast<int>(loadLowFirst<std::uint32_t>(p)));
    return firstOfHalves(specialMask(bytes, escapeHigh), 4, p, end);
  }
  return byteByByte(p, end, escapeHigh);
}
#endif

/// The first special byte in [p, end), or `end`, by the fastest scan the machine has.
[[gnu::always_inline]] inline const unsigned char* findSpecial(const unsigned char* p,
                                                               const unsigned char* end,
                                                               bool escapeHigh) {
#if defined(__SSE2__) && !defined(GROVE_NO_SSE2)
  return findSpecialBySse2(p, end, escapeHigh);
#else
  return findSpecialByWords(p, end, escapeHigh);
#endif
}

}  // namespace detail
}  // namespace Json

#endif  // GROVE_WRITER_SPECIAL_BYTES_H

// String quoting: a word-at-a-time scan for bytes to escape, then escapes and UTF-8 decoding.
#include "writer/quoting.h"

#include <grove/writer.h>

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Json {
namespace detail {
namespace {

constexpr unsigned int kReplacementCharacter = 0xFFFD;

// "00" "01" ... "ff": the lowercase pair for k is at 2k and 2k + 1.
constexpr std::array<char, 512> makeHexPairs() {
  constexpr char kDigits[] = "0123456789abcdef";
  std::array<char, 512> pairs{};
  for (unsigned int k = 0; k < 256; ++k) {
    pairs[2 * k] = kDigits[k >> 4];
    pairs[2 * k + 1] = kDigits[k & 0xF];
  }
  return pairs;
}
constexpr std::array<char, 512> kHexPairs = makeHexPairs();

constexpr std::uint64_t kEachByte = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// The high bit of some byte is set when some byte of `word` is below `bound` (at most 0x80).
// Only "some byte" is exact: borrows may mark bytes after the first such one as well.
constexpr std::uint64_t anyByteBelow(std::uint64_t word, unsigned int bound) {
  return (word - kEachByte * bound) & ~word & kHighBits;
}

// Whether some byte of `word` cannot be copied raw: the quote, the backslash, a control, or a
// byte with a bit of `highMask` (the high bits, or none).
GROVE_WRITER_INLINE bool anySpecial(std::uint64_t word, std::uint64_t highMask) {
  return ((word & highMask) | anyByteBelow(word, 0x20) | anyByteBelow(word ^ (kEachByte * '"'), 1) |
          anyByteBelow(word ^ (kEachByte * '\\'), 1)) != 0;
}

GROVE_WRITER_INLINE std::uint64_t load8(const unsigned char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// A four-byte word widened so that its upper half tests as plain text.
GROVE_WRITER_INLINE std::uint64_t load4(const unsigned char* p) {
  std::uint32_t word;
  std::memcpy(&word, p, sizeof word);
  return word | (std::uint64_t{0x61616161} << 32);
}

GROVE_WRITER_INLINE bool isSpecial(unsigned char c, bool escapeHigh) {
  return c < 0x20 || c == '"' || c == '\\' || (escapeHigh && c >= 0x80);
}

#if defined(__SSE2__)
// Bit i is set when byte i of the 16 at `p` cannot be copied raw.
GROVE_WRITER_INLINE unsigned specialMask(const unsigned char* p, bool escapeHigh) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // Signed, a byte below 0x20 is a control or, being negative, a byte of 0x80 and above;
  // unsigned, only a control.
  const __m128i low = escapeHigh ? _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20))
                                 : _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(0x1F)), bytes);
  const __m128i quote = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'));
  const __m128i backslash = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'));
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_or_si128(low, _mm_or_si128(quote, backslash))));
}
#endif

// The first byte in [p, end) that cannot be copied raw: the quote, the backslash, a control,
// or, when `escapeHigh`, a byte of 0x80 and above. Long texts are tested 16 bytes per step,
// the last step overlapping the one before; short ones by words that overlap in the middle.
const unsigned char* findSpecial(const unsigned char* p, const unsigned char* end,
                                 bool escapeHigh) {
  const std::ptrdiff_t length = end - p;
#if defined(__SSE2__)
  if (length >= 16) {
    for (; end - p > 16; p += 16) {
      if (const unsigned mask = specialMask(p, escapeHigh)) return p + __builtin_ctz(mask);
    }
    // The last 16 bytes, less those tested already.
    const unsigned mask = specialMask(end - 16, escapeHigh) >> (p - (end - 16));
    return mask != 0 ? p + __builtin_ctz(mask) : end;
  }
#endif
  const std::uint64_t highMask = escapeHigh ? kHighBits : 0;
  if (length >= 8) {
    for (; end - p > 8; p += 8) {
      if (anySpecial(load8(p), highMask)) break;
    }
    if (end - p <= 8 && !anySpecial(load8(end - 8), highMask)) return end;
  } else if (length >= 4) {
    if (!anySpecial(load4(p), highMask) && !anySpecial(load4(end - 4), highMask)) return end;
  }
  for (; p != end; ++p) {
    if (isSpecial(*p, escapeHigh)) return p;
  }
  return end;
}

// The second character of the short escape of `c`, or 0 when it has none.
char shortEscape(unsigned char c) {
  switch (c) {
    case '"':
      return '"';
    case '\\':
      return '\\';
    case '\b':
      return 'b';
    case '\f':
      return 'f';
    case '\n':
      return 'n';
    case '\r':
      return 'r';
    case '\t':
      return 't';
    default:
      return 0;
  }
}

// "\u" and the four lowercase hexadecimal digits of the low 16 bits of `codeUnit`.
char* writeUnicodeEscape(char* out, unsigned int codeUnit) {
  const unsigned int high = (codeUnit >> 8) & 0xFF;
  const unsigned int low = codeUnit & 0xFF;
  out[0] = '\\';
  out[1] = 'u';
  std::memcpy(out + 2, &kHexPairs[2 * high], 2);
  std::memcpy(out + 4, &kHexPairs[2 * low], 2);
  return out + 6;
}

// The longest escape of one step: a surrogate pair.
constexpr std::size_t kMaxEscapeLength = 12;

// Decodes the UTF-8 sequence led by *p without checking continuation bytes, writes it as one
// escape or a surrogate pair at `*out` (advancing it), and returns the first byte after the
// bytes consumed. A lead that announces more bytes than remain, or none of 0xF8 and above, is
// replaced alone by U+FFFD.
const unsigned char* writeDecodedSequence(char** out, const unsigned char* p,
                                          const unsigned char* end) {
  struct Form {
    unsigned int leadBits;  // value bits of the lead byte
    unsigned int minimum;   // smallest code point not overlong in this length
  };
  static constexpr Form kForms[5] = {{0, 0}, {0, 0}, {0x1F, 0x80}, {0x0F, 0x800}, {0x07, 0x10000}};
  const unsigned int lead = *p;
  const std::ptrdiff_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 0;
  if (length == 0 || end - p < length) {
    *out = writeUnicodeEscape(*out, kReplacementCharacter);
    return p + 1;
  }
  unsigned int codePoint = lead & kForms[length].leadBits;
  for (std::ptrdiff_t i = 1; i < length; ++i) codePoint = (codePoint << 6) | (p[i] & 0x3Fu);
  if (codePoint < kForms[length].minimum || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    *out = writeUnicodeEscape(*out, kReplacementCharacter);
  } else if (codePoint >= 0x10000) {
    const unsigned int offset = codePoint - 0x10000;
    *out = writeUnicodeEscape(*out, 0xD800 + ((offset >> 10) & 0x3FF));
    *out = writeUnicodeEscape(*out, 0xDC00 + (offset & 0x3FF));
  } else {
    *out = writeUnicodeEscape(*out, codePoint);
  }
  return p + length;
}

// Writes the escape of the byte at `p` (a byte `findSpecial` stopped at) and returns the
// first byte after the bytes it stands for.
const unsigned char* writeEscape(TextSink& out, const unsigned char* p, const unsigned char* end) {
  char* at = out.room(kMaxEscapeLength);
  if (*p >= 0x80) {
    p = writeDecodedSequence(&at, p, end);
  } else if (const char second = shortEscape(*p)) {
    at[0] = '\\';
    at[1] = second;
    at += 2;
    ++p;
  } else {
    at = writeUnicodeEscape(at, *p);
    ++p;
  }
  out.commit(at);
  return p;
}

}  // namespace

void writeQuoted(TextSink& out, const char* text, std::size_t length, bool emitUTF8) {
  if (text == nullptr) return;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* const end = p + length;
  // With emitUTF8 the high bytes are copied raw, so they need no slow path either.
  const bool escapeHigh = !emitUTF8;
  const unsigned char* special = findSpecial(p, end, escapeHigh);
  if (special == end) {
    char* at = out.room(length + 2);
    at[0] = '"';
    copyBytes(at + 1, text, length);
    at[length + 1] = '"';
    out.commit(at + length + 2);
    return;
  }
  out.put('"');
  for (;;) {
    out.put(reinterpret_cast<const char*>(p), static_cast<std::size_t>(special - p));
    if (special == end) break;
    p = writeEscape(out, special, end);
    special = findSpecial(p, end, escapeHigh);
  }
  out.put('"');
}

}  // namespace detail

String valueToQuotedString(const char* value) {
  // The length travels as size_t here so that texts beyond 4 GiB are not cut short.
  String quoted;
  {
    detail::TextSink sink(quoted, nullptr);
    detail::writeQuoted(sink, value, std::strlen(value), false);
  }
  return quoted;
}

}  // namespace Json

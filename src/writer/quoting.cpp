// String quoting: escapes, and UTF-8 decoded into \u escapes.
#include "writer/quoting.h"

#include <grove/writer.h>

#include "writer/special_bytes.h"

#include <array>
#include <cstdint>
#include <cstring>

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

// Whether the three bytes at `p` are a low surrogate (U+DC00 to U+DFFF) in the three-byte
// form, as a lone "\udc00" escape reads: no UTF-8, but what that escape alone writes back.
bool isEncodedLowSurrogate(const unsigned char* p, const unsigned char* end) {
  return end - p >= 3 && p[0] == 0xED && (p[1] & 0xF0u) == 0xB0u && (p[2] & 0xC0u) == 0x80u;
}

// Decodes the UTF-8 sequence led by *p, writes it as one escape or a surrogate pair at `*out`
// (advancing it), and returns the first byte after the bytes consumed. A lead that announces
// more bytes than remain, or none of 0xF8 and above, is replaced alone by U+FFFD. A byte that
// is not a continuation byte (10xxxxxx) where the lead announced one ends the sequence: the
// lead and the continuation bytes before that byte give one U+FFFD, and the scan resumes at
// that byte, so that no character after a broken sequence is lost. An encoded high surrogate
// is U+FFFD too; an encoded low surrogate is its own escape.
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
  // Each length decoded in straight code: text in other scripts is mostly runs of these. With
  // its top bits flipped a continuation byte is its six value bits, and any other byte is 0x40
  // or more, which `stray` collects.
  unsigned int codePoint = 0;
  unsigned int stray = 0;
  switch (length) {
    case 2: {
      const unsigned int b1 = p[1] ^ 0x80u;
      codePoint = (lead & kForms[2].leadBits) << 6 | b1;
      stray = b1;
      break;
    }
    case 3: {
      const unsigned int b1 = p[1] ^ 0x80u;
      const unsigned int b2 = p[2] ^ 0x80u;
      codePoint = (lead & kForms[3].leadBits) << 12 | b1 << 6 | b2;
      stray = b1 | b2;
      break;
    }
    default: {
      const unsigned int b1 = p[1] ^ 0x80u;
      const unsigned int b2 = p[2] ^ 0x80u;
      const unsigned int b3 = p[3] ^ 0x80u;
      codePoint = (lead & kForms[4].leadBits) << 18 | b1 << 12 | b2 << 6 | b3;
      stray = b1 | b2 | b3;
      break;
    }
  }
  // One branch for every fault: well-formed text takes none of them.
  if ((stray > 0x3F) | (codePoint < kForms[length].minimum) | (codePoint - 0xD800u < 0x400u)) {
    *out = writeUnicodeEscape(*out, kReplacementCharacter);
    if (stray <= 0x3F) return p + length;
    std::ptrdiff_t consumed = 1;
    while ((p[consumed] & 0xC0u) == 0x80u) ++consumed;
    return p + consumed;
  }
  if (codePoint >= 0x10000) {
    const unsigned int offset = codePoint - 0x10000;
    *out = writeUnicodeEscape(*out, 0xD800 + ((offset >> 10) & 0x3FF));
    *out = writeUnicodeEscape(*out, 0xDC00 + (offset & 0x3FF));
  } else {
    *out = writeUnicodeEscape(*out, codePoint);
  }
  return p + length;
}

// Writes the escape of the byte at `p` (a byte `findSpecial` stopped at) and returns the
// first byte after the bytes it stands for. Without `escapeHigh` the only high byte stopped at
// is 0xED, copied unless it begins an encoded low surrogate.
const unsigned char* writeEscape(TextSink& out, const unsigned char* p, const unsigned char* end,
                                 bool escapeHigh) {
  char* at = out.room(kMaxEscapeLength);
  if (*p >= 0x80) {
    if (escapeHigh || isEncodedLowSurrogate(p, end)) {
      p = writeDecodedSequence(&at, p, end);
    } else {
      *at++ = static_cast<char>(*p++);
    }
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

// The text from `special`, its first byte that needs an escape, to its end, then the closing
// quote; kept out of line so that the copy of a plain text saves no registers for it.
template <bool kEscapeHigh>
[[gnu::noinline]] void writeEscapedRest(TextSink& out, const unsigned char* p,
                                        const unsigned char* special, const unsigned char* end) {
  out.put('"');
  for (;;) {
    out.put(reinterpret_cast<const char*>(p), static_cast<std::size_t>(special - p));
    if (special == end) break;
    p = writeEscape(out, special, end, kEscapeHigh);
    // Text in other scripts is a run of escapes: it goes on without a scan each time.
    while (p != end && isSpecialByte(*p, kEscapeHigh)) p = writeEscape(out, p, end, kEscapeHigh);
    special = findSpecial(p, end, kEscapeHigh);
  }
  out.put('"');
}

// The texts `copyBytes` copies without a call.
constexpr std::size_t kShortText = 64;

// `text`, which needs no escape, quoted at `at`; returns the end.
[[gnu::always_inline]] inline char* putQuotedPlain(char* at, const char* text, std::size_t length) {
  at[0] = '"';
  copyBytes(at + 1, text, length);
  at[length + 1] = '"';
  return at + length + 2;
}

// A text that needs no escape but a call to copy it or to grow the sink.
[[gnu::noinline]] void writeQuotedPlain(TextSink& out, const char* text, std::size_t length) {
  out.commit(putQuotedPlain(out.room(length + 2), text, length));
}

// The choice of `emitUTF8` made once per text, so that the scan tests a constant. Everything
// that calls out is reached by a jump, so that a short text that fits saves no registers.
template <bool kEscapeHigh>
void writeQuotedAs(TextSink& out, const char* text, std::size_t length) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* const end = p + length;
  const unsigned char* special = findSpecial(p, end, kEscapeHigh);
  if (special != end) {
    writeEscapedRest<kEscapeHigh>(out, p, special, end);
  } else if (length > kShortText || !out.fits(length + 2)) {
    writeQuotedPlain(out, text, length);
  } else {
    out.commit(putQuotedPlain(out.room(length + 2), text, length));
  }
}

}  // namespace

void writeQuoted(TextSink& out, const char* text, std::size_t length, bool emitUTF8) {
  // With emitUTF8 the high bytes are copied raw, so they need no slow path either.
  if (emitUTF8) {
    writeQuotedAs<false>(out, text, length);
  } else {
    writeQuotedAs<true>(out, text, length);
  }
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

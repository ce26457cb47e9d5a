// String tokens to bytes: escapes, \u escapes with surrogate pairs, and UTF-8 encoding; and the
// RFC 8259 check of their raw bytes.
#include "reader/decoding.h"

#include "reader/byte_runs.h"

namespace Json {
namespace detail {
namespace {

void appendUtf8(unsigned codePoint, String& out) {
  if (codePoint <= 0x7F) {
    out += static_cast<char>(codePoint);
  } else if (codePoint <= 0x7FF) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint <= 0xFFFF) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint <= 0x10FFFF) {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Exactly four hex digits at `current` (just after the 'u').
bool decodeUnicodeEscapeSequence(const Token& token, const char*& current, const char* end,
                                 unsigned& unicode, ErrorList& errors) {
  if (end - current < 4) {
    return errors.add(ReaderErrorCode::unicodeEscapeTooShort, token, current);
  }
  unicode = 0;
  for (int i = 0; i < 4; ++i) {
    const int digit = hexValue(*current++);
    if (digit < 0) {
      return errors.add(ReaderErrorCode::unicodeEscapeNotHex, token, current);
    }
    unicode = unicode * 16 + static_cast<unsigned>(digit);
  }
  return true;
}

// One \u escape, or two when the first is a high surrogate: the second must then be a low
// surrogate, since any other code unit there would be lost in the pair.
bool decodeUnicodeCodePoint(const Token& token, const char*& current, const char* end,
                            unsigned& unicode, ErrorList& errors) {
  if (!decodeUnicodeEscapeSequence(token, current, end, unicode, errors)) return false;
  if (unicode < 0xD800 || unicode > 0xDBFF) return true;
  if (end - current < 6) {
    return errors.add(ReaderErrorCode::surrogatePairTooShort, token, current);
  }
  const bool backslash = *current++ == '\\';
  if (!backslash || *current++ != 'u') {
    return errors.add(ReaderErrorCode::surrogateSecondHalfMissing, token, current);
  }
  const char* const secondHalf = current;
  unsigned surrogate = 0;
  if (!decodeUnicodeEscapeSequence(token, current, end, surrogate, errors)) return false;
  if (surrogate < 0xDC00 || surrogate > 0xDFFF) {
    return errors.add(ReaderErrorCode::surrogateSecondHalfMissing, token, secondHalf);
  }
  unicode = 0x10000 + ((unicode & 0x3FF) << 10) + (surrogate & 0x3FF);
  return true;
}

// The length of the well-formed UTF-8 sequence at `current`, or 0 when there is none: the
// second byte's range depends on the lead byte, which rules out overlong forms (E0, F0),
// surrogates (ED) and code points above U+10FFFF (F4).
int wellFormedLength(const char* current, const char* end) {
  const unsigned lead = static_cast<unsigned char>(*current);
  int length = 0;
  unsigned low = 0x80;
  unsigned high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;  // a continuation byte, or a lead byte that no sequence uses
  }
  if (end - current < length) return 0;
  const unsigned second = static_cast<unsigned char>(current[1]);
  if (second < low || second > high) return 0;
  for (int i = 2; i < length; ++i) {
    if ((static_cast<unsigned char>(current[i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

char simpleEscape(char letter) {
  switch (letter) {
    case '"':
      return '"';
    case '/':
      return '/';
    case '\\':
      return '\\';
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    default:
      return 0;
  }
}

}  // namespace

bool checkStringBytes(const Token& token, ErrorList& errors) {
  const char* current = token.start + 1;
  const char* end = token.end - 1;
  for (;;) {
    current = skipPlainText(current, end);
    if (current == end) return true;
    if (static_cast<unsigned char>(*current) < 0x20) {
      return errors.add(ReaderErrorCode::controlCharacter, token, current);
    }
    const int length = wellFormedLength(current, end);
    if (length == 0) return errors.add(ReaderErrorCode::invalidUtf8, token, current);
    current += length;
  }
}

bool decodeString(const Token& token, String& decoded, ErrorList& errors) {
  const char* current = token.start + 1;  // past the opening quote
  const char* end = token.end - 1;        // at the closing quote
  decoded.reserve(decoded.size() + static_cast<size_t>(end - current));
  while (current != end) {
    const char* run = current;
    while (current != end && *current != '\\') ++current;
    decoded.append(run, current);
    if (current == end) break;
    // The scanner pairs every backslash with a byte, so this guards tokens from elsewhere.
    if (++current == end) return errors.add(ReaderErrorCode::emptyEscape, token, current);
    const char letter = *current++;
    if (letter == 'u') {
      unsigned unicode = 0;
      if (!decodeUnicodeCodePoint(token, current, end, unicode, errors)) return false;
      appendUtf8(unicode, decoded);
      continue;
    }
    const char replacement = simpleEscape(letter);
    if (replacement == 0) return errors.add(ReaderErrorCode::badEscape, token, current);
    decoded += replacement;
  }
  return true;
}

}  // namespace detail
}  // namespace Json

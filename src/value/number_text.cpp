// Number text: integers from a stack buffer filled backwards; doubles from their exactly rounded
// significant digits, or through std::to_chars where those do not apply.
#include "value/number_text.h"

#include "detail/words.h"
#include "value/significant_digits.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Json {
namespace detail {
namespace {

// Rows: special floats on, off. Columns: NaN, negative infinity, positive infinity.
constexpr const char* kSpecialTexts[2][3] = {{"NaN", "-Infinity", "Infinity"},
                                             {"null", "-1e+9999", "1e+9999"}};

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// 20 digits and a sign, with room to spare.
constexpr std::size_t kIntegerBufferSize = 25;

// Every double's exact decimal expansion has at most 767 significant digits and 1074 digits
// after the point, so beyond this precision "%.*g" and "%.*f" add only zeros that the trimming
// removes again: capping here changes no text and keeps the buffer bounded.
constexpr unsigned int kMaxUsefulPrecision = 1100;

// Sign, 309 integer digits, the point and the capped fraction, plus slack.
constexpr std::size_t kLongTextCapacity = 1536;

constexpr std::uint32_t kEightDigits = 100000000;

// The eight digits of `value` (below 10^8, leading zeros included) in one word, the first
// digit in the lowest byte. The digits are split in lanes of the word, four digits, then two,
// then one per byte, by multiplications that stand for the divisions: (v * 10486) >> 20 is
// v / 100 below 43699, and (v * 103) >> 10 is v / 10 below 179.
std::uint64_t eightDigitsWord(std::uint32_t value) {
  const std::uint64_t fours = value / 10000 | std::uint64_t{value % 10000} << 32;
  const std::uint64_t hundreds = ((fours * 10486) >> 20) & 0x0000007F0000007Fu;
  const std::uint64_t twos = hundreds | (fours - hundreds * 100) << 16;
  const std::uint64_t tens = ((twos * 103) >> 10) & 0x000F000F000F000Fu;
  return (tens | (twos - tens * 10) << 8) + 0x3030303030303030u;
}

// Writes the eight digits of `value` (below 10^8, leading zeros included) at `out`.
void writeEightDigits(char* out, std::uint32_t value) {
  storeLowFirst(out, eightDigitsWord(value));
}

// The text of a 17-digit number (leading and trailing zeros included) in registers: the first
// eight digits, the next eight and the last, each the first lowest.
struct DigitWords {
  std::uint64_t first;
  std::uint64_t second;
  std::uint64_t last;
};

DigitWords seventeenDigitWords(std::uint64_t value) {
  constexpr std::uint64_t kNineDigits = std::uint64_t{kEightDigits} * 10;
  const auto tail = static_cast<std::uint32_t>(value % kNineDigits);
  return {eightDigitsWord(static_cast<std::uint32_t>(value / kNineDigits)),
          eightDigitsWord(tail / 10), '0' + tail % 10};
}

// The number of digits of `words` without their trailing zeros (the first digit is not zero):
// from the highest byte that is not '0', found by counting leading zero bits.
int significantCount(const DigitWords& words) {
  constexpr std::uint64_t kZeros = 0x3030303030303030u;
  const std::uint64_t first = words.first - kZeros;
  const std::uint64_t second = words.second - kZeros;
  // Each run of eight has its last digit in the highest byte.
  const int inFirst = 1 + (63 - __builtin_clzll(first | 1)) / 8;
  const int inSecond = 9 + (63 - __builtin_clzll(second | 1)) / 8;
  const int withoutLast = second != 0 ? inSecond : inFirst;
  return words.last != '0' ? kMaxSignificantDigits : withoutLast;
}

// `word` with a point put after its first `count` bytes (0 to 7) and the bytes after it moved up
// by one; the last byte moves out.
std::uint64_t withPoint(std::uint64_t word, int count) {
  const std::uint64_t kept = ~(~std::uint64_t{0} << (8 * count));
  return (word & kept) | std::uint64_t{'.'} << (8 * count) | ((word << 8) & ~(kept << 8 | 0xFF));
}

// Stores the 17 digits of `words` at `out`, and a point after the first `whole` (1 to 16) of
// them, by three word stores: 24 bytes. Writing the text in registers spares the loads of a
// move, which would wait for the stores of the digits to complete.
void storeWithPoint(char* out, const DigitWords& words, int whole) {
  std::uint64_t first = words.first;
  std::uint64_t second = words.second;
  std::uint64_t third = second >> 56 | words.last << 8;
  if (whole < 8) {
    second = first >> 56 | second << 8;
    first = withPoint(first, whole);
  } else if (whole < 16) {
    second = withPoint(second, whole - 8);
  } else {
    third = '.' | words.last << 8;
  }
  storeLowFirst(out, first);
  storeLowFirst(out + 8, second);
  storeLowFirst(out + 16, third);
}

// Stores the 17 digits of `words` at `out`: 24 bytes.
void storeDigits(char* out, const DigitWords& words) {
  storeLowFirst(out, words.first);
  storeLowFirst(out + 8, words.second);
  storeLowFirst(out + 16, words.last);
}

// Writes the digits of `value` so that they end just before `end`; returns the first digit.
// Eight digits at a time, then pairs from a table in 32-bit arithmetic.
char* writeDigitsBackwards(char* end, LargestUInt value) {
  while (value >= kEightDigits) {
    end -= 8;
    writeEightDigits(end, static_cast<std::uint32_t>(value % kEightDigits));
    value /= kEightDigits;
  }
  auto rest = static_cast<std::uint32_t>(value);
  while (rest >= 100) {
    end -= 2;
    std::memcpy(end, kDigitPairs + (rest % 100) * 2, 2);
    rest /= 100;
  }
  if (rest >= 10) {
    end -= 2;
    std::memcpy(end, kDigitPairs + rest * 2, 2);
  } else {
    *--end = static_cast<char>('0' + rest);
  }
  return end;
}

const char* specialText(double value, bool useSpecialFloats) {
  const int column = std::isnan(value) ? 0 : (value < 0 ? 1 : 2);
  return kSpecialTexts[useSpecialFloats ? 0 : 1][column];
}

// The exponent part of "%e": a sign and at least two digits.
char* writeExponent(char* out, int exponent) {
  *out++ = exponent < 0 ? '-' : '+';
  const auto magnitude = static_cast<unsigned int>(exponent < 0 ? -exponent : exponent);
  if (magnitude < 10) *out++ = '0';
  char digits[kIntegerBufferSize];
  char* const end = digits + sizeof digits;
  char* first = writeDigitsBackwards(end, magnitude);
  const auto length = static_cast<std::size_t>(end - first);
  std::memcpy(out, first, length);
  return out + length;
}

// Writes the `count` digits of `value` (from 10^(count - 1) to below 10^count) at `out`; the
// writers' default of 17 digits is three word stores (24 bytes).
void writeExactDigits(char* out, std::uint64_t value, int count) {
  if (count != kMaxSignificantDigits) {
    writeDigitsBackwards(out + count, value);
    return;
  }
  storeDigits(out, seventeenDigitWords(value));
}

// The "%.*g" layout of rounded digits, with ".0" after an integral text: trailing zeros
// dropped, then the exponent form when the exponent is below -4 or at least `count`. The
// digits are written in place and moved apart for the point by fixed-size moves of
// kMaxSignificantDigits bytes, so `out` needs that many bytes of room beyond the text (and 24
// bytes at least, for the digits' word stores).
char* layOutSignificant(char* out, const SignificantDigits& rounded, int count) {
  constexpr std::size_t kMove = kMaxSignificantDigits;
  writeExactDigits(out, rounded.digits, count);
  int length = count;
  while (length > 1 && out[length - 1] == '0') --length;
  const int exponent = rounded.exponent;
  if (exponent < -4 || exponent >= count) {
    if (length == 1) {
      ++out;
    } else {
      std::memmove(out + 2, out + 1, kMove - 1);
      out[1] = '.';
      out += length + 1;
    }
    *out++ = 'e';
    return writeExponent(out, exponent);
  }
  if (exponent < 0) {
    const int zeros = -exponent - 1;
    std::memmove(out + 2 + zeros, out, kMove);
    out[0] = '0';
    out[1] = '.';
    std::memset(out + 2, '0', static_cast<std::size_t>(zeros));
    return out + 2 + zeros + length;
  }
  const int whole = exponent + 1;
  // An exponent below `count` leaves every digit of the integral part written, zeros too.
  if (length <= whole) {
    std::memcpy(out + whole, ".0", 2);
    return out + whole + 2;
  }
  std::memmove(out + whole + 1, out + whole, kMove - 1);
  out[whole] = '.';
  return out + length + 1;
}

// "%.*g" of a finite `value` for a precision of at most 17, with ".0" after an integral text,
// into kNumberRoom bytes; nullptr when the digits are out of the exact arithmetic's range.
char* formatSignificantDigits(char* out, double value, unsigned int precision) {
  if (std::signbit(value)) *out++ = '-';
  if (value == 0) {
    std::memcpy(out, "0.0", 3);
    return out + 3;
  }
  // "%.0g" means one digit.
  const int count = precision == 0 ? 1 : static_cast<int>(precision);
  SignificantDigits rounded;
  if (!roundSignificant(std::fabs(value), count, &rounded)) return nullptr;
  return layOutSignificant(out, rounded, count);
}

// std::to_chars of a finite `value` in the form `precisionType` asks for. The shortest form is
// the one of fewer characters among the fixed and the exponent notations, fixed on a tie.
std::to_chars_result toChars(char* first, char* last, double value, unsigned int precision,
                             PrecisionType precisionType) {
  if (precisionType == shortestDigits) return std::to_chars(first, last, value);
  const bool fixed = precisionType != significantDigits;
  const int digits =
      static_cast<int>(precision < kMaxUsefulPrecision ? precision : kMaxUsefulPrecision);
  return std::to_chars(first, last, value,
                       fixed ? std::chars_format::fixed : std::chars_format::general, digits);
}

// Formats a finite `value` into [first, last) with std::to_chars and applies the ".0" and
// trimming rules; returns the end of the text, or nullptr when the room is too small (never
// for the shortest form, at most 24 characters).
char* formatFinite(char* first, char* last, double value, unsigned int precision,
                   PrecisionType precisionType) {
  // Two bytes stay free for the ".0".
  const std::to_chars_result result = toChars(first, last - 2, value, precision, precisionType);
  if (result.ec != std::errc()) return nullptr;
  char* end = result.ptr;
  bool hasPointOrExponent = false;
  for (const char* p = first; p != end; ++p) {
    if (*p == '.' || *p == 'e') {
      hasPointOrExponent = true;
      break;
    }
  }
  if (!hasPointOrExponent) {
    *end++ = '.';
    *end++ = '0';
  }
  if (precisionType == decimalPlaces) {
    // The text has a point with a digit before it, so end[-2] always exists here; the zero
    // right after the point stays, whatever the precision, so that the text reads back as a
    // double.
    while (end[-1] == '0' && end[-2] != '.') --end;
  }
  return end;
}

// The rare long text (large magnitude with "%.*f", or a large precision) is formatted in place.
void appendLongFinite(String& out, double value, unsigned int precision,
                      PrecisionType precisionType) {
  const std::size_t oldSize = out.size();
  for (std::size_t capacity = kLongTextCapacity;; capacity *= 2) {
    out.resize(oldSize + capacity);
    char* first = &out[oldSize];
    if (char* end = formatFinite(first, first + capacity, value, precision, precisionType)) {
      out.resize(oldSize + static_cast<std::size_t>(end - first));
      return;
    }
  }
}

// Writes the digits of `value` (below 10^8) at `out` without leading zeros, "0" for zero, and
// returns their end: the eight-digit word with its leading zeros shifted out, stored whole (so
// eight bytes are written whatever the length).
char* writeLeadingDigits(char* out, std::uint32_t value) {
  const std::uint64_t ones = eightDigitsWord(value);
  const std::uint64_t values = ones - 0x3030303030303030u;
  const int zeros = values == 0 ? 7 : __builtin_ctzll(values) / 8;
  const std::uint64_t digits = ones >> (8 * zeros);
  storeLowFirst(out, digits);
  return out + (8 - zeros);
}

// Writes the digits of `value` (1 to 99) at `out` from the pair table; returns their end.
char* writeOneOrTwoDigits(char* out, std::uint32_t value) {
  if (value < 10) {
    *out = static_cast<char>('0' + value);
    return out + 1;
  }
  std::memcpy(out, kDigitPairs + value * 2, 2);
  return out + 2;
}

// Writes the digits of `value` (below 10^8, not zero) before the eight-digit groups that
// follow it.
char* writeHighDigits(char* out, std::uint32_t value) {
  return value < 100 ? writeOneOrTwoDigits(out, value) : writeLeadingDigits(out, value);
}

char* writeDigits(char* out, LargestUInt value) {
  if (value < kEightDigits) return writeLeadingDigits(out, static_cast<std::uint32_t>(value));
  constexpr std::uint64_t kSixteenDigits = std::uint64_t{kEightDigits} * kEightDigits;
  if (value < kSixteenDigits) {
    const std::uint64_t high = value / kEightDigits;
    out = writeHighDigits(out, static_cast<std::uint32_t>(high));
    writeEightDigits(out, static_cast<std::uint32_t>(value - high * kEightDigits));
    return out + 8;
  }
  const std::uint64_t high = value / kSixteenDigits;
  const std::uint64_t rest = value - high * kSixteenDigits;
  out = writeHighDigits(out, static_cast<std::uint32_t>(high));
  writeEightDigits(out, static_cast<std::uint32_t>(rest / kEightDigits));
  writeEightDigits(out + 8, static_cast<std::uint32_t>(rest % kEightDigits));
  return out + 16;
}

// The number of decimal digits of `magnitude` (below 1000).
int exponentDigits(int magnitude) { return magnitude < 100 ? 2 : 3; }

// The shortest form of a finite `value`, as std::to_chars writes it, with ".0" after an
// integral text: the fixed notation when it is no longer than the exponent one ("%e" style,
// two exponent digits at least), else the exponent one. Into kNumberRoom bytes; nullptr when
// the digits are out of the exact arithmetic's range, or for a large integer (below).
char* formatShortest(char* out, double value) {
  if (std::signbit(value)) *out++ = '-';
  if (value == 0) {
    std::memcpy(out, "0.0", 3);
    return out + 3;
  }
  SignificantDigits shortest;
  if (!roundShortestPadded(std::fabs(value), &shortest)) return nullptr;
  const int exponent = shortest.exponent;
  // The 17 digits, trailing zeros included, are written by fixed word stores; the text is at
  // most 24 bytes of them and six before, which kNumberRoom holds.
  const DigitWords words = seventeenDigitWords(shortest.digits);
  const int count = significantCount(words);
  const auto length = static_cast<std::size_t>(count);
  // The usual case, a point between the digits: one character more than the digits, always
  // fewer than the exponent notation's.
  if (exponent >= 0 && exponent < count - 1) {
    storeWithPoint(out, words, exponent + 1);
    return out + length + 1;
  }
  const int magnitude = exponent < 0 ? -exponent : exponent;
  const int exponentLength = count + (count > 1 ? 1 : 0) + 2 + exponentDigits(magnitude);
  const int fixedLength = exponent >= 0 ? exponent + 1 : count + 1 - exponent;
  if (fixedLength > exponentLength) {
    if (count > 1) {
      storeWithPoint(out, words, 1);
      out += length + 1;
    } else {
      storeDigits(out, words);
      ++out;
    }
    *out++ = 'e';
    return writeExponent(out, exponent);
  }
  if (exponent < 0) {
    const auto zeros = static_cast<std::size_t>(-exponent - 1);
    std::memcpy(out, "0.00000", 8);
    storeDigits(out + 2 + zeros, words);
    return out + 2 + zeros + length;
  }
  const auto whole = static_cast<std::size_t>(exponent + 1);
  // From 2^53 on, an integer's shortest digits need not be its own, and std::to_chars writes
  // the integer itself in the fixed notation: that rare text is left to it. Below 2^53 an
  // integer has at most 16 digits, zeros included.
  constexpr double kTwoTo53 = 9007199254740992.0;
  if (whole > length && std::fabs(value) >= kTwoTo53) return nullptr;
  storeDigits(out, words);
  std::memcpy(out + whole, ".0", 2);
  return out + whole + 2;
}

}  // namespace

char* writeShortDouble(char* out, double value, bool useSpecialFloats, unsigned int precision,
                       PrecisionType precisionType) {
  // NaN fails this comparison too.
  if (!(std::fabs(value) <= std::numeric_limits<double>::max())) {
    const char* text = specialText(value, useSpecialFloats);
    const std::size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return out + length;
  }
  if (precisionType == significantDigits && precision <= kMaxSignificantDigits) {
    if (char* end = formatSignificantDigits(out, value, precision)) return end;
  }
  if (precisionType == shortestDigits) {
    if (char* end = formatShortest(out, value)) return end;
  }
  return formatFinite(out, out + kNumberRoom, value, precision, precisionType);
}

void appendDouble(String& out, double value, bool useSpecialFloats, unsigned int precision,
                  PrecisionType precisionType) {
  char buffer[kNumberRoom];
  if (char* end = writeShortDouble(buffer, value, useSpecialFloats, precision, precisionType)) {
    out.append(buffer, static_cast<std::size_t>(end - buffer));
    return;
  }
  appendLongFinite(out, value, precision, precisionType);
}

String formatDouble(double value, bool useSpecialFloats, unsigned int precision,
                    PrecisionType precisionType) {
  String text;
  appendDouble(text, value, useSpecialFloats, precision, precisionType);
  return text;
}

char* writeUInt(char* out, LargestUInt value) { return writeDigits(out, value); }

char* writeInt(char* out, LargestInt value) {
  if (value < 0) *out++ = '-';
  // Negating in the unsigned type also covers the most negative value.
  return writeDigits(out, value < 0 ? LargestUInt(0) - static_cast<LargestUInt>(value)
                                    : static_cast<LargestUInt>(value));
}

String formatInt(LargestInt value) {
  char buffer[kNumberRoom];
  return String(buffer, writeInt(buffer, value));
}

String formatUInt(LargestUInt value) {
  char buffer[kNumberRoom];
  return String(buffer, writeUInt(buffer, value));
}

}  // namespace detail
}  // namespace Json

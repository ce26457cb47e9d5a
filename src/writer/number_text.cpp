// Number text: integers from a stack buffer filled backwards, doubles through std::to_chars.
#include "writer/number_text.h"

#include <grove/writer.h>

#include <charconv>
#include <cmath>
#include <cstddef>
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

// Room for every "%.17g" text and most "%.*f" texts of ordinary magnitude.
constexpr std::size_t kShortTextCapacity = 64;

// Sign, 309 integer digits, the point and the capped fraction, plus slack.
constexpr std::size_t kLongTextCapacity = 1536;

// Writes the digits of `value` so that they end just before `end`; returns the first digit.
char* writeDigitsBackwards(char* end, LargestUInt value) {
  while (value >= 100) {
    end -= 2;
    std::memcpy(end, kDigitPairs + (value % 100) * 2, 2);
    value /= 100;
  }
  if (value >= 10) {
    end -= 2;
    std::memcpy(end, kDigitPairs + value * 2, 2);
  } else {
    *--end = static_cast<char>('0' + value);
  }
  return end;
}

const char* specialText(double value, bool useSpecialFloats) {
  const int column = std::isnan(value) ? 0 : (value < 0 ? 1 : 2);
  return kSpecialTexts[useSpecialFloats ? 0 : 1][column];
}

// Formats a finite `value` into [first, last) and applies the ".0" and trimming rules;
// returns the end of the text, or nullptr when the room is too small.
char* formatFinite(char* first, char* last, double value, unsigned int precision,
                   PrecisionType precisionType) {
  const bool fixed = precisionType != significantDigits;
  const int digits =
      static_cast<int>(precision < kMaxUsefulPrecision ? precision : kMaxUsefulPrecision);
  // Two bytes stay free for the ".0".
  const std::to_chars_result result =
      std::to_chars(first, last - 2, value,
                    fixed ? std::chars_format::fixed : std::chars_format::general, digits);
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
    // The text has a point with a digit before it, so end[-2] always exists here.
    while (end[-1] == '0') {
      if (end[-2] == '.') {
        if (precision == 0) end -= 2;
        break;
      }
      --end;
    }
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

}  // namespace

void appendDouble(String& out, double value, bool useSpecialFloats, unsigned int precision,
                  PrecisionType precisionType) {
  // NaN fails this comparison too.
  if (!(std::fabs(value) <= std::numeric_limits<double>::max())) {
    out.append(specialText(value, useSpecialFloats));
    return;
  }
  char buffer[kShortTextCapacity];
  if (char* end = formatFinite(buffer, buffer + sizeof buffer, value, precision, precisionType)) {
    out.append(buffer, end);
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

void appendUInt(String& out, LargestUInt value) {
  char buffer[kIntegerBufferSize];
  char* const end = buffer + sizeof buffer;
  out.append(writeDigitsBackwards(end, value), end);
}

void appendInt(String& out, LargestInt value) {
  char buffer[kIntegerBufferSize];
  char* const end = buffer + sizeof buffer;
  // Negating in the unsigned type also covers the most negative value.
  const LargestUInt magnitude = value < 0 ? LargestUInt(0) - static_cast<LargestUInt>(value)
                                          : static_cast<LargestUInt>(value);
  char* first = writeDigitsBackwards(end, magnitude);
  if (value < 0) *--first = '-';
  out.append(first, end);
}

}  // namespace detail

String valueToString(LargestInt value) {
  String text;
  detail::appendInt(text, value);
  return text;
}

String valueToString(LargestUInt value) {
  String text;
  detail::appendUInt(text, value);
  return text;
}

String valueToString(Int value) { return valueToString(static_cast<LargestInt>(value)); }

String valueToString(UInt value) { return valueToString(static_cast<LargestUInt>(value)); }

String valueToString(double value, unsigned int precision, PrecisionType precisionType) {
  return detail::formatDouble(value, false, precision, precisionType);
}

String valueToString(bool value) { return value ? "true" : "false"; }

}  // namespace Json

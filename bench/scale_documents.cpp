// The scaling run's documents, made from a fixed seed so that every run parses the same text.
#include "scale_documents.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace bench {
namespace {

using Random = std::mt19937_64;

void appendNumber(std::string& text, Random& random) {
  char digits[32];
  char* end = digits;
  std::uint64_t pick = random();
  switch (pick % 8) {
    case 0:
    case 1: {  // integers, as counts and identifiers
      auto value = static_cast<std::int64_t>(random() % 2000000000) - 1000000000;
      end = std::to_chars(digits, digits + sizeof digits, value).ptr;
      break;
    }
    case 2: {  // exponents across the range of doubles
      double mantissa = std::uniform_real_distribution<double>(1, 10)(random);
      int exponent = static_cast<int>(random() % 601) - 300;
      end = std::to_chars(digits, digits + sizeof digits, mantissa * std::pow(10.0, exponent)).ptr;
      break;
    }
    default: {  // coordinates with all their digits, as in geographic data
      double value = std::uniform_real_distribution<double>(-180, 180)(random);
      end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    }
  }
  text.append(digits, end);
}

// A bijection of the numbers below 2^48 that scatters neighbours: each step (a shift folded in,
// a multiplication by an odd number) can be undone modulo 2^48.
std::uint64_t scatter48(std::uint64_t value) {
  constexpr std::uint64_t kMask = (1ull << 48) - 1;
  value ^= value >> 24;
  value = (value * 0x9E3779B97F4Bull) & kMask;
  value ^= value >> 24;
  value = (value * 0xC2B2AE3D27D5ull) & kMask;
  return value ^ (value >> 24);
}

// Keys are 12 hex digits of the index scattered: distinct, in a random-looking order, so the
// object's map is filled at random places as with real keys (a plain multiple of the index
// modulo 2^48 would come in a regular order whose locality changes with the count).
void appendMember(std::string& text, Random& random, std::uint64_t index) {
  static const char kHex[] = "0123456789abcdef";
  std::uint64_t key = scatter48(index);
  text += '"';
  for (int shift = 44; shift >= 0; shift -= 4) text += kHex[(key >> shift) & 15];
  text += "\":";
  std::uint64_t pick = random();
  switch (pick % 6) {
    case 0:
      text += "true";
      break;
    case 1:
      text += "null";
      break;
    case 2:
      text += "\"v";
      for (int shift = 20; shift >= 0; shift -= 4) text += kHex[(pick >> (shift + 8)) & 15];
      text += '"';
      break;
    default: {
      char digits[24];
      text.append(digits, std::to_chars(digits, digits + sizeof digits, pick >> 44).ptr);
    }
  }
}

// Pieces of text drawn at random: words, with now and then an escape or a character of two to
// four UTF-8 bytes, so the reader's fast path and its escape decoding both take part.
const std::vector<std::string>& textPieces() {
  static const std::vector<std::string> pieces = [] {
    static const char* const kSpecial[] = {"\\n",      "\\\"",         "\\\\",
                                           "\\t",      "\\u00e9",      "\\ud83d\\ude00",
                                           "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80",
                                           "/"};
    Random random(7);
    std::vector<std::string> made;
    for (int i = 0; i < 4096; ++i) {
      std::string piece;
      if (i % 16 == 0) piece = kSpecial[random() % std::size(kSpecial)];
      std::size_t letters = 1 + random() % 10;
      for (std::size_t j = 0; j < letters; ++j) piece += static_cast<char>('a' + random() % 26);
      piece += ' ';
      made.push_back(piece);
    }
    return made;
  }();
  return pieces;
}

// Lengths from 1 KiB to 1 MiB, evenly spread on a log scale; the last string ends where the
// document does.
void appendString(std::string& text, Random& random, std::size_t room) {
  const std::vector<std::string>& pieces = textPieces();
  double scale = std::uniform_real_distribution<double>(10, 20)(random);
  std::size_t length = std::min(static_cast<std::size_t>(std::exp2(scale)), room);
  std::size_t end = text.size() + length;
  text += '"';
  while (text.size() < end) text += pieces[random() % pieces.size()];
  text += '"';
}

}  // namespace

const char* shapeName(Shape shape) {
  switch (shape) {
    case Shape::numbers:
      return "number array";
    case Shape::members:
      return "object with many keys";
    case Shape::strings:
      return "long strings";
  }
  return "";
}

std::string generateDocument(Shape shape, std::size_t bytes) {
  Random random(20261221 + static_cast<int>(shape));
  std::string text;
  text.reserve(bytes + 64);
  text += shape == Shape::members ? '{' : '[';
  for (std::uint64_t index = 0; text.size() + 1 < bytes; ++index) {
    if (index) text += ',';
    switch (shape) {
      case Shape::numbers:
        appendNumber(text, random);
        break;
      case Shape::members:
        appendMember(text, random, index);
        break;
      case Shape::strings:
        appendString(text, random, bytes - text.size());
        break;
    }
  }
  text += shape == Shape::members ? '}' : ']';
  return text;
}

std::string nestedArrays(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

}  // namespace bench

// memcmp's order over short byte runs, without a call: member keys are short, and every map
// lookup compares several of them.
#ifndef GROVE_SRC_VALUE_KEY_COMPARE_H
#define GROVE_SRC_VALUE_KEY_COMPARE_H

#include "detail/words.h"

#include <cstdint>

namespace Json {
namespace detail {

// Compares two words of bytes as memcmp does: equal words need no byte order, and reversed, a
// word read with its first byte lowest has its first byte weighing most.
template <typename Word>
inline int compareWords(const char* left, const char* right) {
  const Word a = loadLowFirst<Word>(left);
  const Word b = loadLowFirst<Word>(right);
  if (a == b) return 0;
  return byteSwap(a) < byteSwap(b) ? -1 : 1;
}

/// memcmp's order over `count` bytes: words of eight or four bytes, the last one overlapping
/// the bytes before it (found equal already), and single bytes below four.
inline int compareText(const char* left, const char* right, unsigned count) {
  if (count >= 8) {
    for (unsigned at = 0; count - at > 8; at += 8) {
      if (const int order = compareWords<std::uint64_t>(left + at, right + at)) return order;
    }
    return compareWords<std::uint64_t>(left + count - 8, right + count - 8);
  }
  if (count >= 4) {
    if (const int order = compareWords<std::uint32_t>(left, right)) return order;
    return compareWords<std::uint32_t>(left + count - 4, right + count - 4);
  }
  for (unsigned at = 0; at != count; ++at) {
    const unsigned char a = static_cast<unsigned char>(left[at]);
    const unsigned char b = static_cast<unsigned char>(right[at]);
    if (a != b) return a < b ? -1 : 1;
  }
  return 0;
}

/// The order of two member names, negative, zero or positive: memcmp's over their common
/// length, then the shorter first.
inline int compareKeyTexts(const char* left, unsigned leftLength, const char* right,
                           unsigned rightLength) {
  const int order = compareText(left, right, leftLength < rightLength ? leftLength : rightLength);
  if (order != 0) return order;
  return leftLength < rightLength ? -1 : leftLength != rightLength ? 1 : 0;
}

/// The first four of `length` bytes at `text`, zeros past the end, the first byte most
/// significant: two keys whose prefixes differ are ordered as their prefixes are (a shorter key
/// is padded with the lowest byte, and sorts first on a common prefix anyway).
inline std::uint32_t keyPrefix(const char* text, unsigned length) {
  if (length >= 4) return byteSwap(loadLowFirst<std::uint32_t>(text));
  std::uint32_t prefix = 0;
  for (unsigned at = 0; at != length; ++at)
    prefix |= std::uint32_t(static_cast<unsigned char>(text[at])) << (24 - 8 * at);
  return prefix;
}

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_VALUE_KEY_COMPARE_H

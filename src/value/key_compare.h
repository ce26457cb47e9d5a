// memcmp's order over short byte runs, without a call: member keys are short, and every map
// lookup compares several of them.
#ifndef GROVE_SRC_VALUE_KEY_COMPARE_H
#define GROVE_SRC_VALUE_KEY_COMPARE_H

#include <cstdint>
#include <cstring>

namespace Json {
namespace detail {

#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
// Compares words read in the byte order in which their first byte weighs most.
template <typename Word>
inline int compareWords(const char* left, const char* right) {
  Word a;
  Word b;
  std::memcpy(&a, left, sizeof a);
  std::memcpy(&b, right, sizeof b);
  if (a == b) return 0;
  if constexpr (sizeof(Word) == 8) {
    return __builtin_bswap64(a) < __builtin_bswap64(b) ? -1 : 1;
  } else {
    return __builtin_bswap32(a) < __builtin_bswap32(b) ? -1 : 1;
  }
}
#endif

/// memcmp's order over `count` bytes. Where the machine allows, words of eight or four bytes
/// are compared, the last one overlapping the bytes before it (found equal already).
inline int compareText(const char* left, const char* right, unsigned count) {
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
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
#endif
  for (unsigned at = 0; at != count; ++at) {
    const unsigned char a = static_cast<unsigned char>(left[at]);
    const unsigned char b = static_cast<unsigned char>(right[at]);
    if (a != b) return a < b ? -1 : 1;
  }
  return 0;
}

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_VALUE_KEY_COMPARE_H

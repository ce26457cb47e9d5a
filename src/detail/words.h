// A few bytes as one machine word: loads and stores in a byte order fixed whatever the
// machine's, so that the word-at-a-time scans of keys, input and output text run the same on
// every machine; and the loads of the 16-byte SSE2 scans.
#ifndef GROVE_SRC_DETAIL_WORDS_H
#define GROVE_SRC_DETAIL_WORDS_H

#include <cstdint>
#include <cstring>
#include <type_traits>

// The SSE2 scans are compiled where the compiler targets SSE2, unless the build asks for the
// portable scans (GROVE_NO_SSE2, set by the CMake option GROVE_PORTABLE_SCAN). Every scan with
// SSE2 code tests this same condition.
#if defined(__SSE2__) && !defined(GROVE_NO_SSE2)
#include <emmintrin.h>
#endif

namespace Json {
namespace detail {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ || __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__,
              "the word loads know little-endian and big-endian machines only");

/// Whether the machine keeps the first byte of a word in its lowest bits.
constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

inline std::uint32_t byteSwap(std::uint32_t word) { return __builtin_bswap32(word); }
inline std::uint64_t byteSwap(std::uint64_t word) { return __builtin_bswap64(word); }

/// The `Word` (std::uint32_t or std::uint64_t) of the bytes at `bytes`, the first byte lowest:
/// the byte at `bytes + i` is `(word >> (8 * i)) & 0xFF`.
template <typename Word>
inline Word loadLowFirst(const void* bytes) {
  static_assert(std::is_same_v<Word, std::uint32_t> || std::is_same_v<Word, std::uint64_t>);
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (kLittleEndian) {
    return word;
  } else {
    return byteSwap(word);
  }
}

/// Stores the eight bytes of `word` at `bytes`, the lowest first: `loadLowFirst` reads it back.
inline void storeLowFirst(void* bytes, std::uint64_t word) {
  if constexpr (!kLittleEndian) word = byteSwap(word);
  std::memcpy(bytes, &word, sizeof word);
}

#if defined(__SSE2__) && !defined(GROVE_NO_SSE2)
/// The 16 bytes at `bytes` in the lanes of an SSE2 register, the first in lane 0.
inline __m128i loadLanes(const void* bytes) {
  return _mm_loadu_si128(static_cast<const __m128i*>(bytes));
}
#endif

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_DETAIL_WORDS_H

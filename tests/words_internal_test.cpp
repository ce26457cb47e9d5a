// The word loads and stores: whatever the machine's byte order, a word read with its first
// byte lowest holds the byte at offset i in bits 8i to 8i+7, and a stored word reads back.
#include "detail/words.h"

#include "test_support.h"

#include <cstdint>

namespace {

using Json::detail::byteSwap;
using Json::detail::loadLowFirst;
using Json::detail::storeLowFirst;

constexpr unsigned char kBytes[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};

TEST(Words, LoadsPutTheFirstByteLowest) {
  EXPECT_EQ(loadLowFirst<std::uint64_t>(kBytes), 0xEFCDAB8967452301u);
  EXPECT_EQ(loadLowFirst<std::uint32_t>(kBytes), 0x67452301u);
  EXPECT_EQ(loadLowFirst<std::uint32_t>(kBytes + 4), 0xEFCDAB89u);
}

TEST(Words, StoresPutTheLowestByteFirst) {
  unsigned char stored[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0x5A};
  storeLowFirst(stored, 0xEFCDAB8967452301u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(stored[i], kBytes[i]) << i;
  EXPECT_EQ(stored[8], 0x5A) << "a byte past the word";
  EXPECT_EQ(loadLowFirst<std::uint64_t>(stored), 0xEFCDAB8967452301u);
}

TEST(Words, ByteSwapsReverseTheBytes) {
  EXPECT_EQ(byteSwap(std::uint64_t{0xEFCDAB8967452301u}), 0x0123456789ABCDEFu);
  EXPECT_EQ(byteSwap(std::uint32_t{0x67452301u}), 0x01234567u);
}

}  // namespace

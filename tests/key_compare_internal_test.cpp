// Key comparison against memcmp: texts of every length around the word sizes that differ in
// one byte at every position, by every byte value, with a later difference the other way that
// must not count.
#include "value/key_compare.h"

#include "test_support.h"

#include <cstring>
#include <string>

namespace {

using Json::detail::compareText;

int sign(int order) { return (order > 0) - (order < 0); }

TEST(KeyCompare, OrdersAsMemcmp) {
  for (unsigned length = 0; length <= 40; ++length) {
    const std::string base(length, 'k');
    EXPECT_EQ(compareText(base.data(), base.data(), length), 0) << length;
    for (unsigned at = 0; at < length; ++at) {
      for (unsigned byte = 0; byte < 256; ++byte) {
        std::string left = base;
        std::string right = base;
        left[at] = static_cast<char>(byte);
        if (at + 1 < length) {
          left[length - 1] = static_cast<char>(byte < 'k' ? 0xFF : 0x00);
        }
        const int expected = sign(std::memcmp(left.data(), right.data(), length));
        ASSERT_EQ(sign(compareText(left.data(), right.data(), length)), expected)
            << "length " << length << " at " << at << " byte " << byte;
        ASSERT_EQ(sign(compareText(right.data(), left.data(), length)), -expected)
            << "length " << length << " at " << at << " byte " << byte << ", swapped";
      }
    }
  }
}

}  // namespace

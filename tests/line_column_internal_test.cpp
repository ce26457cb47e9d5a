// Line and column of a place in a text: the line breaks counted, and counts past 32 bits shown
// whole, tried on small texts that start at a given line and column.
#include "reader/errors.h"

#include "test_support.h"

#include <cstdint>
#include <string>

namespace {

using Json::Int64;
using Json::detail::LineColumn;
using Json::detail::locate;
using Json::detail::locationText;

// Held in 64 bits, so that kIntMax + 1 below is 2147483648 and not an overflow of int.
constexpr Int64 kIntMax = INT32_MAX;

// `origin` is the line and column of the first byte of `text`, which need not be 1 and 1: the text
// may be a piece of a longer one.
struct LocateCase {
  const char* name;
  std::string text;
  std::size_t location;  // offset into `text`
  LineColumn origin;
  LineColumn expected;
};

TEST(LineColumn, CountsBreaksAndBytesFromTheOrigin) {
  const LocateCase cases[] = {
      {"start of a text", "x", 0, {1, 1}, {1, 1}},
      {"bytes, not characters", "\xC3\xA9x", 2, {1, 1}, {1, 3}},
      {"CR LF is one break", "a\r\nb", 3, {1, 1}, {2, 1}},
      {"lone CR and lone LF", "\r\n\n\rx", 4, {1, 1}, {4, 1}},
      {"the LF of a CR LF at the location", "a\r\nb", 2, {1, 1}, {2, 0}},
      {"a final CR, the end of the text", "a\r", 2, {1, 1}, {2, 1}},
      {"only the bytes before the end are read", "a\nb", 1, {1, 1}, {1, 2}},
      {"a piece that starts mid-line goes on from its column", "ab", 2, {7, 10}, {7, 12}},
      {"a break in the piece restarts the column", "ab\ncd", 4, {7, 10}, {8, 2}},
      {"line past 32 bits", "\nx", 1, {kIntMax, 1}, {kIntMax + 1, 1}},
      {"column past 32 bits", "  x", 2, {1, kIntMax}, {1, kIntMax + 2}},
      {"line past 32 bits from a 32-bit count of breaks",
       "\n\nx",
       2,
       {kIntMax - 1, 5},
       {kIntMax + 1, 1}},
  };
  for (const LocateCase& c : cases) {
    // A location equal to the size is the end pointer, a valid place one past the last byte.
    const LineColumn found =
        locate(c.text.data(), c.text.data() + c.text.size(), c.text.data() + c.location, c.origin);
    EXPECT_EQ(found.line, c.expected.line) << c.name;
    EXPECT_EQ(found.column, c.expected.column) << c.name;
  }
}

TEST(LineColumn, TextShowsTheWholeNumbers) {
  EXPECT_EQ(locationText(LineColumn{3, 14}), "Line 3, Column 14");
  EXPECT_EQ(locationText(LineColumn{2, 0}), "Line 2, Column 0");
  EXPECT_EQ(locationText(LineColumn{kIntMax + 1, 1}), "Line 2147483648, Column 1");
  EXPECT_EQ(locationText(LineColumn{1, kIntMax + 2}), "Line 1, Column 2147483649");
  // The largest value in both fields at once: neither number may be narrowed on its way to the
  // text.
  EXPECT_EQ(locationText(LineColumn{INT64_MAX, INT64_MAX}),
            "Line 9223372036854775807, Column 9223372036854775807");
}

}  // namespace

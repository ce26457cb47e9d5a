// Sparse arrays in every writer: each index the array does not hold is written as null, before
// and between the stored elements, whatever the layout.
#include <grove/writer.h>

#include "test_support.h"
#include "writer_support.h"

#include <string>

namespace {

using grove_test::styledStreamText;
using grove_test::writeWith;

// [null, 1, null, null, [null, "x"]] with elements 0, 2, 3 and the nested 0 absent.
Json::Value sparseArray() {
  Json::Value root;
  root[1] = 1;
  root[4][1] = "x";
  return root;
}

TEST(SparseArrays, MissingIndexesAreNullInEveryWriter) {
  struct Case {
    const char* name;
    std::string actual;
    const char* expected;
  };
  const Case cases[] = {
      {"FastWriter", Json::FastWriter().write(sparseArray()), "[null,1,null,null,[null,\"x\"]]\n"},
      {"builder, one element per line",
       writeWith(sparseArray(), {{"indentation", "\t"}, {"commentStyle", "All"}}),
       "[\n\tnull,\n\t1,\n\tnull,\n\tnull,\n\t[\n\t\tnull,\n\t\t\"x\"\n\t]\n]"},
      {"builder, measured arrays",
       writeWith(sparseArray(), {{"indentation", "\t"}, {"commentStyle", "None"}}),
       "[\n\tnull,\n\t1,\n\tnull,\n\tnull,\n\t[ null, \"x\" ]\n]"},
      {"builder, one line",
       writeWith(sparseArray(), {{"indentation", ""}, {"commentStyle", "All"}}),
       "[null,1,null,null,[null,\"x\"]]"},
      {"StyledWriter", Json::StyledWriter().write(sparseArray()),
       "[\n   null,\n   1,\n   null,\n   null,\n   [ null, \"x\" ]\n]\n"},
      {"StyledStreamWriter", styledStreamText(sparseArray(), "  "),
       "[\n  null,\n  1,\n  null,\n  null,\n  [ null, \"x\" ]\n]\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

}  // namespace

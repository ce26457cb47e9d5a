// Sparse arrays in every writer: each index the array does not hold is written as null, before
// and between the stored elements, whatever the layout.
#include <grove/writer.h>

#include "test_support.h"

#include <sstream>
#include <string>

namespace {

// [null, 1, null, null, [null, "x"]] with elements 0, 2, 3 and the nested 0 absent.
Json::Value sparseArray() {
  Json::Value root;
  root[1] = 1;
  root[4][1] = "x";
  return root;
}

std::string builderText(const char* indentation, const char* commentStyle) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = indentation;
  builder["commentStyle"] = commentStyle;
  return Json::writeString(builder, sparseArray());
}

TEST(SparseArrays, MissingIndexesAreNullInEveryWriter) {
  std::ostringstream legacyStream;
  Json::StyledStreamWriter("  ").write(legacyStream, sparseArray());
  struct Case {
    const char* name;
    std::string actual;
    const char* expected;
  };
  const Case cases[] = {
      {"FastWriter", Json::FastWriter().write(sparseArray()), "[null,1,null,null,[null,\"x\"]]\n"},
      {"builder, one element per line", builderText("\t", "All"),
       "[\n\tnull,\n\t1,\n\tnull,\n\tnull,\n\t[\n\t\tnull,\n\t\t\"x\"\n\t]\n]"},
      {"builder, measured arrays", builderText("\t", "None"),
       "[\n\tnull,\n\t1,\n\tnull,\n\tnull,\n\t[ null, \"x\" ]\n]"},
      {"builder, one line", builderText("", "All"), "[null,1,null,null,[null,\"x\"]]"},
      {"StyledWriter", Json::StyledWriter().write(sparseArray()),
       "[\n   null,\n   1,\n   null,\n   null,\n   [ null, \"x\" ]\n]\n"},
      {"StyledStreamWriter", legacyStream.str(),
       "[\n  null,\n  1,\n  null,\n  null,\n  [ null, \"x\" ]\n]\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

}  // namespace

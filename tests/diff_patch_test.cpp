// The patch between two values: its operations, and that applying it gives the target, on the
// corpora, on random edits of them and on trees deeper than a small native stack could hold.
#include <grove/patch.h>

#include "patch_support.h"

#include <random>
#include <string>
#include <vector>

namespace {

using grove_test::parseJson;
using Json::Value;

// Applies diffPatch(from, to) to a copy of `from` and expects `to`.
void expectRoundTrip(const Value& from, const Value& to, const std::string& name) {
  const Value patch = Json::diffPatch(from, to);
  Value patched = from;
  ASSERT_NO_THROW(Json::applyPatch(patched, patch)) << name;
  EXPECT_TRUE(patched == to) << name;
}

TEST(DiffPatch, Operations) {
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    const char* patch;
  };
  const Case cases[] = {
      {"equal", R"({"a": [1, {"b": null}]})", R"({"a": [1, {"b": null}]})", "[]"},
      {"members", R"({"a": 1, "b/c": 2, "d": 3})", R"({"a": 1, "d": 4, "e~": 5})",
       R"([{"op": "remove", "path": "/b~1c"}, {"op": "replace", "path": "/d", "value": 4},
           {"op": "add", "path": "/e~0", "value": 5}])"},
      {"shorter array", "[1, 2, 3, 4]", "[1, 5]",
       R"([{"op": "replace", "path": "/1", "value": 5}, {"op": "remove", "path": "/3"},
           {"op": "remove", "path": "/2"}])"},
      {"longer array", "[[1]]", "[[1, 2], 3]",
       R"([{"op": "add", "path": "/0/1", "value": 2}, {"op": "add", "path": "/1", "value": 3}])"},
      {"kinds count", R"({"n": 1})", R"({"n": 1.0})",
       R"([{"op": "replace", "path": "/n", "value": 1.0}])"},
      {"container kind", R"({"a": [1]})", R"({"a": {"0": 1}})",
       R"([{"op": "replace", "path": "/a", "value": {"0": 1}}])"},
      {"root", "1", R"("one")", R"([{"op": "replace", "path": "", "value": "one"}])"},
  };
  for (const Case& c : cases) {
    const Value patch = Json::diffPatch(parseJson(c.from), parseJson(c.to));
    EXPECT_TRUE(patch == parseJson(c.patch)) << c.name << ": " << patch.toStyledString();
    expectRoundTrip(parseJson(c.from), parseJson(c.to), c.name);
  }
}

// Comments of `to` travel with the values the patch writes.
TEST(DiffPatch, WrittenValuesCarryTheirComments) {
  Value to = parseJson(R"({"a": 2})");
  to["a"].setComment("// two", Json::commentBefore);
  const Value patch = Json::diffPatch(parseJson(R"({"a": 1})"), to);
  EXPECT_EQ(patch[0]["value"].getComment(Json::commentBefore), "// two");
}

// Arrays with gaps are replaced whole, so the result has the gaps of `to`.
TEST(DiffPatch, SparseArraysAreReplacedWhole) {
  Value sparse;
  sparse[0] = 1;
  sparse[3] = 4;
  const Value dense = parseJson("[1, 2, 3, 4]");
  const Value patch = Json::diffPatch(dense, sparse);
  ASSERT_EQ(patch.size(), 1u);
  EXPECT_EQ(patch[0]["op"].asString(), "replace");
  EXPECT_EQ(patch[0]["path"].asString(), "");
  EXPECT_TRUE(patch[0]["value"] == sparse);
  expectRoundTrip(dense, sparse, "dense to sparse");
  expectRoundTrip(sparse, dense, "sparse to dense");
}

using Rng = std::mt19937;

std::size_t below(Rng& rng, std::size_t bound) {
  return std::uniform_int_distribution<std::size_t>(0, bound - 1)(rng);
}

Value randomScalar(Rng& rng) {
  switch (below(rng, 5)) {
    case 0:
      return Value(static_cast<Json::Int>(below(rng, 1000)));
    case 1:
      return Value(static_cast<double>(below(rng, 1000)) / 8);
    case 2:
      return Value("text " + std::to_string(below(rng, 1000)));
    case 3:
      return Value(below(rng, 2) == 0);
    default:
      return Value(parseJson(R"({"x": [1, "two"]})"));
  }
}

// One random edit somewhere in `root`: a scalar changed (or an integer turned into the same
// double), a member added or removed, an element inserted or removed.
void editRandomly(Value& root, Rng& rng) {
  Value* node = &root;
  while ((node->isArray() || node->isObject()) && node->size() > 0 && below(rng, 4) != 0) {
    if (node->isArray()) {
      node = &(*node)[Json::ArrayIndex(below(rng, node->size()))];
    } else {
      const Value::Members names = node->getMemberNames();
      node = &(*node)[names[below(rng, names.size())]];
    }
  }
  const std::size_t choice = below(rng, 2);
  if (node->isObject()) {
    const Value::Members names = node->getMemberNames();
    if (choice == 0 || names.empty()) {
      (*node)["new " + std::to_string(below(rng, 100))] = randomScalar(rng);
    } else {
      node->removeMember(names[below(rng, names.size())]);
    }
  } else if (node->isArray()) {
    if (choice == 0 || node->size() == 0) {
      node->insert(Json::ArrayIndex(below(rng, node->size() + 1)), randomScalar(rng));
    } else {
      node->removeIndex(Json::ArrayIndex(below(rng, node->size())), nullptr);
    }
  } else if (node->isInt() && node->type() == Json::intValue && choice == 0) {
    *node = Value(node->asDouble());
  } else {
    *node = randomScalar(rng);
  }
}

TEST(DiffPatch, AppliedToTheSourceGivesTheTarget) {
  const char* const names[] = {"canada.json", "citm_catalog.json", "twitter.json"};
  std::vector<Value> corpora;
  for (const char* name : names)
    corpora.push_back(grove_test::readJsonFile(std::string("corpora/") + name));
  // Each corpus into the next: documents with nothing in common.
  for (std::size_t a = 0; a < corpora.size(); ++a) {
    const std::size_t b = (a + 1) % corpora.size();
    expectRoundTrip(corpora[a], corpora[b], std::string(names[a]) + " to " + names[b]);
  }
  Rng rng(21);
  for (std::size_t corpus = 0; corpus < corpora.size(); ++corpus) {
    for (int pair = 0; pair < 5; ++pair) {
      Value edited = corpora[corpus];
      const std::size_t edits = 1 + below(rng, 8);
      for (std::size_t edit = 0; edit < edits; ++edit) editRandomly(edited, rng);
      const std::string name = std::string(names[corpus]) + " edit " + std::to_string(pair);
      EXPECT_EQ(Json::diffPatch(corpora[corpus], edited).empty(), edited == corpora[corpus]);
      expectRoundTrip(corpora[corpus], edited, name);
      expectRoundTrip(edited, corpora[corpus], name + ", back");
    }
  }
}

// Each test runs on a thread with a native stack this small, which even a few bytes per level
// would overflow at this depth. (The paths of the patch grow with the depth, so a deeper tree
// costs the square of its depth in path bytes.)
constexpr std::size_t kStackBytes = 128 * 1024;
constexpr unsigned kDepth = 20000;

// kDepth nested arrays around `leaf`.
Value deepArrays(const Value& leaf) {
  Value root;
  Value* level = &root;
  for (unsigned i = 0; i < kDepth; ++i) level = &(*level)[0u];
  *level = leaf;
  return root;
}

void expectDeepDiff() {
  const Value from = deepArrays(Value(1));
  const Value to = deepArrays(Value(2));
  const Value patch = Json::diffPatch(from, to);
  ASSERT_EQ(patch.size(), 1u);
  EXPECT_EQ(patch[0]["path"].asString().size(), 2u * kDepth);
  Value patched = from;
  Json::applyPatch(patched, patch);
  EXPECT_TRUE(patched == to);
  // "test" by JSON's rules: 2.0 is 2.
  Value test = parseJson(R"([{"op": "test", "path": ""}])");
  test[0]["value"] = deepArrays(Value(2.0));
  EXPECT_NO_THROW(Json::applyPatch(patched, test));
}

TEST(DiffPatch, DeepTreesNeedNoNativeStackPerLevel) {
  grove_test::runOnSmallStack(kStackBytes, expectDeepDiff);
}

}  // namespace

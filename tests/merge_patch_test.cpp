// JSON Merge Patch (RFC 7396) on trees: the examples of the RFC, comments, and deep patches.
#include <grove/patch.h>

#include "patch_support.h"

#include <string>

namespace {

using grove_test::parseJson;
using Json::Value;

TEST(MergePatch, TheExamplesOfRfc7396) {
  const Value examples = grove_test::readJsonFile("merge-patch/rfc7396-appendix-a.json");
  ASSERT_EQ(examples.size(), 15u);
  for (Json::ArrayIndex index = 0; index < examples.size(); ++index) {
    const Value& example = examples[index];
    Value document = example["doc"];
    Json::applyMergePatch(document, example["patch"]);
    EXPECT_TRUE(document == example["expected"])
        << "example " << index + 1 << ": " << document.toStyledString();
  }
}

// Members the patch does not name keep their comments, and so do those it gives the value they
// already have; a changed or added member carries the patch's comments.
TEST(MergePatch, CommentsStayWithUntouchedValues) {
  Value document = parseJson(R"({
    "kept": 1, // kept
    "same": {"x": 1.50}, // same
    "changed": 2, // old
    "gone": 3
  })");
  const Value patch = parseJson(R"({
    "same": {"x": 1.5},
    "changed": 20, // new
    "gone": null,
    "added": {"y": null, "z": 1}
  })");
  Json::applyMergePatch(document, patch);
  EXPECT_TRUE(document == parseJson(R"({"kept": 1, "same": {"x": 1.5}, "changed": 20,
                                    "added": {"z": 1}})"));
  EXPECT_EQ(document["kept"].getComment(Json::commentAfterOnSameLine), "// kept");
  EXPECT_EQ(document["same"].getComment(Json::commentAfterOnSameLine), "// same");
  EXPECT_EQ(document["changed"].getComment(Json::commentAfterOnSameLine), "// new");
}

// Each step of a merge goes through a pointer from the root, so a deep patch costs the square
// of its depth; this depth is still far more than a native stack this small holds in frames.
constexpr std::size_t kStackBytes = 128 * 1024;
constexpr unsigned kDepth = 3000;

// kDepth nested objects, each with the member "k", around `leaf`.
Value deepObjects(const Value& leaf) {
  Value root;
  Value* level = &root;
  for (unsigned i = 0; i < kDepth; ++i) level = &(*level)["k"];
  *level = leaf;
  return root;
}

void expectDeepMerge() {
  Value document = deepObjects(Value(1));
  Json::applyMergePatch(document, deepObjects(Value(2)));
  EXPECT_TRUE(document == deepObjects(Value(2)));
  Value added(Json::objectValue);
  Json::applyMergePatch(added, deepObjects(Value()));
  Value expected = deepObjects(Value());
  // The innermost null member is left out: its object stays empty.
  Value* level = &expected;
  for (unsigned i = 1; i < kDepth; ++i) level = &(*level)["k"];
  *level = Value(Json::objectValue);
  EXPECT_TRUE(added == expected);
}

TEST(MergePatch, DeepPatchesNeedNoNativeStackPerLevel) {
  grove_test::runOnSmallStack(kStackBytes, expectDeepMerge);
}

}  // namespace

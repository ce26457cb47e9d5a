// Trees nested far deeper than a small native stack could hold in frames, built through the API:
// copying, comparing and releasing them.
#include <grove/value.h>

#include "test_support.h"

#include <string>

namespace {

// Each test runs on a thread with a native stack this small, which even a few bytes per level
// would overflow at this depth. Three such trees fit in well under a gigabyte with the
// sanitizers' bookkeeping.
constexpr std::size_t kStackBytes = 128 * 1024;
constexpr unsigned kDepth = 200000;

enum class Nesting { arrays, objects };

struct Case {
  const char* name;
  Nesting nesting;
};

const Case kCases[] = {
    {"arrays", Nesting::arrays},
    {"objects", Nesting::objects},
};

// The slot inside a container: element 0 or member "k".
Json::Value& slot(Json::Value& container, Nesting nesting) {
  return nesting == Nesting::arrays ? container[0u] : container["k"];
}

const Json::Value& slot(const Json::Value& container, Nesting nesting) {
  return nesting == Nesting::arrays ? container[0u] : container["k"];
}

// kDepth nested containers whose innermost holds the text "leaf"; the root carries a comment.
Json::Value deepTree(Nesting nesting) {
  Json::Value root;
  Json::Value* level = &root;
  for (unsigned i = 0; i < kDepth; ++i) level = &slot(*level, nesting);
  *level = "leaf";
  root.setComment("// root", Json::commentBefore);
  return root;
}

// The value held by the innermost container.
const Json::Value& innermost(const Json::Value& root, Nesting nesting) {
  const Json::Value* level = &root;
  for (unsigned i = 0; i < kDepth; ++i) level = &slot(*level, nesting);
  return *level;
}

Json::Value& innermost(Json::Value& root, Nesting nesting) {
  return const_cast<Json::Value&>(innermost(static_cast<const Json::Value&>(root), nesting));
}

// Copy construction and copy assignment of a deep tree: both equal it, own every level, and
// order against it by the innermost text.
void expectDeepCopies(const Case& test) {
  const Json::Value tree = deepTree(test.nesting);
  Json::Value copy(tree);
  Json::Value assigned(7);
  assigned = tree;
  for (Json::Value* duplicate : {&copy, &assigned}) {
    EXPECT_TRUE(*duplicate == tree) << test.name;
    EXPECT_EQ(duplicate->getComment(Json::commentBefore), "// root") << test.name;
    Json::Value& leaf = innermost(*duplicate, test.nesting);
    EXPECT_EQ(leaf.asString(), "leaf") << test.name;
    EXPECT_NE(&leaf, &innermost(tree, test.nesting)) << test.name;
  }
  innermost(copy, test.nesting) = "changed";
  EXPECT_EQ(innermost(tree, test.nesting).asString(), "leaf") << test.name;
  EXPECT_TRUE(assigned == tree) << test.name;
  EXPECT_FALSE(copy == tree) << test.name;
  EXPECT_TRUE(copy < tree) << test.name;  // "changed" < "leaf", at the innermost level
  EXPECT_GT(tree.compare(copy), 0) << test.name;
}

TEST(DeepTree, CopiesAreDeepAndNeedNoNativeStackPerLevel) {
  for (const Case& test : kCases) {
    grove_test::runOnSmallStack(kStackBytes, [&] { expectDeepCopies(test); });
  }
}

// Every tenth of the depth a level carries a comment and offsets, which the copy must keep.
void expectCopiedCommentsAndOffsets() {
  constexpr unsigned kPeriod = kDepth / 10;
  Json::Value tree;
  Json::Value* level = &tree;
  for (unsigned i = 0; i < kDepth; ++i) {
    // Set once the level is an array: promoting a null value drops its comments and offsets.
    Json::Value& next = (*level)[0u];
    if (i % kPeriod == 0) {
      level->setComment("// level " + std::to_string(i), Json::commentAfter);
      level->setOffsetStart(i);
      level->setOffsetLimit(i + 1);
    }
    level = &next;
  }
  const Json::Value copy(tree);
  const Json::Value* copied = &copy;
  for (unsigned i = 0; i < kDepth; ++i) {
    if (i % kPeriod == 0) {
      EXPECT_EQ(copied->getComment(Json::commentAfter), "// level " + std::to_string(i));
      EXPECT_EQ(copied->getOffsetStart(), static_cast<std::ptrdiff_t>(i));
      EXPECT_EQ(copied->getOffsetLimit(), static_cast<std::ptrdiff_t>(i + 1));
    }
    copied = &(*copied)[0u];
  }
}

TEST(DeepTree, CopyKeepsCommentsAndOffsetsOfNestedContainers) {
  grove_test::runOnSmallStack(kStackBytes, expectCopiedCommentsAndOffsets);
}

}  // namespace

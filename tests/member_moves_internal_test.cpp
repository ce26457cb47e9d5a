// A member moved into its own container, at any depth, leaves exactly that member there, and
// every other node of the old content is freed: none is left holding the tree it belongs to.
#include "value/node_pool.h"

#include "test_support.h"

#include <grove/value.h>

#include <cstddef>
#include <string>
#include <utility>

namespace {

using Json::Value;

// Enough nodes to show in the pool's count, with the moved members one and three levels down.
Value makeTree() {
  Value root;
  for (int i = 0; i < 50; ++i) root["items"][i]["name"] = "item " + std::to_string(i);
  root["data"]["inner"][0] = "first";
  root["data"]["inner"][1]["deep"] = true;
  root["data"]["inner"][1].setComment("// deep", Json::commentBefore);
  root["data"]["other"] = 2;
  return root;
}

Value& whole(Value& root) { return root; }
Value& data(Value& root) { return root["data"]; }
Value& deep(Value& root) { return root["data"]["inner"][1]; }

TEST(MemberMoves, OnlyTheMovedMemberRemains) {
  struct Case {
    const char* name;
    Value& (*member)(Value& root);  // what is moved
    void (*move)(Value& root);
    Value& (*destination)(Value& root);  // where it must be found afterwards
  };
  const Case cases[] = {
      {"move assignment", data, [](Value& r) { r = std::move(r["data"]); }, whole},
      {"move assignment from three levels down", deep,
       [](Value& r) { r = std::move(r["data"]["inner"][1]); }, whole},
      {"move assignment into an ancestor below the root", deep,
       [](Value& r) { r["data"] = std::move(r["data"]["inner"][1]); }, data},
      {"removeMember into its ancestor", data, [](Value& r) { r.removeMember("data", &r); }, whole},
      {"removeIndex into its ancestor", deep,
       [](Value& r) { r["data"]["inner"].removeIndex(1, &r); }, whole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json::detail::flushThreadCache();
    const std::size_t before = Json::detail::poolUsage().blocksOut;
    bool poolInUse = false;
    {
      Value root = makeTree();
      poolInUse = Json::detail::poolUsage().blocksOut > before;
      const Value expected = c.member(root);
      c.move(root);
      const Value& moved = c.destination(root);
      EXPECT_EQ(moved, expected);
      EXPECT_EQ(moved.getComment(Json::commentBefore), expected.getComment(Json::commentBefore));
      if (&moved != &root) {
        EXPECT_EQ(root["items"].size(), 50u);
      }
    }
    // A node of the old content still held anywhere keeps its block out. Without the pool the
    // leak checker sees it instead.
    Json::detail::flushThreadCache();
    if (poolInUse) {
      EXPECT_EQ(Json::detail::poolUsage().blocksOut, before);
    }
  }
}

}  // namespace

// The pool behind member map nodes: trees built in one thread and copied, moved, read and
// released in others, thread ends, and slabs given back once their trees are gone. Meant to
// run under ThreadSanitizer and AddressSanitizer too.
#include "value/node_pool.h"

#include "test_support.h"

#include <grove/value.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Json::detail::allocateStringBlock;
using Json::detail::deallocateMapNodes;
using Json::detail::deallocateStringBlock;
using Json::detail::flushThreadCache;
using Json::detail::PoolUsage;
using Json::detail::poolUsage;

// A tree of `width` objects holding arrays of numbers and a string each: nodes of both key
// kinds, and string payloads, all tied to `seed`.
Json::Value makeTree(int seed, int width) {
  Json::Value tree(Json::arrayValue);
  for (int i = 0; i < width; ++i) {
    Json::Value& item = tree[i];
    item["id"] = seed * 1000 + i;
    item["name"] = "item " + std::to_string(seed) + "/" + std::to_string(i);
    for (int j = 0; j < 4; ++j) item["values"][j] = seed + i + j;
  }
  return tree;
}

bool holds(const Json::Value& tree, int seed, int width) {
  if (tree.size() != static_cast<Json::ArrayIndex>(width)) return false;
  for (int i = 0; i < width; ++i) {
    const Json::Value& item = tree[i];
    if (item["id"].asInt() != seed * 1000 + i) return false;
    if (item["name"].asString() != "item " + std::to_string(seed) + "/" + std::to_string(i))
      return false;
    for (int j = 0; j < 4; ++j) {
      if (item["values"][j].asInt() != seed + i + j) return false;
    }
  }
  return true;
}

// A queue handing trees from one thread to another; a push waits while it is full.
class TreeQueue {
 public:
  void push(Json::Value tree) {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [this] { return trees_.size() < kCapacity; });
    trees_.push_back(std::move(tree));
    changed_.notify_all();
  }
  Json::Value pop() {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [this] { return !trees_.empty(); });
    Json::Value tree = std::move(trees_.front());
    trees_.pop_front();
    changed_.notify_all();
    return tree;
  }

 private:
  static constexpr std::size_t kCapacity = 4;
  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<Json::Value> trees_;
};

// Every test starts and ends with this thread's cache empty, so the counts compare.
class NodePoolInternal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Json::detail::kNodePool) {
      GTEST_SKIP() << "built with GROVE_NODE_POOL off: map nodes come from operator new";
    }
    flushThreadCache();
    before_ = poolUsage();
  }
  // Every block back in its slab, and every slab freed but at most one empty one per block
  // size, kept for the next tree.
  void expectEverythingGivenBack() {
    flushThreadCache();
    const PoolUsage after = poolUsage();
    EXPECT_EQ(after.blocksOut, before_.blocksOut);
    EXPECT_EQ(after.slabs - after.emptySlabs, before_.slabs - before_.emptySlabs);
    EXPECT_LE(after.emptySlabs, after.sizes);
  }

  PoolUsage before_{};
};

TEST_F(NodePoolInternal, ReleasedTreesGiveTheirSlabsBack) {
  {
    const Json::Value tree = makeTree(1, 20000);
    EXPECT_GT(poolUsage().slabs, before_.slabs + 100);
    EXPECT_TRUE(holds(tree, 1, 20000));
  }
  expectEverythingGivenBack();
}

// Blocks of a size nothing else here takes, so that their slabs hold nothing else: 136 fill a
// 16 KiB slab after its header.
constexpr std::size_t kBlockSize = 120;
constexpr std::size_t kBlocksPerSlab = 136;
constexpr std::size_t kSlabCount = 3;

std::vector<void*> takeBlocks(std::size_t count) {
  std::vector<void*> blocks;
  for (std::size_t i = 0; i < count; ++i) blocks.push_back(allocateStringBlock(kBlockSize));
  return blocks;
}

// Gives `blocks` back in that order, alone and in chains of several lengths, some longer than
// a thread's cache holds.
void giveBackInChains(const std::vector<void*>& blocks) {
  static constexpr std::size_t kLengths[] = {1, 2, 5, 64, 70, 3, 31, 1, 100};
  std::size_t at = 0;
  for (std::size_t shape = 0; at < blocks.size(); ++shape) {
    const std::size_t length = std::min(kLengths[shape % std::size(kLengths)], blocks.size() - at);
    if (length == 1) {
      deallocateStringBlock(blocks[at], kBlockSize);
    } else {
      for (std::size_t i = at; i + 1 < at + length; ++i) {
        *static_cast<void**>(blocks[i]) = blocks[i + 1];
      }
      deallocateMapNodes(blocks[at], blocks[at + length - 1], static_cast<unsigned>(length),
                         kBlockSize);
    }
    at += length;
  }
}

// `blocks` in the order of slab after slab, one slab's blocks every `stride`-th: runs of one
// slab broken up, and not.
std::vector<void*> interleaved(const std::vector<void*>& blocks, std::size_t stride) {
  std::vector<void*> order;
  for (std::size_t start = 0; start < stride; ++start) {
    for (std::size_t i = start; i < blocks.size(); i += stride) order.push_back(blocks[i]);
  }
  return order;
}

// What was given back is handed out again, each block once, whatever the shape of the chains
// it went back in: by a thread's cache, and block by block to a thread that is ending.
struct RoundAtThreadEnd {
  std::set<void*> expected;
  std::vector<void*> anchors;
  bool* outcome = nullptr;
  ~RoundAtThreadEnd() {
    if (expected.empty()) return;
    const std::vector<void*> again = takeBlocks(expected.size());
    *outcome = std::set<void*>(again.begin(), again.end()) == expected;
    for (void* block : again) deallocateStringBlock(block, kBlockSize);
    for (void* block : anchors) deallocateStringBlock(block, kBlockSize);
  }
};

thread_local RoundAtThreadEnd roundAtThreadEnd;

TEST_F(NodePoolInternal, BlocksGivenBackInAnyChainComeOutAgain) {
  bool lastRoundSame = false;
  std::thread([&] {
    // Destroyed after the thread's cache is flushed for good, being made before its first use.
    roundAtThreadEnd.outcome = &lastRoundSame;
    std::vector<void*> blocks = takeBlocks(kSlabCount * kBlocksPerSlab);
    ASSERT_EQ(poolUsage().slabs, before_.slabs + kSlabCount);
    // One block of each slab stays out, so that no slab is freed and every block given back
    // stays where it can be handed out again.
    std::vector<void*> anchors;
    for (std::size_t slab = 0; slab < kSlabCount; ++slab) {
      anchors.push_back(blocks[slab * kBlocksPerSlab]);
    }
    blocks.erase(std::remove_if(blocks.begin(), blocks.end(),
                                [&](void* block) {
                                  return std::find(anchors.begin(), anchors.end(), block) !=
                                         anchors.end();
                                }),
                 blocks.end());
    const std::set<void*> given(blocks.begin(), blocks.end());
    ASSERT_EQ(given.size(), blocks.size());
    for (std::size_t stride : {1, 7, 2}) {
      giveBackInChains(interleaved(blocks, stride));
      flushThreadCache();
      EXPECT_EQ(poolUsage().blocksOut, before_.blocksOut + anchors.size());
      blocks = takeBlocks(given.size());
      EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()), given) << "stride " << stride;
      EXPECT_EQ(poolUsage().slabs, before_.slabs + kSlabCount);
    }
    giveBackInChains(interleaved(blocks, 5));
    flushThreadCache();
    roundAtThreadEnd.expected = given;
    roundAtThreadEnd.anchors = anchors;
  }).join();
  EXPECT_TRUE(lastRoundSame);
  expectEverythingGivenBack();
}

// One thread builds, another copies and checks, a third releases the originals, while a fourth
// builds and releases trees of its own.
TEST_F(NodePoolInternal, TreesCrossThreads) {
  constexpr int kTrees = 40;
  constexpr int kWidth = 300;
  TreeQueue toCopier;
  TreeQueue toReleaser;
  std::vector<std::string> failures(4);
  std::thread builder([&] {
    for (int seed = 0; seed < kTrees; ++seed) toCopier.push(makeTree(seed, kWidth));
  });
  std::thread copier([&] {
    for (int seed = 0; seed < kTrees; ++seed) {
      Json::Value original = toCopier.pop();
      const Json::Value copy(original);
      if (!holds(copy, seed, kWidth)) failures[1] = "a copy lost members";
      toReleaser.push(std::move(original));
    }
  });
  std::thread releaser([&] {
    for (int seed = 0; seed < kTrees; ++seed) {
      const Json::Value tree = toReleaser.pop();
      if (!holds(tree, seed, kWidth)) failures[2] = "a tree changed on its way";
    }
  });
  std::thread bystander([&] {
    for (int seed = 0; seed < kTrees; ++seed) {
      if (!holds(makeTree(seed, kWidth), seed, kWidth)) failures[3] = "a local tree broke";
    }
  });
  for (std::thread* thread : {&builder, &copier, &releaser, &bystander}) thread->join();
  for (const std::string& failure : failures) EXPECT_EQ(failure, "");
  expectEverythingGivenBack();
}

// Members change trees, and so threads: whole subtrees swapped, moved in and removed.
TEST_F(NodePoolInternal, MembersMoveBetweenTreesOfDifferentThreads) {
  Json::Value first;
  Json::Value second;
  std::thread([&] { first = makeTree(1, 200); }).join();
  std::thread([&] { second = makeTree(2, 200); }).join();
  for (int i = 0; i < 200; i += 2) first[i].swap(second[i]);
  std::thread([&] {
    Json::Value removed;
    for (int i = 0; i < 100; ++i) first.removeIndex(0, &removed);
    second.append(std::move(removed));
  }).join();
  // Even indices were swapped; the last element removed was the first tree's own 99.
  EXPECT_EQ(first.size(), 100u);
  EXPECT_EQ(first[0]["id"].asInt(), 2100);
  EXPECT_EQ(first[1]["id"].asInt(), 1101);
  EXPECT_EQ(second[0]["id"].asInt(), 1000);
  EXPECT_EQ(second[200]["id"].asInt(), 1099);
  std::thread([&] { first = Json::Value(); }).join();
  std::thread([&] { second = Json::Value(); }).join();
  expectEverythingGivenBack();
}

// A thread's cached blocks go back to the slabs when the thread ends, whoever allocated them.
TEST_F(NodePoolInternal, EndingThreadsGiveTheirCachesBack) {
  Json::Value tree = makeTree(3, 500);
  std::thread([&] { tree = Json::Value(); }).join();
  std::thread([] {
    for (int round = 0; round < 10; ++round) makeTree(round, 50);
  }).join();
  expectEverythingGivenBack();
}

// Trees made by one thread and released by another, many times over: what the pool holds
// stays bounded by what is alive at once, not by what was ever made.
TEST_F(NodePoolInternal, ProducerAndConsumerKeepMemoryBounded) {
  constexpr int kRounds = 300;
  constexpr int kWidth = 100;
  std::size_t slabsPerTree = 0;
  {
    const Json::Value tree = makeTree(0, kWidth);
    slabsPerTree = poolUsage().slabs - before_.slabs;
  }
  ASSERT_GT(slabsPerTree, 0u);
  TreeQueue queue;
  std::size_t mostSlabs = 0;
  std::thread producer([&] {
    for (int round = 0; round < kRounds; ++round) queue.push(makeTree(round, kWidth));
  });
  std::thread consumer([&] {
    for (int round = 0; round < kRounds; ++round) {
      if (!holds(queue.pop(), round, kWidth)) ADD_FAILURE() << "round " << round;
      mostSlabs = std::max(mostSlabs, poolUsage().slabs);
    }
  });
  producer.join();
  consumer.join();
  // At most six trees are alive at once (four queued, one being made, one being released),
  // and each thread's cache may hold on to a few more slabs; all the trees would need kRounds
  // times as many.
  EXPECT_LT(mostSlabs, before_.slabs + 10 * slabsPerTree);
  expectEverythingGivenBack();
}

}  // namespace

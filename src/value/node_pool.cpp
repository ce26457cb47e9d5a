// The block pool behind member map nodes and short strings: aligned slabs shared under a lock per
// block size, with a small cache of free blocks in each thread.
#include "value/node_pool.h"

#include <grove/value.h>

#include <pthread.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <type_traits>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define GROVE_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define GROVE_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define GROVE_POISON(block, size) static_cast<void>(0)
#define GROVE_UNPOISON(block, size) static_cast<void>(0)
#endif

namespace Json {
namespace detail {
namespace {

// Blocks of up to kLargestBlock bytes come from slabs, in size classes kGranule bytes apart;
// larger ones from operator new. A slab is aligned to its size, so a block's slab is found by
// masking its address.
constexpr std::size_t kSlabBytes = 16 * 1024;
constexpr std::size_t kGranule = 8;
constexpr std::size_t kLargestBlock = 128;
constexpr std::size_t kClassCount = kLargestBlock / kGranule;
// Blocks move between a thread's cache and the shared slabs kBatch at a time; a cache holds
// at most kCacheLimit of a size.
constexpr unsigned kBatch = 32;
constexpr unsigned kCacheLimit = 2 * kBatch;

std::size_t classOf(std::size_t size) { return (size - 1) / kGranule; }
std::size_t blockSizeOf(std::size_t sizeClass) { return (sizeClass + 1) * kGranule; }

struct FreeBlock {
  FreeBlock* next;
};

struct Slab;

// A slab's place in one of the lists of its size.
struct SlabLinks {
  Slab* previous;
  Slab* next;
};

struct Slab {
  SlabLinks all;        // every slab of its size, so each stays reachable from the pool
  SlabLinks available;  // slabs that can give a block
  FreeBlock* free;      // blocks given back
  char* untouched;      // where blocks not yet carved begin
  std::size_t out;      // blocks handed out, to thread caches or in use
  bool isAvailable;

  char* limit() { return reinterpret_cast<char*>(this) + kSlabBytes; }
};

constexpr std::size_t kSlabHeader = (sizeof(Slab) + kGranule - 1) / kGranule * kGranule;

Slab* slabOf(void* block) {
  return reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) & ~(kSlabBytes - 1));
}

class SlabList {
 public:
  explicit constexpr SlabList(SlabLinks Slab::*links) : links_(links) {}
  Slab* front() const { return head_; }
  void pushFront(Slab* slab) {
    (slab->*links_) = SlabLinks{nullptr, head_};
    if (head_ != nullptr) (head_->*links_).previous = slab;
    head_ = slab;
  }
  void remove(Slab* slab) {
    const SlabLinks links = slab->*links_;
    if (links.previous != nullptr) {
      (links.previous->*links_).next = links.next;
    } else {
      head_ = links.next;
    }
    if (links.next != nullptr) (links.next->*links_).previous = links.previous;
  }

 private:
  SlabLinks Slab::*links_;
  Slab* head_ = nullptr;
};

// The slabs of one block size. At most one slab with no block out is kept, so that a tree
// built and released over and over does not get and free a slab each time.
struct SizeClass {
  std::mutex lock;
  SlabList all{&Slab::all};
  SlabList available{&Slab::available};
  std::size_t slabs = 0;
  std::size_t emptySlabs = 0;
};

// Constant-initialized and never destroyed, so values released during the program's exit,
// after everything else, still find it.
SizeClass sizeClasses[kClassCount];
static_assert(std::is_trivially_destructible<SizeClass>::value, "the pool outlives every value");

// fork() copies the locks as they are, so a lock held by another thread would stay locked in
// the child for ever. The forking thread takes them all, in one order, and the child gets them
// free with every slab list whole. Registered when the library is loaded (dlopen too); glibc
// drops the handlers when the library is unloaded. Should registration fail for want of
// memory, there is nothing to do but go on without.
void lockAllSizes() {
  for (SizeClass& sizes : sizeClasses) sizes.lock.lock();
}
void unlockAllSizes() {
  for (SizeClass& sizes : sizeClasses) sizes.lock.unlock();
}
struct ForkHandlers {
  ForkHandlers() { pthread_atfork(lockAllSizes, unlockAllSizes, unlockAllSizes); }
} forkHandlers;

void makeAvailable(SizeClass& sizes, Slab* slab) {
  if (slab->isAvailable) return;
  slab->isAvailable = true;
  sizes.available.pushFront(slab);
}

// A new slab, made available; null when there is no memory.
Slab* addSlab(SizeClass& sizes) {
  Slab* slab = static_cast<Slab*>(std::aligned_alloc(kSlabBytes, kSlabBytes));
  if (slab == nullptr) return nullptr;
  *slab = Slab{};
  slab->untouched = reinterpret_cast<char*>(slab) + kSlabHeader;
  GROVE_POISON(slab->untouched, kSlabBytes - kSlabHeader);
  sizes.all.pushFront(slab);
  ++sizes.slabs;
  ++sizes.emptySlabs;
  makeAvailable(sizes, slab);
  return slab;
}

// Puts `block` in front of `chain`, the link written through the block's poisoning.
void link(FreeBlock* block, FreeBlock*& chain) {
  GROVE_UNPOISON(block, sizeof(FreeBlock));
  block->next = chain;
  GROVE_POISON(block, sizeof(FreeBlock));
  chain = block;
}

FreeBlock* unlinkFront(FreeBlock*& chain) {
  FreeBlock* block = chain;
  GROVE_UNPOISON(block, sizeof(FreeBlock));
  chain = block->next;
  GROVE_POISON(block, sizeof(FreeBlock));
  return block;
}

// Moves up to `wanted` of the blocks given back to `slab` in front of `chain`; returns how many.
unsigned reuseBlocks(Slab* slab, unsigned wanted, FreeBlock*& chain) {
  unsigned moved = 0;
  for (; moved < wanted && slab->free != nullptr; ++moved) link(unlinkFront(slab->free), chain);
  return moved;
}

// Carves up to `wanted` blocks of `blockSize` that `slab` never handed out, in front of `chain`;
// returns how many. Carved from the far end, so that the chain hands them out in address order.
unsigned carveBlocks(Slab* slab, std::size_t blockSize, unsigned wanted, FreeBlock*& chain) {
  const std::size_t room = static_cast<std::size_t>(slab->limit() - slab->untouched) / blockSize;
  const std::size_t carved = wanted < room ? wanted : room;
  for (std::size_t block = carved; block != 0; --block) {
    link(reinterpret_cast<FreeBlock*>(slab->untouched + (block - 1) * blockSize), chain);
  }
  slab->untouched += carved * blockSize;
  return static_cast<unsigned>(carved);
}

// Whether `slab` can give no further block of `blockSize`.
bool isExhausted(Slab* slab, std::size_t blockSize) {
  return slab->free == nullptr &&
         static_cast<std::size_t>(slab->limit() - slab->untouched) < blockSize;
}

// Up to `wanted` blocks from the slabs of `sizeClass`, put in front of `chain`, the lock of
// the size held: blocks given back first, then new ones carved in a run. Returns how many;
// fewer than wanted only when no new slab can be had.
unsigned takeBlocks(SizeClass& sizes, std::size_t sizeClass, unsigned wanted, FreeBlock*& chain) {
  const std::size_t blockSize = blockSizeOf(sizeClass);
  unsigned taken = 0;
  while (taken < wanted) {
    Slab* slab = sizes.available.front();
    if (slab == nullptr && (slab = addSlab(sizes)) == nullptr) break;
    const bool wasEmpty = slab->out == 0;
    unsigned fromSlab = reuseBlocks(slab, wanted - taken, chain);
    fromSlab += carveBlocks(slab, blockSize, wanted - taken - fromSlab, chain);
    slab->out += fromSlab;
    taken += fromSlab;
    if (wasEmpty && fromSlab != 0) --sizes.emptySlabs;
    if (isExhausted(slab, blockSize)) {
      slab->isAvailable = false;
      sizes.available.remove(slab);
    }
  }
  return taken;
}

// Gives `block` back to its slab, the lock of its size held; returns the slab when it is to
// be freed (once the lock is released).
Slab* returnBlock(SizeClass& sizes, FreeBlock* block) {
  Slab* slab = slabOf(block);
  link(block, slab->free);
  makeAvailable(sizes, slab);
  if (--slab->out != 0) return nullptr;
  // The slab is empty now. The first empty slab of a size is kept; any other is freed.
  if (sizes.emptySlabs == 0) {
    ++sizes.emptySlabs;
    return nullptr;
  }
  --sizes.slabs;
  sizes.available.remove(slab);
  sizes.all.remove(slab);
  return slab;
}

// Free blocks of each size kept by one thread, handed out and taken back without locking.
struct ThreadCache {
  FreeBlock* blocks[kClassCount];
  unsigned char counts[kClassCount];
  bool flushOnExit;  // the flusher below is registered
  bool retired;      // the thread is ending: blocks go straight to the slabs
};
static_assert(kCacheLimit < 256, "cache counts fit a byte");

thread_local ThreadCache cache;

// Frees slabs chained through their `all` links.
void freeSlabs(Slab* slabs) {
  while (slabs != nullptr) {
    Slab* next = slabs->all.next;
    GROVE_UNPOISON(slabs, kSlabBytes);
    std::free(slabs);
    slabs = next;
  }
}

// Gives `count` blocks (at most) from the front of `chain` back to their slabs.
void giveBack(std::size_t sizeClass, FreeBlock*& chain, unsigned count) {
  SizeClass& sizes = sizeClasses[sizeClass];
  Slab* released = nullptr;
  {
    const std::lock_guard<std::mutex> guard(sizes.lock);
    for (; count != 0 && chain != nullptr; --count) {
      if (Slab* slab = returnBlock(sizes, unlinkFront(chain))) {
        slab->all.next = released;
        released = slab;
      }
    }
  }
  freeSlabs(released);
}

void flush(ThreadCache& local, std::size_t sizeClass, unsigned count) {
  const unsigned flushed = count < local.counts[sizeClass] ? count : local.counts[sizeClass];
  giveBack(sizeClass, local.blocks[sizeClass], flushed);
  local.counts[sizeClass] = static_cast<unsigned char>(local.counts[sizeClass] - flushed);
}

// Flushes the thread's cache when the thread ends; from then on its blocks go straight to the
// slabs (a value may still be released by a later destructor of the thread).
struct CacheFlusher {
  ~CacheFlusher() {
    for (std::size_t sizeClass = 0; sizeClass < kClassCount; ++sizeClass) {
      flush(cache, sizeClass, kCacheLimit);
    }
    cache.retired = true;
  }
};

thread_local CacheFlusher flusher;

void registerFlusher(ThreadCache& local) {
  static_cast<void>(&flusher);  // the first use registers its destructor
  local.flushOnExit = true;
}

// Fills the empty cache of `sizeClass` with a batch; false when not even one block can be had.
bool refill(ThreadCache& local, std::size_t sizeClass) {
  if (!local.flushOnExit) registerFlusher(local);
  SizeClass& sizes = sizeClasses[sizeClass];
  const std::lock_guard<std::mutex> guard(sizes.lock);
  const unsigned taken = takeBlocks(sizes, sizeClass, kBatch, local.blocks[sizeClass]);
  local.counts[sizeClass] = static_cast<unsigned char>(taken);
  return taken != 0;
}

// A block of `sizeClass` when the thread's cache of it is empty: a refill, or straight from
// the slabs once the thread is ending (its cache stays empty then). Null when no slab can be had.
[[gnu::noinline]] FreeBlock* takeUncached(ThreadCache& local, std::size_t sizeClass) noexcept {
  FreeBlock* block = nullptr;
  if (local.retired) {
    SizeClass& sizes = sizeClasses[sizeClass];
    const std::lock_guard<std::mutex> guard(sizes.lock);
    takeBlocks(sizes, sizeClass, 1, block);
    return block;
  }
  if (!refill(local, sizeClass)) return nullptr;
  --local.counts[sizeClass];
  return unlinkFront(local.blocks[sizeClass]);
}

// A pooled block of `size` (at most kLargestBlock) bytes; null when no slab can be had.
// Inlined into each entry point, so that a constant size folds into its size class.
[[gnu::always_inline]] inline void* takeBlock(std::size_t size) noexcept {
  const std::size_t sizeClass = classOf(size);
  ThreadCache& local = cache;
  FreeBlock* block = nullptr;
  if (local.blocks[sizeClass] != nullptr) {
    block = unlinkFront(local.blocks[sizeClass]);
    --local.counts[sizeClass];
  } else if ((block = takeUncached(local, sizeClass)) == nullptr) {
    return nullptr;
  }
  GROVE_UNPOISON(block, size);
  return block;
}

// Gives back a pooled block of `size` (at most kLargestBlock) bytes; inlined as above.
[[gnu::always_inline]] inline void giveBlock(void* pooled, std::size_t size) noexcept {
  const std::size_t sizeClass = classOf(size);
  FreeBlock* block = static_cast<FreeBlock*>(pooled);
  GROVE_POISON(block, blockSizeOf(sizeClass));
  ThreadCache& local = cache;
  if (local.retired) {
    giveBack(sizeClass, block, 1);
    return;
  }
  if (!local.flushOnExit) registerFlusher(local);
  link(block, local.blocks[sizeClass]);
  if (++local.counts[sizeClass] > kCacheLimit) flush(local, sizeClass, kBatch);
}

}  // namespace

void* allocateMapNode(std::size_t size) {
  if (size > kLargestBlock) return ::operator new(size);
  void* block = takeBlock(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void deallocateMapNode(void* node, std::size_t size) noexcept {
  if (size > kLargestBlock) {
    ::operator delete(node);
    return;
  }
  giveBlock(node, size);
}

void* allocateStringBlock(std::size_t size) noexcept {
  return size > kLargestBlock ? std::malloc(size) : takeBlock(size);
}

void deallocateStringBlock(void* block, std::size_t size) noexcept {
  if (size > kLargestBlock) {
    std::free(block);
    return;
  }
  giveBlock(block, size);
}

PoolUsage poolUsage() {
  PoolUsage usage{0, 0, 0, 0};
  for (SizeClass& sizes : sizeClasses) {
    const std::lock_guard<std::mutex> guard(sizes.lock);
    if (sizes.slabs != 0) ++usage.sizes;
    usage.slabs += sizes.slabs;
    usage.emptySlabs += sizes.emptySlabs;
    for (Slab* slab = sizes.all.front(); slab != nullptr; slab = slab->all.next) {
      usage.blocksOut += slab->out;
    }
  }
  return usage;
}

void flushThreadCache() {
  for (std::size_t sizeClass = 0; sizeClass < kClassCount; ++sizeClass) {
    flush(cache, sizeClass, kCacheLimit);
  }
}

}  // namespace detail
}  // namespace Json

#undef GROVE_POISON
#undef GROVE_UNPOISON

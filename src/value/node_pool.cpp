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
// Blocks move between a thread's cache and the shared slabs about kBatch at a time (a refill
// takes a whole unit, of at most kCacheLimit); a cache holds at most kCacheLimit of a size.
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

// A slab's free list is a stack of units, each a chain of blocks given back together, so that
// a refill takes one whole without walking its links: the slab knows the top unit's last block
// and length, and each unit's first block those of the unit under it. A length of 0 means that
// the blocks from there on are of no known unit, and are walked; blocks too small to hold a
// unit's head are always so.
struct UnitHead {
  FreeBlock* next;
  FreeBlock* belowLast;
  std::size_t belowCount;
};

struct Slab {
  SlabLinks all;            // every slab of its size, so each stays reachable from the pool
  SlabLinks available;      // slabs that can give a block
  FreeBlock* free;          // blocks given back
  char* untouched;          // where blocks not yet carved begin
  FreeBlock* unitLast;      // the last block of the unit on top of `free`
  std::uint32_t out;        // blocks handed out, to thread caches or in use
  std::uint16_t unitCount;  // blocks in that unit; 0 when none is known
  bool isAvailable;

  char* limit() { return reinterpret_cast<char*>(this) + kSlabBytes; }
};

constexpr std::size_t kSlabHeader = (sizeof(Slab) + kGranule - 1) / kGranule * kGranule;
// The header keeps its size, so each slab holds as many blocks, at the same offsets, as before
// the units.
static_assert(kSlabHeader == 64, "a slab's blocks keep their offsets");
static_assert(kSlabBytes / kGranule < UINT16_MAX, "a unit's length fits its field");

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

// The link of a free block, read and written through the block's poisoning.
FreeBlock* nextOf(FreeBlock* block) {
  GROVE_UNPOISON(block, sizeof(FreeBlock));
  FreeBlock* next = block->next;
  GROVE_POISON(block, sizeof(FreeBlock));
  return next;
}
void setNext(FreeBlock* block, FreeBlock* next) {
  GROVE_UNPOISON(block, sizeof(FreeBlock));
  block->next = next;
  GROVE_POISON(block, sizeof(FreeBlock));
}

// Whether blocks of `blockSize` bytes can head a unit.
bool holdsUnits(std::size_t blockSize) { return blockSize >= sizeof(UnitHead); }

// Makes the unit headed by `first` the slab's top, after reading what lies under it.
void popUnit(Slab* slab, FreeBlock* first) {
  UnitHead* head = reinterpret_cast<UnitHead*>(first);
  GROVE_UNPOISON(head, sizeof(UnitHead));
  slab->unitLast = head->belowLast;
  slab->unitCount = static_cast<std::uint16_t>(head->belowCount);
  GROVE_POISON(head, sizeof(UnitHead));
}

// Puts `count` blocks chained from `first` to `last` on top of the free list of their `slab`,
// one unit when they can be, the lock of their size held.
void pushFree(Slab* slab, std::size_t blockSize, FreeBlock* first, FreeBlock* last,
              std::size_t count) {
  setNext(last, slab->free);
  slab->free = first;
  if (!holdsUnits(blockSize)) return;
  UnitHead* head = reinterpret_cast<UnitHead*>(first);
  GROVE_UNPOISON(head, sizeof(UnitHead));
  head->belowLast = slab->unitLast;
  head->belowCount = slab->unitCount;
  GROVE_POISON(head, sizeof(UnitHead));
  slab->unitLast = last;
  slab->unitCount = static_cast<std::uint16_t>(count);
}

// Takes the first block of the free list of `slab`, the lock of its size held; a unit it
// headed is headed by the next block now.
FreeBlock* popFree(Slab* slab) {
  FreeBlock* const block = slab->free;
  slab->free = nextOf(block);
  if (slab->unitCount > 1) {
    const UnitHead* head = reinterpret_cast<const UnitHead*>(block);
    UnitHead* nextHead = reinterpret_cast<UnitHead*>(slab->free);
    GROVE_UNPOISON(head, sizeof(UnitHead));
    GROVE_UNPOISON(nextHead, sizeof(UnitHead));
    nextHead->belowLast = head->belowLast;
    nextHead->belowCount = head->belowCount;
    GROVE_POISON(head, sizeof(UnitHead));
    GROVE_POISON(nextHead, sizeof(UnitHead));
    --slab->unitCount;
  } else if (slab->unitCount == 1) {
    popUnit(slab, block);
  }
  return block;
}

// Accounts for `count` blocks of `slab` handed out, the lock of its size held; the slab stops
// being available once it can give no further block.
void handOut(SizeClass& sizes, Slab* slab, std::size_t blockSize, std::size_t count) {
  if (slab->out == 0) --sizes.emptySlabs;
  slab->out += static_cast<std::uint32_t>(count);
  if (slab->free == nullptr &&
      static_cast<std::size_t>(slab->limit() - slab->untouched) < blockSize) {
    slab->isAvailable = false;
    sizes.available.remove(slab);
  }
}

// The first available slab of a size, a new one when there is none; null when no memory.
Slab* availableSlab(SizeClass& sizes) {
  Slab* slab = sizes.available.front();
  return slab != nullptr ? slab : addSlab(sizes);
}

// Accounts for `count` blocks given back to `slab`, the lock of its size held; returns the slab
// when it is to be freed (once the lock is released).
Slab* takeBack(SizeClass& sizes, Slab* slab, std::size_t count) {
  makeAvailable(sizes, slab);
  slab->out -= static_cast<std::uint32_t>(count);
  if (slab->out != 0) return nullptr;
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

// Frees slabs chained through their `all` links.
void freeSlabs(Slab* slabs) {
  while (slabs != nullptr) {
    Slab* next = slabs->all.next;
    GROVE_UNPOISON(slabs, kSlabBytes);
    std::free(slabs);
    slabs = next;
  }
}

// The free blocks of one size kept by a thread: a chain of blocks given back, and a range of
// blocks never used yet, carved from a slab without writing to them.
struct ClassCache {
  FreeBlock* blocks;
  char* next;  // the range [next, end)
  char* end;
  unsigned count;  // blocks in the chain
};

enum class CacheState : unsigned char {
  fresh,       // the flusher below is not registered yet
  registered,  // it is
  retired      // the thread is ending: blocks go straight to the slabs
};

// Free blocks of each size kept by one thread, handed out and taken back without locking.
struct ThreadCache {
  ClassCache classes[kClassCount];
  CacheState state;
};

thread_local ThreadCache cache;

// Gives the first `count` blocks of `chain` (fewer when it is shorter) back to their slabs.
// Blocks of one slab that follow each other in the chain go back as one unit of at most
// kCacheLimit, their links kept: only the last one of a unit and its head are written.
void giveBack(std::size_t sizeClass, FreeBlock*& chain, unsigned count) {
  const std::size_t blockSize = blockSizeOf(sizeClass);
  SizeClass& sizes = sizeClasses[sizeClass];
  Slab* released = nullptr;
  {
    const std::lock_guard<std::mutex> guard(sizes.lock);
    while (count != 0 && chain != nullptr) {
      FreeBlock* const first = chain;
      Slab* const slab = slabOf(first);
      FreeBlock* last = first;
      const unsigned most = count < kCacheLimit ? count : kCacheLimit;
      unsigned run = 1;
      for (; run < most; ++run) {
        FreeBlock* next = nextOf(last);
        if (next == nullptr || slabOf(next) != slab) break;
        last = next;
      }
      count -= run;
      chain = nextOf(last);
      pushFree(slab, blockSize, first, last, run);
      if (Slab* empty = takeBack(sizes, slab, run)) {
        empty->all.next = released;
        released = empty;
      }
    }
  }
  freeSlabs(released);
}

// Gives a cached range back to its slab: as untouched space when nothing was carved after it,
// else through the slab's free list.
void giveBackRange(std::size_t sizeClass, ClassCache& local) {
  if (local.next == local.end) return;
  const std::size_t blockSize = blockSizeOf(sizeClass);
  SizeClass& sizes = sizeClasses[sizeClass];
  Slab* const slab = slabOf(local.next);
  const std::size_t count = static_cast<std::size_t>(local.end - local.next) / blockSize;
  Slab* released = nullptr;
  {
    const std::lock_guard<std::mutex> guard(sizes.lock);
    if (slab->untouched == local.end) {
      slab->untouched = local.next;
    } else {
      // In address order, one unit: the range holds at most kCacheLimit blocks.
      FreeBlock* const first = reinterpret_cast<FreeBlock*>(local.next);
      FreeBlock* const last = reinterpret_cast<FreeBlock*>(local.end - blockSize);
      for (char* block = local.next; block != reinterpret_cast<char*>(last); block += blockSize) {
        setNext(reinterpret_cast<FreeBlock*>(block),
                reinterpret_cast<FreeBlock*>(block + blockSize));
      }
      pushFree(slab, blockSize, first, last, count);
    }
    released = takeBack(sizes, slab, count);
    if (released != nullptr) released->all.next = nullptr;
  }
  local.next = local.end = nullptr;
  freeSlabs(released);
}

void flush(ClassCache& local, std::size_t sizeClass, unsigned count) {
  const unsigned flushed = count < local.count ? count : local.count;
  giveBack(sizeClass, local.blocks, flushed);
  local.count -= flushed;
}

void flushAll(ThreadCache& local) {
  for (std::size_t sizeClass = 0; sizeClass < kClassCount; ++sizeClass) {
    flush(local.classes[sizeClass], sizeClass, kCacheLimit);
    giveBackRange(sizeClass, local.classes[sizeClass]);
  }
}

// Flushes the thread's cache when the thread ends; from then on its blocks go straight to the
// slabs (a value may still be released by a later destructor of the thread).
struct CacheFlusher {
  ~CacheFlusher() {
    flushAll(cache);
    cache.state = CacheState::retired;
  }
};

thread_local CacheFlusher flusher;

// The slow path of both directions: registers the flusher on a thread's first use; false once
// the thread is ending.
[[gnu::noinline]] bool activate(ThreadCache& local) noexcept {
  if (local.state == CacheState::retired) return false;
  static_cast<void>(&flusher);  // the first use registers its destructor
  local.state = CacheState::registered;
  return true;
}

// Fills the empty cache of `sizeClass` from one slab: the unit on top of the blocks given back
// to it, or up to kBatch of those blocks of no known unit, their chain cut off as it is; or
// else a range of up to kCacheLimit blocks it never handed out. False when no slab can be had.
bool refill(ClassCache& local, std::size_t sizeClass) {
  const std::size_t blockSize = blockSizeOf(sizeClass);
  SizeClass& sizes = sizeClasses[sizeClass];
  const std::lock_guard<std::mutex> guard(sizes.lock);
  Slab* const slab = availableSlab(sizes);
  if (slab == nullptr) return false;
  std::size_t count = 0;
  if (slab->free != nullptr) {
    FreeBlock* last = slab->free;
    if (slab->unitCount != 0) {
      last = slab->unitLast;
      count = slab->unitCount;
      popUnit(slab, slab->free);
    } else {
      for (count = 1; count < kBatch; ++count) {
        FreeBlock* next = nextOf(last);
        if (next == nullptr) break;
        last = next;
      }
    }
    local.blocks = slab->free;
    slab->free = nextOf(last);
    setNext(last, nullptr);
    local.count = static_cast<unsigned>(count);
  } else {
    const std::size_t room = static_cast<std::size_t>(slab->limit() - slab->untouched) / blockSize;
    count = room < kCacheLimit ? room : kCacheLimit;
    local.next = slab->untouched;
    slab->untouched += count * blockSize;
    local.end = slab->untouched;
  }
  handOut(sizes, slab, blockSize, count);
  return true;
}

// One block straight from the slabs, for a thread that is ending; null when no slab can be had.
FreeBlock* takeFromSlabs(std::size_t sizeClass) {
  const std::size_t blockSize = blockSizeOf(sizeClass);
  SizeClass& sizes = sizeClasses[sizeClass];
  const std::lock_guard<std::mutex> guard(sizes.lock);
  Slab* const slab = availableSlab(sizes);
  if (slab == nullptr) return nullptr;
  FreeBlock* block = slab->free;
  if (block != nullptr) {
    block = popFree(slab);
  } else {
    block = reinterpret_cast<FreeBlock*>(slab->untouched);
    slab->untouched += blockSize;
  }
  handOut(sizes, slab, blockSize, 1);
  return block;
}

// A block of `sizeClass` when the thread's cache of it is empty: a refill, or straight from
// the slabs once the thread is ending (its cache stays empty then). Null when no slab can be had.
[[gnu::noinline]] FreeBlock* takeUncached(ThreadCache& local, std::size_t sizeClass) noexcept {
  if (local.state != CacheState::registered && !activate(local)) return takeFromSlabs(sizeClass);
  ClassCache& sized = local.classes[sizeClass];
  if (!refill(sized, sizeClass)) return nullptr;
  if (sized.blocks != nullptr) {
    FreeBlock* block = sized.blocks;
    sized.blocks = nextOf(block);
    --sized.count;
    return block;
  }
  FreeBlock* block = reinterpret_cast<FreeBlock*>(sized.next);
  sized.next += blockSizeOf(sizeClass);
  return block;
}

// A pooled block of `size` (at most kLargestBlock) bytes; null when no slab can be had.
// Inlined into each entry point, so that a constant size folds into its size class. Blocks
// given back come first, while they are warm; then the never-used range.
[[gnu::always_inline]] inline void* takeBlock(std::size_t size) noexcept {
  const std::size_t sizeClass = classOf(size);
  ThreadCache& local = cache;
  ClassCache& sized = local.classes[sizeClass];
  FreeBlock* block = sized.blocks;
  if (block != nullptr) {
    sized.blocks = nextOf(block);
    --sized.count;
  } else if (sized.next != sized.end) {
    block = reinterpret_cast<FreeBlock*>(sized.next);
    sized.next += blockSizeOf(sizeClass);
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
  if (local.state != CacheState::registered && !activate(local)) {
    setNext(block, nullptr);
    giveBack(sizeClass, block, 1);
    return;
  }
  ClassCache& sized = local.classes[sizeClass];
  setNext(block, sized.blocks);
  sized.blocks = block;
  if (++sized.count > kCacheLimit) flush(sized, sizeClass, kBatch);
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

void deallocateMapNodes(void* first, void* last, unsigned count, std::size_t size) noexcept {
  FreeBlock* chain = static_cast<FreeBlock*>(first);
  if (size > kLargestBlock) {
    for (; count != 0; --count) {
      FreeBlock* next = chain->next;
      ::operator delete(chain);
      chain = next;
    }
    return;
  }
  const std::size_t sizeClass = classOf(size);
#if defined(__SANITIZE_ADDRESS__)
  for (FreeBlock* block = chain; block != last; block = nextOf(block)) {
    GROVE_POISON(block, blockSizeOf(sizeClass));
  }
  GROVE_POISON(last, blockSizeOf(sizeClass));
#endif
  ThreadCache& local = cache;
  FreeBlock* const tail = static_cast<FreeBlock*>(last);
  if (local.state != CacheState::registered && !activate(local)) {
    setNext(tail, nullptr);
    giveBack(sizeClass, chain, count);
    return;
  }
  ClassCache& sized = local.classes[sizeClass];
  setNext(tail, sized.blocks);
  sized.blocks = chain;
  sized.count += count;
  if (sized.count > kCacheLimit) flush(sized, sizeClass, sized.count - kBatch);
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

void flushThreadCache() { flushAll(cache); }

}  // namespace detail
}  // namespace Json

#undef GROVE_POISON
#undef GROVE_UNPOISON

// Allocation failure: constructors, copies and whole parses with their Nth allocation failing.
#include <grove/grove.h>

#include "test_support.h"
#include "tree_description.h"

#include <dlfcn.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <sstream>
#include <string>

// The hook: this executable defines malloc and free, which take precedence over the C
// library's (and a sanitizer's) for every caller, the library included; operator new and
// delete go through them too. Nothing of it exists in the shipped library. ThreadSanitizer
// allocates while it starts, before its own instrumentation may run, so the hook has none;
// and none of it is inlined, so that a tool replacing the allocator (valgrind) replaces all.
#define GROVE_HOOK __attribute__((no_sanitize("thread"), noinline))

namespace {

using MallocFunction = void* (*)(std::size_t);
using FreeFunction = void (*)(void*);

// Static storage only: the hook runs before any constructor.
MallocFunction realMalloc;
FreeFunction realFree;
bool resolving;
// Served while the real functions are being looked up, in case the lookup allocates.
alignas(std::max_align_t) char bootstrap[1 << 16];
std::size_t bootstrapUsed;

long allocationsUntilFailure = -1;  // -1: no failure planned
bool failureHappened;
long liveBlocks;

GROVE_HOOK bool inBootstrap(const void* block) {
  const char* byte = static_cast<const char*>(block);
  return byte >= bootstrap && byte < bootstrap + sizeof bootstrap;
}

GROVE_HOOK void resolveRealFunctions() {
  resolving = true;
  realMalloc = reinterpret_cast<MallocFunction>(dlsym(RTLD_NEXT, "malloc"));
  realFree = reinterpret_cast<FreeFunction>(dlsym(RTLD_NEXT, "free"));
  resolving = false;
}

}  // namespace

extern "C" GROVE_HOOK void* malloc(std::size_t size) noexcept {
  if (resolving) {
    const std::size_t rounded =
        (size + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    if (rounded > sizeof bootstrap - bootstrapUsed) return nullptr;
    void* block = bootstrap + bootstrapUsed;
    bootstrapUsed += rounded;
    return block;
  }
  if (realMalloc == nullptr) resolveRealFunctions();
  if (allocationsUntilFailure == 0) {
    allocationsUntilFailure = -1;
    failureHappened = true;
    return nullptr;
  }
  if (allocationsUntilFailure > 0) --allocationsUntilFailure;
  void* block = realMalloc(size);
  if (block != nullptr) ++liveBlocks;
  return block;
}

extern "C" GROVE_HOOK void free(void* block) noexcept {
  if (block == nullptr || inBootstrap(block)) return;
  if (realFree == nullptr) resolveRealFunctions();
  --liveBlocks;
  realFree(block);
}

GROVE_HOOK void* operator new(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

GROVE_HOOK void* operator new[](std::size_t size) { return operator new(size); }
GROVE_HOOK void operator delete(void* block) noexcept { std::free(block); }
GROVE_HOOK void operator delete[](void* block) noexcept { std::free(block); }
GROVE_HOOK void operator delete(void* block, std::size_t) noexcept { std::free(block); }
GROVE_HOOK void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

#undef GROVE_HOOK

namespace {

// Whether this executable's malloc is the one called: a tool such as valgrind replaces every
// malloc of the process with its own, and then nothing can be made to fail.
bool hookIsActive() {
  void* (*volatile allocate)(std::size_t) = std::malloc;
  allocationsUntilFailure = 0;
  failureHappened = false;
  void* block = allocate(8);
  allocationsUntilFailure = -1;
  const bool active = failureHappened && block == nullptr;
  std::free(block);
  return active;
}

class AllocationFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!hookIsActive()) GTEST_SKIP() << "malloc is replaced by a tool; no failure can be made";
  }
};

// Texts and names too long for the pool's string blocks, so that their blocks come from malloc
// whether the pool is built in or not: a pooled block fails only with its slab, which this hook
// does not reach.
const std::string kLongText(200, 't');
const std::string kLongName(200, 'n');

const char kValueMessage[] =
    "in Json::Value::duplicateAndPrefixStringValue(): Failed to allocate string value buffer";
const char kKeyMessage[] =
    "in Json::Value::duplicateStringValue(): Failed to allocate string value buffer";

// What one run of an operation did with the allocation numbered `failAt` failing.
struct Outcome {
  enum Result { completed, badAlloc, runtimeError, otherError };
  bool failureHappened = false;
  Result result = completed;
  char message[128] = {};  // of a RuntimeError; fixed storage, so it allocates nothing
  long blocksLeft = 0;     // blocks allocated during the run and not freed
};

// Runs `operation` once with allocation `failAt` (0 for its first one) failing. Nothing may
// allocate between the two counts of live blocks but the operation.
Outcome runFailing(const std::function<void()>& operation, long failAt) {
  Outcome outcome;
  const long before = liveBlocks;
  failureHappened = false;
  allocationsUntilFailure = failAt;
  try {
    operation();
  } catch (const Json::RuntimeError& error) {
    outcome.result = Outcome::runtimeError;
    std::strncpy(outcome.message, error.what(), sizeof outcome.message - 1);
  } catch (const std::bad_alloc&) {
    outcome.result = Outcome::badAlloc;
  } catch (...) {
    outcome.result = Outcome::otherError;
  }
  allocationsUntilFailure = -1;
  outcome.failureHappened = failureHappened;
  outcome.blocksLeft = liveBlocks - before;
  return outcome;
}

using Check = std::function<void(long failAt, const Outcome& outcome)>;

// Runs `operation` with its first, second, ... allocation failing until a run makes no more
// allocations than that, calling `prepare` (when given) before each run, outside the counts, and
// `check` after each failing run. Returns the number of failing runs.
long forEachFailure(const std::function<void()>& operation, const Check& check,
                    const std::function<void()>& prepare = {}) {
  // Lazily built process-wide state (locale caches, key sets) is built before counting.
  if (prepare) prepare();
  operation();
  for (long failAt = 0;; ++failAt) {
    if (prepare) prepare();
    const Outcome outcome = runFailing(operation, failAt);
    if (!outcome.failureHappened) {
      EXPECT_EQ(outcome.result, Outcome::completed) << "without any failure";
      return failAt;
    }
    check(failAt, outcome);
  }
}

// An object with owned keys and strings, borrowed text, nested containers and comments.
Json::Value richTree() {
  Json::Value tree;
  tree[kLongName] = kLongText;
  tree["list"][0] = 1;
  tree["list"][1] = Json::StaticString("borrowed");
  tree["list"][2][kLongName] = std::string("with\0nul", 8) + kLongText;
  tree["list"].setComment("// the list", Json::commentBefore);
  tree[Json::StaticString("static key")] = true;
  tree["empty"] = Json::Value(Json::objectValue);
  return tree;
}

struct Construction {
  const char* name;
  std::function<void()> run;
};

TEST_F(AllocationFailure, ConstructorsAndCopiesLeaveNothingAllocated) {
  const Json::Value tree = richTree();
  const Json::Value text(kLongText);
  const std::string bytes(kLongText);
  const Construction constructions[] = {
      {"from a C string", [] { Json::Value value(kLongText.c_str()); }},
      {"from a range", [&bytes] { Json::Value value(bytes.data(), bytes.data() + bytes.size()); }},
      {"from a string", [&bytes] { Json::Value value(bytes); }},
      {"an object with a member",
       [] {
         Json::Value value(Json::objectValue);
         value[kLongName] = 1;
       }},
      {"a copy of an owned text", [&text] { Json::Value value(text); }},
      {"a copy of a tree", [&tree] { Json::Value value(tree); }},
      {"copyPayload of a tree", [&tree] { Json::Value(Json::nullValue).copyPayload(tree); }},
  };
  for (const Construction& construction : constructions) {
    const long failures =
        forEachFailure(construction.run, [&](long failAt, const Outcome& outcome) {
          EXPECT_NE(outcome.result, Outcome::completed) << construction.name << " #" << failAt;
          EXPECT_NE(outcome.result, Outcome::otherError) << construction.name << " #" << failAt;
          EXPECT_EQ(outcome.blocksLeft, 0) << construction.name << " #" << failAt;
        });
    EXPECT_GT(failures, 0) << construction.name;
  }
}

TEST_F(AllocationFailure, FailedCopyAssignmentLeavesTheTargetUnchanged) {
  const Json::Value source = richTree();
  Json::Value target;
  target["kept"][0] = "old content";
  target.setComment("// old", Json::commentAfter);
  target.setOffsetStart(3);
  target.setOffsetLimit(9);
  const std::string before = target.toStyledString();

  Json::Value attempt;
  const long failures =
      forEachFailure([&] { attempt = source; },
                     [&](long failAt, const Outcome& outcome) {
                       EXPECT_NE(outcome.result, Outcome::completed) << "#" << failAt;
                       EXPECT_EQ(outcome.blocksLeft, 0) << "#" << failAt;
                       EXPECT_EQ(attempt.toStyledString(), before) << "#" << failAt;
                       EXPECT_EQ(attempt.getOffsetStart(), 3) << "#" << failAt;
                       EXPECT_EQ(attempt.getOffsetLimit(), 9) << "#" << failAt;
                     },
                     [&] { attempt = target; });
  EXPECT_GT(failures, 5);
  EXPECT_TRUE(attempt == source);
}

struct StringCopy {
  const char* name;
  std::function<void()> run;
  const char* message;  // the RuntimeError when the text's own block cannot be had
};

// A failing string block is reported as its RuntimeError, any other failing allocation as
// std::bad_alloc; the exact message tells which copy failed.
TEST_F(AllocationFailure, FailedStringCopiesRaiseTheirRuntimeErrors) {
  const Json::Value owned(kLongText);
  Json::Value object(Json::objectValue);
  object[kLongName] = 1;
  const StringCopy copies[] = {
      {"a value from text", [] { Json::Value value(kLongText.c_str()); }, kValueMessage},
      {"a copy of an owned string value", [&owned] { Json::Value value(owned); }, kValueMessage},
      {"a member created by name (the key is copied from the caller's text)",
       [] {
         Json::Value value(Json::objectValue);
         value[kLongName] = 1;
       },
       kKeyMessage},
      {"a copy of an object (its owned keys are copied)", [&object] { Json::Value value(object); },
       kKeyMessage},
  };
  for (const StringCopy& copy : copies) {
    bool messageSeen = false;
    forEachFailure(copy.run, [&](long failAt, const Outcome& outcome) {
      if (outcome.result == Outcome::runtimeError) {
        EXPECT_STREQ(outcome.message, copy.message) << copy.name << " #" << failAt;
        messageSeen = true;
      } else {
        EXPECT_EQ(outcome.result, Outcome::badAlloc) << copy.name << " #" << failAt;
      }
    });
    EXPECT_TRUE(messageSeen) << copy.name;
  }
  EXPECT_EQ(runFailing([] { Json::Value value(kLongText.c_str()); }, 0).result,
            Outcome::runtimeError);
}

TEST_F(AllocationFailure, FailedMemberCreationLeavesTheObjectUnchanged) {
  Json::Value object;
  object["a"] = 1;
  Json::Value attempt;
  const long failures = forEachFailure([&] { attempt[kLongName] = 2; },
                                       [&](long failAt, const Outcome& outcome) {
                                         EXPECT_EQ(outcome.blocksLeft, 0) << "#" << failAt;
                                         EXPECT_TRUE(attempt == object) << "#" << failAt;
                                       },
                                       [&] { attempt = object; });
  EXPECT_GT(failures, 0);
}

// Removing an element into a result checks and prepares everything that may allocate (the
// search for the result, nulls for the gaps) before it changes anything.
TEST_F(AllocationFailure, FailedRemovalLeavesTheArrayUnchanged) {
  Json::Value array;
  array[0]["nested"][1] = "removed";
  array[3] = "after a gap";
  array[6]["k"] = "after another";
  Json::Value attempt;
  Json::Value result;
  const long failures =
      forEachFailure([&] { attempt.removeIndex(0, &result); },
                     [&](long failAt, const Outcome& outcome) {
                       EXPECT_EQ(outcome.result, Outcome::badAlloc) << "#" << failAt;
                       EXPECT_EQ(outcome.blocksLeft, 0) << "#" << failAt;
                       EXPECT_TRUE(attempt == array) << "#" << failAt;
                       EXPECT_TRUE(result == Json::Value("result")) << "#" << failAt;
                     },
                     [&] {
                       attempt = array;
                       result = "result";
                     });
  EXPECT_GT(failures, 0);
  EXPECT_EQ(attempt.size(), 6u);
  EXPECT_EQ(result["nested"][1], Json::Value("removed"));
}

// Whether map nodes come from malloc, where this hook can make them fail, rather than from the
// slabs of the library's node pool, which it does not reach.
bool mapNodesCanFail() {
  allocationsUntilFailure = 0;
  failureHappened = false;
  try {
    Json::detail::deallocateMapNode(Json::detail::allocateMapNode(64), 64);
  } catch (const std::bad_alloc&) {
  }
  allocationsUntilFailure = -1;
  return failureHappened;
}

struct ArrayEdit {
  const char* name;
  Json::Value original;
  std::function<void(Json::Value&)> edit;
};

// An edit that runs out of memory changes nothing: no element made, moved or erased, and a null
// not yet promoted, its comment kept.
TEST_F(AllocationFailure, FailedArrayEditsLeaveTheValueUnchanged) {
  if (!mapNodesCanFail()) GTEST_SKIP() << "map nodes come from the node pool";
  Json::Value sparse;
  sparse[0] = "a";
  sparse[3]["k"] = "d";
  sparse[6] = "g";
  Json::Value commentedNull;
  commentedNull.setComment("// kept", Json::commentBefore);
  commentedNull.setOffsetStart(2);
  commentedNull.setOffsetLimit(6);
  const ArrayEdit edits[] = {
      {"resize a sparse array", sparse, [](Json::Value& v) { v.resize(12); }},
      {"resize a null", commentedNull, [](Json::Value& v) { v.resize(3); }},
      {"insert into a sparse array", sparse, [](Json::Value& v) { v.insert(1, "new"); }},
      {"insert into a null", commentedNull, [](Json::Value& v) { v.insert(0, "new"); }},
      {"append to a null", commentedNull, [](Json::Value& v) { v.append(1); }},
      {"an element of a null", commentedNull, [](Json::Value& v) { v[2] = 1; }},
      {"a member of a null", commentedNull, [](Json::Value& v) { v["k"] = 1; }},
      {"a member of a null by static name", commentedNull,
       [](Json::Value& v) { v[Json::StaticString("k")] = 1; }},
  };
  for (const ArrayEdit& edit : edits) {
    const std::string before = grove_test::describe(edit.original);
    Json::Value attempt;
    const long failures = forEachFailure(
        [&] { edit.edit(attempt); },
        [&](long failAt, const Outcome& outcome) {
          // A string copy fails with its RuntimeError, any other allocation with bad_alloc.
          EXPECT_NE(outcome.result, Outcome::completed) << edit.name << " #" << failAt;
          EXPECT_NE(outcome.result, Outcome::otherError) << edit.name << " #" << failAt;
          EXPECT_EQ(outcome.blocksLeft, 0) << edit.name << " #" << failAt;
          EXPECT_EQ(grove_test::describe(attempt), before) << edit.name << " #" << failAt;
        },
        [&] { attempt = edit.original; });
    EXPECT_GT(failures, 0) << edit.name;
  }
}

// Reading and writing leave nothing behind whatever allocation fails, and raise nothing but
// std::bad_alloc and the string copies' RuntimeErrors. (A failure inside a standard stream may
// end as the stream's error state instead, so a run may also complete.)
TEST_F(AllocationFailure, ReadersAndWritersPassFailuresOnAndLeakNothing) {
  const std::string document =
      "// a comment\n{\"name\": \"text \\u00e9\", \"list\": [1, 2.5, -3, true, null],"
      " \"nested\": {\"deep\": [{}, []]}} // after\n";
  const std::function<void()> readAndWrite = [&document] {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    reader->parse(document.data(), document.data() + document.size(), &root, &errors);
    Json::Reader legacy;
    legacy.parse(document, root);
    Json::StreamWriterBuilder writer;
    Json::writeString(writer, root);
    Json::FastWriter().write(root);
    Json::StyledWriter().write(root);
    std::ostringstream out;
    Json::StyledStreamWriter().write(out, root);
  };
  const long failures = forEachFailure(readAndWrite, [](long failAt, const Outcome& outcome) {
    EXPECT_EQ(outcome.blocksLeft, 0) << "#" << failAt;
    EXPECT_NE(outcome.result, Outcome::otherError) << "#" << failAt;
    if (outcome.result == Outcome::runtimeError) {
      EXPECT_TRUE(std::strcmp(outcome.message, kValueMessage) == 0 ||
                  std::strcmp(outcome.message, kKeyMessage) == 0)
          << "#" << failAt << " " << outcome.message;
    }
  });
  EXPECT_GT(failures, 20);
}

}  // namespace

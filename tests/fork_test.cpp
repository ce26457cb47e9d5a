// fork() while other threads build and release values: the child can use the library at once.
#include <grove/value.h>

#include "test_support.h"

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

// The runtimes of AddressSanitizer and ThreadSanitizer (GCC 12's) do not hold their own
// allocators' locks across fork(): a child forked while other threads allocate can hang inside
// the runtime, whatever the library does.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define GROVE_FORK_UNSAFE_RUNTIME 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define GROVE_FORK_UNSAFE_RUNTIME 1
#endif
#endif

namespace {

constexpr int kThreads = 8;
constexpr int kForks = 200;
constexpr int kChildMembers = 500;
// A child still running after this long is taken as hung; it needs a few milliseconds.
constexpr unsigned kChildSeconds = 10;

// Objects of 200 members built and released over and over, so that the thread keeps taking
// blocks from and giving them back to the shared slabs, until `stop`.
void churn(const std::atomic<bool>& stop, int seed) {
  while (!stop.load(std::memory_order_relaxed)) {
    Json::Value object(Json::objectValue);
    for (int i = 0; i < 200; ++i) object["m" + std::to_string(seed * 1000 + i)] = i;
  }
}

// The child's work: a fresh object of kChildMembers members, each key the digits of its number
// backwards, written by hand into a buffer on the stack. Exits 0 when all are there.
[[noreturn]] void childWork() {
  alarm(kChildSeconds);
  Json::Value object(Json::objectValue);
  for (int i = 0; i < kChildMembers; ++i) {
    char key[8] = {'k'};
    int length = 1;
    for (int rest = i; length == 1 || rest != 0; rest /= 10)
      key[length++] = static_cast<char>('0' + rest % 10);
    object[key] = i;
  }
  _exit(object.size() == static_cast<Json::ArrayIndex>(kChildMembers) ? 0 : 1);
}

// Forks a child doing childWork and waits for it; empty when it succeeded, else what happened.
std::string runChild() {
  const pid_t child = fork();
  if (child == 0) childWork();
  if (child < 0) return "fork failed";
  int status = 0;
  if (waitpid(child, &status, 0) != child) return "waitpid failed";
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return "hung";
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "failed with status " + std::to_string(status);
  }
  return "";
}

TEST(Fork, ChildrenBuildValuesWhileOtherThreadsDo) {
#if defined(GROVE_FORK_UNSAFE_RUNTIME)
  GTEST_SKIP() << "the sanitizer's runtime does not hold its allocator's locks across fork(), "
                  "so a child can hang inside it";
#endif
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) threads.emplace_back(churn, std::cref(stop), i);
  std::string failure;
  int forks = 0;
  while (forks < kForks && failure.empty()) {
    failure = runChild();
    ++forks;
  }
  stop.store(true);
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failure, "") << "in child number " << forks;
}

}  // namespace

#undef GROVE_FORK_UNSAFE_RUNTIME

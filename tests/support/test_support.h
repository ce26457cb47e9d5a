// Test helpers: exact-message exception checks and access to the shared test data.
#ifndef GROVE_TEST_SUPPORT_H
#define GROVE_TEST_SUPPORT_H

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

// Expects `statement` to throw `type` whose what() is exactly `message`.
#define EXPECT_THROW_MSG(statement, type, message)                                   \
  do {                                                                               \
    bool groveThrown = false;                                                        \
    try {                                                                            \
      statement;                                                                     \
    } catch (const type& groveError) {                                               \
      groveThrown = true;                                                            \
      EXPECT_EQ(std::string(groveError.what()), std::string(message)) << #statement; \
    }                                                                                \
    EXPECT_TRUE(groveThrown) << #statement << " did not throw " #type;               \
  } while (false)

#if defined(__SANITIZE_THREAD__)
#define GROVE_TEST_TSAN
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define GROVE_TEST_TSAN
#endif
#endif

#ifdef GROVE_TEST_TSAN
// ThreadSanitizer's own switches for the reads of the calling thread.
extern "C" void AnnotateIgnoreReadsBegin(const char* file, int line);
extern "C" void AnnotateIgnoreReadsEnd(const char* file, int line);
#endif

namespace grove_test {

// Path of a file under the test data folder (tests/data in the checkout).
inline std::string testDataPath(const std::string& relative) {
  return std::string(GROVE_TEST_DATA_DIR) + "/" + relative;
}

// Reads a whole file; false when it cannot be opened.
inline bool readFile(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  *out = buffer.str();
  return true;
}

// Runs `task` on a thread with a native stack of `stackBytes`.
inline void runOnSmallStack(std::size_t stackBytes, std::function<void()> task) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, stackBytes), 0);
  pthread_t thread;
  auto run = [](void* argument) -> void* {
    (*static_cast<std::function<void()>*>(argument))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, &task), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

// Anonymous address space of `size` bytes, unmapped again on destruction. Pages that are never
// written take no memory: reading them maps the kernel's shared zero page.
class AnonymousMapping {
 public:
  AnonymousMapping(std::size_t size, int protection) : size_(size) {
    void* p = mmap(nullptr, size, protection, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p != MAP_FAILED) begin_ = static_cast<char*>(p);
  }
  ~AnonymousMapping() {
    if (begin_ != nullptr) munmap(begin_, size_);
  }
  AnonymousMapping(const AnonymousMapping&) = delete;
  AnonymousMapping& operator=(const AnonymousMapping&) = delete;
  bool ok() const { return begin_ != nullptr; }

 protected:
  char* begin_ = nullptr;
  std::size_t size_;
};

// Address space of `size` bytes with no memory behind it: pointers into it may be formed, and
// reading any byte faults, which proves that a length is refused before anything is read.
class UnreadableRange : public AnonymousMapping {
 public:
  explicit UnreadableRange(std::size_t size) : AnonymousMapping(size, PROT_NONE) {}
  const char* begin() const { return begin_; }
  const char* end() const { return begin_ + size_; }
};

// The text `head`, then `zeros` NUL bytes, then `tail`, where the NUL bytes take no memory, so
// that a gigabyte document fits a test. `head` is at most a page long.
// While it lives, ThreadSanitizer leaves this thread's reads unrecorded: it would note each byte
// read in shadow memory several times the size of the text.
class ZeroPaddedText : public AnonymousMapping {
 public:
  ZeroPaddedText(const std::string& head, std::size_t zeros, const std::string& tail)
      : AnonymousMapping(pageSize() + zeros + tail.size(), PROT_READ | PROT_WRITE) {
    if (begin_ == nullptr) return;
    // The head ends at the first page boundary, so only its page and the tail's are written.
    head_ = begin_ + pageSize() - head.size();
    std::memcpy(head_, head.data(), head.size());
    std::memcpy(begin_ + pageSize() + zeros, tail.data(), tail.size());
#ifdef GROVE_TEST_TSAN
    AnnotateIgnoreReadsBegin(__FILE__, __LINE__);
#endif
  }
  ~ZeroPaddedText() {
#ifdef GROVE_TEST_TSAN
    if (begin_ != nullptr) AnnotateIgnoreReadsEnd(__FILE__, __LINE__);
#endif
  }
  const char* begin() const { return head_; }
  const char* end() const { return begin_ + size_; }

 private:
  static std::size_t pageSize() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

  char* head_ = nullptr;
};

}  // namespace grove_test

#undef GROVE_TEST_TSAN

#endif  // GROVE_TEST_SUPPORT_H

// Test helpers: exact-message exception checks and access to the shared test data.
#ifndef GROVE_TEST_SUPPORT_H
#define GROVE_TEST_SUPPORT_H

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstddef>

#include <fstream>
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

namespace grove_test {

// Path of a file under the shared data folder beside the source tree.
inline std::string sharedPath(const std::string& relative) {
  return std::string(GROVE_SHARED_DIR) + "/" + relative;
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

// Address space of `size` bytes with no memory behind it: pointers into it may be formed, and
// reading any byte faults, which proves that a length is refused before anything is read.
class UnreadableRange {
 public:
  explicit UnreadableRange(std::size_t size) : size_(size) {
    void* p = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p != MAP_FAILED) begin_ = static_cast<char*>(p);
  }
  ~UnreadableRange() {
    if (begin_ != nullptr) munmap(begin_, size_);
  }
  UnreadableRange(const UnreadableRange&) = delete;
  UnreadableRange& operator=(const UnreadableRange&) = delete;
  bool ok() const { return begin_ != nullptr; }
  const char* begin() const { return begin_; }
  const char* end() const { return begin_ + size_; }

 private:
  char* begin_ = nullptr;
  std::size_t size_;
};

}  // namespace grove_test

#endif  // GROVE_TEST_SUPPORT_H

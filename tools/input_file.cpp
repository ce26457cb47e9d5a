// The grove tool's input read block by block, with its NUL bytes noted on the way.
#include "input_file.h"

#include "file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace grove_cli {
namespace {

constexpr std::size_t kBlockSize = std::size_t{64} * 1024;

[[noreturn]] void fail(const std::string& what, const std::string& path, int error) {
  throw InputError("cannot " + what + " " + path + ": " + std::strerror(error));
}

}  // namespace

InputFile::InputFile(const std::string& path, bool skipBom)
    : name_(path == "-" ? "standard input" : path),
      fd_(path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC)),
      owned_(path != "-"),
      skipBom_(skipBom),
      buffer_(kBlockSize) {
  if (fd_ < 0) fail("open", path, errno);
  setg(buffer_.data(), buffer_.data(), buffer_.data());
}

InputFile::~InputFile() {
  if (owned_) ::close(fd_);
}

// One read of the file (the first ones until a byte-order mark can be told), noted.
std::size_t InputFile::readSome(char* data, std::size_t size) {
  if (beforeRead_) beforeRead_();
  std::size_t got = 0;
  for (;;) {
    const ssize_t count = ::read(fd_, data + got, size - got);
    if (count < 0) {
      if (errno == EINTR) continue;
      fail("read", name_, errno);
    }
    got += static_cast<std::size_t>(count);
    if (started_ || count == 0 || got >= 3 || got == size) break;
  }
  if (!started_) {
    started_ = true;
    if (skipBom_ && got >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
      std::memmove(data, data + 3, got - 3);
      got -= 3;
    }
  }
  note(data, got);
  return got;
}

InputFile::int_type InputFile::underflow() {
  if (gptr() == egptr()) {
    const std::size_t got = readSome(buffer_.data(), buffer_.size());
    setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    if (got == 0) return traits_type::eof();
  }
  return traits_type::to_int_type(*gptr());
}

// What is buffered, or else what one read gives: a reader asking for a whole buffer does not
// wait for the source to fill it.
std::streamsize InputFile::xsgetn(char* data, std::streamsize size) {
  if (size <= 0) return 0;
  if (gptr() != egptr()) {
    const std::streamsize buffered = std::min<std::streamsize>(size, egptr() - gptr());
    std::memcpy(data, gptr(), static_cast<std::size_t>(buffered));
    gbump(static_cast<int>(buffered));
    return buffered;
  }
  return static_cast<std::streamsize>(readSome(data, static_cast<std::size_t>(size)));
}

void InputFile::drain() {
  while (readSome(buffer_.data(), buffer_.size()) != 0) {
  }
  setg(buffer_.data(), buffer_.data(), buffer_.data());
}

// Counts line breaks as the reader does, notes each NUL and the last quote of each kind that
// no backslash shields.
void InputFile::note(const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const char c = data[i];
    if (c == '\0') {
      nuls_.push_back(Nul{lines_.next(false), lines_.next(true), lines_.lastLineFeed()});
    } else if ((c == '"' || c == '\'') && !shielded_) {
      (c == '"' ? lastDoubleQuote_ : lastSingleQuote_) = lines_.offset();
    }
    shielded_ = c == '\\' && !shielded_;
    lines_.pass(c);
  }
}

std::optional<char> InputFile::quoteAt(std::ptrdiff_t offset) const {
  if (offset == lastDoubleQuote_) return '"';
  if (offset == lastSingleQuote_) return '\'';
  return std::nullopt;
}

std::optional<Json::TextPosition> InputFile::nulFrom(std::ptrdiff_t offset, bool sameLine) {
  std::size_t kept = 0;
  std::optional<Json::TextPosition> found;
  for (const Nul& nul : nuls_) {
    if (nul.position.offset < offset) continue;
    if (!found && !sameLine) found = nul.position;
    if (!found && nul.lastLineFeed < offset) found = nul.lineFeedPosition;
    nuls_[kept++] = nul;
  }
  nuls_.resize(kept);
  return found;
}

}  // namespace grove_cli

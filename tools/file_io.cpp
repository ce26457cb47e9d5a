// File access of the grove tool over POSIX calls, so that every failure has its system reason.
#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace grove_cli {
namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path, int error) {
  throw FileError("cannot " + what + " " + path + ": " + std::strerror(error));
}

// Owns an open descriptor; closes it on the way out unless it was closed, checked, before.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  /// Closes now and reports the result, since a close can be the first sign of a failed write.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::string readAll(int fd, const std::string& name) {
  std::string data;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count > 0) {
      data.append(buffer, static_cast<std::size_t>(count));
    } else if (count == 0) {
      return data;
    } else if (errno != EINTR) {
      fail("read", name, errno);
    }
  }
}

void writeAll(int fd, const std::string& text, const std::string& name) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t count = ::write(fd, text.data() + done, text.size() - done);
    if (count >= 0) {
      done += static_cast<std::size_t>(count);
    } else if (errno != EINTR) {
      fail("write", name, errno);
    }
  }
}

// A freshly created file that is removed again unless it was renamed into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string name) : name_(std::move(name)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!kept_) ::unlink(name_.c_str());
  }
  const std::string& name() const { return name_; }
  void keep() { kept_ = true; }

 private:
  std::string name_;
  bool kept_ = false;
};

// The file a path finally names, after every symbolic link, so the link itself survives.
std::string resolvePath(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                       &std::free);
  if (!resolved) fail("resolve", path, errno);
  return resolved.get();
}

}  // namespace

std::string readInput(const std::string& path) {
  if (path == "-") return readAll(STDIN_FILENO, "standard input");
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) fail("open", path, errno);
  return readAll(file.get(), path);
}

void replaceFile(const std::string& path, const std::string& text) {
  const std::string target = resolvePath(path);
  struct stat original {};
  if (::stat(target.c_str(), &original) != 0) fail("inspect", path, errno);
  if (!S_ISREG(original.st_mode)) {
    throw FileError("cannot rewrite " + path + ": not a regular file");
  }

  // Same folder, so the rename stays within one file system and is atomic.
  const std::size_t slash = target.rfind('/');
  const std::string pattern =
      target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".grove-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  Descriptor file(::mkstemp(name.data()));
  if (file.get() < 0) fail("create a temporary file beside", path, errno);
  TemporaryFile temporary(name.data());

  // Only a privileged user may give a file away; anyone else keeps owning the new content.
  if (::fchown(file.get(), original.st_uid, original.st_gid) != 0 && errno != EPERM) {
    fail("set the owner of", path, errno);
  }
  if (::fchmod(file.get(), original.st_mode & 07777) != 0) fail("set permissions on", path, errno);
  writeAll(file.get(), text, path);
  if (::fsync(file.get()) != 0) fail("write", path, errno);
  if (!file.close()) fail("write", path, errno);
  if (::rename(temporary.name().c_str(), target.c_str()) != 0) fail("replace", path, errno);
  temporary.keep();
}

}  // namespace grove_cli

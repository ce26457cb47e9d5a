// File access of the grove tool over POSIX calls, so that every failure has its system reason.
#include "file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace grove_cli {
namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path, int error) {
  throw FileError("cannot " + what + " " + path + ": " + std::strerror(error));
}

// Owns an open descriptor and closes it on the way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Hands the descriptor over to the caller, who closes it.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

std::string readAll(int fd, const std::string& name) {
  std::string data;
  struct stat info {};
  // A regular file's size is known, so its bytes are read into one allocation.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    data.reserve(static_cast<std::size_t>(info.st_size));
  }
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

// Closes `fd` and reports whether the close succeeded; EINTR leaves the descriptor closed.
bool closeDescriptor(int fd) { return ::close(fd) == 0 || errno == EINTR; }

// The file a path finally names, after every symbolic link, so the link itself survives; a
// file yet to be created is named as given.
std::string resolvePath(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                       &std::free);
  if (resolved) return resolved.get();
  struct stat link {};
  if (errno == ENOENT && ::lstat(path.c_str(), &link) != 0) return path;
  fail("resolve", path, errno);
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

[[noreturn]] void notRegular(const std::string& path) {
  throw FileError("cannot rewrite " + path + ": not a regular file");
}

// The name of a temporary file beside the file `name`: ".NAME.grove-XXXXXX" for mkostemp, NAME
// cut short when the whole would be longer than a file name may be.
std::string temporaryName(std::string name) {
  static const std::string suffix = ".grove-XXXXXX";
  const std::size_t room = NAME_MAX - 1 - suffix.size();
  if (name.size() > room) name.resize(room);
  return "." + name + suffix;
}

mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string readInput(const std::string& path) {
  if (path == "-") return readAll(STDIN_FILENO, "standard input");
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) fail("open", path, errno);
  return readAll(file.get(), path);
}

LockedFile::LockedFile(const std::string& path) : path_(path) {
  for (;;) {
    // Checked before the file is opened, since opening a pipe would wait for a writer.
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) fail("open", path, errno);
    if (!S_ISREG(named.st_mode)) notRegular(path);
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) fail("open", path, errno);
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0) fail("inspect", path, errno);
    if (!S_ISREG(opened.st_mode)) notRegular(path);
    while (::flock(file.get(), LOCK_EX) != 0) {
      if (errno != EINTR) fail("lock", path, errno);
    }
    // A run that held the lock before may have renamed a new file over this one: then the
    // lock is on a file nobody will read again, and is taken on the new one.
    struct stat now {};
    if (::stat(path.c_str(), &now) == 0 && sameFile(now, opened)) {
      fd_ = file.release();
      return;
    }
  }
}

LockedFile::~LockedFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::string LockedFile::read() const { return readAll(fd_, path_); }

void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

void writeAll(int fd, const char* data, std::size_t size, const std::string& name) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t count = ::write(fd, data + done, size - done);
    if (count >= 0) {
      done += static_cast<std::size_t>(count);
    } else if (errno != EINTR) {
      fail("write", name, errno);
    }
  }
}

void closeStandardOutput() {
  if (!closeDescriptor(STDOUT_FILENO) && errno != EBADF) fail("write", "standard output", errno);
}

Replacement::Replacement(const std::string& path) : path_(path), target_(resolvePath(path)) {
  struct stat original {};
  const bool exists = ::stat(target_.c_str(), &original) == 0;
  if (!exists && errno != ENOENT) fail("inspect", path, errno);
  if (exists && !S_ISREG(original.st_mode)) notRegular(path);

  // Same folder, so the rename stays within one file system and is atomic.
  const std::size_t slash = target_.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  folder_ = nameStart == 0 ? "." : target_.substr(0, nameStart);
  const std::string pattern =
      target_.substr(0, nameStart) + temporaryName(target_.substr(nameStart));
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) fail("create a temporary file beside", path, errno);
  temporary_ = name.data();

  // A constructor that throws runs no destructor: the temporary file goes here.
  try {
    if (!exists) {
      if (::fchmod(fd_, newFileMode()) != 0) fail("set permissions on", path, errno);
      return;
    }
    // Only a privileged user may give a file away; anyone else keeps owning the new content.
    if (::fchown(fd_, original.st_uid, original.st_gid) != 0 && errno != EPERM) {
      fail("set the owner of", path, errno);
    }
    if (::fchmod(fd_, original.st_mode & 07777) != 0) fail("set permissions on", path, errno);
  } catch (...) {
    ::close(fd_);
    ::unlink(temporary_.c_str());
    throw;
  }
}

Replacement::~Replacement() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

void Replacement::write(const char* data, std::size_t size) { writeAll(fd_, data, size, path_); }

void Replacement::commit() {
  if (::fsync(fd_) != 0) fail("write", path_, errno);
  const int fd = fd_;
  fd_ = -1;
  if (!closeDescriptor(fd)) fail("write", path_, errno);
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) fail("replace", path_, errno);
  committed_ = true;
  // The rename is in the folder, which is synced too so that a crash cannot undo it. A file
  // system that cannot sync a folder says EINVAL.
  Descriptor folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0 || (::fsync(folder.get()) != 0 && errno != EINVAL)) {
    fail("sync the folder of", path_, errno);
  }
}

bool isSpecialFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

DirectFile::DirectFile(const std::string& path)
    : path_(path), fd_(::open(path.c_str(), O_WRONLY | O_CLOEXEC)) {
  if (fd_ < 0) fail("open", path, errno);
}

DirectFile::~DirectFile() {
  if (fd_ >= 0) ::close(fd_);
}

void DirectFile::write(const char* data, std::size_t size) { writeAll(fd_, data, size, path_); }

void DirectFile::close() {
  const int fd = fd_;
  fd_ = -1;
  if (!closeDescriptor(fd)) fail("write", path_, errno);
}

}  // namespace grove_cli

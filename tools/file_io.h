// File access of the grove tool: whole-file reads, checked writes and crash-safe replacement.
#ifndef GROVE_TOOLS_FILE_IO_H
#define GROVE_TOOLS_FILE_IO_H

#include <cstddef>
#include <stdexcept>
#include <string>

namespace grove_cli {

/// A file that could not be read or written; `what()` names the file and the system's reason.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// An input that could not be read, as opposed to an output that could not be written.
class InputError : public FileError {
 public:
  using FileError::FileError;
};

/// Every byte of the file at `path`, or of standard input when `path` is "-", NUL bytes
/// included. Throws `FileError` when the file cannot be opened or read (a folder, for instance).
std::string readInput(const std::string& path);

/// A file to be rewritten in place, open and locked: an exclusive advisory lock (`flock`) on the
/// file it names (through symbolic links) is held from before its bytes are read until this is
/// destroyed, so that concurrent rewrites of one file by this tool run one after the other and
/// none loses the update of another. A lock won on a file that was meanwhile replaced is let go
/// and taken again on the file now there.
class LockedFile {
 public:
  /// Waits for the lock. Throws `FileError` "cannot rewrite PATH: not a regular file" for a
  /// device, pipe or folder (nothing is opened then, so a pipe is never waited on), and
  /// `FileError` when the file cannot be opened or locked.
  explicit LockedFile(const std::string& path);
  ~LockedFile();
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  /// Every byte of the file. Throws `FileError` when it cannot be read.
  std::string read() const;

 private:
  std::string path_;
  int fd_ = -1;
};

/// Makes a write beyond the file size limit fail with EFBIG instead of killing the process, so
/// that it is reported and the temporary file is removed like any other failed write.
void ignoreFileSizeSignal();

/// Writes all `size` bytes to `fd`, retrying short writes. Throws `FileError` "cannot write
/// NAME: REASON" when the system refuses.
void writeAll(int fd, const char* data, std::size_t size, const std::string& name);

/// Closes standard output, since a close can be the first sign of a failed write. Throws
/// `FileError` "cannot write standard output: REASON".
void closeStandardOutput();

/// New content for the file at `path` (through symbolic links, their target): it goes to a
/// temporary file in the same folder, which `commit` syncs and renames over the file, then
/// syncs the folder, so that readers see either the old or the new content and a crash after
/// a successful commit keeps the new one. The temporary file is named after the file, shorter
/// when the name is too long to take the additions. The temporary file carries the permission
/// bits (and owner, when allowed) of the file it replaces; a file that does not exist yet is
/// created with the permissions 0666 less the umask. A replacement that is not committed, or
/// whose commit failed, removes its temporary file and leaves the original untouched.
class Replacement {
 public:
  /// Creates the temporary file. Throws `FileError` when `path` names something other than a
  /// regular file or a file that may be created, or when the temporary file cannot be made.
  explicit Replacement(const std::string& path);
  ~Replacement();
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  /// Appends bytes to the new content; throws `FileError` naming `path` on failure.
  void write(const char* data, std::size_t size);
  /// Syncs and closes the new content, renames it over the file and syncs the folder. Throws
  /// `FileError` naming the step that failed; before the rename the temporary file is then
  /// removed, after it (the folder's sync failed) the new content is in place.
  void commit();

 private:
  std::string path_;       // as the user named it, for messages
  std::string target_;     // the file finally replaced
  std::string temporary_;  // the new content until it is renamed
  std::string folder_;     // where both are
  int fd_ = -1;
  bool committed_ = false;
};

/// Whether `path` names an existing file that is not a regular file (a device, a pipe), which
/// is written directly rather than replaced.
bool isSpecialFile(const std::string& path);

/// An existing device or pipe opened for writing, written directly.
class DirectFile {
 public:
  /// Throws `FileError` when `path` cannot be opened for writing.
  explicit DirectFile(const std::string& path);
  ~DirectFile();
  DirectFile(const DirectFile&) = delete;
  DirectFile& operator=(const DirectFile&) = delete;

  /// Throws `FileError` naming the file on failure.
  void write(const char* data, std::size_t size);
  /// Closes the file and reports a failure of the close as a `FileError`.
  void close();

 private:
  std::string path_;
  int fd_;
};

}  // namespace grove_cli

#endif  // GROVE_TOOLS_FILE_IO_H

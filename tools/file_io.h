// File access of the grove tool: whole-file reads and crash-safe in-place replacement.
#ifndef GROVE_TOOLS_FILE_IO_H
#define GROVE_TOOLS_FILE_IO_H

#include <stdexcept>
#include <string>

namespace grove_cli {

/// A file that could not be read or written; `what()` names the file and the system's reason.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Every byte of the file at `path`, or of standard input when `path` is "-".
/// Throws `FileError` when the file cannot be opened or read (a folder, for instance).
std::string readInput(const std::string& path);

/// Replaces the content of the file at `path` (through a symbolic link, its target) with
/// `text`: the text goes to a new file in the same folder, carrying the original's permission
/// bits (and owner, when allowed), which is synced and then renamed over the original, so that
/// readers see either the old or the new content and a failure at any step leaves the original
/// untouched. Throws `FileError` naming the step that failed; the temporary file is then removed.
void replaceFile(const std::string& path, const std::string& text);

}  // namespace grove_cli

#endif  // GROVE_TOOLS_FILE_IO_H

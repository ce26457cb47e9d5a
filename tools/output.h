// Where the grove tool's text goes: standard output, an output file, or the input file itself.
#ifndef GROVE_TOOLS_OUTPUT_H
#define GROVE_TOOLS_OUTPUT_H

#include "file_io.h"

#include <cstddef>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace grove_cli {

/// A destination written through an output stream as the text is made: its buffer hands each
/// block of 64 KiB on to the destination, so a document's text is never held whole. A block
/// that cannot be delivered throws `FileError` out of the stream operation that wrote it (the
/// stream rethrows what its buffer throws), so a failed write stops the writer at once.
class Output : private std::streambuf {
 public:
  Output();
  ~Output() override;
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  /// The stream to write to.
  std::ostream& stream() { return stream_; }
  /// Delivers what is buffered and makes the text final (for a file: synced, closed and
  /// renamed into place). Throws `FileError`; without a successful `finish` a file destination
  /// is left as it was.
  void finish();

 protected:
  /// Takes the next bytes of the text, in order; throws `FileError` when they cannot be kept.
  virtual void deliver(const char* data, std::size_t size) = 0;
  /// Makes everything delivered final.
  virtual void complete() = 0;

 private:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize size) override;
  int sync() override;
  void drain();

  std::vector<char> buffer_;
  std::ostream stream_;
};

/// Standard output; `finish` delivers what is buffered, and standard output stays open for
/// the next document.
class StandardOutput final : public Output {
 protected:
  void deliver(const char* data, std::size_t size) override;
  void complete() override {}
};

/// The file of `-o FILE`: a regular file (or a new one) is replaced once `finish` succeeds; a
/// device or pipe is written directly.
class FileOutput final : public Output {
 public:
  /// Throws `FileError` when the file cannot be opened or its replacement made.
  explicit FileOutput(const std::string& path);

 protected:
  void deliver(const char* data, std::size_t size) override;
  void complete() override;

 private:
  std::unique_ptr<Replacement> replacement_;
  std::unique_ptr<DirectFile> direct_;
};

/// The input file rewritten in place. The text is compared with the file's old bytes as it
/// arrives; only at the first difference is a replacement file made (holding the equal part
/// so far), so a file whose text comes out the same is never touched, timestamps included.
class InPlaceOutput final : public Output {
 public:
  /// `original` (the file's bytes as read) must outlive this output.
  InPlaceOutput(const std::string& path, const std::string& original);

 protected:
  void deliver(const char* data, std::size_t size) override;
  void complete() override;

 private:
  void diverge();

  std::string path_;
  const std::string& original_;
  std::size_t matched_ = 0;  // bytes of the text equal to the start of `original_`
  std::unique_ptr<Replacement> replacement_;
};

}  // namespace grove_cli

#endif  // GROVE_TOOLS_OUTPUT_H

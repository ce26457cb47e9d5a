// Input of the grove tool read as the reader asks for it: a stream buffer over a file or
// standard input that never holds more than one block, and notes where NUL bytes are.
#ifndef GROVE_TOOLS_INPUT_FILE_H
#define GROVE_TOOLS_INPUT_FILE_H

#include "diagnostics.h"

#include <grove/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

namespace grove_cli {

/// The file at `path` ("-" for standard input) as a stream buffer. Each read of the file takes
/// what the system has ready, so the lines of a pipe arrive as they are written, and a reader
/// asking for a whole buffer gets what one read gave. A leading byte-order mark is taken off
/// when asked, so offsets count from the byte after it, as the tool's reader expects. A read
/// that fails throws `InputError` out of the stream operation that asked for it.
class InputFile final : public std::streambuf {
 public:
  /// Throws `InputError` when the file cannot be opened.
  InputFile(const std::string& path, bool skipBom);
  ~InputFile() override;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  /// `hook` runs before each read of the file, which may wait for the source: the output made
  /// so far goes out first.
  void beforeRead(std::function<void()> hook) { beforeRead_ = std::move(hook); }
  /// Reads to the end of the file, dropping what it reads (NUL bytes are still noted).
  void drain();
  /// Where the first NUL byte at or after input offset `offset` is, if there is one, counted as
  /// the reader counts a document (CR LF, CR and LF each end a line); with `sameLine`, only one
  /// before the next LF, counted as the reader counts JSON Lines (LF alone ends a line). NUL
  /// bytes before `offset` are forgotten, so ask for ascending offsets.
  std::optional<Json::TextPosition> nulFrom(std::ptrdiff_t offset, bool sameLine);
  /// The quote at input offset `offset` when it is the last quote of its kind read that no
  /// backslash shields: the opening quote of a string that runs to the end of what was read
  /// (its content holds only shielded quotes of its kind). Empty for any other offset.
  std::optional<char> quoteAt(std::ptrdiff_t offset) const;
  /// Forgets the NUL bytes before `offset` (inside a value read).
  void forgetBefore(std::ptrdiff_t offset) {
    if (!nuls_.empty()) nulFrom(offset, false);
  }

 private:
  struct Nul {
    Json::TextPosition position;          // with every kind of line break
    Json::TextPosition lineFeedPosition;  // with LF alone
    std::ptrdiff_t lastLineFeed;          // the offset of the last LF before it, -1 for none
  };

  int_type underflow() override;
  std::streamsize xsgetn(char* data, std::streamsize size) override;
  std::size_t readSome(char* data, std::size_t size);
  void note(const char* data, std::size_t size);

  std::string name_;
  int fd_;
  bool owned_;
  bool skipBom_;
  bool started_ = false;
  std::function<void()> beforeRead_;
  std::vector<char> buffer_;
  std::vector<Nul> nuls_;
  LineCounter lines_;  // over the bytes noted
  std::ptrdiff_t lastDoubleQuote_ = -1;
  std::ptrdiff_t lastSingleQuote_ = -1;
  bool shielded_ = false;  // the next byte follows an odd run of backslashes
};

}  // namespace grove_cli

#endif  // GROVE_TOOLS_INPUT_FILE_H

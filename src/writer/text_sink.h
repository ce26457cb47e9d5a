// Where written text goes: a string filled through a cursor, reaching an optional stream in
// large blocks.
#ifndef GROVE_WRITER_TEXT_SINK_H
#define GROVE_WRITER_TEXT_SINK_H

#include <grove/types.h>

#include <cstddef>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <vector>

// The small steps the writers take for every byte or value are marked always_inline, where the
// compiler's size estimate would otherwise leave a call.

namespace Json {
namespace detail {

/// memcpy for the short pieces a writer emits: moves of fixed size that overlap in the middle,
/// so that a key, a number or an indentation costs no call.
[[gnu::always_inline]] inline void copyBytes(char* to, const char* from, std::size_t length) {
  if (length >= 16) {
    if (length > 64) {
      std::memcpy(to, from, length);
      return;
    }
    for (std::size_t at = 0; at + 16 < length; at += 16) std::memcpy(to + at, from + at, 16);
    std::memcpy(to + length - 16, from + length - 16, 16);
  } else if (length >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + length - 8, from + length - 8, 8);
  } else if (length >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + length - 4, from + length - 4, 4);
  } else if (length != 0) {
    to[0] = from[0];
    to[length / 2] = from[length / 2];
    to[length - 1] = from[length - 1];
  }
}

/// Text that outgrew the string a sink fills: the pieces that follow it, none zero-filled, so
/// that each byte of a long document is written once and copied once, into the result. The
/// storage of the pieces may be kept for the next text (see `reuse`), which then starts in
/// them rather than in the string.
class TextPieces {
 public:
  /// A new piece is at least this long, so that their count stays small.
  static constexpr std::size_t kPieceSize = std::size_t{1} << 20;

  /// Room for at least `size` bytes at the end, as a piece: the next one kept from an earlier
  /// text if it is long enough, else a new one of at least kPieceSize; its length in
  /// `*roomSize`. Throws std::bad_alloc.
  char* add(std::size_t size, std::size_t* roomSize);
  /// The bytes written in the last piece.
  void setLastLength(std::size_t length) { pieces_[used_ - 1].length = length; }
  bool empty() const { return used_ == 0; }
  /// Whether storage kept from an earlier text waits for this one.
  bool hasKeptPiece() const { return used_ < pieces_.size(); }
  /// The bytes written in the pieces.
  std::size_t length() const;
  /// `text` followed by every piece, in one string of the exact size.
  String joinedAfter(const String& text) const;
  /// Forgets the text and keeps for the next one a single piece of `keptSize` bytes (none when
  /// it is 0): the first piece if it has that size, else a new one. Throws std::bad_alloc, and
  /// then keeps nothing.
  void reuse(std::size_t keptSize);
  /// The length of the first piece, 0 without one.
  std::size_t keptSize() const { return pieces_.empty() ? 0 : pieces_.front().size; }

 private:
  struct Piece {
    std::unique_ptr<char[]> bytes;
    std::size_t size;
    std::size_t length;
  };
  std::vector<Piece> pieces_;
  std::size_t used_ = 0;  // the pieces of this text; those after them are kept storage
};

/// Collects text at the end of a string. The string is grown ahead of the text and written
/// through a cursor, so that a small piece costs a bounds check and a copy; it is cut back to
/// the text when the sink ends. With a stream, every block of 64 KiB or more is handed to it
/// in one call, so the stream sees a few large writes and the document is never held whole.
/// With `pieces` instead, text that would double a string of TextPieces::kPieceSize or more
/// goes on in pieces, so that a long document is neither copied as it grows nor zero-filled.
class TextSink {
 public:
  static constexpr std::size_t kBlockSize = std::size_t{64} * 1024;

  /// Appends to `buffer` (which may already hold text); `stream` and `pieces` may be null, and
  /// one of them is. Nothing else may use `buffer` while the sink lives.
  TextSink(String& buffer, std::ostream* stream, TextPieces* pieces = nullptr);
  /// Leaves `buffer` holding exactly the text not handed to the stream or to the pieces (and
  /// the last piece its length).
  ~TextSink();
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;

  /// Whether `length` more bytes fit without growing, so that `room` for them costs no call.
  bool fits(std::size_t length) const {
    return static_cast<std::size_t>(limit_ - cursor_) >= length;
  }
  /// Room for `length` bytes at the end of the text; `commit` the end of what was written.
  char* room(std::size_t length) {
    if (!fits(length)) grow(length);
    return cursor_;
  }
  void commit(char* end) { cursor_ = end; }

  void put(char c) {
    *room(1) = c;
    ++cursor_;
  }
  [[gnu::always_inline]] void put(const char* text, std::size_t length) {
    if (length == 0) return;
    copyBytes(room(length), text, length);
    cursor_ += length;
  }
  void put(const String& text) { put(text.data(), text.size()); }

  /// The most bytes `putPadded` copies in one fixed-size move.
  static constexpr std::size_t kPaddedCopy = 32;
  /// As `put`, for a text that stays readable for kPaddedCopy bytes: when it is no longer,
  /// it costs one fixed-size copy instead of a call.
  [[gnu::always_inline]] void putPadded(const char* text, std::size_t length) {
    if (length > kPaddedCopy) {
      put(text, length);
      return;
    }
    std::memcpy(room(kPaddedCopy), text, kPaddedCopy);
    cursor_ += length;
  }

  /// Hands everything buffered to the stream (nothing happens without one).
  void flush();

  /// Bytes written so far, including any the buffer held at the start.
  std::size_t position() const { return flushed_ + buffered(); }
  /// The last byte written, or NUL when nothing was.
  char lastByte() const { return cursor_ == base_ ? lastFlushed_ : cursor_[-1]; }

 private:
  std::size_t buffered() const { return static_cast<std::size_t>(cursor_ - base_); }
  // Enlarges the string so that `length` more bytes fit after the cursor; with a stream, first
  // hands it a full block.
  void grow(std::size_t length);
  // Goes on in a new piece with room for `length` bytes.
  void growPieces(std::size_t length);

  String& buffer_;
  std::ostream* stream_;
  TextPieces* pieces_;
  bool inPieces_ = false;  // [base_, limit_) is the last piece, not the string
  // The string's bytes: [base_, cursor_) is text, [cursor_, limit_) room not yet written.
  char* base_;
  char* cursor_;
  char* limit_;
  std::size_t flushed_ = 0;
  char lastFlushed_ = '\0';
};

/// A short text kept with TextSink::kPaddedCopy readable bytes after it, so that `putPadded`
/// writes it by one fixed-size move.
class PaddedText {
 public:
  explicit PaddedText(const String& text) : text_(text), length_(text.size()) {
    text_.append(TextSink::kPaddedCopy, '\0');
  }
  const char* data() const { return text_.data(); }
  std::size_t size() const { return length_; }

 private:
  String text_;
  std::size_t length_;
};

}  // namespace detail
}  // namespace Json

#endif  // GROVE_WRITER_TEXT_SINK_H

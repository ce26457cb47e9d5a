// Growing the sink's string ahead of the text, and handing buffered text to its stream.
#include "writer/text_sink.h"

#include <algorithm>
#include <ostream>

namespace Json {
namespace detail {
namespace {

// How far the string's length may run ahead of the text.
constexpr std::size_t kGrowthStep = std::size_t{64} * 1024;

}  // namespace

char* TextPieces::add(std::size_t size, std::size_t* roomSize) {
  if (used_ < pieces_.size() && pieces_[used_].size < size) pieces_.resize(used_);
  if (used_ == pieces_.size()) {
    const std::size_t newSize = std::max(size, kPieceSize);
    pieces_.push_back(Piece{std::unique_ptr<char[]>(new char[newSize]), newSize, 0});
  }
  Piece& piece = pieces_[used_++];
  piece.length = 0;
  *roomSize = piece.size;
  return piece.bytes.get();
}

std::size_t TextPieces::length() const {
  std::size_t length = 0;
  for (std::size_t i = 0; i < used_; ++i) length += pieces_[i].length;
  return length;
}

String TextPieces::joinedAfter(const String& text) const {
  String joined;
  joined.reserve(text.size() + length());
  joined.append(text);
  for (std::size_t i = 0; i < used_; ++i) joined.append(pieces_[i].bytes.get(), pieces_[i].length);
  return joined;
}

void TextPieces::reuse(std::size_t keptSize) {
  used_ = 0;
  if (!pieces_.empty() && pieces_.front().size != keptSize) pieces_.clear();
  pieces_.resize(std::min<std::size_t>(pieces_.size(), 1));
  if (keptSize != 0 && pieces_.empty()) {
    pieces_.push_back(Piece{std::unique_ptr<char[]>(new char[keptSize]), keptSize, 0});
  }
}

TextSink::TextSink(String& buffer, std::ostream* stream, TextPieces* pieces)
    : buffer_(buffer),
      stream_(stream),
      pieces_(pieces),
      base_(&buffer[0]),
      cursor_(base_ + buffer.size()),
      limit_(cursor_) {
  // Storage kept from an earlier text is room already allocated and never zero-filled.
  if (pieces_ != nullptr && pieces_->hasKeptPiece()) growPieces(0);
}

TextSink::~TextSink() {
  if (inPieces_) {
    pieces_->setLastLength(buffered());
  } else {
    buffer_.resize(buffered());
  }
}

void TextSink::growPieces(std::size_t length) {
  if (inPieces_) {
    pieces_->setLastLength(buffered());
  } else {
    buffer_.resize(buffered());
  }
  if (cursor_ != base_) lastFlushed_ = cursor_[-1];
  flushed_ += buffered();
  std::size_t size = 0;
  base_ = pieces_->add(length, &size);
  cursor_ = base_;
  limit_ = base_ + size;
  inPieces_ = true;
}

void TextSink::grow(std::size_t length) {
  if (stream_ != nullptr && buffered() >= kBlockSize) flush();
  const std::size_t used = buffered();
  const std::size_t needed = used + length;
  if (pieces_ != nullptr &&
      (inPieces_ || (needed > buffer_.capacity() && used >= TextPieces::kPieceSize))) {
    growPieces(length);
    return;
  }
  // Doubling the capacity keeps the copies of a growing document linear in its size.
  if (needed > buffer_.capacity()) buffer_.reserve(std::max(needed, 2 * buffer_.capacity()));
  // The string's length runs only a step ahead of the text, so that memory is first touched
  // where text is about to be written, not all over a doubled capacity.
  const std::size_t size = std::min(buffer_.capacity(), std::max(needed, used + kGrowthStep));
  buffer_.resize(size);
  base_ = &buffer_[0];
  cursor_ = base_ + used;
  limit_ = base_ + size;
  // With a stream, the room ends where a block is full, so that the first piece to find no
  // room hands the block over: no test after every piece.
  if (stream_ != nullptr) limit_ = std::min(limit_, std::max(base_ + kBlockSize, cursor_ + length));
}

void TextSink::flush() {
  if (stream_ == nullptr || cursor_ == base_) return;
  stream_->write(base_, static_cast<std::streamsize>(buffered()));
  flushed_ += buffered();
  lastFlushed_ = cursor_[-1];
  cursor_ = base_;
}

}  // namespace detail
}  // namespace Json

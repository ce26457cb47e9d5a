// The thread's staging string and its lending.
#include "writer/staging_text.h"

#include <algorithm>
#include <new>

namespace Json {
namespace detail {
namespace {

struct Lender {
  String text;
  TextPieces pieces;
  bool lent = false;
  // Set as the thread ends: a document written by a later destructor of the thread builds
  // in a string of its own.
  bool retired = false;
  ~Lender() { retired = true; }
};

thread_local Lender lender;

// Whether `capacity` is more than a thread keeps after a document of `length` bytes.
bool isOversized(std::size_t capacity, std::size_t length) {
  return capacity > StagingText::kKeptCapacity ||
         (capacity > StagingText::kAlwaysKept && capacity / 8 > length);
}

}  // namespace

StagingText::StagingText() : text_(&own_), pieces_(&ownPieces_), lent_(false) {
  Lender& local = lender;
  if (local.lent || local.retired) return;
  local.lent = true;
  local.text.clear();
  text_ = &local.text;
  pieces_ = &local.pieces;
  lent_ = true;
}

StagingText::~StagingText() {
  if (!lent_) return;
  const std::size_t capacity = text_->capacity();
  bool oversized = isOversized(capacity, text_->size());
  if (piecesUsed_) {
    const std::size_t length = text_->size() + pieces_->length();
    const std::size_t kept = pieces_->keptSize();
    std::size_t wanted = 0;
    if (length <= kKeptCapacity) {
      // Room for a little growth, so that documents of about one length keep one piece.
      wanted = kept >= length && !isOversized(kept, length)
                   ? kept
                   : std::max(std::min(length + length / 8, kKeptCapacity), kAlwaysKept);
    }
    try {
      pieces_->reuse(wanted);
    } catch (const std::bad_alloc&) {
      // Nothing is kept: the next document starts in the string.
    }
    oversized = oversized || capacity > kAlwaysKept;
  }
  text_->clear();
  if (oversized) String().swap(*text_);
  lender.lent = false;
}

}  // namespace detail
}  // namespace Json

// Comment storage of values and their source byte offsets.
#include <grove/value.h>

#include <memory>
#include <utility>

namespace Json {

namespace {

// The unsigned casts turn a negative placement into a very large number, so one comparison rejects
// values on both sides of the range.
bool isPlacement(CommentPlacement slot) {
  return static_cast<unsigned>(slot) < static_cast<unsigned>(commentPlacementCount);
}

}  // namespace

// ---- the holder ----

Value::Comments::Comments(const Comments& that) {
  if (that.ptr_ == nullptr) return;
  // The unique_ptr owns the array while the strings are copied. If one of those copies throws, the
  // destructor of this half-built holder would not run, so nothing else would free it.
  std::unique_ptr<String[]> copy(new String[commentPlacementCount]);
  for (int slot = 0; slot < commentPlacementCount; ++slot) copy[slot] = that.ptr_[slot];
  ptr_ = copy.release();
}

Value::Comments::Comments(Comments&& that) noexcept : ptr_(that.ptr_) { that.ptr_ = nullptr; }

Value::Comments& Value::Comments::operator=(const Comments& that) {
  // The copy is made before anything changes, so a failed allocation leaves this holder as it was.
  // The swap hands the old array to `copy`, which frees it on return; self-assignment works the
  // same way.
  Comments copy(that);
  std::swap(ptr_, copy.ptr_);
  return *this;
}

Value::Comments& Value::Comments::operator=(Comments&& that) noexcept {
  // Without this test a self-move would delete the array and lose the comments.
  if (this != &that) {
    delete[] ptr_;
    ptr_ = that.ptr_;
    that.ptr_ = nullptr;
  }
  return *this;
}

Value::Comments::~Comments() { delete[] ptr_; }

// Placements outside the three slots hold nothing.
bool Value::Comments::has(CommentPlacement slot) const {
  return ptr_ != nullptr && isPlacement(slot) && !ptr_[slot].empty();
}

String Value::Comments::get(CommentPlacement slot) const {
  return ptr_ != nullptr && isPlacement(slot) ? ptr_[slot] : String();
}

void Value::Comments::set(CommentPlacement slot, String comment) {
  if (!isPlacement(slot)) return;
  // One allocation makes every slot at the first comment; those not set stay empty strings, which
  // has() reports as absent.
  if (ptr_ == nullptr) ptr_ = new String[commentPlacementCount];
  ptr_[slot] = std::move(comment);
}

// ---- value operations ----

void Value::setComment(String comment, CommentPlacement placement) {
  if (comment.empty()) throwLogicError("assert json failed");
  // Only one trailing newline is dropped, so "// a\n" is stored as "// a". A lone "\n" becomes
  // empty here, which is why emptiness is tested again before front() is read.
  if (comment.back() == '\n') comment.pop_back();
  if (comment.empty()) throwLogicError("assert json failed");
  if (comment.front() != '\0' && comment.front() != '/')
    throwLogicError("in Json::Value::setComment(): Comments must start with /");
  comments_.set(placement, std::move(comment));
}

bool Value::hasComment(CommentPlacement placement) const { return comments_.has(placement); }

String Value::getComment(CommentPlacement placement) const { return comments_.get(placement); }

}  // namespace Json

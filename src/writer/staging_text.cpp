// The thread's staging string and its lending.
#include "writer/staging_text.h"

namespace Json {
namespace detail {
namespace {

struct Lender {
  String text;
  bool lent = false;
  // Set as the thread ends: a document written by a later destructor of the thread builds
  // in a string of its own.
  bool retired = false;
  ~Lender() { retired = true; }
};

thread_local Lender lender;

}  // namespace

StagingText::StagingText() : text_(&own_), lent_(false) {
  Lender& local = lender;
  if (local.lent || local.retired) return;
  local.lent = true;
  local.text.clear();
  text_ = &local.text;
  lent_ = true;
}

StagingText::~StagingText() {
  if (!lent_) return;
  const std::size_t capacity = text_->capacity();
  const bool oversized = capacity > kAlwaysKept && capacity / 8 > text_->size();
  text_->clear();
  if (capacity > kKeptCapacity || oversized) String().swap(*text_);
  lender.lent = false;
}

}  // namespace detail
}  // namespace Json

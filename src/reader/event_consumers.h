// The reader engine's consumers that build nothing: the validator, which keeps only what a
// verdict needs, and the event forwarder, which hands each event to a caller's handler.
#ifndef GROVE_SRC_READER_EVENT_CONSUMERS_H
#define GROVE_SRC_READER_EVENT_CONSUMERS_H

#include <grove/reader.h>

#include <cstddef>
#include <limits>
#include <unordered_set>
#include <vector>

#include "reader/decoding.h"
#include "reader/errors.h"
#include "reader/features.h"
#include "reader/token.h"

namespace Json {
namespace detail {

/// The member names of each open object, kept only when repeated names are rejected.
class MemberNames {
 public:
  explicit MemberNames(bool enabled) : enabled_(enabled) {}
  void clear() { depth_ = 0; }
  void open(bool isObject) {
    if (!enabled_ || !isObject) return;
    if (depth_ == open_.size()) {
      open_.emplace_back();
    } else {
      open_[depth_].clear();
    }
    ++depth_;
  }
  void close(bool isObject) {
    if (enabled_ && isObject) --depth_;
  }
  bool has(const char* begin, const char* end) const {
    return open_[depth_ - 1].count(String(begin, end)) != 0;
  }
  void add(const char* begin, const char* end) {
    if (enabled_) open_[depth_ - 1].emplace(begin, end);
  }

 private:
  bool enabled_;
  std::vector<std::unordered_set<String>> open_;  // reused from one parse to the next
  std::size_t depth_ = 0;
};

/// Keeps nothing but the open objects' names under "rejectDupKeys"; numbers are judged, not
/// converted.
class Validator {
 public:
  struct Slot {};
  static constexpr bool kDecodesNumbers = false;

  explicit Validator(const OurFeatures& features) : names_(features.rejectDupKeys_) {}

  void start(const ErrorList&) { names_.clear(); }
  bool startContainer(Slot, bool isObject, std::ptrdiff_t) {
    names_.open(isObject);
    return true;
  }
  bool endContainer(Slot, bool isObject, std::ptrdiff_t, bool) {
    names_.close(isObject);
    return true;
  }
  bool element(Slot, ArrayIndex, Slot&) { return true; }
  bool hasMember(Slot, const char* begin, const char* end) const { return names_.has(begin, end); }
  bool member(Slot, const char* begin, const char* end, std::ptrdiff_t, std::ptrdiff_t, Slot&) {
    names_.add(begin, end);
    return true;
  }
  bool literal(Slot, TokenKind, std::ptrdiff_t, std::ptrdiff_t) { return true; }
  bool number(Slot, const Number&, std::ptrdiff_t, std::ptrdiff_t) { return true; }
  bool string(Slot, const char*, const char*, std::ptrdiff_t, std::ptrdiff_t) { return true; }
  void invalid(Slot, std::ptrdiff_t, std::ptrdiff_t) {}
  void undecodable(Slot) {}
  void completed(Slot) {}
  bool comment(Slot, String&, CommentPlacement, std::ptrdiff_t, std::ptrdiff_t) { return true; }
  void sameLineComment(String&, std::ptrdiff_t, std::ptrdiff_t) {}
  bool isContainer(Slot, bool opened) const { return opened; }

 private:
  MemberNames names_;
};

/// Hands each event to a handler, until the handler stops the parse or an error is recorded.
class EventForwarder : public Validator {
 public:
  static constexpr bool kDecodesNumbers = true;

  using Validator::Validator;

  void setHandler(EventHandler* handler) { handler_ = handler; }
  /// Whether the handler asked to stop, also where the parse could not stop at once.
  bool stopRequested() const { return stop_; }
  void start(const ErrorList& errors) {
    Validator::start(errors);
    errors_ = &errors;
    stop_ = false;
  }
  bool startContainer(Slot slot, bool isObject, std::ptrdiff_t start) {
    Validator::startContainer(slot, isObject, start);
    if (quiet()) return !stop_;
    return isObject ? handler_->startObject(start) : handler_->startArray(start);
  }
  bool endContainer(Slot slot, bool isObject, std::ptrdiff_t limit, bool ok) {
    Validator::endContainer(slot, isObject, limit, ok);
    if (quiet() || !ok) return !stop_;
    return isObject ? handler_->endObject(limit) : handler_->endArray(limit);
  }
  bool element(Slot, ArrayIndex, Slot&) { return !stop_; }
  bool member(Slot slot, const char* begin, const char* end, std::ptrdiff_t start,
              std::ptrdiff_t limit, Slot& member) {
    Validator::member(slot, begin, end, start, limit, member);
    if (quiet()) return !stop_;
    return handler_->memberName(begin, end, start, limit);
  }
  bool literal(Slot, TokenKind type, std::ptrdiff_t start, std::ptrdiff_t limit) {
    if (quiet()) return !stop_;
    switch (type) {
      case TokenKind::trueLiteral:
        return handler_->boolValue(true, start, limit);
      case TokenKind::falseLiteral:
        return handler_->boolValue(false, start, limit);
      case TokenKind::nan:
        return handler_->doubleValue(std::numeric_limits<double>::quiet_NaN(), start, limit);
      case TokenKind::positiveInfinity:
        return handler_->doubleValue(std::numeric_limits<double>::infinity(), start, limit);
      case TokenKind::negativeInfinity:
        return handler_->doubleValue(-std::numeric_limits<double>::infinity(), start, limit);
      default:
        return handler_->nullValue(start, limit);
    }
  }
  bool number(Slot, const Number& number, std::ptrdiff_t start, std::ptrdiff_t limit) {
    if (quiet()) return !stop_;
    if (number.type == intValue) return handler_->intValue(number.integer, start, limit);
    if (number.type == uintValue) return handler_->uintValue(number.unsignedInteger, start, limit);
    return handler_->doubleValue(number.real, start, limit);
  }
  bool string(Slot, const char* begin, const char* end, std::ptrdiff_t start,
              std::ptrdiff_t limit) {
    if (quiet()) return !stop_;
    return handler_->stringValue(begin, end, start, limit);
  }
  bool comment(Slot, String& text, CommentPlacement placement, std::ptrdiff_t start,
               std::ptrdiff_t limit) {
    if (quiet()) return !stop_;
    return handler_->comment(text.data(), text.data() + text.size(), placement, start, limit);
  }
  // Read while scanning, where the parse cannot stop: it stops at the next event.
  void sameLineComment(String& text, std::ptrdiff_t start, std::ptrdiff_t limit) {
    if (quiet()) return;
    stop_ = !handler_->comment(text.data(), text.data() + text.size(), commentAfterOnSameLine,
                               start, limit);
  }

 private:
  bool quiet() const { return stop_ || !errors_->empty(); }

  EventHandler* handler_ = nullptr;
  const ErrorList* errors_ = nullptr;
  bool stop_ = false;
};

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_READER_EVENT_CONSUMERS_H

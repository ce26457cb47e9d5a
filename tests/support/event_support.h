// Event reader test helpers: a tree built from events as a user would build it; trees are
// compared with `treeDifference` of text_editor_check.h.
#ifndef GROVE_EVENT_SUPPORT_H
#define GROVE_EVENT_SUPPORT_H

#include <grove/reader.h>
#include <grove/value.h>

#include "text_editor_check.h"

#include <string>
#include <vector>

namespace grove_test {

// Builds a tree from events as a user of the event reader would.
class TreeFromEvents : public Json::EventHandler {
 public:
  // The handler keeps raw pointers into this tree while events arrive, so it must not be copied or
  // moved during a parse.
  Json::Value root;
  int stopAfter = -1;  // events before the handler stops the parse; -1 for never

  bool startObject(std::ptrdiff_t start) override { return open(Json::objectValue, start); }
  bool startArray(std::ptrdiff_t start) override { return open(Json::arrayValue, start); }
  bool endObject(std::ptrdiff_t limit) override { return close(limit); }
  bool endArray(std::ptrdiff_t limit) override { return close(limit); }
  bool memberName(const char* begin, const char* end, std::ptrdiff_t, std::ptrdiff_t) override {
    // The name is copied because it is used later, when the value's own event reaches slot().
    name_.assign(begin, end);
    return go();
  }
  bool nullValue(std::ptrdiff_t start, std::ptrdiff_t limit) override {
    return scalar(Json::Value(), start, limit);
  }
  bool boolValue(bool value, std::ptrdiff_t start, std::ptrdiff_t limit) override {
    return scalar(Json::Value(value), start, limit);
  }
  bool intValue(Json::LargestInt value, std::ptrdiff_t start, std::ptrdiff_t limit) override {
    return scalar(Json::Value(value), start, limit);
  }
  bool uintValue(Json::LargestUInt value, std::ptrdiff_t start, std::ptrdiff_t limit) override {
    return scalar(Json::Value(value), start, limit);
  }
  bool doubleValue(double value, std::ptrdiff_t start, std::ptrdiff_t limit) override {
    return scalar(Json::Value(value), start, limit);
  }
  bool stringValue(const char* begin, const char* end, std::ptrdiff_t start,
                   std::ptrdiff_t limit) override {
    return scalar(Json::Value(begin, end), start, limit);
  }
  // A comment before a value waits in before_ until slot() creates that value. One on the same
  // line goes to the value finished last, so a value must have ended before it. Any other goes to
  // the root.
  bool comment(const char* begin, const char* end, Json::CommentPlacement placement, std::ptrdiff_t,
               std::ptrdiff_t) override {
    const std::string text(begin, end);
    if (placement == Json::commentBefore) {
      before_ = text;
      hasBefore_ = true;
    } else if (placement == Json::commentAfterOnSameLine) {
      last_->setComment(text, placement);
    } else {
      root.setComment(text, placement);
    }
    return go();
  }

 private:
  Json::Value& slot() {
    Json::Value* slot = &root;
    if (!open_.empty()) {
      Json::Value& top = *open_.back();
      // Indexing an array at its size appends: with two elements, index 2 becomes the new one. A
      // repeated member name finds the existing slot, so its later value wins.
      slot = top.isArray() ? &top[top.size()] : &top[name_];
    }
    if (hasBefore_) slot->setComment(before_, Json::commentBefore);
    hasBefore_ = false;
    return *slot;
  }
  bool open(Json::ValueType type, std::ptrdiff_t start) {
    Json::Value& value = slot();
    Json::Value container(type);
    // Swapping in the payload, instead of assigning a whole value, keeps the comment that slot()
    // may just have attached.
    value.swapPayload(container);
    value.setOffsetStart(start);
    open_.push_back(&value);
    return go();
  }
  bool close(std::ptrdiff_t limit) {
    // The closed container becomes the last value, so a comment after its bracket attaches to it
    // and not to its last child.
    last_ = open_.back();
    last_->setOffsetLimit(limit);
    open_.pop_back();
    return go();
  }
  bool scalar(Json::Value payload, std::ptrdiff_t start, std::ptrdiff_t limit) {
    Json::Value& value = slot();
    value.swapPayload(payload);
    value.setOffsetStart(start);
    value.setOffsetLimit(limit);
    last_ = &value;
    return go();
  }
  // With stopAfter at 2 the first two events return true and the third false. The callers update
  // the tree first, so the refused event is already in it.
  bool go() { return stopAfter < 0 || stopAfter-- > 0; }

  std::vector<Json::Value*> open_;
  Json::Value* last_ = nullptr;
  std::string name_;
  std::string before_;
  bool hasBefore_ = false;
};

}  // namespace grove_test

#endif  // GROVE_EVENT_SUPPORT_H

// The reader engine's consumer that builds the tree: each event stored in the caller's Value.
#ifndef GROVE_SRC_READER_TREE_BUILDER_H
#define GROVE_SRC_READER_TREE_BUILDER_H

#include <grove/value.h>

#include <cstddef>
#include <limits>
#include <utility>

#include "reader/decoding.h"
#include "reader/errors.h"
#include "reader/features.h"
#include "reader/token.h"
#include "value/value_access.h"

namespace Json {
namespace detail {

/// Fills the tree in place: each container is installed into its slot and filled through
/// references, so nothing is copied; the slots on the engine's stack point into the tree, and
/// stay valid while more elements and members are added.
class TreeBuilder {
 public:
  using Slot = Value*;

  static constexpr bool kDecodesNumbers = true;

  explicit TreeBuilder(const OurFeatures&) {}

  void start(const ErrorList&) { previous_ = nullptr; }
  bool startContainer(Value* value, bool isObject, std::ptrdiff_t start) {
    ValueAccess::setContainer(*value, isObject ? objectValue : arrayValue);
    value->setOffsetStart(start);
    return true;
  }
  bool endContainer(Value* value, bool, std::ptrdiff_t limit, bool) {
    value->setOffsetLimit(limit);
    return true;
  }
  bool element(Value* array, ArrayIndex index, Value*& element) {
    element = &ValueAccess::appendElement(*array, index);
    return true;
  }
  bool hasMember(Value* object, const char* begin, const char* end) {
    return object->find(begin, end) != nullptr;
  }
  // A repeated name reuses the member, which keeps its place and comments.
  bool member(Value* object, const char* begin, const char* end, std::ptrdiff_t, std::ptrdiff_t,
              Value*& member) {
    member = &object->resolveReference(begin, end);
    return true;
  }
  bool literal(Value* value, TokenKind type, std::ptrdiff_t start, std::ptrdiff_t limit) {
    switch (type) {
      case TokenKind::trueLiteral:
        ValueAccess::setBool(*value, true);
        break;
      case TokenKind::falseLiteral:
        ValueAccess::setBool(*value, false);
        break;
      case TokenKind::nan:
        ValueAccess::setReal(*value, std::numeric_limits<double>::quiet_NaN());
        break;
      case TokenKind::positiveInfinity:
        ValueAccess::setReal(*value, std::numeric_limits<double>::infinity());
        break;
      case TokenKind::negativeInfinity:
        ValueAccess::setReal(*value, -std::numeric_limits<double>::infinity());
        break;
      default: {
        Value null(nullValue);
        value->swapPayload(null);
        break;
      }
    }
    setOffsets(*value, start, limit);
    return true;
  }
  bool number(Value* value, const Number& number, std::ptrdiff_t start, std::ptrdiff_t limit) {
    if (number.type == intValue) {
      ValueAccess::setInt(*value, number.integer);
    } else if (number.type == uintValue) {
      ValueAccess::setUInt(*value, number.unsignedInteger);
    } else {
      ValueAccess::setReal(*value, number.real);
    }
    setOffsets(*value, start, limit);
    return true;
  }
  bool string(Value* value, const char* begin, const char* end, std::ptrdiff_t start,
              std::ptrdiff_t limit) {
    Value decoded(begin, end);
    value->swapPayload(decoded);
    setOffsets(*value, start, limit);
    return true;
  }
  // The payload stays as it was; the offsets tell where the value was expected.
  void invalid(Value* value, std::ptrdiff_t start, std::ptrdiff_t limit) {
    setOffsets(*value, start, limit);
  }
  void undecodable(Value*) {}
  void completed(Value* value) { previous_ = value; }
  bool comment(Value* value, String& text, CommentPlacement placement, std::ptrdiff_t,
               std::ptrdiff_t) {
    value->setComment(std::move(text), placement);
    return true;
  }
  void sameLineComment(String& text, std::ptrdiff_t, std::ptrdiff_t) {
    previous_->setComment(std::move(text), commentAfterOnSameLine);
  }
  // A root whose first token was no value keeps its earlier payload, which counts too.
  bool isContainer(Value* root, bool) const { return root->isArray() || root->isObject(); }

 private:
  static void setOffsets(Value& value, std::ptrdiff_t start, std::ptrdiff_t limit) {
    value.setOffsetStart(start);
    value.setOffsetLimit(limit);
  }

  Value* previous_ = nullptr;  // the value completed last, while comments are collected
};

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_READER_TREE_BUILDER_H

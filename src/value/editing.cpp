// Array editing (append, insert, resize), member and element removal, and clear.
#include <grove/value.h>

#include "value/value_access.h"
#include "value/value_internal.h"

#include <cstddef>
#include <cstring>
#include <iterator>
#include <tuple>
#include <utility>
#include <vector>

namespace Json {

namespace {

bool isFilledContainer(const Value& value) {
  return (value.isArray() || value.isObject()) && !detail::ValueAccess::members(value).empty();
}

// Whether `target` is `root` or lies anywhere inside it: a removal must not move a value into
// itself, nor write it where its own storage is freed. Containers still to visit wait on a
// list, so any depth is walked in bounded native stack.
bool holds(const Value& root, const Value* target) {
  if (&root == target) return true;
  if (!isFilledContainer(root)) return false;
  std::vector<const Value::ObjectValues*> pending{&detail::ValueAccess::members(root)};
  while (!pending.empty()) {
    const Value::ObjectValues& members = *pending.back();
    pending.pop_back();
    for (const auto& member : members) {
      if (&member.second == target) return true;
      if (isFilledContainer(member.second)) {
        pending.push_back(&detail::ValueAccess::members(member.second));
      }
    }
  }
  return false;
}

// Null elements to stand in for the absent indices among those after `removedAt` (up to the
// last, `last`), but one: the removed element's own node is the first. Made before a removal
// changes anything, so that running out of memory on the way changes nothing. An array without
// more than one gap in all needs none, and is not counted.
Value::ObjectValues makeSpareNulls(const Value::ObjectValues& elements,
                                   Value::ObjectValues::const_iterator removedAt, ArrayIndex last) {
  Value::ObjectValues spares;
  if (std::size_t(last) + 1 - elements.size() <= 1) return spares;
  const std::size_t following =
      static_cast<std::size_t>(std::distance(std::next(removedAt), elements.end()));
  const std::size_t gaps = (last - removedAt->first.index()) - following;
  for (std::size_t i = 1; i < gaps; ++i) {
    spares.emplace_hint(spares.end(), std::piecewise_construct,
                        std::forward_as_tuple(ArrayIndex(i)), std::forward_as_tuple(nullValue));
  }
  return spares;
}

// Adds a null element at each index from `first` to `last` (not below `first`) that `elements`
// does not hold. All are made apart before any is added, so that running out of memory leaves
// the array as it was; moving their nodes in allocates nothing.
void addNulls(Value::ObjectValues& elements, ArrayIndex first, ArrayIndex last) {
  Value::ObjectValues nulls;
  auto held = elements.lower_bound(Value::CZString(first));
  for (ArrayIndex pos = first;; ++pos) {
    if (held != elements.end() && held->first.index() == pos) {
      ++held;
    } else {
      nulls.emplace_hint(nulls.end(), std::piecewise_construct, std::forward_as_tuple(pos),
                         std::forward_as_tuple(nullValue));
    }
    if (pos == last) break;
  }
  // Each goes in before the element after the one added last: its place when the gaps run on
  // (and the end when growing), so the hint saves the search.
  auto hint = elements.lower_bound(Value::CZString(first));
  while (!nulls.empty()) hint = std::next(elements.insert(hint, nulls.extract(nulls.begin())));
}

}  // namespace

Value& Value::append(const Value& value) { return append(Value(value)); }

Value& Value::append(Value&& value) {
  if (!isNull() && !isArray()) throwLogicError("in Json::Value::append: requires arrayValue");
  const ArrayIndex index = size();
  detail::checkIndex(index);
  return detail::editPromoted(*this, arrayValue, [index, &value](Value& array) -> Value& {
    return array.value_.map_->try_emplace(array.value_.map_->end(), index, std::move(value))
        ->second;
  });
}

bool Value::insert(ArrayIndex index, const Value& newValue) {
  return insert(index, Value(newValue));
}

bool Value::insert(ArrayIndex index, Value&& newValue) {
  if (!isNull() && !isArray()) throwLogicError("in Json::Value::insert: requires arrayValue");
  const ArrayIndex length = size();
  if (index > length) return false;
  detail::checkIndex(length);
  return detail::editPromoted(*this, arrayValue, [index, length, &newValue](Value& array) {
    // Every position the shift passes through is made before anything moves, so that running
    // out of memory changes nothing; the exchanges that follow allocate nothing.
    addNulls(*array.value_.map_, index, length);
    // Exchanges carry each element up with its comments and offsets; the null at `length`
    // travels down to `index`.
    for (ArrayIndex pos = length; pos > index; --pos) array[pos].swap(array[pos - 1]);
    array[index] = std::move(newValue);
    return true;
  });
}

void Value::resize(ArrayIndex newSize) {
  if (!isNull() && !isArray()) throwLogicError("in Json::Value::resize(): requires arrayValue");
  const ArrayIndex oldSize = size();
  if (newSize == 0) {
    detail::editPromoted(*this, arrayValue, [](Value& array) { array.clear(); });
  } else if (newSize > oldSize) {
    detail::editPromoted(*this, arrayValue, [oldSize, newSize](Value& array) {
      addNulls(*array.value_.map_, oldSize, newSize - 1);
    });
  } else if (newSize < oldSize) {
    // Shrinking onto a gap would leave a shorter array: refused before anything is erased.
    ObjectValues& elements = *value_.map_;
    if (detail::findMember(elements, CZString(newSize - 1)) == elements.end()) {
      throwLogicError("assert json failed");
    }
    elements.erase(elements.lower_bound(CZString(newSize)), elements.end());
  }
}

bool Value::removeMember(const char* begin, const char* end, Value* removed) {
  if (!isObject()) return false;
  const auto it =
      detail::findMember(*value_.map_, detail::makeKey(begin, end, CZString::borrowText));
  if (it == value_.map_->end()) return false;
  if (removed != nullptr && removed != this && holds(it->second, removed)) {
    throwLogicError(
        "in Json::Value::removeMember(): the result cannot be the removed member or lie inside it");
  }
  // Taken out before erasing, so `removed` may even be this value or one of its ancestors.
  Value member(std::move(it->second));
  value_.map_->erase(it);
  if (removed) *removed = std::move(member);
  return true;
}

bool Value::removeMember(const char* key, Value* removed) {
  return removeMember(key, key + std::strlen(key), removed);
}

bool Value::removeMember(const String& key, Value* removed) {
  return removeMember(key.data(), key.data() + key.size(), removed);
}

void Value::removeMember(const char* key) {
  if (!isNull() && !isObject()) {
    throwLogicError("in Json::Value::removeMember(): requires objectValue");
  }
  removeMember(key, nullptr);
}

void Value::removeMember(const String& key) { removeMember(key.c_str()); }

bool Value::removeIndex(ArrayIndex index, Value* removed) {
  if (!isArray()) return false;
  ObjectValues& elements = *value_.map_;
  auto it = detail::findMember(elements, CZString(index));
  if (it == elements.end()) return false;
  if (removed != nullptr && removed != this && holds(it->second, removed)) {
    throwLogicError(
        "in Json::Value::removeIndex(): the result cannot be the removed element or lie inside it");
  }
  ObjectValues spares = makeSpareNulls(elements, it, elements.rbegin()->first.index());
  ObjectValues::node_type vacant = elements.extract(it++);
  Value element(std::move(vacant.mapped()));
  // Each later position takes the element one above it, node and all, so that elements keep
  // their addresses, comments and offsets; an absent one above leaves a created null.
  for (ArrayIndex pos = index; it != elements.end(); ++pos) {
    ObjectValues::node_type node;
    if (it->first.index() == pos + 1) {
      node = elements.extract(it++);
    } else if (!vacant.empty()) {
      node = std::move(vacant);
    } else {
      node = spares.extract(spares.begin());
    }
    node.key() = CZString(pos);
    elements.insert(it, std::move(node));
  }
  // Written last: every node but the removed one is still in place, and `removed` may be this
  // array or an ancestor, which the assignment may release.
  if (removed != nullptr) *removed = std::move(element);
  return true;
}

void Value::clear() {
  if (!isNull() && !isArray() && !isObject()) {
    throwLogicError("in Json::Value::clear(): requires complex value");
  }
  setOffsetStart(0);
  setOffsetLimit(0);
  if (!isNull()) value_.map_->clear();
}

}  // namespace Json

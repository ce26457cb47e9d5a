// Array editing (append, insert, resize), member and element removal, and clear.
#include <grove/value.h>

#include "value/value_internal.h"

#include <cstring>
#include <iterator>
#include <utility>

namespace Json {

namespace {

// Promotion replaces the whole value, so a null's comments and offsets are dropped.
void promoteNullToArray(Value& value) {
  if (value.isNull()) value = Value(arrayValue);
}

}  // namespace

Value& Value::append(const Value& value) { return append(Value(value)); }

Value& Value::append(Value&& value) {
  if (!isNull() && !isArray()) throwLogicError("in Json::Value::append: requires arrayValue");
  const ArrayIndex index = size();
  detail::checkIndex(index);
  promoteNullToArray(*this);
  return value_.map_->try_emplace(value_.map_->end(), index, std::move(value))->second;
}

bool Value::insert(ArrayIndex index, const Value& newValue) {
  return insert(index, Value(newValue));
}

bool Value::insert(ArrayIndex index, Value&& newValue) {
  if (!isNull() && !isArray()) throwLogicError("in Json::Value::insert: requires arrayValue");
  const ArrayIndex length = size();
  if (index > length) return false;
  detail::checkIndex(length);
  // Exchanges carry each element up with its comments and offsets; the null created at `length`
  // travels down to `index`.
  for (ArrayIndex pos = length; pos > index; --pos) (*this)[pos].swap((*this)[pos - 1]);
  (*this)[index] = std::move(newValue);
  return true;
}

void Value::resize(ArrayIndex newSize) {
  if (!isNull() && !isArray()) throwLogicError("in Json::Value::resize(): requires arrayValue");
  promoteNullToArray(*this);
  const ArrayIndex oldSize = size();
  if (newSize == 0) {
    clear();
  } else if (newSize > oldSize) {
    for (ArrayIndex index = oldSize; index < newSize; ++index) (*this)[index];
  } else {
    value_.map_->erase(value_.map_->lower_bound(newSize), value_.map_->end());
    // Shrinking onto a gap leaves a shorter array; the erasures are kept.
    if (size() != newSize) throwLogicError("assert json failed");
  }
}

bool Value::removeMember(const char* begin, const char* end, Value* removed) {
  if (!isObject()) return false;
  const auto it =
      detail::findMember(*value_.map_, detail::makeKey(begin, end, CZString::borrowText));
  if (it == value_.map_->end()) return false;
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
  if (elements.find(index) == elements.end()) return false;
  const ArrayIndex last = std::prev(elements.end())->first.index();
  // Exchanging neighbours shifts every later element down with its comments and offsets (absent
  // ones arrive as created nulls) and carries the removed element up to `last`.
  for (ArrayIndex pos = index; pos < last; ++pos) (*this)[pos].swap((*this)[pos + 1]);
  const auto lastEntry = std::prev(elements.end());
  Value element(std::move(lastEntry->second));
  elements.erase(lastEntry);
  if (removed) *removed = std::move(element);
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

// Member keys, counting, lookups and the subscripts that find or create members.
#include <grove/value.h>

#include "value/key_compare.h"
#include "value/map_nodes.h"
#include "value/node_pool.h"
#include "value/value_access.h"
#include "value/value_internal.h"

#include <cstring>
#include <tuple>
#include <utility>

namespace Json {

namespace {

// The 32-bit word shared by the index and the policy/length bit fields, read without assuming
// which of them was stored.
template <typename Word, typename Union>
Word wordAs(const Union& word) {
  static_assert(sizeof(Word) == sizeof(Union), "one 32-bit word");
  Word result;
  std::memcpy(&result, &word, sizeof(Word));
  return result;
}

// A key's own copy, from the string blocks of the pool: the bytes and a NUL, no length prefix.
char* duplicateStringValue(const char* text, unsigned length) {
  char* copy = static_cast<char*>(detail::allocateStringBlock(std::size_t(length) + 1));
  if (copy == nullptr)
    throwRuntimeError(
        "in Json::Value::duplicateStringValue(): Failed to allocate string value buffer");
  if (length != 0) std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

// A null member under a copy of `key`, built in place in its node at the position `hint`.
Value& createMember(Value::ObjectValues& members, Value::ObjectValues::iterator hint,
                    const Value::CZString& key) {
  return members
      .emplace_hint(hint, std::piecewise_construct, std::forward_as_tuple(key),
                    std::forward_as_tuple(nullValue))
      ->second;
}

// Finds the member under `key` or creates it as null, with a copy of the key (owned or borrowed
// by the key's policy) inserted at the position the lookup found.
Value& findOrCreate(Value::ObjectValues& members, const Value::CZString& key) {
  auto it = members.lower_bound(key);
  if (it != members.end() && it->first == key) return it->second;
  return createMember(members, it, key);
}

// The same for a text key in an object, whose keys are all texts.
Value& findOrCreateNamed(Value::ObjectValues& members, const Value::CZString& key) {
#if defined(__GLIBCXX__)
  return detail::findOrCreateNamedMember(members, key);
#else
  return findOrCreate(members, key);
#endif
}

// A null member under a copy of `key`, which sorts after every key of `members`.
Value& createLast(Value::ObjectValues& members, const Value::CZString& key) {
#if defined(__GLIBCXX__)
  return detail::appendMember(members, key);
#else
  return createMember(members, members.end(), key);
#endif
}

}  // namespace

namespace detail {

void checkKeyLength(std::size_t length) {
  if (length > detail::kMaxKeyLength)
    throwLogicError("in Json::Value: member name too long (2^30 bytes or more)");
}

Value::CZString makeKey(const char* begin, const char* end,
                        Value::CZString::DuplicationPolicy policy) {
  const std::size_t length = static_cast<std::size_t>(end - begin);
  checkKeyLength(length);
  // A null pointer would make an index key; an empty name is still a text key.
  return Value::CZString(begin != nullptr ? begin : "", static_cast<unsigned>(length), policy);
}

Value::ObjectValues::iterator findMember(Value::ObjectValues& members, const Value::CZString& key) {
  auto it = members.lower_bound(key);
  if (it != members.end() && it->first == key) return it;
  return members.end();
}

}  // namespace detail

// ---- keys ----

Value::CZString::CZString(ArrayIndex index) : cstr_(nullptr), index_(index), prefix_(0) {}

Value::CZString::CZString(const char* str, unsigned length, DuplicationPolicy allocate)
    : cstr_(str), prefix_(0) {
  detail::checkKeyLength(length);  // before any byte is read
  storage_.policy_ = static_cast<unsigned>(allocate) & 3u;
  storage_.length_ = length;
  if (str != nullptr) prefix_ = detail::keyPrefix(str, length);
}

Value::CZString::CZString(const CZString& other)
    : cstr_(other.cstr_), index_(wordAs<ArrayIndex>(other.index_)), prefix_(other.prefix_) {
  if (cstr_ != nullptr && other.storage_.policy_ != borrowText) {
    cstr_ = duplicateStringValue(other.cstr_, other.storage_.length_);
    storage_.policy_ = ownText;
  }
}

Value::CZString::CZString(CZString&& other) noexcept
    : cstr_(other.cstr_), index_(wordAs<ArrayIndex>(other.index_)), prefix_(other.prefix_) {
  other.cstr_ = nullptr;
}

Value::CZString::~CZString() { detail::ValueAccess::releaseKey(*this); }

Value::CZString& Value::CZString::operator=(const CZString& other) {
  CZString(other).swap(*this);
  return *this;
}

Value::CZString& Value::CZString::operator=(CZString&& other) noexcept {
  CZString(std::move(other)).swap(*this);
  return *this;
}

void Value::CZString::swap(CZString& other) noexcept {
  std::swap(cstr_, other.cstr_);
  const ArrayIndex word = wordAs<ArrayIndex>(index_);
  index_ = wordAs<ArrayIndex>(other.index_);
  other.index_ = word;
  std::swap(prefix_, other.prefix_);
}

ArrayIndex Value::CZString::index() const { return index_; }

const char* Value::CZString::data() const { return cstr_; }

unsigned Value::CZString::length() const { return wordAs<StringStorage>(index_).length_; }

bool Value::CZString::isStaticString() const {
  return wordAs<StringStorage>(index_).policy_ == borrowText;
}

// ---- counting ----

ArrayIndex Value::size() const {
  switch (type()) {
    case arrayValue:
      return value_.map_->empty() ? 0 : value_.map_->rbegin()->first.index() + 1;
    case objectValue:
      return static_cast<ArrayIndex>(value_.map_->size());
    default:
      return 0;
  }
}

bool Value::empty() const {
  switch (type()) {
    case nullValue:
      return true;
    case arrayValue:
    case objectValue:
      return size() == 0;
    default:
      return false;
  }
}

Value::operator bool() const { return !isNull(); }

bool Value::isValidIndex(ArrayIndex index) const { return index < size(); }

// ---- index access ----

const Value& Value::operator[](ArrayIndex index) const {
  if (type() != nullValue && type() != arrayValue)
    throwLogicError("in Json::Value::operator[](ArrayIndex)const: requires arrayValue");
  if (type() == nullValue) return nullSingleton();
  const auto it = detail::findMember(*value_.map_, CZString(index));
  return it == value_.map_->end() ? nullSingleton() : it->second;
}

const Value& Value::operator[](int index) const {
  if (index < 0)
    throwLogicError("in Json::Value::operator[](int index) const: index cannot be negative");
  return (*this)[ArrayIndex(index)];
}

Value& Value::operator[](ArrayIndex index) {
  if (type() != nullValue && type() != arrayValue)
    throwLogicError("in Json::Value::operator[](ArrayIndex): requires arrayValue");
  detail::checkIndex(index);
  return detail::editPromoted(*this, arrayValue, [index](Value& array) -> Value& {
    // An index past the last one, as when an array is filled in order, goes at the end
    // without a search.
    ObjectValues& members = *array.value_.map_;
    if (members.empty() || members.rbegin()->first.index() < index) {
      return createLast(members, CZString(index));
    }
    return findOrCreate(members, CZString(index));
  });
}

Value& detail::ValueAccess::appendElement(Value& array, ArrayIndex index) {
  checkIndex(index);
  return createLast(*array.value_.map_, Value::CZString(index));
}

Value& Value::operator[](int index) {
  if (index < 0) throwLogicError("in Json::Value::operator[](int index): index cannot be negative");
  return (*this)[ArrayIndex(index)];
}

Value Value::get(ArrayIndex index, const Value& defaultValue) const {
  const Value& found = (*this)[index];
  return &found == &nullSingleton() ? defaultValue : found;
}

// ---- member access ----

const Value* Value::find(const char* begin, const char* end) const {
  if (type() != nullValue && type() != objectValue)
    throwLogicError("in Json::Value::find(begin, end): requires objectValue or nullValue");
  // A key reads its first bytes: a null value, which holds nothing, reads none.
  detail::checkKeyLength(static_cast<std::size_t>(end - begin));
  if (type() == nullValue) return nullptr;
  const CZString key = detail::makeKey(begin, end, CZString::borrowText);
  const auto it = detail::findMember(*value_.map_, key);
  return it == value_.map_->end() ? nullptr : &it->second;
}

const Value& Value::operator[](const char* key) const {
  const Value* found = find(key, key + std::strlen(key));
  return found != nullptr ? *found : nullSingleton();
}

const Value& Value::operator[](const String& key) const {
  const Value* found = find(key.data(), key.data() + key.size());
  return found != nullptr ? *found : nullSingleton();
}

Value Value::get(const char* begin, const char* end, const Value& defaultValue) const {
  const Value* found = find(begin, end);
  return found != nullptr ? *found : defaultValue;
}

Value Value::get(const char* key, const Value& defaultValue) const {
  return get(key, key + std::strlen(key), defaultValue);
}

Value Value::get(const String& key, const Value& defaultValue) const {
  return get(key.data(), key.data() + key.size(), defaultValue);
}

bool Value::isMember(const char* begin, const char* end) const {
  return find(begin, end) != nullptr;
}

bool Value::isMember(const char* key) const { return isMember(key, key + std::strlen(key)); }

bool Value::isMember(const String& key) const {
  return isMember(key.data(), key.data() + key.size());
}

Value::Members Value::getMemberNames() const {
  if (type() != nullValue && type() != objectValue)
    throwLogicError("in Json::Value::getMemberNames(), value must be objectValue");
  Members names;
  if (type() == nullValue) return names;
  names.reserve(value_.map_->size());
  for (const auto& member : *value_.map_)
    names.emplace_back(member.first.data(), member.first.length());
  return names;
}

// ---- members found or created ----

Value& Value::resolveReference(const char* key, const char* end) {
  if (type() != nullValue && type() != objectValue)
    throwLogicError("in Json::Value::resolveReference(key, end): requires objectValue");
  const CZString lookup = detail::makeKey(key, end, CZString::ownTextWhenCopied);
  return detail::editPromoted(*this, objectValue, [&lookup](Value& object) -> Value& {
    return findOrCreateNamed(*object.value_.map_, lookup);
  });
}

Value& Value::resolveReference(const char* key) {
  if (type() != nullValue && type() != objectValue)
    throwLogicError("in Json::Value::resolveReference(): requires objectValue");
  const CZString lookup = detail::makeKey(key, key + std::strlen(key), CZString::borrowText);
  return detail::editPromoted(*this, objectValue, [&lookup](Value& object) -> Value& {
    return findOrCreateNamed(*object.value_.map_, lookup);
  });
}

Value& Value::operator[](const char* key) { return resolveReference(key, key + std::strlen(key)); }

Value& Value::operator[](const String& key) {
  return resolveReference(key.data(), key.data() + key.size());
}

Value& Value::operator[](const StaticString& key) { return resolveReference(key.c_str()); }

Value* Value::demand(const char* begin, const char* end) {
  if (type() != nullValue && type() != objectValue)
    throwLogicError("in Json::Value::demand(begin, end): requires objectValue or nullValue");
  return &resolveReference(begin, end);
}

}  // namespace Json

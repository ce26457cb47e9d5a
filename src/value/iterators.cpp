// Iterators over the members of arrays and objects, and Value::begin/end.
#include <grove/value.h>

namespace Json {

// Stands for a position in no map: begin() and end() both return it for a value that is neither
// array nor object, so a loop over such a value runs zero times.
ValueIteratorBase::ValueIteratorBase() : current_() {}

ValueIteratorBase::ValueIteratorBase(const Value::ObjectValues::iterator& current)
    : current_(current), isNull_(false) {}

// Needs an iterator at a real member; a null or end iterator has no node to read.
const Value& ValueIteratorBase::deref() const { return current_->second; }

Value& ValueIteratorBase::deref() { return current_->second; }

void ValueIteratorBase::increment() { ++current_; }

void ValueIteratorBase::decrement() { --current_; }

// Counts single steps forward, so the cost is linear and `other` must be reachable from here:
// begin() to end() over three members gives 3, while the reverse order would run off the end.
ValueIteratorBase::difference_type ValueIteratorBase::computeDistance(const SelfType& other) const {
  if (isNull_ && other.isNull_) return 0;
  difference_type distance = 0;
  for (auto it = current_; it != other.current_; ++it) ++distance;
  return distance;
}

bool ValueIteratorBase::isEqual(const SelfType& other) const {
  // A null iterator has no position to compare; it equals only another null iterator.
  if (isNull_ || other.isNull_) return isNull_ == other.isNull_;
  return current_ == other.current_;
}

void ValueIteratorBase::copy(const SelfType& other) {
  current_ = other.current_;
  isNull_ = other.isNull_;
}

// The null test on the text comes first because the index shares its storage with the text's
// policy and length; only a key without text may be read as an index.
Value ValueIteratorBase::key() const {
  const Value::CZString& czstring = current_->first;
  const char* text = czstring.data();
  if (!text) return Value(czstring.index());
  if (czstring.isStaticString()) return Value(StaticString(text));
  return Value(text, text + czstring.length());
}

// UInt(-1), the largest UInt, marks a text key.
UInt ValueIteratorBase::index() const {
  const Value::CZString& czstring = current_->first;
  return czstring.data() ? UInt(-1) : czstring.index();
}

// An array element and a member with an empty name both give an empty string.
String ValueIteratorBase::name() const {
  const Value::CZString& czstring = current_->first;
  const char* text = czstring.data();
  return text ? String(text, czstring.length()) : String();
}

// The length is lost here, so a name containing a NUL looks cut short; the overload below also
// gives the end.
const char* ValueIteratorBase::memberName() const {
  const char* text = current_->first.data();
  return text ? text : "";
}

// For an array element both pointers are null, not "" as above. `end` is written unconditionally
// and must not be null.
const char* ValueIteratorBase::memberName(const char** end) const {
  const Value::CZString& czstring = current_->first;
  const char* text = czstring.data();
  *end = text ? text + czstring.length() : nullptr;
  return text;
}

ValueConstIterator::ValueConstIterator() = default;

ValueConstIterator::ValueConstIterator(const ValueIterator& other) : ValueIteratorBase(other) {}

ValueConstIterator::ValueConstIterator(const Value::ObjectValues::iterator& current)
    : ValueIteratorBase(current) {}

ValueConstIterator& ValueConstIterator::operator=(const ValueIteratorBase& other) {
  copy(other);
  return *this;
}

ValueIterator::ValueIterator() = default;

ValueIterator::ValueIterator(const ValueConstIterator&) {
  // Writable access must not be regained from a read-only position.
  throwRuntimeError("ConstIterator to Iterator should never be allowed.");
}

ValueIterator::ValueIterator(const ValueIterator& other) : ValueIteratorBase(other) {}

ValueIterator::ValueIterator(const Value::ObjectValues::iterator& current)
    : ValueIteratorBase(current) {}

ValueIterator& ValueIterator::operator=(const SelfType& other) {
  copy(other);
  return *this;
}

// Visits stored members in key order, so gaps in an array are skipped: one holding only index 5
// has size() 6 but yields one member.
Value::const_iterator Value::begin() const {
  if (isArray() || isObject()) return const_iterator(value_.map_->begin());
  return const_iterator();
}

Value::const_iterator Value::end() const {
  if (isArray() || isObject()) return const_iterator(value_.map_->end());
  return const_iterator();
}

Value::iterator Value::begin() {
  if (isArray() || isObject()) return iterator(value_.map_->begin());
  return iterator();
}

Value::iterator Value::end() {
  if (isArray() || isObject()) return iterator(value_.map_->end());
  return iterator();
}

}  // namespace Json

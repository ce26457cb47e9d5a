// The steps of the typed conversions that work on a value's representation: one call each, no
// temporary values, and all the members of a struct found or created in one call.
#include <grove/convert.h>

#include "value/value_access.h"
#include "value/value_internal.h"

#include <cstring>
#include <tuple>
#include <utility>

namespace Json {

using detail::ValueAccess;

void ConvertSteps::setInt(Value& target, LargestInt payload) {
  ValueAccess::setInt(target, payload);
}
void ConvertSteps::setUInt(Value& target, LargestUInt payload) {
  ValueAccess::setUInt(target, payload);
}
void ConvertSteps::setReal(Value& target, double payload) { ValueAccess::setReal(target, payload); }
void ConvertSteps::setBool(Value& target, bool payload) { ValueAccess::setBool(target, payload); }

// The new string is built before `target` changes, so a failed allocation leaves it as it was, and
// the range may even lie in its present text. Only the payload is exchanged; the old one is
// released with `text`.
void ConvertSteps::setString(Value& target, const char* begin, const char* end) {
  Value text(begin, end);
  target.swapPayload(text);
}

void ConvertSteps::setNull(Value& target) {
  if (target.type() == nullValue) return;
  Value null;
  target.swapPayload(null);
}

// An array that is already there keeps its elements, so later appends go after them.
void ConvertSteps::makeArray(Value& target) {
  if (!target.isArray()) ValueAccess::setContainer(target, arrayValue);
}

void ConvertSteps::makeObject(Value& target) {
  if (!target.isObject()) ValueAccess::setContainer(target, objectValue);
}

// The size serves as the next free index: with elements 0 to 2, the new null goes to 3.
Value& ConvertSteps::appendNull(Value& array) {
  return ValueAccess::appendElement(array, array.size());
}

// Copies the pointer table and each name with its terminating NUL, so the caller's own buffers may
// go away afterwards.
const char* const* ConvertSteps::keepNames(const char* const* names, std::size_t count) {
  // Never freed: values anywhere in the process may hold keys that borrow these names.
  const char** kept = new const char*[count];
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t length = std::strlen(names[i]);
    char* copy = new char[length + 1];
    std::memcpy(copy, names[i], length + 1);
    kept[i] = copy;
  }
  return kept;
}

// `names` must be in the map's key order, and must outlive the object because new keys borrow
// their text; `keepNames` gives such storage. Members already present keep their values, and
// `slots` follows the order of `names`.
void ConvertSteps::demandMembers(Value& object, const char* const* names, const unsigned* lengths,
                                 std::size_t count, Value** slots) {
  Value::ObjectValues& members = ValueAccess::members(object);
  // Into a new object the sorted names go at the end, each without a search.
  const bool fresh = members.empty();
  for (std::size_t i = 0; i < count; ++i) {
    const Value::CZString key =
        detail::makeKey(names[i], names[i] + lengths[i], Value::CZString::borrowText);
    auto at = fresh ? members.end() : members.lower_bound(key);
    // `lower_bound` gives the first key not less than the name, so a different key there means the
    // member is absent and also marks where to insert: `a` goes just before an existing `b`.
    if (fresh || at == members.end() || !(at->first == key)) {
      at = members.emplace_hint(at, std::piecewise_construct, std::forward_as_tuple(key),
                                std::forward_as_tuple(nullValue));
    }
    // Later insertions do not move map nodes, so earlier slots stay valid.
    slots[i] = &at->second;
  }
}

// Returns how many members were not asked for. Names must be distinct, since a repeated one would
// count as two hits: members `id`, `name` and `x` against `id` and `name` give 3 - 2 = 1.
std::size_t ConvertSteps::findMembers(const Value& object, const char* const* names,
                                      const unsigned* lengths, std::size_t count,
                                      const Value** found) {
  std::size_t hits = 0;
  for (std::size_t i = 0; i < count; ++i) {
    found[i] = object.find(names[i], names[i] + lengths[i]);
    hits += found[i] != nullptr;
  }
  return ValueAccess::members(object).size() - hits;
}

// An array may have gaps in its stored indices; each is visited as the shared null. With only 0
// and 3 stored, the visits are 0, null for 1 and 2, then 3.
void ConvertSteps::forEachElement(const Value& array, ElementVisit visit, void* context) {
  ArrayIndex next = 0;
  for (const auto& element : ValueAccess::members(array)) {
    const ArrayIndex index = ValueAccess::index(element.first);
    for (; next < index; ++next) visit(context, next, Value::nullSingleton());
    visit(context, index, element.second);
    next = index + 1;
  }
}

void ConvertSteps::forEachMember(const Value& object, MemberVisit visit, void* context) {
  for (const auto& member : ValueAccess::members(object)) {
    const char* end = nullptr;
    const char* name = ValueAccess::keyText(member.first, &end);
    visit(context, name, std::size_t(end - name), member.second);
  }
}

}  // namespace Json

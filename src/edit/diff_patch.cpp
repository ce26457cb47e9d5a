// The JSON Patch between two values: member by member, element by element, else a replace.
#include <grove/patch.h>

#include "edit/pointer_text.h"
#include "value/value_access.h"

#include <utility>
#include <vector>

namespace Json {
namespace {

using detail::ValueAccess;

// A step of the comparison: the values at `path` on both sides; `from` alone is removed,
// `to` alone is added.
struct Work {
  const Value* from;
  const Value* to;
  String path;
};

// Whether an array holds every index below its size.
bool isDense(const Value& array) { return ValueAccess::members(array).size() == array.size(); }

Value operation(const char* op, const String& path, const Value* value) {
  Value result(objectValue);
  result["op"] = op;
  result["path"] = path;
  if (value != nullptr) result["value"] = *value;
  return result;
}

// The steps for two objects, in the order of `from`'s members, then `to`'s new ones.
void compareObjects(const Work& work, std::vector<Work>* steps) {
  for (const auto& entry : ValueAccess::members(*work.from)) {
    const char* end = nullptr;
    const char* begin = ValueAccess::keyText(entry.first, &end);
    steps->push_back(
        {&entry.second, work.to->find(begin, end), detail::childPointer(work.path, begin, end)});
  }
  for (const auto& entry : ValueAccess::members(*work.to)) {
    const char* end = nullptr;
    const char* begin = ValueAccess::keyText(entry.first, &end);
    if (work.from->find(begin, end) == nullptr) {
      steps->push_back({nullptr, &entry.second, detail::childPointer(work.path, begin, end)});
    }
  }
}

// The steps for two arrays without gaps: the common indices, then the surplus of `from` from
// its end backwards or the surplus of `to` in order.
void compareArrays(const Work& work, std::vector<Work>* steps) {
  const ArrayIndex fromSize = work.from->size();
  const ArrayIndex toSize = work.to->size();
  for (ArrayIndex index = 0; index < fromSize || index < toSize; ++index) {
    const ArrayIndex at = index < toSize ? index : fromSize - 1 - (index - toSize);
    steps->push_back({at < fromSize ? &(*work.from)[at] : nullptr,
                      at < toSize ? &(*work.to)[at] : nullptr,
                      detail::childPointer(work.path, at)});
  }
}

}  // namespace

Value diffPatch(const Value& from, const Value& to) {
  Value patch(arrayValue);
  // Steps still to take, the next one last.
  std::vector<Work> pending{{&from, &to, String()}};
  std::vector<Work> steps;
  while (!pending.empty()) {
    const Work work = std::move(pending.back());
    pending.pop_back();
    if (work.to == nullptr) {
      patch.append(operation("remove", work.path, nullptr));
      continue;
    }
    if (work.from == nullptr) {
      patch.append(operation("add", work.path, work.to));
      continue;
    }
    steps.clear();
    if (work.from->isObject() && work.to->isObject()) {
      compareObjects(work, &steps);
    } else if (work.from->isArray() && work.to->isArray() && isDense(*work.from) &&
               isDense(*work.to)) {
      compareArrays(work, &steps);
    } else if (!(*work.from == *work.to)) {
      patch.append(operation("replace", work.path, work.to));
    }
    pending.insert(pending.end(), std::make_move_iterator(steps.rbegin()),
                   std::make_move_iterator(steps.rend()));
  }
  return patch;
}

}  // namespace Json

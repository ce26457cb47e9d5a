// JSON Merge Patch (RFC 7396) over the primitives of a patch target.
#include <grove/patch.h>

#include "edit/patch_target.h"
#include "edit/pointer_text.h"
#include "value/value_access.h"

#include <utility>
#include <vector>

namespace Json {
namespace detail {
namespace {

// What merging `patch` into nothing gives: a copy with the null members of every object left
// out, at any depth of objects (arrays are values, taken as they are).
Value withoutNulls(const Value& patch) {
  Value result(patch);
  std::vector<Value*> objects;
  if (result.isObject()) objects.push_back(&result);
  while (!objects.empty()) {
    Value& object = *objects.back();
    objects.pop_back();
    std::vector<String> nulls;
    for (auto member = object.begin(); member != object.end(); ++member) {
      if (member->isNull()) nulls.push_back(member.name());
      if (member->isObject()) objects.push_back(&*member);
    }
    for (const String& name : nulls) {
      object.removeMember(name.data(), name.data() + name.size(), nullptr);
    }
  }
  return result;
}

// Gives the value `at` names (there or not) what the patch member `patch` says it becomes, when
// that differs from what it is.
void setMember(PatchTarget& target, const Pointer& at, const Value* current, const Value& patch) {
  Value wanted = withoutNulls(patch);
  if (current == nullptr) {
    target.add(at, wanted);
  } else if (!(*current == wanted)) {
    target.replace(at, wanted);
  }
}

}  // namespace

void applyMergePatchTo(PatchTarget& target, const Value& patch) {
  const Pointer root("");
  const Value* document = target.find(root);
  if (!patch.isObject() || !document->isObject()) {
    setMember(target, root, document, patch);
    return;
  }
  // Objects of the patch still to merge into the objects of the document that the paths name.
  std::vector<std::pair<String, const Value*>> pending{{String(), &patch}};
  while (!pending.empty()) {
    const String path = std::move(pending.back().first);
    const Value& object = *pending.back().second;
    pending.pop_back();
    for (const auto& entry : ValueAccess::members(object)) {
      const char* end = nullptr;
      const char* begin = ValueAccess::keyText(entry.first, &end);
      String childText = childPointer(path, begin, end);
      const Pointer child(childText);
      const Value* current = target.find(child);
      const Value& value = entry.second;
      if (value.isNull()) {
        if (current != nullptr) target.remove(child);
      } else if (value.isObject() && current != nullptr && current->isObject()) {
        pending.emplace_back(std::move(childText), &value);
      } else {
        setMember(target, child, current, value);
      }
    }
  }
}

}  // namespace detail

void applyMergePatch(Value& document, const Value& patch) {
  detail::ValuePatchTarget::applyToCopy(document, patch, detail::applyMergePatchTo);
}

}  // namespace Json

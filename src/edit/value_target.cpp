// A tree of values as the document a patch edits.
#include "edit/patch_target.h"

#include "edit/pointer_text.h"

#include <cstdlib>

namespace Json {
namespace detail {

const Value* ValuePatchTarget::find(const Pointer& at) const {
  const Value* found = at.find(static_cast<const Value&>(root_));
  // A lookup that meets a gap of a sparse array may give the shared null value, which no tree
  // holds; a gap is absent.
  return found == &Value::nullSingleton() ? nullptr : found;
}

void ValuePatchTarget::add(const Pointer& at, const Value& value) {
  Value& parent = *parentPointer(at).find(root_);
  const String& step = at.tokens().back();
  if (parent.isObject()) {
    *parent.demand(step.data(), step.data() + step.size()) = value;
  } else if (step == "-") {
    parent.append(value);
  } else {
    // The patch module has checked the step: an index no greater than the array's size.
    parent.insert(ArrayIndex(std::strtoul(step.c_str(), nullptr, 10)), value);
  }
}

void ValuePatchTarget::remove(const Pointer& at) { at.remove(root_); }

void ValuePatchTarget::replace(const Pointer& at, const Value& value) { *at.find(root_) = value; }

void ValuePatchTarget::applyToCopy(Value& document, const Value& patch,
                                   void (*apply)(PatchTarget&, const Value&)) {
  // The copy also leaves `patch` intact while it runs when it is a part of `document`.
  Value edited(document);
  ValuePatchTarget target(edited);
  apply(target, patch);
  document.swap(edited);
}

}  // namespace detail
}  // namespace Json

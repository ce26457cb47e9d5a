// JSON Patch (RFC 6902): the six operations over the primitives of a patch target.
#include <grove/patch.h>

#include "edit/json_equality.h"
#include "edit/patch_target.h"
#include "edit/pointer_text.h"

#include <algorithm>
#include <string>

namespace Json {
namespace detail {
namespace {

enum class Op { add, remove, replace, move, copy, test };

struct OpName {
  const char* name;
  Op op;
};

constexpr OpName kOps[] = {{"add", Op::add},   {"remove", Op::remove}, {"replace", Op::replace},
                           {"move", Op::move}, {"copy", Op::copy},     {"test", Op::test}};

// The member `name` of an operation, or null.
const Value* member(const Value& operation, const char* name) {
  return operation.find(name, name + std::char_traits<char>::length(name));
}

// "operation N (OP PATH)", with whatever of OP and PATH is there as a string.
String labelOf(const Value& operation, ArrayIndex index) {
  String label = "operation " + std::to_string(index);
  if (!operation.isObject()) return label;
  const Value* op = member(operation, "op");
  const Value* path = member(operation, "path");
  String known = op != nullptr && op->isString() ? op->asString() : String();
  if (path != nullptr && path->isString()) {
    if (!known.empty()) known += ' ';
    // The empty path, the whole document, shows as "".
    known += path->asString().empty() ? String("\"\"") : path->asString();
  }
  return known.empty() ? label : label + " (" + known + ")";
}

// An operation being carried out. Each step returns the reason it fails, empty when it does not.
class Operation {
 public:
  Operation(PatchTarget& target, const Value& record) : target_(target), record_(record) {}

  String run() {
    if (!record_.isObject()) return "must be an object";
    const Value* name = member(record_, "op");
    if (name == nullptr) return "missing \"op\"";
    if (!name->isString()) return "\"op\" must be a string";
    const String text = name->asString();
    const auto known = std::find_if(std::begin(kOps), std::end(kOps),
                                    [&](const OpName& op) { return text == op.name; });
    if (known == std::end(kOps)) return "unknown operation";
    String why = pointerAt("path", &path_);
    if (why.empty() && (known->op == Op::move || known->op == Op::copy)) {
      why = pointerAt("from", &from_);
    }
    if (why.empty() &&
        (known->op == Op::add || known->op == Op::replace || known->op == Op::test)) {
      value_ = member(record_, "value");
      if (value_ == nullptr) why = "missing \"value\"";
    }
    return why.empty() ? carryOut(known->op) : why;
  }

 private:
  // Compiles the pointer in member `name` into `*at`.
  String pointerAt(const char* name, Pointer* at) const {
    const Value* text = member(record_, name);
    if (text == nullptr) return String("missing \"") + name + '"';
    if (!text->isString()) return "\"" + String(name) + "\" must be a string";
    *at = Pointer(text->asString());
    return {};
  }

  String carryOut(Op op) {
    switch (op) {
      case Op::add:
        return addAt(path_, *value_);
      case Op::remove:
        if (path_.tokens().empty()) return "cannot remove the document";
        if (target_.find(path_) == nullptr) return "no value at the path";
        target_.remove(path_);
        return {};
      case Op::replace:
        if (target_.find(path_) == nullptr) return "no value at the path";
        target_.replace(path_, *value_);
        return {};
      case Op::test: {
        const Value* found = target_.find(path_);
        if (found == nullptr) return "no value at the path";
        return jsonEquals(*found, *value_) ? String() : String("the value differs");
      }
      case Op::move:
      case Op::copy:
        break;
    }
    const Value* source = target_.find(from_);
    if (source == nullptr) return "no value at \"from\" " + from_.text();
    if (op == Op::copy) return addAt(path_, Value(*source));
    const std::vector<String>& from = from_.tokens();
    const std::vector<String>& to = path_.tokens();
    if (from.size() <= to.size() && std::equal(from.begin(), from.end(), to.begin())) {
      if (from.size() == to.size()) return {};  // onto its own place
      return "\"from\" " + from_.text() + " is a parent of the path";
    }
    const Value moved(*source);
    target_.remove(from_);
    return addAt(path_, moved);
  }

  String addAt(const Pointer& at, const Value& value) {
    if (at.tokens().empty()) {
      target_.replace(at, value);
      return {};
    }
    const Value* parent = target_.find(parentPointer(at));
    if (parent == nullptr) return "the parent does not exist";
    if (parent->isArray()) {
      // An index names an element that is there, or the place just past the last one.
      const String& step = at.tokens().back();
      const String size = std::to_string(parent->size());
      if (step != "-" && step != size && target_.find(at) == nullptr) {
        return "cannot insert at index " + step + " of an array of size " + size;
      }
    } else if (!parent->isObject()) {
      return "the parent is not an object or array";
    }
    target_.add(at, value);
    return {};
  }

  PatchTarget& target_;
  const Value& record_;
  Pointer path_{""};
  Pointer from_{""};
  const Value* value_ = nullptr;
};

}  // namespace

void applyPatchTo(PatchTarget& target, const Value& patch) {
  if (!patch.isArray()) {
    throwRuntimeError("in Json::applyPatch(): the patch must be an array of operations");
  }
  for (ArrayIndex index = 0; index < patch.size(); ++index) {
    const Value& record = patch[index];
    String why;
    try {
      why = Operation(target, record).run();
    } catch (const Exception& error) {
      // A pointer that cannot be compiled or followed, or a target that refuses the change.
      why = error.what();
    }
    if (!why.empty()) {
      throwRuntimeError("in Json::applyPatch(): " + labelOf(record, index) + ": " + why);
    }
  }
}

}  // namespace detail

void applyPatch(Value& document, const Value& patch) {
  detail::ValuePatchTarget::applyToCopy(document, patch, detail::applyPatchTo);
}

}  // namespace Json

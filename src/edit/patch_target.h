// What a patch needs of the document it edits, and the tree of values as one such document.
#ifndef GROVE_SRC_EDIT_PATCH_TARGET_H
#define GROVE_SRC_EDIT_PATCH_TARGET_H

#include <grove/value.h>

namespace Json {
namespace detail {

// What a patch needs of the document it edits: a tree of values, or the text editor.
class PatchTarget {
 public:
  virtual ~PatchTarget() = default;
  // The value `at` names, or nullptr when absent (a gap of a sparse array is absent).
  virtual const Value* find(const Pointer& at) const = 0;
  // RFC 6902 "add": sets an object member (replacing one that is there), or inserts into an
  // array before index N, or appends for "-"; the parent must exist. Throws on a bad target.
  virtual void add(const Pointer& at, const Value& value) = 0;
  // Removes the value `at` names; it must exist.
  virtual void remove(const Pointer& at) = 0;
  // Replaces the value `at` names; it must exist. "" replaces the root.
  virtual void replace(const Pointer& at, const Value& value) = 0;
};

// Applies every operation of an RFC 6902 patch in order; throws on the first failing one (the
// caller keeps all-or-nothing by applying to a copy or restoring).
void applyPatchTo(PatchTarget& target, const Value& patch);
// Applies an RFC 7396 merge patch through the same primitives.
void applyMergePatchTo(PatchTarget& target, const Value& patch);

// A tree of values as a patch target. The patch module checks every precondition before it
// calls a primitive, so these only carry the change out.
class ValuePatchTarget final : public PatchTarget {
 public:
  explicit ValuePatchTarget(Value& root) : root_(root) {}

  const Value* find(const Pointer& at) const override;
  void add(const Pointer& at, const Value& value) override;
  void remove(const Pointer& at) override;
  void replace(const Pointer& at, const Value& value) override;

  // Runs `apply` (`applyPatchTo` or `applyMergePatchTo`) on a copy of `document`, which takes
  // the copy's place only when it returns: on a throw `document` is unchanged.
  static void applyToCopy(Value& document, const Value& patch,
                          void (*apply)(PatchTarget&, const Value&));

 private:
  Value& root_;
};

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_EDIT_PATCH_TARGET_H

// grove: JSON Patch (RFC 6902), JSON Merge Patch (RFC 7396) and the patch between two values.
#ifndef GROVE_PATCH_H
#define GROVE_PATCH_H

#include <grove/types.h>
#include <grove/value.h>

namespace Json {

/// Applies the RFC 6902 JSON Patch `patch` (an array of operation objects) to `document`, all
/// or nothing: the operations run in order on a copy, which replaces `document` only when every
/// one has succeeded. On a throw `document` is unchanged, comments and offsets included.
///
/// Paths and "from" are JSON Pointers (`Json::Pointer`). A gap of a sparse array is absent, as
/// it is to `Pointer::find`. Members other than "op", "path", "from" and "value" are ignored.
/// - "add" sets an object member (replacing one that is there), inserts into an array before
///   the index, which may be the array's size, or appends for "-"; "" replaces the document.
/// - "remove" and "replace" need a value at the path; the document itself cannot be removed.
/// - "move" and "copy" take a copy of the value at "from" (comments included) and add it at the
///   path, "move" after removing it from "from"; "from" must not be a parent of the path.
///   A move onto its own place changes nothing.
/// - "test" passes when the value at the path equals "value" by JSON's rules, which are not
///   those of `Value::operator==`: numbers are equal when their values are, whatever their kinds
///   (1, 1u and 1.0 are equal; 1 and 1.5 are not); strings, booleans and null compare as
///   `operator==` does; arrays need the same present indices with equal elements, objects the
///   same member names with equal values. Comments never count.
/// Values the patch does not touch keep their comments and offsets; a value that an operation
/// writes carries the comments of the patch's value (or of the "from" value that it copies).
///
/// Throws `RuntimeError` (the patch is outside input, so a malformed one is no logic error):
/// - "in Json::applyPatch(): the patch must be an array of operations";
/// - "in Json::applyPatch(): operation N (OP PATH): WHAT", N counted from 0 as the patch's
///   array index, OP and PATH as written (each left out while missing or not a string; the
///   empty path, which names the whole document, shows as ""), and
///   WHAT one of: "must be an object", "missing \"op\"", "\"op\" must be a string",
///   "unknown operation", "missing \"path\"", "\"path\" must be a string", "missing \"from\"",
///   "\"from\" must be a string", "missing \"value\"", "no value at the path",
///   "no value at \"from\" FROM", "\"from\" FROM is a parent of the path",
///   "cannot remove the document", "the parent does not exist",
///   "the parent is not an object or array",
///   "cannot insert at index I of an array of size S", "the value differs";
///   or, for a path or "from" that is no JSON Pointer or that steps into a scalar or into an
///   array by a name, the message of `Pointer`'s `LogicError` (as in "in Json::applyPatch():
///   operation 0 (add foo): in Json::Pointer: "foo": must be empty or begin with '/'").
GROVE_API void applyPatch(Value& document, const Value& patch);

/// Applies the RFC 7396 JSON Merge Patch `patch` to `document`: an object patch merges into an
/// object member by member (null removes the member, an object merges into an object member,
/// anything else replaces or adds it, with the null members of nested objects left out); an
/// object patch turns a document that is no object into an object; any other patch replaces
/// the whole document. A member whose value already equals (by `operator==`) what the patch
/// gives it is left as it is, comments included; a replaced or added value carries the
/// comments of the patch's value; members the patch does not name keep theirs. Runs on a copy,
/// so on a throw (only `std::bad_alloc` in practice) `document` is unchanged.
GROVE_API void applyMergePatch(Value& document, const Value& patch);

/// The RFC 6902 patch that turns `from` into `to`: an array of "add", "remove" and "replace"
/// operations (no "move", "copy" or "test"). Objects are compared member by member; arrays
/// element by element at the same index, then elements past the shorter one are removed from
/// the end or added in order; any other difference replaces the value. An array with a gap on
/// either side is replaced whole. Values are compared by `operator==`, so the kinds count: the
/// integer 1 and the double 1.0 differ, and comments do not. Applying the result to `from`
/// with `applyPatch` gives a value equal to `to` by `operator==`; each written value is a copy
/// of `to`'s, comments included. Neither argument changes; throws only `std::bad_alloc`.
GROVE_API Value diffPatch(const Value& from, const Value& to);

}  // namespace Json

#endif  // GROVE_PATCH_H

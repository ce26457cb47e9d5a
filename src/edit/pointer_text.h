// Pointer texts built step by step: a member or element below a pointer, and a pointer's parent.
#ifndef GROVE_SRC_EDIT_POINTER_TEXT_H
#define GROVE_SRC_EDIT_POINTER_TEXT_H

#include <grove/value.h>

namespace Json {
namespace detail {

// The text of the pointer to the member named by the bytes [begin, end) (or the element whose
// index they spell) of the value `parent` names: "~" is written "~0" and "/" "~1".
String childPointer(const String& parent, const char* begin, const char* end);
// The text of the pointer to the element `index` of the array `parent` names.
String childPointer(const String& parent, ArrayIndex index);
// The pointer to the container of the value `at` names. Precondition: `at` is not the root.
Pointer parentPointer(const Pointer& at);

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_EDIT_POINTER_TEXT_H

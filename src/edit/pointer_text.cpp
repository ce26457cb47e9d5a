// Pointer texts built step by step: escaping member names, cutting off the last step.
#include "edit/pointer_text.h"

#include <string>

namespace Json {
namespace detail {

String childPointer(const String& parent, const char* begin, const char* end) {
  String text;
  text.reserve(parent.size() + 1 + static_cast<std::size_t>(end - begin));
  text += parent;
  text += '/';
  for (const char* at = begin; at != end; ++at) {
    if (*at == '~') {
      text += "~0";
    } else if (*at == '/') {
      text += "~1";
    } else {
      text += *at;
    }
  }
  return text;
}

String childPointer(const String& parent, ArrayIndex index) {
  return parent + '/' + std::to_string(index);
}

// A '/' inside a step is written "~1", so the last '/' of the text starts the last step.
Pointer parentPointer(const Pointer& at) {
  return Pointer(at.text().substr(0, at.text().rfind('/')));
}

}  // namespace detail
}  // namespace Json

// Edits of the grove tool through the library's JSON Pointer, which keeps every comment it does
// not touch.
#include "edits.h"

#include <grove/grove.h>

namespace grove_cli {
namespace {

[[noreturn]] void absent(const Json::Pointer& pointer) {
  throw EditError("\"" + pointer.text() + "\" names no value");
}

void put(const Edit& edit, Json::Value& root) {
  const bool existed = edit.pointer.find(root) != nullptr;
  Json::Value& place = edit.pointer.make(root);
  if (existed) {
    place.copyPayload(edit.value);
  } else {
    place = edit.value;
  }
}

}  // namespace

void applyEdits(const std::vector<Edit>& edits, Json::Value& root) {
  for (const Edit& edit : edits) {
    try {
      if (edit.kind == Edit::put) {
        put(edit, root);
      } else if (!edit.pointer.remove(root)) {
        absent(edit.pointer);
      }
    } catch (const Json::LogicError& e) {
      throw EditError(e.what());
    }
  }
}

const Json::Value& findValue(const Json::Pointer& pointer, const Json::Value& root) {
  try {
    const Json::Value* value = pointer.find(root);
    if (value == nullptr) absent(pointer);
    return *value;
  } catch (const Json::LogicError& e) {
    throw EditError(e.what());
  }
}

}  // namespace grove_cli

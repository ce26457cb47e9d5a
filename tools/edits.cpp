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

std::string escaped(const std::string& token) {
  std::string out;
  for (char c : token) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

// The deepest value on the way that exists is replaced when null, or given the first missing
// step, holding whatever the rest of the steps make.
void put(const Edit& edit, Json::TextEditor& editor) {
  if (editor.find(edit.pointer) != nullptr) return editor.replace(edit.pointer, edit.value);
  const std::vector<std::string>& tokens = edit.pointer.tokens();
  std::string prefix;
  std::size_t step = 0;
  while (editor.find(Json::Pointer(prefix + "/" + escaped(tokens[step]))) != nullptr) {
    prefix += "/" + escaped(tokens[step++]);
  }
  const Json::Pointer existing(prefix);
  const Json::Value& found = *editor.find(existing);
  // An index past the end fills the gap with nulls, as the tree's `make` does: the array is
  // written anew.
  if (found.isArray() && tokens[step] != "-" && !tokens[step].empty() &&
      tokens[step].find_first_not_of("0123456789") == std::string::npos &&
      (tokens[step].size() > 10 || std::stoull(tokens[step]) > found.size())) {
    std::string below;
    for (std::size_t i = step; i < tokens.size(); ++i) below += "/" + escaped(tokens[i]);
    Json::Value grown(found);
    Json::Pointer(below).make(grown) = edit.value;
    return editor.replace(existing, grown);
  }
  const bool replaceNull = found.isNull();
  std::string rest;
  for (std::size_t i = replaceNull ? step : step + 1; i < tokens.size(); ++i)
    rest += "/" + escaped(tokens[i]);
  Json::Value made;
  Json::Pointer(rest).make(made) = edit.value;
  if (replaceNull) {
    editor.replace(existing, made);
  } else {
    editor.add(Json::Pointer(prefix + "/" + escaped(tokens[step])), made);
  }
}

}  // namespace

std::string editText(const std::vector<Edit>& edits, std::string text,
                     const Json::CharReaderBuilder& reader) {
  try {
    Json::TextEditor editor(std::move(text), reader);
    for (const Edit& edit : edits) {
      if (edit.kind == Edit::put) {
        put(edit, editor);
      } else if (edit.kind == Edit::patch) {
        editor.applyPatch(edit.value);
      } else if (edit.kind == Edit::merge) {
        editor.applyMergePatch(edit.value);
      } else if (edit.pointer.tokens().empty()) {
        Json::Value root;
        edit.pointer.remove(root);  // the pointer's own message for the root
      } else if (editor.find(edit.pointer) == nullptr) {
        absent(edit.pointer);
      } else {
        editor.remove(edit.pointer);
      }
    }
    return editor.text();
  } catch (const Json::LogicError& e) {
    throw EditError(e.what());
  } catch (const Json::RuntimeError& e) {
    // An edit the text editor refuses can still be made on the tree.
    const bool refused = std::string(e.what()).find("Json::TextEditor") != std::string::npos;
    throw EditError(std::string(e.what()) +
                    (refused ? " (--reformat rewrites the whole document)" : ""));
  }
}

void applyEdits(const std::vector<Edit>& edits, Json::Value& root) {
  for (const Edit& edit : edits) {
    try {
      if (edit.kind == Edit::put) {
        put(edit, root);
      } else if (edit.kind == Edit::patch) {
        Json::applyPatch(root, edit.value);
      } else if (edit.kind == Edit::merge) {
        Json::applyMergePatch(root, edit.value);
      } else if (!edit.pointer.remove(root)) {
        absent(edit.pointer);
      }
    } catch (const Json::LogicError& e) {
      throw EditError(e.what());
    } catch (const Json::RuntimeError& e) {
      throw EditError(edit.argument + ": " + e.what());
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

// The text editor's self-check for tests and fuzzing: reading the edited text gives exactly the
// editor's tree, with the same values, comments and offsets.
#ifndef GROVE_TEXT_EDITOR_CHECK_H
#define GROVE_TEXT_EDITOR_CHECK_H

#include <grove/grove.h>

#include <cmath>
#include <memory>
#include <string>

namespace grove_test {

// The first place where `read` and `edited` differ ("" for none): kind and value, a comment,
// or an offset.
inline std::string treeDifference(const Json::Value& read, const Json::Value& edited,
                                  const std::string& where = "") {
  const std::string at = where.empty() ? "root" : where;
  if (read.type() != edited.type() || read.size() != edited.size()) return at + ": kind or size";
  // NaN (read with "allowSpecialFloats") equals no value, itself included, but is the same value.
  const bool bothNaN =
      read.isDouble() && std::isnan(read.asDouble()) && std::isnan(edited.asDouble());
  if (!read.isArray() && !read.isObject() && !(read == edited) && !bothNaN) return at + ": value";
  for (int placement = 0; placement < Json::commentPlacementCount; ++placement) {
    const auto p = static_cast<Json::CommentPlacement>(placement);
    if (read.getComment(p) != edited.getComment(p)) {
      return at + ": comment " + std::to_string(placement) + " read \"" + read.getComment(p) +
             "\", edited \"" + edited.getComment(p) + "\"";
    }
  }
  if (read.getOffsetStart() != edited.getOffsetStart() ||
      read.getOffsetLimit() != edited.getOffsetLimit()) {
    return at + ": offsets read " + std::to_string(read.getOffsetStart()) + "-" +
           std::to_string(read.getOffsetLimit()) + ", edited " +
           std::to_string(edited.getOffsetStart()) + "-" + std::to_string(edited.getOffsetLimit());
  }
  if (read.isArray()) {
    for (Json::ArrayIndex i = 0; i < read.size(); ++i) {
      const std::string d = treeDifference(read[i], edited[i], where + "/" + std::to_string(i));
      if (!d.empty()) return d;
    }
  } else if (read.isObject()) {
    for (auto it = read.begin(); it != read.end(); ++it) {
      const std::string name = it.name();
      const Json::Value* other = edited.find(name.data(), name.data() + name.size());
      if (other == nullptr) return at + ": member " + name + " missing";
      const std::string d = treeDifference(*it, *other, where + "/" + name);
      if (!d.empty()) return d;
    }
  }
  return "";
}

// Reads the editor's text with `reading` (what the editor was made with, duplicate names
// rejected) and compares: "" when it gives the editor's tree, else what differs.
inline std::string rereadDifference(const Json::TextEditor& editor,
                                    Json::CharReaderBuilder reading) {
  reading["rejectDupKeys"] = true;
  const std::unique_ptr<Json::CharReader> reader(reading.newCharReader());
  Json::Value read;
  std::string errors;
  const std::string& text = editor.text();
  if (!reader->parse(text.data(), text.data() + text.size(), &read, &errors)) {
    return "the edited text does not read: " + errors;
  }
  return treeDifference(read, editor.root());
}

}  // namespace grove_test

#endif  // GROVE_TEXT_EDITOR_CHECK_H

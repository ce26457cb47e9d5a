// Writer test helpers: the writers' texts of a tree with given settings, and small sample trees.
#ifndef GROVE_WRITER_SUPPORT_H
#define GROVE_WRITER_SUPPORT_H

#include <grove/writer.h>

// For `Setting`, which the reader and writer builders share.
#include "reader_support.h"

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace grove_test {

/// The text of `root` from a writer of a default builder whose settings are then changed by
/// `settings`, in order.
inline std::string writeWith(const Json::Value& root, const std::vector<Setting>& settings = {}) {
  Json::StreamWriterBuilder builder;
  for (const Setting& setting : settings) builder[setting.first] = setting.second;
  return Json::writeString(builder, root);
}

/// The text `StyledStreamWriter` with `indentation` writes for `root`.
inline std::string styledStreamText(const Json::Value& root,
                                    const std::string& indentation = "\t") {
  Json::StyledStreamWriter writer(indentation);
  std::ostringstream out;
  writer.write(out, root);
  return out.str();
}

/// An array of `elements`, in order.
inline Json::Value array(std::initializer_list<Json::Value> elements) {
  Json::Value result(Json::arrayValue);
  for (const Json::Value& element : elements) result.append(element);
  return result;
}

/// `value` with `comment` set in `where`.
inline Json::Value withComment(Json::Value value, const char* comment,
                               Json::CommentPlacement where) {
  value.setComment(comment, where);
  return value;
}

/// {"a": [1, 2], "b": "x"}
inline Json::Value arrayAndString() {
  Json::Value root;
  root["a"] = array({1, 2});
  root["b"] = "x";
  return root;
}

/// {"a": 1, "b": 2}, with the comments `before` and `sameLine` on "a" and `after` on "b".
inline Json::Value commentedMembers(const char* before, const char* sameLine, const char* after) {
  Json::Value root;
  root["a"] = withComment(withComment(1, before, Json::commentBefore), sameLine,
                          Json::commentAfterOnSameLine);
  root["b"] = withComment(2, after, Json::commentAfter);
  return root;
}

}  // namespace grove_test

#endif  // GROVE_WRITER_SUPPORT_H

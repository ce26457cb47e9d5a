// Test helper: a tree as text, for tests of edits that must keep or change nothing.
#ifndef GROVE_TREE_DESCRIPTION_H
#define GROVE_TREE_DESCRIPTION_H

#include <grove/value.h>

#include <string>

namespace grove_test {

// The whole tree as text: payload, which indices and names are present, every comment and
// every non-zero offset, so that two trees differing in any of these describe differently.
inline std::string describe(const Json::Value& value) {
  std::string out;
  const Json::CommentPlacement placements[] = {Json::commentBefore, Json::commentAfterOnSameLine,
                                               Json::commentAfter};
  for (Json::CommentPlacement placement : placements) {
    if (value.hasComment(placement)) {
      out += "<" + std::to_string(placement) + value.getComment(placement) + ">";
    }
  }
  if (value.getOffsetStart() != 0 || value.getOffsetLimit() != 0) {
    out +=
        "@" + std::to_string(value.getOffsetStart()) + "-" + std::to_string(value.getOffsetLimit());
  }
  switch (value.type()) {
    case Json::nullValue:
      return out + "null";
    case Json::intValue:
      return out + std::to_string(value.asInt64());
    case Json::stringValue:
      return out + "'" + value.asString() + "'";
    case Json::arrayValue:
    case Json::objectValue: {
      const bool isArray = value.isArray();
      out += isArray ? "[" : "{";
      for (auto it = value.begin(); it != value.end(); ++it) {
        out += (isArray ? std::to_string(it.index()) : it.name()) + ":" + describe(*it) + ",";
      }
      return out + (isArray ? "]" : "}");
    }
    default:
      return out + "?";
  }
}

}  // namespace grove_test

#endif  // GROVE_TREE_DESCRIPTION_H

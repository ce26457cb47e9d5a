// Deeply nested input: the readers' nesting limit, and far deeper documents once it is raised.
#include <grove/reader.h>

#include "test_support.h"

#include <memory>
#include <string>

namespace {

// `depth` nested arrays, the innermost empty.
std::string nestedArrays(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// `depth` nested objects, each the member "a" of the one around it, the innermost empty.
std::string nestedObjects(std::size_t depth) {
  std::string text;
  text.reserve(depth * 6);
  for (std::size_t i = 1; i < depth; ++i) text += "{\"a\":";
  text += "{}";
  text.append(depth - 1, '}');
  return text;
}

struct Document {
  const char* name;
  std::string text;
};

// Levels of containers from the root down to the first value that is not a non-empty container.
std::size_t depthOf(const Json::Value& root) {
  std::size_t depth = 0;
  const Json::Value* level = &root;
  while ((level->isArray() || level->isObject())) {
    ++depth;
    if (level->empty()) break;
    level = &*level->begin();
  }
  return depth;
}

TEST(DeepInput, DefaultLimitRefusesAHundredThousandLevelsInBothReaders) {
  const Document documents[] = {
      {"arrays", nestedArrays(100000)},
      {"objects", nestedObjects(100000)},
      {"arrays never closed", std::string(100000, '[')},
  };
  for (const Document& document : documents) {
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    const char* begin = document.text.data();
    Json::Value root;
    std::string errors = "untouched";
    EXPECT_THROW_MSG(reader->parse(begin, begin + document.text.size(), &root, &errors),
                     Json::RuntimeError, "Exceeded stackLimit in readValue().");
    EXPECT_EQ(errors, "untouched") << document.name;

    Json::Reader legacy;
    Json::Value legacyRoot;
    EXPECT_THROW_MSG(legacy.parse(document.text, legacyRoot), Json::RuntimeError,
                     "Exceeded stackLimit in readValue().");
  }
}

// The parser keeps its open containers on the heap, so a raised limit lets it read depths that
// the native stack could never hold in frames; the tree built is released without recursion.
TEST(DeepInput, RaisedLimitReadsAMillionLevelsWithoutNativeStack) {
  const std::size_t depth = 1000000;
  const Document documents[] = {
      {"arrays", nestedArrays(depth)},
      {"objects", nestedObjects(depth)},
  };
  Json::CharReaderBuilder builder;
  builder["stackLimit"] = 10000000;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  for (const Document& document : documents) {
    const char* begin = document.text.data();
    Json::Value root;
    std::string errors;
    EXPECT_TRUE(reader->parse(begin, begin + document.text.size(), &root, &errors))
        << document.name << errors;
    EXPECT_EQ(depthOf(root), depth) << document.name;
  }
}

TEST(DeepInput, RaisedLimitReportsAMillionUnclosedLevelsAsOneError) {
  Json::CharReaderBuilder builder;
  builder["stackLimit"] = 10000000;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  const std::string text(1000000, '[');
  Json::Value root;
  std::string errors;
  EXPECT_FALSE(reader->parse(text.data(), text.data() + text.size(), &root, &errors));
  EXPECT_EQ(errors, "* Line 1, Column 1000001\n  Syntax error: value, object or array expected.\n");
  EXPECT_EQ(depthOf(root), text.size());
}

}  // namespace

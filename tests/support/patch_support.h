// Patch test helpers: the documents and patches of a test, read with the default settings.
#ifndef GROVE_PATCH_SUPPORT_H
#define GROVE_PATCH_SUPPORT_H

#include <grove/value.h>

#include "reader_support.h"
#include "test_support.h"

#include <string>

namespace grove_test {

/// The value of `text`, which must read without errors.
inline Json::Value parseJson(const std::string& text) {
  const Parsed parsed = parseWith(text);
  EXPECT_TRUE(parsed.ok) << parsed.errors << text;
  return parsed.root;
}

/// The value in the test data file `relative`, which must be there and read without errors.
inline Json::Value readJsonFile(const std::string& relative) {
  std::string text;
  EXPECT_TRUE(readFile(testDataPath(relative), &text)) << relative;
  return parseJson(text);
}

}  // namespace grove_test

#endif  // GROVE_PATCH_SUPPORT_H

// Helpers of the typed conversion tests: documents read from text, and compact text to compare.
#ifndef GROVE_TYPED_SUPPORT_H
#define GROVE_TYPED_SUPPORT_H

#include <grove/reader.h>
#include <grove/writer.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace grove_test {

// The document in `text`, read with the default settings (comments kept).
inline Json::Value parse(const std::string& text) {
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &root, &errors)) << errors;
  return root;
}

// Compact text, so that numbers compare whatever integer kind holds them (unsigned C++ types give
// unsigned values, as Value(unsigned) does; the reader gives signed ones).
inline std::string compactText(const Json::Value& value) { return Json::FastWriter().write(value); }

}  // namespace grove_test

#endif  // GROVE_TYPED_SUPPORT_H

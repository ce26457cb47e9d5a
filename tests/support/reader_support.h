// Reader test helpers: parse a text with adjusted settings, a compact typed view of a tree, and a
// stream that yields its text in small pieces.
#ifndef GROVE_READER_SUPPORT_H
#define GROVE_READER_SUPPORT_H

#include <grove/reader.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace grove_test {

/// The outcome of one parse.
struct Parsed {
  bool ok;
  std::string errors;
  Json::Value root;
};

/// One setting given to the builder, by key.
using Setting = std::pair<const char*, Json::Value>;

/// Parses the bytes from `begin` to `end` with a reader from a default builder whose settings
/// are then changed by `settings`, in order.
inline Parsed parseWith(const char* begin, const char* end,
                        const std::vector<Setting>& settings = {}) {
  Json::CharReaderBuilder builder;
  for (const Setting& setting : settings) builder[setting.first] = setting.second;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Parsed parsed{false, "unchanged", Json::Value()};
  parsed.ok = reader->parse(begin, end, &parsed.root, &parsed.errors);
  return parsed;
}

/// Parses `text` as above.
inline Parsed parseWith(const std::string& text, const std::vector<Setting>& settings = {}) {
  return parseWith(text.data(), text.data() + text.size(), settings);
}

/// A stream buffer over `text` that hands out at most `pieces[i]` bytes on its i-th read,
/// cycling through them (three at a time by default), as a pipe may. With `failAtEnd`, a read
/// at the end throws `std::runtime_error` "read failed" instead of reporting the end.
class TrickleBuffer : public std::streambuf {
 public:
  explicit TrickleBuffer(std::string text, std::vector<std::size_t> pieces = {3},
                         bool failAtEnd = false)
      : text_(std::move(text)), pieces_(std::move(pieces)), failAtEnd_(failAtEnd) {}

 protected:
  std::streamsize xsgetn(char* s, std::streamsize n) override {
    if (failAtEnd_ && at_ == text_.size()) throw std::runtime_error("read failed");
    const std::size_t piece = std::max<std::size_t>(pieces_[reads_++ % pieces_.size()], 1);
    const std::streamsize count = std::min<std::streamsize>(
        {n, static_cast<std::streamsize>(piece), static_cast<std::streamsize>(text_.size() - at_)});
    text_.copy(s, static_cast<std::size_t>(count), at_);
    at_ += static_cast<std::size_t>(count);
    return count;
  }
  int_type underflow() override {
    if (failAtEnd_ && at_ == text_.size()) throw std::runtime_error("read failed");
    return at_ == text_.size() ? traits_type::eof() : traits_type::to_int_type(text_[at_]);
  }

 private:
  std::string text_;
  std::vector<std::size_t> pieces_;
  bool failAtEnd_;
  std::size_t at_ = 0;
  std::size_t reads_ = 0;
};

/// Bytes in double quotes; quotes, backslashes and bytes outside printable ASCII as \xHH.
inline std::string quoteBytes(const std::string& bytes) {
  std::string text = "\"";
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      text += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      text += escaped;
    }
  }
  return text + "\"";
}

/// A compact text of a tree that shows each value's kind: null, true, false, i:-5 (signed),
/// u:5 (unsigned), d:1.5 (double, 17 significant digits), "text" (bytes outside printable
/// ASCII as \xHH), [a,b] and {"name":value}.
inline std::string describe(const Json::Value& value) {
  char buffer[64];
  switch (value.type()) {
    case Json::nullValue:
      return "null";
    case Json::boolValue:
      return value.asBool() ? "true" : "false";
    case Json::intValue:
      return "i:" + std::to_string(value.asLargestInt());
    case Json::uintValue:
      return "u:" + std::to_string(value.asLargestUInt());
    case Json::doubleValue: {
      // Not printf: the text must not follow the locale of the test.
      const std::to_chars_result result = std::to_chars(
          buffer, buffer + sizeof buffer, value.asDouble(), std::chars_format::general, 17);
      return "d:" + std::string(buffer, result.ptr);
    }
    case Json::stringValue:
      return quoteBytes(value.asString());
    case Json::arrayValue: {
      std::string text = "[";
      for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
        if (i != 0) text += ',';
        text += describe(value[i]);
      }
      return text + "]";
    }
    case Json::objectValue: {
      std::string text = "{";
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (it != value.begin()) text += ',';
        text += quoteBytes(it.name()) + ":" + describe(*it);
      }
      return text + "}";
    }
  }
  return "?";
}

}  // namespace grove_test

#endif  // GROVE_READER_SUPPORT_H

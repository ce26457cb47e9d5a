// A module that uses grove, loaded with dlopen by dlopen_test as a language binding would be.
#include "plugin.h"

#include <grove/grove.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>

// Parses, edits and rewrites the document in one call; both -1 returns come before the copy, so
// `out` is then left untouched.
long grovePluginRewrite(const char* text, char* out, std::size_t size) {
  Json::CharReaderBuilder readers;
  const std::unique_ptr<Json::CharReader> reader(readers.newCharReader());
  Json::Value root;
  std::string errors;
  if (!reader->parse(text, text + std::strlen(text), &root, &errors)) return -1;
  // Joining at once keeps `root` alive for the thread that borrows it and finishes the edit before
  // writing.
  std::thread([&root] {
    Json::Value list(Json::arrayValue);
    for (int i = 0; i < 100; ++i) list.append(i);
    root["added"] = std::move(list);
  }).join();
  Json::StreamWriterBuilder writers;
  writers["indentation"] = "";
  const std::string written = Json::writeString(writers, root);
  // Equality fails too, as the terminator needs a byte: 1024 bytes hold at most 1023 characters.
  if (written.size() >= size) return -1;
  std::memcpy(out, written.c_str(), written.size() + 1);
  return static_cast<long>(written.size());
}

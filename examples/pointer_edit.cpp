// Looks values up, creates and removes them with JSON Pointers (RFC 6901).
#include <grove/grove.h>

#include <iostream>
#include <sstream>

int main() {
  std::istringstream in(R"({"servers": [{"host": "alpha"}, {"host": "beta"}], "a/b": 1})");
  Json::Value root;
  in >> root;

  //! [pointer]
  // find looks up without changing the tree: null when something on the way is missing.
  const Json::Pointer host("/servers/1/host");
  if (const Json::Value* found = host.find(root)) {
    std::cout << "second host: " << found->asString() << "\n";
  }
  if (Json::Pointer("/servers/5/host").find(root) == nullptr) {
    std::cout << "no sixth server\n";
  }
  // "~1" stands for '/' in a member name, "~0" for '~'.
  std::cout << "a/b: " << Json::Pointer("/a~1b").find(root)->asInt() << "\n";

  // make creates what is missing on the way; "-" appends to an array.
  Json::Pointer("/servers/-/host").make(root) = "gamma";
  Json::Pointer("/limits/timeoutSeconds").make(root) = 30;

  // remove takes one value out, here into `removed`.
  Json::Value removed;
  Json::Pointer("/servers/0").remove(root, &removed);
  std::cout << "removed: " << removed["host"].asString() << "\n";
  //! [pointer]

  // A step into a scalar is an error that names the pointer and the step.
  try {
    Json::Pointer("/a~1b/x").find(root);
  } catch (const Json::LogicError& error) {
    std::cout << "error: " << error.what() << "\n";
  }

  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  std::cout << "now: " << Json::writeString(writer, root) << "\n";
  return 0;
}

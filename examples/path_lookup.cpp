// Reaches into a tree with Path: looks values up by text, with defaults, and creates them.
#include <grove/grove.h>

#include <iostream>
#include <memory>
#include <string>

int main() {
  const std::string text = R"({
    "servers": [
      { "host": "alpha", "port": 8080 },
      { "host": "beta", "port": 8081 }
    ]
  })";
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) {
    std::cerr << errors;
    return 1;
  }

  // A path names members with dots and elements in brackets.
  const Json::Path secondHost(".servers[1].host");
  std::cout << "second host: " << secondHost.resolve(root).asString() << "\n";

  // A % placeholder takes its index or name from the arguments that follow the text.
  for (Json::ArrayIndex i = 0; i < root["servers"].size(); ++i) {
    const Json::Path port(".servers[%].%", Json::PathArgument(i), Json::PathArgument("port"));
    std::cout << "port " << i << ": " << port.resolve(root).asInt() << "\n";
  }

  // A path that leads nowhere gives the default instead; resolve never changes the tree.
  const Json::Path missing(".servers[5].host");
  std::cout << "sixth host: " << missing.resolve(root, "none").asString() << "\n";

  // make creates the containers and members on the way.
  Json::Path(".limits.timeoutSeconds").make(root) = 30;
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  std::cout << "with limits: " << Json::writeString(writer, root) << "\n";
  return 0;
}

// Reads the commented examples/config.json into a struct, changes the struct and writes the
// file's tree back through it, every comment kept.
#include <grove/grove.h>

#include "service_config.h"

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  // The sample's path is built in, so the program runs from any directory; an argument names
  // another file.
  const std::string path = argc > 1 ? argv[1] : GROVE_EXAMPLES_DIR "/config.json";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "cannot open " << path << "\n";
    return 2;
  }
  Json::CharReaderBuilder reader;
  Json::Value tree;
  std::string errors;
  if (!Json::parseFromStream(reader, in, &tree, &errors)) {
    std::cerr << path << ":\n" << errors;
    return 1;
  }

  service::Config config;
  try {
    config = Json::fromValue<service::Config>(tree);
  } catch (const Json::LogicError& error) {
    // For instance: in Json::fromValue: /server/port: expected an integer from 0 to 65535,
    // found the string "80"
    std::cerr << path << ": " << error.what() << "\n";
    return 1;
  }
  std::cout << "listening on " << config.server.host << ":" << config.server.port << " with "
            << config.workers << " workers\n";

  config.server.port = 9090;
  config.workers *= 2;
  config.features.push_back("tracing");

  // Writing into the tree that was read, not a new one, keeps every comment: members that stay
  // change only their payload.
  Json::updateValue(tree, config);
  std::cout << Json::writeString(Json::StreamWriterBuilder(), tree) << "\n";
  return 0;
}

// Edits a commented configuration file and writes it back with its comments.
#include <grove/grove.h>

#include <fstream>
#include <iostream>
#include <string>

namespace {

// The sample beside the program's sources: found when run from its own folder, from the
// repository root, or from anywhere else (through the folder CMake names).
std::string samplePath() {
  for (const std::string folder : {"", "examples/", GROVE_EXAMPLES_DIR "/"}) {
    if (std::ifstream(folder + "config.json")) return folder + "config.json";
  }
  return "config.json";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : samplePath();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "cannot open " << path << "\n";
    return 2;
  }

  //! [read]
  // The default reader accepts comments and keeps them on the values they belong to.
  Json::CharReaderBuilder reader;
  Json::Value config;
  std::string errors;
  if (!Json::parseFromStream(reader, in, &config, &errors)) {
    std::cerr << path << ":\n" << errors;
    return 1;
  }
  //! [read]

  //! [edit]
  // Assignment replaces a value together with its comments; copyPayload changes only the
  // value, so the comment after the port stays where it was.
  config["server"]["port"].copyPayload(Json::Value(9090));
  config["logLevel"].copyPayload(Json::Value("debug"));
  config["features"].append("tracing");

  Json::Value& timeout = config["timeoutSeconds"];
  timeout = 30;
  timeout.setComment("// Added by edit_config.", Json::commentBefore);
  //! [edit]

  // The default writer indents with tabs and writes every comment back.
  Json::StreamWriterBuilder writer;
  std::cout << Json::writeString(writer, config) << "\n";
  return 0;
}

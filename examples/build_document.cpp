// Builds a document in code and writes it compact and styled.
#include <grove/grove.h>

#include <iostream>

int main() {
  Json::Value doc;  // null; the first member access makes it an object
  doc["name"] = "grove";
  doc["version"] = GROVE_VERSION_STRING;
  doc["features"].append("comments");
  doc["features"].append("offsets");
  doc["limits"]["stackLimit"] = 1000;
  doc["limits"]["ratio"] = 0.25;
  doc["stable"] = false;
  doc["name"].setComment("// The library's name.", Json::commentBefore);

  //! [write]
  Json::StreamWriterBuilder builder;

  // Empty indentation gives one line; comments would break it, so leave them out.
  builder["indentation"] = "";
  builder["commentStyle"] = "None";
  std::cout << "Compact:\n" << Json::writeString(builder, doc) << "\n\n";

  builder["indentation"] = "  ";
  builder["commentStyle"] = "All";
  builder["enableYAMLCompatibility"] = true;  // ": " between names and values
  std::cout << "Styled:\n" << Json::writeString(builder, doc) << "\n";
  //! [write]
  return 0;
}

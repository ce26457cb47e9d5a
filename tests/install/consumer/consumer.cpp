// A program outside the project that uses an installed grove: read, change and write a document.
#include <grove/grove.h>

#include <iostream>
#include <sstream>
#include <string>

int main() {
  std::istringstream in("{ \"name\" : \"consumer\", // who I am\n \"count\" : 1 }");
  Json::CharReaderBuilder reader;
  Json::Value root;
  std::string errors;
  if (!Json::parseFromStream(reader, in, &root, &errors)) {
    std::cerr << errors;
    return 1;
  }
  root["count"] = root["count"].asInt() + 1;

  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  writer["commentStyle"] = "None";
  std::cout << "grove " << GROVE_VERSION_STRING << ": " << Json::writeString(writer, root) << "\n";
  return 0;
}

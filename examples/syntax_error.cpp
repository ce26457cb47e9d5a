// Reports a syntax error in JSON text with its line and column.
#include <grove/grove.h>

#include <iostream>
#include <sstream>
#include <string>

int main() {
  // The comma between the two tags is missing.
  const std::string text =
      "{\n"
      "  \"name\": \"grove\",\n"
      "  \"tags\": [\"json\" \"c++\"]\n"
      "}\n";

  //! [errors]
  Json::CharReaderBuilder builder;
  std::istringstream in(text);
  Json::Value root;
  std::string errors;
  if (Json::parseFromStream(builder, in, &root, &errors)) {
    std::cerr << "the broken text was accepted\n";
    return 1;
  }

  // One block per error: "* Line L, Column C", then the message indented by two spaces.
  std::cout << "The reader reports:\n" << errors;
  //! [errors]
  return 0;
}

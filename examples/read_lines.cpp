// Reads JSON Lines one record at a time; a bad line is reported and reading goes on.
#include <grove/grove.h>

#include <iostream>
#include <sstream>

int main() {
  std::istringstream in(
      "{\"id\": 1, \"ok\": true}\n"
      "{\"id\": 2, \"ok\": tru}\n"
      "\n"
      "{\"id\": 3, \"ok\": false}\n");

  //! [lines]
  Json::CharReaderBuilder builder;
  Json::DocumentReader reader(builder, Json::DocumentReader::Format::jsonLines, in);
  Json::Value record;
  while (reader.next(record)) {
    if (!reader.good()) {
      // Offsets, lines and columns count from the start of the whole input.
      std::cout << "line " << reader.position().line << " has errors:\n"
                << reader.formattedErrors();
      continue;
    }
    std::cout << "record " << record["id"].asInt() << " at line " << reader.position().line
              << ", offset " << reader.position().offset << "\n";
  }
  //! [lines]
  return 0;
}

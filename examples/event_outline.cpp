// Reads a document as events, without building a tree: prints each member's path, its value
// and its comments, and stops at the first "workers" setting; then checks a broken text.
#include <grove/grove.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Prints "path = value" for every scalar, and each comment beside the value it belongs to.
class Outline : public Json::EventHandler {
 public:
  bool startObject(std::ptrdiff_t) override { return open(); }
  bool startArray(std::ptrdiff_t) override { return open(); }
  bool endObject(std::ptrdiff_t) override { return close(); }
  bool endArray(std::ptrdiff_t) override { return close(); }
  bool memberName(const char* begin, const char* end, std::ptrdiff_t, std::ptrdiff_t) override {
    path_.back() = std::string(begin, end);
    return true;
  }
  bool intValue(Json::LargestInt value, std::ptrdiff_t start, std::ptrdiff_t) override {
    print(std::to_string(value), start);
    return path_.back() != "workers";  // false stops the parse: nothing after it is read
  }
  bool doubleValue(double value, std::ptrdiff_t start, std::ptrdiff_t) override {
    print(std::to_string(value), start);
    return true;
  }
  bool stringValue(const char* begin, const char* end, std::ptrdiff_t start,
                   std::ptrdiff_t) override {
    print("\"" + std::string(begin, end) + "\"", start);
    return true;
  }
  bool comment(const char* begin, const char* end, Json::CommentPlacement placement, std::ptrdiff_t,
               std::ptrdiff_t) override {
    // A line comment keeps the line feed that ends it.
    if (begin != end && end[-1] == '\n') --end;
    std::cout << (placement == Json::commentAfterOnSameLine ? "    after: " : "  before: ")
              << std::string(begin, end) << '\n';
    return true;
  }

 private:
  bool open() {
    path_.emplace_back();
    return true;
  }
  bool close() {
    path_.pop_back();
    return true;
  }
  void print(const std::string& value, std::ptrdiff_t start) {
    std::string path;
    for (const std::string& step : path_) path += "/" + step;
    std::cout << path << " = " << value << " (byte " << start << ")\n";
  }

  std::vector<std::string> path_;
};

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
  std::ifstream in(argc > 1 ? argv[1] : samplePath(), std::ios::binary);
  if (!in) {
    std::cerr << "cannot open the configuration\n";
    return 1;
  }
  Json::CharReaderBuilder builder;
  Json::EventReader reader(builder);
  Outline outline;
  // Read from the stream a block at a time: memory stays the same whatever the file's size.
  const bool whole = reader.parse(in, outline);
  std::cout << (reader.stopped() ? "stopped at the workers setting\n" : "read to the end\n");
  if (!whole && !reader.stopped()) return 1;

  // Checking keeps nothing and reports what a tree parse would.
  const std::string broken = "{\"tags\": [\"json\" \"c++\"]}";
  if (reader.check(broken.data(), broken.data() + broken.size())) return 1;
  std::cout << "The check reports:\n" << reader.formattedErrors();
  return 0;
}

// The grove tool: reads JSON files and writes them back, checks them, or rewrites them in place.
#include <grove/grove.h>

#include "cli_options.h"
#include "file_io.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace grove_cli {
namespace {

enum ExitStatus { kSuccess = 0, kInvalidInput = 1, kUsageOrFileError = 2 };

// Everything one run needs, made once from the options before any input is read.
struct Tools {
  Action action;
  std::unique_ptr<Json::CharReader> reader;
  std::unique_ptr<Json::StreamWriter> writer;
};

std::string displayName(const std::string& input) {
  return input == kStdinName ? "<stdin>" : input;
}

// `message` on one line: control bytes become escapes (\n, \t, \r, \xHH).
std::string oneLine(const std::string& message) {
  std::string line;
  line.reserve(message.size());
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      line += "\\n";
    } else if (c == '\t') {
      line += "\\t";
    } else if (c == '\r') {
      line += "\\r";
    } else if (byte < 0x20 || byte == 0x7f) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      line += escape;
    } else {
      line += c;
    }
  }
  return line;
}

// NAME:LINE:COLUMN: MESSAGE, or NAME: MESSAGE when the reader could not tell where.
void report(const std::string& name, const Json::TextPosition& position,
            const std::string& message) {
  std::cerr << name;
  if (position.line > 0) std::cerr << ':' << position.line << ':' << position.column;
  std::cerr << ": " << oneLine(message) << '\n';
}

// The document text as the tool writes it: the writer's text ended by a line feed.
std::string render(Json::StreamWriter& writer, const Json::Value& root) {
  std::ostringstream out;
  writer.write(root, &out);
  out << '\n';
  return out.str();
}

ExitStatus processInput(const Tools& tools, const std::string& input) {
  const std::string name = displayName(input);
  std::string document;
  try {
    document = readInput(input);
  } catch (const FileError& e) {
    std::cerr << "grove: " << e.what() << '\n';
    return kUsageOrFileError;
  }

  Json::Value root;
  std::vector<Json::ReaderError> errors;
  bool ok = false;
  try {
    ok = tools.reader->parseStructured(document.data(), document.data() + document.size(), &root,
                                       &errors);
  } catch (const Json::ParseLimitError& e) {  // the nesting and key-length limits
    report(name, e.position(), e.what());
    return kInvalidInput;
  } catch (const Json::Exception& e) {
    report(name, Json::TextPosition{-1, 0, 0}, e.what());
    return kInvalidInput;
  }
  if (!ok) {
    for (const Json::ReaderError& error : errors) report(name, error.start, error.message);
    return kInvalidInput;
  }
  if (tools.action == Action::check) return kSuccess;

  const std::string text = render(*tools.writer, root);
  if (tools.action == Action::rewrite) {
    std::cout << text;
    return kSuccess;
  }
  if (text == document) return kSuccess;  // leave an already tidy file and its timestamps alone
  try {
    replaceFile(input, text);
  } catch (const FileError& e) {
    std::cerr << "grove: " << e.what() << '\n';
    return kUsageOrFileError;
  }
  return kSuccess;
}

int run(int argc, const char* const* argv) {
  Options options;
  try {
    options = parseCommandLine(argc, argv);
  } catch (const UsageError& e) {
    std::cerr << "grove: " << e.what() << '\n';
    return kUsageOrFileError;
  }
  if (options.action == Action::help) {
    std::cout << helpText();
    return kSuccess;
  }
  if (options.action == Action::version) {
    std::cout << "grove " << GROVE_VERSION_STRING << '\n';
    return kSuccess;
  }

  // Settings values are checked here, once, so a bad one is a usage error before any input.
  Tools tools{options.action, nullptr, nullptr};
  try {
    tools.reader.reset(options.reader.newCharReader());
    tools.writer.reset(options.writer.newStreamWriter());
  } catch (const Json::Exception& e) {
    std::cerr << "grove: invalid setting: " << e.what() << '\n';
    return kUsageOrFileError;
  }

  int status = kSuccess;
  for (const std::string& input : options.inputs) {
    status = std::max(status, static_cast<int>(processInput(tools, input)));
  }
  if (!std::cout.flush()) {
    std::cerr << "grove: cannot write standard output\n";
    return kUsageOrFileError;
  }
  return status;
}

}  // namespace
}  // namespace grove_cli

int main(int argc, char** argv) { return grove_cli::run(argc, argv); }

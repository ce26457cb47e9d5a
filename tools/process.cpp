// The grove tool's work on each input: one document, or one per line, read, edited and written
// to its destination as the text is made.
#include "process.h"

#include "diagnostics.h"
#include "edits.h"
#include "file_io.h"
#include "output.h"

#include <grove/grove.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace grove_cli {
namespace {

// Everything one run needs, made once from the options before any input is read.
struct Tools {
  const Options& options;
  std::unique_ptr<Json::CharReader> reader;
  std::unique_ptr<Json::StreamWriter> writer;
};

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string displayName(const std::string& input) {
  return input == kStdinName ? "<stdin>" : input;
}

bool startsWithBom(std::string_view bytes) { return bytes.substr(0, kBom.size()) == kBom; }

// Parses `text` into `root`, reporting every error at its position. `text` starts where the
// reader's offsets count from.
ExitStatus readDocument(const Tools& tools, const std::string& name, std::string_view text,
                        Json::Value& root) {
  std::vector<Json::ReaderError> errors;
  bool ok = false;
  try {
    ok = tools.reader->parseStructured(text.data(), text.data() + text.size(), &root, &errors);
  } catch (const Json::ParseLimitError& e) {
    reportAt(name, e.position(), limitMessage(e, tools.options.reader));
    return kInvalidInput;
  } catch (const Json::Exception& e) {  // syntax errors are never thrown: this is not one
    reportError(name + ": " + e.what());
    return kUsageOrFileError;
  }
  if (!ok) {
    for (const Json::ReaderError& error : errors) reportAt(name, error.start, error.message);
    return kInvalidInput;
  }
  // The reader takes a NUL byte for the end of the text; what follows it would be lost.
  const std::size_t end =
      static_cast<std::size_t>(std::max<std::ptrdiff_t>(root.getOffsetLimit(), 0));
  const std::size_t nul = text.find('\0', end);
  if (nul != std::string_view::npos) {
    reportAt(name, positionIn(text, nul), "NUL byte after the JSON value");
    return kInvalidInput;
  }
  return kSuccess;
}

// The value to write for `root` once the edits are made: the root, or what --get names. Null
// after reporting a pointer that does not fit.
const Json::Value* selectValue(const Tools& tools, const std::string& name, Json::Value& root) {
  try {
    applyEdits(tools.options.edits, root);
    return tools.options.get ? &findValue(*tools.options.get, root) : &root;
  } catch (const EditError& e) {
    reportError(name + ": " + e.what());
    return nullptr;
  }
}

// The value's text and a line feed, straight into the destination's stream.
void writeValue(const Tools& tools, const Json::Value& value, std::ostream& out) {
  const char* begin = nullptr;
  const char* end = nullptr;
  if (tools.options.raw && value.getString(&begin, &end)) {
    out.write(begin, end - begin);
  } else {
    tools.writer->write(value, &out);
  }
  out.put('\n');
}

ExitStatus rewriteInPlace(const Tools& tools, const std::string& input, const std::string& bytes,
                          const Json::Value& root) {
  try {
    InPlaceOutput out(input, bytes);
    // The mark the reader skipped is part of the file, and stays.
    if (startsWithBom(bytes)) out.stream().write(kBom.data(), kBom.size());
    writeValue(tools, root, out.stream());
    out.finish();
  } catch (const FileError& e) {
    reportError(e.what());
    return kUsageOrFileError;
  }
  return kSuccess;
}

ExitStatus processInput(const Tools& tools, Output* shared, const std::string& input) {
  const std::string name = displayName(input);
  std::string bytes;
  try {
    bytes = readInput(input);
  } catch (const FileError& e) {
    reportError(e.what());
    return kUsageOrFileError;
  }
  std::string_view text = bytes;
  if (tools.options.reader.settings_["skipBom"].asBool() && startsWithBom(text)) {
    text.remove_prefix(kBom.size());
  }

  Json::Value root;
  const ExitStatus status = readDocument(tools, name, text, root);
  if (status != kSuccess) return status;
  const Json::Value* value = selectValue(tools, name, root);
  if (value == nullptr) return kInvalidInput;
  if (tools.options.mode == Mode::check) return kSuccess;
  if (tools.options.mode == Mode::inPlace) return rewriteInPlace(tools, input, bytes, *value);
  writeValue(tools, *value, shared->stream());
  shared->stream().flush();
  return kSuccess;
}

}  // namespace

ExitStatus processAll(const Options& options) {
  Tools tools{options, nullptr, nullptr};
  try {
    tools.reader.reset(options.reader.newCharReader());
    tools.writer.reset(options.writer.newStreamWriter());
  } catch (const Json::Exception& e) {
    reportError(std::string("invalid setting: ") + e.what());
    return kUsageOrFileError;
  }

  std::unique_ptr<Output> shared;
  int status = kSuccess;
  const std::string* current = nullptr;
  try {
    if (options.mode == Mode::write) {
      if (options.output.empty()) {
        shared = std::make_unique<StandardOutput>();
      } else {
        shared = std::make_unique<FileOutput>(options.output);
      }
    }
    for (const std::string& input : options.inputs) {
      current = &input;
      status = std::max(status, static_cast<int>(processInput(tools, shared.get(), input)));
    }
    current = nullptr;
    // An output file is replaced only by a complete run; what reached standard output stays.
    if (shared && (options.output.empty() || status == kSuccess)) shared->finish();
    if (shared && options.output.empty()) closeStandardOutput();
  } catch (const FileError& e) {  // the shared output failed, so nothing more can be written
    reportError(e.what());
    return kUsageOrFileError;
  } catch (const std::bad_alloc&) {
    reportOutOfMemory(current);
    return kUsageOrFileError;
  }
  return static_cast<ExitStatus>(status);
}

}  // namespace grove_cli

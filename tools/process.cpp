// The grove tool's work on each input: one document, or a sequence of them, read, edited and
// written to its destination as the text is made; checks and sequences read as they come.
#include "process.h"

#include "diagnostics.h"
#include "edits.h"
#include "event_writer.h"
#include "file_io.h"
#include "input_file.h"
#include "output.h"

#include <grove/grove.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <istream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace grove_cli {
namespace {

// Everything one run needs, made once from the options before any input is read.
struct Tools {
  const Options& options;
  // The reader's settings, except that the tool takes a byte-order mark off itself (and writes
  // it back in place), so that a second mark stays in the text instead of being dropped.
  Json::CharReaderBuilder reading;
  std::unique_ptr<Json::CharReader> reader;
  std::unique_ptr<Json::StreamWriter> writer;
};

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string displayName(const std::string& input) {
  return input == kStdinName ? "<stdin>" : input;
}

bool startsWithBom(std::string_view bytes) { return bytes.substr(0, kBom.size()) == kBom; }

// Whether the edits change only their own bytes of the text, which is then written as it is.
bool editsInText(const Options& options) {
  return !options.edits.empty() && !options.reformat && !options.lines;
}

// Syntax errors are never thrown, and a reader's only other `RuntimeError` besides its limits
// is memory refused for a string copy: that ends the run as out of memory does.
ExitStatus unexpectedReaderError(const std::string& name, const Json::Exception& error) {
  if (dynamic_cast<const Json::RuntimeError*>(&error) != nullptr) throw std::bad_alloc();
  reportError(name + ": " + error.what());
  return kUsageOrFileError;
}

// What the errors of a document read with these options are reported with: `text` when the
// tool holds the input, else `file` when it reads it as it comes.
ErrorContext errorContext(const Tools& tools, bool rootOpened, std::string_view text,
                          const InputFile* file = nullptr) {
  ErrorContext context;
  if (file != nullptr) {
    context.byteAt = [file](std::ptrdiff_t offset) { return file->quoteAt(offset); };
  } else {
    context.byteAt = [text](std::ptrdiff_t offset) -> std::optional<char> {
      if (offset < 0 || static_cast<std::size_t>(offset) >= text.size()) return std::nullopt;
      return text[static_cast<std::size_t>(offset)];
    };
  }
  context.singleQuotes = tools.options.reader.settings_["allowSingleQuotes"].asBool();
  context.rootOpened = rootOpened;
  context.oneDocument = !tools.options.lines && !tools.options.concatenated && !tools.options.diff;
  return context;
}

bool isContainer(const Json::Value& root) { return root.isArray() || root.isObject(); }

// The reader takes a NUL byte for the end of the text, so whatever follows it up to `end` would
// be lost without a word: that is an error. `limit` is where the document's value ends; lines
// are counted by LF alone in JSON Lines (`lines`).
ExitStatus checkNoNul(const std::string& name, std::string_view text, std::ptrdiff_t limit,
                      std::size_t end, bool lines = false) {
  const std::size_t from = static_cast<std::size_t>(std::max<std::ptrdiff_t>(limit, 0));
  const std::size_t nul = text.substr(0, end).find('\0', from);
  if (nul == std::string_view::npos) return kSuccess;
  reportAt(name, positionIn(text, nul, lines), "NUL byte after the JSON value");
  return kInvalidInput;
}

// Once a document is read: the edits, then the value goes to `out` (null for --check). `where`
// names the document in messages.
ExitStatus writeDocument(const Tools& tools, const std::string& where, Json::Value& root,
                         std::ostream* out) {
  const Json::Value* value = nullptr;
  try {
    applyEdits(tools.options.edits, root);
    value = tools.options.get ? &findValue(*tools.options.get, root) : &root;
  } catch (const EditError& e) {
    reportError(where + ": " + e.what());
    return kInvalidInput;
  }
  if (out == nullptr) return kSuccess;
  const char* begin = nullptr;
  const char* end = nullptr;
  if (tools.options.raw && value->getString(&begin, &end)) {
    out->write(begin, end - begin);
  } else {
    tools.writer->write(*value, out);
  }
  out->put('\n');
  return kSuccess;
}

// Runs `read` (which fills the errors it is given and says whether the text was accepted), and
// reports a reader limit or the errors, with the context `context` gives once read.
template <typename Read, typename Context>
ExitStatus readReported(const Tools& tools, const std::string& name, Read read, Context context) {
  std::vector<Json::ReaderError> errors;
  bool ok = false;
  try {
    ok = read(errors);
  } catch (const Json::ParseLimitError& e) {
    reportAt(name, e.position(), limitMessage(e, tools.options.reader));
    return kInvalidInput;
  } catch (const Json::Exception& e) {
    return unexpectedReaderError(name, e);
  }
  if (ok) return kSuccess;
  reportReaderErrors(name, errors, context());
  return kInvalidInput;
}

// The whole text as one document; nothing is written unless all of it was read.
ExitStatus processDocument(const Tools& tools, const std::string& name, std::string_view text,
                           std::string_view whole, std::ostream* out) {
  Json::Value root;
  const ExitStatus read = readReported(
      tools, name,
      [&](std::vector<Json::ReaderError>& errors) {
        return tools.reader->parseStructured(text.data(), text.data() + text.size(), &root,
                                             &errors);
      },
      [&] { return errorContext(tools, isContainer(root), text); });
  if (read != kSuccess) return read;
  const ExitStatus status = checkNoNul(name, text, root.getOffsetLimit(), text.size());
  if (status != kSuccess) return status;
  if (!editsInText(tools.options)) return writeDocument(tools, name, root, out);
  // The whole input, its byte-order mark too, edited where the edits are and kept elsewhere.
  std::string edited;
  try {
    edited = editText(tools.options.edits, std::string(whole), tools.options.reader);
  } catch (const EditError& e) {
    reportError(name + ": " + e.what());
    return kInvalidInput;
  }
  if (out != nullptr) out->write(edited.data(), std::streamsize(edited.size()));
  return kSuccess;
}

// Where a NUL byte stands after a document's value within its line, if one does: the reader
// took it for the end of the line's text, so what followed would be lost without a word.
using NulAfter = std::function<std::optional<Json::TextPosition>(std::ptrdiff_t limit)>;

// One document after another (JSON Lines, or concatenated documents), each reported at its own
// position. Every document is read so that every error is reported, but nothing more is
// written once one failed.
ExitStatus processSequence(const Tools& tools, const std::string& name,
                           Json::DocumentReader& documents, const NulAfter& nulAfter,
                           const ErrorContext& context, std::ostream* out) {
  Json::Value root;
  ExitStatus status = kSuccess;
  for (;;) {
    ExitStatus document = kSuccess;
    try {
      if (!documents.next(root)) break;
    } catch (const Json::ParseLimitError& e) {  // the next line is read after it
      reportAt(name, e.position(), limitMessage(e, tools.options.reader));
      status = kInvalidInput;
      continue;
    } catch (const Json::Exception& e) {
      return unexpectedReaderError(name, e);
    }
    if (!documents.good()) {
      ErrorContext read = context;
      read.rootOpened = isContainer(root);
      reportReaderErrors(name, documents.errors(), read);
      document = kInvalidInput;
    } else if (nulAfter) {
      if (const std::optional<Json::TextPosition> nul = nulAfter(root.getOffsetLimit())) {
        reportAt(name, *nul, "NUL byte after the JSON value");
        document = kInvalidInput;
      }
    }
    if (document == kSuccess) {
      const Json::TextPosition& start = documents.position();
      const std::string where =
          name + ":" + std::to_string(start.line) + ":" + std::to_string(start.column);
      document = writeDocument(tools, where, root, status == kSuccess ? out : nullptr);
    }
    status = std::max(status, document);
  }
  return status;
}

Json::DocumentReader::Format sequenceFormat(const Options& options) {
  return options.lines ? Json::DocumentReader::Format::jsonLines
                       : Json::DocumentReader::Format::concatenated;
}

// A sequence held whole in memory (for --in-place, which compares the new text with it).
ExitStatus processLines(const Tools& tools, const std::string& name, std::string_view text,
                        std::ostream* out) {
  Json::DocumentReader documents(tools.reading, sequenceFormat(tools.options), text.data(),
                                 text.data() + text.size());
  NulAfter nulAfter;
  if (tools.options.lines) {
    nulAfter = [text](std::ptrdiff_t limit) -> std::optional<Json::TextPosition> {
      const std::size_t from = static_cast<std::size_t>(std::max<std::ptrdiff_t>(limit, 0));
      const std::size_t nul = text.substr(0, text.find('\n', from)).find('\0', from);
      if (nul == std::string_view::npos) return std::nullopt;
      return positionIn(text, nul, true);
    };
  }
  return processSequence(tools, name, documents, nulAfter, errorContext(tools, false, text), out);
}

// Finds where the root value ends, as a tree parse's `getOffsetLimit` gives it, and lets the
// input forget the NUL bytes inside the value as it goes.
class RootLimit final : public Json::EventHandler {
 public:
  explicit RootLimit(InputFile& file) : file_(file) {}
  std::ptrdiff_t limit() const { return limit_; }
  /// Whether the root began an object or an array.
  bool opened() const { return opened_; }

  bool startObject(std::ptrdiff_t) override { return open(); }
  bool startArray(std::ptrdiff_t) override { return open(); }
  bool endObject(std::ptrdiff_t limit) override { return close(limit); }
  bool endArray(std::ptrdiff_t limit) override { return close(limit); }
  bool nullValue(std::ptrdiff_t, std::ptrdiff_t limit) override { return scalar(limit); }
  bool boolValue(bool, std::ptrdiff_t, std::ptrdiff_t limit) override { return scalar(limit); }
  bool intValue(Json::LargestInt, std::ptrdiff_t, std::ptrdiff_t limit) override {
    return scalar(limit);
  }
  bool uintValue(Json::LargestUInt, std::ptrdiff_t, std::ptrdiff_t limit) override {
    return scalar(limit);
  }
  bool doubleValue(double, std::ptrdiff_t, std::ptrdiff_t limit) override { return scalar(limit); }
  bool stringValue(const char*, const char*, std::ptrdiff_t, std::ptrdiff_t limit) override {
    return scalar(limit);
  }

 private:
  bool open() {
    opened_ = true;
    ++depth_;
    return true;
  }
  bool close(std::ptrdiff_t limit) {
    --depth_;
    file_.forgetBefore(limit);
    return scalar(limit);
  }
  bool scalar(std::ptrdiff_t limit) {
    if (depth_ == 0) limit_ = limit;
    return true;
  }

  InputFile& file_;
  long depth_ = 0;
  std::ptrdiff_t limit_ = 0;
  bool opened_ = false;
};

// One document of `file` read through events to `handler`, its errors reported; `rootOpened`
// tells afterwards whether the root began an object or an array.
ExitStatus readEvents(const Tools& tools, const std::string& name, InputFile& file,
                      Json::EventHandler& handler, const std::function<bool()>& rootOpened) {
  std::istream in(&file);
  Json::EventReader events(tools.reading);
  return readReported(
      tools, name,
      [&](std::vector<Json::ReaderError>& errors) {
        const bool ok = events.parse(in, handler);
        errors = events.errors();
        return ok;
      },
      [&] { return errorContext(tools, rootOpened(), {}, &file); });
}

// --check of one document: read through events, never whole.
ExitStatus checkDocument(const Tools& tools, const std::string& name, InputFile& file) {
  RootLimit root(file);
  const ExitStatus read = readEvents(tools, name, file, root, [&root] { return root.opened(); });
  if (read != kSuccess) return read;
  file.drain();
  if (const std::optional<Json::TextPosition> nul = file.nulFrom(root.limit(), false)) {
    reportAt(name, *nul, "NUL byte after the JSON value");
    return kInvalidInput;
  }
  return kSuccess;
}

// --stream: one document written from its events as they come, checked for a NUL byte after
// it once written.
ExitStatus writeStreamed(const Tools& tools, const std::string& name, InputFile& file,
                         std::ostream& out) {
  EventWriter writer(tools.options.writer, out);
  const ExitStatus read =
      readEvents(tools, name, file, writer, [&writer] { return writer.rootOpened(); });
  if (read != kSuccess) return read;
  writer.finish();
  out.put('\n');
  file.drain();
  if (const std::optional<Json::TextPosition> nul = file.nulFrom(writer.rootLimit(), false)) {
    reportAt(name, *nul, "NUL byte after the JSON value");
    return kInvalidInput;
  }
  return kSuccess;
}

// What is read from its input as it comes, in bounded memory: --check, --stream, and
// sequences written to standard output or a file. What is made so far goes out before the
// input is read again.
bool streams(const Options& options) {
  return options.mode != Mode::inPlace &&
         (options.mode == Mode::check || options.lines || options.concatenated || options.stream);
}

ExitStatus processStream(const Tools& tools, Output* shared, const std::string& input) {
  const std::string name = displayName(input);
  try {
    InputFile file(input, tools.options.reader.settings_["skipBom"].asBool());
    std::ostream* out = shared != nullptr ? &shared->stream() : nullptr;
    if (out != nullptr) file.beforeRead([out] { out->flush(); });
    if (tools.options.stream) return writeStreamed(tools, name, file, *out);
    if (!tools.options.lines && !tools.options.concatenated)
      return checkDocument(tools, name, file);
    std::istream in(&file);
    Json::DocumentReader documents(tools.reading, sequenceFormat(tools.options), in);
    NulAfter nulAfter;
    if (tools.options.lines) {
      nulAfter = [&file](std::ptrdiff_t limit) { return file.nulFrom(limit, true); };
    }
    const ExitStatus status = processSequence(tools, name, documents, nulAfter,
                                              errorContext(tools, false, {}, &file), out);
    if (out != nullptr) out->flush();
    return status;
  } catch (const InputError& e) {
    reportError(e.what());
    return kUsageOrFileError;
  }
}

ExitStatus processText(const Tools& tools, const std::string& name, std::string_view text,
                       std::string_view whole, std::ostream* out) {
  return tools.options.lines || tools.options.concatenated
             ? processLines(tools, name, text, out)
             : processDocument(tools, name, text, whole, out);
}

ExitStatus processInput(const Tools& tools, Output* shared, const std::string& input) {
  if (streams(tools.options)) return processStream(tools, shared, input);
  const std::string name = displayName(input);
  const bool inPlace = tools.options.mode == Mode::inPlace;
  // A file rewritten in place stays locked from before it is read until it is replaced.
  std::optional<LockedFile> locked;
  std::string bytes;
  try {
    if (inPlace) locked.emplace(input);
    bytes = inPlace ? locked->read() : readInput(input);
  } catch (const FileError& e) {
    reportError(e.what());
    return kUsageOrFileError;
  }
  std::string_view text = bytes;
  const bool bom = tools.options.reader.settings_["skipBom"].asBool() && startsWithBom(text);
  if (bom) text.remove_prefix(kBom.size());

  if (!inPlace) {
    std::ostream* out = shared != nullptr ? &shared->stream() : nullptr;
    const ExitStatus status = processText(tools, name, text, bytes, out);
    if (out != nullptr) out->flush();
    return status;
  }
  try {
    InPlaceOutput out(input, bytes);
    // The mark the reader skipped is part of the file, and stays (an edited text keeps its own).
    if (bom && !editsInText(tools.options)) out.stream().write(kBom.data(), kBom.size());
    const ExitStatus status = processText(tools, name, text, bytes, &out.stream());
    if (status == kSuccess) out.finish();  // otherwise the file stays as it was
    return status;
  } catch (const FileError& e) {
    reportError(e.what());
    return kUsageOrFileError;
  }
}

// --diff: both inputs read as documents, then the patch from the first to the second.
ExitStatus processDiff(const Tools& tools, std::ostream& out) {
  Json::Value documents[2];
  for (int i = 0; i < 2; ++i) {
    const std::string name = displayName(tools.options.inputs[std::size_t(i)]);
    std::string bytes;
    try {
      bytes = readInput(tools.options.inputs[std::size_t(i)]);
    } catch (const FileError& e) {
      reportError(e.what());
      return kUsageOrFileError;
    }
    std::string_view text = bytes;
    if (tools.options.reader.settings_["skipBom"].asBool() && startsWithBom(text))
      text.remove_prefix(kBom.size());
    std::vector<Json::ReaderError> errors;
    try {
      if (!tools.reader->parseStructured(text.data(), text.data() + text.size(), &documents[i],
                                         &errors)) {
        reportReaderErrors(name, errors, errorContext(tools, isContainer(documents[i]), text));
        return kInvalidInput;
      }
    } catch (const Json::ParseLimitError& e) {
      reportAt(name, e.position(), limitMessage(e, tools.options.reader));
      return kInvalidInput;
    }
  }
  tools.writer->write(Json::diffPatch(documents[0], documents[1]), &out);
  out.put('\n');
  return kSuccess;
}

}  // namespace

ExitStatus processAll(const Options& options) {
  Tools tools{options, options.reader, nullptr, nullptr};
  tools.reading["skipBom"] = false;
  try {
    tools.reader.reset(tools.reading.newCharReader());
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
    if (options.diff) {
      status = processDiff(tools, shared->stream());
    } else {
      for (const std::string& input : options.inputs) {
        current = &input;
        status = std::max(status, static_cast<int>(processInput(tools, shared.get(), input)));
      }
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

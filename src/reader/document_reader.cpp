// Document sequences: the reader engine run again and again over one input window, each run
// starting where the last document ended.
#include <grove/reader.h>

#include <cstring>
#include <utility>

#include "reader/byte_runs.h"
#include "reader/input_window.h"
#include "reader/parser.h"
#include "reader/reader_settings.h"

namespace Json {
namespace detail {

/// What a `DocumentReader` owns, kept at one address so that the reader can be moved.
struct SequenceState {
  template <typename... Source>
  SequenceState(const ReaderSettings& settings, DocumentReader::Format format, Source&&... source)
      : engine(settings, kConfigurableDialect),
        collectComments(settings.collectComments_),
        jsonLines(format == DocumentReader::Format::jsonLines),
        window(std::forward<Source>(source)..., settings.skipBom_),
        next(window.begin()) {}

  bool nextLine(Value& root);
  bool nextDocument(Value& root);
  void finish();
  // A stream buffer's exception passes through and ends the sequence: the window may have
  // moved or freed the bytes `next` points into.
  void readMore() {
    try {
      window.readMore(next);
    } catch (...) {
      ended = true;
      throw;
    }
    next = window.begin();
  }

  ReaderEngine engine;
  const bool collectComments;
  const bool jsonLines;
  InputWindow window;
  const char* next;  // where the text of the next document starts
  bool ended = false;
  std::vector<ReaderError> errors;
  TextPosition position{-1, 0, 0};  // unknown until a document is read
};

// The next line holding more than whitespace, read as a document of its own.
bool SequenceState::nextLine(Value& root) {
  for (;;) {
    const void* feed = std::memchr(next, '\n', static_cast<size_t>(window.end() - next));
    if (feed == nullptr && !window.exhausted()) {
      readMore();
      continue;
    }
    const char* lineBegin = next;
    const char* lineEnd = feed == nullptr ? window.end() : static_cast<const char*>(feed);
    next = feed == nullptr ? lineEnd : lineEnd + 1;  // so a limit thrown resumes after it
    if (skipWhitespace(lineBegin, lineEnd) == lineEnd) {
      if (feed != nullptr) continue;
      ended = true;
      return false;
    }
    const TextOrigin origin = window.originOf(lineBegin);
    root = Value();
    engine.parseAt(lineBegin, lineEnd, &root, collectComments, origin);
    finish();
    return true;
  }
}

// The next value of concatenated ones. A run that stops close to the end of the window might
// have read otherwise with the bytes after it, so it is run again once they are in.
bool SequenceState::nextDocument(Value& root) {
  for (;;) {
    const TextOrigin origin = window.originOf(next);
    Value document;
    bool found = false;
    try {
      found = engine.parseNext(next, window.end(), &document, collectComments, origin);
    } catch (...) {
      ended = true;  // where the document ends is unknown
      throw;
    }
    if (!window.exhausted() && window.end() - engine.cursor() <= kScanLookahead) {
      readMore();
      continue;
    }
    if (!found) {
      ended = true;
      return false;
    }
    next = engine.cursor();
    root = std::move(document);
    finish();
    return true;
  }
}

void SequenceState::finish() {
  errors = engine.errorRecords();
  const TextOrigin where = window.originOf(engine.rootStart());
  position = TextPosition{where.offset, where.lineColumn.line, where.lineColumn.column};
}

}  // namespace detail

DocumentReader::DocumentReader(const CharReaderBuilder& builder, Format format, const char* begin,
                               const char* end)
    : state_(std::make_unique<detail::SequenceState>(
          detail::decodeReaderSettings(builder.settings_), format, begin, end)) {}

DocumentReader::DocumentReader(const CharReaderBuilder& builder, Format format, std::istream& in,
                               std::size_t bufferSize)
    : state_(std::make_unique<detail::SequenceState>(
          detail::decodeReaderSettings(builder.settings_), format, in, bufferSize)) {}

DocumentReader::~DocumentReader() = default;
DocumentReader::DocumentReader(DocumentReader&& other) noexcept = default;
DocumentReader& DocumentReader::operator=(DocumentReader&& other) noexcept = default;

bool DocumentReader::next(Value& root) {
  state_->errors.clear();
  state_->position = TextPosition{-1, 0, 0};
  if (state_->ended) return false;
  return state_->jsonLines ? state_->nextLine(root) : state_->nextDocument(root);
}

bool DocumentReader::good() const { return state_->errors.empty(); }

const std::vector<ReaderError>& DocumentReader::errors() const { return state_->errors; }

String DocumentReader::formattedErrors() const { return detail::formatRecords(state_->errors); }

const TextPosition& DocumentReader::position() const { return state_->position; }

}  // namespace Json

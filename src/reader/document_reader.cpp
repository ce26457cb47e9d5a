// Document sequences: the reader engine run again and again over one input window, each run
// starting where the last document ended.
#include <grove/reader.h>

#include <cstring>
#include <exception>
#include <utility>

#include "reader/byte_runs.h"
#include "reader/end_finder.h"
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
        window(std::forward<Source>(source)..., settings.skipBom_,
               jsonLines ? LineBreaks::lineFeedOnly : LineBreaks::any),
        next(window.begin()),
        endFinder(settings.allowSingleQuotes_, settings.allowComments_) {}

  bool nextLine(Value& root);
  bool nextDocument(Value& root);
  bool refillAfterRun(const Value* document);
  bool complete(const Value& document) const;
  // Memory refused for a larger buffer passes through and ends the sequence, as the window
  // may be left half moved.
  void readMore() {
    const std::ptrdiff_t scannedFromNext = scanned > next ? scanned - next : 0;
    try {
      scanned = window.readMore(next) + scannedFromNext;
    } catch (...) {
      ended = true;
      throw;
    }
    next = window.begin();
  }
  void readUntilAValueMayEnd();
  // The end of a sequence whose stream failed: its exception, once the documents read before
  // the failure are returned.
  [[noreturn]] void endWithFailure() {
    ended = true;
    std::rethrow_exception(window.failure());
  }
  void finish();

  ReaderEngine engine;
  const bool collectComments;
  const bool jsonLines;
  InputWindow window;
  const char* next;  // where the text of the next document starts
  // How far the bytes of the document at `next` were scanned for where it may end.
  const char* scanned = next;
  EndFinder endFinder;
  bool ended = false;
  std::vector<ReaderError> errors;
  TextPosition position{-1, 0, 0};  // unknown until a document is read
};

// The next line holding more than whitespace, read as a document of its own.
bool SequenceState::nextLine(Value& root) {
  for (;;) {
    // Only the bytes not yet looked at are searched, so that a long line read in small pieces
    // costs one pass.
    const char* const from = scanned > next ? scanned : next;
    const void* feed = std::memchr(from, '\n', static_cast<size_t>(window.end() - from));
    if (feed == nullptr && !window.exhausted()) {
      scanned = window.end();
      readMore();
      continue;
    }
    // A line cut short by the failure is not a line of the input.
    if (feed == nullptr && window.failure()) endWithFailure();
    const char* lineBegin = next;
    const char* lineEnd = feed == nullptr ? window.end() : static_cast<const char*>(feed);
    next = feed == nullptr ? lineEnd : lineEnd + 1;  // so a limit thrown resumes after it
    scanned = next;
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

// After a run of the engine that stopped close to the end of the window, which might have read
// otherwise with the bytes after it: brings them in, so that the run is made again; false when
// the input ends there. When the stream failed there, `document` (what the run read, if any)
// is still returned if it is complete; otherwise the sequence ends with the failure.
bool SequenceState::refillAfterRun(const Value* document) {
  if (window.end() - engine.cursor() > kScanLookahead) return false;
  if (window.failure()) {
    if (document != nullptr && complete(*document)) return false;
    endWithFailure();
  }
  if (window.exhausted()) return false;
  readUntilAValueMayEnd();
  return true;
}

// Reads on until the document may have ended, the text held has doubled, or the input ended,
// so that a long document from a source that gives small pieces (a pipe) is read again a
// logarithmic number of times rather than once a piece, while a short one that ends is not
// waited on.
void SequenceState::readUntilAValueMayEnd() {
  const std::size_t tried = static_cast<std::size_t>(window.end() - next);
  for (;;) {
    readMore();
    if (window.exhausted()) return;
    const char* const found = endFinder.scan(scanned, window.end());
    scanned = found != nullptr ? found : window.end();
    if (found != nullptr) return;
    if (static_cast<std::size_t>(window.end() - next) >= 2 * tried) return;
  }
}

// Whether a document that ends close to where its stream failed is whole, whatever would have
// followed: read without error, and ending with a byte of its own (a bracket, a quote, the
// last letter of a literal), or, for a number, followed by a byte that stops it.
bool SequenceState::complete(const Value& document) const {
  return engine.good() && (!document.isNumeric() || engine.cursor() != window.end());
}

// The next value of concatenated ones. Whitespace before it is dropped as it is passed, so that
// what the window keeps is the document, however much whitespace came before it.
bool SequenceState::nextDocument(Value& root) {
  for (;;) {
    const char* const start = skipWhitespace(next, window.end());
    next = start;
    if (scanned < start) scanned = start;
    const TextOrigin origin = window.originOf(next);
    Value document;
    bool found = false;
    try {
      found = engine.parseNext(next, window.end(), &document, collectComments, origin);
    } catch (const ParseLimitError&) {
      // A limit is final only where more bytes could not have changed the run.
      if (refillAfterRun(nullptr)) continue;
      ended = true;
      throw;
    } catch (...) {
      ended = true;  // where the document ends is unknown
      throw;
    }
    if (refillAfterRun(found ? &document : nullptr)) continue;
    if (!found) {
      ended = true;
      return false;
    }
    next = engine.cursor();
    scanned = next;
    endFinder.reset();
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

// The event reader: the reader engine with the event forwarder or the validator, over a byte
// range or a stream's window.
#include <grove/reader.h>

#include <exception>
#include <utility>

#include "reader/engine.h"
#include "reader/event_consumers.h"
#include "reader/input_window.h"
#include "reader/reader_settings.h"

namespace Json {

EventHandler::~EventHandler() = default;
bool EventHandler::startObject(std::ptrdiff_t) { return true; }
bool EventHandler::endObject(std::ptrdiff_t) { return true; }
bool EventHandler::startArray(std::ptrdiff_t) { return true; }
bool EventHandler::endArray(std::ptrdiff_t) { return true; }
bool EventHandler::memberName(const char*, const char*, std::ptrdiff_t, std::ptrdiff_t) {
  return true;
}
bool EventHandler::nullValue(std::ptrdiff_t, std::ptrdiff_t) { return true; }
bool EventHandler::boolValue(bool, std::ptrdiff_t, std::ptrdiff_t) { return true; }
bool EventHandler::intValue(LargestInt, std::ptrdiff_t, std::ptrdiff_t) { return true; }
bool EventHandler::uintValue(LargestUInt, std::ptrdiff_t, std::ptrdiff_t) { return true; }
bool EventHandler::doubleValue(double, std::ptrdiff_t, std::ptrdiff_t) { return true; }
bool EventHandler::stringValue(const char*, const char*, std::ptrdiff_t, std::ptrdiff_t) {
  return true;
}
bool EventHandler::comment(const char*, const char*, CommentPlacement, std::ptrdiff_t,
                           std::ptrdiff_t) {
  return true;
}

namespace detail {

/// What an `EventReader` owns, kept at one address so that the reader can be moved: an engine
/// per consumer and source, each compiled for its own.
struct EventState {
  explicit EventState(const ReaderSettings& settings)
      : collectComments(settings.collectComments_),
        skipBom(settings.skipBom_),
        forward(settings, kConfigurableDialect),
        forwardStream(settings, kConfigurableDialect),
        check(settings, kConfigurableDialect),
        checkStream(settings, kConfigurableDialect) {}

  // Runs one parse with `engine`; the records are made before returning, while the text they
  // point into is still there.
  template <class Engine, typename... Source>
  bool run(Engine& engine, Source&&... source) {
    errors.clear();
    stopped = false;
    const bool ok = engine.parse(std::forward<Source>(source)..., {}, collectComments);
    errors = engine.errorRecords();
    stopped = engine.stopped();
    return ok;
  }
  template <class Engine>
  bool runStream(Engine& engine, std::istream& in, std::size_t bufferSize) {
    errors.clear();
    stopped = false;
    InputWindow window(in, bufferSize, skipBom, LineBreaks::any);
    const bool ok = engine.parseStream(window, {}, collectComments);
    // The window keeps what the stream threw, which ended the text: it passes on.
    if (window.failure()) std::rethrow_exception(window.failure());
    errors = engine.errorRecords();
    stopped = engine.stopped();
    return ok;
  }
  template <class Engine>
  bool finishForwarding(Engine& engine, bool ok) {
    if (engine.consumer().stopRequested()) stopped = true;
    return ok && !stopped;
  }

  const bool collectComments;
  const bool skipBom;
  BasicEngine<EventForwarder, false> forward;
  BasicEngine<EventForwarder, true> forwardStream;
  BasicEngine<Validator, false> check;
  BasicEngine<Validator, true> checkStream;
  std::vector<ReaderError> errors;
  bool stopped = false;
};

}  // namespace detail

EventReader::EventReader(const CharReaderBuilder& builder)
    : state_(
          std::make_unique<detail::EventState>(detail::decodeReaderSettings(builder.settings_))) {}
EventReader::~EventReader() = default;
EventReader::EventReader(EventReader&& other) noexcept = default;
EventReader& EventReader::operator=(EventReader&& other) noexcept = default;

bool EventReader::parse(const char* begin, const char* end, EventHandler& handler) {
  state_->forward.consumer().setHandler(&handler);
  const bool ok = state_->run(state_->forward, begin, end);
  return state_->finishForwarding(state_->forward, ok);
}

bool EventReader::parse(std::istream& in, EventHandler& handler, std::size_t bufferSize) {
  state_->forwardStream.consumer().setHandler(&handler);
  const bool ok = state_->runStream(state_->forwardStream, in, bufferSize);
  return state_->finishForwarding(state_->forwardStream, ok);
}

bool EventReader::check(const char* begin, const char* end) {
  return state_->run(state_->check, begin, end);
}

bool EventReader::check(std::istream& in, std::size_t bufferSize) {
  return state_->runStream(state_->checkStream, in, bufferSize);
}

bool EventReader::stopped() const { return state_->stopped; }

const std::vector<ReaderError>& EventReader::errors() const { return state_->errors; }

String EventReader::formattedErrors() const { return detail::formatRecords(state_->errors); }

}  // namespace Json

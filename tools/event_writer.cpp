// Writing a document from events: the tree writer's layout (indentation, one-line arrays, the
// places of comments) decided as the events come, with members in the order they come.
#include "event_writer.h"

#include <sstream>
#include <utility>

namespace grove_cli {
namespace {

// Width limit of a one-line array, brackets, separators and element texts included.
constexpr std::size_t kRightMargin = 74;

// Whether the end of a comment text lies inside a "//" comment, so that text written after it
// on the same line would become part of the comment.
bool endsInLineComment(const std::string& text) {
  enum class State { outside, line, block } state = State::outside;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (state == State::outside && c == '/' && (next == '/' || next == '*')) {
      state = next == '/' ? State::line : State::block;
      ++i;
    } else if (state == State::line && c == '\n') {
      state = State::outside;
    } else if (state == State::block && c == '*' && next == '/') {
      state = State::outside;
      ++i;
    }
  }
  return state == State::line;
}

// A comment as a value stores it.
std::string stored(const char* begin, const char* end, Json::CommentPlacement placement) {
  Json::Value holder;
  holder.setComment(std::string(begin, end), placement);
  return holder.getComment(placement);
}

}  // namespace

EventWriter::EventWriter(const Json::StreamWriterBuilder& builder, std::ostream& out) : out_(out) {
  const Json::Value& settings = builder.settings;
  indentation_ = settings["indentation"].asString();
  const std::string comments = settings["commentStyle"].asString();
  // As the tree writer reads its settings: one line without indentation.
  breakLines_ = !indentation_.empty();
  spacedArrays_ = breakLines_;
  colon_ = settings["enableYAMLCompatibility"].asBool() ? ": " : breakLines_ ? " : " : ":";
  arraysAlwaysMultiline_ = comments == "All";
  commentsWritten_ = comments != "None";
  // Scalars and names as the tree writer writes them: a scalar alone is its own text.
  Json::StreamWriterBuilder scalars = builder;
  scalars["commentStyle"] = "None";
  scalars_.reset(scalars.newStreamWriter());
}

EventWriter::~EventWriter() = default;

std::string EventWriter::text(const Json::Value& value) const {
  std::ostringstream text;
  scalars_->write(value, &text);
  return text.str();
}

bool EventWriter::startObject(std::ptrdiff_t) {
  rootOpened_ = true;
  deferred_.push_back({Deferred::object, {}});
  return true;
}
bool EventWriter::startArray(std::ptrdiff_t) {
  rootOpened_ = true;
  deferred_.push_back({Deferred::array, {}});
  return true;
}
bool EventWriter::memberName(const char* begin, const char* end, std::ptrdiff_t, std::ptrdiff_t) {
  deferred_.push_back({Deferred::member, text(Json::Value(begin, end))});
  return true;
}
bool EventWriter::endObject(std::ptrdiff_t limit) {
  close(limit);
  return true;
}
bool EventWriter::endArray(std::ptrdiff_t limit) {
  close(limit);
  return true;
}
bool EventWriter::nullValue(std::ptrdiff_t, std::ptrdiff_t limit) {
  scalar(Json::Value(), limit);
  return true;
}
bool EventWriter::boolValue(bool value, std::ptrdiff_t, std::ptrdiff_t limit) {
  scalar(Json::Value(value), limit);
  return true;
}
bool EventWriter::intValue(Json::LargestInt value, std::ptrdiff_t, std::ptrdiff_t limit) {
  scalar(Json::Value(value), limit);
  return true;
}
bool EventWriter::uintValue(Json::LargestUInt value, std::ptrdiff_t, std::ptrdiff_t limit) {
  scalar(Json::Value(value), limit);
  return true;
}
bool EventWriter::doubleValue(double value, std::ptrdiff_t, std::ptrdiff_t limit) {
  scalar(Json::Value(value), limit);
  return true;
}
bool EventWriter::stringValue(const char* begin, const char* end, std::ptrdiff_t,
                              std::ptrdiff_t limit) {
  scalar(Json::Value(begin, end), limit);
  return true;
}

// A comment on the line of the value completed last belongs to it, even after the starts and
// names that followed on that line; any other comment is for what comes next.
bool EventWriter::comment(const char* begin, const char* end, Json::CommentPlacement placement,
                          std::ptrdiff_t, std::ptrdiff_t) {
  std::string text = stored(begin, end, placement);
  if (placement == Json::commentAfter) {
    rootAfter_ = std::move(text);
    return true;
  }
  if (placement == Json::commentAfterOnSameLine) {
    if (frames_.empty()) {
      rootSameLine_ = std::move(text);
      return true;
    }
    if (measuring()) stopMeasuring();  // an element with a comment has a line of its own
    pendingSameLine_ = std::move(text);
    return true;
  }
  drain(false);
  if (measuring()) stopMeasuring();
  pendingBefore_ = std::move(text);
  return true;
}

// Acts on the deferred starts and names, each of which something now follows; with
// `closesLast`, the last is a container start that the end now closing it leaves empty.
void EventWriter::drain(bool closesLast) {
  const std::size_t count = deferred_.size() - (closesLast ? 1 : 0);
  for (std::size_t i = 0; i < count; ++i) {
    Deferred& item = deferred_[i];
    if (item.kind == Deferred::member) {
      leavePending(true);
      pendingKey_ = std::move(item.key);
    } else {
      open(item.kind == Deferred::object);
    }
  }
  deferred_.erase(deferred_.begin(), deferred_.begin() + static_cast<std::ptrdiff_t>(count));
}

// A container known to have children.
void EventWriter::open(bool object) {
  if (measuring()) stopMeasuring();  // a non-empty container needs lines of its own
  beginValue();
  if (!object && !arraysAlwaysMultiline_) {
    frames_.push_back(Frame{false, true, {}, 0});
    return;
  }
  writeWithIndent(object ? "{" : "[");
  lineStart_ += indentation_;
  frames_.push_back(Frame{object, false, {}, 0});
}

void EventWriter::scalar(const Json::Value& value, std::ptrdiff_t limit) {
  drain(false);
  if (measuring()) {
    measure(text(value));
    return;
  }
  beginValue();
  put(text(value));
  completed(limit);
}

void EventWriter::close(std::ptrdiff_t limit) {
  if (!deferred_.empty()) {  // the container opened last is empty
    const bool object = deferred_.back().kind == Deferred::object;
    drain(true);
    deferred_.clear();
    const std::string empty = object ? "{}" : "[]";
    if (measuring()) {
      measure(empty);
      return;
    }
    beginValue();
    guardLine(empty[0]);
    putRaw(empty);
    completed(limit);
    return;
  }
  Frame& frame = frames_.back();
  if (frame.measuring) {  // every element came, and they fit on one line
    std::string line = spacedArrays_ ? "[ " : "[";
    for (std::size_t i = 0; i < frame.texts.size(); ++i) {
      if (i != 0) line += spacedArrays_ ? ", " : ",";
      line += frame.texts[i];
    }
    line += spacedArrays_ ? " ]" : "]";
    put(line);
  } else {
    leavePending(false);
    lineStart_.resize(lineStart_.size() - indentation_.size());
    writeWithIndent(frame.object ? "}" : "]");
  }
  frames_.pop_back();
  completed(limit);
}

// What comes before a value: the previous sibling's comma and comments, the value's comment,
// and its member name or line break.
void EventWriter::beginValue() {
  if (frames_.empty()) {
    writeCommentBefore(pendingBefore_);
    if (!lineIndented_) breakLine();
    lineIndented_ = true;
  } else if (frames_.back().object) {
    writeCommentBefore(pendingBefore_);
    if (!lineIndented_) breakLine();
    guardLine('"');
    putRaw(pendingKey_);
    lineIndented_ = false;
    put(colon_);
  } else {
    leavePending(true);
    writeCommentBefore(pendingBefore_);
    if (!lineIndented_) breakLine();
    lineIndented_ = true;
  }
  pendingBefore_.clear();
}

void EventWriter::leavePending(bool sibling) {
  if (!pendingLeave_) return;
  pendingLeave_ = false;
  lineIndented_ = false;
  if (sibling) put(",");
  writeCommentsAfter(pendingSameLine_, {});
  pendingSameLine_.clear();
}

void EventWriter::completed(std::ptrdiff_t limit) {
  if (frames_.empty()) {
    rootLimit_ = limit;
  } else {
    pendingLeave_ = true;
  }
}

// An element of an array whose layout is not known yet. Too many elements, or too long a
// line, and the array goes one element per line.
void EventWriter::measure(std::string text) {
  Frame& frame = frames_.back();
  frame.length += text.size();
  frame.texts.push_back(std::move(text));
  const std::size_t count = frame.texts.size();
  if (count * 3 >= kRightMargin || 2 * (count + 1) + frame.length >= kRightMargin) {
    stopMeasuring();
  }
}

// The array being measured goes one element per line: its opening and the elements so far.
void EventWriter::stopMeasuring() {
  Frame& frame = frames_.back();
  frame.measuring = false;
  writeWithIndent("[");
  lineStart_ += indentation_;
  std::vector<std::string> texts;
  texts.swap(frame.texts);
  for (const std::string& element : texts) {
    leavePending(true);
    writeWithIndent(element);
    pendingLeave_ = true;
  }
}

void EventWriter::finish() {
  drain(false);
  if (commentsWritten_) writeCommentsAfter(rootSameLine_, rootAfter_);
  out_.flush();
}

void EventWriter::writeCommentBefore(const std::string& comment) {
  if (!commentsWritten_ || comment.empty()) return;
  if (!lineIndented_) breakLine();
  if (!breakLines_ && lastByte_ != '\0' && lastByte_ != '\n') put("\n");
  // Further lines that start a comment line up with the first.
  std::size_t start = 0;
  for (std::size_t i = 0; i + 1 < comment.size(); ++i) {
    if (comment[i] == '\n' && comment[i + 1] == '/') {
      put(comment.substr(start, i + 1 - start));
      putLineStart(false);
      start = i + 1;
    }
  }
  put(comment.substr(start));
  endComment(comment);
  lineIndented_ = false;
}

void EventWriter::writeCommentsAfter(const std::string& sameLine, const std::string& after) {
  if (!commentsWritten_) return;
  if (!sameLine.empty()) {
    put(" ");
    put(sameLine);
    endComment(sameLine);
  }
  if (!after.empty()) {
    breakLine();
    if (!breakLines_ && lastByte_ != '\0' && lastByte_ != '\n') put("\n");
    put(after);
    endComment(after);
  }
}

void EventWriter::endComment(const std::string& comment) {
  lineCommentOpen_ = endsInLineComment(comment);
}

void EventWriter::breakLine() {
  if (breakLines_) putLineStart(true);
}

void EventWriter::putLineStart(bool withLineFeed) {
  const std::string text = withLineFeed ? lineStart_ : lineStart_.substr(1);
  if (text.empty()) return;
  guardLine(text[0]);
  putRaw(text);
}

void EventWriter::writeWithIndent(const std::string& text) {
  if (!lineIndented_) breakLine();
  put(text);
  lineIndented_ = false;
}

// Nothing lands on the line of an open line comment.
void EventWriter::guardLine(char first) {
  if (!lineCommentOpen_) return;
  lineCommentOpen_ = false;
  if (first != '\n') putRaw("\n");
}

void EventWriter::put(const std::string& text) {
  if (text.empty()) return;
  guardLine(text[0]);
  putRaw(text);
}

void EventWriter::putRaw(const std::string& text) {
  if (text.empty()) return;
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
  lastByte_ = text.back();
}

}  // namespace grove_cli

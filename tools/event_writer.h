// The grove tool's --stream: a document written from the reader's events as they come, in the
// layout the tree writer gives, so that no tree is held.
#ifndef GROVE_TOOLS_EVENT_WRITER_H
#define GROVE_TOOLS_EVENT_WRITER_H

#include <grove/reader.h>
#include <grove/writer.h>

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace grove_cli {

/// Writes the document whose events it receives to `out` with the settings of `builder`: the
/// bytes the builder's writer gives for the tree of the same text wherever the members stand in
/// the order the tree keeps (bytewise by name, no name repeated), since members are written in
/// the order they come. Memory is the nesting stack, the pending comment texts and up to one
/// line of array elements, which are held until it is known whether they fit on one line.
/// Write failures are the stream's (its exceptions pass through).
class EventWriter final : public Json::EventHandler {
 public:
  EventWriter(const Json::StreamWriterBuilder& builder, std::ostream& out);
  ~EventWriter() override;

  /// Writes what the last events left pending: the root's comments after it. Call once the
  /// parse has succeeded.
  void finish();
  /// Where the root value ends, once it has been read.
  std::ptrdiff_t rootLimit() const { return rootLimit_; }
  /// Whether the root began an object or an array.
  bool rootOpened() const { return rootOpened_; }

  bool startObject(std::ptrdiff_t start) override;
  bool endObject(std::ptrdiff_t limit) override;
  bool startArray(std::ptrdiff_t start) override;
  bool endArray(std::ptrdiff_t limit) override;
  bool memberName(const char* begin, const char* end, std::ptrdiff_t start,
                  std::ptrdiff_t limit) override;
  bool nullValue(std::ptrdiff_t start, std::ptrdiff_t limit) override;
  bool boolValue(bool value, std::ptrdiff_t start, std::ptrdiff_t limit) override;
  bool intValue(Json::LargestInt value, std::ptrdiff_t start, std::ptrdiff_t limit) override;
  bool uintValue(Json::LargestUInt value, std::ptrdiff_t start, std::ptrdiff_t limit) override;
  bool doubleValue(double value, std::ptrdiff_t start, std::ptrdiff_t limit) override;
  bool stringValue(const char* begin, const char* end, std::ptrdiff_t start,
                   std::ptrdiff_t limit) override;
  bool comment(const char* begin, const char* end, Json::CommentPlacement placement,
               std::ptrdiff_t start, std::ptrdiff_t limit) override;

 private:
  // An open container. An array whose layout is not yet known holds its elements' texts.
  struct Frame {
    bool object;
    bool measuring = false;
    std::vector<std::string> texts;
    std::size_t length = 0;  // of the texts together
  };

  // A container start or member name not yet acted on: what follows tells whether a container
  // is empty, and a comment on the line of the value completed last may still come.
  struct Deferred {
    enum Kind { object, array, member } kind;
    std::string key;
  };

  void drain(bool closesLast);
  void open(bool object);
  void scalar(const Json::Value& value, std::ptrdiff_t limit);
  void close(std::ptrdiff_t limit);
  void beginValue();
  void leavePending(bool sibling);
  void completed(std::ptrdiff_t limit);
  void measure(std::string text);
  void stopMeasuring();
  bool measuring() const { return !frames_.empty() && frames_.back().measuring; }

  void writeCommentBefore(const std::string& comment);
  void writeCommentsAfter(const std::string& sameLine, const std::string& after);
  void endComment(const std::string& comment);
  void breakLine();
  void putLineStart(bool withLineFeed);
  void writeWithIndent(const std::string& text);
  void guardLine(char first);
  void put(const std::string& text);
  void putRaw(const std::string& text);
  std::string text(const Json::Value& value) const;

  std::ostream& out_;
  std::unique_ptr<Json::StreamWriter> scalars_;
  std::string indentation_;
  std::string colon_;
  bool breakLines_;
  bool spacedArrays_;
  bool arraysAlwaysMultiline_;
  bool commentsWritten_;

  std::vector<Frame> frames_;
  std::string lineStart_ = "\n";  // a line feed and the current indentation
  bool lineIndented_ = true;
  bool lineCommentOpen_ = false;
  char lastByte_ = '\0';  // the last byte written, NUL before the first
  std::vector<Deferred> deferred_;
  bool pendingLeave_ = false;  // a child completed; whether a sibling follows is unknown
  std::string pendingKey_;
  std::string pendingBefore_;
  std::string pendingSameLine_;
  std::string rootSameLine_;
  std::string rootAfter_;
  std::ptrdiff_t rootLimit_ = 0;
  bool rootOpened_ = false;
};

}  // namespace grove_cli

#endif  // GROVE_TOOLS_EVENT_WRITER_H

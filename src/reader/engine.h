// The reader engine: one document read into events for a consumer compiled in (the tree
// builder, the event forwarder, the validator), over a byte range or a stream's window.
#ifndef GROVE_SRC_READER_ENGINE_H
#define GROVE_SRC_READER_ENGINE_H

#include <grove/reader.h>

#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "reader/comment_collector.h"
#include "reader/decoding.h"
#include "reader/errors.h"
#include "reader/features.h"
#include "reader/input_window.h"
#include "reader/scanner.h"
#include "value/value_access.h"

namespace Json {
namespace detail {

/// Parses documents with the given features and dialect, telling `Consumer` what it reads.
/// Containers are read with an explicit stack of open values rather than by native recursion,
/// so no nesting limit can exhaust the call stack. One parse at a time; the error list lasts
/// until the next parse.
///
/// A consumer has a `Slot` type (what it keeps per open value: the tree builder's `Value*`)
/// and these members, each called for the value in `slot`; those returning bool return false
/// to stop the parse:
/// - `kDecodesNumbers`: false when a number's value is not wanted, only its verdict;
/// - `start(errors)`: a parse begins, recording its errors in `errors`;
/// - `startContainer(slot, isObject, start)`, `endContainer(slot, isObject, limit, ok)`: a
///   container opened at input offset `start`, and closed at `limit` (after its bracket, or
///   where recovery from an error stopped, `ok` false);
/// - `element(array, index, slot&)`, `member(object, begin, end, start, limit, slot&)`: the
///   slot of the next element, or of the member named by the bytes [begin, end) whose name
///   token spans [start, limit); `hasMember(object, begin, end)` for repeated names;
/// - `literal(slot, kind, start, limit)` (true, false, null, NaN and the infinities),
///   `number(slot, number, start, limit)`, `string(slot, begin, end, start, limit)`;
/// - `invalid(slot, start, limit)`: no value where one was expected; `undecodable(slot)`: a
///   number or string that could not be decoded;
/// - `completed(slot)`: the value is complete (only while comments are collected);
/// - `comment(slot, text, placement, start, limit)`: gathered comments for the value before
///   which they stood, or after the root; `sameLineComment(text, start, limit)`: a comment for
///   the value completed last;
/// - `isContainer(root, opened)`: whether the root holds an array or object (`opened` tells
///   whether this parse opened one).
template <class Consumer, bool Streaming>
class BasicEngine final : private SameLineTarget {
 public:
  using Slot = typename Consumer::Slot;

  template <typename... ConsumerArgs>
  BasicEngine(const OurFeatures& features, const Dialect& dialect, ConsumerArgs&&... args)
      : features_(features),
        dialect_(dialect),
        scanner_(features_, dialect_, Consumer::kDecodesNumbers),
        consumer_(features_, static_cast<ConsumerArgs&&>(args)...) {}
  BasicEngine(const BasicEngine&) = delete;
  BasicEngine& operator=(const BasicEngine&) = delete;

  /// Parses [beginDoc, endDoc) into `root`; true when no error was recorded and the consumer
  /// did not stop. Throws `ParseLimitError` for a value nested deeper than the limit, at its
  /// first token, and for a member name of 2^30 bytes or more.
  bool parse(const char* beginDoc, const char* endDoc, Slot root, bool collectComments) {
    start(beginDoc, endDoc, collectComments, kInputStart);
    scanner_.skipBom(features_.skipBom_);
    return readDocument(root, features_.failIfExtra_);
  }
  /// Parses the text `window` holds and refills (its byte-order mark already passed), as
  /// `parse` does.
  template <bool S = Streaming, typename = std::enable_if_t<S>>
  bool parseStream(InputWindow& window, Slot root, bool collectComments) {
    scanner_.attach(&window, &errors_);
    start(window.begin(), window.end(), collectComments, window.originOf(window.begin()));
    return readDocument(root, features_.failIfExtra_);
  }
  /// Parses as `parse` does, but skips no byte-order mark, counts offsets and positions from
  /// `origin`, and takes any text after the root for an error, whatever "failIfExtra" says:
  /// one line of a JSON Lines input, which holds one document.
  bool parseAt(const char* beginDoc, const char* endDoc, Slot root, bool collectComments,
               const TextOrigin& origin) {
    start(beginDoc, endDoc, collectComments, origin);
    findRoot();
    return readDocument(root, true);
  }
  /// Reads the next document of concatenated ones from [beginDoc, endDoc), which lies at
  /// `origin` of its input: passes over whitespace (and comments, when allowed), then reads
  /// one root value and nothing after it, so the next document starts at `cursor()`; `good()`
  /// tells whether it was read without error. False, with `root` untouched, when nothing else
  /// is left. The root rule applies per document; the rule against extra text does not, as
  /// the next document follows.
  bool parseNext(const char* beginDoc, const char* endDoc, Slot root, bool collectComments,
                 const TextOrigin& origin);

  String formattedErrors() const { return errors_.format(docBegin(), docEnd(), origin()); }
  std::vector<ReaderError> errorRecords() const {
    return errors_.records(docBegin(), docEnd(), origin());
  }
  std::vector<Reader::StructuredError> structuredErrors() const {
    return errors_.structured(docBegin());
  }
  bool good() const { return errors_.empty(); }
  /// Whether the consumer stopped the last parse.
  bool stopped() const { return stopped_; }
  const ErrorList& errors() const { return errors_; }
  /// Records a caller's error over [start, end) of the last document, with an optional exact
  /// byte.
  void addCustomError(std::string_view message, const char* start, const char* end,
                      const char* extra) {
    errors_.add(ReaderErrorCode::custom, Token{TokenKind::error, start, end}, extra, message);
  }

  /// The range of the last document (after a skipped byte-order mark; over a stream, the
  /// window's), and where it lies in its input.
  const char* docBegin() const { return scanner_.docBegin(); }
  const char* docEnd() const { return scanner_.docEnd(); }
  const TextOrigin& origin() const { return scanner_.origin(); }
  /// Where the last parse stopped reading.
  const char* cursor() const { return scanner_.cursor(); }
  /// Where the root's first token starts, after `parseAt` or `parseNext`.
  const char* rootStart() const { return rootStart_; }
  Consumer& consumer() { return consumer_; }

 private:
  // A value being read: the root at the bottom, the innermost open value on top. `count` is
  // the number of elements or members taken so far; `isObject` tells an opened object.
  struct Node {
    Slot slot;
    ArrayIndex count;
    bool isObject;
  };
  // The stack of nodes. A push is one store while the storage lasts, as it does after a
  // reader's first document; only growing it is a call. It takes the room a vector does and
  // grows as a vector pushed to would, so that the heap, and the pool's slabs after it, are laid
  // out as they were.
  class NodeStack {
   public:
    NodeStack() = default;
    NodeStack(const NodeStack&) = delete;
    NodeStack& operator=(const NodeStack&) = delete;
    ~NodeStack() {
      if (base_ != nullptr) std::allocator<Node>().deallocate(base_, capacity());
    }

    std::size_t size() const { return static_cast<std::size_t>(top_ - base_); }
    Node& back() { return top_[-1]; }
    const Node& back() const { return top_[-1]; }
    void push(const Node& node) {
      if (top_ == limit_) grow();
      new (top_) Node(node);
      ++top_;
    }
    void pop() { --top_; }
    void clear() { top_ = base_; }

   private:
    static_assert(std::is_trivially_copyable<Node>::value, "nodes move as bytes");
    [[gnu::noinline]] void grow() {
      const std::size_t size = this->size();
      const std::size_t grown = size == 0 ? 1 : 2 * size;
      Node* larger = std::allocator<Node>().allocate(grown);
      if (base_ != nullptr) {
        std::memcpy(static_cast<void*>(larger), base_, size * sizeof(Node));
        std::allocator<Node>().deallocate(base_, capacity());
      }
      base_ = larger;
      top_ = larger + size;
      limit_ = larger + grown;
    }

    std::size_t capacity() const { return static_cast<std::size_t>(limit_ - base_); }

    Node* base_ = nullptr;
    Node* top_ = nullptr;  // past the top node
    Node* limit_ = nullptr;
  };
  // What one step of reading left behind on top of the stack.
  enum class Step {
    opened,   // a container was opened and wants its first element or member
    descend,  // a slot for the next element or member was pushed and wants its value
    done,     // the value on top is complete
    failed,   // the value on top is complete, with an error recorded
    proceed,  // the container on top goes on with its next element or member
    stopped   // the consumer stopped the parse
  };

  void sameLineComment(String& text, std::ptrdiff_t start, std::ptrdiff_t limit) override {
    consumer_.sameLineComment(text, start, limit);
  }
  void start(const char* beginDoc, const char* endDoc, bool collectComments,
             const TextOrigin& origin) {
    const bool collect = collectComments && features_.allowComments_;
    collector_.reset(collect, dialect_.sameLineRule, this);
    scanner_.reset(beginDoc, endDoc, origin, collect ? &collector_ : nullptr);
    errors_.clear();
    nodes_.clear();
    consumer_.start(errors_);
    stopped_ = false;
    rootOpened_ = false;
    docOrigin_ = origin;
  }
  Token findRoot() {
    // What precedes the root's first token is passed over, and the token read again as the
    // root's; comments passed stay gathered for the root.
    Token first;
    scanner_.readTokenPastAllowedComments(first);
    scanner_.rewind(first.start);
    rootStart_ = first.start;
    return first;
  }
  bool readDocument(Slot root, bool failIfExtra);
  bool startsValue(TokenKind type) const;
  bool readRoot(Slot root) {
    nodes_.push(Node{root, 0, false});
    const bool ok = readValue();
    nodes_.pop();
    return ok;
  }
  bool readValue();
  Step openValue();
  Step separateOrClose(Step child, TokenKind closing, ReaderErrorCode missing);
  bool mayCloseArray(const Node& array) const {
    // A `]` may stand where the next element would: in an empty array; after a separator
    // only with trailing commas, and not when a dropped placeholder makes it a null.
    return array.count == 0 ||
           (features_.allowTrailingCommas_ && !features_.allowDroppedNullPlaceholders_);
  }
  Step resumeArray(Step child);
  Step resumeObject(Step child);
  Step readMember(const Token& name);
  Step completeValue(Slot slot, bool ok) {
    if (collector_.collects()) {
      collector_.valueCompleted(scanner_.cursor());
      consumer_.completed(slot);
    }
    return ok ? Step::done : Step::failed;
  }
  Step closeContainer(bool ok) {
    const Node& node = nodes_.back();
    if (!consumer_.endContainer(node.slot, node.isObject, offsetOf(scanner_.cursor()), ok))
      return Step::stopped;
    return completeValue(node.slot, ok);
  }
  // The value of a scalar token goes to the consumer (or, for a consumer that takes no numbers,
  // is only checked), and the value completes.
  Step emitNumber(Slot slot, const Token& token) {
    if constexpr (!Consumer::kDecodesNumbers) {
      const bool ok = (!features_.strictRfc8259_ || checkNumberGrammar(token, errors_)) &&
                      checkNumberText(token, errors_);
      return completeValue(slot, ok);
    }
    Number number;
    if (!convertNumber(token, number)) {
      consumer_.undecodable(slot);
      return completeValue(slot, false);
    }
    if (!consumer_.number(slot, number, offsetOf(token.start), offsetOf(token.end)))
      return Step::stopped;
    return completeValue(slot, true);
  }
  // A number token's value, held to RFC 8259's grammar first when that is enforced.
  bool convertNumber(const Token& token, Number& decoded) {
    if (features_.strictRfc8259_ && !checkNumberGrammar(token, errors_)) return false;
    return detail::decodeNumber(token, decoded, dialect_.largestIntValue, errors_);
  }
  Step emitString(Slot slot, const Token& token) {
    const char* begin = nullptr;
    const char* end = nullptr;
    if (!stringContent(token, begin, end)) {
      consumer_.undecodable(slot);
      return completeValue(slot, false);
    }
    if (!consumer_.string(slot, begin, end, offsetOf(token.start), offsetOf(token.end)))
      return Step::stopped;
    return completeValue(slot, true);
  }
  bool stringContent(const Token& token, const char*& begin, const char*& end);
  ptrdiff_t offsetOf(const char* location) const { return scanner_.offsetOf(location); }
  [[noreturn]] void throwLimit(ReaderErrorCode code, const char* location) const {
    throwParseLimitError(code, docBegin(), docEnd(), location, origin());
  }
  bool recoverFromError(TokenKind resumeAt) {
    Token skip;
    do {
      scanner_.readToken(skip);
    } while (skip.type != resumeAt && skip.type != TokenKind::endOfStream);
    return false;
  }
  bool addErrorAndRecover(ReaderErrorCode code, const Token& token, TokenKind resumeAt,
                          std::string_view argument = {}) {
    errors_.add(code, token, nullptr, argument);
    return recoverFromError(resumeAt);
  }

  OurFeatures features_;
  Dialect dialect_;
  BasicScanner<Streaming> scanner_;
  CommentCollector collector_;
  ErrorList errors_;
  NodeStack nodes_;
  String scratch_;  // decoded text of the last escaped string or numeric member name
  Consumer consumer_;
  const char* rootStart_ = nullptr;
  TextOrigin docOrigin_ = kInputStart;  // where the document starts in its input
  bool stopped_ = false;
  bool rootOpened_ = false;
};

template <class Consumer, bool Streaming>
bool BasicEngine<Consumer, Streaming>::parseNext(const char* beginDoc, const char* endDoc,
                                                 Slot root, bool collectComments,
                                                 const TextOrigin& origin) {
  start(beginDoc, endDoc, collectComments, origin);
  const Token first = findRoot();
  if (first.type == TokenKind::endOfStream && first.start == endDoc) return false;
  readRoot(root);
  if (stopped_) return true;
  // A dropped null placeholder gives its separator back, which would start every later run
  // again: the separator goes with it.
  if (cursor() == first.start) scanner_.rewind(first.end);
  if (features_.strictRoot_ && !consumer_.isContainer(root, rootOpened_)) {
    errors_.add(ReaderErrorCode::rootNotContainer, Token{TokenKind::error, first.start, cursor()});
  }
  return true;
}

// The root value and what may follow it in a document of its own: nothing but comments (where
// allowed) when `failIfExtra`.
template <class Consumer, bool Streaming>
bool BasicEngine<Consumer, Streaming>::readDocument(Slot root, bool failIfExtra) {
  const bool ok = readRoot(root);
  if (stopped_) return false;
  Token token;
  scanner_.readTokenPastAllowedComments(token);
  if (failIfExtra && token.type != TokenKind::endOfStream) {
    return errors_.add(ReaderErrorCode::extraText, token);
  }
  if (collector_.hasPending()) {
    const std::ptrdiff_t start = collector_.pendingStart();
    const std::ptrdiff_t limit = collector_.pendingLimit();
    String text = collector_.takePending();
    if (!consumer_.comment(root, text, commentAfter, start, limit)) {
      stopped_ = true;
      return false;
    }
  }
  if (features_.strictRoot_ && !consumer_.isContainer(root, rootOpened_)) {
    if constexpr (Streaming) {
      // The error spans the whole input, whose first bytes are gone and whose last may not
      // have been read.
      errors_.freeze(docBegin(), docEnd(), origin());
      const TextPosition first{docOrigin_.offset, docOrigin_.lineColumn.line,
                               docOrigin_.lineColumn.column};
      errors_.addRecord(ReaderErrorCode::rootNotContainer, first, scanner_.skipToInputEnd());
      return false;
    } else {
      return errors_.add(ReaderErrorCode::rootNotContainer,
                         Token{TokenKind::error, docBegin(), docEnd()});
    }
  }
  return ok;
}

// Reads the value on top of the stack. A failing element or member makes each enclosing
// container skip to its closing bracket in turn, so the parse unwinds with one error.
template <class Consumer, bool Streaming>
bool BasicEngine<Consumer, Streaming>::readValue() {
  Step step = openValue();
  for (;;) {
    if (step == Step::descend) {
      step = openValue();
      continue;
    }
    if (step == Step::done || step == Step::failed) {
      if (nodes_.size() == 1) return step == Step::done;
      nodes_.pop();
    } else if (step == Step::stopped) {
      stopped_ = true;
      return false;
    }
    step = nodes_.back().isObject ? resumeObject(step) : resumeArray(step);
  }
}

// Starts the value on top of the stack: a scalar is read whole, a container is opened.
template <class Consumer, bool Streaming>
typename BasicEngine<Consumer, Streaming>::Step BasicEngine<Consumer, Streaming>::openValue() {
  Token token;
  scanner_.readTokenPastAllowedComments(token);
  // Only a value passes the limit: a slot too deep that holds none, as when the text ends
  // after the innermost '[', is the syntax error it would be anywhere.
  if (nodes_.size() > features_.stackLimit_ && startsValue(token.type)) {
    throwLimit(ReaderErrorCode::stackLimitExceeded, token.start);
  }
  Node& node = nodes_.back();
  if (collector_.hasPending()) {
    const std::ptrdiff_t start = collector_.pendingStart();
    const std::ptrdiff_t limit = collector_.pendingLimit();
    String text = collector_.takePending();
    if (!consumer_.comment(node.slot, text, commentBefore, start, limit)) return Step::stopped;
  }
  switch (token.type) {
    case TokenKind::objectBegin:
    case TokenKind::arrayBegin: {
      const bool isObject = token.type == TokenKind::objectBegin;
      if (nodes_.size() == 1) rootOpened_ = true;
      node.isObject = isObject;
      if (!consumer_.startContainer(node.slot, isObject, offsetOf(token.start)))
        return Step::stopped;
      return Step::opened;
    }
    case TokenKind::number:
      return emitNumber(node.slot, token);
    case TokenKind::string:
      return emitString(node.slot, token);
    case TokenKind::trueLiteral:
    case TokenKind::falseLiteral:
    case TokenKind::nullLiteral:
    case TokenKind::nan:
    case TokenKind::positiveInfinity:
    case TokenKind::negativeInfinity:
      if (!consumer_.literal(node.slot, token.type, offsetOf(token.start), offsetOf(token.end)))
        return Step::stopped;
      return completeValue(node.slot, true);
    case TokenKind::arraySeparator:
    case TokenKind::arrayEnd:
    case TokenKind::objectEnd:
      if (features_.allowDroppedNullPlaceholders_) {
        // The separator is given back; the null stands on the byte before it.
        scanner_.unreadByte();
        const ptrdiff_t offset = offsetOf(scanner_.cursor());
        if (!consumer_.literal(node.slot, TokenKind::nullLiteral, offset - 1, offset))
          return Step::stopped;
        return completeValue(node.slot, true);
      }
      break;
    default:
      break;
  }
  consumer_.invalid(node.slot, offsetOf(token.start), offsetOf(token.end));
  errors_.add(ReaderErrorCode::valueExpected, token);
  return Step::failed;
}

// Whether a token of `type` where a value is expected gives one: a value's first token, or a
// dropped null placeholder's separator.
template <class Consumer, bool Streaming>
bool BasicEngine<Consumer, Streaming>::startsValue(TokenKind type) const {
  switch (type) {
    case TokenKind::objectBegin:
    case TokenKind::arrayBegin:
    case TokenKind::string:
    case TokenKind::number:
    case TokenKind::trueLiteral:
    case TokenKind::falseLiteral:
    case TokenKind::nullLiteral:
    case TokenKind::nan:
    case TokenKind::positiveInfinity:
    case TokenKind::negativeInfinity:
      return true;
    case TokenKind::arraySeparator:
    case TokenKind::arrayEnd:
    case TokenKind::objectEnd:
      return features_.allowDroppedNullPlaceholders_;
    default:
      return false;
  }
}

// What follows a child of the container on top (or its opening bracket, `child` being
// `opened`): `proceed` when the next element or member comes, after a separator or as the
// first one; otherwise the step that closing the container gives, after its bracket, or after
// recovering from the error of a failed child or of a missing separator.
template <class Consumer, bool Streaming>
typename BasicEngine<Consumer, Streaming>::Step BasicEngine<Consumer, Streaming>::separateOrClose(
    Step child, TokenKind closing, ReaderErrorCode missing) {
  if (child == Step::failed) return closeContainer(recoverFromError(closing));
  if (child == Step::opened) return Step::proceed;
  // The usual texts take one byte test: a separator or the bracket right after the child.
  if (scanner_.skipByteToken(',')) return Step::proceed;
  if (scanner_.skipByteToken(closing == TokenKind::arrayEnd ? ']' : '}'))
    return closeContainer(true);
  Token token;
  scanner_.readTokenPastAnyComments(token);
  if (token.type == closing) return closeContainer(true);
  if (token.type == TokenKind::arraySeparator) return Step::proceed;
  return closeContainer(addErrorAndRecover(missing, token, closing));
}

// Continues the array on top after it was opened or after one of its elements completed:
// closes it, or pushes the slot of its next element.
template <class Consumer, bool Streaming>
typename BasicEngine<Consumer, Streaming>::Step BasicEngine<Consumer, Streaming>::resumeArray(
    Step child) {
  const Step closed =
      separateOrClose(child, TokenKind::arrayEnd, ReaderErrorCode::arraySeparatorExpected);
  if (closed != Step::proceed) return closed;
  // Comments may stand before the closing bracket, as before a value: a list whose last
  // element is commented out still ends where it ends without them.
  scanner_.skipSpacesAndComments();
  Node& node = nodes_.back();
  if (scanner_.atByte(']') && mayCloseArray(node)) {
    Token end;
    scanner_.readToken(end);
    return closeContainer(true);
  }
  Slot element;
  if (!consumer_.element(node.slot, node.count++, element)) return Step::stopped;
  nodes_.push(Node{element, 0, false});
  return Step::descend;
}

// Continues the object on top after it was opened or after one of its members completed.
template <class Consumer, bool Streaming>
typename BasicEngine<Consumer, Streaming>::Step BasicEngine<Consumer, Streaming>::resumeObject(
    Step child) {
  const Step closed =
      separateOrClose(child, TokenKind::objectEnd, ReaderErrorCode::objectSeparatorExpected);
  if (closed != Step::proceed) return closed;
  Token name;
  scanner_.readTokenPastAnyComments(name);
  if (name.type == TokenKind::objectEnd &&
      (nodes_.back().count == 0 || features_.allowTrailingCommas_)) {
    return closeContainer(true);
  }
  return readMember(name);
}

// The member name, its colon, and the member's slot, pushed for its value.
template <class Consumer, bool Streaming>
typename BasicEngine<Consumer, Streaming>::Step BasicEngine<Consumer, Streaming>::readMember(
    const Token& name) {
  const char* begin = nullptr;
  const char* end = nullptr;
  bool inWindow = false;  // the name's bytes are the token's, not the scratch buffer's
  if (name.type == TokenKind::string) {
    if (!stringContent(name, begin, end))
      return closeContainer(recoverFromError(TokenKind::objectEnd));
    inWindow = !name.escaped;
  } else if (name.type == TokenKind::number && features_.allowNumericKeys_) {
    Number number;
    if (!convertNumber(name, number)) return closeContainer(recoverFromError(TokenKind::objectEnd));
    scratch_ = (number.type == intValue    ? Value(number.integer)
                : number.type == uintValue ? Value(number.unsignedInteger)
                                           : Value(number.real))
                   .asString();
    begin = scratch_.data();
    end = begin + scratch_.size();
  } else {
    return closeContainer(
        addErrorAndRecover(ReaderErrorCode::memberNameExpected, name, TokenKind::objectEnd));
  }
  if (static_cast<std::size_t>(end - begin) > ValueAccess::kMaxKeyLength)
    throwLimit(ReaderErrorCode::keyTooLong, name.start);
  Node& object = nodes_.back();
  if (features_.rejectDupKeys_ && consumer_.hasMember(object.slot, begin, end)) {
    return closeContainer(addErrorAndRecover(ReaderErrorCode::duplicateKey, name,
                                             TokenKind::objectEnd,
                                             std::string_view(begin, size_t(end - begin))));
  }
  const ptrdiff_t nameStart = offsetOf(name.start);
  const ptrdiff_t nameLimit = offsetOf(name.end);
  if constexpr (Streaming) {
    if (inWindow) scanner_.pin(begin);
  }
  Token colon;
  if (!scanner_.skipByteToken(':') &&
      (!scanner_.readToken(colon) || colon.type != TokenKind::memberSeparator)) {
    if constexpr (Streaming) scanner_.unpin();
    return closeContainer(
        addErrorAndRecover(ReaderErrorCode::colonExpected, colon, TokenKind::objectEnd));
  }
  if constexpr (Streaming) {
    if (inWindow) {
      end = scanner_.pinned() + (end - begin);
      begin = scanner_.pinned();
      scanner_.unpin();
    }
  }
  Slot slot;
  if (!consumer_.member(object.slot, begin, end, nameStart, nameLimit, slot)) return Step::stopped;
  ++nodes_.back().count;
  nodes_.push(Node{slot, 0, false});
  return Step::descend;
}

// The bytes a string token denotes: in place when it holds no escape, else decoded once into
// the scratch buffer. Under RFC 8259 its raw bytes are judged first.
template <class Consumer, bool Streaming>
bool BasicEngine<Consumer, Streaming>::stringContent(const Token& token, const char*& begin,
                                                     const char*& end) {
  if (features_.strictRfc8259_ && !checkStringBytes(token, errors_)) return false;
  if (!token.escaped) {
    begin = token.start + 1;
    end = token.end - 1;
    return true;
  }
  scratch_.clear();
  if (!detail::decodeString(token, scratch_, errors_)) return false;
  begin = scratch_.data();
  end = begin + scratch_.size();
  return true;
}

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_READER_ENGINE_H

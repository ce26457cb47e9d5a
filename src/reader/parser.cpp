// The document parser: values, arrays and objects, relaxations, limits, offsets and comments.
#include "reader/parser.h"

#include <limits>
#include <utility>

#include "reader/decoding.h"
#include "value/value_access.h"
#include "value/value_internal.h"

namespace Json {
namespace detail {
namespace {

// Gives `value` the payload of the literal `type`.
void setLiteral(Value& value, TokenType type) {
  switch (type) {
    case tokenTrue:
      ValueAccess::setBool(value, true);
      break;
    case tokenFalse:
      ValueAccess::setBool(value, false);
      break;
    case tokenNaN:
      ValueAccess::setReal(value, std::numeric_limits<double>::quiet_NaN());
      break;
    case tokenPosInf:
      ValueAccess::setReal(value, std::numeric_limits<double>::infinity());
      break;
    case tokenNegInf:
      ValueAccess::setReal(value, -std::numeric_limits<double>::infinity());
      break;
    default: {
      Value null(nullValue);
      value.swapPayload(null);
      break;
    }
  }
}

}  // namespace

ReaderEngine::ReaderEngine(const OurFeatures& features, const Dialect& dialect)
    : features_(features), dialect_(dialect), scanner_(features_, dialect_) {}

bool ReaderEngine::parse(const char* beginDoc, const char* endDoc, Value& root,
                         bool collectComments) {
  start(beginDoc, endDoc, collectComments, kInputStart);
  scanner_.skipBom(features_.skipBom_);
  return readDocument(root, features_.failIfExtra_);
}

bool ReaderEngine::parseAt(const char* beginDoc, const char* endDoc, Value& root,
                           bool collectComments, const TextOrigin& origin) {
  start(beginDoc, endDoc, collectComments, origin);
  findRoot();
  return readDocument(root, true);
}

bool ReaderEngine::parseNext(const char* beginDoc, const char* endDoc, Value& root,
                             bool collectComments, const TextOrigin& origin) {
  start(beginDoc, endDoc, collectComments, origin);
  const Token first = findRoot();
  if (first.type == tokenEndOfStream && first.start == endDoc) return false;
  readRoot(root);
  // A dropped null placeholder gives its separator back, which would start every later run
  // again: the separator goes with it.
  if (cursor() == first.start) scanner_.rewind(first.end);
  if (features_.strictRoot_ && !root.isArray() && !root.isObject()) {
    errors_.add(ReaderErrorCode::rootNotContainer, Token{tokenError, first.start, cursor()});
  }
  return true;
}

void ReaderEngine::start(const char* beginDoc, const char* endDoc, bool collectComments,
                         const TextOrigin& origin) {
  scanner_.reset(beginDoc, endDoc, collectComments && features_.allowComments_);
  errors_.clear();
  nodes_.clear();
  origin_ = origin;
}

// Passes over what precedes the root's first token, which is then read again as the root's;
// comments passed stay gathered for the root.
Token ReaderEngine::findRoot() {
  Token first;
  scanner_.skipCommentTokens(first);
  scanner_.rewind(first.start);
  rootStart_ = first.start;
  return first;
}

bool ReaderEngine::readRoot(Value& root) {
  nodes_.push_back(Node{&root, 0, false});
  const bool ok = readValue();
  nodes_.pop_back();
  return ok;
}

// The root value and what may follow it in a document of its own: nothing but comments (where
// allowed) when `failIfExtra`.
bool ReaderEngine::readDocument(Value& root, bool failIfExtra) {
  const bool ok = readRoot(root);
  Token token;
  scanner_.skipCommentTokens(token);
  if (failIfExtra && token.type != tokenEndOfStream) {
    return errors_.add(ReaderErrorCode::extraText, token);
  }
  scanner_.attachPendingComments(root, commentAfter);
  if (features_.strictRoot_ && !root.isArray() && !root.isObject()) {
    return errors_.add(ReaderErrorCode::rootNotContainer, Token{tokenError, docBegin(), docEnd()});
  }
  return ok;
}

void ReaderEngine::addCustomError(std::string_view message, const char* start, const char* end,
                                  const char* extra) {
  errors_.add(ReaderErrorCode::custom, Token{tokenError, start, end}, extra, message);
}

// Reads the value on top of the stack. A failing element or member makes each enclosing
// container skip to its closing bracket in turn, so the parse unwinds with one error.
bool ReaderEngine::readValue() {
  Step step = openValue();
  for (;;) {
    if (step == Step::descend) {
      step = openValue();
      continue;
    }
    if (step == Step::done || step == Step::failed) {
      if (nodes_.size() == 1) return step == Step::done;
      nodes_.pop_back();
    }
    step = nodes_.back().isObject ? resumeObject(step) : resumeArray(step);
  }
}

// Starts the value on top of the stack: a scalar is read whole, a container is opened.
ReaderEngine::Step ReaderEngine::openValue() {
  Token token;
  scanner_.skipCommentTokens(token);
  // Only a value passes the limit: a slot too deep that holds none, as when the text ends
  // after the innermost '[', is the syntax error it would be anywhere.
  if (nodes_.size() > features_.stackLimit_ && startsValue(token.type)) {
    throwLimit(ReaderErrorCode::stackLimitExceeded, token.start);
  }
  Value& current = *nodes_.back().value;
  scanner_.attachPendingComments(current, commentBefore);
  switch (token.type) {
    case tokenObjectBegin:
    case tokenArrayBegin: {
      const bool isObject = token.type == tokenObjectBegin;
      ValueAccess::setContainer(current, isObject ? objectValue : arrayValue);
      current.setOffsetStart(offsetOf(token.start));
      nodes_.back().isObject = isObject;
      return Step::opened;
    }
    case tokenNumber:
      return completeValue(current, decodeNumber(token, current));
    case tokenString:
      return completeValue(current, decodeString(token, current));
    case tokenTrue:
    case tokenFalse:
    case tokenNull:
    case tokenNaN:
    case tokenPosInf:
    case tokenNegInf: {
      setLiteral(current, token.type);
      setOffsets(current, token);
      return completeValue(current, true);
    }
    case tokenArraySeparator:
    case tokenArrayEnd:
    case tokenObjectEnd:
      if (features_.allowDroppedNullPlaceholders_) {
        // The separator is given back; the null stands on the byte before it.
        scanner_.unreadByte();
        Value null(nullValue);
        current.swapPayload(null);
        const ptrdiff_t offset = offsetOf(scanner_.cursor());
        current.setOffsetStart(offset - 1);
        current.setOffsetLimit(offset);
        return completeValue(current, true);
      }
      break;
    default:
      break;
  }
  setOffsets(current, token);
  errors_.add(ReaderErrorCode::valueExpected, token);
  return Step::failed;
}

// What follows a child of the container on top (or its opening bracket, `child` being
// `opened`): `proceed` when the next element or member comes, after a separator or as the
// first one; otherwise the step that closing the container gives, after its bracket, or after
// recovering from the error of a failed child or of a missing separator.
ReaderEngine::Step ReaderEngine::separateOrClose(Step child, TokenType closing,
                                                 ReaderErrorCode missing) {
  if (child == Step::failed) return closeContainer(recoverFromError(closing));
  if (child == Step::opened) return Step::proceed;
  // The usual texts take one byte test: a separator or the bracket right after the child.
  if (scanner_.skipByteToken(',')) return Step::proceed;
  if (scanner_.skipByteToken(closing == tokenArrayEnd ? ']' : '}')) return closeContainer(true);
  Token token;
  scanner_.readTokenPastComments(token);
  if (token.type == closing) return closeContainer(true);
  if (token.type == tokenArraySeparator) return Step::proceed;
  return closeContainer(addErrorAndRecover(missing, token, closing));
}

// Whether a `]` may stand where the next element of `array` would: in an empty array; after a
// separator only with trailing commas, and not when a dropped placeholder makes it a null.
bool ReaderEngine::mayCloseArray(const Node& array) const {
  return array.count == 0 ||
         (features_.allowTrailingCommas_ && !features_.allowDroppedNullPlaceholders_);
}

// Whether a token of `type` where a value is expected gives one: a value's first token, or a
// dropped null placeholder's separator.
bool ReaderEngine::startsValue(TokenType type) const {
  switch (type) {
    case tokenObjectBegin:
    case tokenArrayBegin:
    case tokenString:
    case tokenNumber:
    case tokenTrue:
    case tokenFalse:
    case tokenNull:
    case tokenNaN:
    case tokenPosInf:
    case tokenNegInf:
      return true;
    case tokenArraySeparator:
    case tokenArrayEnd:
    case tokenObjectEnd:
      return features_.allowDroppedNullPlaceholders_;
    default:
      return false;
  }
}

// Continues the array on top after it was opened or after one of its elements completed:
// closes it, or pushes the slot of its next element.
ReaderEngine::Step ReaderEngine::resumeArray(Step child) {
  const Step closed =
      separateOrClose(child, tokenArrayEnd, ReaderErrorCode::arraySeparatorExpected);
  if (closed != Step::proceed) return closed;
  Node& node = nodes_.back();
  // Comments may stand before the closing bracket, as before a value: a list whose last
  // element is commented out still ends where it ends without them.
  scanner_.skipSpacesAndComments();
  if (scanner_.atByte(']') && mayCloseArray(node)) {
    Token end;
    scanner_.readToken(end);
    return closeContainer(true);
  }
  Value& slot = ValueAccess::appendElement(*node.value, node.count++);
  nodes_.push_back(Node{&slot, 0, false});
  return Step::descend;
}

// Continues the object on top after it was opened or after one of its members completed.
ReaderEngine::Step ReaderEngine::resumeObject(Step child) {
  const Step closed =
      separateOrClose(child, tokenObjectEnd, ReaderErrorCode::objectSeparatorExpected);
  if (closed != Step::proceed) return closed;
  Token name;
  scanner_.readTokenPastComments(name);
  if (name.type == tokenObjectEnd && (nodes_.back().count == 0 || features_.allowTrailingCommas_)) {
    return closeContainer(true);
  }
  return readMember(name);
}

// The member name, its colon, and the member's slot, pushed for its value.
ReaderEngine::Step ReaderEngine::readMember(const Token& name) {
  const char* begin = nullptr;
  const char* end = nullptr;
  if (name.type == tokenString) {
    if (!stringContent(name, begin, end)) return closeContainer(recoverFromError(tokenObjectEnd));
  } else if (name.type == tokenNumber && features_.allowNumericKeys_) {
    Value number;
    if (!convertNumber(name, number)) {
      return closeContainer(recoverFromError(tokenObjectEnd));
    }
    scratch_ = number.asString();
    begin = scratch_.data();
    end = begin + scratch_.size();
  } else {
    return closeContainer(
        addErrorAndRecover(ReaderErrorCode::memberNameExpected, name, tokenObjectEnd));
  }
  if (static_cast<std::size_t>(end - begin) > kMaxKeyLength)
    throwLimit(ReaderErrorCode::keyTooLong, name.start);
  Value& object = *nodes_.back().value;
  if (features_.rejectDupKeys_ && object.find(begin, end) != nullptr) {
    return closeContainer(addErrorAndRecover(ReaderErrorCode::duplicateKey, name, tokenObjectEnd,
                                             std::string_view(begin, size_t(end - begin))));
  }
  Token colon;
  if (!scanner_.skipByteToken(':') &&
      (!scanner_.readToken(colon) || colon.type != tokenMemberSeparator)) {
    return closeContainer(
        addErrorAndRecover(ReaderErrorCode::colonExpected, colon, tokenObjectEnd));
  }
  Value& slot = object.resolveReference(begin, end);
  ++nodes_.back().count;
  nodes_.push_back(Node{&slot, 0, false});
  return Step::descend;
}

ReaderEngine::Step ReaderEngine::completeValue(Value& value, bool ok) {
  scanner_.valueCompleted(value);
  return ok ? Step::done : Step::failed;
}

ReaderEngine::Step ReaderEngine::closeContainer(bool ok) {
  Value& container = *nodes_.back().value;
  container.setOffsetLimit(offsetOf(scanner_.cursor()));
  return completeValue(container, ok);
}

bool ReaderEngine::decodeNumber(const Token& token, Value& current) {
  if (!convertNumber(token, current)) return false;
  setOffsets(current, token);
  return true;
}

bool ReaderEngine::convertNumber(const Token& token, Value& decoded) {
  if (features_.strictRfc8259_ && !checkNumberGrammar(token, errors_)) return false;
  return detail::decodeNumber(token, decoded, dialect_.largestIntValue, errors_);
}

bool ReaderEngine::decodeString(const Token& token, Value& current) {
  const char* begin = nullptr;
  const char* end = nullptr;
  if (!stringContent(token, begin, end)) return false;
  Value decoded(begin, end);
  current.swapPayload(decoded);
  setOffsets(current, token);
  return true;
}

// The bytes a string token denotes: in place when it holds no escape, else decoded once into
// the scratch buffer. Under RFC 8259 its raw bytes are judged first.
bool ReaderEngine::stringContent(const Token& token, const char*& begin, const char*& end) {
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

void ReaderEngine::setOffsets(Value& value, const Token& token) const {
  value.setOffsetStart(offsetOf(token.start));
  value.setOffsetLimit(offsetOf(token.end));
}

void ReaderEngine::throwLimit(ReaderErrorCode code, const char* location) const {
  throwParseLimitError(code, docBegin(), docEnd(), location, origin_);
}

bool ReaderEngine::recoverFromError(TokenType resumeAt) {
  Token skip;
  do {
    scanner_.readToken(skip);
  } while (skip.type != resumeAt && skip.type != tokenEndOfStream);
  return false;
}

bool ReaderEngine::addErrorAndRecover(ReaderErrorCode code, const Token& token, TokenType resumeAt,
                                      std::string_view argument) {
  errors_.add(code, token, nullptr, argument);
  return recoverFromError(resumeAt);
}

}  // namespace detail
}  // namespace Json

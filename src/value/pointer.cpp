// JSON Pointers: compiling the text into unescaped tokens, lookup, creation and removal.
#include <grove/value.h>

#include <utility>

namespace Json {

namespace {

constexpr ArrayIndex kNoIndex = ArrayIndex(-1);

// The element index an array step names: "0", or digits without a leading zero below the
// largest index; kNoIndex for anything else (including "-").
ArrayIndex arrayIndexOf(const String& token) {
  if (token.empty() || token.size() > 10 || (token[0] == '0' && token.size() > 1)) {
    return kNoIndex;
  }
  UInt64 index = 0;
  for (const char c : token) {
    if (c < '0' || c > '9') return kNoIndex;
    index = index * 10 + UInt64(c - '0');
  }
  return index < kNoIndex ? ArrayIndex(index) : kNoIndex;
}

bool isAppendStep(const String& token) { return token.size() == 1 && token[0] == '-'; }

const char* kindName(const Value& value) {
  switch (value.type()) {
    case nullValue:
      return "null";
    case boolValue:
      return "a boolean";
    case stringValue:
      return "a string";
    default:
      return "a number";
  }
}

}  // namespace

Pointer::Pointer(const String& text) : text_(text) {
  if (text.empty()) return;
  if (text[0] != '/')
    throwLogicError("in Json::Pointer: \"" + text + "\": must be empty or begin with '/'");
  String token;
  for (std::size_t at = 1; at <= text.size(); ++at) {
    if (at == text.size() || text[at] == '/') {
      tokens_.push_back(std::move(token));
      token.clear();
      continue;
    }
    if (text[at] != '~') {
      token += text[at];
      continue;
    }
    const char next = at + 1 < text.size() ? text[at + 1] : '\0';
    if (next != '0' && next != '1') {
      // Name the whole raw step, so the message shows what was written.
      const std::size_t begin = text.rfind('/', at) + 1;
      const std::size_t end = text.find('/', at);
      tokens_.push_back(text.substr(begin, end == String::npos ? String::npos : end - begin));
      fail(tokens_.size(), "'~' must be followed by 0 or 1");
    }
    token += next == '0' ? '~' : '/';
    ++at;
  }
}

void Pointer::fail(std::size_t step, const String& what) const {
  throwLogicError("in Json::Pointer: \"" + text_ + "\": step " + std::to_string(step) + " (\"" +
                  tokens_[step - 1] + "\"): " + what);
}

// The value reached after the first `steps` tokens, or null when one of them is absent.
const Value* Pointer::walk(const Value& root, std::size_t steps) const {
  const Value* node = &root;
  for (std::size_t step = 0; step < steps; ++step) {
    const String& token = tokens_[step];
    if (node->isObject()) {
      node = node->find(token.data(), token.data() + token.size());
    } else if (node->isArray()) {
      const ArrayIndex index = arrayIndexOf(token);
      if (index == kNoIndex) {
        if (isAppendStep(token)) return nullptr;
        fail(step + 1, "not an array index");
      }
      // A gap in a sparse array is an absent element, as it is to the iterators: the shared
      // null the read-only subscript gives for it is never handed out, as the writable `find`
      // would let the caller change it.
      node = &(*node)[index];
      if (node == &Value::nullSingleton()) return nullptr;
    } else {
      fail(step + 1, String("cannot step into ") + kindName(*node));
    }
    if (node == nullptr) return nullptr;
  }
  return node;
}

const Value* Pointer::find(const Value& root) const { return walk(root, tokens_.size()); }

Value* Pointer::find(Value& root) const {
  return const_cast<Value*>(walk(static_cast<const Value&>(root), tokens_.size()));
}

Value& Pointer::make(Value& root) const {
  Value* node = &root;
  for (std::size_t step = 0; step < tokens_.size(); ++step) {
    const String& token = tokens_[step];
    const ArrayIndex index = arrayIndexOf(token);
    const bool arrayStep = index != kNoIndex || isAppendStep(token);
    if (node->isNull() && arrayStep) *node = Value(arrayValue);
    if (node->isArray()) {
      if (index == kNoIndex && !isAppendStep(token)) fail(step + 1, "not an array index");
      node = index == kNoIndex ? &node->append(Value()) : &(*node)[index];
    } else if (node->isObject() || node->isNull()) {
      node = &(*node)[token];
    } else {
      fail(step + 1, String("cannot step into ") + kindName(*node));
    }
  }
  return *node;
}

bool Pointer::remove(Value& root, Value* removed) const {
  if (tokens_.empty()) throwLogicError("in Json::Pointer: \"\": cannot remove the root");
  const std::size_t last = tokens_.size() - 1;
  Value* container = const_cast<Value*>(walk(static_cast<const Value&>(root), last));
  if (container == nullptr) return false;
  const String& token = tokens_[last];
  if (container->isObject()) {
    return container->removeMember(token.data(), token.data() + token.size(), removed);
  }
  if (!container->isArray()) fail(last + 1, String("cannot step into ") + kindName(*container));
  const ArrayIndex index = arrayIndexOf(token);
  if (index == kNoIndex) {
    if (isAppendStep(token)) return false;
    fail(last + 1, "not an array index");
  }
  return container->removeIndex(index, removed);
}

}  // namespace Json

// Path steps and compiled paths: the path text syntax, lookup and creation.
#include <grove/value.h>

#include <utility>

namespace Json {

PathArgument::PathArgument() = default;

PathArgument::PathArgument(ArrayIndex index) : index_(index), kind_(argIndex) {}

PathArgument::PathArgument(const char* key) : key_(key), kind_(argKey) {}

PathArgument::PathArgument(String key) : key_(std::move(key)), kind_(argKey) {}

Path::Path(const String& path, const PathArgument& a1, const PathArgument& a2,
           const PathArgument& a3, const PathArgument& a4, const PathArgument& a5) {
  const InArgs in{&a1, &a2, &a3, &a4, &a5};
  makePath(path, in);
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A NUL byte ends a name like '.', so a name never holds one and compiling always advances.
bool endsName(char c) { return c == '[' || c == '.' || c == '\0'; }

}  // namespace

void Path::makePath(const String& path, const InArgs& in) {
  const char* const begin = path.data();
  const char* const end = begin + path.size();
  const char* current = begin;
  auto itInArg = in.begin();
  while (current != end) {
    if (*current == '[') {
      ++current;
      if (current != end && *current == '%') {
        addPathInArg(path, in, itInArg, PathArgument::argIndex);
        ++current;
        continue;
      }
      ArrayIndex index = 0;
      for (; current != end && isDigit(*current); ++current) {
        index = index * 10 + ArrayIndex(*current - '0');
      }
      args_.push_back(PathArgument(index));
      if (current == end) break;
      // The byte after the digits is passed over whatever it is.
      if (*current != ']') invalidPath(path, int(current - begin));
      ++current;
    } else if (*current == '%') {
      addPathInArg(path, in, itInArg, PathArgument::argKey);
      ++current;
    } else if (*current == '.' || *current == ']' || *current == '\0') {
      ++current;
    } else {
      const char* const nameStart = current;
      while (current != end && !endsName(*current)) ++current;
      args_.push_back(PathArgument(String(nameStart, current)));
    }
  }
}

void Path::addPathInArg(const String&, const InArgs& in, InArgs::const_iterator& itInArg,
                        PathArgument::Kind kind) {
  // An argument of the other kind stays next, for a later placeholder of its kind.
  if (itInArg == in.end() || (*itInArg)->kind_ != kind) return;
  args_.push_back(**itInArg);
  ++itInArg;
}

// Malformed text is never reported; the hook only marks where it was met.
void Path::invalidPath(const String&, int) {}

namespace {

// One lookup step; null when the step does not fit `node`. An index below size() that is absent
// from a sparse array fits: it leads to the shared null value.
const Value* lookUp(const Value& node, PathArgument::Kind kind, ArrayIndex index,
                    const String& key) {
  if (kind == PathArgument::argIndex) {
    if (!node.isArray() || !node.isValidIndex(index)) return nullptr;
    return &node[index];
  }
  if (!node.isObject()) return nullptr;
  const Value* member = &node[key];
  return member == &Value::nullSingleton() ? nullptr : member;
}

}  // namespace

const Value& Path::resolve(const Value& root) const {
  const Value* node = &root;
  for (const PathArgument& arg : args_) {
    node = lookUp(*node, arg.kind_, arg.index_, arg.key_);
    if (!node) return Value::nullSingleton();
  }
  return *node;
}

Value Path::resolve(const Value& root, const Value& defaultValue) const {
  const Value* node = &root;
  for (const PathArgument& arg : args_) {
    node = lookUp(*node, arg.kind_, arg.index_, arg.key_);
    if (!node) return defaultValue;
  }
  return *node;
}

Value& Path::make(Value& root) const {
  Value* node = &root;
  for (const PathArgument& arg : args_) {
    node = arg.kind_ == PathArgument::argIndex ? &(*node)[arg.index_] : &(*node)[arg.key_];
  }
  return *node;
}

}  // namespace Json

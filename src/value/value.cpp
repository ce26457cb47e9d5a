// Value storage: construction, string ownership, copy, move, swap, release and the shared null.
#include <grove/value.h>

#include "value/map_nodes.h"
#include "value/node_pool.h"
#include "value/value_access.h"
#include "value/value_internal.h"

#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace Json {

static_assert(sizeof(void*) != 8 || sizeof(Value) == 40,
              "a value is an 8-byte payload, its kind bits, comments and two offsets");

namespace {

// The text of `Value(stringValue)`: borrowed, so empty strings allocate nothing.
const char kEmptyText[] = "";

constexpr std::size_t kMaxPrefixedLength = 2147483642u;

// The size of a string value's block: 32-bit length, the bytes, a NUL that is not counted.
std::size_t prefixedBlockSize(std::size_t length) { return length + sizeof(unsigned) + 1; }

// One block from the string blocks of the pool.
char* duplicateAndPrefixStringValue(const char* text, std::size_t length) {
  if (length > kMaxPrefixedLength)
    throwLogicError(
        "in Json::Value::duplicateAndPrefixStringValue(): length too big for prefixing");
  const unsigned prefix = static_cast<unsigned>(length);
  char* block = static_cast<char*>(detail::allocateStringBlock(prefixedBlockSize(length)));
  if (block == nullptr)
    throwRuntimeError(
        "in Json::Value::duplicateAndPrefixStringValue(): Failed to allocate string value buffer");
  std::memcpy(block, &prefix, sizeof(unsigned));
  if (length != 0) std::memcpy(block + sizeof(unsigned), text, length);
  block[sizeof(unsigned) + length] = '\0';
  return block;
}

// Nested levels released by plain recursion before the queue takes over, and this thread's
// current level; the bound keeps native stack use small even on small thread stacks.
constexpr unsigned kRecursiveDepth = 64;
thread_local unsigned releaseDepth = 0;

bool isContainer(ValueType type) { return type == arrayValue || type == objectValue; }

// Member maps come from the pool of map nodes, like their nodes.
using MemberMap = Value::ObjectValues;

MemberMap* newMemberMap() { return new (detail::allocateMapNode(sizeof(MemberMap))) MemberMap(); }

struct MemberMapDeleter {
  void operator()(MemberMap* members) const noexcept {
    members->~MemberMap();
    detail::deallocateMapNode(members, sizeof(MemberMap));
  }
};

#if defined(__GLIBCXX__)
// The map nodes and the maps of one release, given back in batches.
struct ReleaseBatches {
  detail::NodeBatch nodes{detail::kMapNodeBytes};
  detail::NodeBatch maps{sizeof(MemberMap)};
};

// Deletes a member map `depth` levels below where the release began, and everything in it:
// each member released in place and its node given back in a batch, without the map's
// destructor, so no call for a key without text or a value without comments, and nested
// containers released here down to kRecursiveDepth levels, then through the queue of
// `releasePayload`.
void deleteMembers(MemberMap* members, ReleaseBatches& batches, unsigned depth) noexcept {
  detail::releaseMapNodes(*members, [&batches, depth](MemberMap::value_type& member, void* node) {
    Value& child = member.second;
    const ValueType kind = child.type();
    if (isContainer(kind)) {
      MemberMap* const nested = detail::ValueAccess::membersOf(child);
      if (depth + 1 < kRecursiveDepth || nested->empty()) {
        deleteMembers(nested, batches, depth + 1);
      } else {
        const unsigned outer = releaseDepth;
        releaseDepth = kRecursiveDepth;
        child.releasePayload();
        releaseDepth = outer;
      }
    } else if (kind == stringValue) {
      child.releasePayload();
    }
    detail::ValueAccess::releaseComments(child);
    detail::ValueAccess::releaseKey(const_cast<Value::CZString&>(member.first));
    batches.nodes.add(node);
  });
  batches.maps.add(members);
}
#endif

// Deletes a member map and everything in it, `releaseDepth` levels below where the release
// began.
void deleteMembers(MemberMap* members) noexcept {
#if defined(__GLIBCXX__)
  ReleaseBatches batches;
  deleteMembers(members, batches, releaseDepth);
#else
  MemberMapDeleter()(members);
#endif
}

}  // namespace

void detail::ValueAccess::setContainer(Value& value, ValueType kind) {
  MemberMap* const members = newMemberMap();
  clear(value, kind);
  value.value_.map_ = members;
}

const Value& Value::nullSingleton() {
  static const Value nullStatic(nullValue);
  return nullStatic;
}

const Value& Value::null = Value::nullSingleton();
const Value& Value::nullRef = Value::nullSingleton();

Value::Value(ValueType type) {
  initKind(type);
  switch (type) {
    case nullValue:
    case intValue:
    case uintValue:
      value_.uint_ = 0;
      break;
    case doubleValue:
      value_.real_ = 0.0;
      break;
    case stringValue:
      value_.string_ = const_cast<char*>(kEmptyText);
      break;
    case boolValue:
      value_.uint_ = 0;
      value_.bool_ = false;
      break;
    case arrayValue:
    case objectValue:
      value_.map_ = newMemberMap();
      break;
  }
}

Value::Value(Int value) {
  initKind(intValue);
  value_.int_ = value;
}

Value::Value(UInt value) {
  initKind(uintValue);
  value_.uint_ = value;
}

Value::Value(Int64 value) {
  initKind(intValue);
  value_.int_ = value;
}

Value::Value(UInt64 value) {
  initKind(uintValue);
  value_.uint_ = value;
}

Value::Value(double value) {
  initKind(doubleValue);
  value_.real_ = value;
}

Value::Value(bool value) {
  initKind(boolValue);
  value_.uint_ = 0;
  value_.bool_ = value;
}

Value::Value(const char* value) {
  initKind(stringValue, true);
  if (value == nullptr) throwLogicError("Null Value Passed to Value Constructor");
  value_.string_ = duplicateAndPrefixStringValue(value, std::strlen(value));
}

Value::Value(const char* begin, const char* end) {
  initKind(stringValue, true);
  value_.string_ = duplicateAndPrefixStringValue(begin, static_cast<std::size_t>(end - begin));
}

Value::Value(const StaticString& value) {
  initKind(stringValue);
  value_.string_ = const_cast<char*>(value.c_str());
}

Value::Value(const String& value) {
  initKind(stringValue, true);
  value_.string_ = duplicateAndPrefixStringValue(value.data(), value.size());
}

// The metadata is copied first: if the payload copy then throws, the members clean up.
Value::Value(const Value& other)
    : comments_(other.comments_), start_(other.start_), limit_(other.limit_) {
  dupPayload(other);
}

Value::Value(Value&& other) noexcept
    : value_(other.value_),
      bits_(other.bits_),
      comments_(std::move(other.comments_)),
      start_(other.start_),
      limit_(other.limit_) {
  other.setType(nullValue);
  other.setIsAllocated(false);
  other.start_ = 0;
  other.limit_ = 0;
}

Value::~Value() { releasePayload(); }

Value& Value::operator=(const Value& other) {
  Value(other).swap(*this);
  return *this;
}

// Only an array or object can hold `other`: then an exchange would hand its old tree to a
// member of that tree, a cycle that is never freed. So a container's old content is released
// here instead, after `other`'s is taken out; any other kind is simply exchanged.
Value& Value::operator=(Value&& other) noexcept {
  if (isContainer(type())) {
    Value taken(std::move(other));
    swap(taken);
  } else {
    other.swap(*this);
  }
  return *this;
}

void Value::swap(Value& other) noexcept {
  swapPayload(other);
  std::swap(comments_, other.comments_);
  std::swap(start_, other.start_);
  std::swap(limit_, other.limit_);
}

// Built aside and swapped in, so a failed copy changes nothing and `other` may be this value.
void Value::copyPayload(const Value& other) {
  Value payload(nullValue);
  payload.dupPayload(other);
  swapPayload(payload);
}

void Value::copy(const Value& other) { Value(other).swap(*this); }

void Value::initBasic(ValueType type, bool allocated) {
  setType(type);
  setIsAllocated(allocated);
  comments_ = Comments();
  start_ = 0;
  limit_ = 0;
}

// The kind is set only once the new payload exists, so a throw leaves this value released.
void Value::dupPayload(const Value& other) {
  // A nested container is inserted empty, with its comments and offsets, and its members are
  // copied later from a list of pending (source, copy) map pairs, so any depth copies in
  // bounded native stack. The copy is a whole tree after every insertion, so a throw frees it.
  const auto copyMembers = [](const ObjectValues& source) {
    using MapPair = std::pair<const ObjectValues*, ObjectValues*>;
    std::unique_ptr<ObjectValues, MemberMapDeleter> copy(newMemberMap());
    std::vector<MapPair> pending;
    MapPair current(&source, copy.get());
    while (true) {
      for (const auto& member : *current.first) {
        const Value& child = member.second;
        if (!isContainer(child.type()) || child.value_.map_->empty()) {
          current.second->emplace_hint(current.second->end(), member.first, child);
          continue;
        }
        Value shell(child.type());
        shell.dupMeta(child);
        const auto inserted =
            current.second->emplace_hint(current.second->end(), member.first, std::move(shell));
        pending.emplace_back(child.value_.map_, inserted->second.value_.map_);
      }
      if (pending.empty()) return copy.release();
      current = pending.back();
      pending.pop_back();
    }
  };
  ValueHolder payload = other.value_;
  bool allocated = false;
  switch (other.type()) {
    case stringValue:
      if (other.value_.string_ != nullptr && other.isAllocated()) {
        unsigned length = 0;
        const char* text = nullptr;
        detail::decodeStringPayload(true, other.value_.string_, &length, &text);
        payload.string_ = duplicateAndPrefixStringValue(text, length);
        allocated = true;
      }
      break;
    case arrayValue:
    case objectValue:
      payload.map_ = copyMembers(*other.value_.map_);
      break;
    default:
      break;
  }
  value_ = payload;
  setType(other.type());
  setIsAllocated(allocated);
}

void Value::dupMeta(const Value& other) {
  comments_ = other.comments_;
  start_ = other.start_;
  limit_ = other.limit_;
}

// Leaves a null value behind. A member map is deleted directly, its members re-entering here,
// down to kRecursiveDepth nested levels per thread; below that, containers are freed from a
// queue of detached map nodes, so any depth releases in bounded native stack, allocating nothing.
void Value::releasePayload() {
  const ValueType kind = type();
  const bool allocated = isAllocated();
  setType(nullValue);
  setIsAllocated(false);
  if (kind == stringValue) {
    if (allocated) {
      unsigned length = 0;
      std::memcpy(&length, value_.string_, sizeof length);
      detail::deallocateStringBlock(value_.string_, prefixedBlockSize(length));
    }
    return;
  }
  if (!isContainer(kind)) return;

  ObjectValues* members = value_.map_;
  if (releaseDepth < kRecursiveDepth || members->empty()) {
    ++releaseDepth;
    deleteMembers(members);
    --releaseDepth;
    return;
  }
  // Each nested non-empty container's node moves to the queue, keyed by an arrival ticket,
  // before its map is deleted; then each queued map in turn gets the same treatment.
  ObjectValues pending;
  ArrayIndex ticket = 0;
  while (true) {
    for (auto it = members->begin(); it != members->end();) {
      const Value& child = it->second;
      if (isContainer(child.type()) && !child.value_.map_->empty()) {
        ObjectValues::node_type node = members->extract(it++);
        node.key() = CZString(ticket++);
        pending.insert(pending.end(), std::move(node));
      } else {
        ++it;
      }
    }
    deleteMembers(members);
    if (pending.empty()) return;
    ObjectValues::node_type node = pending.extract(pending.begin());
    Value& holder = node.mapped();
    members = holder.value_.map_;
    holder.setType(nullValue);
  }
}

}  // namespace Json

// The edit fuzz target's body: edit operations on a small tree and a value beside it, each one
// checked against a model that makes the same change from copies, so that nothing aliases.
#ifndef GROVE_FUZZ_EDITS_H
#define GROVE_FUZZ_EDITS_H

#include "fuzz_targets.h"

#include <grove/value.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace grove_fuzz {
namespace edits {

// Values in both trees past which the edits stop, and a count no edit sequence can reach: a
// walk that gets there has met a tree that holds itself.
constexpr std::size_t kMaxValues = 160;
constexpr std::size_t kCycleBound = 100000;
constexpr unsigned kEdits = 23;

using Json::Value;

/// Where a value is: which tree (0 the edited tree, 1 the value beside it), then the steps
/// from that tree's root.
struct Step {
  bool isIndex;
  Json::ArrayIndex index;
  std::string key;
};
struct Place {
  int tree;
  std::vector<Step> steps;
};

/// Whether `inner` is `outer` or lies inside it.
inline bool under(const Place& inner, const Place& outer) {
  if (inner.tree != outer.tree || inner.steps.size() < outer.steps.size()) return false;
  for (std::size_t i = 0; i < outer.steps.size(); ++i) {
    const Step& a = inner.steps[i];
    const Step& b = outer.steps[i];
    if (a.isIndex != b.isIndex || (a.isIndex ? a.index != b.index : a.key != b.key)) return false;
  }
  return true;
}

inline Place child(const Place& parent, Step step) {
  Place place = parent;
  place.steps.push_back(std::move(step));
  return place;
}

struct Node {
  Value* value;
  Place place;
};

/// Every value of both trees, roots first.
inline std::vector<Node> nodesOf(Value (&trees)[2]) {
  std::vector<Node> nodes{{&trees[0], {0, {}}}, {&trees[1], {1, {}}}};
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    require(nodes.size() < kCycleBound, "a tree holds itself");
    Value& value = *nodes[i].value;
    if (!value.isArray() && !value.isObject()) continue;
    for (auto it = value.begin(); it != value.end(); ++it) {
      const Step step = value.isArray() ? Step{true, it.index(), {}} : Step{false, 0, it.name()};
      Place place = child(nodes[i].place, step);
      nodes.push_back({&*it, std::move(place)});
    }
  }
  return nodes;
}

/// The value at `place`, which exists.
inline Value& at(Value (&trees)[2], const Place& place) {
  Value* value = &trees[place.tree];
  for (const Step& step : place.steps)
    value = step.isIndex ? &(*value)[step.index] : &(*value)[step.key];
  return *value;
}

/// Text that tells apart any two values differing in kind, payload, members, comments or
/// offsets; it checks each array's size against its last index on the way.
inline void describe(const Value& value, std::string& out) {
  for (int slot = 0; slot < Json::commentPlacementCount; ++slot) {
    const auto placement = static_cast<Json::CommentPlacement>(slot);
    if (value.hasComment(placement)) out += "<" + value.getComment(placement) + ">";
  }
  if (value.getOffsetStart() != 0 || value.getOffsetLimit() != 0) {
    out +=
        "@" + std::to_string(value.getOffsetStart()) + "-" + std::to_string(value.getOffsetLimit());
  }
  switch (value.type()) {
    case Json::nullValue:
      out += "null";
      return;
    case Json::intValue:
      out += "i" + std::to_string(value.asLargestInt());
      return;
    case Json::uintValue:
      out += "u" + std::to_string(value.asLargestUInt());
      return;
    case Json::doubleValue: {
      char text[32];
      std::snprintf(text, sizeof text, "d%.17g", value.asDouble());
      out += text;
      return;
    }
    case Json::stringValue: {
      const char* begin = nullptr;
      const char* end = nullptr;
      if (!value.getString(&begin, &end)) begin = end = "";
      out += "s" + std::to_string(end - begin) + ":" + std::string(begin, end);
      return;
    }
    case Json::boolValue:
      out += value.asBool() ? "true" : "false";
      return;
    case Json::arrayValue:
    case Json::objectValue:
      break;
  }
  const bool isArray = value.isArray();
  out += isArray ? "[" : "{";
  Json::ArrayIndex next = 0;
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (isArray) {
      require(it.index() != Value::maxUInt, "an array holds index 4294967295");
      out += std::to_string(it.index());
      next = it.index() + 1;
    } else {
      out += std::to_string(it.name().size()) + ":" + it.name();
    }
    out += "=";
    describe(*it, out);
    out += ",";
  }
  out += isArray ? "]" : "}";
  if (isArray) require(value.size() == next, "an array's size is not its last index + 1");
  require(value.empty() == (value.size() == 0), "empty() disagrees with size()");
}

inline std::string describe(const Value& value) {
  std::string out;
  describe(value, out);
  return out;
}

/// The bytes of one input, taken one at a time.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : at_(data), end_(data + size) {}
  bool take(unsigned* out) {
    if (at_ == end_) return false;
    *out = *at_++;
    return true;
  }

 private:
  const std::uint8_t* at_;
  const std::uint8_t* end_;
};

/// "threw: " and the message of a `LogicError`, or what `edit` returned.
inline std::string outcome(const std::function<std::string()>& edit) {
  try {
    return edit();
  } catch (const Json::LogicError& error) {
    return std::string("threw: ") + error.what();
  }
}

inline Value scalar(unsigned pick) {
  static const char kStatic[] = "static";
  switch (pick % 8) {
    case 0:
      return Value();
    case 1:
      return Value(int(pick) - 128);
    case 2:
      return Value(Json::UInt64(pick) << 56);
    case 3:
      return Value(pick * 0.25);
    case 4:
      return Value(std::string("text ") + char('a' + pick % 26));
    case 5:
      return Value((pick & 8u) != 0);
    case 6:
      return Value(Json::StaticString(kStatic));
    default:
      return Value(Json::stringValue);
  }
}

inline std::string key(unsigned pick) {
  static const std::string kKeys[] = {"a", "b", "", std::string("a\0b", 3)};
  return kKeys[pick % 4];
}

constexpr Json::ArrayIndex index(unsigned pick) { return pick % 6; }

const char* const kElementRefused =
    "in Json::Value::removeIndex(): the result cannot be the removed element or lie inside it";
const char* const kMemberRefused =
    "in Json::Value::removeMember(): the result cannot be the removed member or lie inside it";

/// removeIndex on the model: the later elements rebuilt one place down, then the element
/// written where the result now is (a later element's place having moved down with it).
inline std::string modelRemoveIndex(Value (&model)[2], const Place& array, Json::ArrayIndex at_,
                                    const Place* result) {
  Value& target = at(model, array);
  const Value& view = target;
  if (!target.isArray() || &view[at_] == &Value::nullSingleton()) return "false";
  const Place removedPlace = child(array, Step{true, at_, {}});
  if (result != nullptr && under(*result, removedPlace)) {
    return std::string("threw: ") + kElementRefused;
  }
  const Value element = view[at_];
  const Json::ArrayIndex last = target.size() - 1;
  Value shifted(Json::arrayValue);
  shifted.dupMeta(target);
  for (auto it = view.begin(); it != view.end() && it.index() < at_; ++it) {
    shifted[it.index()] = *it;
  }
  for (Json::ArrayIndex pos = at_; pos < last; ++pos) {
    const Value& above = view[pos + 1];
    shifted[pos] = &above == &Value::nullSingleton() ? Value() : above;
  }
  target = shifted;
  if (result != nullptr) {
    Place moved = *result;
    if (under(moved, array) && moved.steps.size() > array.steps.size()) {
      Step& step = moved.steps[array.steps.size()];
      if (step.index > at_) --step.index;
    }
    at(model, moved) = element;
  }
  return "true";
}

/// removeMember on the model: the object rebuilt without the member, then the member written
/// at the result.
inline std::string modelRemoveMember(Value (&model)[2], const Place& object,
                                     const std::string& name, const Place* result) {
  Value& target = at(model, object);
  if (!target.isObject() || !target.isMember(name)) return "false";
  if (result != nullptr && under(*result, child(object, Step{false, 0, name}))) {
    return std::string("threw: ") + kMemberRefused;
  }
  const Value member = *target.find(name.data(), name.data() + name.size());
  Value rest(Json::objectValue);
  rest.dupMeta(target);
  for (auto it = target.begin(); it != target.end(); ++it) {
    if (it.name() != name) rest[it.name()] = *it;
  }
  target = rest;
  if (result != nullptr) at(model, *result) = member;
  return "true";
}

/// insert of a value moved from inside the array itself, on the model: the shift makes room
/// with a null at the index; the moved value is then whatever sits at its place, a place
/// inside a shifted element having moved up with it, and that place is left null.
inline std::string modelInsertFromWithin(Value (&model)[2], const Place& array,
                                         Json::ArrayIndex at_, const Place& from) {
  const std::string shifted =
      outcome([&] { return std::to_string(at(model, array).insert(at_, Value())); });
  if (shifted != "1") return shifted;
  Place moved = from;
  if (moved.steps.size() > array.steps.size() + 1) {
    Step& step = moved.steps[array.steps.size()];
    if (step.index >= at_) ++step.index;
  }
  const Value value = at(model, moved);
  at(model, array)[at_] = value;
  at(model, moved) = Value();
  return shifted;
}

/// One edit, read from `in`, made on the values `nodes` lists and on the model. False when the
/// input ends before the edit's operands.
inline bool edit(unsigned kind, Bytes& in, Value (&model)[2], const std::vector<Node>& nodes) {
  unsigned first = 0;
  unsigned second = 0;
  unsigned third = 0;
  if (!in.take(&first) || !in.take(&second) || !in.take(&third)) return false;
  const Node& a = nodes[first % nodes.size()];
  const Node& b = nodes[second % nodes.size()];
  Value& x = *a.value;
  Value& y = *b.value;
  Value& mx = at(model, a.place);
  const bool related = under(a.place, b.place) || under(b.place, a.place);
  const Value snapshotX = x;
  const Value snapshotY = y;
  // Operands of particular edits: a path to make, and the result of a removal (or none).
  static const char* const kTexts[] = {".a", "[1]", ".a[2]", "[0].b", ".%", "[%]", "a.b[3].c", "."};
  const Json::Path path(kTexts[second % 8], Json::PathArgument(index(third)),
                        Json::PathArgument(key(third)));
  const std::size_t pick = third % (nodes.size() + 1);
  const Node* result = pick < nodes.size() ? &nodes[pick] : nullptr;
  // What the model says the edit gives, and the edit itself, run last; both are outcome texts.
  std::string expected;
  std::function<std::string()> change;
  // Outcomes of edits that return nothing.
  const auto done = [](const std::function<void()>& step) {
    return [step] {
      step();
      return std::string("done");
    };
  };

  switch (kind % kEdits) {
    case 0:
      expected = outcome(done([&] { mx = scalar(second); }));
      change = done([&] { x = scalar(second); });
      break;
    case 1:
      expected =
          outcome(done([&] { mx = Value(second & 1u ? Json::objectValue : Json::arrayValue); }));
      change = done([&] { x = Value(second & 1u ? Json::objectValue : Json::arrayValue); });
      break;
    case 2: {
      const auto touch = [second](Value& v) {
        return [&v, second] {
          if (second == 255) v[-1];
          v[index(second)];
          return std::string("done");
        };
      };
      expected = outcome(touch(mx));
      change = touch(x);
      break;
    }
    case 3: {
      const auto touch = [second](Value& v) {
        return [&v, second] {
          static const char kStatic[] = "static";
          if (second & 64u) return std::to_string(v[Json::StaticString(kStatic)].type());
          return std::to_string(v[key(second)].type());
        };
      };
      expected = outcome(touch(mx));
      change = touch(x);
      break;
    }
    case 4:
      expected = outcome(done([&] { mx = snapshotY; }));
      change = done([&] { x = y; });
      break;
    case 5:
      // Moving an ancestor into its own member is a broken precondition.
      if (&x != &y && under(a.place, b.place)) return true;
      if (&x == &y) {
        expected = "done";
      } else if (under(b.place, a.place)) {
        expected = outcome(done([&] { mx = snapshotY; }));
      } else {
        const bool exchanges = !x.isArray() && !x.isObject();
        mx = snapshotY;
        at(model, b.place) = exchanges ? snapshotX : Value();
        expected = "done";
      }
      change = done([&] { x = std::move(y); });
      break;
    case 6:
    case 7: {
      // Exchanging with one's own member is a broken precondition.
      if (&x != &y && related) return true;
      const bool whole = kind % kEdits == 6;
      if (&x != &y) {
        if (whole) {
          mx = snapshotY;
          at(model, b.place) = snapshotX;
        } else {
          mx.copyPayload(snapshotY);
          at(model, b.place).copyPayload(snapshotX);
        }
      }
      expected = "done";
      change = done([&x, &y, whole] { whole ? x.swap(y) : x.swapPayload(y); });
      break;
    }
    case 8:
      expected = outcome(done([&] { mx.copyPayload(snapshotY); }));
      change = done([&] { x.copyPayload(y); });
      break;
    case 9:
      expected = outcome(done([&] { mx.copy(snapshotY); }));
      change = done([&] { x.copy(y); });
      break;
    case 10:
      expected = outcome([&] { return describe(mx.append(snapshotY)); });
      change = [&] { return describe(x.append(static_cast<const Value&>(y))); };
      break;
    case 11:
      // Moving a value into itself or into one of its members is a broken precondition.
      if (under(a.place, b.place)) return true;
      expected = outcome([&] { return describe(mx.append(snapshotY)); });
      if (expected.compare(0, 6, "threw:") != 0) at(model, b.place) = Value();
      change = [&] { return describe(x.append(std::move(y))); };
      break;
    case 12:
      expected = outcome([&] { return std::to_string(mx.insert(index(third), snapshotY)); });
      change = [&] { return std::to_string(x.insert(index(third), static_cast<const Value&>(y))); };
      break;
    case 13:
      if (under(a.place, b.place)) return true;
      if (under(b.place, a.place)) {
        expected = x.isArray() ? modelInsertFromWithin(model, a.place, index(third), b.place)
                               : outcome([&] { return std::to_string(mx.insert(0, Value())); });
      } else {
        expected = outcome([&] { return std::to_string(mx.insert(index(third), snapshotY)); });
        if (expected == "1") at(model, b.place) = Value();
      }
      change = [&] { return std::to_string(x.insert(index(third), std::move(y))); };
      break;
    case 14:
      expected = outcome(done([&] { mx.resize(second % 8); }));
      change = done([&] { x.resize(second % 8); });
      break;
    case 15:
      expected = outcome(done([&] { mx.clear(); }));
      change = done([&] { x.clear(); });
      break;
    case 16:
      expected = outcome([&] { return describe(path.make(mx)); });
      change = [&] { return describe(path.make(x)); };
      break;
    case 17:
      expected = modelRemoveIndex(model, a.place, index(second), result ? &result->place : nullptr);
      change = [&] {
        return x.removeIndex(index(second), result ? result->value : nullptr) ? "true" : "false";
      };
      break;
    case 18:
      expected = modelRemoveMember(model, a.place, key(second), result ? &result->place : nullptr);
      change = [&] {
        return x.removeMember(key(second), result ? result->value : nullptr) ? "true" : "false";
      };
      break;
    case 19:
      expected = outcome(done([&] { mx.removeMember(key(second)); }));
      change = done([&] { x.removeMember(key(second)); });
      break;
    case 20: {
      static const char* const kComments[] = {"// line", "/* block */", "//"};
      const auto placement = static_cast<Json::CommentPlacement>(third % 3);
      expected = outcome(done([&] { mx.setComment(kComments[second % 3], placement); }));
      change = done([&x, second, placement] { x.setComment(kComments[second % 3], placement); });
      break;
    }
    case 21:
      expected = outcome(done([&] {
        mx.setOffsetStart(second);
        mx.setOffsetLimit(third);
      }));
      change = done([&] {
        x.setOffsetStart(second);
        x.setOffsetLimit(third);
      });
      break;
    default: {
      // Nothing may go to index 4294967295; a copy is tried, so the trees stay as they are.
      if (!x.isNull() && !x.isArray()) return true;
      Value probe = x;
      probe[Value::maxUInt - 1] = Value(1);
      const std::string before = describe(probe);
      Value argument = scalar(second);
      const std::function<void()> attempts[] = {
          [&] { probe.append(static_cast<const Value&>(argument)); },
          [&] { probe.append(std::move(argument)); },
          [&] { probe.insert(probe.size(), std::move(argument)); },
          [&] { probe.insert(0, static_cast<const Value&>(argument)); },
      };
      const std::string refused =
          "threw: in Json::Value::operator[](ArrayIndex): index 4294967295 is out of range";
      require(outcome(done(attempts[third % 4])) == refused, "the largest index was not refused");
      require(describe(probe) == before, "a refused edit changed the array");
      require(describe(argument) == describe(scalar(second)), "a refused edit took the argument");
      return true;
    }
  }
  const std::string actual = outcome(change);
  require(actual == expected,
          "edit " + std::to_string(kind % kEdits) + " gave " + actual + ", expected " + expected);
  return true;
}

}  // namespace edits

/// Edits of a small tree and a value beside it. Each edit is four bytes: its kind, then
/// operands: values anywhere in either tree (including the result pointer of the removals),
/// an index, a key or a scalar to store. After every edit both trees must equal the model.
inline void fuzzEdits(const std::uint8_t* data, std::size_t size) {
  edits::Bytes in(data, size);
  Json::Value real[2];
  Json::Value model[2];
  unsigned kind = 0;
  while (in.take(&kind)) {
    const std::vector<edits::Node> nodes = edits::nodesOf(real);
    if (nodes.size() > edits::kMaxValues) return;
    if (!edits::edit(kind, in, model, nodes)) return;
    edits::nodesOf(real);
    for (int tree = 0; tree < 2; ++tree) {
      require(edits::describe(real[tree]) == edits::describe(model[tree]),
              "the trees differ from the model: " + edits::describe(real[tree]) + " against " +
                  edits::describe(model[tree]));
    }
  }
}

}  // namespace grove_fuzz

#endif  // GROVE_FUZZ_EDITS_H

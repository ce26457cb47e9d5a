// Members found or created by one descent of the map's tree, and elements linked after the last
// node: the map they leave is the one its own insertion builds, node for node.
#include "value/map_nodes.h"

#include "test_support.h"

#include <grove/value.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#if defined(__GLIBCXX__)

namespace {

using Json::Value;
using Members = Value::ObjectValues;
using Key = Value::CZString;

// The tree's shape: each node's key text (or index), colour and children, depth first.
std::string shapeOf(const Members& members) {
  std::string shape;
  struct Walk {
    std::string& shape;
    void operator()(const std::_Rb_tree_node_base* node) const {
      if (node == nullptr) {
        shape += '.';
        return;
      }
      const Key& key = static_cast<const Json::detail::MapNode*>(node)->_M_valptr()->first;
      shape += '(';
      shape += key.data() != nullptr ? std::string(key.data(), key.length())
                                     : std::to_string(key.index());
      shape += node->_M_color == std::_S_red ? " r " : " b ";
      (*this)(node->_M_left);
      (*this)(node->_M_right);
      shape += ')';
    }
  };
  Walk{shape}(members.end()._M_node->_M_parent);
  return shape;
}

// Everything a map's user sees: size, the members in order, the shape, and the map's own
// lookups, before and after copies and erasures made by the map itself.
void expectSameMaps(Members& direct, Members& reference, const std::vector<std::string>& probes) {
  ASSERT_EQ(direct.size(), reference.size());
  EXPECT_EQ(std::distance(direct.begin(), direct.end()), static_cast<long>(reference.size()));
  EXPECT_TRUE(std::equal(direct.begin(), direct.end(), reference.begin(), reference.end()));
  EXPECT_EQ(shapeOf(direct), shapeOf(reference));
  for (const std::string& probe : probes) {
    const Key key(probe.data(), static_cast<unsigned>(probe.size()), Key::borrowText);
    const auto found = direct.find(key);
    const auto expected = reference.find(key);
    ASSERT_EQ(found == direct.end(), expected == reference.end()) << probe;
    if (found != direct.end()) {
      EXPECT_EQ(found->second, expected->second) << probe;
    }
  }
  const Members copy = direct;
  EXPECT_TRUE(std::equal(copy.begin(), copy.end(), reference.begin(), reference.end()));
  EXPECT_EQ(shapeOf(copy), shapeOf(reference));
}

TEST(MemberInsertion, OneDescentBuildsTheMapsOwnTree) {
  std::vector<std::string> many;
  for (int i = 0; i < 300; ++i) many.push_back("key" + std::to_string(i * 7919 % 1000));
  std::vector<std::string> sorted = many;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  std::vector<std::string> reversed(sorted.rbegin(), sorted.rend());
  std::vector<std::string> random = many;
  std::shuffle(random.begin(), random.end(), std::mt19937(20240607));
  std::vector<std::string> duplicates;
  for (int i = 0; i < 200; ++i) duplicates.push_back("d" + std::to_string(i % 13));
  struct Case {
    const char* name;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"none", {}},
      {"one", {"only"}},
      {"sorted", sorted},
      {"reversed", reversed},
      {"random", random},
      {"duplicates", duplicates},
      {"empty key", {"b", "", "a", "", std::string(1, '\0')}},
      {"past eight bytes",
       {"abcdefgh", "abcdefghY", "abcdefghX", "abcdefgh", "abcdefghijklmnop2", "abcdefghijklmnop1",
        "abcdefghijklmnop", "abcdefghijklmno", "abcdefghijklmnop12"}},
      {"bytes above 0x7f", {"\xff", "\x80", "a\xc3\xa9", "a\x7f", "ab"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Members direct;
    Members reference;
    std::vector<std::string> probes = c.keys;
    probes.insert(probes.end(), {"absent", "", "key", "key99999", "abcdefghZ"});
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      // The caller's text goes away after each insertion: a new member must own a copy.
      std::string text = c.keys[i];
      const Key key(text.data(), static_cast<unsigned>(text.size()), Key::ownTextWhenCopied);
      Value& member = Json::detail::findOrCreateNamedMember(direct, key);
      const auto placed = reference.emplace(key, Value(static_cast<Json::UInt>(i)));
      if (placed.second) {
        EXPECT_TRUE(member.isNull());
        member = Value(static_cast<Json::UInt>(i));
      } else {
        EXPECT_EQ(&member, &direct.find(key)->second);  // the member already there, unchanged
        EXPECT_EQ(member, placed.first->second);
      }
      text.assign(text.size(), '?');
    }
    for (const auto& member : direct) EXPECT_FALSE(member.first.isStaticString());
    expectSameMaps(direct, reference, probes);
    // Every other key erased by the map itself, then the rest inserted again.
    for (std::size_t i = 0; i < c.keys.size(); i += 2) {
      const Key key(c.keys[i].data(), static_cast<unsigned>(c.keys[i].size()), Key::borrowText);
      EXPECT_EQ(direct.erase(key), reference.erase(key));
    }
    expectSameMaps(direct, reference, probes);
    for (const std::string& text : c.keys) {
      const Key key(text.data(), static_cast<unsigned>(text.size()), Key::ownTextWhenCopied);
      Json::detail::findOrCreateNamedMember(direct, key);
      reference.emplace(key, Value());
    }
    expectSameMaps(direct, reference, probes);
  }
}

TEST(MemberInsertion, ElementsLinkAfterTheLastNode) {
  for (const unsigned count : {0u, 1u, 2u, 3u, 17u, 1000u}) {
    SCOPED_TRACE(count);
    Members direct;
    Members reference;
    for (unsigned index = 0; index < count; ++index) {
      Json::detail::appendMember(direct, Key(index)) = Value(index);
      reference.emplace_hint(reference.end(), Key(index), Value(index));
    }
    expectSameMaps(direct, reference, {});
    for (unsigned index = 0; index < count; index += 3) {
      EXPECT_EQ(direct.find(Key(index))->second, Value(index));
      direct.erase(Key(index));
      reference.erase(Key(index));
    }
    expectSameMaps(direct, reference, {});
    // Past the last index left, after erasures.
    Json::detail::appendMember(direct, Key(count + 5));
    reference.emplace_hint(reference.end(), Key(count + 5), Value());
    expectSameMaps(direct, reference, {});
  }
}

}  // namespace

#endif

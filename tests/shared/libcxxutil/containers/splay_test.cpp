/*
 * Tests the splay set and map against the standard containers with seeded random operations, and
 * checks a few properties directly. Look-ups reshape the tree, while the entries also hang in a
 * ring, in key order, that starts and ends at the header. The randomized tests therefore compare
 * the count and the whole sequence after each step, so a broken link shows up at the step that
 * caused it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shared/libcxxutil/containers/ut_splay_map.h"
#include "shared/libcxxutil/containers/ut_splay_set.h"
#include "shared/libcxxutil/strings/ut_string.h"

namespace {

using testing::ElementsAre;
using testing::FieldsAre;

TEST(UTSplaySet, AgreesWithStdSet) {
  std::mt19937 random(1);
  UTSplaySet<int> set;
  std::set<int> expected;
  for (int step = 1; step <= 5000; ++step) {
    // Just 64 different keys, -32 to 31, so that repeated inserts and successful erasures are
    // frequent.
    const int key = static_cast<int>(random() % 64) - 32;
    switch (random() % 3) {
      case 0: ASSERT_EQ(set.insert(key), expected.insert(key).second); break;
      case 1: ASSERT_EQ(set.erase(key), expected.erase(key) == 1); break;
      default: ASSERT_EQ(set.contains(key), expected.contains(key));
    }
    // Clearing now and then also shows that the set can be filled again afterwards.
    if (step % 500 == 0) {
      set.clear();
      expected.clear();
    }
    ASSERT_EQ(set.count(), std::ssize(expected));
    ASSERT_EQ(set.empty(), expected.empty());
    ASSERT_TRUE(std::ranges::equal(set, expected));
  }
}

// In the ring 5 is followed by 8, the largest, which is also what the header's `prev` gives.
// `eraseRoot` takes whatever the last splay brought to the top, so it must directly follow the
// splay of 5.
TEST(UTSplaySet, SplayGivesTheNodeOrTheHeader) {
  UTSplaySet<int> set;
  for (const int key : {5, 3, 8}) set.insert(&key);
  const int present = 5;
  const int absent = 4;
  EXPECT_EQ(set.splay(&absent), set.header());
  EXPECT_EQ(set.splay(&present)->next, set.header()->prev);
  set.eraseRoot();
  EXPECT_THAT(set, ElementsAre(3, 8));
}

// Read as a signed number the address with the top bit set would be negative and come first.
TEST(UTSplaySet, OrdersPointersAsUnsignedAddresses) {
  auto* const low = reinterpret_cast<void*>(uintptr_t{16});
  auto* const high = reinterpret_cast<void*>(uintptr_t{1} << 63);
  UTSplaySet<void*> set;
  set.insert(high);
  set.insert(low);
  EXPECT_EQ(*set.begin(), low);
}

// The counter is static, as the comparison is const and the set holds many keys. It has to be
// reset before a test measures anything.
struct CountedKey {
  int value = 0;
  static inline int comparisons = 0;
  bool operator<(const CountedKey& other) const {
    ++comparisons;
    return value < other.value;
  }
};

// Ascending inserts followed by ascending look-ups make 20000 operations, and the limit of 300000
// allows 15 comparisons for each on average. Searching a chain from one end each time would take
// about 50 million for the look-ups alone.
TEST(UTSplaySet, StaysCheapWhenSequenceNumbersMakeItAChain) {
  constexpr int kCount = 10000;
  CountedKey::comparisons = 0;
  UTSplaySet<CountedKey> set;
  for (int i = 0; i < kCount; ++i) set.insert({i});
  for (int i = 0; i < kCount; ++i) ASSERT_TRUE(set.contains({i}));
  EXPECT_LT(CountedKey::comparisons, 30 * kCount);
}

// Walks from the largest entry to the smallest along the ring.
template <typename K>
std::vector<std::pair<K, int>> backwards(const UTSplayMap<K, int>& map) {
  std::vector<std::pair<K, int>> entries;
  // The header ends the walk and holds no entry; in an empty map its `prev` is the header itself.
  for (const auto* node = map.header()->prev; node != map.header(); node = node->prev) {
    entries.emplace_back(node->element.key, node->element.value);
  }
  return entries;
}

// A seeded run of inserts, look-ups, changes and erasures, now and then a walk in either direction that erases as it
// goes and searches for other keys, which reshapes the tree under it. After each step the map is walked both ways.
template <typename K>
void agreesWithStdMap(K (*key)(int)) {
  std::mt19937 random(7);
  UTSplayMap<K, int> map;
  std::map<K, int> expected;
  for (int step = 1; step <= 4000; ++step) {
    const K k = key(static_cast<int>(random() % 128) - 64);
    const int value = static_cast<int>(random() % 1000);
    switch (random() % 5) {
      // Assignment runs from right to left: the value goes through the returned reference into
      // `map`, then into `expected`.
      case 0: expected[k] = map.findOrInsert(k) = value; break;
      case 1: ASSERT_EQ(map.erase(k), expected.erase(k) == 1); break;
      case 2: {
        const int* found = map.find(k);
        const auto wanted = expected.find(k);
        // Both must agree on presence first, or the comparison below could dereference the end
        // iterator.
        ASSERT_EQ(found != nullptr, wanted != expected.end());
        if (found) {
          ASSERT_EQ(*found, wanted->second);
        }
        break;
      }
      default: ASSERT_EQ(map.insert(k, value), expected.emplace(k, value).second);
    }
    if (step % 40 == 0) {
      // Entries whose value leaves this remainder are erased, about a third of them, so a walk
      // meets both kept and removed neighbours.
      const int doomed = value % 3;
      const auto visit = [&](const K& at, int at_value) {
        // The search comes before the erasure, so the walk has to survive a tree that changed for
        // another key as well.
        const K other = key(static_cast<int>(random() % 128) - 64);
        ASSERT_EQ(map.contains(other), expected.contains(other));
        if (at_value % 3 != doomed) return;
        ASSERT_TRUE(map.erase(at));
        expected.erase(at);
      };
      if (step % 80 == 0) {
        for (auto entry = map.begin(); entry != map.end();) {
          // The entry is copied and the iterator moved on before `visit`, which may erase the
          // node. The copy also keeps `at` alive for the second erase, from `expected`.
          const auto [at, at_value] = *entry++;
          visit(at, at_value);
        }
      } else {
        for (const auto* node = map.header()->prev; node != map.header();) {
          const auto [at, at_value] = node->element;
          // The step back is taken while the node still exists, for the same reason.
          node = node->prev;
          visit(at, at_value);
        }
      }
    }
    ASSERT_EQ(map.count(), std::ssize(expected)) << step;
    ASSERT_EQ(map.empty(), expected.empty());
    ASSERT_TRUE(std::ranges::equal(map, expected, [](const auto& entry, const auto& pair) {
      return entry.key == pair.first && entry.value == pair.second;
    })) << step;
    ASSERT_EQ(backwards(map), (std::vector<std::pair<K, int>>(expected.rbegin(), expected.rend()))) << step;
  }
}

TEST(UTSplayMap, AgreesWithStdMapWalkedBothWaysAndErasedWhileWalking) {
  agreesWithStdMap<int>([](int n) { return n; });
  // The seed is fixed, so the string run draws the same numbers as the one with integers.
  agreesWithStdMap<UTString>([](int n) { return UTString(std::to_string(n)); });
}

TEST(UTSplayMap, KeepsValuesInPlaceUnderTheirKeys) {
  UTSplayMap<UTString, int> map;
  // This reference is kept across later inserts, look-ups and an erasure of another key. Writing
  // through it and finding the same address again shows that entries do not move when the tree
  // turns.
  int& b = map.findOrInsert("b");
  EXPECT_EQ(b, 0);
  EXPECT_TRUE(map.insert("c", 3));
  // A second insert reports false and keeps the old value, 3.
  EXPECT_FALSE(map.insert("c", 4));
  map.findOrInsert("a") = 1;
  b = 2;
  EXPECT_EQ(map.find("b"), &b);
  EXPECT_EQ(map.find("B"), nullptr);
  EXPECT_TRUE(map.erase("a"));
  EXPECT_THAT(map, ElementsAre(FieldsAre("b", 2), FieldsAre("c", 3)));
}

}  // namespace

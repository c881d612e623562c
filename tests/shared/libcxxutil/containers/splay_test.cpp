#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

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
    const int key = static_cast<int>(random() % 64) - 32;
    switch (random() % 3) {
      case 0: ASSERT_EQ(set.insert(key), expected.insert(key).second); break;
      case 1: ASSERT_EQ(set.erase(key), expected.erase(key) == 1); break;
      default: ASSERT_EQ(set.contains(key), expected.contains(key));
    }
    if (step % 500 == 0) {
      set.clear();
      expected.clear();
    }
    ASSERT_EQ(set.count(), std::ssize(expected));
    ASSERT_EQ(set.empty(), expected.empty());
    ASSERT_TRUE(std::ranges::equal(set, expected));
  }
}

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

TEST(UTSplaySet, OrdersPointersAsUnsignedAddresses) {
  auto* const low = reinterpret_cast<void*>(uintptr_t{16});
  auto* const high = reinterpret_cast<void*>(uintptr_t{1} << 63);
  UTSplaySet<void*> set;
  set.insert(high);
  set.insert(low);
  EXPECT_EQ(*set.begin(), low);
}

struct CountedKey {
  int value = 0;
  static inline int comparisons = 0;
  bool operator<(const CountedKey& other) const {
    ++comparisons;
    return value < other.value;
  }
};

TEST(UTSplaySet, StaysCheapWhenSequenceNumbersMakeItAChain) {
  constexpr int kCount = 10000;
  CountedKey::comparisons = 0;
  UTSplaySet<CountedKey> set;
  for (int i = 0; i < kCount; ++i) set.insert({i});
  for (int i = 0; i < kCount; ++i) ASSERT_TRUE(set.contains({i}));
  EXPECT_LT(CountedKey::comparisons, 30 * kCount);
}

TEST(UTSplayMap, KeepsValuesInPlaceUnderTheirKeys) {
  UTSplayMap<UTString, int> map;
  int& b = map.findOrInsert("b");
  EXPECT_EQ(b, 0);
  EXPECT_TRUE(map.insert("c", 3));
  EXPECT_FALSE(map.insert("c", 4));
  map.findOrInsert("a") = 1;
  b = 2;
  EXPECT_EQ(map.find("b"), &b);
  EXPECT_EQ(map.find("B"), nullptr);
  EXPECT_TRUE(map.erase("a"));
  EXPECT_THAT(map, ElementsAre(FieldsAre("b", 2), FieldsAre("c", 3)));
}

}  // namespace

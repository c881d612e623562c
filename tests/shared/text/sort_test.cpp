#include "shared/text/sort.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

namespace {

// Seven bytes, so that it is swapped partly by words and partly by bytes, at every alignment.
using Record = std::array<uint8_t, 7>;

int compareKeys(void* /*context*/, const void* a, const void* b) {
  return static_cast<const Record*>(a)->front() - static_cast<const Record*>(b)->front();
}

int countingCompare(void* calls, const void* a, const void* b) {
  ++*static_cast<int*>(calls);
  return *static_cast<const int*>(a) - *static_cast<const int*>(b);
}

TEST(Sort, AgreesWithTheStandardLibrary) {
  std::mt19937 random(1);
  for (const size_t count : {0, 1, 2, 5, 6, 7, 35, 36, 64, 65, 1000}) {
    for (const unsigned keys : {1, 3, 256}) {
      std::vector<Record> input(count);
      for (Record& record : input) {
        std::ranges::generate(record, std::ref(random));
        record.front() %= keys;
      }
      std::vector<Record> expected = input;
      std::ranges::stable_sort(expected, {}, [](const Record& record) { return record.front(); });

      std::vector<Record> sorted = input;
      gen_msort(nullptr, sorted.data(), count, sizeof(Record), compareKeys, nullptr);
      EXPECT_EQ(sorted, expected);

      sorted = input;
      gen_qsort(nullptr, sorted.data(), count, sizeof(Record), compareKeys, nullptr);
      EXPECT_TRUE(std::ranges::is_sorted(sorted, {}, [](const Record& record) { return record.front(); }));
      std::ranges::sort(sorted);
      std::ranges::sort(expected);
      EXPECT_EQ(sorted, expected);
    }
  }
}

TEST(Sort, OrderedAndUniformInputIsNotQuadratic) {
  constexpr int kCount = 10000;
  for (const auto sort : {gen_qsort, gen_msort}) {
    for (const int step : {1, 0, -1}) {
      std::vector<int> values(kCount);
      for (int i = 0; i < kCount; ++i) values[i] = i * step;
      int calls = 0;
      sort(&calls, values.data(), kCount, sizeof(int), countingCompare, nullptr);
      EXPECT_TRUE(std::ranges::is_sorted(values));
      EXPECT_LT(calls, 30 * kCount);
    }
  }
}

TEST(Sort, UsesTheCallersSwap) {
  // Short strings point into themselves, and do not survive having their bytes moved.
  std::vector<std::string> words = {"g", "c", "f", "a", "e", "b", "d"};
  gen_qsort(
      nullptr, words.data(), words.size(), sizeof(std::string),
      [](void*, const void* a, const void* b) {
        return static_cast<const std::string*>(a)->compare(*static_cast<const std::string*>(b));
      },
      [](void* a, void* b, size_t) { static_cast<std::string*>(a)->swap(*static_cast<std::string*>(b)); });
  EXPECT_THAT(words, testing::ElementsAre("a", "b", "c", "d", "e", "f", "g"));
}

TEST(Sort, BinarySearchFindsWhatIsThere) {
  const char* const words[] = {nullptr, "b", "d", "f", "h"};
  const auto search = [&](const char* key, size_t count) {
    return gen_bsearch(nullptr, &key, words, count, sizeof key, gen_compare_cstrings);
  };
  for (const char* const& word : words) EXPECT_EQ(search(word, 5), &word);
  for (const char* absent : {"a", "e", "i"}) EXPECT_EQ(search(absent, 5), nullptr);
  EXPECT_EQ(search("", 0), nullptr);
}

}  // namespace

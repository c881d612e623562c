/*
 * Sorts arrays of elements of any size through callbacks, with a quicksort that keeps its
 * unfinished ranges in a fixed array. Both public sorts run the same `Sorter`; the stable one adds
 * an array of original positions that travel with the elements and settle ties. Ranges are split
 * around a sampled pivot until they are short enough for a simple exchange sort. The binary search
 * relies on an array already ordered by a matching comparison.
 */
#include "shared/text/sort.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <utility>

#include "shared/core/allocation.h"
#include "shared/text/compare.h"

namespace {

// Ranges of up to this many elements go to `exchangeSort`, so `partition` and `gen_sort_pivot`
// work on six or more.
constexpr size_t kMaxExchangeSortCount = 5;
constexpr size_t kMaxThreeSampleCount = 35;
constexpr size_t kMaxLocalIndexes = 64;
// The range put aside is never the smaller part, so there are fewer of them than a count has bits.
constexpr size_t kMaxPendingRanges = 64;

// Elements [first, first + count).
struct Range {
  size_t first = 0;
  size_t count = 0;
};

// A quicksort, made stable by `indexes` when there are any.
struct Sorter {
  void* context = nullptr;
  char* base = nullptr;
  size_t size = 0;
  GenCompare compare = nullptr;
  GenSwap swap = nullptr;
  int* indexes = nullptr;

  char* at(size_t i) const { return base + i * size; }

  bool inOrder(size_t i, size_t j) const {
    const int order = compare(context, at(i), at(j));
    // With indexes two different elements never tie as long as their numbers differ, which makes
    // the order of equal elements definite. Without them equal elements count as in order and are
    // not exchanged for their own sake.
    return order == 0 && indexes ? indexes[i] <= indexes[j] : order <= 0;
  }

  void exchange(size_t i, size_t j) const {
    swap(at(i), at(j), size);
    // The number has to follow its element, or later ties would be decided by the wrong original
    // position.
    if (indexes) std::swap(indexes[i], indexes[j]);
  }

  void exchangeSort(Range range) const {
    const size_t end = range.first + range.count;
    for (size_t i = range.first; i < end; ++i) {
      for (size_t j = i + 1; j < end; ++j) {
        // After the inner loop, slot `i` holds the element that belongs first among those from `i`
        // on.
        if (!inOrder(i, j)) exchange(i, j);
      }
    }
  }

  // Moves a pivot to its final place, and returns the ranges before and after it.
  std::pair<Range, Range> partition(Range range) const {
    const size_t end = range.first + range.count;
    // Turns the pivot's address into an index, which is then updated as the pivot moves. The
    // elements 4 6 1 3 2 5 offer the samples 4, 3 and 5, so 4 is the pivot; they end as 2 3 1 4 6
    // 5, with the ranges {0, 3} and {4, 2}.
    size_t pivot = (gen_sort_pivot(context, at(range.first), at(end), range.count, size, compare) - base) / size;
    for (size_t left = range.first, right = end - 1; left < right;) {
      while (left < pivot && inOrder(left, pivot)) ++left;
      while (pivot < right && inOrder(pivot, right)) --right;
      if (left == right) break;
      exchange(left, right);
      // The exchange may have moved the pivot itself; the comparisons go by its index, so that
      // must follow it to the other side.
      if (left == pivot) {
        pivot = right;
      } else if (right == pivot) {
        pivot = left;
      }
      // A side that now holds the pivot stays put, so that the pivot can still be exchanged with a
      // misplaced element from the other side.
      if (left != pivot) ++left;
      if (right != pivot) --right;
    }
    return {{range.first, pivot - range.first}, {pivot + 1, end - pivot - 1}};
  }

  void sortUpTo(const char* end) const {
    // Returns before the division, so an empty array may even have an element size of 0.
    if (end == base) return;
    std::array<Range, kMaxPendingRanges> pending;
    size_t depth = 0;
    pending[depth++] = {0, (end - base) / size};
    while (depth > 0) {
      Range range = pending[--depth];
      while (range.count > kMaxExchangeSortCount) {
        auto [larger, smaller] = partition(range);
        // Working on the smaller part first at least halves the range at each step, which is what
        // keeps `pending` within its fixed size.
        if (larger.count < smaller.count) std::swap(larger, smaller);
        pending[depth++] = larger;
        range = smaller;
      }
      exchangeSort(range);
    }
  }
};

}  // namespace

void gen_qsort(void* context, void* base, size_t count, size_t size, GenCompare compare, GenSwap swap) {
  auto* lo = static_cast<char*>(base);
  gen_qsort_range(context, lo, lo + count * size, size, compare, swap ? swap : gen_swap_bytes);
}

void gen_msort(void* context, void* base, size_t count, size_t size, GenCompare compare, GenSwap swap) {
  std::array<int, kMaxLocalIndexes> local_indexes{};
  const Owned<int> heap_indexes(count > kMaxLocalIndexes ? gen_alloc<int>(count) : nullptr);
  int* indexes = heap_indexes ? heap_indexes.get() : local_indexes.data();
  // Numbers the elements by their starting position, so that the lower number, the earlier
  // element, wins a tie.
  std::iota(indexes, indexes + count, 0);
  auto* lo = static_cast<char*>(base);
  gen_msort_range(context, lo, lo + count * size, size, compare, swap ? swap : gen_swap_bytes, indexes);
}

void gen_qsort_range(void* context, char* lo, char* hi, size_t size, GenCompare compare, GenSwap swap) {
  Sorter{context, lo, size, compare, swap, nullptr}.sortUpTo(hi);
}

// `indexes[0]` belongs to the element at `lo`, not to the start of some larger array.
void gen_msort_range(void* context, char* lo, char* hi, size_t size, GenCompare compare, GenSwap swap, int* indexes) {
  Sorter{context, lo, size, compare, swap, indexes}.sortUpTo(hi);
}

char* gen_sort_median3(void* context, char* a, char* b, char* c, GenCompare compare) {
  // Here b is below a: it is the median if c is not above it, otherwise it is the smallest and the
  // lesser of a and c is the median. The second half mirrors this with b as the largest.
  if (compare(context, a, b) > 0) {
    if (compare(context, b, c) >= 0) return b;
    return compare(context, a, c) <= 0 ? a : c;
  }
  if (compare(context, b, c) <= 0) return b;
  return compare(context, a, c) <= 0 ? c : a;
}

char* gen_sort_pivot(void* context, char* lo, char* hi, size_t count, size_t size, GenCompare compare) {
  char* first = lo;
  char* middle = lo + (count + 1) / 2 * size;
  char* last = hi - size;
  if (count > kMaxThreeSampleCount) {
    // The step is in bytes. For 40 elements it spans 5, so the samples are 0, 5, 10, then 15, 20,
    // 25, then 29, 34, 39.
    const size_t step = count / 8 * size;
    first = gen_sort_median3(context, first, first + step, first + 2 * step, compare);
    middle = gen_sort_median3(context, middle - step, middle, middle + step, compare);
    last = gen_sort_median3(context, last - 2 * step, last - step, last, compare);
  }
  return gen_sort_median3(context, first, middle, last, compare);
}

void* gen_bsearch(void* context, const void* key, const void* base, size_t count, size_t size, GenCompare compare) {
  char* first = static_cast<char*>(const_cast<void*>(base));
  // A match, if there is one, lies within the `count` elements from `first`. Of 5 elements the
  // middle is number 2, and either side leaves 2. Among several equal elements the one met first
  // is returned, not necessarily the lowest.
  while (count > 0) {
    const size_t half = count / 2;
    char* middle = first + half * size;
    const int order = compare(context, key, middle);
    if (order == 0) return middle;
    if (order > 0) first = middle + size;
    count = order > 0 ? count - half - 1 : half;
  }
  return nullptr;
}

void gen_swap_bytes(void* a, void* b, size_t size) {
  auto* x = static_cast<char*>(a);
  auto* y = static_cast<char*>(b);
  // Goes through `word` with byte copies, so elements need no alignment. An element of 10 bytes
  // takes two rounds here and leaves two bytes for the last line.
  for (uint32_t word = 0; size >= sizeof word; size -= sizeof word, x += sizeof word, y += sizeof word) {
    std::memcpy(&word, x, sizeof word);
    std::memmove(x, y, sizeof word);
    std::memcpy(y, &word, sizeof word);
  }
  std::swap_ranges(x, x + size, y);
}

int gen_compare_cstrings(void* /*context*/, const void* a, const void* b) {
  // The arguments point to array slots, which hold the string pointers, hence the extra
  // dereference.
  return gen_strcmp(*static_cast<const char* const*>(a), *static_cast<const char* const*>(b));
}

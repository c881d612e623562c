#include "shared/core/auto_free.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "shared/core/scope_guard.h"

namespace {

// Blocks that are not from the heap, and count how often they are freed.
std::array<int, 4> blocks;
std::array<int*, 3> array_block;
int array_frees = 0;
void (*real_free)(void*) = nullptr;

void countingFree(void* block) {
  if (block == array_block.data()) {
    ++array_frees;
  } else if (std::ranges::any_of(blocks, [&](int& frees) { return &frees == block; })) {
    ++*static_cast<int*>(block);
  } else {
    real_free(block);
  }
}

TEST(AutoFree, FreesOnceWhatItStillHolds) {
  blocks = {};
  array_block = {&blocks[0], &blocks[1], nullptr};
  array_frees = 0;
  real_free = gen_alloc_hooks.free;
  {
    const ScopedValue hook(gen_alloc_hooks.free, countingFree);
    UTAutoFree collector;
    collector.collect(&blocks[3]);
    collector.forgetAll();
    EXPECT_EQ(collector.collectArray(array_block.data(), -1), array_block.data());
    EXPECT_EQ(collector.collect(&blocks[0]), &blocks[0]);
    collector.forget(collector.collect(&blocks[2]));
  }
  EXPECT_THAT(blocks, testing::ElementsAre(1, 1, 0, 0));
  EXPECT_EQ(array_frees, 1);
}

}  // namespace

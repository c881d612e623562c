#include "shared/core/allocation.h"

#include <gmock/gmock.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "shared/core/program.h"
#include "shared/core/scope_guard.h"
#include "shared/core/scratch.h"
#include "support/fresh_process.h"

namespace {

using testing::ExitedWithCode;
using testing::HasSubstr;

std::string bytesAt(const void* block, size_t size) { return {static_cast<const char*>(block), size}; }

TEST(Allocation, OnlyACountOfZeroGivesNull) {
  EXPECT_EQ(gen_default_alloc(0, 100), nullptr);
  EXPECT_NE(Owned<void>(gen_default_alloc(100, 0)), nullptr);
  EXPECT_EQ(bytesAt(Owned<void>(gen_default_alloc(3, 5)).get(), 15), std::string(15, '\0'));
}

TEST(Allocation, ResizingStartsClearedKeepsTheContentsAndEndsThroughTheFreeHook) {
  static int freed = 0;
  const ScopedValue counting(gen_alloc_hooks.free, [](void* block) { ++freed, gen_default_free(block); });
  for (const int64_t nothing : {0, -5}) {
    void* block = gen_default_realloc(nullptr, 16);
    EXPECT_EQ(bytesAt(block, 16), std::string(16, '\0'));
    std::memcpy(block, "kept", 4);
    block = gen_realloc_array(block, 1000, 8);
    static_cast<char*>(block)[7999] = 1;
    EXPECT_EQ(bytesAt(block, 4), "kept");
    freed = 0;
    EXPECT_EQ(gen_default_realloc(block, nothing), nullptr);
    EXPECT_EQ(freed, 1);
  }
}

TEST(Allocation, ASizeThatOverflowsEndsTheProgram) {
  constexpr size_t kHalf = size_t{1} << 32;
  const auto refusal = HasSubstr("fatal: Attempt to allocate 0x100000000 * 0x100000000 bytes\n");
  EXPECT_EXIT(gen_default_alloc(kHalf, kHalf), ExitedWithCode(3), refusal);
  EXPECT_EXIT(gen_free(gen_realloc_array(nullptr, kHalf, kHalf)), ExitedWithCode(3), refusal);
  // This product fits into 64 bits, but as a signed size it would free the block.
  EXPECT_EXIT(gen_free(gen_realloc_array(nullptr, kHalf, kHalf / 2)), ExitedWithCode(3), HasSubstr("Attempt to"));
}

TEST(Allocation, AnExhaustedHeapEndsTheProgram) {
  constexpr int64_t kTooMuch = 0x7ABCDEF000000000;
  EXPECT_EXIT(gen_default_alloc(2, kTooMuch / 2), ExitedWithCode(3),
              HasSubstr("fatal: Out of memory (0x7ABCDEF000000000 bytes requested)\n"));
  EXPECT_EXIT(gen_default_realloc(gen_default_alloc(1, 1), kTooMuch), ExitedWithCode(3), HasSubstr("Out of memory"));
}

TEST(Allocation, TheLastMessageNeedsNoHeap) {
  const auto report = [] {
    gen_setprogname("tool");
    gen_alloc_hooks.alloc = nullptr;
    gen_alloc_hooks.realloc = nullptr;
    gen_out_of_memory(4096);
  };
  EXPECT_EXIT(report(), ExitedWithCode(3),
              HasSubstr("tool: fatal: Out of memory (0x0000000000001000 bytes requested)\n"));
}

TEST(Allocation, CopiesABlockAndClearsAPointer) {
  void* copy = gen_memdup("a\0b", 3);
  EXPECT_EQ(bytesAt(copy, 3), std::string("a\0b", 3));
  gen_free_ptr(&copy);
  EXPECT_EQ(copy, nullptr);
  gen_free_ptr<char>(nullptr);
  EXPECT_EQ(gen_memdup(nullptr, 3), nullptr);
}

TEST(Scratch, TheRingWrapsAndWidensWithoutMovingItsBuffers) {
  inFreshProcess([] {
    std::vector<char*> texts;
    for (const char* text : {"a", "b", "c"}) texts.push_back(gen_scratch_strdup(3, text));
    EXPECT_EQ(gen_scratch_buffer(3, 0), nullptr);
    EXPECT_EQ(gen_scratch_strdup(3, nullptr), nullptr);
    EXPECT_EQ(gen_scratch_buffer(3, 1), texts[0]);

    EXPECT_EQ(gen_scratch_buffer(5, 1), texts[1]);
    EXPECT_STREQ(texts[1], "b");
    EXPECT_EQ(gen_scratch_buffer_zeroed(1, 2), texts[2]);
    EXPECT_STREQ(texts[2], "");
    std::set<void*> distinct;
    for (int i = 0; i < 10; ++i) distinct.insert(std::memset(gen_scratch_buffer(1, 5000), 1, 5000));
    EXPECT_EQ(distinct.size(), 5u);
  });
}

}  // namespace

/*
 * Checks the logging calls without a host and with one that takes records through a writeRecord
 * callback. The callback turns category, type, depth and text into one line, which the tests
 * compare in order. Allocations go through the host as well, so they can be counted, refused and
 * checked for blocks that were not given back.
 */
#include "shared/logging/halyx_log.h"

#include <gmock/gmock.h>

#include <cstring>
#include <memory>
#include <string>

#include "buffer_host.h"

namespace {

using testing::ElementsAre;

TEST(Unregistered, OnlyTheDepthOfScopesIsKept) {
  EXPECT_FALSE(halyx_log_is_registered());
  EXPECT_EQ(halyx_log_thread_context(), nullptr);
  EXPECT_EQ(halyx_scope_create("name"), nullptr);
  halyx_log_printf("category", "%d", 1);
  halyx_client_enter_hook();
  {
    // Both scopes share one depth counter, which goes up and down even though nothing is logged.
    const StackScope outer("outer");
    const StackScope inner("%s", "inner");
    EXPECT_EQ(halyx_stack_scope.depth, 2u);
  }
  EXPECT_EQ(halyx_stack_scope.depth, 0u);
}

// A host of version 3, which takes the records as they are.
class Writer : public testing::Test, protected BufferHost {
 protected:
  Writer() {
    // The list is static because the callback cannot capture, so lines from the previous test must
    // be cleared.
    written.clear();
    registration.version = 3;
    registration.writeRecord = [](const char* category, const void* text, uint32_t type, uint32_t depth) {
      written.push_back(std::string(category) + ' ' + std::to_string(type) + ' ' + std::to_string(depth) + ' ' +
                        (text ? static_cast<const char*>(text) : "none"));
    };
    // The base class has already registered itself as version 2; the second call brings in the
    // writer.
    HALYX_SharedLibraryRegistrationCallbackV2(&registration);
  }

  static inline std::vector<std::string> written;
};

TEST_F(Writer, TakesOverFromTheBuffer) {
  {
    const StackScope scope("in %s", "here");
    halyx_log2_string("c", "text");
  }
  EXPECT_THAT(written, ElementsAre("Stack 18 1 in here", "c 5 0 text", "Stack 19 1 none"));
  // With a writer the library does not even ask for a buffer context.
  EXPECT_EQ(contexts_made, 0);
}

TEST_F(Writer, StaysWhenAnOlderAndShorterRecordIsRegistered) {
  registration.version = 2;
  // The block is exactly 7 * 8 = 56 bytes long, so a read of a later field would fall outside it.
  // The writer registered before stays in use.
  const auto older = std::make_unique<uint64_t[]>(7);
  std::memcpy(older.get(), &registration, 56);
  HALYX_SharedLibraryRegistrationCallbackV2(reinterpret_cast<halyx_log_registration*>(older.get()));
  halyx_log_string("c", "text");
  EXPECT_THAT(written, ElementsAre("c 4 0 text"));
}

TEST_F(Writer, OnlyALongFormattedTextNeedsTheHostsMemory) {
  const auto text = [](size_t length) { return std::string(length, 'x'); };
  errno = EDOM;
  // The x in front makes up the full length. 127 characters need no allocation, 128 take 129 bytes
  // with the terminator, and 20000 are cut to 16384.
  for (const size_t length : {127, 128, 20000}) halyx_log_printf("c", "x%s", text(length - 1).c_str());
  // A format of just %s passes its argument on without a copy, so 500 characters allocate nothing.
  halyx_log_printf("c", "%s", text(500).c_str());
  allocations_left = 0;
  // When the host refuses memory, the text is cut to the 127 characters that fit without it.
  halyx_log_printf("c", "x%s", text(500).c_str());
  // The allocator sets ENOMEM on each call, which must not reach the caller.
  EXPECT_EQ(errno, EDOM);

  std::vector<std::string> expected;
  for (const size_t length : {127, 128, 16384, 500, 127}) expected.push_back("c 4 0 " + text(length));
  EXPECT_EQ(written, expected);
  EXPECT_THAT(allocated, ElementsAre(129, 16385));
  EXPECT_EQ(blocks_held, 0);
}

TEST_F(Writer, AScopeInTheHostsMemoryIsWholeOrNothing) {
  EXPECT_EQ(halyx_scope_create(nullptr), nullptr);
  // With one allocation allowed, the scope gets its 16 bytes but its name gets none, so the first
  // block must be given back.
  for (const int allowed : {0, 1}) {
    allocations_left = allowed;
    EXPECT_EQ(halyx_scope_create("name"), nullptr);
    EXPECT_EQ(blocks_held, 0);
  }
  allocations_left = 2;
  // The string is gone after this statement, so the scope needs its own copy of the name: 4
  // characters and a terminator, the 5 bytes below.
  halyx_log_scope* scope = halyx_scope_create(std::string("name").c_str());
  halyx_scope_enter(scope, "text");
  halyx_scope_destroy(scope);
  EXPECT_THAT(written, ElementsAre("name 18 1 text"));
  EXPECT_THAT(allocated, ElementsAre(16, 16, 5));
  EXPECT_EQ(blocks_held, 0);
}

}  // namespace

/*
 * Checks that Ref balances its ref and unref calls, and that scope guards run in reverse order
 * when the scope ends.
 */
#include <gtest/gtest.h>

#include "shared/core/ref.h"
#include "shared/core/scope_guard.h"

namespace {

struct Counted {
  void ref() { ++count; }
  void unref() { --count; }
  int count = 1;
};

TEST(Ref, CopiesMovesAndAdoptionKeepTheCountRight) {
  Counted object;
  {
    Ref<Counted> first(&object);
    Ref<Counted> second = first;
    EXPECT_EQ(object.count, 3);
    first = std::move(second);
    EXPECT_EQ(object.count, 2);
    // Adopting takes over the initial count without adding one, so the two destructors bring 2
    // down to 0.
    second = Ref<Counted>::adopt(&object);
  }
  EXPECT_EQ(object.count, 0);
}

TEST(ScopeGuard, RestoresUnlessDismissed) {
  int value = 1;
  {
    ScopeGuard doubles([&] { value *= 2; });
    ScopeGuard clears([&] { value = 0; });
    clears.dismiss();
    // Destroyed first: it restores 1, which `doubles` then turns into 2.
    ScopedValue changed(value, 7);
    EXPECT_EQ(value, 7);
  }
  EXPECT_EQ(value, 2);
}

}  // namespace

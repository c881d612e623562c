#include "support/fresh_process.h"

#include <cstdlib>
#include <iostream>

namespace {

// GoogleTest prints nothing in the child, but the parent shows the child's standard error.
[[noreturn]] void exitWithFailures() {
  const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
  for (int i = 0; i < result.total_part_count(); ++i) std::cerr << result.GetTestPartResult(i);
  std::exit(result.Failed() ? EXIT_FAILURE : EXIT_SUCCESS);
}

}  // namespace

void inFreshProcess(const std::function<void()>& body) {
  EXPECT_EXIT((body(), exitWithFailures()), testing::ExitedWithCode(EXIT_SUCCESS), "");
}

#include "shared/core/environment.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scoped_env.h"

namespace {

TEST(Environment, EmptyCountsAsUnset) {
  const ScopedEnv restored("DOR4AZE_TEST", std::nullopt);
  EXPECT_TRUE(gen_setenv("DOR4AZE_TEST", std::string(5000, 'v').c_str()));
  EXPECT_EQ(gen_getenv("DOR4AZE_TEST", "default"), std::string(5000, 'v'));
  EXPECT_TRUE(gen_setenv("DOR4AZE_TEST", nullptr));
  EXPECT_STREQ(gen_getenv("DOR4AZE_TEST", "default"), "default");
  EXPECT_FALSE(gen_setenv("", "x") || gen_setenv("DOR4AZE_TEST=a", "x"));
  EXPECT_EQ(gen_getenv_nonempty(nullptr), nullptr);
}

TEST(Environment, StepsThroughAList) {
  char buffer[3];
  const char* rest = gen_next_path_element(";;abc;d;", buffer, 2);
  EXPECT_STREQ(buffer, "ab");
  ASSERT_STREQ(rest, ";d;");
  rest = gen_next_path_element(rest, buffer, 2);
  EXPECT_STREQ(buffer, "d");
  EXPECT_EQ(gen_next_path_element(rest, buffer, 2), nullptr);
}

}  // namespace

#include "shared/core/environment.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>

#include "support/raw_environment.h"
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

TEST(Environment, AnEmptyValueLeavesTheVariableSet) {
  for (const std::optional<std::string>& before : {std::optional<std::string>(), std::optional<std::string>("v")}) {
    for (const char* empty : {static_cast<const char*>(nullptr), ""}) {
      const ScopedEnv restored("DOR4AZE_TEST", before);
      ASSERT_TRUE(gen_setenv("DOR4AZE_TEST", empty));
      EXPECT_THAT(rawEntriesOf("DOR4AZE_TEST"), testing::ElementsAre("DOR4AZE_TEST="));
      EXPECT_STREQ(gen_getenv("DOR4AZE_TEST", "default"), "default");
    }
  }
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

#include <gmock/gmock.h>

int main(int argc, char** argv) {
  // A death test starts the program anew, as it must on Windows, so that it sees no state of earlier tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}

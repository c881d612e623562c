#include "shared/startup/shared_library.h"

#include <gmock/gmock.h>

#include <string>
#include <string_view>

#include "support/system.h"
#include "support/temp_dir.h"

namespace {

TEST(SharedLibrary, GivesTheSystemsTextOnlyWhenItFitsWhole) {
  if (kOnWindows) GTEST_SKIP() << "every text of the system here is short";
  const TempDir dir;
  constexpr std::string_view kMissing = ": cannot open shared object file: No such file or directory";
  // The loader's text for a missing library of a name that makes it `length` characters long.
  const auto textFor = [&](size_t length) {
    const std::string prefix = dir.native().string() + '/';
    return prefix + std::string(length - prefix.size() - kMissing.size(), 'm') + std::string(kMissing);
  };
  const auto reasonFor = [&](const std::string& text) {
    const std::string name = text.substr(0, text.size() - kMissing.size());
    EXPECT_EQ(twk_open_shared_library(libraryPath(name).c_str(), 0), nullptr);
    return std::string(twk_shared_library_error());
  };

  // With its terminator, it fills the 100 bytes.
  EXPECT_EQ(reasonFor(textFor(99)), textFor(99));
  for (const size_t length : {100, 300}) {
    EXPECT_THAT(reasonFor(textFor(length)), testing::MatchesRegex("Unknown dynamic library error: [0-9]+")) << length;
  }
}

}  // namespace

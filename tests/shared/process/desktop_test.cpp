#include "shared/libcxxutil/process/desktop.h"

#include <gmock/gmock.h>

#include "platform/command_line.h"
#include "platform/desktop.h"
#include "shared/core/clock.h"
#include "shared/libcxxutil/process/change_dir.h"
#include "shared/process/child.h"

namespace {

template <typename Condition>
bool eventually(Condition condition) {
  for (int waited = 0; waited < kChildPatienceMs; waited += 20) {
    if (condition()) return true;
    gen_sleep_ms(20);
  }
  return false;
}

TEST(Browser, AnOrdinaryUrlIsPassedAsItIs) {
  const std::string url = "http://host/a%20b?x=1&y=%1#z";
  EXPECT_EQ(browserCommandWith(R"(b.exe -url "%1" %1)", url), "b.exe -url \"" + url + "\" %1");
  EXPECT_EQ(browserCommandWith("b.exe", url), "b.exe " + url);
  EXPECT_EQ(browserCommandWith("b.exe", R"(C:\my dir\a.html)"), R"(b.exe "C:\my dir\a.html")");
  EXPECT_EQ(browserCommandWith("b.exe", ""), "b.exe");
}

TEST(Browser, AUrlAddsNoArgumentAndIsNoOption) {
  const std::string browser = R"(C:\Program Files\b.exe)";
  for (const char* pattern : {R"( -first "%1" -last)", " -first %1 -last", " -first -last"}) {
    for (const char* url : {"a --evil", "a\t--evil", R"(a" --evil "b)", R"(a\" --evil)", R"(a b\)", R"(\\)", "--evil",
                            "/evil", " --evil", "a\n--evil", "'a b'"}) {
      const std::string line = browserCommandWith('"' + browser + '"' + pattern, url);
      EXPECT_THAT(platform::splitCommandLine(line),
                  testing::UnorderedElementsAre(browser, "-first", "-last",
                                                testing::ResultOf([](const std::string& word) { return word[0]; },
                                                                  testing::AnyOf('a', '%', '\''))))
          << line;
    }
  }
}

TEST(Browser, ComesFromTheRegistry) {
  EXPECT_EQ(platform::classesRootText("htmlfile\\shell\\open\\command").has_value(), kOnWindows);
  const char* error = nullptr;
  const std::optional<std::string> line = taken(ut_browser_command_for("http://host/page", &error));
  ASSERT_EQ(line.has_value(), platform::classesRootText(".html").has_value());
  if (line) {
    EXPECT_THAT(platform::splitCommandLine(*line), testing::Contains("http://host/page"));
  } else {
    EXPECT_STREQ(error, "Error: Could not read Windows registry to find the default HTML browser.");
  }
}

TEST(Debugger, APathWithBlanksStaysOneWord) {
  const TempDir dir;
  const std::string debugger = copyChild(dir, "my tools/it's a debugger.exe");
  const std::string options = " record '" + dir.native("seen").string() + "' -P";
  ASSERT_TRUE(ut_attach_debugger(-7, debugger.c_str(), options.c_str()));
  ASSERT_TRUE(eventually([&] { return dir.exists("seen"); }));
  EXPECT_EQ(dir.read("seen"), "[-P][-7]");

  // Windows keeps the file until the program has ended.
  std::error_code busy;
  EXPECT_TRUE(eventually([&] { return std::filesystem::remove(dir.native("my tools/it's a debugger.exe"), busy); }));
  EXPECT_FALSE(ut_attach_debugger(-7, debugger.c_str(), nullptr));
}

TEST(ChangeDir, GoesBackAtTheEndOfItsScope) {
  const TempDir dir;
  const std::filesystem::path start = std::filesystem::current_path();
  {
    UTChangeDir change(dir.path("a/b").c_str(), /*create=*/false);
    EXPECT_TRUE(change.failed());
    EXPECT_EQ(std::filesystem::current_path(), start);
    change.change(dir.path("a/b").c_str(), /*create=*/true);
    EXPECT_FALSE(change.failed());
    EXPECT_EQ(std::filesystem::current_path(), dir.native("a/b"));
  }
  EXPECT_EQ(std::filesystem::current_path(), start);
}

}  // namespace

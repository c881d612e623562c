/*
 * Builds browser command lines from a pattern and a URL, starts programs through the registry, the
 * shell and the debugger call, and changes directory for a scope. The command line tests split the
 * result again to see which words a program would receive. Where a program is started without a
 * handle to wait on, the helper child records its arguments in the file "seen", and eventually()
 * polls until that file exists. On Windows, OpensType makes the helper the program for a file type
 * first.
 */
#include "shared/libcxxutil/process/desktop.h"

#include <gmock/gmock.h>

#include "platform/command_line.h"
#include "platform/desktop.h"
#include "platform/process.h"
#include "shared/core/clock.h"
#include "shared/libcxxutil/process/change_dir.h"
#include "shared/process/child.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Adds up its sleeps of 20 ms instead of reading a clock, so time spent inside `condition` comes
// on top of kChildPatienceMs.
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
  // Only the first %1 of the pattern is replaced. The second stays, and so does the %1 inside the
  // URL itself. A pattern without %1 gets the URL appended, in quotes if it has a blank; an empty
  // URL adds nothing.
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
      // Whatever the URL contains, there must be exactly four words. The fourth may begin only
      // with 'a', '%' or a single quote, so "--evil" has to come out with its first character
      // changed, or the browser would read it as an option. The order is left open because a
      // pattern without %1 puts the URL last.
      EXPECT_THAT(platform::splitCommandLine(line),
                  testing::UnorderedElementsAre(browser, "-first", "-last",
                                                testing::ResultOf([](const std::string& word) { return word[0]; },
                                                                  testing::AnyOf('a', '%', '\''))))
          << line;
    }
  }
}

// Under Wine it runs in code page 932 too, where the second byte of 表 (95 5C) is not a backslash.
TEST(Browser, ACharacterOfTwoBytesIsNoBackslash) {
  if (!platform::isLeadByte(0x95)) GTEST_SKIP() << "The code page has no character 95 5C.";
  const std::string folder = "C:\\\x95\x5c";
  EXPECT_EQ(browserCommandWith("b.exe", folder), "b.exe " + folder);
  // Only the real backslash at the end turns into %5C; the equal byte inside the character is left
  // alone.
  EXPECT_EQ(browserCommandWith("b.exe", folder + "\\"), "b.exe " + folder + "%5C");
  EXPECT_THAT(platform::splitCommandLine("b.exe \"" + folder + "\" next"),
              testing::ElementsAre("b.exe", folder, "next"));
}

#ifdef _WIN32
// Has the classes root open files of the type `extension` with `command` for as long as it lives.
class OpensType {
 public:
  // Remembers the default value of the extension's key if it has one, points the extension at a
  // type of its own, such as "DesktopTest.html", and gives that type the command. The old value
  // must be read before it is overwritten.
  OpensType(const std::string& extension, const std::string& command)
      : extension_(extension), type_("DesktopTest" + extension) {
    char old[4097];
    DWORD bytes = sizeof old;
    if (RegGetValueA(HKEY_CLASSES_ROOT, extension_.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, old, &bytes) == 0) {
      old_ = old;
    }
    EXPECT_EQ(set(extension_, type_), 0);
    EXPECT_EQ(set(type_ + "\\shell\\open\\command", command), 0);
  }
  ~OpensType() {
    // An extension that had a value gets it back; otherwise its key is deleted. The type made for
    // the test goes in both cases.
    if (old_) std::ignore = set(extension_, *old_);
    if (!old_) RegDeleteTreeA(HKEY_CLASSES_ROOT, extension_.c_str());
    RegDeleteTreeA(HKEY_CLASSES_ROOT, type_.c_str());
  }
  // A copy would undo the registration a second time.
  OpensType(const OpensType&) = delete;
  OpensType& operator=(const OpensType&) = delete;

 private:
  static LSTATUS set(const std::string& key, const std::string& value) {
    // The size passed for a REG_SZ value includes the terminating zero, hence the 1 added below.
    return RegSetKeyValueA(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ, value.c_str(),
                           static_cast<DWORD>(value.size() + 1));
  }

  std::string extension_;
  std::string type_;
  std::optional<std::string> old_;
};

// The child records its arguments in `seen`.
std::string recordingLine(const std::string& seen) { return childLine("record \"" + seen + "\" \"%1\""); }
#endif

TEST(Browser, ComesFromTheRegistry) {
  EXPECT_EQ(platform::classesRootText("htmlfile\\shell\\open\\command").has_value(), kOnWindows);
  const char* error = nullptr;
  const std::optional<std::string> line = taken(ut_browser_command_for("http://host/page", &error));
  // Whether a browser is registered depends on the machine, so the test first asks the registry
  // and then expects either a line or the error text.
  ASSERT_EQ(line.has_value(), platform::classesRootText(".html").has_value());
  if (line) {
    EXPECT_THAT(platform::splitCommandLine(*line), testing::Contains("http://host/page"));
  } else {
    EXPECT_STREQ(error, "Error: Could not read Windows registry to find the default HTML browser.");
  }
#ifdef _WIN32
  // What the registry names is started, whatever it is.
  const TempDir dir;
  {
    const OpensType browser(".html", recordingLine(dir.path("seen")));
    EXPECT_TRUE(ut_open_url_in_browser("http://host/a b?c=\"d\"", &error));
    ASSERT_TRUE(eventually([&] { return dir.exists("seen"); }));
    // The blank survives because the pattern has quotes around %1, while the quotes of the URL
    // arrive as %22.
    EXPECT_EQ(dir.read("seen"), "[http://host/a b?c=%22d%22]");
  }
  {
    const OpensType browser(".html", "\"" + dir.path("missing.exe") + "\" \"%1\"");
    // The registered program does not exist, so the failed start must be reported.
    EXPECT_FALSE(ut_open_url_in_browser("http://host/", &error));
  }
#endif
}

#ifdef _WIN32
TEST(ShellOpen, StartsTheProgramOfTheFilesType) {
  const TempDir dir;
  const OpensType type(".desktoptest", recordingLine(dir.path("seen")));
  const std::string document = dir.write("a document.desktoptest", "");
  EXPECT_TRUE(ut_shell_open(document.c_str()));
  ASSERT_TRUE(eventually([&] { return dir.exists("seen"); }));
  EXPECT_EQ(dir.read("seen"), "[" + document + "]");
  EXPECT_FALSE(ut_shell_open(dir.path("missing.desktoptest").c_str()));
  EXPECT_FALSE(ut_shell_open(nullptr));
}
#else
TEST(ShellOpen, HasNoShellToAsk) {
  const TempDir dir;
  EXPECT_FALSE(ut_shell_open(dir.write("a.html", "").c_str()));
  EXPECT_FALSE(ut_shell_open(nullptr));
  const char* error = nullptr;
  EXPECT_FALSE(ut_open_url_in_browser("http://host/", &error));
  // Without a registry the message is the same as for a registry that names no browser.
  EXPECT_STREQ(error, "Error: Could not read Windows registry to find the default HTML browser.");
}
#endif

TEST(Debugger, APathWithBlanksStaysOneWord) {
  const TempDir dir;
  const std::string debugger = copyChild(dir, "my tools/it's a debugger.exe");
  const std::string options = " record '" + dir.native("seen").string() + "' -P";
  ASSERT_TRUE(ut_attach_debugger(-7, debugger.c_str(), options.c_str()));
  ASSERT_TRUE(eventually([&] { return dir.exists("seen"); }));
  // The process id comes last, directly after the -P that ends the options. The helper took
  // "record" and the file name for itself.
  EXPECT_EQ(dir.read("seen"), "[-P][-7]");

  // Windows keeps the file until the program has ended.
  std::error_code busy;
  // The overload with an error code returns false instead of throwing while the file is busy, so
  // eventually() can try again.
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
    // The failed attempt left the current directory as it was, and the same object can be used
    // again. With `create`, both missing levels are made.
    change.change(dir.path("a/b").c_str(), /*create=*/true);
    EXPECT_FALSE(change.failed());
    EXPECT_EQ(std::filesystem::current_path(), dir.native("a/b"));
  }
  // The way back leads to the directory from before the object existed.
  EXPECT_EQ(std::filesystem::current_path(), start);
}

}  // namespace

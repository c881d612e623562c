/*
 * Starts programs through each layer of the spawning code and checks that arguments, output, exit
 * status and handles come through intact. Most tests let the helper child print its arguments in
 * brackets, so "[a b][c]" shows exactly where one word ended. Such a child is reached through
 * Child, through the gen_ functions, or through the ut_ runners that also involve the command
 * interpreter. Functions that hand out a process leave its handle to the caller, and
 * exitStatusOf() waits for it and closes it. Hooks, environment variables and the console belong
 * to the whole process, so they are changed for a scope or in a fresh process.
 */
#include "shared/process/spawn.h"

#include <gmock/gmock.h>

#include <memory>

#include "shared/core/scope_guard.h"
#include "shared/files/open.h"
#include "shared/files/temporary.h"
#include "shared/libcxxutil/process/interpreter.h"
#include "shared/libcxxutil/process/ut_spawn.h"
#include "shared/process/child.h"
#include "shared/process/command_line_quoting.h"
#include "shared/process/resources.h"
#include "shared/view_path/operations.h"
#include "support/code_page_932.h"
#include "support/fresh_process.h"
#include "support/scoped_env.h"
#include "support/stderr_of.h"

namespace {

using platform::kNoHandle;

// Every text of up to four of the characters that quoting is about, and what the child prints for them.
std::pair<Words, std::string> awkwardArguments() {
  Words words = {""};
  // The list grows while it is read, hence an index and no iterator. Each word shorter than four
  // characters adds five longer ones, and lengths never decrease, so the first word of four ends
  // the loop with all of them made: 1 + 5 + 25 + 125 + 625 = 781.
  for (size_t i = 0; words[i].size() < 4; ++i) {
    for (const char c : {'a', ' ', '\t', '"', '\\'}) words.push_back(words[i] + c);
  }
  words.insert(words.end(), {"a&b", "it's", "%PATH%", "*", "?", "x|y>z"});
  std::string printed;
  for (const std::string& word : words) printed += '[' + word + ']';
  return {words, printed};
}

// Takes ownership of `process` and closes it on return, so a caller may ask only once. The status
// starts at -1, which no child here is expected to give.
int exitStatusOf(int process) {
  const platform::OwnedHandle owned(process);
  int status = -1;
  EXPECT_EQ(gen_wait_processes(&status, true, kChildPatienceMs, &process, 1), process);
  return status;
}

TEST(Spawn, EveryArgumentArrivesAsItWasGiven) {
  auto [words, printed] = awkwardArguments();
  words.insert(words.begin(), "args");
  EXPECT_EQ(Child(words).run(), printed);
}

TEST(Spawn, ExecKeepsTheArgumentsToo) {
  auto [words, printed] = awkwardArguments();
  // The first child replaces itself with a second run of the helper, so the words pass through the
  // quoting of exec as well as that of the spawn.
  words.insert(words.begin(), {"exec", childPath(), "args"});
  EXPECT_EQ(Child(words).run(), printed);
}

TEST(Spawn, QuotedForms) {
  const std::pair<const char*, const char*> cases[] = {
      {"plain", "plain"},         {R"(x\)", R"(x\)"},           {"", R"("")"},
      {"a b", R"("a b")"},        {R"(a "b)", R"("a \"b")"},    {R"(a b\)", R"("a b\\")"},
      {R"(a\"b)", R"("a\\\"b")"}, {R"(a b\\)", R"("a b\\\\")"},
  };
  for (const auto& [argument, form] : cases) EXPECT_EQ(quoteArgumentIfNeeded(argument), form);
  // This one puts quotes around a word without blanks too, and so has to double the backslash at
  // the end.
  EXPECT_EQ(taken(gen_quote_arg(R"(C:\dir\)")), R"("C:\dir\\")");
  // Single-quoted parts become double-quoted with their inner quotes escaped. A part already in
  // double quotes and an escaped apostrophe stay as they are.
  EXPECT_EQ(taken(gen_cmdline_requote(R"(run 'a "b"' "it's" \'c)")), R"(run "a \"b\"" "it's" \'c)");
}

TEST(Spawn, QuotingTakesACharacterOfTwoBytesWhole) {
  // The character 表 is 95 5C; after it, only a backslash of its own is one.
  const std::pair<std::string, std::string> cases[] = {
      {"a \x95\x5c", "\"a \x95\x5c\""},
      {"\x95\x5c\"", "\"\x95\x5c\\\"\""},
      {"a \x95\x5c\\", "\"a \x95\x5c\\\\\""},
      {"a \x95", "\"a \x95\""},
  };
  // The test for lead bytes is passed in, so these cases do not depend on the machine's code page.
  // The last text ends in a lead byte with nothing after it, which must not swallow the closing
  // quote.
  for (const auto& [argument, form] : cases) EXPECT_EQ(quoteArgumentIfNeeded(argument, "", isLeadByteOf932), form);
  EXPECT_EQ(requoteCommand("run 'a \x95\x5c' \x95\x5c'b'", isLeadByteOf932), "run \"a \x95\x5c\" \x95\x5c\"b\"");
  // Where no byte leads one, each is a character.
  EXPECT_EQ(quoteArgumentIfNeeded("a \x95\x5c", "", [](unsigned char) { return false; }), "\"a \x95\x5c\\\"");
}

// Under Wine it runs once more with code page 932, which Wine takes from the locale.
TEST(Spawn, ACharacterOfTwoBytesArrivesWholeByEveryWayOfStartingAChild) {
  if (kOnWindows && !platform::isLeadByte(0x95)) GTEST_SKIP() << "The code page has no character 95 5C.";
  const TempDir dir;
  // It ends in the byte of a backslash. A shell-style text would take a real one there as quoting what follows.
  const std::string word = "a \x95\x5c";
  const std::string printed = "[" + word + "][next]";
  EXPECT_EQ(Child({"args", word, "next"}).run(), printed);
  EXPECT_EQ(Child({"exec", childPath(), "args", word, "next"}).run(), printed);
  // The runners below go through Windows command lines; elsewhere the two starts above are the
  // whole test.
  if (!kOnWindows) return;
  UTString text;
  ASSERT_TRUE(ut_run_to_string(&text, childLine("args '" + word + "' next").c_str(), true, false, nullptr, nullptr));
  EXPECT_EQ(text.view(), printed);
  EXPECT_EQ(gen_system_to_file(childLine("args '" + word + "' next").c_str(), dir.path("out").c_str()), 0);
  EXPECT_EQ(dir.read("out"), printed);
}

// In code page 932 the second byte of ソ (83 5C) and 表 (95 5C) is that of a backslash. Under Wine this runs in that
// code page too.
TEST(Spawn, ACommandFileRunsFromAFolderWhoseCharactersEndInTheByteOfABackslash) {
  if (!kOnWindows) GTEST_SKIP() << "There is no command interpreter here.";
  if (!platform::isLeadByte(0x83)) GTEST_SKIP() << "The code page has no characters 83 5C and 95 5C.";
  const TempDir dir;
  // Each name is given twice: as bytes of the code page, for the functions under test, and as
  // Unicode, for creating the folder without interpreting those bytes.
  const std::pair<std::string, std::u8string> folders[] = {{"\x83\x5c\x83\x74\x83\x67", u8"\u30bd\u30d5\u30c8"},
                                                           {"\x95\x5c\x8e\xa6", u8"\u8868\u793a"}};
  for (const auto& [folder, unicode] : folders) {
    // The path functions would take the second byte of ソ for a separator.
    ASSERT_TRUE(std::filesystem::create_directory(dir.native() / unicode));
    // The hook is a plain function pointer and cannot capture, so it reads the path from a static
    // string, which must be set before the hook is called.
    static std::string temporary;
    temporary = dir.path() + '\\' + folder;
    const ScopedValue hook(
        gen_tmpdir_hook, +[](const char*) { return temporary.c_str(); });
    char* line = nullptr;
    const OwnedString file(ut_make_command_file("@exit 7\r\n", &line));
    // The caller owns both results, the file name and the command line, and frees each.
    const OwnedString owned_line(line);
    ASSERT_TRUE(file);
    EXPECT_TRUE(std::string_view(file.get()).starts_with(temporary + '\\')) << file.get();
    // Status 7 can only come from the text of the command file, so it proves that the interpreter
    // found and read the file in that folder.
    EXPECT_EQ(gen_system_to_file(line, nullptr), 7) << line;
    UTString text;
    int status = -1;
    EXPECT_TRUE(ut_run_to_string(&text, line, true, true, nullptr, &status)) << line;
    EXPECT_EQ(status, 7) << line;
  }
}

// In code page 932 the second byte of ポ (83 7C) is that of '|', and of タ (83 5E) that of '^'. Under Wine this runs
// in that code page.
TEST(Spawn, ABatchFileTakesWordsWhoseCharactersEndInTheByteOfAnInterpreterCharacter) {
  if (!platform::isLeadByte(0x83)) GTEST_SKIP() << "The code page has no characters 83 7C and 83 5E.";
  const TempDir dir;
  const std::string port = "\x83\x7c\x81\x5b\x83\x67";
  const std::string data = "\x83\x66\x81\x5b\x83\x5e";
  const std::string printed = "[" + port + "][" + data + "]";
  {
    // A real program under that name, so that only a refusal can make the start fail.
    const ScopedEnv interpreter("COMSPEC", std::nullopt);
    const std::string batch = copyChild(dir, "a.bat");
    EXPECT_EQ(Child({"args", port, data}, batch).run(), printed);
    EXPECT_EQ(Child({"exec", batch, "args", port, data}).run(), printed);
    // The same word with a real '|' after it is refused, so the check tells the character from an
    // equal second byte.
    EXPECT_FALSE(Child({"args", port + "|"}, batch).start());
  }
  // This time a real batch file is run, so the words also have to pass the interpreter, which puts
  // them in place of %1 and %2.
  const std::string batch = dir.write("run.bat", "@" + childLine("args %1 %2\r\n"));
  EXPECT_EQ(Child({port, data}, batch).run(), printed);
}

TEST(Spawn, FindsAProgramAlongThePathWithoutItsExtension) {
  const TempDir dir;
  copyChild(dir, "my tools/finder.exe");
  const ScopedEnv path("PATH", dir.path("my tools"));
  // The name has neither folder nor extension: the folder comes from PATH, and the file found
  // there is finder.exe.
  EXPECT_EQ(Child({"args", "x"}, "finder").run(), "[x]");
}

TEST(Spawn, AnArgumentForABatchFileCannotStartAnotherCommand) {
  const TempDir dir;
  // Real programs under these names, so that only the refusal can make a start fail.
  const ScopedEnv interpreter("COMSPEC", std::nullopt);
  for (const char* name : {"a.bat", "b.CMD"}) {
    const std::string batch = copyChild(dir, name);
    // Blanks and commas are harmless once quoted, so these words must get through; the refusal
    // below concerns only characters that the interpreter acts on.
    EXPECT_EQ(Child({"args", "a b", "c,d"}, batch).run(), "[a b][c,d]");
    for (const char* argument : {"a&b", "a|b", "\"&b", ">b", "<b", "%X%", "!X!", "a^", "a\nb", "a\rb"}) {
      EXPECT_FALSE(Child({"args", argument}, batch).start()) << name << ' ' << argument;
      // Windows ignores dots and blanks at the end of a file name, so "a.bat. " opens a.bat as
      // well. A check that looked only at the last characters of the name would miss it.
      EXPECT_FALSE(Child({"args", argument}, batch + ". ").start()) << name << ' ' << argument;
    }
  }
}

TEST(Spawn, ExecDoesNotFindABatchFileForAnArgumentThatWouldStartACommand) {
  const TempDir dir;
  dir.write("bare.bat", "@exit 0\r\n");
  // The name has no extension, so that it is a batch file comes out only when the search finds
  // bare.bat. Had it been run, the status would be the 0 of its "exit 0".
  Child child({"exec", dir.path("bare"), "\"&exit"});
  child.run();
  EXPECT_NE(child.getExitStatus(), 0);
}

TEST(Spawn, TheInterpreterLineNamesTheInterpreterThatTheEnvironmentGives) {
  using Setting = std::optional<std::string>;
  // COMSPEC wins, then SYSTEMROOT, then WINDIR, and last a fixed path. Each row removes one more
  // variable, so the next source has to step in.
  const std::tuple<Setting, Setting, Setting, std::string> interpreters[] = {
      {"C:\\shell.exe", "S:", "W:", "C:\\shell.exe"},
      {std::nullopt, "S:", "W:", "S:\\system32\\cmd.exe"},
      {std::nullopt, std::nullopt, "W:", "W:\\system32\\cmd.exe"},
      {std::nullopt, std::nullopt, std::nullopt, "C:\\windows\\system32\\cmd.exe"},
  };
  for (const auto& [comspec, system_root, windows, interpreter] : interpreters) {
    const ScopedEnv a("COMSPEC", comspec);
    const ScopedEnv b("SYSTEMROOT", system_root);
    const ScopedEnv c("WINDIR", windows);
    EXPECT_EQ(taken(ut_interpreter_command("x")), interpreter + " /c 'x'");
  }
  const ScopedEnv comspec("COMSPEC", "C:\\shell.exe");
  // Only the first word is a program's name; a text with a double quote is taken as quoted already.
  EXPECT_EQ(taken(ut_interpreter_command("a/b c/d")), R"(C:\shell.exe /c 'a\\b c/d')");
  // Here the text is passed on without single quotes, so the changed separator is one backslash;
  // inside the single quotes above it is written twice.
  EXPECT_EQ(taken(ut_interpreter_command(R"(a/b "c/d")")), R"(C:\shell.exe /c a\b "c/d")");

  // The limit is exclusive: 31999 characters pass and 32000 do not. Null counts as short.
  EXPECT_FALSE(ut_cmdline_too_long(std::string(31999, 'x').c_str()));
  EXPECT_TRUE(ut_cmdline_too_long(std::string(32000, 'x').c_str()));
  EXPECT_FALSE(ut_cmdline_too_long(nullptr));
}

TEST(Spawn, TheInterpreterRunsBatchAndCommandFiles) {
  if (!kOnWindows) GTEST_SKIP() << "There is no command interpreter here.";
  const TempDir dir;
  const std::string batch = dir.write("my dir/run.bat", "@echo [%1][%2]\r\n");
  // The interpreter splits words at an equals sign too, so "c=d" is sent in quotes just like "a
  // b", and echo shows them. Echo ends its lines with CR LF, which Child turns into a single line
  // feed; the output files further down keep both bytes.
  EXPECT_EQ(Child({"a b", "c=d"}, batch).run(), "[\"a b\"][\"c=d\"]\n");
  EXPECT_EQ(Child({"a"}, batch).run(), "[a][]\n");
  // What a program that it starts writes reaches the pipes.
  const std::string starter = dir.write("starter.bat", "@" + childLine("args %1 %2\r\n"));
  // The quotes that came with %1 and %2 are now read by the helper, which receives the bare words
  // again.
  EXPECT_EQ(Child({"a b", "c=d"}, starter).run(), "[a b][c=d]");

  char* line = nullptr;
  const OwnedString file(ut_make_command_file("@exit 7\r\n", &line));
  ASSERT_TRUE(file);
  // The temporary owner lives until the whole statement is done, so the line stays valid during
  // the call and is freed afterwards.
  EXPECT_EQ(gen_system_to_file(OwnedString(line).get(), nullptr), 7);
  // The command file is still there after the run; deleting it is the caller's task.
  EXPECT_TRUE(std::filesystem::remove(file.get()));
}

// As in the library's usual host, a program with windows only.
TEST(Spawn, WithoutAConsoleTheRunnersGiveTheirChildrenOneWithoutAWindow) {
  if (!kOnWindows) GTEST_SKIP() << "Every process has a console here.";
  // Giving up the console cannot be limited to a scope, so it happens in a process that ends with
  // the test.
  inFreshProcess([] {
    giveUpConsole();
    ASSERT_FALSE(platform::hasConsole());
    const TempDir dir;
    // What a program that the batch file starts writes reaches the runner's output.
    const std::string batch = dir.write("starter.bat", "@" + childLine("args a b\r\n"));
    const std::string line = '"' + batch + '"';
    // Without an output file name the runner's child writes to this process's own standard output,
    // where the capture picks it up.
    const auto to_stdout = +[](const char* command) {
      int process = 0;
      return ut_run_to_file(command, &process, nullptr, true, false, nullptr, false, nullptr) ? exitStatusOf(process)
                                                                                              : -1;
    };
    for (const auto run :
         {+[](const char* command) { return gen_system_to_file(command, nullptr); }, gen_system, to_stdout}) {
      // The capture redirects the descriptor itself and not just the stream of this process, so it
      // also catches what a child writes to an inherited output.
      testing::internal::CaptureStdout();
      EXPECT_EQ(run(line.c_str()), 0);
      EXPECT_EQ(testing::internal::GetCapturedStdout(), "[a][b]");
    }
    EXPECT_EQ(Child({}, batch).run(), "[a][b]");
  });
}

// Each starts a command line with its output going to the file `out`, and gives its exit status or -1.
using LineStarter = int (*)(const std::string& line, const std::string& out, const std::string& directory);

// Passes one handle for both output streams. `file` stays open until the status has been fetched
// and is closed on return.
int startedInto(const std::string& line, const std::string& out, const std::string&) {
  const platform::OwnedHandle file = platform::createOutputFile(out.c_str());
  int process = 0;
  return gen_spawn_cmdline(line.c_str(), &process, kNoHandle, file.get(), file.get(), 0) ? exitStatusOf(process) : -1;
}

// The runner opens the output file by name, unlike startedInto(), and a null `directory` leaves
// the child in the current one. A failed start gives -1, which differs from each status expected
// here.
int runToFile(const std::string& line, const std::string& out, const char* directory) {
  int process = 0;
  return ut_run_to_file(line.c_str(), &process, nullptr, true, true, out.c_str(), false, directory)
             ? exitStatusOf(process)
             : -1;
}

// The interpreter keeps the quotes of a command only in rare cases, and reads the name of a folder such as these as
// commands where it drops them.
TEST(Spawn, TheInterpreterRunsTheCallersLinesAsWrittenAndTheLibrarysWhateverTheFolder) {
  if (!kOnWindows) GTEST_SKIP() << "There is no command interpreter here.";
  const TempDir dir;
  // All starters share one signature so that one loop can try each line with each of them; those
  // without a directory ignore that parameter. The names serve the failure messages and the choice
  // made in the loop.
  const std::pair<const char*, LineStarter> text_starters[] = {
      {"gen_system_to_file", [](const std::string& line, const std::string& out,
                                const std::string&) { return gen_system_to_file(line.c_str(), out.c_str()); }},
      {"gen_spawn_cmdline", startedInto},
      {"ut_run_to_file", [](const std::string& line, const std::string& out,
                            const std::string&) { return runToFile(line, out, nullptr); }},
      {"ut_run_to_file in a directory",
       [](const std::string& line, const std::string& out, const std::string& directory) {
         return runToFile(line, out, directory.c_str());
       }},
  };
  int runs = 0;
  // Blanks, parentheses and '@' mean something to the interpreter; the plain name still has a
  // blank, so no folder here works without quotes.
  for (const std::string folder : {"my (dir)", "a@b c", "plain dir"}) {
    const std::string batch = dir.write(folder + "/run.bat", "@echo [%1]\r\n");
    EXPECT_EQ(Child({"a"}, batch).run(), "[a]\n") << folder;
    EXPECT_EQ(Child({}, batch).run(), "[]\n") << folder;

    // A command file goes where temporary files go.
    static std::string temporary;
    temporary = dir.path(folder);
    const ScopedValue hook(
        gen_tmpdir_hook, +[](const char*) { return temporary.c_str(); });
    char* command_file_line = nullptr;
    const OwnedString file(ut_make_command_file("@echo [file]\r\n@exit 7\r\n", &command_file_line));
    const OwnedString owned_line(command_file_line);
    ASSERT_TRUE(file) << folder;
    // Asks the file system whether both are the same folder, so a different spelling of the path
    // does not matter.
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::path(file.get()).parent_path(), dir.native(folder)));
    // Split into arguments.
    for (const auto& [line, exit_status, printed] :
         {std::tuple<std::string, int, std::string>{'"' + batch + "\" a", 0, "[a]\n"},
          {command_file_line, 7, "[file]\n"}}) {
      // This runner gives text with plain line feeds, whereas the files read below contain CR LF.
      UTString text;
      int status = -1;
      EXPECT_TRUE(ut_run_to_string(&text, line.c_str(), true, true, nullptr, &status)) << line;
      EXPECT_EQ(status, exit_status) << line;
      EXPECT_EQ(text.view(), printed) << line;
    }

    // In the first form the interpreter removes the outermost quotes after "/c", which leaves the
    // quoted batch file and its quoted argument. The command file's line uses shell-style quotes
    // and is therefore marked as not in Windows style. Per folder that makes 6 lines with 4
    // starters, less the one pair left out, so 23 runs.
    const struct {
      std::string line;
      int status;
      std::string printed;
      bool in_windows_style;
    } lines[] = {
        // As a caller writes them, to run as they would when typed after the "/c".
        {"cmd /c \"\"" + batch + "\" \"a b\"\"", 0, "[\"a b\"]\r\n", true},
        {"cmd /c \"echo \"a b\"\"", 0, "\"a b\"\r\n", true},
        {"cmd /c \"echo [a]&& echo run.bat\"", 0, "[a]\r\nrun.bat\r\n", true},
        // Those whose command for the interpreter the library composes: a batch file's, and that of a command file.
        {'"' + batch + "\" a", 0, "[a]\r\n", true},
        {'"' + batch + '"', 0, "[]\r\n", true},
        {command_file_line, 7, "[file]\r\n", false},
    };
    for (const auto& [line, status, printed, in_windows_style] : lines) {
      for (const auto& [name, start] : text_starters) {
        // The command after a directory is in Windows style.
        if (!in_windows_style && std::string_view(name).ends_with("directory")) continue;
        // A new file each time: under Wine the hidden console of a child may hold it for a moment after its end.
        const std::string out = "out" + std::to_string(++runs);
        EXPECT_EQ(start(line, dir.path(out), dir.path(folder)), status) << name << ": " << line;
        EXPECT_EQ(dir.read(out), printed) << name << ": " << line;
      }
    }
  }
}

TEST(Spawn, ACommandFileHoldsExactlyItsText) {
  // Mixes both kinds of line end and has none after the last line, so any conversion or added line
  // end would show.
  const std::string text = "@echo a\r\n@echo b\n@exit 0";
  char* line = nullptr;
  const OwnedString file(ut_make_command_file(text.c_str(), &line));
  const OwnedString owned_line(line);
  ASSERT_TRUE(file);
  {
    // Binary mode matters: on Windows, text mode would read CR LF as one character and hide a
    // change. The block closes the stream before the file is removed, since Windows keeps a file
    // that is open.
    const OwnedStream stream(gen_fopen(file.get(), "rb"));
    ASSERT_TRUE(stream);
    char bytes[64] = {};
    // The text has 24 bytes, so 64 leave room to notice anything added.
    EXPECT_EQ(std::string(bytes, std::fread(bytes, 1, sizeof bytes, stream.get())), text);
  }
  EXPECT_EQ(V_remove(file.get()), 0);
}

TEST(Spawn, OutputReplacesAllOfAnOlderFile) {
  const TempDir dir;
  const std::string file = dir.write("out", std::string(100, 'x'));
  // The new output has 8 characters; if the file were only overwritten from its start, 92 of the
  // old ones would follow.
  EXPECT_EQ(gen_system_to_file(childLine("args 'a b' c").c_str(), file.c_str()), 0);
  EXPECT_EQ(dir.read("out"), "[a b][c]");
}

TEST(Spawn, ACommandCanNameItsDirectory) {
  const TempDir dir;
  const std::string file = dir.write("my dir/out", "");
  // A leading "cd ... ;" is taken as the directory for the command after it. The output file is
  // named by its full path, so the change does not affect where it is.
  EXPECT_EQ(gen_system_to_file(("cd '" + dir.path("my dir") + "' ; " + childLine("cwd")).c_str(), file.c_str()), 0);
  EXPECT_EQ(dir.read("my dir/out"), "my dir");
}

TEST(Spawn, MalformedCommandsFail) {
  for (const char* text : {"", "  ", "cd C:\\tmp", "cd . ;  ", "\"unclosed x", "no-such-program x"}) {
    // Starts as 1 so that the 0 expected below shows that a failed start resets it. The texts are
    // empty or blank, change directory without a command to follow, leave a quote open, or name no
    // program.
    int process = 1;
    EXPECT_EQ(gen_spawn_cmdline(text, &process, kNoHandle, kNoHandle, kNoHandle, 0), 0) << text;
    EXPECT_EQ(process, 0) << text;
  }
}

TEST(Spawn, TheRunnersGiveTheStatusAndLeaveNoHandleOpen) {
  const TempDir dir;
  const auto run_all = [&] {
    EXPECT_EQ(gen_system(childLine("exit 3").c_str()), 3);
    // The child writes "err;" to its stderr, and with the option "q" none of it may come through,
    // while the status still does.
    EXPECT_EQ(stderrOf([] { EXPECT_EQ(gen_system_opts(childLine("both 4").c_str(), "q"), 4); }), "");
    EXPECT_EQ(gen_system("no-such-program"), -1);
    EXPECT_EQ(gen_system_to_file(childLine("exit 5").c_str(), dir.path("out").c_str()), 5);
    EXPECT_EQ(gen_system_to_file("no-such-program", dir.path("out").c_str()), -1);
    // The folder of the output file is missing, so the command fails with -1 and the child's
    // status 5 is never seen.
    EXPECT_EQ(gen_system_to_file(childLine("exit 5").c_str(), dir.path("missing/out").c_str()), -1);
  };
  run_all();
  const int before = openHandles();
  // The first round may leave things open that the system sets up once; only the second has to end
  // with the same count.
  run_all();
  EXPECT_EQ(openHandles(), before);
}

TEST(Spawn, TheShorterFormsStartTheSameWay) {
  const TempDir dir;
  const std::string child = childPath();
  int process = 0;
  // The array must end with a null pointer. "seen" is a relative name, so it appears in `dir` only
  // if the child was really started there.
  const char* const recording[] = {child.c_str(), "record", "seen", "x y", nullptr};
  ASSERT_NE(gen_spawnvp_cwd(child.c_str(), recording, dir.path().c_str(), &process, kNoHandle, kNoHandle, kNoHandle, 0),
            0);
  EXPECT_EQ(exitStatusOf(process), 0);
  EXPECT_EQ(dir.read("seen"), "[x y]");

  const char* const exiting[] = {child.c_str(), "exit", "5", nullptr};
  ASSERT_NE(gen_spawnvp(child.c_str(), exiting, &process, kNoHandle, kNoHandle, kNoHandle, 0), 0);
  EXPECT_EQ(exitStatusOf(process), 5);
  // Without an argument it has nothing to do.
  ASSERT_NE(gen_spawn_program(child.c_str(), &process, kNoHandle, kNoHandle, kNoHandle, 0), 0);
  EXPECT_EQ(exitStatusOf(process), 3);
  EXPECT_EQ(gen_spawn_program(dir.path("missing.exe").c_str(), &process, kNoHandle, kNoHandle, kNoHandle, 0), 0);
  // A failed start also leaves no handle that someone would have to close.
  EXPECT_EQ(process, 0);
}

TEST(Spawn, AWaitNamesTheProcessThatEnded) {
  Child staying({"linger"});
  Child leaving({"exit", "9"});
  ASSERT_TRUE(staying.start() && leaving.start());
  const int processes[] = {staying.getPid(false), leaving.getPid(false)};
  int status = 0;
  // Waiting for any of the two returns the handle of the one that ended, here the second.
  EXPECT_EQ(gen_wait_processes(&status, false, kChildPatienceMs, processes, 2), processes[1]);
  EXPECT_EQ(status, 9);
  // Now both must end, and the lingering child does not, so the limit of 30 ms passes and the
  // result is 0. A wait that fails gives -1, which keeps the two apart.
  EXPECT_EQ(gen_wait_processes(&status, true, 30, processes, 2), 0);
  EXPECT_EQ(gen_wait_processes(&status, false, 0, &kNoHandle, 1), -1);
}

TEST(Spawn, RunningToAFileAppendsAndTakesInput) {
  const TempDir dir;
  const std::string log = dir.write("log", "old;");
  int process = 0;
  UTPipeHandle* input = nullptr;
  ASSERT_TRUE(
      ut_run_to_file(childLine("echo").c_str(), &process, &input, true, true, log.c_str(), false, dir.path().c_str()));
  const std::unique_ptr<UTPipeHandle> owned(input);
  int put = 0;
  // The helper stops at "$", so only "new" is echoed. It lands after "old;" because this call
  // appends, whereas gen_system_to_file() replaces the file.
  EXPECT_TRUE(input->write(&put, "new$", 4));
  EXPECT_EQ(exitStatusOf(process), 0);
  EXPECT_EQ(dir.read("log"), "old;new");
}

TEST(Spawn, PipesCarryBytesUntilTheirEnd) {
  int process = 0;
  UTPipeHandle* input = nullptr;
  UTPipeHandle* output = nullptr;
  ASSERT_TRUE(
      ut_spawn_command_line(childLine("echo").c_str(), &process, &input, &output, nullptr, false, nullptr, false));
  const std::unique_ptr<UTPipeHandle> owned(output);
  EXPECT_FALSE(output->hasInput());
  int count = 0;
  EXPECT_TRUE(input->write(&count, "abcdefg", 7));
  // Closing the input is what ends the child. If it stayed open, the child would go on waiting for
  // more and the loop below would never see the end of the output.
  delete input;

  std::string text;
  // Appending `buffer` as a string relies on read() ending it with a zero, so a buffer of 4 brings
  // at most 3 characters and the 7 letters need at least three reads. At the end of the output
  // read() returns false and the pipe is closed.
  for (char buffer[4]; output->read(&count, buffer, sizeof buffer);) text += buffer;
  EXPECT_EQ(text, "abcdefg");
  EXPECT_FALSE(output->isOpen());
  EXPECT_EQ(exitStatusOf(process), 1);  // it met the end of its input
}

TEST(Resources, OnlyAPositiveSettingOverridesTheProcessorCount) {
  const int machine = platform::processorCount();
  EXPECT_GT(machine, 0);
  // The setting may be hexadecimal: 0x101 is 257. Zero, a negative number and a text that is no
  // number leave the machine's own count in force.
  for (const auto& [setting, count] : {std::pair{"0x101", 257}, {"0", machine}, {"-3", machine}, {"abc", machine}}) {
    const ScopedEnv variable("TWK_NUM_HOST_PROCESSORS", setting);
    EXPECT_EQ(gen_num_host_processors(), count) << setting;
  }
}

TEST(Resources, TheProcessorTimeLimitIsTheSystems) {
  Child limited({"limit", "7"});
  const std::string held = limited.run();
  EXPECT_THAT(held, testing::EndsWith("[this]"));
  // Wine keeps a job's limits, but reports none of them.
  if (!kOnWindows) {
    EXPECT_EQ(held, "[7][on][this]");
  }
  EXPECT_EQ(limited.err(), "");

  Child refused({"refused_limit", "20"});
  // The child must stop at the refusal: no output, status 1 and the reason on stderr.
  EXPECT_EQ(refused.run(), "");
  EXPECT_EQ(refused.getExitStatus(), 1);
  EXPECT_THAT(refused.err(), testing::HasSubstr(kOnWindows ? "could not create a job object"
                                                           : "could not set information of job object: 1"));
}

TEST(Resources, TheProcessorTimeLimitEndsAProcess) {
  if (kOnWindows) GTEST_SKIP() << "Wine accepts a job's time limit but does not enforce it.";
  Child child({"spin", "1"});
  EXPECT_EQ(child.run(), "");
  EXPECT_EQ(child.err(), "");
  // The child prints nothing, so a status other than 0 is the only sign that the limit of 1 ended
  // it.
  EXPECT_NE(child.getExitStatus(), 0);
}

}  // namespace

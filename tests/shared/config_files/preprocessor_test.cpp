/*
 * Checks the % directives of config files: conditionals, definitions, messages, and the functions
 * an expression may call. A faulty directive is reported and the read goes on, so the expected
 * trees still hold attributes from later lines although the read fails in the end. Function
 * results are made visible through %eval R and r = ${R}, with the fixture's hooks answering for
 * the host program.
 */
#include <map>

#include "reading.h"
#include "shared/directories/program_directory.h"
#include "shared/text/duplicate.h"
#include "support/fresh_process.h"

namespace {

using Preprocessor = Reading;

TEST_F(Preprocessor, Conditionals) {
  // A condition that cannot change the outcome is not evaluated: after a taken %if or inside a
  // skipped block, %elif NONE gives no message, while after a plain %if 0 it reports NONE.
  // Directives such as %define and %error do nothing in a skipped block, so K stays 1.
  expectReads({
      {"%if 0\na = 1\n%elif 1\nb = 1\n%elsif 1\nc = 1\n%else\nd = 1\n%endif\ne = 1", "b=1 e=1"},
      {"  % if 0\n%elseif 0\n%else\na = 1\n%elif 1\nb = 1\n%endif", "a=1"},
      {"%if 0\n%if 1\na = 1\n%else\nb = 1\n%endif\n%endif", ""},
      {"%define A\n%ifdef A\na = 1\n%endif\n%ifdef a\nb = 1\n%endif", "a=1"},
      {"%if 1\n%elif NONE\n%endif\n%if 0\n%if NONE\n%elif NONE\n%endif\n%endif", ""},
      {"%define K 1\n%if 0\n%define K 2\n%eval K 3\n%undef K\n%info i\n%warning w\n%error e\n%endif\nk = ${K}", "k=1"},
  });
  expectFails({{"%if 0\n%elif NONE\n%endif", "", "E: macro not defined(NONE) ..."}});
}

TEST_F(Preprocessor, DefinitionsAndMessages) {
  // %eval stores its result as hexadecimal text of up to 64 bits: 2*3 is 6, N+5 is then 11 or 0xb,
  // and -1 becomes sixteen f. A quoted # belongs to the value. Message text is not taken as a
  // format, so %s is printed as it stands.
  expectReads({
      {"%define A  x '#' y  # note\na = \"$A\"", "a=\"x '#' y\""},
      {"%eval N 2*3 # note\n%eval N N+5\n%eval M -1\na = \"$N $M\"", "a=\"0xb 0xffffffffffffffff\""},
      {"%info  hello %s \n%echo e\n%warning w\na = 1", "a=1", "I:   hello %s\nI:  e\nW:  w"},
  });
}

// The read goes on, and then fails.
TEST_F(Preprocessor, AnErrorDirectiveOrAnOpenConditionalFailsTheRead) {
  dir.write("inner", "%error in include\n%if 1");
  // Of several open conditionals only the innermost is named, by its text. One left open by an
  // included file does not stop the including file, whose b is still stored.
  expectFails({
      {"%error  stop here \na = 1\n%error", "a=1", "E:   stop here\nE: "},
      {"%if 1\n%ifdef X\na = 1", "", "E: unclosed if or ifdef, opened on line:\n\t\"%ifdef X\"."},
      {"a = 1\n%include \"inner\"\nb = 2", "a=1 b=2",
       "E:  in include\nE: unclosed if or ifdef, opened on line:\n\t\"%if 1\"."},
  });
}

// A malformed include would drop its file: the read must not pass for whole.
TEST_F(Preprocessor, AFaultyDirectiveIsReportedAndTheReadGoesOnAndFails) {
  // A malformed %include is reported even under %if 0. A faulty part of an expression counts as 0:
  // "1 +" is 1, so that %if is taken, and "(2" is 0.
  expectFails({
      {" %pragma x\na = 1", "a=1", "E: illegal directive: \"%pragma x\""},
      {"%include \"\"\n%include <x\n%if 0\n%include x\n%endif", "",
       "E: illegal directive: \"%include \"\"\"\nE: illegal directive: \"%include <x\"\n"
       "E: illegal directive: \"%include x\""},
      {"%elif 1\n%else\n%endif", "",
       "E: unexpected directive: elif\nE: unexpected directive: else\nE: unexpected directive: endif"},
      {"%if 0\n%else\n%else\na = 1\n%endif", "a=1", "E: unexpected directive: else"},
      {"%define A\n%ifdef A B\na = 1\n%endif\n%undef A # c", "a=1",
       "E: Unexpected token(s): B\n\nE: Unexpected token(s): # c\n"},
      {"%if 1 +\na = 1\n%endif\n%eval N (2\nb = ${N}", "a=1 b=0",
       "E: parse error: near: \"\"\nE: parse error: near: \"(2\""},
  });
}

TEST_F(Preprocessor, Functions) {
  dir.write("there", "");
  hooks.is_defined = [](void*, const char* name) { return name[0] == 'H'; };
  // Answers 0x20, which is 32, for any name but HNULL, so env(ANY) is 32 even though is_defined
  // denies ANY.
  hooks.get_value = [](void*, const char* name) { return std::string(name) == "HNULL" ? nullptr : "0x20"; };
  hooks.eval_cmd = [](void*, const char* command) { return gen_strdup(command); };
  const std::string macros = "%define EMPTY\n%define TEN 0xA\n%define ZERO 0\n%define CHIP abc\n%define ALIAS abc\n";

  // definedtoval compares numbers, so 0xA equals both 10 and octal 012, while an undefined macro
  // does not even equal 0. For streq and strpref a match with one of the later arguments is
  // enough, and such an argument may be a macro, as ALIAS is, or plain text.
  const std::map<std::string, int> values = {
      {"defined(EMPTY)", 1},
      {"defined(NONE)", 0},
      {"defined(HOOKED)", 1},
      {"HOOKED + HNULL", 32},
      {"notempty(EMPTY) + notempty(NONE)", 0},
      {"notempty(ZERO)", 1},
      {"istrue(TEN) + is_true(TEN)", 2},
      {"istrue(ZERO) + istrue(NONE) + istrue(CHIP)", 0},
      {"definedtoval(TEN, 10) + defined_to_val(TEN, \"012\")", 2},
      {"definedtoval(TEN, 11) + definedtoval(NONE, 0)", 0},
      {"env(ANY) + env(HNULL)", 32},
      {"eval_cmd(\"017\") + eval_cmd(\"\")", 15},
      {"fileexists(\"${__DIR__}/there\") + file_exists(\"${__DIR__}/absent\")", 1},
      {"streq(CHIP, x, abc) + streq(CHIP, ALIAS)", 2},
      {"streq(CHIP, ab, ABC)", 0},
      {"strpref(CHIP, x, ab) + strprefix(CHIP, abcd)", 1},
      {"0 && streq(NONE, x)", 0},
  };
  for (const auto& [expression, value] : values) {
    expectReads({{macros + "%eval R " + expression + "\nr = ${R}", "r=" + std::to_string(value)}});
  }

  const std::map<std::string, std::string> faults = {
      {"defined()", "too many arguments defined"}, {"definedtoval(A, 1, 2)", "too many arguments definedtoval"},
      {"streq(A)", "too few arguments streq"},     {"streq(NONE, x)", "macro not defined(NONE) ..."},
      {"strlen(A)", "unknown function: strlen"},
  };
  for (const auto& [expression, message] : faults) {
    expectFails({{"%eval R " + expression + "\nr = ${R}", "r=0", "E: " + message}});
  }
}

TEST_F(Preprocessor, WithoutHooksTheHostsFunctionsGiveNothing) {
  const std::string text = "%eval R env(HOME) + eval_cmd(\"5\") + defined(HOME)\nr = ${R}";
  expectReads({{text, "r=0"}});  // with a record that holds no hooks
  ut_attr_file document("test", nullptr, false);
  EXPECT_TRUE(read(document, text));
  EXPECT_EQ(treeOf(document), "r=0");
}

// Directory macros whose values are missing from every table are asked of the installation.
TEST(IncludePaths, FallBackOnTheInstallationsDirectories) {
  // The program directory is state of the whole process, so this test changes it in a process of
  // its own.
  inFreshProcess([] {
    const TempDir dir;
    gen_setprogdir(dir.path().c_str());
    dir.write("x", "a += \"x\"");
    dir.write("defaults/y", "a += \"y\"");
    dir.write("target/z", "a += \"z\"");
    ut_attr_file document("test", nullptr, false);
    for (const char* name : {"__TOOLS_DIR__", "__TOOLS_DEFAULTS_DIR__", "__VARNO_TARGET_DIR__"}) {
      // The name is known but has no text, so the lookup moves on to the program directory and its
      // subdirectories.
      document.defineMacro(name, nullptr);
    }
    EXPECT_TRUE(document.read(dir.write("f",
                                        "%include \"${__TOOLS_DIR__}/x\"\n"
                                        "%include \"${__TOOLS_DEFAULTS_DIR__}/y\"\n"
                                        "%include \"${__VARNO_TARGET_DIR__}/z\"")
                                  .c_str()));
    EXPECT_EQ(treeOf(document), "a=\"xyz\"");
  });
}

}  // namespace

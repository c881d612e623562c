#include "shared/switches/gen_switch.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <string>

#include "shared/core/allocation.h"
#include "shared/switches/switch_sources.h"
#include "support/arguments.h"
#include "support/fresh_process.h"
#include "support/scoped_env.h"
#include "support/stderr_of.h"

GEN_SWITCH(Off, false);
GEN_SWITCH(On, true);

namespace {

using testing::ElementsAre;
using testing::ExitedWithCode;
using testing::HasSubstr;

std::string stateOf(GSwitch& gsw) {
  const bool value = gen_switch_get(&gsw);
  return (value ? "1 " : "0 ") + std::string(gen_switch_source_name(&gsw));
}

// Returns the warnings.
std::string finishStartup(Arguments&& arguments = {"prog"}) {
  return stderrOf([&] { gen_switch_init_end(&arguments.argc, &arguments.argv); });
}

TEST(Switches, AllOfTheModuleAreListedByBucketAndFoundInAnyCase) {
  inFreshProcess([] {
    EXPECT_EQ(gen_switch_find("Off"), nullptr);
    EXPECT_EQ(stateOf(On), "1 Compiled In");
    EXPECT_EQ(gen_switch_find("oFF"), &Off);
    EXPECT_EQ(gen_switch_find("Of"), nullptr);

    int count = 0;
    GSwitch** all = nullptr;
    gen_switch_list(&count, &all);
    const Owned<GSwitch*> owner(all);
    std::vector<GSwitch*> listed(all, all + count);
    EXPECT_THAT(listed, testing::Contains(gen_switch_find("SampleGSwitch")));
    std::erase_if(listed, [](GSwitch* gsw) { return gsw != &On && gsw != &Off; });
    EXPECT_THAT(listed, ElementsAre(&On, &Off));  // buckets 4217 and 4293
  });
}

TEST(Switches, ChangingOneThatWasReadGetsWarnings) {
  inFreshProcess([] {
    const auto change = [](GSwitch& gsw, bool value) { return stderrOf([&] { gen_switch_set(&gsw, value); }); };
    gen_switch_get(&On);
    finishStartup();
    EXPECT_EQ(change(Off, false), "");
    EXPECT_EQ(stateOf(Off), "0 Compiled In");
    EXPECT_EQ(change(Off, true), "warning: Changing switch Off which has been used in the past.\n");
    EXPECT_EQ(stateOf(Off), "1 Runtime");
    EXPECT_EQ(change(On, false),
              "warning: Attempting to modify switch On that was used before being initialized.\n"
              "warning: Changing switch On which has been used in the past.\n");
    EXPECT_THAT(gen_switch_remembered_args(), ElementsAre());
  });
}

TEST(Switches, RecordsOfOneDefinitionShareTheirValue) {
  inFreshProcess([] {
    static GSwitch first = {.name = "Foo", .file = "src/a.h", .line = 3};
    static GSwitch again = {.name = "FOO", .file = "SRC\\A.h", .line = 3};
    gen_switch_register(&first);
    gen_switch_set(&again, true);
    EXPECT_EQ(stateOf(first), "1 Runtime");
    EXPECT_EQ(stateOf(again), "1 Runtime");
  });
}

TEST(Switches, TwoDefinitionsOfANameAreFatal) {
  const auto define_again = [](const char* file, int line) {
    GSwitch records[] = {{.name = "Foo", .file = "a.h", .line = 3}, {.name = "Foo", .file = file, .line = line}};
    for (GSwitch& gsw : records) gen_switch_register(&gsw);
  };
  EXPECT_EXIT(define_again("b.h", 3), ExitedWithCode(1), HasSubstr("Foo is defined in multiple files (b.h, a.h)"));
  EXPECT_EXIT(define_again("a.h", 9), ExitedWithCode(1), HasSubstr("multiple lines of the same file: a.h#(9,3)"));
}

TEST(Switches, OneThatMissedStartUpReadsTrueAndCannotRegister) {
  const auto use_late = [] {
    GSwitch late = {.name = "Late"};
    Arguments arguments = {"prog"};
    gen_switch_init_end(&arguments.argc, &arguments.argv);
    gen_switch_set(&late, false);
    if (gen_switch_get(&late)) gen_switch_register(&late);
  };
  EXPECT_EXIT(use_late(), ExitedWithCode(1),
              HasSubstr("error: Unregistered switch Late is being modified after switch initialization is complete.\n"
                        "error: Unregistered switch Late is being used after switch initialization is complete.\n"
                        "fatal: Switch Late being registered after initialization is complete.\n"));
}

TEST(SwitchSources, TheEnvironmentCountsOnlyWithASingleDigit) {
  inFreshProcess([] {
    static GSwitch records[] = {{.name = "A"}, {.name = "B"}, {.name = "C"}, {.name = "D"}, {.name = "E"}};
    const char* const settings[] = {"1", "0", "01", "true", "1 "};
    for (size_t i = 0; i < std::size(records); ++i) {
      const ScopedEnv variable(std::string("TWK_GSW_") + records[i].name, settings[i]);
      EXPECT_EQ(stateOf(records[i]), i == 0 ? "1 Environment Variable" : "0 Compiled In") << settings[i];
    }
  });
}

TEST(SwitchSources, ArgumentsAreAppliedRemovedRememberedAndExported) {
  inFreshProcess([] {
    Arguments arguments = {"prog",     "-TWKXoff", "-TWKArgZOn", "file", "-TWKArgXFoo",
                           "-TWKZBar", "-twkxOn",  "-TWKX",      "--",   "-TWKZOff"};
    EXPECT_EQ(finishStartup(std::move(arguments)),
              "warning: No TWK switch found for Bar, ignoring\n"
              "warning: No TWK XSwitch name specified, ignoring argument.\n");
    EXPECT_THAT(arguments.now(), ElementsAre("prog", "file", "-twkxOn", "--", "-TWKZOff"));
    EXPECT_EQ(arguments.argv[arguments.argc], nullptr);
    EXPECT_THAT(gen_switch_remembered_args(), ElementsAre("-TWKArgXoff", "-TWKArgZOn", "-TWKArgXFoo", "-TWKArgZBar"));
    EXPECT_STREQ(std::getenv("TWK_GSW_Foo"), "1");
    EXPECT_STREQ(std::getenv("TWK_GSW_On"), "0");

    finishStartup({"prog", "-TWKXOn"});  // too late
    EXPECT_EQ(stateOf(Off), "1 Command Line");
    EXPECT_EQ(stateOf(On), "0 Command Line Arg");
  });
}

TEST(SwitchSources, AChangeByNameIsHandedOnLikeAnArgument) {
  inFreshProcess([] {
    const auto change = [](const char* name, bool quiet) {
      bool taken = false;
      const std::string messages = stderrOf([&] { taken = gen_switch_set_by_name(name, true, quiet); });
      return (taken ? "taken " : "refused ") + messages;
    };
    EXPECT_EQ(change("Off", true),
              "refused error: Attempted to modify switch by name before initialization is done.\n");
    finishStartup();
    gen_switch_get(&Off);
    EXPECT_EQ(change("", true), "refused ");
    EXPECT_EQ(change("Foo", false), "refused warning: Unknown switch name Foo, ignoring.\n");
    EXPECT_EQ(change("Foo", true), "taken ");
    EXPECT_EQ(change("Off", false), "taken warning: Changing switch Off which has been used in the past.\n");
    EXPECT_EQ(stateOf(Off), "1 Runtime");
    EXPECT_STREQ(std::getenv("TWK_GSW_Off"), "1");

    Arguments child = {"child", "file"};
    ASSERT_EQ(gen_switch_insert_remembered_args(&child.argc, &child.argv, /*release_old=*/false), 2);
    EXPECT_THAT(child.now(), ElementsAre("child", "-TWKArgXFoo", "-TWKArgXOff", "file"));
    EXPECT_EQ(child.argv[4], nullptr);
    for (void* block : std::initializer_list<void*>{child.argv[1], child.argv[2], child.argv}) gen_free(block);
  });
}

}  // namespace

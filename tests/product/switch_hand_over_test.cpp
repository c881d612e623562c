#include <gmock/gmock.h>

#include "driver_copy.h"
#include "shared/startup/shared_library.h"
#include "shared/switches/switch_sources.h"
#include "support/arguments.h"
#include "support/fresh_process.h"
#include "support/scoped_env.h"

GEN_SWITCH(OnlyInTheProgram, false);

namespace {

constexpr const char* kSample = "SampleGSwitch";
constexpr const char* kLogArgs = "HalyxLogArgsOnStartup";

TEST(HandOver, TheFileBeatsTheEnvironment) {
  const ScopedEnv sample("TWK_GSW_SampleGSwitch", "1");
  const ScopedEnv log_args("TWK_GSW_HalyxLogArgsOnStartup", "0");
  DriverCopy driver;
  driver.writeGswFile("HalyxLogArgsOnStartup 1");
  EXPECT_EQ(driver.open(), "");
  EXPECT_EQ(driver.stateOf(kSample), "1 Environment Variable");
  EXPECT_EQ(driver.stateOf(kLogArgs), "1 GSW File");
}

TEST(HandOver, TheLoadersArgumentsBeatTheFileAndEachModuleHasItsOwnRecords) {
  inFreshProcess([] {
    Arguments arguments = {"prog", "-TWKXSampleGSwitch", "-TWKXOnlyInTheProgram"};
    gen_switch_init_end(&arguments.argc, &arguments.argv);
    DriverCopy driver;
    driver.writeGswFile("SampleGSwitch 0\nOnlyInTheProgram 1\n");
    EXPECT_EQ(driver.open(), "warning: Unknown switch specified in .gsw file: OnlyInTheProgram\n");
    EXPECT_EQ(driver.stateOf(kSample), "1 Command Line Arg");
    EXPECT_EQ(driver.stateOf("OnlyInTheProgram"), "absent");

    EXPECT_STREQ(gen_switch_source_name(gen_switch_find(kSample)), "Command Line");
    gen_switch_set(gen_switch_find(kSample), false);
    EXPECT_EQ(driver.stateOf(kSample), "1 Command Line Arg");
  });
}

TEST(HandOver, OnlyTheHostsFirstCallCountsAndItsVectorIsLeftAlone) {
  inFreshProcess([] {
    DriverCopy driver;
    driver.load();
    const auto callback = reinterpret_cast<void (*)(const char*, int, char**)>(
        twk_resolve_shared_library_func(driver.handle(), "GSwitch_SORegistrationCallback"));
    ASSERT_NE(callback, nullptr);
    const Arguments first = {"-TWKZHalyxLogArgsOnStartup", "-TWKXSampleGSwitch", "file"};
    const Arguments second = {"host", "-TWKZSampleGSwitch"};
    callback("driver", first.argc, first.argv);
    callback("driver", second.argc, second.argv);
    EXPECT_EQ(driver.stateOf(kSample), "1 Command Line");
    EXPECT_EQ(driver.stateOf(kLogArgs), "1 Compiled In");
    EXPECT_THAT(first.now(), testing::ElementsAre(testing::_, "-TWKXSampleGSwitch", "file"));
  });
}

TEST(GswFile, TheLastLineOfASwitchDecidesAndBadLinesAreSkipped) {
  DriverCopy driver;
  driver.writeGswFile(
      " # a comment\r\n"
      "\n"
      "SampleGSwitch 1\n"
      "samplegswitch 0\n"
      "SampleGSwitch\n"
      "SampleGSwitch on\n"
      "SampleGSwitch 2\n"
      "SampleGSwitch 1 x\n"
      "SampleGSwitch 4294967297\n"
      "\tHalyxLogArgsOnStartup \t0 \r\n" +
      std::string(5000, 'N') + " 1");
  EXPECT_EQ(driver.open(),
            "warning: Invalid switch format on line 5: SampleGSwitch\n"
            "warning: Invalid switch value format on line 6 for switch SampleGSwitch\n"
            "warning: Invalid switch value 2 on line 7 for switch SampleGSwitch\n"
            "warning: Trailing garbage after switch on line 8 for switch SampleGSwitch\n"
            "warning: Invalid switch value 2147483647 on line 9 for switch SampleGSwitch\n"
            "warning: Unknown switch specified in .gsw file: " +
                std::string(5000, 'N') + "\n");
  EXPECT_EQ(driver.stateOf(kSample), "0 Compiled In");
  EXPECT_EQ(driver.stateOf(kLogArgs), "0 GSW File");
}

}  // namespace

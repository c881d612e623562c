#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "services/servicerouter_proxy/client/servicerouter_proxy.h"
#include "support/arguments.h"
#include "support/stderr_of.h"
#include "support/temp_dir.h"
#include "support/working_directory.h"

namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StrEq;
using Words = std::initializer_list<std::string>;

class RouterOptionsTest : public testing::Test {
 protected:
  // Parses with a new client, and returns the arguments that are left.
  std::vector<std::string> parse(Words words) {
    client = Ref<ServiceRouter_Proxy>::adopt(new ServiceRouter_Proxy);
    Arguments arguments(words);
    warnings = stderrOf([&] { client->parseOptions(&arguments.argc, arguments.argv); });
    EXPECT_EQ(arguments.argv[arguments.argc], nullptr);
    return arguments.now();
  }
  const RouterOptions& options() const { return client->options(); }

  const TempDir dir;
  const ScopedWorkingDirectory in_dir{dir.native()};
  Ref<ServiceRouter_Proxy> client;
  std::string warnings;
};

TEST_F(RouterOptionsTest, AreTakenOutFromAmongTheProgramsOwn) {
  EXPECT_THAT(parse({"-sr_private", "A", "-sr_zone", "-sr_private", "B", "-SR_NEW", "-sr_new"}),
              ElementsAre("-sr_private", "A", "B", "-SR_NEW"));
  EXPECT_STREQ(client->getZone(), "-sr_private");
  EXPECT_TRUE(options().new_router);
  EXPECT_FALSE(options().private_router);

  for (const char* last : {"-sr_zone", "-sr_log_full_message"}) {
    EXPECT_THAT(parse({"program", last}), ElementsAre("program", last));
    EXPECT_FALSE(options().zone || options().log_full_messages);
  }
  EXPECT_THAT(parse({"program", "-sr_log_full_message", "A"}), ElementsAre("program", "A"));
  EXPECT_TRUE(options().log_full_messages);
  client->parseOptions(nullptr, nullptr);
}

TEST_F(RouterOptionsTest, SayWhichRouter) {
  parse({"program", "-connect_servicerouter", "0x10", "-sr_client_start_cookie", "4294967295"});
  EXPECT_TRUE(client->launchedByRouter());
  EXPECT_EQ(options().router_port, 16);
  EXPECT_EQ(options().client_start_cookie, 0xFFFFFFFF);

  parse({"program", "-sr_connect_servicerouter_port", "010"});
  EXPECT_TRUE(client->launchedByRouter());
  EXPECT_EQ(options().router_port, 8);

  parse({"program", "-sr_connect_servicerouter_host", "far", "-sr_private", "-sr_new"});
  EXPECT_TRUE(client->launchedByRouter() && options().private_router);
  EXPECT_STREQ(options().router_host.get(), "far");

  parse({"program", "-sr_private", "-sr_new", "-sr_shared", "-sr_reuse", "-sr_dir", "bin"});
  EXPECT_FALSE(client->launchedByRouter() || options().private_router || options().new_router);
  EXPECT_EQ(client->getRouterDir(), dir.path("bin"));
}

TEST_F(RouterOptionsTest, SayWhatToDebug) {
  parse({"program", "-sr_debug", "a", "-sr_debugger", "b", "-sr_debugger_opts", "c", "-sr_debug_startup",
         "-sr_debug_debugger", "d", "-sr_debug_debugger_opts", "e", "-sr_debug_format", "one  two\tthree "});
  EXPECT_EQ(warnings, "");
  EXPECT_TRUE(options().private_router && options().debug_startup && !options().stop_debugging);
  EXPECT_THAT(
      (std::vector{options().debug_plugin_name.get(), options().debugger.get(), options().debugger_options.get(),
                   options().startup_debugger.get(), options().startup_debugger_options.get()}),
      ElementsAre(StrEq("a"), StrEq("b"), StrEq("c"), StrEq("d"), StrEq("e")));
  const auto words = options().debug_format.strings();
  EXPECT_THAT(std::vector<std::string>(words.begin(), words.end()), ElementsAre("one", "", "two", "three", ""));

  parse({"program", "-sr_stop_debug", "a"});
  EXPECT_TRUE(options().stop_debugging && !options().private_router);
  EXPECT_STREQ(options().debug_plugin_name.get(), "a");
}

TEST_F(RouterOptionsTest, ThatLackTheirCompanionDrawOneWarning) {
  const std::pair<const char*, const char*> cases[] = {
      {"-sr_debugger", "Must specify -sr_debug for -sr_debugger to have meaning."},
      {"-sr_debugger_opts", "Must specify -sr_debug for -sr_debugger_opts to have meaning."},
      {"-sr_debug_startup",
       "Must specify both -sr_debug_debugger and -sr_debug_debugger_opts when -sr_debug_startup is passed."},
      {"-sr_debug_debugger", "Must specify -sr_debug_startup with -sr_debug_debugger and -sr_debug_debugger_opts."},
  };
  for (const auto& [option, warning] : cases) {
    parse({"program", option, "x"});
    EXPECT_THAT(warnings, HasSubstr(warning));
    EXPECT_EQ(std::ranges::count(warnings, '\n'), 1) << option;
    EXPECT_FALSE(client->checkOptions());
  }
}

TEST_F(RouterOptionsTest, OnlyTheFirstKindOfLoggingCounts) {
  const std::string ignoring = "Not legal to specify multiple types of servicerouter logging. Ignoring ";
  EXPECT_THAT(parse({"program", "-sr_log", "-", "-sr_log", "a", "-sr_log_router", "b", "-sr_log_all", "c"}),
              ElementsAre("program"));
  EXPECT_THAT(warnings, AllOf(HasSubstr(ignoring + "-sr_log\n"), HasSubstr(ignoring + "-sr_log_router\n"),
                              HasSubstr(ignoring + "-sr_log_all\n")));
  EXPECT_TRUE(client->getLog() && options().private_router && !options().router_log_file);
  EXPECT_THAT(stderrOf([&] { client.reset(); }), HasSubstr("Destroying ServiceRouter_Proxy.\n"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.native()));

  parse({"program", "-sr_log_all", "all.txt", "-sr_log_router_internal", dir.path("own.txt"), "-sr_log", "-"});
  EXPECT_EQ(options().router_log_file.get(), dir.path("all.txt"));
  EXPECT_EQ(options().router_internal_log_file.get(), dir.path("own.txt"));
  EXPECT_EQ(client->getLog(), nullptr);
}

TEST_F(RouterOptionsTest, TheLogGoesToItsFileIfThatOpens) {
  parse({"program", "-sr_log", "client.txt"});
  parse({"program", "-sr_log", "missing\\client.txt"});
  EXPECT_EQ(client->getLog(), nullptr);
  EXPECT_EQ(warnings, "");
  EXPECT_THAT(dir.read("client.txt"), HasSubstr("Destroying ServiceRouter_Proxy."));
}

TEST(RouterOptionHelpers, RecogniseWhatTheParserWouldTake) {
  const Arguments line{"program", "-sr_zone", "-sr_new", "-sr_log_full_message", "-connect_servicerouter", "1"};
  const auto arities = [&](int argc) {
    std::vector<int> counts(argc + 1);
    for (int i = 0; i <= argc; ++i) {
      const bool is_option = ServiceRouter_Proxy::optionArity(argc, line.argv, i, &counts[i]);
      EXPECT_EQ(is_option, counts[i] != 0);
    }
    return counts;
  };
  EXPECT_THAT(arities(6), ElementsAre(0, 2, 1, 1, 2, 0, 0));
  EXPECT_THAT(arities(4), ElementsAre(0, 2, 1, 0, 0));
  EXPECT_THAT(arities(2), ElementsAre(0, 0, 0));

  EXPECT_TRUE(ServiceRouter_Proxy::hasConnectOption(6, line.argv));
  EXPECT_TRUE(ServiceRouter_Proxy::hasConnectOption(2, line.argv + 4));
  EXPECT_FALSE(ServiceRouter_Proxy::hasConnectOption(5, line.argv));
}

}  // namespace

/*
 * Turns the ServiceRouter part of a command line into fields of options_ and removes those
 * arguments from argv. parseOptions looks each argument up in kOptions through optionAt, runs the
 * row's apply function with a Parse that refers to options_, and closes the gap. A client log is
 * only noted during the pass and opened after it; checkOptions then warns about combinations that
 * do not fit together. hasConnectOption and optionArity query the same table without changing
 * argv.
 */
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "services/servicerouter_proxy/client/servicerouter_proxy.h"
#include "shared/core/messages.h"
#include "shared/directories/absolute_path.h"
#include "shared/directories/user_directories.h"
#include "shared/files/open.h"
#include "shared/libcxxutil/process/desktop.h"
#include "shared/paths/join.h"
#include "shared/paths/resolve.h"
#include "shared/text/char_tests.h"
#include "shared/text/numbers.h"

namespace {

// What one pass over a command line has gathered.
struct Parse {
  // Only the first of the logging options counts.
  bool takeLogging(const char* option) {
    // std::exchange returns the old flag while setting it, so the first caller gets true and later
    // ones get the warning. With -sr_log a -sr_log_all b, a is kept and b is ignored.
    if (!std::exchange(logging_taken, true)) return true;
    gen_warning("Not legal to specify multiple types of servicerouter logging. Ignoring %s\n", option);
    return false;
  }

  RouterOptions& options;
  bool logging_taken = false;
  const char* client_log = nullptr;
};

enum class Takes {
  kNothing,
  kValue,
  kNothingUnlessLast,  // it has no value, but is not recognised in last place
};

struct Option {
  const char* name;
  Takes takes;
  void (*apply)(Parse& parse, const char* name, const char* value);
};

uint32_t numberOf(const char* value) { return gen_strtoul(value, nullptr, 0); }

char* absolutePathOf(const char* value) {
  return gen_isabsolute(value) ? gen_getfullpathname(value) : gen_pathcat_rel(gen_getcwd(), value);
}

template <auto kFlag, bool kValue = true>
void setFlag(Parse& parse, const char*, const char*) {
  parse.options.*kFlag = kValue;
}

// reset drops an earlier value, so the last use of a repeated option wins. The fold then sets each
// listed flag, or nothing when there are none, as for -sr_zone.
template <auto kText, auto... kFlags>
void setText(Parse& parse, const char*, const char* value) {
  (parse.options.*kText).reset(gen_strdup(value));
  ((parse.options.*kFlags = true), ...);
}

void setRouterPort(Parse& parse, const char*, const char* value) {
  parse.options.launched_by_router = true;
  parse.options.router_port = static_cast<int32_t>(numberOf(value));
}

void setStartCookie(Parse& parse, const char*, const char* value) {
  parse.options.client_start_cookie = numberOf(value);
}

void setClientLog(Parse& parse, const char* name, const char* value) {
  if (parse.takeLogging(name)) parse.client_log = value;
}

void setRouterLog(Parse& parse, const char* name, const char* value) {
  parse.options.private_router = true;
  if (parse.takeLogging(name)) parse.options.router_log_file.reset(absolutePathOf(value));
}

void setInternalLog(Parse& parse, const char*, const char* value) {
  parse.options.private_router = true;
  parse.options.router_internal_log_file.reset(absolutePathOf(value));
}

void setRouterDir(Parse& parse, const char*, const char* value) {
  parse.options.router_dir.reset(gen_getfullpathname(value));
}

// Every white-space character ends a word, so two in a row make an empty one.
void setDebugFormat(Parse& parse, const char*, const char* value) {
  // The words are pointers into this local copy, which is cut up in place: "a b" gives offsets 0
  // and 2. The copy must not grow or go away before the list is built.
  std::string text = value;
  std::vector<const char*> words = {text.data()};
  for (char& c : text) {
    if (!gen_isspace(c)) continue;
    c = '\0';
    words.push_back(&c + 1);
  }
  parse.options.debug_format = SRStringList(words);
}

using enum Takes;
using O = RouterOptions;

// hasConnectOption looks at just this many leading rows, so keep the connect options first and
// change the count with them.
constexpr size_t kConnectOptions = 3;  // the first rows
// Options apply in command-line order and the later write wins: -sr_shared -sr_debug x ends with
// private_router true, while -sr_debug x -sr_shared ends with it false.
constexpr Option kOptions[] = {
    {"-connect_servicerouter", kValue, setRouterPort},
    {"-sr_connect_servicerouter_host", kValue, setText<&O::router_host, &O::launched_by_router>},
    {"-sr_connect_servicerouter_port", kValue, setRouterPort},
    {"-sr_log", kValue, setClientLog},
    {"-sr_log_router", kValue, setRouterLog},
    {"-sr_log_all", kValue, setRouterLog},
    {"-sr_log_full_message", kNothingUnlessLast, setFlag<&O::log_full_messages>},
    {"-sr_log_router_internal", kValue, setInternalLog},
    {"-sr_zone", kValue, setText<&O::zone>},
    {"-sr_client_start_cookie", kValue, setStartCookie},
    {"-sr_shared", kNothing, setFlag<&O::private_router, false>},
    {"-sr_private", kNothing, setFlag<&O::private_router>},
    {"-sr_reuse", kNothing, setFlag<&O::new_router, false>},
    {"-sr_new", kNothing, setFlag<&O::new_router>},
    {"-sr_debug", kValue, setText<&O::debug_plugin_name, &O::private_router>},
    {"-sr_stop_debug", kValue, setText<&O::debug_plugin_name, &O::stop_debugging>},
    {"-sr_debugger", kValue, setText<&O::debugger>},
    {"-sr_debugger_opts", kValue, setText<&O::debugger_options>},
    {"-sr_debug_startup", kNothing, setFlag<&O::debug_startup>},
    {"-sr_debug_debugger", kValue, setText<&O::startup_debugger>},
    {"-sr_debug_debugger_opts", kValue, setText<&O::startup_debugger_options>},
    {"-sr_dir", kValue, setRouterDir},
    {"-sr_debug_format", kValue, setDebugFormat},
};

// Null when the argument is none of these options where it stands.
const Option* optionAt(int argc, char** argv, int index, std::span<const Option> options = kOptions) {
  const auto found = std::ranges::find_if(options, [&](const Option& row) { return gen_streq(row.name, argv[index]); });
  // An option that needs a follower is refused in last place, so argv[index + 1] is in range for
  // each kValue row. With argc 3, -sr_zone at index 1 is accepted and at index 2 is not.
  return found != options.end() && (found->takes == kNothing || index + 1 < argc) ? &*found : nullptr;
}

int arityOf(const Option& option) { return option.takes == kValue ? 2 : 1; }

}  // namespace

void ServiceRouter_Proxy::parseOptions(int* argc, char** argv) {
  if (!argc || !argv) return;
  Parse parse{options_};
  for (int index = 1; index < *argc;) {
    const Option* option = optionAt(*argc, argv, index);
    if (!option) {
      ++index;
      continue;
    }
    // The tail then moves down over the option and its value, and the slot after it becomes null,
    // so argv stays null-terminated. With argc 4 and -sr_zone z at 1 and 2, argv[3] moves to 1,
    // argv[2] becomes null and argc is 2. The index stays put because the next argument now stands
    // there.
    option->apply(parse, option->name, option->takes == kValue ? argv[index + 1] : nullptr);
    *std::copy(argv + index + arityOf(*option), argv + *argc, argv + index) = nullptr;
    *argc -= arityOf(*option);
  }
  if (parse.client_log) openLog(parse.client_log);
  checkOptions();
}

void ServiceRouter_Proxy::openLog(const char* file_name) {
  if (gen_streq(file_name, "-")) return setLog(new TimestampedSTPStdErrLog);
  const OwnedString path(gen_abspath(file_name));
  if (FILE* file = gen_fopen(path ? path.get() : file_name, "wt"))
    setLog(new TimestampedSTPFileLog(file, /*owns_file=*/true));
}

// Each broken rule gets its own warning and the options are left as they are. Giving only
// -sr_debugger x breaks the first rule, so the result is false.
bool ServiceRouter_Proxy::checkOptions() const {
  const RouterOptions& given = options_;
  const std::pair<bool, const char*> rules[] = {
      {given.debugger && !given.debug_plugin_name, "Must specify -sr_debug for -sr_debugger to have meaning."},
      {given.debugger_options && !given.debug_plugin_name,
       "Must specify -sr_debug for -sr_debugger_opts to have meaning."},
      {given.debug_startup && !(given.startup_debugger && given.startup_debugger_options),
       "Must specify both -sr_debug_debugger and -sr_debug_debugger_opts when -sr_debug_startup is passed."},
      {!given.debug_startup && (given.startup_debugger || given.startup_debugger_options),
       "Must specify -sr_debug_startup with -sr_debug_debugger and -sr_debug_debugger_opts."},
  };
  bool consistent = true;
  for (const auto& [broken, warning] : rules) {
    if (broken) gen_warning(warning);
    consistent &= !broken;
  }
  return consistent;
}

void ServiceRouter_Proxy::attachStartupDebugger() const {
  if (options_.debug_startup && options_.startup_debugger && options_.startup_debugger_options) {
    static_cast<void>(
        ut_attach_debugger_to_self(options_.startup_debugger.get(), options_.startup_debugger_options.get()));
  }
}

// The scan begins at 0, unlike parseOptions, which leaves the program name alone. A null argv
// gives false.
bool ServiceRouter_Proxy::hasConnectOption(int argc, char** argv) {
  for (int index = 0; argv && index < argc; ++index) {
    if (optionAt(argc, argv, index, std::span(kOptions).first(kConnectOptions))) return true;
  }
  return false;
}

// count is written only on a match: 2 for an option with a value and 1 otherwise, including
// -sr_log_full_message, which must still have an argument after it.
bool ServiceRouter_Proxy::optionArity(int argc, char** argv, int index, int* count) {
  const Option* option = argv && index >= 0 && index < argc ? optionAt(argc, argv, index) : nullptr;
  if (option && count) *count = arityOf(*option);
  return option;
}

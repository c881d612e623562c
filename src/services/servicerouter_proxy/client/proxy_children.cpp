#include <algorithm>
#include <cstdlib>

#include "services/servicerouter_proxy/client/servicerouter_proxy.h"
#include "shared/core/environment.h"
#include "shared/libcxxutil/process/change_dir.h"
#include "shared/libcxxutil/process/child_wait.h"
#include "shared/libcxxutil/process/ut_command.h"
#include "shared/paths/components.h"

namespace {

// The program, and the options with which it finds the router and says who it is.
constexpr int32_t kLeastPluginArguments = 7;
constexpr int kChildExitMs = 30000;

// Sets the variables of a list of names and values until the end of the scope. An odd list sets none.
class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(std::span<char* const> pairs) {
    for (size_t i = 0; pairs.size() % 2 == 0 && i < pairs.size(); i += 2) {
      if (!pairs[i]) continue;
      previous_.emplace_front(pairs[i], gen_strdup(std::getenv(pairs[i])));
      static_cast<void>(gen_setenv(pairs[i], pairs[i + 1]));
    }
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : previous_) static_cast<void>(gen_setenv(name, value.get()));
  }

 private:
  std::deque<std::pair<const char*, OwnedString>> previous_;  // last first, since a name may come twice
};

int handleOf(UTCommand& command) { return command.getPid(false); }

}  // namespace

void ServiceRouter_Proxy::StartPlugin(const SRStringList& args, uint32_t cookie, const char* working_dir,
                                      const SRStringList& envs) {
  const auto refuse = [&](const char* text) {
    StartPluginEvent(cookie, /*success=*/false, text, kQueued, nullptr, nullptr);
  };
  if (args.count < kLeastPluginArguments || std::ranges::count(args.strings(), nullptr) > 0) {
    return refuse("Invalid arguments specified when attempting to launch plugin.");
  }
  std::unique_ptr<UTCommand> command = startPluginProcess(args, working_dir, envs);
  if (!command) return refuse("Unable to launch plugin.");
  // The plugin reports its own success, with its cookie.
  launched_plugins_.push_back({std::move(command), gen_basename(args.data[0])});
}

std::unique_ptr<UTCommand> ServiceRouter_Proxy::startPluginProcess(const SRStringList& args, const char* working_dir,
                                                                   const SRStringList& envs) {
  std::optional<UTChangeDir> directory;
  if (working_dir) directory.emplace(working_dir, /*create=*/false);
  const ScopedEnvironment environment(envs.strings());

  auto command = std::make_unique<UTCommand>(args.data.get(), args.count);
  command->setLibraryPathFromProgram();
  if (!command->start()) return nullptr;
  command->setKillOnDestroy(false);
  return command;
}

void ServiceRouter_Proxy::getLaunchedPluginHandles(UTList<int>* handles) const {
  handles->clear();
  for (const LaunchedPlugin& plugin : launched_plugins_) handles->pushBack(handleOf(*plugin.command));
}

bool ServiceRouter_Proxy::forgetLaunchedPlugin(int handle) {
  return std::erase_if(launched_plugins_,
                       [handle](const LaunchedPlugin& plugin) { return handleOf(*plugin.command) == handle; }) > 0;
}

void ServiceRouter_Proxy::reapChildren() {
  const auto reap = [wait = wait_for_children_](UTCommand& child, std::string name, ut_wait_callback callback) {
    ut_wait_for_child(handleOf(child), name.data(), wait ? kChildExitMs : 0, /*warn_if_no_exit=*/wait,
                      /*kill_if_no_exit=*/wait, callback);
  };
  for (const LaunchedPlugin& plugin : launched_plugins_) reap(*plugin.command, "plugin " + plugin.name, nullptr);
  if (router_process_) reap(*router_process_, "svc_router", routerWaitCallback);
}

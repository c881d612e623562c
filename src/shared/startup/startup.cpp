#include "shared/startup/startup.h"

#include <string>
#include <utility>

#include "platform/module.h"
#include "platform/socket.h"
#include "platform/system.h"
#include "shared/core/allocation.h"
#include "shared/core/program.h"
#include "shared/directories/root_list.h"
#include "shared/logging/halyx_log.h"
#include "shared/paths/components.h"
#include "shared/paths/extensions.h"
#include "shared/paths/join.h"
#include "shared/switches/switch_sources.h"
#include "shared/text/ascii.h"
#include "shared/view_path/view_path.h"

GEN_SWITCH(HalyxLogArgsOnStartup, true);

bool gen_init_log_context_done = false;

namespace {

bool sockets_started = false;

void recordProgram(const char* argv0) {
  const std::string path = argv0 && gen_isabsolute(argv0) ? argv0 : platform::executablePath();
  const char* name = gen_basename(path.c_str());
  gen_setprogname(gen_hasext(name, ".exe") ? OwnedString(gen_replace_ext(name, nullptr)).get() : name);
  recordProgramPath(path.c_str());
}

void logArguments(int argc, char** argv) {
  std::string line;
  for (int index = 0; index < argc; ++index) {
    const std::string_view argument = viewOf(argv[index]);
    const char* quote = argument.find(' ') == argument.npos ? "" : "\"";
    line.append(index ? " " : "").append(quote).append(argument).append(quote);
  }
  halyx_log_string("PROGRAM_ARGS", line.c_str());
}

void trace(const char* text) { halyx_log_string("indgeninit", text); }

}  // namespace

void gen_init(int* argc, char*** argv, int hook_argument, int viewpath_mode) {
  gen_init_core(/*is_program=*/true, argc, argv, hook_argument, viewpath_mode);
  if (gen_switch_get(&HalyxLogArgsOnStartup) && *argc > 0 && !viewOf(**argv).empty()) logArguments(*argc, *argv);
}

void gen_init_module(const char* name, int hook_argument, int viewpath_mode) {
  int argc = 1;
  char* vector[] = {const_cast<char*>(name), nullptr};
  char** argv = vector;
  gen_init_core(/*is_program=*/false, &argc, &argv, hook_argument, viewpath_mode);
}

void gen_init_core(bool /*is_program*/, int* argc, char*** argv, int hook_argument, int viewpath_mode) {
  gen_set_memory_priority();
  // Once only, since teardown stops them once.
  sockets_started = sockets_started || platform::startSockets() == 0;
  platform::setBinaryFileMode();
  recordProgram(*argc > 0 ? **argv : nullptr);
  gen_switch_init_end(argc, argv);
  if (!std::exchange(gen_init_log_context_done, true)) gen_init_log_context();
  gen_viewpathing(viewpath_mode);
  gen_init_hook(recordedProgramPath(), hook_argument);
}

void gen_destruct() {
  static bool done = false;
  trace("gen_destruct: entered");
  if (std::exchange(done, true)) return trace("gen_destruct: returning early");
  trace("gen_destruct: calling gen_destruct_twk");
  gen_destruct_twk();
  trace("gen_destruct: returned from gen_destruct_twk");
  if (std::exchange(sockets_started, false)) {
    trace("gen_destruct: calling WSACleanup");
    platform::stopSockets();
    trace("gen_destruct: returned from WSACleanup");
  }
  gen_rootlist_free();
  V_free_vpath();
  trace("gen_destruct: returning");
}

void gen_set_memory_priority() { platform::setNormalMemoryPriority(); }

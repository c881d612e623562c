#include "shared/libcxxutil/process/ut_command.h"

#include "shared/core/environment.h"
#include "shared/core/fatal.h"
#include "shared/core/scope_guard.h"
#include "shared/directories/program_directory.h"
#include "shared/format/printf.h"
#include "shared/libcxxutil/process/ut_spawn.h"
#include "shared/paths/components.h"
#include "shared/paths/join.h"
#include "shared/process/spawn.h"
#include "shared/text/ascii.h"
#include "shared/text/duplicate.h"

UTCommand::UTCommand(const char* const* argv, int argc) { setArgv(argv, argc); }

UTCommand::~UTCommand() {
  const bool killed = kill_on_destroy_ && terminate();
  if (wait_on_destroy_) wait(-1);
  // Its handle is of no use to anybody.
  if (killed && _is_executing) {
    stopStreams();
    constexpr int kDyingMs = 5000;
    wait(kDyingMs);
  }
}

void UTCommand::setArgv(const char* const* argv, int argc) {
  GEN_ASSERT_TEXT(argv, "argv != NULL");
  if (argc == -1) {
    for (argc = 0; argv[argc];) ++argc;
  }
  arguments_ = ArgumentVector(argv, argc);
}

void UTCommand::insertArg(const char* argument, int index) {
  ut_argv_insert(&arguments_.argv, &arguments_.count, index, argument);
}

void UTCommand::setArg(const char* argument, int index) {
  if (argument && index >= 0 && index < arguments_.count) gen_strassign(&arguments_.argv[index], argument);
}

char** UTCommand::getArgv(int* argc) const {
  if (argc) *argc = arguments_.argv ? arguments_.count : -1;
  return arguments_.argv;
}

void UTCommand::setCollectStderr(bool collect) {
  stderr_.setWanted(collect);
  if (collect) merge_stderr_ = false;
}

void UTCommand::setMergeStderr(bool merge) {
  merge_stderr_ = merge;
  if (merge) stderr_.setWanted(false);
}

void UTCommand::setWorkingDirectory(const char* directory) { directory_.reset(gen_strdup(directory)); }

void UTCommand::setEnv(const char* name, const char* value) {
  env_names_.pushBack(name);
  env_values_.pushBack(value);
}

bool UTCommand::start() {
  if (_is_executing || viewOf(getProgram()).empty()) return false;
  if (library_path_from_program_) addProgramToLibraryPath();

  const ScopedValue quoting(gen_quote_ampersand_args, quote_ampersands_);
  UTPipeHandle* input = nullptr;
  UTPipeHandle* output = nullptr;
  UTPipeHandle* error = nullptr;
  int process = 0;
  if (!ut_spawn(arguments_.argv, arguments_.count, directory_.get(), &process, stdin_wanted_ ? &input : nullptr,
                stdout_.wanted() ? &output : nullptr, stderr_.wanted() ? &error : nullptr, merge_stderr_, dash_argv0_,
                &env_names_, &env_values_)) {
    return false;
  }
  _child_pid = process;
  _is_executing = watching_process_ = true;
  exit_status_.reset();
  _stdin_handle.reset(input);
  stdout_.attach(output);
  stderr_.attach(error);
  return true;
}

void UTCommand::addProgramToLibraryPath() {
  constexpr const char* kVariable = "LD_LIBRARY_PATH";
  const char* program = getProgram() + dash_argv0_;
  const OwnedString directory(gen_isabsolute(program) ? gen_dirname(program)
                                                      : gen_findprogramdir(program, false, false));
  if (!directory) return;
  const char* current = gen_getenv_nonempty(kVariable);
  setEnv(kVariable, current ? OwnedString(gen_asprintf("%s:%s", current, directory.get())).get() : directory.get());
}

int UTCommand::getPid(bool real_id) const {
  return real_id && _is_executing ? ut_get_process_id(_child_pid) : _child_pid;
}

bool UTCommand::terminate() {
  if (_is_executing) platform::terminateProcess(_child_pid);
  return _is_executing;
}

int UTCommand::getExitStatus() const {
  GEN_ASSERT(!_is_executing);
  GEN_ASSERT(_child_pid == -1);
  if (!exit_status_) gen_warning("Unable to get exit status of program");
  return exit_status_.value_or(-1);
}

int ut_get_process_id(int handle) { return platform::processIdOf(handle); }

bool ut_run_and_collect(const char* command_line, char** stdout_text, char** stderr_text, int* stdout_length,
                        int* stderr_length, int* exit_status) {
  UTCommand command(command_line);
  command.setCollectStdout(stdout_text);
  command.setCollectStderr(stderr_text);
  if (!command.start() || !command.wait(-1)) return false;
  if (exit_status) *exit_status = command.getExitStatus();
  if (stdout_text) *stdout_text = command.copyStdout(stdout_length);
  if (stderr_text) *stderr_text = command.copyStderr(stderr_length);
  return true;
}

bool ut_run_to_string(UTString* out, const char* command_line, bool want_stdout, bool want_stderr, bool* stderr_seen,
                      int* exit_status) {
  char* output = nullptr;
  char* error = nullptr;
  const bool ran = ut_run_and_collect(command_line, want_stdout ? &output : nullptr, want_stderr ? &error : nullptr,
                                      nullptr, nullptr, exit_status);
  const OwnedString owned[] = {OwnedString(output), OwnedString(error)};
  const std::string text = std::string(viewOf(error)).append(viewOf(output));
  if (stderr_seen) *stderr_seen = !viewOf(error).empty();
  *out = text.empty() ? nullptr : text.c_str();
  return ran;
}

#pragma once

#include <optional>

#include "shared/libcxxutil/process/output_collector.h"
#include "shared/libcxxutil/process/ut_argv.h"
#include "shared/libcxxutil/strings/ut_string_list.h"

// One child program: its arguments, its start, its input, its collected output and its end. The child is served only
// while one of the calls that take a time in milliseconds runs; a negative time is no limit.
class UTCommand {
 public:
  // A count of -1 goes up to the null entry.
  UTCommand(const char* const* argv, int argc);
  // As `ut_split_command_line` splits it; null gives no arguments.
  explicit UTCommand(const char* command_line = nullptr) : arguments_(command_line) {}
  // The handle of a child that is left running stays open, for `ut_wait_for_child`.
  virtual ~UTCommand();

  // ---- Before the start (ut_command.cpp). A null argument, and an index that is out of range, are ignored.

  void setCommandLine(const char* command_line) { arguments_ = ArgumentVector(command_line); }
  void setArgv(const char* const* argv, int argc);
  void appendArg(const char* argument) { insertArg(argument, arguments_.count); }
  void insertArg(const char* argument, int index);
  void setArg(const char* argument, int index);
  // Null, with a count of -1, before any are set.
  char** getArgv(int* argc) const;
  const char* getProgram() const { return arguments_.argv ? arguments_.argv[0] : nullptr; }

  void setKillOnDestroy(bool kill) { kill_on_destroy_ = kill; }
  void setWaitOnDestroy(bool wait) { wait_on_destroy_ = wait; }
  // The first character of argv[0] is no part of the program's name.
  void setDashArgv0(bool dash) { dash_argv0_ = dash; }
  void setStdinPipe(bool wanted) { stdin_wanted_ = wanted; }
  // Adds the program's directory to the child's LD_LIBRARY_PATH.
  void setLibraryPathFromProgram() { library_path_from_program_ = true; }
  void setNoAmpersandQuoting() { quote_ampersands_ = false; }
  void setCollectStdout(bool collect) { stdout_.setWanted(collect); }
  // These two exclude each other.
  void setCollectStderr(bool collect);
  void setMergeStderr(bool merge);
  void setWorkingDirectory(const char* directory);
  // Of two variables of one name, the child sees the first.
  void setEnv(const char* name, const char* value);

  // ---- Running (ut_command.cpp, ut_command_pump.cpp)

  [[nodiscard]] bool start();

  // Until the child has ended and all its output is in.
  bool isExecuting() const { return _is_executing; }
  // The process's handle, or with `real_id` its id; -1 when there is none.
  int getPid(bool real_id) const;
  bool terminate();

  // False, at once, when there is no child.
  bool pumpOnce(int ms);
  // True when the child has ended within the time; false also when there was none.
  bool wait(int ms);
  void drain();
  // From now on only the process is watched.
  void stopStreams();

  // Of a child that has ended; -1, with a warning, when it is not known.
  int getExitStatus() const;
  int getExitCode() const { return getExitStatus(); }

  // ---- Data (ut_command_data.cpp). The caller frees a `char*`.

  // Each LF goes out as CR LF. It collects output meanwhile, so a child that echoes cannot block it.
  [[nodiscard]] bool writeStdin(const char* data, int count);
  [[nodiscard]] bool writeStdinString(const char* text);

  // The next whole line, or null.
  [[nodiscard]] char* readStdoutLine(int ms) { return readLine(stdout_, ms); }
  [[nodiscard]] char* readStderrLine(int ms) { return readLine(stderr_, ms); }
  // The same, or else whatever there is.
  [[nodiscard]] char* readStdoutAvailable(int ms) { return readAvailable(stdout_, ms); }
  [[nodiscard]] char* readStderrAvailable(int ms) { return readAvailable(stderr_, ms); }

  // All that was collected, in place or as a terminated copy; null when there is nothing. `length` may be null.
  const char* getStdoutData(int* length) const;
  const char* getStderrData(int* length) const;
  [[nodiscard]] char* copyStdout(int* length) const;
  [[nodiscard]] char* copyStderr(int* length) const;
  // Forgets the lines that have been read.
  void compactOutput();

  UTPipeHandle* getStdinPipe() const { return _stdin_handle.get(); }
  UTPipeHandle* getStdoutPipe() const { return stdout_.pipe(); }
  UTPipeHandle* getStderrPipe() const { return stderr_.pipe(); }

 private:
  void addProgramToLibraryPath();
  bool pump(int ms, const platform::Transfer* writing = nullptr);
  bool serveOnce(int ms, const platform::Transfer* writing);
  char* readLine(OutputCollector& stream, int ms);
  char* readAvailable(OutputCollector& stream, int ms);

  ArgumentVector arguments_;
  OwnedString directory_;
  UTStringList env_names_;
  UTStringList env_values_;
  bool merge_stderr_ = false;
  bool kill_on_destroy_ = true;
  bool wait_on_destroy_ = false;
  bool dash_argv0_ = false;
  bool stdin_wanted_ = false;
  bool library_path_from_program_ = false;
  bool quote_ampersands_ = true;

  platform::Handle _child_pid = platform::kNoHandle;
  bool _is_executing = false;
  bool watching_process_ = false;
  unsigned pump_passes_ = 0;
  std::optional<int> exit_status_;
  std::unique_ptr<UTPipeHandle> _stdin_handle;
  OutputCollector stdout_;
  OutputCollector stderr_;
};

// The id of the process behind a handle.
int ut_get_process_id(int handle);

// Runs a command to its end; false when it cannot be started. Every output may be null, and the caller frees the texts.
[[nodiscard]] bool ut_run_and_collect(const char* command_line, char** stdout_text, char** stderr_text,
                                      int* stdout_length, int* stderr_length, int* exit_status);
// `*out` gets the standard error, then the standard output; the null string when there is neither.
[[nodiscard]] bool ut_run_to_string(UTString* out, const char* command_line, bool want_stdout, bool want_stderr,
                                    bool* stderr_seen, int* exit_status);

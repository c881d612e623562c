#include "shared/libcxxutil/process/ut_spawn.h"

#include "platform/pipes.h"
#include "shared/core/scope_guard.h"
#include "shared/files/open.h"
#include "shared/libcxxutil/process/ut_argv.h"
#include "shared/libcxxutil/strings/ut_string_list.h"
#include "shared/process/spawn.h"
#include "shared/text/ascii.h"
#include "shared/view_path/operations.h"

namespace {

using platform::OwnedHandle;

constexpr size_t kLongestCommandLine = 31999;
constexpr int kInputPipeBytes = 8192;

// The pipe of one standard stream while a child is being started; none when the caller wants none.
class ChildStream {
 public:
  ChildStream(UTPipeHandle** wanted, bool child_reads, platform::Pipe (*make_pipe)()) : wanted_(wanted) {
    if (!wanted) return;
    platform::Pipe pipe = make_pipe();
    childs_end_ = platform::inheritableCopy((child_reads ? pipe.reading : pipe.writing).get());
    own_end_ = std::move(child_reads ? pipe.writing : pipe.reading);
  }

  bool ready() const { return !wanted_ || childs_end_; }
  platform::Handle childsEnd() const { return childs_end_.get(); }

  void handOver() {
    if (wanted_) *wanted_ = new UTPipeHandle(SystemHandle{own_end_.release()}, /*borrowed=*/false);
  }

 private:
  UTPipeHandle** wanted_;
  OwnedHandle childs_end_;
  OwnedHandle own_end_;
};

platform::Pipe namedPipe() {
  platform::Handle server = platform::kNoHandle;
  platform::Handle client = platform::kNoHandle;
  ut_make_pipe_pair(&server, &client);
  return {OwnedHandle(client), OwnedHandle(server)};
}

// Empty when there are no extra variables.
std::string environmentWith(const UTStringList* names, const UTStringList* values) {
  std::string block;
  const UTStringList::Node* value = values ? values->head() : nullptr;
  for (const UTStringList::Node* name = names ? names->head() : nullptr; name; name = name->next) {
    block.append(name->text.view()).append("=").append(value ? value->text.view() : "").push_back('\0');
    if (value) value = value->next;
  }
  return block.empty() ? block : block + platform::environmentBlock();
}

}  // namespace

bool ut_spawn(char** argv, int /*argc*/, const char* directory, int* process, UTPipeHandle** stdin_pipe,
              UTPipeHandle** stdout_pipe, UTPipeHandle** stderr_pipe, bool merge_stderr, bool dash_argv0,
              const UTStringList* env_names, const UTStringList* env_values) {
  if (!argv || viewOf(argv[0]).empty()) return false;
  ChildStream input(stdin_pipe, /*child_reads=*/true, namedPipe);
  ChildStream output(stdout_pipe, /*child_reads=*/false, namedPipe);
  ChildStream error(merge_stderr ? nullptr : stderr_pipe, /*child_reads=*/false, namedPipe);
  const std::string environment = environmentWith(env_names, env_values);
  if (!input.ready() || !output.ready() || !error.ready() ||
      !gen_spawnve(argv[0] + dash_argv0, argv, directory, process, input.childsEnd(), output.childsEnd(),
                   (merge_stderr ? output : error).childsEnd(), platform::kNoWindow,
                   environment.empty() ? nullptr : environment.c_str())) {
    return false;
  }
  if (stderr_pipe) *stderr_pipe = nullptr;
  for (ChildStream* stream : {&input, &output, &error}) stream->handOver();
  return true;
}

bool ut_spawn_command_line(const char* command_line, int* process, UTPipeHandle** stdin_pipe,
                           UTPipeHandle** stdout_pipe, UTPipeHandle** stderr_pipe, bool merge_stderr,
                           const char* directory, bool dash_argv0) {
  const ArgumentVector arguments(command_line);
  return ut_spawn(arguments.argv, arguments.count, directory, process, stdin_pipe, stdout_pipe, stderr_pipe,
                  merge_stderr, dash_argv0, nullptr, nullptr);
}

bool ut_run_to_stream(const char* command_line, int* process, UTPipeHandle** stdin_pipe, bool stdout_to_stream,
                      bool stderr_to_stream, FILE* stream, bool unbuffered, const char* directory) {
  if (!stream || viewOf(command_line).empty()) return false;
  if (unbuffered) std::setvbuf(stream, nullptr, _IONBF, 0);
  ChildStream input(stdin_pipe, /*child_reads=*/true, [] { return platform::createPlainPipe(kInputPipeBytes); });
  const bool to_stream = stdout_to_stream || stderr_to_stream;
  const OwnedHandle target = to_stream ? platform::inheritableCopy(platform::handleOfStream(stream)) : OwnedHandle();
  if (!input.ready() || (to_stream && !target)) return false;

  const platform::StandardHandles handles = {input.childsEnd(), stdout_to_stream ? target.get() : platform::kNoHandle,
                                             stderr_to_stream ? target.get() : platform::kNoHandle};
  const ScopedValue hidden(gen_hide_detached_children, 1);
  const bool started = viewOf(directory).empty()
                           ? gen_spawn_cmdline(command_line, process, handles.input, handles.output, handles.error,
                                               platform::kDetachedProcess)
                           : spawnCommandIn(directory, command_line, process, handles, platform::kDetachedProcess);
  if (started) input.handOver();
  return started;
}

bool ut_run_to_file(const char* command_line, int* process, UTPipeHandle** stdin_pipe, bool stdout_to_file,
                    bool stderr_to_file, const char* file_name, bool unbuffered, const char* directory) {
  const OwnedStream file(file_name ? V_fopen(file_name, "at+") : nullptr);
  // The child writes through the system's handle, which knows nothing of the runtime's append mode.
  if (file_name && (!file || gen_fseek64(file.get(), 0, SEEK_END) != 0)) return false;
  return ut_run_to_stream(command_line, process, stdin_pipe, stdout_to_file, stderr_to_file, file ? file.get() : stdout,
                          unbuffered, directory);
}

bool ut_cmdline_too_long(const char* command_line) { return viewOf(command_line).size() > kLongestCommandLine; }

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <deque>
#include <stdexcept>

#include "host/library.h"
#include "relay/frame.h"

namespace sim {
namespace {

using Stream = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

struct Pipe {
  Pipe() {
    int ends[2] = {};
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    reading.reset(fdopen(ends[0], "rb"));
    writing.reset(fdopen(ends[1], "wb"));
  }

  Stream reading{nullptr, std::fclose};
  Stream writing{nullptr, std::fclose};
};

class RelayedLibrary : public Library {
 public:
  RelayedLibrary(const std::string& dll_path, const std::string& relay_path) {
    std::signal(SIGPIPE, SIG_IGN);  // a relay that has died shows as the end of its output
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fileno(commands_.reading.get()), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fileno(answers_.writing.get()), STDOUT_FILENO);
    const std::string dll = "Z:" + dll_path;
    const char* const arguments[] = {SIM_WINE, relay_path.c_str(), dll.c_str(), nullptr};
    const int error = posix_spawn(&relay_, SIM_WINE, &actions, nullptr, const_cast<char**>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start " SIM_WINE);

    commands_.reading.reset();
    answers_.writing.reset();
    awaitResult();
  }

  // A relay that does not end well has crashed while it unloaded the library, which no test may overlook.
  ~RelayedLibrary() override {
    writeFrame(commands_.writing.get(), Frame::kReturn);
    commands_.writing.reset();
    int status = 0;
    waitpid(relay_, &status, 0);
    if (status == 0 || broken_) return;
    std::fprintf(stderr, "the relay ended with status 0x%x\n", status);
    std::abort();
  }

  int registerLogging(LogSink sink) override {
    log_sink_ = std::move(sink);
    return call(Frame::kRegisterLogging, 0);
  }

  int initializeService(const std::string& name, Receiver receiver) override {
    receivers_.push_back(std::move(receiver));
    return call(Frame::kInitialize, static_cast<int>(receivers_.size()) - 1, name);
  }

  bool negotiate(int handle) override { return call(Frame::kNegotiate, handle); }
  void driveIdle(int handle) override { call(Frame::kDriveIdle, handle); }
  void shutdownService(int handle) override {
    if (!broken_) call(Frame::kShutdown, handle);
  }
  void write(int handle, std::string_view bytes) override {
    writeFrame(commands_.writing.get(), Frame::kWrite, handle, bytes);
  }

 private:
  int call(Frame::Kind command, int number, std::string_view bytes = "") {
    writeFrame(commands_.writing.get(), command, number, bytes);
    return awaitResult();
  }

  int awaitResult() {
    while (const std::optional<Frame> frame = readFrame(answers_.reading.get(), commands_.writing.get())) {
      const std::string_view bytes = frame->bytes;
      if (frame->kind == Frame::kResult) return frame->number;
      if (frame->kind == Frame::kLog) {
        log_sink_(bytes.substr(0, frame->number), bytes.substr(frame->number));
      } else {
        receivers_.at(frame->number)(bytes);
        writeFrame(commands_.writing.get(), Frame::kReturn);
      }
    }
    broken_ = true;
    throw std::runtime_error("the relay has ended");
  }

  Pipe commands_;
  Pipe answers_;
  pid_t relay_ = 0;
  bool broken_ = false;
  std::deque<Receiver> receivers_;
  LogSink log_sink_;
};

}  // namespace

std::unique_ptr<Library> loadThroughRelay(const std::string& dll_path, const std::string& relay_path) {
  return std::make_unique<RelayedLibrary>(dll_path, relay_path);
}

}  // namespace sim

#include <algorithm>

#include "platform/process.h"
#include "shared/libcxxutil/event_loop/deadline.h"
#include "shared/libcxxutil/process/ut_command.h"

bool UTCommand::pumpOnce(int ms) {
  if (!_is_executing) {
    drain();
    return false;
  }
  pump(ms);
  return true;
}

bool UTCommand::wait(int ms) {
  constexpr int kLongestPassMs = 1000;
  if (!_is_executing) return false;
  const Deadline deadline(ms);
  while (_is_executing && !deadline.hasPassed())
    pump(ms < 0 ? kLongestPassMs : std::min(deadline.remainingMs(), kLongestPassMs));
  if (_is_executing) pump(0);
  if (!_is_executing) drain();
  return !_is_executing;
}

void UTCommand::drain() {
  stdout_.drain();
  stderr_.drain();
}

void UTCommand::stopStreams() {
  stdout_.stop();
  stderr_.stop();
}

// One pass, which also ends when `writing` can be finished; it says whether that is why.
bool UTCommand::pump(int ms, const platform::Transfer* writing) {
  const auto has_work = [this] { return watching_process_ || stdout_.reading() || stderr_.reading(); };
  const bool written = has_work() && serveOnce(ms, writing);
  if (!has_work() && std::exchange(_is_executing, false))
    platform::closeHandle(std::exchange(_child_pid, platform::kNoHandle));
  return written;
}

bool UTCommand::serveOnce(int ms, const platform::Transfer* writing) {
  // They take turns at being first, so that neither starves the other.
  std::vector<OutputCollector*> streams = {&stdout_, &stderr_};
  if (++pump_passes_ % 2) std::swap(streams[0], streams[1]);
  std::erase_if(streams, [](const OutputCollector* stream) { return !stream->reading(); });

  std::vector<platform::Waitable> waitables;
  for (OutputCollector* stream : streams) {
    if (stream->startRead()) return false;
    waitables.push_back(stream->waitable());
  }
  if (watching_process_) waitables.push_back({_child_pid});
  if (writing) waitables.push_back(writing->waitable());

  const int ready = platform::waitFor(waitables, /*all=*/false, ms);
  if (ready == platform::kWaitTimedOut) return false;
  if (ready < 0 || ready >= std::ssize(waitables)) {
    stopStreams();
    watching_process_ = false;
  } else if (ready < std::ssize(streams)) {
    streams[ready]->finishRead();
  } else if (ready == std::ssize(streams) && watching_process_) {
    exit_status_ = platform::exitCodeOf(_child_pid);
    watching_process_ = false;
  } else {
    return true;
  }
  return false;
}

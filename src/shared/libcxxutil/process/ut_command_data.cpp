#include "shared/core/fatal.h"
#include "shared/libcxxutil/event_loop/deadline.h"
#include "shared/libcxxutil/process/ut_command.h"
#include "shared/text/ascii.h"
#include "shared/text/duplicate.h"

namespace {

std::string withCrLf(std::string_view text) {
  std::string result;
  for (const char c : text) result.append(c == '\n' ? "\r" : "") += c;
  return result;
}

const char* dataOf(const UTByteBuf* buffer, int* length) {
  if (length) *length = buffer ? buffer->writePos() : 0;
  return buffer ? buffer->data() : nullptr;
}

char* copyOf(const UTByteBuf* buffer, int* length) {
  const char* data = dataOf(buffer, length);
  return data ? newCString({data, static_cast<size_t>(buffer->writePos())}) : nullptr;
}

char* lineOf(const OutputCollector& stream, bool allow_unterminated) {
  return stream.wanted() ? stream.buffer()->getLine(allow_unterminated) : nullptr;
}

}  // namespace

bool UTCommand::writeStdin(const char* data, int count) {
  if (!_stdin_handle || count < 0) return false;
  const std::string text = withCrLf({data, static_cast<size_t>(count)});
  std::string_view rest = text;
  platform::Transfer transfer;
  while (!rest.empty() && _stdin_handle->isOpen()) {
    bool ended = transfer.startWrite(_stdin_handle->getHandle(), rest.data(), static_cast<int>(rest.size()));
    while (!ended && _is_executing) ended = pump(-1, &transfer);
    const int written = ended ? transfer.finish() : transfer.cancel();
    if (written <= 0) _stdin_handle->markClosed();
    rest.remove_prefix(std::max(written, 0));
  }
  return rest.empty();
}

bool UTCommand::writeStdinString(const char* text) {
  return writeStdin(viewOf(text).data(), static_cast<int>(viewOf(text).size()));
}

char* UTCommand::readLine(OutputCollector& stream, int ms) {
  const Deadline deadline(ms);
  for (bool go_on = stream.wanted();; go_on = pumpOnce(deadline.remainingMs()) && !deadline.hasPassed()) {
    if (char* line = lineOf(stream, /*allow_unterminated=*/false); line || !go_on) return line;
  }
}

char* UTCommand::readAvailable(OutputCollector& stream, int ms) {
  if (char* line = lineOf(stream, /*allow_unterminated=*/false)) return line;
  pumpOnce(ms);
  pumpOnce(0);
  return lineOf(stream, /*allow_unterminated=*/true);
}

const char* UTCommand::getStdoutData(int* length) const {
  GEN_ASSERT_TEXT(stdout_.wanted(), "_collect_stdout");
  return dataOf(stdout_.buffer(), length);
}

const char* UTCommand::getStderrData(int* length) const {
  GEN_ASSERT_TEXT(stderr_.wanted(), "_collect_stderr");
  return dataOf(stderr_.buffer(), length);
}

char* UTCommand::copyStdout(int* length) const { return copyOf(stdout_.buffer(), length); }
char* UTCommand::copyStderr(int* length) const { return copyOf(stderr_.buffer(), length); }

void UTCommand::compactOutput() {
  for (const OutputCollector* stream : {&stdout_, &stderr_}) {
    if (stream->wanted()) stream->buffer()->compact();
  }
}

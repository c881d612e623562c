// Loads the DLL under Wine for a host that runs on Linux, where the emulator is.

#include <fcntl.h>
#include <io.h>

#include <cstdlib>
#include <stdexcept>

#include "host/library.h"
#include "relay/frame.h"

namespace {

using sim::Frame;

void obeyUntilReturn(sim::Library& library);

int32_t obey(sim::Library& library, const Frame& command) {
  switch (command.kind) {
    case Frame::kRegisterLogging:
      return library.registerLogging([](std::string_view category, std::string_view text) {
        writeFrame(stdout, Frame::kLog, static_cast<int32_t>(category.size()), std::string(category).append(text));
      });
    case Frame::kInitialize:
      return library.initializeService(command.bytes, [&library, receiver = command.number](std::string_view bytes) {
        writeFrame(stdout, Frame::kReceived, receiver, bytes);
        obeyUntilReturn(library);
      });
    case Frame::kNegotiate: return library.negotiate(command.number);
    case Frame::kDriveIdle: library.driveIdle(command.number); return 0;
    case Frame::kShutdown: library.shutdownService(command.number); return 0;
    case Frame::kWrite: library.write(command.number, command.bytes); return 0;
    default: throw std::runtime_error("unknown command");
  }
}

void obeyUntilReturn(sim::Library& library) {
  while (const std::optional<Frame> command = sim::readFrame(stdin, stdout)) {
    if (command->kind == Frame::kReturn) return;
    const int32_t result = obey(library, *command);
    if (command->kind != Frame::kWrite) writeFrame(stdout, Frame::kResult, result);
  }
  // The host has gone, and the library would wait for it for ever.
  std::_Exit(EXIT_FAILURE);
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc != 2) throw std::runtime_error("usage: relay DLL");
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  const auto library = sim::loadLibrary(argv[1]);
  writeFrame(stdout, Frame::kResult);
  obeyUntilReturn(*library);
  return EXIT_SUCCESS;
} catch (const std::exception& error) {
  std::fprintf(stderr, "relay: %s\n", error.what());
  return EXIT_FAILURE;
}

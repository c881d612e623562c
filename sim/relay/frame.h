#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// What passes over the relay's standard streams. The host sends a command for each operation of `Library`; all but
// kWrite end in a kResult. Before that, any number of kReceived and kLog may come back, and after each kReceived the
// relay stays inside the library's callback, obeying further commands, until the host sends kReturn.
namespace sim {

struct Frame {
  enum Kind : int32_t {
    kRegisterLogging,
    kInitialize,
    kNegotiate,
    kDriveIdle,
    kShutdown,
    kWrite,
    kReturn,
    kResult,
    kReceived,
    kLog,  // `number` is the length of the category at the head of the bytes
  };

  Kind kind = kResult;
  int32_t number = 0;
  std::string bytes;
};

inline void writeFrame(std::FILE* stream, Frame::Kind kind, int32_t number = 0, std::string_view bytes = "") {
  const int32_t header[] = {kind, number, static_cast<int32_t>(bytes.size())};
  std::fwrite(header, sizeof header, 1, stream);
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

// Flushes `out` first, since the other side is about to have its turn. No value when the stream has ended.
inline std::optional<Frame> readFrame(std::FILE* in, std::FILE* out) {
  std::fflush(out);
  int32_t header[3] = {};
  if (std::fread(header, sizeof header, 1, in) != 1 || header[2] < 0) return std::nullopt;
  Frame frame{static_cast<Frame::Kind>(header[0]), header[1], std::string(header[2], '\0')};
  if (std::fread(frame.bytes.data(), 1, frame.bytes.size(), in) != frame.bytes.size()) return std::nullopt;
  return frame;
}

}  // namespace sim

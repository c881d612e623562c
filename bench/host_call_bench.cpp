// A debug probe needs 125 microseconds or more for a round trip. The driver's share of a host call has to vanish beside
// that, and a long session must not cost memory.

#include <malloc.h>

#include <cstdio>
#include <vector>

#include "platform/socket.h"
#include "shared/logging/halyx_log.h"
#include "support/echo_driver.h"
#include "support/loopback_host.h"
#include "support/ratio.h"

namespace {

constexpr std::string_view kRequestBody =
    "target_read ti:0x000000001 address:{ 0x020001000  } bits:0x20 einfo_set:0x1 ";
constexpr std::string_view kReplyBody = "einfo:{ id:0x0 str:null  } val:0x000001234 ";

// The arguments match kRequestBody, where 32 bits read as 0x20, and the answer must match
// kReplyBody: value 0x1234 and error id 0. Change one and the other must follow.
[[nodiscard]] bool readWord() {
  einfo error;
  return host_target_read(1, 0x20001000, 32, &error) == 0x1234 && error.id == 0;
}

// Runs `work` inside a driver operation, under a host that answers each call with a ready-made reply.
void inOperation(const std::function<void()>& work) {
  using Header = LoopbackHost::Header;
  EchoService echo;
  LoopbackHost host;
  host.start("echo");
  host.write({.type = host.kControl, .id = host.kNegotiate, .flags = host.kNoReply},
             "name:client msgs:(1 )[ { id:7 name:target_read flags:1 } ] ");
  negotiate(host.handle);
  // What negotiation sent is thrown away here, so that the next bytes taken begin with a request's
  // header, where on_notify looks for the sequence.
  host.takeBytes();

  // The frame is built once. Each answer only overwrites reply_to with the sequence of the request
  // just taken, which keeps the host's own work in the measurement small.
  std::string reply = host.frame(host.replyTo({}), kReplyBody);
  host.on_notify = [&] {
    const char* sequence = host.takeBytes().data() + offsetof(Header, sequence);
    std::memcpy(&reply[offsetof(Header, reply_to)], sequence, sizeof(Header::sequence));
    host.writeBytes(reply);
    host.notifyService();
  };
  echo.latest->script = work;
  host.write({}, "get_detect_rank");
  driveIdle(host.handle);
}

// The timing loop runs inside the operation, so starting the host and negotiating stay out of the
// measured time.
void hostCall(benchmark::State& state) {
  inOperation([&] {
    for (auto _ : state) {
      if (!readWord()) return state.SkipWithError("wrong answer");
    }
  });
}

// The host's trace buffer, which the library fills by itself.
struct TraceBuffer {
  static constexpr size_t kLargestRecordWords = 16664 / 4;

  static inline std::vector<uint32_t> words = std::vector<uint32_t>(1 << 16);
  static inline halyx_log_context context;
  static inline uint32_t key = 0;
  static inline uint8_t hook_flag = 0;

  TraceBuffer() {
    context.cur = context.start = words.data();
    // A record that starts below the limit still fits, as 4,166 words lie beyond it: 65,536 less
    // 4,166 leaves a limit at word 61,370.
    context.limit = &words[words.size() - kLargestRecordWords];
    halyx_log_registration registration;
    registration.version = 2;
    registration.createThreadContext = [] { return &context; };
    registration.queryThreadKey = [](auto key_out, auto getter_out) {
      *key_out = &key;
      *getter_out = [](uint32_t) { return &context; };
    };
    registration.hookFlag = &hook_flag;
    HALYX_SharedLibraryRegistrationCallbackV2(&registration);
  }

  // An empty registration takes the callbacks away again, so that the unlogged workload, which
  // alternates with this one, runs without a log.
  ~TraceBuffer() {
    const halyx_log_registration none;
    HALYX_SharedLibraryRegistrationCallbackV2(&none);
  }
};

void loggedHostCall(benchmark::State& state) {
  const TraceBuffer log;
  hostCall(state);
  const std::string_view text(reinterpret_cast<const char*>(log.words.data()), 4 * log.words.size());
  if (text.find("RECV: target_read: einfo:") == text.npos) state.SkipWithError("nothing was logged");
}

// A short send or receive counts as a loss, with no second try. The frame must fit the 256 bytes
// of the buffer.
bool carry(const std::string& bytes, platform::Socket from, platform::Socket to) {
  char received[256];
  const int size = static_cast<int>(bytes.size());
  return platform::sendBytes(from, bytes.data(), size) == size && platform::receiveBytes(to, received, size) == size;
}

// Four system calls on one thread: no parsing, and no change of process.
void tcpRoundTrip(benchmark::State& state) {
  using namespace platform;
  const Socket listening = openTcpSocket();
  const Socket driver = openTcpSocket();
  // No port is given, so the system picks one, and localAddressOf tells the driver which. One
  // thread suffices, because the connection completes in the listen queue before acceptSocket is
  // called.
  if (!bindSocket(listening, {.address = kLoopbackAddress}) || !listenOnSocket(listening, 1) ||
      !connectSocket(driver, localAddressOf(listening).value())) {
    return state.SkipWithError("no connection");
  }
  const Socket host = acceptSocket(listening);
  // Without this, TCP could hold a small packet back to join it with later ones.
  for (const Socket socket : {driver, host}) setSocketNoDelay(socket);

  const std::string request = LoopbackHost::frame({}, kRequestBody);
  const std::string reply = LoopbackHost::frame({}, kReplyBody);
  for (auto _ : state) {
    if (!carry(request, driver, host) || !carry(reply, host, driver)) return state.SkipWithError("bytes were lost");
  }
  for (const Socket socket : {listening, driver, host}) closeSocket(socket);
}

// The heap in use after so many more calls; 0 when one fails.
size_t heapAfter(int calls) {
  while (calls-- > 0) {
    if (!readWord()) return 0;
  }
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

[[nodiscard]] bool memoryStaysLevel() {
  size_t early = 0;
  size_t late = 0;
  inOperation([&] {
    // The first thousand calls let buffers grow to their lasting size. After that the figure must
    // not move by a byte, and an early 0 means a failed call.
    early = heapAfter(1'000);
    late = heapAfter(999'000);
  });
  const bool level = early != 0 && late == early;
  std::printf("bytes in use after a thousand host calls: %zu; after a million: %zu (%s)\n", early, late,
              level ? "met" : "MISSED");
  return level;
}

}  // namespace

int main(int argc, char** argv) {
  const bool level = memoryStaysLevel();
  const Workload tcp = {"loopback TCP round trip", tcpRoundTrip};
  const int result = checkRatios(
      argc, argv,
      {{"a host call, as a share of a TCP round trip", {"host call", hostCall}, tcp, atMost(0.1)},
       {"the same with the host's log registered", {"logged host call", loggedHostCall}, tcp, atMost(0.25)}});
  return level ? result : 1;
}

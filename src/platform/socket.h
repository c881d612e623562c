#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// TCP over IPv4. A call that fails leaves its reason in `lastSocketError`.
namespace platform {

using Socket = int;
inline constexpr Socket kNoSocket = -1;

// The numbers are those of Windows Sockets on every system. Windows may report others besides these.
enum SocketError : int {
  kSocketInterrupted = 10004,
  kSocketAccessDenied = 10013,
  kSocketBadPointer = 10014,
  kSocketInvalidArgument = 10022,
  kSocketTooManyOpen = 10024,
  kSocketWouldBlock = 10035,
  kSocketInProgress = 10036,
  kSocketNotASocket = 10038,
  kSocketMessageTooLong = 10040,
  kSocketNotSupported = 10045,
  kSocketAddressInUse = 10048,
  kSocketAddressNotAvailable = 10049,
  kSocketNetworkDown = 10050,
  kSocketNetworkUnreachable = 10051,
  kSocketNetworkReset = 10052,
  kSocketConnectionAborted = 10053,
  kSocketConnectionReset = 10054,
  kSocketNoBuffers = 10055,
  kSocketAlreadyConnected = 10056,
  kSocketNotConnected = 10057,
  kSocketShutDown = 10058,
  kSocketTimedOut = 10060,
  kSocketConnectionRefused = 10061,
  kSocketHostUnreachable = 10065,
  kSocketNotInitialised = 10093,
  kSocketSystemCallFailed = 10107,
};

// Why the latest call of this header failed. Read it at once: any later call, closing included, may change it.
SocketError lastSocketError();

// Starts the socket library: 0, or the error number. Each success is to be matched by one `stopSockets`.
[[nodiscard]] int startSockets();
void stopSockets();

// Keeps the socket library started while it lives.
class SocketLibrary {
 public:
  SocketLibrary() = default;
  ~SocketLibrary() {
    if (started_) stopSockets();
  }
  SocketLibrary(const SocketLibrary&) = delete;
  SocketLibrary& operator=(const SocketLibrary&) = delete;

 private:
  bool started_ = startSockets() == 0;
};

// Addresses and ports are in host byte order.
using Ipv4Address = uint32_t;
inline constexpr Ipv4Address kAnyAddress = 0;
inline constexpr Ipv4Address kLoopbackAddress = 0x7F000001;

struct SocketAddress {
  Ipv4Address address = kAnyAddress;
  uint16_t port = 0;
};

struct HostEntry {
  std::string official_name;
  Ipv4Address address = kAnyAddress;  // the first, when the host has several
};

// Reads a dotted address; nothing when `text` is not one.
std::optional<Ipv4Address> parseIpv4(const char* text);
std::string formatIpv4(Ipv4Address address);

// This machine's name; empty on failure.
std::string localHostName();
std::optional<HostEntry> resolveHost(const char* name);

// A blocking socket, or `kNoSocket`.
[[nodiscard]] Socket openTcpSocket();
[[nodiscard]] bool connectSocket(Socket socket, SocketAddress peer);
// Port 0 asks for any free port.
[[nodiscard]] bool bindSocket(Socket socket, SocketAddress local);
[[nodiscard]] bool listenOnSocket(Socket socket, int backlog);
// The next client of a listening socket, or `kNoSocket`.
[[nodiscard]] Socket acceptSocket(Socket listening);
// Ends both directions of a connection gracefully.
[[nodiscard]] bool shutdownSocket(Socket socket);
bool closeSocket(Socket socket);

// Options. A socket works without them, so failures are not reported.
void setSocketBlocking(Socket socket, bool blocking);
void setSocketNotInheritable(Socket socket);
void setSocketReuseAddress(Socket socket);
void setSocketNoDelay(Socket socket);

std::optional<SocketAddress> localAddressOf(Socket socket);
std::optional<SocketAddress> peerAddressOf(Socket socket);

// The number of bytes sent, or -1. A peer that has gone is an error like any other, never a signal.
[[nodiscard]] int sendBytes(Socket socket, const void* data, int size);
// The number of bytes received, 0 when the peer has closed the connection, or -1.
[[nodiscard]] int receiveBytes(Socket socket, void* buffer, int size);

// Kinds of readiness, combined as bits.
enum Readiness : int {
  kReadable = 1,     // data, the end of the stream, or a client to accept
  kWritable = 2,     // room to send
  kExceptional = 4,  // out-of-band data
};

struct SocketInterest {
  Socket socket = kNoSocket;
  int wanted = 0;
  int ready = 0;
};

// Waits until one of any number of sockets is ready in a way that is wanted, and sets every `ready`. Returns the
// number of ready bits, 0 after `timeout_ms` (negative: no limit), or -1. With nothing wanted it only sleeps.
[[nodiscard]] int selectSockets(std::span<SocketInterest> sockets, int timeout_ms);

}  // namespace platform

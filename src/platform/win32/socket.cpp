#include "platform/socket.h"

#include <winsock2.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory_resource>
#include <vector>

namespace platform {
namespace {

// Sockets are kernel handles, of which only 32 bits are significant.
SOCKET native(Socket socket) { return static_cast<SOCKET>(socket); }

sockaddr_in toNative(SocketAddress address) {
  sockaddr_in result{};
  result.sin_family = AF_INET;
  result.sin_addr.s_addr = htonl(address.address);
  result.sin_port = htons(address.port);
  return result;
}

std::optional<SocketAddress> queryAddress(decltype(getsockname)* query, Socket socket) {
  sockaddr_in address{};
  int size = sizeof address;
  if (query(native(socket), reinterpret_cast<sockaddr*>(&address), &size) != 0) return std::nullopt;
  return SocketAddress{ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

void switchOn(Socket socket, int level, int option) {
  const BOOL on = TRUE;
  setsockopt(native(socket), level, option, reinterpret_cast<const char*>(&on), sizeof on);
}

// The sockets that want one kind of readiness, laid out as an `fd_set` of any size: a count, then the sockets.
class SocketSet {
 public:
  SocketSet(std::span<const SocketInterest> sockets, Readiness kind, std::pmr::memory_resource* memory)
      : kind_(kind), words_(memory) {
    static_assert(offsetof(fd_set, fd_array) == sizeof(SOCKET));
    words_.reserve(sockets.size() + 1);
    words_.push_back(0);
    for (const SocketInterest& entry : sockets) {
      if (entry.wanted & kind) words_.push_back(native(entry.socket));
    }
    words_[0] = words_.size() - 1;
  }

  fd_set* orNull() { return words_.size() > 1 ? reinterpret_cast<fd_set*>(words_.data()) : nullptr; }

  // Marks the sockets that `select` left in the set, and counts them.
  int markReady(std::span<SocketInterest> sockets) {
    const std::span<SOCKET> left(words_.data() + 1, static_cast<u_int>(words_[0]));
    std::sort(left.begin(), left.end());
    int count = 0;
    for (SocketInterest& entry : sockets) {
      if (!(entry.wanted & kind_) || !std::binary_search(left.begin(), left.end(), native(entry.socket))) continue;
      entry.ready |= kind_;
      ++count;
    }
    return count;
  }

 private:
  Readiness kind_;
  std::pmr::vector<SOCKET> words_;
};

}  // namespace

SocketError lastSocketError() { return static_cast<SocketError>(WSAGetLastError()); }

int startSockets() {
  WSADATA data{};
  return WSAStartup(MAKEWORD(1, 1), &data);
}

void stopSockets() { WSACleanup(); }

std::optional<Ipv4Address> parseIpv4(const char* text) {
  // Some versions of Windows read a blank text as 0.0.0.0.
  if (*text < '0' || *text > '9') return std::nullopt;
  const u_long address = inet_addr(text);
  if (address == INADDR_NONE) return std::nullopt;
  return ntohl(address);
}

std::string formatIpv4(Ipv4Address address) {
  const auto part = [address](int shift) { return std::to_string(address >> shift & 0xFF); };
  return part(24) + '.' + part(16) + '.' + part(8) + '.' + part(0);
}

std::string localHostName() {
  const SocketLibrary library;
  std::array<char, 256> name{};
  return gethostname(name.data(), name.size() - 1) == 0 ? name.data() : "";
}

std::optional<HostEntry> resolveHost(const char* name) {
  const SocketLibrary library;
  const hostent* host = gethostbyname(name);
  if (!host || host->h_addrtype != AF_INET || !host->h_addr_list[0]) return std::nullopt;
  u_long address = 0;
  std::memcpy(&address, host->h_addr_list[0], sizeof address);
  return HostEntry{host->h_name ? host->h_name : name, ntohl(address)};
}

Socket openTcpSocket() { return static_cast<Socket>(::socket(AF_INET, SOCK_STREAM, 0)); }

bool connectSocket(Socket socket, SocketAddress peer) {
  const sockaddr_in address = toNative(peer);
  return connect(native(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool bindSocket(Socket socket, SocketAddress local) {
  const sockaddr_in address = toNative(local);
  return bind(native(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool listenOnSocket(Socket socket, int backlog) { return listen(native(socket), backlog) == 0; }

Socket acceptSocket(Socket listening) { return static_cast<Socket>(accept(native(listening), nullptr, nullptr)); }

bool shutdownSocket(Socket socket) { return shutdown(native(socket), SD_BOTH) == 0; }

bool closeSocket(Socket socket) { return closesocket(native(socket)) == 0; }

void setSocketBlocking(Socket socket, bool blocking) {
  u_long non_blocking = blocking ? 0 : 1;
  ioctlsocket(native(socket), FIONBIO, &non_blocking);
}

void setSocketNotInheritable(Socket socket) {
  SetHandleInformation(reinterpret_cast<HANDLE>(native(socket)), HANDLE_FLAG_INHERIT, 0);
}

void setSocketReuseAddress(Socket socket) { switchOn(socket, SOL_SOCKET, SO_REUSEADDR); }

void setSocketNoDelay(Socket socket) { switchOn(socket, IPPROTO_TCP, TCP_NODELAY); }

std::optional<SocketAddress> localAddressOf(Socket socket) { return queryAddress(getsockname, socket); }

std::optional<SocketAddress> peerAddressOf(Socket socket) { return queryAddress(getpeername, socket); }

int sendBytes(Socket socket, const void* data, int size) {
  return send(native(socket), static_cast<const char*>(data), size, 0);
}

int receiveBytes(Socket socket, void* buffer, int size) {
  return recv(native(socket), static_cast<char*>(buffer), size, 0);
}

int selectSockets(std::span<SocketInterest> sockets, int timeout_ms) {
  for (SocketInterest& entry : sockets) entry.ready = 0;

  std::array<std::byte, 3 * sizeof(fd_set)> stack;
  std::pmr::monotonic_buffer_resource memory(stack.data(), stack.size());
  SocketSet read(sockets, kReadable, &memory);
  SocketSet write(sockets, kWritable, &memory);
  SocketSet except(sockets, kExceptional, &memory);
  if (!read.orNull() && !write.orNull() && !except.orNull()) {
    if (timeout_ms != 0) Sleep(timeout_ms < 0 ? INFINITE : timeout_ms);
    return 0;
  }

  timeval timeout{timeout_ms / 1000, timeout_ms % 1000 * 1000};
  const int result = select(0, read.orNull(), write.orNull(), except.orNull(), timeout_ms < 0 ? nullptr : &timeout);
  if (result <= 0) return result;
  return read.markReady(sockets) + write.markReady(sockets) + except.markReady(sockets);
}

}  // namespace platform

#include "platform/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <memory>
#include <memory_resource>
#include <vector>

namespace platform {
namespace {

sockaddr_in toNative(SocketAddress address) {
  sockaddr_in result{};
  result.sin_family = AF_INET;
  result.sin_addr.s_addr = htonl(address.address);
  result.sin_port = htons(address.port);
  return result;
}

std::optional<SocketAddress> queryAddress(int (*query)(int, sockaddr*, socklen_t*), Socket socket) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  if (query(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) return std::nullopt;
  return SocketAddress{ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

void switchOn(Socket socket, int level, int option) {
  const int on = 1;
  setsockopt(socket, level, option, &on, sizeof on);
}

// On Windows no signal interrupts a call.
template <typename Call>
int uninterrupted(Call call) {
  for (;;) {
    const auto result = call();
    if (result >= 0 || errno != EINTR) return static_cast<int>(result);
  }
}

short pollEvents(int wanted) {
  return (wanted & kReadable ? POLLIN : 0) | (wanted & kWritable ? POLLOUT : 0) | (wanted & kExceptional ? POLLPRI : 0);
}

// A broken connection is ready, so that the next transfer reports why.
int readinessOf(short events) {
  constexpr short kBroken = POLLERR | POLLHUP;
  return (events & (POLLIN | kBroken) ? kReadable : 0) | (events & (POLLOUT | kBroken) ? kWritable : 0) |
         (events & POLLPRI ? kExceptional : 0);
}

}  // namespace

SocketError lastSocketError() {
  switch (errno) {
    case EINTR: return kSocketInterrupted;
    case EACCES:
    case EPERM: return kSocketAccessDenied;
    case EFAULT: return kSocketBadPointer;
    case EINVAL: return kSocketInvalidArgument;
    case EMFILE:
    case ENFILE: return kSocketTooManyOpen;
    case EWOULDBLOCK:
    case EINPROGRESS: return kSocketWouldBlock;
    case EALREADY: return kSocketInProgress;
    case EBADF:
    case ENOTSOCK: return kSocketNotASocket;
    case EMSGSIZE: return kSocketMessageTooLong;
    case EOPNOTSUPP: return kSocketNotSupported;
    case EADDRINUSE: return kSocketAddressInUse;
    case EADDRNOTAVAIL: return kSocketAddressNotAvailable;
    case ENETDOWN: return kSocketNetworkDown;
    case ENETUNREACH: return kSocketNetworkUnreachable;
    case ENETRESET: return kSocketNetworkReset;
    case ECONNABORTED: return kSocketConnectionAborted;
    case EPIPE:
    case ECONNRESET: return kSocketConnectionReset;
    case ENOMEM:
    case ENOBUFS: return kSocketNoBuffers;
    case EISCONN: return kSocketAlreadyConnected;
    case ENOTCONN: return kSocketNotConnected;
    case ESHUTDOWN: return kSocketShutDown;
    case ETIMEDOUT: return kSocketTimedOut;
    case ECONNREFUSED: return kSocketConnectionRefused;
    case EHOSTUNREACH: return kSocketHostUnreachable;
    default: return kSocketSystemCallFailed;
  }
}

int startSockets() { return 0; }

void stopSockets() {}

std::optional<Ipv4Address> parseIpv4(const char* text) {
  const in_addr_t address = inet_addr(text);
  if (address == INADDR_NONE) return std::nullopt;
  return ntohl(address);
}

std::string formatIpv4(Ipv4Address address) {
  const in_addr native{htonl(address)};
  std::array<char, INET_ADDRSTRLEN> text{};
  return inet_ntop(AF_INET, &native, text.data(), text.size());
}

std::string localHostName() {
  std::array<char, 256> name{};
  return gethostname(name.data(), name.size() - 1) == 0 ? name.data() : "";
}

std::optional<HostEntry> resolveHost(const char* name) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_CANONNAME;
  addrinfo* found = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &found) != 0) return std::nullopt;
  const std::unique_ptr<addrinfo, void (*)(addrinfo*)> owner(found, freeaddrinfo);
  const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  return HostEntry{found->ai_canonname ? found->ai_canonname : name, ntohl(address->sin_addr.s_addr)};
}

Socket openTcpSocket() { return ::socket(AF_INET, SOCK_STREAM, 0); }

bool connectSocket(Socket socket, SocketAddress peer) {
  const sockaddr_in address = toNative(peer);
  return uninterrupted([&] { return connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address); }) ==
         0;
}

bool bindSocket(Socket socket, SocketAddress local) {
  const sockaddr_in address = toNative(local);
  return bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool listenOnSocket(Socket socket, int backlog) { return listen(socket, backlog) == 0; }

Socket acceptSocket(Socket listening) {
  return uninterrupted([&] { return accept(listening, nullptr, nullptr); });
}

bool shutdownSocket(Socket socket) { return shutdown(socket, SHUT_RDWR) == 0; }

bool closeSocket(Socket socket) { return close(socket) == 0; }

void setSocketBlocking(Socket socket, bool blocking) {
  int non_blocking = blocking ? 0 : 1;
  ioctl(socket, FIONBIO, &non_blocking);
}

void setSocketNotInheritable(Socket socket) { fcntl(socket, F_SETFD, FD_CLOEXEC); }

void setSocketReuseAddress(Socket socket) { switchOn(socket, SOL_SOCKET, SO_REUSEADDR); }

void setSocketNoDelay(Socket socket) { switchOn(socket, IPPROTO_TCP, TCP_NODELAY); }

std::optional<SocketAddress> localAddressOf(Socket socket) { return queryAddress(getsockname, socket); }

std::optional<SocketAddress> peerAddressOf(Socket socket) { return queryAddress(getpeername, socket); }

int sendBytes(Socket socket, const void* data, int size) {
  return uninterrupted([&] { return send(socket, data, size, MSG_NOSIGNAL); });
}

int receiveBytes(Socket socket, void* buffer, int size) {
  return uninterrupted([&] { return recv(socket, buffer, size, 0); });
}

int selectSockets(std::span<SocketInterest> sockets, int timeout_ms) {
  std::array<std::byte, 64 * sizeof(pollfd)> stack;
  std::pmr::monotonic_buffer_resource memory(stack.data(), stack.size());
  std::pmr::vector<pollfd> polled(&memory);
  polled.reserve(sockets.size());
  for (SocketInterest& entry : sockets) {
    entry.ready = 0;
    polled.push_back({entry.wanted ? entry.socket : kNoSocket, pollEvents(entry.wanted), 0});
  }

  const auto refuse = [] {
    errno = ENOTSOCK;
    return -1;
  };
  for (const SocketInterest& entry : sockets) {
    if (entry.wanted && entry.socket < 0) return refuse();
  }
  if (poll(polled.data(), polled.size(), timeout_ms) < 0) return -1;
  for (const pollfd& entry : polled) {
    if (entry.revents & POLLNVAL) return refuse();
  }

  int count = 0;
  for (size_t i = 0; i < sockets.size(); ++i) {
    sockets[i].ready = readinessOf(polled[i].revents) & sockets[i].wanted;
    count += std::popcount(static_cast<unsigned>(sockets[i].ready));
  }
  return count;
}

}  // namespace platform

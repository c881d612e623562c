#include "shared/stp_transport/transport/stp_transport.h"

#include <optional>

#include "shared/core/host_info.h"
#include "shared/core/scope_guard.h"
#include "shared/stp_transport/transport/socket_errors.h"

namespace {

constexpr int kListenBacklog = 5;

// Reports a failure and returns what `connectToServer` and `getListenSocket` give for one.
int fail(const char* message, STPError* out) {
  STPError{message, STPError::kConnectionError}.copyTo(out);
  return 0;
}

std::optional<platform::Ipv4Address> addressOfHost(const char* host) {
  if (!host) return std::nullopt;
  if (const auto dotted = platform::parseIpv4(host)) return dotted;
  if (const auto entry = platform::resolveHost(host)) return entry->address;
  return std::nullopt;
}

void setCommonOptions(int socket) {
  platform::setSocketNotInheritable(socket);
  platform::setSocketReuseAddress(socket);
  platform::setSocketNoDelay(socket);
}

// Read and write passes must never block.
int prepareConnection(int socket) {
  platform::setSocketBlocking(socket, false);
  setCommonOptions(socket);
  return socket;
}

// Whether a shutdown failed only because the connection had ended already.
bool isConnectionGone(int error) {
  return error == platform::kSocketInvalidArgument || error == platform::kSocketNetworkReset ||
         error == platform::kSocketConnectionAborted || error == platform::kSocketConnectionReset ||
         error == platform::kSocketNotConnected;
}

using AddressQuery = std::optional<platform::SocketAddress> (*)(platform::Socket);

const char* cachedAddress(std::string& cache, bool use_cache, AddressQuery query, int socket) {
  if (!use_cache || cache.empty()) {
    const auto found = query(socket);
    if (!found) return nullptr;
    cache = platform::formatIpv4(found->address);
  }
  return cache.c_str();
}

}  // namespace

int STPTransport::connectToServer(const char* host, int port, STPError* out) {
  STPError().copyTo(out);
  const auto address = addressOfHost(host);
  if (!address) return fail("[connectToServer]: Unable to resolve host", out);

  const int socket = platform::openTcpSocket();
  if (socket == platform::kNoSocket) return fail(connectFailureText(platform::lastSocketError()), out);
  ScopeGuard close_on_failure([&] { platform::closeSocket(socket); });
  if (!platform::connectSocket(socket, {*address, static_cast<uint16_t>(port)})) {
    return fail(connectFailureText(platform::lastSocketError()), out);
  }
  close_on_failure.dismiss();
  return prepareConnection(socket);
}

int STPTransport::getListenSocket(int port, STPError* out, bool loopback_only) {
  STPError().copyTo(out);
  const int socket = platform::openTcpSocket();
  if (socket == platform::kNoSocket)
    return fail("[STPTransport::getListenSocket]: Could not create listen socket", out);
  ScopeGuard close_on_failure([&] { platform::closeSocket(socket); });

  setCommonOptions(socket);
  const platform::Ipv4Address address = loopback_only ? platform::kLoopbackAddress : platform::kAnyAddress;
  if (!platform::bindSocket(socket, {address, static_cast<uint16_t>(port)})) {
    return fail("[STPTransport::getListenSocket]: Could not bind to port.", out);
  }
  if (!platform::listenOnSocket(socket, kListenBacklog)) {
    return fail("[STPTransport::getListenSocket]: Could not listen on socket", out);
  }
  close_on_failure.dismiss();
  return socket;
}

int STPTransport::getListenSocketAnyPort(int* port, STPError* out, bool loopback_only) {
  STPError error;
  const int socket = getListenSocket(0, &error, loopback_only);
  error.copyTo(out);
  if (error.failed()) return socket;

  const auto bound = platform::localAddressOf(socket);
  if (!bound) fail("[STPTransport::getListenSocket] Failed to getsockname.", out);
  if (bound && port) *port = bound->port;
  return socket;
}

int STPTransport::acceptClient(int listening_socket, bool close_listening, STPError* out) {
  STPError().copyTo(out);
  const int socket = platform::acceptSocket(listening_socket);
  if (socket == platform::kNoSocket) {
    fail("[acceptClient]: Could not accept", out);
    return platform::kNoSocket;
  }
  if (close_listening) closeListenSocket(listening_socket, nullptr);
  return prepareConnection(socket);
}

void STPTransport::closeSocket(int socket, bool skip_shutdown) {
  if (!skip_shutdown && !platform::shutdownSocket(socket)) {
    const int error = platform::lastSocketError();
    if (!isConnectionGone(error)) stp_errprintf("shutdown of socket %d failed with error: %d\n", socket, error);
  }
  if (!platform::closeSocket(socket)) {
    stp_errprintf("close of socket %d failed with error: %d\n", socket, int{platform::lastSocketError()});
  }
}

void STPTransport::closeListenSocket(int socket, STPError* out) {
  STPError().copyTo(out);
  closeSocket(socket, /*skip_shutdown=*/true);
}

const char* STPTransport::getPeerAddress(bool use_cache) {
  return connected_ ? cachedAddress(peer_address_, use_cache, platform::peerAddressOf, socket_) : nullptr;
}

const char* STPTransport::getLocalAddress(bool use_cache) {
  return connected_ ? cachedAddress(local_address_, use_cache, platform::localAddressOf, socket_) : nullptr;
}

const char* STPTransport::getPeerNetworkAddress(bool use_cache) {
  if (!getPeerAddress(use_cache)) return nullptr;
  if (use_cache && !peer_network_address_.empty()) return peer_network_address_.c_str();

  peer_network_address_ = peer_address_;
  // The peer address is always dotted, so "localhost" can appear only in this form.
  const char* host_name = peer_address_ == "127.0.0.1" ? gen_getfullhostname(use_cache) : nullptr;
  if (host_name && *host_name) {
    const auto address = addressOfHost(host_name);
    peer_network_address_ = address ? platform::formatIpv4(*address) : host_name;
  }
  return peer_network_address_.c_str();
}

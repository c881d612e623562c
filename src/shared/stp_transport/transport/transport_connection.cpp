#include "shared/stp_transport/transport/stp_transport.h"

#include "shared/core/ref.h"
#include "shared/stp_transport/transport/retry_loop.h"

int STPTransport::getFD() const {
  if (connected_) return socket_;
  return listening_ ? listening_socket_ : platform::kNoSocket;
}

// Reports misuse, or clears the error.
bool STPTransport::requireIdle(const char* if_connected, const char* if_listening, STPError* out) {
  error_ = isDead() ? STPError() : STPError{connected_ ? if_connected : if_listening, STPError::kMisuse};
  error_.copyTo(out);
  return isDead();
}

void STPTransport::connect(const char* host, int port, STPError* out) {
  if (!requireIdle("[connect]: Already connected", "[connect]: Already listening as server", out)) return;
  const int socket = connectToServer(host, port, &error_);
  if (!error_.failed()) bindFD(socket, nullptr);
  error_.copyTo(out);
}

void STPTransport::bindFD(int socket, STPError* out) {
  if (!requireIdle("[bindFD]: Already bound", "[bindFD]: Already listening", out)) return;
  socket_ = socket;
  connected_ = true;
  ++connection_number_;
}

void STPTransport::startListenOnFD(int listening_socket, STPError* out) {
  if (!requireIdle("[startListenOnFD]: Already connected", "[startListenOnFD]: Already listening as server", out)) {
    return;
  }
  listening_ = true;
  listening_socket_ = listening_socket;
  owns_listening_socket_ = true;
  client_pending_ = false;
}

void STPTransport::listen(int port, RetryHandler* rh, STPError* out) {
  if (!requireIdle("[listen]: Already connected", "[listen]: Already listening as server", out)) return;
  const int socket = getListenSocket(port, &error_, /*loopback_only=*/false);
  if (error_.failed()) return error_.copyTo(out);
  listenOnFD(socket, /*close_listening=*/true, rh, out);
}

void STPTransport::listenOnFD(int listening_socket, bool close_listening, RetryHandler* rh, STPError* out) {
  const Ref alive(this);
  startListenOnFD(listening_socket, out);
  if (error_.failed()) return;
  owns_listening_socket_ = close_listening;

  const RetryLoop loop(rh);
  bool accepted = false;
  do {
    waitStep(rh);
    accepted = !error_.failed() && tryAccept(close_listening, nullptr);
  } while (!accepted && !error_.failed() && loop.mayGoOn());
  if (!accepted && !error_.failed()) error_ = {"[listenOnFD]: timed out waiting for client", STPError::kTimeout};
  error_.copyTo(out);
}

void STPTransport::listenAndServe(int port, STPError* out) {
  const Ref alive(this);
  listen(port, nullptr, out);
  while (connected_ && !error_.failed()) serviceOnce(kWaitStepMs, out);
}

bool STPTransport::tryAccept(bool close_listening, STPError* out) {
  if (!listening_ || connected_) {
    error_ = {connected_ ? "[tryAccept]: Already connected" : "[tryAccept]: Not listening as server",
              STPError::kMisuse};
    error_.copyTo(out);
    return false;
  }

  owns_listening_socket_ = close_listening;
  if (client_pending_) {
    client_pending_ = false;
    listening_ = false;
    const int socket = acceptClient(listening_socket_, close_listening, &error_);
    if (!error_.failed()) {
      bindFD(socket, nullptr);
    } else if (close_listening) {
      closeListenSocket(listening_socket_, nullptr);
    }
  }
  error_.copyTo(out);
  return connected_;
}

void STPTransport::disconnect(STPError* out) { endConnection({}, out); }

void STPTransport::dropConnection(const STPError& reason) { endConnection(reason, nullptr); }

// `out` gets the cleared error, and the transport keeps `reason`.
void STPTransport::endConnection(const STPError& reason, STPError* out) {
  error_ = {};
  error_.copyTo(out);
  const bool ended = connected_;
  if (ended) {
    if (!direct_) closeSocket(socket_, skip_shutdown_);
    reset();
    peer_address_.clear();
    peer_network_address_.clear();
    local_address_.clear();
    leaveForwarding();
  }
  error_ = reason;
  if (ended) dropDelayed();  // the last step, as it may be the end of this transport
}

void STPTransport::reset() {
  responses_.clear();
  awaited_sequences_.clear();
  abandoned_sequences_.clear();
  last_sequence_ = 1;
  socket_ = platform::kNoSocket;
  connected_ = false;
  write_buffer_.reset();
  read_buffer_.reset();
  incomplete_packet_ = false;
}

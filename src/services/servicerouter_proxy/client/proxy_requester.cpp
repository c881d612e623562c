/*
 * Gets a connection to a service for a caller that supplies the STPSpecClass object. The request
 * methods clear the outputs, open a listener if a direct link is wanted, send the request and
 * wait; ConnectionReplyEvent queues replies until waitForConnectionReply finds the one with its
 * name and cookie. That reply leads to attachSharedObject, or to attachService, which picks the
 * transport, negotiates and establishes the connection. The listener is moved along this path, so
 * an early return drops it.
 */
#include <algorithm>
#include <utility>

#include "services/servicerouter_proxy/client/router_wait.h"
#include "services/servicerouter_proxy/client/servicerouter_proxy.h"
#include "shared/core/messages.h"
#include "shared/text/concatenate.h"

namespace {

constexpr int kNoPort = -1;

// type_identity_t keeps the value out of deduction, so T comes from the pointer alone and
// store(error_text, nullptr) compiles with T as char*.
template <typename T>
void store(T* output, std::type_identity_t<T> value) {
  if (output) *output = value;
}

void storeText(char** output, const char* text) {
  if (output) *output = gen_strdup(text);
}

// Ends also when the router reports the connection dropped, which it does when the provider dies.
bool negotiateWhileUp(STPSpecClass* connection, RetryHandler* rt, STPError* result) {
  if (!rt) rt = connection->getRetryHandler();
  STP_RetryCondition while_up(connection);
  // The condition lives in this stack frame, so it must be uninstalled before it is destroyed; the
  // guard is declared later and therefore runs first.
  rt->installCondition(&while_up);
  const ScopeGuard uninstall([&] { rt->uninstallCondition(&while_up); });
  connection->negotiate(rt, result);
  return !result->failed();
}

}  // namespace

bool ServiceRouter_Proxy::requestServiceConnection(const char* service_name, STPSpecClass* connection, bool* was_found,
                                                   bool* was_accepted, RetryHandler* rt, const char* working_dir,
                                                   bool local_only, bool no_reuse, bool client_start,
                                                   bool direct_connect, char** error_text) {
  // Cleared before the first check, so an early failure leaves false and null rather than stale
  // values.
  store(was_found, false);
  store(was_accepted, false);
  store(error_text, nullptr);
  if ((direct_connect && !rt) || !ensureConnected(rt) || !getTransport()) return false;

  const int cookie = nextClientCookie();
  // Without a direct link the port stays -1, which reaches the unsigned request parameter as
  // 4294967295, with direct_connect false beside it.
  int port = kNoPort;
  DirectListener listener = direct_connect ? listenForProvider(&port) : DirectListener();
  if (direct_connect && !listener) return false;
  RequestServiceConnection(service_name, kNoPlugin, working_dir, local_only, cookie, no_reuse, client_start,
                           direct_connect, port, kQueued, nullptr, nullptr);
  return waitForConnectionReply(service_name, connection, was_found, was_accepted, cookie, rt, std::move(listener),
                                error_text);
}

bool ServiceRouter_Proxy::requestServiceConnectionOnPlugin(const char* service_name, STPSpecClass* connection,
                                                           int plugin_id, RetryHandler* rt, bool direct_connect,
                                                           char** error_text) {
  store(error_text, nullptr);
  if (!ensureConnected(rt) || !getTransport() || (direct_connect && !rt)) return false;

  const int cookie = nextClientCookie();
  int port = kNoPort;
  DirectListener listener = direct_connect ? listenForProvider(&port) : DirectListener();
  if (direct_connect && !listener) return false;
  RequestServiceConnection(service_name, plugin_id, /*working_dir=*/nullptr, /*local_only=*/false, cookie,
                           /*no_reuse=*/false, /*client_start=*/false, direct_connect, port, kQueued, nullptr, nullptr);
  return waitForConnectionReply(service_name, connection, nullptr, nullptr, cookie, rt, std::move(listener),
                                error_text);
}

ServiceRouter_Proxy::DirectListener ServiceRouter_Proxy::listenForProvider(int* port) {
  STPError result;
  // The port must be known before the request is sent, since the request carries it. Listening is
  // not limited to loopback, so a provider on another host can connect.
  const int socket = STPTransport::getListenSocketAnyPort(port, &result, /*loopback_only=*/false);
  if (result.failed()) return {};
  const auto transport = Ref<STPTransport>::adopt(new STPTransport(STPTransport::kDefaultBufferSize));
  transport->startListenOnFD(socket, &result);
  if (!result.failed()) return newDirectListener(transport.get());
  // The transport did not take the socket into use, so it is closed here.
  STPTransport::closeListenSocket(socket, nullptr);
  return {};
}

void ServiceRouter_Proxy::ConnectionReplyEvent(const char* serviceName, uint32_t localRN, bool wasFound,
                                               bool is_shared_object, bool wasAccepted, uint32_t serviceRN,
                                               uint32_t plugin_id, uint32_t plugin_pid, const char* shared_object_name,
                                               uint32_t client_cookie, const char* error_msg) {
  connection_replies_.push_back({OwnedString(gen_strdup(serviceName)), localRN, wasFound, is_shared_object, wasAccepted,
                                 serviceRN, plugin_id, plugin_pid, OwnedString(gen_strdup(shared_object_name)),
                                 client_cookie, OwnedString(gen_strdup(error_msg))});
}

bool ServiceRouter_Proxy::waitForConnectionReply(const char* service_name, STPSpecClass* connection, bool* was_found,
                                                 bool* was_accepted, int cookie, RetryHandler* rt,
                                                 DirectListener listener, char** error_text) {
  store(was_found, false);
  store(was_accepted, false);
  store(error_text, nullptr);
  if ((listener && !rt) || !getTransport()) return false;

  // Name and cookie must both match, since replies to several requests may be queued here at once.
  const auto ours = [&] {
    return std::ranges::find_if(connection_replies_, [&](const ConnectionReplyRecord& reply) {
      return gen_streq(reply.serviceName.get(), service_name) && reply.client_cookie == static_cast<uint32_t>(cookie);
    });
  };
  const auto direct_died = [&] { return listener && listener->getTransport()->isDead(); };
  RouterWait wait(this, rt);
  wait.until([&] { return ours() != connection_replies_.end() || direct_died(); });
  // Looked up again because the wait can also end on a dead direct link or by giving up, with no
  // reply of ours in the queue.
  const auto position = ours();
  if (position == connection_replies_.end()) {
    storeText(error_text, whyNoReply(direct_died()));
    return false;
  }

  // Moved out before the erase and before attaching, so the reply stays valid whatever negotiation
  // does to the queue.
  const ConnectionReplyRecord reply = std::move(*position);
  connection_replies_.erase(position);
  store(was_found, reply.wasFound);
  store(was_accepted, reply.wasAccepted);
  // wasAccepted is not consulted for a shared object, and a listener opened for the request is
  // dropped on return.
  if (reply.wasFound && reply.is_shared_object) return attachSharedObject(reply, connection);
  if (reply.wasFound && reply.wasAccepted) {
    return attachService(reply, connection, std::move(listener), rt, error_text);
  }
  storeText(error_text, reply.error_msg.get());
  return false;
}

// The order matters: several of these can hold at once and the first one found is reported. A
// timeout is what remains when none does.
const char* ServiceRouter_Proxy::whyNoReply(bool direct_transport_died) const {
  if (!hasLiveTransport()) return "Transport died while waiting for connection.";
  if (direct_transport_died) return "Connection transport died while waiting for connection.";
  if (isDisconnected()) return "Connection was marked down while waiting for connection.";
  return "Timed out while waiting for connection.";
}

bool ServiceRouter_Proxy::attachSharedObject(const ConnectionReplyRecord& reply, STPSpecClass* connection) {
  // The record stays owned here until connect succeeds, so a failure destroys it and nothing is
  // registered.
  auto record = std::make_unique<ConnectionRecord>(connection, kNoPlugin, /*shared_object=*/true, /*incoming=*/false,
                                                   std::make_unique<SharedObjectConnection>(), DirectListener());
  record->lendLog(getLog());
  if (!record->getSharedObjectConnection()->connect(reply.shared_object_name.get(), reply.serviceName.get(),
                                                    connection)) {
    gen_error("Unable to setup connection to shared object service.\n");
    return false;
  }
  addConnectionRecord(std::move(record));
  return true;
}

bool ServiceRouter_Proxy::attachService(const ConnectionReplyRecord& reply, STPSpecClass* connection,
                                        DirectListener listener, RetryHandler* rt, char** error_text) {
  local_rns_.insert(reply.localRN);
  // A provider connects before it accepts, so one that has not by now is using the router.
  if (listener) listener->acceptIfWaiting();
  if (listener && listener->getTransport()->isListening()) listener.reset();
  connection->setTransport(listener ? listener->getTransport() : getTransport(), static_cast<int>(reply.localRN),
                           static_cast<int>(reply.serviceRN), static_cast<int>(reply.plugin_pid));
  addPendingConnection(connection, static_cast<int>(reply.plugin_id), /*incoming=*/false, std::move(listener));

  // A drop already noted on the reply is replayed now that there is a pending record for it to act
  // on.
  if (reply.dropped) {
    ConnectionDroppedEvent(reply.localRN, reply.serviceRN);
  } else if (local_rns_.contains(reply.serviceRN)) {
    // The service's RN is one of this process's own, so both ends are here and no exchange with a
    // remote provider is needed.
    connection->negotiateLocal(nullptr);
  } else if (STPError failure; !negotiateWhileUp(connection, rt, &failure) && isRequestedConnection(connection)) {
    // The router has not dropped it, so it and the provider hold the link open.
    connection->disconnect();
    leaveRouter(connection, /*requested=*/true, rt);
    removePendingConnection(connection);
    if (error_text) *error_text = gen_strcat2("Failed to negotiate the connection: ", failure.message);
    return false;
  }
  // Also reached when negotiation failed but the connection was no longer a requested one; that
  // case is reported as a drop, not as a negotiation error.
  if (establish(connection)) return true;
  storeText(error_text, "Connection was dropped before it was negotiated.");
  return false;
}

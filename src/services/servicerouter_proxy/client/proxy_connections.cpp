#include <algorithm>
#include <utility>

#include "services/servicerouter_proxy/client/servicerouter_proxy.h"

namespace {

using Record = std::unique_ptr<ConnectionRecord>;

auto isOf(const STPSpecClass* connection) {
  return [connection](const Record& record) { return record->getConnection() == connection; };
}

// Unlinks the first match. Its destructor may then call back into the client without harm.
template <typename Matches>
Record take(std::list<Record>& records, Matches matches) {
  const auto found = std::ranges::find_if(records, matches);
  if (found == records.end()) return nullptr;
  Record record = std::move(*found);
  records.erase(found);
  return record;
}

template <typename Matches>
const ConnectionRecord* findIn(std::initializer_list<const std::list<Record>*> lists, Matches matches) {
  for (const std::list<Record>* records : lists) {
    const auto found = std::ranges::find_if(*records, matches);
    if (found != records->end()) return found->get();
  }
  return nullptr;
}

}  // namespace

// The router hears only of a connection that the client holds and that the router routes. Once dropped, by either, its
// RNs are the router's to hand out again; a service in a library of this process, or one that never started, has RNs
// that the router has never handed out.
bool ServiceRouter_Proxy::dropConnection(STPSpecClass* connection, RetryHandler* rt, bool force) {
  if (!force && connection->getCallDepth() > 0) return false;
  const Ref alive(connection);
  connection->disconnect();
  // Out of its list before the router is told, since the wait for that may handle the router's own drop of it.
  Record record = take(established_, isOf(connection));
  if (record && record->isIncoming()) --served_count_;
  if (!record) record = take(pending_, isOf(connection));
  if (record && !record->isSharedObject()) leaveRouter(connection, !record->isIncoming(), rt);
  notifyConnectionDied(connection);
  return true;
}

void ServiceRouter_Proxy::leaveRouter(STPSpecClass* connection, bool requested, RetryHandler* rt) {
  DropServiceConnection(connection->getLocalRN(), connection->getRemoteRN(), kSynchronous, rt, nullptr);
  if (requested) ReleaseRN(connection->getLocalRN(), kQueued, rt, nullptr);
}

void ServiceRouter_Proxy::ConnectionDroppedEvent(uint32_t serviceRN, uint32_t remoteRN) {
  const auto is_dropped = [&](const Record& record) {
    return !record->isSharedObject() && record->getConnection()->getLocalRN() == static_cast<int>(serviceRN) &&
           record->getConnection()->getRemoteRN() == static_cast<int>(remoteRN);
  };
  for (Records* records : {&established_, &pending_}) {
    if (Record record = take(*records, is_dropped)) {
      const bool requested = !record->isIncoming();
      return connectionDropped(std::move(record), records == &established_, requested);
    }
  }
  for (ConnectionReplyRecord& reply : connection_replies_) {
    if (reply.localRN == serviceRN && reply.serviceRN == remoteRN) reply.dropped = true;
  }
}

void ServiceRouter_Proxy::connectionDropped(Record record, bool was_established, bool requested) {
  // Out of its list, the record would not hear of a new log.
  record->lendLog(nullptr);
  STPSpecClass* connection = record->getConnection();
  if (requested) {
    ReleaseRN(connection->getLocalRN(), kQueued, nullptr, nullptr);
  } else if (was_established) {
    --served_count_;
  }
  connection->disconnect();
  notifyConnectionDied(connection);
}

void ServiceRouter_Proxy::notifyConnectionDied(STPSpecClass* connection) {
  // A listener may remove, and then delete, itself or another.
  const auto is_listed = [this](ConnectionDiedListener* listener) {
    return std::ranges::count(died_listeners_, listener) > 0;
  };
  for (ConnectionDiedListener* listener : UTList<ConnectionDiedListener*>(died_listeners_)) {
    if (is_listed(listener)) listener->connectionDied(connection);
    if (is_listed(listener) && listener->getConnection() == connection && listener->removeOnDeath()) {
      removeConnectionDiedListener(listener);
    }
  }
}

void ServiceRouter_Proxy::addConnection(STPSpecClass* connection, bool shared_object, int peer_plugin_id, bool incoming,
                                        std::unique_ptr<SharedObjectConnection> shared_object_connection,
                                        DirectListener listener) {
  addConnectionRecord(std::make_unique<ConnectionRecord>(connection, peer_plugin_id, shared_object, incoming,
                                                         std::move(shared_object_connection), std::move(listener)));
}

void ServiceRouter_Proxy::addConnectionRecord(Record record) {
  established_.push_back(std::move(record));
  established_.back()->lendLog(getLog());
}

void ServiceRouter_Proxy::removeConnection(STPSpecClass* connection) {
  const Record record = take(established_, isOf(connection));
  if (record && record->isIncoming()) --served_count_;
}

void ServiceRouter_Proxy::addPendingConnection(STPSpecClass* connection, int peer_plugin_id, bool incoming,
                                               DirectListener listener) {
  pending_.push_back(std::make_unique<ConnectionRecord>(connection, peer_plugin_id, /*shared_object=*/false, incoming,
                                                        nullptr, std::move(listener)));
  pending_.back()->lendLog(getLog());
}

void ServiceRouter_Proxy::removePendingConnection(STPSpecClass* connection) { take(pending_, isOf(connection)); }

std::unique_ptr<ConnectionRecord> ServiceRouter_Proxy::takePendingConnection(STPSpecClass* connection) {
  Record record = take(pending_, isOf(connection));
  if (record) record->lendLog(nullptr);
  return record;
}

// Moves a pending connection to the established ones, or forgets it when it has gone down meanwhile.
bool ServiceRouter_Proxy::establish(STPSpecClass* connection) {
  Record record = takePendingConnection(connection);
  if (!record || connection->isDisconnected()) return false;
  addConnectionRecord(std::move(record));
  return true;
}

ServiceRouter_Proxy::DirectListener ServiceRouter_Proxy::newDirectListener(STPTransport* transport) {
  return DirectListener::adopt(new DirectConnect_STPSocketListener(transport, this, getLog()));
}

bool ServiceRouter_Proxy::isRequestedConnection(STPSpecClass* connection) const {
  const ConnectionRecord* record = findIn({&established_, &pending_}, isOf(connection));
  return record && !record->isIncoming();
}

STPSpecClass* ServiceRouter_Proxy::findConnectionByPluginId(int plugin_id) const {
  const ConnectionRecord* record = findIn(
      {&established_, &pending_}, [plugin_id](const Record& each) { return each->getPeerPluginId() == plugin_id; });
  return record ? record->getConnection() : nullptr;
}

int32_t ServiceRouter_Proxy::getPeerPluginId(STPSpecClass* connection) const {
  const ConnectionRecord* record = findIn({&established_, &pending_}, isOf(connection));
  return record ? record->getPeerPluginId() : kNoPlugin;
}

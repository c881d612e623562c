#include "services/servicerouter_proxy/client/connection_record.h"

#include <utility>

ConnectionRecord::ConnectionRecord(STPSpecClass* connection, int peer_plugin_id, bool shared_object, bool incoming,
                                   std::unique_ptr<SharedObjectConnection> shared_object_connection,
                                   Ref<DirectConnect_STPSocketListener> direct_listener)
    : connection_(connection),
      peer_plugin_id_(peer_plugin_id),
      shared_object_(shared_object),
      incoming_(incoming),
      shared_object_connection_(std::move(shared_object_connection)),
      direct_listener_(std::move(direct_listener)) {}

ConnectionRecord::~ConnectionRecord() {
  lendLog(nullptr);
  if (direct_listener_) direct_listener_->getTransport()->disconnect(nullptr);
}

void ConnectionRecord::lendLog(STPLog* log) {
  if (log || log_lent_) connection_->setLog(log);
  log_lent_ = log != nullptr;
}

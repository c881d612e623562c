#pragma once

#include <memory>

#include "services/servicerouter_proxy/companions/direct_connect_listener.h"
#include "services/servicerouter_proxy/hosting/shared_object_connection.h"

// One service connection of the router client, with whatever carries it. Destroying the record closes that.
class ConnectionRecord {
 public:
  // Takes a reference on `connection`; `shared_object_connection` and `direct_listener` may be null.
  ConnectionRecord(STPSpecClass* connection, int peer_plugin_id, bool shared_object, bool incoming,
                   std::unique_ptr<SharedObjectConnection> shared_object_connection,
                   Ref<DirectConnect_STPSocketListener> direct_listener);
  ~ConnectionRecord();

  STPSpecClass* getConnection() const { return connection_.get(); }
  // -1 for a shared object.
  int getPeerPluginId() const { return peer_plugin_id_; }
  bool isSharedObject() const { return shared_object_; }
  // Whether this program provides the service.
  bool isIncoming() const { return incoming_; }
  SharedObjectConnection* getSharedObjectConnection() const { return shared_object_connection_.get(); }
  DirectConnect_STPSocketListener* getDirectListener() const { return direct_listener_.get(); }

  // Lets the connection use the client's log, which may be null, until the record is destroyed: the connection may
  // outlive that log.
  void lendLog(STPLog* log);

 private:
  Ref<STPSpecClass> connection_;
  int peer_plugin_id_ = 0;
  bool shared_object_ = false;
  bool incoming_ = false;
  bool log_lent_ = false;
  std::unique_ptr<SharedObjectConnection> shared_object_connection_;
  Ref<DirectConnect_STPSocketListener> direct_listener_;
};

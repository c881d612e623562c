#pragma once

#include <deque>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "services/servicerouter_proxy/client/connection_record.h"
#include "services/servicerouter_proxy/client/router_answers.h"
#include "services/servicerouter_proxy/client/router_options.h"
#include "services/servicerouter_proxy/companions/name_value_resolver.h"
#include "services/servicerouter_proxy/companions/negotiator.h"
#include "services/servicerouter_proxy/companions/proxy_listeners.h"
#include "services/servicerouter_proxy/interface/plugin_endpoint.h"
#include "shared/libcxxutil/containers/ut_list.h"

class ServiceFactory;
class UTCommand;

// The client of the service router, through which a program offers its services and reaches those of other plugins.
// One instance serves the process. Inside a debugger it exists and is never connected.
//
// Events are handled inside every wait, so any list here may change during one. A null `rt` stands for the client's own
// retry handler, which has no time limit. Outputs may be null, and a text that comes back as `char*` is the caller's.
class ServiceRouter_Proxy : public ServiceRouter_plugin_Impl {
 public:
  static constexpr int32_t kNoPlugin = -1;
  using DirectListener = Ref<DirectConnect_STPSocketListener>;

  // ---- Life (proxy_life.cpp)

  ServiceRouter_Proxy();

  // The process-wide client; null before the first factory or `startup`, and after `shutdown`.
  static ServiceRouter_Proxy* instance();
  static ServiceRouter_Proxy* ensureInstance();

  // Takes the router's options out of the command line, and connects when asked to, when there are services to offer
  // or when a router has launched the program. Only the first call does anything.
  [[nodiscard]] static bool startup(bool persistent, int* argc, char** argv, const char* port_file_name,
                                    bool private_router, RetryHandler* rt, bool connect_now, bool may_launch);

  // Leaves the router, ends every service connection and releases the process-wide client.
  static void shutdown(bool wait_for_children);

  // Tells the shutdown listeners and asks the router to let this program go; it does not wait for that.
  void disconnect(RetryHandler* rt);
  void notifyShutdown();
  void addShutdownListener(SRProxyShutdownListener* listener) { shutdown_listeners_.pushBack(listener); }
  bool removeShutdownListener(SRProxyShutdownListener* listener) { return shutdown_listeners_.removeFirst(listener); }

  // Whether destruction waits for the plugins that this program started, and kills those that stay.
  void setWaitForChildren(bool wait) { wait_for_children_ = wait; }

  // Whether a client that is destroyed without `notifyShutdown` says so on standard error.
  static void setReportAbnormalShutdown(bool report);

  // Takes over `log`, which may be null, and uses it for itself and all its connections.
  void setLog(STPLog* log);
  STPLog* getLog() const { return log_.get(); }

  // ---- Command-line options (proxy_options.cpp)

  // Applies the options that it knows and removes them from `argv`, which has a null behind its last argument.
  void parseOptions(int* argc, char** argv);
  // Warns of options that make no sense together.
  bool checkOptions() const;
  void attachStartupDebugger() const;

  static bool hasConnectOption(int argc, char** argv);
  // Whether `argv[index]` is a router option, and of how many arguments.
  static bool optionArity(int argc, char** argv, int index, int* count);

  const RouterOptions& options() const { return options_; }
  bool launchedByRouter() const { return options_.launched_by_router; }
  const char* getZone() const { return options_.zone.get(); }
  const char* getRouterDir() const { return options_.router_dir.get(); }

  // ---- The connection to the router (proxy_connect.cpp)

  // Connects unless that has been done: to the launching router, the given port or the zone's router.
  [[nodiscard]] bool ensureConnected(RetryHandler* rt);
  [[nodiscard]] bool connectOrLaunch(RetryHandler* rt);

  // Other ways to a router: one's own, an existing transport (the caller keeps its reference), and an address.
  [[nodiscard]] bool startupMe(bool persistent, RetryHandler* rt);
  [[nodiscard]] bool attachTransport(bool persistent, STPTransport* transport, RetryHandler* rt);
  [[nodiscard]] bool connectToRouter(bool persistent, const char* host, int port, RetryHandler* rt);

  // Their steps. This library launches no router, so `launchRouter` reports an error and fails.
  [[nodiscard]] bool connectTransport(const char* host, int port, int report_id);
  [[nodiscard]] bool launchRouter(RetryHandler* rt, bool private_router);
  [[nodiscard]] bool initialize(bool persistent, RetryHandler* rt);
  [[nodiscard]] bool waitForPluginId(RetryHandler* rt);

  // `*host` stays the client's.
  [[nodiscard]] bool requestLocation(char** host, int* port, RetryHandler* rt);

  [[nodiscard]] bool setPersistent(bool persistent, RetryHandler* rt, STPError* err);
  bool isPersistent() const { return persistent_; }
  int32_t getPluginId() const { return plugin_id_; }

  // Connects if need be; null when that fails.
  STPTransport* getRouterTransport();
  bool hasLiveTransport() const;
  // True also while there has never been a router.
  bool isRouterAlive() const;

  // ---- Offering services (proxy_provider.cpp). Factories stay their creator's.

  [[nodiscard]] bool registerServiceFactory(ServiceFactory* factory, RetryHandler* rt);
  // For a factory that goes away: no connection is served by it any more, and its RN, once it comes, is refused.
  void forgetServiceFactory(ServiceFactory* factory);
  // The same in every client, for a factory that any of them may have registered or taken from the process-wide list.
  static void forgetServiceFactoryEverywhere(ServiceFactory* factory);

  // For a pending connection that has negotiated or gone down: tells its factory, if it is still there, and establishes
  // the connection if it is up.
  void finishServedConnection(STPSpecClass* connection, ServiceFactory* factory);

  int32_t servedConnectionCount() const { return served_count_; }
  bool servedConnectionsChanged() const { return served_changed_; }

  // ---- Using services (proxy_requester.cpp)

  // Attaches `connection` to the service and negotiates it. `direct_connect` needs an `rt`. True exactly when the
  // connection stands; a false answer leaves none behind.
  [[nodiscard]] bool requestServiceConnection(const char* service_name, STPSpecClass* connection, bool* was_found,
                                              bool* was_accepted, RetryHandler* rt, const char* working_dir,
                                              bool local_only, bool no_reuse, bool client_start, bool direct_connect,
                                              char** error_text);
  [[nodiscard]] bool requestServiceConnectionOnPlugin(const char* service_name, STPSpecClass* connection, int plugin_id,
                                                      RetryHandler* rt, bool direct_connect, char** error_text);

  // Their second half. `listener` may be null.
  [[nodiscard]] bool waitForConnectionReply(const char* service_name, STPSpecClass* connection, bool* was_found,
                                            bool* was_accepted, int cookie, RetryHandler* rt, DirectListener listener,
                                            char** error_text);
  int32_t nextClientCookie() { return next_client_cookie_++; }

  // ---- Service connections (proxy_connections.cpp)

  // Without `force`, false for a connection that is in the middle of an exchange. It ends also a connection that is
  // still negotiating. The router hears of it once, and never of one in a library of this process.
  [[nodiscard]] bool dropConnection(STPSpecClass* connection, RetryHandler* rt, bool force);
  // Ends and deletes a record that is in no list any more.
  void connectionDropped(std::unique_ptr<ConnectionRecord> record, bool was_established, bool requested);

  void notifyConnectionDied(STPSpecClass* connection);
  void addConnectionDiedListener(ConnectionDiedListener* listener) { died_listeners_.pushBack(listener); }
  bool removeConnectionDiedListener(ConnectionDiedListener* listener) { return died_listeners_.removeFirst(listener); }

  void addConnection(STPSpecClass* connection, bool shared_object, int peer_plugin_id, bool incoming,
                     std::unique_ptr<SharedObjectConnection> shared_object_connection, DirectListener listener);
  void addConnectionRecord(std::unique_ptr<ConnectionRecord> record);
  void removeConnection(STPSpecClass* connection);

  void addPendingConnection(STPSpecClass* connection, int peer_plugin_id, bool incoming, DirectListener listener);
  void removePendingConnection(STPSpecClass* connection);
  // Null when there is none.
  [[nodiscard]] std::unique_ptr<ConnectionRecord> takePendingConnection(STPSpecClass* connection);

  // These look at the established connections, then at the pending ones.
  bool isRequestedConnection(STPSpecClass* connection) const;
  STPSpecClass* findConnectionByPluginId(int plugin_id) const;
  int32_t getPeerPluginId(STPSpecClass* connection) const;
  int numConnections() const { return static_cast<int>(established_.size() + pending_.size()); }

  // ---- Finding and starting plugins (proxy_plugins.cpp). A plugin id, or kNoPlugin.

  int32_t launchPlugin(char** argv, int argc, RetryHandler* rt, bool client_start, char** error_text,
                       const char* working_dir);
  int32_t launchPluginCommandLine(const char* command_line, RetryHandler* rt, bool client_start, char** error_text);
  int32_t connectPlugin(const char* host, int port, RetryHandler* rt, char** error_text);
  int32_t waitForPluginConnected(int cookie, RetryHandler* rt, char** error_text);

  int32_t requestPluginIdForService(const char* service_name, const char* working_dir, RetryHandler* rt,
                                    bool startup_if_not_running, bool* found);
  // The caller deletes it; null when none came.
  [[nodiscard]] PluginIdAnswer* waitForPluginIdForService(int cookie, RetryHandler* rt);

  // ---- Processes that the router had this program start (proxy_children.cpp)

  void getLaunchedPluginHandles(UTList<int>* handles) const;
  // The process goes on. False for an unknown handle.
  bool forgetLaunchedPlugin(int handle);

  // ---- Variables, named values and paths (proxy_values.cpp)

  // Of the environment that the router keeps. What is set before there is a router is sent when there is one.
  void setEnvironmentVariable(const char* name, const char* value);
  [[nodiscard]] char* getEnvironmentVariable(const char* name);

  // Takes over `resolver`.
  void addNameValueResolver(NameValueResolver* resolver) { resolvers_.emplace_front(resolver); }
  int countSharedResolvers() const;

  // A plugin is asked once for each name. The text stays the client's, until the plugin sends another.
  const char* getValueOfNameOnPlugin(int plugin_id, const char* name, RetryHandler* rt);
  const char* getWorkingDirOfPlugin(int plugin_id, RetryHandler* rt);
  [[nodiscard]] char* waitForValueOfName(int plugin_id, const char* name, RetryHandler* rt);

  // A path as that plugin, or the peer of that connection, means it.
  [[nodiscard]] char* resolvePathOnPlugin(int plugin_id, const char* path, RetryHandler* rt);
  [[nodiscard]] char* resolvePathForConnection(STPSpecClass* connection, const char* path, RetryHandler* rt);

  // ---- Looking after the router and its plugins (proxy_supervision.cpp)

  [[nodiscard]] bool shutdownRouter(const char* shutdown_message);

  // Both always return true.
  [[nodiscard]] bool dumpPluginLog(uint32_t plugin_id, const char* reason, bool trace, const char* trace_filename,
                                   const char* history_dir, uint64_t history_buf_size);
  [[nodiscard]] bool debugPlugin(const char* plugin_name, bool do_debug);

  [[nodiscard]] bool getConnectedPluginInfo(RetryHandler* rt, ConnectedPluginInfoList* list);
  // -1 when the router does not answer.
  int32_t numPersistentServices(int* total, RetryHandler* rt);

  // False when two or more plugins are still persistent after `timeout_ms`.
  static bool waitForSinglePersistentService(RetryHandler* rt, int timeout_ms);
  // Lists them on standard error; false when there is no more than one.
  static bool reportExtraPersistentServices(RetryHandler* rt);

  // ---- The router's events, each in the file of its duty

  void RequestLogDump(const char* reason, bool trace, const char* trace_filename, const char* history_dir,
                      uint64_t history_buf_size) override;
  void LocationEvent(const char* hostname, uint32_t port) override;
  void PluginId(uint32_t plugin_id) override;
  void ConnectionRequestedEvent(uint32_t requesting_plugin_id, uint32_t requesting_plugin_pid, uint32_t serviceRN,
                                uint32_t remoteRN, const SRStringList& name_value_pairs, bool direct_connect,
                                uint32_t direct_connect_port, const char* direct_connect_addr) override;
  void ConnectionDroppedEvent(uint32_t serviceRN, uint32_t remoteRN) override;
  void ConnectionReplyEvent(const char* serviceName, uint32_t localRN, bool wasFound, bool is_shared_object,
                            bool wasAccepted, uint32_t serviceRN, uint32_t plugin_id, uint32_t plugin_pid,
                            const char* shared_object_name, uint32_t client_cookie, const char* error_msg) override;
  void PluginIdForServiceReplyEvent(uint32_t cookie, const char* service_name, uint32_t plugin_id, bool found) override;
  void RNBlockReservedEvent(const SRU32Array& rn_list) override;
  void PluginConnectedEvent(uint32_t cookie, uint32_t pluginID, const char* errors) override;
  void ForwardedRequestValueOfNameOnPlugin(uint32_t requesting_plugin_id, uint32_t my_plugin_id,
                                           const char* name) override;
  void ValueOfNameOnPluginEvent(uint32_t plugin_id, const char* name, const char* value) override;
  void StartPlugin(const SRStringList& args, uint32_t cookie, const char* working_dir,
                   const SRStringList& envs) override;
  void StartLogging(bool log_full_message) override;
  void ShutdownNowEvent(const char* shutdown_message) override;

  // ---- The requests that the client sends, for a subclass to intercept (proxy_requests.cpp)

  virtual void DebugPlugin(const char* plugin_name, bool do_debug, const char* debugger, const char* debugger_opts,
                           const SRStringList& debug_format, bool synchronous, RetryHandler* rt, STPError* err);
  virtual void RequestPluginConnect(const char* host, uint32_t port, uint32_t cookie, bool synchronous,
                                    RetryHandler* rt, STPError* err);
  virtual void RequestPluginIdForService(uint32_t cookie, const char* serviceName, const char* working_dir,
                                         bool startup_if_not_running, bool synchronous, RetryHandler* rt,
                                         STPError* err);
  virtual void RequestServiceRouterDisconnect(bool synchronous, RetryHandler* rt, STPError* err);
  virtual void RequestServiceConnection(const char* serviceName, uint32_t providingPluginID, const char* working_dir,
                                        bool local_only, uint32_t client_cookie, bool no_reuse, bool client_start,
                                        bool direct_connect, uint32_t direct_connect_port, bool synchronous,
                                        RetryHandler* rt, STPError* err);
  virtual void DropServiceConnection(uint32_t localRN, uint32_t serviceRN, bool synchronous, RetryHandler* rt,
                                     STPError* err);
  virtual void ConnectionAcceptedEvent(uint32_t serviceRN, uint32_t remoteRN, bool accept, bool synchronous,
                                       RetryHandler* rt, STPError* err);
  virtual void StartPluginEvent(uint32_t cookie, bool success, const char* error_message, bool synchronous,
                                RetryHandler* rt, STPError* err);
  virtual void SetWorkingDir(const char* working_dir, bool synchronous, RetryHandler* rt, STPError* err);
  virtual void PersistentService(bool persistent, bool synchronous, RetryHandler* rt, STPError* err);
  virtual void NumPersistentServices(uint32_t* num_persistent, uint32_t* num_total, RetryHandler* rt, STPError* err);
  virtual void ReserveRNBlock(uint32_t count, bool synchronous, RetryHandler* rt, STPError* err);
  virtual void ReleaseRN(uint32_t rn, bool synchronous, RetryHandler* rt, STPError* err);
  virtual void RegisterServiceList(const SRStringList& name_list, bool synchronous, RetryHandler* rt, STPError* err);
  virtual void RequestValueOfNameOnPlugin(uint32_t plugin_id, const char* name, bool synchronous, RetryHandler* rt,
                                          STPError* err);
  virtual void ValueOfNameOnPluginResponseEvent(uint32_t requesting_plugin_id, uint32_t plugin_id, const char* name,
                                                const char* value);

 protected:
  ~ServiceRouter_Proxy() override;
  void onDisconnect() override {}

  // Starts the process of a plugin for the router; null when that fails.
  virtual std::unique_ptr<UTCommand> startPluginProcess(const SRStringList& args, const char* working_dir,
                                                        const SRStringList& envs);

 private:
  using Records = std::list<std::unique_ptr<ConnectionRecord>>;
  using Values = std::map<PluginNameKey, OwnedString>;

  struct LaunchedPlugin {
    std::unique_ptr<UTCommand> command;
    std::string name;
  };

  static constexpr bool kSynchronous = true;
  static constexpr bool kQueued = false;

  void logLine(const char* text);
  void endConnections();
  void reapChildren();
  void openLog(const char* file_name);

  void attach(STPTransport* transport, int report_id);
  [[nodiscard]] bool connectAsTold(RetryHandler* rt);
  [[nodiscard]] bool connectInZone(RetryHandler* rt);
  [[nodiscard]] bool replaceZoneRouter(RetryHandler* rt);
  [[nodiscard]] bool initializeOrWarn(bool persistent, RetryHandler* rt);
  [[nodiscard]] bool introduceSelf(RetryHandler* rt);
  [[nodiscard]] bool registerFactories(RetryHandler* rt);

  DirectListener newDirectListener(STPTransport* transport);
  DirectListener connectDirectly(const char* address, int port);
  DirectListener listenForProvider(int* port);
  const char* whyNoReply(bool direct_transport_died) const;
  [[nodiscard]] bool attachSharedObject(const ConnectionReplyRecord& reply, STPSpecClass* connection);
  [[nodiscard]] bool attachService(const ConnectionReplyRecord& reply, STPSpecClass* connection,
                                   DirectListener listener, RetryHandler* rt, char** error_text);
  // Tells the router that a connection that it routes has ended, and gives back the RN of one that this program asked
  // for.
  void leaveRouter(STPSpecClass* connection, bool requested, RetryHandler* rt);
  [[nodiscard]] bool establish(STPSpecClass* connection);

  void sendHeldEnvironment(RetryHandler* rt);
  SRStringList sharedValues() const;
  void cacheValues(int32_t plugin_id, const SRStringList& name_value_pairs);

  RouterOptions options_;
  OwnedString port_file_name_;
  bool persistent_ = false;
  bool may_launch_router_ = true;
  bool wait_for_children_ = false;

  bool startup_ran_ = false;
  bool started_ = false;
  bool connect_wanted_ = false;
  bool connecting_ = false;
  bool initialized_ = false;  // negotiated with a router; it stays so when the router dies
  bool shutdown_notified_ = false;
  int32_t plugin_id_ = kNoPlugin;
  std::unique_ptr<STPSocketListener> router_listener_;
  std::unique_ptr<STPLog> log_;

  // A factory is queued until there is a router, then waits for its RN, and is then found by that.
  std::vector<ServiceFactory*> queued_factories_;
  std::deque<ServiceFactory*> waiting_factories_;
  std::map<uint32_t, ServiceFactory*> factories_by_rn_;
  std::set<uint32_t> local_rns_;
  std::vector<uint32_t> spare_rns_;

  Records established_;
  Records pending_;  // still negotiating
  Negotiator negotiator_{this};
  int32_t served_count_ = 0;
  bool served_changed_ = false;
  UTList<ConnectionDiedListener*> died_listeners_;
  UTList<SRProxyShutdownListener*> shutdown_listeners_;

  int32_t next_client_cookie_ = 0;
  std::list<ConnectionReplyRecord> connection_replies_;
  std::map<int32_t, PluginConnectedAnswer> plugin_connected_answers_;  // by cookie
  std::map<int32_t, PluginIdAnswer> plugin_id_answers_;
  Values value_answers_;

  Values value_cache_;
  std::list<std::unique_ptr<NameValueResolver>> resolvers_;  // newest first
  std::map<std::string, OwnedString> held_environment_;

  std::vector<LaunchedPlugin> launched_plugins_;
  std::unique_ptr<UTCommand> router_process_;
};

// For `ut_wait_for_child`: before a router that would not exit is killed, lists on standard error who kept it alive.
void routerWaitCallback(int handle, const char* name);

/*
 * Declares the plugin's side of the conversation with the router, built on STPSpecClass. Incoming
 * events arrive through handleBinaryMessage, which calls a pure virtual method for each kind, so a
 * derived class must implement them all before it can be created. Outgoing messages are the send_
 * methods: those with a `synchronous` argument post a message and expect no reply, and the three
 * without it wait for one and fill in output pointers. Parameters are tied to message fields by
 * name in events.cpp and requests.cpp, so a changed signature needs the matching change there.
 */
#pragma once

#include <cstdint>

#include "services/servicerouter_proxy/interface/router_records.h"
#include "shared/stp_transport/endpoint/stp_spec_class.h"

// A plugin's end of the ServiceRouter interface. It knows the messages and nothing of what they mean.
class ServiceRouter_plugin_Impl : public STPSpecClass {
 public:
  // The router's events (events.cpp calls them). A string may be null, and strings and lists last for the call only.

  virtual void RequestLogDump(const char* reason, bool trace, const char* trace_filename, const char* history_dir,
                              uint64_t history_buf_size) = 0;
  virtual void LocationEvent(const char* hostname, uint32_t port) = 0;
  virtual void PluginId(uint32_t plugin_id) = 0;
  // An absent field arrives as 0, false, null or an empty list, so a handler cannot tell a
  // direct_connect_port of 0 from one that was not sent.
  virtual void ConnectionRequestedEvent(uint32_t requesting_plugin_id, uint32_t requesting_plugin_pid,
                                        uint32_t serviceRN, uint32_t remoteRN, const SRStringList& name_value_pairs,
                                        bool direct_connect, uint32_t direct_connect_port,
                                        const char* direct_connect_addr) = 0;
  virtual void ConnectionDroppedEvent(uint32_t serviceRN, uint32_t remoteRN) = 0;
  virtual void ConnectionReplyEvent(const char* serviceName, uint32_t localRN, bool wasFound, bool is_shared_object,
                                    bool wasAccepted, uint32_t serviceRN, uint32_t plugin_id, uint32_t plugin_pid,
                                    const char* shared_object_name, uint32_t client_cookie, const char* error_msg) = 0;
  virtual void PluginIdForServiceReplyEvent(uint32_t cookie, const char* service_name, uint32_t plugin_id,
                                            bool found) = 0;
  // The array's count is cut to the numbers that really arrived, and its data pointer is null when
  // the count is 0.
  virtual void RNBlockReservedEvent(const SRU32Array& rn_list) = 0;
  virtual void PluginConnectedEvent(uint32_t cookie, uint32_t pluginID, const char* errors) = 0;
  virtual void ForwardedRequestValueOfNameOnPlugin(uint32_t requesting_plugin_id, uint32_t my_plugin_id,
                                                   const char* name) = 0;
  virtual void ValueOfNameOnPluginEvent(uint32_t plugin_id, const char* name, const char* value) = 0;
  // Either list may be shorter than the sender announced, since reading stops at the first missing
  // element.
  virtual void StartPlugin(const SRStringList& args, uint32_t cookie, const char* working_dir,
                           const SRStringList& envs) = 0;
  virtual void StartLogging(bool log_full_message) = 0;
  virtual void ShutdownNowEvent(const char* shutdown_message) = 0;

  // Messages without a reply (requests.cpp). A synchronous one returns once it is written, with `rt` or else the
  // endpoint's own handler; any other is only queued. `rt` and `err` may be null. A `working_dir` goes out absolute.

  void send_ConnectionAcceptedEvent(uint32_t serviceRN, uint32_t remoteRN, bool accept, bool synchronous,
                                    RetryHandler* rt, STPError* err);
  void send_DebugPlugin(const char* plugin_name, bool do_debug, const char* debugger, const char* debugger_opts,
                        const SRStringList& debug_format, bool synchronous, RetryHandler* rt, STPError* err);
  // The first number is localRN here, while send_ConnectionAcceptedEvent starts with serviceRN;
  // both are plain uint32_t, so exchanged arguments still compile.
  void send_DropServiceConnection(uint32_t localRN, uint32_t serviceRN, bool synchronous, RetryHandler* rt,
                                  STPError* err);
  // history_buf_size is the one 64-bit number among the outgoing fields and is written with
  // stp_bmsg_put_u64; a change of its type would change the message format.
  void send_DumpPluginLog(uint32_t plugin_id, const char* reason, bool trace, const char* trace_filename,
                          const char* history_dir, uint64_t history_buf_size, bool synchronous, RetryHandler* rt,
                          STPError* err);
  void send_LogMessageEvent(const char* message, bool synchronous, RetryHandler* rt, STPError* err);
  // Of the two adjacent Booleans, the first is the content of the message and the second decides
  // how it is sent: (true, false) queues a message with persistent = 1.
  void send_PersistentService(bool persistent, bool synchronous, RetryHandler* rt, STPError* err);
  void send_RegisterServiceList(const SRStringList& name_list, bool synchronous, RetryHandler* rt, STPError* err);
  void send_ReleaseRN(uint32_t rn, bool synchronous, RetryHandler* rt, STPError* err);
  void send_RequestLocation(bool synchronous, RetryHandler* rt, STPError* err);
  void send_RequestPluginConnect(const char* host, uint32_t port, uint32_t cookie, bool synchronous, RetryHandler* rt,
                                 STPError* err);
  void send_RequestPluginIdForService(uint32_t cookie, const char* serviceName, const char* working_dir,
                                      bool startup_if_not_running, bool synchronous, RetryHandler* rt, STPError* err);
  void send_RequestPluginLaunch(const SRStringList& argv, uint32_t cookie, bool client_start, const char* working_dir,
                                bool synchronous, RetryHandler* rt, STPError* err);
  // From local_only to `synchronous` the parameters are bool or uint32_t, which convert to each
  // other without an error, so an argument in the wrong place still compiles.
  void send_RequestServiceConnection(const char* serviceName, uint32_t providingPluginID,
                                     const SRStringList& name_value_pairs, const char* working_dir, bool local_only,
                                     uint32_t client_cookie, bool no_reuse, bool client_start, bool direct_connect,
                                     uint32_t direct_connect_port, bool synchronous, RetryHandler* rt, STPError* err);
  void send_RequestServiceRouterDisconnect(bool synchronous, RetryHandler* rt, STPError* err);
  void send_RequestValueOfNameOnPlugin(uint32_t plugin_id, const char* name, bool synchronous, RetryHandler* rt,
                                       STPError* err);
  void send_ReserveRNBlock(uint32_t count, bool synchronous, RetryHandler* rt, STPError* err);
  void send_SetEnvironmentVariable(const char* variable, const char* value, bool synchronous, RetryHandler* rt,
                                   STPError* err);
  // A null working_dir stays null; only a given path is made absolute.
  void send_SetWorkingDir(const char* working_dir, bool synchronous, RetryHandler* rt, STPError* err);
  void send_ShutdownNow(const char* shutdown_message, bool synchronous, RetryHandler* rt, STPError* err);
  void send_StartPluginEvent(uint32_t cookie, bool success, const char* error_message, bool synchronous,
                             RetryHandler* rt, STPError* err);
  void send_ValueOfNameOnPluginResponseEvent(uint32_t requesting_plugin_id, uint32_t plugin_id, const char* name,
                                             const char* value, bool synchronous, RetryHandler* rt, STPError* err);

  // These wait for the router's reply. Without one the list stays as it was and the other outputs are 0 or null. The
  // caller frees `*value`.

  void send_GetConnectedPluginInfo(ConnectedPluginInfoList* plugin_info, RetryHandler* rt, STPError* err);
  // `*value` is overwritten without being freed, so a string from an earlier call must be released
  // first.
  void send_GetEnvironmentVariable(const char* variable, char** value, RetryHandler* rt, STPError* err);
  void send_NumPersistentServices(uint32_t* num_persistent, uint32_t* num_total, RetryHandler* rt, STPError* err);

 protected:
  ServiceRouter_plugin_Impl();

  // Does nothing by default; a derived class that has to act on a disconnect overrides it.
  void onDisconnect() override {}
  int defaultLocalRN() override { return 1; }
  int defaultRemoteRN() override { return 2; }
  void handleBinaryMessage(STPReceivedMessage* msg, STPMessage* reply, int id) override;

 private:
  // Notes an event that the table does not have in the receive log, if there is one.
  void logUnknown(int id);
};

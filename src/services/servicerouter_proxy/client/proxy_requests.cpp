/*
 * Passes typed requests on to the matching send_ calls, together with the caller's RetryHandler
 * and STPError where the method takes them. Three methods do more: RequestServiceConnection adds
 * sharedValues(), ReleaseRN first updates local_rns_, and ValueOfNameOnPluginResponseEvent fixes
 * how it is sent. No answer comes back as a return value; those tied to a cookie arrive later
 * through event handlers.
 */
#include "services/servicerouter_proxy/client/servicerouter_proxy.h"

void ServiceRouter_Proxy::DebugPlugin(const char* plugin_name, bool do_debug, const char* debugger,
                                      const char* debugger_opts, const SRStringList& debug_format, bool synchronous,
                                      RetryHandler* rt, STPError* err) {
  send_DebugPlugin(plugin_name, do_debug, debugger, debugger_opts, debug_format, synchronous, rt, err);
}

// The cookie returns in PluginConnectedEvent, so the caller picks an unused one and keeps it for
// the wait, as connectPlugin does.
void ServiceRouter_Proxy::RequestPluginConnect(const char* host, uint32_t port, uint32_t cookie, bool synchronous,
                                               RetryHandler* rt, STPError* err) {
  send_RequestPluginConnect(host, port, cookie, synchronous, rt, err);
}

void ServiceRouter_Proxy::RequestPluginIdForService(uint32_t cookie, const char* serviceName, const char* working_dir,
                                                    bool startup_if_not_running, bool synchronous, RetryHandler* rt,
                                                    STPError* err) {
  send_RequestPluginIdForService(cookie, serviceName, working_dir, startup_if_not_running, synchronous, rt, err);
}

void ServiceRouter_Proxy::RequestServiceRouterDisconnect(bool synchronous, RetryHandler* rt, STPError* err) {
  send_RequestServiceRouterDisconnect(synchronous, rt, err);
}

// Passing kNoPlugin as providingPluginID names no particular provider, as requestServiceConnection
// does. client_cookie must differ between open requests for the same service, because the reply is
// matched on name and cookie.
void ServiceRouter_Proxy::RequestServiceConnection(const char* serviceName, uint32_t providingPluginID,
                                                   const char* working_dir, bool local_only, uint32_t client_cookie,
                                                   bool no_reuse, bool client_start, bool direct_connect,
                                                   uint32_t direct_connect_port, bool synchronous, RetryHandler* rt,
                                                   STPError* err) {
  send_RequestServiceConnection(serviceName, providingPluginID, sharedValues(), working_dir, local_only, client_cookie,
                                no_reuse, client_start, direct_connect, direct_connect_port, synchronous, rt, err);
}

void ServiceRouter_Proxy::DropServiceConnection(uint32_t localRN, uint32_t serviceRN, bool synchronous,
                                                RetryHandler* rt, STPError* err) {
  send_DropServiceConnection(localRN, serviceRN, synchronous, rt, err);
}

// Refusals are sent this way too, with accept false; ConnectionRequestedEvent gives back both RNs
// as they came in the request.
void ServiceRouter_Proxy::ConnectionAcceptedEvent(uint32_t serviceRN, uint32_t remoteRN, bool accept, bool synchronous,
                                                  RetryHandler* rt, STPError* err) {
  send_ConnectionAcceptedEvent(serviceRN, remoteRN, accept, synchronous, rt, err);
}

void ServiceRouter_Proxy::StartPluginEvent(uint32_t cookie, bool success, const char* error_message, bool synchronous,
                                           RetryHandler* rt, STPError* err) {
  send_StartPluginEvent(cookie, success, error_message, synchronous, rt, err);
}

void ServiceRouter_Proxy::SetWorkingDir(const char* working_dir, bool synchronous, RetryHandler* rt, STPError* err) {
  send_SetWorkingDir(working_dir, synchronous, rt, err);
}

void ServiceRouter_Proxy::PersistentService(bool persistent, bool synchronous, RetryHandler* rt, STPError* err) {
  send_PersistentService(persistent, synchronous, rt, err);
}

// There is no synchronous flag, because the counts are written to the outputs.
// numPersistentServices reads them only after checking that err has not failed.
void ServiceRouter_Proxy::NumPersistentServices(uint32_t* num_persistent, uint32_t* num_total, RetryHandler* rt,
                                                STPError* err) {
  send_NumPersistentServices(num_persistent, num_total, rt, err);
}

void ServiceRouter_Proxy::ReserveRNBlock(uint32_t count, bool synchronous, RetryHandler* rt, STPError* err) {
  send_ReserveRNBlock(count, synchronous, rt, err);
}

void ServiceRouter_Proxy::ReleaseRN(uint32_t rn, bool synchronous, RetryHandler* rt, STPError* err) {
  // Forgotten locally first, so attachService no longer takes a service with this RN for one in
  // this process. Erasing an RN that is not in the set does nothing, and the release is still
  // sent.
  local_rns_.erase(rn);
  send_ReleaseRN(rn, synchronous, rt, err);
}

// The order of name_list matters: RNs arrive without names and go to the waiting factories in
// turn, so the caller must queue its factories in the same order.
void ServiceRouter_Proxy::RegisterServiceList(const SRStringList& name_list, bool synchronous, RetryHandler* rt,
                                              STPError* err) {
  send_RegisterServiceList(name_list, synchronous, rt, err);
}

void ServiceRouter_Proxy::RequestValueOfNameOnPlugin(uint32_t plugin_id, const char* name, bool synchronous,
                                                     RetryHandler* rt, STPError* err) {
  send_RequestValueOfNameOnPlugin(plugin_id, name, synchronous, rt, err);
}

// Sent synchronously with no RetryHandler or STPError, so the caller gets no report of a failure.
void ServiceRouter_Proxy::ValueOfNameOnPluginResponseEvent(uint32_t requesting_plugin_id, uint32_t plugin_id,
                                                           const char* name, const char* value) {
  send_ValueOfNameOnPluginResponseEvent(requesting_plugin_id, plugin_id, name, value, kSynchronous, nullptr, nullptr);
}

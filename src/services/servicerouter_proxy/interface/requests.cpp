/*
 * Sends the plugin's messages to the router. A send_ method wraps its parameters with their tags
 * through `in` or `out` and hands them to `post`, which expects no answer, or to `call`, which
 * waits for one and fills the outputs. The message name turns into a Message during compilation,
 * holding the row in the send table and the header flags. STPCall then carries out the exchange,
 * with RouterBody encoding the fields. A field's tag and C++ type form the message format, so
 * renaming or retyping one affects what the router receives.
 */
#include "services/servicerouter_proxy/interface/plugin_endpoint.h"
#include "services/servicerouter_proxy/interface/router_body.h"
#include "shared/stp_transport/marshalling/call.h"

namespace {

using namespace service_router;

// A message, made from its name. Its header flags follow from our own table, whatever the router has negotiated.
struct Message {
  // The constructor is not explicit, so a string literal passed to post or call becomes a Message
  // by itself; being consteval, it needs a constant, and a name held in a run-time variable does
  // not compile.
  consteval Message(const char* name) : row(rowIndex(kSendTable, name)) {
    const uint32_t row_flags = kSendTable[row].flags;
    // The & binds tighter than the ?:, so exactly one of the two reply flags is chosen, and the
    // urgent flag may join it: a row with both kExpectsReply and kAlwaysDeliverable gives
    // kWantsReply | kUrgentRow, one with neither gives kNoReply.
    flags = row_flags & STPRowFlag::kExpectsReply ? STPFlag::kWantsReply : STPFlag::kNoReply;
    if (row_flags & STPRowFlag::kAlwaysDeliverable) flags |= STPFlag::kUrgentRow;
  }

  // This is an index into kSendTable, not the id in the message header; RouterBody::newRequest
  // takes that from the entry's own `id`.
  int row = 0;
  int flags = 0;
};

// The reply flag comes from the table, while each method picks post or call by hand, so a row
// whose flag changes needs its method changed too.
template <typename... Fields>
void post(STPSpecClass* plugin, Message message, bool synchronous, RetryHandler* rt, STPError* err,
          const Fields&... fields) {
  STPCall(plugin, message.row, rt, err).post<RouterBody>(message.flags, synchronous, fields...);
}

// There is no `synchronous` argument, since a caller that wants the reply has to wait for it in
// any case. Inputs and outputs share one argument list and are told apart by their wrapper.
template <typename... Fields>
void call(STPSpecClass* plugin, Message message, RetryHandler* rt, STPError* err, const Fields&... fields) {
  STPCall(plugin, message.row, rt, err).exchange<RouterBody>(message.flags, fields...);
}

}  // namespace

void ServiceRouter_plugin_Impl::send_ConnectionAcceptedEvent(uint32_t serviceRN, uint32_t remoteRN, bool accept,
                                                             bool synchronous, RetryHandler* rt, STPError* err) {
  // `accept` is a bool, so the FlagField overload of `in` from router_body.h is chosen over the
  // general one: true is written as one byte and traced as 1.
  post(this, "ConnectionAcceptedEvent", synchronous, rt, err, in("serviceRN"_tag, serviceRN),
       in("remoteRN"_tag, remoteRN), in("accept"_tag, accept));
}

void ServiceRouter_plugin_Impl::send_DebugPlugin(const char* plugin_name, bool do_debug, const char* debugger,
                                                 const char* debugger_opts, const SRStringList& debug_format,
                                                 bool synchronous, RetryHandler* rt, STPError* err) {
  // The list becomes one nested field under debug_format. With two strings it holds the count 2
  // twice and then two data fields; an empty list still goes out, with two counts of 0.
  post(this, "DebugPlugin", synchronous, rt, err, in("plugin_name"_tag, plugin_name), in("do_debug"_tag, do_debug),
       in("debugger"_tag, debugger), in("debugger_opts"_tag, debugger_opts), in("debug_format"_tag, debug_format));
}

void ServiceRouter_plugin_Impl::send_DropServiceConnection(uint32_t localRN, uint32_t serviceRN, bool synchronous,
                                                           RetryHandler* rt, STPError* err) {
  post(this, "DropServiceConnection", synchronous, rt, err, in("localRN"_tag, localRN), in("serviceRN"_tag, serviceRN));
}

void ServiceRouter_plugin_Impl::send_DumpPluginLog(uint32_t plugin_id, const char* reason, bool trace,
                                                   const char* trace_filename, const char* history_dir,
                                                   uint64_t history_buf_size, bool synchronous, RetryHandler* rt,
                                                   STPError* err) {
  // The C++ type picks the writer in RouterBody: plugin_id goes through the 32-bit one,
  // history_buf_size through the 64-bit one and trace through the 8-bit one. Casting an argument
  // here would therefore change the field that is sent.
  post(this, "DumpPluginLog", synchronous, rt, err, in("plugin_id"_tag, plugin_id), in("reason"_tag, reason),
       in("trace"_tag, trace), in("trace_filename"_tag, trace_filename), in("history_dir"_tag, history_dir),
       in("history_buf_size"_tag, history_buf_size));
}

void ServiceRouter_plugin_Impl::send_GetConnectedPluginInfo(ConnectedPluginInfoList* plugin_info, RetryHandler* rt,
                                                            STPError* err) {
  // The only argument is an output, so the request carries no fields of its own. A reply replaces
  // the list's former elements as a whole and does not append to them.
  call(this, "GetConnectedPluginInfo", rt, err, out("plugin_info"_tag, plugin_info));
}

void ServiceRouter_plugin_Impl::send_GetEnvironmentVariable(const char* variable, char** value, RetryHandler* rt,
                                                            STPError* err) {
  call(this, "GetEnvironmentVariable", rt, err, in("variable"_tag, variable), out("value"_tag, value));
}

void ServiceRouter_plugin_Impl::send_LogMessageEvent(const char* message, bool synchronous, RetryHandler* rt,
                                                     STPError* err) {
  post(this, "LogMessageEvent", synchronous, rt, err, in("message"_tag, message));
}

void ServiceRouter_plugin_Impl::send_NumPersistentServices(uint32_t* num_persistent, uint32_t* num_total,
                                                           RetryHandler* rt, STPError* err) {
  call(this, "NumPersistentServices", rt, err, out("num_persistent"_tag, num_persistent),
       out("num_total"_tag, num_total));
}

void ServiceRouter_plugin_Impl::send_PersistentService(bool persistent, bool synchronous, RetryHandler* rt,
                                                       STPError* err) {
  post(this, "PersistentService", synchronous, rt, err, in("persistent"_tag, persistent));
}

void ServiceRouter_plugin_Impl::send_RegisterServiceList(const SRStringList& name_list, bool synchronous,
                                                         RetryHandler* rt, STPError* err) {
  post(this, "RegisterServiceList", synchronous, rt, err, in("name_list"_tag, name_list));
}

void ServiceRouter_plugin_Impl::send_ReleaseRN(uint32_t rn, bool synchronous, RetryHandler* rt, STPError* err) {
  post(this, "ReleaseRN", synchronous, rt, err, in("rn"_tag, rn));
}

void ServiceRouter_plugin_Impl::send_RequestLocation(bool synchronous, RetryHandler* rt, STPError* err) {
  post(this, "RequestLocation", synchronous, rt, err);
}

void ServiceRouter_plugin_Impl::send_RequestPluginConnect(const char* host, uint32_t port, uint32_t cookie,
                                                          bool synchronous, RetryHandler* rt, STPError* err) {
  post(this, "RequestPluginConnect", synchronous, rt, err, in("host"_tag, host), in("port"_tag, port),
       in("cookie"_tag, cookie));
}

void ServiceRouter_plugin_Impl::send_RequestPluginIdForService(uint32_t cookie, const char* serviceName,
                                                               const char* working_dir, bool startup_if_not_running,
                                                               bool synchronous, RetryHandler* rt, STPError* err) {
  // FileName marks working_dir for conversion: for a relative path such as src, the trace shows
  // src as the caller gave it, while RouterBody::put sends the absolute form.
  post(this, "RequestPluginIdForService", synchronous, rt, err, in("cookie"_tag, cookie),
       in("serviceName"_tag, serviceName), in("working_dir"_tag, FileName{working_dir}),
       in("startup_if_not_running"_tag, startup_if_not_running));
}

void ServiceRouter_plugin_Impl::send_RequestPluginLaunch(const SRStringList& argv, uint32_t cookie, bool client_start,
                                                         const char* working_dir, bool synchronous, RetryHandler* rt,
                                                         STPError* err) {
  // Each argument is a string of its own in the nested list, so spaces inside one survive without
  // quoting.
  post(this, "RequestPluginLaunch", synchronous, rt, err, in("argv"_tag, argv), in("cookie"_tag, cookie),
       in("client_start"_tag, client_start), in("working_dir"_tag, FileName{working_dir}));
}

void ServiceRouter_plugin_Impl::send_RequestServiceConnection(const char* serviceName, uint32_t providingPluginID,
                                                              const SRStringList& name_value_pairs,
                                                              const char* working_dir, bool local_only,
                                                              uint32_t client_cookie, bool no_reuse, bool client_start,
                                                              bool direct_connect, uint32_t direct_connect_port,
                                                              bool synchronous, RetryHandler* rt, STPError* err) {
  // Every parameter is sent whatever the others say: direct_connect_port goes out even when
  // direct_connect is false, and no combination is checked here.
  post(this, "RequestServiceConnection", synchronous, rt, err, in("serviceName"_tag, serviceName),
       in("providingPluginID"_tag, providingPluginID), in("name_value_pairs"_tag, name_value_pairs),
       in("working_dir"_tag, FileName{working_dir}), in("local_only"_tag, local_only),
       in("client_cookie"_tag, client_cookie), in("no_reuse"_tag, no_reuse), in("client_start"_tag, client_start),
       in("direct_connect"_tag, direct_connect), in("direct_connect_port"_tag, direct_connect_port));
}

void ServiceRouter_plugin_Impl::send_RequestServiceRouterDisconnect(bool synchronous, RetryHandler* rt, STPError* err) {
  post(this, "RequestServiceRouterDisconnect", synchronous, rt, err);
}

void ServiceRouter_plugin_Impl::send_RequestValueOfNameOnPlugin(uint32_t plugin_id, const char* name, bool synchronous,
                                                                RetryHandler* rt, STPError* err) {
  post(this, "RequestValueOfNameOnPlugin", synchronous, rt, err, in("plugin_id"_tag, plugin_id), in("name"_tag, name));
}

void ServiceRouter_plugin_Impl::send_ReserveRNBlock(uint32_t count, bool synchronous, RetryHandler* rt, STPError* err) {
  post(this, "ReserveRNBlock", synchronous, rt, err, in("count"_tag, count));
}

void ServiceRouter_plugin_Impl::send_SetEnvironmentVariable(const char* variable, const char* value, bool synchronous,
                                                            RetryHandler* rt, STPError* err) {
  post(this, "SetEnvironmentVariable", synchronous, rt, err, in("variable"_tag, variable), in("value"_tag, value));
}

void ServiceRouter_plugin_Impl::send_SetWorkingDir(const char* working_dir, bool synchronous, RetryHandler* rt,
                                                   STPError* err) {
  // This only tells the router; the plugin's own working directory is not changed here.
  post(this, "SetWorkingDir", synchronous, rt, err, in("working_dir"_tag, FileName{working_dir}));
}

void ServiceRouter_plugin_Impl::send_ShutdownNow(const char* shutdown_message, bool synchronous, RetryHandler* rt,
                                                 STPError* err) {
  post(this, "ShutdownNow", synchronous, rt, err, in("shutdown_message"_tag, shutdown_message));
}

void ServiceRouter_plugin_Impl::send_StartPluginEvent(uint32_t cookie, bool success, const char* error_message,
                                                      bool synchronous, RetryHandler* rt, STPError* err) {
  post(this, "StartPluginEvent", synchronous, rt, err, in("cookie"_tag, cookie), in("success"_tag, success),
       in("error_message"_tag, error_message));
}

void ServiceRouter_plugin_Impl::send_ValueOfNameOnPluginResponseEvent(uint32_t requesting_plugin_id, uint32_t plugin_id,
                                                                      const char* name, const char* value,
                                                                      bool synchronous, RetryHandler* rt,
                                                                      STPError* err) {
  // Two plugin ids of the same type travel in this message, and only the tag tells them apart, so
  // each tag must stay beside its own argument.
  post(this, "ValueOfNameOnPluginResponseEvent", synchronous, rt, err,
       in("requesting_plugin_id"_tag, requesting_plugin_id), in("plugin_id"_tag, plugin_id), in("name"_tag, name),
       in("value"_tag, value));
}

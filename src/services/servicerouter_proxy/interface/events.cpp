/*
 * Receives the router's events for a plugin. The constructor hands the base class the interface's
 * name, version and tables. For an incoming message, handleBinaryMessage compares the id with the
 * rows of the receive table, has the named fields read through RouterBody and calls the matching
 * virtual method, which a derived class supplies. An id that no case covers is noted in the
 * receive log and otherwise dropped.
 */
#include "services/servicerouter_proxy/interface/plugin_endpoint.h"
#include "services/servicerouter_proxy/interface/router_body.h"
#include "shared/stp_transport/marshalling/dispatch.h"

namespace {

using namespace service_router;

// The row is worked out during compilation, which lets it serve as a case label; two events that
// gave the same number would be a duplicate case and fail to build.
consteval int idOf(std::string_view event) { return rowIndex(kReceiveTable, event); }

}  // namespace

// kReceiveTable has to be the table that idOf searches, because the ids of arriving messages are
// matched against its rows.
ServiceRouter_plugin_Impl::ServiceRouter_plugin_Impl()
    : STPSpecClass({.group_name = "ServiceRouter",
                    .negotiate_name = "plugin",
                    .version_stamp = "1",
                    .tag_names = kTagNames,
                    .receive_table = kReceiveTable,
                    .send_table = kSendTable}) {}

void ServiceRouter_plugin_Impl::handleBinaryMessage(STPReceivedMessage* msg, STPMessage* /*reply*/, int id) {
  using Plugin = ServiceRouter_plugin_Impl;
  // None of these events is answered, so `reply` stays unused and the request gets a null pointer
  // instead.
  const STPRequest<RouterBody, Plugin> event(this, id, msg, nullptr);
  switch (id) {
    case idOf("ConnectionDroppedEvent"): return event.serve(&Plugin::ConnectionDroppedEvent, "serviceRN", "remoteRN");
    // Names pair with the method's parameters by position, and the parameter's type decides how a
    // field is read: wasFound is third, so it is read as a Flag and becomes the third argument.
    // Exchanging two names of one type, such as plugin_id and plugin_pid, still compiles but swaps
    // their values.
    case idOf("ConnectionReplyEvent"):
      return event.serve(&Plugin::ConnectionReplyEvent, "serviceName", "localRN", "wasFound", "is_shared_object",
                         "wasAccepted", "serviceRN", "plugin_id", "plugin_pid", "shared_object_name", "client_cookie",
                         "error_msg");
    case idOf("ConnectionRequestedEvent"):
      return event.serve(&Plugin::ConnectionRequestedEvent, "requesting_plugin_id", "requesting_plugin_pid",
                         "serviceRN", "remoteRN", "name_value_pairs", "direct_connect", "direct_connect_port",
                         "direct_connect_addr");
    case idOf("ForwardedRequestValueOfNameOnPlugin"):
      return event.serve(&Plugin::ForwardedRequestValueOfNameOnPlugin, "requesting_plugin_id", "my_plugin_id", "name");
    case idOf("LocationEvent"): return event.serve(&Plugin::LocationEvent, "hostname", "port");
    case idOf("PluginConnectedEvent"):
      return event.serve(&Plugin::PluginConnectedEvent, "cookie", "pluginID", "errors");
    case idOf("PluginId"): return event.serve(&Plugin::PluginId, "plugin_id");
    case idOf("PluginIdForServiceReplyEvent"):
      return event.serve(&Plugin::PluginIdForServiceReplyEvent, "cookie", "service_name", "plugin_id", "found");
    case idOf("RNBlockReservedEvent"): return event.serve(&Plugin::RNBlockReservedEvent, "rn_list");
    case idOf("RequestLogDump"):
      return event.serve(&Plugin::RequestLogDump, "reason", "trace", "trace_filename", "history_dir",
                         "history_buf_size");
    case idOf("ShutdownNowEvent"): return event.serve(&Plugin::ShutdownNowEvent, "shutdown_message");
    case idOf("StartLogging"): return event.serve(&Plugin::StartLogging, "log_full_message");
    case idOf("StartPlugin"): return event.serve(&Plugin::StartPlugin, "args", "cookie", "working_dir", "envs");
    case idOf("ValueOfNameOnPluginEvent"):
      return event.serve(&Plugin::ValueOfNameOnPluginEvent, "plugin_id", "name", "value");
    default: return logUnknown(id);
  }
}

void ServiceRouter_plugin_Impl::logUnknown(int id) {
  STPLog* log = receiveLog();
  if (!log) return;
  log->logStart(this, /*sending=*/false);
  log->printf("RECV: ServiceRouter_plugin_Impl: Received unknown message ID: %d\n", id);
  log->logEnd(this, /*sending=*/false);
}

/*
 * Watches and controls the router and its plugins. Some methods send shutdown, log dump and debug
 * requests; others count persistent plugins, once or by polling, to see whether more than one is
 * left. routerWaitCallback handles a wait on svc_router: it connects a second, temporary client
 * and prints who is still connected. The polling and reporting checks query through instance().
 */
#include <algorithm>
#include <cstdio>

#include "platform/process.h"
#include "services/servicerouter_proxy/client/servicerouter_proxy.h"
#include "shared/core/clock.h"
#include "shared/core/exit.h"
#include "shared/format/printf.h"
#include "shared/text/search.h"

namespace {

constexpr int kPollMs = 100;

// How many of the router's plugins are persistent, with all of them in `list`; 0 when the router does not answer.
int countPersistent(RetryHandler* rt, ConnectedPluginInfoList* list) {
  ServiceRouter_Proxy* client = ServiceRouter_Proxy::instance();
  if (!client || !client->getConnectedPluginInfo(rt, list)) return 0;
  return static_cast<int>(std::ranges::count_if(list->data, &ConnectedPluginInfo::_persistent));
}

// The second attempt keeps the port and changes only the host, for a router on this machine that
// cannot be reached under the host given.
bool connectAsVisitor(ServiceRouter_Proxy& visitor, const char* host, int port) {
  if (visitor.connectToRouter(/*persistent=*/true, host, port, nullptr)) return true;
  gen_fprintf(stderr, "Unable to connect to sr_host %s, trying again with 127.0.0.1.\n", host);
  if (visitor.connectToRouter(/*persistent=*/true, "127.0.0.1", port, nullptr)) return true;
  gen_fprintf(stderr, "Unable to connect to svc_router which is apparently still alive.\n");
  return false;
}

void listPlugins(ServiceRouter_Proxy& visitor) {
  ConnectedPluginInfoList list;
  if (!visitor.getConnectedPluginInfo(nullptr, &list)) {
    gen_fprintf(stderr, "Unable to get connected plugin info from svc_router.\n");
  } else if (list.data.empty()) {
    gen_fprintf(stderr, "Timed out waiting for svc_router to disconnect, but found no plugins still connected.\n");
  } else {
    gen_fprintf(stderr, "Plugins still connected to svc_router:\n");
    for (const ConnectedPluginInfo& plugin : list.data) {
      gen_fprintf(stderr, "\tPlugin: %s (PID=%d), Persistent: %d, Plugin ID: %d\n", plugin._exec.get(), plugin._pid,
                  plugin._persistent, plugin._pluginID);
    }
    // The visitor is itself connected, so its ID lets the reader discount it in the list.
    gen_fprintf(stderr, "I am plugin ID: %d\n", visitor.getPluginId());
  }
}

}  // namespace

bool ServiceRouter_Proxy::shutdownRouter(const char* shutdown_message) {
  if (!ensureConnected(nullptr)) return false;
  // The true returned after this means that the request was sent, not that the router has stopped.
  send_ShutdownNow(shutdown_message, kSynchronous, nullptr, nullptr);
  return true;
}

void ServiceRouter_Proxy::ShutdownNowEvent(const char* shutdown_message) { gen_exit_hook(0, shutdown_message); }

// This library keeps no history to dump.
void ServiceRouter_Proxy::RequestLogDump(const char*, bool, const char*, const char*, uint64_t) {}

bool ServiceRouter_Proxy::dumpPluginLog(uint32_t plugin_id, const char* reason, bool trace, const char* trace_filename,
                                        const char* history_dir, uint64_t history_buf_size) {
  send_DumpPluginLog(plugin_id, reason, trace, trace_filename, history_dir, history_buf_size, kSynchronous, nullptr,
                     nullptr);
  return true;
}

bool ServiceRouter_Proxy::debugPlugin(const char* plugin_name, bool do_debug) {
  // No debugger is named, only the format from the command line. The request is queued, so true
  // does not show that it arrived.
  DebugPlugin(plugin_name, do_debug, nullptr, nullptr, options_.debug_format, kQueued, nullptr, nullptr);
  return true;
}

bool ServiceRouter_Proxy::getConnectedPluginInfo(RetryHandler* rt, ConnectedPluginInfoList* list) {
  if (!list) return false;
  STPError result;
  send_GetConnectedPluginInfo(list, rt, &result);
  return !result.failed();
}

int32_t ServiceRouter_Proxy::numPersistentServices(int* total, RetryHandler* rt) {
  uint32_t num_persistent = 0;
  uint32_t num_total = 0;
  STPError result;
  NumPersistentServices(&num_persistent, &num_total, rt, &result);
  // -1 marks a failed query, distinct from a real count of 0, and total is then not written.
  if (result.failed()) return -1;
  if (total) *total = static_cast<int>(num_total);
  return static_cast<int32_t>(num_persistent);
}

bool ServiceRouter_Proxy::waitForSinglePersistentService(RetryHandler* rt, int timeout_ms) {
  // The time is checked only between queries, so a slow one can run past the limit. If queries
  // took no time, 250 ms would allow them at 0, 100 and 200; a timeout of 0 asks nothing and
  // returns false.
  for (const auto start = ut_time_ms(); static_cast<int64_t>(ut_time_ms() - start) < timeout_ms;
       gen_sleep_ms(kPollMs)) {
    ConnectedPluginInfoList list;
    // Fewer than 2 also covers a router that does not answer, for which countPersistent gives 0,
    // so the wait then ends with true.
    if (countPersistent(rt, &list) < 2) return true;
  }
  return false;
}

bool ServiceRouter_Proxy::reportExtraPersistentServices(RetryHandler* rt) {
  ConnectedPluginInfoList list;
  const int persistent = countPersistent(rt, &list);
  if (persistent < 2) return false;
  gen_fprintf(stderr, "ERROR: %d persistent services still alive, only 1 expected. Still connected:\n", persistent);
  for (const ConnectedPluginInfo& plugin : list.data) {
    // instance() is not null here, since countPersistent gives 0 without it. This client is
    // counted but not listed, so 2 persistent services including this one print one line.
    if (!plugin._persistent || static_cast<int32_t>(plugin._pluginID) == instance()->getPluginId()) continue;
    gen_fprintf(stderr, "\t%s, PluginId: %d, persistent: %d\n",
                plugin._exec && *plugin._exec ? plugin._exec.get() : "Unnamed", plugin._pluginID, plugin._persistent);
  }
  return true;
}

void routerWaitCallback(int handle, const char* name) {
  ServiceRouter_Proxy* client = ServiceRouter_Proxy::instance();
  if (!client || !gen_strstr(name, "svc_router")) return;
  if (!platform::isProcessRunning(handle)) {
    gen_fprintf(stderr, "svc_router apparently still exists, but we cannot find its PID.\n");
    return;
  }
  char* host = nullptr;
  int port = 0;
  if (!client->requestLocation(&host, &port, nullptr)) return;

  // A separate proxy makes the report over its own connection, apart from the process's client. It
  // is told to shut down below whether or not it connected.
  const auto visitor = Ref<ServiceRouter_Proxy>::adopt(new ServiceRouter_Proxy);
  if (connectAsVisitor(*visitor, host, port) && visitor->isRouterAlive()) listPlugins(*visitor);
  visitor->notifyShutdown();
}

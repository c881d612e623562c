/*
 * Asks the router for plugins and waits for its answers. Each request takes a fresh cookie and is
 * sent queued; the matching event handler files the answer under that cookie, and RouterWait takes
 * it out of the map for the waiting caller. The answer is paired by cookie alone, so the same
 * value must go into both the request and the wait. Without a connection or an answer, callers get
 * kNoPlugin.
 */
#include "services/servicerouter_proxy/client/router_wait.h"
#include "services/servicerouter_proxy/client/servicerouter_proxy.h"
#include "shared/libcxxutil/process/ut_argv.h"

namespace {

// Shared by all clients of the process; the first is 1.
int32_t nextRequestCookie() {
  static int32_t last = 0;
  return ++last;
}

int32_t failWith(const char* text, char** error_text) {
  if (error_text) *error_text = gen_strdup(text);
  return ServiceRouter_Proxy::kNoPlugin;
}

}  // namespace

int32_t ServiceRouter_Proxy::launchPlugin(char** argv, int argc, RetryHandler* rt, bool client_start, char** error_text,
                                          const char* working_dir) {
  // The arguments are tested before ensureConnected, so an empty program name is refused without
  // touching the connection.
  if (argc <= 0 || !argv || !argv[0] || !*argv[0] || !ensureConnected(rt)) return kNoPlugin;
  const int32_t cookie = nextRequestCookie();
  send_RequestPluginLaunch(SRStringList(std::span(argv, argc)), cookie, client_start, working_dir, kQueued, nullptr,
                           nullptr);
  return waitForPluginConnected(cookie, rt, error_text);
}

int32_t ServiceRouter_Proxy::launchPluginCommandLine(const char* command_line, RetryHandler* rt, bool client_start,
                                                     char** error_text) {
  int argc = 0;
  // argc stays 0 unless the split fills it in, and launchPlugin refuses that. The guard frees the
  // arguments on return, after the request and the wait.
  char** argv = ut_split_command_line(command_line, &argc);
  const ScopeGuard free_arguments([argv] { ut_argv_free(argv); });
  return launchPlugin(argv, argc, rt, client_start, error_text, /*working_dir=*/nullptr);
}

int32_t ServiceRouter_Proxy::connectPlugin(const char* host, int port, RetryHandler* rt, char** error_text) {
  if (!host || !*host) return failWith("Invalid host specified.", error_text);
  if (!ensureConnected(rt)) return failWith("Unable to connect to ServiceRouter.", error_text);
  const int32_t cookie = nextRequestCookie();
  RequestPluginConnect(host, port, cookie, kQueued, nullptr, nullptr);
  return waitForPluginConnected(cookie, rt, error_text);
}

void ServiceRouter_Proxy::PluginConnectedEvent(uint32_t cookie, uint32_t pluginID, const char* errors) {
  // The cookie is cast to the signed type the waiting side uses as its key; a second answer with
  // the same cookie would replace the first.
  plugin_connected_answers_[static_cast<int32_t>(cookie)] = {static_cast<int32_t>(pluginID),
                                                             OwnedString(gen_strdup(errors))};
}

int32_t ServiceRouter_Proxy::waitForPluginConnected(int cookie, RetryHandler* rt, char** error_text) {
  std::optional<PluginConnectedAnswer> answer = RouterWait(this, rt).take(plugin_connected_answers_, cookie);
  if (!answer) return kNoPlugin;
  // Ownership of the text passes to the caller, even when a plugin connected; without an output
  // the text is freed with the answer.
  if (error_text) *error_text = answer->errors.release();
  return answer->plugin_id;
}

int32_t ServiceRouter_Proxy::requestPluginIdForService(const char* service_name, const char* working_dir,
                                                       RetryHandler* rt, bool startup_if_not_running, bool* found) {
  const int32_t cookie = nextRequestCookie();
  std::unique_ptr<PluginIdAnswer> answer;
  if (ensureConnected(rt)) {
    RequestPluginIdForService(cookie, service_name, working_dir, startup_if_not_running, kQueued, rt, nullptr);
    answer.reset(waitForPluginIdForService(cookie, rt));
  }
  // The two results are separate: an answer that says not found still returns the plugin_id it
  // carried, so callers tell the cases apart through found.
  if (found) *found = answer && answer->found;
  return answer ? answer->plugin_id : kNoPlugin;
}

void ServiceRouter_Proxy::PluginIdForServiceReplyEvent(uint32_t cookie, const char* service_name, uint32_t plugin_id,
                                                       bool found) {
  plugin_id_answers_[static_cast<int32_t>(cookie)] = {OwnedString(gen_strdup(service_name)),
                                                      static_cast<int32_t>(plugin_id), found};
}

PluginIdAnswer* ServiceRouter_Proxy::waitForPluginIdForService(int cookie, RetryHandler* rt) {
  std::optional<PluginIdAnswer> answer = RouterWait(this, rt).take(plugin_id_answers_, cookie);
  return answer ? new PluginIdAnswer(std::move(*answer)) : nullptr;
}

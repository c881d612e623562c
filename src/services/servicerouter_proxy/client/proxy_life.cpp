#include <cstdio>
#include <set>

#include "services/servicerouter_proxy/client/servicerouter_proxy.h"
#include "services/servicerouter_proxy/companions/forwarding_log.h"
#include "services/servicerouter_proxy/hosting/service_factory.h"
#include "shared/core/long_lived.h"
#include "shared/core/program.h"
#include "shared/directories/user_directories.h"
#include "shared/format/printf.h"
#include "shared/libcxxutil/process/ut_command.h"

namespace {

ServiceRouter_Proxy* process_client = nullptr;
bool report_abnormal_shutdown = false;

// Every client, for the factories that any of them may have registered. It outlasts the static factories.
GEN_LONG_LIVED std::set<ServiceRouter_Proxy*> live_clients;

}  // namespace

ServiceRouter_Proxy::ServiceRouter_Proxy() {
  live_clients.insert(this);
  addNameValueResolver(new NameValueResolver("cwd", gen_getcwd(), /*shared=*/true));
}

ServiceRouter_Proxy::~ServiceRouter_Proxy() {
  logLine("Destroying ServiceRouter_Proxy.\n");
  endConnections();
  setLog(nullptr);
  router_listener_.reset();
  if (getTransport()) getTransport()->disconnect(nullptr);
  reapChildren();

  if (process_client == this) process_client = nullptr;
  live_clients.erase(this);
  if (!shutdown_notified_ && report_abnormal_shutdown) {
    gen_fprintf(stderr, "%s: Abnormal servicerouter proxy shutdown.\n", gen_getprogname());
  }
}

ServiceRouter_Proxy* ServiceRouter_Proxy::instance() { return process_client; }

void ServiceRouter_Proxy::forgetServiceFactoryEverywhere(ServiceFactory* factory) {
  for (ServiceRouter_Proxy* client : live_clients) client->forgetServiceFactory(factory);
}

ServiceRouter_Proxy* ServiceRouter_Proxy::ensureInstance() {
  if (process_client) return process_client;
  process_client = new ServiceRouter_Proxy;

  // A client that has been used is left to the end of the process. One that has not, as inside a debugger, must not
  // stay behind each time the library is unloaded.
  static const ScopeGuard release_if_unused([] {
    ServiceRouter_Proxy* client = process_client;
    if (!client || client->startup_ran_ || client->getTransport()) return;
    client->shutdown_notified_ = true;
    client->unref();
  });
  return process_client;
}

bool ServiceRouter_Proxy::startup(bool persistent, int* argc, char** argv, const char* port_file_name,
                                  bool private_router, RetryHandler* rt, bool connect_now, bool may_launch) {
  const Ref client(ensureInstance());
  if (std::exchange(client->startup_ran_, true)) return true;
  client->persistent_ = persistent;
  client->options_.private_router = private_router;
  client->may_launch_router_ = may_launch;
  client->parseOptions(argc, argv);
  client->logLine("Created global ServiceRouter_Proxy.\n");
  client->attachStartupDebugger();
  client->port_file_name_.reset(gen_strdup(port_file_name));

  const bool has_services = serviceFactoryList && ServiceFactory::registeredCount(serviceFactoryList) > 0;
  client->connect_wanted_ = connect_now || has_services || client->launchedByRouter();
  const bool succeeded = !client->connect_wanted_ || client->connectOrLaunch(rt);
  client->started_ = true;
  return succeeded;
}

void ServiceRouter_Proxy::shutdown(bool wait_for_children) {
  if (!process_client) return;
  ServiceRouter_Proxy* client = process_client;
  client->disconnect(nullptr);
  client->setWaitForChildren(wait_for_children);
  // Not left to the destructor, since a direct connection holds a reference on the client.
  client->endConnections();
  client->unref();
  process_client = nullptr;
}

void ServiceRouter_Proxy::disconnect(RetryHandler* rt) {
  notifyShutdown();
  if (isRouterAlive()) RequestServiceRouterDisconnect(kSynchronous, rt, nullptr);
}

void ServiceRouter_Proxy::notifyShutdown() {
  while (!shutdown_listeners_.empty()) {
    SRProxyShutdownListener* listener = shutdown_listeners_.head()->value;
    shutdown_listeners_.popFront();
    listener->proxyShutdown(this);
  }
  shutdown_notified_ = true;
}

void ServiceRouter_Proxy::setReportAbnormalShutdown(bool report) { report_abnormal_shutdown = report; }

void ServiceRouter_Proxy::setLog(STPLog* log) {
  STPSpecClass::setLog(log);
  for (const Records* records : {&established_, &pending_}) {
    for (const auto& record : *records) record->lendLog(log);
  }
  if (log != log_.get()) log_.reset(log);
}

void ServiceRouter_Proxy::StartLogging(bool log_full_message) {
  setLog(new ForwardingSTPLog(this));
  log_->setGrowable(log_full_message);
}

void ServiceRouter_Proxy::logLine(const char* text) {
  if (!log_) return;
  log_->logStart(this, /*sending=*/false);
  log_->append(text);
  log_->logEnd(this, /*sending=*/false);
}

void ServiceRouter_Proxy::endConnections() {
  for (Records* records : {&pending_, &established_}) {
    while (!records->empty()) {
      const std::unique_ptr<ConnectionRecord> record = std::move(records->front());
      records->pop_front();
      record->getConnection()->disconnect();
    }
  }
}

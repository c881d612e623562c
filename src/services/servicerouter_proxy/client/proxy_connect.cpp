#include "services/servicerouter_proxy/client/router_wait.h"
#include "services/servicerouter_proxy/client/servicerouter_proxy.h"
#include "services/servicerouter_proxy/hosting/service_factory.h"
#include "services/servicerouter_proxy/port_files/port_file.h"
#include "shared/core/messages.h"
#include "shared/directories/user_directories.h"

namespace {

constexpr const char* kLoopback = "127.0.0.1";
constexpr int kPluginRN = 2;
constexpr int kRouterRN = 1;

// Each reports a failure and is its result.
template <typename... Arguments>
bool warning(const char* format, Arguments... arguments) {
  gen_warning(format, arguments...);
  return false;
}

bool error(const char* text) {
  gen_error(text);
  return false;
}

// The port file of the client's zone. A lock on it ends with the scope at the latest.
class ZoneFile {
 public:
  ZoneFile(const RouterOptions& options, const OwnedString& name)
      : zone_(options.zone.get()), name_(name.get()), dir_(options.router_dir.get()) {}
  ~ZoneFile() { unlock(); }
  ZoneFile(const ZoneFile&) = delete;
  ZoneFile& operator=(const ZoneFile&) = delete;

  [[nodiscard]] bool lock() {
    return lockServiceRouterFile(&lock_, zone_, name_, dir_) || error("Unable to lock service router file.\n");
  }
  void unlock() { unlockServiceRouterFile(&lock_); }
  int port() const { return readServiceRouterPort(zone_, name_, dir_); }
  void remove() const { removeServiceRouterFile(zone_, name_, dir_); }

 private:
  const char* zone_;
  const char* name_;
  const char* dir_;
  ServiceRouterFileLock lock_;
};

}  // namespace

bool ServiceRouter_Proxy::ensureConnected(RetryHandler* rt) { return initialized_ || connectOrLaunch(rt); }

bool ServiceRouter_Proxy::connectOrLaunch(RetryHandler* rt) {
  if (connecting_) return false;
  const ScopedValue connecting(connecting_, true);

  const bool wants_own_router = options_.new_router || options_.private_router;
  if (launchedByRouter() && wants_own_router) {
    gen_warning("Incompatible options specified, defaulting to connecting to launching ServiceRouter.\n");
  }
  if (wants_own_router && !may_launch_router_) return false;
  if (options_.new_router && !launchedByRouter()) ZoneFile(options_, port_file_name_).remove();

  const bool in_zone = !launchedByRouter() && !options_.private_router && options_.router_port == 0;
  return in_zone ? connectInZone(rt) : connectAsTold(rt) && initializeOrWarn(persistent_, rt);
}

bool ServiceRouter_Proxy::connectAsTold(RetryHandler* rt) {
  const int port = options_.router_port;
  if (launchedByRouter()) {
    return connectTransport(kLoopback, port, 0) || error("Unable to connect to ServiceRouter who launched us.\n");
  }
  if (options_.private_router) {
    return launchRouter(rt, /*private_router=*/true) || warning("Unable to launch private service router.\n");
  }
  return connectTransport(kLoopback, port, 0) ||
         warning("Unable to connect to service router on 127.0.0.1 port %d.\n", port);
}

bool ServiceRouter_Proxy::connectInZone(RetryHandler* rt) {
  ZoneFile file(options_, port_file_name_);
  if (!file.lock()) return false;
  const int port = file.port();
  const bool router_existed = port != 0 && connectTransport(kLoopback, port, 0);
  if (!router_existed) {
    if (!may_launch_router_) return false;
    if (!launchRouter(rt, /*private_router=*/false)) {
      return warning(port != 0 ? "Unable to connect to a running or launch a new servicerouter.\n"
                               : "Unable to launch service router.\n");
    }
    if (port == 0) file.unlock();
  }
  if (!router_existed || !may_launch_router_) return initializeOrWarn(persistent_, rt);
  if (initialize(persistent_, rt)) return true;
  file.unlock();
  return replaceZoneRouter(rt);
}

bool ServiceRouter_Proxy::replaceZoneRouter(RetryHandler* rt) {
  gen_warning("Unable to connect to existing service router, attempting to start our own...\n");
  ZoneFile file(options_, port_file_name_);
  if (!file.lock()) return false;
  file.remove();
  if (!launchRouter(rt, /*private_router=*/false)) return warning("Unable to launch new servicerouter.\n");
  file.unlock();
  return initialize(persistent_, rt) || warning("Failed to initialize new service router.\n");
}

bool ServiceRouter_Proxy::startupMe(bool persistent, RetryHandler* rt) {
  if (initialized_) return error("Instance of ServiceRouter_Proxy already started when startupMe called.\n");
  persistent_ = persistent;
  if (!launchRouter(rt, /*private_router=*/true)) return warning("Unable to launch service router.\n");
  return initializeOrWarn(persistent, rt);
}

bool ServiceRouter_Proxy::attachTransport(bool persistent, STPTransport* transport, RetryHandler* rt) {
  attach(transport, 0);
  return initialize(persistent, rt) || warning("Warning: Unable to initialize service router.\n");
}

bool ServiceRouter_Proxy::connectToRouter(bool persistent, const char* host, int port, RetryHandler* rt) {
  if (!connectTransport(host, port, 0)) return warning("Unable to connect to specified service router.\n");
  return initializeOrWarn(persistent, rt);
}

bool ServiceRouter_Proxy::connectTransport(const char* host, int port, int report_id) {
  const auto transport = Ref<STPTransport>::adopt(new STPTransport(STPTransport::kDefaultBufferSize));
  STPError result;
  transport->connect(host, port, &result);
  if (!result.failed()) attach(transport.get(), report_id);
  return !result.failed();
}

void ServiceRouter_Proxy::attach(STPTransport* transport, int report_id) {
  setTransport(transport, kPluginRN, kRouterRN, report_id);
  router_listener_ = std::make_unique<STPSocketListener>(transport);
}

bool ServiceRouter_Proxy::launchRouter(RetryHandler* /*rt*/, bool /*private_router*/) {
  return error("A non-IDE application attempts to launch svc_router");
}

bool ServiceRouter_Proxy::initializeOrWarn(bool persistent, RetryHandler* rt) {
  return initialize(persistent, rt) || warning("Unable to initialize service router.\n");
}

bool ServiceRouter_Proxy::initialize(bool persistent, RetryHandler* rt) {
  STPError result;
  negotiate(rt, &result);
  if (result.failed()) {
    return warning("Negotiation with ServiceRouter failed during initialization: %s.\n", result.message);
  }
  initialized_ = true;
  if (!waitForPluginId(rt)) return false;
  sendHeldEnvironment(rt);
  if (!introduceSelf(rt) || !registerFactories(rt)) return false;

  const RouterOptions& given = options_;
  if (given.debug_plugin_name || given.debugger || given.debugger_options || given.debug_format.count > 0) {
    DebugPlugin(given.debug_plugin_name.get(), !given.stop_debugging, given.debugger.get(),
                given.debugger_options.get(), given.debug_format, kQueued, nullptr, nullptr);
  }
  // To the router every plugin is persistent until it says otherwise.
  return persistent || setPersistent(false, rt, nullptr);
}

bool ServiceRouter_Proxy::introduceSelf(RetryHandler* rt) {
  STPError result;
  if (options_.client_start_cookie) {
    StartPluginEvent(*options_.client_start_cookie, /*success=*/true, "", kQueued, rt, &result);
    if (result.failed()) return error("Unable to give the ServiceRouter the client start cookie.\n");
  } else if (launchedByRouter()) {
    return true;  // the router chose the working directory itself
  }
  SetWorkingDir(gen_getcwd(), kQueued, nullptr, &result);
  return !result.failed() || error("Unable to send our working directory to the ServiceRouter.\n");
}

bool ServiceRouter_Proxy::registerFactories(RetryHandler* rt) {
  std::vector<ServiceFactory*> factories = std::exchange(queued_factories_, {});
  if (serviceFactoryList) factories.insert(factories.begin(), serviceFactoryList->begin(), serviceFactoryList->end());
  if (factories.empty()) return true;

  std::vector<const char*> names;
  for (ServiceFactory* factory : factories) {
    names.push_back(factory->getName());
    waiting_factories_.push_back(factory);
  }
  STPError result;
  RegisterServiceList(SRStringList(names), kQueued, rt, &result);
  return !result.failed() || error("Failed to send list of available services.\n");
}

bool ServiceRouter_Proxy::setPersistent(bool persistent, RetryHandler* rt, STPError* err) {
  persistent_ = persistent;
  if (!initialized_) return true;
  STPError result;
  PersistentService(persistent, kQueued, rt, &result);
  result.copyTo(err);
  return !result.failed();
}

bool ServiceRouter_Proxy::waitForPluginId(RetryHandler* rt) {
  const auto known = [this] { return plugin_id_ != kNoPlugin; };
  return known() || RouterWait(this, rt).until(known);
}

void ServiceRouter_Proxy::PluginId(uint32_t plugin_id) {
  plugin_id_ = static_cast<int32_t>(plugin_id);
  STPTransport::setOriginatorId(plugin_id_);
}

bool ServiceRouter_Proxy::requestLocation(char** host, int* port, RetryHandler* rt) {
  const auto known = [this] { return options_.router_host != nullptr; };
  if (!known()) {
    if (!ensureConnected(nullptr)) return false;
    send_RequestLocation(kQueued, nullptr, nullptr);
    if (!RouterWait(this, rt, /*while_connected=*/false).until(known)) return false;
  }
  if (host) *host = options_.router_host.get();
  if (port) *port = options_.router_port;
  return true;
}

void ServiceRouter_Proxy::LocationEvent(const char* hostname, uint32_t port) {
  if (options_.router_host) return;
  options_.router_host.reset(gen_strdup(hostname));
  options_.router_port = static_cast<int32_t>(port);
}

STPTransport* ServiceRouter_Proxy::getRouterTransport() { return ensureConnected(nullptr) ? getTransport() : nullptr; }

bool ServiceRouter_Proxy::hasLiveTransport() const { return getTransport() && !getTransport()->isDead(); }

bool ServiceRouter_Proxy::isRouterAlive() const { return !initialized_ || (hasLiveTransport() && !isDisconnected()); }

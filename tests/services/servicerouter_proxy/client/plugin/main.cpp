// The DOR4AZE service as a program of its own. It leaves when its last user has.

#include <cstdlib>

#ifdef CHECK_LEAKS
#include <sanitizer/lsan_interface.h>
#endif

#include "services/flash/dor4aze/dor4aze_server.h"
#include "services/servicerouter_proxy/client/servicerouter_proxy.h"
#include "services/servicerouter_proxy/standalone/svc_event_loop.h"
#include "shared/startup/startup.h"

namespace {

// A second service, whose first answer is the end of the process. A test cannot kill the process in its place: Wine
// sometimes keeps the sockets of a killed process open.
class DyingFactory : public ServiceFactory {
 public:
  DyingFactory() : ServiceFactory("dying", kUnlimited, /*register_globally=*/true) {}

 private:
  struct Server : DOR4AZEFlash_Server {
    using DOR4AZEFlash_Server::DOR4AZEFlash_Server;
    void get_detect_rank(int32_t*) override { std::_Exit(EXIT_FAILURE); }
  };

  STPSpecClass* create(STPTransport* transport, int local_rn, int remote_rn) override {
    return new Server(transport, local_rn, remote_rn);
  }
};

DyingFactory dying;

}  // namespace

int main(int argc, char** argv) {
  gen_init(&argc, &argv, /*hook_argument=*/0, /*viewpath_mode=*/0);
  ServiceRouter_Proxy::ensureInstance()->addNameValueResolver(
      new NameValueResolver("mark", std::getenv("PLUGIN_MARK"), /*shared=*/false));
  const bool connected =
      ServiceRouter_Proxy::startup(/*persistent=*/false, &argc, argv, /*port_file_name=*/nullptr,
                                   /*private_router=*/false, nullptr, /*connect_now=*/false, /*may_launch=*/false);
  if (connected) {
    Svc_EventLoop loop;
    loop.setSleepFunction([] { return 20; });
    loop.addExitFunction([] {
      const ServiceRouter_Proxy* client = ServiceRouter_Proxy::instance();
      return client->servedConnectionsChanged() && client->servedConnectionCount() == 0;
    });
    loop.run();
  }
  ServiceRouter_Proxy::shutdown(/*wait_for_children=*/false);
#ifdef CHECK_LEAKS
  // Now and not at exit: a program that has held a lock file frees nothing once its exit handlers run.
  __lsan_do_leak_check();
#endif
  return connected ? EXIT_SUCCESS : EXIT_FAILURE;
}

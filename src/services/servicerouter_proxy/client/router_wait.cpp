#include "services/servicerouter_proxy/client/router_wait.h"

RouterWait::RouterWait(STPSpecClass* client, RetryHandler* rt, bool while_connected)
    : client_(client),
      tests_connection_(while_connected),
      while_connected_(client),
      rt_(rt ? rt : client->getRetryHandler()) {
  if (!rt_) return;
  rt_->start();
  rt_->installCondition(&while_connected_);
}

RouterWait::~RouterWait() {
  if (!rt_) return;
  rt_->uninstallCondition(&while_connected_);
  rt_->finish();
}

bool RouterWait::until(const std::function<bool()>& done) {
  for (bool first = true; !done(); first = false) {
    if (!routerIsThere() || (!first && rt_ && !rt_->retryOp())) return false;
    rt_ ? rt_->waitStep() : client_->getTransport()->serviceOnce(STPTransport::kWaitStepMs, nullptr);
  }
  return true;
}

bool RouterWait::routerIsThere() const {
  return client_->getTransport() && !client_->getTransport()->isDead() &&
         !(tests_connection_ && client_->isDisconnected());
}

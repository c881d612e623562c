#include "services/servicerouter_proxy/companions/service_conn_retry_handler.h"

#include "services/servicerouter_proxy/client/servicerouter_proxy.h"
#include "shared/logging/halyx_log.h"

ServiceConnRetryHandler::ServiceConnRetryHandler(STPSpecClass* connection, int limit_ms, ServiceRouter_Proxy* client)
    : ServiceConnRetryHandler(connection, limit_ms, client->getRouterTransport()) {}

bool ServiceConnRetryHandler::retryOp() {
  if (connection_ && connection_->isDisconnected()) {
    halyx_log_string("retryOp", "bool ServiceConnRetryHandler::retryOp(): Connection down");
    return false;
  }
  return STPRetryHandler::retryOp();
}

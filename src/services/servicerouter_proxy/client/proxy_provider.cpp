/*
 * Offers this process's services to other plugins. A factory is queued until the proxy is
 * initialized, then registered by name and held in waiting_factories_ until RNBlockReservedEvent
 * gives it an RN. ConnectionRequestedEvent looks the factory up by that RN, creates the service,
 * accepts, and either negotiates at once or hands the connection to negotiator_.
 * finishServedConnection ends the path by telling the factory and counting the connection.
 */
#include <algorithm>
#include <utility>

#include "services/servicerouter_proxy/client/servicerouter_proxy.h"
#include "services/servicerouter_proxy/hosting/service_factory.h"

bool ServiceRouter_Proxy::registerServiceFactory(ServiceFactory* factory, RetryHandler* rt) {
  connect_wanted_ = true;
  if (!initialized_) {
    queued_factories_.push_back(factory);
    // Before the start, queuing is enough to succeed; after it, the result is that of connecting.
    return !started_ || connectOrLaunch(rt);
  }
  const char* const names[] = {factory->getName()};
  STPError result;
  RegisterServiceList(SRStringList(names), kQueued, rt, &result);
  if (!result.failed()) waiting_factories_.push_back(factory);
  return !result.failed();
}

// The RNs come in the order of the names sent, so a waiting factory that is gone keeps its place, as null.
void ServiceRouter_Proxy::forgetServiceFactory(ServiceFactory* factory) {
  std::erase(queued_factories_, factory);
  std::ranges::replace(waiting_factories_, factory, nullptr);
  std::erase_if(factories_by_rn_, [factory](const auto& entry) { return entry.second == factory; });
  negotiator_.forget(factory);
}

void ServiceRouter_Proxy::RNBlockReservedEvent(const SRU32Array& rn_list) {
  // The oldest waiting factory takes the next RN. With A forgotten and B waiting behind it, RNs 7
  // and 8 meet null and then B, so 7 maps to no factory and B gets 8. RNs beyond the waiting ones
  // become spares and are not entered in local_rns_.
  for (const uint32_t rn : rn_list.values()) {
    if (waiting_factories_.empty()) {
      spare_rns_.push_back(rn);
      continue;
    }
    if (ServiceFactory* factory = waiting_factories_.front()) factories_by_rn_[rn] = factory;
    waiting_factories_.pop_front();
    local_rns_.insert(rn);
  }
}

void ServiceRouter_Proxy::ConnectionRequestedEvent(uint32_t requesting_plugin_id, uint32_t requesting_plugin_pid,
                                                   uint32_t serviceRN, uint32_t remoteRN,
                                                   const SRStringList& name_value_pairs, bool direct_connect,
                                                   uint32_t direct_connect_port, const char* direct_connect_addr) {
  const auto answer = [&](bool accept) {
    ConnectionAcceptedEvent(serviceRN, remoteRN, accept, kQueued, nullptr, nullptr);
  };
  const auto requester = static_cast<int32_t>(requesting_plugin_id);
  const auto found = factories_by_rn_.find(serviceRN);
  if (requester == kNoPlugin || found == factories_by_rn_.end()) return answer(false);
  ServiceFactory* factory = found->second;

  DirectListener listener;
  if (direct_connect) listener = connectDirectly(direct_connect_addr, static_cast<int>(direct_connect_port));
  if (direct_connect && !listener) return answer(false);

  auto connection = Ref<STPSpecClass>::adopt(factory->createService(
      listener ? listener->getTransport() : getTransport(), static_cast<int>(serviceRN), static_cast<int>(remoteRN)));
  if (!connection) return answer(false);
  connection->setReportId(static_cast<int>(requesting_plugin_pid));
  // The acceptance goes out before any negotiation, because the requester starts negotiating only
  // after an accepting reply. Each refusal returns above this point, before a pending record
  // exists.
  answer(true);
  addPendingConnection(connection.get(), requester, /*incoming=*/true, std::move(listener));
  cacheValues(requester, name_value_pairs);

  // A request from this same plugin has both ends here, so it is finished without the negotiator.
  if (requester == plugin_id_) {
    connection->negotiateLocal(nullptr);
    finishServedConnection(connection.get(), factory);
  } else {
    negotiator_.add(connection.release(), requester, factory);
  }
}

ServiceRouter_Proxy::DirectListener ServiceRouter_Proxy::connectDirectly(const char* address, int port) {
  if (!address) return {};
  const auto transport = Ref<STPTransport>::adopt(new STPTransport(STPTransport::kDefaultBufferSize));
  STPError result;
  transport->connect(address, port, &result);
  return result.failed() ? DirectListener() : newDirectListener(transport.get());
}

// The record stays among the pending ones while the factory runs, where a drop or a new log can reach it.
void ServiceRouter_Proxy::finishServedConnection(STPSpecClass* connection, ServiceFactory* factory) {
  if (factory) factory->connectionReady(connection);
  // establish fails for a connection that was dropped in the meantime, which is then not counted;
  // served_changed_ is set either way.
  if (establish(connection)) ++served_count_;
  served_changed_ = true;
}

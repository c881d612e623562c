// What the router does about each request of a plugin.

#include <algorithm>

#include "router/router.h"

namespace sim::router {
namespace {

constexpr const char* kLoopback = "127.0.0.1";

Body replyAbout(const std::string& service, uint32_t cookie) {
  return Body().text("serviceName", service.c_str()).number("client_cookie", cookie);
}

}  // namespace

void Router::installHandlers() {
  using R = const Request&;
  handlers_["RegisterServiceList"] = std::bind_front(&Router::registerServices, this);
  handlers_["RequestServiceConnection"] = std::bind_front(&Router::requestConnection, this);
  handlers_["RequestPluginLaunch"] = std::bind_front(&Router::launch, this);
  handlers_["GetConnectedPluginInfo"] = [this](PluginId, R) { describePlugins(); };
  handlers_["RequestServiceRouterDisconnect"] = [this](PluginId from, R) { close(from); };
  handlers_["PersistentService"] = [this](PluginId from, R r) { plugins_[from].persistent = r.number("persistent"); };
  handlers_["ConnectionAcceptedEvent"] = [this](PluginId, R r) {
    answerConnection(r.number("remoteRN"), r.number("accept"));
  };
  handlers_["DropServiceConnection"] = [this](PluginId, R r) {
    dropConnection(r.number("localRN"), r.number("serviceRN"));
  };
  handlers_["StartPluginEvent"] = [this](PluginId from, R r) {
    send(launches_[r.number("cookie")], "PluginConnectedEvent",
         Body()
             .number("cookie", r.number("cookie"))
             .number("pluginID", r.number("success") ? from : UINT32_MAX)
             .text("errors", r.text("error_message")));
  };
  handlers_["RequestPluginIdForService"] = [this](PluginId from, R r) {
    const bool found = services_.contains(r.text("serviceName"));
    send(from, "PluginIdForServiceReplyEvent",
         Body()
             .number("cookie", r.number("cookie"))
             .number("plugin_id", found ? owners_[services_[r.text("serviceName")]] : UINT32_MAX)
             .flag("found", found));
  };
  handlers_["RequestLocation"] = [this](PluginId from, R) {
    send(from, "LocationEvent", Body().text("hostname", kLoopback).number("port", port_));
  };
  handlers_["SetEnvironmentVariable"] = [this](PluginId, R r) {
    environment_[r.text("variable")] = r.text("value") ? r.text("value") : "";
  };
  handlers_["GetEnvironmentVariable"] = [this](PluginId, R r) {
    const auto found = environment_.find(r.text("variable"));
    reply(Body().text("value", found == environment_.end() ? nullptr : found->second.c_str()));
  };
  handlers_["NumPersistentServices"] = [this](PluginId, R) {
    const auto persistent = std::ranges::count_if(plugins_, [](const auto& each) { return each.second.persistent; });
    reply(Body().number("num_persistent", persistent).number("num_total", plugins_.size()));
  };
  handlers_["RequestValueOfNameOnPlugin"] = [this](PluginId from, R r) {
    send(r.number("plugin_id"), "ForwardedRequestValueOfNameOnPlugin",
         Body()
             .number("requesting_plugin_id", from)
             .number("my_plugin_id", r.number("plugin_id"))
             .text("name", r.text("name")));
  };
  handlers_["ValueOfNameOnPluginResponseEvent"] = [this](PluginId, R r) {
    send(r.number("requesting_plugin_id"), "ValueOfNameOnPluginEvent",
         Body().number("plugin_id", r.number("plugin_id")).text("name", r.text("name")).text("value", r.text("value")));
  };
}

void Router::registerServices(PluginId from, const Request& request) {
  std::vector<uint32_t> rns;
  for (const std::string& name : request.fields.at("name_list")) {
    owners_[next_rn_] = from;
    rns.push_back(services_[name] = next_rn_++);
  }
  send(from, "RNBlockReservedEvent", Body().numbers("rn_list", rns));
}

void Router::requestConnection(PluginId from, const Request& request) {
  const std::string service = request.text("serviceName");
  const uint32_t cookie = request.number("client_cookie");
  if (libraries_.contains(service)) {
    return send(from, "ConnectionReplyEvent",
                replyAbout(service, cookie)
                    .flag("wasFound", true)
                    .flag("is_shared_object", true)
                    .text("shared_object_name", libraries_[service].c_str()));
  }
  if (!services_.contains(service)) {
    return send(from, "ConnectionReplyEvent", replyAbout(service, cookie).text("error_msg", "No such service."));
  }
  const uint32_t rn = next_rn_++;
  owners_[rn] = from;
  links_[rn] = {service, cookie, services_[service]};
  send(owners_[services_[service]], "ConnectionRequestedEvent",
       Body()
           .number("requesting_plugin_id", from)
           .number("serviceRN", services_[service])
           .number("remoteRN", rn)
           .texts("name_value_pairs", request.fields.at("name_value_pairs"))
           .flag("direct_connect", request.number("direct_connect"))
           .number("direct_connect_port", request.number("direct_connect_port"))
           .text("direct_connect_addr", kLoopback));
}

void Router::answerConnection(uint32_t requester_rn, bool accepted) {
  if (!links_.contains(requester_rn)) return;
  Link& link = links_[requester_rn];
  link.accepted = accepted;
  send(owners_[requester_rn], "ConnectionReplyEvent",
       replyAbout(link.service, link.cookie)
           .number("localRN", requester_rn)
           .flag("wasFound", true)
           .flag("wasAccepted", accepted)
           .number("serviceRN", link.service_rn)
           .number("plugin_id", owners_[link.service_rn])
           .text("error_msg", accepted ? nullptr : "Refused."));
  if (!accepted) links_.erase(requester_rn);
}

void Router::dropConnection(uint32_t dropping_rn, uint32_t other_rn) {
  if (links_.erase(dropping_rn) + links_.erase(other_rn) == 0) return;
  send(owners_[other_rn], "ConnectionDroppedEvent",
       Body().number("serviceRN", other_rn).number("remoteRN", dropping_rn));
}

void Router::dropConnectionsOf(PluginId plugin) {
  for (const auto& [rn, link] : std::map(links_)) {
    if (owners_[rn] == plugin) {
      dropConnection(rn, link.service_rn);
    } else if (owners_[link.service_rn] == plugin) {
      link.accepted ? dropConnection(link.service_rn, rn) : answerConnection(rn, false);
    }
  }
  std::erase_if(services_, [&](const auto& service) { return owners_[service.second] == plugin; });
}

void Router::launch(PluginId from, const Request& request) {
  const uint32_t cookie = request.number("cookie");
  launches_[cookie] = from;
  std::vector<std::string> args = request.fields.at("argv");
  args.insert(args.end(), {"-sr_connect_servicerouter_host", kLoopback, "-sr_connect_servicerouter_port",
                           std::to_string(port_), "-sr_client_start_cookie", std::to_string(cookie)});
  std::vector<std::string> envs;
  for (const auto& [name, value] : environment_) envs.insert(envs.end(), {name, value});
  send(from, "StartPlugin",
       Body()
           .texts("args", args)
           .number("cookie", cookie)
           .text("working_dir", request.text("working_dir"))
           .texts("envs", envs));
}

void Router::describePlugins() {
  std::vector<Body> records;
  for (const auto& [id, plugin] : plugins_) {
    records.push_back(Body()
                          .flag("_persistent", plugin.persistent)
                          .text("_exec", ("plugin" + std::to_string(id)).c_str())
                          .number("_pluginID", id));
  }
  reply(Body().records("plugin_info", records));
}

}  // namespace sim::router

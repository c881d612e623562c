#include <algorithm>

#include "services/servicerouter_proxy/client/router_wait.h"
#include "services/servicerouter_proxy/client/servicerouter_proxy.h"
#include "shared/directories/absolute_path.h"
#include "shared/paths/join.h"
#include "shared/paths/normalize.h"
#include "shared/switches/gen_switch.h"
#include "shared/text/url.h"

GEN_SWITCH(DelaySvcRouterEnvVarPassing, true);

void ServiceRouter_Proxy::setEnvironmentVariable(const char* name, const char* value) {
  if (!gen_switch_get(&DelaySvcRouterEnvVarPassing) || initialized_) {
    send_SetEnvironmentVariable(name, value, kQueued, nullptr, nullptr);
  } else if (name) {
    held_environment_[name].reset(gen_strdup(value));
  }
}

void ServiceRouter_Proxy::sendHeldEnvironment(RetryHandler* rt) {
  if (!gen_switch_get(&DelaySvcRouterEnvVarPassing)) return;
  for (const auto& [name, value] : held_environment_) {
    send_SetEnvironmentVariable(name.c_str(), value.get(), kQueued, rt, nullptr);
  }
}

char* ServiceRouter_Proxy::getEnvironmentVariable(const char* name) {
  char* value = nullptr;
  send_GetEnvironmentVariable(name, &value, nullptr, nullptr);
  return value;
}

int ServiceRouter_Proxy::countSharedResolvers() const {
  return static_cast<int>(std::ranges::count_if(resolvers_, &NameValueResolver::isShared));
}

SRStringList ServiceRouter_Proxy::sharedValues() const {
  std::vector<const char*> pairs;
  for (const auto& resolver : resolvers_) {
    if (resolver->isShared()) pairs.insert(pairs.end(), {resolver->getName(), resolver->valueFor(resolver->getName())});
  }
  return SRStringList(pairs);
}

void ServiceRouter_Proxy::cacheValues(int32_t plugin_id, const SRStringList& name_value_pairs) {
  for (int32_t i = 0; i + 1 < name_value_pairs.count; i += 2) {
    const char* name = name_value_pairs.data[i];
    const char* value = name_value_pairs.data[i + 1];
    if (name && value) value_cache_[{plugin_id, name}].reset(gen_strdup(value));
  }
}

// Of several resolvers of one name the oldest counts.
void ServiceRouter_Proxy::ForwardedRequestValueOfNameOnPlugin(uint32_t requesting_plugin_id, uint32_t my_plugin_id,
                                                              const char* name) {
  const char* value = nullptr;
  for (const auto& resolver : resolvers_) {
    if (name && gen_streq(resolver->getName(), name)) value = resolver->valueFor(name);
  }
  ValueOfNameOnPluginResponseEvent(requesting_plugin_id, my_plugin_id, name, value);
}

void ServiceRouter_Proxy::ValueOfNameOnPluginEvent(uint32_t plugin_id, const char* name, const char* value) {
  if (!name) return;
  const PluginNameKey key = {static_cast<int32_t>(plugin_id), name};
  value_cache_[key].reset(gen_strdup(value));
  value_answers_[key].reset(gen_strdup(value));
}

const char* ServiceRouter_Proxy::getValueOfNameOnPlugin(int plugin_id, const char* name, RetryHandler* rt) {
  if (!name) return nullptr;
  const PluginNameKey key = {plugin_id, name};
  if (!value_cache_.contains(key)) {
    STPError result;
    RequestValueOfNameOnPlugin(plugin_id, name, kQueued, rt, &result);
    if (result.failed()) return nullptr;
    gen_free(waitForValueOfName(plugin_id, name, rt));
  }
  const auto cached = value_cache_.find(key);
  return cached == value_cache_.end() ? nullptr : cached->second.get();
}

char* ServiceRouter_Proxy::waitForValueOfName(int plugin_id, const char* name, RetryHandler* rt) {
  if (!name) return nullptr;
  return RouterWait(this, rt).take(value_answers_, {plugin_id, name}).value_or(nullptr).release();
}

const char* ServiceRouter_Proxy::getWorkingDirOfPlugin(int plugin_id, RetryHandler* rt) {
  return getValueOfNameOnPlugin(plugin_id, "cwd", rt);
}

char* ServiceRouter_Proxy::resolvePathOnPlugin(int plugin_id, const char* path, RetryHandler* rt) {
  if (!path || gen_isurl(path)) return gen_strdup(path);
  ServiceRouter_Proxy* asked = instance() ? instance() : this;
  const char* directory =
      plugin_id == kNoPlugin || gen_isabsolute(path) ? nullptr : asked->getWorkingDirOfPlugin(plugin_id, rt);
  if (!directory) return gen_abspath(path);
  char* resolved = gen_pathcat_rel(directory, path);
  gen_normalize_path(resolved);
  return resolved;
}

char* ServiceRouter_Proxy::resolvePathForConnection(STPSpecClass* connection, const char* path, RetryHandler* rt) {
  const int32_t peer = getPeerPluginId(connection);
  return peer == kNoPlugin ? gen_strdup(path) : resolvePathOnPlugin(peer, path, rt);
}

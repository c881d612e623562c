#pragma once

#include <compare>
#include <cstdint>
#include <string>

#include "shared/core/allocation.h"

// The router's answers as the client keeps them, from their event until a wait takes them. Any text may be null.

struct ConnectionReplyRecord {
  OwnedString serviceName;
  uint32_t localRN = 0;
  bool wasFound = false;
  bool is_shared_object = false;
  bool wasAccepted = false;
  uint32_t serviceRN = 0;
  uint32_t plugin_id = 0;
  uint32_t plugin_pid = 0;
  OwnedString shared_object_name;
  uint32_t client_cookie = 0;
  OwnedString error_msg;
  bool dropped = false;  // the connection has ended before its request could take this
};

struct PluginIdAnswer {
  OwnedString service_name;
  int32_t plugin_id = 0;
  bool found = false;
};

struct PluginConnectedAnswer {
  int32_t plugin_id = 0;
  OwnedString errors;
};

// A named value of one plugin.
struct PluginNameKey {
  auto operator<=>(const PluginNameKey&) const = default;

  int32_t plugin_id = 0;
  std::string name;
};

#pragma once

#include <cstdint>
#include <optional>

#include "services/servicerouter_proxy/interface/router_records.h"

// What a command line can say about the router. A text is null until its option is given.
struct RouterOptions {
  bool launched_by_router = false;
  int32_t router_port = 0;
  OwnedString router_host;
  OwnedString zone;
  std::optional<uint32_t> client_start_cookie;
  bool private_router = false;
  bool new_router = false;

  // For the router, to debug a plugin.
  OwnedString debug_plugin_name;
  bool stop_debugging = false;
  OwnedString debugger;
  OwnedString debugger_options;
  SRStringList debug_format;

  // To debug this program's start.
  bool debug_startup = false;
  OwnedString startup_debugger;
  OwnedString startup_debugger_options;

  // For a router that this program would launch.
  OwnedString router_dir;
  OwnedString router_log_file;
  OwnedString router_internal_log_file;
  bool log_full_messages = false;
};

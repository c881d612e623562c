#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/socket.h"
#include "router/wire.h"

namespace sim::router {

// A service router on a free loopback port, served by a thread of its own. It launches nothing itself: a plugin that
// asks for a launch is told to start the program. Every member may be called from any thread, and from a handler.
class Router {
 public:
  using PluginId = uint32_t;
  using Handler = std::function<void(PluginId from, const Request& request)>;

  static constexpr PluginId kFirstPlugin = 7;
  static constexpr uint32_t kFirstRN = 40;

  Router();
  ~Router();

  int port() const { return port_; }

  // From now on `handler` gets the requests of this name, in place of the router's own handling.
  void intercept(const std::string& request, Handler handler);
  // Answers requests for `service` with the name of a library to load.
  void offerLibrary(const std::string& service, const std::string& path);

  void send(PluginId to, const std::string& event, const Body& body);
  // For a handler: answers the request that it was given.
  void reply(const Body& body);
  // Closes every socket, as the end of a router's process does.
  void die();
  // From now on it hangs up on a plugin that negotiates, as a program does that listens on the port but is no router.
  void refuseNegotiation() { refuses_negotiation_ = true; }

  // The `Request::line` of everything that a plugin has sent so far.
  std::vector<std::string> heardFrom(PluginId plugin) const;
  // The number of packets that it has carried between plugins.
  int forwarded() const { return forwarded_; }

 private:
  struct Plugin {
    platform::Socket socket = platform::kNoSocket;
    std::string input = {};
    Dialect dialect = {};
    bool persistent = true;
  };
  struct Link {
    std::string service;
    uint32_t cookie = 0;
    uint32_t service_rn = 0;
    bool accepted = false;
  };

  // router.cpp
  void serve();
  void receive(PluginId from);
  void handle(PluginId from, const Packet& packet);
  void write(PluginId to, const Packet& packet);
  void close(PluginId plugin);

  // requests.cpp
  void installHandlers();
  void registerServices(PluginId from, const Request& request);
  void requestConnection(PluginId from, const Request& request);
  void answerConnection(uint32_t requester_rn, bool accepted);
  void dropConnection(uint32_t dropping_rn, uint32_t other_rn);
  void dropConnectionsOf(PluginId plugin);
  void launch(PluginId from, const Request& request);
  void describePlugins();

  platform::SocketLibrary sockets_;
  platform::Socket listening_ = platform::openTcpSocket();
  int port_ = 0;

  mutable std::recursive_mutex mutex_;
  std::map<std::string, Handler> handlers_;
  std::map<PluginId, Plugin> plugins_;
  std::map<PluginId, std::vector<std::string>> heard_;
  PluginId next_plugin_ = kFirstPlugin;
  std::pair<PluginId, Packet> in_hand_;

  std::map<uint32_t, PluginId> owners_;       // by RN
  std::map<std::string, uint32_t> services_;  // to their RN
  std::map<std::string, std::string> libraries_;
  std::map<uint32_t, Link> links_;         // by the requester's RN
  std::map<uint32_t, PluginId> launches_;  // by cookie
  std::map<std::string, std::string> environment_;
  uint32_t next_rn_ = kFirstRN;

  std::atomic<int> forwarded_ = 0;
  std::atomic<bool> dead_ = false;
  std::atomic<bool> refuses_negotiation_ = false;
  std::thread thread_;
};

}  // namespace sim::router

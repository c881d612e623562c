// The router's sockets, and the way of a packet through it.

#include "router/router.h"

#include <stdexcept>

namespace sim::router {
namespace {

constexpr int kBacklog = 8;
constexpr int kPollMs = 5;

}  // namespace

Router::Router() {
  platform::setSocketNotInheritable(listening_);
  if (!platform::bindSocket(listening_, {.address = platform::kLoopbackAddress}) ||
      !platform::listenOnSocket(listening_, kBacklog)) {
    throw std::runtime_error("the router cannot listen");
  }
  port_ = platform::localAddressOf(listening_).value().port;
  installHandlers();
  thread_ = std::thread(&Router::serve, this);
}

Router::~Router() { die(); }

void Router::die() {
  dead_ = true;
  if (std::this_thread::get_id() != thread_.get_id() && thread_.joinable()) thread_.join();
}

void Router::intercept(const std::string& request, Handler handler) {
  const std::lock_guard lock(mutex_);
  handlers_[request] = std::move(handler);
}

void Router::offerLibrary(const std::string& service, const std::string& path) {
  const std::lock_guard lock(mutex_);
  libraries_[service] = path;
}

std::vector<std::string> Router::heardFrom(PluginId plugin) const {
  const std::lock_guard lock(mutex_);
  return heard_.contains(plugin) ? heard_.at(plugin) : std::vector<std::string>();
}

void Router::send(PluginId to, const std::string& event, const Body& body) {
  const std::lock_guard lock(mutex_);
  if (plugins_.contains(to)) write(to, {.id = plugins_[to].dialect.events.at(event), .body = body.bytes()});
}

void Router::reply(const Body& body) {
  const auto& [from, request] = in_hand_;
  write(from, {.reply_to = request.sequence,
               .type = Packet::kReply,
               .id = UINT32_MAX,
               .flags = 0,
               .chain = request.chain,
               .depth = request.depth,
               .body = body.bytes()});
}

// Only this thread adds and removes plugins, so it may look at them without the lock.
void Router::serve() {
  while (!dead_) {
    std::vector<platform::SocketInterest> sockets = {{listening_, platform::kReadable}};
    std::vector<PluginId> ids;
    for (const auto& [id, plugin] : plugins_) {
      sockets.push_back({plugin.socket, platform::kReadable});
      ids.push_back(id);
    }
    if (platform::selectSockets(sockets, kPollMs) <= 0) continue;

    const std::lock_guard lock(mutex_);
    if (sockets.front().ready) {
      const platform::Socket socket = platform::acceptSocket(listening_);
      platform::setSocketNotInheritable(socket);
      platform::setSocketNoDelay(socket);
      plugins_[next_plugin_++] = {socket};
    }
    for (size_t i = 0; i < ids.size(); ++i) {
      if (sockets[i + 1].ready) receive(ids[i]);
    }
  }
  const std::lock_guard lock(mutex_);
  platform::closeSocket(listening_);
  for (const auto& [id, plugin] : plugins_) platform::closeSocket(plugin.socket);
  plugins_.clear();
}

void Router::receive(PluginId from) {
  char buffer[4096];
  const int size = platform::receiveBytes(plugins_[from].socket, buffer, sizeof buffer);
  if (size <= 0) return close(from);
  plugins_[from].input.append(buffer, size);
  while (!dead_ && plugins_.contains(from)) {
    const std::optional<Packet> packet = Packet::takeFrom(plugins_[from].input);
    if (!packet) break;
    handle(from, *packet);
  }
}

void Router::handle(PluginId from, const Packet& packet) {
  if (packet.receiver != kRouterRN) {
    ++forwarded_;
    if (owners_.contains(packet.receiver)) write(owners_[packet.receiver], packet);
  } else if (packet.type == Packet::kControl && refuses_negotiation_) {
    close(from);
  } else if (packet.type == Packet::kControl) {
    plugins_[from].dialect = Dialect::of(packet);
    write(from, greeting());
    send(from, "PluginId", Body().number("plugin_id", from));
  } else {
    const Request request = plugins_[from].dialect.read(packet);
    heard_[from].push_back(request.line);
    in_hand_ = {from, packet};
    if (const Handler handler = handlers_[request.name]) handler(from, request);
  }
}

// A plugin that has gone is noticed when it is read.
void Router::write(PluginId to, const Packet& packet) {
  const std::string bytes = packet.bytes();
  if (!plugins_.contains(to)) return;
  static_cast<void>(platform::sendBytes(plugins_[to].socket, bytes.data(), static_cast<int>(bytes.size())));
}

void Router::close(PluginId plugin) {
  platform::closeSocket(plugins_[plugin].socket);
  plugins_.erase(plugin);
  dropConnectionsOf(plugin);
}

}  // namespace sim::router

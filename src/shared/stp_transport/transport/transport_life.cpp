#include "shared/stp_transport/transport/stp_transport.h"

#include "shared/core/fatal.h"

namespace {

struct Registry {
  std::map<int, STPTransport*> by_id;
  int cached_id = -1;
  STPTransport* cached = nullptr;
};

// It lives exactly as long as any transport does, since static destructors may still release one.
constinit Registry* registry = nullptr;
constinit int last_transport_id = 0;

}  // namespace

STPTransport::STPTransport(int initial_buffer_size)
    : write_buffer_(initial_buffer_size), read_buffer_(initial_buffer_size) {
  registerInstance();
}

STPTransport::~STPTransport() {
  disconnect(nullptr);
  if (listening_ && owns_listening_socket_) closeListenSocket(listening_socket_, nullptr);
  GEN_ASSERT_TEXT(_forwarding_blocking_set.empty(), "_forwarding_blocking_set->empty()");
  GEN_ASSERT_TEXT(_forwarding_blocked_by_set.empty(), "_forwarding_blocked_by_set->empty()");
  unregisterInstance();
}

void STPTransport::destroy() {
  destroying_ = true;
  delete this;
}

void STPTransport::registerInstance() {
  if (!registry) registry = new Registry;
  id_ = ++last_transport_id;
  registry->by_id.emplace(id_, this);
}

void STPTransport::unregisterInstance() {
  registry->by_id.erase(id_);
  if (registry->cached == this) {
    registry->cached_id = -1;
    registry->cached = nullptr;
  }
  if (registry->by_id.empty()) {
    delete std::exchange(registry, nullptr);
    freeContexts();
  }
}

bool STPTransport::anyExists() { return registry != nullptr; }

STPTransport* STPTransport::findById(int id) {
  if (!registry) return nullptr;
  if (id != registry->cached_id) {
    const auto found = registry->by_id.find(id);
    if (found == registry->by_id.end()) return nullptr;
    registry->cached_id = id;
    registry->cached = found->second;
  }
  return registry->cached;
}

#include "shared/process/delete_at_exit.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

#include "shared/logging/halyx_log.h"

namespace {

using Registry = std::multimap<float, std::unique_ptr<DeleteAble>>;

// Not a static object, whose destructor could run before the exit handler.
Registry* registry = nullptr;

void trace(const char* text) { halyx_log_string("deleteable", text); }

}  // namespace

void register_delete_at_exit(DeleteAble* object, float priority) {
  [[maybe_unused]] static const int installed = std::atexit(zap_them);
  if (!registry) registry = new Registry;
  registry->emplace(priority, object);
}

void zap_them() {
  trace("zap_them: called");
  if (!registry) return trace("zap_them: returning early");
  // A destructor may register another object.
  while (!registry->empty()) registry->extract(registry->begin());
  delete std::exchange(registry, nullptr);
  trace("zap_them: returning");
}

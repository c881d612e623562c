#include "services/servicerouter_proxy/hosting/shared_object_connection.h"

#include <map>

#include "shared/core/messages.h"
#include "shared/startup/shared_library.h"
#include "shared/text/concatenate.h"

namespace {

constexpr int kHostRN = 1;
constexpr int kServiceRN = 2;

int last_connection_id = 0;

std::map<int, SharedObjectConnection*>& connectionsById() {
  static std::map<int, SharedObjectConnection*> connections;
  return connections;
}

template <typename Function>
bool find(void* library, const char* name, Function** function, const char* complaint) {
  *function = reinterpret_cast<Function*>(twk_get_shared_library_func_ptr(library, name));
  if (!*function) gen_error(complaint);
  return *function;
}

}  // namespace

SharedObjectConnection::~SharedObjectConnection() {
  unregisterSharedObjectConnection(id_);
  if (shutdownService_) shutdownService_(service_handle_);
  // The caller's connection may keep the transport, whose peer has now gone.
  if (transport_) transport_->disconnect(nullptr);
}

bool SharedObjectConnection::connect(const char* library_name, const char* service_name, STPSpecClass* connection) {
  connection_ = Ref(connection);
  return load(library_name) && findEntryPoints() && createService(service_name) && negotiateService();
}

bool SharedObjectConnection::load(const char* library_name) {
  if (!library_name) return false;
  for (const char* suffix : {"", ".dll", ".so"}) {
    library_name_.reset(gen_strcat2(library_name, suffix));
    library_ = twk_open_shared_library(library_name_.get(), 0);
    if (library_) return true;
  }
  return false;
}

bool SharedObjectConnection::findEntryPoints() {
  return find(library_, "initializeService", &initializeService_, "Failed to get pointer to initialize function.\n") &&
         find(library_, "shutdownService", &shutdownService_, "Failed to get pointer to shutdownService function.\n") &&
         find(library_, "negotiate", &negotiate_, "Failed to get pointer to negotiate function.\n") &&
         find(library_, "driveIdle", &driveIdle_, "Failed to get pointer to driveIdle function.\n");
}

bool SharedObjectConnection::createService(const char* service_name) {
  STPTransport::DirectPeer ours, theirs;

  transport_ = Ref<STPTransport>::adopt(new STPTransport(STPTransport::kDefaultBufferSize));
  id_ = ++last_connection_id;
  transport_->exportWriteBuffer(&ours.start, &ours.length, &ours.capacity, &ours.data);
  if (!transport_->getNotifyCallback(&ours.notify, &ours.id)) return false;

  service_handle_ = static_cast<int32_t>(
      initializeService_(service_name, ours.start, ours.length, ours.capacity, ours.data, ours.notify, ours.id,
                         &theirs.start, &theirs.length, &theirs.capacity, &theirs.data, &theirs.notify, &theirs.id,
                         sharedObjectWake, id_, library_name_.get()));
  registerSharedObjectConnection(id_, this);
  if (service_handle_ == -1) {
    gen_error("Unable to get handle to shared object transport.\n");
    return false;
  }
  if (!STPTransport::attachSharedBuffers(transport_.get(), /*client_side=*/true, theirs.start, theirs.length,
                                         theirs.capacity, theirs.data, theirs.notify, theirs.id)) {
    gen_error("Unable to initialize loopback pair.\n");
    return false;
  }
  return true;
}

bool SharedObjectConnection::negotiateService() {
  connection_->setTransport(transport_.get(), kHostRN, kServiceRN, /*report_id=*/0);
  STPError error;
  connection_->sendNegotiate(/*synchronous=*/true, nullptr, &error);
  if (error.failed()) {
    gen_warning("failed to negotiate - %s\n", error.message);
    return false;
  }
  return negotiate_(service_handle_) && connection_->awaitTags(nullptr, nullptr);
}

void sharedObjectWake(int id) {
  const SharedObjectConnection* connection = findSharedObjectConnection(id);
  const Ref transport(connection ? connection->getTransport() : nullptr);
  if (transport && transport->wantsRead()) transport->handleRead(nullptr);
}

void registerSharedObjectConnection(int id, SharedObjectConnection* connection) { connectionsById()[id] = connection; }

void unregisterSharedObjectConnection(int id) { connectionsById().erase(id); }

SharedObjectConnection* findSharedObjectConnection(int id) {
  const auto found = connectionsById().find(id);
  return found == connectionsById().end() ? nullptr : found->second;
}

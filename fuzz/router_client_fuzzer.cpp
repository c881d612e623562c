// The input is one byte that gives the size of the pieces, then all that a router sends to a client which offers a
// service and asks for one thing after another. Unless that byte is 0, the router has begun with a sound negotiation.

#include <cstdlib>
#include <string>

#include "router/wire.h"
#include "services/servicerouter_proxy/client/servicerouter_proxy.h"
#include "services/servicerouter_proxy/hosting/service_factory.h"
#include "shared/core/exit.h"
#include "shared/libcxxutil/event_loop/idle_notifier.h"
#include "shared/libcxxutil/event_loop/retry_handler.h"
#include "shared/libcxxutil/process/ut_command.h"
#include "shared/stp_transport/transport/stp_transport.h"

namespace {

// Waiting means taking in the next piece of the input. What the client writes is thrown away.
class Peer : public RetryHandler {
 public:
  Peer(STPTransport* transport, std::string greeting, std::string_view input, size_t piece_size)
      : transport_(transport), greeting_(std::move(greeting)), input_(input), piece_size_(piece_size) {
    // The transport gets the addresses of start_, length_ and data_ themselves, so waitStep offers
    // it a piece just by setting those fields. A Peer must therefore stay where it is while the
    // transport uses it.
    transport->attachSharedBuffers(false, &start_, &length_, &length_, &data_, nullptr, 0);
  }

  // Once the input is used up no retry is granted, which also ends the loop at the bottom of
  // LLVMFuzzerTestOneInput. For an input of the leading byte alone this is false from the start.
  bool retryOp() override { return !input_.empty() && RetryHandler::retryOp(); }

  // Empties the write buffer, then presents one piece and has the transport read it at once. With
  // a piece size of 4 and 10 bytes of input, successive calls deliver the greeting and 4 bytes,
  // then 4, then 2. After that the pieces are empty, which substr and remove_prefix allow.
  void waitStep() override {
    int *start, *length, *capacity;
    char** data;
    transport_->exportWriteBuffer(&start, &length, &capacity, &data);
    *start = *length = 0;

    const std::string_view next = input_.substr(0, piece_size_);
    input_.remove_prefix(next.size());
    // The exchange leaves greeting_ empty, so the negotiation goes out with the first piece and
    // not again.
    std::string piece = std::exchange(greeting_, "").append(next);
    data_ = piece.data();
    length_ = static_cast<int>(piece.size());
    transport_->handleRead(nullptr);
    // data_ still points into the local string, which dies at the end of this call, so the length
    // must be back at 0 before then.
    length_ = 0;
    IdleNotifier::getGlobal()->notifyIdle(/*nested=*/false);
  }

 private:
  STPTransport* transport_ = nullptr;
  std::string greeting_;
  std::string_view input_;
  size_t piece_size_ = 0;
  int start_ = 0;
  int length_ = 0;
  char* data_ = nullptr;
};

// The input must not reach outside this process: it starts no program, and names no host and no library.
class ConfinedClient : public ServiceRouter_Proxy {
  std::unique_ptr<UTCommand> startPluginProcess(const SRStringList&, const char*, const SRStringList&) override {
    return nullptr;
  }
  // The unnamed last argument comes from the input and is replaced by nullptr. All else passes
  // through unchanged, so the base class still handles ids, names and port numbers that the input
  // chose.
  void ConnectionRequestedEvent(uint32_t id, uint32_t pid, uint32_t service_rn, uint32_t remote_rn,
                                const SRStringList& pairs, bool direct, uint32_t port, const char*) override {
    ServiceRouter_Proxy::ConnectionRequestedEvent(id, pid, service_rn, remote_rn, pairs, direct, port, nullptr);
  }
  // As above, but the text that is dropped stands between pid and cookie.
  void ConnectionReplyEvent(const char* name, uint32_t local_rn, bool found, bool shared_object, bool accepted,
                            uint32_t service_rn, uint32_t id, uint32_t pid, const char*, uint32_t cookie,
                            const char* error) override {
    ServiceRouter_Proxy::ConnectionReplyEvent(name, local_rn, found, shared_object, accepted, service_rn, id, pid,
                                              nullptr, cookie, error);
  }
};

class Service : public STPSpecClass {
 public:
  Service() : STPSpecClass({"Fuzz", "either", "1"}) {}

 private:
  int defaultLocalRN() override { return 1; }
  int defaultRemoteRN() override { return 2; }
};

struct Factory : ServiceFactory {
  Factory() : ServiceFactory("s", kUnlimited, /*register_globally=*/false) {}

  // Hands back a bare pointer to a new service that is already bound to the transport and to both
  // numbers.
  STPSpecClass* create(STPTransport* transport, int local_rn, int remote_rn) override {
    auto* service = new Service;
    service->setTransport(transport, local_rn, remote_rn, 0);
    return service;
  }
};

// Each request that may have to wait is given the peer, so the waiting itself feeds in more of the
// input and the answers are whatever the input holds at that point. The order of the calls thus
// decides which bytes each one meets, and changing it changes what a stored input exercises.
void askForEverything(ServiceRouter_Proxy& client, Peer* peer) {
  const auto service = Ref<Service>::adopt(new Service);
  char* error = nullptr;
  // "s" is also the name under which Factory offers its service, so the client is on both sides of
  // the same name.
  const bool connected = client.requestServiceConnectionOnPlugin("s", service.get(), 3, peer, false, &error);
  gen_free(error);
  ConnectedPluginInfoList plugins;
  static_cast<void>(client.getConnectedPluginInfo(peer, &plugins));
  gen_free(client.getEnvironmentVariable("v"));
  client.getWorkingDirOfPlugin(3, peer);
  static_cast<void>(client.requestLocation(nullptr, nullptr, peer));
  client.waitForPluginConnected(1, peer, nullptr);
  // The caller owns this result; delete accepts a null one.
  delete client.waitForPluginIdForService(1, peer);
  // Only a connection that was made is dropped. Service is held by a Ref until this function
  // returns, so it is still there for the call.
  if (connected) static_cast<void>(client.dropConnection(service.get(), peer, /*force=*/false));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  gen_exit_hook = [](int, const char*) {};
  static const std::string greeting = sim::router::greeting().bytes();

  // Locals are destroyed in reverse order, so the references to the client and the transport are
  // given up before the factory goes. The client holds a plain pointer to the factory, so keep it
  // declared first.
  Factory factory;
  const auto transport = Ref<STPTransport>::adopt(new STPTransport(2048));
  const auto client = Ref<ConfinedClient>::adopt(new ConfinedClient);
  // A leading 0 means no greeting and pieces of 256 bytes, a size that the byte itself could not
  // express. Any other value is the piece size, from 1 to 255, and the greeting comes first.
  auto* const peer = new Peer(transport.get(), data[0] == 0 ? "" : greeting,
                              {reinterpret_cast<const char*>(data + 1), size - 1}, data[0] == 0 ? 256 : data[0]);
  client->setRetryHandler(peer);
  static_cast<void>(client->registerServiceFactory(&factory, peer));
  if (client->attachTransport(/*persistent=*/false, transport.get(), peer)) askForEverything(*client, peer);
  while (peer->retryOp()) peer->waitStep();
  transport->parsePackets(nullptr);

  const int served = client->servedConnectionCount();
  // These must hold whatever the input was: no packet handling is still nested, the reference
  // above is the only one left to the client, and the connections served are between none and all
  // of those that exist. The abort is what makes the fuzzer report a violation.
  if (STPTransport::isNested() || client->getRefCount() != 1 || served < 0 || served > client->numConnections()) {
    std::abort();
  }
  return 0;
}

// What one request and its reply cost in the transport. A flash operation makes thousands of host calls, each of them
// such an exchange over a direct pair.

#include <memory>

#include "shared/core/ref.h"
#include "shared/stp_transport/transport/stp_transport.h"
#include "support/ratio.h"

namespace {

constexpr char kBody[] = "ti:0x0000000000000001 address:0xb0000000 bits:0x20 ";

struct Pair {
  Ref<STPTransport> client = Ref<STPTransport>::adopt(new STPTransport(STPTransport::kDefaultBufferSize));
  Ref<STPTransport> server = Ref<STPTransport>::adopt(new STPTransport(STPTransport::kDefaultBufferSize));
};

class Answerer : public ResponseListener {
 public:
  // The numbers pair up: requests go from 1 to 2, which is what the listener is registered for,
  // and replies go from 2 to 1.
  explicit Answerer(STPTransport* transport) : transport_(transport) {
    transport->addListener(1, 2, this, STPType::kText);
  }
  bool handleMessage(STPReceivedMessage* packet, bool /*exclusive*/) override {
    // The reply carries the request's sequence, by which awaitResponse on the client finds it.
    const std::unique_ptr<STPMessage> reply(transport_->newReply(2, 1, packet->header.sequence, 0));
    reply->storage.putRaw(kBody);
    transport_->sendWithWritePasses(reply.get(), 2, nullptr);
    return true;
  }
  const char* getName() override { return "answerer"; }
  const char* getMessageName(STPReceivedMessage* /*packet*/) override { return nullptr; }

 private:
  STPTransport* transport_;
};

// On a direct pair the server answers while sendMessage is still running, so the reply is ready
// before the wait begins. Over TCP the same thread must first let the server service its
// connection once, or nobody would answer.
void exchange(benchmark::State& state, const Pair& pair) {
  Answerer answerer(pair.server.get());
  for (auto _ : state) {
    const std::unique_ptr<STPMessage> request(pair.client->newMessage(1, 2, STPType::kText, 0, STPFlag::kWantsReply));
    request->storage.putRaw(kBody);
    const int sequence = pair.client->sendMessage(request.get(), nullptr, nullptr);
    // A sequence of 0 means the request did not go out, and there is nothing to wait for.
    if (sequence == 0) return state.SkipWithError("not sent");
    if (!pair.server->isDirect()) pair.server->serviceOnce(STPTransport::kWaitStepMs, nullptr);
    const std::unique_ptr<STPReceivedMessage> reply(pair.client->awaitResponse(sequence, nullptr, nullptr, nullptr));
    if (!reply) return state.SkipWithError("no reply");
  }
}

// Makes the reader take its input straight from the writer's write buffer, by pointers to the
// writer's own start, length and capacity. Both transports must therefore live as long as either
// is used.
bool attach(STPTransport& reader, STPTransport& writer) {
  int *start, *length, *capacity;
  char** data;
  STPNotifyCallback notify;
  int id;
  writer.exportWriteBuffer(&start, &length, &capacity, &data);
  if (!writer.getNotifyCallback(&notify, &id)) return false;
  reader.attachSharedBuffers(false, start, length, capacity, data, notify, id);
  return true;
}

void overDirectPair(benchmark::State& state) {
  const Pair pair;
  // Each call joins one direction only, so requests and replies need one each.
  if (!attach(*pair.client, *pair.server) || !attach(*pair.server, *pair.client)) return state.SkipWithError("no pair");
  exchange(state, pair);
}

void overTcp(benchmark::State& state) {
  const Pair pair;
  int port = 0;
  // getListenSocketAnyPort stores the port it chose, so this has to come before connect.
  pair.server->startListenOnFD(STPTransport::getListenSocketAnyPort(&port, nullptr, true), nullptr);
  pair.client->connect("127.0.0.1", port, nullptr);
  pair.server->serviceOnce(STPTransport::kWaitStepMs, nullptr);
  if (!pair.server->tryAccept(true, nullptr)) return state.SkipWithError("no connection");
  exchange(state, pair);
}

}  // namespace

int main(int argc, char** argv) {
  return checkRatios(argc, argv,
                     {{"an exchange over a direct pair, times as fast as over loopback TCP",
                       {"exchange over TCP", overTcp},
                       {"exchange over a direct pair", overDirectPair},
                       atLeast(10)}});
}

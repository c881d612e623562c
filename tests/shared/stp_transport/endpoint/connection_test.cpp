// Two endpoints at the ends of a real connection.

#include <gtest/gtest.h>

#include "support/stp_pairs.h"
#include "test_endpoint.h"

namespace {

using MakePair = TransportPair (*)();

// Runs every case over both kinds of pair. The two endpoints share one thread, so a wait at one
// end can finish only if its steps also service the other end, which is what both retry handlers
// do.
class Connection : public testing::TestWithParam<MakePair> {
 protected:
  void SetUp() override {
    client->setTransport(pair.a.get(), 1, 2, 0);
    server->setTransport(pair.b.get(), 2, 1, 0);
    client->setRetryHandler(new ScriptedWait(kManySteps, [this] { pair.serviceBoth(); }));
    server->setRetryHandler(new ScriptedWait(kManySteps, [this] { pair.serviceBoth(); }));

    // The client's half goes out first, so that the server's blocking negotiate has something to
    // answer. The client can collect the tags only after that.
    client->sendNegotiate(false, nullptr, nullptr);
    server->negotiate(server->getRetryHandler(), nullptr);
    ASSERT_TRUE(server->isNegotiated());
    ASSERT_TRUE(client->awaitTags(client->getRetryHandler(), nullptr));
  }

  // The depth is static, so a count left over from one test would make the next one look as if it
  // ran inside a call.
  void TearDown() override { EXPECT_EQ(STPTransport::getMessageDepth(), 0); }

  static constexpr int kManySteps = 50'000;

  // Declared before the endpoints, so it is built before them and destroyed after them.
  TransportPair pair = GetParam()();
  Ref<TestEndpoint> client = TestEndpoint::create(kClient);
  Ref<TestEndpoint> server = TestEndpoint::create(kServer);
};

TEST_P(Connection, EachSideLearnsTheOthersTables) {
  EXPECT_STREQ(client->peerName(), "server");
  EXPECT_STREQ(server->peerVersionStamp(), "2");
  // The first two values are the server's and the last two the client's. No two rows or sides
  // could be swapped unnoticed.
  EXPECT_EQ((std::vector{server->peerTag(0), server->peerTag(1), client->peerTag(0), client->peerTag(1)}),
            (std::vector{-1, 0, 1, -1}));

  STPError error;
  server->requestInterface(server->getRetryHandler(), &error);
  EXPECT_EQ(error.code, 0);
  EXPECT_TRUE(server->hasPeerInterface());
  EXPECT_STREQ(server->findSendRow("read")->format, "address:{} ");
  EXPECT_STREQ(server->findSendRow("only_here")->format, "x:%num% ");
}

TEST_P(Connection, CallsNestInBothDirections) {
  // Each side answers n by asking the other about n - 1.
  const auto countDown = [](TestEndpoint* side, const char* question) {
    // The server answers 5, 3 and 1 and the client 4, 2 and 0. The depth grows from 1 at n = 5 to
    // 6 at n = 0, and the replies join on the way back: "0", "10", up to "543210".
    return [=](int, STPReceivedMessage* request) {
      const uint32_t n = stp_ascii_get_u32(request, "n");
      EXPECT_EQ(request->header.depth, 6 - static_cast<int>(n));
      return std::to_string(n) + (n == 0 ? "" : side->send(question, "n:" + std::to_string(n - 1)));
    };
  };
  server->answer = countDown(server.get(), "read");
  client->answer = countDown(client.get(), "detect");

  EXPECT_EQ(client->send("detect", "n:5"), "543210");
  EXPECT_EQ(client->getCallDepth() + server->getCallDepth(), 0);
}

TEST_P(Connection, ARestrictedRequestWaitsForTheCallInProgress) {
  const std::unique_ptr<STPMessage> erase(pair.a->newMessage(1, 2, STPType::kText, 1, STPFlag::kNoReply));
  stp_ascii_put_word(erase.get(), "erase");
  client->answer = [&](int, STPReceivedMessage*) {
    // Written before the reply to "read", so it reaches the server while that call is still
    // waiting.
    pair.a->enqueueMessage(erase.get());
    return "data";
  };

  EXPECT_EQ(server->send("read"), "data");
  EXPECT_EQ(server->events, Strings{});
  EXPECT_TRUE(pair.b->hasDelayed());
  ASSERT_TRUE(pair.serviceUntil([&] { return !server->events.empty(); }));
  EXPECT_EQ(server->events, (Strings{"enter", "erase 1", "leave"}));
  // A put-off message holds a reference to its endpoint, which must be gone once it is delivered.
  EXPECT_EQ(server->getRefCount(), 1);
}

TEST_P(Connection, AHandlerMayDropTheLastReference) {
  bool destroyed = false;
  server->on_destroy = [&] { destroyed = true; };
  server->answer = [&](int, STPReceivedMessage*) {
    // This drops the test's own reference. Delivery has to hold another until the reply is out, or
    // the handler would return into a destroyed endpoint.
    server.reset();
    EXPECT_FALSE(destroyed);
    return "bye";
  };

  EXPECT_EQ(client->send("detect"), "bye");
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(pair.b->getRefCount(), 1);
}

// The server's notice runs a handler of the client inside the client's call, and over a socket its reply to that call
// comes in the same read. The handler's own exchange fails while the connection stays up.
TEST_P(Connection, AnExchangeThatFailsInsideACallLeavesTheCallItsReply) {
  const std::unique_ptr<STPMessage> invalid(pair.a->newMessage(1, 2, STPType::kInvalid, 0, 0));
  // Each case pairs an exchange with the error it must report: two run out of time, and the middle
  // one is refused before anything is written.
  const struct {
    std::function<void(RetryHandler*, STPError*)> exchange;
    int code;
    std::string message;
  } cases[] = {
      {[&](RetryHandler* rt, STPError* error) { pair.a->awaitSync(1, 2, rt, error); }, 7,
       "[awaitSync]: reached timeout while waiting to receive sync packet"},
      {[&](RetryHandler*, STPError* error) { pair.a->sendWithWritePasses(invalid.get(), 1, error); }, 3,
       "[enqueueMessage]: invalid message header"},
      {[&](RetryHandler* rt, STPError* error) { client->synchronize(rt, error); }, 7,
       "awaitNegotiate: timed out waiting for reply."},
  };
  server->answer = [&](int, STPReceivedMessage*) {
    // Sent before "mine" is returned, so the client runs its handler while it still waits for the
    // reply to "detect".
    server->send("notify");
    return "mine";
  };
  for (const auto& failing : cases) {
    STPError nested;
    client->answer = [&](int, STPReceivedMessage*) {
      // One step that services neither transport, so a wait given this handler runs out at once.
      ScriptedWait give_up(1, [] {});
      failing.exchange(&give_up, &nested);
      return "";
    };
    EXPECT_EQ(client->send("detect"), "mine");
    // The nested failure must stay in its own error object: neither the outer call nor the
    // transport may take it over.
    EXPECT_EQ(std::pair(client->error.code, std::string(client->error.message)), std::pair(0, std::string()));
    EXPECT_EQ(std::pair(nested.code, std::string(nested.message)), std::pair(failing.code, failing.message));
    EXPECT_FALSE(pair.a->getError()->failed());
  }
}

TEST_P(Connection, SynchronizeReturnsOnceBothSidesHaveCalledIt) {
  // The non-zero code marks the client's call as still to be made. The first step of the server's
  // wait clears it and makes the call from inside that wait, and success keeps later steps from
  // repeating it.
  STPError client_error = {"not called", 3};
  STPError server_error;
  ScriptedWait wait(kManySteps, [&] {
    if (client_error.failed()) client->synchronize(client->getRetryHandler(), &(client_error = {}));
    pair.serviceBoth();
  });
  server->synchronize(&wait, &server_error);
  EXPECT_EQ(client_error.code, 0);
  EXPECT_EQ(server_error.code, 0);
}

INSTANTIATE_TEST_SUITE_P(, Connection, testing::Values(notifyingDirectPair, tcpPair),
                         [](const auto& test) { return test.param == tcpPair ? "Tcp" : "Direct"; });

// Has no negotiation and no endpoint at the far end, so a test can break the connection before the
// server has heard anything.
class BrokenConnection : public testing::Test {
 protected:
  BrokenConnection() { server->setTransport(pair.b.get(), 0, 0, 0); }

  TransportPair pair = tcpPair();
  Ref<TestEndpoint> server = TestEndpoint::create(kServer);
  STPError error;
};

// No retry handler is given, so it is the lost connection that must end the wait, and the call
// depth must be restored on that way out.
TEST_F(BrokenConnection, EndsAWaitForNegotiation) {
  pair.a->disconnect(nullptr);
  EXPECT_FALSE(server->awaitTags(nullptr, &error));
  EXPECT_EQ(error.code, 5);
  EXPECT_EQ(server->getCallDepth(), 0);
}

TEST_F(BrokenConnection, AnInterfaceRequestThatCannotBeWrittenIsNotAwaited) {
  // Closes the descriptor behind the transport's back, so the transport learns of it only when the
  // write fails. Waiting for an answer after that could not succeed.
  STPTransport::closeSocket(pair.b->getFD(), /*skip_shutdown=*/true);
  server->requestInterface(nullptr, &error);
  EXPECT_EQ(error.code, 1);
  EXPECT_FALSE(server->hasPeerInterface());
  EXPECT_EQ(STPTransport::getMessageDepth(), 0);
}

}  // namespace

/*
 * Checks one socket pass of the loop: collecting what listeners want, waiting, and calling the
 * handlers of those that are ready. Fakes without a socket cover the rules for dispatch, for
 * keeping readiness, and for handlers that change the table; loopback connections cover real
 * readiness, refused sockets and blocking mode. Many passes have no time limit, so returning at
 * all is part of what they prove.
 */
#include <gmock/gmock.h>

#include <array>
#include <chrono>
#include <deque>
#include <memory>
#include <thread>

#include "fakes.h"
#include "support/loopback.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

// A pass that must not block is given no time limit: if it did block, the test would never end.
constexpr int kForever = -1;

struct SocketPass : testing::Test {
  // The list is cleared first and returned as a copy, so a result holds only the calls of that
  // pass.
  Calls pass(int ms, bool dispatch = true) {
    calls.clear();
    loop.notifySocketActivity(ms, dispatch, true);
    return calls;
  }

  // Window input may end a wait early.
  Calls passUntilCalled() {
    while (pass(kForever).empty()) continue;
    return calls;
  }

  // How many passes it takes to spend 200 ms.
  int passesToIdle() {
    int passes = 0;
    // A loop that really waits 100 ms each time needs two or three passes, and a spinning one
    // needs very many. Callers therefore allow up to ten, which leaves room for waits that end
    // early.
    for (const auto end = std::chrono::steady_clock::now() + 200ms; std::chrono::steady_clock::now() < end; ++passes) {
      EXPECT_THAT(pass(100), IsEmpty());
    }
    return passes;
  }

  void watch(FakeSocketListener& listener, const TestSocket& socket) {
    listener.fd = socket.fd();
    listener.read = true;
    loop.addSocketListener(&listener);
  }

  Calls calls;
  FakeSocketListener a{&calls, "a"}, b{&calls, "b"}, c{&calls, "c"};
  IdleNotifier loop;
};

TEST_F(SocketPass, WithoutASocketWantingIsBeingReady) {
  a.read = a.write = a.except = true;
  // Pending and dead become true only during the first callback, yet both must still be served in
  // the same pass.
  a.then = [&] { a.pending = a.dead = true; };
  loop.addSocketListener(&a);
  EXPECT_THAT(pass(kForever), ElementsAre("a.read", "a.except", "a.write", "a.pending", "a.dead"));
}

TEST_F(SocketPass, WorkFoundAtTheStartEndsThePass) {
  // Both listeners have something to do, but pending work ends the pass before the other one's
  // wish to read is served.
  a.pending = b.read = true;
  loop.addSocketListener(&a);
  loop.addSocketListener(&b);
  EXPECT_TRUE(loop.hasPendingListeners());
  EXPECT_THAT(pass(kForever), ElementsAre("a.pending"));
}

TEST_F(SocketPass, ReadinessIsKeptUntilDispatchedOrRegisteredAgain) {
  a.read = b.read = true;
  loop.addSocketListener(&a);
  loop.addSocketListener(&b);
  // Without dispatching and without the polling option, the pass leaves no readiness behind; with
  // the option, set below, it does.
  pass(0, false);
  EXPECT_FALSE(loop.hasReadyListeners());

  loop.setAlwaysPoll(true);
  EXPECT_THAT(pass(0, false), IsEmpty());
  EXPECT_TRUE(loop.hasReadyListeners());
  EXPECT_FALSE(loop.hasPendingListeners());
  // Once nothing is wanted any more, it is these flags alone that keep the next pass from waiting.
  a.read = b.read = false;
  EXPECT_THAT(pass(kForever, false), IsEmpty());

  // Adding a known listener keeps the count at 2 but clears its readiness, so only the other one
  // is dispatched.
  loop.addSocketListener(&a);
  EXPECT_EQ(loop.getListenerCount(), 2);
  EXPECT_TRUE(loop.dispatchReady());
  EXPECT_FALSE(loop.dispatchReady());
  EXPECT_THAT(calls, ElementsAre("b.read"));
}

TEST_F(SocketPass, AListenerDeletedByItsHandlerGivesItsPlaceToTheLast) {
  auto doomed = std::make_unique<FakeSocketListener>(&calls, "doomed");
  doomed->read = doomed->write = a.read = b.read = true;
  // The handler deletes the very listener whose callback is running, so its wanted write must not
  // be called afterwards. The count stays 3 until the pass is over; only then is the place filled.
  doomed->then = [&] {
    loop.removeSocketListener(doomed.get());
    doomed.reset();
    EXPECT_EQ(loop.getListenerCount(), 3);
  };
  for (SocketListener* listener : {doomed.get(), &a, &b}) loop.addSocketListener(listener);

  EXPECT_THAT(pass(0), ElementsAre("doomed.read", "a.read", "b.read"));
  EXPECT_EQ(loop.getListenerCount(), 2);
  // The last listener has moved into the freed first place, so the order is now reversed.
  EXPECT_THAT(pass(0), ElementsAre("b.read", "a.read"));
}

TEST_F(SocketPass, AHandlerMayGrowTheTableAndRunANestedPass) {
  std::deque<FakeSocketListener> added;
  a.read = a.write = b.read = true;
  a.then = [&] {
    // Cleared first, because the nested pass or the later write callback could otherwise run this
    // action again.
    a.then = nullptr;
    // Nothing is wanted from here on, but readiness found before this point must still be
    // delivered, and only once.
    a.read = a.write = b.read = false;
    loop.removeSocketListener(&c);
    for (int i = 0; i < 100; ++i) loop.addSocketListener(&added.emplace_back(&calls, "added"));
    loop.notifySocketActivity(0, true, true);
    // Set after the nested pass, so the outer pass has to reach the end of the table that grew
    // under it.
    added.back().pending = true;
  };
  for (SocketListener* listener : {&c, &a, &b}) loop.addSocketListener(listener);
  EXPECT_THAT(pass(0), ElementsAre("a.read", "a.write", "b.read", "added.pending"));
}

TEST_F(SocketPass, DataThatArrivesEndsTheWaitAndIsReportedUntilRead) {
  const TestConnection connection;
  watch(a, connection.server);
  EXPECT_THAT(pass(0), IsEmpty());

  const std::jthread peer([&] {
    std::this_thread::sleep_for(50ms);
    connection.client.send("x");
  });
  EXPECT_THAT(passUntilCalled(), ElementsAre("a.read"));
  // The data has not been received yet, so the next pass must report it again without anything new
  // arriving.
  EXPECT_THAT(pass(kForever), ElementsAre("a.read"));
  EXPECT_EQ(connection.server.receive(), "x");
  EXPECT_THAT(pass(0), IsEmpty());
}

TEST_F(SocketPass, AClientAClosedPeerAndRoomToWriteEndTheWait) {
  const TestServer server;
  TestSocket client;
  watch(a, server);
  ASSERT_TRUE(platform::connectSocket(client.fd(), server.address()));
  // On a listening socket, a waiting client counts as something to read.
  EXPECT_THAT(passUntilCalled(), ElementsAre("a.read"));

  const TestSocket accepted(platform::acceptSocket(server.fd()));
  watch(b, accepted);
  b.write = true;
  // Nothing happens between the two passes, so room to write has to be reported each time and not
  // only when it first appears.
  for (int i = 0; i < 2; ++i) EXPECT_THAT(pass(kForever), ElementsAre("b.write"));

  b.write = false;
  client.close();
  // A closed connection is reported as readable, which lets the reader discover the end.
  EXPECT_THAT(passUntilCalled(), ElementsAre("b.read"));
}

TEST_F(SocketPass, DataThatIsNotWantedNeitherSpinsTheLoopNorIsLost) {
  const TestConnection connection;
  watch(a, connection.server);
  pass(0);
  // The socket was already watched for reading, so the loop must stop reacting to data once the
  // wish is withdrawn.
  a.read = false;
  connection.client.send("x");
  connection.server.awaitReadable();
  EXPECT_LE(passesToIdle(), 10);

  a.read = true;
  // The data came while nobody wanted it and no more follows, so the loop must notice what is
  // already there.
  EXPECT_THAT(pass(kForever), ElementsAre("a.read"));
}

TEST_F(SocketPass, ASocketThatTheSystemRefusesMakesNoneReadyButTheOthersAreServed) {
  TestSocket closed;
  watch(a, closed);
  // Closed after registration, so the loop still hands the dead descriptor to the system.
  closed.close();
  b.read = true;
  loop.addSocketListener(&b);
  EXPECT_THAT(pass(0), ElementsAre("b.read"));
  b.read = false;
  // With the socketless listener silent, this shows that the refused socket is not itself taken
  // for ready.
  EXPECT_THAT(pass(0), IsEmpty());
}

TEST_F(SocketPass, ListenersBeyondTheSixtyFourthAreServed) {
  const std::array<TestConnection, 70> connections;
  std::deque<FakeSocketListener> listeners;
  for (const TestConnection& connection : connections) {
    // The name is made before the element is added, so it equals the index, "0" to "69". The deque
    // keeps the registered listeners in place.
    watch(listeners.emplace_back(&calls, std::to_string(listeners.size())), connection.server);
  }
  connections[69].client.send("x");
  connections[69].server.awaitReadable();
  EXPECT_THAT(pass(kForever), ElementsAre("69.read"));
}

TEST_F(SocketPass, SocketsStayNonBlockingUnlessTheListenerAsks) {
  const TestConnection plain, restored;
  watch(a, plain.server);
  watch(b, restored.server);
  b.blocking = true;
  pass(0);

  // No data was sent, so an empty result that comes back at once shows that the pass left the
  // socket non-blocking.
  EXPECT_EQ(plain.server.receive(), "");
  const std::jthread peer([&] {
    std::this_thread::sleep_for(50ms);
    restored.client.send("late");
  });
  // The data comes 50 ms later, so this receive must block for it; on a non-blocking socket it
  // would return empty.
  EXPECT_EQ(restored.server.receive(), "late");
}

TEST_F(SocketPass, OnlyATimerThatCanFireShortensTheWait) {
  FakeTimer timer(&calls, "timer");
  loop.addTimer(&timer, 20);
  // The timer, due after 20 ms, must end the wait, but a socket pass does not call it itself.
  EXPECT_THAT(pass(INT32_MAX), IsEmpty());

  // The passes here count as nested, so a timer that refuses nested loops must not cut their waits
  // short.
  timer.nested = false;
  EXPECT_LE(passesToIdle(), 10);
  // The last argument makes this a top-level pass, where the same timer can fire again. If it did
  // not shorten the wait, the call would last over 24 days.
  loop.notifySocketActivity(INT32_MAX, true, false);
}

}  // namespace

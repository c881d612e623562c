/*
 * Takes transports through connecting, listening, accepting, failing and closing, over loopback
 * sockets and in-process peers. The cases check the exact error, the state the transport is left
 * in, and who closes the socket, often by looking at socket numbers or by closing a socket again.
 * Much of it runs on one thread: Steps does work while a listen call waits, and runEventLoopUntil
 * turns the event loop until a condition holds. Accepting takes two stages, in which a service
 * pass notes a waiting client and the transport then accepts it.
 */
#include <thread>

#include "peers.h"
#include "shared/core/host_info.h"
#include "shared/libcxxutil/event_loop/idle_notifier.h"
#include "shared/stp_transport/transport/stp_socket_listener.h"
#include "support/stderr_of.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Both systems hand out the lowest number that is free, so a leaked socket changes this.
int nextSocketNumber() {
  const int socket = platform::openTcpSocket();
  platform::closeSocket(socket);
  return socket;
}

// Holds a loopback port on which nobody listens and which nobody else can get.
class ReservedPort {
 public:
  // Port 0 lets the system choose a free port, which number() reads back. Listening never starts,
  // so connecting to it is refused.
  ReservedPort() { EXPECT_TRUE(platform::bindSocket(socket_, {platform::kLoopbackAddress, 0})); }
  ~ReservedPort() { platform::closeSocket(socket_); }
  int number() const { return platform::localAddressOf(socket_)->port; }

 private:
  // Must stay above socket_: members are built in this order, so the library is ready before the
  // socket is opened, and it is released after the destructor has closed the socket.
  platform::SocketLibrary library_;
  int socket_ = platform::openTcpSocket();
};

TEST(Connection, AFailedConnectOrBindClosesItsSocket) {
  const ReservedPort port;
  const Ref<STPTransport> transport = newTransport();
  // Taken after the port and the transport exist, so that sockets they hold do not shift the
  // number.
  const int free_socket = nextSocketNumber();
  STPError error;
  transport->connect("127.0.0.1", port.number(), &error);
  EXPECT_THAT(error, IsError(1, "[ConnectToServer]: connection refused"));
  EXPECT_TRUE(transport->isDead());
  EXPECT_EQ(nextSocketNumber(), free_socket);

  // Failure is reported as 0 together with the error, not as a negative number.
  EXPECT_EQ(STPTransport::getListenSocket(port.number(), &error, true), 0);
  EXPECT_THAT(error, IsError(1, "[STPTransport::getListenSocket]: Could not bind to port."));
  EXPECT_EQ(nextSocketNumber(), free_socket);

  // A name under a top-level domain that is reserved never to exist.
  for (const char* host : {static_cast<const char*>(nullptr), "no-such-host.invalid"}) {
    transport->connect(host, 1, &error);
    EXPECT_THAT(error, IsError(1, "[connectToServer]: Unable to resolve host"));
  }
  EXPECT_EQ(nextSocketNumber(), free_socket);
}

TEST(Connection, MisuseIsReportedAndChangesNothing) {
  const TransportPair pair = tcpPair();
  const Ref<STPTransport> server = newTransport();
  listenOnLoopback(*server);
  // Each operation runs once on a connected and once on a listening transport. Socket number 99
  // must never be adopted: the state is checked first, and the comparison at the end would reveal
  // a change.
  const struct {
    std::function<void(STPTransport&, STPError*)> operation;
    const char* if_connected;
    const char* if_listening;
  } cases[] = {
      {[](auto& t, auto* e) { t.connect("127.0.0.1", 1, e); }, "[connect]: Already connected",
       "[connect]: Already listening as server"},
      {[](auto& t, auto* e) { t.listenAndServe(0, e); }, "[listen]: Already connected",
       "[listen]: Already listening as server"},
      {[](auto& t, auto* e) { t.listenOnFD(99, true, nullptr, e); }, "[startListenOnFD]: Already connected",
       "[startListenOnFD]: Already listening as server"},
      {[](auto& t, auto* e) { t.bindFD(99, e); }, "[bindFD]: Already bound", "[bindFD]: Already listening"},
  };
  const std::pair sockets(pair.a->getFD(), server->getFD());
  STPError error;
  for (const auto& [operation, if_connected, if_listening] : cases) {
    operation(*pair.a, &error);
    EXPECT_THAT(error, IsError(3, if_connected));
    operation(*server, &error);
    EXPECT_THAT(error, IsError(3, if_listening));
  }
  EXPECT_FALSE(pair.a->tryAccept(true, &error));
  EXPECT_THAT(error, IsError(3, "[tryAccept]: Already connected"));
  EXPECT_FALSE(newTransport()->tryAccept(true, &error));
  EXPECT_THAT(error, IsError(3, "[tryAccept]: Not listening as server"));
  // Disconnecting a transport that merely listens must leave its listening socket in place.
  server->disconnect(nullptr);
  EXPECT_EQ(std::pair(pair.a->getFD(), server->getFD()), sockets);
}

TEST(Connection, ListenWaitsForOneClientAndThenClosesThePort) {
  const TransportPair pair;
  int port = 0;
  // This runs while listen is waiting, when the port chosen for 0 is already bound and can be read
  // from the socket. One thread is enough because the system completes a connection before it is
  // accepted. listen itself accepts the client after this step.
  Steps wait([&] {
    port = platform::localAddressOf(pair.b->getFD())->port;
    pair.a->connect("localhost", port, nullptr);
    pair.b->serviceOnce(120000, nullptr);
    EXPECT_FALSE(pair.b->isConnected()) << "a service pass only notes the client";
  });
  STPError error;
  pair.b->listen(0, &wait, &error);
  EXPECT_THAT(error, IsSuccess());
  EXPECT_TRUE(pair.b->isConnected());
  // A second client is refused, as the listening socket has gone once the first was accepted.
  newTransport()->connect("127.0.0.1", port, &error);
  EXPECT_THAT(error, IsError(1, "[ConnectToServer]: connection refused"));
}

TEST(Connection, ListenAndServeServesOneClientUntilItLeaves) {
  const platform::SocketLibrary library;
  // The temporary gives its port back at the end of this statement, so the server can bind the
  // number.
  const auto port = static_cast<uint16_t>(ReservedPort().number());
  const Ref<STPTransport> server = newTransport();
  Recorder recorder(*server);
  // The server blocks until a client comes, so the client has to be elsewhere.
  std::thread client([port] {
    const platform::SocketLibrary library;
    platform::Socket socket = platform::openTcpSocket();
    // The client may start before the server listens and be refused; it then tries again with a
    // fresh socket.
    while (!platform::connectSocket(socket, {platform::kLoopbackAddress, port})) {
      platform::closeSocket(socket);
      std::this_thread::yield();
      socket = platform::openTcpSocket();
    }
    // Both packets leave in one send and the socket closes right after, so the server has to
    // deliver everything it received before it reports the end.
    const std::string bytes = Wire{.id = 5}.bytes() + Wire{.id = 6}.bytes();
    const int size = static_cast<int>(bytes.size());
    EXPECT_EQ(platform::sendBytes(socket, bytes.data(), size), size);
    platform::closeSocket(socket);
  });
  STPError error;
  server->listenAndServe(port, &error);
  client.join();
  // The peer's leaving is the regular way out of listenAndServe, and it still arrives as an error.
  EXPECT_THAT(error, IsError(5, "[handleRead]: peer has closed connection"));
  EXPECT_THAT(recorder.ids, ElementsAre(5, 6));
  EXPECT_TRUE(server->isDead());

  const TransportPair pair = tcpPair();
  // The refused call must not end the existing connection on its way out.
  pair.b->listenAndServe(0, &error);
  EXPECT_THAT(error, IsError(3, "[listen]: Already connected"));
  EXPECT_TRUE(pair.b->isConnected());
}

TEST(Connection, AListenerThatTimesOutClosesOnlyASocketThatItWasGiven) {
  const platform::SocketLibrary library;
  for (const bool close_listening : {true, false}) {
    Ref<STPTransport> server = newTransport();
    STPError error;
    const int socket = STPTransport::getListenSocket(0, &error, true);
    EXPECT_EQ(platform::localAddressOf(socket)->address, platform::kLoopbackAddress);
    Steps wait([&] { server->serviceOnce(0, nullptr); }, 2);
    server->listenOnFD(socket, close_listening, &wait, &error);
    EXPECT_THAT(error, IsError(7, "[listenOnFD]: timed out waiting for client"));
    // A timeout does not stop the listening, so the socket is still in use until the transport is
    // released below.
    EXPECT_TRUE(server->isListening());
    server.reset();
    // Closing succeeds just when the socket is still open, so the result tells whether the
    // transport has closed it already.
    EXPECT_EQ(platform::closeSocket(socket), !close_listening);
  }
}

TEST(Connection, AFailedAcceptLeavesTheTransportIdleAndTheSocketClosed) {
  const Ref<STPTransport> server = newTransport();
  const int not_listening = platform::openTcpSocket();
  server->startListenOnFD(not_listening, nullptr);
  // Called by hand in place of real socket activity: it makes the transport note a client that
  // does not exist, so that the accept below is tried and fails.
  server->handleRead(nullptr);
  STPError error;
  EXPECT_FALSE(server->tryAccept(true, &error));
  EXPECT_THAT(error, IsError(1, "[acceptClient]: Could not accept"));
  EXPECT_TRUE(server->isDead());
  EXPECT_FALSE(platform::closeSocket(not_listening));
}

TEST(Connection, ANewConnectionStartsAfresh) {
  TransportPair pair = tcpPair();
  // This message is never sent. It must be dropped with the old connection, or it would be the
  // first thing the new peer receives.
  pair.a->enqueueMessage(request(*pair.a, 2, "old").get());
  pair.a->disconnect(nullptr);
  EXPECT_EQ(pair.a->getFD(), -1);
  EXPECT_EQ(pair.a->getPeerAddress(true), nullptr);

  pair.b = newTransport();
  connectOverTcp(*pair.a, *pair.b);
  EXPECT_FALSE(pair.a->hasOutput());
  EXPECT_EQ(pair.a->enqueueMessage(request(*pair.a, 2).get()), 2);
}

TEST(Connection, ClosingReportsFailuresButNotAConnectionThatWasReset) {
  SocketPeer peer;
  peer.transport->sendWithWritePasses(request(*peer.transport, 2).get(), 1, nullptr);
  // The data must have arrived and stay unread before the peer closes, because closing a TCP
  // socket with unread data resets the connection instead of ending it normally. The wait after
  // the close lets the reset reach the transport.
  peer.awaitData();
  peer.close();
  SocketPeer::awaitReadable(peer.transport->getFD());
  EXPECT_THAT(stderrOf([] { STPTransport::closeSocket(-1, false); }),
              testing::AllOf(HasSubstr(": shutdown of socket -1 failed with error: 10038\n"),
                             HasSubstr(": close of socket -1 failed with error: 10038\n")));
  EXPECT_EQ(stderrOf([&] { peer.transport.reset(); }), "");
}

TEST(Connection, ALoopbackPeerHasThisHostsNetworkAddress) {
  const TransportPair pair = tcpPair();
  EXPECT_STREQ(pair.b->getPeerAddress(false), "127.0.0.1");
  EXPECT_STREQ(pair.b->getLocalAddress(true), "127.0.0.1");
  const char* name = gen_getfullhostname(false);
  const auto host = platform::resolveHost(name);
  // The loopback address would mean nothing to another machine, so this host's own address
  // replaces it, or its name if that cannot be resolved. A direct pair has no network address and
  // gives null.
  EXPECT_EQ(pair.b->getPeerNetworkAddress(true), host ? platform::formatIpv4(host->address) : name);
  EXPECT_EQ(polledDirectPair().a->getPeerNetworkAddress(false), nullptr);
}

// The result tells whether the condition came true; ignoring it would let a test go on from a
// state that was never reached.
[[nodiscard]] bool runEventLoopUntil(const std::function<bool()>& done) {
  return repeatUntil(done, [] { IdleNotifier::getGlobal()->notifySocketActivity(10, true, false); });
}

TEST(EventLoop, DrivesASocketTransportFromListeningToItsEnd) {
  const TransportPair pair;
  STPSocketListener client(pair.a.get()), server(pair.b.get());
  Recorder recorder(*pair.b, 2, 1);
  pair.a->connect("127.0.0.1", listenOnLoopback(*pair.b), nullptr);
  // The condition does the accepting: the loop merely notes the client, and tryAccept returns
  // false until then.
  ASSERT_TRUE(runEventLoopUntil([&] { return pair.b->tryAccept(true, nullptr); }));

  // Three mebibytes are meant to outlast a single pass, so sending and receiving have to be
  // resumed by the loop. The size is a multiple of four, so just the closing zero word follows the
  // body.
  const std::string body = pattern(3 << 20);
  pair.a->enqueueMessage(request(*pair.a, 2, body).get());
  ASSERT_TRUE(runEventLoopUntil([&] { return !recorder.ids.empty(); }));
  EXPECT_TRUE(recorder.bodies[0] == body + words({0}));

  pair.a->disconnect(nullptr);
  ASSERT_TRUE(runEventLoopUntil([&] { return pair.b->isDead(); }));
  // The two owners are the pair and the socket listener; the dead connection has left no further
  // reference behind.
  EXPECT_EQ(pair.b->getRefCount(), 2);
}

TEST(EventLoop, DeliversADelayedPacketWhoseHandlerDeletesTheLastOwner) {
  CellPeer peer;
  auto listener = std::make_unique<STPSocketListener>(peer.transport.get());
  Recorder recorder(*peer.transport);
  recorder.obeyDeliveryRule(*peer.transport);
  // Destroys the listener, by then the last owner, in the middle of a delivery. The transport has
  // to outlive the handler that is still running on it.
  recorder.then = [&](STPReceivedMessage&) { listener.reset(); };
  peer.transport.reset();
  peer.offer(Wire{.id = 1, .flags = 4}.bytes());
  {
    // While the guard exists, the packet is read but held back as delayed. After this block the
    // loop has to deliver it without any new data arriving.
    const STPMessageDepthGuard nested(true);
    ASSERT_TRUE(runEventLoopUntil([&] { return listener->getTransport()->hasDelayed(); }));
  }
  ASSERT_TRUE(runEventLoopUntil([&] { return !listener; }));
  EXPECT_THAT(recorder.ids, ElementsAre(1));
}

}  // namespace

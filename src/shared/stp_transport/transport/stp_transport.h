#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/socket.h"
#include "shared/core/ref.h"
#include "shared/core/scope_guard.h"
#include "shared/libcxxutil/containers/ut_list.h"
#include "shared/libcxxutil/containers/ut_splay_set.h"
#include "shared/stp_transport/messages/stp_message.h"
#include "shared/stp_transport/transport/call_context.h"
#include "shared/stp_transport/transport/forward_hook.h"
#include "shared/stp_transport/transport/response_listener.h"
#include "shared/stp_transport/transport/stp_error.h"
#include "shared/stp_transport/transport/stream_buffer.h"

class RetryCondition;
class RetryHandler;

// Tells the direct-mode transport with this id that its peer has queued bytes for it.
using STPNotifyCallback = void (*)(int transport_id);

// One end of an STP connection: a TCP socket, or one half of an in-process direct pair.
//
// Everything runs on one thread, and calls nest: a wait reads packets, whose listeners send and wait in turn. An
// operation leaves its result in the transport's own error record and copies it to `out`. Every `STPError*`,
// `RetryHandler*` and `RetryCondition*` may be null unless noted.
class STPTransport {
 public:
  static constexpr int kDefaultBufferSize = 32768;

  // How long one step of a wait blocks when no retry handler says otherwise.
  static constexpr int kWaitStepMs = 10000;

  // ---- Life (transport_life.cpp)

  // An idle transport. The creator holds the first reference.
  explicit STPTransport(int initial_buffer_size);
  STPTransport(const STPTransport&) = delete;
  STPTransport& operator=(const STPTransport&) = delete;

  // Every wait and every pass holds a reference, so these are inline; the last reference destroys the transport.
  STPTransport* ref() {
    if (!destroying_) ++ref_count_;
    return this;
  }
  void unref() {
    if (!destroying_ && --ref_count_ <= 0) destroy();
  }
  int getRefCount() const { return ref_count_; }

  STPError* getError() { return &error_; }

  // The transport with this id, or null. Ids start at 1 and are never reused.
  static STPTransport* findById(int id);

  // ---- Connection states (transport_connection.cpp)

  bool isConnected() const { return connected_; }
  bool isListening() const { return listening_; }
  bool isDead() const { return !connected_ && !listening_; }

  // The number of the latest connection, one more at each new one: a reply can tell whether its request's connection
  // is still the current one.
  int getConnectionNumber() const { return connection_number_; }

  // The connected socket, else the listening one, else -1.
  int getFD() const;

  void connect(const char* host, int port, STPError* out);

  // Takes over a connected, non-blocking socket.
  void bindFD(int socket, STPError* out);

  // Wait for one client: on all addresses, or on a given socket. After a time-out the transport is still listening.
  void listen(int port, RetryHandler* rh, STPError* out);
  void listenOnFD(int listening_socket, bool close_listening, RetryHandler* rh, STPError* out);

  // Waits for one client and serves it until the connection ends.
  void listenAndServe(int port, STPError* out);

  // Starts listening without waiting. A transport that is destroyed before a client comes closes the socket, unless it
  // was last told that `close_listening` is false.
  void startListenOnFD(int listening_socket, STPError* out);

  // Accepts the client that a read pass has noticed; false when there is none.
  [[nodiscard]] bool tryAccept(bool close_listening, STPError* out);

  // Ends the connection, and drops the unsent bytes, the replies not yet taken and the packets held for later, whose
  // listeners are told last: they may drop the last reference, which a read or parse pass under way then keeps until
  // it ends. A listening transport stays so.
  void disconnect(STPError* out);

  // From now on `disconnect` closes the socket without a graceful shutdown.
  void setSkipShutdown() { skip_shutdown_ = true; }

  // ---- Sockets and addresses (transport_sockets.cpp). Test the error record, not the socket returned.

  [[nodiscard]] static int connectToServer(const char* host, int port, STPError* out);
  [[nodiscard]] static int getListenSocket(int port, STPError* out, bool loopback_only);
  [[nodiscard]] static int getListenSocketAnyPort(int* port, STPError* out, bool loopback_only);
  [[nodiscard]] static int acceptClient(int listening_socket, bool close_listening, STPError* out);
  static void closeSocket(int socket, bool skip_shutdown);
  static void closeListenSocket(int socket, STPError* out);

  // Dotted IPv4 addresses, valid until they are fetched again; null without a connected socket.
  const char* getPeerAddress(bool use_cache);
  const char* getLocalAddress(bool use_cache);

  // The peer's address as another machine would need it: for a loopback peer, that of this host.
  const char* getPeerNetworkAddress(bool use_cache);

  // ---- Direct mode (transport_direct.cpp). Each side reads the other's write buffer, so whoever joins two transports
  // keeps both alive while either is used.

  bool isDirect() const { return direct_; }

  // The six values by which one side reaches the other: its write buffer, and how to tell it of new bytes there.
  struct DirectPeer {
    int* start = nullptr;
    int* length = nullptr;
    int* capacity = nullptr;
    char** data = nullptr;
    STPNotifyCallback notify = nullptr;
    int id = 0;
  };

  // The six values that the peer needs. `getNotifyCallback` fails for a transport that is not registered.
  void exportWriteBuffer(int** start, int** length, int** capacity, char*** data);
  [[nodiscard]] bool getNotifyCallback(STPNotifyCallback* callback, int* id);

  // Enters direct mode, connected, with the peer's six values, which are kept as they are. The static form fails for a
  // null transport, and only then.
  void attachSharedBuffers(bool client_side, int* peer_start, int* peer_length, int* peer_capacity, char** peer_data,
                           STPNotifyCallback peer_callback, int peer_id);
  [[nodiscard]] static bool attachSharedBuffers(STPTransport* transport, bool client_side, int* peer_start,
                                                int* peer_length, int* peer_capacity, char** peer_data,
                                                STPNotifyCallback peer_callback, int peer_id);

  // Join two transports, new or existing, without notify callbacks. False when an argument is null.
  [[nodiscard]] static bool makeDirectPair(STPTransport** first, STPTransport** second);
  [[nodiscard]] static bool joinDirectPair(STPTransport* a, STPTransport* b);

  // Runs a read pass on the transport with this id, if it still exists.
  static void directNotify(int id);

  // Moves the peer's pending bytes to the read buffer. Disconnects when the peer's cells hold impossible counts.
  void copyFromPeer();

  // ---- Writing (transport_write.cpp)

  // A request, one level deeper in the current call chain or the first of a new chain. The caller deletes it.
  [[nodiscard]] STPMessage* newMessage(int sender_rn, int receiver_rn, int type, int id, int flags);
  [[nodiscard]] STPMessage* newBinaryMessage(int sender_rn, int receiver_rn, int type, int id, int flags);

  // A reply in the current call context. The caller deletes it.
  [[nodiscard]] STPMessage* newReply(int sender_rn, int receiver_rn, int reply_to, int flags);
  [[nodiscard]] static STPMessage* makeReply(int sender_rn, int receiver_rn, int reply_to, int flags);

  // Numbers `message`, which stays the caller's, and copies it to the write buffer. Returns its sequence; 0 on failure,
  // as when the transport is not connected.
  int enqueueMessage(STPMessage* message);

  // Enqueues, then notifies the direct peer or makes up to `passes` write passes. It never waits. Inside another
  // exchange, a failure on a live connection reports only to `out`, as the waits' do.
  int sendWithWritePasses(STPMessage* message, int passes, STPError* out);

  // One write pass on the socket.
  void handleWrite(STPError* out);

  // Whether the peer has bytes still to get; and whether it is the socket that has to write them.
  bool hasOutput() const { return connected_ && write_buffer_.length > 0; }
  bool hasUnsentOutput() const { return !direct_ && hasOutput(); }

  // The type and id of the last message enqueued (either may be null); false when there was none.
  bool getLastSent(int* type, int* id) const;

  // ---- Reading and forwarding (transport_read.cpp)

  // One read pass: takes in what has arrived and parses it. A listening transport notes that a client is pending.
  void handleRead(STPError* out);

  // Offers the delayed packets again, then hands out every complete packet of the read buffer.
  void parsePackets(STPError* out);

  // False while a transport that this one forwards to has too much to write.
  bool wantsRead() const;

  // Whether `parsePackets` has something to do without new bytes.
  bool hasBufferedWork() const;

  // The hook is not owned; null ends forwarding. Packets for a target that is not connected are dropped.
  void setForwardHook(STPForwardHook* hook) { forward_hook_ = hook; }

  // The message for a read that has just failed.
  static const char* readErrorText();

  // ---- Dispatch (transport_dispatch.cpp)

  // Listeners are not owned. Those of one route are called in the order of their registration.
  void addListener(int sender_rn, int receiver_rn, ResponseListener* listener, int type);
  void removeListener(ResponseListener* listener);

  // Takes over `packet`, and hands it to its listeners or queues it.
  void dispatchPacket(STPReceivedMessage* packet);

  // Dispatches again the first packet of this route that found no listener; false when there is none.
  bool redispatchUnsolicited(int sender_rn, int receiver_rn, int type);

  // The queued reply to `sequence`, or null. The caller deletes it.
  [[nodiscard]] STPReceivedMessage* takeReply(int sequence);

  // The delivery rule: whether `packet` may be handled now, or must wait until the calls in progress have returned.
  bool canDeliver(const STPReceivedMessage* packet) const;

  bool hasDelayed() const { return !delayed_.empty(); }
  void discardDelayed() { delayed_.clear(); }

  // ---- Waits (transport_waits.cpp). Without a retry handler they have no time limit. Inside another exchange, a send
  // or a wait that fails on a live connection reports only to `out`, and leaves the transport's record clear. A send
  // or a wait fails when its connection ends, even if another one follows within it.

  // Enqueues and waits until the packet is written; returns its sequence, 0 on failure. Unless it fails or the message
  // has STPFlag::kNoReply, it opens an exchange that `awaitResponse` must close.
  [[nodiscard]] int sendMessage(STPMessage* message, RetryHandler* rh, STPError* out);

  // The reply to `sequence`, null on failure. The caller deletes it. `condition` can end a wait that has a handler.
  // A reply to a wait that has failed is dropped, whether it has come already or comes later.
  [[nodiscard]] STPReceivedMessage* awaitResponse(int sequence, RetryHandler* rh, RetryCondition* condition,
                                                  STPError* out);

  // Sends a sync packet and waits for the peer's, which makes the same call with the two RNs swapped.
  void awaitSync(int sender_rn, int receiver_rn, RetryHandler* rh, STPError* out);

  // Its two halves: enqueue a sync packet; and use up one that was received, false when there is none.
  void sendSync(int sender_rn, int receiver_rn);
  [[nodiscard]] bool takeSync(int sender_rn, int receiver_rn);

  // One pass of writing and reading that blocks for at most `ms`: on this transport, or on several socket transports.
  void serviceOnce(int ms, STPError* out);
  static void serviceFirst(int ms, const UTSplaySet<STPTransport*>& transports, STPError* out);

  // ---- The nesting of calls, shared by all transports of the process (transport_call_state.cpp)

  // The number of exchanges in progress. Taking it below 0 is fatal.
  static int getMessageDepth() { return message_depth_; }
  static bool isNested() { return getMessageDepth() > 0; }
  static void incMessageDepth();
  static void decMessageDepth();

  // The same, but only while a transport exists.
  static void incMessageDepthIfAny();
  static void decMessageDepthIfAny();

  static void pushContext(int chain_id, int depth, int flags);
  static void popContext();

  // The innermost context, else the default one; for a new message the default one starts a new chain.
  static const STPCallContext& currentContext();
  static const STPCallContext& contextForNewMessage();

  // Sets the high half of the ids of the call chains that this process starts.
  static void setOriginatorId(int id);

 private:
  void destroy();

  // Marks a read or parse pass, which goes on after a connection that ends within it. The outermost one lets go of what
  // has kept the transport alive meanwhile, as the last thing that it does: that may be the end of the transport.
  auto runPass() {
    ++running_passes_;
    return ScopeGuard([this] {
      if (--running_passes_ == 0) kept_alive_.reset();
    });
  }

  using Packet = std::unique_ptr<STPReceivedMessage>;
  using PacketQueue = UTList<Packet>;

  struct SyncRecord {
    int sender_rn = 0;
    int receiver_rn = 0;

    friend bool operator==(const SyncRecord&, const SyncRecord&) = default;
  };

  // A transport with more than this to write stops those that forward to it from reading.
  static constexpr int kBackPressureLimit = 10 * 1024 * 1024;

  ~STPTransport();
  void registerInstance();
  void unregisterInstance();
  static bool anyExists();
  static void freeContexts();

  [[nodiscard]] bool requireIdle(const char* if_connected, const char* if_listening, STPError* out);
  void dropConnection(const STPError& reason);
  void endConnection(const STPError& reason, STPError* out);
  void reset();

  [[nodiscard]] bool appendOutput(const char* packet, int length);
  [[nodiscard]] bool notifyPeer();
  void writeToSocket();

  void readFromSocket();
  void parseReadBuffer();
  void rejectPacket();
  void forwardPacket(STPTransport* target, int header_length, int body_length);
  void releaseBlockedSources();
  void leaveForwarding();

  bool route(Packet packet);  // false when the packet was put off
  void dispatchToAll(const STPListenerKey& key, STPReceivedMessage* packet);
  void recordSync(int sender_rn, int receiver_rn);
  void offerDelayed();
  void dropDelayed();
  PacketQueue::Node* firstDeliverable() const;

  void waitStep(RetryHandler* rh);
  void flush(RetryHandler* rh);
  Packet waitForReply(int sequence, RetryHandler* rh, RetryCondition* condition);
  void abandon(int sequence);
  void forgetNestedFailure();
  void serviceSocket(int ms);
  void serviceReady(int readiness);

  static int message_depth_;
  static int send_waits_;       // sends that are writing; nothing is delivered meanwhile
  static int exclusive_waits_;  // waits for the reply to a message with STPFlag::kExclusiveWait
  static STPCallContext* innermost_context_;

  platform::SocketLibrary socket_library_;
  bool destroying_ = false;
  int ref_count_ = 1;
  int id_ = 0;
  STPError error_;

  bool listening_ = false;
  int listening_socket_ = platform::kNoSocket;
  bool owns_listening_socket_ = false;
  bool client_pending_ = false;
  bool connected_ = false;
  int connection_number_ = 0;
  int socket_ = platform::kNoSocket;
  bool skip_shutdown_ = false;
  std::string peer_address_;
  std::string peer_network_address_;
  std::string local_address_;

  bool direct_ = false;
  DirectPeer peer_;

  int last_sequence_ = 1;
  bool enqueued_ = false;
  int last_type_ = 0;
  int last_id_ = 0;
  STPStreamBuffer write_buffer_;

  STPStreamBuffer read_buffer_;
  bool incomplete_packet_ = false;  // the read buffer starts with a packet that lacks bytes
  int running_passes_ = 0;          // read and parse passes under way, which go on after their connection ends
  Ref<STPTransport> kept_alive_;    // from the end of a connection within a pass to the end of the outermost pass

  PacketQueue responses_;    // replies that nobody has taken yet
  PacketQueue unsolicited_;  // requests that found no listener
  PacketQueue delayed_;      // packets that their listener has put off
  UTSplaySet<int> awaited_sequences_;
  UTSplaySet<int> abandoned_sequences_;  // calls whose wait gave up: their replies, if they come, are dropped
  std::multimap<STPListenerKey, ResponseListener*> listeners_;
  UTList<SyncRecord> sync_records_;

  STPForwardHook* forward_hook_ = nullptr;
  UTSplaySet<STPTransport*> _forwarding_blocked_by_set;  // those whose backlog stops this one from reading
  UTSplaySet<STPTransport*> _forwarding_blocking_set;    // those that this one's backlog stops
};

// While it lives, and if enabled, requests that arrive count as nested.
class STPMessageDepthGuard {
 public:
  explicit STPMessageDepthGuard(bool enable);
  ~STPMessageDepthGuard();
  STPMessageDepthGuard(const STPMessageDepthGuard&) = delete;
  STPMessageDepthGuard& operator=(const STPMessageDepthGuard&) = delete;

 private:
  bool enabled_ = false;
};

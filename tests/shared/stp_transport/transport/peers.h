#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/socket.h"
#include "shared/libcxxutil/event_loop/retry_handler.h"
#include "support/stp_pairs.h"

// The far ends of a transport under test, which see and make nothing but bytes. The transport's RN is 2, its peer's 1.

using Message = std::unique_ptr<STPMessage>;
using Received = std::unique_ptr<STPReceivedMessage>;

MATCHER_P2(IsError, code, message, "") {
  *result_listener << "which is " << arg.code << " \"" << arg.message << '"';
  return arg.code == code && std::string(arg.message) == message;
}
inline auto IsSuccess() { return IsError(0, ""); }

inline std::string words(std::initializer_list<int32_t> values) {
  std::string bytes;
  for (const int32_t value : values) {
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(value >> shift);
  }
  return bytes;
}

// A packet from the peer.
struct Wire {
  int sender = 1;
  int receiver = 2;
  int reply_to = 0;
  int type = 14;
  int id = 0;
  int flags = 0;
  int chain = 0;
  int depth = 1;
  std::string body = words({0});

  std::string bytes() const {
    return words({44, static_cast<int>(body.size()), sender, receiver, 9, reply_to, type, id, flags, chain, depth}) +
           body;
  }
  Received parsed() const { return std::make_unique<STPReceivedMessage>(bytes().data(), 44, body.size()); }
};

// A text message to the peer.
inline Message request(STPTransport& transport, int flags, const std::string& body = "") {
  Message message(transport.newMessage(2, 1, STPType::kText, 7, flags));
  message->storage.putRaw(body);
  return message;
}

// Bytes in which a lost, repeated or misplaced stretch shows.
inline std::string pattern(size_t size, uint32_t seed = 1) {
  std::string bytes(size, '\0');
  char* const data = bytes.data();
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>((seed = seed * 1664525 + 1013904223) >> 24);
  return bytes;
}

// Listens for the peer's text messages and notes those it takes.
class Recorder : public ResponseListener {
 public:
  explicit Recorder(STPTransport& transport, int sender = 1, int receiver = 2) {
    transport.addListener(sender, receiver, this, STPType::kText);
  }

  bool handleMessage(STPReceivedMessage* packet, bool exclusive) override {
    if (!takes(*packet)) return false;
    ids.push_back(packet->header.id);
    bodies.emplace_back(packet->bodyStart(), packet->bodyEnd());
    was_exclusive = exclusive;
    then(*packet);
    return true;
  }
  const char* getName() override { return "recorder"; }
  const char* getMessageName(STPReceivedMessage*) override { return ""; }

  // As an endpoint does.
  void obeyDeliveryRule(STPTransport& transport) {
    takes = [&transport](STPReceivedMessage& packet) { return transport.canDeliver(&packet); };
  }

  std::function<bool(STPReceivedMessage&)> takes = [](STPReceivedMessage&) { return true; };
  std::function<void(STPReceivedMessage&)> then = [](STPReceivedMessage&) {};
  std::vector<int> ids;
  std::vector<std::string> bodies;
  bool was_exclusive = false;
};

// Puts off every packet of its route and holds a reference on the transport until they are dropped, as an endpoint
// does whose owner has let it go while it waited for nested calls to unwind.
class LastHolder : public ResponseListener {
 public:
  LastHolder(STPTransport& transport, int sender) : transport_(&transport) {
    transport.addListener(sender, 2, this, STPType::kText);
  }
  ~LastHolder() {
    if (transport_) transport_->removeListener(this);
  }
  LastHolder(const LastHolder&) = delete;
  LastHolder& operator=(const LastHolder&) = delete;

  bool handleMessage(STPReceivedMessage*, bool) override { return false; }
  void delayedDropped() override { transport_.reset(); }
  const char* getName() override { return "last holder"; }
  const char* getMessageName(STPReceivedMessage*) override { return ""; }

  bool holds() const { return static_cast<bool>(transport_); }

 private:
  Ref<STPTransport> transport_;
};

// A retry handler that waits by running `step`, at most `max_steps` times if that is not 0.
class Steps : public RetryHandler {
 public:
  explicit Steps(std::function<void()> step, int max_steps = 0) : step_(std::move(step)), max_steps_(max_steps) {}

  void waitStep() override {
    ++taken;
    step_();
  }
  bool retryOp() override { return RetryHandler::retryOp() && (max_steps_ == 0 || taken < max_steps_); }

  int taken = 0;

 private:
  std::function<void()> step_;
  int max_steps_;
};

// The four cells of a host, joined to a new transport.
class CellPeer {
 public:
  CellPeer() {
    reconnect();
    transport->exportWriteBuffer(&their_start_, &their_length_, &their_capacity, &their_data_);
  }

  // Joins the cells to the transport: at the start, and again after its connection has ended.
  void reconnect() { transport->attachSharedBuffers(false, &start, &length, &capacity_, &data_, nullptr, 0); }

  // Offers bytes, which start at an odd offset.
  void offer(const std::string& bytes) {
    buffer_ = "..." + bytes;
    data_ = buffer_.data();
    start = 3;
    length = static_cast<int>(bytes.size());
  }

  // Offers bytes and runs a read pass.
  STPError feed(const std::string& bytes) {
    offer(bytes);
    STPError error;
    transport->handleRead(&error);
    return error;
  }

  std::string drain() {
    const char* first = *their_data_ + std::exchange(*their_start_, 0);
    return {first, first + std::exchange(*their_length_, 0)};
  }

  Ref<STPTransport> transport = newTransport();
  int start = 0;
  int length = 0;
  int* their_capacity = nullptr;

 private:
  std::string buffer_;
  int capacity_ = 0;
  char* data_ = nullptr;
  int* their_start_ = nullptr;
  int* their_length_ = nullptr;
  char** their_data_ = nullptr;
};

// A bare socket, connected to a new transport.
class SocketPeer {
 public:
  explicit SocketPeer(int buffer_size = STPTransport::kDefaultBufferSize) : transport(newTransport(buffer_size)) {
    socket_ = STPTransport::connectToServer("127.0.0.1", listenOnLoopback(*transport), nullptr);
    acceptOneClient(*transport);
  }
  ~SocketPeer() { close(); }

  // With bytes left unread, this resets the connection.
  void close() {
    if (socket_ != platform::kNoSocket) platform::closeSocket(std::exchange(socket_, platform::kNoSocket));
  }

  // How many bytes the socket took.
  size_t sendSome(std::string_view bytes) const {
    return std::max(platform::sendBytes(socket_, bytes.data(), std::min<size_t>(bytes.size(), 1 << 20)), 0);
  }

  // Sends a few bytes, and returns when the transport could read.
  void send(std::string_view bytes) const {
    ASSERT_EQ(sendSome(bytes), bytes.size());
    awaitReadable(transport->getFD());
  }

  // Adds what has arrived to `received`.
  void receiveSome() {
    char chunk[65536];
    for (int count; (count = platform::receiveBytes(socket_, chunk, sizeof chunk)) > 0;) received.append(chunk, count);
  }

  [[nodiscard]] bool receive(size_t total) {
    return repeatUntil([&] { return received.size() >= total; }, [&] { receiveSome(); });
  }

  void awaitData() const { awaitReadable(socket_); }

  static void awaitReadable(int socket) {
    platform::SocketInterest interest = {.socket = socket, .wanted = platform::kReadable};
    ASSERT_EQ(platform::selectSockets({&interest, 1}, 120000), 1);
  }

  Ref<STPTransport> transport;
  std::string received;

 private:
  int socket_ = platform::kNoSocket;
};

// More than the system buffers on a connection whose peer does not read.
inline constexpr size_t kMoreThanSocketsHold = 24 << 20;

// An exchange in progress.
class [[nodiscard]] InExchange {
 public:
  InExchange(int chain, int depth, int flags = 0) {
    STPTransport::incMessageDepth();
    STPTransport::pushContext(chain, depth, flags);
  }
  ~InExchange() {
    STPTransport::popContext();
    STPTransport::decMessageDepth();
  }
};

/*
 * Speaks the packet protocol with one service through the library. The constructor must negotiate
 * first, because the exchange gives the ids for requests and tells the service the ids for host
 * calls. Bytes from the service enter at `receive`, are cut into packets and go through `dispatch`
 * to a waiting reply handler or to the answerer. An exception on that path is kept in `failure_`
 * for `request` to rethrow, and the service is shut down.
 */
#include "host/connection.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace sim {
namespace {

constexpr int32_t kHostRn = 1;
constexpr int32_t kServiceRn = 2;
constexpr int32_t kNegotiate = 1;
constexpr int32_t kHostChain = 0x7 << 16;

// The host numbers its messages downwards from here, so that a service that skipped the mapping would be noticed.
constexpr int32_t kHighestId = 999;

// Ids follow the order of `offered`: the first name gets 999, the second 998. `answer` turns an id
// back into an index, so both need the same order.
Body negotiation(const std::vector<std::string>& offered) {
  std::vector<Body> messages;
  for (const std::string& name : offered) {
    messages.push_back(Body().u32("id", kHighestId - messages.size()).word("name", name).u32("flags", 1));
  }
  Body body;
  body.word("name", "client").string("vstamp", "1").u32("flags", 0);
  return body.structures("tags", {}).structures("msgs", messages);
}

}  // namespace

Connection::Connection(Library& library, const std::string& service, std::vector<std::string> offered,
                       Answerer answerer)
    : library_(library), offered_(std::move(offered)), answerer_(std::move(answerer)) {
  handle_ = library_.initializeService(service, [this](std::string_view bytes) { receive(bytes); });
  if (handle_ < 0) throw std::runtime_error("the library has no service " + service);
  // `send` writes nothing while this is false, so it must be set before the negotiation packet.
  open_ = true;

  std::ranges::sort(offered_);
  send({.type = Packet::kControl, .id = kNegotiate, .flags = Packet::kNoReply, .body = negotiation(offered_).text()});
  if (!library_.negotiate(handle_) || request_ids_.empty()) {
    // The destructor does not run when a constructor throws, so the service is ended here.
    shutdown();
    throw std::runtime_error("negotiation with " + service + " failed");
  }
}

Connection::~Connection() { shutdown(); }

// The exchange makes repeated calls harmless and skips a service that was never created.
void Connection::shutdown() {
  if (std::exchange(open_, false)) library_.shutdownService(handle_);
}

Fields Connection::request(const std::string& name, const Body& fields) {
  // Shared with the handler, which stays in `awaited_` after this call if no reply comes.
  const auto result = std::make_shared<std::optional<Fields>>();
  post(name, fields, [result](const Fields& reply) { *result = reply; });
  library_.driveIdle(handle_);
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  if (!*result) throw std::runtime_error("no reply to " + name);
  return std::move(**result);
}

// A request made while answering a host call joins that call's chain one level deeper. Otherwise
// it starts a chain from the last sequence number used: after packet 1 the chain is 0x70001 and
// the request itself becomes packet 2.
void Connection::post(const std::string& name, const Body& fields, ReplyHandler on_reply) {
  send({.id = by_name ? -1 : request_ids_.at(name),
        .flags = Packet::kWantsReply | Packet::kExclusive,
        .chain = answering_ ? answering_->chain : kHostChain | (last_sequence_ & 0xFFFF),
        .depth = answering_ ? answering_->depth + 1 : 1,
        .body = Body().word(name).append(fields).text()});
  // `send` has just numbered the packet, and the reply names that number in `reply_to`.
  awaited_[last_sequence_] = std::move(on_reply);
}

// The entry is removed only after the reply, which still refers to it. With none withheld, `at`
// throws.
void Connection::answerWithheld(const Body& answer) {
  reply(withheld_.at(withheld_.size() - 1), answer);
  withheld_.pop_back();
}

void Connection::send(Packet packet) {
  packet.sender = kHostRn;
  packet.receiver = kServiceRn;
  packet.sequence = ++last_sequence_;
  if (open_) library_.write(handle_, packet.encode());
}

// This runs inside the library, through which nothing may be thrown. Shutting the service down ends its wait.
void Connection::receive(std::string_view bytes) {
  // A chunk may end inside a packet; the remainder waits here for the next one.
  unparsed_ += bytes;
  try {
    while (const std::optional<Packet> packet = Packet::take(unparsed_)) dispatch(*packet);
  } catch (...) {
    failure_ = std::current_exception();
    shutdown();
  }
}

void Connection::dispatch(const Packet& packet) {
  if (packet.sender != kServiceRn || packet.receiver != kHostRn) throw std::runtime_error("a packet for other RNs");
  if (packet.type == Packet::kText) {
    answer(packet);
  } else if (packet.type == Packet::kControl && packet.id == kNegotiate) {
    // Kept in a variable because the loop refers into the tree.
    const Fields fields = Fields::parse(packet.body);
    // Requests go out under the ids the service chose.
    for (const Fields& message : fields["msgs"].items) request_ids_[message["name"].text] = message.number("id");
  } else if (const auto awaited = awaited_.extract(packet.reply_to); awaited && packet.type == Packet::kReply) {
    // Extracting the handler first means that a second reply to the same request is unexpected,
    // and that the handler may itself post.
    awaited.mapped()(Fields::parse(packet.body));
  } else {
    throw std::runtime_error("an unexpected packet: " + packet.body);
  }
}

void Connection::answer(const Packet& call) {
  const Fields fields = Fields::parse(call.body);
  const std::string& name = offered_.at(kHighestId - call.id);
  if (name != fields.items.at(0).text) throw std::runtime_error("the id of " + name + " on " + call.body);

  // The outer call is put back afterwards, since host calls can nest when an answerer sends
  // requests.
  const Packet* outer = std::exchange(answering_, &call);
  const std::optional<Body> answer = answerer_(name, fields);
  answering_ = outer;
  if (answer) {
    reply(call, *answer);
  } else {
    // Stored as a copy, because `call` lives only as long as the loop step in `receive`.
    withheld_.push_back(call);
  }
}

void Connection::reply(const Packet& call, const Body& answer) {
  send({.reply_to = call.sequence,
        .type = Packet::kReply,
        .chain = call.chain,
        .depth = call.depth,
        .body = answer.text()});
}

}  // namespace sim

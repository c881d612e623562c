#include "shared/stp_transport/transport/stp_transport.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "shared/core/messages.h"
#include "shared/core/ref.h"
#include "shared/core/scope_guard.h"

namespace {

using Packet = std::unique_ptr<STPReceivedMessage>;
using PacketQueue = UTList<Packet>;

// Each request that runs inside a wait takes stack, and the peer decides how many there are. No real call chain comes
// near this limit.
constexpr int kDeepestDispatch = 100;
int dispatch_depth = 0;

STPListenerKey keyOf(const STPHeader& header) { return {header.sender_rn, header.receiver_rn, header.type}; }

// Only the low half of the word counts.
uint16_t depthOf(const STPHeader& header) { return static_cast<uint16_t>(header.depth); }

template <typename Predicate>
PacketQueue::Node* findFirst(const PacketQueue& queue, Predicate matches) {
  PacketQueue::Node* node = queue.head();
  while (node && !matches(*node->value)) node = node->next;
  return node;
}

// Null for a null `node`.
Packet take(PacketQueue& queue, PacketQueue::Node* node) {
  if (!node) return nullptr;
  Packet packet = std::move(node->value);
  queue.erase(node);
  return packet;
}

}  // namespace

void STPTransport::addListener(int sender_rn, int receiver_rn, ResponseListener* listener, int type) {
  if (listener) listeners_.emplace(STPListenerKey{sender_rn, receiver_rn, type}, listener);
}

void STPTransport::removeListener(ResponseListener* listener) {
  std::erase_if(listeners_, [&](const auto& entry) { return entry.second == listener; });
}

void STPTransport::dispatchPacket(STPReceivedMessage* packet) {
  const Ref alive(this);
  route(Packet(packet));
}

bool STPTransport::route(Packet packet) {
  const STPListenerKey key = keyOf(packet->header);
  switch (key.type) {
    case STPType::kDropped: return true;
    case STPType::kSync: recordSync(key.sender_rn, key.receiver_rn); return true;
    case STPType::kChannel: gen_warning("Channels are not supported."); return true;
  }

  if (dispatch_depth >= kDeepestDispatch) {
    // It may be one that was put off: it goes with the others, whose listeners are told.
    if (connected_) delayed_.pushBack(std::move(packet));
    dropConnection({"[handleRead]: remote host nested its requests too deeply", STPError::kConnectionError});
    return true;
  }
  const ScopedValue nested(dispatch_depth, dispatch_depth + 1);

  const int reply_to = packet->header.reply_to;
  const bool awaited = awaited_sequences_.contains(reply_to);
  const auto [first, last] = listeners_.equal_range(key);
  const auto listener_count = std::distance(first, last);
  if (listener_count > 1) {
    dispatchToAll(key, packet.get());
  } else if (listener_count == 1 && !first->second->handleMessage(packet.get(), !awaited)) {
    delayed_.pushBack(std::move(packet));
    return false;
  }
  if (listener_count != 0 && !awaited) return true;
  // Nobody would take a late reply, and while it was queued it would hold back the sender's requests.
  if (reply_to != 0 && !awaited && abandoned_sequences_.erase(reply_to)) return true;
  (reply_to != 0 ? responses_ : unsolicited_).pushBack(std::move(packet));
  return true;
}

void STPTransport::dispatchToAll(const STPListenerKey& key, STPReceivedMessage* packet) {
  const auto registered = [&] {
    const auto [first, last] = listeners_.equal_range(key);
    std::vector<ResponseListener*> found;
    for (auto entry = first; entry != last; ++entry) found.push_back(entry->second);
    return found;
  };
  for (ResponseListener* listener : registered()) {
    // An earlier listener may have removed this one.
    if (std::ranges::count(registered(), listener) > 0) listener->handleMessage(packet, false);
  }
}

void STPTransport::recordSync(int sender_rn, int receiver_rn) { sync_records_.pushBack({sender_rn, receiver_rn}); }

bool STPTransport::redispatchUnsolicited(int sender_rn, int receiver_rn, int type) {
  const STPListenerKey key = {sender_rn, receiver_rn, type};
  const auto is_on_route = [&](const STPMessage& queued) { return keyOf(queued.header) == key; };
  Packet packet = take(unsolicited_, findFirst(unsolicited_, is_on_route));
  if (!packet) return false;
  dispatchPacket(packet.release());
  return true;
}

STPReceivedMessage* STPTransport::takeReply(int sequence) {
  const auto is_reply = [&](const STPMessage& queued) { return queued.header.reply_to == sequence; };
  return take(responses_, findFirst(responses_, is_reply)).release();
}

bool STPTransport::canDeliver(const STPReceivedMessage* packet) const {
  const STPHeader& header = packet->header;
  if (send_waits_ > 0) return false;
  if (message_depth_ == 0 || header.reply_to != 0) return true;

  // The sender has answered at this depth and moved on, so its answer must be taken first.
  const auto is_earlier_answer = [&](const STPMessage& queued) {
    return queued.header.sender_rn == header.sender_rn && depthOf(queued.header) == depthOf(header);
  };
  if (findFirst(responses_, is_earlier_answer)) return false;

  if (header.flags & STPFlag::kAlwaysDeliverable) return true;
  if (!(header.flags & STPFlag::kRestricted) && exclusive_waits_ == 0) return true;

  // What is left may run only as a deeper call of the very chain that is being waited on.
  const STPCallContext* context = innermost_context_;
  return context && header.call_chain_id == context->chainId() && depthOf(header) > context->depth;
}

STPTransport::PacketQueue::Node* STPTransport::firstDeliverable() const {
  return findFirst(delayed_, [this](const STPReceivedMessage& queued) { return canDeliver(&queued); });
}

// What was held for a connection that has ended can never be delivered. A transport that is going has no endpoint to
// tell, as each holds a reference while it is attached.
void STPTransport::dropDelayed() {
  if (destroying_) {
    delayed_.clear();
    return;
  }
  // Those told may let go of the last reference; a pass under way keeps the transport until it ends.
  const Ref alive(this);
  if (running_passes_ > 0 && !kept_alive_) kept_alive_ = alive;
  std::vector<ResponseListener*> waiting;
  for (const PacketQueue::Node* node = delayed_.head(); node; node = node->next) {
    const auto [first, last] = listeners_.equal_range(keyOf(node->value->header));
    for (auto entry = first; entry != last; ++entry) {
      if (std::ranges::count(waiting, entry->second) == 0) waiting.push_back(entry->second);
    }
  }
  delayed_.clear();
  const auto registered = [this](const ResponseListener* listener) {
    return std::ranges::any_of(listeners_, [&](const auto& entry) { return entry.second == listener; });
  };
  // An earlier listener may have removed a later one.
  for (ResponseListener* listener : waiting) {
    if (registered(listener)) listener->delayedDropped();
  }
}

// Each dispatch may change the queue and the rule's answers, so the search starts afresh. A listener may also refuse
// for reasons of its own: a whole round of refusals ends the step.
void STPTransport::offerDelayed() {
  for (int refusals = 0; refusals < delayed_.count();) {
    Packet packet = take(delayed_, firstDeliverable());
    if (!packet) return;
    refusals = route(std::move(packet)) ? 0 : refusals + 1;
  }
}

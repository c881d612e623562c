#include "shared/stp_transport/transport/stp_transport.h"

#include <utility>

#include "shared/core/fatal.h"

namespace {

constinit STPCallContext default_context;
constinit STPCallContext* spare_contexts = nullptr;
constinit uint16_t chain_counter = 0;

STPCallContext* takeFirst(STPCallContext*& list) { return std::exchange(list, list->next); }

}  // namespace

constinit int STPTransport::message_depth_ = 0;
constinit int STPTransport::send_waits_ = 0;
constinit int STPTransport::exclusive_waits_ = 0;
constinit STPCallContext* STPTransport::innermost_context_ = nullptr;

void STPTransport::incMessageDepth() {
  if (message_depth_ < 0) gen_fatal(1, "Incrementing with negative message depth! %d", message_depth_);
  ++message_depth_;
}

void STPTransport::decMessageDepth() {
  if (--message_depth_ < 0) gen_fatal(1, "Decrement with negative message depth! %d", message_depth_);
}

void STPTransport::incMessageDepthIfAny() {
  if (anyExists()) incMessageDepth();
}

void STPTransport::decMessageDepthIfAny() {
  if (anyExists()) decMessageDepth();
}

void STPTransport::pushContext(int chain_id, int depth, int flags) {
  STPCallContext* context = spare_contexts ? takeFirst(spare_contexts) : new STPCallContext;
  *context = {.originator = static_cast<uint16_t>(chain_id >> 16),
              .counter = static_cast<uint16_t>(chain_id),
              .depth = static_cast<uint16_t>(depth),
              .flags = flags,
              .next = innermost_context_};
  innermost_context_ = context;
}

void STPTransport::popContext() {
  if (innermost_context_) {
    STPCallContext* context = takeFirst(innermost_context_);
    context->next = std::exchange(spare_contexts, context);
  }
  if (!innermost_context_) default_context.counter = 0;
}

void STPTransport::freeContexts() {
  while (innermost_context_) delete takeFirst(innermost_context_);
  while (spare_contexts) delete takeFirst(spare_contexts);
}

const STPCallContext& STPTransport::currentContext() {
  return innermost_context_ ? *innermost_context_ : default_context;
}

const STPCallContext& STPTransport::contextForNewMessage() {
  if (innermost_context_) return *innermost_context_;
  if (++chain_counter == 0) chain_counter = 1;
  default_context.counter = chain_counter;
  return default_context;
}

void STPTransport::setOriginatorId(int id) { default_context.originator = static_cast<uint16_t>(id); }

// The guard undoes just what it did, even if the first transport is made, or the last destroyed, in its scope.
STPMessageDepthGuard::STPMessageDepthGuard(bool enable) {
  const int depth_before = STPTransport::getMessageDepth();
  if (enable) STPTransport::incMessageDepthIfAny();
  enabled_ = STPTransport::getMessageDepth() != depth_before;
}

STPMessageDepthGuard::~STPMessageDepthGuard() {
  if (enabled_) STPTransport::decMessageDepth();
}

#include "services/flash/interface/agent_field.h"

#include <utility>

#include "services/flash/interface/address_field.h"
#include "shared/stp_transport/marshalling/fields.h"
#include "shared/stp_transport/marshalling/text_body.h"

namespace {

template <typename Agent, typename Action>
void forEachMember(Agent& agent, Action action) {
  action("start_addr", agent.start_addr);
  action("finish_addr", agent.finish_addr);
  action("agent_size", agent.agent_size);
  action("safe_begin", agent.safe_begin);
  action("safe_length", agent.safe_length);
  action("wait_cycle_begin_off", agent.wait_cycle_begin_off);
  action("wait_cycle_size", agent.wait_cycle_size);
  action("timeout_ms", agent.timeout_ms);
}

}  // namespace

void AgentField::write(STPMessage* message) const {
  forEachMember(*this, [&](const char* name, const auto& value) { TextBody::put(message, name, value); });
}

void AgentField::read(STPReceivedMessage* message) {
  forEachMember(*this, [&](const char* name, auto& value) { TextBody::get(message, name, &value); });
}

void AgentField::print(STPLog* log) const {
  const char* before = "{";
  forEachMember(*this,
                [&](const char* name, const auto& value) { printField(log, std::exchange(before, " "), name, value); });
  log->append("}");
}

#include "shared/stp_transport/endpoint/stp_spec_class.h"

#include "shared/core/fatal.h"
#include "shared/format/printf.h"
#include "shared/logging/halyx_log.h"
#include "shared/stp_transport/endpoint/message_listener.h"
#include "shared/stp_transport/messages/binary_body.h"
#include "shared/stp_transport/transport/stp_retry_handler.h"
#include "shared/stp_transport/transport/stp_transport.h"
#include "shared/text/concatenate.h"

STPSpecClass::STPSpecClass(const STPInterface& description)
    : interface_(description),
      tag_map_(description.tag_names.size(), kNoTag),
      log_name_(gen_asprintf("Uninitialized STPSpecClass: 0x%I64x", reinterpret_cast<uint64_t>(this))) {
  for (const STPMessageTableEntry& row : description.receive_table) {
    receive_trace_names_.emplace_back(gen_strcat3(description.group_name, "[?,?]::msg_", row.name));
  }
  for (const STPMessageTableEntry& row : description.send_table) {
    send_rows_.push_back({row});
    send_trace_names_.emplace_back(gen_strcat3(description.group_name, "[?,?]::send_", row.name));
  }
  installRetryHandler(new STPRetryHandler);
}

STPSpecClass::~STPSpecClass() { GEN_ASSERT_TEXT(ref_count_ == 0, "refCount == 0"); }

STPSpecClass* STPSpecClass::ref() {
  if (!destroying_) ++ref_count_;
  return this;
}

void STPSpecClass::unref() {
  if (destroying_ || --ref_count_ > 0) return;
  destroying_ = true;
  delete this;
}

void STPSpecClass::setTransport(STPTransport* transport, int local_rn, int remote_rn, int report_id) {
  const Ref self(this);
  const int old_local_rn = local_rn_;
  const int old_remote_rn = remote_rn_;
  const bool same_transport = transport == transport_.get();
  listener_.reset();
  transport_ = Ref(transport);
  local_rn_ = local_rn != 0 ? local_rn : defaultLocalRN();
  remote_rn_ = remote_rn != 0 ? remote_rn : defaultRemoteRN();
  report_id_ = report_id;
  if (transport) listener_ = std::make_unique<STPSpecClass_HandleMessages>(this);
  nameTraces();
  installRetryHandler(new STPRetryHandler(transport));
  // The packets put off on the old route can no longer reach this endpoint.
  if (!same_transport || local_rn_ != old_local_rn || remote_rn_ != old_remote_rn) forgetDelayed();
}

void STPSpecClass::disconnect() {
  if (isDisconnected()) return;
  markSendDown();
  markReceiveDown();
  onDisconnect();
}

void STPSpecClass::setRetryHandler(RetryHandler* rt) {
  GEN_ASSERT_TEXT(rt != nullptr, "rt != NULL");
  if (rt != retry_handler_.get()) replaceRetryHandler(std::unique_ptr<RetryHandler>(rt));
  retry_handler_user_set_ = true;
}

RetryHandler* STPSpecClass::getRetryHandler() { return retry_handler_.get(); }

void STPSpecClass::installRetryHandler(RetryHandler* rt) {
  GEN_ASSERT_TEXT(rt != nullptr, "rt != NULL");
  std::unique_ptr<RetryHandler> handler(rt);
  if (!retry_handler_user_set_) replaceRetryHandler(std::move(handler));
}

// A sender, or a wait for negotiation, may be running the current handler further up the stack: that one is kept
// until the endpoint is next found outside any call.
void STPSpecClass::replaceRetryHandler(std::unique_ptr<RetryHandler> rt) {
  if (call_depth_ > 0) {
    if (retry_handler_) retired_handlers_.push_back(std::move(retry_handler_));
  } else {
    retired_handlers_.clear();
  }
  retry_handler_ = std::move(rt);
}

void STPSpecClass::setLog(STPLog* log) { send_log_ = receive_log_ = log ? log : &default_log_; }

void STPSpecClass::setLogGrowable(bool growable) {
  for (STPLog* log : {send_log_, receive_log_}) {
    if (log) log->setGrowable(growable);
  }
}

STPLog* STPSpecClass::ifHeard(STPLog* log) const {
  return log != &default_log_ || halyx_log_is_registered() ? log : nullptr;
}

void STPSpecClass::logActivity(bool sending) const { halyx_log_marker(report_id_, !sending); }

void STPSpecClass::nameTraces() {
  const char* group = interface_.group_name ? interface_.group_name : "UnknownGroupName";
  const auto rename = [&](std::vector<OwnedString>& names, std::span<const STPMessageTableEntry> rows,
                          const char* format) {
    for (size_t i = 0; i < rows.size(); ++i) {
      names[i].reset(gen_asprintf(format, group, local_rn_, remote_rn_, rows[i].name));
    }
  };
  log_name_.reset(gen_asprintf("STP__%s [%d,%d]", group, local_rn_, remote_rn_));
  rename(receive_trace_names_, interface_.receive_table, "%s[%d,%d]::msg_%s");
  rename(send_trace_names_, interface_.send_table, "%s[%d,%d]::send_%s");
}

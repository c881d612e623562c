// CTL_MID_NEGOTIATE: each side lists its tags and the messages that it receives, and takes over the other's numbers.

#include <numeric>

#include "shared/stp_transport/endpoint/stp_spec_class.h"
#include "shared/stp_transport/messages/binary_body.h"
#include "shared/stp_transport/messages/text_reader.h"
#include "shared/stp_transport/messages/text_writer.h"
#include "shared/stp_transport/transport/stp_transport.h"
#include "shared/text/duplicate.h"

void STPSpecClass::negotiate(RetryHandler* rt, STPError* err) {
  const Ref self(this);
  STPError own_error;
  if (!err) err = &own_error;
  sendNegotiate(true, rt, err);
  if (!err->failed()) awaitTags(rt, err);
}

void STPSpecClass::negotiateLocal(RetryHandler* /*rt*/) {
  std::iota(tag_map_.begin(), tag_map_.end(), 0);
  int id = 0;
  for (SendRow& row : send_rows_) row.entry.id = id++;
  negotiated_ = true;
}

void STPSpecClass::sendNegotiate(bool synchronous, RetryHandler* /*rt*/, STPError* err) {
  if (!transport_) return STPError{"[sendNegotiate]: cannot send with NULL transport", STPError::kMisuse}.copyTo(err);
  if (!send_up_) return STPError{"[sendNegotiate]: virtual connection is down", STPError::kConnectionError}.copyTo(err);

  const Ref self(this);
  const Ref transport = transport_;
  const auto message = newControlMessage(CTL_MID_NEGOTIATE, STPFlag::kNoReply);
  writeLists(message.get());
  if (synchronous) {
    const auto nested = nestedCall();
    transport->sendWithWritePasses(message.get(), 1, err);
  } else {
    transport->enqueueMessage(message.get());
  }
}

void STPSpecClass::writeLists(STPMessage* message) const {
  stp_ascii_put_name(message, "name", interface_.negotiate_name);
  stp_ascii_put_string(message, "vstamp", interface_.version_stamp);
  stp_ascii_put_u32(message, "flags", interface_.flags);

  stp_ascii_put_array_begin(message, "tags", static_cast<int>(interface_.tag_names.size()));
  for (const char* tag : interface_.tag_names) stp_ascii_put_word(message, tag);
  stp_ascii_put_array_end(message);

  stp_ascii_put_array_begin(message, "msgs", getReceiveCount());
  for (const STPMessageTableEntry& row : interface_.receive_table) {
    stp_ascii_put_elem_struct_begin(message);
    stp_ascii_put_u32(message, "id", row.id);
    stp_ascii_put_name(message, "name", row.name);
    stp_ascii_put_u32(message, "flags", row.flags);
    stp_ascii_put_struct_end(message);
  }
  stp_ascii_put_array_end(message);
}

bool STPSpecClass::awaitTags(RetryHandler* rt, STPError* err) {
  STPError refusal;
  if (!transport_) {
    refusal = {"[awaitTags]: cannot receive tags on NULL transport", STPError::kMisuse};
  } else if (!receive_up_) {
    refusal = {"[awaitTags]: virtual connection is down", STPError::kConnectionError};
  } else {
    const Ref self(this);
    transport_->redispatchUnsolicited(remote_rn_, local_rn_, STPType::kControl);
    return waitUntil(negotiated_, rt, err);
  }
  refusal.copyTo(err);
  return false;
}

void STPSpecClass::receiveNegotiate(STPReceivedMessage* msg) {
  peer_name_.reset(newCString(stp_ascii_get_word(msg, "name")));
  peer_version_stamp_.reset(stp_ascii_get_string(msg, "vstamp"));
  peer_flags_ = static_cast<int>(stp_ascii_get_u32(msg, "flags"));
  logLine(receiveLog(),
          "RECV: CTL_MID_NEGOTIATE from service %s. localRN: 0x%x, remoteRN: 0x%x: "
          "name: \"%s\", vstamp: \"%s\", flags: %d\n",
          groupNameForLog(), local_rn_, remote_rn_, peerName(), peerVersionStamp(), peer_flags_);

  mapTags(msg);
  mapMessages(msg);
  negotiated_ = true;
}

void STPSpecClass::mapTags(STPReceivedMessage* msg) {
  tag_map_.assign(tag_map_.size(), kNoTag);

  const auto names = interface_.tag_names;
  size_t own = 0;
  stp_ascii_for_each_elem(msg, "tags", [&](int peer_tag) {
    const std::string_view name = stp_ascii_get_word_next(msg);
    while (own < names.size() && names[own] < name) ++own;
    if (own < names.size() && names[own] == name) tag_map_[own] = peer_tag;
  });
}

void STPSpecClass::mapMessages(STPReceivedMessage* msg) {
  for (SendRow& row : send_rows_) row.entry.id = kNoMessageId;
  for (auto& [name, row] : extra_rows_) row.entry.id = kNoMessageId;

  auto own = send_rows_.begin();
  const auto rowFor = [&](std::string_view name) -> STPMessageTableEntry& {
    while (own != send_rows_.end() && own->entry.name < name) ++own;
    if (own != send_rows_.end() && own->entry.name == name) return own++->entry;

    auto& [kept_name, extra] = *extra_rows_.try_emplace(std::string(name)).first;
    extra.entry.name = kept_name.c_str();
    return extra.entry;
  };

  stp_ascii_for_each_struct(msg, "msgs", [&] {
    const uint32_t id = stp_ascii_get_u32(msg, "id");
    const std::string_view name = stp_ascii_get_word(msg, "name");
    const uint32_t flags = stp_ascii_get_u32(msg, "flags");
    if (name.empty()) return;

    STPMessageTableEntry& row = rowFor(name);
    row.id = static_cast<int32_t>(id);
    row.flags = flags;
  });
}

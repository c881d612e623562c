// Looking up an endpoint's messages by name and by id.

#include "shared/stp_transport/endpoint/stp_spec_class.h"
#include "shared/text/ascii.h"

int STPSpecClass::msgIdByName(const char* name, int length) const {
  if (!name || length <= 0) return kNoMessageId;
  for (const STPMessageTableEntry& row : interface_.receive_table) {
    if (row.name == std::string_view(name, length)) return row.id;
  }
  return kNoMessageId;
}

int STPSpecClass::receiveIdByName(const char* name) const {
  return msgIdByName(name, static_cast<int>(viewOf(name).size()));
}

const char* STPSpecClass::receiveNameById(int id) const {
  const STPMessageTableEntry* row = receiveRow(id);
  return row ? row->name : "";
}

const STPMessageTableEntry* STPSpecClass::receiveRow(int id) const {
  return id >= 0 && id < getReceiveCount() ? &interface_.receive_table[id] : nullptr;
}

STPMessageTableEntry* STPSpecClass::findSendRow(const char* name) {
  return findSendRowN(name, static_cast<int>(viewOf(name).size()));
}

STPMessageTableEntry* STPSpecClass::findSendRowN(const char* name, int length) {
  SendRow* row = name && length > 0 ? sendRowNamed(std::string_view(name, length)) : nullptr;
  return row ? &row->entry : nullptr;
}

STPSpecClass::SendRow* STPSpecClass::sendRowNamed(std::string_view name) {
  for (SendRow& row : send_rows_) {
    if (row.entry.name == name) return &row;
  }
  const auto extra = extra_rows_.find(name);
  return extra != extra_rows_.end() ? &extra->second : nullptr;
}

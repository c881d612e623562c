#pragma once

#include <cstdint>
#include <span>

struct STPRowFlag {
  enum : uint32_t {
    kExpectsReply = 0x1,
    kOneWay = 0x2,
    kRestricted = 0x4,          // receive rows: gives the packet STPFlag::kRestricted
    kAlwaysDeliverable = 0x10,  // receive rows: gives the packet STPFlag::kAlwaysDeliverable
    kForeground = 0x80,         // receive rows: bring the window forward before handling
    kNotLogged = 0x100,         // send rows: keep out of the send log
  };
};

// One message of an interface.
struct STPMessageTableEntry {
  const char* name = nullptr;
  const char* format = nullptr;  // describes the fields to a peer that asks; never interpreted
  int32_t id = 0;                // the row's index; in a negotiated send row the peer's id, or kNoMessageId
  uint32_t flags = 0;            // STPRowFlag bits; in a negotiated send row the peer's
};

// One side of an interface. All that it points to is static, and each list is sorted by name in byte order:
// negotiation walks the peer's list and ours in step.
struct STPInterface {
  // In `flags`: the peer may also send, by name, messages that `receive_table` lacks.
  static constexpr int kAcceptsUnlisted = 0x1;

  const char* group_name = nullptr;  // the interface, as logs name it
  const char* negotiate_name = "";   // this side's role
  const char* version_stamp = "";
  int flags = 0;
  std::span<const char* const> tag_names = {};  // the field names of binary bodies
  std::span<const STPMessageTableEntry> receive_table = {};
  std::span<const STPMessageTableEntry> send_table = {};
};

#pragma once

#include <concepts>
#include <memory>

#include "services/servicerouter_proxy/interface/router_records.h"
#include "services/servicerouter_proxy/interface/router_tables.h"
#include "shared/stp_transport/endpoint/stp_spec_class.h"
#include "shared/stp_transport/marshalling/dispatch.h"
#include "shared/stp_transport/marshalling/fields.h"
#include "shared/stp_transport/messages/binary_body.h"

// A string field that is traced as it is and sent as an absolute path.
struct FileName {
  const char* path = nullptr;
};

// A Boolean, which a trace line shows as 0 or 1 (other interfaces show theirs as numbers).
struct Flag {
  bool value = false;
};

// A Boolean input of a ServiceRouter message; it takes the place of the general `in`.
struct FlagField {
  static constexpr Direction kDirection = Direction::kInput;
  service_router::Tag key;
  Flag value;
};

inline FlagField in(service_router::Tag key, bool value) { return {key, {value}}; }

inline void printValue(STPLog* log, Flag flag) { log->append(flag.value ? "1" : "0"); }
inline void printValue(STPLog* log, FileName name) { printValue(log, name.path); }
inline void printValue(STPLog* log, const SRStringList& list) { SRStringList_log(&list, log); }
inline void printValue(STPLog* log, const SRU32Array& array) { SRU32Array_log(&array, log); }
inline void printValue(STPLog* log, const ConnectedPluginInfo& info) { ConnectedPluginInfo_log(&info, log); }
inline void printValue(STPLog* log, const ConnectedPluginInfoList& list) { ConnectedPluginInfoList_log(&list, log); }

// The list keeps what it had until a reply replaces it.
inline void resetOutput(ConnectedPluginInfoList*) {}

// The `Body` of call.h and dispatch.h for ServiceRouter messages, which are binary. A field is written under our tag
// and read under the peer's; one that is absent reads as 0, null or empty.
struct RouterBody {
  using Key = service_router::Tag;

  static std::unique_ptr<STPMessage> newRequest(STPSpecClass* endpoint, const STPMessageTableEntry& row, int flags);

  static void put(STPMessage* message, Key tag, bool value) { stp_bmsg_put_u8(message, tag.number, value); }
  static void put(STPMessage* message, Key tag, Flag flag) { put(message, tag, flag.value); }
  static void put(STPMessage* message, Key tag, uint32_t value) { stp_bmsg_put_u32(message, tag.number, value); }
  static void put(STPMessage* message, Key tag, uint64_t value) { stp_bmsg_put_u64(message, tag.number, value); }
  static void put(STPMessage* message, Key tag, const char* text) { stp_bmsg_put_string(message, tag.number, text); }
  static void put(STPMessage* message, Key tag, FileName name);
  static void put(STPMessage* message, Key tag, const SRStringList& list);

  // The caller frees a string.
  template <typename T>
  static void get(const STPSpecClass* endpoint, STPReceivedMessage* message, Key tag, T* value) {
    const int id = endpoint->peerTag(tag.number);
    if constexpr (std::same_as<T, bool>) {
      *value = stp_bmsg_get_u8(message, id) != 0;
    } else if constexpr (std::same_as<T, Flag>) {
      value->value = stp_bmsg_get_u8(message, id) != 0;
    } else if constexpr (std::same_as<T, uint32_t>) {
      *value = stp_bmsg_get_u32(message, id);
    } else if constexpr (std::same_as<T, uint64_t>) {
      *value = stp_bmsg_get_u64(message, id);
    } else if constexpr (std::same_as<T, char*>) {
      *value = stp_bmsg_get_string(message, id);
    } else {
      uint64_t outer = 0;
      stp_bmsg_get_group_begin(message, &outer, id);
      getRecord(value, message, endpoint);
      stp_bmsg_get_group_end(message, &outer);
    }
  }

 private:
  static void getRecord(SRStringList* list, auto... from) { SRStringList_get(list, from...); }
  static void getRecord(SRU32Array* array, auto... from) { SRU32Array_get(array, from...); }
  static void getRecord(ConnectedPluginInfoList* list, auto... from) { ConnectedPluginInfoList_get(list, from...); }
};

// A Boolean parameter of a received event is read, and traced, as a `Flag`.
template <>
struct dispatch_detail::Argument<service_router::Tag, bool>
    : dispatch_detail::Storage<service_router::Tag, Flag, Direction::kInput> {
  using Argument::Storage::Storage;
  bool pass() { return value.value; }
};

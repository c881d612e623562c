#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "shared/core/allocation.h"

class STPLog;
class STPMessage;
class STPReceivedMessage;
class STPSpecClass;

// The records in ServiceRouter messages. Each owns what it holds, and `data` has `count` elements.
//
// `_put` and `_get` work inside the field that the caller has opened, `_get` with the tags of `endpoint`'s peer. It
// replaces the record's contents, and takes no more elements than the message really holds. `_log` appends to a trace
// line. `_init` and `_free` both leave the record empty.

// A string may be null.
struct SRStringList {
  SRStringList() = default;
  explicit SRStringList(std::span<const char* const> strings);
  SRStringList(SRStringList&& other) noexcept { *this = std::move(other); }
  SRStringList& operator=(SRStringList&& other) noexcept;
  ~SRStringList();

  std::span<char* const> strings() const { return {data.get(), static_cast<size_t>(count)}; }

  int32_t count = 0;
  Owned<char*[]> data;
};

struct SRU32Array {
  std::span<const uint32_t> values() const { return {data.get(), static_cast<size_t>(count)}; }

  int32_t count = 0;
  Owned<uint32_t[]> data;
};

// One plugin, as the router knows it.
struct ConnectedPluginInfo {
  bool _persistent = false;
  OwnedString _exec;
  uint32_t _pid = UINT32_MAX;
  uint32_t _pluginID = UINT32_MAX;
  bool _onSameHostAsCaller = false;
};

struct ConnectedPluginInfoList {
  int32_t count = 0;
  std::vector<ConnectedPluginInfo> data;
};

inline void SRStringList_init(SRStringList* list) { *list = {}; }
inline void SRStringList_free(SRStringList* list) { *list = {}; }
void SRStringList_log(const SRStringList* list, STPLog* log);
void SRStringList_put(const SRStringList* list, STPMessage* message);
void SRStringList_get(SRStringList* list, STPReceivedMessage* message, const STPSpecClass* endpoint);

inline void SRU32Array_init(SRU32Array* array) { *array = {}; }
inline void SRU32Array_free(SRU32Array* array) { *array = {}; }
void SRU32Array_log(const SRU32Array* array, STPLog* log);
void SRU32Array_put(const SRU32Array* array, STPMessage* message);
void SRU32Array_get(SRU32Array* array, STPReceivedMessage* message, const STPSpecClass* endpoint);

void ConnectedPluginInfo_log(const ConnectedPluginInfo* info, STPLog* log);
void ConnectedPluginInfo_put(const ConnectedPluginInfo* info, STPMessage* message);
void ConnectedPluginInfo_get(ConnectedPluginInfo* info, STPReceivedMessage* message, const STPSpecClass* endpoint);

void ConnectedPluginInfoList_log(const ConnectedPluginInfoList* list, STPLog* log);
void ConnectedPluginInfoList_put(const ConnectedPluginInfoList* list, STPMessage* message);
void ConnectedPluginInfoList_get(ConnectedPluginInfoList* list, STPReceivedMessage* message,
                                 const STPSpecClass* endpoint);

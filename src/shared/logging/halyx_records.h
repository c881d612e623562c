#pragma once

#include <cstddef>
#include <cstdint>

// What the library shares with the host's logging facility. The host relies on every offset and number here.

// A thread's record buffer. The host owns it.
struct halyx_log_context {
  uint32_t* cur = nullptr;
  uint8_t busy = 0;
  uint32_t* start = nullptr;
  uint32_t* limit = nullptr;  // a record that would begin beyond this begins at `start`
  uint32_t tscHigh = 0;
  uint32_t* wrap = nullptr;  // where `cur` was when that last happened
};

using HalyxContextGetter = halyx_log_context* (*)(uint32_t index);

struct halyx_log_registration {
  uint8_t version = 0;
  halyx_log_context* (*createThreadContext)() = nullptr;
  // Tells where the index of the host's thread-local slot is, and how to read the slot: null for the system's way.
  void (*queryThreadKey)(uint32_t** index, HalyxContextGetter* getter) = nullptr;
  uint8_t* hookFlag = nullptr;
  void (*free)(void* block) = nullptr;
  void* (*alloc)(size_t count, size_t size) = nullptr;
  void* reserved = nullptr;
  // From version 3 on. With it, the host encodes the records itself.
  void (*writeRecord)(const char* category, const void* data, uint32_t type, uint32_t extra) = nullptr;
};

static_assert(offsetof(halyx_log_context, busy) == 8 && offsetof(halyx_log_context, start) == 16 &&
              offsetof(halyx_log_context, limit) == 24 && offsetof(halyx_log_context, tscHigh) == 32 &&
              offsetof(halyx_log_context, wrap) == 40);
static_assert(offsetof(halyx_log_registration, createThreadContext) == 8 &&
              offsetof(halyx_log_registration, queryThreadKey) == 16 &&
              offsetof(halyx_log_registration, hookFlag) == 24 && offsetof(halyx_log_registration, free) == 32 &&
              offsetof(halyx_log_registration, alloc) == 40 && offsetof(halyx_log_registration, writeRecord) == 56);

// The last word of each record. The second family of calls has the types from kText to kDouble, plus one.
struct HalyxType {
  enum Code : uint32_t {
    kFunctionEnter = 1,
    kFunctionExit = 2,
    kClockHigh = 3,
    kText = 4,
    kInt32 = 6,
    kInt32Alt = 8,
    kFloat = 10,
    kInt64 = 12,
    kInt64Alt = 14,
    kDouble = 16,
    kScopeEnter = 18,
    kScopeExit = 19,
    kMarkerSet = 20,
    kMarkerCleared = 21,
  };
};

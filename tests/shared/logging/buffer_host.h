#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "platform/system.h"
#include "shared/logging/halyx_client.h"

using Words = std::vector<uint32_t>;

// A host of version 2, into whose buffer the library encodes the records itself. It is registered while it lives.
class BufferHost {
 public:
  static constexpr uint32_t kSlot = 77;
  static constexpr uint32_t kUnwritten = 0xEEEEEEEE;

  BufferHost() {
    current = this;
    context.cur = context.start = buffer.data();
    context.limit = buffer.data() + 8192;
    context.busy = true;  // the library clears it in a new context
    HALYX_SharedLibraryRegistrationCallbackV2(&registration);
  }

  ~BufferHost() {
    halyx_client_register_v1(nullptr, nullptr);
    halyx_host = {};
  }

  // The words that `log` writes behind its time stamp.
  Words record(const std::function<void()>& log) {
    context.cur = context.start;
    const uint32_t high = context.tscHigh;
    log();
    if (context.cur == context.start) return {};
    return {context.start + (context.tscHigh == high ? 1 : 3), context.cur};
  }

  static inline BufferHost* current = nullptr;

  Words buffer = Words(16384, kUnwritten);
  halyx_log_context context;
  bool refuses_context = false;
  int contexts_made = 0;
  int key_queries = 0;
  uint32_t slot = kSlot;
  HalyxContextGetter getter = [](uint32_t index) {
    platform::setLastError(0);
    return index == kSlot ? &current->context : nullptr;
  };
  uint8_t hook_flag = 0;
  int allocations_left = 100;
  std::vector<size_t> allocated;
  int blocks_held = 0;

  // Like real ones, the callbacks leave their own error codes behind.
  halyx_log_registration registration = {
      .version = 2,
      .createThreadContext = []() -> halyx_log_context* {
        platform::setLastError(0);
        if (current->refuses_context) return nullptr;
        ++current->contexts_made;
        return &current->context;
      },
      .queryThreadKey =
          [](uint32_t** index, HalyxContextGetter* read) {
            errno = EINVAL;
            ++current->key_queries;
            *index = &current->slot;
            *read = current->getter;
          },
      .hookFlag = &hook_flag,
      .free =
          [](void* block) {
            --current->blocks_held;
            std::free(block);
          },
      .alloc = [](size_t count, size_t size) -> void* {
        errno = ENOMEM;
        if (current->allocations_left-- <= 0) return nullptr;
        current->allocated.push_back(count * size);
        ++current->blocks_held;
        return std::calloc(count, size);
      },
  };
};
